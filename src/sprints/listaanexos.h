#pragma once
#include "sprints/anexosprotocolo.h"
#include "sprints/armazenamentos3.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The attachment list of a protocol, the same in the protocol register (tab
// "Anexos") and in the protocol viewer (page "Anexos"): "Anexar",
// "Download", "Excluir", the list ("Nome do arquivo", "Tamanho", a check box
// per row, several rows selectable; each row keeps its TAnexo) and "Marcar
// todos". The files travel to and from the attachments bucket
// (TConfigS3::DaInstalacao(), read at each action) through TClienteS3.
//
//   auto *anexos = new TListaAnexosProtocolo(pagina);
//   anexos->defineProtocolo(id);   // empties the list
//   anexos->MontaAnexos();         // reads the protocol's attachments
//
// A host that wants "Anexar" to do more sets aoAnexar; its handler may call
// AnexarClick() for the attach action itself.
//
// While an action runs (emProcesso()) its button reads "Aguarde...", the
// three buttons are disabled, "Cancelar" (and Esc) is enabled and the cursor
// is the hourglass; the host keeps its window open meanwhile through
// podeFechar() (closing asks, and on yes the transfer is interrupted and
// fechamentoPronto tells when the window may go).
//
// "Cancelar" stops the action at once and says nothing: a file being
// downloaded is not left behind, a row is recorded only for an object that
// was stored, and a row goes only after its object went. Each request waits
// for the store at most its time-outs (TConfigS3); a server that let one
// pass ends the action with a message naming it.
class TListaAnexosProtocolo : public QWidget {
    Q_OBJECT
public:
    explicit TListaAnexosProtocolo(QWidget *parent = nullptr);
    ~TListaAnexosProtocolo() override;

    QPushButton *btnAnexar = nullptr;
    QPushButton *btnDownload = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnCancelar = nullptr;
    QTreeWidget *lvAnexos = nullptr;
    QCheckBox *chkMarcarTodos = nullptr;

    // A host's own handler for "Anexar" (empty: the attach action).
    std::function<void()> aoAnexar;
    // The moment a stored name is stamped with: the local clock.
    std::function<QDateTime()> momento = [] { return QDateTime::currentDateTime(); };

    void defineProtocolo(int idProtocolo);
    int protocolo() const { return m_idProtocolo; }
    // Reads the protocol's attachments into the list (nothing while an action runs).
    void MontaAnexos();

    static TAnexo anexoDe(const QTreeWidgetItem *item);
    QList<QTreeWidgetItem *> marcados() const;

    bool emProcesso() const { return m_emProcesso; }
    bool podeFechar();
    static QString PerguntaFechar();

public slots:
    void AnexarClick();
    void DownloadClick();
    void ExcluirClick();
    void MarcarTodosClick();
    // Stops the running action (nothing when none runs).
    void CancelarClick();

signals:
    void processamentoAlterado(bool emProcesso);
    void fechamentoPronto();

private:
    class TOcupado;
    class TFimDaAcao;
    QTreeWidgetItem *adicionaLinha(const QString &nome, const QString &tamanho, const TAnexo &anexo);
    bool listaVaziaOuNadaMarcado(const QString &semMarcados);
    // Runs `acao` for each row with `aguarde` in its place: an error is told
    // and the next row follows; a server that did not answer is told and
    // stops the rest; a cancelled transfer stops the rest silently (false).
    bool porLinha(const QList<QTreeWidgetItem *> &linhas, const QString &aguarde,
                  const std::function<void(const TAnexo &)> &acao);
    void avisa(const QString &texto, bool erro = false);
    QString bucket() const;

    int m_idProtocolo = 0;
    bool m_emProcesso = false;
    bool m_fecharAoTerminar = false;
    QPointer<TClienteS3> m_s3;
};

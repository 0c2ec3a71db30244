#pragma once
#include "data/anexosweb.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "Anexos" page of a register whose records carry files on the group's
// web server (objectives, indicators): the list of the record's files
// ("Nome do arquivo", "Tamanho"), "Anexar", "Excluir", and a double click
// that downloads a file into a folder the user chooses. The transfers are
// those of TAnexosWeb.
//
// While a transfer runs (emProcesso(), the register's FTPEmProcesso) the
// page's own actions only answer MensagemProcessando; the register guards
// its toolbar, its row navigation and its closing with the same flag
// (processamentoAlterado tells it when the flag changes).
class TPaginaAnexos : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaAnexos(const TAnexosWeb::Config &config, QWidget *parent = nullptr);

    QLabel *lblAnexos = nullptr;
    QPushButton *btnAnexar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QTreeWidget *lvAnexos = nullptr;

    static QString MensagemProcessando();
    static QString PerguntaFechar();

    TAnexosWeb &anexos() { return m_anexos; }
    bool emProcesso() const { return m_emProcesso; }
    // The record whose files are listed (0: none); the list is emptied.
    void defineDono(int dono);
    int dono() const { return m_dono; }
    // Reads the record's files again (nothing while a transfer runs).
    void carrega();
    // Row values: the attachment's key and its stored name.
    static int chaveDe(const QTreeWidgetItem *item);
    static QString armazenadoDe(const QTreeWidgetItem *item);

    // Whether the window holding the page may close: yes when nothing runs;
    // otherwise the user is asked, and on yes the running transfer is
    // interrupted; fechamentoPronto then tells when the window may go.
    bool podeFechar();
    bool fechamentoPedido() const { return m_fecharAoTerminar; }

public slots:
    void btnAnexarClick();
    void btnExcluirClick();
    void lvAnexosDblClick();

signals:
    void processamentoAlterado(bool emProcesso);
    // The transfer the user interrupted by closing has ended and its handler
    // has returned: the window may close now.
    void fechamentoPronto();

private:
    // Ends an action that ran a transfer (on every way out of its handler).
    struct TFimDaAcao {
        TPaginaAnexos *pagina;
        ~TFimDaAcao() { pagina->concluiAcao(); }
    };
    void inicia();
    void termina();
    void avisa(const QString &texto, bool erro = false);
    void concluiAcao();
    QTreeWidgetItem *linhaSelecionada() const;
    QTreeWidgetItem *adicionaLinha(const QString &nome, const QString &tamanho, int id, const QString &armazenado);

    TAnexosWeb m_anexos;
    int m_dono = 0;
    bool m_emProcesso = false;
    bool m_fecharAoTerminar = false;
};

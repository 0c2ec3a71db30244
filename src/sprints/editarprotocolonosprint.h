#pragma once
#include "sprints/protocolos.h"
#include "ui/simples.h"

#include <QDateTime>
#include <QList>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TDataEdit;

// "Editar Protocolo do Sprint": one protocol in one sprint. The sprint-protocol
// fields (responsible, priority, dates, observations, progress, production
// status) are only returned to the caller, which stores them after OK; the
// protocol activities are written at once, each write together with the
// progress the activities then give, so leaving with "Cancelar" keeps both.
class TframeVisualizarProtocolo;
class TfrmEditarProtocoloNoSprint : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditarProtocoloNoSprint(QWidget *parent = nullptr);
    ~TfrmEditarProtocoloNoSprint() override;

    // Set by the caller before showing.
    int idProtocolo = 0;
    int idProtocoloSprint = 0;
    int idUsuarioResponsavel = 0; // 0 = none
    int idDepartamento = 0;
    int idStatusProducao = 0;     // the protocol's current production status

    static constexpr int CodigoAlteraResponsavel = 105012107;

    QLineEdit *edtTitulo = nullptr;
    TframeVisualizarProtocolo *frameVisualizarProtocolo1 = nullptr;
    QGroupBox *grpProtocoloSprint = nullptr;
    QComboBox *cmbResponsavel = nullptr;
    QSpinBox *edtNrPrioridade = nullptr;
    TDataEdit *edtDtPrevisao = nullptr;
    QLabel *lblUsuarioInseriu = nullptr;
    QPlainTextEdit *mmoDsObservacoes = nullptr;
    QGroupBox *grpAtividades = nullptr;
    QPushButton *btnAdicionar = nullptr, *btnEditar = nullptr, *btnRemover = nullptr, *btnAcima = nullptr,
                *btnAbaixo = nullptr, *btnConcluida = nullptr, *btnNaoConcluida = nullptr;
    QProgressBar *pgbProgresso = nullptr;
    QTreeWidget *lsvAtividades = nullptr;
    QSpinBox *edtNrProgresso = nullptr;
    TDataEdit *edtDtEntrega = nullptr;
    QComboBox *cmbStatusProducao = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;

    // What the caller reads after OK.
    int ResponsavelEscolhido() const;
    int StatusEscolhido() const;              // idStatusProducao of the chosen item
    QString NomeStatusEscolhido() const;

    // The steps of the activity list (public for the tests).
    void MontaAtividades();
    void AtualizaPrevisao();
    void Adicionar();
    void Editar();
    void Remover();
    void MarcaConcluida(bool concluida);
    void Move(bool paraCima);

public slots:
    void btnOKClick();

protected:
    void FormShow() override;
    void done(int resultado) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The result asked for while an attachment transfer was running.
    int m_resultadoPendente = 0;
    void montaTela();
    void montaTitulo();
    void montaResponsavel();
    void montaStatusProducao();
    // Writes one activity change and the progress it gives, then shows both.
    void escreve(const std::function<void()> &escrita, bool previsao);
    // The record of the selected row (null with none).
    const TproAtividade *atividadeSelecionada() const;
    void selecionaLinha(int linha);

    QList<TproAtividade> m_atividades; // one per row, in row order
    QList<TStatusProducao> m_status;   // one per item of cmbStatusProducao
};

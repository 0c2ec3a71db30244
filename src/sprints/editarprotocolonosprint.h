#pragma once
#include "data/linhatabela.h"
#include "sprints/protocolos.h"
#include "sprints/servicossprint.h"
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

// "Editar Protocolo do Sprint": one protocol in one sprint, loaded from the
// stored sprint-protocol row. OK stores the sprint-protocol fields
// (responsible, priority, dates, observations, progress, production status)
// through ServicosSprint::AlteraProtocoloSprint and closes; a row another user
// saved after the editor loaded it is not written over: nothing is stored,
// the editor stays open and the user may load the stored row again (his input
// dropped). The protocol activities are written at once, each write together
// with the progress the activities then give, so leaving with "Cancelar"
// keeps both.
class TframeVisualizarProtocolo;
class TfrmEditarProtocoloNoSprint : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditarProtocoloNoSprint(QWidget *parent = nullptr);
    ~TfrmEditarProtocoloNoSprint() override;

    // Set by the caller before showing.
    int idProtocoloSprint = 0;
    // Read from the stored row when the editor is shown.
    int idProtocolo = 0;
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

    // The choices on the screen.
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
    // The sprint-protocol as stored: its row noted, the fields, the lists and
    // the activities. False (the window then closes) when the row is gone.
    bool carrega();
    // What OK stores.
    ServicosSprint::AlteracaoProtocoloSprint alteracao() const;
    void montaTitulo();
    void montaResponsavel();
    void montaStatusProducao();
    // Writes one activity change and the progress it gives, then shows both.
    void escreve(const std::function<void()> &escrita, bool previsao);
    // The record of the selected row (null with none).
    const TproAtividade *atividadeSelecionada() const;
    void selecionaLinha(int linha);

    TLinhaLida m_lida;                 // the sprint-protocol row as loaded
    QList<TproAtividade> m_atividades; // one per row, in row order
    QList<TStatusProducao> m_status;   // one per item of cmbStatusProducao
};

#pragma once
#include "ui/simples.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The extra-time request: a new end of today's working day for the manager to
// approve. Opened modally by the working-hours clock.
class TfrmSolicitarTempoExtra : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSolicitarTempoExtra(QWidget *parent = nullptr);

    // The longest justification the request stores.
    static constexpr int TamanhoJustificativa = 300;
    static constexpr int MinimoJustificativa = 20;

    QString HorarioMaximo; // the maximum extra time, "hh:mm" (parameter 8979)

    QLineEdit *EdtHora = nullptr;
    QLabel *lblInfor = nullptr;
    QPlainTextEdit *edtJustificativa = nullptr;
    QPushButton *btnGravar = nullptr, *btnCancelar = nullptr;

    void btnGravarClick();

protected:
    void FormShow() override;
};

// Makes a person without a CPF enter it. The window cannot be closed by the
// user except through a successful "Confirma" (then it closes with OK).
class TfrmAtualizaCPF : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtualizaCPF(QWidget *parent = nullptr);

    int idPessoa = 0;
    int idContrato = 0;
    bool AtualizaFuncionario = false;

    QLabel *lblPessoa = nullptr;
    QLineEdit *EdtCdCPF = nullptr;
    QPushButton *btnConfirma = nullptr;

    // The CPF box's 11 digits (no punctuation).
    QString CPF() const;

    void btnConfirmaClick();
    void reject() override;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool m_confirmado = false;
};

// The company's procedure documents, published on the group's web server,
// chosen by department and shown in the window (in the desktop browser when
// the program is built without the embedded one).
class TfrmVisualizaProcedimentosEmpresa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmVisualizaProcedimentosEmpresa(QWidget *parent = nullptr);

    QComboBox *cbbDepartamento = nullptr, *cbbProcedimento = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QWidget *navegador = nullptr; // the embedded browser, or the note that stands for it

    // Whether this build shows the documents inside the window.
    static bool NavegadorEmbutido();
    // The document's address: the web server's procedures folder and the
    // file name as one percent-encoded path segment. Empty for a name that is
    // empty, holds a path separator or "..".
    static QString EnderecoProcedimento(const QString &nmArquivo);

    void PreencheProcedimentos();
    void btnVisualizarClick();
    // The address last asked for.
    QString enderecoAtual() const { return m_endereco; }

    // Opens the viewer modally (the main window's toolbar button).
    static void Mostra(QWidget *sobre = nullptr);

protected:
    void FormShow() override;

private:
    QString m_endereco;
};

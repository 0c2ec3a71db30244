#pragma once
#include "sprints/protocolos.h"
#include "sprints/servicossprint.h"
#include "ui/simples.h"

#include <QDateTime>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDataEdit;

// "Atividade": edits one protocol activity. The caller presets the fields,
// runs it modally and, on OK, reads them back and writes. OK refuses an
// empty or too long description, a weight below 1 and a forecast that is
// not a date (a blank one is fine); the order stays within 1–255.
class TfrmEditaAtividadeProtocolo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaAtividadeProtocolo(QWidget *parent = nullptr);

    QLabel *lblDsAtividade = nullptr;
    QLineEdit *edtDsAtividade = nullptr;
    QSpinBox *edtNrPeso = nullptr;
    TDataEdit *edtDtPrevisao = nullptr;
    QSpinBox *edtNrOrdem = nullptr;
    QCheckBox *chbFlConcluida = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    static constexpr int TamanhoDescricao = 250;
    static constexpr int OrdemMaxima = 255;

    // The fields are what the sprint services write.
    using Dados = ServicosSprint::DadosAtividade;
    void preenche(const Dados &d);
    // The fields as typed (call after OK: the forecast is then blank or a date).
    Dados dados() const;

    // The fields of a listed activity.
    static Dados DaAtividade(const TproAtividade &a);
    // Shows the dialog modally, centred on the main window, with `d`; the order
    // and the done flag locked when asked. The fields as typed after OK,
    // nothing after "Cancelar".
    static std::optional<Dados> Edita(const Dados &d, bool ordemFixa, bool concluidaFixa, QWidget *sobre);

public slots:
    void btnOKClick();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void contaDescricao();
};

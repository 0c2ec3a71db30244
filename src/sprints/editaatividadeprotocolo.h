#pragma once
#include "ui/simples.h"

#include <QDateTime>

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

    struct Dados {
        QString dsAtividade;
        int nrPeso = 1;
        QDateTime dtPrevisao; // null = none
        int nrOrdem = 1;
        bool flConcluida = false;
    };
    void preenche(const Dados &d);
    // The fields as typed (call after OK: the forecast is then blank or a date).
    Dados dados() const;

public slots:
    void btnOKClick();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void contaDescricao();
};

#pragma once
#include "ui/simples.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// "Validação de Objetivo": sets or clears the validation of one objective
// (SPUvltObjetivo_AlterarValidacao). The caller sets idObjetivo, the box
// "Validado" and the remark; the dialog closes with OK only after the
// database took the change.
class TfrmValidacaoObjetivo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmValidacaoObjetivo(QWidget *parent = nullptr);

    static constexpr int TamanhoObservacao = 250;

    int idObjetivo = 0;
    QCheckBox *chkValidado = nullptr;
    QPlainTextEdit *redtObservacao = nullptr;
    QPushButton *btnConfirma = nullptr;

public slots:
    void btnConfirmaClick();

protected:
    void FormShow() override;
};

#pragma once
#include "ui/cadsp.h"

class QCheckBox;
class QLineEdit;

// Register of the activity statuses (vltStatusAtividade). Opened from the
// menu "Cadastro" > "Status de Atividade", and as a picker by the activity
// screens. No operation codes on its toolbar.
class TfrmCadStatusAtividade : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadStatusAtividade(QWidget *parent = nullptr);

    QLineEdit *edtNmStatusAtividade = nullptr;
    QCheckBox *chbFlAtividadeInicio = nullptr;
    QCheckBox *chbFlAtividadeFim = nullptr;

protected:
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

private:
    void parametros(TProcedimento &sp);
};

#pragma once
#include "ui/cadporchave.h"

class QCheckBox;
class QLineEdit;

// Register of the activity statuses (vltStatusAtividade). Opened from the
// menu "Cadastro" > "Status de Atividade", and as a picker by the activity
// screens. No operation codes on its toolbar.
class TfrmCadStatusAtividade : public TCadPorChave<TfrmCad_SP> {
    Q_OBJECT
public:
    explicit TfrmCadStatusAtividade(QWidget *parent = nullptr);

    QLineEdit *edtNmStatusAtividade = nullptr;
    QCheckBox *chbFlAtividadeInicio = nullptr;
    QCheckBox *chbFlAtividadeFim = nullptr;

protected:
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
};

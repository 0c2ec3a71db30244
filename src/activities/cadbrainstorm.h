#pragma once
#include "ui/cadporchave.h"
#include "ui/cadsp.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "Cadastro de BrainStorm": idea-gathering exercises of a branch. Also the
// brainstorm picker of the point register (toolbar hidden, secondary mode).
class TfrmCadBrainStorm : public TCadPorChave<TfrmCad_SP> {
    Q_OBJECT
public:
    explicit TfrmCadBrainStorm(QWidget *parent = nullptr);

    QLineEdit *edtNome = nullptr;
    QComboBox *cbbFilial = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblData = nullptr;

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
};

// "Atualizado por: <the logged-in user>" and "Data de Atualização: <the
// server's date>" of a row not saved yet.
void RotulosDeInclusao(QLabel *lblNome, QLabel *lblData);

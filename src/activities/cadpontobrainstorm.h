#pragma once
#include "ui/cadporchave.h"
#include "ui/cadsp.h"

class QAction;
class QLabel;
class QLineEdit;

// "Cadastro de Ponto do BrainStorm": the ideas of a brainstorm, each
// optionally attributed to a user. The brainstorm is picked in
// TfrmCadBrainStorm (as a picker), the user in the user finder.
class TfrmCadPontoBrainsStorm : public TCadPorChave<TfrmCad_SP> {
    Q_OBJECT
public:
    explicit TfrmCadPontoBrainsStorm(QWidget *parent = nullptr);

    // The chosen brainstorm and the attributed user (0: none).
    int idBrainStorm = 0;
    int idUsuario = 0;

    QLineEdit *edtNomePonto = nullptr;
    QLineEdit *edtBrainStorm = nullptr;
    QAction *actLimparBrainStorm = nullptr;
    QAction *actBuscarBrainStorm = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QAction *actLimparUsuario = nullptr;
    QAction *actBuscarUsuario = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblData = nullptr;

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void buscaBrainStorm();
    void buscaUsuario();

protected:
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
};

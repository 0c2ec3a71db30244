#pragma once
#include "activities/pontoswot.h"
#include "ui/cadporchave.h"
#include "ui/cadspmestredetalhe.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;

// "Cadastro de Ponto SWOT": every point of every analysis, with the detail
// page "Filiais" where the point's branches are ticked and saved with
// "&Gravar" (replaced as a whole in one transaction).
class TfrmCadPontoSWOT : public TCadPorChave<TfrmCad_SPMestreDetalhe>, public PontoSWOT::TCampos {
    Q_OBJECT
public:
    explicit TfrmCadPontoSWOT(QWidget *parent = nullptr);

    // Page "Ponto SWOT": the point's fields (PontoSWOT::TCampos) and its analysis.
    QComboBox *CmbSWOT = nullptr;

    // Page "Filiais"
    QWidget *tbsFiliais = nullptr;
    QTreeWidget *lsvPontoFilial = nullptr;
    QCheckBox *chkExibirTodas = nullptr;
    QCheckBox *chkMarcarTodas = nullptr;
    QPushButton *btnGravarFiliais = nullptr;

    void CarregaFiliais();

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void btnGravarFiliaisClick();

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;

private:
    void montaPaginaPonto();
    void montaPaginaFiliais();
};

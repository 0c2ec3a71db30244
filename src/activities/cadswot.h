#pragma once
#include "ui/cadporchave.h"
#include "ui/cadspmestredetalhe.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDataEdit;

// "Cadastro de SWOT": SWOT analyses (name, period, regional, company) and the
// detail page "Pontos", whose points are added and changed in
// TfrmEditaPontoSWOT and deleted here after a question.
class TfrmCadSWOT : public TCadPorChave<TfrmCad_SPMestreDetalhe> {
    Q_OBJECT
public:
    explicit TfrmCadSWOT(QWidget *parent = nullptr);

    // Keys to preselect.
    int idRegional = 0;
    int idEmpresa = 0;

    // Page "SWOT"
    QLineEdit *edtDsSWOT = nullptr;
    TDataEdit *edtDtInicio = nullptr;
    TDataEdit *edtDtFim = nullptr;
    QComboBox *CmbRegional = nullptr;
    QComboBox *CmbEmpresa = nullptr;
    QLabel *lblUsuarioCadatroEData = nullptr;

    // Page "Pontos"
    QWidget *tbsPontos = nullptr;
    QTreeWidget *lsvPontoSWOT = nullptr;
    QPushButton *btnIncluirPonto = nullptr;
    QPushButton *btnAlterarPonto = nullptr;
    QPushButton *btnExcluirPonto = nullptr;

    // The analysis' points, ordered by text, type and objective.
    void CarregaPontos();

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void btnIncluirPontoClick();
    void btnAlterarPontoClick();
    void btnExcluirPontoClick();

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void montaPaginaSWOT();
    void montaPaginaPontos();
    void editaPonto(int idPontoSWOT);
};

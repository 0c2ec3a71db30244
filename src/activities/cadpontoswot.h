#pragma once
#include "ui/cadspmestredetalhe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// "Cadastro de Ponto SWOT": every point of every analysis, with the detail
// page "Filiais" where the point's branches are ticked and saved with
// "&Gravar" (replaced as a whole in one transaction).
class TfrmCadPontoSWOT : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadPontoSWOT(QWidget *parent = nullptr);

    // Keys to preselect.
    int idTipoSWOT = 0;
    int idObjetivo = 0;
    int idSWOT = 0;
    int idFilial = 0;

    // Page "Ponto SWOT"
    QLineEdit *edtDsPonto = nullptr;
    QPlainTextEdit *mmoDsJustificativa = nullptr;
    QPlainTextEdit *mmoDsEspecificidade = nullptr;
    QComboBox *CmbTipoSWOT = nullptr;
    QComboBox *CmbObjetivo = nullptr;
    QComboBox *CmbSWOT = nullptr;
    QCheckBox *chbFlAprovado = nullptr;
    QLabel *lblUsuarioCadatroEData = nullptr;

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
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

private:
    void montaPaginaPonto();
    void montaPaginaFiliais();
    void preencheParametros(TProcedimento &sp);
};

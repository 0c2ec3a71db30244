#pragma once
#include "ui/cadporchave.h"
#include "ui/cadspmestredetalhe.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TDataEdit;
class TPaginaAnexos;

// "Cadastro de Objetivos": objectives of the three kinds (institutional,
// intermediate, departmental). The page "Objetivo" edits the record; the
// detail pages "Indicadores" (the indicators linked to it, saved by
// replacement in one transaction) and "Anexos" (its files on the group's web
// server). Opened from the menu, from a plan to change one objective
// (EditarObjetivo: ChaveID set by the caller, update mode at once, the code
// locked) and as a picker.
//
// While an attachment transfer runs (FTPEmProcesso) the toolbar, the tabs
// (so the record cannot change under the transfer) and closing the window
// are held back.
class TfrmCadObjetivo : public TCadPorChave<TfrmCad_SPMestreDetalhe> {
    Q_OBJECT
public:
    explicit TfrmCadObjetivo(QWidget *parent = nullptr);

    enum Codigo {
        cdAlterarValidacao = 103027001,
        cdInclui = 103027017,
        cdAltera = 103027018,
        cdExclui = 103027019,
    };

    // Set by the caller before showing: change the objective ChaveID at once.
    bool EditarObjetivo = false;
    // The objective shown is validated.
    bool flValidado = false;
    bool FTPEmProcesso() const;

    // Page "Objetivo"
    QLineEdit *edtCdObjetivo = nullptr;
    QLineEdit *edtNome = nullptr;
    TDataEdit *edtDtInicio = nullptr;
    TDataEdit *edtDtFim = nullptr;
    QCheckBox *chkInativo = nullptr;
    QComboBox *cbbTipoObjetivo = nullptr;
    QComboBox *cbbObjetivoSuperior = nullptr;
    QComboBox *cbbDepartamento = nullptr;
    QComboBox *cbbEmpresa = nullptr;
    QPlainTextEdit *edtDescricao = nullptr;
    QGroupBox *grpValidado = nullptr;
    QLabel *lblValidadoPor = nullptr;
    QLabel *lblTxtDtValidado = nullptr;
    QPlainTextEdit *redtDsObservacaoValidado = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblData = nullptr;

    // Page "Indicadores"
    QWidget *tbsIndicadores = nullptr;
    QTreeWidget *lsvObjetivoIndicador = nullptr;
    QCheckBox *chkExibirTodos = nullptr;
    QCheckBox *chkMarcarTodos = nullptr;
    QPushButton *btnGravarIndicadores = nullptr;

    // Page "Anexos"
    TPaginaAnexos *tbsAnexos = nullptr;

    // "Opções" > "Alterar Validação"
    QToolButton *tbtOpcoes = nullptr;
    QMenu *mnuOpcoes = nullptr;
    QAction *actAlterarValidacao = nullptr;

    // The superior list for the kind chosen.
    void AlteraTipo();
    // The validation box from the database.
    void AtualizaValidacao();
    // The indicator list of the objective shown.
    void CarregaIndicadores();

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;
    void actAlterarValidacaoClick();
    void btnGravarIndicadoresClick();
    void done(int resultado) override;

protected:
    void FormShow() override;
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;

private:
    void montaPaginaObjetivo();
    void montaPaginaIndicadores();
    void montaPaginaAnexos();
    void montaOpcoes();
    void declaraParametros();
    void paginaMostrada();
    void processamentoAlterado(bool emProcesso);
    bool recusaDuranteTransferencia();
    void selecionaChave(QComboBox *cbb, const QVariant &chave, const QString &tabela = {},
                        const QString &colunaChave = {}, const QString &colunaTexto = {});
};

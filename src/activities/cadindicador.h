#pragma once
#include "ui/cadporchave.h"
#include "ui/cadspmestredetalhe.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TConsulta;
class TPaginaAnexos;

// "Cadastro de Indicadores": name, description, type, the one value the type
// uses, the auditing user, and the detail page "Anexos" (the indicator's
// files on the group's web server, folder ArquivosAnexados/Velto/Indicador).
//
// Type rule: key 1 uses the text value, 2 and 3 the real value, 4 the whole
// value; only that edit is enabled (none for another key), but every value is
// sent as it stands. Numbers are typed the Brazilian way ("1.234,56").
//
// While an attachment transfer runs (FTPEmProcesso) the toolbar, the tabs,
// the grid and closing the window are held back, as in the objective register.
class TfrmCadIndicador : public TCadPorChave<TfrmCad_SPMestreDetalhe> {
    Q_OBJECT
public:
    explicit TfrmCadIndicador(QWidget *parent = nullptr);

    // The auditing user (0: none) and the type to preselect.
    int idUsuario = 0;
    int idTipoIndicador = 0;
    bool FTPEmProcesso() const;

    // Page "Indicador"
    QLineEdit *edtNome = nullptr;
    QPlainTextEdit *edtDescricao = nullptr;
    QComboBox *CmbTipoIndicador = nullptr;
    QPlainTextEdit *edtVlTexto = nullptr;
    QLineEdit *edtVlReal = nullptr;
    QLineEdit *edtVlInteiro = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QAction *actLimparUsuario = nullptr;
    QAction *actBuscarUsuario = nullptr;

    // Page "Anexos"
    TPaginaAnexos *tbsAnexos = nullptr;

    // The list of both indicator registers: the first 30 by name, or every
    // indicator whose name (criterion 0) or auditor's name (1) contains the
    // search pattern; indicators without an auditor too.
    static void MontaLista(TConsulta &q, bool limitar, bool filtraChave, int chave, int criterio,
                           const QString &padrao);

    // Enables the value edit of the chosen type.
    void AplicaTipo();

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;
    void buscaUsuario();
    void limpaUsuario();
    void done(int resultado) override;

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;

private:
    void montaPaginaIndicador();
    void paginaMostrada();
    void processamentoAlterado(bool emProcesso);
    bool recusaDuranteTransferencia();
};

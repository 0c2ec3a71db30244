#pragma once
#include "planning/listaplanejamento.h"
#include "ui/cadporchave.h"
#include "ui/cadspmestredetalhe.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPair>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TDataEdit;
class QChartView;
class QPieSeries;
class QVBoxLayout;

// "Cadastro de Planejamento": the register of plans and the workspace of a
// plan. The list shows the plans the user may see (by operation code) and,
// while "Atual" is checked, only current ones; the page "Planejamento" edits
// the plan and shows its activities per status in a pie chart; the pages
// "Pontos", "Objetivos", "Atividades" and "Usuários Plan." hold the plan's
// details.
class TfrmCadPlanejamento : public TCadPorChave<TfrmCad_SPMestreDetalhe> {
    Q_OBJECT
public:
    explicit TfrmCadPlanejamento(QWidget *parent = nullptr);

    // Operation codes.
    enum Codigo {
        cdVisualizaTodos = 103027002,
        cdVisualizaTodosDepartamento = 103027003,
        cdVisualizaSelecionado = 103027004,
        cdAltera = 103027005,
        cdAlterarTodos = 103027006,
        cdAlteraSomenteCadastros = 103027007,
        cdInclui = 103027008,
        cdExclui = 103027009,
        cdExcluirTodos = 103027011,
        cdAlteraTodosPontos = 103027013,
        cdAlteraPontosCadastros = 103027014,
        // Buttons of the detail pages.
        cdAdicionarPonto = 103027012,
        cdRemoverPonto = 103027015,
        cdAlterarPonto = 103027016,
        cdAdicionarObjetivo = 103027017,
        cdAlterarObjetivo = 103027018,
        cdRemoverObjetivo = 103027019,
        cdAdicionarAtividade = 103027020,
        cdAlterarAtividade = 103027021,
        cdRemoverAtividade = 103027022,
        cdDuplicarPonto = 103027024,
    };

    // The plan shown: its company and region (0 when it has none).
    int idEmpresa = 0;
    int idRegional = 0;
    // Rights, fixed when the window is created.
    bool visualizaTodos = false;
    bool VisualizaTodosDepartamento = false;
    bool VisualizaSelecionado = false;
    bool AlterarTodos = false;
    bool AlteraSomenteCadastros = false;
    bool ExcluirTodos = false;
    bool AlteraTodosPontos = false;
    bool AlteraPontosCadastros = false;

    // List page
    QCheckBox *chkAtual = nullptr;

    // Page "Planejamento"
    QLineEdit *edtNmPlanejamento = nullptr;
    QPlainTextEdit *mmoDsPlanejamento = nullptr;
    TDataEdit *edtDtInicio = nullptr;
    TDataEdit *edtDtFim = nullptr;
    QCheckBox *chbFlAtual = nullptr;
    QComboBox *cbbGestor = nullptr;
    QComboBox *CmbRegional = nullptr;
    QComboBox *CmbEmpresa = nullptr;
    QCheckBox *chkPlanoAcao = nullptr;
    QChartView *Chart1 = nullptr;
    QPieSeries *serieStatus = nullptr;
    QLabel *lblPercentualPlanejamento = nullptr;
    QLabel *lblUsuarioCadatroEData = nullptr;

    // Detail pages
    QWidget *tbsPontos = nullptr;
    QWidget *tbsObjetivos = nullptr;
    QWidget *tbsAtividades = nullptr;
    QWidget *tbsUsuariosPlanejamento = nullptr;

    // Page "Pontos"
    QPushButton *btnAdicionarPonto = nullptr;
    QPushButton *btnAlterarPonto = nullptr;
    QPushButton *btnRemoverPonto = nullptr;
    QPushButton *btnDuplicarPonto = nullptr;
    QLineEdit *edtFiltro = nullptr;
    QToolButton *btnLimparFiltro = nullptr;
    QToolButton *btnFiltrar = nullptr;
    TListaRelatorio *lsvPontoPlanejamento = nullptr;
    // Page "Objetivos"
    QPushButton *btnAdicionarObjetivo = nullptr;
    QPushButton *btnAlterarObjetivo = nullptr;
    QPushButton *btnRemoverObjetivo = nullptr;
    TListaRelatorio *lsvPlanejamentoObjetivo = nullptr;
    // Page "Atividades"
    QPushButton *btnAdicionarAtividade = nullptr;
    QPushButton *btnAlterarAtividade = nullptr;
    QPushButton *btnRemoverAtividade = nullptr;
    QComboBox *cbbDepartamentoFiltro = nullptr;
    QComboBox *cbbObjDepartamentalFiltro = nullptr;
    TListaRelatorio *lsvAtividade = nullptr;
    // Page "Usuários Plan."
    QPushButton *btnAdicionarUsuario = nullptr;
    QPushButton *btnRemoverUsuario = nullptr;
    TListaRelatorio *lvPlanjemanentoUsuario = nullptr;
    QCheckBox *chbMarcarDesmarcarUsuarios = nullptr;

    // The column-sort state of the points, objectives and activities lists,
    // one for the whole program run.
    static ListaPlanejamento::Ordenacao &OrdemListas();

    // The detail lists, read again from the database.
    void CarregaPontos();
    void CarregaObjetivos();
    // The two filters of the activities page, then the activities.
    void CarregaFiltrosAtividades();
    void CarregaObjetivosFiltro();
    void CarregaAtividades();
    void CarregaUsuarios();
    // The plan's percentage after its activities changed: the list is read
    // again and the plan's row chosen again.
    void AtualizaPercentual();

    // "Imprimir" and its menu
    QToolButton *tbtImprimir = nullptr;
    QMenu *mnuImprimir = nullptr;
    QAction *actExcelObjetivosAtividades = nullptr;
    QAction *actExcelObjetivos = nullptr;
    QAction *actExcelPontos = nullptr;
    QAction *actGrafico = nullptr;

    // The plan's activities per status, from the current list row.
    void AtualizaGrafico();

    // "55,00%": two decimals, the locale's separator, a percent sign.
    static QString FormataPercentual(const QVariant &valor);

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;

    void btnAdicionarPontoClick();
    void btnAlterarPontoClick();
    void btnRemoverPontoClick();
    void btnDuplicarPontoClick();
    void btnLimparFiltroClick();
    void btnFiltrarClick();
    void btnAdicionarObjetivoClick();
    void btnAlterarObjetivoClick();
    void btnRemoverObjetivoClick();
    void lsvPlanejamentoObjetivoDblClick();
    void btnAdicionarAtividadeClick();
    void btnAlterarAtividadeClick();
    void btnRemoverAtividadeClick();
    void cbbDepartamentoFiltroChange();
    void cbbObjDepartamentalFiltroChange();
    void btnAdicionarUsuarioClick();
    void btnRemoverUsuarioClick();
    void chbMarcarDesmarcarUsuariosClick();

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
    void GravaComplementos() override;

private:
    void montaPaginaPlanejamento();
    void montaPaginasDetalhe();
    void montaPaginaPontos(QWidget *p, QVBoxLayout *l);
    void montaPaginaObjetivos(QWidget *p, QVBoxLayout *l);
    void montaPaginaAtividades(QWidget *p, QVBoxLayout *l);
    void montaPaginaUsuarios(QWidget *p, QVBoxLayout *l);
    void paginaDetalheMostrada();
    // Opens the activity editor of the other subsystem; true on OK.
    bool abreEditorAtividade(int idAtividade, int idPlanejamentoObjetivo, int idObjetivo, int idUsuarioGestor);
    void aposAlterarAtividades();
    void montaImprimir();
    void montaAtualLista();
    void declaraParametros();
    void selecionaGestor(const QVariant &idUsuarioGestor);
    void garantePontoAcaoUnica(int idPlanejamento);
    void atualClicado();
    // The "Imprimir" entries (cadplanejamento_imprimir.cpp).
    void ligaImprimir();
    void exportaObjetivos(bool comAtividades);
    void exportaPontos();
    void imprimeGrafico();
    // The list's column widths, measured for the grid's fonts (a list opens
    // often; measuring text is a good part of choosing its columns).
    QList<int> m_larguras;
    QFont m_fonteLarguras, m_fonteTituloLarguras;
};

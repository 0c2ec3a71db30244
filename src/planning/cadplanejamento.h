#pragma once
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
class QToolButton;
class TDataEdit;
class QChartView;
class QPieSeries;

// "Cadastro de Planejamento": the register of plans and the workspace of a
// plan. The list shows the plans the user may see (by operation code) and,
// while "Atual" is checked, only current ones; the page "Planejamento" edits
// the plan and shows its activities per status in a pie chart; the pages
// "Pontos", "Objetivos", "Atividades" and "Usuários Plan." hold the plan's
// details.
class TfrmCadPlanejamento : public TfrmCad_SPMestreDetalhe {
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
    void GravaComplementos() override;

private:
    void montaPaginaPlanejamento();
    void montaPaginasDetalhe();
    void montaImprimir();
    void montaAtualLista();
    void declaraParametros();
    void preencheParametros(TProcedimento &sp);
    void selecionaGestor(const QVariant &idUsuarioGestor);
    void garantePontoAcaoUnica(int idPlanejamento);
    void atualClicado();
    // The "Imprimir" entries (cadplanejamento_imprimir.cpp).
    void ligaImprimir();
    void exportaObjetivos(bool comAtividades);
    void exportaPontos();
    void imprimeGrafico();
    void atualizaLista(const QString &textoPadrao, const QString &colunaChave, const QString &colunaTexto,
                       QComboBox *cbb, TConsulta &consulta);

    QHash<QComboBox *, QList<QPair<QString, int>>> m_itensListas;
    // The list's column widths, measured for the grid's fonts (a list opens
    // often; measuring text is a good part of choosing its columns).
    QList<int> m_larguras;
    QFont m_fonteLarguras, m_fonteTituloLarguras;
};

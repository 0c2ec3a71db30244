#pragma once
#include "ui/simples.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TDataEdit;

// "Edita Objetivo": a new departmental objective inside a plan, below an
// intermediate objective of the institutional objective chosen, tied to the
// plan points that motivate it. The caller sets idPlanejamento,
// flSomenteAcao (an action plan: objectives 418 and 419, every point ticked)
// and the plan's name in edtNmPlanejamento; OK means the objective was
// created (idObjetivo holds its key).
//
// "&Salvar" writes the objective, its place in the plan and its point ties
// in one transaction: all of it is stored or nothing.
class TfrmEditaObjetivo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaObjetivo(QWidget *parent = nullptr);

    int idPlanejamento = 0;
    int idObjetivo = 0;
    bool flSomenteAcao = false;
    int idObjetivoInstitucional = 0;
    int idObjetivoIntermediario = 0;

    QToolBar *ToolBar1 = nullptr;
    QAction *tbtSalvar = nullptr;
    QAction *tbtCancelar = nullptr;
    QTabWidget *pgc = nullptr;
    QWidget *tbsObjetivo = nullptr;
    QLineEdit *edtNmPlanejamento = nullptr;
    QComboBox *CmbObjetivoInstitucional = nullptr;
    QCheckBox *ChbExibirTodosOsPontos = nullptr;
    QCheckBox *ChbMarcarDesmarcarPontos = nullptr;
    QTreeWidget *lsvPontoObjetivo = nullptr;
    QComboBox *CmbObjetivoIntermediario = nullptr;
    QToolButton *btnPesquisarObjetivo = nullptr;
    QLineEdit *edtCdObjetivo = nullptr;
    TDataEdit *edtDtInicio = nullptr;
    TDataEdit *edtDtFim = nullptr;
    QLineEdit *edtNome = nullptr;
    QComboBox *cbbDepartamento = nullptr;
    QComboBox *cbbEmpresa = nullptr;
    QPlainTextEdit *edtDescricao = nullptr;

    // The next code of a plan: one more than the highest code of its
    // objectives that is a whole number (other codes are left out); 1 when
    // there is none.
    static QString ProximoCodigo(int idPlanejamento);

    // Shows a plan point read-only over `pai`; set by the point editor. While
    // it is not set, a double click on a point says the option is not available.
    static std::function<void(QWidget *pai, int idPontoPlanejamento)> VisualizaPonto;

    void CarregaIntermediarios();
    void CarregaPontos();

public slots:
    void tbtSalvarClick();
    void btnPesquisarObjetivoClick();
    void CmbObjetivoInstitucionalClick();
    void lsvPontoObjetivoDblClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaTela();
    void ordena(int coluna);
    // The refusal of a save: the page, the message, the control.
    void recusa(const QString &mensagem, bool erro, QWidget *foco);
    void grava();
};

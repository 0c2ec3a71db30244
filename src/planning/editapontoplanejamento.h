#pragma once
#include "data/linhatabela.h"
#include "ui/simples.h"

#include <QVariantMap>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;

// "Edita Ponto de Planejamento": creates or changes one point of a plan and
// can move it to another plan (with operation 114000011). The caller sets
// idPontoPlanejamento (0 for a new point), idPlanejamento and
// idPlanejamentoOriginal (the plan shown) and flPlanoAcao (an action plan:
// a new point starts as the single action point type). OK means saved;
// idPontoPlanejamento then holds the point's key. A point another user saved
// after the editor loaded it is not written over: nothing is saved, and the
// user may load the stored point again (his input dropped).
class TfrmEditaPontoPlanejamento : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaPontoPlanejamento(QWidget *parent = nullptr);

    // The right to move a point to another plan.
    static constexpr int cdEscolherPlanejamento = 114000011;

    int idPontoPlanejamento = 0;
    int idPlanejamento = 0;
    int idPlanejamentoOriginal = 0;
    bool flPlanoAcao = false;
    int idTipoPlanejamento = 0;
    int idObjetivo = 0;

    QToolBar *ToolBar1 = nullptr;
    QAction *tbtSalvar = nullptr;
    QAction *tbtCancelar = nullptr;
    QTabWidget *pgc = nullptr;
    QWidget *tbsPonto = nullptr;
    QLineEdit *edtDsPontoPlanejamento = nullptr;
    QPlainTextEdit *mmoDsJustificativa = nullptr;
    QPlainTextEdit *mmoDsEspecificidade = nullptr;
    QComboBox *CmbTipoPlanejamento = nullptr;
    QComboBox *CmbObjetivo = nullptr;
    QComboBox *CmbPlanejamento = nullptr;
    QCheckBox *chbFlAprovado = nullptr;
    QLabel *lblUsuarioCadatroEData = nullptr;

    // Shows the point `idPontoPlanejamento` over `sobre` with the toolbar
    // disabled (only to be looked at).
    static int Visualiza(QWidget *sobre, int idPontoPlanejamento);
    // The opener other subsystems reach by name: "idPontoPlanejamento" (int)
    // and "somenteLeitura" (bool); centred over `sobre`.
    static int AbreDialogo(QWidget *sobre, const QVariantMap &entrada, QVariantMap &saida);

public slots:
    void tbtSalvarClick();

protected:
    void FormShow() override;

private:
    void montaTela();
    // The point as stored (a new point: the lists only).
    void carrega();
    void recusa(const QString &mensagem, QWidget *foco);

    // The point's row as loaded, checked by the save.
    TLinhaLida m_lida;
};

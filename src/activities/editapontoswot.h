#pragma once
#include "activities/pontoswot.h"
#include "data/linhatabela.h"
#include "ui/simples.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QTabWidget;
class QToolBar;
class QTreeWidget;

// "Edita Ponto de SWOT": one point of an analysis, opened from the analysis
// register's page "Pontos". "&Salvar" writes the point and its branches in one
// transaction: a refusal or error leaves nothing written, says why and keeps
// the dialog open; on success the dialog closes with OK (idPontoSWOT then
// holds the point's key). "&Cancelar" and Esc write nothing. A point another
// user saved after the dialog loaded it is not written over: nothing is
// saved, and the user may load the stored point again (his input dropped).
class TfrmEditaPontoSWOT : public TfrmSimples, public PontoSWOT::TCampos {
    Q_OBJECT
public:
    explicit TfrmEditaPontoSWOT(QWidget *parent = nullptr);

    // Set by the caller: the point (0 for a new one) and its analysis (idSWOT).
    int idPontoSWOT = 0;

    QToolBar *ToolBar1 = nullptr;
    QAction *tbtSalvar = nullptr;
    QAction *tbtCancelar = nullptr;
    QTabWidget *pgcPonto = nullptr;
    QWidget *tbsPonto = nullptr;
    QWidget *tbsFiliais = nullptr;

    // Page "Ponto SWOT": the point's fields (PontoSWOT::TCampos) and the analysis' name.
    QLineEdit *edtSWOT = nullptr;

    QTreeWidget *lsvPontoFilial = nullptr;
    QCheckBox *chkExibirTodas = nullptr;
    QCheckBox *chkMarcarTodas = nullptr;

public slots:
    void tbtSalvarClick();

protected:
    void FormShow() override;

private:
    // The point as stored (a new point: the lists only) and its branches.
    void carrega();
    void carregaPonto();

    // The point's row as loaded, checked by the save.
    TLinhaLida m_lida;
};

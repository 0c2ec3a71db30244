/*
 * Lays out the register's data tab as an inner tab widget. The first QtdAbasFixas pages hold the
 * record's own controls, which are enabled only while inserting or changing. The later pages are
 * detail pages: they are hidden while editing and shown while browsing. The toolbar, double-click,
 * save and delete overrides each bring both tab widgets to the page and the state that fit the
 * mode.
 */
#include "ui/cadspmestredetalhe.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

// Starts with one fixed page, "Principal"; pages added later through AdicionaPagina count as
// detail pages unless QtdAbasFixas is raised.
TfrmCad_SPMestreDetalhe::TfrmCad_SPMestreDetalhe(QWidget *parent) : TfrmCad_SP(parent)
{
    setWindowTitle(QStringLiteral("Cadastro"));
    auto *dados = new QVBoxLayout(tbsDados);
    dados->setContentsMargins(4, 4, 4, 4);
    pgcDados = new QTabWidget(tbsDados);
    pgcDados->setObjectName(QStringLiteral("pgcDados"));
    pgcDados->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; }"));
    dados->addWidget(pgcDados);
    tbsPrincipal = AdicionaPagina(QStringLiteral("tbsPrincipal"), QStringLiteral("Principal"));
    QtdAbasFixas = 1;
    resize(752, 480 + ToolBar1->sizeHint().height());
}

QWidget *TfrmCad_SPMestreDetalhe::AdicionaPagina(const QString &nome, const QString &titulo)
{
    auto *pagina = new QWidget;
    pagina->setObjectName(nome);
    pgcDados->addTab(pagina, titulo);
    return pagina;
}

// Only fixed pages are cleared on insert, so with three pages and QtdAbasFixas 1 just the first
// page is returned.
QList<QWidget *> TfrmCad_SPMestreDetalhe::PaginasDeDados() const
{
    QList<QWidget *> paginas;
    for (int i = 0; i < pgcDados->count() && i < QtdAbasFixas; ++i)
        paginas << pgcDados->widget(i);
    return paginas;
}

// Editing enables the fixed pages and hides every detail page; EstadoVisualizacao does the
// reverse.
void TfrmCad_SPMestreDetalhe::EstadoEdicao()
{
    for (int i = 0; i < pgcDados->count(); ++i) {
        if (i < QtdAbasFixas)
            pgcDados->widget(i)->setEnabled(true);
        else
            pgcDados->setTabVisible(i, false);
    }
}

void TfrmCad_SPMestreDetalhe::EstadoVisualizacao()
{
    for (int i = 0; i < pgcDados->count(); ++i) {
        if (i < QtdAbasFixas)
            pgcDados->widget(i)->setEnabled(false);
        else
            pgcDados->setTabVisible(i, true);
    }
}

void TfrmCad_SPMestreDetalhe::SelecionaPrimeiraPagina()
{
    pgcDados->setCurrentIndex(0);
}

void TfrmCad_SPMestreDetalhe::tbsDadosShow()
{
    PreparaListas();
    // Changing keeps a fixed page the user is on; everything else starts on the first page.
    if (!(Op == TOperacao::u && pgcDados->currentIndex() < QtdAbasFixas))
        pgcDados->setCurrentIndex(0);
    // Inserting clears the fixed pages; changing and browsing both fill them from the current row,
    // and only browsing leaves them disabled.
    if (Op == TOperacao::i) {
        EstadoEdicao();
        Limpa();
    } else if (Op == TOperacao::u) {
        EstadoEdicao();
        SetFields();
    } else {
        EstadoVisualizacao();
        SetFields();
    }
    // Focus goes to the first control only when the first page is showing and editable.
    if (pgcDados->currentIndex() == 0 && tbsPrincipal->isEnabled())
        Foco();
}

void TfrmCad_SPMestreDetalhe::dbgDblClick()
{
    if (QryVazia())
        return;
    if (Secundaria) {
        btnOKClick();
        return;
    }
    PGC->setCurrentWidget(tbsDados);
    pgcDados->setCurrentIndex(0);
}

void TfrmCad_SPMestreDetalhe::tbtIncluiClick()
{
    TfrmCad::tbtIncluiClick();
    if (NaoInclui)
        return;
    if (PGC->currentWidget() == tbsDados) {
        tbsDadosShow();
        return;
    }
    PGC->setCurrentWidget(tbsDados);
    pgcDados->setCurrentIndex(0);
    EstadoEdicao();
}

void TfrmCad_SPMestreDetalhe::tbtAlteraClick()
{
    if (!PodeAlterar())
        return;
    if (PGC->currentWidget() == tbsDados) {
        tbsDadosShow();
        return;
    }
    // Read before switching tabs, because a detail page is hidden by EstadoEdicao and cannot stay
    // current.
    const bool detalhe = pgcDados->currentIndex() >= QtdAbasFixas;
    PGC->setCurrentWidget(tbsDados);
    if (detalhe)
        pgcDados->setCurrentIndex(0);
    EstadoEdicao();
}

void TfrmCad_SPMestreDetalhe::tbtCancelaClick()
{
    TfrmCad::tbtCancelaClick();
    // The data tab shows the stored record again, read-only, on its first page
    // (not what was typed and abandoned).
    MostraDados();
    pgcDados->setCurrentIndex(0);
    EstadoVisualizacao();
}

void TfrmCad_SPMestreDetalhe::AposGravar()
{
    // The list is reopened restricted to ChaveID before the mode returns to browsing.
    AbreQRY(true);
    MostraQtd();
    MostraColunas();
    Op = TOperacao::b;
    TfrmCad::tbtGravaClick(); // browse button state
    // The saved record, read-only, with its detail pages (for the new key after an insert).
    MostraDados();
    pgcDados->setCurrentIndex(0);
    EstadoVisualizacao();
    // As a picker, the saved key is returned through the OK path.
    if (Secundaria)
        btnOKClick();
}

// After a delete the form browses again on the list tab, with the data tab reset to its first
// page.
void TfrmCad_SPMestreDetalhe::AposExcluir()
{
    Operacao(TOperacao::b);
    PGC->setCurrentWidget(tbsLista);
    pgcDados->setCurrentIndex(0);
    EstadoVisualizacao();
}

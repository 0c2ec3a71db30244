// Building the objective register's controls: the page "Objetivo", the
// detail pages "Indicadores" and "Anexos", and the "Opções" menu.
#include "planning/cadobjetivo.h"

#include "ui/dataedit.h"
#include "ui/icones.h"
#include "ui/maiusculas.h"
#include "ui/paginaanexos.h"

#include "ui/pecasformulario.h"
#include "ui/simples.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Information labels stay as legible on the read-only page as elsewhere.
void legivelDesabilitado(QLabel *l)
{
    // Only the Disabled colour group's WindowText role is overwritten, with the Active one, so a
    // disabled parent no longer greys these labels; every other role keeps the palette the label
    // inherited.
    QPalette cores = l->palette();
    cores.setColor(QPalette::Disabled, QPalette::WindowText, cores.color(QPalette::Active, QPalette::WindowText));
    l->setPalette(cores);
}

// A sheet with a check mark, drawn at the toolbar's icon size.
QIcon iconeOpcoes()
{
    // A new QPixmap has undefined contents, so it is filled transparent first; only the rounded
    // sheet and the check mark end up opaque.
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(60, 60, 60), 2));
    g.setBrush(Qt::white);
    g.drawRoundedRect(8, 4, 28, 38, 3, 3);
    g.setPen(QPen(QColor(150, 150, 150), 2));
    // Draws three grey text lines at y = 12, 18 and 24, all inside the sheet, which runs from y 4
    // to 42 and from x 8 to 36.
    for (int y = 12; y <= 24; y += 6)
        g.drawLine(14, y, 30, y);
    // The check mark is a thick green polyline with round caps and joins: from (22,34) down to
    // (29,41), then up to (42,24). It runs past the sheet's right edge at x 36.
    g.setPen(QPen(QColor(30, 150, 70), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(QPolygonF({QPointF(22, 34), QPointF(29, 41), QPointF(42, 24)}));
    return QIcon(p);
}

} // namespace

// Fills the first tab of pgcDados (tbsPrincipal) and renames it. Every control is parented to that
// page, so the widget tree owns it.
void TfrmCadObjetivo::montaPaginaObjetivo()
{
    pgcDados->setTabText(0, QStringLiteral("Objetivo"));
    QWidget *p = tbsPrincipal;

    edtCdObjetivo = new QLineEdit(p);
    edtCdObjetivo->setObjectName(QStringLiteral("edtCdObjetivo"));
    // The code is limited to 10 characters in a field 90 px wide.
    edtCdObjetivo->setMaxLength(10);
    edtCdObjetivo->setFixedWidth(90);
    edtNome = new QLineEdit(p);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(150);
    // The name is limited to 150 characters, and each edit passes through a TMaiusculas validator
    // owned by the edit.
    edtNome->setValidator(new TMaiusculas(edtNome));
    edtDtInicio = new TDataEdit(p);
    edtDtInicio->setObjectName(QStringLiteral("edtDtInicio"));
    edtDtFim = new TDataEdit(p);
    edtDtFim->setObjectName(QStringLiteral("edtDtFim"));
    // Both date edits get a fixed size policy, so they keep their natural width instead of
    // stretching across the dates row.
    for (TDataEdit *d : {edtDtInicio, edtDtFim})
        d->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chkInativo = new QCheckBox(QStringLiteral("Objetivo Inativo"), p);
    chkInativo->setObjectName(QStringLiteral("chkInativo"));
    cbbTipoObjetivo = new QComboBox(p);
    cbbTipoObjetivo->setObjectName(QStringLiteral("cbbTipoObjetivo"));
    cbbObjetivoSuperior = new QComboBox(p);
    cbbObjetivoSuperior->setObjectName(QStringLiteral("cbbObjetivoSuperior"));
    cbbDepartamento = new QComboBox(p);
    cbbDepartamento->setObjectName(QStringLiteral("cbbDepartamento"));
    cbbEmpresa = new QComboBox(p);
    cbbEmpresa->setObjectName(QStringLiteral("cbbEmpresa"));
    // All four combos show at most 20 rows when opened. Their width follows a minimum of 24
    // characters rather than the longest entry, so a long item text does not widen the grid.
    for (QComboBox *c : {cbbTipoObjetivo, cbbObjetivoSuperior, cbbDepartamento, cbbEmpresa}) {
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(24);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    edtDescricao = new QPlainTextEdit(p);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    // Tab moves the focus on instead of inserting a tab character, so keyboard navigation
    // continues past the description.
    edtDescricao->setTabChangesFocus(true);
    edtDescricao->setMinimumHeight(60);

    // Validation: shown here, changed through "Opções" > "Alterar Validação".
    grpValidado = new QGroupBox(QStringLiteral("Validação"), p);
    grpValidado->setObjectName(QStringLiteral("grpValidado"));
    lblValidadoPor = new QLabel(QStringLiteral("Validado por: AINDA NÃO FOI VALIDADO"), grpValidado);
    lblValidadoPor->setObjectName(QStringLiteral("lblValidadoPor"));
    lblTxtDtValidado = new QLabel(QStringLiteral("Data de Validação:"), grpValidado);
    lblTxtDtValidado->setObjectName(QStringLiteral("lblTxtDtValidado"));
    redtDsObservacaoValidado = new QPlainTextEdit(grpValidado);
    redtDsObservacaoValidado->setObjectName(QStringLiteral("redtDsObservacaoValidado"));
    // The observation can only be read here; the grey background shows that even while the rest of
    // the page is editable.
    redtDsObservacaoValidado->setReadOnly(true);
    redtDsObservacaoValidado->setTabChangesFocus(true);
    redtDsObservacaoValidado->setFixedHeight(46);
    redtDsObservacaoValidado->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(240, 240, 240); }"));
    // Row 0 of the grid holds "validated by" and the date side by side. Row 1 is the caption, and
    // row 2 is the observation spanning both columns. Equal stretch splits the width in half.
    auto *validacao = new QGridLayout(grpValidado);
    validacao->addWidget(lblValidadoPor, 0, 0);
    validacao->addWidget(lblTxtDtValidado, 0, 1);
    validacao->addWidget(new QLabel(QStringLiteral("Observação da Validação:"), grpValidado), 1, 0, 1, 2);
    validacao->addWidget(redtDsObservacaoValidado, 2, 0, 1, 2);
    validacao->setColumnStretch(0, 1);
    validacao->setColumnStretch(1, 1);

    lblNome = new QLabel(QStringLiteral("Atualizado por:"), p);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblData = new QLabel(QStringLiteral("Data de Atualização:"), p);
    lblData->setObjectName(QStringLiteral("lblData"));
    // All four information labels, in the validation box and in the footer, get the palette fix
    // from legivelDesabilitado.
    for (QLabel *l : {lblValidadoPor, lblTxtDtValidado, lblNome, lblData})
        legivelDesabilitado(l);

    // The page stacks the field grid (stretch 1, so it takes the spare height), the validation box
    // and the footer with the last-update labels.
    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(10, 10, 10, 6);
    raiz->setSpacing(6);
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(6);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // Captions sit in column 0, aligned right. Code and name share row 0 in a horizontal layout
    // spanning columns 1 to 3, where the name edit's stretch of 1 takes the rest of the width.
    grade->addWidget(Rotulo(QStringLiteral("Código"), edtCdObjetivo, p), 0, 0, direita);
    auto *codigoENome = new QHBoxLayout;
    codigoENome->addWidget(edtCdObjetivo);
    codigoENome->addSpacing(12);
    // The two captions ending in an asterisk, name and kind, are the only ones that pass true as
    // Rotulo's fourth argument.
    codigoENome->addWidget(Rotulo(QStringLiteral("Nome do Objetivo*"), edtNome, p, true));
    codigoENome->addWidget(edtNome, 1);
    grade->addLayout(codigoENome, 0, 1, 1, 3);

    grade->addWidget(Rotulo(QStringLiteral("Data Inicio"), edtDtInicio, p), 1, 0, direita);
    auto *datas = new QHBoxLayout;
    datas->addWidget(edtDtInicio);
    datas->addSpacing(12);
    datas->addWidget(Rotulo(QStringLiteral("Data Fim"), edtDtFim, p));
    datas->addWidget(edtDtFim);
    datas->addSpacing(18);
    datas->addWidget(chkInativo);
    datas->addStretch();
    grade->addLayout(datas, 1, 1, 1, 3);

    // Rows 2 and 3 pair the combos in two columns: captions in columns 0 and 2, combos in columns
    // 1 and 3.
    grade->addWidget(Rotulo(QStringLiteral("Tipo Objetivo*"), cbbTipoObjetivo, p, true), 2, 0, direita);
    grade->addWidget(cbbTipoObjetivo, 2, 1);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo Superior"), cbbObjetivoSuperior, p), 2, 2, direita);
    grade->addWidget(cbbObjetivoSuperior, 2, 3);
    grade->addWidget(Rotulo(QStringLiteral("Departamento"), cbbDepartamento, p), 3, 0, direita);
    grade->addWidget(cbbDepartamento, 3, 1);
    grade->addWidget(Rotulo(QStringLiteral("Empresa"), cbbEmpresa, p), 3, 2, direita);
    grade->addWidget(cbbEmpresa, 3, 3);
    grade->addWidget(Rotulo(QStringLiteral("Descrição"), edtDescricao, p), 4, 0, Qt::AlignRight | Qt::AlignTop);
    grade->addWidget(edtDescricao, 4, 1, 1, 3);
    // Columns 1 and 3 share the extra width equally, and row 4, the description, takes the extra
    // height.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(4, 1);
    raiz->addLayout(grade, 1);
    raiz->addWidget(grpValidado);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblNome, 1);
    rodape->addWidget(lblData, 1);
    raiz->addLayout(rodape);

    // The chain sets the keyboard order explicitly: code, name, the two dates, inactive, the four
    // combos, then the description.
    QWidget::setTabOrder(edtCdObjetivo, edtNome);
    QWidget::setTabOrder(edtNome, edtDtInicio);
    QWidget::setTabOrder(edtDtInicio, edtDtFim);
    QWidget::setTabOrder(edtDtFim, chkInativo);
    QWidget::setTabOrder(chkInativo, cbbTipoObjetivo);
    QWidget::setTabOrder(cbbTipoObjetivo, cbbObjetivoSuperior);
    QWidget::setTabOrder(cbbObjetivoSuperior, cbbDepartamento);
    QWidget::setTabOrder(cbbDepartamento, cbbEmpresa);
    QWidget::setTabOrder(cbbEmpresa, edtDescricao);
}

// Adds the "Indicadores" detail page through AdicionaPagina; the list and its controls are
// children of that page.
void TfrmCadObjetivo::montaPaginaIndicadores()
{
    tbsIndicadores = AdicionaPagina(QStringLiteral("tbsIndicadores"), QStringLiteral("Indicadores"));
    QWidget *p = tbsIndicadores;
    lsvObjetivoIndicador = new QTreeWidget(p);
    lsvObjetivoIndicador->setObjectName(QStringLiteral("lsvObjetivoIndicador"));
    // A flat list with no tree decoration, uniform rows and no in-place editing. Items are only
    // checked or unchecked.
    lsvObjetivoIndicador->setRootIsDecorated(false);
    lsvObjetivoIndicador->setUniformRowHeights(true);
    lsvObjetivoIndicador->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvObjetivoIndicador->setHeaderLabels({QStringLiteral("Indicador")});
    lsvObjetivoIndicador->header()->resizeSection(0, 220);
    chkExibirTodos = new QCheckBox(QStringLiteral("&Exibir todos os Indicadores"), p);
    chkExibirTodos->setObjectName(QStringLiteral("chkExibirTodos"));
    chkMarcarTodos = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todos"), p);
    chkMarcarTodos->setObjectName(QStringLiteral("chkMarcarTodos"));
    btnGravarIndicadores = new QPushButton(IconeCadastro(TIcone::Grava), QStringLiteral("&Gravar"), p);
    btnGravarIndicadores->setObjectName(QStringLiteral("btnGravarIndicadores"));
    // With autoDefault off, the button never becomes the window's default, so Enter in another
    // field does not save the indicators.
    btnGravarIndicadores->setAutoDefault(false);
    btnGravarIndicadores->setMinimumWidth(90);

    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(10, 10, 10, 10);
    raiz->addWidget(TituloPagina(QStringLiteral("Indicadores:"), p));
    raiz->addWidget(lsvObjetivoIndicador, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(chkExibirTodos);
    baixo->addSpacing(18);
    baixo->addWidget(chkMarcarTodos);
    baixo->addStretch();
    baixo->addWidget(btnGravarIndicadores);
    raiz->addLayout(baixo);

    connect(chkExibirTodos, &QCheckBox::toggled, this, [this] { protegido([this] { CarregaIndicadores(); }); });
    // Connected to clicked, not toggled, so only a user click changes the items; setting the box
    // from code does not. Each top-level item's column-0 check follows the box. Nothing is stored
    // until "Gravar".
    connect(chkMarcarTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int i = 0; i < lsvObjetivoIndicador->topLevelItemCount(); ++i)
            lsvObjetivoIndicador->topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnGravarIndicadores, &QPushButton::clicked, this,
            [this] { protegido([this] { btnGravarIndicadoresClick(); }); });
}

// The page is created without a parent and is configured only by these four strings. addTab then
// reparents it into pgcDados as the "Anexos" tab.
void TfrmCadObjetivo::montaPaginaAnexos()
{
    tbsAnexos = new TPaginaAnexos({QStringLiteral("vltArquivoObjetivo"), QStringLiteral("idArquivoObjetivo"),
                                   QStringLiteral("idObjetivo"), QStringLiteral("ArquivosAnexados/Velto/Objetivo")});
    tbsAnexos->setObjectName(QStringLiteral("tbsAnexos"));
    pgcDados->addTab(tbsAnexos, QStringLiteral("Anexos"));
}

// Builds a one-action menu. DefineOperacao ties the action to cdAlterarValidacao. InstantPopup
// makes a click on the button open the menu directly, with no separate default action.
void TfrmCadObjetivo::montaOpcoes()
{
    mnuOpcoes = new QMenu(this);
    mnuOpcoes->setObjectName(QStringLiteral("mnuOpcoes"));
    actAlterarValidacao = mnuOpcoes->addAction(QStringLiteral("Alterar Validação"));
    actAlterarValidacao->setObjectName(QStringLiteral("actAlterarValidacao"));
    DefineOperacao(actAlterarValidacao, cdAlterarValidacao);
    tbtOpcoes = new QToolButton(ToolBar1);
    tbtOpcoes->setObjectName(QStringLiteral("tbtOpcoes"));
    tbtOpcoes->setText(QStringLiteral("Opções"));
    tbtOpcoes->setIcon(iconeOpcoes());
    tbtOpcoes->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbtOpcoes->setPopupMode(QToolButton::InstantPopup);
    tbtOpcoes->setMenu(mnuOpcoes);
    // The button is added to the existing toolbar, ToolBar1, after the standard buttons that are
    // already there.
    ToolBar1->addWidget(tbtOpcoes);
    connect(actAlterarValidacao, &QAction::triggered, this, [this] { protegido([this] { actAlterarValidacaoClick(); }); });
}

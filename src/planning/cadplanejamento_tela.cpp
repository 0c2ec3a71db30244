// Building the planning register's controls: the "Atual" box of the list,
// the page "Planejamento" with its status chart, the four detail pages and
// the "Imprimir" menu.
#include "planning/cadplanejamento.h"

#include "ui/dataedit.h"

#include "ui/pecasformulario.h"
#include "ui/simples.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Copies the widget's current font and applies it back with only the weight changed, so family and
// size are kept. Used for the percentage label and the list's "Atual" box.
void negrito(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// A printer, drawn at the toolbar's icon size.
QIcon iconeImprimir()
{
    // The shapes are drawn in order, so each later shape covers an earlier one. The body covers
    // the lower edge of the incoming sheet, and the outgoing sheet covers the lower part of the
    // body. Outside the shapes the 48x48 pixmap stays transparent.
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(60, 60, 60), 2));
    g.setBrush(Qt::white);
    g.drawRect(14, 4, 20, 14);                      // paper in
    g.setBrush(QColor(120, 128, 140));
    g.drawRoundedRect(4, 16, 40, 18, 4, 4);         // body
    g.setBrush(Qt::white);
    g.drawRect(12, 28, 24, 16);                     // paper out
    g.setPen(QPen(QColor(150, 150, 150), 2));
    g.drawLine(16, 34, 32, 34);
    g.drawLine(16, 39, 28, 39);
    // With no pen, the small dot on the body gets no outline.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(80, 200, 120));
    g.drawEllipse(QPointF(38, 22), 2.5, 2.5);
    return QIcon(p);
}

} // namespace

void TfrmCadPlanejamento::montaPaginaPlanejamento()
{
    pgcDados->setTabText(0, QStringLiteral("Planejamento"));
    QWidget *p = tbsPrincipal;

    edtNmPlanejamento = new QLineEdit(p);
    edtNmPlanejamento->setObjectName(QStringLiteral("edtNmPlanejamento"));
    // Input is capped at 100 characters.
    edtNmPlanejamento->setMaxLength(100);
    mmoDsPlanejamento = new QPlainTextEdit(p);
    mmoDsPlanejamento->setObjectName(QStringLiteral("mmoDsPlanejamento"));
    // Tab moves focus to the next field instead of typing a tab character. This lets the tab chain
    // set at the end of this method pass through the description.
    mmoDsPlanejamento->setTabChangesFocus(true);
    // With a fixed height, the description never grows. Extra height goes to the row that holds
    // the chart.
    mmoDsPlanejamento->setFixedHeight(64);
    edtDtInicio = new TDataEdit(p);
    edtDtInicio->setObjectName(QStringLiteral("edtDtInicio"));
    edtDtFim = new TDataEdit(p);
    edtDtFim->setObjectName(QStringLiteral("edtDtFim"));
    chbFlAtual = new QCheckBox(QStringLiteral("Atual"), p);
    chbFlAtual->setObjectName(QStringLiteral("chbFlAtual"));
    cbbGestor = new QComboBox(p);
    cbbGestor->setObjectName(QStringLiteral("cbbGestor"));
    CmbRegional = new QComboBox(p);
    CmbRegional->setObjectName(QStringLiteral("CmbRegional"));
    CmbEmpresa = new QComboBox(p);
    CmbEmpresa->setObjectName(QStringLiteral("CmbEmpresa"));
    // All three combos share the same sizing. The popup shows at most 20 items. The width comes
    // from a 28-character minimum rather than from the loaded items, so filling a combo does not
    // resize the form.
    for (QComboBox *c : {cbbGestor, CmbRegional, CmbEmpresa}) {
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(28);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    chkPlanoAcao = new QCheckBox(QStringLiteral("Outro Tipo de Planejamento"), p);
    chkPlanoAcao->setObjectName(QStringLiteral("chkPlanoAcao"));

    // The plan's activities per status.
    serieStatus = new QPieSeries;
    // The series, the chart and the view have no explicit parent. addSeries gives the series to
    // the chart, and the QChartView constructor takes the chart, so all three are freed with the
    // view.
    serieStatus->setObjectName(QStringLiteral("serieStatus"));
    auto *grafico = new QChart;
    grafico->addSeries(serieStatus);
    grafico->setTitle(QStringLiteral("Atividades por Status"));
    // With no animation, slices appear at once whenever the series is refilled.
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->legend()->setVisible(true);
    grafico->legend()->setAlignment(Qt::AlignRight);
    grafico->setMargins(QMargins(4, 4, 4, 4));
    grafico->setBackgroundRoundness(4);
    Chart1 = new QChartView(grafico, p);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setMinimumSize(300, 200);
    Chart1->setFrameShape(QFrame::NoFrame);
    // Neither the view nor its viewport paints a background. Only the chart's own rounded
    // background shows over the page.
    Chart1->setBackgroundBrush(Qt::NoBrush);
    Chart1->viewport()->setAutoFillBackground(false);

    lblPercentualPlanejamento = new QLabel(QStringLiteral("Percentual: "), p);
    lblPercentualPlanejamento->setObjectName(QStringLiteral("lblPercentualPlanejamento"));
    negrito(lblPercentualPlanejamento);
    lblUsuarioCadatroEData = RotuloDoCadastro(p, QStringLiteral("Atualizado por:"));
    // Information, not input: as legible on the read-only page as elsewhere.
    for (QLabel *l : {lblPercentualPlanejamento, lblUsuarioCadatroEData}) {
        QPalette cores = l->palette();
        // Only the Disabled colour group changes. Active and Inactive keep their own text colours.
        cores.setColor(QPalette::Disabled, QPalette::WindowText, cores.color(QPalette::Active, QPalette::WindowText));
        l->setPalette(cores);
    }

    // The page is a column: a form with name and description, then a row with the fields on the
    // left and the chart on the right, then the label showing who last updated the record.
    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(10, 10, 10, 6);
    raiz->setSpacing(6);

    auto *topo = new QFormLayout;
    topo->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    topo->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    topo->addRow(Rotulo(QStringLiteral("Planejamento*"), edtNmPlanejamento, p), edtNmPlanejamento);
    topo->addRow(Rotulo(QStringLiteral("Descrição"), mmoDsPlanejamento, p), mmoDsPlanejamento);
    raiz->addLayout(topo);

    auto *meio = new QHBoxLayout;
    auto *campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Start date, end date with its label, and the "Atual" box share one form row. The trailing
    // stretch keeps them packed to the left.
    auto *datas = new QHBoxLayout;
    datas->addWidget(edtDtInicio);
    datas->addSpacing(12);
    datas->addWidget(Rotulo(QStringLiteral("Dt. Fim"), edtDtFim, p));
    datas->addWidget(edtDtFim);
    datas->addSpacing(12);
    datas->addWidget(chbFlAtual);
    datas->addStretch();
    campos->addRow(Rotulo(QStringLiteral("Dt. Início"), edtDtInicio, p), datas);
    campos->addRow(Rotulo(QStringLiteral("Gestor do Planejamento"), cbbGestor, p), cbbGestor);
    campos->addRow(Rotulo(QStringLiteral("Regional"), CmbRegional, p), CmbRegional);
    campos->addRow(Rotulo(QStringLiteral("Empresa"), CmbEmpresa, p), CmbEmpresa);
    // An empty label places the checkbox in the field column, lined up with the combos.
    campos->addRow(QString(), chkPlanoAcao);
    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(campos);
    // The stretch keeps the fields at the top when the chart column is taller.
    esquerda->addStretch();
    auto *direita = new QVBoxLayout;
    direita->addWidget(Chart1, 1);
    direita->addWidget(lblPercentualPlanejamento, 0, Qt::AlignHCenter);
    // Both halves get stretch 1, so they split the width equally. The middle row gets stretch 1 in
    // the column, so it takes all extra height while the top form and the last label keep their
    // size.
    meio->addLayout(esquerda, 1);
    meio->addLayout(direita, 1);
    raiz->addLayout(meio, 1);
    raiz->addWidget(lblUsuarioCadatroEData);

    // The focus chain is set explicitly. It runs name, description, both dates, "Atual", the three
    // combos, then "Outro Tipo de Planejamento". The chart and labels are not in it.
    QWidget::setTabOrder(edtNmPlanejamento, mmoDsPlanejamento);
    QWidget::setTabOrder(mmoDsPlanejamento, edtDtInicio);
    QWidget::setTabOrder(edtDtInicio, edtDtFim);
    QWidget::setTabOrder(edtDtFim, chbFlAtual);
    QWidget::setTabOrder(chbFlAtual, cbbGestor);
    QWidget::setTabOrder(cbbGestor, CmbRegional);
    QWidget::setTabOrder(CmbRegional, CmbEmpresa);
    QWidget::setTabOrder(CmbEmpresa, chkPlanoAcao);
}

void TfrmCadPlanejamento::montaPaginasDetalhe()
{
    // Each entry names the member that will hold the page, its object name, its tab text, its
    // header text and the member function that fills it.
    struct Pagina {
        QWidget **membro;
        const char *nome;
        QString aba, cabecalho;
        void (TfrmCadPlanejamento::*monta)(QWidget *, QVBoxLayout *);
    };
    const Pagina paginas[] = {
        {&tbsPontos, "tbsPontos", QStringLiteral("Pontos"), QStringLiteral("Pontos do Planejamento"),
         &TfrmCadPlanejamento::montaPaginaPontos},
        {&tbsObjetivos, "tbsObjetivos", QStringLiteral("Objetivos"), QStringLiteral("Objetivos do Planejamento"),
         &TfrmCadPlanejamento::montaPaginaObjetivos},
        {&tbsAtividades, "tbsAtividades", QStringLiteral("Atividades"), QStringLiteral("Atividades"),
         &TfrmCadPlanejamento::montaPaginaAtividades},
        {&tbsUsuariosPlanejamento, "tbsUsuariosPlanejamento", QStringLiteral("Usuários Plan."),
         QStringLiteral("Usuários do Planejamento"), &TfrmCadPlanejamento::montaPaginaUsuarios},
    };
    for (const Pagina &pg : paginas) {
        // Pages are built in the table's order. Each gets a layout with a header added first. The
        // member pointer is assigned before the fill function runs, so that function can reach the
        // page through the member as well as through its argument.
        QWidget *w = AdicionaPagina(QString::fromLatin1(pg.nome), pg.aba);
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(10, 10, 10, 10);
        l->setSpacing(6);
        l->addWidget(TituloPagina(pg.cabecalho, w));
        *pg.membro = w;
        (this->*pg.monta)(w, l);
    }
    // This connection exists only after all four pages are added. Every later tab change,
    // including a return to the first tab, runs paginaDetalheMostrada through protegido.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this] { protegido([this] { paginaDetalheMostrada(); }); });
}

void TfrmCadPlanejamento::montaImprimir()
{
    // The menu is parented to the form, and the actions belong to the menu. It holds three Excel
    // exports, a separator, then the chart action.
    mnuImprimir = new QMenu(this);
    mnuImprimir->setObjectName(QStringLiteral("mnuImprimir"));
    actExcelObjetivosAtividades = mnuImprimir->addAction(QStringLiteral("Exporta Excel (Objetivo e Atividades)"));
    actExcelObjetivosAtividades->setObjectName(QStringLiteral("actExcelObjetivosAtividades"));
    actExcelObjetivos = mnuImprimir->addAction(QStringLiteral("Exporta Excel (Somente Objetivos)"));
    actExcelObjetivos->setObjectName(QStringLiteral("actExcelObjetivos"));
    actExcelPontos = mnuImprimir->addAction(QStringLiteral("Exportar Excel(Somente Pontos)"));
    actExcelPontos->setObjectName(QStringLiteral("actExcelPontos"));
    mnuImprimir->addSeparator();
    actGrafico = mnuImprimir->addAction(QStringLiteral("Gráfico"));
    actGrafico->setObjectName(QStringLiteral("actGrafico"));

    // With InstantPopup, a click anywhere on the button opens the menu; the button has no action
    // of its own.
    tbtImprimir = new QToolButton(ToolBar1);
    tbtImprimir->setObjectName(QStringLiteral("tbtImprimir"));
    tbtImprimir->setText(QStringLiteral("Imprimir"));
    tbtImprimir->setIcon(iconeImprimir());
    tbtImprimir->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbtImprimir->setPopupMode(QToolButton::InstantPopup);
    tbtImprimir->setMenu(mnuImprimir);
    ToolBar1->addWidget(tbtImprimir);
    // ligaImprimir runs only after all four actions and the button exist.
    ligaImprimir();
}

void TfrmCadPlanejamento::montaAtualLista()
{
    // The "Atual" filter starts checked.
    chkAtual = new QCheckBox(QStringLiteral("Atual"), PNL);
    chkAtual->setObjectName(QStringLiteral("chkAtual"));
    chkAtual->setChecked(true);
    negrito(chkAtual);
    // The box goes just before the layout's last item, so that item stays last. For items [a, b,
    // stretch], the index is 2 and the box lands between b and the stretch. For an empty layout
    // the index is -1, which makes insertWidget append. If PNL has no box layout, the box is
    // created but never placed.
    if (auto *l = qobject_cast<QBoxLayout *>(PNL->layout()))
        l->insertWidget(l->count() - 1, chkAtual);
}

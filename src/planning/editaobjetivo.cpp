/*
 * Builds and runs the dialog that creates a departmental objective inside a plan. FormShow fills
 * the department, company and institutional combos, then calls CarregaIntermediarios and
 * CarregaPontos, which both read the institutional choice, so that choice must be set first;
 * changing it reruns both. The point list shows the plan's points, with a tick for each one tied
 * to idObjetivo, and on saving the ticks become the objective's point ties. tbtSalvarClick checks
 * the fields in a fixed order and stops at the first failure. Only when every check passes does
 * grava write the objective, its plan link and its ties in one transaction and close the dialog as
 * accepted.
 */
#include "planning/editaobjetivo.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "data/vinculos.h"
#include "planning/cadobjetivo.h"
#include "planning/consultasobjetivo.h"
#include "planning/listaplanejamento.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/icones.h"
#include "ui/maiusculas.h"

#include "ui/pecasformulario.h"
#include "ui/simples.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

// Defined once for the class, so one assignment serves every editor window; it starts as an empty
// std::function.
std::function<void(QWidget *, int)> TfrmEditaObjetivo::VisualizaPonto;

namespace {

// The sort state of the point list, shared by every editor window.
ListaPlanejamento::Ordenacao s_ordem;

using ListaPlanejamento::PapelChave;

} // namespace

// The widgets exist once montaTela returns, so a caller can set the public keys and fields before
// FormShow reads them.
TfrmEditaObjetivo::TfrmEditaObjetivo(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Edita Objetivo"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    montaTela();
    resize(760, 680);
}

void TfrmEditaObjetivo::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    // The connects at the end of montaTela use tbtSalvar and tbtCancelar, so this call must set
    // them first.
    ToolBar1 = BarraSalvarCancelar(this, tbtSalvar, tbtCancelar);
    raiz->addWidget(ToolBar1);

    pgc = new QTabWidget(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    tbsObjetivo = new QWidget;
    tbsObjetivo->setObjectName(QStringLiteral("tbsObjetivo"));
    pgc->addTab(tbsObjetivo, QStringLiteral("Objetivo"));
    raiz->addWidget(pgc, 1);
    QWidget *p = tbsObjetivo;

    edtNmPlanejamento = new QLineEdit(p);
    edtNmPlanejamento->setObjectName(QStringLiteral("edtNmPlanejamento"));
    // The plan name is display only. It is read-only and also disabled, so it never takes focus.
    edtNmPlanejamento->setReadOnly(true);
    edtNmPlanejamento->setEnabled(false);
    CmbObjetivoInstitucional = new QComboBox(p);
    CmbObjetivoInstitucional->setObjectName(QStringLiteral("CmbObjetivoInstitucional"));
    ChbExibirTodosOsPontos = new QCheckBox(QStringLiteral("&Exibir todos os Pontos"), p);
    ChbExibirTodosOsPontos->setObjectName(QStringLiteral("ChbExibirTodosOsPontos"));
    // It is ticked before its toggled connection is made below, so building the screen does not
    // reload the points.
    ChbExibirTodosOsPontos->setChecked(true);
    ChbMarcarDesmarcarPontos = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todos"), p);
    ChbMarcarDesmarcarPontos->setObjectName(QStringLiteral("ChbMarcarDesmarcarPontos"));
    lsvPontoObjetivo = new QTreeWidget(p);
    lsvPontoObjetivo->setObjectName(QStringLiteral("lsvPontoObjetivo"));
    lsvPontoObjetivo->setRootIsDecorated(false);
    lsvPontoObjetivo->setUniformRowHeights(true);
    // Rows are never edited in place. Only the tick box in column 0 changes, through the
    // user-checkable flag that CarregaPontos sets.
    lsvPontoObjetivo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvPontoObjetivo->setHeaderLabels({QStringLiteral("Ponto"), QStringLiteral("Tipo"), QStringLiteral("Usado Em")});
    lsvPontoObjetivo->header()->resizeSection(0, 300);
    lsvPontoObjetivo->header()->resizeSection(1, 110);
    lsvPontoObjetivo->header()->resizeSection(2, 80);
    lsvPontoObjetivo->header()->setSectionsClickable(true);
    lsvPontoObjetivo->setMinimumHeight(150);
    // With this filter, eventFilter can pick the first row when the list gains focus and has no
    // current row.
    lsvPontoObjetivo->installEventFilter(this);
    CmbObjetivoIntermediario = new QComboBox(p);
    CmbObjetivoIntermediario->setObjectName(QStringLiteral("CmbObjetivoIntermediario"));
    btnPesquisarObjetivo = new QToolButton(p);
    btnPesquisarObjetivo->setObjectName(QStringLiteral("btnPesquisarObjetivo"));
    btnPesquisarObjetivo->setIcon(IconeCadastro(TIcone::Localiza));
    btnPesquisarObjetivo->setToolTip(QStringLiteral("Pesquisar um Objetivo..."));
    edtCdObjetivo = new QLineEdit(p);
    edtCdObjetivo->setObjectName(QStringLiteral("edtCdObjetivo"));
    edtCdObjetivo->setReadOnly(true);
    edtCdObjetivo->setEnabled(false);
    edtCdObjetivo->setFixedWidth(90);
    {
        QFont f = edtCdObjetivo->font();
        f.setBold(true);
        edtCdObjetivo->setFont(f);
        // The code field is disabled, so the dark red colour is also set for the Disabled group;
        // without that, the disabled palette would grey the code out.
        QPalette cores = edtCdObjetivo->palette();
        for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            cores.setColor(grupo, QPalette::Text, QColor(128, 0, 0));
        edtCdObjetivo->setPalette(cores);
    }
    edtDtInicio = new TDataEdit(p);
    edtDtInicio->setObjectName(QStringLiteral("edtDtInicio"));
    edtDtFim = new TDataEdit(p);
    edtDtFim->setObjectName(QStringLiteral("edtDtFim"));
    for (TDataEdit *d : {edtDtInicio, edtDtFim})
        d->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edtNome = new QLineEdit(p);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(150);
    edtNome->setValidator(new TMaiusculas(edtNome));
    cbbDepartamento = new QComboBox(p);
    cbbDepartamento->setObjectName(QStringLiteral("cbbDepartamento"));
    cbbEmpresa = new QComboBox(p);
    cbbEmpresa->setObjectName(QStringLiteral("cbbEmpresa"));
    // The four combos share a 20-row drop-down and size to a 24-character minimum instead of their
    // contents, so long objective names do not widen the grid.
    for (QComboBox *c : {CmbObjetivoInstitucional, CmbObjetivoIntermediario, cbbDepartamento, cbbEmpresa}) {
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(24);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    edtDescricao = new QPlainTextEdit(p);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setTabChangesFocus(true);
    edtDescricao->setMinimumHeight(60);

    // The grid has four columns. Column 0 holds right-aligned labels and the fields span columns 1
    // to 3; only the department/company row uses columns 1 and 3 separately.
    auto *grade = new QGridLayout(p);
    grade->setContentsMargins(10, 10, 10, 10);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(6);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    int linha = 0;
    grade->addWidget(Rotulo(QStringLiteral("Planejamento"), edtNmPlanejamento, p), linha, 0, direita);
    grade->addWidget(edtNmPlanejamento, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo Institucional"), CmbObjetivoInstitucional, p), linha, 0, direita);
    grade->addWidget(CmbObjetivoInstitucional, linha++, 1, 1, 3);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(ChbExibirTodosOsPontos);
    marcas->addSpacing(18);
    marcas->addWidget(ChbMarcarDesmarcarPontos);
    marcas->addStretch();
    grade->addLayout(marcas, linha++, 1, 1, 3);
    grade->addWidget(lsvPontoObjetivo, linha, 1, 1, 3);
    // The point list gets stretch 2 and the description stretch 1, so extra height goes two parts
    // to the list for each part to the description.
    grade->setRowStretch(linha++, 2);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo Intermediário"), CmbObjetivoIntermediario, p), linha, 0, direita);
    auto *intermediario = new QHBoxLayout;
    intermediario->addWidget(CmbObjetivoIntermediario, 1);
    intermediario->addWidget(btnPesquisarObjetivo);
    grade->addLayout(intermediario, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Código"), edtCdObjetivo, p), linha, 0, direita);
    auto *datas = new QHBoxLayout;
    datas->addWidget(edtCdObjetivo);
    datas->addSpacing(18);
    datas->addWidget(Rotulo(QStringLiteral("Data Inicio*"), edtDtInicio, p));
    datas->addWidget(edtDtInicio);
    datas->addSpacing(12);
    datas->addWidget(Rotulo(QStringLiteral("Data Fim*"), edtDtFim, p));
    datas->addWidget(edtDtFim);
    datas->addStretch();
    grade->addLayout(datas, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Nome do Objetivo Departamental*"), edtNome, p), linha, 0, direita);
    grade->addWidget(edtNome, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Departamento"), cbbDepartamento, p), linha, 0, direita);
    grade->addWidget(cbbDepartamento, linha, 1);
    grade->addWidget(Rotulo(QStringLiteral("Empresa"), cbbEmpresa, p), linha, 2, direita);
    grade->addWidget(cbbEmpresa, linha++, 3);
    grade->addWidget(Rotulo(QStringLiteral("Descrição"), edtDescricao, p), linha, 0, Qt::AlignRight | Qt::AlignTop);
    grade->addWidget(edtDescricao, linha, 1, 1, 3);
    grade->setRowStretch(linha, 1);
    // Columns 1 and 3 share spare width equally, which keeps the department and company combos the
    // same size.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    // The tab order follows the layout from top to bottom. The two disabled fields are in the
    // chain, but focus skips them.
    QWidget::setTabOrder(edtNmPlanejamento, CmbObjetivoInstitucional);
    QWidget::setTabOrder(CmbObjetivoInstitucional, ChbExibirTodosOsPontos);
    QWidget::setTabOrder(ChbExibirTodosOsPontos, ChbMarcarDesmarcarPontos);
    QWidget::setTabOrder(ChbMarcarDesmarcarPontos, lsvPontoObjetivo);
    QWidget::setTabOrder(lsvPontoObjetivo, CmbObjetivoIntermediario);
    QWidget::setTabOrder(CmbObjetivoIntermediario, btnPesquisarObjetivo);
    QWidget::setTabOrder(btnPesquisarObjetivo, edtCdObjetivo);
    QWidget::setTabOrder(edtCdObjetivo, edtDtInicio);
    QWidget::setTabOrder(edtDtInicio, edtDtFim);
    QWidget::setTabOrder(edtDtFim, edtNome);
    QWidget::setTabOrder(edtNome, cbbDepartamento);
    QWidget::setTabOrder(cbbDepartamento, cbbEmpresa);
    QWidget::setTabOrder(cbbEmpresa, edtDescricao);

    // Handlers that query or write run through protegido; cancel and the tick-all box do not.
    connect(tbtSalvar, &QAction::triggered, this, [this] { protegido([this] { tbtSalvarClick(); }); });
    connect(tbtCancelar, &QAction::triggered, this, [this] { fechaJanela(QDialog::Rejected); });
    connect(CmbObjetivoInstitucional, &QComboBox::activated, this,
            [this] { protegido([this] { CmbObjetivoInstitucionalClick(); }); });
    connect(ChbExibirTodosOsPontos, &QCheckBox::toggled, this, [this] { protegido([this] { CarregaPontos(); }); });
    // This uses clicked, not toggled: clicked fires only on a user click, so setChecked in
    // FormShow does not run this loop, and FormShow ticks the rows itself.
    connect(ChbMarcarDesmarcarPontos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int i = 0; i < lsvPontoObjetivo->topLevelItemCount(); ++i)
            lsvPontoObjetivo->topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    });
    connect(lsvPontoObjetivo->header(), &QHeaderView::sectionClicked, this, &TfrmEditaObjetivo::ordena);
    connect(lsvPontoObjetivo, &QTreeWidget::itemDoubleClicked, this,
            [this] { protegido([this] { lsvPontoObjetivoDblClick(); }); });
    connect(btnPesquisarObjetivo, &QToolButton::clicked, this,
            [this] { protegido([this] { btnPesquisarObjetivoClick(); }); });
}

// ---------------------------------------------------------------------------
// opening and the lists

QString TfrmEditaObjetivo::ProximoCodigo(int idPlanejamento)
{
    // Reads every objective code linked to the plan and keeps the largest one that parses as a
    // whole number.
    TConsulta q;
    q.add(QStringLiteral("Select O.cdObjetivo From vltPlanejamentoObjetivo PO WITH (NOLOCK)"))
        .add(QStringLiteral("Inner Join vltObjetivo O WITH (NOLOCK) On O.idObjetivo = PO.idObjetivo"))
        .add(QStringLiteral("Where PO.idPlanejamento = :idPlanejamento"))
        .bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    q.abre();
    qint64 maior = 0;
    // Codes are trimmed before parsing, and codes that fail toLongLong are skipped. For example,
    // codes "3", " 10 " and "A1" leave maior at 10, so the result is "11"; with no rows maior
    // stays 0 and the result is "1".
    while (q.proximo()) {
        bool numero = false;
        const qint64 codigo = q.valor(0).toString().trimmed().toLongLong(&numero);
        if (numero)
            maior = qMax(maior, codigo);
    }
    return QString::number(maior + 1);
}

void TfrmEditaObjetivo::FormShow()
{
    TGeral &s = Sessao();
    TConsulta q;
    // The department and company combos get a "none" placeholder at index 0, which grava later
    // turns into a null key.
    ConsultasObjetivo::MontaDepartamentos(q);
    s.MontaCbb(QStringLiteral("-- SEM DEPARTAMENTO --"), QStringLiteral("idDepartamento"),
               QStringLiteral("nmDepartamento"), cbbDepartamento, q);
    ConsultasObjetivo::MontaEmpresas(q);
    s.MontaCbb(QStringLiteral("-- SEM EMPRESA --"), QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"),
               cbbEmpresa, q);
    // For an action plan the tick-all box shows as ticked, and the institutional and intermediate
    // keys are set to 418 and 419 before the combos are filled, so the selections below pick them.
    if (flSomenteAcao) {
        ChbMarcarDesmarcarPontos->setChecked(true);
        idObjetivoInstitucional = 418;
        idObjetivoIntermediario = 419;
    }
    ConsultasObjetivo::MontaObjetivosDoTipo(q, 1);
    s.MontaCbb(QStringLiteral(" -- SELECIONE O OBJETIVO -- "), QStringLiteral("idObjetivo"),
               QStringLiteral("nmObjetivo"), CmbObjetivoInstitucional, q);
    // Only a key of 1 or more is looked up. When the lookup gives a negative index, qMax falls
    // back to index 0, the placeholder.
    if (idObjetivoInstitucional >= 1)
        CmbObjetivoInstitucional->setCurrentIndex(
            qMax(0, TGeral::CbbIndiceDoObjeto(CmbObjetivoInstitucional, idObjetivoInstitucional)));
    // This must run after the institutional selection, because the intermediate list is filtered
    // by it; CarregaPontos also reads that selection.
    CarregaIntermediarios();
    CarregaPontos();
    // Ticks every loaded row, overriding the ties read from the database.
    if (flSomenteAcao)
        for (int i = 0; i < lsvPontoObjetivo->topLevelItemCount(); ++i)
            lsvPontoObjetivo->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // The code is worked out again on every show from the plan's current objectives.
    edtCdObjetivo->setText(ProximoCodigo(idPlanejamento));
    if (flSomenteAcao)
        edtDtInicio->setFocus();
}

void TfrmEditaObjetivo::CarregaIntermediarios()
{
    TConsulta q;
    // Intermediate objectives are the rows with type 2.
    q.add(QStringLiteral("Select idObjetivo, nmObjetivo From vltObjetivo WITH (NOLOCK) Where idTipoObjetivo = 2"));
    // When the placeholder (index 0) is chosen there is no superior filter, so every type-2
    // objective is offered.
    if (CmbObjetivoInstitucional->currentIndex() > 0)
        q.add(QStringLiteral(" And idObjetivoSuperior = :superior"))
            .bind(QStringLiteral("superior"), TGeral::CbbChave(CmbObjetivoInstitucional));
    q.add(QStringLiteral("Order By nmObjetivo"));
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE O OBJETIVO -- "), QStringLiteral("idObjetivo"),
                      QStringLiteral("nmObjetivo"), CmbObjetivoIntermediario, q);
    // Keeps the preset or picked intermediate selected after the list is rebuilt, with the same
    // placeholder fallback as FormShow.
    if (idObjetivoIntermediario >= 1)
        CmbObjetivoIntermediario->setCurrentIndex(
            qMax(0, TGeral::CbbIndiceDoObjeto(CmbObjetivoIntermediario, idObjetivoIntermediario)));
}

void TfrmEditaObjetivo::CarregaPontos()
{
    // The list is cleared first so that each reload replaces the rows instead of adding to them.
    lsvPontoObjetivo->clear();
    TConsulta q;
    // The columns are: 0 key, 1 description, 2 type name, 3 Presente (null when the point has no
    // tie to idObjetivo), and 4 qtUsado, the count of the point's ties to any objective, shown as
    // "Usado Em".
    q.add(QStringLiteral("Select PP.idPontoPlanejamento, PP.dsPontoPlanejamento, TP.nmTipoPlanejamento,"))
        .add(QStringLiteral("  (Select PO.idPontoPlanejamento From vltPontoObjetivo PO WITH (NOLOCK)"))
        .add(QStringLiteral("    Where PO.idPontoPlanejamento = PP.idPontoPlanejamento And PO.idObjetivo = :idObjetivo) AS Presente,"))
        .add(QStringLiteral("  (Select Count(*) From vltPontoObjetivo PU WITH (NOLOCK)"))
        .add(QStringLiteral("    Where PU.idPontoPlanejamento = PP.idPontoPlanejamento) AS qtUsado"))
        .add(QStringLiteral("From vltPontoPlanejamento PP WITH (NOLOCK)"))
        .add(QStringLiteral("Inner Join vltTipoPlanejamento TP WITH (NOLOCK) On TP.idTipoPlanejamento = PP.idTipoPlanejamento"))
        .add(QStringLiteral("Where PP.idPlanejamento = :idPlanejamento"));
    // With the box ticked, the list shows points whose own objective is the chosen institutional
    // one, and qMax clamps a negative key to 0. With it unticked, the list shows only points
    // already tied to idObjetivo.
    if (ChbExibirTodosOsPontos->isChecked())
        q.add(QStringLiteral("  And PP.idObjetivo = :institucional"))
            .bind(QStringLiteral("institucional"), qMax(0, TGeral::CbbChave(CmbObjetivoInstitucional)));
    else
        q.add(QStringLiteral("  And Exists (Select 1 From vltPontoObjetivo PT WITH (NOLOCK)"))
            .add(QStringLiteral("    Where PT.idPontoPlanejamento = PP.idPontoPlanejamento And PT.idObjetivo = :idObjetivo)"));
    q.add(QStringLiteral("Order By TP.nmTipoPlanejamento, PP.dsPontoPlanejamento"));
    // idObjetivo is bound in both branches because the Presente subquery always uses it.
    q.bind(QStringLiteral("idObjetivo"), idObjetivo).bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    q.abre();
    while (q.proximo()) {
        const QString tipo = q.valor(2).toString().trimmed();
        auto *item = new QTreeWidgetItem(lsvPontoObjetivo, {q.valor(1).toString().trimmed(), tipo,
                                                            q.valor(4).toString().trimmed()});
        // The point key is stored under PapelChave; lsvPontoObjetivoDblClick and grava read it
        // back.
        item->setData(0, PapelChave, q.valor(0).toInt());
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        // A non-null Presente means the point is already tied, so it starts ticked.
        item->setCheckState(0, q.valor(3).isNull() ? Qt::Unchecked : Qt::Checked);
        // The colour comes from the type name; an invalid colour leaves the row in the default
        // colour.
        const QColor cor = CorDoTipoPonto(tipo);
        if (cor.isValid())
            for (int c = 0; c < 3; ++c)
                item->setForeground(c, cor);
    }
}

// A click on a column: the same column as last time turns the direction round.
void TfrmEditaObjetivo::ordena(int coluna)
{
    ListaPlanejamento::Ordena(lsvPontoObjetivo, s_ordem, coluna);
}

bool TfrmEditaObjetivo::eventFilter(QObject *objeto, QEvent *evento)
{
    // Entering the point list puts the first row under the cursor.
    if (objeto == lsvPontoObjetivo && evento->type() == QEvent::FocusIn && !lsvPontoObjetivo->currentItem()
        && lsvPontoObjetivo->topLevelItemCount() > 0)
        lsvPontoObjetivo->setCurrentItem(lsvPontoObjetivo->topLevelItem(0));
    return TfrmSimples::eventFilter(objeto, evento);
}

void TfrmEditaObjetivo::CmbObjetivoInstitucionalClick()
{
    CarregaIntermediarios();
    CarregaPontos();
}

void TfrmEditaObjetivo::lsvPontoObjetivoDblClick()
{
    QTreeWidgetItem *item = lsvPontoObjetivo->currentItem();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione um ponto para visualizar1"));
        return;
    }
    if (!VisualizaPonto) {
        AvisaOpcaoIndisponivel();
        return;
    }
    // Passes this window as the parent, plus the point key stored under PapelChave.
    VisualizaPonto(this, item->data(0, PapelChave).toInt());
}

void TfrmEditaObjetivo::btnPesquisarObjetivoClick()
{
    // The objective picker opens at the position PosicaoDoSeletor gives for this window.
    const QPoint p = PosicaoDoSeletor(this);
    QPointer<TfrmCadObjetivo> picker;
    // Only an accepted pick changes anything, and the picked key is read from Sessao().Coringa.
    if (CriaFormSP<TfrmCadObjetivo>(picker, true, false, p.x(), p.y()) == QDialog::Accepted) {
        // The pick is stored in idObjetivoIntermediario so CarregaIntermediarios preselects it;
        // the list stays filtered by the institutional choice.
        idObjetivoIntermediario = Sessao().Coringa.toInt();
        CarregaIntermediarios();
        // If the picked objective is not in that filtered list, the selection falls to the
        // placeholder and the user is told to pick one under the same institutional objective.
        if (CmbObjetivoIntermediario->currentIndex() <= 0)
            Sessao().MSG_OK(QStringLiteral("O objetivo selecionado é incorreto. Você deve selecionar um Objetivo "
                                           "Intermediário do mesmo Objetivo Institucional!"));
    }
    // Focus returns to the intermediate combo whether or not a pick was made.
    CmbObjetivoIntermediario->setFocus();
}

// ---------------------------------------------------------------------------
// saving

void TfrmEditaObjetivo::recusa(const QString &mensagem, bool erro, QWidget *foco)
{
    // Shows the first tab before the message, then moves focus; a null foco leaves focus where it
    // was.
    pgc->setCurrentIndex(0);
    Sessao().MSG_OK(mensagem, erro);
    if (foco)
        foco->setFocus();
}

void TfrmEditaObjetivo::tbtSalvarClick()
{
    // The checks run in this order and stop at the first failure: name, start date, end date,
    // period, intermediate objective, then at least one ticked point.
    if (edtNome->text().trimmed().isEmpty()) {
        recusa(QStringLiteral("Informe o Nome do Objetivo!"), false, edtNome);
        return;
    }
    // An empty date and an invalid date give the same message.
    if (edtDtInicio->vazia() || !edtDtInicio->dataValida()) {
        recusa(QStringLiteral("A Data Início é obrigatória!"), false, edtDtInicio);
        return;
    }
    if (edtDtFim->vazia() || !edtDtFim->dataValida()) {
        recusa(QStringLiteral("A Data Fim é obrigatória!"), false, edtDtFim);
        return;
    }
    // ConferePeriodo returns a result that tests true when the pair fails, carrying the message
    // and the field to focus.
    if (const auto r = RegraDatas::ConferePeriodo({edtDtInicio, QStringLiteral("Data Início")},
                                                  {edtDtFim, QStringLiteral("Data Fim")})) {
        recusa(r.mensagem, false, r.campo);
        return;
    }
    // Index 0 is the placeholder, so it counts as no choice.
    if (CmbObjetivoIntermediario->currentIndex() <= 0) {
        recusa(QStringLiteral("É obrigatório a escolha de um Objetivo Intermediário!"), true, CmbObjetivoIntermediario);
        return;
    }
    bool algumPonto = false;
    // The loop stops at the first ticked row.
    for (int i = 0; i < lsvPontoObjetivo->topLevelItemCount() && !algumPonto; ++i)
        algumPonto = lsvPontoObjetivo->topLevelItem(i)->checkState(0) == Qt::Checked;
    if (!algumPonto) {
        recusa(QStringLiteral("É obrigatório a escolha de um Ponto!"), true, lsvPontoObjetivo);
        return;
    }
    grava();
}

// The objective, its place in the plan and its point ties: one transaction.
// A refusal or an error leaves nothing written and the dialog open.
void TfrmEditaObjetivo::grava()
{
    TGeral &s = Sessao();
    // The point keys are collected from the ticks before the transaction starts. For example,
    // ticks on rows with keys 4 and 9 make pontos {4, 9}.
    QList<int> pontos;
    for (int i = 0; i < lsvPontoObjetivo->topLevelItemCount(); ++i)
        if (lsvPontoObjetivo->topLevelItem(i)->checkState(0) == Qt::Checked)
            pontos << lsvPontoObjetivo->topLevelItem(i)->data(0, PapelChave).toInt();
    // The placeholder at index 0 becomes a null QVariant, so the procedure gets NULL when no
    // department or company is chosen.
    auto chaveOuNulo = [](const QComboBox *cbb) {
        return cbb->currentIndex() <= 0 ? QVariant() : QVariant(TGeral::CbbChave(cbb));
    };
    try {
        TTransacao transacao;
        TProcedimento objetivo(QStringLiteral("SPIvltObjetivo"));
        // idObjetivo is sent as null and, as an in/out parameter, comes back holding the new key,
        // which is read after the call.
        objetivo.param(QStringLiteral("idObjetivo"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("cdObjetivo"), QMetaType::QString, edtCdObjetivo->text())
            .param(QStringLiteral("nmObjetivo"), QMetaType::QString, edtNome->text())
            .param(QStringLiteral("dsObjetivo"), QMetaType::QString, edtDescricao->toPlainText())
            .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, edtDtInicio->valor())
            .param(QStringLiteral("dtFim"), QMetaType::QDateTime, edtDtFim->valor())
            .param(QStringLiteral("flInativo"), QMetaType::Bool, false)
            .param(QStringLiteral("idTipoObjetivo"), QMetaType::Int, 3)
            .param(QStringLiteral("idDepartamento"), QMetaType::Int, chaveOuNulo(cbbDepartamento))
            .param(QStringLiteral("idEmpresa"), QMetaType::Int, chaveOuNulo(cbbEmpresa))
            .param(QStringLiteral("idObjetivoSuperior"), QMetaType::Int, TGeral::CbbChave(CmbObjetivoIntermediario))
            .param(QStringLiteral("idUsuarioCadastro"), QMetaType::Int, s.idUsuario);
        objetivo.executaGravacao();
        const int novo = objetivo.valor(QStringLiteral("idObjetivo")).toInt();

        // The duplicate test runs after the insert, inside the same transaction, using the key
        // just created.
        const int qtd = s.Volte(QStringLiteral("SELECT COUNT(idObjetivo) Qtd FROM vltPlanejamentoObjetivo WITH (NOLOCK) "
                                               "WHERE idPlanejamento = :idPlanejamento and idObjetivo = :idObjetivo"),
                                QStringLiteral("Qtd"), 0,
                                {{QStringLiteral("idPlanejamento"), idPlanejamento},
                                 {QStringLiteral("idObjetivo"), novo}})
                            .toInt();
        if (qtd > 0) {
            recusa(QStringLiteral("Este Objetivo já pertence ao Planejamento!"), true, edtNome);
            return; // the transaction is undone
        }
        // Links the new objective to the plan; like the objective insert, this takes effect only
        // when the transaction is confirmed.
        TProcedimento noPlano(QStringLiteral("SPIvltPlanejamentoObjetivo"));
        noPlano.param(QStringLiteral("idPlanejamentoObjetivo"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("idObjetivo"), QMetaType::Int, novo)
            .param(QStringLiteral("idPlanejamento"), QMetaType::Int, idPlanejamento);
        noPlano.executaGravacao();

        // TVinculos is given a query for the owner's current ties and builders for the delete and
        // insert procedures. SubstituiVinculos then receives it together with the new key and the
        // ticked point list.
        TVinculos motivos;
        motivos.consultaAtuais =
            QStringLiteral("Select idPontoPlanejamento From vltPontoObjetivo WITH (NOLOCK) Where idObjetivo = :dono");
        motivos.exclusao = [](int dono, int ponto) {
            TProcedimento sp(QStringLiteral("SPDvltPontoObjetivo"));
            sp.param(QStringLiteral("idObjetivo"), QMetaType::Int, dono)
                .param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, ponto);
            return sp;
        };
        motivos.inclusao = [](int dono, int ponto) {
            TProcedimento sp(QStringLiteral("SPIvltPontoObjetivo"));
            sp.param(QStringLiteral("idPontoObjetivo"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
                .param(QStringLiteral("idObjetivo"), QMetaType::Int, dono)
                .param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, ponto);
            return sp;
        };
        SubstituiVinculos(motivos, novo, pontos);
        // idObjetivo is set only after confirma, so the caller sees a key only for a committed
        // save.
        transacao.confirma();
        idObjetivo = novo;
    } catch (...) {
        // A failed save leaves the key at 0 before the exception moves on.
        idObjetivo = 0;
        throw; // to the program's error box; nothing was written
    }
    // This line is reached only after a commit. The duplicate refusal returns earlier and an
    // exception leaves through the rethrow, so in both cases the dialog stays open.
    fechaJanela(QDialog::Accepted);
}

// The plan's detail pages: "Pontos", "Objetivos", "Atividades" and
// "Usuários Plan.", and the dialogs they open.
#include "planning/cadplanejamento.h"

#include "data/consulta.h"
#include "data/dialeto.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "planning/cadobjetivo.h"
#include "planning/consultaspaginasplanejamento.h"
#include "planning/duplicarponto.h"
#include "planning/editaobjetivo.h"
#include "planning/editapontoplanejamento.h"
#include "ui/dataedit.h"
#include "ui/escolheritens.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/icones.h"
#include "ui/itemlinha.h"
#include "ui/pecasformulario.h"
#include "ui/simples.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

using namespace ConsultasPaginasPlanejamento;
using ListaPlanejamento::PapelChave;
using ListaPlanejamento::PapelOculto1;
using ListaPlanejamento::PapelOculto2;

namespace {

// The same colours as the legends' style sheets, rgb(0, 96, 191) and rgb(192, 192, 192), so a
// row's font or background matches the text that explains it.
const QColor kAzul(0, 96, 191);
const QColor kPrata(192, 192, 192);

// Builds one action button for a page's button row: at least 120 pixels wide, tied to the given
// operation code through DefineOperacao, and added to the row in call order, so the calling order
// fixes the order on screen.
QPushButton *botao(const QString &texto, const char *nome, int codigo, QWidget *pai, QHBoxLayout *linha)
{
    QPushButton *b = Botao(texto, QString::fromLatin1(nome), pai);
    b->setMinimumWidth(120);
    DefineOperacao(b, codigo);
    linha->addWidget(b);
    return b;
}

// Creates a report list with its column titles. Widths are given per column in order; columns past
// the end of the width list keep the header's default size.
TListaRelatorio *lista(const char *nome, const QStringList &titulos, const QList<int> &larguras, QWidget *pai)
{
    auto *l = new TListaRelatorio(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setHeaderLabels(titulos);
    for (int i = 0; i < larguras.size(); ++i)
        l->header()->resizeSection(i, larguras.at(i));
    return l;
}

QLabel *legenda(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    return l;
}

// Paints every one of the first `colunas` cells of a row. An invalid colour, such as the
// default-constructed background, leaves that side untouched, so a call with only a font colour
// keeps the background.
void pinta(QTreeWidgetItem *item, int colunas, const QColor &fonte, const QColor &fundo = {})
{
    for (int c = 0; c < colunas; ++c) {
        if (fonte.isValid())
            item->setForeground(c, fonte);
        if (fundo.isValid())
            item->setBackground(c, fundo);
    }
}

// Cell text from a query value: converted to a string and trimmed at both ends; a null value gives
// an empty string.
QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

// ---------------------------------------------------------------------------
// building the pages

ListaPlanejamento::Ordenacao &TfrmCadPlanejamento::OrdemListas()
{
    // A function-local static: built on the first call and shared by the points, objectives and
    // activities lists, so a column sort chosen in one list is the state the others sort with too.
    static ListaPlanejamento::Ordenacao ordem;
    return ordem;
}

// Lays out the "Pontos" page from top to bottom: the button row, the labelled filter box between
// its clear and search buttons, then the points list, which takes the stretch. It then wires each
// control to its handler.
void TfrmCadPlanejamento::montaPaginaPontos(QWidget *p, QVBoxLayout *l)
{
    auto *botoes = new QHBoxLayout;
    btnAdicionarPonto = botao(QStringLiteral("Adicionar Ponto"), "btnAdicionarPonto", cdAdicionarPonto, p, botoes);
    btnAlterarPonto = botao(QStringLiteral("Alterar Ponto"), "btnAlterarPonto", cdAlterarPonto, p, botoes);
    btnRemoverPonto = botao(QStringLiteral("Remover Ponto"), "btnRemoverPonto", cdRemoverPonto, p, botoes);
    btnDuplicarPonto = botao(QStringLiteral("Duplicar Ponto"), "btnDuplicarPonto", cdDuplicarPonto, p, botoes);
    botoes->addStretch();
    l->addLayout(botoes);

    edtFiltro = new QLineEdit(p);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    DicaDoFiltro(edtFiltro, QStringLiteral("Informe o Nome do Ponto a ser Pesquisado..."), TSaidaDoFiltro::Esvazia);
    btnLimparFiltro = new QToolButton(p);
    btnLimparFiltro->setObjectName(QStringLiteral("btnLimparFiltro"));
    btnLimparFiltro->setIcon(IconeCadastro(TIcone::Cancela));
    btnLimparFiltro->setToolTip(QStringLiteral("Clique Aqui para Limpar os Filtros"));
    btnFiltrar = new QToolButton(p);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnFiltrar->setIcon(IconeCadastro(TIcone::Localiza));
    btnFiltrar->setToolTip(QStringLiteral("Clique Aqui para Filtrar a Pesquisa"));
    // The buttons never take the focus: leaving the box gives up what was typed.
    for (QToolButton *b : {btnLimparFiltro, btnFiltrar})
        b->setFocusPolicy(Qt::NoFocus);
    l->addWidget(Rotulo(QStringLiteral("Filtro Por Ponto"), edtFiltro, p));
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(btnLimparFiltro);
    filtro->addWidget(edtFiltro, 1);
    filtro->addWidget(btnFiltrar);
    l->addLayout(filtro);

    lsvPontoPlanejamento = lista("lsvPontoPlanejamento",
                                 {QStringLiteral("Pontos"), QStringLiteral("Tipo"), QStringLiteral("Objetivo Institucional")},
                                 {300, 130, 300}, p);
    l->addWidget(lsvPontoPlanejamento, 1);

    connect(btnAdicionarPonto, &QPushButton::clicked, this, [this] { protegido([this] { btnAdicionarPontoClick(); }); });
    connect(btnAlterarPonto, &QPushButton::clicked, this, [this] { protegido([this] { btnAlterarPontoClick(); }); });
    connect(btnRemoverPonto, &QPushButton::clicked, this, [this] { protegido([this] { btnRemoverPontoClick(); }); });
    connect(btnDuplicarPonto, &QPushButton::clicked, this, [this] { protegido([this] { btnDuplicarPontoClick(); }); });
    connect(btnLimparFiltro, &QToolButton::clicked, this, [this] { protegido([this] { btnLimparFiltroClick(); }); });
    connect(btnFiltrar, &QToolButton::clicked, this, [this] { protegido([this] { btnFiltrarClick(); }); });
    // Enter in the filter box runs the same path as the search button, so empty text does nothing
    // here either.
    connect(edtFiltro, &QLineEdit::returnPressed, this, [this] { protegido([this] { btnFiltrarClick(); }); });
    connect(lsvPontoPlanejamento, &QTreeWidget::itemDoubleClicked, this,
            [this] { protegido([this] { btnAlterarPontoClick(); }); });
    // The Delete key only removes while the remove button is enabled, so the key cannot reach the
    // removal when the button could not.
    connect(lsvPontoPlanejamento, &TListaRelatorio::teclaExcluir, this, [this] {
        if (btnRemoverPonto->isEnabled())
            protegido([this] { btnRemoverPontoClick(); });
    });
    connect(lsvPontoPlanejamento->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { ListaPlanejamento::Ordena(lsvPontoPlanejamento, OrdemListas(), c); });
}

// Lays out the "Objetivos" page: buttons, the objectives list with its percentage column aligned
// to the right, and a legend row that explains the colours CarregaObjetivos paints.
void TfrmCadPlanejamento::montaPaginaObjetivos(QWidget *p, QVBoxLayout *l)
{
    auto *botoes = new QHBoxLayout;
    btnAdicionarObjetivo =
        botao(QStringLiteral("Adicionar Objetivo"), "btnAdicionarObjetivo", cdAdicionarObjetivo, p, botoes);
    btnAlterarObjetivo = botao(QStringLiteral("Alterar Objetivo"), "btnAlterarObjetivo", cdAlterarObjetivo, p, botoes);
    btnRemoverObjetivo = botao(QStringLiteral("Remover Objetivo"), "btnRemoverObjetivo", cdRemoverObjetivo, p, botoes);
    botoes->addStretch();
    l->addLayout(botoes);

    lsvPlanejamentoObjetivo = lista("lsvPlanejamentoObjetivo",
                                    {QStringLiteral("Departamento"), QStringLiteral("Código"),
                                     QStringLiteral("Objetivo Departamental"), QStringLiteral("Percentual")},
                                    {180, 70, 400, 80}, p);
    // Only the header is aligned here; each row's percentage cell is aligned again when the row is
    // built.
    lsvPlanejamentoObjetivo->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(lsvPlanejamentoObjetivo, 1);

    auto *legendas = new QHBoxLayout;
    legendas->addWidget(legenda(QStringLiteral("Legenda:"), p));
    auto *azul = legenda(QStringLiteral("Fonte azul: Objetivos com Percentual 100%"), p);
    azul->setObjectName(QStringLiteral("lblLegendaAzul"));
    azul->setStyleSheet(QStringLiteral("color: rgb(0, 96, 191);"));
    auto *cinza = legenda(QStringLiteral("Fundo cinza: objetivos desativados"), p);
    cinza->setObjectName(QStringLiteral("lblLegendaCinza"));
    cinza->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192); padding: 1px 4px;"));
    legendas->addWidget(azul);
    legendas->addSpacing(16);
    legendas->addWidget(cinza);
    legendas->addStretch();
    l->addLayout(legendas);

    connect(btnAdicionarObjetivo, &QPushButton::clicked, this,
            [this] { protegido([this] { btnAdicionarObjetivoClick(); }); });
    connect(btnAlterarObjetivo, &QPushButton::clicked, this, [this] { protegido([this] { btnAlterarObjetivoClick(); }); });
    connect(btnRemoverObjetivo, &QPushButton::clicked, this, [this] { protegido([this] { btnRemoverObjetivoClick(); }); });
    connect(lsvPlanejamentoObjetivo, &QTreeWidget::itemDoubleClicked, this,
            [this] { protegido([this] { lsvPlanejamentoObjetivoDblClick(); }); });
    connect(lsvPlanejamentoObjetivo, &TListaRelatorio::teclaExcluir, this, [this] {
        if (btnRemoverObjetivo->isEnabled())
            protegido([this] { btnRemoverObjetivoClick(); });
    });
    connect(lsvPlanejamentoObjetivo->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { ListaPlanejamento::Ordena(lsvPlanejamentoObjetivo, OrdemListas(), c); });
}

// Lays out the "Atividades" page: buttons, a two-column grid with the department and
// departmental-objective filters (the objective filter gets twice the stretch), the activities
// list and its legend.
void TfrmCadPlanejamento::montaPaginaAtividades(QWidget *p, QVBoxLayout *l)
{
    auto *botoes = new QHBoxLayout;
    btnAdicionarAtividade =
        botao(QStringLiteral("Adicionar Atividade"), "btnAdicionarAtividade", cdAdicionarAtividade, p, botoes);
    btnAlterarAtividade =
        botao(QStringLiteral("Alterar Atividade"), "btnAlterarAtividade", cdAlterarAtividade, p, botoes);
    btnRemoverAtividade =
        botao(QStringLiteral("Remover Atividade"), "btnRemoverAtividade", cdRemoverAtividade, p, botoes);
    botoes->addStretch();
    l->addLayout(botoes);

    cbbDepartamentoFiltro = new QComboBox(p);
    cbbDepartamentoFiltro->setObjectName(QStringLiteral("cbbDepartamentoFiltro"));
    cbbObjDepartamentalFiltro = new QComboBox(p);
    cbbObjDepartamentalFiltro->setObjectName(QStringLiteral("cbbObjDepartamentalFiltro"));
    for (QComboBox *c : {cbbDepartamentoFiltro, cbbObjDepartamentalFiltro}) {
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(30);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    auto *filtros = new QGridLayout;
    filtros->addWidget(Rotulo(QStringLiteral("Filtro Por Departamento"), cbbDepartamentoFiltro, p), 0, 0);
    filtros->addWidget(Rotulo(QStringLiteral("Filtro Por Objetivo Departamental"), cbbObjDepartamentalFiltro, p), 0, 1);
    filtros->addWidget(cbbDepartamentoFiltro, 1, 0);
    filtros->addWidget(cbbObjDepartamentalFiltro, 1, 1);
    filtros->setColumnStretch(0, 1);
    filtros->setColumnStretch(1, 2);
    l->addLayout(filtros);

    lsvAtividade = lista("lsvAtividade",
                         {QStringLiteral("Cód. Atividade"), QStringLiteral("Atividades"), QStringLiteral("Objetivo"),
                          QStringLiteral("Progresso"), QStringLiteral("Status")},
                         {85, 270, 200, 70, 100}, p);
    l->addWidget(lsvAtividade, 1);
    auto *legendas = new QHBoxLayout;
    legendas->addWidget(legenda(QStringLiteral("Legenda:"), p));
    auto *azul = legenda(QStringLiteral("Fonte azul: Atividades Concluídas"), p);
    azul->setStyleSheet(QStringLiteral("color: rgb(0, 96, 191);"));
    legendas->addWidget(azul);
    legendas->addStretch();
    l->addLayout(legendas);

    connect(btnAdicionarAtividade, &QPushButton::clicked, this,
            [this] { protegido([this] { btnAdicionarAtividadeClick(); }); });
    connect(btnAlterarAtividade, &QPushButton::clicked, this,
            [this] { protegido([this] { btnAlterarAtividadeClick(); }); });
    connect(btnRemoverAtividade, &QPushButton::clicked, this,
            [this] { protegido([this] { btnRemoverAtividadeClick(); }); });
    // Only the user's choice reloads (a list being filled or cleared does not).
    connect(cbbDepartamentoFiltro, &QComboBox::activated, this,
            [this] { protegido([this] { cbbDepartamentoFiltroChange(); }); });
    connect(cbbObjDepartamentalFiltro, &QComboBox::activated, this,
            [this] { protegido([this] { cbbObjDepartamentalFiltroChange(); }); });
    connect(lsvAtividade, &QTreeWidget::itemDoubleClicked, this,
            [this] { protegido([this] { btnAlterarAtividadeClick(); }); });
    connect(lsvAtividade, &TListaRelatorio::teclaExcluir, this, [this] {
        if (btnRemoverAtividade->isEnabled())
            protegido([this] { btnRemoverAtividadeClick(); });
    });
    connect(lsvAtividade->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { ListaPlanejamento::Ordena(lsvAtividade, OrdemListas(), c); });
}

// Lays out the "Usuários Plan." page. Its buttons get operation code 0, and removal works on the
// checked rows rather than the current one, which is why this list has no Delete-key or
// double-click handler.
void TfrmCadPlanejamento::montaPaginaUsuarios(QWidget *p, QVBoxLayout *l)
{
    auto *botoes = new QHBoxLayout;
    btnAdicionarUsuario = botao(QStringLiteral("Adicionar Usuário"), "btnAdicionarUsuario", 0, p, botoes);
    btnRemoverUsuario = botao(QStringLiteral("Remover Usuário"), "btnRemoverUsuario", 0, p, botoes);
    botoes->addStretch();
    l->addLayout(botoes);
    lvPlanjemanentoUsuario =
        lista("lvPlanjemanentoUsuario", {QStringLiteral("Usuário"), QStringLiteral("Login")}, {490, 120}, p);
    l->addWidget(lvPlanjemanentoUsuario, 1);
    chbMarcarDesmarcarUsuarios = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todos"), p);
    chbMarcarDesmarcarUsuarios->setObjectName(QStringLiteral("chbMarcarDesmarcarUsuarios"));
    l->addWidget(chbMarcarDesmarcarUsuarios);

    connect(btnAdicionarUsuario, &QPushButton::clicked, this,
            [this] { protegido([this] { btnAdicionarUsuarioClick(); }); });
    connect(btnRemoverUsuario, &QPushButton::clicked, this, [this] { protegido([this] { btnRemoverUsuarioClick(); }); });
    // The master checkbox is wired on clicked, so only the user's click sets every row;
    // CarregaUsuarios reads its state when it fills the list.
    connect(chbMarcarDesmarcarUsuarios, &QCheckBox::clicked, this, [this] { chbMarcarDesmarcarUsuariosClick(); });
}

// Reloads only the page now shown, from ChaveID. On "Pontos" the filter is cleared first, so each
// visit starts from the full list of points.
void TfrmCadPlanejamento::paginaDetalheMostrada()
{
    QWidget *pagina = pgcDados->currentWidget();
    if (pagina == tbsPontos) {
        edtFiltro->clear();
        CarregaPontos();
    } else if (pagina == tbsObjetivos) {
        CarregaObjetivos();
    } else if (pagina == tbsAtividades) {
        CarregaFiltrosAtividades();
    } else if (pagina == tbsUsuariosPlanejamento) {
        CarregaUsuarios();
    }
}

// ---------------------------------------------------------------------------
// the point filter box

void TfrmCadPlanejamento::btnLimparFiltroClick()
{
    // Clearing the text and reloading shows all the plan's points again; btnFiltrarClick alone
    // cannot do this, since it ignores empty text.
    edtFiltro->clear();
    CarregaPontos();
}

void TfrmCadPlanejamento::btnFiltrarClick()
{
    // With empty text nothing is reloaded and the list keeps whatever it shows.
    if (!edtFiltro->text().isEmpty())
        CarregaPontos();
}

// ---------------------------------------------------------------------------
// points

void TfrmCadPlanejamento::CarregaPontos()
{
    // The query columns are: 0 the point's key, 1 its name, 2 its type, 3 the institutional
    // objective, and 4 the user who registered it, kept in PapelOculto1 for the change rule in
    // btnAlterarPontoClick.
    TConsulta q;
    const QString filtro = edtFiltro->text();
    // An empty filter passes a null string, meaning no name condition; any other text goes through
    // the dialect's "contains" form of the typed value.
    MontaPontos(q, ChaveID, filtro.isEmpty() ? QString() : TDialeto::contem(filtro));
    q.abre();
    QList<QTreeWidgetItem *> itens;
    while (q.proximo()) {
        const QString tipo = texto(q.valorBruto(2));
        auto *item = new QTreeWidgetItem({texto(q.valorBruto(1)), tipo, texto(q.valorBruto(3))});
        item->setData(0, PapelChave, q.valorBruto(0).toInt());
        item->setData(0, PapelOculto1, q.valorBruto(4).toInt());
        // The font colour comes from the point's type, using the same trimmed text that is shown
        // in the "Tipo" column.
        pinta(item, 3, CorDoTipoPonto(tipo));
        itens.append(item);
    }
    // The rows are built before the list is cleared and then added in one call, so the list never
    // shows a half-filled state while the query is read.
    lsvPontoPlanejamento->clear();
    lsvPontoPlanejamento->addTopLevelItems(itens);
}

void TfrmCadPlanejamento::btnAdicionarPontoClick()
{
    // A new point: key 0, and both the plan and the original plan are the one shown. The plan's
    // "Plano de Ação" box is passed on, and the list is reloaded only when the dialog is accepted.
    auto *d = new TfrmEditaPontoPlanejamento(this);
    d->idPontoPlanejamento = 0;
    d->idPlanejamento = ChaveID;
    d->idPlanejamentoOriginal = ChaveID;
    d->flPlanoAcao = chkPlanoAcao->isChecked();
    d->centraliza(this);
    if (Fabrica::mostraModal(d) == QDialog::Accepted)
        CarregaPontos();
}

// The point's change rule: the button's own right (103027016); with
// 103027014 only one's own points; then 103027013 is needed to change any.
void TfrmCadPlanejamento::btnAlterarPontoClick()
{
    QTreeWidgetItem *item = lsvPontoPlanejamento->currentItem();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione um Ponto do Planejamento para alterar."), true);
        lsvPontoPlanejamento->setFocus();
        return;
    }
    if (!btnAlterarPonto->isEnabled()) {
        Sessao().MSG_OK(QStringLiteral("Sem Permissão Para Alterar!"));
        return;
    }
    // PapelOculto1 holds the user who registered the point (query column 4), compared here with
    // the session's user.
    if (AlteraPontosCadastros && item->data(0, PapelOculto1).toInt() != Sessao().idUsuario) {
        Sessao().MSG_OK(QStringLiteral("Somente Quem Cadastrou pode Alterar o Ponto"));
        return;
    }
    if (!AlteraTodosPontos) {
        Sessao().MSG_OK(QStringLiteral("Sem Permissão Para Alterar!"));
        return;
    }
    auto *d = new TfrmEditaPontoPlanejamento(this);
    d->idPontoPlanejamento = item->data(0, PapelChave).toInt();
    d->idPlanejamento = ChaveID;
    d->idPlanejamentoOriginal = ChaveID;
    d->centraliza(this);
    if (Fabrica::mostraModal(d) == QDialog::Accepted)
        CarregaPontos();
}

void TfrmCadPlanejamento::btnRemoverPontoClick()
{
    QTreeWidgetItem *item = lsvPontoPlanejamento->currentItem();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione um Ponto para excluir"), true);
        lsvPontoPlanejamento->setFocus();
        return;
    }
    // Nothing is removed unless the user answers yes; any other answer returns before the database
    // is touched.
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Dejesa excluir este Ponto do Planejamento?")) != IServicos::mrYes)
        return;
    const int ponto = item->data(0, PapelChave).toInt();
    // Counts the objectives tied to the point, with 0 as the default value. Any tie blocks the
    // removal, so objectives have to be removed from the page "Objetivos" first.
    const int qtd = Sessao()
                        .Volte(SqlQtdObjetivosDoPonto(), QStringLiteral("Qtd"), 0,
                               {{QStringLiteral("idPontoPlanejamento"), ponto}})
                        .toInt();
    if (qtd > 0) {
        Sessao().MSG_OK(QStringLiteral("Não é possível excluir. Este ponto possui objetivo(s). Primeiro é preciso "
                                       "excluir os objetivos que estiverem associados."),
                        true);
        return;
    }
    TProcedimento sp(QStringLiteral("SPDvltPontoPlanejamento"));
    sp.param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, ponto);
    sp.executaGravacao();
    CarregaPontos();
}

// A plan without dates passes null dates on.
void TfrmCadPlanejamento::btnDuplicarPontoClick()
{
    auto *d = new TfrmDuplicarPonto(this);
    d->idPlanejamento = ChaveID;
    d->nmPlanejamento = edtNmPlanejamento->text();
    d->dtInicio = edtDtInicio->vazia() ? QDateTime() : edtDtInicio->valor().toDateTime();
    d->dtFim = edtDtFim->vazia() ? QDateTime() : edtDtFim->valor().toDateTime();
    d->centraliza(this);
    if (Fabrica::mostraModal(d) == QDialog::Accepted)
        CarregaPontos();
}

// ---------------------------------------------------------------------------
// objectives

void TfrmCadPlanejamento::CarregaObjetivos()
{
    // Query columns: 0 the plan-objective key (PapelChave), 1 department, 2 code, 3 objective
    // name, 4 the objective's own key (PapelOculto1), 5 the inactive flag, 6 the percentage.
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    TConsulta q;
    // With the VisualizaTodosDepartamento right the session's user id is passed to the query;
    // without it, 0 is passed.
    MontaObjetivos(q, ChaveID, VisualizaTodosDepartamento ? Sessao().idUsuario : 0);
    q.abre();
    struct Linha {
        OrdemCodigo ordem;
        QTreeWidgetItem *item;
    };
    QList<Linha> linhas;
    while (q.proximo()) {
        const QString codigo = texto(q.valorBruto(2));
        const double percentual = q.valorBruto(6).toDouble();
        const bool inativo = q.valorBruto(5).toBool();
        auto *item = new QTreeWidgetItem(
            {texto(q.valorBruto(1)), codigo, texto(q.valorBruto(3)), br.toString(percentual, 'f', 2)});
        item->setData(0, PapelChave, q.valorBruto(0).toInt());
        item->setData(0, PapelOculto1, q.valorBruto(4).toInt());
        item->setData(0, PapelOculto2, inativo ? QStringLiteral("S") : QStringLiteral("N"));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // qFuzzyCompare paints a row blue when its percentage is 100 up to floating-point noise.
        // Inactive objectives get the grey background, and one row can carry both colours.
        pinta(item, 4, qFuzzyCompare(percentual, 100.0) ? kAzul : QColor(), inativo ? kPrata : QColor());
        linhas.append({OrdemCodigo(codigo), item});
    }
    // Rows are ordered by their code key. stable_sort keeps the query's order for rows with equal
    // codes, so the order of ties does not change from one reload to the next.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) { return a.ordem < b.ordem; });
    QList<QTreeWidgetItem *> itens;
    itens.reserve(linhas.size());
    for (const Linha &l : std::as_const(linhas))
        itens.append(l.item);
    lsvPlanejamentoObjetivo->clear();
    lsvPlanejamentoObjetivo->addTopLevelItems(itens);
}

void TfrmCadPlanejamento::btnAdicionarObjetivoClick()
{
    auto *d = new TfrmEditaObjetivo(this);
    // The editor shows the plan's name as typed on the data page and works in action-only mode
    // when the plan's "Plano de Ação" box is checked.
    d->edtNmPlanejamento->setText(edtNmPlanejamento->text());
    d->idObjetivo = 0;
    d->idPlanejamento = ChaveID;
    d->flSomenteAcao = chkPlanoAcao->isChecked();
    d->centraliza(this);
    if (Fabrica::mostraModal(d) == QDialog::Accepted) {
        CarregaObjetivos();
        // A new objective counts in the plan's average.
        AtualizaPercentual();
    }
}

void TfrmCadPlanejamento::btnAlterarObjetivoClick()
{
    QTreeWidgetItem *item = lsvPlanejamentoObjetivo->currentItem();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione um Objetivo para alterar."), true);
        lsvPlanejamentoObjetivo->setFocus();
        return;
    }
    // The objective register is opened on the objective's own key (PapelOculto1), not the
    // plan-objective key, both as ChaveID and as its search text.
    const int objetivo = item->data(0, PapelOculto1).toInt();
    auto *f = new TfrmCadObjetivo(this);
    f->ChaveID = objetivo;
    f->EdtTextoLocaliza->setText(QString::number(objetivo));
    f->EditarObjetivo = true;
    f->centraliza(this);
    Fabrica::mostraModal(f);
    // The list is reloaded whatever the register returns, since changes made inside it are not
    // reported back.
    CarregaObjetivos();
}

void TfrmCadPlanejamento::btnRemoverObjetivoClick()
{
    QTreeWidgetItem *item = lsvPlanejamentoObjetivo->currentItem();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione um Objetivo para excluir."), true);
        lsvPlanejamentoObjetivo->setFocus();
        return;
    }
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Dejesa excluir este Objetivo e as Atividades que ele possui?"))
        != IServicos::mrYes)
        return;
    // The objective leaves with its ties to this plan's points, in one
    // transaction: a tie left behind would keep its point from ever being
    // removed. Its ties to other plans' points stay.
    {
        // The point ties are read into a list first and removed one at a time afterwards, all
        // inside the same transaction as the plan-objective removal.
        TTransacao transacao;
        const int objetivo = item->data(0, PapelOculto1).toInt();
        QList<int> pontos;
        TConsulta q(SqlPontosDoObjetivoNoPlano());
        q.bind(QStringLiteral("idObjetivo"), objetivo).bind(QStringLiteral("idPlanejamento"), ChaveID);
        q.abre();
        while (q.proximo())
            pontos << q.valor(0).toInt();
        for (const int ponto : std::as_const(pontos)) {
            TProcedimento laco(QStringLiteral("SPDvltPontoObjetivo"));
            laco.param(QStringLiteral("idObjetivo"), QMetaType::Int, objetivo)
                .param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, ponto);
            laco.executaGravacao();
        }
        TProcedimento sp(QStringLiteral("SPDvltPlanejamentoObjetivo"));
        sp.param(QStringLiteral("idPlanejamentoObjetivo"), QMetaType::Int, item->data(0, PapelChave).toInt());
        sp.executaGravacao();
        // The transaction is confirmed only after every procedure ran. An exception from any of
        // them skips confirma and leaves this block before CarregaObjetivos.
        transacao.confirma();
    }
    CarregaObjetivos();
    // The plan's percentage is the average of its objectives'.
    AtualizaPercentual();
}

// Double-clicking an objective opens a new activity already tied to that plan-objective
// (PapelChave), with no objective or manager preset.
void TfrmCadPlanejamento::lsvPlanejamentoObjetivoDblClick()
{
    QTreeWidgetItem *item = lsvPlanejamentoObjetivo->currentItem();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione um Objetivo Para Pode Incluir As Atividades do mesmo"));
        return;
    }
    // Adding activities from here follows the rights of the "Atividades" page's add button.
    if (!btnAdicionarAtividade->isEnabled()) {
        Sessao().MSG_OK(QStringLiteral("Sem Permissão P/ Incluir Atividades"));
        return;
    }
    if (abreEditorAtividade(0, item->data(0, PapelChave).toInt(), 0, 0)) {
        // Objectives are reloaded too, because a new activity can change the objective's
        // percentage shown in this list.
        CarregaObjetivos();
        aposAlterarAtividades();
    }
}

// ---------------------------------------------------------------------------
// activities

void TfrmCadPlanejamento::CarregaFiltrosAtividades()
{
    // Fills the department filter from this plan's departments. Entry 0 is "all", with key 0, and
    // is chosen again on each reload.
    TConsulta q;
    MontaDepartamentosFiltro(q, ChaveID);
    q.abre();
    {
        // Signals are held back while the box is cleared and refilled, so its intermediate changes
        // start no reload; the two loads below run once, after the box is ready.
        const QSignalBlocker bloqueio(cbbDepartamentoFiltro);
        cbbDepartamentoFiltro->clear();
        cbbDepartamentoFiltro->addItem(QStringLiteral(" -- TODOS OS DEPARTAMENTOS -- "), 0);
        while (q.proximo())
            cbbDepartamentoFiltro->addItem(texto(q.valor(1)), q.valor(0).toInt());
        cbbDepartamentoFiltro->setCurrentIndex(0);
    }
    // The order matters: the objective filter depends on the department chosen, and the activities
    // depend on both filters.
    CarregaObjetivosFiltro();
    CarregaAtividades();
}

namespace {
// Entry 0 is "all departments": the filter is then inactive and its id 0; any other entry gives
// that entry's key.
FiltroDepartamento filtroDe(const QComboBox *cbb)
{
    FiltroDepartamento f;
    f.ativo = cbb->currentIndex() > 0;
    f.id = f.ativo ? TGeral::CbbChave(cbb) : 0;
    return f;
}
} // namespace

void TfrmCadPlanejamento::CarregaObjetivosFiltro()
{
    TConsulta q;
    MontaObjetivosFiltro(q, ChaveID, filtroDe(cbbDepartamentoFiltro));
    q.abre();
    struct Linha {
        OrdemCodigo ordem;
        QString nome;
        int chave;
    };
    QList<Linha> linhas;
    while (q.proximo())
        linhas.append({OrdemCodigo(texto(q.valor(2)).remove(u'.')), texto(q.valor(1)), q.valor(0).toInt()});
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) { return a.ordem < b.ordem; });
    // The blocker lasts to the end of the method and covers the clear, the refill and the reset to
    // entry 0.
    const QSignalBlocker bloqueio(cbbObjDepartamentalFiltro);
    cbbObjDepartamentalFiltro->clear();
    cbbObjDepartamentalFiltro->addItem(QStringLiteral(" -- TODOS OS OBJS. DEPARTAMENTAIS -- "), 0);
    for (const Linha &l : std::as_const(linhas))
        cbbObjDepartamentalFiltro->addItem(l.nome, l.chave);
    cbbObjDepartamentalFiltro->setCurrentIndex(0);
}

// The objective filter is applied only when an entry past "all" is chosen; otherwise 0 is passed.
void TfrmCadPlanejamento::CarregaAtividades()
{
    TConsulta q;
    MontaAtividades(q, ChaveID, filtroDe(cbbDepartamentoFiltro),
                    cbbObjDepartamentalFiltro->currentIndex() > 0 ? TGeral::CbbChave(cbbObjDepartamentalFiltro) : 0);
    q.abre();
    struct Linha {
        OrdemAtividade ordem;
        QTreeWidgetItem *item;
    };
    QList<Linha> linhas;
    static const QString concluida = QStringLiteral("CONCLUÍDA");
    while (q.proximo()) {
        const QString codigo = texto(q.valorBruto(1));
        const QVariant progresso = q.valorBruto(3);
        const QString status = texto(q.valorBruto(5));
        // Progress is shown as a whole number with a percent sign (75 becomes "75%"); a null
        // progress leaves the cell empty rather than showing "0%".
        auto *item = new TItemLinha({codigo, texto(q.valorBruto(2)), texto(q.valorBruto(4)),
                                     progresso.isNull() ? QString() : QString::number(progresso.toInt()) + u'%', status},
                                    PapelChave, q.valorBruto(0).toInt());
        // A status equal to "CONCLUÍDA", ignoring case, paints the row in the legend's blue.
        if (status.compare(concluida, Qt::CaseInsensitive) == 0 || status.toUpper() == concluida)
            item->defineCor(kAzul);
        // Rows are ordered by query column 6 first and then by the activity's code; stable_sort
        // keeps the query's order for equal keys.
        linhas.append({OrdemAtividade(texto(q.valorBruto(6)), codigo), item});
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) { return a.ordem < b.ordem; });
    QList<QTreeWidgetItem *> itens;
    itens.reserve(linhas.size());
    for (const Linha &l : std::as_const(linhas))
        itens.append(l.item);
    lsvAtividade->clear();
    lsvAtividade->addTopLevelItems(itens);
}

// A new department changes which objectives can be chosen, so the objective filter is rebuilt
// (back to "all") before the activities are read.
void TfrmCadPlanejamento::cbbDepartamentoFiltroChange()
{
    CarregaObjetivosFiltro();
    CarregaAtividades();
}

void TfrmCadPlanejamento::cbbObjDepartamentalFiltroChange()
{
    CarregaAtividades();
}

// The editor is opened through the window registry by its registered name, with its inputs in a
// map. The plan and the plan's name always come from this window, and the parent activity is
// always 0; only acceptance of the dialog is returned.
bool TfrmCadPlanejamento::abreEditorAtividade(int idAtividade, int idPlanejamentoObjetivo, int idObjetivo,
                                              int idUsuarioGestor)
{
    const QVariantMap entrada{
        {QStringLiteral("idAtividade"), idAtividade},
        {QStringLiteral("idPlanejamento"), ChaveID},
        {QStringLiteral("idPlanejamentoObjetivo"), idPlanejamentoObjetivo},
        {QStringLiteral("idObjetivo"), idObjetivo},
        {QStringLiteral("idAtividadeSuperior"), 0},
        {QStringLiteral("idUsuarioGestor"), idUsuarioGestor},
        {QStringLiteral("nmPlanejamento"), edtNmPlanejamento->text()},
    };
    QVariantMap saida;
    return RegistroJanelas::abreDialogo(QStringLiteral("TfrmEditaAtividade"), this, entrada, &saida)
        == QDialog::Accepted;
}

// Activities feed the plan's percentage and chart, so every change to them reloads the list and
// then recomputes the percentage.
void TfrmCadPlanejamento::aposAlterarAtividades()
{
    CarregaAtividades();
    AtualizaPercentual();
}

void TfrmCadPlanejamento::btnAdicionarAtividadeClick()
{
    // A new activity takes the departmental objective chosen in the filter, if any (otherwise 0),
    // and the plan's manager currently chosen in cbbGestor.
    const int objetivo =
        cbbObjDepartamentalFiltro->currentIndex() > 0 ? TGeral::CbbChave(cbbObjDepartamentalFiltro) : 0;
    if (abreEditorAtividade(0, 0, objetivo, TGeral::CbbChave(cbbGestor)))
        aposAlterarAtividades();
}

void TfrmCadPlanejamento::btnAlterarAtividadeClick()
{
    QTreeWidgetItem *item = lsvAtividade->currentItem();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione a Atividade para alterar."), true);
        lsvAtividade->setFocus();
        return;
    }
    // A double-click takes this path as well, so the rights check guards the double-click as it
    // guards the button.
    if (!btnAlterarAtividade->isEnabled()) {
        Sessao().MSG_OK(QStringLiteral("Sem Permissão Para Alterar a Atividade"));
        return;
    }
    if (abreEditorAtividade(item->data(0, PapelChave).toInt(), 0, 0, 0))
        aposAlterarAtividades();
}

void TfrmCadPlanejamento::btnRemoverAtividadeClick()
{
    QTreeWidgetItem *item = lsvAtividade->currentItem();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione uma Atividade para excluir"), true);
        lsvAtividade->setFocus();
        return;
    }
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Dejesa excluir esta Atividade do Planejamento?")) != IServicos::mrYes)
        return;
    TProcedimento sp(QStringLiteral("SPDvltAtividade"));
    sp.param(QStringLiteral("idAtividade"), QMetaType::Int, item->data(0, PapelChave).toInt());
    sp.executaGravacao();
    aposAlterarAtividades();
}

void TfrmCadPlanejamento::AtualizaPercentual()
{
    // The plan to keep is the browse list's current row; with an empty browse list it is the plan
    // in ChaveID.
    const int plano = QryVazia() ? ChaveID : Campo(QStringLiteral("idPlanejamento")).toInt();
    auto selecionaPlano = [this, plano] {
        // Looks for that plan among the browse grid's rows and selects the first match; false when
        // no row holds it.
        for (int i = 0; i < dbg->linhas(); ++i)
            if (dbg->modelo()->valor(i, QStringLiteral("idPlanejamento")).toInt() == plano) {
                dbg->selecionaLinha(i);
                return true;
            }
        return false;
    };
    AbreQRY(false);
    MostraColunas();
    // A plan outside the browse list (found by a search) is listed alone,
    // never another plan's percentage.
    if (!selecionaPlano()) {
        // ChaveID is switched to the plan only for this query and put back at once, so the detail
        // pages keep working on the key they had.
        const int chave = ChaveID;
        ChaveID = plano;
        AbreQRY(true);
        MostraColunas();
        ChaveID = chave;
        selecionaPlano();
    }
    // An empty result shows 0; otherwise the row's vlPercentual, as FormataPercentual writes it
    // (55 becomes "55,00%").
    lblPercentualPlanejamento->setText(QStringLiteral("Percentual:  ")
                                       + FormataPercentual(QryVazia() ? QVariant(0) : Campo(QStringLiteral("vlPercentual"))));
    // The data page's chart counts the same activities.
    AtualizaGrafico();
}

// ---------------------------------------------------------------------------
// users

void TfrmCadPlanejamento::CarregaUsuarios()
{
    TConsulta q;
    MontaUsuarios(q, ChaveID);
    q.abre();
    // New rows take the master checkbox's state, so with it checked a reload shows every user
    // already marked.
    const Qt::CheckState marca = chbMarcarDesmarcarUsuarios->isChecked() ? Qt::Checked : Qt::Unchecked;
    QList<QTreeWidgetItem *> itens;
    while (q.proximo()) {
        auto *item = new QTreeWidgetItem({texto(q.valorBruto(2)), texto(q.valorBruto(3))});
        item->setData(0, PapelChave, q.valorBruto(0).toInt());
        // Rows can be checked but not edited. PapelChave holds query column 0, the plan-user key
        // that removal passes to the stored procedure.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(0, marca);
        itens.append(item);
    }
    lvPlanjemanentoUsuario->clear();
    lvPlanjemanentoUsuario->addTopLevelItems(itens);
}

void TfrmCadPlanejamento::chbMarcarDesmarcarUsuariosClick()
{
    const Qt::CheckState marca = chbMarcarDesmarcarUsuarios->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lvPlanjemanentoUsuario->topLevelItemCount(); ++i)
        lvPlanjemanentoUsuario->topLevelItem(i)->setCheckState(0, marca);
}

// Every grant is stored, or none: the success message only after all.
void TfrmCadPlanejamento::btnAdicionarUsuarioClick()
{
    // Only users outside this plan are offered; returning false (no choice made) ends here with
    // nothing stored.
    QList<TItemEscolhido> escolhidos;
    if (!EscolherItensDoListView(QStringLiteral("Usuários"), QStringLiteral("Selecione os usuários para incluir"),
                                 {QStringLiteral("Nome"), QStringLiteral("Lofin")}, {300, 120},
                                 SqlUsuariosForaDoPlano(), escolhidos, true,
                                 {{QStringLiteral("idPlanejamento"), ChaveID}}))
        return;
    {
        TTransacao transacao;
        for (const TItemEscolhido &u : std::as_const(escolhidos)) {
            TProcedimento sp(QStringLiteral("SPIvltPlanejamentoUsuario"));
            sp.param(QStringLiteral("idPlanejamento"), QMetaType::Int, ChaveID)
                .param(QStringLiteral("idUsuario"), QMetaType::Int, u.chave);
            sp.executaGravacao();
        }
        transacao.confirma();
    }
    CarregaUsuarios();
    Sessao().MSG_OK(QStringLiteral("Usuários Salvos no Planejamento com Sucesso!"));
}

void TfrmCadPlanejamento::btnRemoverUsuarioClick()
{
    // The checked keys are collected before any confirmation or deletion, so the list is not read
    // again while the deletions run.
    QList<int> marcados;
    for (int i = 0; i < lvPlanjemanentoUsuario->topLevelItemCount(); ++i)
        if (lvPlanjemanentoUsuario->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcados << lvPlanjemanentoUsuario->topLevelItem(i)->data(0, PapelChave).toInt();
    if (marcados.isEmpty()) {
        Sessao().MSG_OK(QStringLiteral("Marque na lista os usuários a serem removidos."), true);
        return;
    }
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Deseja realmente remover os usuários selecionados?")) != IServicos::mrYes)
        return;
    {
        TTransacao transacao;
        for (int chave : std::as_const(marcados)) {
            TProcedimento sp(QStringLiteral("SPDvltPlanejamentoUsuario2"));
            sp.param(QStringLiteral("idPlanejamentoUsuario"), QMetaType::Int, chave);
            sp.executaGravacao();
        }
        transacao.confirma();
    }
    // The list is reloaded only after the transaction is confirmed; an exception from a procedure
    // leaves this method before the reload.
    CarregaUsuarios();
}

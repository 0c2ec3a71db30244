// Building the activity editor's controls: the toolbar and the six tabs.
#include "activities/editaatividade.h"

#include "activities/campos.h"
#include "ui/dataedit.h"
#include "ui/icones.h"
#include "ui/listavinculos.h"
#include "ui/pecasformulario.h"
#include "ui/simples.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Tabs at least 100 pixels wide (a style sheet would cost the dialog's
// opening more than all its queries).
class TBarraAbas : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Only widens: a hint of 64 pixels becomes 100, and one of 130 stays 130, so long tab texts
    // are never cut.
    QSize tabSizeHint(int indice) const override
    {
        QSize s = QTabBar::tabSizeHint(indice);
        s.setWidth(qMax(s.width(), 100));
        return s;
    }
};

// QTabWidget::setTabBar is protected, so this subclass exists to install the wider bar. It does so
// in its constructor, before any tab is added, as Qt requires.
class TAbas : public QTabWidget {
public:
    explicit TAbas(QWidget *pai) : QTabWidget(pai) { setTabBar(new TBarraAbas(this)); }
};

// The lists that pass `caixas` true are Filiais, Indicadores and relations. grava reads the marked
// keys of the first two. An empty `larguras` leaves a single column at its default width.
TListaVinculos *listaVinculos(QWidget *p, const QString &nome, const QStringList &colunas, const QList<int> &larguras,
                              bool caixas)
{
    auto *l = new TListaVinculos(p);
    l->setObjectName(nome);
    l->defineColunas(colunas, larguras);
    l->defineCaixas(caixas);
    return l;
}

} // namespace

// The toolbar sits above the tabs with no margin or gap, and the tabs take all the remaining
// height. All six pages must exist before the montaPagina calls, because each of those uses its
// page pointer as the parent of its controls.
void TfrmEditaAtividade::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    ToolBar1 = BarraSalvarCancelar(this, tbtSalvar, tbtCancelar);
    raiz->addWidget(ToolBar1);

    pgcAtividade = new TAbas(this);
    pgcAtividade->setObjectName(QStringLiteral("pgcAtividade"));
    // The tabs sit at the bottom edge of the dialog.
    pgcAtividade->setTabPosition(QTabWidget::South);
    // The page pointer is taken by reference, so each tbs member is assigned here. The page is
    // made without a parent, and addTab takes it into the tab widget.
    auto pagina = [this](QWidget *&p, const QString &nome, const QString &texto) {
        p = new QWidget;
        p->setObjectName(nome);
        pgcAtividade->addTab(p, texto);
    };
    // The order fixes the indexes: "Atividade" must stay at index 0, which recusa brings forward.
    pagina(tbsAtividade, QStringLiteral("tbsAtividade"), QStringLiteral("Atividade"));
    pagina(tbsFiliais, QStringLiteral("tbsFiliais"), QStringLiteral("Filiais"));
    pagina(tbsIndicadores, QStringLiteral("tbsIndicadores"), QStringLiteral("Indicadores"));
    pagina(tbsUsuarios, QStringLiteral("tbsUsuarios"), QStringLiteral("Usuários"));
    pagina(tbsCheckList, QStringLiteral("tbsCheckList"), QStringLiteral("Check Lista"));
    pagina(tbsRelacionadas, QStringLiteral("tbsRelacionadas"), QStringLiteral("Ativid. Relacionadas"));
    raiz->addWidget(pgcAtividade, 1);

    montaPaginaAtividade();
    montaPaginaFiliais();
    montaPaginaIndicadores();
    montaPaginaUsuarios();
    montaPaginaCheckList();
    montaPaginaRelacionadas();
}

// A grid with labels in column 0 and fields spanning columns 1 to 3. Rows are counted by `linha`,
// which moves on after each row's field is placed.
void TfrmEditaAtividade::montaPaginaAtividade()
{
    QWidget *p = tbsAtividade;
    lsvPontoObjetivo = new QTreeWidget(p);
    lsvPontoObjetivo->setObjectName(QStringLiteral("lsvPontoObjetivo"));
    lsvPontoObjetivo->setRootIsDecorated(false);
    lsvPontoObjetivo->setUniformRowHeights(true);
    lsvPontoObjetivo->setAllColumnsShowFocus(true);
    lsvPontoObjetivo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvPontoObjetivo->setHeaderLabels({QStringLiteral("Pontos"), QStringLiteral("Tipo"), QStringLiteral("Usado Em")});
    lsvPontoObjetivo->header()->resizeSection(0, 350);
    lsvPontoObjetivo->header()->resizeSection(1, 110);
    lsvPontoObjetivo->header()->resizeSection(2, 90);
    lsvPontoObjetivo->setMinimumHeight(90);
    // The editor's own eventFilter receives this list's events.
    lsvPontoObjetivo->installEventFilter(this);

    edtNmObjetivoInstitucional = new QLineEdit(p);
    edtNmObjetivoInstitucional->setObjectName(QStringLiteral("edtNmObjetivoInstitucional"));
    edtNmObjetivoIntermediario = new QLineEdit(p);
    edtNmObjetivoIntermediario->setObjectName(QStringLiteral("edtNmObjetivoIntermediario"));
    // The institutional and intermediate objective names are only shown here, never typed.
    for (QLineEdit *e : {edtNmObjetivoInstitucional, edtNmObjetivoIntermediario})
        e->setReadOnly(true);
    CmbObjetivo = Campos::Lista(p, QStringLiteral("CmbObjetivo"));
    btnObjetivo = Campos::BotaoPesquisa(p, QStringLiteral("btnObjetivo"), QStringLiteral("Pesquisar um Objetivo..."));
    cbbAtividadeSuperior = Campos::Lista(p, QStringLiteral("cbbAtividadeSuperior"));
    edtCdAtividade = new QLineEdit(p);
    edtCdAtividade->setObjectName(QStringLiteral("edtCdAtividade"));
    // The code is never typed: it is read-only and disabled, and only the code itself fills it.
    edtCdAtividade->setReadOnly(true);
    edtCdAtividade->setEnabled(false);
    edtCdAtividade->setFixedWidth(110);
    {
        QFont f = edtCdAtividade->font();
        f.setBold(true);
        edtCdAtividade->setFont(f);
        QPalette cores = edtCdAtividade->palette();
        // The colour is set for the Disabled group too, so the disabled field still shows bold
        // dark-red text instead of greyed text.
        for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            cores.setColor(grupo, QPalette::Text, QColor(128, 0, 0));
        edtCdAtividade->setPalette(cores);
    }
    edtNmAtividade = new QLineEdit(p);
    edtNmAtividade->setObjectName(QStringLiteral("edtNmAtividade"));
    // Typing stops at 300 characters, so a longer name never reaches the save.
    edtNmAtividade->setMaxLength(300);
    mmoDsAtividade = new QPlainTextEdit(p);
    mmoDsAtividade->setObjectName(QStringLiteral("mmoDsAtividade"));
    // Tab moves to the next field instead of inserting a tab character into the description.
    mmoDsAtividade->setTabChangesFocus(true);
    mmoDsAtividade->setMinimumHeight(60);
    edtDtInicioPrevisto = Campos::Data(p, QStringLiteral("edtDtInicioPrevisto"));
    edtDtFimPrevisto = Campos::Data(p, QStringLiteral("edtDtFimPrevisto"));
    edtDtInicioReal = Campos::Data(p, QStringLiteral("edtDtInicioReal"));
    edtDtFimReal = Campos::Data(p, QStringLiteral("edtDtFimReal"));
    edtNrProgresso = new QSpinBox(p);
    edtNrProgresso->setObjectName(QStringLiteral("edtNrProgresso"));
    // Any whole number may be typed: the save tells when it is outside 0-100.
    edtNrProgresso->setRange(-9999, 9999);
    edtNrProgresso->setValue(0);
    edtNrProgresso->setFixedWidth(80);
    CmbStatusAtividade = Campos::Lista(p, QStringLiteral("CmbStatusAtividade"));
    // Keeps the status list at least 20 characters wide, so it does not shrink beside the progress
    // box.
    CmbStatusAtividade->setMinimumContentsLength(20);
    btnStatusAtividade = Campos::BotaoPesquisa(p, QStringLiteral("btnStatusAtividade"), QStringLiteral("Pesquisar um Status..."));
    edtNmPlanejamento = new QLineEdit(p);
    edtNmPlanejamento->setObjectName(QStringLiteral("edtNmPlanejamento"));
    edtNmPlanejamento->setReadOnly(true);
    {
        QPalette cores = edtNmPlanejamento->palette();
        // A grey base sets the plan name apart as text that is only displayed.
        cores.setColor(QPalette::Base, QColor(230, 230, 230));
        edtNmPlanejamento->setPalette(cores);
    }
    lblUsuarioCadatroEData = RotuloDoCadastro(p, QStringLiteral("Atualizado por:"));

    auto *grade = new QGridLayout(p);
    grade->setContentsMargins(10, 8, 10, 8);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(5);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    int linha = 0;
    // Aligned to the top because the list beside it is taller than one line.
    grade->addWidget(Rotulo(QStringLiteral("Pontos do Objetivo"), lsvPontoObjetivo, p), linha, 0, Qt::AlignRight | Qt::AlignTop);
    grade->addWidget(lsvPontoObjetivo, linha, 1, 1, 3);
    // The points list and the description are the only rows given stretch, and they share any
    // extra height equally.
    grade->setRowStretch(linha++, 1);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo Institucional"), edtNmObjetivoInstitucional, p), linha, 0, direita);
    grade->addWidget(edtNmObjetivoInstitucional, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo Intermediário"), edtNmObjetivoIntermediario, p), linha, 0, direita);
    grade->addWidget(edtNmObjetivoIntermediario, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo Departamental"), CmbObjetivo, p), linha, 0, direita);
    auto *objetivo = new QHBoxLayout;
    objetivo->addWidget(CmbObjetivo, 1);
    objetivo->addWidget(btnObjetivo);
    // The objective list takes the row's width, and the search button keeps its natural size.
    grade->addLayout(objetivo, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Atividade Superior"), cbbAtividadeSuperior, p), linha, 0, direita);
    grade->addWidget(cbbAtividadeSuperior, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Código da Atividade"), edtCdAtividade, p), linha, 0, direita);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCdAtividade);
    codigo->addSpacing(18);
    codigo->addWidget(Rotulo(QStringLiteral("% Concluído"), edtNrProgresso, p));
    codigo->addWidget(edtNrProgresso);
    codigo->addSpacing(18);
    codigo->addWidget(Rotulo(QStringLiteral("Status Atividade"), CmbStatusAtividade, p));
    codigo->addWidget(CmbStatusAtividade, 1);
    codigo->addWidget(btnStatusAtividade);
    // Code, progress and status share one row. The status list takes whatever width is left.
    grade->addLayout(codigo, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Atividade"), edtNmAtividade, p), linha, 0, direita);
    grade->addWidget(edtNmAtividade, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Descrição"), mmoDsAtividade, p), linha, 0, Qt::AlignRight | Qt::AlignTop);
    grade->addWidget(mmoDsAtividade, linha, 1, 1, 3);
    grade->setRowStretch(linha++, 1);
    auto *datas = new QHBoxLayout;
    datas->addWidget(Rotulo(QStringLiteral("Dt. Início Previsto"), edtDtInicioPrevisto, p));
    datas->addWidget(edtDtInicioPrevisto);
    datas->addSpacing(12);
    datas->addWidget(Rotulo(QStringLiteral("Dt. Fim Previsto"), edtDtFimPrevisto, p));
    datas->addWidget(edtDtFimPrevisto);
    datas->addSpacing(12);
    datas->addWidget(Rotulo(QStringLiteral("Dt. Início Real"), edtDtInicioReal, p));
    datas->addWidget(edtDtInicioReal);
    datas->addSpacing(12);
    datas->addWidget(Rotulo(QStringLiteral("Dt. Fim Real"), edtDtFimReal, p));
    datas->addWidget(edtDtFimReal);
    // The stretch keeps the four dates packed to the left instead of spread across the row.
    datas->addStretch();
    grade->addLayout(datas, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Planejamento"), edtNmPlanejamento, p), linha, 0, direita);
    grade->addWidget(edtNmPlanejamento, linha++, 1, 1, 3);
    grade->addWidget(lblUsuarioCadatroEData, linha++, 1, 1, 3);
    // Only column 1 grows. Columns 2 and 3 hold nothing of their own and are only spanned.
    grade->setColumnStretch(1, 1);
}

void TfrmEditaAtividade::montaPaginaFiliais()
{
    QWidget *p = tbsFiliais;
    // Each filial gets a box. grava saves the checked ones as the activity's filiais.
    lsvAtividadeFilial = listaVinculos(p, QStringLiteral("lsvAtividadeFilial"), {QStringLiteral("Filial")}, {}, true);
    chbExibirFiliais = new QCheckBox(QStringLiteral("&Exibir todas as Filiais"), p);
    chbExibirFiliais->setObjectName(QStringLiteral("chbExibirFiliais"));
    chbMarcarFiliais = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todas"), p);
    chbMarcarFiliais->setObjectName(QStringLiteral("chbMarcarFiliais"));
    auto *raiz = new QVBoxLayout(p);
    raiz->addWidget(TituloPagina(QStringLiteral("Filiais:"), p));
    raiz->addWidget(lsvAtividadeFilial, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(chbExibirFiliais);
    baixo->addSpacing(18);
    baixo->addWidget(chbMarcarFiliais);
    baixo->addStretch();
    raiz->addLayout(baixo);
}

void TfrmEditaAtividade::montaPaginaIndicadores()
{
    QWidget *p = tbsIndicadores;
    btnIndicadores = new QToolButton(p);
    btnIndicadores->setObjectName(QStringLiteral("btnIndicadores"));
    btnIndicadores->setIcon(IconeCadastro(TIcone::Inclui));
    btnIndicadores->setToolTip(QStringLiteral("Abrir cadastro de Indicadores"));
    btnIndicadores->setAutoRaise(true);
    lsvAtividadeIndicador =
        listaVinculos(p, QStringLiteral("lsvAtividadeIndicador"), {QStringLiteral("Indicador")}, {}, true);
    chbExibirIndicadores = new QCheckBox(QStringLiteral("&Exibir todos os Indicadores"), p);
    chbExibirIndicadores->setObjectName(QStringLiteral("chbExibirIndicadores"));
    chbMarcarIndicadores = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todos"), p);
    chbMarcarIndicadores->setObjectName(QStringLiteral("chbMarcarIndicadores"));
    auto *raiz = new QVBoxLayout(p);
    auto *topo = new QHBoxLayout;
    topo->addWidget(TituloPagina(QStringLiteral("Indicadores:"), p));
    topo->addWidget(btnIndicadores);
    topo->addStretch();
    raiz->addLayout(topo);
    raiz->addWidget(lsvAtividadeIndicador, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(chbExibirIndicadores);
    baixo->addSpacing(18);
    baixo->addWidget(chbMarcarIndicadores);
    baixo->addStretch();
    raiz->addLayout(baixo);
}

void TfrmEditaAtividade::montaPaginaUsuarios()
{
    QWidget *p = tbsUsuarios;
    edtFiltro = new QLineEdit(p);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    // The box shows the hint text while empty, and the filter's exit behaviour is set to Esvazia.
    DicaDoFiltro(edtFiltro, QStringLiteral("Informe o Nome do Usuário a ser Pesquisado..."), TSaidaDoFiltro::Esvazia);
    btnLimpaFiltro = new QToolButton(p);
    btnLimpaFiltro->setObjectName(QStringLiteral("btnLimpaFiltro"));
    btnLimpaFiltro->setIcon(IconeCadastro(TIcone::Cancela));
    btnLimpaFiltro->setToolTip(QStringLiteral("Clique Aqui para Limpar os Filtros"));
    btnFiltra = new QToolButton(p);
    btnFiltra->setObjectName(QStringLiteral("btnFiltra"));
    btnFiltra->setIcon(IconeCadastro(TIcone::Localiza));
    btnFiltra->setToolTip(QStringLiteral("Clique Aqui para Filtrar a Pesquisa"));
    // The buttons never take the focus: leaving the box gives up what was typed.
    for (QToolButton *b : {btnLimpaFiltro, btnFiltra})
        b->setFocusPolicy(Qt::NoFocus);
    // No boxes: users move between the two lists instead of being checked.
    lsvUsuariosPendentes =
        listaVinculos(p, QStringLiteral("lsvUsuariosPendentes"), {QStringLiteral("Usuário")}, {}, false);
    lsvUsuariosPendentes->setToolTip(
        QStringLiteral("Duplo Clique no Usuário Para Inserir o Mesmo na Lista de Permissão de Ver a Atividade"));
    // The second column shows which defined user is the responsible.
    lsvAtividadeUsuario = listaVinculos(p, QStringLiteral("lsvAtividadeUsuario"),
                                        {QStringLiteral("Usuário"), QStringLiteral("Responsável")}, {380, 90}, false);
    lsvAtividadeUsuario->setToolTip(QStringLiteral("Duplo Clique no Mesmo Para Remover o Usuário da Lista"));
    btnTornarResponsavel = Botao(QStringLiteral("&Tornar Responsável"), QStringLiteral("btnTornarResponsavel"), p);

    auto *raiz = new QVBoxLayout(p);
    raiz->addWidget(TituloPagina(QStringLiteral("Filtro dos Usuários P/ Serem Incluídos nas Atividades"), p));
    raiz->addWidget(Rotulo(QStringLiteral("Filtro Por Nome do Usuário"), edtFiltro, p));
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(btnLimpaFiltro);
    filtro->addWidget(edtFiltro, 1);
    filtro->addWidget(btnFiltra);
    raiz->addLayout(filtro);
    raiz->addWidget(lsvUsuariosPendentes, 1);
    raiz->addWidget(TituloPagina(QStringLiteral("Usuários Definidos na Atividade"), p));
    raiz->addWidget(lsvAtividadeUsuario, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(btnTornarResponsavel);
    raiz->addLayout(baixo);
}

void TfrmEditaAtividade::montaPaginaCheckList()
{
    QWidget *p = tbsCheckList;
    btnAdicionarItem = Botao(QStringLiteral("Adicionar"), QStringLiteral("btnAdicionarItem"), p);
    btnRemoverItem = Botao(QStringLiteral("Remover"), QStringLiteral("btnRemoverItem"), p);
    // Items added here start with key 0, and grava inserts exactly those. Items loaded from the
    // database keep their keys and are skipped.
    lvCheckList = listaVinculos(p, QStringLiteral("lvCheckList"), {QStringLiteral("Nomenclatura")}, {}, false);
    auto *raiz = new QVBoxLayout(p);
    auto *topo = new QHBoxLayout;
    topo->addWidget(TituloPagina(QStringLiteral("Check Lista"), p));
    topo->addStretch();
    topo->addWidget(btnAdicionarItem);
    topo->addWidget(btnRemoverItem);
    raiz->addLayout(topo);
    raiz->addWidget(lvCheckList, 1);
}

void TfrmEditaAtividade::montaPaginaRelacionadas()
{
    QWidget *p = tbsRelacionadas;
    // The three lists form a chain: a plan narrows the objectives, and an objective narrows the
    // activities that can be related.
    CmbPlanejamento = Campos::Lista(p, QStringLiteral("CmbPlanejamento"));
    cmbObjetivoDepartamental = Campos::Lista(p, QStringLiteral("cmbObjetivoDepartamental"));
    // The placeholder carries key 0, so nothing counts as chosen until a plan is picked.
    cmbObjetivoDepartamental->addItem(QStringLiteral(" -- SELECIONE UM PLANEJAMENTO --"), 0);
    cmbAtividadeRelacionada = Campos::Lista(p, QStringLiteral("cmbAtividadeRelacionada"));
    // Same rule one level down: key 0 until an objective is picked.
    cmbAtividadeRelacionada->addItem(QStringLiteral(" -- SELECIONE UM OBJETIVO -- "), 0);
    btnAdicionarRelacao = Botao(QStringLiteral("&Adicionar Relação"), QStringLiteral("btnAdicionarRelacao"), p);
    btnRemoverRelacao = Botao(QStringLiteral("Remover Relação"), QStringLiteral("btnRemoverRelacao"), p);
    // The list shows each relation with its objective and plan. Every row has a box, and the
    // marking checkbox below the list sets them all at once.
    lsvAtividadesRelacionadas = listaVinculos(
        p, QStringLiteral("lsvAtividadesRelacionadas"),
        {QStringLiteral("Atividade"), QStringLiteral("Objetivo Departamental"), QStringLiteral("Planejamento")},
        {300, 220, 200}, true);
    chbMarcarRelacionadas = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todos"), p);
    chbMarcarRelacionadas->setObjectName(QStringLiteral("chbMarcarRelacionadas"));

    auto *raiz = new QVBoxLayout(p);
    auto *grade = new QGridLayout;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    grade->addWidget(Rotulo(QStringLiteral("Planejamento"), CmbPlanejamento, p), 0, 0, direita);
    grade->addWidget(CmbPlanejamento, 0, 1);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo Departamental"), cmbObjetivoDepartamental, p), 1, 0, direita);
    grade->addWidget(cmbObjetivoDepartamental, 1, 1);
    grade->addWidget(Rotulo(QStringLiteral("Atividade Relacionada"), cmbAtividadeRelacionada, p), 2, 0, direita);
    grade->addWidget(cmbAtividadeRelacionada, 2, 1);
    grade->setColumnStretch(1, 1);
    raiz->addLayout(grade);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAdicionarRelacao);
    botoes->addWidget(btnRemoverRelacao);
    raiz->addLayout(botoes);
    raiz->addWidget(lsvAtividadesRelacionadas, 1);
    raiz->addWidget(chbMarcarRelacionadas);
}

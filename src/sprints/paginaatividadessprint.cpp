/*
 * Shows the activities of one sprint, filtered by department, responsible and protocol, and adds,
 * edits, removes, reorders and completes them. carrega must run first: it keeps the sprint and its
 * colour list, fills the first two filters, then the protocol filter and the list. The filters
 * cascade: a department change refills responsibles and protocols, a responsible change refills
 * protocols, and a protocol change refills the list. Each row is a TItemAtividade that owns its
 * record, and TDelegateAtividade colours it at paint time through CorDeFundo and CorDoTexto. Each
 * action except completion writes through ServicosSprint and then rereads the whole list.
 */
#include "sprints/paginaatividadessprint.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "sprints/consultasescolha.h"
#include "sprints/consultassprint.h"
#include "sprints/filtrossprint.h"
#include "sprints/editaatividadeprotocolo.h"
#include "sprints/servicossprint.h"
#include "ui/fabrica.h"
#include "ui/pecasformulario.h"
#include "ui/simples.h"
#include "ui/permissoes.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSqlRecord>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The column that shows the done flag as Sim/Não.
constexpr int ColunaConcluida = 3;

QString dataTexto(const QDateTime &d)
{
    // An invalid date shows as an empty cell.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString simNao(bool v)
{
    return v ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// A list row: owns its activity's record, and its cells are read from it
// when the view asks (only the rows on screen are), not stored per cell: a
// sprint lists thousands of activities.
class TItemAtividade : public QTreeWidgetItem {
public:
    // The done icon is passed in once per fill, so all rows of that fill share it.
    TItemAtividade(const TproAtividade &r, const QIcon &feita) : registro(r), m_feita(feita) {}
    TproAtividade registro;

    QVariant data(int coluna, int papel) const override
    {
        switch (papel) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (coluna) {
            case 0:
                // The column order matches the header labels set in the constructor.
                return NumeroProtocolo(registro.nnProtocolo);
            case 1:
                return QString::number(registro.nrOrdem);
            case 2:
                return registro.dsAtividade;
            case ColunaConcluida:
                return simNao(registro.flConcluida);
            case 4:
                return QString::number(registro.nrPeso);
            case 5:
                return dataTexto(registro.dtPrevisao);
            case 6:
                return registro.dsAssunto;
            case 7:
                return registro.dsTitulo;
            }
            break;
        case Qt::TextAlignmentRole:
            // Ordem and Peso are right-aligned, like their headers.
            if (coluna == 1 || coluna == 4)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Qt::DecorationRole:
            // Only the first column shows the done icon, and only for a finished activity.
            if (coluna == 0)
                return registro.flConcluida ? m_feita : QIcon();
            break;
        // The requester's and the responsible's names ride along without a column.
        case Qt::UserRole:
            if (coluna == 0)
                return registro.nmSolicitante;
            break;
        case Qt::UserRole + 1:
            if (coluna == 0)
                return registro.nmResponsavel;
            break;
        }
        // Other roles fall back to what the item itself stores.
        return QTreeWidgetItem::data(coluna, papel);
    }
    // The record is the row: a change of the done flag shows at the next paint.
    void defineConcluida(bool concluida)
    {
        registro.flConcluida = concluida;
        // emitDataChanged makes the view repaint the row, which also reapplies its colours.
        emitDataChanged();
    }

private:
    QIcon m_feita;
};

// Paints an activity row with the page's colours.
class TDelegateAtividade : public QStyledItemDelegate {
public:
    TDelegateAtividade(const TPaginaAtividadesSprint *pagina, QTreeWidget *lista)
        : QStyledItemDelegate(lista), m_pagina(pagina), m_lista(lista)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(o, indice);
        // Rows are top-level only, so the index's row maps straight to the item; any other item
        // keeps the default style.
        const TproAtividade *r = TPaginaAtividadesSprint::Registro(m_lista->topLevelItem(indice.row()));
        if (!r)
            return;
        // Where the page gives no colour, the style's default stays.
        if (const auto fundo = m_pagina->CorDeFundo(*r))
            o->backgroundBrush = *fundo;
        if (const auto texto = TPaginaAtividadesSprint::CorDoTexto(*r))
            o->palette.setColor(QPalette::Text, *texto);
    }

private:
    const TPaginaAtividadesSprint *m_pagina;
    QTreeWidget *m_lista;
};

} // namespace

TPaginaAtividadesSprint::TPaginaAtividadesSprint(QWidget *pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("pagAtividadesSprint"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    auto *filtros = new QHBoxLayout;
    cmbFiltroDepartamento_AbaAtividade = new QComboBox(this);
    cmbFiltroDepartamento_AbaAtividade->setObjectName(QStringLiteral("cmbFiltroDepartamento_AbaAtividade"));
    cmbFiltroResponsavel_AbaAtividade = new QComboBox(this);
    cmbFiltroResponsavel_AbaAtividade->setObjectName(QStringLiteral("cmbFiltroResponsavel_AbaAtividade"));
    cmbProtocolos_AbaAtividades = new QComboBox(this);
    cmbProtocolos_AbaAtividades->setObjectName(QStringLiteral("cmbProtocolos_AbaAtividades"));
    QFont mono(QStringLiteral("Consolas"));
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    cmbProtocolos_AbaAtividades->setFont(mono);
    // The filters may be narrow (the register takes the main frame's width,
    // whatever the screen); their lists open wide enough to read.
    cmbProtocolos_AbaAtividades->setMaxVisibleItems(25);
    cmbProtocolos_AbaAtividades->setMinimumContentsLength(28);
    cmbProtocolos_AbaAtividades->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The protocol list opens at least 60 monospace digits wide, even when the combo itself is
    // narrow.
    cmbProtocolos_AbaAtividades->view()->setMinimumWidth(QFontMetrics(mono).horizontalAdvance(QString(60, u'0')));
    for (QComboBox *c : {cmbFiltroDepartamento_AbaAtividade, cmbFiltroResponsavel_AbaAtividade}) {
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(14);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Each drop-down opens at least 24 wide letters wide.
        c->view()->setMinimumWidth(c->fontMetrics().horizontalAdvance(QString(24, u'M')));
    }
    filtros->addWidget(Rotulo(QStringLiteral("Departamento"), cmbFiltroDepartamento_AbaAtividade, this));
    filtros->addWidget(cmbFiltroDepartamento_AbaAtividade);
    filtros->addWidget(Rotulo(QStringLiteral("Responsável:"), cmbFiltroResponsavel_AbaAtividade, this));
    filtros->addWidget(cmbFiltroResponsavel_AbaAtividade);
    filtros->addWidget(Rotulo(QStringLiteral("Protocolo:"), cmbProtocolos_AbaAtividades, this));
    filtros->addWidget(cmbProtocolos_AbaAtividades, 1);
    raiz->addLayout(filtros);

    auto *botoes = new QHBoxLayout;
    btnAdicionarAtividade = Botao(QStringLiteral("Adicionar"), QStringLiteral("btnAdicionarAtividade"), this);
    // Only Adicionar and Remover get an operation code.
    DefineOperacao(btnAdicionarAtividade, cdAdicionar);
    btnAlterarAtividade = Botao(QStringLiteral("Alterar"), QStringLiteral("btnAlterarAtividade"), this);
    btnRemoverAtividade = Botao(QStringLiteral("Remover"), QStringLiteral("btnRemoverAtividade"), this);
    DefineOperacao(btnRemoverAtividade, cdRemover);
    btnAcimaAtividade = Botao(QString(), QStringLiteral("btnAcimaAtividade"), this);
    btnAcimaAtividade->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btnAcimaAtividade->setToolTip(QStringLiteral("Subir a atividade"));
    btnAbaixoAtividade = Botao(QString(), QStringLiteral("btnAbaixoAtividade"), this);
    btnAbaixoAtividade->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnAbaixoAtividade->setToolTip(QStringLiteral("Descer a atividade"));
    btnConcluiAtividade = Botao(QString(), QStringLiteral("btnConcluiAtividade"), this);
    btnConcluiAtividade->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btnConcluiAtividade->setToolTip(QStringLiteral("Marcar ou desmarcar a atividade como concluída"));
    for (QPushButton *b : {btnAdicionarAtividade, btnAlterarAtividade, btnRemoverAtividade, btnAcimaAtividade,
                           btnAbaixoAtividade, btnConcluiAtividade})
        botoes->addWidget(b);
    botoes->addStretch(1);
    chbAtividadeCor = new QCheckBox(QStringLiteral("Exibir as atividades de cada Responsável em uma cor"), this);
    chbAtividadeCor->setObjectName(QStringLiteral("chbAtividadeCor"));
    // Colours by responsible are on by default.
    chbAtividadeCor->setChecked(true);
    botoes->addWidget(chbAtividadeCor);
    raiz->addLayout(botoes);

    lsvAtividades = new QTreeWidget(this);
    lsvAtividades->setObjectName(QStringLiteral("lsvAtividades"));
    lsvAtividades->setRootIsDecorated(false);
    lsvAtividades->setUniformRowHeights(true);
    lsvAtividades->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvAtividades->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvAtividades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvAtividades->setHeaderLabels({QStringLiteral("Nº Protocolo"), QStringLiteral("Ordem"), QStringLiteral("Atividade"),
                                    QStringLiteral("Concluída"), QStringLiteral("Peso"), QStringLiteral("Previsão"),
                                    QStringLiteral("Assunto"), QStringLiteral("Título")});
    // Widths follow the header's column order.
    const int larguras[] = {110, 55, 320, 75, 50, 85, 180, 260};
    for (int i = 0; i < 8; ++i)
        lsvAtividades->setColumnWidth(i, larguras[i]);
    lsvAtividades->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lsvAtividades->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    // The delegate reads the page's colours and the check box at paint time, so a toggle only
    // needs a repaint.
    lsvAtividades->setItemDelegate(new TDelegateAtividade(this, lsvAtividades));
    raiz->addWidget(lsvAtividades, 1);

    // The page places itself in its parent, creating a vertical layout when the parent has none.
    if (pai) {
        if (QLayout *l = pai->layout())
            l->addWidget(this);
        else
            (new QVBoxLayout(pai))->addWidget(this);
    }

    // The lists are refilled with their signals blocked, so these run only
    // for the user's choices.
    connect(cmbFiltroDepartamento_AbaAtividade, &QComboBox::currentIndexChanged, this, [this] {
        TfrmSimples::protegido([this] {
            MontaFiltroResponsavel();
            MontaProtocolos();
        });
    });
    connect(cmbFiltroResponsavel_AbaAtividade, &QComboBox::currentIndexChanged, this,
            [this] { TfrmSimples::protegido([this] { MontaProtocolos(); }); });
    connect(cmbProtocolos_AbaAtividades, &QComboBox::currentIndexChanged, this,
            [this] { TfrmSimples::protegido([this] { MontaAtividades(); }); });
    // Toggling colours only repaints the visible rows; no query runs.
    connect(chbAtividadeCor, &QCheckBox::toggled, lsvAtividades->viewport(), qOverload<>(&QWidget::update));
    ligaAcao(btnAdicionarAtividade, &TPaginaAtividadesSprint::Adicionar);
    ligaAcao(btnAlterarAtividade, &TPaginaAtividadesSprint::Alterar);
    ligaAcao(btnRemoverAtividade, &TPaginaAtividadesSprint::Remover);
    ligaAcao(btnConcluiAtividade, &TPaginaAtividadesSprint::ConcluiAtividade);
    connect(btnAcimaAtividade, &QPushButton::clicked, this, [this] { TfrmSimples::protegido([this] { Move(true); }); });
    connect(btnAbaixoAtividade, &QPushButton::clicked, this, [this] { TfrmSimples::protegido([this] { Move(false); }); });
    connect(lsvAtividades, &QTreeWidget::itemDoubleClicked, this, [this] { TfrmSimples::protegido([this] { Alterar(); }); });
}

TPaginaAtividadesSprint::~TPaginaAtividadesSprint() = default;

void TPaginaAtividadesSprint::ligaAcao(QPushButton *b, void (TPaginaAtividadesSprint::*acao)())
{
    // Each action runs under protegido, like the arrow and double-click handlers.
    connect(b, &QPushButton::clicked, this, [this, acao] { TfrmSimples::protegido([this, acao] { (this->*acao)(); }); });
}

const TproAtividade *TPaginaAtividadesSprint::Registro(const QTreeWidgetItem *item)
{
    // dynamic_cast gives null for any item that is not an activity row.
    const auto *i = dynamic_cast<const TItemAtividade *>(item);
    return i ? &i->registro : nullptr;
}

QColor TPaginaAtividadesSprint::Clareia(const QColor &cor, int percentual)
{
    // Moves each channel toward 255 by the percentage, rounded. For example, channel 100 at 50
    // gives 100 + (155*50+50)/100 = 178.
    auto canal = [percentual](int c) { return c + ((255 - c) * percentual + 50) / 100; };
    return QColor(canal(cor.red()), canal(cor.green()), canal(cor.blue()));
}

std::optional<QColor> TPaginaAtividadesSprint::CorDeFundo(const TproAtividade &a) const
{
    std::optional<QColor> cor;
    // With colours on, a responsible whose colour index is in range gets that colour. No
    // responsible, or an index out of range, gives pure green.
    if (chbAtividadeCor->isChecked()) {
        if (a.idUsuarioResponsavel > 0 && a.IndiceCor >= 0 && a.IndiceCor < m_cores.size())
            cor = m_cores[a.IndiceCor];
        else
            cor = QColor(0x00, 0xFF, 0x00);
    }
    // Rows of alternate protocol groups are lightened, starting from their colour or, with colours
    // off, from the list's base colour, so neighbouring groups stay distinct.
    if (a.FonteNegrito)
        cor = Clareia(cor ? *cor : lsvAtividades->palette().color(QPalette::Base));
    // nullopt only when colours are off and the row is not marked, which leaves the default
    // background.
    return cor;
}

std::optional<QColor> TPaginaAtividadesSprint::CorDoTexto(const TproAtividade &a)
{
    // A done activity is green whatever its production status.
    if (a.flConcluida)
        return QColor(0x00, 0x80, 0x00);
    // Status 7 gives red and 13 gives purple; any other status keeps the default text colour.
    if (a.idStatusProducao == 7)
        return QColor(0xFF, 0x00, 0x00);
    if (a.idStatusProducao == 13)
        return QColor(0x80, 0x00, 0x80);
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// filling

void TPaginaAtividadesSprint::carrega(int idSprint, const QList<QColor> &cores)
{
    // The colours are stored before filling, so the first paint already uses them.
    m_idSprint = idSprint;
    m_cores = cores;
    // The filters are refilled with their signals blocked, so the protocol list and the activities
    // are filled by this explicit call.
    FiltrosSprint::Monta(idSprint, cmbFiltroDepartamento_AbaAtividade, cmbFiltroResponsavel_AbaAtividade);
    MontaProtocolos();
}

void TPaginaAtividadesSprint::MontaFiltroResponsavel()
{
    // Runs on a department change; the caller then refills the protocols itself.
    FiltrosSprint::MontaResponsaveis(cmbFiltroDepartamento_AbaAtividade, cmbFiltroResponsavel_AbaAtividade);
}

void TPaginaAtividadesSprint::MontaProtocolos()
{
    TConsulta q;
    ConsultasEscolha::MontaProtocolosDaAbaAtividades(q, m_idSprint, FiltrosSprint::Chave(cmbFiltroDepartamento_AbaAtividade),
                                                     FiltrosSprint::Chave(cmbFiltroResponsavel_AbaAtividade));
    // The query text is saved under this name before it runs.
    Sessao().SalvaTextoSQL(q, QStringLiteral("CadSprint_MontaProtocolosDaAbaAtividades.sql"));
    q.abre();
    {
        const QSignalBlocker b(cmbProtocolos_AbaAtividades);
        // With signals blocked, clearing and choosing entry 0 trigger nothing, so MontaAtividades
        // runs once, at the end.
        cmbProtocolos_AbaAtividades->clear();
        // The first entry carries key 0, which Adicionar refuses as "no protocol".
        cmbProtocolos_AbaAtividades->addItem(QStringLiteral("-- TODOS OS PROTOCOLOS --"), 0);
        // Columns 0 to 3 hold the key, the protocol number and the two texts that
        // TextoProtocoloDaAba combines.
        while (q.proximo())
            cmbProtocolos_AbaAtividades->addItem(
                ConsultasEscolha::TextoProtocoloDaAba(q.valor(1).toLongLong(), q.valor(2).toString(), q.valor(3).toString()),
                q.valor(0).toInt());
        cmbProtocolos_AbaAtividades->setCurrentIndex(0);
    }
    q.fecha();
    MontaAtividades();
}

void TPaginaAtividadesSprint::MontaAtividades()
{
    TConsulta q;
    ConsultasEscolha::MontaAtividades(q, m_idSprint, FiltrosSprint::Chave(cmbFiltroResponsavel_AbaAtividade),
                                      FiltrosSprint::Chave(cmbProtocolos_AbaAtividades));
    Sessao().SalvaTextoSQL(q, QStringLiteral("CadSprint_MontaAtividades.sql"));
    q.abre();
    const QSqlRecord reg = q.registro();
    // Columns are found by name, so the query's column order does not matter.
    auto col = [&reg](const char *nome) { return reg.indexOf(QString::fromLatin1(nome)); };
    const int cId = col("idAtividade"), cOrd = col("nrOrdem"), cDs = col("dsAtividade"), cFl = col("flConcluida"),
              cPeso = col("nrPeso"), cPrev = col("dtPrevisao"), cNn = col("nnProtocolo"), cSol = col("nmSolicitante"),
              cAss = col("dsAssunto"), cTit = col("dsTitulo"), cResp = col("nmResponsavel"),
              cPs = col("idProtocoloSprint"), cIdResp = col("idUsuarioResponsavel"), cSp = col("idStatusProducao");
    // One icon for every row of this fill.
    const QIcon feita = style()->standardIcon(QStyle::SP_DialogApplyButton);
    QList<QTreeWidgetItem *> itens;
    QList<int> responsaveis;
    bool alterna = false;
    int protocoloAnterior = -1;
    while (q.proximo()) {
        TproAtividade a;
        a.idAtividade = q.valor(cId).toInt();
        a.nrOrdem = q.valor(cOrd).toInt();
        a.dsAtividade = q.valor(cDs).toString();
        a.flConcluida = q.valor(cFl).toBool();
        a.nrPeso = q.valor(cPeso).toInt();
        a.dtPrevisao = q.valor(cPrev).toDateTime();
        a.nnProtocolo = q.valor(cNn).toInt();
        a.nmSolicitante = q.valor(cSol).toString();
        a.dsAssunto = q.valor(cAss).toString();
        a.dsTitulo = q.valor(cTit).toString();
        a.nmResponsavel = q.valor(cResp).toString();
        a.idProtocoloSprint = q.valor(cPs).toInt();
        a.idUsuarioResponsavel = q.valor(cIdResp).toInt();
        a.idStatusProducao = q.valor(cSp).toInt();
        // alterna flips at each change of protocol number: protocols 5, 5, 8, 9 give true, true,
        // false, true, so consecutive protocols alternate their background.
        if (a.nnProtocolo != protocoloAnterior)
            alterna = !alterna;
        protocoloAnterior = a.nnProtocolo;
        a.FonteNegrito = alterna;
        auto *item = new TItemAtividade(a, feita);
        itens << item;
        // Responsible ids are gathered in row order, so the colour indices line up with the rows.
        responsaveis << a.idUsuarioResponsavel;
    }
    q.fecha();
    // The colour count is the size of the page's list, or 8 when that list is empty; the result is
    // read by row position below.
    const QList<int> indices = ServicosSprint::IndicesDeCor(responsaveis, m_cores.isEmpty() ? 8 : int(m_cores.size()));
    for (int i = 0; i < itens.size(); ++i)
        static_cast<TItemAtividade *>(itens[i])->registro.IndiceCor = indices[i];
    // Items are built away from the view and added in one call with painting off, so a refill of
    // thousands of rows stays quick.
    lsvAtividades->setUpdatesEnabled(false);
    lsvAtividades->clear();
    lsvAtividades->addTopLevelItems(itens);
    lsvAtividades->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// actions

QTreeWidgetItem *TPaginaAtividadesSprint::itemSelecionado() const
{
    QTreeWidgetItem *item = lsvAtividades->currentItem();
    // Only a current row that is also selected and is an activity row counts.
    return item && item->isSelected() && Registro(item) ? item : nullptr;
}

void TPaginaAtividadesSprint::selecionaLinha(int linha)
{
    SelecionaLinha(lsvAtividades, lsvAtividades->topLevelItem(linha));
}

void TPaginaAtividadesSprint::Adicionar()
{
    // The protocol filter's key; the all-protocols entry gives 0.
    const int idProtocoloSprint = FiltrosSprint::Chave(cmbProtocolos_AbaAtividades);
    if (idProtocoloSprint <= 0) {
        Sessao().MSG_OK(QStringLiteral("Selecione um protocolo no filtro de Protocolos para incluir uma atividade a ele."),
                        true);
        return;
    }
    TfrmEditaAtividadeProtocolo::Dados d;
    // The next order is clamped into 1..OrdemMaxima, so 0 becomes 1.
    d.nrOrdem = qBound(1, ProximaOrdem(idProtocoloSprint), TfrmEditaAtividadeProtocolo::OrdemMaxima);
    auto lido = TfrmEditaAtividadeProtocolo::Edita(d, true, true, window());
    if (!lido)
        return;
    // A new activity always starts not done, whatever the form returned.
    lido->flConcluida = false;
    ServicosSprint::IncluiAtividade(idProtocoloSprint, *lido);
    MontaAtividades();
}

void TPaginaAtividadesSprint::Alterar()
{
    QTreeWidgetItem *item = itemSelecionado();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecionar a atividade a ser alterada."), true);
        return;
    }
    // A copy, because the list is rebuilt after the write.
    const TproAtividade a = *Registro(item);
    const auto lido = TfrmEditaAtividadeProtocolo::Edita(TfrmEditaAtividadeProtocolo::DaAtividade(a), false, false,
                                                         window());
    if (!lido)
        return;
    {
        // The activity and the forecast it gives its protocol are stored together.
        TTransacao t;
        ServicosSprint::AlteraAtividade(a.idAtividade, a.idProtocoloSprint, *lido);
        // When UltimaPrevisao returns a valid date, it is written as the protocol's forecast;
        // otherwise the protocol's forecast is left as it was.
        const QDateTime ultima = ServicosSprint::UltimaPrevisao(a.idProtocoloSprint);
        if (ultima.isValid()) {
            TProcedimento sp(QStringLiteral("SPUproProtocoloSprint_dtPrevisao"));
            sp.param(QStringLiteral("idProtocoloSprint"), QMetaType::Int, a.idProtocoloSprint)
                .param(QStringLiteral("dtPrevisao"), QMetaType::QDateTime, ultima);
            sp.executaGravacao();
        }
        // Reached only when both writes returned; an exception skips the confirm.
        t.confirma();
    }
    MontaAtividades();
}

void TPaginaAtividadesSprint::Remover()
{
    QTreeWidgetItem *item = itemSelecionado();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione na lista o protocolo que deseja remover."), true);
        return;
    }
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Deseja realmente remover esta atividade?")) != IServicos::mrYes)
        return;
    // Removes the selected activity by its id, then rereads the list.
    ServicosSprint::RemoveAtividade(Registro(item)->idAtividade);
    MontaAtividades();
}

void TPaginaAtividadesSprint::Move(bool paraCima)
{
    QTreeWidgetItem *item = itemSelecionado();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione na lista a atividade que deseja alterar a ordem."), true);
        return;
    }
    const int linha = lsvAtividades->indexOfTopLevelItem(item);
    const int vizinha = paraCima ? linha - 1 : linha + 1;
    // At the edge of the list the user is told and the row is selected again.
    if (vizinha < 0 || vizinha >= lsvAtividades->topLevelItemCount()) {
        Sessao().MSG_OK(paraCima ? QStringLiteral("Esta atividade já é a primeira da lista.")
                                 : QStringLiteral("Esta atividade já é a última da lista."));
        selecionaLinha(linha);
        return;
    }
    const TproAtividade *esta = Registro(item);
    const TproAtividade *outra = Registro(lsvAtividades->topLevelItem(vizinha));
    // Order swaps stay within one protocol, so a neighbour from another protocol is refused.
    if (!outra || outra->nnProtocolo != esta->nnProtocolo) {
        Sessao().MSG_OK(paraCima ? QStringLiteral("A atividade selecionada já é a primeira deste protocolo")
                                 : QStringLiteral("A atividade selecionada já é a última deste protocolo"),
                        true);
        return;
    }
    // After the swap the list is reread, and the row at the neighbour's index is selected.
    ServicosSprint::TrocaOrdem(esta->idAtividade, outra->idAtividade);
    MontaAtividades();
    selecionaLinha(vizinha);
}

void TPaginaAtividadesSprint::ConcluiAtividade()
{
    QTreeWidgetItem *item = itemSelecionado();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione a atividade na lista."), true);
        return;
    }
    // The static_cast holds, because itemSelecionado returns only rows that Registro accepts.
    auto &r = static_cast<TItemAtividade *>(item)->registro;
    // Every field is sent unchanged except the done flag, which is flipped.
    ServicosSprint::DadosAtividade d;
    d.dsAtividade = r.dsAtividade;
    d.nrOrdem = r.nrOrdem;
    d.flConcluida = !r.flConcluida;
    d.nrPeso = r.nrPeso;
    d.dtPrevisao = r.dtPrevisao;
    // The row shows the new state only once it is stored.
    ServicosSprint::AlteraAtividade(r.idAtividade, r.idProtocoloSprint, d);
    // Only this row is updated; the list is not reread.
    static_cast<TItemAtividade *>(item)->defineConcluida(d.flConcluida);
}

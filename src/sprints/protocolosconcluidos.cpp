/*
 * Lists, for the session user, the protocols returned by ConsultasProtocolo's
 * concluded-or-rejected query, shows the selected one's history below, and lets the user approve,
 * reprove or mark as read. Mostra fills the list before showing the window and can skip it when
 * nothing is listed. Each row keeps the protocol id and the listed solicitation and production
 * statuses in Qt::UserRole of columns 0, 1 and 2. selecaoAlterada enables the buttons from these
 * values, and AlteraComHistorico compares them with the locked table row to detect a concurrent
 * change. Every successful action rebuilds the list.
 */
#include "sprints/protocolosconcluidos.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/linhatabela.h"
#include "data/procedimento.h"
#include "sprints/cadprotocolo.h"
#include "sprints/consultasprotocolo.h"
#include "sprints/entradatexto.h"
#include "sprints/historicoprotocolo.h"
#include "sprints/protocolos.h"
#include "ui/fabrica.h"
#include <QStyle>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Another user changed the protocol after the list was built.
struct ProtocoloAlterado {};

} // namespace

TfrmProtocolosConcluidosOuRejeitados::TfrmProtocolosConcluidosOuRejeitados(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmProtocolosConcluidosOuRejeitados"));
    setWindowTitle(QStringLiteral("Protocolos Concluídos ou Rejeitados"));
    auto *l = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    auto *icone = new QLabel(this);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(40, 40));
    topo->addWidget(icone);
    auto *cabecalho = new QLabel(QStringLiteral("Protocolos Concluídos ou Rejeitados"), this);
    QFont f = cabecalho->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    cabecalho->setFont(f);
    topo->addWidget(cabecalho, 1);
    l->addLayout(topo);
    l->addWidget(new QLabel(QStringLiteral("Você deve \"Aprovar\" ou \"Reprovar\" os protocolos concluídos."), this));
    l->addWidget(new QLabel(QStringLiteral("Você deve \"Marcar como Lido\" os protocolos Rejeitados."), this));
    l->addSpacing(6);
    l->addWidget(new QLabel(
        QStringLiteral("Selecione para ver o histórico ou dê um CLIQUE DUPLO para abrir no Cadastro de Protocolos:"), this));

    lsvProtocolo = new QTreeWidget(this);
    lsvProtocolo->setObjectName(QStringLiteral("lsvProtocolo"));
    lsvProtocolo->setRootIsDecorated(false);
    lsvProtocolo->setUniformRowHeights(true);
    lsvProtocolo->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvProtocolo->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvProtocolo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvProtocolo->setHeaderLabels({QStringLiteral("Numero"), QStringLiteral("Data"), QStringLiteral("Titulo"),
                                   QStringLiteral("Status")});
    // Widths in header order: number, date, title, status.
    const int larguras[] = {70, 115, 400, 100};
    for (int i = 0; i < 4; ++i)
        lsvProtocolo->setColumnWidth(i, larguras[i]);
    l->addWidget(lsvProtocolo, 1);

    l->addWidget(new QLabel(QStringLiteral("Histórico do protocolo selecionado:"), this));
    lsvHistorico = new THistoricoProtocolo(this, 115, 340, 150, 60);
    l->addWidget(lsvHistorico, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnMarcarComoLido = new QPushButton(QStringLiteral("Marcar como Lido"), this);
    btnMarcarComoLido->setObjectName(QStringLiteral("btnMarcarComoLido"));
    btnAprovar = new QPushButton(QStringLiteral("Aprovar"), this);
    btnAprovar->setObjectName(QStringLiteral("btnAprovar"));
    btnReprovar = new QPushButton(QStringLiteral("Reprovar"), this);
    btnReprovar->setObjectName(QStringLiteral("btnReprovar"));
    // All three start disabled; selecaoAlterada enables them for the selected row, including once
    // at the end of every MontaProtocolos.
    for (QPushButton *b : {btnMarcarComoLido, btnAprovar, btnReprovar}) {
        b->setEnabled(false);
        b->setMinimumWidth(120);
        botoes->addWidget(b);
    }
    l->addLayout(botoes);

    connect(lsvProtocolo, &QTreeWidget::itemSelectionChanged, this,
            [this] { protegido([this] { selecaoAlterada(); }); });
    connect(lsvProtocolo, &QTreeWidget::itemDoubleClicked, this,
            [this] { protegido([this] { lsvProtocoloDblClick(); }); });
    connect(btnAprovar, &QPushButton::clicked, this, [this] { protegido([this] { btnAprovarClick(); }); });
    connect(btnReprovar, &QPushButton::clicked, this, [this] { protegido([this] { btnReprovarClick(); }); });
    connect(btnMarcarComoLido, &QPushButton::clicked, this, [this] { protegido([this] { btnMarcarComoLidoClick(); }); });
    resize(760, 560);
}

// Builds the window and its list before anything is shown; if MontaProtocolos throws, the window
// is deleted and the error is rethrown to the caller. With soQuandoHouver and an empty list it
// returns 0 without showing anything; otherwise it returns the row count found when the list was
// built, not after the user's actions.
int TfrmProtocolosConcluidosOuRejeitados::Mostra(QWidget *sobre, bool soQuandoHouver)
{
    auto *janela = new TfrmProtocolosConcluidosOuRejeitados;
    int quantidade = 0;
    try {
        quantidade = janela->MontaProtocolos();
    } catch (...) {
        delete janela;
        throw;
    }
    if (soQuandoHouver && quantidade == 0) {
        delete janela;
        return 0;
    }
    janela->centraliza(sobre);
    Fabrica::mostraModal(janela);
    return quantidade;
}

void TfrmProtocolosConcluidosOuRejeitados::FormShow()
{
    lsvProtocolo->setFocus();
}

// Single selection mode means at most one item; null when none is selected.
QTreeWidgetItem *TfrmProtocolosConcluidosOuRejeitados::selecionado() const
{
    const auto sel = lsvProtocolo->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

// Reads query columns 0 to 6 as id, number, date, title, solicitation status, production status
// and status name; number 42 shows as 000042. Returns the number of rows listed.
int TfrmProtocolosConcluidosOuRejeitados::MontaProtocolos()
{
    TConsulta q;
    ConsultasProtocolo::MontaConcluidosOuRejeitados(q, Sessao().idUsuario);
    q.abre();
    QList<QTreeWidgetItem *> itens;
    while (q.proximo()) {
        auto *item = new QTreeWidgetItem;
        item->setData(0, Qt::UserRole, q.valor(0).toInt());
        item->setText(0, NumeroProtocoloSeisDigitos(q.valor(1).toLongLong()));
        item->setText(1, q.valor(2).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        item->setData(1, Qt::UserRole, q.valor(4).toInt());
        item->setText(2, q.valor(3).toString());
        item->setData(2, Qt::UserRole, q.valor(5).toInt());
        item->setText(3, q.valor(6).toString());
        itens << item;
    }
    {
        // The new items are built first and swapped in with signals blocked, so clearing does not
        // fire itemSelectionChanged against a half-filled list; clear also deletes the old items.
        const QSignalBlocker b(lsvProtocolo);
        lsvProtocolo->clear();
        lsvProtocolo->addTopLevelItems(itens);
    }
    // After the rebuild nothing is selected, so this call disables the three buttons and passes 0
    // to the history.
    selecaoAlterada();
    return itens.size();
}

void TfrmProtocolosConcluidosOuRejeitados::MontaHistorico()
{
    const QTreeWidgetItem *item = selecionado();
    lsvHistorico->monta(item ? item->data(0, Qt::UserRole).toInt() : 0);
}

void TfrmProtocolosConcluidosOuRejeitados::selecaoAlterada()
{
    const QTreeWidgetItem *item = selecionado();
    // Mark as read is enabled only for solicitation status rejected (3); approve and reprove only
    // for production status concluded (6). Example: a row with solicitation 2 and production 6
    // enables Aprovar and Reprovar but not Marcar como Lido.
    btnMarcarComoLido->setEnabled(item && item->data(1, Qt::UserRole).toInt() == StatusProtocolo::SolicitacaoRejeitada);
    const bool concluido = item && item->data(2, Qt::UserRole).toInt() == StatusProtocolo::ProducaoConcluida;
    btnAprovar->setEnabled(concluido);
    btnReprovar->setEnabled(concluido);
    MontaHistorico();
}

// Precondition: a row is selected, since item is used unchecked; callers check this first. Writes
// the new statuses and one history line in one transaction, but only if the protocol still has the
// statuses the row was listed with. Returns true when both writes were confirmed. Returns false
// after a conflict (the list is rebuilt) or after an ErroVelto (the list is kept); any other
// exception leaves the method.
bool TfrmProtocolosConcluidosOuRejeitados::AlteraComHistorico(int producao, int solicitacao, const QString &historico)
{
    const QTreeWidgetItem *item = selecionado();
    const int idProtocolo = item->data(0, Qt::UserRole).toInt();
    const int solicitacaoListada = item->data(1, Qt::UserRole).toInt();
    const int producaoListada = item->data(2, Qt::UserRole).toInt();
    TGeral &s = Sessao();
    // Server time is read once, before the transaction, and stamps the history line.
    const QDateTime agora = s.DataServidor();
    try {
        TTransacao t;
        // The protocol as it stands now, held until the end of the transaction.
        const auto linha = LinhaTabela::le(QStringLiteral("proProtocolo"), {{QStringLiteral("idProtocolo"), idProtocolo}}, true);
        // A missing row or a status changed by another user since the list was built aborts before
        // anything is written; throwing leaves the try without reaching confirma.
        if (!linha || linha->value(QStringLiteral("idstatussolicitacao")).toInt() != solicitacaoListada
            || linha->value(QStringLiteral("idstatusproducao")).toInt() != producaoListada)
            throw ProtocoloAlterado{};
        // The status change and the history line go through the same transaction and are confirmed
        // together only after both succeed.
        TProcedimento status(QStringLiteral("SPUproProtocolo_AlteraStatus"));
        status.param(QStringLiteral("idProtocolo"), QMetaType::Int, idProtocolo)
            .param(QStringLiteral("idStatusSolicitacao"), QMetaType::Int, solicitacao)
            .param(QStringLiteral("idStatusProducao"), QMetaType::Int, producao);
        status.executaGravacao();
        TProcedimento linhaHistorico(QStringLiteral("SPIproHistorico2"));
        linhaHistorico.param(QStringLiteral("idHistorico"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("dtHistorico"), QMetaType::QDateTime, agora)
            .param(QStringLiteral("dsHistorico"), QMetaType::QString, historico)
            .param(QStringLiteral("idUsuario"), QMetaType::Int, s.idUsuario)
            .param(QStringLiteral("idProtocolo"), QMetaType::Int, idProtocolo)
            .param(QStringLiteral("idEquipamento"), QMetaType::Int, QVariant());
        linhaHistorico.executaGravacao();
        t.confirma();
    } catch (const ProtocoloAlterado &) {
        // The number is read from item before MontaProtocolos clears the list, which deletes that
        // item.
        s.MSG_OK(QStringLiteral("O protocolo nº %1 foi alterado por outro usuário depois que a lista foi montada. "
                                "Nada foi gravado; a lista foi atualizada.")
                     .arg(item->text(0)),
                 true);
        MontaProtocolos();
        return false;
    } catch (const ErroVelto &e) {
        // The list is not rebuilt here, so the selection and buttons stay as they were.
        s.MSG_OK(QStringLiteral("ERRO: ") + e.mensagem(), true);
        return false;
    }
    return true;
}

void TfrmProtocolosConcluidosOuRejeitados::btnAprovarClick()
{
    TGeral &s = Sessao();
    const QTreeWidgetItem *item = selecionado();
    if (!item) {
        s.MSG_OK(QStringLiteral("Selecione um protocolo para aprovar."), true);
        lsvProtocolo->setFocus();
        return;
    }
    if (s.MSG_SIM_NAO(QStringLiteral("Deseja aprovar o protocolo?")) != IServicos::mrYes)
        return;
    // numero is copied before the write because the item belongs to the list, which is rebuilt
    // after the success message.
    const QString numero = item->text(0);
    // Approval sets production 5 (approved) and solicitation 4 (finalized).
    if (!AlteraComHistorico(StatusProtocolo::ProducaoAprovada, StatusProtocolo::SolicitacaoFinalizada,
                            QStringLiteral("Protocolo aprovado.")))
        return;
    s.MSG_OK(QStringLiteral("O protocolo nº ") + numero + QStringLiteral(" foi aprovado por você!"));
    MontaProtocolos();
}

void TfrmProtocolosConcluidosOuRejeitados::btnReprovarClick()
{
    TGeral &s = Sessao();
    const QTreeWidgetItem *item = selecionado();
    if (!item) {
        s.MSG_OK(QStringLiteral("Selecione um protocolo para reprovar."), true);
        lsvProtocolo->setFocus();
        return;
    }
    if (s.MSG_SIM_NAO(QStringLiteral("Deseja reprovar o protocolo?")) != IServicos::mrYes)
        return;
    // Cancelling the text prompt aborts before anything is written.
    QString motivo;
    if (!TfrmEntradaTexto::Pede(this, QStringLiteral("Reprovar protocolo"),
                                QStringLiteral("Digite o motivo da sua reprovação: "), motivo))
        return;
    const QString numero = item->text(0);
    // Reproval sends the protocol back to production 1 and solicitation 1, with the reason
    // appended to the fixed history text.
    if (!AlteraComHistorico(StatusProtocolo::ProducaoNova, StatusProtocolo::SolicitacaoAberta,
                            QStringLiteral("Protocolo reprovado. MOTIVO: ") + motivo))
        return;
    s.MSG_OK(QStringLiteral("O protocolo nº ") + numero + QStringLiteral(" foi reprovado por você!"));
    MontaProtocolos();
}

// One procedure call, atomic by itself: no transaction is opened, and a
// failure leaves alone any transaction someone else holds open.
void TfrmProtocolosConcluidosOuRejeitados::btnMarcarComoLidoClick()
{
    TGeral &s = Sessao();
    const QTreeWidgetItem *item = selecionado();
    if (!item) {
        s.MSG_OK(QStringLiteral("Selecione um protocolo rejeitado para Marcar como Lido."), true);
        lsvProtocolo->setFocus();
        return;
    }
    if (s.MSG_SIM_NAO(QStringLiteral("Deseja marcar este protocolo rejeitado como Lido?")) != IServicos::mrYes)
        return;
    // A failure shows the message and keeps the list; success rebuilds it from the query.
    try {
        TProcedimento sp(QStringLiteral("SPUproProtocolo_RejeicaoLida"));
        sp.param(QStringLiteral("idProtocolo"), QMetaType::Int, item->data(0, Qt::UserRole).toInt())
            .param(QStringLiteral("flRejeicaoLida"), QMetaType::Bool, true);
        sp.executaGravacao();
    } catch (const ErroVelto &e) {
        s.MSG_OK(QStringLiteral("ERRO: ") + e.mensagem(), true);
        return;
    }
    MontaProtocolos();
}

// Opens the protocol register in consultation mode on the selected protocol's id; the list is not
// rebuilt afterwards.
void TfrmProtocolosConcluidosOuRejeitados::lsvProtocoloDblClick()
{
    const QTreeWidgetItem *item = selecionado();
    if (!item)
        return;
    auto *cadastro = new TfrmCadProtocolo;
    cadastro->ChaveID = item->data(0, Qt::UserRole).toInt();
    cadastro->Consulta = true;
    cadastro->centraliza(this);
    Fabrica::mostraModal(cadastro);
}

/*
 * Builds a read-only, four-page view of one protocol and also wraps it in a modal window of its
 * own. The panel's constructor only lays out the widgets. The host then sets idProtocolo, and
 * MontaProtocolo, MontaAnexos and MontaHistorico each query by that id or pass it on, so the id
 * must be set before they run. IncluirHistoricoClick writes a new history line through a stored
 * procedure and then reruns MontaHistorico. The window form sets the id in its constructor and
 * loads the pages in FormShow. Its done() holds back a close while the attachment list refuses
 * one, and finishes it with the kept result once fechamentoPronto arrives.
 */
#include "sprints/visualizarprotocolo.h"

#include "data/consulta.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "sprints/listaanexos.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/simples.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
// Every data field on the Protocolo page is made here as a read-only line edit with an object
// name, owned by the page it is parented to.
QLineEdit *campo(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}
} // namespace

TframeVisualizarProtocolo::TframeVisualizarProtocolo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TframeVisualizarProtocolo"));
    pgcProtocolo = new QTabWidget(this);
    pgcProtocolo->setObjectName(QStringLiteral("pgcProtocolo"));
    // Flat buttons of 105 pixels, wider when a caption needs it.
    pgcProtocolo->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 105px; padding: 4px 8px; }"));

    // 1. the request text
    tbsTexto = new QWidget;
    // The request goes in as plain text, exactly as stored. The scroll bar that is always on keeps
    // the text width the same whether or not the text overflows.
    redDsSolicitacao = new QTextEdit(tbsTexto);
    redDsSolicitacao->setObjectName(QStringLiteral("redDsSolicitacao"));
    redDsSolicitacao->setReadOnly(true);
    redDsSolicitacao->setAcceptRichText(false);
    redDsSolicitacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *lt = new QVBoxLayout(tbsTexto);
    lt->setContentsMargins(4, 4, 4, 4);
    lt->addWidget(redDsSolicitacao);

    // 2. the protocol's data
    tbsProtocolo = new QWidget;
    edtNnProtocolo = campo(tbsProtocolo, QStringLiteral("edtNnProtocolo"));
    edtNnProtocolo->setAlignment(Qt::AlignRight);
    edtDtProtocolo = new TDataEdit(tbsProtocolo);
    edtDtProtocolo->setObjectName(QStringLiteral("edtDtProtocolo"));
    edtDtProtocolo->setReadOnly(true);
    edtHhProtocolo = campo(tbsProtocolo, QStringLiteral("edtHhProtocolo"));
    // With this mask an empty hour shows as "__:__". MontaProtocolo writes "HH:mm" text, which
    // fits the mask.
    edtHhProtocolo->setInputMask(QStringLiteral("99:99;_"));
    edtNmStatusSolicitacao = campo(tbsProtocolo, QStringLiteral("edtNmStatusSolicitacao"));
    edtNmSolicitante = campo(tbsProtocolo, QStringLiteral("edtNmSolicitante"));
    edtDsEmail = campo(tbsProtocolo, QStringLiteral("edtDsEmail"));
    edtDsTelefone = campo(tbsProtocolo, QStringLiteral("edtDsTelefone"));
    edtNmFilial = campo(tbsProtocolo, QStringLiteral("edtNmFilial"));
    edtNmDestino = campo(tbsProtocolo, QStringLiteral("edtNmDestino"));
    edtDsAssunto = campo(tbsProtocolo, QStringLiteral("edtDsAssunto"));
    edtDsTitulo = campo(tbsProtocolo, QStringLiteral("edtDsTitulo"));
    // The cast lets the date edit (a QLineEdit here) join the list. The three short fields share
    // one row, and each is capped at 110 pixels.
    for (QLineEdit *e : {edtNnProtocolo, static_cast<QLineEdit *>(edtDtProtocolo), edtHhProtocolo})
        e->setMaximumWidth(110);
    auto *g = new QGridLayout(tbsProtocolo);
    g->setContentsMargins(10, 10, 10, 10);
    g->setHorizontalSpacing(8);
    int linha = 0;
    // Number, date and hour share grid row 0. The number's label sits in column 0 and this box in
    // column 1, and the stretch at the end keeps the fields at the left.
    auto *numeroDataHora = new QHBoxLayout;
    numeroDataHora->setSpacing(8);
    numeroDataHora->addWidget(edtNnProtocolo);
    numeroDataHora->addSpacing(12);
    numeroDataHora->addWidget(Rotulo(QStringLiteral("Data"), edtDtProtocolo, tbsProtocolo));
    numeroDataHora->addWidget(edtDtProtocolo);
    numeroDataHora->addSpacing(12);
    numeroDataHora->addWidget(Rotulo(QStringLiteral("Hora"), edtHhProtocolo, tbsProtocolo));
    numeroDataHora->addWidget(edtHhProtocolo);
    numeroDataHora->addStretch();
    g->addWidget(Rotulo(QStringLiteral("Número"), edtNnProtocolo, tbsProtocolo), linha, 0, Qt::AlignRight);
    // linha++ moves on to row 1, where the first of the eight label and field pairs below goes.
    g->addLayout(numeroDataHora, linha++, 1);
    const QList<QPair<QString, QLineEdit *>> campos{
        {QStringLiteral("Status da Solicitação"), edtNmStatusSolicitacao},
        {QStringLiteral("Solicitante"), edtNmSolicitante},
        {QStringLiteral("E-mail"), edtDsEmail},
        {QStringLiteral("Telefone"), edtDsTelefone},
        {QStringLiteral("Filial"), edtNmFilial},
        {QStringLiteral("Destino"), edtNmDestino},
        {QStringLiteral("Assunto"), edtDsAssunto},
        {QStringLiteral("Título"), edtDsTitulo},
    };
    // Each pair takes the next row, with the label right-aligned in column 0 and the field in
    // column 1. After the loop linha is 9, one past the last field.
    for (const auto &[rotulo, edit] : campos) {
        g->addWidget(Rotulo(rotulo, edit, tbsProtocolo), linha, 0, Qt::AlignRight);
        g->addWidget(edit, linha++, 1);
    }
    // The empty row after the last field takes the spare height, which keeps the fields at the
    // top. Column 1 takes the spare width.
    g->setRowStretch(linha, 1);
    g->setColumnStretch(1, 1);

    // 3. attachments
    tbsAnexos = new QWidget;
    anexos = new TListaAnexosProtocolo(tbsAnexos);
    auto *la = new QVBoxLayout(tbsAnexos);
    la->setContentsMargins(0, 0, 0, 0);
    la->addWidget(anexos);
    // The attachment list's signal is forwarded unchanged, so a host only has to connect to this
    // panel to learn when a held-back close may go ahead.
    connect(anexos, &TListaAnexosProtocolo::fechamentoPronto, this, &TframeVisualizarProtocolo::fechamentoPronto);

    // 4. history
    tbsHistorico = new QWidget;
    btnIncluirHistorico = new QPushButton(QStringLiteral("Incluir Histórico"), tbsHistorico);
    btnIncluirHistorico->setObjectName(QStringLiteral("btnIncluirHistorico"));
    btnIncluirHistorico->setAutoDefault(false);
    lvHistorico = new QTreeWidget(tbsHistorico);
    lvHistorico->setObjectName(QStringLiteral("lvHistorico"));
    lvHistorico->setRootIsDecorated(false);
    lvHistorico->setUniformRowHeights(true);
    lvHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvHistorico->setHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Usuário"), QStringLiteral("Nº Equip")});
    // The last section does not stretch, so the four widths set below hold as given, even when
    // they add up to more than the view.
    lvHistorico->header()->setStretchLastSection(false);
    // The date column takes its whole text ("dd/mm/yyyy hh:nn") when 100 pixels do not.
    const int larguras[] = {qMax(100, fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 16), 500,
                            170, 60};
    // Example: if the font measures the sample date at 120 pixels, the date column gets 136. If it
    // measures 80, the column stays at 100.
    for (int i = 0; i < 4; ++i)
        lvHistorico->header()->resizeSection(i, larguras[i]);
    auto *lh = new QVBoxLayout(tbsHistorico);
    lh->setContentsMargins(6, 6, 6, 6);
    auto *topo = new QHBoxLayout;
    topo->addWidget(btnIncluirHistorico);
    topo->addStretch();
    lh->addLayout(topo);
    lh->addWidget(lvHistorico, 1);
    // The click runs through TfrmSimples::protegido, as the toolbar actions of the record forms
    // do.
    connect(btnIncluirHistorico, &QPushButton::clicked, this,
            [this] { TfrmSimples::protegido([this] { IncluirHistoricoClick(); }); });

    // The order of the tabs sets their indices: index 0 is the request text, which FormShow
    // selects first.
    pgcProtocolo->addTab(tbsTexto, QStringLiteral("Texto do Protocolo"));
    pgcProtocolo->addTab(tbsProtocolo, QStringLiteral("Protocolo"));
    pgcProtocolo->addTab(tbsAnexos, QStringLiteral("Anexos"));
    pgcProtocolo->addTab(tbsHistorico, QStringLiteral("Histórico"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(pgcProtocolo);
}

// Reads the protocol by idProtocolo through inner joins. A protocol that lacks any joined row
// (status, subject, destination, requester or branch) yields no row, and then every field is
// cleared.
void TframeVisualizarProtocolo::MontaProtocolo()
{
    TConsulta q;
    q.add(QStringLiteral("Select P.nnProtocolo, P.dtProtocolo, P.dsTitulo, P.dsEmail, P.dsTelefone, P.dsSolicitacao,"))
        .add(QStringLiteral("       PU.nmPessoa AS nmSolicitante, FL.nmFilial, SS.nmStatusSolicitacao,"))
        .add(QStringLiteral("       SP.nmStatusProducao, AD.idAssunto, AD.idDestino, AD.dsAssunto, D.nmDestino"))
        .add(QStringLiteral("From proProtocolo P, proStatusSolicitacao SS, proStatusProducao SP, proAssuntoDestino AD,"))
        .add(QStringLiteral("     proDestino D, segUsuario U, vwPessoa PU, tbgFilial FL"))
        .add(QStringLiteral("Where P.idStatusProducao = SP.idStatusProducao"))
        .add(QStringLiteral("  and P.idStatusSolicitacao = SS.idStatusSolicitacao"))
        .add(QStringLiteral("  and P.idAssunto = AD.idAssunto and AD.idDestino = D.idDestino"))
        .add(QStringLiteral("  and P.idSolicitante = U.idPessoa and U.idPessoa = PU.idPessoa"))
        .add(QStringLiteral("  and FL.idFilial = P.idFilial"))
        .add(QStringLiteral("  and P.idProtocolo = :idProtocolo"))
        .bind(QStringLiteral("idProtocolo"), idProtocolo);
    q.abre();
    // Only the first row is used. When there is none, achou is false and the texto lambda gives
    // empty strings, which clears whatever an earlier protocol left in the fields.
    const bool achou = q.proximo();
    auto texto = [&](const char *coluna) { return achou ? q.valor(QString::fromLatin1(coluna)).toString().trimmed() : QString(); };
    // A null number shows as empty rather than as 0. Otherwise the integer is written without
    // formatting, so 1234 shows as "1234".
    edtNnProtocolo->setText(achou && !q.valor(QStringLiteral("nnProtocolo")).isNull()
                                ? QString::number(q.valor(QStringLiteral("nnProtocolo")).toInt())
                                : QString());
    // Date and hour both come from the one dtProtocolo value. A missing or invalid value clears
    // both, so the two never disagree.
    const QDateTime dt = achou ? q.valor(QStringLiteral("dtProtocolo")).toDateTime() : QDateTime();
    if (dt.isValid()) {
        edtDtProtocolo->defineData(dt.date());
        // Example: a time of 14:05:30 shows as "14:05", which fits the hour mask.
        edtHhProtocolo->setText(dt.toString(QStringLiteral("HH:mm")));
    } else {
        edtDtProtocolo->clear();
        edtHhProtocolo->clear();
    }
    edtNmStatusSolicitacao->setText(texto("nmStatusSolicitacao"));
    edtNmSolicitante->setText(texto("nmSolicitante"));
    edtDsEmail->setText(texto("dsEmail"));
    edtDsTelefone->setText(texto("dsTelefone"));
    edtNmFilial->setText(texto("nmFilial"));
    edtNmDestino->setText(texto("nmDestino"));
    edtDsAssunto->setText(texto("dsAssunto"));
    edtDsTitulo->setText(texto("dsTitulo"));
    redDsSolicitacao->setPlainText(texto("dsSolicitacao"));
    // QLineEdit::setText leaves the cursor at the end, so a long value would show its tail. Moving
    // the cursor to position 0 shows the start instead.
    for (QLineEdit *e : {edtNmStatusSolicitacao, edtNmSolicitante, edtDsEmail, edtDsTelefone, edtNmFilial,
                         edtNmDestino, edtDsAssunto, edtDsTitulo})
        e->setCursorPosition(0);
}

// The id is handed on before the list loads, because the list reads by the id it was given.
void TframeVisualizarProtocolo::MontaAnexos()
{
    anexos->defineProtocolo(idProtocolo);
    anexos->MontaAnexos();
}

// The equipment is left-joined, so a history line with no equipment still appears, with
// idEquipamento 0 from ISNULL and an empty "Nº Equip" column. The user joins are inner, so a line
// whose user has no person row is left out. Rows come in date order.
void TframeVisualizarProtocolo::MontaHistorico()
{
    TConsulta q;
    q.add(QStringLiteral("Select H.idHistorico, H.dtHistorico, H.dsHistorico, H.idUsuario, P.nmPessoa AS nmUsuario,"))
        .add(QStringLiteral("       ISNULL(E.idEquipamento, 0) AS idEquipamento, E.nnTombamentoOvrin"))
        .add(QStringLiteral("From ProHistorico H"))
        .add(QStringLiteral("Left Join proEquipamento E on E.idEquipamento = H.idEquipamento"))
        .add(QStringLiteral("Inner Join segUSuario U on U.idPessoa = H.idUsuario"))
        .add(QStringLiteral("Inner Join vwPessoa P on P.idPessoa = U.idPessoa"))
        .add(QStringLiteral("Where H.idProtocolo = :idProtocolo"))
        .add(QStringLiteral("Order by H.dtHistorico"))
        .bind(QStringLiteral("idProtocolo"), idProtocolo);
    q.abre();
    // The list is cleared only after the query opens, so a query that throws leaves the previous
    // list in place.
    lvHistorico->clear();
    while (q.proximo()) {
        // A null tag number gives an empty column instead of whatever text a null value would
        // convert to.
        const QString tombo = q.valor(QStringLiteral("nnTombamentoOvrin")).isNull()
            ? QString()
            : q.valor(QStringLiteral("nnTombamentoOvrin")).toString().trimmed();
        auto *item = new QTreeWidgetItem(
            lvHistorico, {q.valor(QStringLiteral("dtHistorico")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                          q.valor(QStringLiteral("dsHistorico")).toString(),
                          q.valor(QStringLiteral("nmUsuario")).toString().trimmed(), tombo});
        // Each id rides as UserRole data on the column it belongs to: the history id on column 0,
        // the user's id on column 2 and the equipment's id (0 when none) on column 3.
        item->setData(0, Qt::UserRole, q.valor(QStringLiteral("idHistorico")));
        item->setData(2, Qt::UserRole, q.valor(QStringLiteral("idUsuario")));
        item->setData(3, Qt::UserRole, q.valor(QStringLiteral("idEquipamento")));
    }
}

// Asks for one line of text and stores it with the server's time and the session's user through
// SPIproHistoricoStatus. It then reloads the list, so the new line appears in its place by date.
void TframeVisualizarProtocolo::IncluirHistoricoClick()
{
    QInputDialog dlg(this);
    dlg.setObjectName(QStringLiteral("dlgIncluirHistorico"));
    dlg.setWindowTitle(QStringLiteral("Incluir Historico"));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setLabelText(QStringLiteral("Digite o texto do histórico:"));
    dlg.setTextValue(QString());
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    // The procedure keeps 250 characters: the box takes no more.
    if (auto *edit = dlg.findChild<QLineEdit *>())
        edit->setMaxLength(TamanhoMaximoHistorico);
    // Cancelling, or closing the box, writes nothing.
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString texto = dlg.textValue().left(TamanhoMaximoHistorico);
    if (texto.isNull())
        texto = QStringLiteral(""); // an empty line, not a missing one
    TGeral &s = Sessao();
    TProcedimento sp(QStringLiteral("SPIproHistoricoStatus"));
    // idHistorico goes in empty and is declared in-out. The value it comes back with is not read,
    // since MontaHistorico reloads every line.
    sp.param(QStringLiteral("idHistorico"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("dtHistorico"), QMetaType::QDateTime, s.DataServidor())
        .param(QStringLiteral("dsHistorico"), QMetaType::QString, texto)
        .param(QStringLiteral("idUsuario"), QMetaType::Int, s.idUsuario)
        .param(QStringLiteral("idProtocolo"), QMetaType::Int, idProtocolo);
    sp.executaGravacao();
    MontaHistorico();
}

// The panel closes on the attachment list's terms alone.
bool TframeVisualizarProtocolo::podeFechar()
{
    return anexos->podeFechar();
}

// ---------------------------------------------------------------------------
// the viewer in a window of its own

TfrmVisualizaProtocolo::TfrmVisualizaProtocolo(int idProtocolo, const QString &titulo, QWidget *parent)
    : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmVisualizaProtocolo"));
    setWindowTitle(titulo);
    // No maximise hint is given, and with the fixed size set below the user cannot resize the
    // window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    frameVisualizarProtocolo1 = new TframeVisualizarProtocolo(this);
    frameVisualizarProtocolo1->setObjectName(QStringLiteral("frameVisualizarProtocolo1"));
    // The id is set before the window is shown, so the loading calls in FormShow already have it.
    frameVisualizarProtocolo1->idProtocolo = idProtocolo;
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(frameVisualizarProtocolo1);
    setFixedSize(735, 450);
    // The connection is queued, so the held-back done() runs after the attachment list's signal
    // has returned, using the result kept by the refused close.
    connect(frameVisualizarProtocolo1, &TframeVisualizarProtocolo::fechamentoPronto, this,
            [this] { done(m_resultadoPendente); }, Qt::QueuedConnection);
}

void TfrmVisualizaProtocolo::FormShow()
{
    // The first page is selected, then the three loads run in the order the panel expects, each
    // time FormShow runs.
    frameVisualizarProtocolo1->pgcProtocolo->setCurrentIndex(0);
    frameVisualizarProtocolo1->MontaProtocolo();
    frameVisualizarProtocolo1->MontaAnexos();
    frameVisualizarProtocolo1->MontaHistorico();
}

void TfrmVisualizaProtocolo::done(int resultado)
{
    // An attachment transfer must end (or be cancelled) before the window goes.
    if (!frameVisualizarProtocolo1->podeFechar()) {
        // Example: closing with Rejected while a transfer runs stores Rejected and returns. When
        // fechamentoPronto follows, done(Rejected) is called again, and this time it passes.
        m_resultadoPendente = resultado;
        return;
    }
    TfrmSimples::done(resultado);
}

void TfrmVisualizaProtocolo::Mostra(QWidget *sobre, int idProtocolo, const QString &titulo)
{
    // The window is parented to sobre and centred before Fabrica::mostraModal shows it.
    auto *janela = new TfrmVisualizaProtocolo(idProtocolo, titulo, sobre);
    janela->centraliza();
    Fabrica::mostraModal(janela);
}

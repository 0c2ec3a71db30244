/*
 * Dialog that edits one protocol's entry in a sprint (responsible, priority, forecast, progress,
 * delivery date, observations and production status) and manages that entry's activities. FormShow
 * restores the saved size, and carrega reads the row through m_lida and fills the fields and
 * lists; the embedded viewer then loads the protocol's text, attachments and history. Each
 * activity button writes at once, in its own transaction, through escreve, which recalculates
 * progress and reloads the list. OK validates the fields and sends alteracao together with m_lida,
 * and a conflict may reload the row. done waits until the viewer allows closing, then stores the
 * window size in the ini file.
 */
#include "sprints/editarprotocolonosprint.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "sprints/editaatividadeprotocolo.h"
#include "sprints/servicossprint.h"
#include "sprints/visualizarprotocolo.h"
#include "ui/conflito.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/pecasformulario.h"
#include "ui/simples.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The ini section and default size used to restore and store the window size.
const QString SecaoTamanho = QStringLiteral("Editar Protocolo");
constexpr int LarguraPadrao = 770;
constexpr int AlturaPadrao = 700;
// The observations memo is cut to this many characters.
constexpr int TamanhoObservacoes = 1000;

QString dataTexto(const QDateTime &d)
{
    // Blank for an invalid date, so an activity with no forecast shows an empty cell.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

TfrmEditarProtocoloNoSprint::TfrmEditarProtocoloNoSprint(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEditarProtocoloNoSprint"));
    setWindowTitle(QStringLiteral("Editar Protocolo do Sprint"));
    montaTela();
    // The default size; FormShow then applies the size saved in the ini file.
    resize(LarguraPadrao, AlturaPadrao);
}

TfrmEditarProtocoloNoSprint::~TfrmEditarProtocoloNoSprint() = default;

// Builds the window from top to bottom: the title line, the protocol viewer, the sprint group, the
// activity group with its progress bar, and the footer with progress, delivery date, status and
// the buttons.
void TfrmEditarProtocoloNoSprint::montaTela()
{
    auto *raiz = new QVBoxLayout(this);

    edtTitulo = new QLineEdit(this);
    edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    edtTitulo->setReadOnly(true);
    edtTitulo->setFrame(false);
    {
        // The title is read-only bold blue text on the window colour, so it reads as a heading
        // rather than an input.
        QPalette p = edtTitulo->palette();
        p.setColor(QPalette::Text, QColor(0, 0, 255));
        p.setColor(QPalette::Base, palette().color(QPalette::Window));
        edtTitulo->setPalette(p);
        QFont f = edtTitulo->font();
        f.setBold(true);
        edtTitulo->setFont(f);
    }
    raiz->addWidget(edtTitulo);

    // The protocol itself: text, data, attachments and history of idProtocolo.
    frameVisualizarProtocolo1 = new TframeVisualizarProtocolo(this);
    frameVisualizarProtocolo1->setObjectName(QStringLiteral("frameVisualizarProtocolo1"));
    frameVisualizarProtocolo1->setMinimumHeight(180);
    raiz->addWidget(frameVisualizarProtocolo1, 3);
    // Queued, so done runs again from the event loop once the viewer signals, using the result
    // stored when the first close was deferred.
    connect(frameVisualizarProtocolo1, &TframeVisualizarProtocolo::fechamentoPronto, this,
            [this] { done(m_resultadoPendente); }, Qt::QueuedConnection);

    grpProtocoloSprint = new QGroupBox(QStringLiteral("Protocolo no Sprint"), this);
    grpProtocoloSprint->setObjectName(QStringLiteral("grpProtocoloSprint"));
    auto *g = new QGridLayout(grpProtocoloSprint);
    cmbResponsavel = new QComboBox(grpProtocoloSprint);
    cmbResponsavel->setObjectName(QStringLiteral("cmbResponsavel"));
    cmbResponsavel->setMinimumWidth(260);
    edtNrPrioridade = new QSpinBox(grpProtocoloSprint);
    edtNrPrioridade->setObjectName(QStringLiteral("edtNrPrioridade"));
    edtNrPrioridade->setRange(0, 999999);
    edtDtPrevisao = new TDataEdit(grpProtocoloSprint);
    edtDtPrevisao->setObjectName(QStringLiteral("edtDtPrevisao"));
    lblUsuarioInseriu = new QLabel(grpProtocoloSprint);
    lblUsuarioInseriu->setObjectName(QStringLiteral("lblUsuarioInseriu"));
    {
        QFont f = lblUsuarioInseriu->font();
        f.setBold(true);
        lblUsuarioInseriu->setFont(f);
    }
    mmoDsObservacoes = new QPlainTextEdit(grpProtocoloSprint);
    mmoDsObservacoes->setObjectName(QStringLiteral("mmoDsObservacoes"));
    mmoDsObservacoes->setMaximumHeight(60);
    // The column holds 1000 characters: the memo stops there.
    connect(mmoDsObservacoes, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mmoDsObservacoes->toPlainText();
        if (t.size() > TamanhoObservacoes) {
            // The blocker keeps setPlainText from re-entering this handler. For example, pasting
            // up to 1200 characters keeps the first 1000 and puts the cursor at the end.
            const QSignalBlocker b(mmoDsObservacoes);
            mmoDsObservacoes->setPlainText(t.left(TamanhoObservacoes));
            mmoDsObservacoes->moveCursor(QTextCursor::End);
        }
    });
    g->addWidget(Rotulo(QStringLiteral("Responsável"), cmbResponsavel, grpProtocoloSprint), 0, 0);
    g->addWidget(Rotulo(QStringLiteral("Prioridade"), edtNrPrioridade, grpProtocoloSprint), 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Dt. Previsão"), edtDtPrevisao, grpProtocoloSprint), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Usuário que inseriu o protocolo no Sprint"), grpProtocoloSprint), 0, 3);
    g->addWidget(cmbResponsavel, 1, 0);
    g->addWidget(edtNrPrioridade, 1, 1);
    g->addWidget(edtDtPrevisao, 1, 2);
    g->addWidget(lblUsuarioInseriu, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Observações"), mmoDsObservacoes, grpProtocoloSprint), 2, 0);
    g->addWidget(mmoDsObservacoes, 3, 0, 1, 4);
    g->setColumnStretch(3, 1);
    raiz->addWidget(grpProtocoloSprint);

    grpAtividades = new QGroupBox(QStringLiteral("Atividades"), this);
    grpAtividades->setObjectName(QStringLiteral("grpAtividades"));
    auto *va = new QVBoxLayout(grpAtividades);
    auto *nota = new QLabel(QStringLiteral("OBS: as ações na lista de Atividades são efetivadas independente de "
                                           "clicar em \"OK\""),
                            grpAtividades);
    nota->setObjectName(QStringLiteral("lblObs"));
    nota->setStyleSheet(QStringLiteral("color: #C00000;"));
    va->addWidget(nota);
    auto *botoes = new QHBoxLayout;
    btnAdicionar = Botao(QStringLiteral("Adicionar"), QStringLiteral("btnAdicionar"), grpAtividades);
    btnEditar = Botao(QStringLiteral("Editar"), QStringLiteral("btnEditar"), grpAtividades);
    btnRemover = Botao(QStringLiteral("Remover"), QStringLiteral("btnRemover"), grpAtividades);
    btnAcima = Botao(QString(), QStringLiteral("btnAcima"), grpAtividades);
    btnAcima->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btnAcima->setToolTip(QStringLiteral("Mover para cima"));
    btnAbaixo = Botao(QString(), QStringLiteral("btnAbaixo"), grpAtividades);
    btnAbaixo->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnAbaixo->setToolTip(QStringLiteral("Mover para baixo"));
    btnConcluida = Botao(QStringLiteral("Concluida"), QStringLiteral("btnConcluida"), grpAtividades);
    btnNaoConcluida = Botao(QStringLiteral("Não Concluída"), QStringLiteral("btnNaoConcluida"), grpAtividades);
    for (QPushButton *b : {btnAdicionar, btnEditar, btnRemover, btnAcima, btnAbaixo, btnConcluida, btnNaoConcluida})
        botoes->addWidget(b);
    botoes->addStretch();
    va->addLayout(botoes);
    auto *listaLinha = new QHBoxLayout;
    pgbProgresso = new QProgressBar(grpAtividades);
    pgbProgresso->setObjectName(QStringLiteral("pgbProgresso"));
    pgbProgresso->setOrientation(Qt::Vertical);
    pgbProgresso->setRange(0, 100);
    pgbProgresso->setTextVisible(false);
    pgbProgresso->setFixedWidth(18);
    pgbProgresso->setStyleSheet(QStringLiteral("QProgressBar { background: #A6CAF0; border: 1px solid #7F9DB9; }"
                                               "QProgressBar::chunk { background: #0080FF; }"));
    // The rows are top-level items in the same order as m_atividades, and atividadeSelecionada
    // relies on that order.
    lsvAtividades = new QTreeWidget(grpAtividades);
    lsvAtividades->setObjectName(QStringLiteral("lsvAtividades"));
    lsvAtividades->setRootIsDecorated(false);
    lsvAtividades->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvAtividades->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvAtividades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvAtividades->setHeaderLabels({QStringLiteral("Atividade"), QStringLiteral("Peso"), QStringLiteral("Previsão")});
    lsvAtividades->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lsvAtividades->setColumnWidth(0, 480);
    lsvAtividades->setColumnWidth(1, 60);
    lsvAtividades->setColumnWidth(2, 90);
    lsvAtividades->installEventFilter(this);
    listaLinha->addWidget(pgbProgresso);
    // The list takes the spare width, and the progress bar keeps its fixed 18 pixels.
    listaLinha->addWidget(lsvAtividades, 1);
    va->addLayout(listaLinha, 1);
    raiz->addWidget(grpAtividades, 2);

    auto *rodape = new QHBoxLayout;
    edtNrProgresso = new QSpinBox(this);
    edtNrProgresso->setObjectName(QStringLiteral("edtNrProgresso"));
    edtNrProgresso->setRange(0, 100);
    edtDtEntrega = new TDataEdit(this);
    edtDtEntrega->setObjectName(QStringLiteral("edtDtEntrega"));
    cmbStatusProducao = new QComboBox(this);
    cmbStatusProducao->setObjectName(QStringLiteral("cmbStatusProducao"));
    cmbStatusProducao->setMinimumWidth(200);
    cmbStatusProducao->view()->setMinimumWidth(300);
    btnOK = Botao(QStringLiteral("OK"), QStringLiteral("btnOK"), this);
    btnCancelar = Botao(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), this);
    rodape->addWidget(Rotulo(QStringLiteral("Progresso (%)"), edtNrProgresso, this));
    rodape->addWidget(edtNrProgresso);
    rodape->addWidget(Rotulo(QStringLiteral("Dt. Entrega"), edtDtEntrega, this));
    rodape->addWidget(edtDtEntrega);
    rodape->addWidget(Rotulo(QStringLiteral("Status da Produção"), cmbStatusProducao, this));
    rodape->addWidget(cmbStatusProducao);
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btnCancelar);
    raiz->addLayout(rodape);

    // The vertical bar mirrors the progress spin box, including values that escreve sets.
    connect(edtNrProgresso, &QSpinBox::valueChanged, pgbProgresso, &QProgressBar::setValue);
    connect(btnOK, &QPushButton::clicked, this, [this] { protegido([this] { btnOKClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { protegido([this] { Adicionar(); }); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { protegido([this] { Editar(); }); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { protegido([this] { Remover(); }); });
    connect(btnAcima, &QPushButton::clicked, this, [this] { protegido([this] { Move(true); }); });
    connect(btnAbaixo, &QPushButton::clicked, this, [this] { protegido([this] { Move(false); }); });
    connect(btnConcluida, &QPushButton::clicked, this, [this] { protegido([this] { MarcaConcluida(true); }); });
    connect(btnNaoConcluida, &QPushButton::clicked, this, [this] { protegido([this] { MarcaConcluida(false); }); });
    // Double-clicking a row toggles its done flag.
    connect(lsvAtividades, &QTreeWidget::itemDoubleClicked, this, [this] {
        protegido([this] {
            if (const TproAtividade *a = atividadeSelecionada())
                MarcaConcluida(!a->flConcluida);
        });
    });
}

// ---------------------------------------------------------------------------
// showing

void TfrmEditarProtocoloNoSprint::FormShow()
{
    TArquivoIni &ini = *Sessao().Ini;
    // A missing or non-numeric value reads as 0, which falls back to the default size.
    const int largura = ini.valor(SecaoTamanho, QStringLiteral("Width"), QString::number(LarguraPadrao)).toInt();
    const int altura = ini.valor(SecaoTamanho, QStringLiteral("Height"), QString::number(AlturaPadrao)).toInt();
    resize(largura > 0 ? largura : LarguraPadrao, altura > 0 ? altura : AlturaPadrao);
    protegido([this] {
        // If the row is gone, carrega has already warned the user and nothing else is loaded.
        if (!carrega())
            return;
        montaTitulo();
        // The viewer needs idProtocolo set before its Monta calls, and it starts on its first
        // page.
        frameVisualizarProtocolo1->idProtocolo = idProtocolo;
        frameVisualizarProtocolo1->pgcProtocolo->setCurrentIndex(0);
        frameVisualizarProtocolo1->MontaProtocolo();
        frameVisualizarProtocolo1->MontaAnexos();
        frameVisualizarProtocolo1->MontaHistorico();
        // Only users allowed CodigoAlteraResponsavel may change the responsible and the priority;
        // for others both stay disabled.
        const bool pode = Sessao().Permitido(CodigoAlteraResponsavel);
        cmbResponsavel->setEnabled(pode);
        edtNrPrioridade->setEnabled(pode);
    });
}

bool TfrmEditarProtocoloNoSprint::carrega()
{
    // guarda reads the row and keeps it in m_lida, which AlteraProtocoloSprint later receives for
    // its conflict check. A false result means the row no longer exists.
    if (!m_lida.guarda(QStringLiteral("proProtocoloSprint"),
                       {{QStringLiteral("idProtocoloSprint"), idProtocoloSprint}})) {
        AvisaRegistroExcluido();
        return false;
    }
    const QVariantMap linha = m_lida.linha();
    // Column names are looked up in lower case, the form the row's keys are read with here.
    auto campo = [&linha](const char *coluna) { return linha.value(QString::fromLatin1(coluna).toLower()); };
    idProtocolo = campo("idProtocolo").toInt();
    idUsuarioResponsavel = campo("idUsuarioResponsavel").toInt();
    idDepartamento = campo("idDepartamento").toInt();
    edtNrPrioridade->setValue(campo("nrPrioridade").toInt());
    edtNrProgresso->setValue(campo("nrProgresso").toInt());
    edtDtPrevisao->defineValor(campo("dtPrevisao"));
    edtDtEntrega->defineValor(campo("dtEntrega"));
    mmoDsObservacoes->setPlainText(campo("dsObservacoes").toString());

    // The protocol's production status and who placed it in the sprint.
    TConsulta q;
    const QString inseriu =
        DM()->dialeto().concat({QStringLiteral("UI.nmLogin"), QStringLiteral("' - '"), QStringLiteral("PI.nmPessoa")});
    // The inserter's id comes from the row read above and is bound into the Left Join condition;
    // the protocol is found by idProtocolo.
    q.add(QStringLiteral("Select P.idStatusProducao, ") + inseriu + QStringLiteral(" AS nmUsuarioInseriu"))
        .add(QStringLiteral("From proProtocolo P WITH (NOLOCK)"))
        .add(QStringLiteral("     Left Join segUsuario UI WITH (NOLOCK) On UI.idPessoa = :idUsuarioInseriu"))
        .add(QStringLiteral("     Left Join tbgPessoa PI WITH (NOLOCK) On PI.idPessoa = UI.idPessoa"))
        .add(QStringLiteral("Where P.idProtocolo = :idProtocolo"))
        .bind(QStringLiteral("idUsuarioInseriu"), campo("idUsuarioInseriu"))
        .bind(QStringLiteral("idProtocolo"), idProtocolo);
    q.abre();
    const bool achou = q.proximo();
    // With no protocol row, the status is 0 and the inserter label is blank.
    idStatusProducao = achou ? q.valor(0).toInt() : 0;
    lblUsuarioInseriu->setText(achou ? q.valor(1).toString() : QString());
    q.fecha();

    // These run after idUsuarioResponsavel and idStatusProducao are set, because they preselect
    // from those values.
    montaResponsavel();
    montaStatusProducao();
    MontaAtividades();
    return true;
}

void TfrmEditarProtocoloNoSprint::done(int resultado)
{
    // An attachment transfer of the viewer must end (or be cancelled) first;
    // the viewer says when the window may close.
    if (!frameVisualizarProtocolo1->podeFechar()) {
        m_resultadoPendente = resultado;
        return;
    }
    TArquivoIni &ini = *Sessao().Ini;
    // The second defineValor comes first in the ||, so it always runs even when the width has
    // already changed. grava runs only when either value changed.
    bool mudou = ini.defineValor(SecaoTamanho, QStringLiteral("Width"), QString::number(width()));
    mudou = ini.defineValor(SecaoTamanho, QStringLiteral("Height"), QString::number(height())) || mudou;
    if (mudou)
        ini.grava();
    TfrmSimples::done(resultado);
}

void TfrmEditarProtocoloNoSprint::montaTitulo()
{
    TConsulta q;
    q.add(QStringLiteral("Select PR.nnProtocolo, PR.dsTitulo, P.nmPessoa"))
        .add(QStringLiteral("From proProtocolo PR WITH (NOLOCK)"))
        .add(QStringLiteral("     Inner Join tbgPessoa P WITH (NOLOCK) On P.idPessoa = PR.idSolicitante"))
        .add(QStringLiteral("Where PR.idProtocolo = :id"))
        .bind(QStringLiteral("id"), idProtocolo);
    q.abre();
    if (!q.proximo()) {
        edtTitulo->clear();
        return;
    }
    // Reads as "Nº <number>  -  <title>  (<requester>)".
    edtTitulo->setText(QStringLiteral("Nº ") + NumeroProtocolo(q.valor(0).toLongLong()) + QStringLiteral("  -  ") + q.valor(1).toString()
                       + QStringLiteral("  (") + q.valor(2).toString() + QStringLiteral(")"));
    // Shows the start of a long title rather than its end.
    edtTitulo->setCursorPosition(0);
}

void TfrmEditarProtocoloNoSprint::montaResponsavel()
{
    TConsulta q;
    q.add(QStringLiteral("Select Distinct U.idPessoa AS idUsuario, P.nmPessoa AS nmUsuario"))
        .add(QStringLiteral("From segUsuario U WITH (NOLOCK)"))
        .add(QStringLiteral("     Inner Join tbgPessoa P WITH (NOLOCK) On P.idPessoa = U.idPessoa"))
        .add(QStringLiteral("     Left Join dbFolha..vwCarreira C WITH (NOLOCK) On C.idFuncionario = U.idFuncionarioKadro"))
        .add(QStringLiteral("Where U.dtInativo Is Null and C.dtFim Is Null"))
        .add(QStringLiteral("Order by nmUsuario"));
    Sessao().MontaCbb(QStringLiteral("-- Selecione um Responsável --"), QStringLiteral("idUsuario"),
                      QStringLiteral("nmUsuario"), cmbResponsavel, q);
    // Preselects the current responsible. With none set, or one no longer in the list, index 0 is
    // used: the "-- Selecione um Responsável --" entry passed to MontaCbb.
    const int i = idUsuarioResponsavel > 0 ? TGeral::CbbIndiceDoObjeto(cmbResponsavel, idUsuarioResponsavel) : -1;
    cmbResponsavel->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmEditarProtocoloNoSprint::montaStatusProducao()
{
    TConsulta q;
    q.add(QStringLiteral("Select idStatusProducao, nmStatusProducao, idStatusSolicitacao"))
        .add(QStringLiteral("From proStatusProducao WITH (NOLOCK) Order by cdOrdem, idStatusProducao"));
    q.abre();
    // Keeps the combo's signals quiet while it is refilled.
    const QSignalBlocker b(cmbStatusProducao);
    m_status.clear();
    cmbStatusProducao->clear();
    // Stays 0 when the protocol's current status is not in the table, so the first status is
    // shown.
    int escolhido = 0;
    while (q.proximo()) {
        TStatusProducao s;
        s.idStatusProducao = q.valor(0).toInt();
        s.nmStatusProducao = q.valor(1).toString().trimmed();
        s.idStatusSolicitacao = q.valor(2).toInt();
        if (s.idStatusProducao == idStatusProducao)
            escolhido = m_status.size();
        // m_status runs parallel to the combo items, so a combo index is also an m_status index.
        m_status << s;
        cmbStatusProducao->addItem(s.nmStatusProducao, s.idStatusProducao);
    }
    cmbStatusProducao->setCurrentIndex(m_status.isEmpty() ? -1 : escolhido);
}

void TfrmEditarProtocoloNoSprint::MontaAtividades()
{
    TConsulta q;
    q.add(QStringLiteral("Select A.idAtividade, A.idProtocoloSprint, A.nrOrdem, A.dsAtividade, A.flConcluida,"))
        .add(QStringLiteral("       A.nrPeso, A.dtPrevisao"))
        .add(QStringLiteral("From proAtividade A WITH (NOLOCK)"))
        .add(QStringLiteral("Where A.idProtocoloSprint = :id"))
        .add(QStringLiteral("Order by A.nrOrdem, A.idProtocoloSprint, A.idAtividade"))
        .bind(QStringLiteral("id"), idProtocoloSprint);
    q.abre();
    // The list and m_atividades are rebuilt together, so their indices keep matching. Any pointer
    // into m_atividades taken before this call no longer points to a listed row.
    m_atividades.clear();
    lsvAtividades->clear();
    const QIcon feita = style()->standardIcon(QStyle::SP_DialogApplyButton);
    QList<QTreeWidgetItem *> itens;
    while (q.proximo()) {
        TproAtividade a;
        a.idAtividade = q.valor(0).toInt();
        a.idProtocoloSprint = q.valor(1).toInt();
        a.nrOrdem = q.valor(2).toInt();
        a.dsAtividade = q.valor(3).toString();
        a.flConcluida = q.valor(4).toBool();
        a.nrPeso = q.valor(5).toInt();
        a.dtPrevisao = q.valor(6).toDateTime();
        auto *item = new QTreeWidgetItem({a.dsAtividade, QString::number(a.nrPeso), dataTexto(a.dtPrevisao)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (a.flConcluida)
            item->setIcon(0, feita);
        itens << item;
        m_atividades << a;
    }
    lsvAtividades->addTopLevelItems(itens);
}

void TfrmEditarProtocoloNoSprint::AtualizaPrevisao()
{
    const QDateTime d = ServicosSprint::UltimaPrevisao(idProtocoloSprint);
    // Only a valid date overwrites the forecast field; otherwise the field keeps its text.
    if (d.isValid())
        edtDtPrevisao->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

// ---------------------------------------------------------------------------
// the activity list

const TproAtividade *TfrmEditarProtocoloNoSprint::atividadeSelecionada() const
{
    QTreeWidgetItem *item = lsvAtividades->currentItem();
    // A current item that is not selected counts as no selection.
    if (!item || !item->isSelected())
        return nullptr;
    const int i = lsvAtividades->indexOfTopLevelItem(item);
    // The row index maps directly into m_atividades.
    return i >= 0 && i < m_atividades.size() ? &m_atividades[i] : nullptr;
}

void TfrmEditarProtocoloNoSprint::selecionaLinha(int linha)
{
    SelecionaLinha(lsvAtividades, lsvAtividades->topLevelItem(linha));
}

void TfrmEditarProtocoloNoSprint::escreve(const std::function<void()> &escrita, bool previsao)
{
    std::optional<int> progresso;
    {
        // The write and the progress recalculation share one transaction; confirma is reached only
        // if both return normally.
        TTransacao t;
        escrita();
        progresso = ServicosSprint::RecalculaProgresso(idProtocoloSprint);
        // This progress is the editor's own write, not another user's.
        if (progresso)
            m_lida.incorpora({QStringLiteral("nrProgresso")});
        t.confirma();
    }
    // Reloads after the block, so the list shows the state just committed.
    MontaAtividades();
    // With no activity left there is nothing to derive: the progress stays.
    if (progresso)
        edtNrProgresso->setValue(*progresso);
    // Only adding and editing pass previsao, since those can change an activity's forecast.
    if (previsao)
        AtualizaPrevisao();
}

void TfrmEditarProtocoloNoSprint::Adicionar()
{
    // The order follows the protocol's last activity; a new one is not done.
    auto lido = TfrmEditaAtividadeProtocolo::Edita({}, true, true, this);
    if (!lido)
        return;
    // Forced to false, whatever the dialog held.
    lido->flConcluida = false;
    escreve([this, &lido] { ServicosSprint::IncluiAtividade(idProtocoloSprint, *lido); }, true);
}

void TfrmEditarProtocoloNoSprint::Editar()
{
    const TproAtividade *a = atividadeSelecionada();
    if (!a) {
        Sessao().MSG_OK(QStringLiteral("Selecione na lista a atividade que deseja alterar."), true);
        return;
    }
    // A copy, because escreve rebuilds m_atividades; the id and order are kept independent of that
    // rebuild.
    const TproAtividade atual = *a;
    // The row keeps its order (the arrows change it).
    auto lido = TfrmEditaAtividadeProtocolo::Edita(TfrmEditaAtividadeProtocolo::DaAtividade(atual), true, false, this);
    if (!lido)
        return;
    // The typed order is ignored and the stored order is written back.
    lido->nrOrdem = atual.nrOrdem;
    escreve([this, &lido, &atual] { ServicosSprint::AlteraAtividade(atual.idAtividade, idProtocoloSprint, *lido); },
            true);
}

void TfrmEditarProtocoloNoSprint::Remover()
{
    const TproAtividade *a = atividadeSelecionada();
    if (!a) {
        Sessao().MSG_OK(QStringLiteral("Selecione na lista a atividade que deseja remover."), true);
        return;
    }
    // The id is taken before the confirmation box is shown.
    const int id = a->idAtividade;
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Deseja realmente remover esta atividade do protocolo?")) != IServicos::mrYes)
        return;
    escreve([id] { ServicosSprint::RemoveAtividade(id); }, false);
}

// Called by both buttons (true and false) and by the double-click, which passes the opposite of
// the row's current flag.
void TfrmEditarProtocoloNoSprint::MarcaConcluida(bool concluida)
{
    const TproAtividade *a = atividadeSelecionada();
    if (!a) {
        Sessao().MSG_OK(QStringLiteral("Selecione a atividade na lista."), true);
        return;
    }
    // The row is remembered so it can be selected again after escreve rebuilds the list.
    const int linha = lsvAtividades->indexOfTopLevelItem(lsvAtividades->currentItem());
    const TproAtividade atual = *a;
    // Every other field is written back as listed; only the done flag changes.
    ServicosSprint::DadosAtividade d;
    d.dsAtividade = atual.dsAtividade;
    d.nrPeso = atual.nrPeso;
    d.dtPrevisao = atual.dtPrevisao;
    d.nrOrdem = atual.nrOrdem;
    d.flConcluida = concluida;
    escreve([this, &atual, &d] { ServicosSprint::AlteraAtividade(atual.idAtividade, idProtocoloSprint, d); }, false);
    selecionaLinha(linha);
}

void TfrmEditarProtocoloNoSprint::Move(bool paraCima)
{
    const TproAtividade *a = atividadeSelecionada();
    if (!a) {
        Sessao().MSG_OK(QStringLiteral("Selecione na lista a atividade que deseja alterar a ordem."), true);
        return;
    }
    const int linha = lsvAtividades->indexOfTopLevelItem(lsvAtividades->currentItem());
    // On row 0, "up" gives -1, and on the last row, "down" gives the row count; both are refused
    // with a message and the row stays selected.
    const int vizinha = paraCima ? linha - 1 : linha + 1;
    if (vizinha < 0 || vizinha >= m_atividades.size()) {
        Sessao().MSG_OK(paraCima ? QStringLiteral("Esta atividade já é a primeira da lista.")
                                 : QStringLiteral("Esta atividade já é a última da lista."));
        selecionaLinha(linha);
        return;
    }
    // Swaps the two rows' orders directly, outside escreve, so there is no transaction and no
    // progress recalculation here. After the reload, the moved activity is selected at its new
    // position.
    ServicosSprint::TrocaOrdem(m_atividades[linha].idAtividade, m_atividades[vizinha].idAtividade);
    MontaAtividades();
    selecionaLinha(vizinha);
}

void TfrmEditarProtocoloNoSprint::keyPressEvent(QKeyEvent *e)
{
    // Delete while the list has focus removes the selected activity after confirmation.
    if (e->key() == Qt::Key_Delete && lsvAtividades->hasFocus()) {
        protegido([this] { Remover(); });
        return;
    }
    TfrmSimples::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// OK

int TfrmEditarProtocoloNoSprint::ResponsavelEscolhido() const
{
    // A negative key from the combo becomes 0.
    return qMax(0, TGeral::CbbChave(cmbResponsavel));
}

int TfrmEditarProtocoloNoSprint::StatusEscolhido() const
{
    const int i = cmbStatusProducao->currentIndex();
    // Indexes m_status, which runs parallel to the combo; an index out of range gives 0.
    return i >= 0 && i < m_status.size() ? m_status[i].idStatusProducao : 0;
}

QString TfrmEditarProtocoloNoSprint::NomeStatusEscolhido() const
{
    const int i = cmbStatusProducao->currentIndex();
    return i >= 0 && i < m_status.size() ? m_status[i].nmStatusProducao : QString();
}

// Checks stop at the first failure, showing a message and focusing the field concerned; the dialog
// stays open.
void TfrmEditarProtocoloNoSprint::btnOKClick()
{
    TGeral &s = Sessao();
    if (edtNrProgresso->value() < 0 || edtNrProgresso->value() > 100) {
        s.MSG_OK(QStringLiteral("O progresso deve ser entre 0 e 100."), true);
        edtNrProgresso->setFocus();
        return;
    }
    // Index 0 is the placeholder entry, so it counts as no responsible chosen.
    if (cmbResponsavel->currentIndex() <= 0) {
        s.MSG_OK(QStringLiteral("Selecione o responsável."), true);
        cmbResponsavel->setFocus();
        return;
    }
    // The first status (the lowest order) counts as no choice.
    if (cmbStatusProducao->currentIndex() <= 0) {
        s.MSG_OK(QStringLiteral("Selecione o Status."), true);
        cmbStatusProducao->setFocus();
        return;
    }
    // Blank dates pass; only typed text that is not a valid date stops OK.
    for (auto [edt, nome] : {std::pair<TDataEdit *, const char *>{edtDtPrevisao, "previsão"}, {edtDtEntrega, "entrega"}}) {
        if (!edt->dataValida()) {
            s.MSG_OK(QStringLiteral("A data de %1 digitada é inválida.").arg(QString::fromUtf8(nome)), true);
            edt->setFocus();
            return;
        }
    }
    try {
        // m_lida carries the row as carrega read it, for the service's conflict check.
        ServicosSprint::AlteraProtocoloSprint(alteracao(), &m_lida);
    } catch (const ErroConflito &c) {
        // When AvisaConflito returns true, the row is read into the fields again; either way the
        // dialog stays open.
        if (AvisaConflito(c))
            carrega();
        return;
    }
    accept();
}

ServicosSprint::AlteracaoProtocoloSprint TfrmEditarProtocoloNoSprint::alteracao() const
{
    ServicosSprint::AlteracaoProtocoloSprint a;
    a.idProtocoloSprint = idProtocoloSprint;
    // 0 when no responsible is chosen.
    a.idUsuarioResponsavel = ResponsavelEscolhido();
    a.nrPrioridade = edtNrPrioridade->value();
    a.nrProgresso = edtNrProgresso->value();
    // OK lets only blank or valid dates through.
    a.dtPrevisao = edtDtPrevisao->valor().toDateTime();
    a.dtEntrega = edtDtEntrega->valor().toDateTime();
    a.dsObservacoes = mmoDsObservacoes->toPlainText();
    // The production status is written together with the other fields.
    a.idStatusProducao = StatusEscolhido();
    return a;
}

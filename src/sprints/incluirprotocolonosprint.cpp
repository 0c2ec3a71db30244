/*
 * Dialog that chooses protocols to add to a sprint, with a department and a responsible. FormShow
 * restores the size, fills the filter combos in dependency order and starts MontaProtocolos().
 * MontaProtocolos() keeps its query open in m_leitura and adds rows in timed slices. The first
 * slice runs at once; fatia() runs further slices through queued calls, and leRestante() or the DM
 * callback reads the rest at once. encerraLeitura() ends the read at the end of the rows, on
 * failure, on a new search and on close. escolha() gathers the ticked rows' keys and the two
 * Definições keys, and Escolhe()/Inclui() pass them to ServicosSprint::AdicionaProtocolos.
 */
#include "sprints/incluirprotocolonosprint.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "sprints/consultasescolha.h"
#include "sprints/consultassprint.h"
#include "sprints/protocolos.h"
#include "sprints/visualizarprotocolo.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

// The ini section under which FormShow reads and done writes the dialog's Width and Height.
const QString TfrmIncluirProtocoloNoSprint::SecaoConfig = QStringLiteral("Cadastro de Sprint - Tela de Adicionar");

namespace {

// A list row: owns its protocol's record and its current-sprint count.
class TItemEscolha : public QTreeWidgetItem {
public:
    // The record covers only the fields set in leProtocolos; the protocol date is shown but not
    // kept.
    TItemEscolha(const QStringList &textos, const TproProtocolo &r, int qt)
        : QTreeWidgetItem(textos), registro(r), qtSprint(qt)
    {
    }
    TproProtocolo registro;
    // How many current sprints hold the protocol, as given by the query's qtSprint column. A value
    // of 1 or more paints the row blue and matches the legend text.
    int qtSprint = 0;

    // A protocol in a current sprint is written in blue on every column.
    QVariant data(int coluna, int papel) const override
    {
        // Only the foreground role is overridden, and the same blue brush is returned for every
        // column of a flagged row.
        if (papel == Qt::ForegroundRole && qtSprint >= 1)
            return QBrush(QColor(0x00, 0x00, 0xFF));
        return QTreeWidgetItem::data(coluna, papel);
    }
};

// The day of a date column as dd/mm/yyyy, from the driver's value (the
// embedded engine's text or a date), without building a local date-time:
// the list may hold tens of thousands of rows.
QString diaMesAno(const QVariant &bruto)
{
    // A text value is cut to its first ten characters, the date part of an ISO date or date-time,
    // and parsed as an ISO date. Any other type goes through QVariant::toDate.
    const QDate d = bruto.typeId() == QMetaType::QString
                        ? QDate::fromString(QStringView(*static_cast<const QString *>(bruto.constData())).left(10),
                                            Qt::ISODate)
                        : bruto.toDate();
    // Years outside 1000..9999 give an empty cell, so the year always has exactly four digits and
    // the fixed ten-character buffer is always filled.
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return {};
    const int dia = d.day(), mes = d.month(), ano = d.year();
    // Each part is split into digits by integer division. Day 7 becomes '0','7', and the year's
    // four digits come from /1000, /100%10, /10%10 and %10.
    const char16_t texto[10] = {char16_t(u'0' + dia / 10), char16_t(u'0' + dia % 10), u'/',
                                char16_t(u'0' + mes / 10), char16_t(u'0' + mes % 10), u'/',
                                char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10),
                                char16_t(u'0' + ano / 10 % 10), char16_t(u'0' + ano % 10)};
    // The char16_t array has the same layout as QChar, which lets QString copy the ten units
    // directly.
    return QString(reinterpret_cast<const QChar *>(texto), 10);
}

QComboBox *combo(const QString &nome, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setMaxVisibleItems(20);
    // With the minimum contents length and this policy, the combo's width comes from 22 characters
    // rather than its longest entry.
    c->setMinimumContentsLength(22);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

void selecionaChave(QComboBox *c, int chave)
{
    // When the key is not listed, the index is negative and the current entry is kept.
    const int i = TGeral::CbbIndiceDoObjeto(c, chave);
    if (i >= 0)
        c->setCurrentIndex(i);
}

int chave(const QComboBox *c)
{
    // The placeholder or an unset combo counts as 0, the key the queries read as "all".
    return qMax(0, TGeral::CbbChave(c));
}

} // namespace

TfrmIncluirProtocoloNoSprint::TfrmIncluirProtocoloNoSprint(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmIncluirProtocoloNoSprint"));
    setWindowTitle(QStringLiteral("Incluir Protocolo no Sprint"));
    // The same minimums later serve as the floor for the stored size in FormShow.
    setMinimumSize(LarguraMinima, AlturaMinima);
    montaTela();
}

TfrmIncluirProtocoloNoSprint::~TfrmIncluirProtocoloNoSprint()
{
    // A read still in progress is closed, and this dialog is removed from DM, before the widget
    // goes away.
    encerraLeitura();
}

void TfrmIncluirProtocoloNoSprint::montaTela()
{
    auto *raiz = new QVBoxLayout(this);

    auto *grpFiltros = new QGroupBox(QStringLiteral("Filtros para listar os protocolos"), this);
    auto *g = new QGridLayout(grpFiltros);
    chbNaoEstaoEmSprint = new QCheckBox(QStringLiteral("Protocolos que não estão em algum sprint"), grpFiltros);
    chbNaoEstaoEmSprint->setObjectName(QStringLiteral("chbNaoEstaoEmSprint"));
    chbNaoEstaoEmSprint->setChecked(true);
    edtDtInicio = new TDataEdit(grpFiltros);
    edtDtInicio->setObjectName(QStringLiteral("edtDtInicio"));
    edtDtFim = new TDataEdit(grpFiltros);
    edtDtFim->setObjectName(QStringLiteral("edtDtFim"));
    cmbDestino = combo(QStringLiteral("cmbDestino"), grpFiltros);
    cmbAssunto = combo(QStringLiteral("cmbAssunto"), grpFiltros);
    cmbFilial = combo(QStringLiteral("cmbFilial"), grpFiltros);
    cmbStatusSolicitacao = combo(QStringLiteral("cmbStatusSolicitacao"), grpFiltros);
    cmbStatusProducao = combo(QStringLiteral("cmbStatusProducao"), grpFiltros);
    cmbSolicitante = combo(QStringLiteral("cmbSolicitante"), grpFiltros);
    edtDsTitulo = new QLineEdit(grpFiltros);
    edtDsTitulo->setObjectName(QStringLiteral("edtDsTitulo"));
    edtNnProtocolo = new QSpinBox(grpFiltros);
    edtNnProtocolo->setObjectName(QStringLiteral("edtNnProtocolo"));
    // 0 is the spin box's lowest value, and filtro passes it on as nnProtocolo like any other
    // value.
    edtNnProtocolo->setRange(0, 999999999);
    edtNnProtocolo->setButtonSymbols(QAbstractSpinBox::NoButtons);
    btnAtualizarLista = new QPushButton(QStringLiteral("Atualizar lista"), grpFiltros);
    btnAtualizarLista->setObjectName(QStringLiteral("btnAtualizarLista"));

    // Field row n puts its label in grid row 2n and its widget in row 2n+1. For example, campo(3,
    // 2) uses rows 6 and 7, beside the title label (row 6) and its edit (row 7).
    auto campo = [&](int linha, int coluna, const QString &texto, QWidget *w) {
        g->addWidget(Rotulo(texto, w, grpFiltros), linha * 2, coluna);
        g->addWidget(w, linha * 2 + 1, coluna);
    };
    g->addWidget(chbNaoEstaoEmSprint, 0, 0, 1, 2);
    campo(1, 0, QStringLiteral("Data de Início"), edtDtInicio);
    campo(1, 1, QStringLiteral("Data de Fim"), edtDtFim);
    campo(1, 2, QStringLiteral("Destino"), cmbDestino);
    campo(1, 3, QStringLiteral("Assunto"), cmbAssunto);
    campo(2, 0, QStringLiteral("Filial do protocolo"), cmbFilial);
    campo(2, 1, QStringLiteral("Status da Solicitação"), cmbStatusSolicitacao);
    campo(2, 2, QStringLiteral("Status da Produção"), cmbStatusProducao);
    campo(2, 3, QStringLiteral("Solicitante"), cmbSolicitante);
    g->addWidget(Rotulo(QStringLiteral("Título"), edtDsTitulo, grpFiltros), 6, 0);
    g->addWidget(edtDsTitulo, 7, 0, 1, 2);
    campo(3, 2, QStringLiteral("Número"), edtNnProtocolo);
    g->addWidget(btnAtualizarLista, 7, 3, Qt::AlignRight);
    raiz->addWidget(grpFiltros);

    auto *grpLista = new QGroupBox(QStringLiteral("Marque os protocolos a incluir"), this);
    auto *vl = new QVBoxLayout(grpLista);
    lsvProtocolos = new QTreeWidget(grpLista);
    lsvProtocolos->setObjectName(QStringLiteral("lsvProtocolos"));
    lsvProtocolos->setRootIsDecorated(false);
    lsvProtocolos->setUniformRowHeights(true);
    lsvProtocolos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvProtocolos->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvProtocolos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvProtocolos->setHeaderLabels({QStringLiteral("Nº Protocolo"), QStringLiteral("Dt. Protocolo"), QStringLiteral("Título"),
                                    QStringLiteral("Solicitante"), QStringLiteral("Filial"), QStringLiteral("Empresa"),
                                    QStringLiteral("Status da Solicitação"), QStringLiteral("Status da Produção")});
    const int larguras[] = {100, 90, 260, 160, 120, 120, 140, 140};
    for (int i = 0; i < 8; ++i)
        lsvProtocolos->setColumnWidth(i, larguras[i]);
    vl->addWidget(lsvProtocolos, 1);
    auto *rodape = new QHBoxLayout;
    chbMarcarTodos = new QCheckBox(QStringLiteral("Marcar todos"), grpLista);
    chbMarcarTodos->setObjectName(QStringLiteral("chbMarcarTodos"));
    rodape->addWidget(chbMarcarTodos);
    rodape->addSpacing(20);
    rodape->addWidget(new QLabel(QStringLiteral("LEGENDA: "), grpLista));
    auto *azul = new QLabel(QStringLiteral("Texto em azul: O protocolo está em um sprint"), grpLista);
    azul->setStyleSheet(QStringLiteral("color: #0000FF"));
    rodape->addWidget(azul);
    rodape->addStretch(1);
    vl->addLayout(rodape);
    rodape = new QHBoxLayout;
    auto *dica = new QLabel(QStringLiteral("Clique duplo para visualizar o protocolo"), grpLista);
    dica->setStyleSheet(QStringLiteral("color: #FF0000"));
    rodape->addWidget(dica);
    rodape->addStretch(1);
    lblQuantidade = new QLabel(QStringLiteral("Quantidade: 0"), grpLista);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    rodape->addWidget(lblQuantidade);
    vl->addLayout(rodape);
    raiz->addWidget(grpLista, 1);

    auto *grpDef = new QGroupBox(QStringLiteral("Definições"), this);
    auto *hd = new QHBoxLayout(grpDef);
    cmbFiltroDepartamento = combo(QStringLiteral("cmbFiltroDepartamento"), grpDef);
    cmbResponsavel = combo(QStringLiteral("cmbResponsavel"), grpDef);
    hd->addWidget(Rotulo(QStringLiteral("Departamento"), cmbFiltroDepartamento, grpDef));
    hd->addWidget(cmbFiltroDepartamento, 1);
    hd->addWidget(Rotulo(QStringLiteral("Responsável"), cmbResponsavel, grpDef));
    hd->addWidget(cmbResponsavel, 1);
    btnOK = new QPushButton(QStringLiteral("OK"), grpDef);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), grpDef);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    hd->addWidget(btnOK);
    hd->addWidget(btnCancelar);
    raiz->addWidget(grpDef);

    // Each dependent combo is rebuilt from its parent's current key: Assunto from Destino, Status
    // da Produção from Status da Solicitação, and Responsável from Departamento.
    connect(cmbDestino, &QComboBox::currentIndexChanged, this, [this] { protegido([this] { MontaAssunto(); }); });
    connect(cmbStatusSolicitacao, &QComboBox::currentIndexChanged, this,
            [this] { protegido([this] { MontaStatusProducao(); }); });
    connect(cmbFiltroDepartamento, &QComboBox::currentIndexChanged, this,
            [this] { protegido([this] { MontaResponsavel(); }); });
    // The list is rebuilt only on this button; changing a filter does not reload it.
    connect(btnAtualizarLista, &QPushButton::clicked, this, [this] { protegido([this] { MontaProtocolos(); }); });
    connect(chbMarcarTodos, &QCheckBox::toggled, this, [this](bool marcar) {
        if (marcar)
            protegido([this] { leRestante(); });
        for (int i = 0; i < lsvProtocolos->topLevelItemCount(); ++i)
            lsvProtocolos->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
    });
    connect(lsvProtocolos, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { protegido([this, item] { visualiza(item); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { protegido([this] { btnOKClick(); }); });
    // Cancel closes the dialog with QDialog::Rejected.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { fechaJanela(QDialog::Rejected); });
}

// ---------------------------------------------------------------------------
// showing

void TfrmIncluirProtocoloNoSprint::FormShow()
{
    // The stored size is applied only when a session has an ini object. A missing or non-numeric
    // value gives 0, which qMax raises to the minimum.
    TArquivoIni *ini = SessaoAtual() ? Sessao().Ini.get() : nullptr;
    if (ini) {
        const int l = ini->valor(SecaoConfig, QStringLiteral("Width")).toInt();
        const int a = ini->valor(SecaoConfig, QStringLiteral("Height")).toInt();
        resize(qMax(LarguraMinima, l), qMax(AlturaMinima, a));
    }
    TGeral &s = Sessao();
    TConsulta q;
    ConsultasEscolha::MontaDestinos(q);
    s.MontaCbb(QStringLiteral("-- Todos os Destinos --"), QStringLiteral("idDestino"), QStringLiteral("nmDestino"),
               cmbDestino, q);
    {
        // The preset is made with signals blocked, so MontaAssunto runs once, explicitly, after it
        // rather than also through the signal.
        const QSignalBlocker b(cmbDestino);
        selecionaChave(cmbDestino, 1);
    }
    MontaAssunto();
    ConsultasEscolha::MontaFiliais(q);
    s.MontaCbb(QStringLiteral("-- Todos as Filiais --"), QStringLiteral("idFilial"), QStringLiteral("nmFilial"), cmbFilial, q);
    ConsultasEscolha::MontaStatusSolicitacao(q);
    s.MontaCbb(QStringLiteral("-- Todos os Status --"), QStringLiteral("idStatusSolicitacao"),
               QStringLiteral("nmStatusSolicitacao"), cmbStatusSolicitacao, q);
    {
        // Same pattern: the status preset does not fire the signal, and MontaStatusProducao is
        // called once afterwards.
        const QSignalBlocker b(cmbStatusSolicitacao);
        selecionaChave(cmbStatusSolicitacao, StatusProtocolo::SolicitacaoAberta);
    }
    MontaStatusProducao();
    ConsultasEscolha::MontaSolicitantes(q);
    s.MontaCbb(QStringLiteral("-- Todos os Solicitantes --"), QStringLiteral("idPessoa"), QStringLiteral("nmPessoa"),
               cmbSolicitante, q);
    ConsultasSprint::MontaDepartamentos(q);
    s.MontaCbb(QStringLiteral("-- Todos os Departamentos --"), QStringLiteral("idUnidadeFilial"),
               QStringLiteral("dsUnidade"), cmbFiltroDepartamento, q);
    // The responsible list reads the department combo, so it is filled after that combo.
    MontaResponsavel();
    // The protocol list comes last, because filtro reads every combo filled above.
    MontaProtocolos();
}

void TfrmIncluirProtocoloNoSprint::done(int resultado)
{
    if (SessaoAtual() && Sessao().Ini) {
        TArquivoIni &ini = *Sessao().Ini;
        // Both values are always written. The `|| mudou` order makes sure the second defineValor
        // is evaluated even when the first already reported a change.
        bool mudou = ini.defineValor(SecaoConfig, QStringLiteral("Width"), QString::number(width()));
        mudou = ini.defineValor(SecaoConfig, QStringLiteral("Height"), QString::number(height())) || mudou;
        // A size that cannot be kept is no reason to lose the choice.
        if (mudou)
            ini.grava();
    }
    // The open read is closed before the base class closes the dialog, so no queued slice or DM
    // callback keeps reading into a closing window.
    encerraLeitura();
    TfrmSimples::done(resultado);
}

void TfrmIncluirProtocoloNoSprint::MontaAssunto()
{
    const int destino = chave(cmbDestino);
    // Without a destination no query is run, and the combo holds only the placeholder with key 0.
    if (destino <= 0) {
        const QSignalBlocker b(cmbAssunto);
        cmbAssunto->clear();
        cmbAssunto->addItem(QStringLiteral("-- Todos os Assuntos --"), 0);
        return;
    }
    TConsulta q;
    ConsultasEscolha::MontaAssuntos(q, destino);
    Sessao().MontaCbb(QStringLiteral("-- Todos os Assuntos --"), QStringLiteral("idAssunto"), QStringLiteral("dsAssunto"),
                      cmbAssunto, q);
}

void TfrmIncluirProtocoloNoSprint::MontaStatusProducao()
{
    TConsulta q;
    // The production statuses depend on the chosen request status, and key 0 is passed for the
    // placeholder.
    ConsultasEscolha::MontaStatusProducao(q, chave(cmbStatusSolicitacao));
    Sessao().MontaCbb(QStringLiteral("-- Todos os Status --"), QStringLiteral("idStatusProducao"),
                      QStringLiteral("nmStatusProducao"), cmbStatusProducao, q);
}

void TfrmIncluirProtocoloNoSprint::MontaResponsavel()
{
    TConsulta q;
    ConsultasSprint::MontaResponsaveis(q, chave(cmbFiltroDepartamento));
    Sessao().MontaCbb(QStringLiteral("-- Selecione o Responsável --"), QStringLiteral("idUsuario"),
                      QStringLiteral("nmUsuario"), cmbResponsavel, q);
}

bool TfrmIncluirProtocoloNoSprint::filtro(ConsultasEscolha::FiltroEscolha &f) const
{
    const std::pair<TDataEdit *, QString> datas[] = {{edtDtInicio, QStringLiteral("Data de Início")},
                                                     {edtDtFim, QStringLiteral("Data de Fim")}};
    // A date field that is neither empty nor a complete valid date stops the search, shows a
    // message and takes focus. An empty field is allowed.
    for (const auto &[edt, nome] : datas) {
        if (!edt->vazia() && !edt->dataValida()) {
            Sessao().MSG_OK(QStringLiteral("A %1 não é uma data completa. Digite o dia, o mês e o ano (dd/mm/aaaa) "
                                           "ou deixe o campo em branco.")
                                .arg(nome),
                            true);
            edt->setFocus();
            return false;
        }
    }
    // The dates are copied only after both have passed that check.
    f.inicio = edtDtInicio->data();
    f.fim = edtDtFim->data();
    f.idDestino = chave(cmbDestino);
    f.idAssunto = chave(cmbAssunto);
    f.idFilial = chave(cmbFilial);
    f.idStatusSolicitacao = chave(cmbStatusSolicitacao);
    f.idStatusProducao = chave(cmbStatusProducao);
    f.idSolicitante = chave(cmbSolicitante);
    f.titulo = edtDsTitulo->text().trimmed();
    f.nnProtocolo = edtNnProtocolo->value();
    // The checkbox starts ticked, so a default search passes foraDeSprint as true.
    f.foraDeSprint = chbNaoEstaoEmSprint->isChecked();
    return true;
}

void TfrmIncluirProtocoloNoSprint::MontaProtocolos()
{
    ConsultasEscolha::FiltroEscolha f;
    // An invalid filter returns before encerraLeitura, so the current rows and any read still in
    // progress are left as they were.
    if (!filtro(f))
        return;
    // Any earlier read is closed first, so only one query is ever held in m_leitura.
    encerraLeitura();
    auto q = std::make_unique<TConsulta>();
    // The session's current date is passed to the query along with the filter.
    ConsultasEscolha::MontaProtocolos(*q, f, Sessao().agora().date());
    Sessao().SalvaTextoSQL(*q, QStringLiteral("IncluirProtocoloNoSprint_MontaProtocolos.sql"));
    q->abre();
    const QSqlRecord reg = q->registro();
    auto col = [&reg](const char *nome) { return reg.indexOf(QString::fromLatin1(nome)); };
    // The column indexes are looked up by name once per query and reused for every slice.
    m_col = {col("idProtocolo"),         col("nnProtocolo"),      col("dtProtocolo"),         col("dsTitulo"),
             col("nmSolicitante"),       col("nmFilial"),         col("nmFantasia"),          col("idStatusSolicitacao"),
             col("nmStatusSolicitacao"), col("idStatusProducao"), col("nmStatusProducao"),    col("qtSprint")};
    // The query must be in m_leitura before leProtocolos, which reads through that pointer.
    m_leitura = std::move(q);
    lsvProtocolos->clear();
    // The first slice runs at once, bounded by m_tempoPrimeira, so some rows show before the
    // dialog returns to the event loop.
    leProtocolos(m_tempoPrimeira);
    // When the first slice reached the end, the read is already closed and nothing is scheduled.
    if (!lendo())
        return;
    // The connection may be needed (on the server) before the rest is read.
    // A failure there is told here and keeps the rows read: it is no failure
    // of the statement that needed the connection.
    if (DM())
        DM()->registraLeitura(this, [this](bool ateOFim) {
            if (ateOFim)
                protegido([this] { leProtocolos(-1); });
            else
                encerraLeitura();
        });
    // The flag keeps at most one fatia call queued at a time.
    if (!m_fatiaAgendada) {
        m_fatiaAgendada = true;
        // The queued call lets the event loop run between slices, so the dialog stays responsive
        // while rows arrive.
        QMetaObject::invokeMethod(this, &TfrmIncluirProtocoloNoSprint::fatia, Qt::QueuedConnection);
    }
}

bool TfrmIncluirProtocoloNoSprint::lendo() const
{
    return m_leitura != nullptr;
}

void TfrmIncluirProtocoloNoSprint::leRestante()
{
    if (lendo())
        leProtocolos(-1);
}

void TfrmIncluirProtocoloNoSprint::fatia()
{
    // The flag is cleared first, so this call may queue the next slice.
    m_fatiaAgendada = false;
    if (!lendo())
        return;
    // Each later slice is bounded by m_tempoFatia. A failure is handled inside protegido, and
    // leProtocolos has already closed the read by then.
    protegido([this] { leProtocolos(m_tempoFatia); });
    // A further slice is queued only while rows remain and none is queued yet.
    if (lendo() && !m_fatiaAgendada) {
        m_fatiaAgendada = true;
        QMetaObject::invokeMethod(this, &TfrmIncluirProtocoloNoSprint::fatia, Qt::QueuedConnection);
    }
}

void TfrmIncluirProtocoloNoSprint::leProtocolos(int ms)
{
    // The caller must make sure a read is open; every caller checks lendo() or has just set
    // m_leitura.
    TConsulta &q = *m_leitura;
    QElapsedTimer relogio;
    relogio.start();
    // The record holds what the chooser's callers read (no protocol date).
    QList<QTreeWidgetItem *> itens;
    // fim becomes true only when proximo reports no more rows, not when the time runs out.
    bool fim = false;
    try {
        for (;;) {
            if (!q.proximo()) {
                fim = true;
                break;
            }
            TproProtocolo r;
            r.idProtocolo = q.valor(m_col.id).toInt();
            r.nnProtocolo = q.valor(m_col.nn).toInt();
            r.dsTitulo = q.valor(m_col.tit).toString();
            r.nmSolicitante = q.valor(m_col.nmSol).toString();
            r.idStatusSolicitacao = q.valor(m_col.ss).toInt();
            r.nmStatusSolicitacao = q.valor(m_col.nmSs).toString();
            r.idStatusProducao = q.valor(m_col.sp).toInt();
            r.nmStatusProducao = q.valor(m_col.nmSp).toString();
            auto *item = new TItemEscolha({NumeroProtocolo(r.nnProtocolo), diaMesAno(q.valorBruto(m_col.dt)), r.dsTitulo,
                                           r.nmSolicitante, q.valor(m_col.fil).toString(), q.valor(m_col.emp).toString(),
                                           r.nmStatusSolicitacao, r.nmStatusProducao},
                                          r, q.valor(m_col.qt).toInt());
            item->setCheckState(0, Qt::Unchecked);
            itens << item;
            // The clock is read every few rows (a row that passes the filters
            // may come after many that do not).
            if (ms >= 0 && itens.size() % 8 == 0 && relogio.elapsed() >= ms)
                break;
        }
    } catch (...) {
        // The new items are not yet in the list, so they are deleted here. The rows from earlier
        // slices stay, the read is closed, the count is shown without "..." and the error is
        // rethrown.
        qDeleteAll(itens);
        encerraLeitura();
        mostraQuantidade();
        throw;
    }
    if (!itens.isEmpty()) {
        // Updates are turned off while the batch is added, so the view repaints once per slice.
        lsvProtocolos->setUpdatesEnabled(false);
        lsvProtocolos->addTopLevelItems(itens);
        lsvProtocolos->setUpdatesEnabled(true);
    }
    // The read is closed only after the last batch is added, so mostraQuantidade below already
    // shows the final count without "...".
    if (fim)
        encerraLeitura();
    mostraQuantidade();
}

void TfrmIncluirProtocoloNoSprint::encerraLeitura()
{
    // Calling this again, or with no read open, does nothing.
    if (!m_leitura)
        return;
    m_leitura->fecha();
    // Resetting the pointer is what lendo() checks, so queued fatia calls and leRestante then do
    // nothing.
    m_leitura.reset();
    if (DM())
        DM()->removeLeitura(this);
}

void TfrmIncluirProtocoloNoSprint::mostraQuantidade()
{
    // The trailing "..." means more rows may still arrive.
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + QString::number(lsvProtocolos->topLevelItemCount())
                           + (lendo() ? QStringLiteral("...") : QString()));
}

const TproProtocolo *TfrmIncluirProtocoloNoSprint::Registro(const QTreeWidgetItem *item)
{
    const auto *i = dynamic_cast<const TItemEscolha *>(item);
    // The pointer refers into the row, so it is valid only while the list keeps that row.
    return i ? &i->registro : nullptr;
}

int TfrmIncluirProtocoloNoSprint::QtSprint(const QTreeWidgetItem *item)
{
    const auto *i = dynamic_cast<const TItemEscolha *>(item);
    // Rows of any other item type, or a null item, count as in no sprint.
    return i ? i->qtSprint : 0;
}

TfrmIncluirProtocoloNoSprint::Escolha TfrmIncluirProtocoloNoSprint::escolha() const
{
    Escolha e;
    for (int i = 0; i < lsvProtocolos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvProtocolos->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            if (const TproProtocolo *r = Registro(item))
                e.idsProtocolo << r->idProtocolo;
    }
    // The placeholder gives 0 for the responsible, and btnOKClick accepts that.
    e.idUsuarioResponsavel = chave(cmbResponsavel);
    e.idDepartamento = chave(cmbFiltroDepartamento);
    return e;
}

void TfrmIncluirProtocoloNoSprint::btnOKClick()
{
    const Escolha e = escolha();
    // Checks run in order: first at least one ticked protocol, then a department; the responsible
    // is not required.
    if (e.idsProtocolo.isEmpty()) {
        Sessao().MSG_OK(QStringLiteral("Marque pelo menos um protocolo na lista"), true);
        return;
    }
    if (e.idDepartamento <= 0) {
        Sessao().MSG_OK(QStringLiteral("Selecione o departamento."), true);
        cmbFiltroDepartamento->setFocus();
        return;
    }
    fechaJanela(QDialog::Accepted);
}

void TfrmIncluirProtocoloNoSprint::visualiza(QTreeWidgetItem *item)
{
    const TproProtocolo *r = Registro(item);
    if (!r)
        return;
    // The title is built from the row's number, title and requester, so the viewer needs no extra
    // query for it.
    const QString titulo = QStringLiteral("Protocolo Nº ") + NumeroProtocolo(r->nnProtocolo) + QStringLiteral("  -  ")
                           + r->dsTitulo + QStringLiteral("   (") + r->nmSolicitante + QLatin1Char(')');
    TfrmVisualizaProtocolo::Mostra(this, r->idProtocolo, titulo);
}

// ---------------------------------------------------------------------------
// entry points

std::optional<TfrmIncluirProtocoloNoSprint::Escolha> TfrmIncluirProtocoloNoSprint::Escolhe(QWidget *sobre)
{
    // The dialog is created on the heap and run modally through Fabrica::mostraModal.
    auto *dlg = new TfrmIncluirProtocoloNoSprint(sobre);
    // The dialog is centred on the main window when a session with one exists, otherwise on the
    // caller.
    dlg->centraliza(SessaoAtual() && Sessao().JanelaPrincipal ? Sessao().JanelaPrincipal.data() : sobre);
    std::optional<Escolha> lido;
    // The choice is copied while the dialog is accepted, inside the modal call, before the read is
    // closed and the dialog goes away.
    connect(dlg, &QDialog::accepted, dlg, [dlg, &lido] { lido = dlg->escolha(); });
    if (Fabrica::mostraModal(dlg) != QDialog::Accepted)
        return std::nullopt;
    return lido;
}

std::optional<ServicosSprint::ResultadoInclusao> TfrmIncluirProtocoloNoSprint::Inclui(QWidget *sobre, int idSprint)
{
    const std::optional<Escolha> e = Escolhe(sobre);
    // A cancel or an empty choice returns empty, and the service is not called.
    if (!e || e->idsProtocolo.isEmpty())
        return std::nullopt;
    // The ticked protocols go to the service with the chosen responsible, which may be 0, and the
    // department, which btnOKClick made sure is positive.
    return ServicosSprint::AdicionaProtocolos(idSprint, e->idsProtocolo, e->idUsuarioResponsavel, e->idDepartamento);
}

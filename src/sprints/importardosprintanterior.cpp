/*
 * Dialog in which the user picks protocols of a previous sprint to import. Escolhe() creates it
 * with the department and the target sprint. On show, MontaSprints() fills the sprint list and
 * MontaProtocolos() lists the rows of the chosen sprint, each as a TItemImportacao with a
 * checkbox. OK needs at least one ticked row. The accepted signal copies marcados() into Escolhe's
 * result before the modal call returns, and Importa() passes that list to
 * ServicosSprint::ImportaProtocolos.
 */
#include "sprints/importardosprintanterior.h"

#include "data/consulta.h"
#include "data/geral.h"
#include "sprints/consultasescolha.h"
#include "sprints/protocolos.h"
#include "ui/fabrica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A list row: the source sprint-protocol and the protocol's record.
class TItemImportacao : public QTreeWidgetItem {
public:
    // Holds the sprint-protocol key, used for the import, and a partial protocol record that holds
    // only the key and the two statuses.
    TItemImportacao(int id, const TproProtocolo &r) : idProtocoloSprint(id), registro(r) {}
    int idProtocoloSprint = 0;
    TproProtocolo registro;
};

// An invalid or null date becomes an empty string rather than a formatted text.
QString dataTexto(const QDateTime &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

TfrmImportarDoSprintAnterior::TfrmImportarDoSprintAnterior(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmImportarDoSprintAnterior"));
    setWindowTitle(QStringLiteral("Importar do sprint anterior"));
    resize(820, 480);
    auto *raiz = new QVBoxLayout(this);
    cmbSprint = new QComboBox(this);
    cmbSprint->setObjectName(QStringLiteral("cmbSprint"));
    cmbSprint->setMaxVisibleItems(20);
    raiz->addWidget(Rotulo(QStringLiteral("Selecine um sprint"), cmbSprint, this));
    raiz->addWidget(cmbSprint);
    lsvProtocolos = new QTreeWidget(this);
    lsvProtocolos->setObjectName(QStringLiteral("lsvProtocolos"));
    lsvProtocolos->setRootIsDecorated(false);
    lsvProtocolos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvProtocolos->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvProtocolos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvProtocolos->setHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Data"), QStringLiteral("Título"),
                                    QStringLiteral("Solicitante"), QStringLiteral("Responsável"),
                                    QStringLiteral("Status Produção"), QStringLiteral("Filial")});
    const int larguras[] = {90, 80, 240, 140, 140, 120, 100};
    for (int i = 0; i < 7; ++i)
        lsvProtocolos->setColumnWidth(i, larguras[i]);
    // The filter is installed on the list itself, so eventFilter sees its focus events.
    lsvProtocolos->installEventFilter(this);
    raiz->addWidget(Rotulo(QStringLiteral("Selecione os protocolos na lista"), lsvProtocolos, this));
    raiz->addWidget(lsvProtocolos, 1);
    auto *rodape = new QHBoxLayout;
    chbMarcarTodos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    chbMarcarTodos->setObjectName(QStringLiteral("chbMarcarTodos"));
    rodape->addWidget(chbMarcarTodos);
    rodape->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    rodape->addWidget(btnOK);
    raiz->addLayout(rodape);

    // Changing the sprint rebuilds the list. protegido wraps the call, so a failing query is
    // handled there rather than escaping the slot.
    connect(cmbSprint, &QComboBox::currentIndexChanged, this, [this] { protegido([this] { MontaProtocolos(); }); });
    // Ticks or clears only the rows listed when the box is toggled.
    connect(chbMarcarTodos, &QCheckBox::toggled, this, [this](bool marcar) {
        for (int i = 0; i < lsvProtocolos->topLevelItemCount(); ++i)
            lsvProtocolos->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { protegido([this] { btnOKClick(); }); });
}

TfrmImportarDoSprintAnterior::~TfrmImportarDoSprintAnterior() = default;

void TfrmImportarDoSprintAnterior::FormShow()
{
    // MontaSprints depends on idUnidadeFilial and idSprintAtual, which Escolhe sets before the
    // dialog is shown.
    cmbSprint->setFocus();
    MontaSprints();
}

bool TfrmImportarDoSprintAnterior::eventFilter(QObject *objeto, QEvent *evento)
{
    // Entering the list selects its first row when none is.
    if (objeto == lsvProtocolos && evento->type() == QEvent::FocusIn && lsvProtocolos->topLevelItemCount() > 0) {
        QTreeWidgetItem *item = lsvProtocolos->currentItem();
        // A current item that is not selected also counts as no selection.
        if (!item || !item->isSelected()) {
            item = lsvProtocolos->topLevelItem(0);
            lsvProtocolos->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    // The event is never consumed, so the list still gets its focus.
    return TfrmSimples::eventFilter(objeto, evento);
}

void TfrmImportarDoSprintAnterior::MontaSprints()
{
    TConsulta q;
    // The query is built from the department and the target sprint. The combo then shows column 1
    // and column 2 as dates and column 3 as text, with column 0 as the key.
    ConsultasEscolha::MontaSprintsImportacao(q, idUnidadeFilial, idSprintAtual);
    q.abre();
    {
        // Without the blocker each addItem and setCurrentIndex could emit currentIndexChanged and
        // rebuild the list many times. Instead MontaProtocolos is called once, after the combo is
        // complete.
        const QSignalBlocker b(cmbSprint);
        cmbSprint->clear();
        // The placeholder's key is 0, so choosing it empties the list.
        cmbSprint->addItem(QStringLiteral("-- Selecione um Sprint --"), 0);
        while (q.proximo())
            cmbSprint->addItem(dataTexto(q.valor(1).toDateTime()) + QStringLiteral(" - ") + dataTexto(q.valor(2).toDateTime())
                                   + QStringLiteral(" - ") + q.valor(3).toString().trimmed(),
                               q.valor(0).toInt());
        // The dialog always opens on the placeholder, so the list starts empty until a sprint is
        // chosen.
        cmbSprint->setCurrentIndex(0);
    }
    q.fecha();
    MontaProtocolos();
}

void TfrmImportarDoSprintAnterior::MontaProtocolos()
{
    // An entry with no key gives 0 after qMax and, like the placeholder, only clears the list.
    const int idSprint = qMax(0, TGeral::CbbChave(cmbSprint));
    lsvProtocolos->clear();
    if (idSprint <= 0)
        return;
    TConsulta q;
    ConsultasEscolha::MontaProtocolosImportacao(q, idSprint);
    q.abre();
    // The column indexes are looked up by name once per query instead of once per row. A name the
    // result lacks gives -1.
    const QSqlRecord reg = q.registro();
    auto col = [&reg](const char *nome) { return reg.indexOf(QString::fromLatin1(nome)); };
    const int cPs = col("idProtocoloSprint"), cProt = col("idProtocolo"), cNn = col("nnProtocolo"),
              cDt = col("dtProtocolo"), cTit = col("dsTitulo"), cSol = col("nmSolicitante"), cResp = col("nmResponsavel"),
              cFil = col("nmFilial"), cSs = col("idStatusSolicitacao"), cNmSs = col("nmStatusSolicitacao"),
              cSp = col("idStatusProducao"), cNmSp = col("nmStatusProducao");
    QList<QTreeWidgetItem *> itens;
    while (q.proximo()) {
        TproProtocolo r;
        r.idProtocolo = q.valor(cProt).toInt();
        r.idStatusSolicitacao = q.valor(cSs).toInt();
        r.idStatusProducao = q.valor(cSp).toInt();
        r.nmStatusSolicitacao = q.valor(cNmSs).toString();
        r.nmStatusProducao = q.valor(cNmSp).toString();
        // The item takes the sprint-protocol key from the row and keeps its own copy of the
        // record.
        auto *item = new TItemImportacao(q.valor(cPs).toInt(), r);
        item->setText(0, NumeroProtocolo(q.valor(cNn).toLongLong()));
        item->setText(1, dataTexto(q.valor(cDt).toDateTime()));
        item->setText(2, q.valor(cTit).toString());
        item->setText(3, q.valor(cSol).toString());
        item->setText(4, q.valor(cResp).toString());
        item->setText(5, r.nmStatusProducao);
        item->setText(6, q.valor(cFil).toString());
        // Setting an explicit state is what puts a checkbox in column 0; every row starts
        // unticked.
        item->setCheckState(0, Qt::Unchecked);
        itens << item;
    }
    q.fecha();
    lsvProtocolos->addTopLevelItems(itens);
}

// Rows of any other item type, or a null item, give 0.
int TfrmImportarDoSprintAnterior::IdProtocoloSprint(const QTreeWidgetItem *item)
{
    const auto *i = dynamic_cast<const TItemImportacao *>(item);
    return i ? i->idProtocoloSprint : 0;
}

// The pointer refers into the item, so it stays valid only while the row exists.
const TproProtocolo *TfrmImportarDoSprintAnterior::Registro(const QTreeWidgetItem *item)
{
    const auto *i = dynamic_cast<const TItemImportacao *>(item);
    return i ? &i->registro : nullptr;
}

// The keys come in list order. A ticked row whose key is 0 or less is left out, and with nothing
// ticked the result is empty.
QList<int> TfrmImportarDoSprintAnterior::marcados() const
{
    QList<int> ids;
    for (int i = 0; i < lsvProtocolos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvProtocolos->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked && IdProtocoloSprint(item) > 0)
            ids << IdProtocoloSprint(item);
    }
    return ids;
}

void TfrmImportarDoSprintAnterior::btnOKClick()
{
    // The dialog stays open until at least one row with a positive key is ticked.
    if (marcados().isEmpty()) {
        Sessao().MSG_OK(QStringLiteral("Para continuar é necessário marcar pelo menos um item da lista."), true);
        return;
    }
    fechaJanela(QDialog::Accepted);
}

std::optional<QList<int>> TfrmImportarDoSprintAnterior::Escolhe(QWidget *sobre, int idSprint, int idUnidadeFilial)
{
    // The dialog is created on the heap; Fabrica::mostraModal runs it modally.
    auto *dlg = new TfrmImportarDoSprintAnterior(sobre);
    dlg->idSprintAtual = idSprint;
    dlg->idUnidadeFilial = idUnidadeFilial;
    // The dialog is centred on the main window when a session with one exists, otherwise on the
    // caller.
    dlg->centraliza(SessaoAtual() && Sessao().JanelaPrincipal ? Sessao().JanelaPrincipal.data() : sobre);
    std::optional<QList<int>> lido;
    // The list is copied while the dialog is accepted, inside the modal call, so it is read before
    // the modal call returns.
    connect(dlg, &QDialog::accepted, dlg, [dlg, &lido] { lido = dlg->marcados(); });
    if (Fabrica::mostraModal(dlg) != QDialog::Accepted)
        return std::nullopt;
    // On acceptance this holds the ticked keys, and btnOKClick ensures there is at least one.
    return lido;
}

std::optional<ServicosSprint::ResultadoInclusao> TfrmImportarDoSprintAnterior::Importa(QWidget *sobre, int idSprint,
                                                                                       int idUnidadeFilial)
{
    const std::optional<QList<int>> ids = Escolhe(sobre, idSprint, idUnidadeFilial);
    // A cancel, or an empty choice, returns empty without calling the service.
    if (!ids || ids->isEmpty())
        return std::nullopt;
    // The service's result is returned to the caller unchanged.
    return ServicosSprint::ImportaProtocolos(idSprint, *ids);
}

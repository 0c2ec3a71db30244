// The "Protocolos" page of the sprint register: the list and its actions.
#include "sprints/cadsprint.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "sprints/consultassprint.h"
#include "sprints/filtrossprint.h"
#include "sprints/editarprotocolonosprint.h"
#include "sprints/servicossprint.h"
#include "ui/fabrica.h"
#include "ui/pecasformulario.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

namespace {

// The order of the protocol list's header: the last column clicked and its
// direction, for as long as the program runs.
int g_colunaOrdem = 0;
// Both values are at namespace scope, so every sprint window shares them. Starting from column 0
// and false, a first click on column 0 turns them into ascending order.
bool g_crescente = false;

// An invalid (null) date shows as an empty cell.
QString dataTexto(const QDateTime &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

const TproProtocoloSprint *TfrmCadSprint::Registro(const QTreeWidgetItem *item)
{
    // dynamic_cast returns null for any row that is not a TItemProtocoloSprint, so callers must
    // check the result.
    const auto *i = dynamic_cast<const TItemProtocoloSprint *>(item);
    return i ? &i->registro : nullptr;
}

TItemProtocoloSprint *TfrmCadSprint::itemSelecionado() const
{
    // The current item also has to be selected; a row that is current but deselected counts as
    // none.
    QTreeWidgetItem *item = lsvProtocolos->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    return dynamic_cast<TItemProtocoloSprint *>(item);
}

void TfrmCadSprint::selecionaChave(int idProtocoloSprint)
{
    // Linear scan over the top-level rows. When no row has the id, the selection stays unchanged.
    for (int i = 0; i < lsvProtocolos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvProtocolos->topLevelItem(i);
        const TproProtocoloSprint *r = Registro(item);
        if (r && r->idProtocoloSprint == idProtocoloSprint) {
            SelecionaLinha(lsvProtocolos, item);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// showing the page

void TfrmCadSprint::MostraProtocolos()
{
    // Without a loaded sprint nothing happens. Otherwise the filter combos are rebuilt for the
    // sprint, and the list is rebuilt from them.
    if (QryVazia() || ChaveID <= 0)
        return;
    FiltrosSprint::Monta(ChaveID, cmbFiltroDepartamento, cmbFiltroResponsavel);
    MontaProtocolos();
}

void TfrmCadSprint::MontaFiltroResponsavel()
{
    FiltrosSprint::MontaResponsaveis(cmbFiltroDepartamento, cmbFiltroResponsavel);
}

void TfrmCadSprint::MontaProtocolos()
{
    TConsulta q;
    ConsultasSprint::MontaProtocolos(q, ChaveID, FiltrosSprint::Chave(cmbFiltroDepartamento),
                                     FiltrosSprint::Chave(cmbFiltroResponsavel), DM()->dialeto());
    Sessao().SalvaTextoSQL(q, QStringLiteral("CadSprint_MontaProtocolos.sql"));
    q.abre();
    const QSqlRecord reg = q.registro();
    // Column positions are looked up by name once, before the loop; a missing column yields -1.
    auto col = [&reg](const char *nome) { return reg.indexOf(QString::fromLatin1(nome)); };
    const int cId = col("idProtocoloSprint"), cProt = col("idProtocolo"), cResp = col("idUsuarioResponsavel"),
              cDep = col("idDepartamento"), cPri = col("nrPrioridade"), cProg = col("nrProgresso"),
              cPrev = col("dtPrevisao"), cEnt = col("dtEntrega"), cObs = col("dsObservacoes"),
              cIns = col("idUsuarioInseriu"), cNmIns = col("nmUsuarioInseriu"), cSp = col("idStatusProducao"),
              cNmSp = col("nmStatusProducao"), cNn = col("nnProtocolo"), cSol = col("nmSolicitante"),
              cAss = col("dsAssunto"), cTit = col("dsTitulo"), cNmResp = col("nmResponsavel"),
              cSs = col("nmStatusSolicitacao"), cFil = col("nmFilial"), cEmp = col("nmEmpresa");

    // Icons for column 0 by production status: 4 gets the first, 5 and 6 the second, 7 the third
    // and 13 the fourth. Status 12 has a text colour in CorDoTexto but no icon.
    const QIcon icones[] = {style()->standardIcon(QStyle::SP_MediaPlay), style()->standardIcon(QStyle::SP_DialogApplyButton),
                            style()->standardIcon(QStyle::SP_MessageBoxCritical),
                            style()->standardIcon(QStyle::SP_DialogCancelButton)};
    // Rows are built apart from the widget and added in one call after the loop. responsaveis
    // keeps the same order as itens.
    QList<QTreeWidgetItem *> itens;
    QList<int> responsaveis;
    while (q.proximo()) {
        TproProtocoloSprint r;
        r.idProtocoloSprint = q.valor(cId).toInt();
        r.idProtocolo = q.valor(cProt).toInt();
        r.idSprint = ChaveID;
        r.idUsuarioResponsavel = q.valor(cResp).toInt();
        r.idDepartamento = q.valor(cDep).toInt();
        r.nrPrioridade = q.valor(cPri).toInt();
        r.nrProgresso = q.valor(cProg).toInt();
        r.dtPrevisao = q.valor(cPrev).toDateTime();
        r.dtEntrega = q.valor(cEnt).toDateTime();
        r.dsObservacoes = q.valor(cObs).toString();
        r.idUsuarioInseriu = q.valor(cIns).toInt();
        r.nmUsuarioInseriu = q.valor(cNmIns).toString();
        r.idStatusProducao = q.valor(cSp).toInt();
        r.nmStatusProducao = q.valor(cNmSp).toString();
        auto *item = new TItemProtocoloSprint(r);
        // Columns 0 to 14 are filled by position, so the header built in montaPaginaProtocolos
        // must use the same order.
        item->setText(0, NumeroProtocolo(q.valor(cNn).toLongLong()));
        item->setText(1, q.valor(cSol).toString());
        item->setText(2, q.valor(cAss).toString());
        item->setText(3, q.valor(cTit).toString());
        item->setText(4, q.valor(cNmResp).toString());
        item->setText(5, QString::number(r.nrPrioridade));
        item->setText(6, r.nmStatusProducao);
        item->setText(7, QString::number(r.nrProgresso) + QLatin1Char('%'));
        item->setText(8, dataTexto(r.dtPrevisao));
        item->setText(9, dataTexto(r.dtEntrega));
        item->setText(10, q.valor(cSs).toString());
        item->setText(11, r.dsObservacoes);
        item->setText(12, q.valor(cFil).toString());
        item->setText(13, q.valor(cEmp).toString());
        item->setText(14, r.nmUsuarioInseriu);
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
        switch (r.idStatusProducao) {
        case 4:
            item->setIcon(0, icones[0]);
            break;
        case 5:
        case 6:
            item->setIcon(0, icones[1]);
            break;
        case 7:
            item->setIcon(0, icones[2]);
            break;
        case 13:
            item->setIcon(0, icones[3]);
            break;
        default:
            break;
        }
        itens << item;
        responsaveis << r.idUsuarioResponsavel;
    }
    q.fecha();
    // The colour slot advances at every change of responsible (7 wraps to 0).
    const QList<int> indices = ServicosSprint::IndicesDeCor(responsaveis, int(ListaDeCores.size()));
    // indices has one entry per row, paired with itens by position.
    for (int i = 0; i < itens.size(); ++i)
        static_cast<TItemProtocoloSprint *>(itens[i])->registro.IndiceCor = indices[i];
    // Repainting is paused while the list is replaced. The sort indicator is hidden because the
    // rows arrive in the query's order, not the header's.
    lsvProtocolos->setUpdatesEnabled(false);
    lsvProtocolos->clear();
    lsvProtocolos->header()->setSortIndicatorShown(false);
    lsvProtocolos->addTopLevelItems(itens);
    lsvProtocolos->setUpdatesEnabled(true);
}

void TfrmCadSprint::ordena(int coluna)
{
    // Clicking the same column flips the direction; a new column starts ascending. Clicking 3
    // gives ascending, clicking 3 again gives descending, and clicking 5 gives ascending.
    g_crescente = coluna == g_colunaOrdem ? !g_crescente : true;
    g_colunaOrdem = coluna;
    const Qt::SortOrder ordem = g_crescente ? Qt::AscendingOrder : Qt::DescendingOrder;
    lsvProtocolos->sortItems(coluna, ordem);
    lsvProtocolos->header()->setSortIndicatorShown(true);
    lsvProtocolos->header()->setSortIndicator(coluna, ordem);
}

// ---------------------------------------------------------------------------
// actions

void TfrmCadSprint::mostraJaNoSprint(const QList<int> &idsProtocolo)
{
    if (idsProtocolo.isEmpty())
        return;
    // Each id costs one query to fetch its number. The numbers are then joined with ", " into a
    // single message.
    QStringList numeros;
    for (int id : idsProtocolo)
        numeros << NumeroProtocolo(Sessao()
                       .Volte(QStringLiteral("Select nnProtocolo From proProtocolo WITH (NOLOCK) Where idProtocolo = :id"),
                              QStringLiteral("nnProtocolo"), id, {{QStringLiteral("id"), id}})
                       .toLongLong());
    Sessao().MSG_OK(QStringLiteral("Já estão neste sprint e não foram incluídos de novo: ") + numeros.join(QStringLiteral(", "))
                    + QLatin1Char('.'));
}

void TfrmCadSprint::AdicionarProtocolos()
{
    if (ChaveID <= 0)
        return;
    QVariantMap saida;
    const QVariantMap entrada{{QStringLiteral("idSprint"), ChaveID}};
    // Only a dialog result of 1 continues; any other result leaves the sprint unchanged.
    if (RegistroJanelas::abreDialogo(QStringLiteral("TfrmIncluirProtocoloNoSprint"), this, entrada, &saida) != 1)
        return;
    QList<int> ids;
    for (const QVariant &v : saida.value(QStringLiteral("idsProtocolo")).toList())
        ids << v.toInt();
    // An empty selection calls no service.
    if (ids.isEmpty())
        return;
    ServicosSprint::ResultadoInclusao r;
    // On an exception, the list is rebuilt first and then the exception is rethrown, so the caller
    // still sees the error.
    try {
        r = ServicosSprint::AdicionaProtocolos(ChaveID, ids, saida.value(QStringLiteral("idUsuarioResponsavel")).toInt(),
                                               saida.value(QStringLiteral("idDepartamento")).toInt());
    } catch (...) {
        MontaProtocolos(); // the protocols placed before the failure are shown
        throw;
    }
    MontaProtocolos();
    // No message appears unless some protocols were already in the sprint.
    mostraJaNoSprint(r.jaNoSprint);
}

void TfrmCadSprint::ImportarDoAnterior()
{
    if (ChaveID <= 0)
        return;
    QVariantMap saida;
    // qMax sends at least 0 as the department key, even when the combo's key is negative.
    const QVariantMap entrada{{QStringLiteral("idUnidadeFilial"), qMax(0, TGeral::CbbChave(cmbDepartamento))},
                              {QStringLiteral("idSprintAtual"), ChaveID}};
    if (RegistroJanelas::abreDialogo(QStringLiteral("TfrmImportarDoSprintAnterior"), this, entrada, &saida) != 1)
        return;
    QList<int> ids;
    for (const QVariant &v : saida.value(QStringLiteral("idsProtocoloSprint")).toList())
        ids << v.toInt();
    if (ids.isEmpty())
        return;
    ServicosSprint::ResultadoInclusao r;
    try {
        r = ServicosSprint::ImportaProtocolos(ChaveID, ids);
    } catch (...) {
        MontaProtocolos();
        throw;
    }
    MontaProtocolos();
    mostraJaNoSprint(r.jaNoSprint);
}

void TfrmCadSprint::AlterarProtocolo()
{
    TItemProtocoloSprint *item = itemSelecionado();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione na lista o protocolo que deseja alterar."), true);
        return;
    }
    const int id = item->registro.idProtocoloSprint;
    auto *ed = new TfrmEditarProtocoloNoSprint;
    ed->idProtocoloSprint = id;
    ed->centraliza(Sessao().JanelaPrincipal ? Sessao().JanelaPrincipal.data() : window());
    // The editor stores what OK confirms; the activities (and the progress
    // they give) were written either way.
    Fabrica::mostraModal(ed);
    // The list is rebuilt whatever the editor's result, then the edited row is reselected by id,
    // because its position may have changed.
    MontaProtocolos();
    selecionaChave(id);
}

void TfrmCadSprint::RemoverProtocolo()
{
    TItemProtocoloSprint *item = itemSelecionado();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione na lista o protocolo que deseja remover."), true);
        return;
    }
    const int id = item->registro.idProtocoloSprint;
    // Any answer other than yes leaves the protocol in the sprint.
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Deseja realmente remover este protocolo deste sprint?")) != IServicos::mrYes)
        return;
    ServicosSprint::RemoveProtocoloSprint(id);
    MontaProtocolos();
}

// The arrows exchange the selected protocol with the row just above (below)
// it in the list as shown (sort and filters included), when both have the
// same responsible.
void TfrmCadSprint::MovePrioridade(bool paraCima)
{
    TItemProtocoloSprint *item = itemSelecionado();
    if (!item) {
        Sessao().MSG_OK(QStringLiteral("Selecione na lista o protocolo que você deseja alterar a ordem."), true);
        return;
    }
    // The neighbour comes from the list's visible order, so the current sort and filters decide
    // which row is swapped.
    QTreeWidgetItem *vizinho = paraCima ? lsvProtocolos->itemAbove(item) : lsvProtocolos->itemBelow(item);
    const TproProtocoloSprint *outro = vizinho ? Registro(vizinho) : nullptr;
    // At the first or last row, or next to a row that holds no record, nothing is swapped and the
    // item stays selected.
    if (!outro) {
        Sessao().MSG_OK(paraCima ? QStringLiteral("Este protocolo já é o primeiro lista.")
                                 : QStringLiteral("Este protocolo já é o último lista."));
        SelecionaLinha(lsvProtocolos, item);
        lsvProtocolos->setFocus();
        return;
    }
    // Priorities are swapped only between two rows with the same responsible.
    if (outro->idUsuarioResponsavel != item->registro.idUsuarioResponsavel) {
        Sessao().MSG_OK(paraCima ? QStringLiteral("O item selecionado já é o primeiro deste responsável")
                                 : QStringLiteral("O item selecionado já é o último deste responsável"),
                        true);
        return;
    }
    // The neighbour's position is read before the rebuild. Afterwards, the row now at that index
    // is selected, and the bounds check covers a list that came back shorter.
    const int posicao = lsvProtocolos->indexOfTopLevelItem(vizinho);
    ServicosSprint::TrocaPrioridade(item->registro.idProtocoloSprint, outro->idProtocoloSprint);
    MontaProtocolos();
    if (posicao >= 0 && posicao < lsvProtocolos->topLevelItemCount()) {
        SelecionaLinha(lsvProtocolos, lsvProtocolos->topLevelItem(posicao));
        lsvProtocolos->setFocus();
    }
}

bool TfrmCadSprint::eventFilter(QObject *objeto, QEvent *evento)
{
    // Delete on the list with a selected row: the permission is checked first, and the event is
    // consumed even when refused, so the list never handles that key itself. All other events go
    // to the base.
    if (objeto == lsvProtocolos && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete && itemSelecionado()) {
        protegido([this] {
            if (!Sessao().Permitido(cdRemoverProtocolo)) {
                Sessao().MSG_OK(QStringLiteral("Sem permissão para remover protocolos do sprint."));
                return;
            }
            RemoverProtocolo();
        });
        return true;
    }
    return TfrmCad_SPMestreDetalhe::eventFilter(objeto, evento);
}

/*
 * Maps operation codes to tree branches with a fixed table of ranges, and builds the group's
 * permission tree from SegOperacao. montaArvore builds it once: a tristate branch for each title
 * of Ramos, each code under the branch RamoDaOperacao gives it, branches left empty removed, and
 * then the current mode reapplied. Each item holds idOperacao and cdOperacao in roles, and m_itens
 * maps idOperacao to the item for ticking and reading.
 */
#include "admin/cadgrupo.h"

#include "data/consulta.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace OperacoesDoGrupo {

namespace {

// The map of the operation codes to the part of the program they guard: one
// line per range of codes (both ends included), in the tree's order.
struct TFaixa {
    const char *ramo;
    int de;
    int ate;
};

// A branch may span several ranges (Planejamento, Objetivos); the first range that holds a code
// wins, and a single code has de equal to ate.
const TFaixa kFaixas[] = {
    {"Cadastro", 114000001, 114000011},
    {"Planejamento", 103027002, 103027016},
    {"Planejamento", 103027024, 103027024},
    {"Objetivos", 103027001, 103027001},
    {"Objetivos", 103027017, 103027019},
    {"Atividades", 103027020, 103027023},
    {"Sprints", 105012101, 105012107},
    {"Expediente", 109000162, 109000162},
    {"Administração", 114000012, 114000012},
};

} // namespace

QString OutrasOperacoes()
{
    return QStringLiteral("Outras operações");
}

QString RamoDaOperacao(const QString &cdOperacao)
{
    bool numero = false;
    // The code is trimmed and parsed as a number; a code that is not numeric goes to "Outras
    // operações". Example: "103027024" lands in Planejamento, and "103027025" matches no range and
    // goes to "Outras operações".
    const qlonglong codigo = cdOperacao.trimmed().toLongLong(&numero);
    if (numero)
        for (const TFaixa &f : kFaixas)
            if (codigo >= f.de && codigo <= f.ate)
                return QString::fromUtf8(f.ramo);
    return OutrasOperacoes();
}

QStringList Ramos()
{
    QStringList ramos;
    // Titles in order of first appearance in kFaixas, without repeats, with "Outras operações"
    // appended last.
    for (const TFaixa &f : kFaixas)
        if (!ramos.contains(QString::fromUtf8(f.ramo)))
            ramos << QString::fromUtf8(f.ramo);
    ramos << OutrasOperacoes();
    return ramos;
}

} // namespace OperacoesDoGrupo

namespace {

constexpr int PapelOperacao = Qt::UserRole;     // idOperacao of a code's item
constexpr int PapelCodigo = Qt::UserRole + 1;   // cdOperacao of a code's item

} // namespace

void TfrmCadGrupo::montaArvore()
{
    // m_itens is filled by the first build, so later calls return here. If SegOperacao has no
    // rows, it stays empty and the tree is rebuilt on the next call.
    if (!m_itens.isEmpty())
        return;
    trvPermissoes->clear();
    QMap<QString, QTreeWidgetItem *> ramos;
    for (const QString &titulo : OperacoesDoGrupo::Ramos()) {
        auto *ramo = new QTreeWidgetItem(trvPermissoes, {titulo});
        // With ItemIsAutoTristate the branch's box follows its children: all ticked, some ticked
        // or none. It is not user-checkable until defineEditavel adds that flag.
        ramo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsAutoTristate);
        ramo->setCheckState(0, Qt::Unchecked);
        ramos.insert(titulo, ramo);
    }
    TConsulta q;
    q.add(QStringLiteral("SELECT O.idOperacao, O.cdOperacao, O.dsOperacao FROM SegOperacao O WITH (NOLOCK)"))
        .add(QStringLiteral("ORDER BY O.cdOperacao"));
    q.abre();
    while (q.proximo()) {
        const int id = q.valor(0).toInt();
        const QString codigo = q.valor(1).toString().trimmed();
        // Every title RamoDaOperacao returns is in Ramos, so each code finds its branch.
        QTreeWidgetItem *ramo = ramos.value(OperacoesDoGrupo::RamoDaOperacao(codigo));
        auto *item = new QTreeWidgetItem(ramo, {codigo, q.valor(2).toString().trimmed()});
        item->setData(0, PapelOperacao, id);
        item->setData(0, PapelCodigo, codigo);
        // Code items start without ItemIsUserCheckable; defineEditavel adds it in edit mode.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(0, Qt::Unchecked);
        m_itens.insert(id, item);
    }
    // A branch without codes is left out.
    for (QTreeWidgetItem *ramo : std::as_const(ramos))
        if (ramo->childCount() == 0)
            delete ramo;
    trvPermissoes->expandAll();
    trvPermissoes->header()->resizeSection(0, 230);
    // Applies the current mode to the new tree, since the tree may be built after HabilitaDados
    // ran.
    defineEditavel(m_editavel);
}

void TfrmCadGrupo::defineEditavel(bool sim)
{
    m_editavel = sim;
    // Read-only while browsing, but still scrolled and expanded.
    for (int i = 0; i < trvPermissoes->topLevelItemCount(); ++i) {
        QTreeWidgetItem *ramo = trvPermissoes->topLevelItem(i);
        // Only the user's ticking is switched; setCheckState from code still works, so
        // MarcaOperacoes can fill a read-only tree.
        ramo->setFlags(sim ? ramo->flags() | Qt::ItemIsUserCheckable : ramo->flags() & ~Qt::ItemIsUserCheckable);
        for (int j = 0; j < ramo->childCount(); ++j) {
            QTreeWidgetItem *item = ramo->child(j);
            item->setFlags(sim ? item->flags() | Qt::ItemIsUserCheckable : item->flags() & ~Qt::ItemIsUserCheckable);
        }
    }
}

QList<int> TfrmCadGrupo::OperacoesMarcadas() const
{
    QList<int> ids;
    // Iterates in m_itens' key order, so the ids come out ascending.
    for (auto it = m_itens.cbegin(); it != m_itens.cend(); ++it)
        if (it.value()->checkState(0) == Qt::Checked)
            ids << it.key();
    return ids;
}

void TfrmCadGrupo::MarcaOperacoes(const QSet<int> &ids)
{
    montaArvore();
    // Every item is set, so codes missing from `ids` are unticked; the branches recompute their
    // state through auto-tristate.
    for (auto it = m_itens.cbegin(); it != m_itens.cend(); ++it)
        it.value()->setCheckState(0, ids.contains(it.key()) ? Qt::Checked : Qt::Unchecked);
}

QTreeWidgetItem *TfrmCadGrupo::ItemDaOperacao(const QString &cdOperacao) const
{
    // A linear search for an exact match on the stored code, which was trimmed when the tree was
    // built.
    for (QTreeWidgetItem *item : m_itens)
        if (item->data(0, PapelCodigo).toString() == cdOperacao)
            return item;
    return nullptr;
}

QTreeWidgetItem *TfrmCadGrupo::Ramo(const QString &ramo) const
{
    for (int i = 0; i < trvPermissoes->topLevelItemCount(); ++i)
        if (trvPermissoes->topLevelItem(i)->text(0) == ramo)
            return trvPermissoes->topLevelItem(i);
    return nullptr;
}

QString TfrmCadGrupo::textoDaOperacao(int idOperacao) const
{
    const QTreeWidgetItem *item = m_itens.value(idOperacao);
    if (!item)
        return QString::number(idOperacao);
    const QString ds = item->text(1);
    // Gives "code - description", the code alone when there is no description, or the bare id
    // number when the operation is not in the tree.
    return ds.isEmpty() ? item->text(0) : item->text(0) + QStringLiteral(" - ") + ds;
}

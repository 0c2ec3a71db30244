/*
 * Shows one protocol's history as a read-only flat list of rows. The constructor sets the columns
 * and their widths once. monta() empties the list, remembers the protocol and adds one row per
 * history line that the query returns.
 */
#include "sprints/historicoprotocolo.h"

#include "data/consulta.h"
#include "sprints/consultasprotocolo.h"

#include <QHeaderView>

THistoricoProtocolo::THistoricoProtocolo(QWidget *parent, int largData, int largDescricao, int largUsuario,
                                         int largEquip)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lsvHistorico"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Usuário"),
                     QStringLiteral("Nº Equip")});
    const int larguras[] = {largData, largDescricao, largUsuario, largEquip};
    for (int i = 0; i < 4; ++i)
        setColumnWidth(i, larguras[i]);
    // The last column keeps its given width instead of taking the rest of the view's width.
    header()->setStretchLastSection(false);
}

void THistoricoProtocolo::monta(int idProtocolo)
{
    // The key is stored before the check, so idProtocolo() also reports 0 or a negative value
    // after a clear.
    m_idProtocolo = idProtocolo;
    clear();
    if (idProtocolo <= 0)
        return;
    TConsulta q;
    ConsultasProtocolo::MontaHistorico(q, idProtocolo);
    q.abre();
    QList<QTreeWidgetItem *> itens;
    while (q.proximo()) {
        auto *item = new QTreeWidgetItem;
        // An invalid or null date gives an empty cell.
        item->setText(0, q.valor(QStringLiteral("dtHistorico")).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        const QString texto = q.valor(QStringLiteral("dsHistorico")).toString();
        item->setText(1, texto);
        // The tooltip shows the full description when the column cuts it short.
        item->setToolTip(1, texto);
        item->setText(2, q.valor(QStringLiteral("nmUsuario")).toString().trimmed());
        // The keys are kept beside the displayed text, so a caller can reach the user and the
        // equipment from a row.
        item->setData(2, Qt::UserRole, q.valor(QStringLiteral("idUsuario")).toInt());
        item->setText(3, q.valor(QStringLiteral("nnTombamentoOvrin")).toString().trimmed());
        item->setData(3, Qt::UserRole, q.valor(QStringLiteral("idEquipamento")).toInt());
        itens << item;
    }
    // All rows are added in one call once the query has been read, instead of one call per row.
    addTopLevelItems(itens);
}

/*
 * Shows a list whose rows each carry an integer key under PapelChave in column 0, optionally with
 * check boxes, and checked rows are drawn bold in kCorMarcado. carrega fills it from a query, and
 * adiciona appends single rows. chaves, chavesMarcadas and itemDaChave read the keys back.
 * m_aplicando keeps restyling done by the code itself from re-entering the itemChanged handler.
 */
#include "ui/listavinculos.h"

#include "data/consulta.h"

#include <QFocusEvent>
#include <QHeaderView>

namespace {
const QColor kCorMarcado(0, 128, 128);
}

TListaVinculos::TListaVinculos(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    // itemChanged also fires for the font and colour changes aplicaEstilo makes, so the guard lets
    // only outside changes, such as the user ticking a box in column 0, restyle a row.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int coluna) {
        if (coluna == 0 && !m_aplicando)
            aplicaEstilo(item);
    });
}

void TListaVinculos::defineColunas(const QStringList &titulos, const QList<int> &larguras)
{
    setColumnCount(int(titulos.size()));
    setHeaderLabels(titulos);
    // Widths past the last title are ignored, and columns without a width keep the default.
    for (qsizetype i = 0; i < larguras.size() && i < titulos.size(); ++i)
        header()->resizeSection(int(i), larguras.at(i));
}

// Only rows created afterwards take the setting; rows already listed keep their flags.
void TListaVinculos::defineCaixas(bool sim)
{
    m_caixas = sim;
}

void TListaVinculos::carrega(TConsulta &q, const Leitura &leitura)
{
    clear();
    q.abre();
    QList<QTreeWidgetItem *> itens;
    while (q.proximo()) {
        QStringList textos{q.valor(leitura.colunaTexto).toString().trimmed()};
        for (int c : leitura.colunasExtras)
            textos << q.valor(c).toString().trimmed();
        bool marcado = false;
        if (leitura.marca == Marca::Todos)
            marcado = true;
        else if (leitura.marca == Marca::PelaColuna)
            marcado = !q.valor(leitura.colunaMarca).isNull();
        auto *item = new QTreeWidgetItem(textos);
        item->setData(0, PapelChave, q.valor(leitura.colunaChave).toInt());
        Qt::ItemFlags f = item->flags() & ~Qt::ItemIsEditable;
        if (m_caixas) {
            item->setFlags(f | Qt::ItemIsUserCheckable);
            item->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(f);
        }
        itens << item;
    }
    q.fecha();
    // Rows are styled before being added, all at once, with the guard up.
    m_aplicando = true;
    for (QTreeWidgetItem *item : std::as_const(itens))
        aplicaEstilo(item);
    addTopLevelItems(itens);
    m_aplicando = false;
}

QTreeWidgetItem *TListaVinculos::adiciona(int chave, const QString &texto, const QStringList &extras, bool marcado)
{
    auto *item = new QTreeWidgetItem(QStringList{texto} + extras);
    item->setData(0, PapelChave, chave);
    Qt::ItemFlags f = item->flags() & ~Qt::ItemIsEditable;
    m_aplicando = true;
    if (m_caixas) {
        item->setFlags(f | Qt::ItemIsUserCheckable);
        item->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    } else {
        item->setFlags(f);
    }
    aplicaEstilo(item);
    addTopLevelItem(item);
    m_aplicando = false;
    return item;
}

int TListaVinculos::chave(const QTreeWidgetItem *item)
{
    // A null item and a row keyed 0 both give 0.
    return item ? item->data(0, PapelChave).toInt() : 0;
}

QTreeWidgetItem *TListaVinculos::itemDaChave(int chave) const
{
    // Linear search, and with duplicate keys the first row wins.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, PapelChave).toInt() == chave)
            return topLevelItem(i);
    return nullptr;
}

QList<int> TListaVinculos::chaves() const
{
    QList<int> r;
    for (int i = 0; i < topLevelItemCount(); ++i)
        r << topLevelItem(i)->data(0, PapelChave).toInt();
    return r;
}

QList<int> TListaVinculos::chavesMarcadas() const
{
    // Rows that never had a check state read as unchecked, so without boxes this is empty.
    QList<int> r;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->checkState(0) == Qt::Checked)
            r << topLevelItem(i)->data(0, PapelChave).toInt();
    return r;
}

void TListaVinculos::marcaTodos(bool marcado)
{
    // The guard is down here, so each change emits itemChanged and restyles its row.
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
}

void TListaVinculos::aplicaEstilo(QTreeWidgetItem *item)
{
    if (!m_caixas)
        return;
    const bool marcado = item->checkState(0) == Qt::Checked;
    // Restoring the previous value, instead of clearing it, keeps the guard raised for callers
    // such as carrega.
    const bool antes = m_aplicando;
    m_aplicando = true;
    for (int c = 0; c < columnCount(); ++c) {
        QFont f = font();
        f.setBold(marcado);
        item->setFont(c, f);
        if (marcado)
            item->setForeground(c, kCorMarcado);
        else
            item->setData(c, Qt::ForegroundRole, QVariant());
    }
    m_aplicando = antes;
}

void TListaVinculos::focusInEvent(QFocusEvent *e)
{
    QTreeWidget::focusInEvent(e);
    // Making the first row current gives keyboard navigation a starting row.
    if (topLevelItemCount() > 0 && !currentItem())
        setCurrentItem(topLevelItem(0));
}

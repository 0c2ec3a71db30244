/*
 * Helpers for the planning windows' report-style lists, plus TListaRelatorio, a flat QTreeWidget
 * set up for whole-row, read-only selection. Ordena sorts the top-level rows by one column using
 * ComparaTexto, keeps the caller's Ordenacao up to date, and puts the current row back afterwards.
 */
#include "planning/listaplanejamento.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace ListaPlanejamento {

// Only a-z are folded to upper case; accented letters compare by raw code. "abc" vs "ABD" gives -1
// at the third character. On a shared prefix the shorter text comes first, so "ab" vs "abc" gives
// -1.
int ComparaTexto(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void Ordena(QTreeWidget *lista, Ordenacao &estado, int coluna)
{
    // Only a repeated click flips the direction. A newly clicked column keeps whatever direction
    // the last sort used.
    if (coluna == estado.coluna)
        estado.ascendente = !estado.ascendente;
    estado.coluna = coluna;
    const bool ascendente = estado.ascendente;
    QTreeWidgetItem *atual = lista->currentItem();
    QList<QTreeWidgetItem *> itens;
    itens.reserve(lista->topLevelItemCount());
    // Rows are taken from the end so indices don't shift. The reverse restores screen order, so
    // the stable sort keeps equal rows in their current order.
    while (lista->topLevelItemCount() > 0)
        itens.append(lista->takeTopLevelItem(lista->topLevelItemCount() - 1));
    std::reverse(itens.begin(), itens.end());
    std::stable_sort(itens.begin(), itens.end(), [coluna, ascendente](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const int r = ComparaTexto(a->text(coluna), b->text(coluna));
        return ascendente ? r < 0 : r > 0;
    });
    lista->addTopLevelItems(itens);
    // Taking the items out loses the current row, so the one saved beforehand is restored.
    if (atual)
        lista->setCurrentItem(atual);
}

int ChaveAtual(const QTreeWidget *lista)
{
    const QTreeWidgetItem *item = lista->currentItem();
    return item ? item->data(0, PapelChave).toInt() : 0;
}

} // namespace ListaPlanejamento

TListaRelatorio::TListaRelatorio(QWidget *pai) : QTreeWidget(pai)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
}

void TListaRelatorio::focusInEvent(QFocusEvent *e)
{
    QTreeWidget::focusInEvent(e);
    // On entry with no current row, the first row becomes current, so keyboard use and ChaveAtual
    // have a row to work on.
    if (!currentItem() && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

void TListaRelatorio::keyPressEvent(QKeyEvent *e)
{
    // Delete without modifiers only emits teclaExcluir and is not passed on. Every other key gets
    // the default handling.
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        emit teclaExcluir();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

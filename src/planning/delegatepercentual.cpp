/*
 * Shows a grid cell's raw value as a Brazilian-Portuguese percentage, right aligned. texto() reads
 * the same initStyleOption text that the cell paints.
 */
#include "planning/delegatepercentual.h"

#include "ui/gradedados.h"

#include <QLocale>

QString TDelegatePercentual::formata(const QVariant &valor)
{
    // Example: 55.5 gives "55,50%".
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(valor.toDouble(), 'f', 2) + u'%';
}

QString TDelegatePercentual::texto(const QModelIndex &indice) const
{
    QStyleOptionViewItem opcao;
    initStyleOption(&opcao, indice);
    return opcao.text;
}

void TDelegatePercentual::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    const QVariant v = indice.data(TModeloGrade::PapelValor);
    // Reads the PapelValor role; a null value leaves the cell blank.
    opcao->text = v.isNull() ? QString() : formata(v);
    opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

#pragma once
#include <QStyledItemDelegate>

// A grid column holding a 0-100 value shown as "55,00%": two decimals, the
// decimal comma, a percent sign (the "0.00%" format of the plan list).
class TDelegatePercentual : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QString formata(const QVariant &valor);
    // The text the cell shows.
    QString texto(const QModelIndex &indice) const;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;
};

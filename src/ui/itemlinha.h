#pragma once
#include <QBrush>
#include <QColor>
#include <QStringList>
#include <QTreeWidgetItem>

// A row of a long list: its texts in one list, its key under one role of the
// first column and one text colour for every cell, answered when the view
// asks. The stock item keeps a table of values per cell (an allocation each,
// a search per role), which for lists of thousands of rows costs more than
// the query that filled them. setText(), setData() and setForeground() keep
// working: the texts and the key are stored here, anything else in the item.
class TItemLinha : public QTreeWidgetItem {
public:
    TItemLinha(QStringList textos, int papelChave, const QVariant &chave)
        : m_textos(std::move(textos)), m_papelChave(papelChave), m_chave(chave)
    {
    }
    // Every cell's text in `cor` (an invalid colour: the list's own).
    void defineCor(const QColor &cor)
    {
        m_cor = cor;
        emitDataChanged();
    }

    QVariant data(int coluna, int papel) const override
    {
        if ((papel == Qt::DisplayRole || papel == Qt::EditRole) && coluna >= 0 && coluna < m_textos.size())
            return m_textos.at(coluna);
        if (papel == m_papelChave && coluna == 0)
            return m_chave;
        if (papel == Qt::ForegroundRole && m_cor.isValid()) {
            const QVariant propria = QTreeWidgetItem::data(coluna, papel);
            return propria.isValid() ? propria : QVariant(QBrush(m_cor));
        }
        return QTreeWidgetItem::data(coluna, papel);
    }
    void setData(int coluna, int papel, const QVariant &valor) override
    {
        if ((papel == Qt::DisplayRole || papel == Qt::EditRole) && coluna >= 0 && coluna < m_textos.size()) {
            m_textos[coluna] = valor.toString();
            emitDataChanged();
        } else if (papel == m_papelChave && coluna == 0) {
            m_chave = valor;
            emitDataChanged();
        } else {
            QTreeWidgetItem::setData(coluna, papel, valor);
        }
    }

private:
    QStringList m_textos;
    int m_papelChave;
    QVariant m_chave;
    QColor m_cor;
};

#pragma once
#include <QList>
#include <QStringList>
#include <QTreeWidget>

class TConsulta;

// A report-style list of linked rows (the branches, indicators or users of a
// record): each item shows a caption and further columns and keeps the key
// of its row. With check boxes (the default) a ticked item is drawn bold in
// teal and an unticked one in the regular style. Captions are never edited in
// place; when the list receives the focus and holds items, its first item
// becomes the current and selected one.
//
//   lsv->carrega(q, {.colunaMarca = 2});   // key, caption, ticked when col 2 is not null
//   SubstituiVinculos(v, dono, lsv->chavesMarcadas());
class TListaVinculos : public QTreeWidget {
    Q_OBJECT
public:
    // Which items come ticked from a query.
    enum class Marca { Nenhum, Todos, PelaColuna };
    struct Leitura {
        int colunaChave = 0;
        int colunaTexto = 1;
        // Columns of the query shown after the caption, in order (trimmed text).
        QList<int> colunasExtras;
        Marca marca = Marca::Todos;
        int colunaMarca = -1; // PelaColuna: ticked when this column is not null
    };

    static constexpr int PapelChave = Qt::UserRole;

    explicit TListaVinculos(QWidget *parent = nullptr);

    // Column captions and widths (one width per caption; a missing one leaves the default).
    void defineColunas(const QStringList &titulos, const QList<int> &larguras = {});
    void defineCaixas(bool sim);
    bool caixas() const { return m_caixas; }

    // Clears the list and adds one item per row of `q` (opened here).
    void carrega(TConsulta &q, const Leitura &leitura);
    void carrega(TConsulta &q) { carrega(q, Leitura{}); }
    // Appends one item.
    QTreeWidgetItem *adiciona(int chave, const QString &texto, const QStringList &extras = {}, bool marcado = false);

    static int chave(const QTreeWidgetItem *item);
    QTreeWidgetItem *itemDaChave(int chave) const;
    QList<int> chaves() const;
    QList<int> chavesMarcadas() const;
    QTreeWidgetItem *item(int linha) const { return topLevelItem(linha); }
    int quantidade() const { return topLevelItemCount(); }
    // Ticks or unticks every item.
    void marcaTodos(bool marcado);

protected:
    void focusInEvent(QFocusEvent *e) override;

private:
    void aplicaEstilo(QTreeWidgetItem *item);
    bool m_caixas = true;
    bool m_aplicando = false;
};

#pragma once
#include <QColor>
#include <QString>
#include <QTreeWidget>

// The report-style lists of the planning windows (a plan's points,
// objectives, activities and users; the points of the objective editor).
namespace ListaPlanejamento {

// Item roles: the row key, and hidden values a list keeps with its rows.
constexpr int PapelChave = Qt::UserRole;
constexpr int PapelOculto1 = Qt::UserRole + 1;
constexpr int PapelOculto2 = Qt::UserRole + 2;

// Which column was clicked last and in which direction it sorts. A click on
// the same column as last time turns the direction round.
struct Ordenacao {
    int coluna = 0;
    bool ascendente = true;
};

// Text compared ignoring the case of a-z, otherwise by character code.
int ComparaTexto(const QString &a, const QString &b);

// A header click on `lista`: updates `estado` and sorts the rows by the
// clicked column as text (stable).
void Ordena(QTreeWidget *lista, Ordenacao &estado, int coluna);

// The key of the current row (0 with none).
int ChaveAtual(const QTreeWidget *lista);

} // namespace ListaPlanejamento

// A report-style list: whole rows selected, texts never edited. Entering it
// puts the first row under the cursor when none is; the Delete key is handed
// to `teclaExcluir`.
class TListaRelatorio : public QTreeWidget {
    Q_OBJECT
public:
    explicit TListaRelatorio(QWidget *pai = nullptr);

signals:
    void teclaExcluir();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

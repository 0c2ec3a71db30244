#pragma once
#include "data/consulta.h"
#include "ui/simples.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// An item handed back by the item chooser: its caption and its key.
struct TItemEscolhido {
    QString texto;
    int chave = 0;
    bool operator==(const TItemEscolhido &o) const { return texto == o.texto && chave == o.chave; }
};

// The item chooser: lists the rows of a query (column 1 the key, column 2 the
// caption, further columns further list columns) and returns the checked
// ones. Built and run by EscolherItensDoListView.
class TfrmEscolherItens : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherItens(QWidget *parent = nullptr);

    QLabel *lblTitulo = nullptr;
    QTreeWidget *lsvItens = nullptr;
    QCheckBox *chbMarcarTodos = nullptr;
    QPushButton *btnOK = nullptr;
    TConsulta qryAux;

    void defineCaixasDeMarcar(bool sim);
    bool caixasDeMarcar() const { return m_caixas; }
    // One list column per caption, with the width of the same position.
    void defineColunas(const QStringList &titulos, const QList<int> &larguras);
    // Runs qryAux and lists its rows.
    void carrega();
    // The checked items (or the selected one without check boxes), in list order.
    QList<TItemEscolhido> escolhidos() const;

public slots:
    void btnOKClick();
    void chbMarcarTodosClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool m_caixas = true;
};

// Shows the chooser modally, centred on the main window, over the rows of
// `sql` (values bound from `valores`). On OK appends the chosen items to
// `resultado` and returns true; otherwise returns false.
bool EscolherItensDoListView(const QString &caption, const QString &mensagem, const QStringList &colunas,
                             const QList<int> &larguras, const QString &sql, QList<TItemEscolhido> &resultado,
                             bool comCaixasDeMarcar = true, const QVariantMap &valores = {});

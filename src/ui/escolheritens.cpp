/*
 * Builds and runs the item chooser. EscolherItensDoListView sets up a TfrmEscolherItens with its
 * title, check-box mode, columns, SQL and bound values; carrega then runs qryAux and fills
 * lsvItens. After the modal exec, escolhidos collects the checked rows, or the selected row when
 * check boxes are off. The flag m_caixas is read by carrega, escolhidos and btnOKClick, so
 * defineCaixasDeMarcar must run before carrega.
 */
#include "ui/escolheritens.h"

#include "data/geral.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmEscolherItens::TfrmEscolherItens(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Escolher itens"));
    resize(646, 349);
    auto *raiz = new QVBoxLayout(this);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f(QStringLiteral("Segoe UI"), 15);
    f.setStyleHint(QFont::SansSerif);
    lblTitulo->setFont(f);
    lblTitulo->setStyleSheet(QStringLiteral("color: rgb(0, 111, 221);"));
    lblTitulo->setWordWrap(true);
    raiz->addWidget(lblTitulo);

    lsvItens = new QTreeWidget(this);
    lsvItens->setObjectName(QStringLiteral("lsvItens"));
    lsvItens->setRootIsDecorated(false);
    lsvItens->setUniformRowHeights(true);
    lsvItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvItens->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvItens->setAlternatingRowColors(true);
    lsvItens->header()->setStretchLastSection(false);
    // The filter gives the list a current row when it first takes focus; see eventFilter.
    lsvItens->installEventFilter(this);
    raiz->addWidget(lsvItens, 1);

    auto *baixo = new QHBoxLayout;
    chbMarcarTodos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    chbMarcarTodos->setObjectName(QStringLiteral("chbMarcarTodos"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnOK->setMinimumWidth(90);
    baixo->addWidget(chbMarcarTodos);
    baixo->addStretch();
    baixo->addWidget(btnOK);
    raiz->addLayout(baixo);

    connect(chbMarcarTodos, &QCheckBox::clicked, this, [this] { chbMarcarTodosClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { protegido([this] { btnOKClick(); }); });
}

void TfrmEscolherItens::defineCaixasDeMarcar(bool sim)
{
    m_caixas = sim;
    chbMarcarTodos->setVisible(sim);
}

void TfrmEscolherItens::defineColunas(const QStringList &titulos, const QList<int> &larguras)
{
    // Clearing also drops any rows already loaded. A column with no width in larguras gets 100
    // pixels, so titles {A,B,C} with widths {80} give 80, 100 and 100.
    lsvItens->clear();
    lsvItens->setColumnCount(int(titulos.size()));
    lsvItens->setHeaderLabels(titulos);
    for (int i = 0; i < titulos.size(); ++i)
        lsvItens->setColumnWidth(i, larguras.value(i, 100));
}

void TfrmEscolherItens::carrega()
{
    qryAux.abre();
    // Field 0 is the key and is never shown: a query of key, caption and date gives two list
    // columns, the caption and the date.
    const int colunas = qryAux.registro().count();
    while (qryAux.proximo()) {
        auto *item = new QTreeWidgetItem(lsvItens);
        // The key rides on column 0's user data, where escolhidos reads it back.
        item->setData(0, Qt::UserRole, qryAux.valor(0).toInt());
        for (int c = 1; c < colunas; ++c)
            item->setText(c - 1, qryAux.valor(c).toString().trimmed());
        // Giving the row a check state is what makes its box appear.
        if (m_caixas)
            item->setCheckState(0, Qt::Unchecked);
    }
    qryAux.fecha();
}

QList<TItemEscolhido> TfrmEscolherItens::escolhidos() const
{
    QList<TItemEscolhido> l;
    for (int i = 0; i < lsvItens->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvItens->topLevelItem(i);
        // The text returned is column 0's, which is the query's second field.
        const bool escolhido = m_caixas ? item->checkState(0) == Qt::Checked : item->isSelected();
        if (escolhido)
            l.append({item->text(0), item->data(0, Qt::UserRole).toInt()});
    }
    return l;
}

void TfrmEscolherItens::chbMarcarTodosClick()
{
    // Applies the box's new state to every row. Checking rows one by one afterwards does not
    // update the box.
    const Qt::CheckState estado = chbMarcarTodos->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lsvItens->topLevelItemCount(); ++i)
        lsvItens->topLevelItem(i)->setCheckState(0, estado);
}

void TfrmEscolherItens::btnOKClick()
{
    // Check-box mode needs at least one checked row and single mode needs a selected row; either
    // message keeps the dialog open.
    if (m_caixas && escolhidos().isEmpty()) {
        Sessao().MSG_OK(QStringLiteral("Para continuar é necessário marcar pelo menos um item da lista."), true);
        return;
    }
    if (!m_caixas && lsvItens->selectedItems().isEmpty()) {
        Sessao().MSG_OK(QStringLiteral("Para continuar é necessário selecionar um item da lista."), true);
        return;
    }
    accept();
}

bool TfrmEscolherItens::eventFilter(QObject *o, QEvent *e)
{
    // On first focus with no current item, row 0 becomes current without being selected. The arrow
    // keys then start from the top, and nothing counts as chosen until the user picks.
    if (o == lsvItens && e->type() == QEvent::FocusIn && !lsvItens->currentItem()
        && lsvItens->topLevelItemCount() > 0)
        lsvItens->selectionModel()->setCurrentIndex(lsvItens->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    return TfrmSimples::eventFilter(o, e);
}

bool EscolherItensDoListView(const QString &caption, const QString &mensagem, const QStringList &colunas,
                             const QList<int> &larguras, const QString &sql, QList<TItemEscolhido> &resultado,
                             bool comCaixasDeMarcar, const QVariantMap &valores)
{
    // The dialog lives on the stack and is destroyed on return. Its parent is the main window only
    // when a session exists.
    TfrmEscolherItens janela(SessaoAtual() ? Sessao().JanelaPrincipal.data() : nullptr);
    janela.setWindowTitle(caption);
    janela.lblTitulo->setText(mensagem);
    janela.defineCaixasDeMarcar(comCaixasDeMarcar);
    janela.defineColunas(colunas, larguras);
    janela.qryAux.sql(sql);
    // Every entry of valores is bound by name before carrega opens the query.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        janela.qryAux.bind(it.key(), it.value());
    janela.carrega();
    janela.centraliza(janela.parentWidget());
    if (janela.exec() != QDialog::Accepted)
        return false;
    // Appends rather than replaces, so anything already in resultado is kept.
    resultado.append(janela.escolhidos());
    return true;
}

/*
 * A modal user finder that holds a local copy of the active users. Each time abreDados runs, it
 * reads those users into m_dados. On each keystroke, edtLocalizaChange rebuilds the visible list
 * from that copy. A double click or Enter then stores the chosen row's index in m_escolhido and
 * accepts the dialog. Column 0 of each list item keeps, under Qt::UserRole, its user's index in
 * m_dados, so refiltering needs no new query. Localiza runs the whole cycle and reads idUsuario()
 * and nmUsuario() after acceptance.
 */
#include "ui/localizausuario.h"

#include "data/consulta.h"
#include "data/geral.h"
#include "ui/maiusculas.h"
#include "ui/pecasformulario.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmLocalizaUsuario::TfrmLocalizaUsuario(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Localiza Usuário"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(706, 429);
    auto *raiz = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    cbbLocaliza = new QComboBox(this);
    cbbLocaliza->setObjectName(QStringLiteral("cbbLocaliza"));
    cbbLocaliza->addItems({QStringLiteral("Login"), QStringLiteral("Nome "), QStringLiteral("Filial")});
    cbbLocaliza->setCurrentIndex(0);
    edtLocaliza = new QLineEdit(this);
    edtLocaliza->setObjectName(QStringLiteral("edtLocaliza"));
    // The validator upper-cases only what is typed; edtLocalizaChange upper-cases the text again,
    // which also covers text set from code.
    edtLocaliza->setValidator(new TMaiusculas(edtLocaliza));
    DicaDoFiltro(edtLocaliza, QStringLiteral("Digite Aqui o Campo a ser Pesquisado..."), TSaidaDoFiltro::MantemTexto);
    topo->addWidget(cbbLocaliza);
    topo->addWidget(edtLocaliza, 1);
    raiz->addLayout(topo);

    lblDica = new QLabel(QStringLiteral("Realize um duplo Clique ou tecle Enter no Usuário na qual deseja selecionar."),
                         this);
    lblDica->setObjectName(QStringLiteral("lblDica"));
    raiz->addWidget(lblDica);

    lvUsuario = new QTreeWidget(this);
    lvUsuario->setObjectName(QStringLiteral("lvUsuario"));
    lvUsuario->setRootIsDecorated(false);
    lvUsuario->setUniformRowHeights(true);
    lvUsuario->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvUsuario->setSelectionMode(QAbstractItemView::SingleSelection);
    lvUsuario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvUsuario->setAlternatingRowColors(true);
    lvUsuario->setHeaderLabels({QStringLiteral("Login"), QStringLiteral("Usuário"), QStringLiteral("Filial")});
    lvUsuario->setColumnWidth(0, 155);
    lvUsuario->setColumnWidth(1, 270);
    lvUsuario->setColumnWidth(2, 250);
    // Both the list and its viewport are filtered: focus and key presses reach the list itself,
    // while mouse double clicks arrive at the viewport, and eventFilter tells them apart by the
    // object.
    lvUsuario->installEventFilter(this);
    lvUsuario->viewport()->installEventFilter(this);
    raiz->addWidget(lvUsuario, 1);

    connect(edtLocaliza, &QLineEdit::textChanged, this, [this] { edtLocalizaChange(); });
}

void TfrmLocalizaUsuario::FormShow()
{
    abreDados();
}

void TfrmLocalizaUsuario::abreDados()
{
    // The branch comes from the user's own record (the user view carries no branch).
    TConsulta q;
    q.add(QStringLiteral("SELECT U.idUsuario, U.nmUsuario, U.nmLogin, F.nmFilial"))
        .add(QStringLiteral("FROM vwUsuario U WITH (NOLOCK)"))
        .add(QStringLiteral("LEFT JOIN segUsuario SU WITH (NOLOCK) ON SU.idPessoa = U.idUsuario"))
        .add(QStringLiteral("LEFT JOIN tbgFilial F WITH (NOLOCK) ON F.idFilial = SU.idFilial"))
        .add(QStringLiteral("WHERE U.dtInativo IS NULL"))
        .add(QStringLiteral("ORDER BY U.nmLogin"));
    q.abre();
    // m_escolhido is reset together with m_dados, so a stored index never points into a list that
    // was replaced.
    m_dados.clear();
    m_escolhido = -1;
    while (q.proximo())
        m_dados.append({q.valor(0).toInt(), q.valor(1).toString(), q.valor(2).toString(), q.valor(3).toString()});
    // Reapplies whatever filter text is in the box to the fresh data; with an empty box the list
    // stays empty rather than showing everyone.
    edtLocalizaChange();
}

void TfrmLocalizaUsuario::edtLocalizaChange()
{
    lvUsuario->clear();
    const QString texto = edtLocaliza->text();
    if (texto.isEmpty())
        return;
    const QString procurado = texto.toUpper();
    const int criterio = cbbLocaliza->currentIndex();
    for (int i = 0; i < m_dados.size(); ++i) {
        const Usuario &u = m_dados.at(i);
        // Fields are trimmed and upper-cased before the substring test: typing SIL with Nome
        // chosen matches a stored "  Silva ", since "SILVA" contains "SIL".
        const QString &campo = criterio == 1 ? u.nmUsuario : criterio == 2 ? u.nmFilial : u.nmLogin;
        if (!campo.trimmed().toUpper().contains(procurado))
            continue;
        auto *item = new QTreeWidgetItem(lvUsuario, {u.nmLogin.trimmed(), u.nmUsuario.trimmed(), u.nmFilial.trimmed()});
        // The index i into m_dados is stored, not the user key; lvUsuarioDblClick copies it to
        // m_escolhido and both accessors read the user back through it.
        item->setData(0, Qt::UserRole, i);
    }
}

void TfrmLocalizaUsuario::lvUsuarioDblClick()
{
    const auto selecionados = lvUsuario->selectedItems();
    if (selecionados.isEmpty()) {
        Sessao().MSG_OK(QStringLiteral("Não Foi Escolhido Nenhum Usuário"));
        lvUsuario->setFocus();
        return;
    }
    // With single selection the first selected item is the only one.
    m_escolhido = selecionados.first()->data(0, Qt::UserRole).toInt();
    accept();
}

int TfrmLocalizaUsuario::idUsuario() const
{
    return m_escolhido >= 0 ? m_dados.at(m_escolhido).idUsuario : 0;
}

QString TfrmLocalizaUsuario::nmUsuario() const
{
    return m_escolhido >= 0 ? m_dados.at(m_escolhido).nmUsuario : QString();
}

bool TfrmLocalizaUsuario::eventFilter(QObject *o, QEvent *e)
{
    // When the list gains focus holding items but has no current or no selected row, the first row
    // becomes both, so Enter right after Tab has a row to pick.
    if (o == lvUsuario && e->type() == QEvent::FocusIn && lvUsuario->topLevelItemCount() > 0) {
        QTreeWidgetItem *primeiro = lvUsuario->topLevelItem(0);
        if (!lvUsuario->currentItem() || lvUsuario->selectedItems().isEmpty()) {
            lvUsuario->setCurrentItem(primeiro);
            primeiro->setSelected(true);
        }
    }
    if (o == lvUsuario && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Returning true stops the key from reaching the list; the choice runs through
            // protegido, just like a double click.
            protegido([this] { lvUsuarioDblClick(); });
            return true;
        }
    }
    // The double click is taken at the viewport and consumed; the user picked is the selected row,
    // not the item under the pointer.
    if (o == lvUsuario->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        protegido([this] { lvUsuarioDblClick(); });
        return true;
    }
    return TfrmSimples::eventFilter(o, e);
}

bool TfrmLocalizaUsuario::Localiza(int &idUsuario, QString &nmUsuario, QWidget *pai)
{
    TfrmLocalizaUsuario janela(pai);
    // The window is a local object, so the outputs are copied before it is destroyed; on cancel
    // they are left untouched.
    if (janela.exec() != QDialog::Accepted)
        return false;
    idUsuario = janela.idUsuario();
    nmUsuario = janela.nmUsuario();
    return true;
}

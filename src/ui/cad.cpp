/*
 * Gives record windows a toolbar of five actions and a small mode machine over them. Operacao
 * decides from the mode which actions may be used. habilita then refuses any action that
 * AplicaPermissoes found disabled by the session's permissions, so permissions override every
 * mode. The click handlers check the permission again before they change the mode and record the
 * refusal in NaoInclui, NaoAltera or NaoExclui. Limpa empties the data controls of the pages that
 * PaginasDeDados returns.
 */
#include "ui/cad.h"

#include "data/geral.h"
#include "ui/icones.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TfrmCad::TfrmCad(QWidget *parent) : TfrmSimples(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setMovable(false);
    raiz->addWidget(ToolBar1);

    // Each action's mnemonic becomes its shortcut, so "&Grava" gives Alt+G. The
    // widget-with-children context limits the shortcut to this window and the controls inside it.
    auto botao = [this](const char *nome, const QString &texto, const QString &dica, TIcone icone) {
        auto *a = new QAction(IconeCadastro(icone), texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        a->setToolTip(dica);
        a->setStatusTip(dica);
        a->setShortcut(QKeySequence::mnemonic(texto));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ToolBar1->addAction(a);
        // The tool button takes the action's object name too, so either can be found by the same
        // name.
        if (QWidget *w = ToolBar1->widgetForAction(a))
            w->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    tbtInclui = botao("tbtInclui", QStringLiteral("&Inclui"), QStringLiteral("Inclui um Novo Cadastro"), TIcone::Inclui);
    tbtAltera = botao("tbtAltera", QStringLiteral("&Altera"), QStringLiteral("Altera o Cadastro Selecionado"),
                      TIcone::Altera);
    tbtCancela = botao("tbtCancela", QStringLiteral("&Cancela"), QStringLiteral("Cancela a Alteração/Digitação Atual"),
                       TIcone::Cancela);
    tbtGrava = botao("tbtGrava", QStringLiteral("&Grava"), QStringLiteral("Grava a Alteração/Digitação Atual"),
                     TIcone::Grava);
    // A blank widget, fixed at 41 pixels, sets Exclui apart from the four editing actions.
    auto *separador = new QWidget(ToolBar1);
    separador->setObjectName(QStringLiteral("tbtSeparador"));
    separador->setFixedWidth(41);
    ToolBar1->addWidget(separador);
    tbtExclui = botao("tbtExclui", QStringLiteral("E&xclui"), QStringLiteral("Exclui o Cadastro Selecionado"),
                      TIcone::Exclui);

    connect(tbtInclui, &QAction::triggered, this, [this] { protegido([this] { tbtIncluiClick(); }); });
    connect(tbtAltera, &QAction::triggered, this, [this] { protegido([this] { tbtAlteraClick(); }); });
    connect(tbtCancela, &QAction::triggered, this, [this] { protegido([this] { tbtCancelaClick(); }); });
    connect(tbtGrava, &QAction::triggered, this, [this] { protegido([this] { tbtGravaClick(); }); });
    connect(tbtExclui, &QAction::triggered, this, [this] { protegido([this] { tbtExcluiClick(); }); });
    // The window starts in browse mode: Inclui, Altera and Exclui are on, Cancela and Grava are
    // off.
    Operacao(TOperacao::b);
}

void TfrmCad::habilita(QAction *botao, bool sim)
{
    // An action is enabled only when the mode allows it and m_bloqueado does not hold it. A button
    // missing from the map reads as false, so it is not blocked.
    botao->setEnabled(sim && !m_bloqueado.value(botao, false));
}

void TfrmCad::Operacao(TOperacao modo)
{
    // Example: s enables the browse set as b does, but it leaves Op unchanged. d disables all five
    // buttons, since navega and edita are then both false. i, u, c and l enable only Cancela and
    // Grava, and c and l are not stored.
    if (modo == TOperacao::i || modo == TOperacao::u || modo == TOperacao::b || modo == TOperacao::d)
        Op = modo;
    const bool navega = modo == TOperacao::b || modo == TOperacao::s;
    const bool edita = !navega && modo != TOperacao::d;
    habilita(tbtInclui, navega);
    habilita(tbtAltera, navega);
    habilita(tbtExclui, navega);
    habilita(tbtCancela, edita);
    habilita(tbtGrava, edita);
}

void TfrmCad::AplicaPermissoes()
{
    // The map is rebuilt from nothing on each call. An action is blocked only if it has an
    // operation code (OperacaoDe is non-zero) and DesabilitaOperacoes left it disabled. The
    // enabled state is read right after that call, before Operacao can change it.
    m_bloqueado.clear();
    DesabilitaOperacoes(this);
    for (QAction *a : {tbtInclui, tbtAltera, tbtCancela, tbtGrava, tbtExclui})
        if (OperacaoDe(a) != 0 && !a->isEnabled())
            m_bloqueado.insert(a, true);
}

void TfrmCad::FormShow()
{
    Operacao(TOperacao::b);
}

bool TfrmCad::VerificaPermissao(QAction *botao, bool &nao, const QString &mensagem)
{
    // The caller's flag is set to the refusal and the opposite is returned. This lets subclasses
    // test NaoInclui and the like after calling the base handler.
    nao = !Sessao().Permitido(OperacaoDe(botao));
    if (nao)
        Sessao().MSG_OK(mensagem);
    return !nao;
}

void TfrmCad::tbtIncluiClick()
{
    if (VerificaPermissao(tbtInclui, NaoInclui, QStringLiteral("Sem permissão para Incluir nesta janela!")))
        Operacao(TOperacao::i);
}

void TfrmCad::tbtAlteraClick()
{
    if (VerificaPermissao(tbtAltera, NaoAltera, QStringLiteral("Sem permissão para Alterar nesta janela!")))
        Operacao(TOperacao::u);
}

void TfrmCad::tbtExcluiClick()
{
    if (VerificaPermissao(tbtExclui, NaoExclui, QStringLiteral("Sem permissão para Excluir nesta janela!")))
        Operacao(TOperacao::d);
}

void TfrmCad::tbtCancelaClick()
{
    Operacao(TOperacao::b);
}

void TfrmCad::tbtGravaClick()
{
    // The base save only returns the buttons to the browse set. s is not stored, so Op keeps the
    // mode it had.
    Operacao(TOperacao::s);
}

void TfrmCad::Limpa()
{
    for (QWidget *pagina : PaginasDeDados()) {
        // Null entries in the page list are skipped.
        if (!pagina)
            continue;
        for (QLineEdit *e : pagina->findChildren<QLineEdit *>()) {
            // the editors inside spin boxes and editable combo boxes belong to them
            if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()) || qobject_cast<QComboBox *>(e->parentWidget()))
                continue;
            e->clear();
        }
        for (QPlainTextEdit *e : pagina->findChildren<QPlainTextEdit *>())
            e->clear();
        for (QTextEdit *e : pagina->findChildren<QTextEdit *>())
            e->clear();
        for (QComboBox *c : pagina->findChildren<QComboBox *>())
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        // Radio groups are QObjects of the window: those whose buttons are on the page.
        for (QButtonGroup *g : findChildren<QButtonGroup *>()) {
            const auto botoes = g->buttons();
            // A group counts as belonging to this page when its first button lies inside it.
            // Checking that button unchecks the others when the group is exclusive.
            if (!botoes.isEmpty() && pagina->isAncestorOf(botoes.first()))
                botoes.first()->setChecked(true);
        }
        for (QCheckBox *c : pagina->findChildren<QCheckBox *>())
            c->setChecked(false);
    }
}

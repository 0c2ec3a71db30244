#include "ui/simples.h"

#include "data/erros.h"
#include "data/geral.h"
#include "ui/icones.h"
#include "ui/servicosreais.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>

#include <algorithm>

TfrmSimples::TfrmSimples(QWidget *parent) : QDialog(parent)
{
    QFont f(QStringLiteral("Tahoma"), 8);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
}

void TfrmSimples::centraliza(QWidget *sobre)
{
    m_sobre = sobre;
    m_centralizar = true;
    if (isVisible())
        posiciona();
}

QRect TfrmSimples::RetanguloNaTela(const QWidget *w)
{
    if (!w)
        return {};
    // A child of the main frame is seen as its frame, wherever it sits.
    if (auto *moldura = qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
        w = moldura;
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

namespace {
QScreen *telaDe(const QRect &r, const QWidget *janela)
{
    if (QScreen *t = QGuiApplication::screenAt(r.center()))
        return t;
    if (janela && janela->screen())
        return janela->screen();
    return QGuiApplication::primaryScreen();
}

// The screen a window without a reference is centred on: the main window's.
QRect areaDaTela(const QWidget *janela)
{
    const QWidget *principal = SessaoAtual() ? SessaoAtual()->JanelaPrincipal.data() : nullptr;
    QScreen *tela = principal && principal->isVisible() ? telaDe(principal->frameGeometry(), principal)
                                                          : telaDe(janela->frameGeometry(), janela);
    return tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
}
} // namespace

void TfrmSimples::MantemNaTela(QWidget *janela)
{
    if (!janela || !janela->isWindow())
        return;
    const QRect r = janela->frameGeometry();
    QScreen *tela = telaDe(r, janela);
    if (!tela)
        return;
    // Too big for the screen: the title bar and the top left stay in sight.
    const QPoint p = PosicaoDentro(r, tela->availableGeometry());
    if (p != r.topLeft())
        janela->move(p);
}

QPoint PosicaoDentro(const QRect &r, const QRect &area)
{
    const int x = std::max(area.x(), std::min(r.x(), area.x() + area.width() - r.width()));
    const int y = std::max(area.y(), std::min(r.y(), area.y() + area.height() - r.height()));
    return {x, y};
}

void TfrmSimples::posiciona()
{
    if (!isWindow())
        return;
    if (m_centralizar) {
        const QRect area = m_sobre ? RetanguloNaTela(m_sobre) : areaDaTela(this);
        QRect r = frameGeometry();
        r.moveCenter(area.center());
        move(r.topLeft());
    }
    MantemNaTela(this);
}

void TfrmSimples::fechaJanela(int resultado)
{
    done(resultado);
}

void TfrmSimples::done(int resultado)
{
    // Inside the main frame the window lives in a QMdiSubWindow: closing only
    // the inner widget would leave an empty frame behind.
    QPointer<QMdiSubWindow> moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    m_mostrada = false; // shown again later, it is opened again
    QDialog::done(resultado);
    if (moldura)
        moldura->close();
}

void TfrmSimples::AvisaRegistroExcluido()
{
    // Queued: a window cannot end its modal loop before the loop has started.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Sessao().MSG_OK(QStringLiteral("Este registro foi excluído por outro usuário."), true);
            done(QDialog::Accepted);
        },
        Qt::QueuedConnection);
}

void TfrmSimples::protegido(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const ErroVelto &e) {
        mostraErroInesperado(e.mensagem());
    } catch (const std::exception &e) {
        mostraErroInesperado(QString::fromLocal8Bit(e.what()));
    }
}

void TfrmSimples::mostraErroInesperado(const QString &mensagem)
{
    // Cursor and busy overlay first, so that the box is seen and the program
    // is usable afterwards. The program's application-wide handler comes here too.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    const QString texto = QStringLiteral("ACONTECEU UM ERRO: ") + u'\n' + mensagem;
    if (TGeral *s = SessaoAtual()) {
        s->CarregandoFechar();
        s->MSG_OK(texto, true);
        return;
    }
    TServicosReais().caixaMensagem(texto, IServicos::Icone::Erro, false);
}

void TfrmSimples::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous() || m_mostrada)
        return;
    m_mostrada = true;
    // A window without a caller and without a place of its own opens centred
    // on the screen; a window placed by its caller (a picker) stays there.
    if (isWindow() && !m_centralizar && !parentWidget() && !testAttribute(Qt::WA_Moved))
        centraliza();
    protegido([this] { FormShow(); });
    posiciona();
}

void TfrmSimples::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !(e->modifiers() & ~(Qt::KeypadModifier))) {
        // Enter presses the button the window made its default (setDefault);
        // there is no implicit one.
        for (QPushButton *b : findChildren<QPushButton *>()) {
            if (b->window() == this && b->isDefault() && b->isVisible()) {
                if (b->isEnabled())
                    b->click();
                e->accept();
                return;
            }
        }
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

QPushButton *Botao(const QString &texto, const QString &nome, QWidget *pai, const QIcon &icone)
{
    auto *b = new QPushButton(icone, texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QPushButton *Botao(const QString &texto, const QString &nome, QWidget *pai)
{
    return Botao(texto, nome, pai, QIcon());
}

QLabel *Rotulo(const QString &texto, QWidget *controle, QWidget *pai, bool negrito)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(controle);
    if (negrito) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QToolBar *BarraSalvarCancelar(QWidget *pai, QAction *&salvar, QAction *&cancelar)
{
    auto *barra = new QToolBar(pai);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(24, 24));
    barra->setMovable(false);
    salvar = barra->addAction(IconeCadastro(TIcone::Grava), QStringLiteral("&Salvar"));
    salvar->setObjectName(QStringLiteral("tbtSalvar"));
    cancelar = barra->addAction(IconeCadastro(TIcone::Cancela), QStringLiteral("&Cancelar"));
    cancelar->setObjectName(QStringLiteral("tbtCancelar"));
    for (QAction *a : {salvar, cancelar}) {
        a->setShortcut(QKeySequence::mnemonic(a->text()));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    return barra;
}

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

TfrmSimples::TfrmSimples(QWidget *parent) : QDialog(parent)
{
    QFont f(QStringLiteral("Tahoma"), 8);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
}

void TfrmSimples::centraliza(QWidget *sobre)
{
    QRect area = sobre ? sobre->frameGeometry()
                       : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1024, 768));
    QRect r = frameGeometry();
    r.moveCenter(area.center());
    move(r.topLeft());
    m_centralizada = true;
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
    QDialog::done(resultado);
    if (moldura)
        moldura->close();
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
    if (!e->spontaneous() && !m_mostrada) {
        m_mostrada = true;
        if (!m_centralizada && !parentWidget() && isWindow())
            centraliza();
        protegido([this] { FormShow(); });
    }
}

void TfrmSimples::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    // A child of the main frame is hidden while its frame is minimised; that
    // is not the end of its showing.
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!e->spontaneous() && !(moldura && moldura->isMinimized()))
        m_mostrada = false;
}

void TfrmSimples::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !(e->modifiers() & ~(Qt::KeypadModifier))) {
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

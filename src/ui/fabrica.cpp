#include "ui/fabrica.h"

#include "ui/simples.h"

#include <QDialog>
#include <QHash>
#include <QLayout>

#include <algorithm>

namespace Fabrica {

QMdiSubWindow *mostraFilha(QWidget *janela)
{
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea *area = SessaoAtual() ? SessaoAtual()->AreaMdi.data() : nullptr;
    if (!area) {
        janela->show();
        return nullptr;
    }
    // A window given its size keeps it: the frame is sized around it before
    // it is shown, so the area places it with that size and the window's own
    // start-up may still change it.
    const bool tamanhoDado = janela->testAttribute(Qt::WA_Resized);
    const QSize tamanho = janela->size();
    QMdiSubWindow *sub = area->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(janela->windowIcon());
    if (tamanhoDado) {
        const QMargins m = sub->contentsMargins();
        sub->resize(tamanho.grownBy(m));
    }
    sub->show();
    if (sub->isMaximized()) {
        // Opened while another window is maximised, the area maximised it as
        // well; a size the window gave itself at start-up is what it gets
        // back when restored, not a frame half the area's size.
        const QRect propria = sub->geometry();
        if (propria != QRect(QPoint(0, 0), area->viewport()->size())) {
            sub->showNormal();
            sub->setGeometry(propria);
            MantemNaArea(sub);
            sub->showMaximized();
        }
    }
    MantemNaArea(sub);
    area->setActiveSubWindow(sub);
    return sub;
}

void MantemNaArea(QMdiSubWindow *sub)
{
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize visivel = area->viewport()->size();
    if (visivel.width() < 50 || visivel.height() < 50)
        return; // the frame is not laid out yet
    QRect r = sub->geometry();
    // Larger than the area: it shrinks to it, as far as the window allows.
    if (r.width() > visivel.width() || r.height() > visivel.height()) {
        sub->resize(std::min(r.width(), visivel.width()), std::min(r.height(), visivel.height()));
        r.setSize(sub->size());
    }
    const QPoint p = PosicaoDentro(r, QRect(QPoint(0, 0), visivel));
    if (p != r.topLeft())
        sub->move(p);
}

int mostraModal(QWidget *janela)
{
    // Every window of the program is a QDialog (TfrmSimples and its heirs).
    auto *d = qobject_cast<QDialog *>(janela);
    if (!d) {
        delete janela;
        return 2;
    }
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QDialog> guarda(d);
    const int resultado = d->exec();
    if (guarda)
        delete d;
    return resultado;
}

} // namespace Fabrica

QPoint PosicaoDoSeletor(const QWidget *chamador)
{
    return chamador ? chamador->mapToGlobal(QPoint(0, 0)) + QPoint(25, 0) : QPoint();
}

namespace RegistroJanelas {
namespace {
QHash<QString, std::function<void()>> &registro()
{
    static QHash<QString, std::function<void()>> r;
    return r;
}
} // namespace

void registra(const QString &nome, std::function<void()> abrir)
{
    registro().insert(nome, std::move(abrir));
}

bool abre(const QString &nome)
{
    const auto it = registro().constFind(nome);
    if (it == registro().constEnd())
        return false;
    it.value()();
    return true;
}

bool existe(const QString &nome)
{
    return registro().contains(nome);
}

QStringList nomes()
{
    QStringList l = registro().keys();
    l.sort();
    return l;
}

void abreOuAvisa(const QString &nome)
{
    if (!abre(nome))
        AvisaOpcaoIndisponivel();
}

namespace {
QHash<QString, AbreDialogo> &dialogos()
{
    static QHash<QString, AbreDialogo> r;
    return r;
}
} // namespace

void registraDialogo(const QString &nome, AbreDialogo abrir)
{
    dialogos().insert(nome, std::move(abrir));
}

int abreDialogo(const QString &nome, QWidget *sobre, const QVariantMap &entrada, QVariantMap *saida)
{
    const auto it = dialogos().constFind(nome);
    if (it == dialogos().constEnd()) {
        AvisaOpcaoIndisponivel();
        return 2;
    }
    QVariantMap descartada;
    return it.value()(sobre, entrada, saida ? *saida : descartada);
}

bool existeDialogo(const QString &nome)
{
    return dialogos().contains(nome);
}
} // namespace RegistroJanelas

void AvisaOpcaoIndisponivel()
{
    Sessao().MSG_OK(QStringLiteral("Esta opção ainda não está disponível nesta versão."));
}

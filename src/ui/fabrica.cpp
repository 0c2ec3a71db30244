#include "ui/fabrica.h"

#include <QDialog>
#include <QHash>
#include <QLayout>

namespace Fabrica {

QMdiSubWindow *mostraFilha(QWidget *janela)
{
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea *area = SessaoAtual() ? SessaoAtual()->AreaMdi.data() : nullptr;
    if (!area) {
        janela->show();
        return nullptr;
    }
    // A window given its size keeps it; the frame grows around it (the area
    // would otherwise size the frame from the window's size hint alone).
    const bool tamanhoDado = janela->testAttribute(Qt::WA_Resized);
    const QSize tamanho = janela->size();
    QMdiSubWindow *sub = area->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);

    sub->setWindowIcon(janela->windowIcon());
    sub->show();
    janela->show();
    if (tamanhoDado && sub->layout()) {
        sub->layout()->activate();
        sub->resize(tamanho + (sub->size() - janela->size()));
    }
    area->setActiveSubWindow(sub);
    return sub;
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

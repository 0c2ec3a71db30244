#pragma once
#include "data/geral.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <type_traits>

// The window factory. Registers open as child windows of the main frame, one
// per class: an open one is brought forward and restored instead.
//
// Result codes: 1 OK, 2 Cancel, 6 Yes, 7 No (modal results); 0 an open child
// window was brought forward; -1 a window was shown non-modally.
namespace Fabrica {

// Finds an open child window holding a widget of exactly class T (last first).
template<typename T>
QMdiSubWindow *janelaAberta()
{
    QMdiArea *area = SessaoAtual() ? SessaoAtual()->AreaMdi.data() : nullptr;
    if (!area)
        return nullptr;
    const auto lista = area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = lista.crbegin(); it != lista.crend(); ++it)
        if ((*it)->widget() && (*it)->widget()->metaObject() == &T::staticMetaObject)
            return *it;
    return nullptr;
}

// Shows `janela` as a child window of the main frame (or top-level when there
// is no frame, as in some tests); the child is freed when closed.
QMdiSubWindow *mostraFilha(QWidget *janela);

// Keeps a child window (not maximised or minimised) wholly inside the main
// frame's area: moved in, and shrunk when larger than the area.
void MantemNaArea(QMdiSubWindow *sub);

// Shows `janela` modally and returns its result; the window is freed afterwards.
int mostraModal(QWidget *janela);

} // namespace Fabrica

template<typename T>
int CriaForm(QPointer<T> &ref, bool modal)
{
    if (QMdiSubWindow *sub = Fabrica::janelaAberta<T>()) {
        sub->showNormal();
        sub->show();
        sub->widget()->show();
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        return 0;
    }
    ref = nullptr;
    T *janela = new T(nullptr); // a constructor error passes to the caller
    ref = janela;
    if (modal)
        return Fabrica::mostraModal(janela);
    Fabrica::mostraFilha(janela);
    return -1;
}

template<typename T>
int CriaForm(bool modal)
{
    QPointer<T> ref;
    return CriaForm<T>(ref, modal);
}

// Where a picker opens for `chamador`: its client origin on the screen, 25
// pixels further right (the position CriaFormSP takes).
QPoint PosicaoDoSeletor(const QWidget *chamador);

// Opens a record form as a picker: a new window (never reused), marked
// secondary, at the given position. Modal: the chosen key is then in Coringa.
template<typename T>
int CriaFormSP(QPointer<T> &ref, bool modal, bool consulta, int esquerda, int topo)
{
    ref = nullptr;
    T *janela = new T(nullptr);
    ref = janela;
    janela->Secundaria = true;
    janela->Consulta = consulta;
    janela->move(esquerda, topo);
    if (modal)
        return Fabrica::mostraModal(janela);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    return -1;
}

// Windows of later subsystems are opened by name from the main window's menus,
// so the shell does not link against them; each subsystem registers its
// openers at start-up.
namespace RegistroJanelas {
void registra(const QString &nome, std::function<void()> abrir);
bool abre(const QString &nome); // false when nothing is registered under the name
// For menu entries and buttons: opens the window, or tells the user that the
// option is not available in this version when nothing is registered.
void abreOuAvisa(const QString &nome);
bool existe(const QString &nome);
// Every registered window, in name order.
QStringList nomes();

// Modal dialogs that another subsystem opens with its caller's values (the
// planning workspace opens the activity editor, the activity editor shows a
// plan point). The opener reads `entrada` (named as the dialog's fields, e.g.
// "idAtividade", "idPlanejamento"), places the dialog over `sobre`, may fill
// `saida` (e.g. the new key) and returns the dialog's result (1 OK, 2 Cancel).
using AbreDialogo = std::function<int(QWidget *sobre, const QVariantMap &entrada, QVariantMap &saida)>;
void registraDialogo(const QString &nome, AbreDialogo abrir);
// The dialog's result; 2 (Cancel) after "not available in this version" when
// nothing is registered under the name.
int abreDialogo(const QString &nome, QWidget *sobre, const QVariantMap &entrada, QVariantMap *saida = nullptr);
bool existeDialogo(const QString &nome);
} // namespace RegistroJanelas

// "Esta opção ainda não está disponível nesta versão." for an entry whose
// window or feature is not part of this build.
void AvisaOpcaoIndisponivel();

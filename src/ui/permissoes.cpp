/*
 * Stores an operation code in each control's "tag" dynamic property, then enables or disables a
 * window's tagged actions and widgets according to the session's rights.
 */
#include "ui/permissoes.h"

#include "data/geral.h"

#include <QAction>
#include <QWidget>

namespace {
// The dynamic property that holds the code; nothing else names it.
constexpr char Propriedade[] = "tag";
} // namespace

void DefineOperacao(QObject *item, int codigo)
{
    if (item)
        item->setProperty(Propriedade, codigo);
}

int OperacaoDe(const QObject *item)
{
    return item ? item->property(Propriedade).toInt() : 0;
}

void DesabilitaOperacoes(QWidget *janela)
{
    if (!janela)
        return;
    TGeral &s = Sessao();
    const bool livre = s.ServidorLivre();
    QList<QObject *> itens;
    for (QObject *o : janela->findChildren<QObject *>())
        if ((qobject_cast<QAction *>(o) || qobject_cast<QWidget *>(o)) && OperacaoDe(o) != 0)
            itens.append(o);
    auto habilita = [](QObject *o, bool sim) {
        if (auto *a = qobject_cast<QAction *>(o))
            a->setEnabled(sim);
        else if (auto *w = qobject_cast<QWidget *>(o))
            w->setEnabled(sim);
    };
    // When the server is not livre, every tagged item is disabled first, so an item stays off
    // unless Permitido grants its code below.
    if (!livre)
        for (QObject *o : std::as_const(itens))
            habilita(o, false);
    // Returns here for a livre server, which leaves the items untouched, and for PORTA ABERTA or
    // no user, which leaves them all disabled.
    if (s.Nome == QStringLiteral("PORTA ABERTA") || s.idUsuario <= 0 || livre)
        return;
    for (QObject *o : std::as_const(itens))
        habilita(o, s.Permitido(OperacaoDe(o)));
}

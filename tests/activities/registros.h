#pragma once
// What the register tests of this folder share: the test environment with
// "admin" logged in, opening a register, showing one of its listed rows on
// the data tab, and choosing a lookup entry by key.
#include "ambiente.h"
#include "ui/gradedados.h"

#include <QComboBox>
#include <QDateTime>
#include <QString>
#include <QTabWidget>

#include <memory>

namespace {

// A fresh environment with "admin" logged in; a valid `agora` fixes the
// session's clock there.
inline std::unique_ptr<TAmbienteTeste> ambienteDoAdmin(const QDateTime &agora = {})
{
    auto amb = std::make_unique<TAmbienteTeste>();
    amb->logaComo(QStringLiteral("admin"));
    if (agora.isValid())
        amb->sessao().relogio().fixa(agora);
    return amb;
}

// The register shown as its own window, deleted when it closes.
template<typename T>
T *abre()
{
    auto *f = new T;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

// Selects the list row whose column `chave` holds `id` and shows it on the
// data tab; false when no row has it or the form did not take it.
template<typename T>
bool mostra(T *f, const QString &chave, int id)
{
    for (int i = 0; i < f->dbg->linhas(); ++i)
        if (f->dbg->modelo()->valor(i, chave).toInt() == id) {
            f->PGC->setCurrentWidget(f->tbsLista);
            f->dbg->selecionaLinha(i);
            f->PGC->setCurrentWidget(f->tbsDados);
            return f->ChaveID == id;
        }
    return false;
}

// Chooses the entry whose key is `chave` (none changes when the list lacks it).
inline void escolhe(QComboBox *cbb, int chave)
{
    for (int i = 0; i < cbb->count(); ++i)
        if (cbb->itemData(i).toInt() == chave)
            cbb->setCurrentIndex(i);
}

} // namespace

#pragma once
#include <QString>

class ErroConflito;

// Tells the user that a save (`acao` "gravado") or a delete ("excluído") was
// refused because another user saved the record after this window opened it
// (ErroConflito): a record gone is told, a changed one is offered again.
// True when the record was changed and the user chose to reload it, his
// input being dropped; false keeps the window as it is.
bool AvisaConflito(const ErroConflito &conflito, const QString &acao = QStringLiteral("gravado"));

#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// One row of a table addressed by its key, read as it stands in the database.
// The record forms use it to tell whether a record still holds what the user
// was shown before writing over it (another user may have saved meanwhile).
namespace LinhaTabela {

using Chave = QList<QPair<QString, QVariant>>;

// The row of `tabela` whose key columns hold `chave`; nullopt when there is
// none. Column names are the map's keys in lower case. `bloqueia` (inside a
// transaction): on the server the row stays locked until the transaction
// ends, so nobody writes it between this read and the caller's write.
std::optional<QVariantMap> le(const QString &tabela, const Chave &chave, bool bloqueia = false);

// Equal values in the database's sense: null only equals null.
bool mesmoValor(const QVariant &a, const QVariant &b);

// The columns of `colunas` (any case) whose values differ between two reads
// of a row; columns missing from either read are skipped.
QStringList diferencas(const QVariantMap &antes, const QVariantMap &depois, const QStringList &colunas);

} // namespace LinhaTabela

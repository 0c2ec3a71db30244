#pragma once
#include "data/erros.h"

#include <QString>
#include <QStringList>

struct sqlite3;

// What the files of the embedded database share on a raw handle; nothing
// outside data/embedded includes this.
namespace TBancoEmbutido {

// The engine's text of the last failure on `h`.
QString erroDe(sqlite3 *h);
// The failure of a statement on `h`: a lock another program holds becomes
// "em uso por outro programa"; anything else keeps `texto` (or the engine's).
ErroBanco erroSqlite(sqlite3 *h, int codigo, const QString &texto, const QString &sql = {});
// Runs `sql` (one or more statements); raises erroSqlite's error, its text
// prefixed with `origem` when given.
void exec(sqlite3 *h, const QString &sql, const QString &origem = {});
// Begins a transaction holding the main file's write lock, waiting for it as
// the busy time-out allows (raises erroSqlite's error, nothing left open).
// Only the main file is locked: BEGIN IMMEDIATE would take every attached
// file's write lock too, and SQLite commits a transaction that holds more
// than one file's write lock through a super-journal (three more disk
// syncs) even when only the main file changed. An attached file is locked
// by the transaction's first write into it.
void comecaEscrita(sqlite3 *h);
// The first two columns, as text, of every row of `sql` (`valor`, when given,
// bound as ?1); raises erroSqlite's error.
struct Par {
    QString primeiro, segundo;
};
QList<Par> Pares(sqlite3 *h, const char *sql, const QString &valor = {});
// The scripts of one folder of db/sqlite, in name order, and one script's text.
QStringList scripts(const QString &pasta);
QString leRecurso(const QString &caminho);

// A table's definition with AUTOINCREMENT on its own integer key; empty when
// it has none (or already has it).
QString ComAutoincremento(const QString &sql);
// Rebuilds, once, the tables of the main schema whose engine-made keys could
// be given again after a delete (files made before they were AUTOINCREMENT).
void GaranteChavesSemReuso(sqlite3 *h);

} // namespace TBancoEmbutido

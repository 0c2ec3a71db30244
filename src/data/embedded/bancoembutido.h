#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct TConfigConexao;
class TDMPai;
class TProcedimento;
struct sqlite3;

// The embedded database that takes the corporate server's place: a SQLite file
// (pasta/<database>.sqlite) with the personnel database attached as "dbFolha"
// (pasta/dbFolha.sqlite). Files are created on first use from the scripts in
// db/sqlite (compiled in as resources):
//   db/sqlite/schema/*.sql  main database, applied once each, in name order
//   db/sqlite/folha/*.sql   personnel database, same rule, unqualified names
//   db/sqlite/demo/*.sql    demo data: into a new file created with it, and
//                           later ones into a file that holds the demo already
//   db/sqlite/inicial/*.sql the administrator of a new file created without demo
//   db/sqlite/temp/*.sql    TEMP views joining both databases, every connection
//   db/sqlite/procs/<name>.sql  explicit stored-procedure bodies
// A script already applied is recorded in velArquivoAplicado and never run again,
// so later scripts extend an existing file.
namespace TBancoEmbutido {

// Opens (creating when missing) the database on a new QSQLITE connection named
// `nomeConexao`; raises ErroBanco with a message for the user on failure.
void abre(const QString &nomeConexao, const TConfigConexao &config, const TDMPai *dm);

// Runs a stored procedure: an explicit body when db/sqlite/procs has one, else
// the generic insert/update/delete of the SPI/SPU/SPD + table naming rule.
void executaProcedimento(QSqlDatabase db, TProcedimento &p);

// Registers the server-named scalar functions, the case-folding LIKE and the
// NOCASE collation on a raw handle.
void registraFuncoes(sqlite3 *h, const TDMPai *dm);

sqlite3 *handle(const QSqlDatabase &db);

// Runs a script of several statements (triggers included) on the connection;
// raises ErroBanco on the first failure. For fixtures and tools.
void executaScript(const QSqlDatabase &db, const QString &script);

} // namespace TBancoEmbutido

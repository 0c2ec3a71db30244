#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

struct TConfigConexao;
class TDMPai;
class TProcedimento;
struct sqlite3;

// The embedded database that takes the corporate server's place: a SQLite file
// (pasta/<database>.sqlite) with the other databases of the group attached
// under their server names (BancosAnexados(): pasta/dbFolha.sqlite, the
// personnel database; pasta/dbPetalon.sqlite, the florist's orders). New
// files are built from the scripts in db/sqlite (compiled in as resources):
//   db/sqlite/schema/*.sql  main database, applied once each, in name order
//   db/sqlite/folha/*.sql   personnel database, same rule, unqualified names
//   db/sqlite/petalon/*.sql orders database, same rule, unqualified names
//   db/sqlite/demo/*.sql    demo data: into a new file created with it, and
//                           later ones into a file that holds the demo already
//   db/sqlite/inicial/*.sql the administrator of a new file created without demo
//   db/sqlite/temp/*.sql    TEMP views joining both databases, every connection
//   db/sqlite/procs/<name>.sql  explicit stored-procedure bodies
// A script already applied is recorded in velArquivoAplicado and never run again,
// so later scripts extend an existing file.
//
// Each file carries the program's mark in its header (PRAGMA application_id)
// and, as user_version, the number of the last script of its folder applied.
// An existing file without the mark is refused untouched, unless its
// velArquivoAplicado shows it was made by the program before files were
// marked; such a file gets the mark.
namespace TBancoEmbutido {

inline constexpr qint32 IdAplicacaoPrincipal = 0x56454C54; // "VELT"
inline constexpr qint32 IdAplicacaoPessoal = 0x56454C46;   // "VELF"
inline constexpr qint32 IdAplicacaoPedidos = 0x56454C50;   // "VELP"
// The main file's page cache of a connection, in KiB.
inline constexpr int CachePaginasKb = 32 * 1024;

// A database attached to the main one: its name (the schema name in SQL and
// the file's base name), its scripts' folder, its mark, how messages name it,
// and the main schema script that brought it. A main file that has applied
// that script must find the file; an older main file gets it created.
struct TBancoAnexado {
    const char *nome;
    const char *pasta;
    qint32 marca;
    const char *descricao;
    const char *desde;
};
const QList<TBancoAnexado> &BancosAnexados();

// Opens the database on a new QSQLITE connection named `nomeConexao`; raises
// ErroBanco with a message for the user on failure. Missing files are created
// only as `config.criacao` allows; every existing file is checked (reading
// only) before anything is written into it; a file another program holds
// locked longer than `config.esperaBloqueioMs` is reported as in use.
void abre(const QString &nomeConexao, const TConfigConexao &config, const TDMPai *dm);

// Begins a transaction that takes the main file's write lock at once,
// waiting up to the connection's busy time-out while another program holds
// it; raises ErroBanco ("em uso por outro programa") after that. A deferred
// BEGIN would let the transaction read first and then fail at its first
// write without any wait: SQLite does not wait to turn a read lock into a
// write lock, as that could deadlock. The attached files are not locked
// here (their first write locks them, without that wait): holding them
// would make every commit go through a super-journal.
void iniciaTransacao(const QSqlDatabase &db);

// Runs a stored procedure: an explicit body when db/sqlite/procs has one, else
// the generic insert/update/delete of the SPI/SPU/SPD + table naming rule.
void executaProcedimento(QSqlDatabase db, TProcedimento &p);

// Registers the server-named scalar functions, the case-folding LIKE and the
// NOCASE collation on a raw handle.
void registraFuncoes(sqlite3 *h, const TDMPai *dm);

sqlite3 *handle(const QSqlDatabase &db);

// A mark of what the connection's databases hold: the rows this connection
// changed (sqlite3_total_changes64) and each schema's PRAGMA data_version,
// which moves when another connection commits to it. Equal marks mean no row
// of any database changed in between; empty when the connection is closed.
QByteArray versaoDosDados(const QSqlDatabase &db);

// Before the connection closes: the planner's statistics brought up to date
// where the queries of this connection found them missing or old (PRAGMA
// optimize, each index sampled). Never waits for another program's lock and
// never fails: a close is a close.
void otimizaAoFechar(const QSqlDatabase &db);

// The text of a QSQLITE error for the user: a lock another program holds
// says so ("em uso por outro programa"); anything else keeps the driver's text.
QString textoErro(const QSqlError &erro);

// Runs a script of several statements (triggers included) on the connection;
// raises ErroBanco on the first failure. For fixtures and tools.
void executaScript(const QSqlDatabase &db, const QString &script);

} // namespace TBancoEmbutido

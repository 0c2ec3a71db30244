#include "data/embedded/bancoembutido.h"

#include "data/dm.h"
#include "data/embedded/sqliteinterno.h"
#include "data/erros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>

#include <algorithm>

namespace TBancoEmbutido {

sqlite3 *handle(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString erroDe(sqlite3 *h)
{
    return QString::fromUtf8(sqlite3_errmsg(h));
}

namespace {

// A result code that means another connection holds the file.
bool bloqueado(int codigo)
{
    const int primario = codigo & 0xff;
    return primario == SQLITE_BUSY || primario == SQLITE_LOCKED;
}

const QString &textoEmUso()
{
    static const QString t = QStringLiteral("O banco de dados está em uso por outro programa. Tente novamente em instantes.");
    return t;
}

} // namespace

// The failure of a statement on `h`: a lock is told apart from everything else.
ErroBanco erroSqlite(sqlite3 *h, int codigo, const QString &texto, const QString &sql)
{
    if (bloqueado(codigo))
        return ErroBanco(textoEmUso(), sql);
    return ErroBanco(texto.isEmpty() ? erroDe(h) : texto, sql);
}

QString textoErro(const QSqlError &erro)
{
    bool ok = false;
    const int codigo = erro.nativeErrorCode().toInt(&ok);
    return ok && bloqueado(codigo) ? textoEmUso() : erro.text();
}

// Scripts of one folder of db/sqlite, in name order.
QStringList scripts(const QString &pasta)
{
    QDir d(QStringLiteral(":/db/sqlite/") + pasta);
    QStringList nomes = d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return nomes;
}

QString leRecurso(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroBanco(QStringLiteral("Recurso não encontrado: %1").arg(caminho));
    return QString::fromUtf8(f.readAll());
}

void exec(sqlite3 *h, const QString &sql, const QString &origem)
{
    char *msg = nullptr;
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        const QString erro = QString::fromUtf8(msg ? msg : sqlite3_errmsg(h));
        sqlite3_free(msg);
        throw erroSqlite(h, sqlite3_extended_errcode(h), origem.isEmpty() ? erro : origem + QStringLiteral(": ") + erro,
                         sql.left(200));
    }
}

void comecaEscrita(sqlite3 *h)
{
    exec(h, QStringLiteral("BEGIN"));
    try {
        // A write that changes nothing takes the main file's write lock.
        exec(h, QStringLiteral("DELETE FROM main.velArquivoAplicado WHERE 0"));
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QList<Par> Pares(sqlite3 *h, const char *sql, const QString &valor)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        throw erroSqlite(h, sqlite3_extended_errcode(h), erroDe(h), QString::fromUtf8(sql));
    const QByteArray v = valor.toUtf8();
    if (!valor.isNull())
        sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    QList<Par> l;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        l.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw erroSqlite(h, sqlite3_extended_errcode(h), erroDe(h), QString::fromUtf8(sql));
    return l;
}

namespace {

// One statement with its values bound in order; the first column of its first
// row (null when none). Raises ErroBanco with the result code kept in `codigo`.
QVariant escalar(sqlite3 *h, const QString &sql, const QStringList &valores = {}, int *codigo = nullptr)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
    QVariant v;
    if (rc == SQLITE_OK) {
        for (int i = 0; i < valores.size(); ++i) {
            const QByteArray t = valores.at(i).toUtf8();
            sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                v = qlonglong(sqlite3_column_int64(st, 0));
                break;
            default:
                v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            }
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        const int estendido = sqlite3_extended_errcode(h);
        const QString msg = erroDe(h);
        sqlite3_finalize(st);
        if (codigo)
            *codigo = estendido;
        throw erroSqlite(h, estendido, msg, sql);
    }
    sqlite3_finalize(st);
    return v;
}

// The number a script's name starts with ("050_seguranca.sql" = 50).
int numeroDoScript(const QString &nome)
{
    const QString base = nome.mid(nome.lastIndexOf(u'/') + 1);
    int i = 0;
    while (i < base.size() && base.at(i).isDigit())
        ++i;
    return base.left(i).toInt();
}

// Applies, in one transaction, the scripts of `pasta` not yet recorded in the
// schema `esquema` ("main" or "dbFolha"). With a `marca`, the same transaction
// writes the file's mark (application_id) and, as user_version, the number of
// the last script of the folder applied, when they differ from the header's.
bool aplicaPendentes(sqlite3 *h, const QString &esquema, const QString &pasta, qint32 marca = 0)
{
    const bool temRegistro = escalar(h, QStringLiteral("SELECT count(*) FROM %1.sqlite_master "
                                                       "WHERE type = 'table' AND name = 'velArquivoAplicado'")
                                            .arg(esquema))
                                 .toInt()
        > 0;
    QSet<QString> feitos;
    if (temRegistro) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QStringLiteral("SELECT nmArquivo FROM %1.velArquivoAplicado").arg(esquema).toUtf8();
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw erroSqlite(h, sqlite3_extended_errcode(h), erroDe(h));
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            feitos.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw erroSqlite(h, sqlite3_extended_errcode(h), erroDe(h));
    }
    QStringList pendentes;
    int versao = 0;
    for (const QString &nome : scripts(pasta)) {
        if (!feitos.contains(pasta + u'/' + nome))
            pendentes << nome;
        versao = std::max(versao, numeroDoScript(nome));
    }
    for (const QString &feito : std::as_const(feitos))
        if (feito.startsWith(pasta + u'/'))
            versao = std::max(versao, numeroDoScript(feito));
    const bool remarca = marca != 0
        && (escalar(h, QStringLiteral("PRAGMA %1.application_id").arg(esquema)).toLongLong() != marca
            || escalar(h, QStringLiteral("PRAGMA %1.user_version").arg(esquema)).toInt() != versao);
    if (pendentes.isEmpty() && !remarca)
        return false;
    exec(h, QStringLiteral("BEGIN"));
    try {
        if (!temRegistro)
            exec(h, QStringLiteral("CREATE TABLE %1.velArquivoAplicado ("
                                   "nmArquivo VARCHAR(200) PRIMARY KEY, dtAplicado DATETIME)")
                        .arg(esquema));
        for (const QString &nome : std::as_const(pendentes)) {
            exec(h, leRecurso(QStringLiteral(":/db/sqlite/%1/%2").arg(pasta, nome)), pasta + u'/' + nome);
            escalar(h, QStringLiteral("INSERT INTO %1.velArquivoAplicado VALUES (?1, GETDATE())").arg(esquema),
                    {pasta + u'/' + nome});
        }
        if (marca != 0)
            exec(h, QStringLiteral("PRAGMA %1.application_id = %2; PRAGMA %1.user_version = %3")
                        .arg(esquema)
                        .arg(marca)
                        .arg(versao));
        exec(h, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return !pendentes.isEmpty();
}

// Whether a table counted in sqlite_stat1 has grown tenfold since (its
// highest key, one index step, standing for its size), as after a bulk load
// that no query of a closing connection saw.
bool estatisticasVelhas(sqlite3 *h)
{
    for (const Par &t : Pares(h, "SELECT tbl, max(CAST(stat AS INTEGER)) FROM main.sqlite_stat1 GROUP BY tbl")) {
        QString nome = t.primeiro;
        nome.replace(u'"', QStringLiteral("\"\""));
        bool ok = false;
        const qint64 maior =
            escalar(h, QStringLiteral("SELECT IFNULL(max(rowid), 0) FROM main.\"%1\"").arg(nome)).toLongLong(&ok);
        if (ok && maior > 10 * std::max<qint64>(t.segundo.toLongLong(), 100))
            return true;
    }
    return false;
}

// The planner's statistics (sqlite_stat1), as SQLite recommends keeping them:
// made again after the schema changed, when there are none yet, or when a
// table has grown tenfold since (a file filled by a bulk load); kept current
// between times by PRAGMA optimize at every close. Each index is sampled
// (analysis_limit, as SQLite recommends: milliseconds at any size). A sample
// counts at most its own size per key, so a key many rows share looks rarer
// than it is; the lists whose plan that would spoil fix their join order
// (TDialeto::juncaoNaOrdem).
void atualizaEstatisticas(sqlite3 *h, bool esquemaAlterado)
{
    const bool semEstatisticas =
        escalar(h, QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name = 'sqlite_stat1'")).toInt() == 0
        || escalar(h, QStringLiteral("SELECT count(*) FROM main.sqlite_stat1")).toInt() == 0;
    if (esquemaAlterado || semEstatisticas || estatisticasVelhas(h))
        exec(h, QStringLiteral("PRAGMA analysis_limit = 400; ANALYZE main"));
}

// Whether the file was created with the demo data (a demo script is recorded).
bool temDemo(sqlite3 *h)
{
    return escalar(h, QStringLiteral("SELECT 1 FROM main.velArquivoAplicado WHERE nmArquivo LIKE 'demo/%'")).isValid();
}

// One file of a connection: the main database or an attached one.
struct Arquivo {
    QString esquema;   // "main", or the name the file is attached under
    QString pasta;     // its scripts in db/sqlite
    qint32 marca;      // application_id
    QString descricao; // how messages name it
    QString desde;     // attached: the main schema script that brought it
    bool principal() const { return esquema == u"main"; }
};

const Arquivo &principal()
{
    static const Arquivo a{QStringLiteral("main"), QStringLiteral("schema"), IdAplicacaoPrincipal,
                           QStringLiteral("banco de dados embutido"), {}};
    return a;
}

QList<Arquivo> anexos()
{
    QList<Arquivo> l;
    for (const TBancoAnexado &b : BancosAnexados())
        l.append({QString::fromLatin1(b.nome), QString::fromLatin1(b.pasta), b.marca, QString::fromUtf8(b.descricao),
                  QString::fromLatin1(b.desde)});
    return l;
}

// A failure while opening or first reading a file: in use, damaged, or other.
ErroBanco erroAoAbrir(const Arquivo &t, const QString &arquivo, int codigo, const QString &texto)
{
    const int primario = codigo & 0xff;
    if (bloqueado(codigo))
        return ErroBanco(QStringLiteral("O %1 (%2) está em uso por outro programa. Tente novamente em instantes.")
                             .arg(t.descricao, arquivo));
    if (primario == SQLITE_NOTADB || primario == SQLITE_CORRUPT)
        return ErroBanco(QStringLiteral("O %1 está corrompido ou não é um banco válido (%2): %3")
                             .arg(t.descricao, arquivo, texto));
    return ErroBanco(QStringLiteral("Não foi possível abrir o %1 (%2): %3").arg(t.descricao, arquivo, texto));
}

// Reads the whole schema of `esquema`: the first read that finds a damaged
// file or another program's lock.
void confereLeitura(sqlite3 *h, const Arquivo &t, const QString &arquivo, const QString &esquema = QStringLiteral("main"))
{
    int codigo = SQLITE_OK;
    try {
        escalar(h, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(esquema), {}, &codigo);
    } catch (const ErroBanco &) {
        throw erroAoAbrir(t, arquivo, codigo, erroDe(h));
    }
}

// Made by the previous version of the program, before files were marked:
// its bookkeeping table records the first script of the folder and nothing
// but the program's folders.
bool versaoAnterior(sqlite3 *h, const Arquivo &t)
{
    const bool temRegistro = escalar(h, QStringLiteral("SELECT count(*) FROM sqlite_master "
                                                       "WHERE type = 'table' AND name = 'velArquivoAplicado'"))
                                 .toInt()
        > 0;
    if (!temRegistro)
        return false;
    const QString &pasta = t.pasta;
    const QStringList primeiro = scripts(pasta).mid(0, 1);
    if (primeiro.isEmpty())
        return false;
    try {
        if (escalar(h, QStringLiteral("SELECT count(*) FROM velArquivoAplicado WHERE nmArquivo = ?1"),
                    {pasta + u'/' + primeiro.first()})
                .toInt()
            != 1)
            return false;
        const QString alheios = t.principal()
            ? QStringLiteral("SELECT count(*) FROM velArquivoAplicado WHERE nmArquivo NOT LIKE 'schema/%' "
                             "AND nmArquivo NOT LIKE 'demo/%' AND nmArquivo NOT LIKE 'inicial/%'")
            : QStringLiteral("SELECT count(*) FROM velArquivoAplicado WHERE nmArquivo NOT LIKE ?1");
        return (t.principal() ? escalar(h, alheios) : escalar(h, alheios, {pasta + QStringLiteral("/%")})).toInt() == 0;
    } catch (const ErroBanco &) {
        return false; // a table of that name with other columns
    }
}

// Checks an existing file before anything is written into it. Only reads:
// the mark in the header, or for an unmarked file the bookkeeping table of
// the previous version (such a file gets its mark with the scripts later).
// Returns the scripts the file records as applied.
QSet<QString> examina(const Arquivo &t, const QString &arquivo, const TDMPai *dm, int esperaMs)
{
    const QFileInfo fi(arquivo);
    if (fi.isFile() && fi.size() == 0)
        throw ErroBanco(QStringLiteral("O arquivo do %1 está vazio (0 bytes): foi danificado ou não foi criado por "
                                       "este programa. Nada foi gravado nele; restaure-o de uma cópia de segurança "
                                       "ou remova-o. Arquivo: %2")
                            .arg(t.descricao, arquivo));
    sqlite3 *h = nullptr;
    // Read-write without create: a hot journal left by a crash is rolled
    // back as any reader would; nothing else is written here.
    const int rc = sqlite3_open_v2(arquivo.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    const auto fecha = qScopeGuard([&h]() { sqlite3_close(h); });
    if (rc != SQLITE_OK)
        throw erroAoAbrir(t, arquivo, rc, h ? erroDe(h) : QString());
    sqlite3_busy_timeout(h, esperaMs);
    registraFuncoes(h, dm);
    int codigo = SQLITE_OK;
    qint64 marca = 0;
    try {
        marca = escalar(h, QStringLiteral("PRAGMA application_id"), {}, &codigo).toLongLong();
    } catch (const ErroBanco &) {
        throw erroAoAbrir(t, arquivo, codigo, erroDe(h));
    }
    confereLeitura(h, t, arquivo);
    if (marca != t.marca && !(marca == 0 && versaoAnterior(h, t)))
        throw ErroBanco(t.principal()
                            ? QStringLiteral("O arquivo %1 não é um banco de dados deste programa (pertence a outro "
                                             "programa ou foi substituído). Ele não foi usado e nada foi gravado nele.")
                                  .arg(arquivo)
                            : QStringLiteral("O arquivo %1 não é o %2 deste programa (pertence a outro programa ou "
                                             "foi substituído). Ele não foi usado e nada foi gravado nele.")
                                  .arg(arquivo, t.descricao));
    QSet<QString> aplicados;
    if (escalar(h, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'velArquivoAplicado'"))
            .toInt()
        > 0) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT nmArquivo FROM velArquivoAplicado", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                aplicados.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        }
        sqlite3_finalize(st);
    }
    return aplicados;
}

// An attached database is prepared on its own handle, so its scripts use
// unqualified names and its views stay inside it.
void preparaAnexo(const Arquivo &t, const QString &arquivo, bool criar, const TDMPai *dm, const TConfigConexao &config)
{
    sqlite3 *h = nullptr;
    const int rc = sqlite3_open_v2(arquivo.toUtf8().constData(), &h,
                                   SQLITE_OPEN_READWRITE | (criar ? SQLITE_OPEN_CREATE : 0), nullptr);
    const auto fecha = qScopeGuard([&h]() { sqlite3_close(h); });
    if (rc != SQLITE_OK)
        throw erroAoAbrir(t, arquivo, rc, h ? erroDe(h) : QString());
    sqlite3_busy_timeout(h, config.esperaBloqueioMs);
    registraFuncoes(h, dm);
    confereLeitura(h, t, arquivo);
    exec(h, QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!config.duravel)
        exec(h, QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY"));
    aplicaPendentes(h, QStringLiteral("main"), t.pasta, t.marca);
}

// A file name as an SQLite URI that opens it only when it exists (mode=rw),
// or creates it (mode=rwc).
QString uri(const QString &arquivo, bool criar)
{
    return QUrl::fromLocalFile(arquivo).toString(QUrl::FullyEncoded)
        + (criar ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
}

} // namespace

const QList<TBancoAnexado> &BancosAnexados()
{
    static const QList<TBancoAnexado> l = {
        {"dbFolha", "folha", IdAplicacaoPessoal, "banco de dados de pessoal", "schema/001_compartilhado.sql"},
        {"dbPetalon", "petalon", IdAplicacaoPedidos, "banco de dados de pedidos", "schema/080_outros_sistemas.sql"},
    };
    return l;
}

void iniciaTransacao(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    if (!h)
        throw ErroBanco(QStringLiteral("Não há conexão com o banco de dados."));
    comecaEscrita(h);
}

void executaScript(const QSqlDatabase &db, const QString &script)
{
    sqlite3 *h = handle(db);
    if (!h)
        throw ErroBanco(QStringLiteral("Não há conexão com o banco de dados embutido."));
    exec(h, script);
}

void abre(const QString &nomeConexao, const TConfigConexao &config, const TDMPai *dm)
{
    if (config.pasta.isEmpty())
        throw ErroBanco(QStringLiteral("Nenhuma pasta foi indicada para o banco de dados embutido."));
    const QString pasta = QDir(config.pasta).absolutePath();
    const QString nome = config.database.isEmpty() ? QString::fromLatin1(BancoEmbutidoPadrao) : config.database;
    if (nome.contains(u'/') || nome.contains(u'\\') || nome.contains(QStringLiteral("..")))
        throw ErroBanco(QStringLiteral("Nome de banco de dados inválido: %1").arg(nome));
    const QString arquivo = pasta + u'/' + nome + QStringLiteral(".sqlite");

    // The attached files, in the order they are prepared and attached.
    struct Anexo {
        Arquivo a;
        QString arquivo, destino;
        bool novo = false;
    };
    QList<Anexo> lista;
    for (const Arquivo &a : anexos()) {
        const QString caminho = pasta + u'/' + a.esquema + QStringLiteral(".sqlite");
        lista.append({a, caminho, caminho, !QFileInfo::exists(caminho)});
    }

    // A file is created only when none exists, and for the program only on a
    // first start: the built-in database while none of its files is there.
    // Any other missing file is refused by name, never made up; except an
    // attached file that a later version brought, which an existing main
    // file that has not yet applied the script bringing it gets now.
    const bool novo = !QFileInfo::exists(arquivo);
    const bool nenhumAnexo = std::all_of(lista.cbegin(), lista.cend(), [](const Anexo &x) { return x.novo; });
    const bool primeiroInicio = nome == QLatin1String(BancoEmbutidoPadrao) && novo && nenhumAnexo;
    const bool podeCriar = config.criacao == TCriacaoBanco::Permitida || primeiroInicio;
    if (novo && !podeCriar && nome != QLatin1String(BancoEmbutidoPadrao))
        throw ErroBanco(QStringLiteral("O banco de dados %1 não foi encontrado.").arg(arquivo));

    // Existing files are checked, reading only, before anything is written.
    QSet<QString> aplicados;
    if (!novo)
        aplicados = examina(principal(), arquivo, dm, config.esperaBloqueioMs);
    for (const Anexo &x : std::as_const(lista))
        if (!x.novo)
            examina(x.a, x.arquivo, dm, config.esperaBloqueioMs);
    if (novo && !podeCriar)
        throw ErroBanco(QStringLiteral("O banco de dados %1 não foi encontrado.").arg(arquivo));
    for (const Anexo &x : std::as_const(lista))
        if (x.novo && !podeCriar && (novo || aplicados.contains(x.a.desde)))
            throw ErroBanco(QStringLiteral("O %1 %2 não foi encontrado.").arg(x.a.descricao, x.arquivo));
    QStringList todos{arquivo};
    for (const Anexo &x : std::as_const(lista))
        todos << x.arquivo;
    for (const QString &a : std::as_const(todos)) {
        QFileInfo fi(a);
        if (fi.exists() && !fi.isWritable())
            throw ErroBanco(QStringLiteral("O arquivo do banco de dados não pode ser gravado: %1").arg(a));
    }
    const bool algumNovo = novo || std::any_of(lista.cbegin(), lista.cend(), [](const Anexo &x) { return x.novo; });
    if (algumNovo && !QDir().mkpath(pasta))
        throw ErroBanco(QStringLiteral("Não foi possível criar a pasta do banco de dados: %1").arg(pasta));

    // A new file is built under a temporary name and renamed only when
    // complete, so a failure never leaves a half-made file behind.
    const QString destino = novo ? arquivo + QStringLiteral(".criando") : arquivo;
    for (Anexo &x : lista)
        if (x.novo)
            x.destino = x.arquivo + QStringLiteral(".criando");
    auto removeNovos = [&]() {
        if (novo)
            QFile::remove(destino);
        for (const Anexo &x : std::as_const(lista))
            if (x.novo)
                QFile::remove(x.destino);
    };
    auto fechaConexao = [&]() {
        {
            QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(nomeConexao);
    };
    removeNovos();

    auto abreEm = [&](const QString &caminho, bool criar, bool destinos) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
        db.setDatabaseName(uri(caminho, criar));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(config.esperaBloqueioMs));
        if (!db.open())
            throw ErroBanco(QStringLiteral("Não foi possível abrir o banco de dados embutido (%1): %2")
                                .arg(caminho, db.lastError().text()));
        sqlite3 *h = handle(db);
        if (!h)
            throw ErroBanco(QStringLiteral("Driver SQLite sem acesso ao banco."));
        registraFuncoes(h, dm);
        confereLeitura(h, principal(), caminho);
        exec(h, QStringLiteral("PRAGMA foreign_keys = ON"));
        // The main file's page cache: up to 32 MB instead of SQLite's 2 MB.
        // A large file's lists and lookups then find the pages they read a
        // moment ago in memory, not through one read call each.
        exec(h, QStringLiteral("PRAGMA main.cache_size = -%1").arg(CachePaginasKb));
        if (!config.duravel)
            exec(h, QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY"));
        // The attached files were prepared (or created) already: attached
        // only as they are, never created here.
        for (const Anexo &x : std::as_const(lista)) {
            const QString &f = destinos ? x.destino : x.arquivo;
            escalar(h, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(x.a.esquema), {uri(f, false)});
            confereLeitura(h, x.a, f, x.a.esquema);
            if (!config.duravel)
                exec(h, QStringLiteral("PRAGMA %1.synchronous = OFF; PRAGMA %1.journal_mode = MEMORY").arg(x.a.esquema));
        }
        return h;
    };
    auto visoesTemporarias = [&]() {
        sqlite3 *h = handle(QSqlDatabase::database(nomeConexao, false));
        for (const QString &nome : scripts(QStringLiteral("temp")))
            exec(h, leRecurso(QStringLiteral(":/db/sqlite/temp/") + nome), QStringLiteral("temp/") + nome);
    };

    try {
        for (const Anexo &x : std::as_const(lista))
            preparaAnexo(x.a, x.destino, x.novo, dm, config);
        sqlite3 *h = abreEm(destino, novo, true);
        bool alterado = aplicaPendentes(h, QStringLiteral("main"), QStringLiteral("schema"), IdAplicacaoPrincipal);
        GaranteChavesSemReuso(h);
        // The demo data goes only into a file created with it (and so do demo
        // scripts added later); a file created without it gets its administrator.
        if (novo ? config.dadosIniciais == TDadosIniciais::Demo : temDemo(h))
            alterado = aplicaPendentes(h, QStringLiteral("main"), QStringLiteral("demo")) || alterado;
        else if (novo && config.dadosIniciais == TDadosIniciais::Administrador)
            alterado = aplicaPendentes(h, QStringLiteral("main"), QStringLiteral("inicial")) || alterado;
        atualizaEstatisticas(h, alterado);
    } catch (...) {
        fechaConexao();
        removeNovos();
        throw;
    }
    if (algumNovo) {
        fechaConexao();
        // The attached files first: a main file never stands without them.
        QStringList renomeados;
        auto desfaz = [&]() {
            QFile::remove(destino);
            for (const QString &r : std::as_const(renomeados))
                QFile::remove(r);
            removeNovos();
        };
        for (const Anexo &x : std::as_const(lista)) {
            if (!x.novo)
                continue;
            if (!QFile::rename(x.destino, x.arquivo)) {
                desfaz();
                throw ErroBanco(QStringLiteral("Não foi possível gravar o %1: %2").arg(x.a.descricao, x.arquivo));
            }
            renomeados << x.arquivo;
        }
        if (novo && !QFile::rename(destino, arquivo)) {
            desfaz();
            throw ErroBanco(QStringLiteral("Não foi possível gravar o banco de dados embutido: %1").arg(arquivo));
        }
        try {
            abreEm(arquivo, false, false);
        } catch (...) {
            fechaConexao();
            throw;
        }
    }
    try {
        visoesTemporarias();
    } catch (...) {
        fechaConexao();
        throw;
    }
}

QByteArray versaoDosDados(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    if (!h)
        return {};
    QByteArray marca = QByteArray::number(qint64(sqlite3_total_changes64(h)));
    QStringList esquemas;
    for (const Par &p : Pares(h, "PRAGMA database_list", QString()))
        esquemas << p.segundo;
    for (const QString &e : std::as_const(esquemas)) {
        // The schema name comes from the database list, quoted as an identifier.
        QString nome = e;
        nome.replace(u'"', QStringLiteral("\"\""));
        marca += '.' + escalar(h, QStringLiteral("PRAGMA \"%1\".data_version").arg(nome)).toByteArray();
    }
    return marca;
}

void otimizaAoFechar(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    if (!h)
        return;
    sqlite3_busy_timeout(h, 0);
    sqlite3_exec(h, "PRAGMA analysis_limit = 400; PRAGMA optimize", nullptr, nullptr, nullptr);
}

} // namespace TBancoEmbutido

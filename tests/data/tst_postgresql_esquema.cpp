// The PostgreSQL schema (db/postgresql) against the embedded one: a fresh
// database on the test cluster (tools/pgcluster, the CTest fixture
// "postgresql") gets every script through Qt's PostgreSQL driver, and a fresh
// embedded database without demo data is opened the program's way. Every
// table and view of the embedded main, dbFolha and dbPetalon schemas (and
// the cross views) must be on the server with the same columns (lower-case
// names), types, collations, nullability and defaults, the same indexes by
// column list and the same rows; each trigger rule must give the same result
// on both engines for the same statements.
#include "ambiente.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#ifndef VELTO_POSTGRESQL
// Without a build-time folder this is empty, and unless the environment supplies one, initTestCase
// skips the whole test.
#define VELTO_POSTGRESQL ""
#endif

namespace {

// The database that gets the schema scripts and is compared with the embedded one in
// mesmosObjetos, objeto and gatilho.
const QString ConexaoServidor = QStringLiteral("tst_postgresql_esquema");
// The connection to the cluster's configured database; it creates and drops the others and is
// cloned for them.
const QString ConexaoAdmin = QStringLiteral("tst_postgresql_esquema_admin");
// Rebuilt for each row of dados; the name is reused, so the previous row's connection is removed
// first.
const QString ConexaoDados = QStringLiteral("tst_postgresql_esquema_dados");

// The cluster's folder: VELTO_POSTGRESQL in the environment, else the build's.
QString PastaCluster()
{
    // A non-empty environment value wins over the build's folder.
    const QString env = qEnvironmentVariable("VELTO_POSTGRESQL");
    return env.isEmpty() ? QStringLiteral(VELTO_POSTGRESQL) : env;
}

// The schema folders in the order they are applied.
const QStringList PastasScripts{QStringLiteral("schema"), QStringLiteral("folha"), QStringLiteral("petalon"),
                                QStringLiteral("visoes")};

// A value as text both engines agree on: numbers by value, date-times with
// milliseconds, null apart.
QString Texto(const QVariant &v)
{
    // NULL becomes a marker, so an empty string and NULL never compare equal.
    if (v.isNull())
        return QStringLiteral("<nulo>");
    // Date-times keep milliseconds, matching the server's timestamp(3) columns.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    // A non-string value that parses as a number is printed with 15 significant digits, so integer
    // 1 and double 1.0 both give "1".
    if (ok && v.metaType().id() != QMetaType::QString)
        return QString::number(d, 'g', 15);
    // Strings are normalized only when they look like plain decimals. For example, "10.330"
    // becomes "10.33", while "1e3" or " 7" stays as written.
    if (ok && QRegularExpression(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$")).match(v.toString()).hasMatch())
        return QString::number(d, 'g', 15);
    return v.toString();
}

// Every row of a SELECT, one text per row ("a|b|c").
QStringList Linhas(QSqlDatabase db, const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(db);
    // Rows are read once in order, so the query does not need to move backwards.
    q.setForwardOnly(true);
    // qFatal ends the whole test process, not just the current function, on a statement that does
    // not prepare or run.
    if (!q.prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    // Values bind positionally, in order, to the '?' placeholders.
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    QStringList l;
    while (q.next()) {
        QStringList c;
        // Columns are joined with '|'. A '|' inside a value would shift the split, which is why
        // initTestCase replaces '|' in the CREATE text it reads.
        for (int i = 0; i < q.record().count(); ++i)
            c << Texto(q.value(i));
        l << c.join(u'|');
    }
    return l;
}

// A statement run inside a savepoint (the server aborts a transaction at an
// error; the embedded engine undoes the statement only): "" or the error.
QString Executa(QSqlDatabase db, const QString &sql, bool servidor)
{
    QSqlQuery q(db);
    // Only the server gets a savepoint. Rolling back to it after a failure keeps the enclosing
    // transaction usable for the following statements.
    if (servidor)
        q.exec(QStringLiteral("SAVEPOINT passo"));
    if (q.exec(sql)) {
        if (servidor)
            q.exec(QStringLiteral("RELEASE SAVEPOINT passo"));
        return {};
    }
    // The engine's own message is what the trigger cases match. An error with no text still
    // returns "erro", so a failure never looks like "".
    const QString erro = q.lastError().databaseText();
    if (servidor)
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK TO SAVEPOINT passo"));
    return erro.isEmpty() ? QStringLiteral("erro") : erro;
}

// The server's type for an embedded column's declared type.
QString TipoNoServidor(const QString &declarado)
{
    // Upper-cased first, so "varchar(60)" and "VARCHAR(60)" map alike.
    const QString t = declarado.toUpper();
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    static const QRegularExpression decimal(QStringLiteral("^DECIMAL\\((\\d+),\\s*(\\d+)\\)$"));
    // VARCHAR(60) becomes "character varying(60)" and DECIMAL(10, 2) becomes "numeric(10,2)", the
    // spelling format_type gives.
    if (const auto m = varchar.match(t); m.hasMatch())
        return QStringLiteral("character varying(%1)").arg(m.captured(1));
    if (const auto m = decimal.match(t); m.hasMatch())
        return QStringLiteral("numeric(%1,%2)").arg(m.captured(1), m.captured(2));
    // DATETIME maps to timestamp(3), matching the milliseconds Texto keeps.
    static const QHash<QString, QString> tipos{
        {QStringLiteral("INTEGER"), QStringLiteral("integer")},
        {QStringLiteral("TEXT"), QStringLiteral("text")},
        {QStringLiteral("DATETIME"), QStringLiteral("timestamp(3) without time zone")},
        {QStringLiteral("BIT"), QStringLiteral("smallint")},
        {QStringLiteral("BLOB"), QStringLiteral("bytea")},
        {QStringLiteral("REAL"), QStringLiteral("double precision")},
    };
    // An unknown declared type gives "? " plus its text, which matches no server type, so the
    // column comparison fails and shows the odd type.
    return tipos.value(t, QStringLiteral("? ") + declarado);
}

// Whether the embedded table's CREATE text declares the column COLLATE NOCASE
// (columns added later are appended to that text).
bool SemCaixa(const QString &criacao, const QString &coluna)
{
    // The column name must follow the start of a line, '(' or ','; then VARCHAR(n) or TEXT and
    // COLLATE NOCASE, for example "nmPessoa VARCHAR(60) COLLATE NOCASE". The name is escaped and
    // the match ignores case.
    const QRegularExpression r(
        QStringLiteral("(^|[(,\\n])\\s*%1\\s+(VARCHAR\\(\\d+\\)|TEXT)\\s+COLLATE\\s+NOCASE\\b")
            .arg(QRegularExpression::escape(coluna)),
        QRegularExpression::CaseInsensitiveOption);
    return r.match(criacao).hasMatch();
}

// One embedded table or view read from sqlite_master in initTestCase, carried as a QTest data
// value.
struct TObjeto {
    QString esquemaEmbutido; // main, dbFolha, dbPetalon, temp
    QString nome;
    bool visao = false;
    QString criacao;         // the embedded CREATE text
    QString esquemaServidor() const
    {
        // main and temp both land in public; other schemas are lower-cased, so dbFolha becomes
        // dbfolha.
        return esquemaEmbutido == u"main" || esquemaEmbutido == u"temp" ? QStringLiteral("public")
                                                                        : esquemaEmbutido.toLower();
    }
    // For example, main.vltAtividade becomes public.vltatividade, since the server folds unquoted
    // names to lower case.
    QString nomeServidor() const { return esquemaServidor() + u'.' + nome.toLower(); }
};

} // namespace

// Needed so objeto_data can put TObjeto into a QTest column.
Q_DECLARE_METATYPE(TObjeto)

class TstPostgresqlEsquema : public QObject {
    Q_OBJECT

    std::unique_ptr<TAmbienteTeste> m_amb;
    // Every database this test created on the cluster, dropped in cleanupTestCase.
    QStringList m_bases;
    // Filled once in initTestCase; mesmosObjetos, objeto and dados all iterate it.
    QList<TObjeto> m_objetos;

    QSqlDatabase servidor() const { return QSqlDatabase::database(ConexaoServidor); }
    // The embedded database of the environment opened without demo data.
    QSqlDatabase embutido() const { return m_amb->dm().banco(); }

    // Columns as "name type collation null default" (`tipos`: of a table).
    QStringList colunasEmbutidas(const TObjeto &o) const
    {
        QStringList l;
        // The name and schema are bound as arguments, and rows come in declaration order, which
        // must match the server's attnum order.
        for (const QString &c : Linhas(embutido(),
                                       QStringLiteral("SELECT name, type, \"notnull\", pk, dflt_value "
                                                      "FROM pragma_table_info(?, ?) ORDER BY cid"),
                                       {o.nome, o.esquemaEmbutido})) {
            const QStringList p = c.split(u'|');
            // For a view only the column names are compared.
            if (o.visao) {
                l << p[0].toLower();
                continue;
            }
            // A key column is never null on the server; the embedded engine
            // lets a composite key's column be null unless it says NOT NULL.
            const bool naoNulo = p[2] == u"1" || p[3] != u"0";
            // Only text columns carry a collation; the others print "-", as the server prints for
            // attcollation 0.
            const bool texto = p[1].startsWith(u"VARCHAR", Qt::CaseInsensitive) || p[1].compare(u"TEXT", Qt::CaseInsensitive) == 0;
            // For example, "nmpessoa character varying(60) ci not null <nulo>". The server's
            // case-insensitive columns must use a collation named ci, and the default's text must
            // equal pg_get_expr's.
            l << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(p[0].toLower(), TipoNoServidor(p[1]),
                          texto ? (SemCaixa(o.criacao, p[0]) ? u"ci" : u"default") : u"-",
                          naoNulo ? u"not null" : u"null", p[4]);
        }
        return l;
    }

    QStringList colunasServidor(const TObjeto &o) const
    {
        QStringList l;
        // Missing default rows become the same "<nulo>" marker Texto prints.
        for (const QString &c : Linhas(
                 servidor(),
                 QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod), "
                                "CASE WHEN a.attcollation = 0 THEN '-' ELSE co.collname END, "
                                "CASE WHEN a.attnotnull THEN 'not null' ELSE 'null' END, "
                                "coalesce(pg_get_expr(d.adbin, d.adrelid), '<nulo>') "
                                "FROM pg_attribute a "
                                "LEFT JOIN pg_collation co ON co.oid = a.attcollation "
                                "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                                "WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped "
                                "ORDER BY a.attnum"),
                 {o.nomeServidor()})) {
            const QStringList p = c.split(u'|');
            // For views only the name is kept, matching colunasEmbutidas.
            l << (o.visao ? p[0] : p.join(u' '));
        }
        return l;
    }

    // Indexes as "unique|plain partial? (col,col)", keys and unique constraints included.
    QStringList indicesEmbutidos(const TObjeto &o) const
    {
        QStringList l;
        bool temChave = false;
        for (const QString &i : Linhas(embutido(),
                                       QStringLiteral("SELECT name, \"unique\", partial, origin FROM pragma_index_list(?, ?)"),
                                       {o.nome, o.esquemaEmbutido})) {
            const QStringList p = i.split(u'|');
            // An origin of "pk" means the primary key has an index of its own, as any key other
            // than an INTEGER PRIMARY KEY does.
            temChave = temChave || p[3] == u"pk";
            const QStringList cols = Linhas(embutido(),
                                            QStringLiteral("SELECT lower(name) FROM pragma_index_info(?, ?) ORDER BY seqno"),
                                            {p[0], o.esquemaEmbutido});
            // For example, "unique (idplanejamento,idobjetivo)"; " partial" marks an index with a
            // WHERE clause.
            l << QStringLiteral("%1%2 (%3)").arg(p[1] == u"1" ? u"unique" : u"plain", p[2] == u"1" ? u" partial" : u"",
                                                 cols.join(u','));
        }
        // INTEGER PRIMARY KEY is the row id: no index of its own, unique all the same.
        if (!temChave) {
            // Ordered by pk, so a composite key lists its columns in key order.
            const QStringList chave = Linhas(embutido(),
                                             QStringLiteral("SELECT lower(name) FROM pragma_table_info(?, ?) "
                                                            "WHERE pk > 0 ORDER BY pk"),
                                             {o.nome, o.esquemaEmbutido});
            if (!chave.isEmpty())
                l << QStringLiteral("unique (%1)").arg(chave.join(u','));
        }
        // Sorted, because the two engines list indexes in unrelated orders.
        l.sort();
        return l;
    }

    QStringList indicesServidor(const TObjeto &o) const
    {
        // indkey is expanded with its ordinality to keep column order. The server's primary keys
        // and unique constraints appear here as ordinary unique indexes.
        QStringList l = Linhas(
            servidor(),
            QStringLiteral("SELECT CASE WHEN i.indisunique THEN 'unique' ELSE 'plain' END "
                           "|| CASE WHEN i.indpred IS NULL THEN '' ELSE ' partial' END || ' (' "
                           "|| array_to_string(ARRAY(SELECT a.attname FROM unnest(i.indkey) WITH ORDINALITY k(n, o) "
                           "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.n ORDER BY k.o), ',') || ')' "
                           "FROM pg_index i WHERE i.indrelid = to_regclass(?)"),
            {o.nomeServidor()});
        l.sort();
        return l;
    }

    // Every row, ordered by every column.
    static QStringList Conteudo(QSqlDatabase db, const QString &tabela, int colunas)
    {
        // ORDER BY 1..n sorts by every column, so the row order depends only on the values; three
        // columns give "ORDER BY 1,2,3".
        QStringList ordem;
        for (int i = 1; i <= colunas; ++i)
            ordem << QString::number(i);
        return Linhas(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabela, ordem.join(u',')));
    }

    // A new database on the cluster, open under the connection name `conexao`.
    void criaBase(const QString &conexao, const QString &base)
    {
        // The drop and the create run on the administrative connection, never inside the database
        // being replaced.
        QSqlQuery q(QSqlDatabase::database(ConexaoAdmin));
        // Base names are built by the test itself, so they are put into the text directly.
        QVERIFY2(q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(base)), qPrintable(q.lastError().text()));
        // template0 with UTF8 gives a database with none of template1's objects and a fixed
        // encoding.
        QVERIFY2(q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(base)),
                 qPrintable(q.lastError().text()));
        // The clone keeps the host, port, user and options; only the database name changes.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(ConexaoAdmin, conexao);
        db.setDatabaseName(base);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        m_bases << base;
    }

    void aplicaScripts(const QString &conexao, const QStringList &pastas)
    {
        QElapsedTimer t;
        t.start();
        int n = 0;
        for (const QString &pasta : pastas) {
            const QDir dir(PastaFonte() + QStringLiteral("/db/postgresql/") + pasta);
            // Folders go in the given order and files in name order within each folder.
            for (const QString &arquivo : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
                QFile f(dir.filePath(arquivo));
                QVERIFY(f.open(QIODevice::ReadOnly));
                // One file, one implicit transaction: the statements go as one text.
                QSqlQuery q(QSqlDatabase::database(conexao));
                // A script that fails stops the test with its folder, file and the server's
                // message.
                QVERIFY2(q.exec(QString::fromUtf8(f.readAll())),
                         qPrintable(pasta + u'/' + arquivo + QStringLiteral(": ") + q.lastError().text()));
                ++n;
            }
        }
        // Finding no script at all, for example through a wrong source folder, fails rather than
        // comparing an empty schema.
        QVERIFY(n > 0);
        qInfo("%s: %d scripts aplicados em %lld ms", qPrintable(pastas.join(u',')), n, t.elapsed());
    }

private slots:
    void initTestCase()
    {
        const QString ini = PastaCluster() + QStringLiteral("/conexao.ini");
        // Without a cluster the test is skipped, not failed.
        if (PastaCluster().isEmpty() || !QFile::exists(ini))
            QSKIP(qPrintable(QStringLiteral("sem servidor PostgreSQL de teste (%1 não existe: rode a fixture "
                                            "postgresql do CTest ou tools/pgcluster/pgcluster inicia <pasta>)")
                                 .arg(ini)));
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            QSKIP("o driver QPSQL do Qt não está instalado (pacote libqt6sql6-psql)");
        // The [Conexao] group supplies Servidor, Porta, Usuario and Database.
        QSettings cfg(ini, QSettings::IniFormat);
        cfg.beginGroup(QStringLiteral("Conexao"));
        auto abre = [&](const QString &nome, const QString &base) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
            db.setHostName(cfg.value(QStringLiteral("Servidor")).toString());
            db.setPort(cfg.value(QStringLiteral("Porta")).toInt());
            db.setUserName(cfg.value(QStringLiteral("Usuario")).toString());
            db.setDatabaseName(base);
            // A 10-second connect timeout makes an unreachable server fail quickly.
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
            return db;
        };
        // The administrative connection opens the configured database; the test's own databases
        // are cloned from it in criaBase.
        QSqlDatabase admin = abre(ConexaoAdmin, cfg.value(QStringLiteral("Database")).toString());
        Q_UNUSED(admin);
        QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
        // Names of the test's own (never typed text); a last run's leftover goes.
        criaBase(ConexaoServidor, QStringLiteral("velto_esquema_%1").arg(QCoreApplication::applicationPid()));
        aplicaScripts(ConexaoServidor, PastasScripts);

        // The embedded database is opened after the server scripts, without demo data, to match
        // the schema-only server database.
        m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
        for (const QString &esquema : {QStringLiteral("main"), QStringLiteral("dbFolha"), QStringLiteral("dbPetalon"),
                                       QStringLiteral("temp")}) {
            // SQLite's internal tables and velArquivoAplicado are left out, and '|' in the CREATE
            // text is replaced because Linhas splits on it.
            for (const QString &l : Linhas(embutido(),
                                           QStringLiteral("SELECT type, name, replace(sql, '|', ' ') FROM %1.sqlite_master "
                                                          "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%' "
                                                          "AND name <> 'velArquivoAplicado' ORDER BY name")
                                               .arg(esquema))) {
                const QStringList p = l.split(u'|');
                // Fields are type, name and CREATE text; "view" marks a view.
                m_objetos << TObjeto{esquema, p[1], p[0] == u"view", p[2]};
            }
        }
        // Fewer objects would mean the attached schemas did not open.
        QVERIFY(m_objetos.size() > 60);
    }

    // The rows of a new database: the demo data, or the administrator of a
    // database created without it. Dates compared by the day: the demo's are
    // relative to the moment each engine ran it.
    void dados_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::newRow("demo") << QStringLiteral("demo");
        // The "inicial" folder pairs with an embedded database created with the administrator
        // option.
        QTest::newRow("administrador") << QStringLiteral("inicial");
    }
    void dados()
    {
        QFETCH(QString, pasta);
        // The previous row's connection is closed and removed before its name is registered again.
        if (QSqlDatabase::contains(ConexaoDados)) {
            QSqlDatabase::database(ConexaoDados).close();
            QSqlDatabase::removeDatabase(ConexaoDados);
        }
        // For example, "velto_demo_<pid>"; the pid keeps concurrent runs apart.
        criaBase(ConexaoDados, QStringLiteral("velto_%1_%2").arg(pasta).arg(QCoreApplication::applicationPid()));
        // The data folder is applied after all the schema folders.
        aplicaScripts(ConexaoDados, PastasScripts + QStringList{pasta});
        // A separate embedded database for this row, destroyed when the row ends.
        TAmbienteTeste amb(TAmbienteTeste::Opcoes{.demo = pasta == u"demo", .administrador = pasta == u"inicial"});
        static const QRegularExpression hora(QStringLiteral("(\\d{4}-\\d\\d-\\d\\d) \\d\\d:\\d\\d:\\d\\d\\.\\d{3}"));
        auto porDia = [](QStringList l) {
            for (QString &x : l)
                x.replace(hora, QStringLiteral("\\1"));
            return l;
        };
        int linhas = 0;
        for (const TObjeto &o : std::as_const(m_objetos)) {
            if (o.visao)
                continue;
            // The column count comes from the server, so both sides order by the same positions.
            const int colunas = int(colunasServidor(o).size());
            const QStringList esperado = porDia(Conteudo(amb.dm().banco(), o.esquemaEmbutido + u'.' + o.nome, colunas));
            QCOMPARE(porDia(Conteudo(QSqlDatabase::database(ConexaoDados), o.nomeServidor(), colunas)), esperado);
            linhas += int(esperado.size());
        }
        // Across all tables, each data set must hold more than 100 rows, so an empty load cannot
        // pass.
        QVERIFY(linhas > 100);
    }

    void cleanupTestCase()
    {
        // The embedded environment goes first.
        m_amb.reset();
        // The data connections close before the drops, since the server refuses to drop a database
        // that still has sessions.
        for (const QString &c : {ConexaoServidor, ConexaoDados}) {
            if (QSqlDatabase::contains(c)) {
                QSqlDatabase::database(c).close();
                QSqlDatabase::removeDatabase(c);
            }
        }
        if (QSqlDatabase::contains(ConexaoAdmin)) {
            {
                QSqlQuery q(QSqlDatabase::database(ConexaoAdmin));
                // Drop results are ignored, so one failing drop does not stop the cleanup.
                for (const QString &base : std::as_const(m_bases))
                    q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(base));
            }
            QSqlDatabase::database(ConexaoAdmin).close();
            QSqlDatabase::removeDatabase(ConexaoAdmin);
        }
    }

    // The server holds the same tables and views, no more (the functions
    // and the applier's own table aside).
    void mesmosObjetos()
    {
        QStringList embutidos;
        for (const TObjeto &o : std::as_const(m_objetos))
            embutidos << (o.visao ? QStringLiteral("view ") : QStringLiteral("table ")) + o.nomeServidor();
        embutidos.sort();
        // Only relkind r and v count, so functions, sequences and indexes on the server are not
        // part of the comparison.
        const QStringList doServidor = Linhas(
            servidor(), QStringLiteral("SELECT CASE WHEN c.relkind = 'v' THEN 'view ' ELSE 'table ' END "
                                       "|| n.nspname || '.' || c.relname FROM pg_class c "
                                       "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE c.relkind IN ('r', 'v') AND n.nspname IN ('public', 'dbfolha', 'dbpetalon') "
                                       "ORDER BY 1"));
        QCOMPARE(doServidor, embutidos);
    }

    void objeto_data()
    {
        QTest::addColumn<TObjeto>("objeto");
        for (const TObjeto &o : std::as_const(m_objetos))
            QTest::newRow(qPrintable(o.esquemaEmbutido + u'.' + o.nome)) << o;
    }
    void objeto()
    {
        QFETCH(TObjeto, objeto);
        // Columns are compared first; a view stops after its names.
        QCOMPARE(colunasServidor(objeto), colunasEmbutidas(objeto));
        if (objeto.visao)
            return;
        // Then the indexes and, for a table, the rows of the two fresh databases without demo
        // data.
        QCOMPARE(indicesServidor(objeto), indicesEmbutidos(objeto));
        const int colunas = int(colunasServidor(objeto).size());
        QCOMPARE(Conteudo(servidor(), objeto.nomeServidor(), colunas),
                 Conteudo(embutido(), objeto.esquemaEmbutido + u'.' + objeto.nome, colunas));
    }

    // The same statements on both engines, each inside a transaction undone
    // at the end, over one fixture: two plans, two objectives, activities
    // with a sub-activity. `percentuais` is what both must show afterwards
    // ("plan/objective=% ... | plan=% ..."); `erro` the message the last
    // statement is refused with ("*": refused, whatever the words).
    void gatilho_data()
    {
        // Each row gives statements, an expected error and expected percentages.
        QTest::addColumn<QStringList>("comandos");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("percentuais");
        // Builds an activity insert with status 1, registered by user 901. progresso and superior
        // are SQL text, so "NULL" can be passed.
        const auto ativ = [](int id, int plano, int objetivo, const char *progresso, const char *superior) {
            return QStringLiteral("INSERT INTO vltAtividade (idAtividade, nmAtividade, idPlanejamento, idObjetivo, "
                                  "idStatusAtividade, nrProgresso, idUsuarioRegistro, idAtividadeSuperior) "
                                  "VALUES (%1, 'Atividade %1', %2, %3, 1, %4, 901, %5)")
                .arg(id).arg(plano).arg(objetivo).arg(QLatin1String(progresso), QLatin1String(superior));
        };
        // Objective 1 of plan 1 averages activities 1 (40) and 2 (80), giving 60; sub-activity 3
        // is left out. Activity 4's NULL progress shows 0 for 1/2, and plan 1 is (60+0)/2 = 30.
        QTest::newRow("estado inicial") << QStringList{} << QString()
                                        << QStringLiteral("1/1=60 1/2=0 2/1=0 | 1=30 2=0");
        // With activity 5 at 30 beside activity 4, 1/2 = (30+0)/2 = 15, so a NULL counts as 0;
        // plan 1 = (60+15)/2 = 37.5.
        QTest::newRow("atividade incluída") << QStringList{ativ(5, 1, 2, "30", "NULL")} << QString()
                                            << QStringLiteral("1/1=60 1/2=15 2/1=0 | 1=37.5 2=0");
        QTest::newRow("subatividade incluída não conta") << QStringList{ativ(5, 1, 1, "0", "2")} << QString()
                                                         << QStringLiteral("1/1=60 1/2=0 2/1=0 | 1=30 2=0");
        // 1/1 = (40+100)/2 = 70 and plan 1 = 35.
        QTest::newRow("progresso alterado")
            << QStringList{QStringLiteral("UPDATE vltAtividade SET nrProgresso = 100 WHERE idAtividade = 2")} << QString()
            << QStringLiteral("1/1=70 1/2=0 2/1=0 | 1=35 2=0");
        // 1/1 keeps only activity 1 (40); 1/2 = (80+0)/2 = 40; plan 1 = 40.
        QTest::newRow("muda de objetivo")
            << QStringList{QStringLiteral("UPDATE vltAtividade SET idObjetivo = 2 WHERE idAtividade = 2")} << QString()
            << QStringLiteral("1/1=40 1/2=40 2/1=0 | 1=40 2=0");
        // Activity 3 now counts in plan 1 because its superior left it: 1/1 = (80+100)/2 = 90 and
        // plan 1 = 45. Activity 1 alone gives plan 2 objective 1 a value of 40.
        QTest::newRow("muda de plano: a subatividade passa a contar")
            << QStringList{QStringLiteral("UPDATE vltAtividade SET idPlanejamento = 2 WHERE idAtividade = 1")} << QString()
            << QStringLiteral("1/1=90 1/2=0 2/1=40 | 1=45 2=40");
        // Only activity 2 (80) stays at the top level of 1/1.
        QTest::newRow("passa a subatividade")
            << QStringList{QStringLiteral("UPDATE vltAtividade SET idAtividadeSuperior = 2 WHERE idAtividade = 1")}
            << QString() << QStringLiteral("1/1=80 1/2=0 2/1=0 | 1=40 2=0");
        // The deletion takes sub-activity 3 with it, which the compared activity rows show.
        QTest::newRow("excluída com a subatividade")
            << QStringList{QStringLiteral("DELETE FROM vltAtividade WHERE idAtividade = 1")} << QString()
            << QStringLiteral("1/1=80 1/2=0 2/1=0 | 1=40 2=0");
        // (10+10+11)/3 = 10.333…, shown as 10.33.
        QTest::newRow("média arredondada")
            << QStringList{ativ(5, 2, 1, "10", "NULL"), ativ(6, 2, 1, "10", "NULL"), ativ(7, 2, 1, "11", "NULL")}
            << QString() << QStringLiteral("1/1=60 1/2=0 2/1=10.33 | 1=30 2=10.33");
        // Objective 2 joins plan 2 with activity 5 (70): 2/2 = 70 and plan 2 = (0+70)/2 = 35.
        QTest::newRow("objetivo entra no plano com atividades")
            << QStringList{ativ(5, 2, 2, "70", "NULL"),
                           QStringLiteral("INSERT INTO vltPlanejamentoObjetivo (idPlanejamento, idObjetivo) VALUES (2, 2)")}
            << QString() << QStringLiteral("1/1=60 1/2=0 2/1=0 2/2=70 | 1=30 2=35");
        // Plan 1 is left with objective 1 only, so it equals that objective's 60.
        QTest::newRow("objetivo sai do plano")
            << QStringList{QStringLiteral("DELETE FROM vltPlanejamentoObjetivo WHERE idPlanejamento = 1 AND idObjetivo = 2")}
            << QString() << QStringLiteral("1/1=60 2/1=0 | 1=60 2=0");
        // Activity 3 is a sub-activity of 1, so the cycle is refused and the percentages stay as
        // in the initial state.
        QTest::newRow("abaixo de uma subatividade sua")
            << QStringList{QStringLiteral("UPDATE vltAtividade SET idAtividadeSuperior = 3 WHERE idAtividade = 1")}
            << QStringLiteral("Uma atividade não pode ficar abaixo de si mesma nem de uma de suas subatividades.")
            << QStringLiteral("1/1=60 1/2=0 2/1=0 | 1=30 2=0");
        QTest::newRow("abaixo de si mesma")
            << QStringList{QStringLiteral("UPDATE vltAtividade SET idAtividadeSuperior = 2 WHERE idAtividade = 2")}
            << QStringLiteral("Uma atividade não pode ficar abaixo de si mesma nem de uma de suas subatividades.")
            << QStringLiteral("1/1=60 1/2=0 2/1=0 | 1=30 2=0");
        // "*" accepts any refusal, since the two engines word a check failure differently.
        QTest::newRow("progresso acima de 100")
            << QStringList{QStringLiteral("UPDATE vltAtividade SET nrProgresso = 101 WHERE idAtividade = 2")}
            << QStringLiteral("*") << QStringLiteral("1/1=60 1/2=0 2/1=0 | 1=30 2=0");
        // Status 10 is used by activity 3.
        QTest::newRow("status concluído em uso")
            << QStringList{QStringLiteral("DELETE FROM vltStatusAtividade WHERE idStatusAtividade = 10")}
            << QStringLiteral("Este status é usado por atividades e não pode ser excluído.") << QString();
        // Once activity 3 moves to status 1, the deletion is refused for the code itself; only the
        // last statement's error is checked.
        QTest::newRow("status concluído sem uso")
            << QStringList{QStringLiteral("UPDATE vltAtividade SET idStatusAtividade = 1 WHERE idAtividade = 3"),
                           QStringLiteral("DELETE FROM vltStatusAtividade WHERE idStatusAtividade = 10")}
            << QStringLiteral("O status de código 10 indica atividade concluída e não pode ser excluído.") << QString();
        QTest::newRow("status em uso")
            << QStringList{QStringLiteral("DELETE FROM vltStatusAtividade WHERE idStatusAtividade = 1")}
            << QStringLiteral("Este status é usado por atividades e não pode ser excluído.") << QString();
        QTest::newRow("status sem uso")
            << QStringList{QStringLiteral("DELETE FROM vltStatusAtividade WHERE idStatusAtividade = 2")} << QString()
            << QString();
        // A name made only of blanks is refused.
        QTest::newRow("status sem nome")
            << QStringList{QStringLiteral("INSERT INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade) "
                                          "VALUES (3, '   ')")}
            << QStringLiteral("*") << QString();
        const QString usuario = QStringLiteral(
            "INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (%1, %2, %3)");
        // These cases set no percentages, so only the full state of both engines is compared.
        QTest::newRow("novo responsável incluído")
            << QStringList{usuario.arg(1).arg(901).arg(1), usuario.arg(2).arg(901).arg(1), usuario.arg(1).arg(902).arg(1)}
            << QString() << QString();
        QTest::newRow("outro usuário passa a responsável")
            << QStringList{usuario.arg(1).arg(901).arg(1), usuario.arg(1).arg(902).arg(0),
                           QStringLiteral("UPDATE vltAtividadeUsuario SET flResponsavel = 1 WHERE idUsuario = 902")}
            << QString() << QString();
        // A password being set, or a login change with a NULL password, must leave velSenhaInicial
        // the same on both engines.
        QTest::newRow("senha definida tira a marca de senha inicial")
            << QStringList{QStringLiteral("INSERT INTO velSenhaInicial (idPessoa) VALUES (901)"),
                           QStringLiteral("INSERT INTO velSenhaInicial (idPessoa) VALUES (902)"),
                           QStringLiteral("UPDATE segUsuario SET dsSenha = 'x' WHERE idPessoa = 901"),
                           QStringLiteral("UPDATE segUsuario SET dsSenha = NULL, nmLogin = 'bia2' WHERE idPessoa = 902")}
            << QString() << QString();
    }
    void gatilho()
    {
        QFETCH(QStringList, comandos);
        QFETCH(QString, erro);
        QFETCH(QString, percentuais);
        // Loaded inside each engine's transaction, so every row starts from the same two people,
        // plans, objectives, statuses and activities.
        const QStringList fixture{
            QStringLiteral("INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (901, 'Ana'), (902, 'Bia')"),
            QStringLiteral("INSERT INTO segUsuario (idPessoa, nmLogin) VALUES (901, 'ana'), (902, 'bia')"),
            QStringLiteral("INSERT INTO vltPlanejamento (idPlanejamento, nmPlanejamento, idUsuarioRegistro) "
                           "VALUES (1, 'Plano 1', 901), (2, 'Plano 2', 901)"),
            QStringLiteral("INSERT INTO vltObjetivo (idObjetivo, nmObjetivo, idTipoObjetivo) "
                           "VALUES (1, 'Objetivo 1', 3), (2, 'Objetivo 2', 3)"),
            QStringLiteral("INSERT INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade) "
                           "VALUES (1, 'Aberta'), (2, 'Sem uso')"),
            QStringLiteral("INSERT INTO vltPlanejamentoObjetivo (idPlanejamento, idObjetivo) VALUES (1, 1), (1, 2), (2, 1)"),
            QStringLiteral("INSERT INTO vltAtividade (idAtividade, nmAtividade, idPlanejamento, idObjetivo, "
                           "idStatusAtividade, nrProgresso, idUsuarioRegistro, idAtividadeSuperior) VALUES "
                           "(1, 'A', 1, 1, 1, 40, 901, NULL), (2, 'B', 1, 1, 1, 80, 901, NULL), "
                           "(3, 'A.1', 1, 1, 10, 100, 901, 1), (4, 'C', 1, 2, 1, NULL, 901, NULL)"),
        };
        // The state read afterwards; each query's rows end with a "--" marker in the result list.
        const QStringList estado{
            QStringLiteral("SELECT idPlanejamento, idObjetivo, vlPercentual FROM vltPlanejamentoObjetivo "
                           "WHERE idObjetivo IN (1, 2) ORDER BY idPlanejamento, idObjetivo"),
            QStringLiteral("SELECT idPlanejamento, vlPercentual FROM vltPlanejamento ORDER BY idPlanejamento"),
            QStringLiteral("SELECT idAtividade, idPlanejamento, idObjetivo, idAtividadeSuperior, nrProgresso, "
                           "idStatusAtividade FROM vltAtividade ORDER BY idAtividade"),
            QStringLiteral("SELECT idAtividade, idUsuario, flResponsavel FROM vltAtividadeUsuario "
                           "ORDER BY idAtividade, idUsuario"),
            QStringLiteral("SELECT idStatusAtividade, nmStatusAtividade FROM vltStatusAtividade ORDER BY 1"),
            QStringLiteral("SELECT idPessoa FROM velSenhaInicial ORDER BY 1"),
        };
        // Index 0 holds the embedded state and index 1 the server's.
        QStringList resultado[2];
        for (const bool noServidor : {false, true}) {
            QSqlDatabase db = noServidor ? servidor() : embutido();
            const QString motor = noServidor ? QStringLiteral("servidor") : QStringLiteral("embutido");
            QVERIFY2(db.transaction(), qPrintable(motor + u':' + db.lastError().text()));
            QString ultimo;
            for (const QString &c : fixture) {
                const QString e = Executa(db, c, noServidor);
                QVERIFY2(e.isEmpty(), qPrintable(motor + u':' + c + u':' + e));
            }
            // Only the last statement's result is kept. An earlier refusal undoes just that
            // statement, and its effect shows in the compared state.
            for (const QString &c : comandos)
                ultimo = Executa(db, c, noServidor);
            QStringList &r = resultado[noServidor ? 1 : 0];
            for (const QString &s : estado)
                r << Linhas(db, s) << QStringLiteral("--");
            // The rollback runs before the checks, so a failing check still leaves no transaction
            // open for the next row.
            QVERIFY2(db.rollback(), qPrintable(db.lastError().text()));
            if (erro.isEmpty())
                QVERIFY2(ultimo.isEmpty(), qPrintable(motor + u':' + ultimo));
            else if (erro == u"*")
                QVERIFY2(!ultimo.isEmpty(), qPrintable(motor));
            else
                QVERIFY2(ultimo.contains(erro), qPrintable(motor + u':' + ultimo));
            if (!percentuais.isEmpty()) {
                // "1/1=60 ... | 1=30 ..." from the first two queries' rows.
                QStringList po, pl;
                int consulta = 0;
                for (const QString &l : std::as_const(r)) {
                    if (l == u"--") {
                        if (++consulta == 2)
                            break;
                        continue;
                    }
                    const QStringList p = l.split(u'|');
                    if (consulta == 0)
                        po << QStringLiteral("%1/%2=%3").arg(p[0], p[1], p[2]);
                    else
                        pl << QStringLiteral("%1=%2").arg(p[0], p[1]);
                }
                QCOMPARE(po.join(u' ') + QStringLiteral(" | ") + pl.join(u' '), percentuais);
            }
        }
        // The whole state, including the users, statuses and initial-password marks, must be the
        // same on both engines.
        QCOMPARE(resultado[1], resultado[0]);
    }
};

QTEST_MAIN(TstPostgresqlEsquema)
#include "tst_postgresql_esquema.moc"

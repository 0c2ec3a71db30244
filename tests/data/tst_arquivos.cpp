// The files under the program: which database files it creates, which it
// refuses, how it tells a lock from damage, where its configuration lives and
// who may read the installation's file. Everything on real files; locks are
// held by a second SQLite connection.
#include "ambiente.h"

#include "data/consulta.h"
#include "data/embedded/bancoembutido.h"
#include "data/erros.h"
#include "data/pastaconfig.h"
#include "data/procedimento.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reads a whole file into memory. A file that cannot be opened gives an empty array, the same
// result as a zero-byte file.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists files and subfolders together, hidden entries included, sorted by name, so two listings of
// an unchanged folder come back identical.
QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Every file of the folder with its bytes: what "nothing was written" compares.
QMap<QString, QByteArray> conteudo(const QString &pasta)
{
    // QMap keeps its keys sorted, so two snapshots compare equal only when the names and every
    // byte match; any new, missing or rewritten file makes them differ.
    QMap<QString, QByteArray> m;
    for (const QString &a : arquivos(pasta))
        m.insert(a, le(pasta + u'/' + a));
    return m;
}

// A counter shared by the helpers and TBloqueio. Every connection registered with QSqlDatabase
// gets a name that has not been used before in the run.
int g_conexoes = 0;

// Runs statements on a file through a connection of its own (the way another
// program would), then closes it.
void executaEm(const QString &arquivo, const QStringList &comandos)
{
    // Each call takes a fresh name; the third connection of the run, for example, is "outro-3".
    const QString nome = QStringLiteral("outro-%1").arg(++g_conexoes);
    {
        // The handle lives in its own block so that it and its queries are destroyed before
        // removeDatabase. Qt warns about removing a connection that is still referenced.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        // The QSQLITE driver opens read-write and creates a missing file, which is how the tests
        // plant files the program did not make.
        QVERIFY(db.open());
        for (const QString &c : comandos) {
            QSqlQuery q(db);
            // Each statement runs in its own query. On failure, the message carries the statement
            // text and the driver's error.
            QVERIFY2(q.exec(c), qPrintable(c + QStringLiteral(": ") + q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

qint64 pragma(const QString &arquivo, const QString &nome)
{
    const QString conexao = QStringLiteral("leitura-%1").arg(++g_conexoes);
    qint64 v = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(arquivo);
        // Read-only, so a missing file fails to open instead of being created, and the file
        // inspected is never changed.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA ") + nome) && q.next())
                v = q.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    return v;
}

// The number of the last script of a folder of db/sqlite ("050_x.sql" = 50).
int ultimoScript(const QString &pasta)
{
    // Lists the scripts compiled into the Qt resources, sorted by name. The last entry is the
    // highest number only while the prefixes keep the same zero-padded width.
    const QStringList l = QDir(QStringLiteral(":/db/sqlite/") + pasta).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // Takes the text before the first underscore: "050_seguranca.sql" gives "050" and then 50. A
    // folder with no scripts gives 0.
    return l.isEmpty() ? 0 : l.last().section(u'_', 0, 0).toInt();
}

// Another program holding a file: a second connection inside BEGIN EXCLUSIVE.
class TBloqueio {
public:
    // The name comes from the shared counter, so several locks in one test do not collide.
    explicit TBloqueio(const QString &arquivo) : m_nome(QStringLiteral("bloqueio-%1").arg(++g_conexoes))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(arquivo);
        // BEGIN EXCLUSIVE makes SQLite take its lock at once instead of at the first write, so the
        // file is held from construction on. ativo tells the test whether this worked.
        ativo = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // Releasing in the destructor keeps a failing test from leaving the file locked for the next
    // one.
    ~TBloqueio() { libera(); }
    void libera()
    {
        // An empty name marks the lock as already released, so libera can run both explicitly and
        // again from the destructor.
        if (m_nome.isEmpty())
            return;
        {
            // Fetches the registered connection without opening it again.
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            // ROLLBACK ends the exclusive transaction and drops the lock; nothing was ever written
            // inside it.
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
        // Clearing the name makes any later call a no-op.
        m_nome.clear();
    }
    bool ativo = false;

private:
    QString m_nome;
};

// Builds the path from the absolute temporary folder, so it matches the paths the program puts in
// its messages. The default name is the main file's usual one.
QString principal(const TGeral &s, const QString &nome = QStringLiteral("doRozerozovoz"))
{
    return QDir(s.PastaTemporaria).absolutePath() + u'/' + nome + QStringLiteral(".sqlite");
}

QString pessoal(const TGeral &s)
{
    return QDir(s.PastaTemporaria).absolutePath() + QStringLiteral("/dbFolha.sqlite");
}

QString pedidos(const TGeral &s)
{
    return QDir(s.PastaTemporaria).absolutePath() + QStringLiteral("/dbPetalon.sqlite");
}
} // namespace

// Each slot builds its own TAmbienteTeste with its own temporary folder. DM() and amb.dm() are
// used to close the connection and check whether it is open between steps.
class TstArquivos : public QObject {
    Q_OBJECT
private slots:
    // --- which files are created ---

    // A first start on a new machine creates both files, marked as the program's.
    void primeiroInicioMarcaOsArquivos()
    {
        // No demo data and no connection at setup, so ConectaBD below is the first start and
        // creates the files itself.
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        QString erro;
        QVERIFY2(s.ConectaBD(erro), qPrintable(erro));
        DM()->fecha();
        // Each file carries its own application_id. Its user_version must equal the highest script
        // number of its folder (schema, folha, petalon).
        QCOMPARE(pragma(principal(s), QStringLiteral("application_id")), qint64(TBancoEmbutido::IdAplicacaoPrincipal));
        QCOMPARE(pragma(principal(s), QStringLiteral("user_version")), qint64(ultimoScript(QStringLiteral("schema"))));
        QCOMPARE(pragma(pessoal(s), QStringLiteral("application_id")), qint64(TBancoEmbutido::IdAplicacaoPessoal));
        QCOMPARE(pragma(pessoal(s), QStringLiteral("user_version")), qint64(ultimoScript(QStringLiteral("folha"))));
        QCOMPARE(pragma(pedidos(s), QStringLiteral("application_id")), qint64(TBancoEmbutido::IdAplicacaoPedidos));
        QCOMPARE(pragma(pedidos(s), QStringLiteral("user_version")), qint64(ultimoScript(QStringLiteral("petalon"))));
        // filter matches any name containing ".criando", so no temporary file of that kind may be
        // left after creation.
        QVERIFY(arquivos(s.PastaTemporaria).filter(QStringLiteral(".criando")).isEmpty());
    }

    // A database made before the orders file existed (its main file has not
    // applied the script that brings it) gets the file at its next opening,
    // with the pending scripts; its data stays.
    void arquivoDePedidosNumBancoAnterior()
    {
        // Default environment, already connected, so amb.valor can query before anything is
        // changed.
        TAmbienteTeste amb;
        TGeral &s = amb.sessao();
        // The user count taken now proves at the end that the reopening kept the existing data.
        const int usuarios = amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt();
        DM()->fecha();
        // QVERIFY also checks that the first start did create the orders file.
        QVERIFY(QFile::remove(pedidos(s)));
        // The main file as the version before: without the scripts from 080 on.
        executaEm(principal(s), {QStringLiteral("DELETE FROM velArquivoAplicado WHERE nmArquivo >= 'demo/080' AND nmArquivo < 'demo/999'"),
                                 QStringLiteral("DELETE FROM velArquivoAplicado WHERE nmArquivo >= 'schema/080'"),
                                 QStringLiteral("DROP TABLE funOS"), QStringLiteral("DROP TABLE estTransferencia"),
                                 QStringLiteral("DROP TABLE estPatrimonio"), QStringLiteral("DROP TABLE frtTransferenciaVeiculo"),
                                 QStringLiteral("DROP TABLE frtVeiculo"), QStringLiteral("DROP TABLE estMovimentoTransferenciaExclusao"),
                                 QStringLiteral("DROP TABLE estMovimento"), QStringLiteral("DROP TABLE estItem"),
                                 QStringLiteral("DROP TABLE estUsuarioLocal"), QStringLiteral("DROP TABLE estLocal"),
                                 QStringLiteral("DROP INDEX ixBloqueioAvisosUsuario"),
                                 QStringLiteral("DROP TABLE tbgArquivosProcedimentos"), QStringLiteral("DROP TABLE cntEventoContrato"),
                                 QStringLiteral("DROP INDEX ixSolicitacaoHoraExtraUsuario"),
                                 QStringLiteral("ALTER TABLE tbgSolicitacaoHoraExtra DROP COLUMN idFilialSolicita"),
                                 QStringLiteral("DELETE FROM tbgPessoa WHERE idPessoa IN (11, 12)"),
                                 QStringLiteral("DELETE FROM segUsuarioBloqueioAvisos")});
        // The bookkeeping no longer lists the scripts from 080 on, so connecting applies them
        // again. They rebuild the dropped tables and bring the orders file, while the rows already
        // there stay.
        QString erro;
        QVERIFY2(s.ConectaBD(erro), qPrintable(erro));
        QCOMPARE(pragma(pedidos(s), QStringLiteral("application_id")), qint64(TBancoEmbutido::IdAplicacaoPedidos));
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt(), usuarios);
        // dbPetalon is the schema name under which the orders file is attached to the main
        // connection. One order row and two funOS rows come from the reapplied scripts.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM dbPetalon.pedido")).toInt(), 1);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM funOS")).toInt(), 2);

        // From now on the file belongs to the database: removed, it is refused.
        DM()->fecha();
        QVERIFY(QFile::remove(pedidos(s)));
        // The main file now records the script that brings the orders file, so a missing orders
        // file is an error instead of a file to create.
        QVERIFY(!s.ConectaBD(erro));
        QCOMPARE(erro, QStringLiteral("O banco de dados de pedidos %1 não foi encontrado.").arg(pedidos(s)));
        // The refusal does not create the file again.
        QVERIFY(!QFileInfo::exists(pedidos(s)));
    }

    // A connection naming a file that is not there is refused by name; nothing
    // is created, whatever else the folder holds.
    void bancoQueNaoExiste_data()
    {
        QTest::addColumn<QString>("banco");
        // Whether a first start runs before the attempt, so the default files exist in the folder.
        QTest::addColumn<bool>("criaPadrao");
        // A file name relative to the temporary folder to delete after setup; empty deletes
        // nothing.
        QTest::addColumn<QString>("remove");
        QTest::addColumn<bool>("demo");
        // Which of the three files the message must name.
        QTest::addColumn<QString>("falta"); // principal / pessoal
        // Differs by one letter from the default name: the default files exist, the requested one
        // does not.
        QTest::newRow("nome digitado errado") << "doRozerozovox" << true << "" << false << "principal";
        QTest::newRow("outro nome numa máquina nova") << "Filial2" << false << "" << false << "principal";
        QTest::newRow("--demo com outro nome") << "Filial2" << false << "" << true << "principal";
        // The personnel and orders files remain, yet the missing main file is still refused by
        // name.
        QTest::newRow("principal removido, pessoal ficou") << "doRozerozovoz" << true << "doRozerozovoz.sqlite" << false
                                                          << "principal";
        QTest::newRow("pessoal removido") << "doRozerozovoz" << true << "dbFolha.sqlite" << false << "pessoal";
        QTest::newRow("pedidos removido") << "doRozerozovoz" << true << "dbPetalon.sqlite" << false << "pedidos";
    }
    void bancoQueNaoExiste()
    {
        QFETCH(QString, banco);
        QFETCH(bool, criaPadrao);
        QFETCH(QString, remove);
        QFETCH(bool, demo);
        QFETCH(QString, falta);
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        QString erro;
        // Creating the default files first shows that their presence does not make the program
        // create the requested one.
        if (criaPadrao) {
            QVERIFY2(s.ConectaBD(erro), qPrintable(erro));
            DM()->fecha();
        }
        if (!remove.isEmpty())
            QVERIFY(QFile::remove(s.PastaTemporaria + remove));
        // The snapshot is taken after setup. The comparison at the end proves the refused attempt
        // wrote nothing, not even an empty file.
        const auto antes = conteudo(s.PastaTemporaria);
        // The name and demo flag change after the environment is built, so only ConectaBD sees
        // them.
        s.DataBase = banco;
        s.DadosDemo = demo;
        QVERIFY(!s.ConectaBD(erro));
        // The main-file message uses the requested name, e.g. "Filial2" gives
        // ".../Filial2.sqlite". The personnel and orders files keep fixed names whatever banco is.
        const QString esperado = falta == u"principal"
            ? QStringLiteral("O banco de dados %1 não foi encontrado.").arg(principal(s, banco))
            : falta == u"pessoal" ? QStringLiteral("O banco de dados de pessoal %1 não foi encontrado.").arg(pessoal(s))
                                  : QStringLiteral("O banco de dados de pedidos %1 não foi encontrado.").arg(pedidos(s));
        QCOMPARE(erro, esperado);
        QVERIFY(!DM()->conectado());
        QCOMPARE(conteudo(s.PastaTemporaria), antes);
    }

    // --- files the program did not make ---

    // Each is refused before anything is written: same files, same bytes.
    void arquivoEstranho_data()
    {
        QTest::addColumn<QString>("arquivo");
        // With no statements, the test creates an empty file instead of a SQLite one.
        QTest::addColumn<QStringList>("comandos"); // empty: a zero-byte file
        QTest::addColumn<QString>("mensagem");
        // The messages are checked with contains, so these are fragments of the full error.
        const QString outro = QStringLiteral("não é um banco de dados deste programa");
        const QString outroPessoal = QStringLiteral("não é o banco de dados de pessoal deste programa");
        // A bookkeeping table with the shape of the program's own, so a file can be made to look
        // like one of the program's.
        const QString controle = QStringLiteral("CREATE TABLE velArquivoAplicado (nmArquivo VARCHAR(200) PRIMARY KEY, "
                                                "dtAplicado DATETIME)");
        // A zero-byte file gets its own wording and is refused, not filled in as a new database.
        QTest::newRow("principal vazio") << "doRozerozovoz.sqlite" << QStringList() << "está vazio (0 bytes)";
        QTest::newRow("pessoal vazio") << "dbFolha.sqlite" << QStringList() << "está vazio (0 bytes)";
        QTest::newRow("SQLite de outro programa")
            << "doRozerozovoz.sqlite"
            << QStringList{QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nome TEXT)"),
                           QStringLiteral("INSERT INTO clientes VALUES (1, 'Ana')")}
            << outro;
        QTest::newRow("tabela com o nome de uma do programa")
            << "doRozerozovoz.sqlite" << QStringList{QStringLiteral("CREATE TABLE segUsuario (login TEXT, hash TEXT)")}
            << outro;
        // A file marked for another application is refused even though its bookkeeping lists one
        // of the program's scripts.
        QTest::newRow("marca de outro programa")
            << "doRozerozovoz.sqlite"
            << QStringList{QStringLiteral("PRAGMA application_id = 305419896"), controle,
                           QStringLiteral("INSERT INTO velArquivoAplicado VALUES ('schema/001_compartilhado.sql', NULL)")}
            << outro;
        // A bookkeeping table whose entries name none of the program's folders is not enough.
        QTest::newRow("controle sem os arquivos do programa")
            << "doRozerozovoz.sqlite"
            << QStringList{controle, QStringLiteral("INSERT INTO velArquivoAplicado VALUES ('migracoes/001_base.sql', NULL)")}
            << outro;
        // A single foreign entry is enough to refuse the file, even beside one of the program's
        // own.
        QTest::newRow("controle com um arquivo alheio")
            << "doRozerozovoz.sqlite"
            << QStringList{controle,
                           QStringLiteral("INSERT INTO velArquivoAplicado VALUES ('schema/001_compartilhado.sql', NULL)"),
                           QStringLiteral("INSERT INTO velArquivoAplicado VALUES ('migracoes/001_base.sql', NULL)")}
            << outro;
        // The personnel mark in the main file's place is refused, so the marks also tell the
        // program's files apart.
        QTest::newRow("pessoal no lugar do principal")
            << "doRozerozovoz.sqlite"
            << QStringList{QStringLiteral("PRAGMA application_id = %1").arg(TBancoEmbutido::IdAplicacaoPessoal),
                           QStringLiteral("CREATE TABLE t (x)")}
            << outro;
        // In the personnel slot, a file with a table named like the program's is refused with the
        // personnel wording.
        QTest::newRow("pessoal de outro programa")
            << "dbFolha.sqlite" << QStringList{QStringLiteral("CREATE TABLE folFuncionario (id INTEGER, salario REAL)")}
            << outroPessoal;
    }
    void arquivoEstranho()
    {
        QFETCH(QString, arquivo);
        QFETCH(QStringList, comandos);
        QFETCH(QString, mensagem);
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        // The absolute path, because the error must quote the file it refused.
        const QString caminho = QDir(s.PastaTemporaria).absolutePath() + u'/' + arquivo;
        // An empty statement list means a zero-byte file: opening for writing creates it, and
        // QFile closes it at the end of the block.
        if (comandos.isEmpty()) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            // Otherwise a real SQLite connection builds the file.
            executaEm(caminho, comandos);
        }
        const auto antes = conteudo(s.PastaTemporaria);
        QString erro;
        QVERIFY(!s.ConectaBD(erro));
        // The message must carry both the reason and the path of the refused file.
        QVERIFY2(erro.contains(mensagem), qPrintable(erro));
        QVERIFY2(erro.contains(caminho), qPrintable(erro));
        QVERIFY(!DM()->conectado());
        QCOMPARE(conteudo(s.PastaTemporaria), antes);
    }

    // Files of the previous version (no mark, the bookkeeping table with the
    // program's scripts) open as they are and get the mark; a pending script
    // is applied with it.
    void arquivosDaVersaoAnterior()
    {
        TAmbienteTeste amb;
        TGeral &s = amb.sessao();
        const int usuarios = amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt();
        const int funcionarios = amb.valor(QStringLiteral("SELECT COUNT(*) FROM dbFolha.folFuncionario")).toInt();
        // Both counts must be positive, or the equal counts after the reopening would prove
        // nothing.
        QVERIFY(usuarios > 0 && funcionarios > 0);
        DM()->fecha();
        // As made before schema/050_seguranca.sql existed (its own objects
        // gone, its fixed rows there from the demo).
        const QString ultimo = QStringLiteral("050_seguranca.sql");
        // Unmarks the main file, resets user_version, and drops what 050 created along with its
        // bookkeeping row. The rows the demo put in other tables stay, as a file from before that
        // script would have them.
        executaEm(principal(s), {QStringLiteral("PRAGMA application_id = 0"), QStringLiteral("PRAGMA user_version = 0"),
                                 QStringLiteral("DROP TRIGGER trSenhaInicialDefinida"),
                                 QStringLiteral("DROP TABLE velSenhaInicial"),
                                 QStringLiteral("DELETE FROM velArquivoAplicado WHERE nmArquivo = 'schema/%1'").arg(ultimo)});
        // The personnel file is only unmarked; it has no pending script.
        executaEm(pessoal(s), {QStringLiteral("PRAGMA application_id = 0"), QStringLiteral("PRAGMA user_version = 0")});

        // Refused elsewhere first: nothing is marked while another file fails.
        {
            // The real personnel file is set aside under a ".guarda" name, and a foreign SQLite
            // file takes its place.
            const QString guarda = pessoal(s) + QStringLiteral(".guarda");
            QVERIFY(QFile::rename(pessoal(s), guarda));
            executaEm(pessoal(s), {QStringLiteral("CREATE TABLE outra (x)")});
            // The snapshot includes the unmarked main file. Equal snapshots afterwards prove the
            // main file was neither marked nor migrated while the personnel file was being
            // refused.
            const auto antes = conteudo(s.PastaTemporaria);
            QString erro;
            QVERIFY(!s.ConectaBD(erro));
            QVERIFY2(erro.contains(QStringLiteral("não é o banco de dados de pessoal")), qPrintable(erro));
            QCOMPARE(conteudo(s.PastaTemporaria), antes);
            // Restores the real personnel file for the successful opening below.
            QVERIFY(QFile::remove(pessoal(s)));
            QVERIFY(QFile::rename(guarda, pessoal(s)));
        }

        QString erro;
        // This opening marks both files and applies the pending 050 script.
        QVERIFY2(s.ConectaBD(erro), qPrintable(erro));
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt(), usuarios);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM dbFolha.folFuncionario")).toInt(), funcionarios);
        // Exactly one bookkeeping row for the script: it was recorded once, not duplicated.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM velArquivoAplicado WHERE nmArquivo = :n"),
                           {{QStringLiteral("n"), QStringLiteral("schema/") + ultimo}})
                     .toInt(),
                 1);
        DM()->fecha();
        // The marks and versions are written even though both files started at 0.
        QCOMPARE(pragma(principal(s), QStringLiteral("application_id")), qint64(TBancoEmbutido::IdAplicacaoPrincipal));
        QCOMPARE(pragma(principal(s), QStringLiteral("user_version")), qint64(ultimoScript(QStringLiteral("schema"))));
        QCOMPARE(pragma(pessoal(s), QStringLiteral("application_id")), qint64(TBancoEmbutido::IdAplicacaoPessoal));
        QCOMPARE(pragma(pessoal(s), QStringLiteral("user_version")), qint64(ultimoScript(QStringLiteral("folha"))));
    }

    // Keys the engine makes are never given again after a delete, in a new
    // file and in a file of an earlier version, which is rebuilt once with
    // every row, index and trigger it had.
    void chavesNuncaRepetidas()
    {
        TAmbienteTeste amb;
        TGeral &s = amb.sessao();
        // Names of the tables whose CREATE text contains AUTOINCREMENT, sorted and split on
        // commas. With no such table, group_concat gives NULL, which splits into a single empty
        // entry.
        auto autoincremento = [&]() {
            return amb.valor(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                                            "WHERE type = 'table' AND sql LIKE '%AUTOINCREMENT%' ORDER BY name)"))
                .toString()
                .split(u',');
        };
        // Deletes the highest key and inserts again. AUTOINCREMENT keeps the largest key ever used
        // in sqlite_sequence, so with keys 1 to 3 the deletion of 3 still leads to 4 being given.
        auto novaRegional = [&]() {
            amb.sql(QStringLiteral("DELETE FROM tbgRegional WHERE idRegional = (SELECT MAX(idRegional) FROM tbgRegional);"
                                   "INSERT INTO tbgRegional (nmRegional) VALUES ('Nova');"));
            return amb.valor(QStringLiteral("SELECT MAX(idRegional) FROM tbgRegional")).toInt();
        };
        const QStringList tabelas = autoincremento();
        // The tables that must have AUTOINCREMENT in a new file.
        for (const char *t : {"tbgRegional", "vltObjetivo", "vltPlanejamentoObjetivo", "vltPontoPlanejamento",
                              "vltAtividade", "proProtocolo", "proProtocoloSprint"})
            QVERIFY2(tabelas.contains(QLatin1String(t)), t);
        QVERIFY(!tabelas.contains(QStringLiteral("segUsuario"))); // its key is the person's
        QCOMPARE(novaRegional(), 4);                              // 3 was deleted
        QCOMPARE(novaRegional(), 5);

        // As an earlier version made it: the same tables without AUTOINCREMENT.
        QMap<QString, int> linhas;
        // Row counts per table, taken before the downgrade, to check that the rebuild loses
        // nothing.
        for (const QString &t : tabelas)
            linhas.insert(t, amb.valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt());
        // A fingerprint of every index, trigger and view by type and name, to compare before and
        // after the rebuild.
        const QString estrutura = QStringLiteral(
            "SELECT group_concat(type || ':' || name, ' ') FROM (SELECT type, name FROM sqlite_master "
            "WHERE type IN ('index', 'trigger', 'view') ORDER BY type, name)");
        const QString antes = amb.valor(estrutura).toString();
        DM()->fecha();
        // writable_schema lets the stored CREATE text be edited in place: dropping AUTOINCREMENT
        // and emptying sqlite_sequence imitates an older file without a real table rebuild.
        executaEm(principal(s), {QStringLiteral("PRAGMA writable_schema = ON"),
                                 QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, ' AUTOINCREMENT', '') "
                                                "WHERE type = 'table'"),
                                 QStringLiteral("DELETE FROM sqlite_sequence")});
        QString erro;
        // This opening finds the tables without AUTOINCREMENT and rebuilds them.
        QVERIFY2(s.ConectaBD(erro), qPrintable(erro));
        // The same tables have AUTOINCREMENT again.
        QCOMPARE(autoincremento(), tabelas);
        for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
            QVERIFY2(amb.valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(it.key())).toInt() == it.value(),
                     qPrintable(it.key()));
        QCOMPARE(amb.valor(estrutura).toString(), antes);
        // The rebuilt file passes SQLite's own integrity check, no foreign key points nowhere, and
        // enforcement is on again.
        QCOMPARE(amb.valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check")).toInt(), 0);
        QCOMPARE(amb.valor(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        // The regional with key 5 is deleted and the new one gets 6. The rebuilt sequence
        // therefore starts from the keys already used, not from zero.
        QCOMPARE(novaRegional(), 6); // 5 was deleted
        // The triggers came back working: the concluded status is still guarded.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, amb.sql(QStringLiteral("DELETE FROM vltStatusAtividade "
                                                                   "WHERE idStatusAtividade = 10")));
        // The row is still there: the trigger refused the delete and nothing was removed.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM vltStatusAtividade WHERE idStatusAtividade = 10")).toInt(),
                 1);
        // Opened again: nothing left to do.
        DM()->fecha();
        // A second opening finds nothing to rebuild and leaves the same tables marked.
        QVERIFY2(s.ConectaBD(erro), qPrintable(erro));
        QCOMPARE(autoincremento(), tabelas);
    }

    // The planner's statistics are there from the start (made after the
    // schema and data scripts) and made again at opening when missing, as
    // in a file filled since it was created empty.
    void estatisticasDoPlanejador()
    {
        TAmbienteTeste amb;
        TGeral &s = amb.sessao();
        // sqlite_stat1 is the table where SQLite's ANALYZE keeps statistics; rows for vltAtividade
        // show they were made.
        const QString atividades = QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'vltAtividade'");
        QVERIFY(amb.valor(atividades).toInt() > 0);
        DM()->fecha();
        // Removing every row leaves the file as one that was never analysed.
        executaEm(principal(s), {QStringLiteral("DELETE FROM sqlite_stat1")});
        QString erro;
        QVERIFY2(s.ConectaBD(erro), qPrintable(erro));
        // The opening made the statistics again.
        QVERIFY(amb.valor(atividades).toInt() > 0);
    }

    // --- locks ---

    // A file another program holds is "in use", after the connection's wait
    // (the personnel file too), not "damaged"; nothing is touched, and the
    // same connection works once the lock is gone.
    void arquivoEmUso_data()
    {
        QTest::addColumn<QString>("arquivo");
        // The wording the message uses for the file held.
        QTest::addColumn<QString>("descricao");
        QTest::newRow("principal") << "doRozerozovoz.sqlite" << "banco de dados embutido";
        QTest::newRow("pessoal") << "dbFolha.sqlite" << "banco de dados de pessoal";
    }
    void arquivoEmUso()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, descricao);
        // Connected at setup so the files exist, then closed so the lock is taken on existing
        // files.
        TAmbienteTeste amb({.demo = false});
        TGeral &s = amb.sessao();
        DM()->fecha();
        const QString caminho = QDir(s.PastaTemporaria).absolutePath() + u'/' + arquivo;
        // The snapshot is taken before the lock; the comparison after the release covers the whole
        // failed attempt.
        const auto antes = conteudo(s.PastaTemporaria);
        TConfigConexao c = s.ConfigConexao();
        // The connection waits 300 ms for the lock. The elapsed time is checked against a 200–4000
        // ms window.
        c.esperaBloqueioMs = 300;
        TBloqueio bloqueio(caminho);
        QVERIFY(bloqueio.ativo);
        QString erro;
        QElapsedTimer t;
        t.start();
        // conecta takes the configuration directly, so the shorter wait applies.
        QVERIFY(!amb.dm().conecta(c, &erro));
        const qint64 ms = t.elapsed();
        QCOMPARE(erro, QStringLiteral("O %1 (%2) está em uso por outro programa. Tente novamente em instantes.")
                           .arg(descricao, caminho));
        // At least 200 ms shows the connection waited for the lock before giving up; the upper
        // bound catches a hang.
        QVERIFY2(ms >= 200 && ms < 4000, qPrintable(QString::number(ms)));
        QVERIFY(!DM()->conectado());
        // Released before the folder is read again, then the same configuration must connect.
        bloqueio.libera();
        QCOMPARE(conteudo(s.PastaTemporaria), antes);
        QVERIFY2(amb.dm().conecta(c, &erro), qPrintable(erro));
    }

    // A lock taken while the program is connected: a write says "in use".
    void bloqueioDuranteOUso()
    {
        TAmbienteTeste amb({.demo = false});
        TGeral &s = amb.sessao();
        TConfigConexao c = s.ConfigConexao();
        // A 100 ms wait keeps each of the three refused calls short.
        c.esperaBloqueioMs = 100;
        QString erro;
        QVERIFY2(amb.dm().conecta(c, &erro), qPrintable(erro));
        // The lock is taken after the program is already connected.
        TBloqueio bloqueio(principal(s));
        QVERIFY(bloqueio.ativo);
        // Unlike the message at opening, this one names no file.
        const QString emUso = QStringLiteral("O banco de dados está em uso por outro programa. Tente novamente em instantes.");
        try {
            // Even a statement that changes nothing needs the write lock.
            amb.sql(QStringLiteral("UPDATE vltStatusAtividade SET nmStatusAtividade = nmStatusAtividade"));
            QFAIL("the script ran on a locked file");
        } catch (const ErroBanco &e) {
            QCOMPARE(e.mensagem(), emUso);
        }
        try {
            // A plain SELECT is refused too: the held lock keeps readers out as well as writers.
            TConsulta(QStringLiteral("SELECT COUNT(*) FROM vltStatusAtividade")).abre();
            QFAIL("the query ran on a locked file");
        } catch (const ErroBanco &e) {
            QCOMPARE(e.mensagem(), emUso);
        }
        TProcedimento sp(QStringLiteral("SPIvltStatusAtividade"));
        // An in-out parameter with no value: the procedure gives back the key in it.
        sp.param(QStringLiteral("idStatusAtividade"), QMetaType::Int, {}, TProcedimento::EntradaSaida);
        sp.param(QStringLiteral("nmStatusAtividade"), QStringLiteral("Em revisão"));
        try {
            sp.executa();
            QFAIL("the procedure ran on a locked file");
        } catch (const ErroBanco &e) {
            QCOMPARE(e.mensagem(), emUso);
        }
        bloqueio.libera();
        // The same procedure object runs once the lock is gone, and its return value is 1.
        sp.executa();
        QCOMPARE(sp.retorno(), 1);
    }

    // --- the configuration folder ---

    void pastaConfiguracao_data()
    {
        // Candidate base folders, tried in order.
        QTest::addColumn<QStringList>("bases"); // "@" = the test's temporary folder
        QTest::addColumn<QString>("sufixo");
        // The folder expected, ending in a slash.
        QTest::addColumn<QString>("esperada");  // empty: none
        // Fragments the error must contain.
        QTest::addColumn<QStringList>("citadas");
        // A path that must not exist afterwards; empty checks nothing.
        QTest::addColumn<QString>("naoCriada");
        // The first writable base is taken, and the folder under the second is never created.
        QTest::newRow("a primeira gravável") << QStringList{"@/todos", "@/usuario"} << "Zeduvuzovov/Velto/"
                                              << "@/todos/Zeduvuzovov/Velto/" << QStringList() << "@/usuario/Zeduvuzovov";
        QTest::newRow("pasta de todos ausente e sem permissão: a do usuário")
            << QStringList{"/proc/velto-todos", "@/usuario"} << "Zeduvuzovov/Velto/" << "@/usuario/Zeduvuzovov/Velto/"
            << QStringList() << "";
        // Neither base works: no folder is chosen, and the error names both candidates.
        QTest::newRow("nenhuma gravável: nenhuma pasta, nada de pasta temporária")
            << QStringList{"/proc/velto-todos", "/proc/velto-usuario"} << "Zeduvuzovov/Velto/" << ""
            << QStringList{"/proc/velto-todos/Zeduvuzovov/Velto/", "/proc/velto-usuario/Zeduvuzovov/Velto/"} << "";
        // /proc holds files and nobody, root included, creates one there.
        QTest::newRow("pasta com arquivos sem permissão: não muda de pasta")
            << QStringList{"/", "@/usuario"} << "proc/" << "" << QStringList{"/proc/", "não pode gravar"}
            << "@/usuario/proc";
    }
    void pastaConfiguracao()
    {
        QFETCH(QStringList, bases);
        QFETCH(QString, sufixo);
        QFETCH(QString, esperada);
        QFETCH(QStringList, citadas);
        QFETCH(QString, naoCriada);
        QTemporaryDir tmp;
        // Replaces "@" with the temporary folder created for this run.
        for (QString &b : bases)
            b.replace(u'@', tmp.path());
        const TPastaConfiguracao p = EscolhePastaConfiguracao(bases, sufixo);
        QCOMPARE(p.pasta, QString(esperada).replace(u'@', tmp.path()));
        // The error is empty exactly when a folder is expected.
        QCOMPARE(p.erro.isEmpty(), !esperada.isEmpty());
        for (const QString &c : citadas)
            QVERIFY2(p.erro.contains(c), qPrintable(p.erro));
        // The error never points to a folder under the system temporary path.
        QVERIFY(!p.erro.contains(QDir::tempPath() + QStringLiteral("/Zeduvuzovov")));
        if (!naoCriada.isEmpty())
            QVERIFY(!QFileInfo::exists(QString(naoCriada).replace(u'@', tmp.path())));
        if (!esperada.isEmpty())
            QVERIFY(arquivos(p.pasta).isEmpty()); // the write probe leaves nothing
    }

    // The all-users folder holds the program's files but this user cannot
    // write there: the session says so and ends the program (code 1) instead
    // of starting a second configuration in the user's folder.
    void pastaDeTodosSemPermissaoEncerra()
    {
        TAmbienteTeste amb({.demo = false, .conectar = false});
        const QString todos = amb.pasta() + QStringLiteral("/todos");
        const QString pasta = todos + QStringLiteral("/Zeduvuzovov/Velto");
        QVERIFY(QDir().mkpath(todos + QStringLiteral("/Zeduvuzovov")));
        // The way to make the folder unwritable depends on whether the test runs as root.
        if (::geteuid() == 0) {
            // Root writes anywhere but in /proc, a folder holding files.
            QVERIFY(QFile::link(QStringLiteral("/proc"), pasta));
        } else {
            QVERIFY(QDir().mkpath(pasta));
            QFile f(pasta + QStringLiteral("/doRozerozovoz.sqlite"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // The owner may read and enter the folder but not write there; the file inside shows
            // it already holds the program's data.
            QVERIFY(QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QByteArray antes = qgetenv("XDG_CONFIG_DIRS");
        // Qt's QStandardPaths reads XDG_CONFIG_DIRS on Linux for the folders shared by all users,
        // so this points them at the test's folder.
        qputenv("XDG_CONFIG_DIRS", todos.toUtf8());
        // A raw pointer is kept to inspect the services after the session takes ownership. It
        // stays valid only while the session inside the block exists.
        auto *servicos = new TServicosTeste;
        {
            TLocal sessao{std::unique_ptr<IServicos>(servicos)};
            // Restored right after construction, since the choice of folder happens there.
            qputenv("XDG_CONFIG_DIRS", antes);
            QVERIFY(sessao.PastaTemporaria.isEmpty());
            // Exactly one request to end the program, with code 1, and a single error message.
            QCOMPARE(servicos->encerramentos, QList<int>{1});
            QCOMPARE(servicos->mensagens.size(), 1);
            QCOMPARE(servicos->mensagens.first().icone, IServicos::Icone::Erro);
            QVERIFY2(servicos->ultimaMensagem().contains(pasta + u'/'), qPrintable(servicos->ultimaMensagem()));
            QString erro;
            // With no folder chosen, connecting fails instead of using another place.
            QVERIFY(!sessao.ConectaBD(erro));
        }
        // The user's configuration folder was not created as a fallback.
        QVERIFY(!QFileInfo::exists(amb.pasta() + QStringLiteral("/home-config/Zeduvuzovov")));
        if (::geteuid() != 0)
            QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // --- the installation's file ---

    // Instalacao.ini holds the server account: at start-up a copy others may
    // read is narrowed to its owner; one of another owner is left alone.
    void instalacaoSoDoDono_data()
    {
        QTest::addColumn<bool>("outroDono");
        QTest::addColumn<int>("modoFinal");
        // The modes are octal: 0600 is read and write for the owner only; 0644 also lets others
        // read.
        QTest::newRow("do usuário") << false << 0600;
        QTest::newRow("de outro dono") << true << 0644;
    }
    void instalacaoSoDoDono()
    {
        QFETCH(bool, outroDono);
        QFETCH(int, modoFinal);
        // Handing a file to another owner needs root, so that case is skipped otherwise.
        if (outroDono && ::geteuid() != 0)
            QSKIP("only root gives a file to another owner");
        TAmbienteTeste amb({.demo = false, .conectar = false});
        // PastaTemporaria ends with a slash, so the name is appended directly.
        const QString ini = amb.sessao().PastaTemporaria + QStringLiteral("Instalacao.ini");
        const QByteArray texto("[BancoCorporativo]\nUsuario=conta\nSenha=segredo\n");
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(texto);
        }
        const QByteArray caminho = QFile::encodeName(ini);
        // The file starts readable by everyone, the state the start-up must narrow.
        QCOMPARE(::chmod(caminho.constData(), 0644), 0);
        if (outroDono)
            QCOMPARE(::chown(caminho.constData(), 65534, 65534), 0);
        {
            // Building a session runs the start-up, which finds the same folder and narrows the
            // file.
            TLocal sessao(std::make_unique<TServicosTeste>());
            QCOMPARE(sessao.PastaTemporaria, amb.sessao().PastaTemporaria);
        }
        struct stat st {};
        QCOMPARE(::stat(caminho.constData(), &st), 0);
        // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits of st_mode.
        QCOMPARE(int(st.st_mode & 07777), modoFinal);
        // Only the mode changes; the contents stay byte for byte.
        QCOMPARE(le(ini), texto);
        // Called again directly: an own file gives true, a file of another owner gives false.
        QCOMPARE(RestringeAoDono(ini), !outroDono);
        // A missing file gives true.
        QVERIFY(RestringeAoDono(ini + QStringLiteral(".inexistente")));
    }
};

// QTEST_MAIN builds the application object and runs every private slot, each _data function
// feeding the slot of the same name.
QTEST_MAIN(TstArquivos)
#include "tst_arquivos.moc"

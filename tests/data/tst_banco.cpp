// Opening the one connection: a new embedded database, an existing one, and
// everything that can be wrong with the files or the server. Each failure
// gives a clear message, no crash, and leaves no half-made file.
#include "ambiente.h"

#include "data/consulta.h"
#include "data/embedded/bancoembutido.h"
#include "data/erros.h"
#include "data/procedimento.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <sqlite3.h>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <optional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// A small SQLite file with an object the schema scripts also create.
void criaBancoConflitante(const QString &arquivo, const QString &script)
{
    const QString nome = QStringLiteral("conflito");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        QVERIFY(db.open());
        TBancoEmbutido::executaScript(db, script);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}
// A TCP port on 127.0.0.1 that accepts connections and closes them at once,
// on its own thread (the ODBC driver blocks the test's thread while it connects).
class TPortaQueFecha {
public:
    TPortaQueFecha()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(m_socket, 8) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        m_porta = ntohs(a.sin_port);
        m_thread = std::thread([this]() {
            for (;;) {
                const int c = ::accept(m_socket, nullptr, nullptr);
                if (c < 0)
                    return;
                ++conexoes;
                ::close(c);
            }
        });
    }
    ~TPortaQueFecha()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        if (m_thread.joinable())
            m_thread.join();
    }
    quint16 porta() const { return m_porta; }
    std::atomic<int> conexoes{0};

private:
    int m_socket = -1;
    quint16 m_porta = 0;
    std::thread m_thread;
};

// Another instance writing on the same file, on a thread of its own (the
// test's thread blocks while its connection waits for the lock): takes the
// write lock with a write, holds it `ms` milliseconds, then commits.
class TOutroEscritor {
public:
    TOutroEscritor(const QString &arquivo, int ms)
    {
        m_thread = std::thread([this, arquivo, ms]() {
            const QString nome = QStringLiteral("outro-escritor");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
                db.setDatabaseName(arquivo);
                if (db.open()) {
                    QSqlQuery q(db);
                    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))
                        && q.exec(QStringLiteral("UPDATE vltStatusAtividade SET nmStatusAtividade = nmStatusAtividade"))) {
                        segurando = true;
                        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                        q.exec(QStringLiteral("COMMIT"));
                    }
                    q.finish();
                    db.close();
                }
            }
            QSqlDatabase::removeDatabase(nome);
            terminou = true;
        });
    }
    ~TOutroEscritor() { m_thread.join(); }
    TOutroEscritor(const TOutroEscritor &) = delete;
    TOutroEscritor &operator=(const TOutroEscritor &) = delete;

    // Whether the lock was taken (waits for it).
    bool segura()
    {
        QElapsedTimer t;
        t.start();
        while (!segurando && !terminou && t.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return segurando;
    }
    std::atomic<bool> segurando{false}, terminou{false};

private:
    std::thread m_thread;
};
} // namespace

class TstBanco : public QObject {
    Q_OBJECT
private slots:
    void criaBancoVazio()
    {
        TAmbienteTeste amb({.demo = false});
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt(), 0);
        QVERIFY(amb.sessao().DataServidor().isValid());
        // Both files in the configuration folder, nothing left over.
        const QStringList l = arquivos(amb.sessao().PastaTemporaria);
        QVERIFY(l.contains(QStringLiteral("doRozerozovoz.sqlite")));
        QVERIFY(l.contains(QStringLiteral("dbFolha.sqlite")));
        QVERIFY(l.filter(QStringLiteral(".criando")).isEmpty());
    }

    // A second connection to an existing file applies nothing twice.
    void reabreBancoExistente()
    {
        TAmbienteTeste amb;
        const int usuarios = amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt();
        const int aplicados = amb.valor(QStringLiteral("SELECT COUNT(*) FROM velArquivoAplicado")).toInt();
        QVERIFY(usuarios > 0);
        QVERIFY(aplicados >= 2);
        QString erro;
        QVERIFY2(amb.sessao().ConectaBD(erro), qPrintable(erro));
        QVERIFY(erro.isEmpty());
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt(), usuarios);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM velArquivoAplicado")).toInt(), aplicados);
        // The views joining both databases exist on every connection.
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmLogin FROM vwUsuarioDesativadoFerias")), QVariant(QStringLiteral("fernanda")));
    }

    // No Config.ini at all: the built-in embedded connection works and the
    // file is not created by connecting.
    void semConfigIni()
    {
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        const QString ini = s.PastaTemporaria + QStringLiteral("Config.ini");
        QVERIFY(!QFileInfo::exists(ini));
        QString erro;
        QVERIFY2(s.ConectaBD(erro), qPrintable(erro));
        QVERIFY(DM()->conectado());
        QVERIFY(!QFileInfo::exists(ini));
    }

    void configIniIlegivel()
    {
        TAmbienteTeste amb({.demo = false, .conectar = false});
        // A folder where the file should be cannot be read by anybody, root included.
        const QString pasta = amb.pasta() + QStringLiteral("/etc-xdg/Zeduvuzovov/Velto/");
        QDir().mkpath(pasta + QStringLiteral("Config.ini"));
        TLocal sessao(std::make_unique<TServicosTeste>());
        QCOMPARE(sessao.PastaTemporaria, pasta);
        QString erro;
        QVERIFY(!sessao.ConectaBD(erro));
        QVERIFY2(erro.contains(QStringLiteral("arquivo de configuração")) && erro.contains(QStringLiteral("Config.ini")),
                 qPrintable(erro));
        QVERIFY(!DM()->conectado());
        QVERIFY(QFileInfo(pasta + QStringLiteral("Config.ini")).isDir());
        QVERIFY_THROWS_EXCEPTION(ErroBanco, TConsulta(QStringLiteral("SELECT 1")).abre());
    }

    void bancoCorrompido_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("principal") << "doRozerozovoz.sqlite" << "banco de dados embutido está corrompido";
        QTest::newRow("pessoal") << "dbFolha.sqlite" << "banco de dados de pessoal está corrompido";
    }
    void bancoCorrompido()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, mensagem);
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        QByteArray lixo("isto não é um banco de dados SQLite ");
        lixo = lixo.repeated(200);
        grava(s.PastaTemporaria + arquivo, lixo);
        const QStringList antes = arquivos(s.PastaTemporaria);
        QString erro;
        QVERIFY(!s.ConectaBD(erro));
        QVERIFY2(erro.contains(mensagem), qPrintable(erro));
        QVERIFY(!DM()->conectado());
        QCOMPARE(le(s.PastaTemporaria + arquivo), lixo);
        const QStringList depois = arquivos(s.PastaTemporaria);
        QVERIFY(depois.filter(QStringLiteral(".criando")).isEmpty());
        QVERIFY(depois.filter(QStringLiteral("-journal")).isEmpty());
        if (arquivo == u"dbFolha.sqlite")
            QCOMPARE(depois, antes); // the main file was not even started
    }

    void bancoSomenteLeitura()
    {
        if (::geteuid() == 0)
            QSKIP("root writes read-only files");
        TAmbienteTeste amb({.demo = false});
        TGeral &s = amb.sessao();
        DM()->fecha();
        const QString arquivo = s.PastaTemporaria + QStringLiteral("doRozerozovoz.sqlite");
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner);
        QString erro;
        QVERIFY(!s.ConectaBD(erro));
        QVERIFY2(erro.contains(QStringLiteral("não pode ser gravado")), qPrintable(erro));
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A script that fails while a new database is built leaves neither the
    // main file nor its half-made copy, and nothing in the personnel file.
    void falhaNaCriacaoNaoDeixaMeioBanco()
    {
        TAmbienteTeste amb({.demo = true, .conectar = false});
        TGeral &s = amb.sessao();
        // A personnel file of the program whose schema is recorded as applied
        // but whose employee table lacks the columns the demo data fills.
        // Every personnel script is recorded, so none is pending.
        QString aplicados;
        int ultimo = 0;
        for (const QString &n : QDir(QStringLiteral(":/db/sqlite/folha")).entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            aplicados += QStringLiteral("INSERT INTO velArquivoAplicado VALUES ('folha/%1', NULL);").arg(n);
            ultimo = std::max(ultimo, n.left(3).toInt());
        }
        criaBancoConflitante(s.PastaTemporaria + QStringLiteral("dbFolha.sqlite"),
                             QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2;"
                                            "CREATE TABLE velArquivoAplicado (nmArquivo VARCHAR(200) PRIMARY KEY, dtAplicado DATETIME);")
                                     .arg(TBancoEmbutido::IdAplicacaoPessoal)
                                     .arg(ultimo)
                                 + aplicados
                                 + QStringLiteral("CREATE TABLE folFuncionario (idFuncionario INTEGER PRIMARY KEY);"));
        const QByteArray folhaAntes = le(s.PastaTemporaria + QStringLiteral("dbFolha.sqlite"));
        // The program creates a main file only while neither file exists; the
        // test kit's rule creates it beside the personnel file.
        TConfigConexao c = s.ConfigConexao();
        c.criacao = TCriacaoBanco::Permitida;
        QString erro;
        QVERIFY(!amb.dm().conecta(c, &erro));
        QVERIFY2(erro.contains(QStringLiteral("demo/")), qPrintable(erro));
        QVERIFY(!DM()->conectado());
        QCOMPARE(arquivos(s.PastaTemporaria), QStringList{QStringLiteral("dbFolha.sqlite")});
        QCOMPARE(le(s.PastaTemporaria + QStringLiteral("dbFolha.sqlite")), folhaAntes);
    }

    void nomeDeBancoInvalido()
    {
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        s.DataBase = QStringLiteral("../fora");
        QString erro;
        QVERIFY(!s.ConectaBD(erro));
        QVERIFY2(erro.contains(QStringLiteral("inválido")), qPrintable(erro));
        QVERIFY(!QFileInfo::exists(amb.pasta() + QStringLiteral("/fora.sqlite")));
    }

    // Two instances on one file: a write of this one while the other holds
    // the write lock waits up to the configured time and is stored when the
    // other finished meanwhile, or says "in use" after the wait (not at once),
    // storing nothing. So it goes for a procedure on its own and for one in a
    // transaction that read before it wrote.
    void segundoEscritorEspera_data()
    {
        QTest::addColumn<bool>("transacao");
        QTest::addColumn<int>("seguraMs");
        QTest::addColumn<bool>("grava");
        QTest::newRow("procedimento; o outro termina dentro do prazo") << false << 400 << true;
        QTest::newRow("procedimento; o outro segura além do prazo") << false << 2500 << false;
        QTest::newRow("transação que lê antes; o outro termina dentro do prazo") << true << 400 << true;
        QTest::newRow("transação que lê antes; o outro segura além do prazo") << true << 2500 << false;
    }
    void segundoEscritorEspera()
    {
        QFETCH(bool, transacao);
        QFETCH(int, seguraMs);
        QFETCH(bool, grava);
        constexpr int Espera = 1000;
        TAmbienteTeste amb({.demo = false});
        TGeral &s = amb.sessao();
        TConfigConexao c = s.ConfigConexao();
        c.esperaBloqueioMs = Espera;
        QString erro;
        QVERIFY2(amb.dm().conecta(c, &erro), qPrintable(erro));
        const QString nome = QStringLiteral("Em revisão");
        auto gravados = [&] {
            return amb.valor(QStringLiteral("SELECT COUNT(*) FROM vltStatusAtividade WHERE nmStatusAtividade = :nome"),
                             {{QStringLiteral("nome"), nome}})
                .toInt();
        };
        QCOMPARE(gravados(), 0);

        QString falha;
        qint64 ms = 0;
        {
            TOutroEscritor outro(QDir(s.PastaTemporaria).absolutePath() + QStringLiteral("/doRozerozovoz.sqlite"), seguraMs);
            QVERIFY(outro.segura());
            QElapsedTimer t;
            t.start();
            try {
                std::optional<TTransacao> tr;
                if (transacao) {
                    tr.emplace();
                    TConsulta q(QStringLiteral("SELECT COUNT(*) FROM vltStatusAtividade"));
                    q.abre();
                    QVERIFY(q.proximo());
                }
                TProcedimento sp(QStringLiteral("SPIvltStatusAtividade"));
                sp.param(QStringLiteral("idStatusAtividade"), QMetaType::Int, {}, TProcedimento::EntradaSaida);
                sp.param(QStringLiteral("nmStatusAtividade"), nome);
                sp.executaGravacao();
                if (tr)
                    tr->confirma();
            } catch (const ErroBanco &e) {
                falha = e.mensagem();
            }
            ms = t.elapsed();
        }
        if (grava) {
            QVERIFY2(falha.isEmpty(), qPrintable(falha));
            QVERIFY2(ms >= seguraMs - 100, qPrintable(QString::number(ms)));
            QCOMPARE(gravados(), 1);
        } else {
            QCOMPARE(falha, QStringLiteral("O banco de dados está em uso por outro programa. Tente novamente em instantes."));
            QVERIFY2(ms >= Espera - 100 && ms < seguraMs - 200, qPrintable(QString::number(ms)));
            QCOMPARE(gravados(), 0);
        }
    }

    // A transaction holds the main file's write lock from its start and an
    // attached file's only once it writes there: a commit that changed the
    // main file alone then needs no super-journal (and its extra syncs). A
    // write into both files stays one transaction.
    void transacaoTravaSoOQueGrava()
    {
        TAmbienteTeste amb({.demo = false});
        const QString pasta = amb.dm().config().pasta + u'/';
        auto outroTrava = [](const QString &arquivo) {
            sqlite3 *h = nullptr;
            sqlite3_open_v2(arquivo.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
            const int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(h);
            return rc;
        };
        const QString principal = pasta + amb.dm().config().database + QStringLiteral(".sqlite");
        const QString folha = pasta + QStringLiteral("dbFolha.sqlite");
        QVERIFY(QFileInfo::exists(folha));
        {
            TTransacao tr;
            QCOMPARE(outroTrava(principal), SQLITE_BUSY);
            QCOMPARE(outroTrava(folha), SQLITE_OK);
            TConsulta(QStringLiteral("UPDATE vltStatusAtividade SET nmStatusAtividade = nmStatusAtividade")).executa();
            QCOMPARE(outroTrava(folha), SQLITE_OK);
            TConsulta(QStringLiteral("UPDATE dbFolha.folFuncionario SET idFuncionario = idFuncionario")).executa();
            QCOMPARE(outroTrava(folha), SQLITE_BUSY);
            tr.confirma();
        }
        QCOMPARE(outroTrava(principal), SQLITE_OK);
        QCOMPARE(outroTrava(folha), SQLITE_OK);
    }

    // A corporate server that cannot be reached: the driver's message, no
    // crash, the fixed account's password never in it.
    void sqlServerInalcancavel()
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            QSKIP("QODBC plugin not installed");
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        s.Conexao.Driver = QStringLiteral("SQLServer");
        s.Servidor = QStringLiteral("127.0.0.1,1");
        TArquivoIni inst = s.Instalacao();
        inst.defineValor(QStringLiteral("BancoCorporativo"), QStringLiteral("Usuario"), QStringLiteral("conta_fixa"));
        inst.defineValor(QStringLiteral("BancoCorporativo"), QStringLiteral("Senha"), QStringLiteral("Segredo-Nao-Mostrar"));
        QVERIFY(inst.grava());
        QString erro;
        QElapsedTimer t;
        t.start();
        const bool ok = s.ConectaBD(erro);
        QVERIFY(!ok);
        if (erro.contains(QStringLiteral("Can't open lib")) || erro.contains(QStringLiteral("not found"), Qt::CaseInsensitive))
            QSKIP(qPrintable(QStringLiteral("ODBC driver for the server not installed: ") + erro));
        qInfo("%s (%lld ms)", qPrintable(erro), qint64(t.elapsed()));
        QVERIFY2(erro.contains(QStringLiteral("Não foi possível conectar ao servidor 127.0.0.1,1")), qPrintable(erro));
        QVERIFY(!erro.contains(QStringLiteral("Segredo-Nao-Mostrar")));
        QVERIFY(t.elapsed() < (TDMPai::TempoLimiteLoginSqlServer + 10) * 1000);
        QVERIFY(!DM()->conectado());
        QVERIFY_THROWS_EXCEPTION(ErroBanco, TConsulta(QStringLiteral("SELECT 1")).abre());
        // "host\\instance,port" reaches that port.
        TPortaQueFecha porta;
        QVERIFY(porta.porta() != 0);
        s.Servidor = QStringLiteral("127.0.0.1\\corporativo,%1").arg(porta.porta());
        QVERIFY(!s.ConectaBD(erro));
        QVERIFY(porta.conexoes > 0);
        // Back to the embedded database on the same data module.
        s.Conexao.Driver.clear();
        QVERIFY2(s.ConectaBD(erro), qPrintable(erro));
        QCOMPARE(amb.valor(QStringLiteral("SELECT 1")).toInt(), 1);
    }
};

QTEST_MAIN(TstBanco)
#include "tst_banco.moc"

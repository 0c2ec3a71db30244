// The SQL dialect without a database: server text in, embedded text out.
#include "data/dialeto.h"

#include <QtTest>

// Checks TDialeto as pure text functions that need no database. For Motor::Embutido, traduz must
// turn server SQL into the embedded engine's form; for Motor::SqlServer it must return the text
// unchanged. The fragment builders must give each engine its own spelling, and escapaLike and its
// wrappers must bracket LIKE wildcards. marcadores must list named parameters in order of
// appearance. Each slot takes its rows from a matching _data slot, and QTest runs them one at a
// time.
class TstDialeto : public QObject {
    Q_OBJECT
private slots:
    void traduz_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("embutido");

        // Lock hints are dropped whether written with WITH or bare in parentheses, in any letter
        // case, and a list such as UPDLOCK, HOLDLOCK goes as a whole.
        QTest::newRow("nolock") << "SELECT a FROM t WITH (NOLOCK) WHERE x = 1" << "SELECT a FROM t WHERE x = 1";
        QTest::newRow("leitura que bloqueia") << "SELECT MAX(a) FROM t WITH (UPDLOCK, HOLDLOCK) WHERE x = 1"
                                              << "SELECT MAX(a) FROM t WHERE x = 1";
        QTest::newRow("nolock sem WITH") << "SELECT a FROM t (noLock) WHERE x = 1" << "SELECT a FROM t WHERE x = 1";
        QTest::newRow("nolock em junção")
            << "SELECT * FROM a WITH(NOLOCK) JOIN b WITH (NOLOCK) ON b.id = a.id"
            << "SELECT * FROM a JOIN b ON b.id = a.id";
        // dbFolha keeps its prefix with one dot, from either .. or .dbo.; dbPetalon keeps one dot
        // too, while the doRozerozovoz.. prefix is removed entirely.
        QTest::newRow("folha dois pontos") << "SELECT * FROM dbFolha..folFuncionario F"
                                           << "SELECT * FROM dbFolha.folFuncionario F";
        QTest::newRow("folha com dbo") << "SELECT * FROM dbFolha.dbo.folFerias" << "SELECT * FROM dbFolha.folFerias";
        QTest::newRow("pedidos dois pontos") << "SELECT * FROM dbPetalon..pedido P JOIN doRozerozovoz..estItem I ON 1 = 1"
                                             << "SELECT * FROM dbPetalon.pedido P JOIN estItem I ON 1 = 1";
        QTest::newRow("catálogo principal") << " Select vlinteger from doRozerozovoz..cntParametro  where x = 1"
                                            << " Select vlinteger from cntParametro  where x = 1";
        // dbo. before a function name is removed and ISNULL becomes IFNULL, also from lower case
        // and with the space before the parenthesis removed.
        QTest::newRow("função dbo") << "SELECT ISNULL(dbo.formatarCPF(P.cdCPF), '') AS cdCPF FROM vwPessoa P"
                                    << "SELECT IFNULL(formatarCPF(P.cdCPF), '') AS cdCPF FROM vwPessoa P";
        QTest::newRow("isnull minúsculo") << "select isnull (a, 0) from t" << "select IFNULL(a, 0) from t";
        // The date-part argument of DATEADD, DATEDIFF and DATEPART is quoted as a string for the
        // embedded engine.
        QTest::newRow("dateadd") << "WHERE DATEADD(DAY,1, dtFim) >= GETDATE()"
                                 << "WHERE DATEADD('DAY',1, dtFim) >= GETDATE()";
        QTest::newRow("datediff e datepart")
            << "SELECT DATEDIFF(minute, a, b), DATEPART(dw, a) FROM t"
            << "SELECT DATEDIFF('minute', a, b), DATEPART('dw', a) FROM t";
        // TOP n leaves the SELECT and LIMIT n goes at the end of that same statement, after ORDER
        // BY and after DISTINCT's columns; a trailing newline is dropped.
        QTest::newRow("top") << "SELECT TOP 100 * FROM t ORDER BY a" << "SELECT * FROM t ORDER BY a LIMIT 100";
        QTest::newRow("top entre parênteses") << "SELECT TOP (5) a FROM t" << "SELECT a FROM t LIMIT 5";
        QTest::newRow("top distinct") << "SELECT DISTINCT TOP 10 a FROM t" << "SELECT DISTINCT a FROM t LIMIT 10";
        QTest::newRow("top minúsculo") << "select top 3 a from t\n" << "select a from t LIMIT 3";
        // In a subquery the LIMIT goes before that subquery's closing parenthesis, it stops at a
        // semicolon, and a parenthesis inside a literal is not counted.
        QTest::newRow("top em sub-consulta")
            << "SELECT a, (SELECT TOP 1 b FROM u WHERE u.x = t.x ORDER BY b DESC) AS c FROM t"
            << "SELECT a, (SELECT b FROM u WHERE u.x = t.x ORDER BY b DESC LIMIT 1) AS c FROM t";
        QTest::newRow("top com sub-consulta dentro")
            << "SELECT TOP 3 a FROM t WHERE b IN (SELECT c FROM u) ORDER BY a"
            << "SELECT a FROM t WHERE b IN (SELECT c FROM u) ORDER BY a LIMIT 3";
        QTest::newRow("top e dois comandos") << "SELECT TOP 1 a FROM t; SELECT b FROM u"
                                             << "SELECT a FROM t LIMIT 1; SELECT b FROM u";
        QTest::newRow("top com parêntese em literal")
            << "SELECT TOP 2 a FROM t WHERE a LIKE '%(x%' ORDER BY a"
            << "SELECT a FROM t WHERE a LIKE '%(x%' ORDER BY a LIMIT 2";
        // LEFT and RIGHT called as functions become ESQUERDA and DIREITA, while LEFT JOIN stays.
        QTest::newRow("left e right") << "SELECT LEFT(nm, 3), RIGHT(nm, 2) FROM t LEFT JOIN u ON u.a = t.a"
                                      << "SELECT ESQUERDA(nm, 3), DIREITA(nm, 2) FROM t LEFT JOIN u ON u.a = t.a";
        QTest::newRow("literais intactos")
            << "SELECT 'WITH (NOLOCK)', 'dbo.x', 'ISNULL(', 'SELECT TOP 5' FROM t"
            << "SELECT 'WITH (NOLOCK)', 'dbo.x', 'ISNULL(', 'SELECT TOP 5' FROM t";
        QTest::newRow("aspas dobradas") << "SELECT 'O''Brien (NOLOCK)' FROM t (NOLOCK)"
                                        << "SELECT 'O''Brien (NOLOCK)' FROM t";
        QTest::newRow("comentário com apóstrofo")
            << "SELECT a -- don't\nFROM t WITH (NOLOCK)" << "SELECT a -- don't\nFROM t";
        QTest::newRow("comentário de bloco") << "SELECT /* it's dbo.x */ dbo.f(a) FROM t"
                                             << "SELECT /* it's dbo.x */ f(a) FROM t";
        QTest::newRow("getdate intacto") << "Select GetDate() Data " << "Select GetDate() Data ";
    }

    void traduz()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, embutido);
        QCOMPARE(TDialeto(TDialeto::Motor::Embutido).traduz(servidor), embutido);
        // The server runs its own text unchanged.
        QCOMPARE(TDialeto(TDialeto::Motor::SqlServer).traduz(servidor), servidor);
    }

    void fragmentos_data()
    {
        QTest::addColumn<bool>("embutido");
        QTest::addColumn<QString>("obtido");
        QTest::addColumn<QString>("esperado");
        // Each fragment is built once per engine and the expected text is picked by engine, giving
        // one row per name and engine, such as "top embutido".
        for (bool e : {true, false}) {
            const TDialeto d(e ? TDialeto::Motor::Embutido : TDialeto::Motor::SqlServer);
            const char *m = e ? "embutido" : "servidor";
            auto linha = [&](const char *nome, const QString &obtido, const char *esperadoEmb, const char *esperadoSrv) {
                QTest::addRow("%s %s", nome, m) << e << obtido << QString::fromUtf8(e ? esperadoEmb : esperadoSrv);
            };
            // top and limite complement each other: the server puts the limit before the columns
            // and the embedded engine puts it after the query, each leaving the other's builder
            // empty.
            linha("nolock", d.nolock(), "", " WITH (NOLOCK)");
            linha("top", d.top(100), "", "TOP 100 ");
            linha("limite", d.limite(100), " LIMIT 100", "");
            linha("concat", d.concat({QStringLiteral("a"), QStringLiteral("' - '"), QStringLiteral("b")}),
                  "(a || ' - ' || b)", "(a + ' - ' + b)");
            linha("folha", d.folha(QStringLiteral("folFerias")), "dbFolha.folFerias", "dbFolha..folFerias");
            linha("somaDias", d.somaDias(QStringLiteral("GETDATE()"), QStringLiteral("-1")),
                  "DATEADD('DAY', -1, GETDATE())", "DATEADD(DAY, -1, GETDATE())");
            // soData uses a SODATA function on the embedded side and a double CAST on the server.
            linha("soData", d.soData(QStringLiteral("dtCadastro")), "SODATA(dtCadastro)",
                  "CAST(CAST(dtCadastro AS DATE) AS DATETIME)");
            linha("dataTela", d.dataTela(QStringLiteral("P.dtRegistro")), "strftime('%d/%m/%Y', P.dtRegistro)",
                  "FORMAT(P.dtRegistro, 'dd/MM/yyyy')");
        }
    }

    void fragmentos()
    {
        QFETCH(QString, obtido);
        QFETCH(QString, esperado);
        QCOMPARE(obtido, esperado);
    }

    void escapaLike_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("padrao");
        QTest::newRow("comum") << "ação" << "ação";
        // escapaLike encloses %, _ and [ in brackets, leaves quotes and everything else as they
        // are, and gives an empty pattern for empty text.
        QTest::newRow("percentual") << "50%" << "50[%]";
        QTest::newRow("sublinhado") << "a_b" << "a[_]b";
        QTest::newRow("colchetes") << "[A]" << "[[]A]";
        QTest::newRow("aspas e comando") << "x'; drop table t; --" << "x'; drop table t; --";
        QTest::newRow("vazio") << "" << "";
    }

    void escapaLike()
    {
        QFETCH(QString, texto);
        QFETCH(QString, padrao);
        QCOMPARE(TDialeto::escapaLike(texto), padrao);
        // contem puts % on both sides of the escaped text, comecaCom only after it.
        QCOMPARE(TDialeto::contem(texto), u'%' + padrao + u'%');
        QCOMPARE(TDialeto::comecaCom(texto), padrao + u'%');
    }

    void marcadores_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("nomes");
        // Names come in order of appearance, a repeated name is listed each time, and colons
        // inside literals, -- comments or a double colon give no name.
        QTest::newRow("simples") << "WHERE a = :id AND b = :nome" << QStringList{"id", "nome"};
        QTest::newRow("repetido") << "WHERE a = :x OR b = :x" << QStringList{"x", "x"};
        QTest::newRow("hora em literal") << "WHERE h = '08:00' AND c = 'Obs:texto' AND d = :d"
                                         << QStringList{"d"};
        QTest::newRow("comentário") << "SELECT 1 -- :nada\nWHERE a = :a" << QStringList{"a"};
        QTest::newRow("dois pontos duplos") << "SELECT a::text" << QStringList{};
    }

    void marcadores()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, nomes);
        QCOMPARE(TDialeto::marcadores(sql), nomes);
    }
};

// No application object is created, which these checks can do without since they open no database.
QTEST_APPLESS_MAIN(TstDialeto)
#include "tst_dialeto.moc"

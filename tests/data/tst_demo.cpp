// The demo data set: consistent, and holding each case the login and the
// permissions rely on, with dates relative to the moment it was created.
#include "ambiente.h"

#include "data/consulta.h"

#include <QtTest>

namespace {
// Each test gets its own demo database. init builds a TAmbienteTeste without connecting, fixes the
// session clock at Criacao and only then calls ConectaBD, so the demo's relative dates are
// anchored to that fixed instant. cleanup drops the environment afterwards. The tests read back
// through TConsulta and valor, checking stored digests, CPFs and branches per login. They call
// logaComo to load each user's permissions into the session before checking Permitido, Permissoes
// and Negacoes.
const QDateTime Criacao(QDate(2025, 7, 15), QTime(10, 30));
} // namespace

class TstDemo : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // conectar is false so the clock can be fixed before ConectaBD runs; the expected dates
        // below are exact offsets from Criacao.
        m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = true, .conectar = false});
        m_amb->sessao().relogio().fixa(Criacao);
        QString erro;
        QVERIFY2(m_amb->sessao().ConectaBD(erro), qPrintable(erro));
    }
    // Releasing the environment after every test keeps tests from sharing a database; the next
    // init builds a new one.
    void cleanup() { m_amb.reset(); }

    // Every password in the README table matches its stored digest.
    void logins_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::newRow("admin") << "admin" << "admin123";
        QTest::newRow("maria") << "maria" << "maria123";
        QTest::newRow("paulo") << "paulo" << "paulo123";
        QTest::newRow("ana") << "ana" << "ana12345";
        QTest::newRow("roberto") << "roberto" << "roberto123";
        QTest::newRow("fernanda") << "fernanda" << "fernanda123";
        QTest::newRow("juliana") << "juliana" << "juliana123";
        // An empty password stands for a login stored without one, for which the test expects
        // dsSenha to be NULL.
        QTest::newRow("lucas") << "lucas" << "";
    }
    void logins()
    {
        QFETCH(QString, login);
        QFETCH(QString, senha);
        // One row per login, joined to the person and to the user's own branch;
        // QVERIFY(q.proximo()) fails if the login is missing.
        TConsulta q(QStringLiteral("SELECT U.dsSenha, P.cdCPF, U.idFilial, F.flDesativada FROM segUsuario U "
                                   "JOIN tbgPessoa P ON P.idPessoa = U.idPessoa "
                                   "JOIN tbgFilial F ON F.idFilial = U.idFilial WHERE U.nmLogin = :l"));
        q.bind(QStringLiteral("l"), login);
        q.abre();
        QVERIFY(q.proximo());
        if (senha.isEmpty())
            QVERIFY(q.valor(QStringLiteral("dsSenha")).isNull());
        else
            QCOMPARE(q.valor(QStringLiteral("dsSenha")).toString(), TGeral::DigestoSenha(senha));
        QVERIFY(TGeral::ValidaCPF(q.valor(QStringLiteral("cdCPF")).toString()));
        QCOMPARE(q.valor(QStringLiteral("flDesativada")).toInt(), 0);
        // The password rules of the demo accept the demo passwords.
        if (!senha.isEmpty())
            QVERIFY(senha.size() >= m_amb->valor(QStringLiteral("SELECT vlInteger FROM cntParametro "
                                                                 "WHERE nmParametro = 'SENHA - Tamanho Minimo'")).toInt());
    }

    void todosOsCpfsSaoValidos()
    {
        // UNION ALL keeps duplicates, so a person who also appears as an employee counts twice
        // toward the expected 22.
        TConsulta q(QStringLiteral("SELECT cdCPF FROM vwPessoa UNION ALL SELECT cdCPF FROM dbFolha..folFuncionario"));
        q.abre();
        int n = 0;
        while (q.proximo()) {
            QVERIFY2(TGeral::ValidaCPF(q.valor(0).toString()), qPrintable(q.valor(0).toString()));
            ++n;
        }
        QCOMPARE(n, 22);
    }

    void estadosDosUsuarios()
    {
        const QDate hoje = Criacao.date();
        // Reads one date column of one user; the column name is spliced in with %1 while the login
        // is bound as a parameter.
        auto data = [this](const QString &coluna, const QString &login) {
            return m_amb->valor(QStringLiteral("SELECT %1 FROM segUsuario WHERE nmLogin = :l").arg(coluna),
                                {{QStringLiteral("l"), login}}).toDateTime();
        };
        // ana's password expired one day before Criacao and roberto was deactivated thirty days
        // before it; with the clock fixed the values compare exactly.
        QCOMPARE(data(QStringLiteral("dtVencimentoSenha"), QStringLiteral("ana")), Criacao.addDays(-1));
        QCOMPARE(data(QStringLiteral("dtInativo"), QStringLiteral("roberto")), Criacao.addDays(-30));
        // An invalid QDateTime here means admin has neither date set.
        QVERIFY(!data(QStringLiteral("dtInativo"), QStringLiteral("admin")).isValid());
        QVERIFY(!data(QStringLiteral("dtVencimentoSenha"), QStringLiteral("admin")).isValid());
        // Deactivated for a holiday that ended yesterday, not closed yet.
        TConsulta f(QStringLiteral("SELECT idPessoa, dtFimFerias, flInativo FROM vwUsuarioDesativadoFerias "
                                   "WHERE flInativo = 0 AND nmLogin = 'fernanda' ORDER BY idFerias DESC"));
        f.abre();
        QVERIFY(f.proximo());
        // The holiday ends at 00:00 on the day before Criacao's date, so the comparison uses the
        // date alone, not Criacao minus one day with its time of day.
        QCOMPARE(f.valor(QStringLiteral("dtFimFerias")).toDateTime(), QDateTime(hoje.addDays(-1), QTime(0, 0)));
        QVERIFY(data(QStringLiteral("dtInativo"), QStringLiteral("fernanda")).isValid());
        QVERIFY(!f.proximo());
    }

    void filiaisVisiveis_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("filiais");
        // Names follow nmFilial order as the query sorts them; disabled branches are filtered out
        // by the flDesativada test.
        QTest::newRow("admin") << "admin"
                               << QStringList{"Filial Campinas", "Filial Zona Norte", "Loja Vale Serena", "Matriz - Centro"};
        QTest::newRow("juliana, uma só") << "juliana" << QStringList{"Filial Campinas"};
        // An unknown login joins nothing and yields an empty list.
        QTest::newRow("desconhecido") << "ninguem" << QStringList{};
    }
    void filiaisVisiveis()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, filiais);
        // Server-style text with NOLOCK and ISNULL, the forms whose translation tst_dialeto.cpp
        // checks.
        TConsulta q(QStringLiteral(
            "SELECT F.idFilial, F.nmFilial, U.idFilial AS idFilialAtual, E.nmFantasia "
            "FROM tbgFilial F WITH (NOLOCK) "
            "JOIN segVisibilidadeFilial VF WITH (NOLOCK) ON VF.idFilial = F.idFilial "
            "JOIN segUsuario U WITH (NOLOCK) ON U.idPessoa = VF.idUsuario "
            "JOIN tbgEmpresa E WITH (NOLOCK) ON E.idEmpresa = F.idEmpresa "
            "WHERE U.nmLogin = :login AND ISNULL(F.flDesativada, 0) = 0 ORDER BY F.nmFilial"));
        q.bind(QStringLiteral("login"), login);
        q.abre();
        QStringList l;
        while (q.proximo())
            l << q.valor(QStringLiteral("nmFilial")).toString();
        QCOMPARE(l, filiais);
    }

    void permissoes()
    {
        const QStringList todos = CodigosDoPrograma();
        TGeral &s = m_amb->sessao();
        // admin: every operation but the department-head view, which would
        // narrow his plans and objectives to departments he does not head.
        m_amb->logaComo(QStringLiteral("admin"));
        for (const QString &c : todos)
            QVERIFY2(s.Permitido(c.toInt()) == (c != QLatin1String("103027003")), qPrintable(c));
        QVERIFY(s.Negacoes.isEmpty());

        // maria heads IT with the department-head view; paulo has not that view.
        m_amb->logaComo(QStringLiteral("maria"));
        // maria may use 103027003, 114000010 and 103027009 but not 103027001 or 114000008, and her
        // Permissoes holds fewer codes than the program defines.
        QVERIFY(s.Permitido(103027003));
        QVERIFY(s.Permitido(114000010));
        QVERIFY(s.Permitido(103027009));
        QVERIFY(!s.Permitido(103027001));
        QVERIFY(!s.Permitido(114000008));
        QVERIFY(s.Permissoes.size() < todos.size());

        // Granted by one group, denied by another: denied.
        m_amb->logaComo(QStringLiteral("paulo"));
        QVERIFY(!s.Permitido(103027003));
        QVERIFY(s.Permitido(103027004));
        // The two contains checks show that the refusal of 103027009 comes from the denial, not
        // from a missing grant.
        QVERIFY(s.Permissoes.contains(QStringLiteral("103027009")));
        QVERIFY(s.Negacoes.contains(QStringLiteral("103027009")));
        QVERIFY(!s.Permitido(103027009));
        QVERIFY(s.Permitido(103027008));
    }

    void carreirasEHorarios()
    {
        // The latest career row counts; every user with a login has one.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT idCargo FROM dbFolha..vwUltimaCarreiraFuncionario WHERE idUsuario = 2")).toInt(), 22);
        // LEFT JOIN with IS NULL counts users lacking a career row; the count must be 0.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario U LEFT JOIN dbFolha..vwUltimaCarreiraFuncionario FL "
                                             "ON FL.idUsuario = U.idPessoa WHERE FL.idFuncionario IS NULL")).toInt(),
                 0);
        // Every employee has a schedule that exists.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM dbFolha..folFuncionario F LEFT JOIN tbgHorarioDeTrabalho H "
                                             "ON H.idHorarioDeTrabalho = F.idHorarioDeTrabalho WHERE H.idHorarioDeTrabalho IS NULL")).toInt(),
                 0);
        // Schedule 1 stores its Friday end as the text '18:00'.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT dsHoraFimSexta FROM tbgHorarioDeTrabalho WHERE idHorarioDeTrabalho = 1")),
                 QVariant(QStringLiteral("18:00")));
        // Department heads are people.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM tbgDepartamento D JOIN tbgPessoa P ON P.idPessoa = D.idResponsavel")).toInt(),
                 5);
    }

    void parametrosEProduto()
    {
        auto v = [this](const QString &sql) { return m_amb->valor(sql); };
        // Fixed values the demo is expected to write; 8979 holds the text '02:00', which must also
        // pass ValidaHora with its second argument true.
        QCOMPARE(v(QStringLiteral("SELECT vlBoolean FROM cntParametro WHERE idParametro = 8915")).toInt(), 1);
        QCOMPARE(v(QStringLiteral("SELECT vlInteger FROM cntParametro WHERE idParametro = 9239")).toInt(), 30);
        QCOMPARE(v(QStringLiteral("SELECT vlInteger FROM cntParametro WHERE idParametro = 9044")).toInt(), 3);
        QCOMPARE(v(QStringLiteral("select vlTexto from cntParametro where idParametro = 8979")), QVariant(QStringLiteral("02:00")));
        QVERIFY(TGeral::ValidaHora(v(QStringLiteral("select vlTexto from cntParametro where idParametro = 8979")).toString(), true));
        // The spacing, lower case and doRozerozovoz.. prefix test that server-style text still
        // reaches cntParametro here.
        QCOMPARE(v(QStringLiteral(" Select vlinteger from doRozerozovoz..cntParametro   where nmParametro = 'SENHA - Nivel de Complexidade'")).toInt(), 2);
        QCOMPARE(v(QStringLiteral("SELECT COUNT(*) FROM segSistema WHERE nmSistema = 'Velto' AND flAtiva = 1")).toInt(), 1);
        // The picture row for every company is valid today.
        QCOMPARE(v(QStringLiteral("SELECT COUNT(*) FROM segImagemSistemas WITH (NOLOCK) WHERE dtInicio <= GETDATE() "
                                  "AND DATEADD(DAY,1, dtFim) >= GETDATE() AND nmFantasiaEmpresa = '-- TODAS AS EMPRESAS --'")).toInt(),
                 1);
        // One disabled company and one disabled branch give the branch filters above something to
        // exclude.
        QCOMPARE(v(QStringLiteral("SELECT COUNT(*) FROM tbgEmpresa WHERE flDesativado = 1")).toInt(), 1);
        QCOMPARE(v(QStringLiteral("SELECT COUNT(*) FROM tbgFilial WHERE flDesativada = 1")).toInt(), 1);
    }

private:
    // Created in init and released in cleanup; every test reads through it and its session.
    std::unique_ptr<TAmbienteTeste> m_amb;
};

QTEST_MAIN(TstDemo)
#include "tst_demo.moc"

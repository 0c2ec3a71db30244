// What a new embedded database holds: the fixed rows always; without the demo
// its administrator only, with no password yet; with the demo the demo logins.
// And what --demo does to a database that already exists: nothing.
#include "ambiente.h"

#include "data/consulta.h"
#include "data/procedimento.h"

#include <QtTest>

// Each check runs on a fresh TAmbienteTeste built by cria from a TDadosIniciais choice, then reads
// the database back through plain queries. lista collects the first column of every row, logins
// lists the user logins in idPessoa order, and valor on the environment returns a single value.
// The reopening tests keep the same environment and call ConectaBD again, after changing DadosDemo
// or altering the file by hand. They then compare the logins and the applied-file list with
// snapshots taken before. Registering TDadosIniciais as a metatype is what lets QTest::addColumn
// and QFETCH carry it as a data column.
Q_DECLARE_METATYPE(TDadosIniciais)

namespace {
// Opens the query and collects column 0 of each row as text, in the order the SQL returns them; a
// query with no rows gives an empty list.
QStringList lista(const QString &sql)
{
    TConsulta q(sql);
    q.abre();
    QStringList l;
    while (q.proximo())
        l << q.valor(0).toString();
    return l;
}

QStringList logins()
{
    // Ordering by idPessoa gives a fixed order that QCOMPARE can match against a literal list such
    // as LoginsDemo; without ORDER BY the row order would be unspecified.
    return lista(QStringLiteral("SELECT nmLogin FROM segUsuario ORDER BY idPessoa"));
}

// The demo logins in idPessoa order, as logins() returns them; two tests compare against this list
// element by element, so listing the same names in another order fails both.
const QStringList LoginsDemo{QStringLiteral("admin"), QStringLiteral("maria"), QStringLiteral("paulo"),
                             QStringLiteral("ana"), QStringLiteral("roberto"), QStringLiteral("fernanda"),
                             QStringLiteral("lucas"), QStringLiteral("juliana")};

} // namespace

class TstDadosIniciais : public QObject {
    Q_OBJECT

    // A fresh database filled as `dados` says, through the session's own connection.
    static std::unique_ptr<TAmbienteTeste> cria(TDadosIniciais dados)
    {
        // At most one flag is true for a given value, and Nenhum leaves both false, which is the
        // schema-only case linhasFixas covers.
        auto amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{
            .demo = dados == TDadosIniciais::Demo, .administrador = dados == TDadosIniciais::Administrador});
        return amb;
    }

private slots:
    // The rows the program relies on are there whatever the new file was filled with.
    void linhasFixas_data()
    {
        // Each row runs linhasFixas once against a database of that kind, so the fixed rows are
        // checked under each of these three fillings.
        QTest::addColumn<TDadosIniciais>("dados");
        QTest::newRow("sem demo") << TDadosIniciais::Administrador;
        QTest::newRow("demo") << TDadosIniciais::Demo;
        QTest::newRow("só o esquema") << TDadosIniciais::Nenhum;
    }
    void linhasFixas()
    {
        QFETCH(TDadosIniciais, dados);
        auto amb = cria(dados);
        // Each case pairs a query yielding one value with its expected text; group_concat over an
        // ordered subquery turns several rows into one comparable string, for example the planning
        // type ids give '1,2,3,4,6'.
        const struct {
            const char *sql;
            const char *esperado;
        } casos[] = {
            {"SELECT group_concat(idTipoPlanejamento) FROM (SELECT idTipoPlanejamento FROM vltTipoPlanejamento "
             "ORDER BY 1)",
             "1,2,3,4,6"},
            {"SELECT group_concat(nmTipoObjetivo, '|') FROM (SELECT nmTipoObjetivo FROM vltTipoObjetivo ORDER BY "
             "idTipoObjetivo)",
             "INSTITUCIONAL|INTERMEDIÁRIO|DEPARTAMENTAL"},
            {"SELECT group_concat(idObjetivo || ':' || idTipoObjetivo || ':' || IFNULL(idObjetivoSuperior, '-')) "
             "FROM (SELECT * FROM vltObjetivo WHERE idObjetivo IN (418, 419) ORDER BY idObjetivo)",
             "418:1:-,419:2:418"},
            {"SELECT COUNT(*) FROM vltTipoIndicador WHERE idTipoIndicador BETWEEN 1 AND 4", "4"},
            {"SELECT COUNT(*) FROM vltTipoSWOT WHERE idTipoSWOT BETWEEN 1 AND 4", "4"},
            {"SELECT nmStatusAtividade || ':' || flAtividadeFim FROM vltStatusAtividade WHERE idStatusAtividade = 10",
             "Concluída:1"},
            {"SELECT vlInteger FROM cntParametro WHERE nmParametro = 'SENHA - Nivel de Complexidade'", "2"},
            {"SELECT vlInteger FROM cntParametro WHERE nmParametro = 'SENHA - Tamanho Minimo'", "6"},
        };
        // The comparison is on text, so a count must render as '4' and the status case, a name
        // joined to its flag, as 'Concluída:1'.
        for (const auto &c : casos)
            QCOMPARE(amb->valor(QString::fromUtf8(c.sql)).toString(), QString::fromUtf8(c.esperado));
        // Both lists are sorted first so only the set of operation codes matters, not the table's
        // row order; a duplicated code on either side still fails, since sorting keeps duplicates.
        QStringList codigos = lista(QStringLiteral("SELECT cdOperacao FROM SegOperacao"));
        QStringList esperados = CodigosDoPrograma();
        codigos.sort();
        esperados.sort();
        QCOMPARE(codigos, esperados);
    }

    // Without the demo: one company, one branch, and the administrator, who
    // holds every operation but the department-head view and has no password
    // until the first start.
    void semDemoSoOAdministrador()
    {
        auto amb = cria(TDadosIniciais::Administrador);
        QCOMPARE(logins(), QStringList{QStringLiteral("admin")});
        // isNull, not an empty-string check: the column must hold SQL NULL for admin.
        QVERIFY(amb->valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE nmLogin = 'admin'")).isNull());
        // Joining the marks in velSenhaInicial to segUsuario must give admin and nobody else.
        QCOMPARE(lista(QStringLiteral("SELECT U.nmLogin FROM velSenhaInicial S "
                                            "JOIN segUsuario U ON U.idPessoa = S.idPessoa")),
                 QStringList{QStringLiteral("admin")});
        QCOMPARE(amb->valor(QStringLiteral("SELECT nmPessoa FROM vwPessoa P JOIN segUsuario U ON U.idPessoa = "
                                           "P.idPessoa WHERE U.nmLogin = 'admin'")),
                 QVariant(QStringLiteral("Administrador")));
        // The login window lists its branch (with its company) and needs no employee.
        QCOMPARE(lista(QStringLiteral("SELECT F.nmFilial || '/' || E.nmFantasia FROM tbgFilial F "
                                            "JOIN segVisibilidadeFilial VF ON VF.idFilial = F.idFilial "
                                            "JOIN segUsuario U ON U.idPessoa = VF.idUsuario AND U.idFilial = F.idFilial "
                                            "JOIN tbgEmpresa E ON E.idEmpresa = F.idEmpresa "
                                            "WHERE U.nmLogin = 'admin' AND IFNULL(F.flDesativada, 0) = 0")),
                 QStringList{QStringLiteral("Matriz/Empresa")});
        // Only admin exists here, so the query needs no WHERE; its flBurlaLimiteHorarioExpediente
        // must be 1.
        QCOMPARE(amb->valor(QStringLiteral("SELECT flBurlaLimiteHorarioExpediente FROM segUsuario")).toInt(), 1);
        // Parameter 8915 must read as null here, while the demo tests expect 1, so this value
        // tells the two fillings apart.
        QVERIFY(amb->valor(QStringLiteral("SELECT vlBoolean FROM cntParametro WHERE idParametro = 8915")).isNull());

        // logaComo loads admin's permissions into the session; every program code must then be
        // allowed except 103027003, and QVERIFY2 prints the code that fails.
        amb->logaComo(QStringLiteral("admin"));
        for (const QString &c : CodigosDoPrograma())
            QVERIFY2(amb->sessao().Permitido(c.toInt()) == (c != QLatin1String("103027003")), qPrintable(c));
        // With no denials, the one refusal above can only come from a missing grant.
        QVERIFY(amb->sessao().Negacoes.isEmpty());

        // Nothing of the demo.
        for (const char *tabela : {"vltPlanejamento", "vltAtividade", "vltIndicador", "segVersaoSistema", "tbgMensagem",
                                   "dbFolha..folFuncionario", "tbgDepartamento"})
            QVERIFY2(amb->valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1StringView(tabela))).toInt() == 0,
                     tabela);
        // The single status row left is status 10, which linhasFixas requires under every filling.
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltStatusAtividade")).toInt(), 1);
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM velArquivoAplicado WHERE nmArquivo LIKE 'demo/%'"))
                     .toInt(),
                 0);
    }

    // Storing a password, by whatever way, takes the mark away.
    void senhaGravadaTiraAMarca()
    {
        auto amb = cria(TDadosIniciais::Administrador);
        // Sets the password of person 1; the count at the end can drop to 0 only if that person is
        // admin, the one marked user here.
        TProcedimento sp(QStringLiteral("SPUsegUsuarioAlteracaoSenha"));
        sp.param(QStringLiteral("idPessoa"), 1);
        // A null QDateTime carrying the QDateTime type, so the procedure receives a typed NULL
        // expiry date.
        sp.param(QStringLiteral("dtVencimentoSenha"), QMetaType::QDateTime, QVariant(QMetaType::fromType<QDateTime>()));
        // The digest, not the clear text, is written, the same form comDemoOsLoginsDaDemo compares
        // dsSenha with.
        sp.param(QStringLiteral("dsSenha"), QMetaType::QString, TGeral::DigestoSenha(QStringLiteral("Nova#2024")));
        sp.executa();
        // The procedure must return 1, and afterwards no user may remain in velSenhaInicial.
        QCOMPARE(sp.retorno(), 1);
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM velSenhaInicial")).toInt(), 0);
    }

    // With the demo, admin has a stored digest of a known password instead of NULL, no user is
    // marked as waiting for a first password, and no file under inicial/ is recorded as applied.
    void comDemoOsLoginsDaDemo()
    {
        auto amb = cria(TDadosIniciais::Demo);
        QCOMPARE(logins(), LoginsDemo);
        QCOMPARE(amb->valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE nmLogin = 'admin'")).toString(),
                 TGeral::DigestoSenha(QStringLiteral("admin123")));
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM velSenhaInicial")).toInt(), 0);
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM velArquivoAplicado WHERE nmArquivo LIKE 'inicial/%'"))
                     .toInt(),
                 0);
    }

    // --demo acts when the file is created only; a file keeps what it was created with.
    void bancoExistenteFicaComoEsta_data()
    {
        QTest::addColumn<bool>("criadoComDemo");
        QTest::addColumn<bool>("demoAoReabrir");
        QTest::newRow("sem demo, reaberto com --demo") << false << true;
        QTest::newRow("com demo, reaberto sem --demo") << true << false;
    }
    void bancoExistenteFicaComoEsta()
    {
        QFETCH(bool, criadoComDemo);
        QFETCH(bool, demoAoReabrir);
        // The environment is created once with the original choice; the reopening below reuses the
        // same file.
        auto amb = cria(criadoComDemo ? TDadosIniciais::Demo : TDadosIniciais::Administrador);
        const QStringList antes = logins();
        const QStringList aplicados = lista(QStringLiteral("SELECT nmArquivo FROM velArquivoAplicado ORDER BY 1"));
        // DadosDemo is changed on the live session before ConectaBD connects again, as a restart
        // with or without --demo on that file would do.
        amb->sessao().DadosDemo = demoAoReabrir;
        QString erro;
        QVERIFY2(amb->sessao().ConectaBD(erro), qPrintable(erro));
        // Both the logins and the applied-file list must match the snapshots, so a reconnection
        // that applies any further file fails here.
        QCOMPARE(logins(), antes);
        QCOMPARE(lista(QStringLiteral("SELECT nmArquivo FROM velArquivoAplicado ORDER BY 1")), aplicados);
    }

    // A demo database made before the fixed rows had their own schema file
    // takes that file without conflict: its own rows stay, none doubles.
    void bancoDemoAnteriorRecebeAsLinhasFixas()
    {
        auto amb = cria(TDadosIniciais::Demo);
        // Makes a demo file look older: removes the trigger and table, forgets that
        // schema/050_seguranca.sql was applied, and sets row 9302 to 8. The check on the minimum
        // length below relies on row 9302 being that parameter, so it can tell whether reapplying
        // overwrites existing values.
        amb->sql(QStringLiteral("DROP TRIGGER trSenhaInicialDefinida; DROP TABLE velSenhaInicial;"
                                "DELETE FROM velArquivoAplicado WHERE nmArquivo = 'schema/050_seguranca.sql';"
                                "UPDATE cntParametro SET vlInteger = 8 WHERE idParametro = 9302;"));
        // Counts taken before reconnecting; reapplying the file must neither add nor remove
        // operations or grants.
        const int operacoes = amb->valor(QStringLiteral("SELECT COUNT(*) FROM SegOperacao")).toInt();
        const int concedidas = amb->valor(QStringLiteral("SELECT COUNT(*) FROM SegOperacaoGrupo")).toInt();
        QString erro;
        // ConectaBD must find the file missing from velArquivoAplicado and apply it, which the
        // count of exactly 1 below confirms.
        QVERIFY2(amb->sessao().ConectaBD(erro), qPrintable(erro));
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM velArquivoAplicado "
                                           "WHERE nmArquivo = 'schema/050_seguranca.sql'")).toInt(),
                 1);
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM SegOperacao")).toInt(), operacoes);
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM SegOperacaoGrupo")).toInt(), concedidas);
        // Exactly two 'SENHA - ' parameters, so the file's inserts did not duplicate rows the demo
        // already had.
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM cntParametro WHERE nmParametro LIKE 'SENHA - %'"))
                     .toInt(),
                 2);
        // 8, the value set above, not the 6 linhasFixas finds in a new file, so an existing
        // parameter row keeps its value.
        QCOMPARE(amb->valor(QStringLiteral("SELECT vlInteger FROM cntParametro WHERE nmParametro = 'SENHA - Tamanho "
                                           "Minimo'")).toInt(),
                 8);
        // The recreated table marks nobody, as in a freshly created demo file.
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM velSenhaInicial")).toInt(), 0);
        QCOMPARE(logins(), LoginsDemo);
    }
};

QTEST_MAIN(TstDadosIniciais)
#include "tst_dados_iniciais.moc"

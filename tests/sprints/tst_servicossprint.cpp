/*
 * Exercises the sprint services in ServicosSprint against a database built by FixtureSprint, plus
 * two pure helpers: progress by activity weight and colour indices by responsible. Each database
 * test makes its own TAmbienteTeste, logs in as admin, seeds sprint rows and activities with
 * PoeNoSprint and PoeAtividade, calls one service and reads the tables back with SQL. Triggers
 * created during a test make the database refuse one chosen insert or delete, so the per-protocol
 * transaction boundaries can be seen in what stays written. ErroBanco marks a refusal from the
 * database and ErroVelto one from the service itself.
 */
#include "ambiente.h"
#include "fixture_sprint.h"

#include "data/erros.h"
#include "sprints/servicossprint.h"

#include <QtTest>

using namespace ServicosSprint;

namespace {

// Returns priorities in the order the ids are given, so a comparison also checks which row holds
// which value.
QList<int> prioridades(TAmbienteTeste &amb, const QList<int> &ids)
{
    QList<int> r;
    for (int id : ids)
        r << amb.valor(QStringLiteral("SELECT nrPrioridade FROM proProtocoloSprint WHERE idProtocoloSprint = :id"),
                       {{QStringLiteral("id"), id}})
                 .toInt();
    return r;
}

// Runs any single-value query as an int; used for counts and also for a single status column.
int conta(TAmbienteTeste &amb, const QString &sql)
{
    return amb.valor(sql).toInt();
}

} // namespace

class TstServicosSprint : public QObject {
    Q_OBJECT
private slots:
    // Priorities count per sprint and responsible, after the highest held
    // (gaps stay); without responsible each gets 1; an import numbers against
    // the target sprint for the responsible of the source.
    void prioridadesPeloBanco()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        PoeNoSprint(amb, 9001, 901, 3, 1);
        PoeNoSprint(amb, 9002, 901, 3, 4);
        PoeNoSprint(amb, 9003, 901, 4, 8); // another responsible does not count

        // Responsible 3 already holds 1 and 4 in sprint 901, so the three new rows get 5, 6 and 7;
        // the gap at 2 and 3 stays, and responsible 4's 8 is ignored.
        ResultadoInclusao r = AdicionaProtocolos(901, {9004, 9005, 9006}, 3, 1);
        QCOMPARE(r.incluidos.size(), 3);
        QCOMPARE(prioridades(amb, r.incluidos), (QList<int>{5, 6, 7}));

        // With responsible 0 every row gets priority 1; the query checks a NULL responsible,
        // department 1, inserting user 1 and zero progress.
        r = AdicionaProtocolos(901, {9007, 9008}, 0, 1);
        QCOMPARE(prioridades(amb, r.incluidos), (QList<int>{1, 1}));
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proProtocoloSprint WHERE idProtocolo IN (9007, 9008) "
                                           "AND idUsuarioResponsavel IS NULL AND idDepartamento = 1 "
                                           "AND idUsuarioInseriu = 1 AND nrProgresso = 0")),
                 2);

        // import: responsible 4 holds up to 9 in the target
        PoeNoSprint(amb, 9009, 901, 4, 9);
        // The source row sits in sprint 902; in target 901 responsible 4 holds 8 and 9, so the
        // import numbers the copy 10.
        const int origem = PoeNoSprint(amb, 9010, 902, 4, 2);
        amb.sql(QStringLiteral("UPDATE proProtocoloSprint SET nrProgresso = 40, dsObservacoes = 'obs', "
                               "dtPrevisao = '2026-12-10 00:00:00.000' WHERE idProtocoloSprint = %1")
                    .arg(origem));
        PoeAtividade(amb, origem, QStringLiteral("primeira"), 1, true, 2);
        PoeAtividade(amb, origem, QStringLiteral("segunda"), 3, false, 5);
        r = ImportaProtocolos(901, {origem});
        QCOMPARE(r.incluidos.size(), 1);
        const int novo = r.incluidos.first();
        QCOMPARE(prioridades(amb, {novo}), QList<int>{10});
        // The copy keeps progress, observations, responsible and the forecast day of the source.
        QCOMPARE(amb.valor(QStringLiteral("SELECT nrProgresso || '|' || dsObservacoes || '|' || idUsuarioResponsavel "
                                          "|| '|' || substr(dtPrevisao, 1, 10) FROM proProtocoloSprint "
                                          "WHERE idProtocoloSprint = :id"),
                           {{QStringLiteral("id"), novo}})
                     .toString(),
                 QStringLiteral("40|obs|4|2026-12-10"));
        // group_concat over a subquery ordered by nrOrdem checks that every activity is copied
        // with its order, done flag and weight.
        QCOMPARE(amb.valor(QStringLiteral("SELECT group_concat(dsAtividade || ':' || nrOrdem || ':' || flConcluida "
                                          "|| ':' || nrPeso, ',') FROM (SELECT * FROM proAtividade "
                                          "WHERE idProtocoloSprint = :id ORDER BY nrOrdem)"),
                           {{QStringLiteral("id"), novo}})
                     .toString(),
                 QStringLiteral("primeira:1:1:2,segunda:3:0:5"));
        // the source keeps its row and activities
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proAtividade WHERE idProtocoloSprint = %1").arg(origem)), 2);
    }

    // A protocol already in the sprint is not placed twice (add or import),
    // and the others of the same call still are.
    void jaNoSprintRecusado()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        PoeNoSprint(amb, 9001, 901, 3, 1);
        // 9001 is already in the sprint and 9002 appears twice: the first 9002 is placed, the
        // second is reported, so jaNoSprint is {9001, 9002} and the sprint ends with two rows.
        ResultadoInclusao r = AdicionaProtocolos(901, {9001, 9002, 9002}, 3, 1);
        QCOMPARE(r.jaNoSprint, (QList<int>{9001, 9002}));
        QCOMPARE(r.incluidos.size(), 1);
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proProtocoloSprint WHERE idSprint = 901")), 2);

        // 9001 placed in sprint 902 and imported back into 901, where it already is, is refused
        // and nothing is added.
        const int origem = PoeNoSprint(amb, 9001, 902, 3, 1);
        r = ImportaProtocolos(901, {origem});
        QCOMPARE(r.jaNoSprint, QList<int>{9001});
        QVERIFY(r.incluidos.isEmpty());
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proProtocoloSprint WHERE idSprint = 901")), 2);
    }

    // Production 1 and 2 move to "Em Sprint" with a history line naming the
    // old status in quotes; any other status stays, without a line.
    void statusAoAdicionar_data()
    {
        QTest::addColumn<int>("producao");
        QTest::addColumn<bool>("importar");
        QTest::addColumn<int>("producaoDepois");
        QTest::addColumn<QString>("historico");
        // The old status name is quoted here, unlike the line written by AlteraProtocoloSprint.
        const QString em = QStringLiteral("Status da Produção alterado de \"%1\" para \"Em Sprint\"");
        for (bool importar : {false, true}) {
            const char *modo = importar ? "importar" : "adicionar";
            // Same three cases for add and import: production 1 and 2 go to 3 with a line naming
            // the old status, while 4 stays put and gets no line.
            QTest::addRow("%s 1", modo) << 1 << importar << 3 << em.arg(QStringLiteral("Aguardando Análise"));
            QTest::addRow("%s 2", modo) << 2 << importar << 3 << em.arg(QStringLiteral("Em Análise"));
            QTest::addRow("%s 4", modo) << 4 << importar << 4 << QString();
        }
    }
    void statusAoAdicionar()
    {
        QFETCH(int, producao);
        QFETCH(bool, importar);
        QFETCH(int, producaoDepois);
        QFETCH(QString, historico);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        // The request status is set to 2 so the expected "2/x" shows that adding never touches it.
        amb.sql(QStringLiteral("UPDATE proProtocolo SET idStatusSolicitacao = 2, idStatusProducao = %1 "
                               "WHERE idProtocolo = 9001").arg(producao));
        if (importar)
            ImportaProtocolos(901, {PoeNoSprint(amb, 9001, 902, 3, 1)});
        else
            AdicionaProtocolos(901, {9001}, 3, 1);
        QCOMPARE(amb.valor(QStringLiteral("SELECT idStatusSolicitacao || '/' || idStatusProducao FROM proProtocolo "
                                          "WHERE idProtocolo = 9001"))
                     .toString(),
                 QStringLiteral("2/%1").arg(producaoDepois));
        QCOMPARE(amb.valor(QStringLiteral("SELECT group_concat(dsHistorico || '|' || idUsuario) FROM proHistorico "
                                          "WHERE idProtocolo = 9001"))
                     .toString(),
                 historico.isEmpty() ? QString() : historico + QStringLiteral("|1"));
    }

    // Each protocol is one transaction: a protocol whose row the database
    // refuses keeps its status and gets no history line, the ones before it
    // stay placed.
    void inclusaoAtomicaPorProtocolo()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        // Only 9002's row is refused. The call throws at 9002, so 9001 stays placed with status 3
        // and one history line, 9002 keeps status 1 with no line, and 9003 is never reached: the
        // sprint holds just one row.
        amb.sql(QStringLiteral("CREATE TRIGGER trRecusa BEFORE INSERT ON proProtocoloSprint "
                               "WHEN NEW.idProtocolo = 9002 BEGIN SELECT RAISE(ABORT, 'recusado no teste'); END;"));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, AdicionaProtocolos(901, {9001, 9002, 9003}, 3, 1));
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proProtocoloSprint WHERE idSprint = 901")), 1);
        QCOMPARE(conta(amb, QStringLiteral("SELECT idStatusProducao FROM proProtocolo WHERE idProtocolo = 9001")), 3);
        QCOMPARE(conta(amb, QStringLiteral("SELECT idStatusProducao FROM proProtocolo WHERE idProtocolo = 9002")), 1);
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proHistorico WHERE idProtocolo = 9002")), 0);
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proHistorico WHERE idProtocolo = 9001")), 1);

        // an import whose copied activity is refused leaves no row behind
        const int origem = PoeNoSprint(amb, 9004, 902, 3, 1);
        PoeAtividade(amb, origem, QStringLiteral("boa"), 1, false, 1);
        PoeAtividade(amb, origem, QStringLiteral("ruim"), 2, false, 1);
        amb.sql(QStringLiteral("CREATE TRIGGER trRecusaAtividade BEFORE INSERT ON proAtividade "
                               "WHEN NEW.dsAtividade = 'ruim' BEGIN SELECT RAISE(ABORT, 'recusado no teste'); END;"));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ImportaProtocolos(901, {origem}));
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proProtocoloSprint WHERE idProtocolo = 9004")), 1);
        QCOMPARE(conta(amb, QStringLiteral("SELECT idStatusProducao FROM proProtocolo WHERE idProtocolo = 9004")), 1);
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proAtividade A JOIN proProtocoloSprint PS "
                                           "ON PS.idProtocoloSprint = A.idProtocoloSprint WHERE PS.idProtocolo = 9004")),
                 2);
    }

    // Removing takes the activities and the row together; a failure on the
    // row keeps the activities too. The protocol's statuses stay.
    void remocaoAtomica()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        // Statuses are set to 3 beforehand to show that removal leaves them unchanged.
        amb.sql(QStringLiteral("UPDATE proProtocolo SET idStatusProducao = 3 WHERE idProtocolo IN (9001, 9002)"));
        const int a = PoeNoSprint(amb, 9001, 901, 3, 1);
        const int b = PoeNoSprint(amb, 9002, 901, 3, 2);
        for (int ps : {a, b}) {
            PoeAtividade(amb, ps, QStringLiteral("um"), 1, false, 1);
            PoeAtividade(amb, ps, QStringLiteral("dois"), 2, true, 1);
        }
        // Deleting row b is refused; its two activities are still there afterwards, so they were
        // removed in the same transaction as the row or not at all.
        amb.sql(QStringLiteral("CREATE TRIGGER trRecusa BEFORE DELETE ON proProtocoloSprint "
                               "WHEN OLD.idProtocoloSprint = %1 BEGIN SELECT RAISE(ABORT, 'recusado no teste'); END;")
                    .arg(b));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, RemoveProtocoloSprint(b));
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proAtividade WHERE idProtocoloSprint = %1").arg(b)), 2);
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proProtocoloSprint WHERE idProtocoloSprint = %1").arg(b)), 1);

        RemoveProtocoloSprint(a);
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proAtividade WHERE idProtocoloSprint = %1").arg(a)), 0);
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proProtocoloSprint WHERE idProtocoloSprint = %1").arg(a)), 0);
        QCOMPARE(conta(amb, QStringLiteral("SELECT idStatusProducao FROM proProtocolo WHERE idProtocolo = 9001")), 3);
        // a row removed meanwhile by someone else is reported, not passed over
        QVERIFY_THROWS_EXCEPTION(ErroBanco, RemoveProtocoloSprint(a));
    }

    // Two rows of the same sprint and responsible exchange priorities;
    // rows of another responsible or sprint, or a row gone, are refused and
    // nothing changes.
    void trocaPrioridade()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        // Responsible 3 holds 1, 4 and 7 in sprint 901; the other rows differ by responsible, by
        // sprint or by having none.
        const int p1 = PoeNoSprint(amb, 9001, 901, 3, 1);
        const int p4 = PoeNoSprint(amb, 9002, 901, 3, 4);
        const int p7 = PoeNoSprint(amb, 9003, 901, 3, 7);
        const int outro = PoeNoSprint(amb, 9004, 901, 4, 5);
        const int outroSprint = PoeNoSprint(amb, 9005, 902, 3, 6);
        const int semResp = PoeNoSprint(amb, 9006, 901, 0, 1);

        // Trace: swapping p7 and p4 gives p4 7 and p7 4; then swapping p7 with p1 gives p1 4 and
        // p7 1, with outro untouched at 5.
        TrocaPrioridade(p7, p4);
        QCOMPARE(prioridades(amb, {p1, p4, p7, outro}), (QList<int>{1, 7, 4, 5}));
        TrocaPrioridade(p7, p1);
        QCOMPARE(prioridades(amb, {p1, p4, p7}), (QList<int>{4, 7, 1}));
        // Another responsible, another sprint, no responsible and a missing row each throw
        // ErroVelto and leave every priority as after the second swap.
        QVERIFY_THROWS_EXCEPTION(ErroVelto, TrocaPrioridade(p7, outro));
        QVERIFY_THROWS_EXCEPTION(ErroVelto, TrocaPrioridade(p7, outroSprint));
        QVERIFY_THROWS_EXCEPTION(ErroVelto, TrocaPrioridade(semResp, p1));
        QVERIFY_THROWS_EXCEPTION(ErroVelto, TrocaPrioridade(p7, 987654));
        QCOMPARE(prioridades(amb, {p1, p4, p7, outro, outroSprint, semResp}), (QList<int>{4, 7, 1, 5, 6, 1}));
    }

    // Altering: the typed priority is kept; a row without responsible gets a
    // fresh one for the responsible chosen; another production status brings
    // its request status and an unquoted history line.
    void alteraProtocoloSprint()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        amb.sql(QStringLiteral("UPDATE proProtocolo SET idStatusProducao = 3, idStatusSolicitacao = 2 "
                               "WHERE idProtocolo IN (9001, 9002)"));
        PoeNoSprint(amb, 9003, 901, 4, 6);
        // Responsible 4 holds 6 in the sprint through 9003, which decides the fresh number given
        // to sem below.
        const int com = PoeNoSprint(amb, 9001, 901, 3, 2);
        const int sem = PoeNoSprint(amb, 9002, 901, 0, 1);

        AlteracaoProtocoloSprint a;
        a.idProtocoloSprint = com;
        a.idUsuarioResponsavel = 3;
        a.nrPrioridade = 12;
        a.nrProgresso = 30;
        a.dtPrevisao = QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        a.dsObservacoes = QStringLiteral("nova obs");
        // The expected request status is read from proStatusProducao, so the pairing of production
        // status 7 with its request status comes from the table, not from the service.
        a.idStatusProducao = 7;
        AlteraProtocoloSprint(a);
        // The typed priority 12 is kept, the delivery date stays NULL (shown as "-") and
        // department 1 is unchanged.
        QCOMPARE(amb.valor(QStringLiteral("SELECT nrPrioridade || '|' || nrProgresso || '|' || substr(dtPrevisao, 1, 10) || '|' "
                                          "|| IFNULL(dtEntrega, '-') || '|' || dsObservacoes || '|' || idDepartamento "
                                          "FROM proProtocoloSprint WHERE idProtocoloSprint = :id"),
                           {{QStringLiteral("id"), com}})
                     .toString(),
                 QStringLiteral("12|30|2026-12-20|-|nova obs|1"));
        const QString status = amb.valor(QStringLiteral("SELECT idStatusSolicitacao || '/' || idStatusProducao "
                                                        "FROM proProtocolo WHERE idProtocolo = 9001"))
                                   .toString();
        QCOMPARE(status, QStringLiteral("%1/7").arg(amb.valor(QStringLiteral(
            "SELECT idStatusSolicitacao FROM proStatusProducao WHERE idStatusProducao = 7")).toInt()));
        QCOMPARE(amb.valor(QStringLiteral("SELECT dsHistorico FROM proHistorico WHERE idProtocolo = 9001")).toString(),
                 QStringLiteral("Status da Produção alterado de Em Sprint para %1")
                     .arg(amb.valor(QStringLiteral("SELECT nmStatusProducao FROM proStatusProducao "
                                                   "WHERE idStatusProducao = 7")).toString()));

        // Resetting to {} clears every field of the first alteration, so only the fields set below
        // apply.
        a = {};
        a.idProtocoloSprint = sem;
        a.idUsuarioResponsavel = 4;
        a.nrPrioridade = 1; // as typed in the editor: replaced by a fresh number
        a.idStatusProducao = 3; // unchanged: no history
        AlteraProtocoloSprint(a);
        // One past responsible 4's highest, 6, so the priority 1 that was typed is replaced by 7.
        QCOMPARE(prioridades(amb, {sem}), QList<int>{7});
        QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM proHistorico WHERE idProtocolo = 9002")), 0);
    }

    void gravaProgresso()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        const int ps = PoeNoSprint(amb, 9001, 901, 3, 5);
        // Only progress changes; priority 5 and responsible 3 are left as PoeNoSprint set them.
        GravaProgresso(ps, 62);
        QCOMPARE(amb.valor(QStringLiteral("SELECT nrProgresso || '/' || nrPrioridade || '/' || idUsuarioResponsavel "
                                          "FROM proProtocoloSprint WHERE idProtocoloSprint = %1").arg(ps)).toString(),
                 QStringLiteral("62/5/3"));
        // Progress above 100 is refused with ErroVelto.
        QVERIFY_THROWS_EXCEPTION(ErroVelto, GravaProgresso(ps, 101));
    }

    // Progress is done weight over total weight as a percentage, rounded down: 5 of 8 gives 62, 7
    // of 8 gives 87, 1 of 3 gives 33. With no activities there is no value, which -1 stands for.
    void progressoPorPeso_data()
    {
        QTest::addColumn<QList<int>>("pesos");
        QTest::addColumn<QList<bool>>("feitas");
        QTest::addColumn<int>("esperado"); // -1: no value
        QTest::newRow("1,2,5 com 5 feita") << QList<int>{1, 2, 5} << QList<bool>{false, false, true} << 62;
        QTest::newRow("1,1 uma feita") << QList<int>{1, 1} << QList<bool>{true, false} << 50;
        QTest::newRow("1,1,1 uma feita") << QList<int>{1, 1, 1} << QList<bool>{false, true, false} << 33;
        QTest::newRow("1,7 a pesada feita") << QList<int>{1, 7} << QList<bool>{false, true} << 87;
        QTest::newRow("29 de 100") << QList<int>{29, 71} << QList<bool>{true, false} << 29;
        QTest::newRow("todas feitas") << QList<int>{3, 4} << QList<bool>{true, true} << 100;
        QTest::newRow("nenhuma feita") << QList<int>{3, 4} << QList<bool>{false, false} << 0;
        QTest::newRow("nenhuma atividade") << QList<int>{} << QList<bool>{} << -1;
    }
    void progressoPorPeso()
    {
        QFETCH(QList<int>, pesos);
        QFETCH(QList<bool>, feitas);
        QFETCH(int, esperado);
        QList<PesoAtividade> l;
        for (int i = 0; i < pesos.size(); ++i)
            l.append({pesos[i], feitas[i]});
        const std::optional<int> p = ProgressoPorPeso(l);
        QCOMPARE(p.value_or(-1), esperado);
    }

    // Zeros before the first responsible get -1. From then on each change of value, a zero
    // included, moves to the next index, which wraps after 7, and equal neighbours share one.
    // Trace: 1 to 8 give 0 to 7, then 9,9 both give 0; 4,6,4 gives 0,1,2.
    void indicesDeCor_data()
    {
        QTest::addColumn<QList<int>>("responsaveis");
        QTest::addColumn<QList<int>>("indices");
        QTest::newRow("vazia") << QList<int>{} << QList<int>{};
        QTest::newRow("sem responsável antes do primeiro") << QList<int>{0, 0, 5, 5, 0, 7}
                                                          << QList<int>{-1, -1, 0, 0, 1, 2};
        QTest::newRow("dá a volta depois do 7") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 9}
                                                << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 0};
        QTest::newRow("mesmo responsável de novo avança") << QList<int>{4, 6, 4} << QList<int>{0, 1, 2};
    }
    void indicesDeCor()
    {
        QFETCH(QList<int>, responsaveis);
        QFETCH(QList<int>, indices);
        QCOMPARE(IndicesDeCor(responsaveis), indices);
    }
};

QTEST_MAIN(TstServicosSprint)
#include "tst_servicossprint.moc"

// The pending-item reminders: counting, limits, notify-only mode, the
// counter row, the closing rule, and every kind's query on the demo data.
#include "ambiente.h"

#include "data/consulta.h"
#include "reminders/pendencias.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Fixture rows: branches 1 and 2, and user 10 whose home branch is 1 and who may see only branch
// 1. There is one vehicle whose number and plate carry outer spaces, and four vehicle transfers.
// Transfers 1 and 2 enter branch 1 without acceptance, and 1 is newer with no description.
// Transfer 3 enters branch 2, and transfer 4 enters branch 1 but is already accepted. The tests
// therefore expect exactly transfers 1 and 2 to be pending, with 1 listed first.
const char *const Fixture = R"(
INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'Duror');
INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES (1, 'Matriz', 1), (2, 'Norte', 1);
INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (10, 'Ana Souza');
INSERT INTO segUsuario (idPessoa, nmLogin, idFilial) VALUES (10, 'ana', 1);
INSERT INTO segVisibilidadeFilial (idUsuario, idFilial) VALUES (10, 1);
INSERT INTO frtVeiculo (idVeiculo, nnVeiculo, dsPlaca) VALUES (1, ' 012 ', ' ABC1D23');
INSERT INTO frtTransferenciaVeiculo (idTransferencia, idVeiculo, idFilialSaida, idFilialEntrada, dsTransferencia,
                                     dtTransferencia, dtAceite, idUsuarioAceite) VALUES
    (1, 1, 2, 1, NULL, '2025-06-09 14:30:00.000', NULL, NULL),
    (2, 1, 2, 1, 'Reforço', '2025-06-08 09:00:00.000', NULL, NULL),
    (3, 1, 1, 2, 'Para outra filial', '2025-06-08 09:00:00.000', NULL, NULL),
    (4, 1, 2, 1, 'Já aceita', '2025-06-01 09:00:00.000', '2025-06-02 09:00:00.000', 10);
)";

// What executa read from the reminder window: both label texts, the warning's style sheet, the
// count of top-level rows and every column text of the first row. When no window showed, every
// field keeps its default (0 rows, empty strings).
struct Visto {
    QString mensagem, aviso, corAviso;
    int linhas = 0;
    QStringList primeiraLinha;
};

// Runs the reminder of `tipo`; when it shows, reads it and presses OK.
Visto executa(int tipo, bool apenasNotifica, bool *mostrou = nullptr)
{
    // Returned as is when no reminder showed, so callers tell "not shown" apart only through the
    // optional mostrou flag.
    Visto v;
    // Set from inside the timer callback and copied to *mostrou once ExecutaPendencia returns.
    bool abriu = false;
    // Polls for the reminder while it runs; stopped when the run returns, so
    // a reminder that shows nothing leaves nothing waiting for a later window.
    QTimer espera;
    // The timer fires only while an event loop runs, so the callback does its work while the
    // reminder's own modal loop is running; 5 ms keeps the wait short.
    espera.setInterval(5);
    QObject::connect(&espera, &QTimer::timeout, [&]() {
        // Null when no modal widget is active or when the active one is not a TfrmPendencia, so
        // ticks before the window opens simply return and try again.
        auto *j = qobject_cast<TfrmPendencia *>(QApplication::activeModalWidget());
        if (!j)
            return;
        // Stopped before anything else so that a later tick cannot read the same window again or
        // press OK a second time.
        espera.stop();
        abriu = true;
        v.mensagem = j->lblMensagem->text();
        v.aviso = j->lblAviso->text();
        v.corAviso = j->lblAviso->styleSheet();
        // Only top-level items are counted; the tests compare this with the number of pending
        // items.
        v.linhas = j->lsvPendencias->topLevelItemCount();
        if (v.linhas > 0)
            for (int i = 0; i < j->lsvPendencias->columnCount(); ++i)
                v.primeiraLinha << j->lsvPendencias->topLevelItem(0)->text(i);
        // Pressing OK closes the window, which lets ExecutaPendencia return to the test.
        j->btnOK->click();
    });
    // Started before the run because the reminder's window is read and closed from inside the run
    // itself.
    espera.start();
    // The second argument selects notify-only mode, which the tests show neither counts, stores
    // nor closes the program.
    ExecutaPendencia(tipo, apenasNotifica);
    // Optional: only the tests that check a run with no window pass a pointer.
    if (mostrou)
        *mostrou = abriu;
    return v;
}

} // namespace

// Each slot builds its own TAmbienteTeste, so no rows or session state are shared between slots.
class TstPendencias : public QObject {
    Q_OBJECT
private slots:
    // A limit of 3 and a fresh counter: four starts count down and the fourth
    // ends the program when it is closed.
    void contagemAteOBloqueio()
    {
        // With demo set to false, the fixture below supplies all the rows this slot sees.
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        // Counter 5 for user 10 and kind 2 has a limit of 3 and has been seen 0 times, and it is
        // not notify-only, so every showing is counted.
        amb.sql(QStringLiteral("INSERT INTO segUsuarioBloqueioAvisos (idBloqueio, idUsuario, idTipoAviso, flApenasNotifica, "
                               "qtBloqueia, qtVisto) VALUES (5, 10, 2, 0, 3, 0)"));
        amb.logaComo(QStringLiteral("ana"));
        TLocal &s = amb.sessao();
        // Remaining = limit − seen after the increment: 3−1=2, 3−2=1, 3−3=0. On the fourth start,
        // seen 4 exceeds the limit, so the warning turns into the closing notice.
        const QStringList avisos{QStringLiteral("Faltam 2 avisos antes do bloqueio do sistema!"),
                                 QStringLiteral("Falta 1 aviso antes do bloqueio do sistema!"),
                                 QStringLiteral("Faltam 0 avisos antes do bloqueio do sistema!"),
                                 QStringLiteral("ATENÇÃO! O SISTEMA SERÁ FECHADO!")};
        // Each pass is one program start that shows the reminder and presses OK.
        for (int i = 0; i < 4; ++i) {
            const Visto v = executa(2, false);
            QCOMPARE(v.aviso, avisos.at(i));
            // The count is 2: transfers 1 and 2. Transfer 3 enters a branch the user cannot see,
            // and transfer 4 is accepted.
            QCOMPARE(v.mensagem,
                     QStringLiteral("Existem 2 pendência de aceite. Acesse o sistema QUIRAVO para aceitar."));
            QCOMPARE(v.linhas, 2);
            // The stored count rises by one per showing: 1, 2, 3, 4.
            QCOMPARE(amb.valor(QStringLiteral("SELECT qtVisto FROM segUsuarioBloqueioAvisos WHERE idBloqueio = 5")).toInt(),
                     i + 1);
            // The session's limit flag is already set from the first counted showing on.
            QVERIFY(s.flLimitaFunerarioGestorPendencias);
            // A shutdown is recorded only on the fourth run, after closing the window that
            // announces it.
            QCOMPARE(amb.servicos().encerramentos.size(), i == 3 ? 1 : 0);
        }
        // The shutdown is explained by an error-icon message, checked as the last one recorded.
        QVERIFY(amb.servicos().mensagens.last().icone == IServicos::Icone::Erro);
        QCOMPARE(amb.servicos().ultimaMensagem(),
                 QStringLiteral("O Sistema será fechado!\n"
                                "Vá ao sistema QUIRAVO e faça o aceite das transferências pendentes.\n"
                                "Caso seja urgente, entre em contato com o Quiravo e peça a liberação de acesso."));
    }

    // The list: newest first, the vehicle with its plate, a blank for no
    // description, only the user's branches and transfers not accepted.
    void listaDosVeiculos()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        // A limit of 10 keeps this slot far from the closing rule.
        amb.sql(QStringLiteral("INSERT INTO segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, qtBloqueia, qtVisto) "
                               "VALUES (10, 2, 10, 0)"));
        amb.logaComo(QStringLiteral("ana"));
        const Visto v = executa(2, false);
        QCOMPARE(v.linhas, 2);
        // The first row is transfer 1, the newest. Number and plate are trimmed and joined by " -
        // ", then come the exit and entry branch names. The NULL description shows as one space,
        // and the date uses dd/MM/yyyy HH:mm:ss.
        QCOMPARE(v.primeiraLinha, (QStringList{QStringLiteral("012 - ABC1D23"), QStringLiteral("Norte"),
                                               QStringLiteral("Matriz"), QStringLiteral(" "),
                                               QStringLiteral("09/06/2025 14:30:00")}));
    }

    // A stored limit below 1 takes the parameter 9044; without the parameter
    // the limit is 0: the first reminder already warns and closing it ends.
    void limitePadrao_data()
    {
        // The data rows pair each parameter with the warning, the shutdown and the limit written
        // back.
        QTest::addColumn<int>("parametro"); // -1: no parameter row
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<bool>("encerra");
        QTest::addColumn<int>("limiteGravado");
        // The parameter 5 becomes the limit and the NULL count becomes 1, so 5−1 leaves 4.
        QTest::newRow("parâmetro 5") << 5 << "Faltam 4 avisos antes do bloqueio do sistema!" << false << 5;
        // With no parameter the limit is 0, so the very first showing is already over it.
        QTest::newRow("sem parâmetro") << -1 << "ATENÇÃO! O SISTEMA SERÁ FECHADO!" << true << 0;
    }
    void limitePadrao()
    {
        QFETCH(int, parametro);
        QFETCH(QString, aviso);
        QFETCH(bool, encerra);
        QFETCH(int, limiteGravado);
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        if (parametro >= 0)
            amb.sql(QStringLiteral("INSERT INTO cntParametro (idParametro, vlInteger) VALUES (9044, %1)").arg(parametro));
        amb.sql(QStringLiteral("INSERT INTO segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, qtBloqueia, qtVisto) "
                               "VALUES (10, 2, 0, NULL)"));
        amb.logaComo(QStringLiteral("ana"));
        const Visto v = executa(2, false);
        QCOMPARE(v.aviso, aviso);
        if (encerra)
            QVERIFY(v.corAviso.contains(QStringLiteral("red")));
        QCOMPARE(!amb.servicos().encerramentos.isEmpty(), encerra);
        // The default is stored in the counter row, not only used for this run.
        QCOMPARE(amb.valor(QStringLiteral("SELECT qtBloqueia FROM segUsuarioBloqueioAvisos")).toInt(), limiteGravado);
    }

    // Notify-only: the list and the real count; nothing counted, stored or
    // limited, and closing never ends the program.
    void apenasNotifica()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        // Notify-only, limit 1, seen 7. If this row were counted, 8 would exceed 1 and close the
        // program.
        amb.sql(QStringLiteral("INSERT INTO segUsuarioBloqueioAvisos (idBloqueio, idUsuario, idTipoAviso, flApenasNotifica, "
                               "qtBloqueia, qtVisto) VALUES (1, 10, 2, 1, 1, 7)"));
        amb.logaComo(QStringLiteral("ana"));
        const Visto v = executa(2, true);
        QCOMPARE(v.linhas, 2);
        QCOMPARE(v.mensagem, QStringLiteral("Existem 2 pendência de aceite. Acesse o sistema QUIRAVO para aceitar."));
        // Notify-only mode shows no warning line at all.
        QCOMPARE(v.aviso, QString());
        QVERIFY(!amb.sessao().flLimitaFunerarioGestorPendencias);
        QVERIFY(amb.servicos().encerramentos.isEmpty());
        // The count stays at 7: nothing is written in notify-only mode.
        QCOMPARE(amb.valor(QStringLiteral("SELECT qtVisto FROM segUsuarioBloqueioAvisos")).toInt(), 7);
    }

    // Two counter rows of the kind: each pending item is listed once and the
    // row with the highest key is the one counted (and reset).
    void doisContadoresDoMesmoTipo()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        // Two counters of kind 2: key 3 (seen 4) and key 8 (seen 1), both with a limit of 10.
        amb.sql(QStringLiteral("INSERT INTO segUsuarioBloqueioAvisos (idBloqueio, idUsuario, idTipoAviso, qtBloqueia, qtVisto) "
                               "VALUES (3, 10, 2, 10, 4), (8, 10, 2, 10, 1)"));
        amb.logaComo(QStringLiteral("ana"));
        const Visto v = executa(2, false);
        QCOMPARE(v.linhas, 2);
        // 10 − (1+1) = 8, so key 8 is the one counted. With key 3 the warning would read 5.
        QCOMPARE(v.aviso, QStringLiteral("Faltam 8 avisos antes do bloqueio do sistema!"));
        QCOMPARE(amb.valor(QStringLiteral("SELECT qtVisto FROM segUsuarioBloqueioAvisos WHERE idBloqueio = 8")).toInt(), 2);
        QCOMPARE(amb.valor(QStringLiteral("SELECT qtVisto FROM segUsuarioBloqueioAvisos WHERE idBloqueio = 3")).toInt(), 4);

        // Settled: the next start resets that counter and shows nothing.
        amb.sql(QStringLiteral("UPDATE frtTransferenciaVeiculo SET dtAceite = '2025-06-10 08:00:00.000', idUsuarioAceite = 10"));
        // The parameter is added only now, so the "0/3" below shows the reset also takes the limit
        // from it (10 becomes 3).
        amb.sql(QStringLiteral("INSERT INTO cntParametro (idParametro, vlInteger) VALUES (9044, 3)"));
        // Cleared by hand so that the check at the end shows this run did not set it again.
        amb.sessao().flLimitaFunerarioGestorPendencias = false;
        bool mostrou = true;
        executa(2, false, &mostrou);
        QVERIFY(!mostrou);
        // The counted row is reset to seen 0 with the parameter's limit 3.
        QCOMPARE(amb.valor(QStringLiteral("SELECT qtVisto || '/' || qtBloqueia FROM segUsuarioBloqueioAvisos "
                                          "WHERE idBloqueio = 8")).toString(),
                 QStringLiteral("0/3"));
        // The row with the lower key is left alone by the reset as well.
        QCOMPARE(amb.valor(QStringLiteral("SELECT qtVisto FROM segUsuarioBloqueioAvisos WHERE idBloqueio = 3")).toInt(), 4);
        QVERIFY(!amb.sessao().flLimitaFunerarioGestorPendencias);
    }

    // Without a counter row for the kind nothing is pending.
    void semContador()
    {
        // Transfers 1 and 2 are pending here, yet no counter row exists.
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        amb.logaComo(QStringLiteral("ana"));
        bool mostrou = true;
        executa(2, false, &mostrou);
        // No window and no limit flag: without a counter row the reminder does not run its query.
        QVERIFY(!mostrou);
        QVERIFY(!amb.sessao().flLimitaFunerarioGestorPendencias);
    }

    // Every kind on the demo data (Juliana has one or more items of each):
    // the window's class, caption, title and the rows of its query.
    void cadaTipoNaDemo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("primeiraLinha");
        // %1 is filled with the row count. Kinds 4, 6 and 8 write their own wording instead.
        const QString quiravo = QStringLiteral("Existem %1 pendência de aceite. Acesse o sistema QUIRAVO para aceitar.");
        // Each row holds the kind number, the window's class name, its title, the expected row
        // count, the message and the first row's texts. "*" marks a column that is not compared.
        QTest::newRow("1 estoque") << 1 << "TfrmPendenciaTransferenciaEstoque" << "TRANSFERÊNCIAS DE ESTOQUE" << 2
                                   << quiravo.arg(2)
                                   << QStringList{QStringLiteral("*"), QStringLiteral("Sala de Velório Campinas - Filial Campinas"),
                                                  QStringLiteral("Castiçal de metal"), QStringLiteral("EXCLUSÃO")};
        QTest::newRow("2 veículo") << 2 << "TfrmPendenciaTransferenciaVeiculo" << "TRANSFERÊNCIAS DE VEÍCULO" << 1
                                   << QStringLiteral("Existem 1 pendência de aceite. Acesse o sistema QUIRAVO para aceitar.")
                                   << QStringList{QStringLiteral("012 - ABC1D23"), QStringLiteral("Matriz - Centro"),
                                                  QStringLiteral("Filial Campinas"),
                                                  QStringLiteral("Reforço da frota de Campinas"), QStringLiteral("*")};
        QTest::newRow("3 patrimônio") << 3 << "TfrmPendenciaTransferenciaPatrimonio" << "TRANSFERÊNCIAS DE PATRIMÔNIO" << 1
                                      << QStringLiteral("Existem 1 pendência de aceite. Acesse o sistema QUIRAVO para aceitar.")
                                      << QStringList{QStringLiteral("Notebook 14 polegadas"), QStringLiteral("PAT-0042"),
                                                     QStringLiteral("4.500,00"), QStringLiteral("Almoxarifado Central"),
                                                     QStringLiteral("Depósito Campinas"), QStringLiteral("*"),
                                                     QStringLiteral("admin")};
        // Kind 4's message names a different system from kinds 1, 2, 3 and 5.
        QTest::newRow("4 fardamento") << 4 << "TfrmPendenciaTransferenciaFardamento" << "TRANSFERÊNCIAS DE FARDAMENTO" << 1
                                      << QStringLiteral("Existem 1 pendência de aceite. Acesse o sistema KADRO para aceitar.")
                                      << QStringList{QStringLiteral("Juliana Ferreira Santos"),
                                                     QStringLiteral("Camisa polo do uniforme"), QStringLiteral("2"),
                                                     QStringLiteral("2"), QStringLiteral("M"), QStringLiteral("*"),
                                                     QStringLiteral("*"), QStringLiteral("Carlos Eduardo Marques"),
                                                     QStringLiteral("Juliana Ferreira Santos"), QString()};
        QTest::newRow("5 itens de OS") << 5 << "TfrmPendenciaBaixaItensOS" << "BAIXA DE ITENS DE OS PENDENTES" << 1
                                       << QStringLiteral("Existem 1 pendência de aceite. Acesse o sistema QUIRAVO para aceitar.")
                                       << QStringList{QStringLiteral("2024-1001"), QStringLiteral("*"),
                                                      QStringLiteral("Marta Aparecida Vieira"),
                                                      QStringLiteral("José Vieira Neto"), QStringLiteral("Filial Campinas")};
        // Kind 6 counts open work orders older than 5 days rather than items waiting for
        // acceptance.
        QTest::newRow("6 OS abertas") << 6 << "TfrmPendenciaOSAbertas" << "OS ABERTAS PENDENTES" << 1
                                      << QStringLiteral("Existem 1 OS com status ABERTA há mais de 5 dias. Acesse o DORNAQUE "
                                                        "para alterar.")
                                      << QStringList{QStringLiteral("2024-1002"), QStringLiteral("*"),
                                                     QStringLiteral("Marta Aparecida Vieira"),
                                                     QStringLiteral("José Vieira Neto"), QStringLiteral("Filial Campinas")};
        // The table has no kind 7. Kind 8's class name is compared exactly as given, lower-case
        // "p" included.
        QTest::newRow("8 pedidos") << 8 << "TfrmPendenciapedidoLirante" << "ITENS PENDENTES DE CONFIRMAÇÃO DE RECEBIMENTO"
                                   << 1
                                   << QStringLiteral("Existem 1 pendência de aceite. Acesse o sistema LIRANTE para aceitar.")
                                   << QStringList{QStringLiteral("1"), QStringLiteral("Filial Campinas"),
                                                  QStringLiteral("Coroa de flores média"), QStringLiteral("2"),
                                                  QStringLiteral("2"), QStringLiteral("Juliana Ferreira Santos")};
    }
    void cadaTipoNaDemo()
    {
        QFETCH(int, tipo);
        QFETCH(QString, classe);
        QFETCH(QString, titulo);
        QFETCH(int, linhas);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, primeiraLinha);
        // The default environment, unlike the other slots, runs on the demo data.
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("juliana"));
        // The window is only built here, not run, so its class and texts can be checked. The
        // unique_ptr deletes it, and QVERIFY fails the row when the kind yields none.
        const std::unique_ptr<TfrmPendencia> j = CriaPendencia(tipo);
        QVERIFY(j);
        QCOMPARE(QString::fromLatin1(j->metaObject()->className()), classe);
        QCOMPARE(j->lblTitulo->text(), titulo);
        // The window title must equal the caption stored in the kind's descriptor.
        QCOMPARE(j->windowTitle(), TipoPendencia(tipo)->caption);
        // Notify-only, so the demo counters are neither changed nor able to close the program.
        const Visto v = executa(tipo, true);
        QCOMPARE(v.linhas, linhas);
        QCOMPARE(v.mensagem, mensagem);
        // Sizes are compared first so that the loop below never indexes past v.primeiraLinha.
        QCOMPARE(v.primeiraLinha.size(), primeiraLinha.size());
        for (int i = 0; i < primeiraLinha.size(); ++i)
            if (primeiraLinha.at(i) != u"*") // dates depend on the day the data was made
                QCOMPARE(v.primeiraLinha.at(i), primeiraLinha.at(i));

        // Another user sees none of Juliana's items.
        amb.logaComo(QStringLiteral("maria"));
        // Gives user 2 a notify-only counter of this kind. The run below then has a counter and
        // must still find no items.
        amb.sql(QStringLiteral("INSERT INTO segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, flApenasNotifica) "
                               "VALUES (2, %1, 1)").arg(tipo));
        bool mostrou = true;
        executa(tipo, true, &mostrou);
        QVERIFY(!mostrou);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TstPendencias)
#include "tst_pendencias.moc"

/*
 * Tests the dialog that picks protocols to add to a sprint, the viewer it opens on double click,
 * the import from an earlier sprint and the way in through RegistroJanelas, all against a test
 * database. FixtureEscolha extends FixtureSprint with protocols dated a day apart and three
 * sprints whose end dates are set relative to today. This way the "not in a current sprint" filter
 * gives the same rows on any day. linhas reduces the list to the fixture's protocols with a colour
 * mark, so other rows in the database don't change the expected lists. Filters are set on the
 * widgets, and then MontaProtocolos rebuilds the list. Long lists are read in steps through the
 * event loop, which the tests wait out with QTRY_VERIFY.
 */
#include "ambiente.h"
#include "fixture_sprint.h"

#include "data/arquivoini.h"
#include "sprints/importardosprintanterior.h"
#include "sprints/incluirprotocolonosprint.h"
#include "sprints/protocolos.h"
#include "sprints/visualizarprotocolo.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

QString dia(int dias)
{
    // Dates relative to today, in the text form the table stores, so the sprints end yesterday,
    // today and tomorrow on whatever day the tests run.
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
}

// The fixture's protocols under destination 1 (the chooser's default), each a
// day newer than the one before, with sprints that ended yesterday (903),
// end today (904) and end tomorrow (905); 9004 is in attendance (request
// status 2) and 9005 rejected (3).
void FixtureEscolha(TAmbienteTeste &amb)
{
    FixtureSprint(amb);
    // Protocol 9001 gets 2026-11-01 and 9012 gets 2026-11-12, so a newest-first list runs from 12
    // down to 1.
    amb.sql(QStringLiteral("UPDATE proAssuntoDestino SET idDestino = 1 WHERE idAssunto = 900;"
                           "UPDATE proProtocolo SET dtProtocolo = '2026-11-' || printf('%02d', idProtocolo - 9000) "
                           "  || ' 10:00:00.000' WHERE idProtocolo BETWEEN 9001 AND 9012;"
                           "UPDATE proProtocolo SET dsTitulo = 'Troca de 50% das lâmpadas' WHERE idProtocolo = 9006;"
                           "UPDATE proProtocolo SET dsTitulo = 'Troca de 5 lâmpadas' WHERE idProtocolo = 9007;"
                           "UPDATE proProtocolo SET idStatusSolicitacao = 2, idStatusProducao = 3 WHERE idProtocolo = 9004;"
                           "UPDATE proProtocolo SET idStatusSolicitacao = 3, idStatusProducao = 7 WHERE idProtocolo = 9005;"));
    // All three sprints start 20 days ago; only their end dates differ.
    amb.sql(QStringLiteral("INSERT INTO proSprint (idSprint, dtInicio, dtFim, dsSprint, idProductOwner, idUnidadeFilial, "
                           "flAtivo) VALUES (903, '%1', '%2', 'Terminou ontem', 1, 1, 1), (904, '%1', '%3', 'Termina hoje', "
                           "1, 1, 1), (905, '%1', '%4', 'Termina amanhã', 1, 1, 1);")
                .arg(dia(-20), dia(-1), dia(0), dia(1)));
    // 9002 and 9003 sit in sprints ending today and tomorrow, so the default chooser leaves them
    // out; 9001's sprint is over, so 9001 stays listed.
    PoeNoSprint(amb, 9001, 903, 3, 1);
    PoeNoSprint(amb, 9002, 904, 3, 1);
    PoeNoSprint(amb, 9003, 905, 3, 1);
}

// The fixture's rows of the list, in list order, as (number - 90000), with a
// "*" for the blue ones (in a current sprint).
QStringList linhas(const QTreeWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lista->topLevelItem(i);
        const TproProtocolo *p = TfrmIncluirProtocoloNoSprint::Registro(item);
        // Rows outside 9001-9012 are skipped, so the expected lists hold only fixture rows.
        if (!p || p->idProtocolo < 9001 || p->idProtocolo > 9012)
            continue;
        const bool azul = item->foreground(0).color() == QColor(0x00, 0x00, 0xFF);
        // Blue exactly when the row counts a current sprint ("?" marks a mismatch).
        const bool conta = TfrmIncluirProtocoloNoSprint::QtSprint(item) >= 1;
        // For example 90008 becomes "8", and "3*" is protocol 90003 shown blue.
        r << QString::number(p->nnProtocolo - 90000) + (azul ? QStringLiteral("*") : QString())
                 + (azul != conta ? QStringLiteral("?") : QString());
    }
    return r;
}

void escolhe(QComboBox *c, int chave)
{
    // A missing key fails the test here; QVERIFY2 returns from this helper only, so the calling
    // test goes on.
    const int i = TGeral::CbbIndiceDoObjeto(c, chave);
    QVERIFY2(i >= 0, qPrintable(QStringLiteral("%1 has no key %2").arg(c->objectName()).arg(chave)));
    c->setCurrentIndex(i);
}

} // namespace

class TstEscolhaProtocolos : public QObject {
    Q_OBJECT
private slots:
    void filtrosDoEscolhedor_data()
    {
        QTest::addColumn<bool>("foraDeSprint");
        QTest::addColumn<int>("statusSolicitacao"); // -1: keep the default
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QStringList>("esperado");

        // The default result: 12 down to 6, then 1; 2 and 3 are in current sprints, and 4 and 5
        // have request status 2 and 3.
        const QStringList todos{QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("9"),
                                QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("6"), QStringLiteral("1")};
        // Defaults: newest first, request status 1, in no sprint ending today or later
        // (9001's sprint ended yesterday: listed, not blue).
        QTest::newRow("padrão") << true << -1 << QString() << 0 << QString() << QString() << todos;
        // With the box cleared, 3 and 2 come in, blue because their sprints end today or later.
        QTest::newRow("também os que estão em sprint")
            << false << -1 << QString() << 0 << QString() << QString()
            << QStringList{QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("9"),
                           QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("6"), QStringLiteral("3*"),
                           QStringLiteral("2*"), QStringLiteral("1")};
        // Key 0 drops the request-status filter and brings in 4 and 5; neither is in a sprint, so
        // neither is blue.
        QTest::newRow("todos os status")
            << false << 0 << QString() << 0 << QString() << QString()
            << QStringList{QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("9"),
                           QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("6"), QStringLiteral("5"),
                           QStringLiteral("4"), QStringLiteral("3*"), QStringLiteral("2*"), QStringLiteral("1")};
        // "lâmpadas" is found inside the titles of 9006 and 9007.
        QTest::newRow("título em qualquer parte") << true << -1 << QStringLiteral("lâmpadas") << 0 << QString()
                                                 << QString() << QStringList{QStringLiteral("7"), QStringLiteral("6")};
        // A '%' typed is a percent sign, not a wildcard.
        QTest::newRow("título com %") << true << -1 << QStringLiteral("50%") << 0 << QString() << QString()
                                      << QStringList{QStringLiteral("6")};
        QTest::newRow("número 0 não filtra") << true << -1 << QString() << 0 << QString() << QString() << todos;
        // 90010 is the number of protocol 9010.
        QTest::newRow("número") << true << -1 << QString() << 90010 << QString() << QString()
                                << QStringList{QStringLiteral("10")};
        // 9002 is in a sprint that ends today, so with the box checked its number finds nothing.
        QTest::newRow("número em sprint, caixa marcada") << true << -1 << QString() << 90002 << QString() << QString()
                                                         << QStringList{};
        // The end date includes its whole day.
        QTest::newRow("período") << true << -1 << QString() << 0 << QStringLiteral("07/11/2026")
                                 << QStringLiteral("09/11/2026")
                                 << QStringList{QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7")};
    }

    void filtrosDoEscolhedor()
    {
        QFETCH(bool, foraDeSprint);
        QFETCH(int, statusSolicitacao);
        QFETCH(QString, titulo);
        QFETCH(int, numero);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QStringList, esperado);

        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureEscolha(amb);
        TfrmIncluirProtocoloNoSprint dlg;
        dlg.show();
        // The defaults the window opens with.
        QCOMPARE(TGeral::CbbChave(dlg.cmbDestino), 1);
        QCOMPARE(TGeral::CbbChave(dlg.cmbStatusSolicitacao), 1);
        QCOMPARE(TGeral::CbbChave(dlg.cmbAssunto), 0);
        QVERIFY(dlg.chbNaoEstaoEmSprint->isChecked());
        QCOMPARE(dlg.edtNnProtocolo->value(), 0);

        // All of the row's filters are set first, and then the list is rebuilt once.
        dlg.chbNaoEstaoEmSprint->setChecked(foraDeSprint);
        if (statusSolicitacao >= 0)
            escolhe(dlg.cmbStatusSolicitacao, statusSolicitacao);
        dlg.edtDsTitulo->setText(titulo);
        dlg.edtNnProtocolo->setValue(numero);
        dlg.edtDtInicio->setText(inicio);
        dlg.edtDtFim->setText(fim);
        // The comparisons right after this call show that this small list is complete when the
        // call returns.
        dlg.MontaProtocolos();
        QCOMPARE(linhas(dlg.lsvProtocolos), esperado);
        // The count covers every row of the list, fixture or not.
        QCOMPARE(dlg.lblQuantidade->text(),
                 QStringLiteral("Quantidade: ") + QString::number(dlg.lsvProtocolos->topLevelItemCount()));
        // No row of filters raises a message.
        QVERIFY(amb.servicos().mensagens.isEmpty());
    }

    // A long list shows its first rows at once and reads the rest from the
    // event loop, newest first, each protocol once; "Marcar todos" reads it
    // to the end first; a new search or closing stops the reading.
    void listaLongaLidaAosPoucos()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureEscolha(amb);
        // Adds 700 protocols on subject 900, dated i*7 % 700 hours after 2025-01-01. That takes
        // only 100 values: i = 1 and i = 101 both give 7 hours, so seven protocols share each
        // date.
        amb.sql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
            "INSERT INTO proProtocolo (idProtocolo, nnProtocolo, dtProtocolo, dsTitulo, dsSolicitacao, idSolicitante, "
            "idFilial, idStatusSolicitacao, idStatusProducao, idAssunto, flRejeicaoLida) "
            "SELECT 20000 + i, 200000 + i, datetime('2025-01-01', '+' || (i * 7 % 700) || ' hours'), 'Longo ' || i, "
            "'Texto', 2, 1, 1, 1, 900, 0 FROM n;"));
        // Counts what the default filters should list: request status 1, a subject of destination
        // 1, and neither 9002 nor 9003, whose sprints have not ended.
        const int total = amb.valor(QStringLiteral("SELECT COUNT(*) FROM proProtocolo P WHERE idStatusSolicitacao = 1 "
                                                   "AND idAssunto IN (SELECT idAssunto FROM proAssuntoDestino "
                                                   "WHERE idDestino = 1) AND idProtocolo NOT IN (9002, 9003)"))
                              .toInt();
        auto *dlg = new TfrmIncluirProtocoloNoSprint;
        dlg->defineTemposLeitura(0, 0); // 8 rows at a time
        dlg->show();
        // The first load also reads in steps; this waits for it to end.
        QTRY_VERIFY(!dlg->lendo());
        QCOMPARE(dlg->lsvProtocolos->topLevelItemCount(), total);

        // A new search starts over, showing only the first step and a count ending in "...".
        dlg->MontaProtocolos();
        QVERIFY(dlg->lendo());
        QCOMPARE(dlg->lsvProtocolos->topLevelItemCount(), 8);
        QCOMPARE(dlg->lblQuantidade->text(), QStringLiteral("Quantidade: 8..."));
        // A tick set while reading must survive the rest of the reading.
        dlg->lsvProtocolos->topLevelItem(3)->setCheckState(0, Qt::Checked);
        QTRY_VERIFY(!dlg->lendo());
        QCOMPARE(dlg->lblQuantidade->text(), QStringLiteral("Quantidade: ") + QString::number(total));
        QSet<int> vistos;
        QDateTime anterior;
        // Each id must appear once, and dates must never rise; equal dates pass because of the
        // shared dates above.
        for (int i = 0; i < dlg->lsvProtocolos->topLevelItemCount(); ++i) {
            const int id = TfrmIncluirProtocoloNoSprint::Registro(dlg->lsvProtocolos->topLevelItem(i))->idProtocolo;
            QVERIFY(!vistos.contains(id));
            vistos.insert(id);
            const QDateTime data = amb.valor(QStringLiteral("SELECT dtProtocolo FROM proProtocolo WHERE idProtocolo = :id"),
                                             {{QStringLiteral("id"), id}})
                                       .toDateTime();
            QVERIFY(!anterior.isValid() || data <= anterior);
            anterior = data;
        }
        // Only the row ticked during reading is in the choice.
        QCOMPARE(dlg->escolha().idsProtocolo.size(), 1);

        // a new search while reading replaces the list; "Marcar todos" ticks every row
        dlg->MontaProtocolos();
        QVERIFY(dlg->lendo());
        // A second search while the first is still reading; the list is replaced again.
        dlg->MontaProtocolos();
        dlg->chbMarcarTodos->setChecked(true);
        QVERIFY(!dlg->lendo());
        // Every listed row is ticked, the same total as the full load.
        QCOMPARE(dlg->escolha().idsProtocolo.size(), total);

        // closing while reading
        dlg->chbMarcarTodos->setChecked(false);
        dlg->MontaProtocolos();
        QVERIFY(dlg->lendo());
        // Rejecting while reading stops the reading at once.
        dlg->reject();
        QVERIFY(!dlg->lendo());
        delete dlg;
        // Lets any queued reading step run after the delete; none may show a message.
        QCoreApplication::processEvents();
        QVERIFY(amb.servicos().mensagens.isEmpty());
    }

    // A date typed in part is refused with a message; the list stays as it was.
    void dataIncompleta()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureEscolha(amb);
        TfrmIncluirProtocoloNoSprint dlg;
        dlg.show();
        const int antes = dlg.lsvProtocolos->topLevelItemCount();
        QVERIFY(antes > 0);
        // "12/11/" has a day and a month but no year.
        dlg.edtDtFim->setText(QStringLiteral("12/11/"));
        // The partial text does not count as empty, so the filter takes it up and refuses it.
        QVERIFY(!dlg.edtDtFim->vazia());
        dlg.MontaProtocolos();
        // Exactly one message, naming the end-date field.
        QCOMPARE(amb.servicos().mensagens.size(), 1);
        QVERIFY(amb.servicos().ultimaMensagem().contains(QStringLiteral("Data de Fim")));
        QCOMPARE(dlg.lsvProtocolos->topLevelItemCount(), antes);
    }

    // Subjects follow the destination, production statuses the request
    // status, responsibles the department.
    void combosDependentes()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureEscolha(amb);
        TfrmIncluirProtocoloNoSprint dlg;
        dlg.show();
        // Subject 900 is listed under destination 1, where FixtureEscolha moved it.
        QVERIFY(TGeral::CbbIndiceDoObjeto(dlg.cmbAssunto, 900) > 0);
        escolhe(dlg.cmbDestino, 0);
        // Destination key 0 leaves a single entry in the subject combo.
        QCOMPARE(dlg.cmbAssunto->count(), 1);
        escolhe(dlg.cmbDestino, 2);
        // Destination 2 no longer offers subject 900.
        QVERIFY(TGeral::CbbIndiceDoObjeto(dlg.cmbAssunto, 900) < 0);
        const int producaoComSolicitacao1 = dlg.cmbStatusProducao->count();
        escolhe(dlg.cmbStatusSolicitacao, 0);
        // Request status key 0 offers more production statuses than key 1.
        QVERIFY(dlg.cmbStatusProducao->count() > producaoComSolicitacao1);
        const int todos = dlg.cmbResponsavel->count();
        escolhe(dlg.cmbFiltroDepartamento, 5);
        // Department 5 narrows the responsibles below the full list.
        QVERIFY(dlg.cmbResponsavel->count() < todos);
    }

    // OK wants a ticked protocol, then a department; the choice carries them
    // with the responsible.
    void okDoEscolhedor()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureEscolha(amb);
        TfrmIncluirProtocoloNoSprint dlg;
        dlg.show();
        // Nothing is ticked, so the first check refuses.
        dlg.btnOKClick();
        QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("Marque pelo menos um protocolo na lista"));
        dlg.chbMarcarTodos->setChecked(true);
        // Everything ticked but no department: refused, and the window stays open.
        dlg.btnOKClick();
        QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("Selecione o departamento."));
        QVERIFY(dlg.isVisible());
        dlg.chbMarcarTodos->setChecked(false);
        // Narrows the list to the single row 90008, which is then ticked, with department 1
        // chosen.
        dlg.edtNnProtocolo->setValue(90008);
        dlg.MontaProtocolos();
        dlg.lsvProtocolos->topLevelItem(0)->setCheckState(0, Qt::Checked);
        escolhe(dlg.cmbFiltroDepartamento, 1);
        dlg.btnOKClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const auto e = dlg.escolha();
        QCOMPARE(e.idsProtocolo, QList<int>{9008});
        QCOMPARE(e.idDepartamento, 1);
        // No responsible was chosen, yet OK accepts and the choice carries 0.
        QCOMPARE(e.idUsuarioResponsavel, 0);
    }

    // A double click shows the protocol in the viewer, in a fixed window of
    // its own captioned with number, title and requester; closing it goes
    // back to the chooser.
    void duploCliqueMostraOProtocolo()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureEscolha(amb);
        // One history row for 9008, which the viewer's history list must show.
        amb.sql(QStringLiteral("INSERT INTO proHistorico (idProtocolo, dtHistorico, dsHistorico, idUsuario) "
                               "VALUES (9008, '2026-11-08 11:00:00.000', 'Recebido pela equipe', 1)"));
        TfrmIncluirProtocoloNoSprint dlg;
        dlg.show();
        dlg.edtNnProtocolo->setValue(90008);
        dlg.MontaProtocolos();
        QCOMPARE(dlg.lsvProtocolos->topLevelItemCount(), 1);
        QTreeWidgetItem *item = dlg.lsvProtocolos->topLevelItem(0);
        QString titulo, numero, texto;
        QSize tamanho;
        // Start values that fail the checks below if the viewer never opens.
        int pagina = -1, historico = -1;
        bool minimiza = false, maximiza = true;
        // The viewer runs modally, so its state is captured inside the hook and it is closed
        // there.
        AoAbrirModal([&](QWidget *w) {
            auto *v = qobject_cast<TfrmVisualizaProtocolo *>(w);
            QVERIFY(v);
            titulo = v->windowTitle();
            tamanho = v->size();
            minimiza = v->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
            maximiza = v->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
            pagina = v->frameVisualizarProtocolo1->pgcProtocolo->currentIndex();
            numero = v->frameVisualizarProtocolo1->edtNnProtocolo->text();
            texto = v->frameVisualizarProtocolo1->redDsSolicitacao->toPlainText();
            historico = v->frameVisualizarProtocolo1->lvHistorico->topLevelItemCount();
            v->close();
        });
        // Opens the viewer; the emit returns only after the hook has closed it.
        emit dlg.lsvProtocolos->itemDoubleClicked(item, 0);
        QCOMPARE(titulo, QStringLiteral("Protocolo Nº 90008  -  Protocolo 8   (%1)")
                             .arg(amb.valor(QStringLiteral("SELECT nmPessoa FROM tbgPessoa WHERE idPessoa = 2")).toString()));
        // A fixed size, with a minimize button but no maximize button.
        QCOMPARE(tamanho, QSize(735, 450));
        QVERIFY(minimiza && !maximiza);
        QCOMPARE(pagina, 0);
        QCOMPARE(numero.toInt(), 90008);
        QCOMPARE(texto, QStringLiteral("Texto 8"));
        QCOMPARE(historico, 1);
        QVERIFY(dlg.isVisible());
    }

    // The size is read on show and written on close, never below 800 x 600.
    void tamanhoNoConfig()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        TArquivoIni &ini = *Sessao().Ini;
        // Height 300 is below the 600 floor, while width 1000 is above 800.
        ini.defineValor(TfrmIncluirProtocoloNoSprint::SecaoConfig, QStringLiteral("Width"), QStringLiteral("1000"));
        ini.defineValor(TfrmIncluirProtocoloNoSprint::SecaoConfig, QStringLiteral("Height"), QStringLiteral("300"));
        // Written to the file before the dialog reads it on show.
        QVERIFY(ini.grava());
        {
            TfrmIncluirProtocoloNoSprint dlg;
            dlg.show();
            // The width is kept and the height is raised to 600.
            QCOMPARE(dlg.size(), QSize(1000, 600));
            dlg.resize(900, 700);
            // Rejecting writes the current size; the block ends the dialog before the file is read
            // again.
            dlg.reject();
        }
        // A fresh reader on the same path shows the values reached the file.
        TArquivoIni relido(ini.caminho());
        QCOMPARE(relido.valor(TfrmIncluirProtocoloNoSprint::SecaoConfig, QStringLiteral("Width")), QStringLiteral("900"));
        QCOMPARE(relido.valor(TfrmIncluirProtocoloNoSprint::SecaoConfig, QStringLiteral("Height")), QStringLiteral("700"));
    }

    // The import offers only other active sprints of the same department, and
    // of the chosen one only the protocols still open.
    void importacao()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        // 906 is inactive and 907 belongs to department 2, so neither is offered; 908 starts
        // before 902.
        amb.sql(QStringLiteral(
            "INSERT INTO proSprint (idSprint, dtInicio, dtFim, dsSprint, idProductOwner, idUnidadeFilial, flAtivo) VALUES "
            "(906, '2026-10-01 00:00:00.000', '2026-10-15 00:00:00.000', 'Inativo', 1, 1, 0),"
            "(907, '2026-10-16 00:00:00.000', '2026-10-31 00:00:00.000', 'Outro departamento', 1, 2, 1),"
            "(908, '2026-10-16 00:00:00.000', '2026-10-31 00:00:00.000', 'Mais antigo', 1, 1, 1);"
            "UPDATE proProtocolo SET idStatusSolicitacao = 2 WHERE idProtocolo = 9002;"
            "UPDATE proProtocolo SET idStatusSolicitacao = 3 WHERE idProtocolo = 9003;"
            "UPDATE proProtocolo SET idStatusSolicitacao = 4 WHERE idProtocolo = 9004;"));
        // The last argument is the priority: 9002 gets 1 and 9001 gets 2, so b is listed before a.
        const int a = PoeNoSprint(amb, 9001, 902, 3, 2);
        const int b = PoeNoSprint(amb, 9002, 902, 3, 1);
        // 9003 (request status 3) and 9004 (status 4) are not open and are left out; 9002, in
        // status 2, stays.
        PoeNoSprint(amb, 9003, 902, 3, 3);
        PoeNoSprint(amb, 9004, 902, 3, 4);

        TfrmImportarDoSprintAnterior dlg;
        dlg.idUnidadeFilial = 1;
        // The current sprint 901 is not offered.
        dlg.idSprintAtual = 901;
        dlg.show();
        // The fixture's sprints offered, newest start first (the demo's own
        // sprints of department 1 may come between).
        QList<int> sprints;
        for (int i = 0; i < dlg.cmbSprint->count(); ++i)
            if (dlg.cmbSprint->itemData(i).toInt() >= 901 && dlg.cmbSprint->itemData(i).toInt() <= 908)
                sprints << dlg.cmbSprint->itemData(i).toInt();
        // 902 comes before 908 because 902 starts on 15/11 and 908 on 16/10.
        QCOMPARE(sprints, (QList<int>{902, 908}));
        QCOMPARE(dlg.cmbSprint->itemText(0), QStringLiteral("-- Selecione um Sprint --"));
        QCOMPARE(dlg.cmbSprint->itemText(TGeral::CbbIndiceDoObjeto(dlg.cmbSprint, 902)),
                 QStringLiteral("15/11/2026 - 30/11/2026 - Sprint anterior"));
        // With no sprint chosen yet, the list is empty.
        QCOMPARE(dlg.lsvProtocolos->topLevelItemCount(), 0);

        // OK with nothing ticked is refused.
        dlg.btnOKClick();
        QCOMPARE(amb.servicos().ultimaMensagem(),
                 QStringLiteral("Para continuar é necessário marcar pelo menos um item da lista."));
        dlg.cmbSprint->setCurrentIndex(TGeral::CbbIndiceDoObjeto(dlg.cmbSprint, 902));
        QList<int> listados;
        for (int i = 0; i < dlg.lsvProtocolos->topLevelItemCount(); ++i)
            listados << TfrmImportarDoSprintAnterior::IdProtocoloSprint(dlg.lsvProtocolos->topLevelItem(i));
        QCOMPARE(listados, (QList<int>{b, a})); // by priority
        QCOMPARE(TfrmImportarDoSprintAnterior::Registro(dlg.lsvProtocolos->topLevelItem(0))->idProtocolo, 9002);
        dlg.chbMarcarTodos->setChecked(true);
        // The marked keys come back in list order.
        QCOMPARE(dlg.marcados(), (QList<int>{b, a}));
        dlg.btnOKClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Going back to the placeholder entry empties the list.
        dlg.cmbSprint->setCurrentIndex(0);
        QCOMPARE(dlg.lsvProtocolos->topLevelItemCount(), 0);
    }

    // The register's way in: the registered dialogs hand back the keys it reads.
    void entradaPeloRegistro()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        const int origem = PoeNoSprint(amb, 9001, 902, 3, 1);
        // The hook answers the import dialog: sprint 902, everything ticked, OK.
        AoAbrirModal([](QWidget *w) {
            auto *dlg = qobject_cast<TfrmImportarDoSprintAnterior *>(w);
            QVERIFY(dlg);
            dlg->cmbSprint->setCurrentIndex(TGeral::CbbIndiceDoObjeto(dlg->cmbSprint, 902));
            dlg->chbMarcarTodos->setChecked(true);
            dlg->btnOKClick();
        });
        QVariantMap saida;
        // The input map carries the same values importacao sets as fields; the accepted import
        // gives 1 and returns the marked keys under idsProtocoloSprint.
        QCOMPARE(RegistroJanelas::abreDialogo(QStringLiteral("TfrmImportarDoSprintAnterior"), nullptr,
                                              {{QStringLiteral("idUnidadeFilial"), 1}, {QStringLiteral("idSprintAtual"), 901}},
                                              &saida),
                 1);
        QCOMPARE(saida.value(QStringLiteral("idsProtocoloSprint")).toList(), QVariantList{origem});

        AoAbrirModal([](QWidget *w) {
            auto *dlg = qobject_cast<TfrmIncluirProtocoloNoSprint *>(w);
            QVERIFY(dlg);
            dlg->edtNnProtocolo->setValue(0);
            dlg->reject();
        });
        // The chooser, rejected in its hook, gives 2.
        QCOMPARE(RegistroJanelas::abreDialogo(QStringLiteral("TfrmIncluirProtocoloNoSprint"), nullptr,
                                              {{QStringLiteral("idSprint"), 901}}, &saida),
                 2);
    }
};

QTEST_MAIN(TstEscolhaProtocolos)
#include "tst_escolhaprotocolos.moc"

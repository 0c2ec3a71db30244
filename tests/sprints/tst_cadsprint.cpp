/*
 * Qt Test cases that drive the sprint register window (TfrmCadSprint) through its own widgets and
 * check both the screen and the database behind it. Each slot builds its own TAmbienteTeste, logs
 * a user in, seeds fixture rows, and only then opens the window, since the lists are read from the
 * database. Messages the window shows are captured by servicos() and compared as text, and valor()
 * and sql() read or change the tables directly. The helpers below open the window, bring sprint
 * 901's Protocolos page up, read or select rows of a tree list, and read stored priorities.
 */
#include "ambiente.h"
#include "fixture_sprint.h"
#include "planilhalida.h"

#include "app/local.h"
#include "data/arquivoini.h"
#include "sprints/cadsprint.h"
#include "sprints/editarprotocolonosprint.h"
#include "sprints/exportasprint.h"
#include "sprints/paginaatividadessprint.h"
#include "ui/carregando.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Creates and shows a register window that deletes itself on close, so callers never delete it;
// the pointer dangles after close(), which is why listaDeProtocolos reassigns it after each close.
TfrmCadSprint *abre()
{
    auto *f = new TfrmCadSprint;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

// Lists sprint 901 (searched by its description) and shows its Protocolos page.
void mostraProtocolos(TfrmCadSprint *f)
{
    // The search is by description, and exactly one listed row must match. A failing QCOMPARE here
    // returns from this helper only, so the calling slot keeps running on a failed setup.
    f->EdtTextoLocaliza->setText(QStringLiteral("Sprint de teste"));
    QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
    QCOMPARE(f->dbg->model()->rowCount(), 1);
    f->PGC->setCurrentWidget(f->tbsDados);
    f->pgcDados->setCurrentWidget(f->tbsProtocolos);
    // ChaveID confirms that the found row was loaded as the current record before any detail page
    // is used.
    QCOMPARE(f->ChaveID, 901);
}

// Texts of column c in the order the rows are shown, so after a header click the result follows
// that sort rather than the load order.
QStringList coluna(QTreeWidget *l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}

// Matches the displayed number in column 0 exactly and makes the row both current and selected, so
// code reading either one sees it; an unlisted number fails the test through QFAIL, returning from
// this helper only.
void seleciona(QTreeWidget *l, const QString &numero)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0) == numero) {
            l->setCurrentItem(l->topLevelItem(i));
            l->topLevelItem(i)->setSelected(true);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("protocolo %1 não listado").arg(numero)));
}

// The sprint fixture with protocols in sprint 901: 9001 without responsible
// (priority 1), 9002 and 9003 of paulo (priorities 2 and 1).
void TresProtocolos(TAmbienteTeste &amb)
{
    // The arguments after the sprint are the responsible id and the priority, as the calls below
    // show; 0 as responsible means none.
    FixtureSprint(amb);
    PoeNoSprint(amb, 9001, 901, 0, 1);
    PoeNoSprint(amb, 9002, 901, 3, 2);
    PoeNoSprint(amb, 9003, 901, 3, 1);
}

int prioridade(TAmbienteTeste &amb, int idProtocolo)
{
    // Reads the stored priority directly, bypassing the screen; with no matching row the empty
    // value converts to 0.
    return amb.valor(QStringLiteral("SELECT nrPrioridade FROM proProtocoloSprint WHERE idSprint = 901 AND idProtocolo = %1")
                         .arg(idProtocolo))
        .toInt();
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows the same-named slot
// fetches.
class TstCadSprint : public QObject {
    Q_OBJECT
private slots:
    void registradoParaOMenu()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        QMdiArea area;
        area.resize(1200, 800);
        area.show();
        // The MDI area must be set on the session before opening by name, because the registry
        // places the window in it as its first subwindow.
        amb.sessao().AreaMdi = &area;
        QVERIFY(RegistroJanelas::abre(QStringLiteral("TfrmCadSprint")));
        auto *f = qobject_cast<TfrmCadSprint *>(area.subWindowList().first()->widget());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Cadastro de Sprint"));
        QCOMPARE(f->pgcDados->tabText(1), QStringLiteral("Protocolos"));
        QCOMPARE(f->pgcDados->tabText(2), QStringLiteral("Atividades"));
        QVERIFY(f->chbSomenteAtivos->isChecked());
        // the demo's two active sprints, newest first
        QVERIFY(f->dbg->model()->rowCount() >= 2);
        // Closes the register while the stack-allocated area still exists.
        area.closeAllSubWindows();
    }

    // Dates are day/month/year, stored as dates; a bad or missing date, the
    // department and the product owner are refused before anything is written.
    void gravaSprint()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        // Row count before the attempts, so the only accepted save must add exactly one row.
        const int antes = amb.valor(QStringLiteral("SELECT COUNT(*) FROM proSprint")).toInt();
        f->tbtInclui->trigger();
        QVERIFY(f->chbFlAtivo->isChecked());
        // Typed as day/month/year digits: "03022027" becomes 3 February 2027, stored below as
        // 2027-02-03.
        QTest::keyClicks(f->edtDtInicio, QStringLiteral("03022027"));
        QTest::keyClicks(f->edtDsSprint, QStringLiteral("Sprint de fevereiro"));
        f->tbtGrava->trigger();
        // Each save attempt is refused with one missing piece named, in the order department,
        // product owner, end date; the last captured message tells which.
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Selecione o Departamento"));
        f->cmbDepartamento->setCurrentIndex(1);
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Selecione o Product Owner"));
        // findData(2) picks the owner whose item data is id 2, which is the idProductOwner checked
        // in the stored row.
        f->cmbProductOwner->setCurrentIndex(f->cmbProductOwner->findData(2));
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Informe uma Data de Fim válida (dia/mês/ano)."));
        // Only day and month of the end date are typed here; the save is refused and the count
        // stays unchanged until the year follows.
        QTest::keyClicks(f->edtDtFim, QStringLiteral("1702"));
        f->tbtGrava->trigger();
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM proSprint")).toInt(), antes);
        QTest::keyClicks(f->edtDtFim, QStringLiteral("2027"));
        f->tbtGrava->trigger();
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM proSprint")).toInt(), antes + 1);
        // One concatenated query compares start date, end date, owner and active flag at once;
        // dates are stored with time and milliseconds.
        QCOMPARE(amb.valor(QStringLiteral("SELECT dtInicio || '|' || dtFim || '|' || idProductOwner || '|' || flAtivo "
                                          "FROM proSprint WHERE idSprint = :id"),
                           {{QStringLiteral("id"), f->ChaveID}})
                     .toString(),
                 QStringLiteral("2027-02-03 00:00:00.000|2027-02-17 00:00:00.000|2|1"));
        // the detail pages are there for the new sprint
        QVERIFY(f->pgcDados->isTabVisible(1));
        f->close();
    }

    void periodoRecusado_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // A year outside 1900 to 2100 is refused on the start date, and an end date before the
        // start on the end date; the last column names the widget that must receive focus.
        QTest::newRow("início no ano 0001") << "03020001" << "17022027" << "A Data de Início deve estar entre 1900 e 2100."
                                            << "edtDtInicio";
        QTest::newRow("fim antes do início") << "17022027" << "03022027"
                                             << "A Data de Fim não pode ser anterior à Data de Início." << "edtDtFim";
    }
    void periodoRecusado()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        // Activating the window lets keyboard focus land inside it, which the focus check at the
        // end relies on.
        f->activateWindow();
        const int antes = amb.valor(QStringLiteral("SELECT COUNT(*) FROM proSprint")).toInt();
        f->tbtInclui->trigger();
        QTest::keyClicks(f->edtDsSprint, QStringLiteral("Sprint de fevereiro"));
        f->cmbDepartamento->setCurrentIndex(1);
        f->cmbProductOwner->setCurrentIndex(f->cmbProductOwner->findData(2));
        QTest::keyClicks(f->edtDtInicio, inicio);
        QTest::keyClicks(f->edtDtFim, fim);
        f->tbtGrava->trigger();
        // Exactly one message, so no other check ran or spoke before this one refused the save.
        QCOMPARE(amb.servicos().textos(), QStringList{mensagem});
        // The window stays in insert mode, so the user can correct the field and save again.
        QCOMPARE(f->Op, TOperacao::i);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM proSprint")).toInt(), antes);
        // QTRY_COMPARE retries while events run, because focus can move after the message; a null
        // focus widget is compared as an empty name.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        f->close();
    }

    // The list by responsible name and priority, colour slots by responsible,
    // lime rows for none while the colours are on; both colour boxes kept.
    void listaDeProtocolos()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        TresProtocolos(amb);
        // A fourth protocol under responsible 4 with priority 1, to have two responsibles besides
        // the row with none.
        PoeNoSprint(amb, 9004, 901, 4, 1);
        auto *f = abre();
        mostraProtocolos(f);
        // admin is in no row: no responsible filter
        QCOMPARE(f->cmbFiltroResponsavel->currentIndex(), 0);
        // The row with no responsible comes first, then the rows of responsible 4 and responsible
        // 3, each group by priority: 9003 with priority 1 before 9002 with priority 2.
        QCOMPARE(coluna(f->lsvProtocolos, 0), (QStringList{QStringLiteral("90001"), QStringLiteral("90004"),
                                                           QStringLiteral("90003"), QStringLiteral("90002")}));
        QList<int> indices;
        for (int i = 0; i < 4; ++i)
            indices << TfrmCadSprint::Registro(f->lsvProtocolos->topLevelItem(i))->IndiceCor;
        // The row with no responsible has slot -1; responsibles get slots 0, 1 in the order they
        // appear, and the two rows of responsible 3 share slot 1.
        QCOMPARE(indices, (QList<int>{-1, 0, 1, 1}));
        QCOMPARE(f->CorDaLinha(*TfrmCadSprint::Registro(f->lsvProtocolos->topLevelItem(0))), QColor(0, 255, 0));
        QCOMPARE(f->CorDaLinha(*TfrmCadSprint::Registro(f->lsvProtocolos->topLevelItem(1))), QColor(0xDF, 0xF4, 0xFF));
        // Column 5 is 9002's priority 2, and column 7 its progress, still zero.
        QCOMPARE(f->lsvProtocolos->topLevelItem(3)->text(5), QStringLiteral("2"));
        QCOMPARE(f->lsvProtocolos->topLevelItem(3)->text(7), QStringLiteral("0%"));

        // the colour boxes of both pages are kept in Config.ini when the register closes
        f->chbResponsavelCor->setChecked(false);
        f->close();
        const TArquivoIni &ini = *amb.sessao().Ini;
        // Both keys live in the "Cadastro de Sprint" section of Config.ini, with "0" for unchecked
        // and "1" for checked.
        QCOMPARE(ini.valor(QStringLiteral("Cadastro de Sprint"), QStringLiteral("Listar Respo. por Cor")),
                 QStringLiteral("0"));
        QCOMPARE(ini.valor(QStringLiteral("Cadastro de Sprint"), QStringLiteral("Listar Respo. por Cor (aba Atividades)")),
                 QStringLiteral("1"));
        f = abre();
        mostraProtocolos(f);
        QVERIFY(!f->chbResponsavelCor->isChecked());
        QVERIFY(f->chbAtividadeCor->isChecked());
        // Flipping both boxes the other way and reopening checks that each is read back on its
        // own.
        f->chbResponsavelCor->setChecked(true);
        f->chbAtividadeCor->setChecked(false);
        f->close();
        f = abre();
        mostraProtocolos(f);
        QVERIFY(f->chbResponsavelCor->isChecked());
        QVERIFY(!f->chbAtividadeCor->isChecked());
        f->close();
    }

    // The arrows swap with the row just above (below) in the list as shown,
    // sort included, when it has the same responsible; at the ends of the
    // list, and next to another responsible, they say so.
    void setasPelaListaComoMostrada()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        // Responsible 3 holds 9001, 9002, 9003 with priorities 1, 4, 9; responsible 4 holds 9004
        // with priority 2.
        PoeNoSprint(amb, 9001, 901, 3, 1);
        PoeNoSprint(amb, 9002, 901, 3, 4);
        PoeNoSprint(amb, 9003, 901, 3, 9);
        PoeNoSprint(amb, 9004, 901, 4, 2);
        auto *f = abre();
        mostraProtocolos(f);
        // sorted by number descending: 9004, 9003, 9002, 9001
        f->lsvProtocolos->header()->sectionClicked(0);
        f->lsvProtocolos->header()->sectionClicked(0);
        QCOMPARE(f->lsvProtocolos->topLevelItem(0)->text(0), QStringLiteral("90004"));
        QCOMPARE(f->lsvProtocolos->topLevelItem(1)->text(0), QStringLiteral("90003"));
        // 9004 shows above 9003 but has another responsible
        seleciona(f->lsvProtocolos, QStringLiteral("90003"));
        QTest::mouseClick(f->btnAcima, Qt::LeftButton);
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("O item selecionado já é o primeiro deste responsável"));
        QCOMPARE(amb.servicos().mensagens.last().icone, IServicos::Icone::Erro);
        // The refused move left 9003's priority at 9.
        QCOMPARE(prioridade(amb, 9003), 9);
        // the first row of the list
        seleciona(f->lsvProtocolos, QStringLiteral("90004"));
        QTest::mouseClick(f->btnAcima, Qt::LeftButton);
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Este protocolo já é o primeiro lista."));
        // The first-row case is an information message, whereas the other-responsible case above
        // is an error.
        QCOMPARE(amb.servicos().mensagens.last().icone, IServicos::Icone::Informacao);
        QCOMPARE(f->lsvProtocolos->currentItem()->text(0), QStringLiteral("90004"));
        // down from 9003: 9002 is just below in this list
        seleciona(f->lsvProtocolos, QStringLiteral("90003"));
        QTest::mouseClick(f->btnAbaixo, Qt::LeftButton);
        // Moving 9003 down swaps its priority with 9002, the row just below it in the shown order:
        // 9 and 4 become 4 and 9, while 9004 and 9001 keep 2 and 1.
        QCOMPARE(prioridade(amb, 9003), 4);
        QCOMPARE(prioridade(amb, 9002), 9);
        QCOMPARE(prioridade(amb, 9004), 2);
        QCOMPARE(prioridade(amb, 9001), 1);
        // the last row of the list
        const int ultima = f->lsvProtocolos->topLevelItemCount() - 1;
        seleciona(f->lsvProtocolos, f->lsvProtocolos->topLevelItem(ultima)->text(0));
        QTest::mouseClick(f->btnAbaixo, Qt::LeftButton);
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Este protocolo já é o último lista."));
        // With nothing selected the arrow asks for a selection instead of moving anything.
        f->lsvProtocolos->clearSelection();
        QTest::mouseClick(f->btnAbaixo, Qt::LeftButton);
        QCOMPARE(amb.servicos().textos().last(),
                 QStringLiteral("Selecione na lista o protocolo que você deseja alterar a ordem."));
        f->close();
    }

    // Adding through the chooser (a stand-in registered under its name);
    // protocols already in the sprint are named, not added again.
    void adicionaPeloEscolhedor()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        PoeNoSprint(amb, 9001, 901, 3, 1);
        QVariantMap entrada;
        // The chooser dialog is registered by name as a callback that records the input map and
        // returns three protocols for responsible 3 in department 1, with result 1.
        RegistroJanelas::registraDialogo(QStringLiteral("TfrmIncluirProtocoloNoSprint"),
                                         [&entrada](QWidget *, const QVariantMap &e, QVariantMap &s) {
                                             entrada = e;
                                             s[QStringLiteral("idsProtocolo")] = QVariantList{9001, 9005, 9006};
                                             s[QStringLiteral("idUsuarioResponsavel")] = 3;
                                             s[QStringLiteral("idDepartamento")] = 1;
                                             return 1;
                                         });
        auto *f = abre();
        mostraProtocolos(f);
        QTest::mouseClick(f->btnAdicionarProtocolo, Qt::LeftButton);
        // The window passes the current sprint id to the chooser.
        QCOMPARE(entrada.value(QStringLiteral("idSprint")).toInt(), 901);
        // 9001 was already in the sprint, so only 9005 and 9006 are added: three rows in all.
        QCOMPARE(f->lsvProtocolos->topLevelItemCount(), 3);
        // 9006, the second one added, ends with priority 3, after 9001's existing priority 1.
        QCOMPARE(prioridade(amb, 9006), 3);
        QCOMPARE(amb.servicos().textos().last(),
                 QStringLiteral("Já estão neste sprint e não foram incluídos de novo: 90001."));
        f->close();
    }

    // Remove asks, then takes the activities and the row; the Delete key
    // checks the operation code first.
    void remove()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        // PoeNoSprint returns the protocol-sprint id, which the activity and the final count refer
        // to.
        const int ps = PoeNoSprint(amb, 9001, 901, 3, 1);
        PoeAtividade(amb, ps, QStringLiteral("uma"), 1, false, 1);
        auto *f = abre();
        mostraProtocolos(f);
        seleciona(f->lsvProtocolos, QStringLiteral("90001"));
        // Queued answers are consumed by the confirmation question in order; No here leaves the
        // row in place.
        amb.servicos().respostas.enqueue(IServicos::mrNo);
        QTest::mouseClick(f->btnRemoverProtocolo, Qt::LeftButton);
        QCOMPARE(f->lsvProtocolos->topLevelItemCount(), 1);
        // Without this permission the Delete key refuses with its own message and asks nothing.
        amb.sessao().Permissoes.removeAll(QStringLiteral("105012105"));
        seleciona(f->lsvProtocolos, QStringLiteral("90001"));
        QTest::keyClick(f->lsvProtocolos, Qt::Key_Delete);
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Sem permissão para remover protocolos do sprint."));
        amb.sessao().Permissoes << QStringLiteral("105012105");
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        QTest::keyClick(f->lsvProtocolos, Qt::Key_Delete);
        // The last captured text is the question itself: after Yes the removal ends without
        // another message.
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Deseja realmente remover este protocolo deste sprint?"));
        QCOMPARE(f->lsvProtocolos->topLevelItemCount(), 0);
        // The activities of the removed protocol are deleted along with its row.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM proAtividade WHERE idProtocoloSprint = %1").arg(ps)).toInt(), 0);
        // With the list now empty, Alterar asks for a selection.
        QTest::mouseClick(f->btnAlterarProtocolo, Qt::LeftButton);
        QCOMPARE(amb.servicos().textos().last(), QStringLiteral("Selecione na lista o protocolo que deseja alterar."));
        f->close();
    }

    // Alter through the editor: what OK returns is stored, with the status
    // change and its history line.
    void alteraPeloEditor()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        // Production status starts at 3, so choosing 4 in the editor is a status change that must
        // leave one history row.
        amb.sql(QStringLiteral("UPDATE proProtocolo SET idStatusProducao = 3, idStatusSolicitacao = 2 WHERE idProtocolo = 9001"));
        PoeNoSprint(amb, 9001, 901, 3, 1);
        auto *f = abre();
        mostraProtocolos(f);
        seleciona(f->lsvProtocolos, QStringLiteral("90001"));
        // The callback runs when the modal editor opens, fills it and presses OK; a failing
        // QVERIFY inside it returns from the callback only.
        AoAbrirModal([](QWidget *w) {
            auto *ed = qobject_cast<TfrmEditarProtocoloNoSprint *>(w);
            QVERIFY(ed);
            QCOMPARE(ed->idProtocolo, 9001);
            // The editor opens with the row's responsible, 3, already chosen.
            QCOMPARE(ed->cmbResponsavel->currentData().toInt(), 3);
            ed->edtNrProgresso->setValue(45);
            // Day/month/year text, stored as 2026-12-31 with time.
            ed->edtDtEntrega->setText(QStringLiteral("31/12/2026"));
            ed->cmbStatusProducao->setCurrentIndex(ed->cmbStatusProducao->findData(4));
            QTest::mouseClick(ed->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(f->btnAlterarProtocolo, Qt::LeftButton);
        QCOMPARE(amb.valor(QStringLiteral("SELECT nrProgresso || '|' || dtEntrega FROM proProtocoloSprint "
                                          "WHERE idProtocolo = 9001")).toString(),
                 QStringLiteral("45|2026-12-31 00:00:00.000"));
        QCOMPARE(amb.valor(QStringLiteral("SELECT idStatusProducao FROM proProtocolo WHERE idProtocolo = 9001")).toInt(), 4);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM proHistorico WHERE idProtocolo = 9001")).toInt(), 1);
        // The list is refreshed in place, and the same row stays current with the new progress.
        QCOMPARE(f->lsvProtocolos->currentItem()->text(7), QStringLiteral("45%"));
        f->close();
    }
    // The Atividades page inside the register: the activities of the sprint
    // shown and of no other.
    void paginaDeAtividades()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        FixtureSprint(amb);
        const int paulo = PoeNoSprint(amb, 9001, 901, 3, 1);
        const int ana = PoeNoSprint(amb, 9002, 901, 4, 1);
        // A protocol of sprint 902 with one activity that must not appear on this page.
        const int outroSprint = PoeNoSprint(amb, 9003, 902, 3, 1);
        PoeAtividade(amb, paulo, QStringLiteral("Levantar requisitos"), 1, false, 1);
        PoeAtividade(amb, paulo, QStringLiteral("Codificar"), 2, true, 2);
        PoeAtividade(amb, ana, QStringLiteral("Testar"), 1, false, 1);
        PoeAtividade(amb, outroSprint, QStringLiteral("De outro sprint"), 1, false, 1);
        // The order of the two responsibles depends on their names in the fixture, so the expected
        // list is built from whether person 4 sorts before person 3.
        const QString nomes = amb.valor(QStringLiteral("SELECT GROUP_CONCAT(nmPessoa, '|') FROM (SELECT nmPessoa FROM "
                                                       "tbgPessoa WHERE idPessoa IN (3, 4) ORDER BY nmPessoa)"))
                                  .toString();
        const bool anaAntes = nomes.startsWith(amb.valor(QStringLiteral("SELECT nmPessoa FROM tbgPessoa WHERE idPessoa = 4"))
                                                   .toString());
        auto *f = abre();
        mostraProtocolos(f);
        f->pgcDados->setCurrentWidget(f->tbsAtividades);
        // The page follows the sprint shown in the register.
        QCOMPARE(f->pagAtividades->idSprint(), 901);
        const QStringList doPaulo{QStringLiteral("Levantar requisitos"), QStringLiteral("Codificar")};
        const QStringList daAna{QStringLiteral("Testar")};
        // Within a responsible the activities keep the order given when they were added, "Levantar
        // requisitos" before "Codificar".
        QCOMPARE(coluna(f->pagAtividades->lsvAtividades, 2), anaAntes ? daAna + doPaulo : doPaulo + daAna);
        // Only "Codificar" was added with the true flag, so column 3 shows "Sim" once.
        QCOMPARE(coluna(f->pagAtividades->lsvAtividades, 3).count(QStringLiteral("Sim")), 1);
        f->close();
    }

    // "Enviar p/ Excel": the list as shown (sorted by a header click) in a
    // spreadsheet of the export folder, opened afterwards: title, header,
    // column widths of the screen divided by 5, and each row's fill: the
    // responsible colour (lime without one) with the colours on, grey and
    // white in turn with them off. An empty list gives title and header only.
    void enviaParaExcel()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        TresProtocolos(amb);
        QTemporaryDir pasta;
        // Exports go to a temporary folder that is removed when the slot ends.
        amb.sessao().Ini->defineValor(QStringLiteral("Exportacao"), QStringLiteral("Pasta"), pasta.path());
        auto *f = abre();
        mostraProtocolos(f);
        // Before any click the row with no responsible is first, then 9003 and 9002 by priority.
        QCOMPARE(coluna(f->lsvProtocolos, 0), (QStringList{QStringLiteral("90001"), QStringLiteral("90003"),
                                                           QStringLiteral("90002")}));
        f->lsvProtocolos->header()->sectionClicked(3); // Título, ascending
        QCOMPARE(coluna(f->lsvProtocolos, 0), (QStringList{QStringLiteral("90001"), QStringLiteral("90002"),
                                                           QStringLiteral("90003")}));
        // QColor::name() gives "#rrggbb"; dropping the '#', uppercasing and prefixing the FF alpha
        // gives the ARGB form the spreadsheet stores.
        auto argb = [](const QColor &c) { return QStringLiteral("FF") + c.name().mid(1).toUpper(); };

        // the busy overlay is up while the file is written, and gone afterwards
        QString aviso;
        // A zero-delay timer fires only when events are processed during the export, so it can
        // read the overlay text while the overlay is up.
        QTimer::singleShot(0, [&amb, &aviso] {
            if (amb.sessao().LCarregando)
                aviso = amb.sessao().LCarregando->lblMensagem->text();
        });
        f->btnEnviarParaExcel->click();
        QCOMPARE(aviso, QStringLiteral("Gerando planilha... Aguarde."));
        QVERIFY(!amb.sessao().LCarregando);
        // One opened address means the finished file was handed over to be opened exactly once.
        QCOMPARE(amb.servicos().enderecos.size(), 1);
        const QString arquivo = QUrl(amb.servicos().enderecos.last()).toLocalFile();
        QCOMPARE(QFileInfo(arquivo).absolutePath(), QDir(pasta.path()).absolutePath());
        QCOMPARE(QFileInfo(arquivo).fileName(), QStringLiteral("Protocolos do sprint - Sprint de teste.xlsx"));
        {
            const TPlanilhaLida p(arquivo);
            QCOMPARE(p.nomeAba, QStringLiteral("Protocolos do sprint"));
            QCOMPARE(p.paginacao, QStringLiteral("9"));
            QCOMPARE(p.valores.value("A1"), QStringLiteral("Protocolos do sprint"));
            QVERIFY(p.estilo("A1").negrito);
            QCOMPARE(p.estilo("A1").tamanho, 14.0);
            QCOMPARE(p.estilo("A1").corFonte, QStringLiteral("FF000080"));
            QCOMPARE(p.estilo("A1").fonte, QStringLiteral("Tahoma"));
            // Title in row 1, row 2 left empty, header in row 3, data from row 4.
            QVERIFY(!p.tem("A2"));
            const int colunas = f->lsvProtocolos->columnCount();
            QCOMPARE(colunas, 15);
            for (int c = 0; c < colunas; ++c) {
                // Column letters from 'A' work only up to 26 columns; the 15 here run from A to O.
                const QString celula = QChar(u'A' + c) + QStringLiteral("3");
                QCOMPARE(p.valores.value(celula), f->lsvProtocolos->headerItem()->text(c));
                QVERIFY(p.estilo(celula).negrito);
                QCOMPARE(p.estilo(celula).tamanho, 9.0);
                QCOMPARE(p.estilo(celula).fundo, QStringLiteral("FFCEE7FF"));
                // the file keeps the spreadsheet program's padding after the width
                QCOMPARE(int(p.larguras.value(c + 1)), f->lsvProtocolos->columnWidth(c) / 5);
            }
            // Widths are 1-based, so entry 12 is screen column 11.
            QCOMPARE(int(p.larguras.value(12)), 80); // "Observações", 400 on screen
            for (int k = 0; k < 3; ++k) {
                const QTreeWidgetItem *item = f->lsvProtocolos->topLevelItem(k);
                for (int c = 0; c < colunas; ++c) {
                    const QString celula = QChar(u'A' + c) + QString::number(4 + k);
                    QCOMPARE(p.valores.value(celula), item->text(c));
                    QCOMPARE(p.estilo(celula).tamanho, 9.0);
                    QVERIFY(!p.estilo(celula).negrito);
                    QCOMPARE(p.estilo(celula).fundo, argb(f->CorDaLinha(*TfrmCadSprint::Registro(item))));
                }
            }
            // The first row after the Título sort is 9001, which has no responsible, so it gets
            // the lime fill.
            QCOMPARE(p.estilo("A4").fundo, QStringLiteral("FF00FF00"));
            // Three data rows, 4 to 6, and nothing after them.
            QVERIFY(!p.tem("A7"));
        }

        // colours off: grey first, then white; the earlier file is not overwritten
        f->chbResponsavelCor->setChecked(false);
        QTest::mouseClick(f->btnEnviarParaExcel, Qt::LeftButton);
        QCOMPARE(amb.servicos().enderecos.size(), 2);
        const QString segundo = QUrl(amb.servicos().enderecos.last()).toLocalFile();
        QVERIFY(segundo != arquivo);
        {
            const TPlanilhaLida p(segundo);
            // With colours off the fill alternates from row 4, and O4 shows the whole row is
            // filled, not just its first cell.
            QCOMPARE(p.estilo("A4").fundo, QStringLiteral("FFD7DADB"));
            QCOMPARE(p.estilo("O4").fundo, QStringLiteral("FFD7DADB"));
            QCOMPARE(p.estilo("A5").fundo, QStringLiteral("FFFFFFFF"));
            QCOMPARE(p.estilo("A6").fundo, QStringLiteral("FFD7DADB"));
        }

        // an empty list (a responsible with no protocol chosen)
        amb.sql(QStringLiteral("DELETE FROM proProtocoloSprint WHERE idSprint = 901"));
        // Rebuilds the list from the database after the rows were deleted behind the window's
        // back.
        f->MontaProtocolos();
        QCOMPARE(f->lsvProtocolos->topLevelItemCount(), 0);
        // Called directly with the folder; the opened-address count stays at 2, so this call opens
        // nothing, and its returned path is read back.
        const TPlanilhaLida vazia(ExportaSprint::Exporta(*f, pasta.path(), false));
        QCOMPARE(amb.servicos().enderecos.size(), 2);
        QCOMPARE(vazia.valores.value("A1"), QStringLiteral("Protocolos do sprint"));
        // Even with no rows, the header reaches the last column, O.
        QCOMPARE(vazia.valores.value("O3"), QStringLiteral("Usuário que inseriu o protocolo no Sprint"));
        QVERIFY(!vazia.tem("A4"));
        f->close();
    }
    // Both pages open their filters on the user's current department and, when
    // he is responsible for a protocol of the sprint, on himself; otherwise on
    // every responsible.
    void filtrosDoUsuario_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("responsavel");
        QTest::newRow("responsável por um protocolo") << QStringLiteral("paulo") << true;
        QTest::newRow("sem protocolo no sprint") << QStringLiteral("maria") << false;
    }
    void filtrosDoUsuario()
    {
        QFETCH(QString, login);
        QFETCH(bool, responsavel);
        TAmbienteTeste amb;
        amb.logaComo(login);
        TresProtocolos(amb);
        const int eu = amb.sessao().idUsuario;
        // The user's department comes from the current career row, the one with no end date, of
        // the employee linked to the user.
        const int departamento = amb.valor(QStringLiteral("SELECT C.idUnidadeFilial FROM dbFolha.vwCarreira C "
                                                          "JOIN segUsuario U ON U.idFuncionarioKadro = C.idFuncionario "
                                                          "WHERE C.dtFim IS NULL AND U.idPessoa = :id"),
                                           {{QStringLiteral("id"), eu}})
                                     .toInt();
        // A department must exist, or comparing the filters to it would prove nothing.
        QVERIFY(departamento > 0);
        auto *f = abre();
        mostraProtocolos(f);
        // Showing the Atividades page so its filters are set up before they are read.
        f->pgcDados->setCurrentWidget(f->tbsAtividades);
        const QList<QPair<QComboBox *, QComboBox *>> paginas{
            {f->cmbFiltroDepartamento, f->cmbFiltroResponsavel},
            {f->pagAtividades->cmbFiltroDepartamento_AbaAtividade, f->pagAtividades->cmbFiltroResponsavel_AbaAtividade}};
        for (const auto &[dep, resp] : paginas) {
            QCOMPARE(dep->currentData().toInt(), departamento);
            // 0 in the responsible filter stands for every responsible.
            QCOMPARE(resp->currentData().toInt(), responsavel ? eu : 0);
        }
        f->close();
    }
};

// QTEST_MAIN provides the application object the widgets need; the moc include is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstCadSprint)
#include "tst_cadsprint.moc"

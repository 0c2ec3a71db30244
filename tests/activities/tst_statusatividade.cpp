/*
 * Drives the status-of-activity register window through its real widgets and checks the results on
 * screen and in the database. Each test slot builds a TAmbienteTeste that supplies the database,
 * the session and a recorder of shown messages. The slot opens the form, triggers toolbar actions,
 * types keys and clicks, then checks the mode Op, the current tab, which buttons are enabled, the
 * grid rows and the table contents. Yes/no questions take their answers from the recorder's queued
 * respostas, and its aoMostrar hook runs while a message is on screen. Each data-driven slot takes
 * its rows from the _data function of the same name.
 */
#include "ambiente.h"
#include "ui/permissoes.h"
#include "../app/cenario_principal.h"

#include "activities/statusatividade.h"
#include "data/consulta.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// The register as the menu opens it.
TfrmCadStatusAtividade *abre()
{
    // The form has no parent and is heap-allocated, so WA_DeleteOnClose makes closing it (Esc, for
    // instance) delete it. The returned raw pointer dangles after that, which is why escAoIncluir
    // watches it through a QPointer.
    auto *f = new TfrmCadStatusAtividade;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

// Reads the display text of column c for every model row, in grid order, so a whole column can be
// compared at once. With no rows it returns an empty list.
QStringList coluna(const TGradeDados *g, int c)
{
    QStringList l;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        l << g->model()->index(r, c).data().toString();
    return l;
}

// Counts rows straight from the table rather than from the grid, so a test can tell whether an
// insert or delete reached the database whatever the grid shows.
int contaStatus(TAmbienteTeste &amb)
{
    return amb.valor(QStringLiteral("SELECT COUNT(*) FROM vltStatusAtividade")).toInt();
}

// Searches the way a user does: fills the search edit, then clicks the search button. An empty
// text raises a message instead of a query.
void localiza(TfrmCadStatusAtividade *f, const QString &texto)
{
    f->EdtTextoLocaliza->setText(texto);
    QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
}

} // namespace

// Each private slot is one test case. A slot with a _data partner runs once per row added there.
class TstStatusAtividade : public QObject {
    Q_OBJECT
private slots:
    void registradoParaOMenu()
    {
        // Each slot builds its own environment, so database changes do not carry over between
        // tests.
        TAmbienteTeste amb;
        QVERIFY(RegistroJanelas::existe(QStringLiteral("TfrmCadStatusAtividade")));
        QMdiArea area;
        // With the session pointing at this MDI area, RegistroJanelas::abre opens the form as a
        // subwindow of it, so the subwindow count shows how many forms are open.
        amb.sessao().AreaMdi = &area;
        QVERIFY(RegistroJanelas::abre(QStringLiteral("TfrmCadStatusAtividade")));
        QCOMPARE(area.subWindowList().size(), 1);
        auto *f = qobject_cast<TfrmCadStatusAtividade *>(area.subWindowList().first()->widget());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Cadastro de Status da Atividade"));
        // a second call brings the open one forward, even minimised, with
        // the record being typed still there
        f->tbtInclui->trigger();
        f->edtNmStatusAtividade->setText(QStringLiteral("em digitação"));
        area.subWindowList().first()->showMinimized();
        QVERIFY(RegistroJanelas::abre(QStringLiteral("TfrmCadStatusAtividade")));
        QCOMPARE(area.subWindowList().size(), 1);
        QVERIFY(!area.subWindowList().first()->isMinimized());
        QCOMPARE(f->Op, TOperacao::i);
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QCOMPARE(f->edtNmStatusAtividade->text(), QStringLiteral("em digitação"));
        // Esc closes the register and its frame window
        QTest::keyClick(f->EdtTextoLocaliza, Qt::Key_Escape);
        QTRY_COMPARE(area.subWindowList().size(), 0);
        // the frame's own close button closes it too
        QVERIFY(RegistroJanelas::abre(QStringLiteral("TfrmCadStatusAtividade")));
        QCOMPARE(area.subWindowList().size(), 1);
        // The QPointer becomes null once the inner form is destroyed, which shows that closing the
        // frame also deletes the register.
        QPointer<QWidget> dentro = area.subWindowList().first()->widget();
        area.subWindowList().first()->close();
        QTRY_VERIFY(!dentro);
        QCOMPARE(area.subWindowList().size(), 0);
        // None of the open, close or reopen steps may show a message.
        QVERIFY(amb.servicos().mensagens.isEmpty());
    }

    void abertoPeloMenuDaJanelaPrincipal_data()
    {
        // login picks the user that the main window logs in as; liberado is whether that user
        // should get the menu item enabled.
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("liberado");
        QTest::newRow("granted 114000006") << "ana.souza" << true;
        QTest::newRow("not granted") << "bruno.lima" << false;
    }
    void abertoPeloMenuDaJanelaPrincipal()
    {
        QFETCH(QString, login);
        QFETCH(bool, liberado);
        TCenarioPrincipal c;
        // 114000006 (key 6 of the schema's operations) for the group of ana.souza.
        c.amb.sql(QStringLiteral("INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (1, 6);"));
        // The scenario logs in as this user when the main window is built, so the menu state
        // follows that user's group grants.
        c.proximoLogin = login;
        TfrmPrincipal w(SemArgumentos());
        w.show();
        // Achar finds the menu action by object name, and OperacaoDe reads the operation code
        // attached to it. That code is the permission the grant above refers to.
        auto *item = Achar(&w, QStringLiteral("StatusdeAtividade1"));
        QVERIFY(item);
        QCOMPARE(OperacaoDe(item), 114000006);
        QCOMPARE(item->isEnabled(), liberado);
        // For the user without the grant, the disabled item is the whole check.
        if (!liberado)
            return;
        item->trigger();
        // The main window sets the session's MDI area, and triggering the item opens the register
        // inside it.
        QMdiArea *area = c.sessao().AreaMdi;
        QVERIFY(area);
        QCOMPARE(area->subWindowList().size(), 1);
        auto *f = qobject_cast<TfrmCadStatusAtividade *>(area->subWindowList().first()->widget());
        QVERIFY(f);
        QCOMPARE(f->dbg->linhas(), 1); // the fixed concluded status
        QCOMPARE(f->dbg->valor(QStringLiteral("idStatusAtividade")).toInt(), 10);
        QVERIFY(f->tbtInclui->isEnabled()); // no codes on this register's toolbar
    }

    void lista()
    {
        TAmbienteTeste amb;
        // A row with both flags set sorts first as "Ambos", which lets the list check below see
        // SIM in both columns on row 0.
        amb.sql(QStringLiteral("INSERT INTO vltStatusAtividade VALUES (20, 'Ambos', 1, 1);"));
        auto *f = abre();
        QCOMPARE(f->PGC->currentWidget(), f->tbsLista);
        // The search-by combo offers a single field, the status name.
        QCOMPARE(f->cmbLocalizaPor->count(), 1);
        QCOMPARE(f->cmbLocalizaPor->currentText(), QStringLiteral("Status"));
        // The result count stays empty until a search runs.
        QVERIFY(f->lblQtdResultado->text().isEmpty());
        // The lower panel holds the OK button and only shows in selector mode (see seletor).
        QVERIFY(!f->pnlBaixo->isVisible());
        QCOMPARE(f->Op, TOperacao::b);
        // three display columns with their widths; data columns hidden
        QCOMPARE(f->dbg->model()->columnCount(), 3);
        const QStringList titulos{QStringLiteral("Status"), QStringLiteral("Atividade Início"),
                                  QStringLiteral("Atividade Fim")};
        for (int c = 0; c < 3; ++c)
            QCOMPARE(f->dbg->model()->headerData(c, Qt::Horizontal).toString(), titulos.at(c));
        QCOMPARE(f->dbg->columnWidth(0), 220);
        QCOMPARE(f->dbg->columnWidth(1), 100);
        QCOMPARE(f->dbg->columnWidth(2), 100);
        // ordered by name; both flags SIM, none NÃO
        QCOMPARE(coluna(f->dbg, 0),
                 QStringList({QStringLiteral("Ambos"), QStringLiteral("Atrasada"), QStringLiteral("Cancelada"),
                              QStringLiteral("Concluída"), QStringLiteral("Em Andamento"), QStringLiteral("Não Iniciada"),
                              QStringLiteral("Paralisada")}));
        QCOMPARE(coluna(f->dbg, 1).first(), QStringLiteral("SIM"));
        QCOMPARE(coluna(f->dbg, 2).first(), QStringLiteral("SIM"));
        // Row 1 is "Atrasada", whose two flags are both 0, so it shows NÃO in both columns.
        QCOMPARE(coluna(f->dbg, 1).at(1), QStringLiteral("NÃO"));
        QCOMPARE(coluna(f->dbg, 2).at(1), QStringLiteral("NÃO"));
        // the data tab shows the current row read-only
        f->dbg->selecionaLinha(3);
        QTest::keyClick(f->dbg, Qt::Key_Return);
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        // Opening a row from the list shows it for reading only; editing needs the change action.
        QVERIFY(!f->tbsDados->isEnabled());
        QCOMPARE(f->edtNmStatusAtividade->text(), QStringLiteral("Concluída"));
        QVERIFY(!f->chbFlAtividadeInicio->isChecked());
        QVERIFY(f->chbFlAtividadeFim->isChecked());
        QCOMPARE(f->ChaveID, 10);
    }

    void localizaTodasAsOcorrencias()
    {
        // With demo off the table starts without the demo statuses, so the counts below come from
        // this script.
        TAmbienteTeste amb({.demo = false});
        QString script;
        // Builds names "Fase 001" to "Fase 150", zero-padded to three digits by arg(i, 3, 10,
        // '0'); i = 7 gives "Fase 007".
        for (int i = 1; i <= 150; ++i)
            script += QStringLiteral("INSERT INTO vltStatusAtividade (nmStatusAtividade) VALUES ('Fase %1');\n")
                          .arg(i, 3, 10, QLatin1Char('0'));
        // Each extra row is a decoy. If "50%" were a LIKE pattern it would also match "500 feito",
        // "a_b" would match "axb", and "[x]" as a bracket class would match "x marcado". O''Brien
        // is the SQL escape for a single quote in the name.
        script += QStringLiteral("INSERT INTO vltStatusAtividade (nmStatusAtividade) VALUES ('50% feito');"
                                 "INSERT INTO vltStatusAtividade (nmStatusAtividade) VALUES ('500 feito');"
                                 "INSERT INTO vltStatusAtividade (nmStatusAtividade) VALUES ('a_b');"
                                 "INSERT INTO vltStatusAtividade (nmStatusAtividade) VALUES ('axb');"
                                 "INSERT INTO vltStatusAtividade (nmStatusAtividade) VALUES ('[x] marcado');"
                                 "INSERT INTO vltStatusAtividade (nmStatusAtividade) VALUES ('x marcado');"
                                 "INSERT INTO vltStatusAtividade (nmStatusAtividade) VALUES ('O''Brien');");
        amb.sql(script);
        auto *f = abre();
        // Plain browsing caps the grid at 100 rows, while a search below returns every match.
        QCOMPARE(f->dbg->linhas(), 100); // browsing lists the first 100
        // Lowercase "fase" still finds all 150 "Fase" rows, so the search ignores case.
        localiza(f, QStringLiteral("fase"));
        QCOMPARE(f->dbg->linhas(), 150);
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 150"));
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(f->dbg->model()->columnCount(), 3);

        // typed wildcards and quotes are plain text
        const struct {
            const char *texto;
            QStringList achados;
        } casos[] = {
            {"50%", {QStringLiteral("50% feito")}},
            {"a_b", {QStringLiteral("a_b")}},
            {"[x]", {QStringLiteral("[x] marcado")}},
            {"'Bri", {QStringLiteral("O'Brien")}},
        };
        // Each case must return exactly its one row, which shows the typed characters were matched
        // literally.
        for (const auto &c : casos) {
            localiza(f, QString::fromUtf8(c.texto));
            QCOMPARE(coluna(f->dbg, 0), c.achados);
            QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 1"));
        }

        // empty text: a message and no query
        amb.servicos().limpa();
        localiza(f, QString());
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Informe o que se desejar Pesquisar.")});
        QCOMPARE(amb.servicos().mensagens.first().icone, IServicos::Icone::Informacao);
        // The grid keeps the single row from the last "'Bri" search, which shows the empty search
        // ran no query.
        QCOMPARE(f->dbg->linhas(), 1);
    }

    void inclui()
    {
        TAmbienteTeste amb;
        auto *f = abre();
        // Taken before the insert so the row count can be checked to grow by exactly one.
        const int antes = contaStatus(amb);
        QVERIFY(f->tbtInclui->isEnabled());
        f->tbtInclui->trigger();
        QCOMPARE(f->Op, TOperacao::i);
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QVERIFY(f->tbsDados->isEnabled());
        QVERIFY(f->edtNmStatusAtividade->text().isEmpty());
        // Insert mode puts the focus on the name field, ready for typing.
        QCOMPARE(f->focusWidget(), f->edtNmStatusAtividade);
        QVERIFY(f->tbtGrava->isEnabled() && f->tbtCancela->isEnabled());
        // While editing, only save and cancel are available.
        QVERIFY(!f->tbtInclui->isEnabled() && !f->tbtAltera->isEnabled() && !f->tbtExclui->isEnabled());

        QTest::keyClicks(f->edtNmStatusAtividade, QStringLiteral("Em Revis"));
        // The accented ending is inserted directly instead of being typed as key events.
        f->edtNmStatusAtividade->insert(QStringLiteral("ão"));
        // Space toggles only the start flag, so the saved row must have flAtividadeInicio 1 and
        // flAtividadeFim 0.
        QTest::keyClick(f->chbFlAtividadeInicio, Qt::Key_Space);
        f->tbtGrava->trigger();

        QVERIFY(amb.servicos().mensagens.isEmpty());
        QCOMPARE(contaStatus(amb), antes + 1);
        // The new key is found by the exact name and flag values, which also checks that all three
        // fields were stored.
        const int novo = amb.valor(QStringLiteral("SELECT idStatusAtividade FROM vltStatusAtividade "
                                                  "WHERE nmStatusAtividade = 'Em Revisão' AND flAtividadeInicio = 1 "
                                                  "AND flAtividadeFim = 0")).toInt();
        QVERIFY(novo > 0);
        QCOMPARE(f->ChaveID, novo);
        // After saving, the grid lists only the saved record, and the form returns to browse mode.
        QCOMPARE(coluna(f->dbg, 0), QStringList{QStringLiteral("Em Revisão")});
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 1"));
        QCOMPARE(f->Op, TOperacao::b);
        QVERIFY(!f->tbsDados->isEnabled());
        QVERIFY(f->tbtInclui->isEnabled() && !f->tbtGrava->isEnabled());

        // a second insert in the same window gets a key of its own
        f->tbtInclui->trigger();
        // A new insert starts from empty fields and does not reuse the previous record's values.
        QVERIFY(f->edtNmStatusAtividade->text().isEmpty());
        QVERIFY(!f->chbFlAtividadeInicio->isChecked());
        QTest::keyClicks(f->edtNmStatusAtividade, QStringLiteral("Outro"));
        f->tbtGrava->trigger();
        QVERIFY(amb.servicos().mensagens.isEmpty());
        // The second record gets a key larger than the first.
        QVERIFY(f->ChaveID > novo);
        QCOMPARE(coluna(f->dbg, 0), QStringList{QStringLiteral("Outro")});
    }

    void altera()
    {
        TAmbienteTeste amb;
        auto *f = abre();
        // This search leaves exactly one row, "Atrasada", whose key is 3.
        localiza(f, QStringLiteral("Atrasada"));
        f->tbtAltera->trigger();
        QCOMPARE(f->Op, TOperacao::u);
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QVERIFY(f->tbsDados->isEnabled());
        QCOMPARE(f->edtNmStatusAtividade->text(), QStringLiteral("Atrasada"));
        // The whole name is selected when editing starts, so the typed text replaces it: the
        // result is "Em Atraso", not "AtrasadaEm Atraso".
        QCOMPARE(f->edtNmStatusAtividade->selectedText(), QStringLiteral("Atrasada"));
        QCOMPARE(f->ChaveID, 3);
        QTest::keyClicks(f->edtNmStatusAtividade, QStringLiteral("Em Atraso"));
        f->chbFlAtividadeFim->setChecked(true);
        f->tbtGrava->trigger();
        QVERIFY(amb.servicos().mensagens.isEmpty());
        // Concatenating the name and both flags checks all of them in one value. "Em Atraso/01"
        // means start 0 and end 1.
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmStatusAtividade || '/' || flAtividadeInicio || flAtividadeFim "
                                          "FROM vltStatusAtividade WHERE idStatusAtividade = 3")).toString(),
                 QStringLiteral("Em Atraso/01"));
        QCOMPARE(coluna(f->dbg, 0), QStringList{QStringLiteral("Em Atraso")});
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 1"));
        QCOMPARE(f->Op, TOperacao::b);
    }

    void excluiComPergunta()
    {
        TAmbienteTeste amb;
        auto *f = abre();
        localiza(f, QStringLiteral("Paralisada"));
        // Counted after the search, while the "Paralisada" row still exists.
        const int antes = contaStatus(amb);

        // No: nothing deleted, back to the list
        amb.servicos().respostas.enqueue(IServicos::mrNo);
        bool desabilitadosNaPergunta = false;
        // Runs while the question is on screen and records whether the form is then in delete
        // mode, with every action disabled and the record shown read-only on the data tab.
        amb.servicos().aoMostrar = [&](const TServicosTeste::Mensagem &) {
            desabilitadosNaPergunta = f->Op == TOperacao::d && !f->tbtInclui->isEnabled()
                && !f->tbtAltera->isEnabled() && !f->tbtExclui->isEnabled() && !f->tbtGrava->isEnabled()
                && f->PGC->currentWidget() == f->tbsDados && !f->tbsDados->isEnabled()
                && f->edtNmStatusAtividade->text() == QStringLiteral("Paralisada");
        };
        f->tbtExclui->trigger();
        QVERIFY(desabilitadosNaPergunta);
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Deseja realmente excluir este cadastro?")});
        // simNao marks the message as a yes/no question, not a plain notice.
        QVERIFY(amb.servicos().mensagens.first().simNao);
        QCOMPARE(contaStatus(amb), antes);
        QCOMPARE(f->PGC->currentWidget(), f->tbsLista);
        QCOMPARE(f->Op, TOperacao::b);
        QVERIFY(f->tbtExclui->isEnabled());

        // Yes: deleted, the list is empty
        amb.servicos().aoMostrar = nullptr;
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        QCOMPARE(contaStatus(amb), antes - 1);
        // The search had listed only the deleted row, so the grid is left empty with a count of 0.
        QCOMPARE(f->dbg->linhas(), 0);
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 0"));
        QCOMPARE(f->PGC->currentWidget(), f->tbsLista);
        QVERIFY(!f->tbsDados->isEnabled());

        // with nothing listed, change and delete have no record to act on
        amb.servicos().limpa();
        // With no current row, neither delete nor change shows a message or leaves browse mode.
        f->tbtExclui->trigger();
        f->tbtAltera->trigger();
        QVERIFY(amb.servicos().mensagens.isEmpty());
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(contaStatus(amb), antes - 1);
    }

    void gravacaoRecusada_data()
    {
        // The operacao codes are "i" for insert, "u" for a change whose row vanishes, "u-vazio"
        // for a change to an empty name, and "d" for a delete whose row vanishes.
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("insert without a name")
            << "i" << "Tentativa de Inserir falhou!\n\nUm valor informado não é aceito em status de atividade.";
        // Deleted by someone else meanwhile: said so, nothing written.
        QTest::newRow("update of a status deleted meanwhile")
            << "u" << "Este registro foi excluído por outro usuário. Nada foi gravado.";
        QTest::newRow("update to an empty name")
            << "u-vazio" << "Tentativa de Alterar falhou!\n\nUm valor informado não é aceito em status de atividade.";
        QTest::newRow("delete of a status deleted meanwhile") << "d" << "Este registro foi excluído por outro usuário.";
    }
    void gravacaoRecusada()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, mensagem);
        TAmbienteTeste amb;
        auto *f = abre();
        // The search leaves only "Paralisada", key 4, as the current row.
        localiza(f, QStringLiteral("Paralisada"));
        const int antes = contaStatus(amb);
        if (operacao == u"i") {
            f->tbtInclui->trigger();
            // A name made only of spaces is refused like an empty one.
            QTest::keyClicks(f->edtNmStatusAtividade, QStringLiteral("   "));
            f->tbtGrava->trigger();
        } else if (operacao.startsWith(u'u')) {
            f->tbtAltera->trigger();
            if (operacao == u"u")
                amb.sql(QStringLiteral("DELETE FROM vltStatusAtividade WHERE idStatusAtividade = 4"));
            else
                f->edtNmStatusAtividade->clear();
            f->tbtGrava->trigger();
        } else {
            // The row is removed before the delete is confirmed, so the confirmed delete finds
            // nothing.
            amb.sql(QStringLiteral("DELETE FROM vltStatusAtividade WHERE idStatusAtividade = 4"));
            amb.servicos().respostas.enqueue(IServicos::mrYes);
            f->tbtExclui->trigger();
        }
        QCOMPARE(amb.servicos().ultimaMensagem(), mensagem);
        QCOMPARE(amb.servicos().mensagens.last().icone, IServicos::Icone::Erro);
        // A failed delete goes back to the list in browse mode; the other failures keep the record
        // open for editing.
        if (operacao == u"d") {
            QCOMPARE(f->Op, TOperacao::b);
            QCOMPARE(f->PGC->currentWidget(), f->tbsLista);
            return;
        }
        // the record being edited stays, to be corrected or cancelled
        QCOMPARE(f->Op, operacao == u"i" ? TOperacao::i : TOperacao::u);
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QVERIFY(f->tbsDados->isEnabled());
        QVERIFY(f->tbtGrava->isEnabled());
        // The grid still shows the row as it was listed, even in the "u" case where the row no
        // longer exists.
        QCOMPARE(coluna(f->dbg, 0), QStringList{QStringLiteral("Paralisada")});
        // Only "u-vazio" checks the count: in "u" the test's own delete already lowered it below
        // antes.
        if (operacao == u"u-vazio")
            QCOMPARE(contaStatus(amb), antes);
        if (operacao == u"i") {
            QCOMPARE(contaStatus(amb), antes);
            // corrected, it saves
            f->edtNmStatusAtividade->setText(QStringLiteral("Nova"));
            f->tbtGrava->trigger();
            QCOMPARE(contaStatus(amb), antes + 1);
            QCOMPARE(coluna(f->dbg, 0), QStringList{QStringLiteral("Nova")});
        }
    }

    void erroDoServidorAoGravar()
    {
        TAmbienteTeste amb;
        // The trigger aborts only inserts named 'Falha', standing in for a server-side failure
        // during a save.
        amb.sql(QStringLiteral("CREATE TRIGGER trgFalha BEFORE INSERT ON vltStatusAtividade "
                               "WHEN NEW.nmStatusAtividade = 'Falha' BEGIN SELECT RAISE(ABORT, 'servidor fora'); END;"));
        auto *f = abre();
        const int antes = contaStatus(amb);
        f->tbtInclui->trigger();
        QTest::keyClicks(f->edtNmStatusAtividade, QStringLiteral("Falha"));
        f->tbtGrava->trigger();
        // Exactly one message is shown: the error, with the server's text appended.
        QCOMPARE(amb.servicos().textos().size(), 1);
        QVERIFY(amb.servicos().ultimaMensagem().startsWith(QStringLiteral("Aconteceu um erro ao tentar gravar: \n\n")));
        QVERIFY(amb.servicos().ultimaMensagem().contains(QStringLiteral("servidor fora")));
        QCOMPARE(amb.servicos().mensagens.last().icone, IServicos::Icone::Erro);
        QCOMPARE(contaStatus(amb), antes);
        // The insert stays open with the typed name kept, so it can be retried.
        QCOMPARE(f->Op, TOperacao::i);
        QVERIFY(f->tbsDados->isEnabled());
        QCOMPARE(f->edtNmStatusAtividade->text(), QStringLiteral("Falha"));
    }

    void erroDoServidorAoExcluir()
    {
        TAmbienteTeste amb;
        // This trigger aborts every delete, so the confirmed delete fails on the server side.
        amb.sql(QStringLiteral("CREATE TRIGGER trgFalha BEFORE DELETE ON vltStatusAtividade "
                               "BEGIN SELECT RAISE(ABORT, 'exclusão bloqueada'); END;"));
        auto *f = abre();
        localiza(f, QStringLiteral("Paralisada"));
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        // Two messages are recorded: the confirmation question, then the error.
        QCOMPARE(amb.servicos().textos().size(), 2);
        QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("ACONTECEU UM ERRO: \nexclusão bloqueada"));
        // cancelled: browse buttons, data tab read-only
        QCOMPARE(f->Op, TOperacao::b);
        QVERIFY(!f->tbsDados->isEnabled());
        QVERIFY(f->tbtInclui->isEnabled());
    }

    // The concluded status (10) and a status that activities carry are kept,
    // with the reason told.
    void concluidoEEmUsoNaoSaoExcluidos_data()
    {
        // Each row pairs a status to delete with the reason the refusal must give.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("concluída, em uso ou não") << "Concluída"
                                                  << "O status de código 10 indica atividade concluída e não pode ser excluído.";
        QTest::newRow("usado por atividades") << "Em Andamento" << "Este status é usado por atividades e não pode ser excluído.";
    }
    void concluidoEEmUsoNaoSaoExcluidos()
    {
        QFETCH(QString, status);
        QFETCH(QString, motivo);
        TAmbienteTeste amb;
        // Activities that had status 10 are moved to status 2, so 10 is left unused yet must still
        // be refused, and "Em Andamento" (key 2) is surely in use.
        amb.sql(QStringLiteral("UPDATE vltAtividade SET idStatusAtividade = 2 WHERE idStatusAtividade = 10;"));
        QVERIFY(amb.valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividade WHERE idStatusAtividade = 2")).toInt() > 0);
        auto *f = abre();
        localiza(f, status);
        QCOMPARE(f->dbg->linhas(), 1);
        const int antes = contaStatus(amb);
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        // Both refusals arrive in the same error format as a server failure on delete.
        QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("ACONTECEU UM ERRO: \n") + motivo);
        QCOMPARE(contaStatus(amb), antes);
        QCOMPARE(f->Op, TOperacao::b);
    }

    void semPermissaoNadaMuda_data()
    {
        // naAbaDados chooses whether the refusal is tried from the list tab or from the data tab.
        QTest::addColumn<bool>("naAbaDados");
        QTest::newRow("on the list tab") << false;
        QTest::newRow("on the data tab") << true;
    }
    void semPermissaoNadaMuda()
    {
        QFETCH(bool, naAbaDados);
        TAmbienteTeste amb({.demo = false});
        // Creates a user who belongs to no group, so no operation is granted to them.
        amb.sql(QStringLiteral(
            "INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'Grupo');"
            "INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES (1, 'Matriz', 1);"
            "INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (7, 'JOANA');"
            "INSERT INTO segUsuario (idPessoa, nmLogin, idFilial) VALUES (7, 'joana', 1);"));
        amb.logaComo(QStringLiteral("joana"));
        auto *f = new TfrmCadStatusAtividade;
        // Attaching operation 114000006 to the insert button lets the permission check disable it
        // when the form is shown.
        DefineOperacao(f->tbtInclui, 114000006);
        f->show();
        QVERIFY(!f->tbtInclui->isEnabled()); // closed by the permissions
        if (naAbaDados)
            QTest::keyClick(f->dbg, Qt::Key_Return);
        QWidget *aba = f->PGC->currentWidget();
        f->tbtInclui->trigger(); // a disabled button does nothing
        QVERIFY(amb.servicos().mensagens.isEmpty());
        // Calling the handler directly skips the disabled button, showing that the handler checks
        // permission on its own.
        f->tbtIncluiClick(); // the handler itself refuses
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Sem permissão para Incluir nesta janela!")});
        QCOMPARE(amb.servicos().mensagens.first().icone, IServicos::Icone::Informacao);
        // NaoInclui records the refusal, and the form stays on the same tab in browse mode.
        QVERIFY(f->NaoInclui);
        QCOMPARE(f->PGC->currentWidget(), aba);
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(f->edtNmStatusAtividade->text(), naAbaDados ? QStringLiteral("Concluída") : QString());
        // a later mode change does not reopen it
        f->tbtCancela->setEnabled(true);
        f->tbtCancelaClick();
        // After the change back to browse mode, insert stays denied while change is enabled again.
        QVERIFY(!f->tbtInclui->isEnabled());
        QVERIFY(f->tbtAltera->isEnabled());
    }

    void escAoIncluir()
    {
        TAmbienteTeste amb;
        QPointer<TfrmCadStatusAtividade> f = abre();
        const int antes = contaStatus(amb);
        f->tbtInclui->trigger();
        QTest::keyClicks(f->edtNmStatusAtividade, QStringLiteral("Nunca gravado"));
        // Esc during an insert closes the form outright: no confirmation and no save.
        QTest::keyClick(f->edtNmStatusAtividade, Qt::Key_Escape);
        QTRY_VERIFY(!f);
        QVERIFY(amb.servicos().mensagens.isEmpty());
        QCOMPARE(contaStatus(amb), antes);
    }

    void seletor_data()
    {
        // como picks how the selection is made: double click, Enter, OK button, or saving a new
        // status.
        QTest::addColumn<QString>("como");
        QTest::newRow("double click") << "duplo";
        QTest::newRow("Enter on the grid") << "enter";
        QTest::newRow("OK button") << "ok";
        QTest::newRow("saving a new status") << "novo";
    }
    void seletor()
    {
        QFETCH(QString, como);
        TAmbienteTeste amb;
        // The session's Coringa is preset, so the check below proves the selector overwrote it.
        amb.sessao().Coringa = QStringLiteral("antes");
        int novo = 0;
        // The callback runs on the form once it opens modally, and it does the user's part of the
        // selection.
        AoAbrirModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmCadStatusAtividade *>(w);
            QVERIFY(f);
            // In selector mode the form is marked Secundaria and not Consulta, and it shows the
            // lower panel with OK.
            QVERIFY(f->Secundaria);
            QVERIFY(!f->Consulta);
            QVERIFY(f->pnlBaixo->isVisible());
            if (como == u"novo") {
                f->tbtInclui->trigger();
                QTest::keyClicks(f->edtNmStatusAtividade, QStringLiteral("Escolhido agora"));
                f->tbtGrava->trigger();
                // Saving a new record in the selector both selects it and closes it, so its key is
                // read here for the check on Coringa.
                novo = amb.valor(QStringLiteral("SELECT idStatusAtividade FROM vltStatusAtividade "
                                                "WHERE nmStatusAtividade = 'Escolhido agora'")).toInt();
                return;
            }
            // "andamento" matches only "Em Andamento", key 2, which is the value expected in
            // Coringa.
            localiza(f, QStringLiteral("andamento"));
            QCOMPARE(f->dbg->linhas(), 1);
            if (como == u"duplo") {
                const QRect r = f->dbg->visualRect(f->dbg->model()->index(0, 0));
                QTest::mouseDClick(f->dbg->viewport(), Qt::LeftButton, {}, r.center());
            } else if (como == u"enter") {
                QTest::keyClick(f->dbg, Qt::Key_Enter);
            } else {
                QTest::mouseClick(f->btnOK, Qt::LeftButton);
            }
        });
        QPointer<TfrmCadStatusAtividade> ref;
        // The form opens modally as a selector; the returned value 1 (QDialog::Accepted) means a
        // row was chosen.
        const int r = CriaFormSP<TfrmCadStatusAtividade>(ref, true, false, 25, 0);
        QCOMPARE(r, 1);
        // The chosen key is left in Coringa as text: "2" for Em Andamento, or the new key when a
        // status was saved.
        QCOMPARE(amb.sessao().Coringa, como == u"novo" ? QString::number(novo) : QStringLiteral("2"));
        QVERIFY(amb.servicos().mensagens.isEmpty());
    }

    void seletorSemLinhaNaoFecha()
    {
        TAmbienteTeste amb;
        amb.sessao().Coringa.clear();
        AoAbrirModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmCadStatusAtividade *>(w);
            // The search leaves the grid empty, so none of the three ways of choosing has a row to
            // return.
            localiza(f, QStringLiteral("não existe"));
            QCOMPARE(f->dbg->linhas(), 0);
            QTest::mouseDClick(f->dbg->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            QTest::keyClick(f->dbg, Qt::Key_Return);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            // The form is still open after the double click, Enter and OK, and only Esc closes it.
            QVERIFY(f->isVisible());
            QTest::keyClick(f->dbg, Qt::Key_Escape);
        });
        QPointer<TfrmCadStatusAtividade> ref;
        QCOMPARE(CriaFormSP<TfrmCadStatusAtividade>(ref, true, false, 25, 0), int(QDialog::Rejected));
        QVERIFY(amb.servicos().mensagens.isEmpty());
        // A rejected selector leaves Coringa untouched.
        QVERIFY(amb.sessao().Coringa.isEmpty());
    }
};

// Creates the QApplication that the widgets need and runs every slot of the class in order.
QTEST_MAIN(TstStatusAtividade)
#include "tst_statusatividade.moc"

/*
 * Exercises a master-detail register form from end to end. Each test gets a fresh database with
 * two projects and three tasks, builds TfrmCadProjetoTeste on it, and drives the form through its
 * toolbar actions and grid keys. The subclass supplies the hooks the base form calls: the query it
 * lists and reloads from, the parameters of the insert, update and delete procedures, reading back
 * a new key, filling the controls and taking focus. Tests read the form's mode through estado,
 * editando and vendo, which look only at whether the detail page is visible and whether the two
 * fixed pages are enabled. They check the database with direct queries.
 */
#include "ambiente.h"

#include "ui/cadspmestredetalhe.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

namespace {

// A register of projects with two fixed pages ("Principal" with the name,
// "Prazos" with the dates) and one detail page listing the project's tasks.
class TfrmCadProjetoTeste : public TfrmCad_SPMestreDetalhe {
public:
    // Order matters here. Controls given no page argument land on the first page, and Prazos is
    // added next. QtdAbasFixas is set to 2 before Tarefas is added, so Tarefas sits at index 2 as
    // the one detail page that estado probes with isTabVisible(2).
    explicit TfrmCadProjetoTeste(QWidget *pai = nullptr) : TfrmCad_SPMestreDetalhe(pai)
    {
        LocalizarPor({QStringLiteral("Projeto")});
        edtNmProjeto = Controle<QLineEdit>(QStringLiteral("Projeto"), QStringLiteral("edtNmProjeto"));
        tbsPrazos = AdicionaPagina(QStringLiteral("tbsPrazos"), QStringLiteral("Prazos"));
        edtDtInicio = Controle<TDataEdit>(QStringLiteral("Início"), QStringLiteral("edtDtInicio"), tbsPrazos);
        QtdAbasFixas = 2;
        tbsTarefas = AdicionaPagina(QStringLiteral("tbsTarefas"), QStringLiteral("Tarefas"));
        edtTarefas = Controle<QLineEdit>(QStringLiteral("Tarefas"), QStringLiteral("edtTarefas"), tbsTarefas);
        DefineProcedimentos(QStringLiteral("tstProjeto"));
        // Declared input-output with no value, so the insert procedure hands the generated key
        // back. SetKey reads it into ChaveID after a save, which
        // gravarNovoMostraDetalhesDaNovaChave checks.
        SPI->param(QStringLiteral("idProjeto"), QMetaType::Int, {}, TProcedimento::EntradaSaida);
    }

    QLineEdit *edtNmProjeto, *edtTarefas;
    TDataEdit *edtDtInicio;
    QWidget *tbsPrazos, *tbsTarefas;
    // Counts Foco calls. Tests expect 0 after a read-only view and 1 when edit mode lands on the
    // first page.
    int focos = 0;

protected:
    // WHERE 1 = 1 lets both optional filters start with AND. FiltraChave(PreencherCampos) decides
    // whether to narrow to ChaveID, and Localizando adds the name search with TextoContem's
    // pattern. Top100 and Limite100 are spliced in before the column list and after ORDER BY.
    void MontaQry(bool PreencherCampos) override
    {
        QRY.add(QStringLiteral("SELECT ") + Top100() + QStringLiteral("idProjeto, nmProjeto, dtInicio FROM tstProjeto"))
            .add(QStringLiteral("WHERE 1 = 1"));
        if (FiltraChave(PreencherCampos))
            QRY.add(QStringLiteral("AND idProjeto = :id")).bind(QStringLiteral("id"), ChaveID);
        if (Localizando())
            QRY.add(QStringLiteral("AND nmProjeto LIKE :texto")).bind(QStringLiteral("texto"), TextoContem());
        QRY.add(QStringLiteral("ORDER BY nmProjeto") + Limite100());
    }
    // The single list column, showing nmProjeto under the heading Projeto.
    void SetVisible() override { AdicionaColuna(QStringLiteral("nmProjeto"), QStringLiteral("Projeto"), 200); }
    // The key is not passed here, because idProjeto was already declared as an output in the
    // constructor.
    void SetInsert() override { parametros(*SPI); }
    // An update needs the key plus the same name and date parameters the insert sends.
    void SetUpdate() override
    {
        SPU->param(QStringLiteral("idProjeto"), ChaveID);
        parametros(*SPU);
    }
    void SetDelete() override { SPD->param(QStringLiteral("idProjeto"), ChaveID); }
    // Runs after an insert. MontaQry and SetFields then use this key, so the form shows the new
    // record with its own task count (0 for a new project).
    void SetKey() override { ChaveID = SPI->valor(QStringLiteral("idProjeto")).toInt(); }
    void SetFields() override
    {
        // An empty result leaves the controls as they were, instead of reading fields of a row
        // that does not exist.
        if (QryVazia())
            return;
        ChaveID = Campo(QStringLiteral("idProjeto")).toInt();
        edtNmProjeto->setText(Campo(QStringLiteral("nmProjeto")).toString());
        edtDtInicio->defineValor(Campo(QStringLiteral("dtInicio")));
        // The task count comes from a separate query on ChaveID, not from QRY. For project 1 the
        // seed holds two tasks, so the field shows "2".
        edtTarefas->setText(Sessao()
                                .Volte(QStringLiteral("SELECT COUNT(*) AS n FROM tstTarefa WHERE idProjeto = :id"),
                                       QStringLiteral("n"), {{QStringLiteral("id"), ChaveID}})
                                .toString());
    }
    // Counted so tests can tell when the base form asks for focus. The focus itself goes to the
    // name field on the first page.
    void Foco() override
    {
        ++focos;
        edtNmProjeto->setFocus();
    }

private:
    // Shared by insert and update, so both procedures get nmProjeto and dtInicio under the same
    // names. The date is sent as the editor's valor(), not its text.
    void parametros(TProcedimento &sp)
    {
        sp.param(QStringLiteral("nmProjeto"), edtNmProjeto->text())
            .param(QStringLiteral("dtInicio"), edtDtInicio->valor());
    }
};

// Snapshot of the two things that tell view mode from edit mode.
struct Estado {
    bool detalhesVisiveis;
    bool fixasHabilitadas;
};

Estado estado(TfrmCadProjetoTeste *f)
{
    // Index 2 is the Tarefas detail page. The fixed pages count as enabled only when both are.
    return {f->pgcDados->isTabVisible(2), f->tbsPrincipal->isEnabled() && f->tbsPrazos->isEnabled()};
}

bool editando(TfrmCadProjetoTeste *f)
{
    const Estado e = estado(f);
    // Edit mode means the detail page is hidden and both fixed pages are usable.
    return !e.detalhesVisiveis && e.fixasHabilitadas;
}

bool vendo(TfrmCadProjetoTeste *f)
{
    const Estado e = estado(f);
    // Checks each fixed page is disabled instead of negating fixasHabilitadas, which would also be
    // true with only one of them disabled.
    return e.detalhesVisiveis && !f->tbsPrincipal->isEnabled() && !f->tbsPrazos->isEnabled();
}

} // namespace

class TstMestreDetalhe : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TAmbienteTeste> amb;
    // Form under test, created and shown by init.
    TfrmCadProjetoTeste *f = nullptr;

private slots:
    // Every test starts from the same data. nmProjeto must be non-blank, so saving an empty name
    // fails. tstTarefa rows point at projects, which the deletion test relies on. Alfa (key 1) has
    // two tasks and a date; Beta (key 2) has one task and no date. Listed by name, Alfa is row 0
    // and Beta row 1.
    void init()
    {
        amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
        amb->sql(QStringLiteral(
            "CREATE TABLE tstProjeto (idProjeto INTEGER PRIMARY KEY,"
            "  nmProjeto VARCHAR(100) COLLATE NOCASE NOT NULL CHECK (length(trim(nmProjeto)) > 0), dtInicio DATETIME);"
            "CREATE TABLE tstTarefa (idTarefa INTEGER PRIMARY KEY, idProjeto INTEGER REFERENCES tstProjeto(idProjeto));"
            "INSERT INTO tstProjeto VALUES (1, 'Alfa', '2024-03-01 00:00:00.000'), (2, 'Beta', NULL);"
            "INSERT INTO tstTarefa (idProjeto) VALUES (1), (1), (2);"));
        f = new TfrmCadProjetoTeste;
        f->show();
    }
    void cleanup()
    {
        amb.reset();
        f = nullptr;
    }

    // A new form opens on the list tab with both seeded projects, and its data tab is on the first
    // page.
    void abre()
    {
        QCOMPARE(f->windowTitle(), QStringLiteral("Cadastro"));
        QCOMPARE(f->QtdAbasFixas, 2);
        QCOMPARE(f->pgcDados->currentWidget(), f->tbsPrincipal);
        QCOMPARE(f->PGC->currentWidget(), f->tbsLista);
        QCOMPARE(f->dbg->linhas(), 2);
    }

    // Return on the grid opens the first row, Alfa, read-only. The seeded date '2024-03-01' shows
    // as 01/03/2024 and the task count as 2.
    void verUmRegistroMostraDetalhes()
    {
        QTest::keyClick(f->dbg, Qt::Key_Return); // Alfa
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QCOMPARE(f->pgcDados->currentWidget(), f->tbsPrincipal);
        QVERIFY(vendo(f));
        QVERIFY(f->tbsDados->isEnabled());
        QCOMPARE(f->edtNmProjeto->text(), QStringLiteral("Alfa"));
        QCOMPARE(f->edtDtInicio->text(), QStringLiteral("01/03/2024"));
        QCOMPARE(f->edtTarefas->text(), QStringLiteral("2"));
        QCOMPARE(f->focos, 0); // read-only: no focus moved
    }

    // Starting an insert while the detail page is current hides that page, moves to the first
    // page, clears both fields and asks for focus once.
    void incluiNumaPaginaDeDetalhe()
    {
        QTest::keyClick(f->dbg, Qt::Key_Return);
        f->pgcDados->setCurrentWidget(f->tbsTarefas);
        f->tbtInclui->trigger();
        QCOMPARE(f->Op, TOperacao::i);
        QCOMPARE(f->pgcDados->currentWidget(), f->tbsPrincipal);
        QVERIFY(editando(f));
        QVERIFY(f->edtNmProjeto->text().isEmpty());
        QVERIFY(f->edtDtInicio->vazia());
        QCOMPARE(f->focos, 1);
    }

    // After a successful save the form drops back to view mode on the new key. Op returns to b,
    // Incluir is enabled again while Gravar is not, and the list holds just the new row.
    void gravarNovoMostraDetalhesDaNovaChave()
    {
        f->tbtInclui->trigger(); // from the list tab
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QVERIFY(editando(f));
        f->edtNmProjeto->setText(QStringLiteral("Gama"));
        f->pgcDados->setCurrentWidget(f->tbsPrazos);
        f->edtDtInicio->setText(QStringLiteral("15/05/2024"));
        f->tbtGrava->trigger();
        QVERIFY(amb->servicos().mensagens.isEmpty());
        const int novo = amb->valor(QStringLiteral("SELECT idProjeto FROM tstProjeto WHERE nmProjeto = 'Gama'")).toInt();
        // The seed uses keys 1 and 2, so a fresh key is above 2.
        QVERIFY(novo > 2);
        QCOMPARE(amb->valor(QStringLiteral("SELECT dtInicio FROM tstProjeto WHERE idProjeto = :id"),
                            {{QStringLiteral("id"), novo}})
                     .toDateTime(),
                 QDateTime(QDate(2024, 5, 15), QTime(0, 0)));
        QCOMPARE(f->ChaveID, novo);
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QCOMPARE(f->pgcDados->currentWidget(), f->tbsPrincipal);
        QVERIFY(vendo(f));
        QVERIFY(f->tbsDados->isEnabled());
        QCOMPARE(f->edtTarefas->text(), QStringLiteral("0")); // details of the new key
        QCOMPARE(f->dbg->linhas(), 1);
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 1"));
        QVERIFY(f->tbtInclui->isEnabled() && !f->tbtGrava->isEnabled());
    }

    // pagina is the data page current before Altera; esperada is the page edit mode lands on. A
    // fixed page stays where it is, and the detail page (2) gives way to the first.
    void alteraMantemSegundaPaginaFixa_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("esperada");
        QTest::newRow("second fixed page kept") << 1 << 1;
        QTest::newRow("first fixed page kept") << 0 << 0;
        QTest::newRow("detail page left for the first") << 2 << 0;
    }
    void alteraMantemSegundaPaginaFixa()
    {
        QFETCH(int, pagina);
        QFETCH(int, esperada);
        QTest::keyClick(f->dbg, Qt::Key_Return);
        f->pgcDados->setCurrentIndex(pagina);
        f->tbtAltera->trigger();
        QCOMPARE(f->Op, TOperacao::u);
        QCOMPARE(f->pgcDados->currentIndex(), esperada);
        QVERIFY(editando(f));
        QCOMPARE(f->edtNmProjeto->text(), QStringLiteral("Alfa"));
        // Foco runs only when edit mode lands on the first page. With pagina 1 the form stays on
        // page 1 and focos stays 0; with pagina 2 it moves to page 0 and focos is 1.
        QCOMPARE(f->focos, esperada == 0 ? 1 : 0);
    }

    // Altera from the list tab still switches to the data tab and leaves the detail page that was
    // last current there.
    void alteraVindoDaListaSaiDoDetalhe()
    {
        QTest::keyClick(f->dbg, Qt::Key_Return);
        f->pgcDados->setCurrentIndex(2);
        f->PGC->setCurrentWidget(f->tbsLista);
        f->tbtAltera->trigger();
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QCOMPARE(f->pgcDados->currentIndex(), 0);
        QVERIFY(editando(f));
    }

    // Cancel discards the typed name by reloading the saved record. The name field shows Alfa
    // again, and the table never saw the change.
    void cancelaVoltaAoRegistroGravado()
    {
        QTest::keyClick(f->dbg, Qt::Key_Return);
        f->tbtAltera->trigger();
        f->edtNmProjeto->setText(QStringLiteral("abandonado"));
        f->pgcDados->setCurrentWidget(f->tbsPrazos);
        f->tbtCancela->trigger();
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QCOMPARE(f->pgcDados->currentWidget(), f->tbsPrincipal);
        QVERIFY(vendo(f));
        QVERIFY(f->tbsDados->isEnabled());
        QCOMPARE(f->edtNmProjeto->text(), QStringLiteral("Alfa"));
        QCOMPARE(amb->valor(QStringLiteral("SELECT nmProjeto FROM tstProjeto WHERE idProjeto = 1")).toString(),
                 QStringLiteral("Alfa"));
    }

    // The blank name breaks the table's CHECK. The form reports the refusal and stays in insert
    // mode with Gravar still enabled, so the user can correct and retry.
    void gravacaoRecusadaContinuaEditando()
    {
        f->tbtInclui->trigger();
        f->tbtGrava->trigger(); // no name: the server refuses
        QCOMPARE(amb->servicos().textos(),
                 QStringList{QStringLiteral("Tentativa de Inserir falhou!\n\nUm valor informado não é aceito pelo banco de dados.")});
        QCOMPARE(f->Op, TOperacao::i);
        QVERIFY(editando(f));
        QVERIFY(f->tbtGrava->isEnabled());
    }

    // The form reports the bad date, quoting it, and stays in update mode. The stored date keeps
    // its seed value.
    void dataImpossivelNaoGrava()
    {
        QTest::keyClick(f->dbg, Qt::Key_Return);
        f->tbtAltera->trigger();
        f->edtDtInicio->setText(QStringLiteral("31/02/2024")); // set from code, past the typing check
        f->tbtGrava->trigger();
        QCOMPARE(amb->servicos().textos().size(), 1);
        QVERIFY(amb->servicos().ultimaMensagem().startsWith(QStringLiteral("Aconteceu um erro ao tentar gravar: ")));
        QVERIFY(amb->servicos().ultimaMensagem().contains(QStringLiteral("31/02/2024")));
        QCOMPARE(f->Op, TOperacao::u);
        QCOMPARE(amb->valor(QStringLiteral("SELECT dtInicio FROM tstProjeto WHERE idProjeto = 1")).toDateTime(),
                 QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        // a blank date is saved as null
        f->edtDtInicio->clear();
        f->tbtGrava->trigger();
        QVERIFY(amb->valor(QStringLiteral("SELECT dtInicio FROM tstProjeto WHERE idProjeto = 1")).isNull());
    }

    // A confirmation answer is queued before each Excluir. Even when the delete is refused, the
    // form goes back to the list with its data tab reset to the first page in view mode. Once the
    // tasks are gone, only Beta remains in the table.
    void excluiVoltaParaALista()
    {
        QTest::keyClick(f->dbg, Qt::Key_Return);
        f->pgcDados->setCurrentWidget(f->tbsTarefas);
        amb->servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        // tasks still point at the project: the server refuses, and says why
        QCOMPARE(amb->servicos().ultimaMensagem(),
                 QStringLiteral("Tentativa de Excluir falhou!\n\n"
                                "Este registro está sendo usado por outros cadastros e não pode ser excluído."));
        QCOMPARE(f->PGC->currentWidget(), f->tbsLista);
        QCOMPARE(f->pgcDados->currentWidget(), f->tbsPrincipal);
        QVERIFY(vendo(f));
        amb->sql(QStringLiteral("DELETE FROM tstTarefa"));
        amb->servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        QCOMPARE(amb->valor(QStringLiteral("SELECT COUNT(*) FROM tstProjeto")).toInt(), 1);
        QCOMPARE(f->dbg->linhas(), 0);
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 0"));
    }

    // The form from init is deleted first, so the modal selector is the only instance. The
    // callback gets the modal form, picks row 1 (Beta in name order) and confirms it with Return.
    // Beta's key 2 comes back as text in the session's Coringa.
    void seletorDevolveAChave()
    {
        delete f;
        f = nullptr;
        AoAbrirModal([](QWidget *w) {
            auto *p = static_cast<TfrmCadProjetoTeste *>(w);
            p->dbg->selecionaLinha(1);
            QTest::keyClick(p->dbg, Qt::Key_Return);
        });
        QPointer<TfrmCadProjetoTeste> ref;
        QCOMPARE(CriaFormSP<TfrmCadProjetoTeste>(ref, true, false, 0, 0), 1);
        QCOMPARE(amb->sessao().Coringa, QStringLiteral("2"));
    }
};

// Generates main, which runs every private slot of TstMestreDetalhe with init before and cleanup
// after each test.
QTEST_MAIN(TstMestreDetalhe)
#include "tst_mestredetalhe.moc"

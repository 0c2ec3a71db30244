// The planning register on the embedded database: visibility by operation
// code, the "Atual" filter, search, grid, data page, chart, saving and the
// change and delete rules.
#include "ambiente.h"
#include "ui/permissoes.h"
#include "fixture_planejamento.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "planning/cadplanejamento.h"
#include "planning/delegatepercentual.h"
#include "ui/dataedit.h"
#include "ui/gradedados.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace FixturePlanejamento;

namespace {

// Plans of the visibility table, seen by bruno (902, head of department 901).
const QString kPlanos = QStringLiteral(R"(
    INSERT INTO vltPlanejamento (idPlanejamento, nmPlanejamento, flAtual, dtRegistro, idUsuarioRegistro) VALUES
        (1, 'A ANA', 1, '2024-03-01 09:00:00.000', 901),
        (2, 'B BRUNO', 1, '2024-03-02 09:00:00.000', 902),
        (3, 'C CARLA', 1, '2024-03-03 09:00:00.000', 903),
        (4, 'D DIEGO', 1, '2024-03-04 09:00:00.000', 904),
        (5, 'E DIEGO', 1, '2024-03-05 09:00:00.000', 904);
    INSERT INTO vltObjetivo (idObjetivo, nmObjetivo, idTipoObjetivo, idDepartamento, idObjetivoSuperior)
        VALUES (601, 'OBJ TECNOLOGIA', 3, 901, 419), (602, 'OBJ PESSOAS', 3, 902, 419);
    INSERT INTO vltPlanejamentoObjetivo (idPlanejamento, idObjetivo) VALUES (3, 601), (1, 602);
    INSERT INTO vltPlanejamentoUsuario (idPlanejamento, idUsuario) VALUES (4, 902);
)");

// Reads the plan name of every grid row in display order, so the comparisons below also check the
// list's sort order and not only which plans it holds.
QStringList nomes(TfrmCadPlanejamento *f)
{
    QStringList r;
    for (int i = 0; i < f->dbg->linhas(); ++i)
        r << f->dbg->modelo()->valor(i, QStringLiteral("nmPlanejamento")).toString();
    return r;
}

// Types the text into the search box and clicks the search button, as a user would, so the search
// runs through the form's own click handler and uses whatever filter state the form holds at that
// moment.
void localiza(TfrmCadPlanejamento *f, const QString &texto)
{
    f->EdtTextoLocaliza->setText(texto);
    QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
}

// Counts the action points that an action-plan save writes, matched by the fixed objective and
// type values in the query. With the default null `plano`, the `:p IS NULL` branch counts them
// across all plans. With an id, it counts only that plan's points. The tests use both forms to
// prove each saved plan holds exactly one point and no other plan gained one.
int pontosAcaoUnica(TAmbienteTeste &amb, const QVariant &plano = {})
{
    return amb.valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento WHERE idObjetivo = 418 AND "
                                    "idTipoPlanejamento = 6 AND (:p IS NULL OR idPlanejamento = :p)"),
                     {{QStringLiteral("p"), plano}})
        .toInt();
}

// Selects the list row of the plan named `nome`.
bool selecionaPlano(TfrmCadPlanejamento *f, const QString &nome)
{
    // Scans the rows linearly and returns false when the name is absent, for example when
    // visibility or the "Atual" filter hides it. Callers wrap the call in QVERIFY so that a
    // missing plan fails the test.
    for (int i = 0; i < f->dbg->linhas(); ++i)
        if (f->dbg->modelo()->valor(i, QStringLiteral("nmPlanejamento")).toString() == nome) {
            f->dbg->selecionaLinha(i);
            return true;
        }
    return false;
}

} // namespace

// Each test slot runs against a fresh environment built in init and destroyed in cleanup. Nothing
// carries over between slots or between data-driven rows.
class TstCadPlanejamento : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void visibilidade_data();
    void visibilidade();
    void demoMostraCadaVisao_data();
    void demoMostraCadaVisao();
    void atualDesmarcadoERemarcado();
    void maisDeCemPlanosEPesquisa();
    void colunasEFormatoPercentual();
    void paginaDadosMostraPlano();
    void graficoPorStatus();
    void nomeObrigatorio();
    void periodoRecusado_data();
    void periodoRecusado();
    void planoDeAcaoGravadoDuasVezes();
    void pontoSoParaPlanoGravado_data();
    void pontoSoParaPlanoGravado();
    void falhaDoPontoDesfazOPlano();
    void duasJanelasSemPerdaDeAlteracao();
    void registroExcluidoPorOutro();
    void semRegionalEmpresaGestorGravaNulos();
    void gestorInativoMantido();
    void alteracaoPorPermissao_data();
    void alteracaoPorPermissao();
    void exclusaoSoComExcluirTodos();
    void paginasDetalheEImprimir();

private:
    // Stores the granted and denied operation codes in the session before building the form, so
    // the first list load already applies them. The form is shown so that page switches, tab
    // visibility and focus behave as on screen. WA_DeleteOnClose frees it when a test closes it.
    TfrmCadPlanejamento *abre(const QStringList &permissoes, const QStringList &negacoes = {});
    // Owns the test environment with its embedded database, session, clock and message recorder.
    // demoMostraCadaVisao replaces it with a demo environment.
    std::unique_ptr<TAmbienteTeste> m_amb;
};

void TstCadPlanejamento::init()
{
    // Uses a non-demo database loaded with the shared base fixture. The clock is pinned to
    // 2024-06-10 14:30:05, so the dtRegistro that a save stamps can be compared exactly in
    // planoDeAcaoGravadoDuasVezes.
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
    m_amb->sql(base());
    m_amb->sessao().relogio().fixa(QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5)));
}

void TstCadPlanejamento::cleanup()
{
    m_amb.reset();
}

TfrmCadPlanejamento *TstCadPlanejamento::abre(const QStringList &permissoes, const QStringList &negacoes)
{
    m_amb->sessao().Permissoes = permissoes;
    m_amb->sessao().Negacoes = negacoes;
    auto *f = new TfrmCadPlanejamento;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

// Visibility rows for the logged-in user. With no code, only the plans the user registered appear.
// 103027002 shows every plan. 103027003 shows plans holding an objective of the department the
// user heads. 103027004 shows plans granted in vltPlanejamentoUsuario. Worked through kPlanos:
// objective 601 belongs to department 901 and sits in plan 3, so only C CARLA qualifies. Plan 1
// holds objective 602 of department 902, so it is left out. Plan 4 is granted to 902, but plan 5
// from the same registrar is not.
void TstCadPlanejamento::visibilidade_data()
{
    QTest::addColumn<QStringList>("permissoes");
    QTest::addColumn<QStringList>("negacoes");
    QTest::addColumn<QStringList>("esperado");
    // Expected lists are in ascending name order. The demo rows show the order ignores case:
    // "Comercial" comes before "de TI", which comes before "Estratégico".
    QTest::newRow("nenhum codigo: os proprios") << QStringList{} << QStringList{} << QStringList{"B BRUNO"};
    QTest::newRow("103027002: todos") << QStringList{"103027002"} << QStringList{}
                                      << QStringList{"A ANA", "B BRUNO", "C CARLA", "D DIEGO", "E DIEGO"};
    QTest::newRow("103027003: departamento chefiado") << QStringList{"103027003"} << QStringList{}
                                                      << QStringList{"C CARLA"};
    QTest::newRow("103027004: concedidos") << QStringList{"103027004"} << QStringList{} << QStringList{"D DIEGO"};
    // When 103027003 and 103027004 are both granted, the department rule wins. The granted plan D
    // DIEGO is not added to the list.
    QTest::newRow("103027003 e 103027004: so o departamento")
        << QStringList{"103027003", "103027004"} << QStringList{} << QStringList{"C CARLA"};
    // A code that appears in both the granted and denied lists counts as not granted. The user
    // falls back to seeing only his own plans.
    QTest::newRow("103027002 negado") << QStringList{"103027002"} << QStringList{"103027002"}
                                      << QStringList{"B BRUNO"};
}

// The same expectation is checked twice: once after the initial load, and once after a search for
// a single space. Searching must not widen or narrow the visibility rule.
void TstCadPlanejamento::visibilidade()
{
    QFETCH(QStringList, permissoes);
    QFETCH(QStringList, negacoes);
    QFETCH(QStringList, esperado);
    m_amb->sql(kPlanos);
    m_amb->logaComo(QStringLiteral("bruno"));
    auto *f = abre(permissoes, negacoes);
    QCOMPARE(nomes(f), esperado);
    localiza(f, QStringLiteral(" "));
    QCOMPARE(nomes(f), esperado); // a search keeps the rule
}

// Each demo login, with the operations its groups give, sees the plans of its
// role and, on each, the objectives of its role: nobody meets empty pages.
void TstCadPlanejamento::demoMostraCadaVisao_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("esperado"); // "plan: objective codes"
    const QString p1 = QStringLiteral("Planejamento Estratégico 2025: ");
    const QString p2 = QStringLiteral("Plano de Ação - Migração do ERP: ");
    const QString p3 = QStringLiteral("Planejamento Comercial 2024: ");
    const QString p4 = QStringLiteral("Planejamento de TI 2025: ");
    QTest::newRow("admin: todos") << QStringLiteral("admin")
                                  << QStringList{p3 + "1", p4 + "1,3", p1 + "1,2,3,4,5,6", p2 + "1,2"};
    // maria heads IT: the plans holding an IT objective, only IT objectives.
    QTest::newRow("maria: departamento") << QStringLiteral("maria")
                                         << QStringList{p4 + "1,3", p1 + "3", p2 + "1"};
    QTest::newRow("paulo: concedidos") << QStringLiteral("paulo")
                                       << QStringList{p3 + "1", p4 + "1,3", p1 + "1,2,3,4,5,6"};
    QTest::newRow("juliana: concedidos") << QStringLiteral("juliana")
                                         << QStringList{p3 + "1", p4 + "1,3", p1 + "1,2,3,4,5,6"};
}

void TstCadPlanejamento::demoMostraCadaVisao()
{
    QFETCH(QString, login);
    QFETCH(QStringList, esperado);
    // Replaces the non-demo environment built in init with a demo one. The demo database brings
    // its own logins and plans, so neither base() nor kPlanos is loaded here.
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = true});
    m_amb->logaComo(login);
    auto *f = new TfrmCadPlanejamento;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    // Unchecking "Atual" lists every plan the login may see, current or not, so every role's plans
    // are covered.
    f->chkAtual->click();
    QCOMPARE(f->chkAtual->isChecked(), false);
    QStringList visto;
    // For each row, selects it, opens the data page and then its objectives page, and reads the
    // objective codes from column 1 of the tree. The results are joined as "name: codes" to match
    // the data rows.
    for (int i = 0; i < f->dbg->linhas(); ++i) {
        f->dbg->selecionaLinha(i);
        f->PGC->setCurrentWidget(f->tbsDados);
        f->pgcDados->setCurrentWidget(f->tbsObjetivos);
        QStringList codigos;
        for (int j = 0; j < f->lsvPlanejamentoObjetivo->topLevelItemCount(); ++j)
            codigos << f->lsvPlanejamentoObjetivo->topLevelItem(j)->text(1);
        visto << f->dbg->modelo()->valor(i, QStringLiteral("nmPlanejamento")).toString() + QStringLiteral(": ")
                     + codigos.join(QLatin1Char(','));
        f->PGC->setCurrentWidget(f->tbsLista);
        // Showing the list page checks "Atual" again, as atualDesmarcadoERemarcado proves. It is
        // cleared here so the box matches the unfiltered rows the loop is still indexing.
        f->chkAtual->setChecked(false);
    }
    QCOMPARE(visto, esperado);
    f->close();
}

// One current and one non-current plan. With "Atual" checked on opening, only the current one is
// listed.
void TstCadPlanejamento::atualDesmarcadoERemarcado()
{
    m_amb->sql(QStringLiteral("INSERT INTO vltPlanejamento (nmPlanejamento, flAtual, idUsuarioRegistro) VALUES "
                              "('PLANO ATUAL', 1, 901), ('PLANO ANTIGO', 0, 901);"));
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002")});
    QVERIFY(f->chkAtual->isChecked());
    QCOMPARE(nomes(f), QStringList{"PLANO ATUAL"});

    // Unchecking the box reloads the list at once with both plans. The search that follows, with
    // the box still unchecked, also returns the non-current plan.
    QTest::mouseClick(f->chkAtual, Qt::LeftButton); // unchecked: the list shows every plan at once
    QVERIFY(!f->chkAtual->isChecked());
    QCOMPARE(nomes(f), (QStringList{"PLANO ANTIGO", "PLANO ATUAL"}));
    localiza(f, QStringLiteral("plano"));
    QCOMPARE(nomes(f), (QStringList{"PLANO ANTIGO", "PLANO ATUAL"}));

    // Showing the list page again checks the box; the next search filters again.
    f->PGC->setCurrentWidget(f->tbsDados);
    f->PGC->setCurrentWidget(f->tbsLista);
    QVERIFY(f->chkAtual->isChecked());
    localiza(f, QStringLiteral("plano"));
    QCOMPARE(nomes(f), QStringList{"PLANO ATUAL"});
}

void TstCadPlanejamento::maisDeCemPlanosEPesquisa()
{
    QString sql;
    // Inserts 130 names, zero-padded to three digits, in descending order. The list's sort, not
    // insertion order, decides what is shown. A doubled quote in the SQL literal stores a single
    // apostrophe.
    for (int i = 130; i >= 1; --i)
        sql += QStringLiteral("INSERT INTO vltPlanejamento (nmPlanejamento, flAtual, idUsuarioRegistro) "
                              "VALUES ('PLANO %1', 1, 901);").arg(i, 3, 10, QLatin1Char('0'));
    sql += QStringLiteral("INSERT INTO vltPlanejamento (nmPlanejamento, flAtual, idUsuarioRegistro) "
                          "VALUES ('CAIXA D''ÁGUA 50%', 1, 901);");
    m_amb->sql(sql);
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002")});
    QStringList lista = nomes(f);
    // The initial load stops at 100 rows. In name order, "CAIXA D'ÁGUA 50%" comes first, followed
    // by PLANO 001 to PLANO 099: 1 + 99 = 100.
    QCOMPARE(lista.size(), 100);
    QCOMPARE(lista.first(), QStringLiteral("CAIXA D'ÁGUA 50%"));
    QCOMPARE(lista.last(), QStringLiteral("PLANO 099"));

    // A search is not capped at 100. "plano" matches the 130 upper-case names regardless of case
    // and leaves out the CAIXA plan. The count label shows the number found.
    localiza(f, QStringLiteral("plano"));
    lista = nomes(f);
    QCOMPARE(lista.size(), 130);
    QCOMPARE(lista.last(), QStringLiteral("PLANO 130"));
    QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 130"));

    // Quotes, accents and wildcards of the typed text are plain text.
    localiza(f, QStringLiteral("d'água 50%"));
    QCOMPARE(nomes(f), QStringList{"CAIXA D'ÁGUA 50%"});
    localiza(f, QStringLiteral("%"));
    QCOMPARE(nomes(f), QStringList{"CAIXA D'ÁGUA 50%"});
    localiza(f, QStringLiteral("' OR 1=1 --"));
    QCOMPARE(nomes(f), QStringList{});
    QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 0"));
}

void TstCadPlanejamento::colunasEFormatoPercentual()
{
    // Builds one plan whose two objectives each hold one activity, at 50 and 60. The expected
    // percentage, 55,00%, is their average: (50 + 60) / 2.
    const int p = plano(QStringLiteral("PLANO"));
    const int o1 = objetivo(QStringLiteral("O1")), o2 = objetivo(QStringLiteral("O2"));
    noPlano(p, o1);
    noPlano(p, o2);
    atividade(p, o1, 50);
    atividade(p, o2, 60);
    m_amb->sql(QStringLiteral("UPDATE vltPlanejamento SET dtInicio = '2024-01-02 00:00:00.000', "
                              "dtRegistro = '2024-03-01 09:00:00.000' WHERE idPlanejamento = %1").arg(p));
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002")});
    QHeaderView *h = f->dbg->horizontalHeader();
    QStringList titulos;
    QList<int> larguras;
    // Collects each column's header title and its pixel width from the grid's horizontal header.
    for (int c = 0; c < f->dbg->model()->columnCount(); ++c) {
        titulos << f->dbg->model()->headerData(c, Qt::Horizontal).toString();
        larguras << h->sectionSize(c);
    }
    QCOMPARE(titulos, (QStringList{"Planejamento", "Dt. Início", "Dt. Fim", "Percentual", "Atual", "Dt. Registro"}));
    // At least the widths asked for, and wide enough for a whole date.
    const QList<int> minimas{400, 70, 70, 60, 40, 70};
    for (int c = 0; c < minimas.size(); ++c)
        QVERIFY2(larguras.at(c) >= minimas.at(c), qPrintable(QString::number(c)));
    QCOMPARE(larguras.at(0), 400);
    QVERIFY(larguras.at(1) > f->dbg->fontMetrics().horizontalAdvance(QStringLiteral("02/01/2024")));

    const QModelIndex percentual = f->dbg->model()->index(0, 3);
    // Column 3 must use TDelegatePercentual. Its texto() returns the displayed string with a comma
    // decimal, two places and a percent sign. The static FormataPercentual gives the same format,
    // so 100 becomes "100,00%".
    auto *delegado = dynamic_cast<TDelegatePercentual *>(f->dbg->itemDelegateForColumn(3));
    QVERIFY(delegado);
    QCOMPARE(delegado->texto(percentual), QStringLiteral("55,00%"));
    QCOMPARE(TfrmCadPlanejamento::FormataPercentual(100), QStringLiteral("100,00%"));
    // Dates are shown as dd/MM/yyyy and flAtual as "SIM". The grid shows dtRegistro as a date
    // only, dropping the 09:00 time.
    QCOMPARE(f->dbg->model()->index(0, 1).data().toString(), QStringLiteral("02/01/2024"));
    QCOMPARE(f->dbg->model()->index(0, 4).data().toString(), QStringLiteral("SIM"));
    QCOMPARE(f->dbg->model()->index(0, 5).data().toString(), QStringLiteral("01/03/2024"));
}

void TstCadPlanejamento::paginaDadosMostraPlano()
{
    // Fills every field of a single plan so that each widget on the data page can be checked
    // against a known value. Being the only plan, it is the row selected when the data page opens.
    const int p = plano(QStringLiteral("PLANO COMPLETO"));
    m_amb->sql(QStringLiteral("UPDATE vltPlanejamento SET dsPlanejamento = 'Descrição', dtInicio = '2024-01-02 00:00:00.000', "
                              "dtFim = '2024-12-31 00:00:00.000', idRegional = 902, idEmpresa = 902, "
                              "idUsuarioGestor = 903, flPlanoAcao = 1, dtRegistro = '2024-03-01 09:08:07.000' "
                              "WHERE idPlanejamento = %1").arg(p));
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002")});
    f->PGC->setCurrentWidget(f->tbsDados);
    QCOMPARE(f->ChaveID, p);
    QCOMPARE(f->edtNmPlanejamento->text(), QStringLiteral("PLANO COMPLETO"));
    QCOMPARE(f->mmoDsPlanejamento->toPlainText(), QStringLiteral("Descrição"));
    QCOMPARE(f->edtDtInicio->data(), QDate(2024, 1, 2));
    QCOMPARE(f->edtDtFim->data(), QDate(2024, 12, 31));
    QVERIFY(f->chbFlAtual->isChecked());
    QVERIFY(f->chkPlanoAcao->isChecked());
    // TGeral::CbbChave returns the key stored on the combo's current item, here the ids written by
    // the UPDATE.
    QCOMPARE(TGeral::CbbChave(f->CmbRegional), 902);
    QCOMPARE(TGeral::CbbChave(f->CmbEmpresa), 902);
    QCOMPARE(TGeral::CbbChave(f->cbbGestor), 903);
    QCOMPARE(f->cbbGestor->currentText(), QStringLiteral("CARLA DIAS - carla"));
    // Item 0 of each combo is a placeholder. semRegionalEmpresaGestorGravaNulos shows that a null
    // column selects it and that choosing it stores null.
    QCOMPARE(f->CmbRegional->itemText(0), QStringLiteral("--SELECIONE A REGIONAL --"));
    QCOMPARE(f->CmbEmpresa->itemText(0), QStringLiteral("--SELECIONE A EMPRESA--"));
    QCOMPARE(f->cbbGestor->itemText(0), QStringLiteral("-- SEM GESTOR --"));
    // The audit label joins the registering user's name with dtRegistro, including seconds. The
    // percentage label has two spaces after the colon, and a plan with no activities shows 0,00%.
    QCOMPARE(f->lblUsuarioCadatroEData->text(), QStringLiteral("Atualizado por: ANA SOUZA | Em: 01/03/2024 09:08:07"));
    QCOMPARE(f->lblPercentualPlanejamento->text(), QStringLiteral("Percentual:  0,00%"));
    // The main data tab stays disabled while browsing. It is enabled only in change mode, as
    // alteracaoPorPermissao checks.
    QVERIFY(!f->tbsPrincipal->isEnabled()); // read-only while browsing
}

void TstCadPlanejamento::graficoPorStatus()
{
    // Plan A gets six activities with statuses 2, 2, 2, 10, 3 and 3. Status 10 gets 100 percent
    // and the rest get 10. Plan B is left empty to check that the chart is emptied when it is
    // selected.
    const int p = plano(QStringLiteral("A COM ATIVIDADES")), vazio = plano(QStringLiteral("B SEM ATIVIDADES"));
    // The empty plan's id is never read; that plan is reached later by name through
    // selecionaPlano.
    Q_UNUSED(vazio)
    const int o = objetivo(QStringLiteral("O"));
    noPlano(p, o);
    for (int s : {2, 2, 2, 10, 3, 3})
        atividade(p, o, s == 10 ? 100 : 10, s);
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002")});
    QVERIFY(selecionaPlano(f, QStringLiteral("A COM ATIVIDADES")));
    f->PGC->setCurrentWidget(f->tbsDados);

    // The chart holds a single pie series, serieStatus. Selecting the empty plan later leaves that
    // same object with zero slices, so the series is refilled in place rather than replaced.
    QPieSeries *serie = f->serieStatus;
    QCOMPARE(f->Chart1->chart()->series().size(), 1);
    QCOMPARE(f->Chart1->chart()->series().first(), serie);
    // Reads status names from vltStatusAtividade, so the expected labels follow the database and
    // are not written into the test.
    auto nome = [this](int s) {
        return m_amb->valor(QStringLiteral("SELECT nmStatusAtividade FROM vltStatusAtividade WHERE idStatusAtividade = :s"),
                            {{QStringLiteral("s"), s}}).toString();
    };
    QStringList rotulos;
    QList<double> valores;
    // One slice per status, labelled with the status name, with the activity count as its value.
    // Labels stay off the slices, and the chart legend names them instead. The expected order is
    // 10, 3, 2, with counts 1, 2 and 3.
    for (QPieSlice *fatia : serie->slices()) {
        rotulos << fatia->label();
        valores << fatia->value();
        QVERIFY(!fatia->isLabelVisible());
    }
    QCOMPARE(rotulos, (QStringList{nome(10), nome(3), nome(2)}));
    QCOMPARE(valores, (QList<double>{1, 2, 3}));
    QVERIFY(f->Chart1->chart()->legend()->isVisible());

    f->PGC->setCurrentWidget(f->tbsLista);
    QVERIFY(selecionaPlano(f, QStringLiteral("B SEM ATIVIDADES")));
    f->PGC->setCurrentWidget(f->tbsDados);
    QCOMPARE(serie->count(), 0);
}

void TstCadPlanejamento::nomeObrigatorio()
{
    m_amb->logaComo(QStringLiteral("ana"));
    // 103027008 is the operation tied to the insert button, as paginasDetalheEImprimir checks.
    // Without it, tbtInclui would not enter insert mode.
    auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027008")});
    f->tbtInclui->trigger();
    QCOMPARE(f->Op, TOperacao::i);
    // A name of only spaces counts as empty. The save is refused with the message, the form stays
    // in insert mode and no row is written.
    f->edtNmPlanejamento->setText(QStringLiteral("   "));
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Informe o Nome do Planejamento"));
    QCOMPARE(f->Op, TOperacao::i);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento")).toInt(), 0);
}

void TstCadPlanejamento::periodoRecusado_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    // Dates are typed as bare ddMMyyyy digits into the date edits, the same way a user enters
    // them. The first row puts the start year outside 1900–2100. The second puts the end before
    // the start.
    QTest::newRow("início no ano 0001") << "01010001" << "31122024" << "A Data Início deve estar entre 1900 e 2100."
                                        << "edtDtInicio";
    QTest::newRow("fim antes do início") << "01072024" << "30062024"
                                         << "A Data Fim não pode ser anterior à Data Início." << "edtDtFim";
}

void TstCadPlanejamento::periodoRecusado()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027008")});
    // Activates the window so QApplication::focusWidget reports the field that the refusal moves
    // focus to. Focus is only given inside an active window.
    f->activateWindow();
    f->tbtInclui->trigger();
    QTest::keyClicks(f->edtNmPlanejamento, QStringLiteral("PLANO 2024"));
    QTest::keyClicks(f->edtDtInicio, inicio);
    QTest::keyClicks(f->edtDtFim, fim);
    f->tbtGrava->trigger();
    // Exactly one message is expected: only the first failing date check is reported.
    QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
    QCOMPARE(f->Op, TOperacao::i);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento")).toInt(), 0);
    // QTRY_COMPARE retries until focus settles. The null check keeps a window without a focus
    // widget from crashing the comparison.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
    f->close();
}

void TstCadPlanejamento::planoDeAcaoGravadoDuasVezes()
{
    m_amb->logaComo(QStringLiteral("ana"));
    // Rights cover browsing, the change button, changing any plan and inserting. All are needed to
    // insert the plan and then change it again in the same test.
    auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027005"), QStringLiteral("103027006"),
                    QStringLiteral("103027008")});
    f->tbtInclui->trigger();
    // A new record shows an empty audit label, since nothing about it is stored yet.
    QVERIFY(f->lblUsuarioCadatroEData->text().isEmpty());
    QTest::keyClicks(f->edtNmPlanejamento, QStringLiteral("PLANO DE AÇÃO"));
    f->chkPlanoAcao->setChecked(true);
    f->tbtGrava->trigger();
    // A successful save returns to browse mode with ChaveID set to the new plan's id. With "Plano
    // de Ação" checked, it also writes one point with fixed description and justification texts.
    // dtRegistro receives the pinned clock time.
    QCOMPARE(f->Op, TOperacao::b);
    const int id = f->ChaveID;
    QVERIFY(id > 0);
    QCOMPARE(pontosAcaoUnica(*m_amb, id), 1);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dsJustificativa FROM vltPontoPlanejamento")).toString(),
             QStringLiteral("Ponto de Ação Única"));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dsPontoPlanejamento FROM vltPontoPlanejamento")).toString(),
             QStringLiteral("Ponto De Ação Única"));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dtRegistro FROM vltPlanejamento")).toDateTime(),
             QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5)));
    // The saved plan is shown with its detail pages.
    QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
    // Tab 1 is "Pontos" in the page list checked by paginasDetalheEImprimir. It is hidden while
    // inserting and visible again once the plan is saved.
    QVERIFY(f->pgcDados->isTabVisible(1));

    // Saving the same action plan a second time, through change mode, must not add a second point.
    // It is checked both for this plan and across all plans.
    f->tbtAltera->trigger();
    QCOMPARE(f->Op, TOperacao::u);
    f->tbtGrava->trigger();
    QCOMPARE(f->Op, TOperacao::b);
    QCOMPARE(pontosAcaoUnica(*m_amb, id), 1);
    QCOMPARE(pontosAcaoUnica(*m_amb), 1);
}

// A save that fails gives no plan a single action point, not even the plan
// shown before.
void TstCadPlanejamento::pontoSoParaPlanoGravado_data()
{
    // Each row gives a trigger body that makes the insert of the plan named FALHA fail. The first
    // row inserts a repeated key into vltTipoObjetivo, which the form reports as an existing
    // record. The second row aborts with its own text, which the form quotes after its generic
    // error prefix.
    QTest::addColumn<QString>("gatilho");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("gravacao recusada")
        << QStringLiteral("INSERT INTO vltTipoObjetivo (idTipoObjetivo, nmTipoObjetivo) VALUES (1, 'repetido');")
        << QStringLiteral("Tentativa de Inserir falhou!\n\nJá existe um registro com estes dados em tipos de objetivo.");
    QTest::newRow("erro do banco") << QStringLiteral("SELECT RAISE(ABORT, 'falha proposital');")
                                   << QStringLiteral("Aconteceu um erro ao tentar gravar: \n\nfalha proposital");
}

void TstCadPlanejamento::pontoSoParaPlanoGravado()
{
    QFETCH(QString, gatilho);
    QFETCH(QString, mensagem);
    // Another plan is shown before the insert, with ChaveID holding its id. A failed save must not
    // write the action point against that previously shown plan.
    const int existente = plano(QStringLiteral("EXISTENTE"));
    // The trigger fires only for the name FALHA, so the fixture's EXISTENTE plan is inserted
    // normally.
    m_amb->sql(QStringLiteral("CREATE TRIGGER tstFalha BEFORE INSERT ON vltPlanejamento "
                              "WHEN NEW.nmPlanejamento = 'FALHA' BEGIN %1 END;").arg(gatilho));
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027008")});
    f->PGC->setCurrentWidget(f->tbsDados);
    QCOMPARE(f->ChaveID, existente);
    f->tbtInclui->trigger();
    f->edtNmPlanejamento->setText(QStringLiteral("FALHA"));
    f->chkPlanoAcao->setChecked(true);
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), mensagem);
    QCOMPARE(pontosAcaoUnica(*m_amb), 0);
    // Only EXISTENTE remains, and no plan holds a point. The failure left neither the plan row nor
    // a point behind.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento")).toInt(), 1);
}

// The plan and its single action point are one save: when the point's
// write fails, the plan is not stored either, the form stays in insert mode
// with what the user typed, and the next "Grava" stores both exactly once.
void TstCadPlanejamento::falhaDoPontoDesfazOPlano()
{
    // The one-row flag table lets the test switch the point trigger off later with an UPDATE,
    // without dropping or recreating the trigger.
    m_amb->sql(QStringLiteral("CREATE TABLE tstFalhar (sim INTEGER); INSERT INTO tstFalhar VALUES (1);"
                              "CREATE TRIGGER tstFalhaPonto BEFORE INSERT ON vltPontoPlanejamento "
                              "WHEN (SELECT sim FROM tstFalhar) = 1 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;"));
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027008")});
    f->tbtInclui->trigger();
    QTest::keyClicks(f->edtNmPlanejamento, QStringLiteral("PLANO DE AÇÃO"));
    f->chkPlanoAcao->setChecked(true);
    f->tbtGrava->trigger();

    // After the point's insert aborts, neither the plan nor the point is stored. ChaveID stays 0
    // rather than taking the rolled-back plan's id. The typed values remain on screen, and no
    // database transaction is left open.
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Aconteceu um erro ao tentar gravar: \n\ndisco cheio"));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento")).toInt(), 0);
    QCOMPARE(pontosAcaoUnica(*m_amb), 0);
    QCOMPARE(f->Op, TOperacao::i);
    QCOMPARE(f->ChaveID, 0);
    QCOMPARE(f->edtNmPlanejamento->text(), QStringLiteral("PLANO DE AÇÃO"));
    QVERIFY(f->chkPlanoAcao->isChecked());
    QVERIFY(!DM()->emTransacao());

    // With the trigger disarmed, the same Grava stores one plan whose id matches ChaveID, with
    // exactly one point, proving the failed attempt left nothing half-written.
    m_amb->sql(QStringLiteral("UPDATE tstFalhar SET sim = 0;"));
    f->tbtGrava->trigger();
    QCOMPARE(f->Op, TOperacao::b);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento")).toInt(), 1);
    QVERIFY(f->ChaveID > 0);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT idPlanejamento FROM vltPlanejamento")).toInt(), f->ChaveID);
    QCOMPARE(pontosAcaoUnica(*m_amb, f->ChaveID), 1);
    QCOMPARE(pontosAcaoUnica(*m_amb), 1);
}

// Two users change the same plan: the second save finds the row changed
// since he opened it and writes nothing; the first user's change stays, the
// second keeps what he typed, and reloading shows the stored plan.
void TstCadPlanejamento::duasJanelasSemPerdaDeAlteracao()
{
    const int id = plano(QStringLiteral("PLANO COMUM"));
    m_amb->logaComo(QStringLiteral("ana"));
    // Both windows use the same login and rights, so the refusals below come from the conflict
    // check and not from permissions.
    const QStringList direitos{QStringLiteral("103027002"), QStringLiteral("103027005"), QStringLiteral("103027006")};
    auto *a = abre(direitos);
    auto *b = abre(direitos);
    for (auto *f : {a, b}) {
        QVERIFY(selecionaPlano(f, QStringLiteral("PLANO COMUM")));
        f->tbtAltera->trigger();
        QCOMPARE(f->Op, TOperacao::u);
    }
    a->mmoDsPlanejamento->setPlainText(QStringLiteral("Descrição de A"));
    a->tbtGrava->trigger();
    QCOMPARE(a->Op, TOperacao::b);

    b->edtNmPlanejamento->setText(QStringLiteral("NOME DE B"));
    // limpa clears the recorded messages. respostas queues the answers given to the form's
    // questions, in order. Here mrNo declines reloading after the conflict.
    m_amb->servicos().limpa();
    m_amb->servicos().respostas << IServicos::mrNo;
    b->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().textos(),
             QStringList{QStringLiteral("Este registro foi alterado por outro usuário depois que você o abriu. Nada foi "
                                        "gravado.\n\nDeseja recarregá-lo? As suas alterações serão descartadas.")});
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmPlanejamento || '|' || dsPlanejamento FROM vltPlanejamento")).toString(),
             QStringLiteral("PLANO COMUM|Descrição de A"));
    // After the refused save, B stays in change mode with its typed name, and no transaction is
    // left open.
    QCOMPARE(b->Op, TOperacao::u);
    QCOMPARE(b->edtNmPlanejamento->text(), QStringLiteral("NOME DE B"));
    QVERIFY(!DM()->emTransacao());

    // Still refused while nothing is reloaded; reloading shows A's change.
    m_amb->servicos().respostas << IServicos::mrYes;
    b->tbtGrava->trigger();
    QCOMPARE(b->Op, TOperacao::b);
    QCOMPARE(b->ChaveID, id);
    QCOMPARE(b->mmoDsPlanejamento->toPlainText(), QStringLiteral("Descrição de A"));
    QCOMPARE(b->edtNmPlanejamento->text(), QStringLiteral("PLANO COMUM"));

    // Changing the reloaded plan goes through and keeps A's description.
    b->tbtAltera->trigger();
    b->edtNmPlanejamento->setText(QStringLiteral("NOME DE B"));
    m_amb->servicos().limpa();
    // After reloading, the change carries no conflict, so no message is recorded. The stored row
    // holds B's name and keeps A's description.
    b->tbtGrava->trigger();
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'|')));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmPlanejamento || '|' || dsPlanejamento FROM vltPlanejamento")).toString(),
             QStringLiteral("NOME DE B|Descrição de A"));

    // A's list still shows the old name: "Altera" loads what is stored now.
    m_amb->servicos().limpa();
    a->tbtAltera->trigger();
    QCOMPARE(m_amb->servicos().textos(),
             QStringList{QStringLiteral("Este registro foi alterado por outro usuário. Os dados atuais foram carregados.")});
    QCOMPARE(a->Op, TOperacao::u);
    QCOMPARE(a->edtNmPlanejamento->text(), QStringLiteral("NOME DE B"));
    a->mmoDsPlanejamento->setPlainText(QStringLiteral("Outra descrição"));
    a->tbtGrava->trigger();
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmPlanejamento || '|' || dsPlanejamento FROM vltPlanejamento")).toString(),
             QStringLiteral("NOME DE B|Outra descrição"));
}

// A plan deleted by one user cannot be changed, saved or deleted again by
// another whose list still shows it.
void TstCadPlanejamento::registroExcluidoPorOutro()
{
    plano(QStringLiteral("PLANO VELHO"));
    m_amb->logaComo(QStringLiteral("ana"));
    // Rights include 103027009 and 103027011, which exclusaoSoComExcluirTodos shows are both
    // needed before a deletion is even asked for.
    const QStringList direitos{QStringLiteral("103027002"), QStringLiteral("103027005"), QStringLiteral("103027006"),
                               QStringLiteral("103027009"), QStringLiteral("103027011")};
    auto *a = abre(direitos);
    auto *b = abre(direitos);
    QVERIFY(selecionaPlano(a, QStringLiteral("PLANO VELHO")));
    QVERIFY(selecionaPlano(b, QStringLiteral("PLANO VELHO")));
    // B enters change mode first. A then deletes the plan, with the queued mrYes answering the
    // delete confirmation.
    b->tbtAltera->trigger();
    b->edtNmPlanejamento->setText(QStringLiteral("RENOMEADO"));
    m_amb->servicos().respostas << IServicos::mrYes;
    a->tbtExclui->trigger();
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento")).toInt(), 0);

    m_amb->servicos().limpa();
    // B's save finds the row gone. It writes nothing, does not recreate the plan and stays in
    // change mode with the deletion message.
    b->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().textos(),
             QStringList{QStringLiteral("Este registro foi excluído por outro usuário. Nada foi gravado.")});
    QCOMPARE(b->Op, TOperacao::u);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento")).toInt(), 0);

    // After cancelling, B's list still shows the deleted row. Altera from the list reports the
    // deletion and stays in browse mode.
    b->tbtCancela->trigger();
    m_amb->servicos().limpa();
    b->PGC->setCurrentWidget(b->tbsLista);
    b->tbtAltera->trigger();
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Este registro foi excluído por outro usuário.")});
    QCOMPARE(b->Op, TOperacao::b);
}

void TstCadPlanejamento::semRegionalEmpresaGestorGravaNulos()
{
    const int p = plano(QStringLiteral("SEM VINCULOS"));
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027005"), QStringLiteral("103027006"),
                    QStringLiteral("103027008")});
    f->PGC->setCurrentWidget(f->tbsDados);
    // Null regional, company and manager select each combo's placeholder at index 0.
    QCOMPARE(f->CmbRegional->currentIndex(), 0);
    QCOMPARE(f->CmbEmpresa->currentIndex(), 0);
    QCOMPARE(f->cbbGestor->currentIndex(), 0);
    const QString nulos = QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento WHERE idPlanejamento = :p AND "
                                         "idRegional IS NULL AND idEmpresa IS NULL AND idUsuarioGestor IS NULL");

    // Saved again as it is: nulls stay nulls.
    f->tbtAltera->trigger();
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->valor(nulos, {{QStringLiteral("p"), p}}).toInt(), 1);

    // Chosen, then back to the first entries: stored, then nulls again.
    f->tbtAltera->trigger();
    // CbbIndiceDoObjeto finds the combo index whose stored key equals the id, so the test chooses
    // entries by id rather than by position.
    f->CmbRegional->setCurrentIndex(TGeral::CbbIndiceDoObjeto(f->CmbRegional, 902));
    f->CmbEmpresa->setCurrentIndex(TGeral::CbbIndiceDoObjeto(f->CmbEmpresa, 901));
    f->cbbGestor->setCurrentIndex(TGeral::CbbIndiceDoObjeto(f->cbbGestor, 904));
    f->tbtGrava->trigger();
    // In SQLite, concatenating with || yields NULL if any part is NULL. The string "902/901/904"
    // therefore proves that all three ids were stored.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT idRegional || '/' || idEmpresa || '/' || idUsuarioGestor "
                                         "FROM vltPlanejamento WHERE idPlanejamento = :p"),
                          {{QStringLiteral("p"), p}}).toString(),
             QStringLiteral("902/901/904"));
    QCOMPARE(TGeral::CbbChave(f->CmbRegional), 902);
    f->tbtAltera->trigger();
    // Choosing each placeholder again stores nulls once more, not the previously saved ids.
    for (QComboBox *c : {f->CmbRegional, f->CmbEmpresa, f->cbbGestor})
        c->setCurrentIndex(0);
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->valor(nulos, {{QStringLiteral("p"), p}}).toInt(), 1);

    // A new plan with nothing chosen.
    f->tbtInclui->trigger();
    f->edtNmPlanejamento->setText(QStringLiteral("NOVO"));
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->valor(nulos, {{QStringLiteral("p"), f->ChaveID}}).toInt(), 1);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dtInicio IS NULL AND dtFim IS NULL FROM vltPlanejamento "
                                         "WHERE idPlanejamento = :p"), {{QStringLiteral("p"), f->ChaveID}}).toInt(), 1);
}

void TstCadPlanejamento::gestorInativoMantido()
{
    const int p = plano(QStringLiteral("PLANO"));
    // Marks the manager's user inactive while the plan still points to him. The combo must keep
    // him as the current entry, with the "(inativo)" suffix.
    m_amb->sql(QStringLiteral("UPDATE segUsuario SET dtInativo = '2024-01-01 00:00:00.000' WHERE idPessoa = 904;"
                              "UPDATE vltPlanejamento SET idUsuarioGestor = 904 WHERE idPlanejamento = %1").arg(p));
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027005"), QStringLiteral("103027006")});
    f->PGC->setCurrentWidget(f->tbsDados);
    QCOMPARE(TGeral::CbbChave(f->cbbGestor), 904);
    QVERIFY(f->cbbGestor->currentText().endsWith(QStringLiteral("(inativo)")));
    // Saving without touching the combo keeps the inactive manager's id rather than clearing it.
    f->tbtAltera->trigger();
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT idUsuarioGestor FROM vltPlanejamento")).toInt(), 904);
}

void TstCadPlanejamento::alteracaoPorPermissao_data()
{
    QTest::addColumn<QStringList>("permissoes");
    QTest::addColumn<QString>("plano");
    QTest::addColumn<bool>("altera");
    QTest::addColumn<QString>("mensagem");
    const QString sem = QStringLiteral("Sem Permissão Para Alterar Planejamento");
    // 103027007 without 103027006 allows changing only the plan the logged-in user registered, A
    // ANA. 103027006 allows changing any plan. When both are granted, the 103027007 restriction
    // still refuses another user's plan. Without either, the change is refused silently. Without
    // 103027005, the operation behind the change button, the window itself refuses the change.
    const QStringList soCadastros{"103027002", "103027005", "103027007"};
    const QStringList todos{"103027002", "103027005", "103027006"};
    QTest::newRow("103027007, plano proprio") << soCadastros << "A ANA" << true << QString();
    QTest::newRow("103027007, plano de outro") << soCadastros << "B BRUNO" << false << sem;
    QTest::newRow("103027006 e 103027007, plano de outro")
        << (todos + QStringList{"103027007"}) << "B BRUNO" << false << sem;
    QTest::newRow("103027006, plano de outro") << todos << "B BRUNO" << true << QString();
    QTest::newRow("103027006, plano proprio") << todos << "A ANA" << true << QString();
    QTest::newRow("nenhum dos dois") << QStringList{"103027002", "103027005"} << "A ANA" << false << QString();
    QTest::newRow("103027007 sem o botao") << QStringList{"103027002", "103027007"} << "A ANA" << false
                                           << QStringLiteral("Sem permissão para Alterar nesta janela!");
}

void TstCadPlanejamento::alteracaoPorPermissao()
{
    QFETCH(QStringList, permissoes);
    QFETCH(QString, plano);
    QFETCH(bool, altera);
    QFETCH(QString, mensagem);
    m_amb->sql(kPlanos);
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre(permissoes);
    QVERIFY(selecionaPlano(f, plano));
    m_amb->servicos().limpa();
    // Calls the slot directly because the rights may disable the button, and a click on a disabled
    // button would test nothing.
    f->tbtAlteraClick(); // the button itself may be disabled by the rights
    QCOMPARE(f->Op == TOperacao::u, altera);
    // ultimaMensagem is empty when no message was shown. That is what the expected rows with an
    // empty QString check.
    QCOMPARE(m_amb->servicos().ultimaMensagem(), mensagem);
    // A permitted change opens the data page with the main tab enabled and the chosen plan loaded.
    if (altera) {
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QVERIFY(f->tbsPrincipal->isEnabled());
        QCOMPARE(f->edtNmPlanejamento->text(), plano);
    }
}

void TstCadPlanejamento::exclusaoSoComExcluirTodos()
{
    plano(QStringLiteral("PLANO"));
    m_amb->logaComo(QStringLiteral("ana"));
    {
        // With only 103027009, the operation behind the delete button, nothing happens. No
        // confirmation is asked, the form stays in browse mode and the plan remains.
        auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027009")});
        f->tbtExclui->trigger();
        QVERIFY(m_amb->servicos().mensagens.isEmpty()); // not asked
        QCOMPARE(f->Op, TOperacao::b);
        f->close();
    }
    // Adding 103027011 lets the delete go ahead. The confirmation is answered with the queued
    // mrYes, the row is deleted and the grid is emptied.
    auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027009"), QStringLiteral("103027011")});
    m_amb->servicos().respostas.enqueue(IServicos::mrYes);
    f->tbtExclui->trigger();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Deseja realmente excluir este cadastro?"));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento")).toInt(), 0);
    QCOMPARE(f->dbg->linhas(), 0);
}

void TstCadPlanejamento::paginasDetalheEImprimir()
{
    plano(QStringLiteral("PLANO"));
    m_amb->logaComo(QStringLiteral("ana"));
    auto *f = abre({QStringLiteral("103027002")});
    QCOMPARE(f->windowTitle(), QStringLiteral("Cadastro de Planejamento"));
    // Only the first detail tab, "Planejamento", is fixed. The others are shown or hidden
    // depending on the form's mode.
    QCOMPARE(f->QtdAbasFixas, 1);
    QStringList abas;
    for (int i = 0; i < f->pgcDados->count(); ++i)
        abas << f->pgcDados->tabText(i);
    QCOMPARE(abas, (QStringList{"Planejamento", "Pontos", "Objetivos", "Atividades", "Usuários Plan."}));
    f->PGC->setCurrentWidget(f->tbsDados);
    for (int i = 1; i < f->pgcDados->count(); ++i)
        QVERIFY(f->pgcDados->isTabVisible(i));
    QVERIFY(f->tbtImprimir->isVisible());
    QStringList entradas;
    // Lists the print menu entries, with each separator recorded as "-", so the menu's order and
    // grouping are checked together.
    for (QAction *a : f->mnuImprimir->actions())
        entradas << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(entradas, (QStringList{"Exporta Excel (Objetivo e Atividades)", "Exporta Excel (Somente Objetivos)",
                                    "Exportar Excel(Somente Pontos)", "-", "Gráfico"}));
    QCOMPARE(f->cmbLocalizaPor->count(), 1);
    QCOMPARE(f->cmbLocalizaPor->itemText(0), QStringLiteral("Planejamento"));
    // OperacaoDe gives the operation code each button is bound to: 103027008 to insert, 103027005
    // to change and 103027009 to delete.
    QCOMPARE(OperacaoDe(f->tbtInclui), 103027008);
    QCOMPARE(OperacaoDe(f->tbtAltera), 103027005);
    QCOMPARE(OperacaoDe(f->tbtExclui), 103027009);

    // Inserting hides the detail pages.
    m_amb->sessao().Permissoes << QStringLiteral("103027008");
    f->tbtIncluiClick();
    // Insert mode hides every detail tab after the fixed one and puts focus in the name field.
    for (int i = 1; i < f->pgcDados->count(); ++i)
        QVERIFY(!f->pgcDados->isTabVisible(i));
    QCOMPARE(f->focusWidget(), f->edtNmPlanejamento);
}

// Creates the application object and runs each private slot in turn, calling init before it and
// cleanup after, once per data row where a _data function exists.
QTEST_MAIN(TstCadPlanejamento)
#include "tst_cadplanejamento.moc"

// The objective editor of a plan on the embedded database: the proposed
// code, the lists and the points, the action-plan path, the save checks, and
// the save as one transaction (objective, plan link and point ties, or none
// of them).
#include "ambiente.h"
#include "fixture_planejamento.h"

#include "planning/cadobjetivo.h"
#include "planning/editaobjetivo.h"
#include "planning/editapontoplanejamento.h"
#include "ui/dataedit.h"
#include "ui/gradedados.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace FixturePlanejamento;

namespace {

// Objective tree the tests navigate: two institutional objectives (type 1) and three intermediate
// ones (type 2) hung on them through idObjetivoSuperior. INST A (501) has 511 and 513, and INST B
// (502) has 512. The ids do not follow the codes: 513 is '1.2'.
const QString kObjetivos = QStringLiteral(R"(
    INSERT INTO vltObjetivo (idObjetivo, cdObjetivo, nmObjetivo, idTipoObjetivo, idObjetivoSuperior) VALUES
        (501, '1', 'INST A', 1, NULL), (502, '2', 'INST B', 1, NULL),
        (511, '1.1', 'INTER A1', 2, 501), (513, '1.2', 'INTER A2', 2, 501), (512, '2.1', 'INTER B1', 2, 502);
)");

// Collects every item text of a combo in index order, so a whole list can be checked with one
// QCOMPARE. A combo with no items gives an empty list.
QStringList itens(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// "statement|type|used in|+ ticked / - not"
QStringList pontos(const QTreeWidget *lv)
{
    // Only top-level items are read. Column 0 holds both the statement and the check box, so the
    // tick is taken from there.
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lv->topLevelItem(i);
        r << it->text(0) + u'|' + it->text(1) + u'|' + it->text(2) + u'|'
                + (it->checkState(0) == Qt::Checked ? u'+' : u'-');
    }
    return r;
}

// Inserts an approved planning point through the insert procedure and returns the id it generates.
// The registration moment and user are fixed, so points differ only in plan, statement, type and
// objective. The objective is the one the editor filters by: in listasEPontos, choosing INST A
// (501) lists the points created here with 501.
int ponto(int plano, const QString &texto, int tipo, int objetivo)
{
    TProcedimento sp(QStringLiteral("SPIvltPontoPlanejamento"));
    // The id goes in as a null Int marked in/out; the procedure fills it, and it is read back with
    // valor after executa.
    sp.param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("dsPontoPlanejamento"), texto)
        .param(QStringLiteral("dsJustificativa"), QString())
        .param(QStringLiteral("dsEspecificidade"), QString())
        .param(QStringLiteral("idTipoPlanejamento"), tipo)
        .param(QStringLiteral("idObjetivo"), objetivo)
        .param(QStringLiteral("idPlanejamento"), plano)
        .param(QStringLiteral("flAprovado"), true)
        .param(QStringLiteral("dtRegistro"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)))
        .param(QStringLiteral("idUsuarioRegistro"), 901);
    sp.executa();
    return sp.valor(QStringLiteral("idPontoPlanejamento")).toInt();
}

// Ties a point to an objective through the tie procedure. The generated tie id is not read. Such
// ties are what the editor counts in its "used in" column.
void liga(int objetivo, int pontoPlanejamento)
{
    TProcedimento sp(QStringLiteral("SPIvltPontoObjetivo"));
    sp.param(QStringLiteral("idPontoObjetivo"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("idObjetivo"), objetivo)
        .param(QStringLiteral("idPontoPlanejamento"), pontoPlanejamento);
    sp.executa();
}

} // namespace

// init builds a new database environment for each test and cleanup drops it. Rows written by one
// test, the trigger in jaPertenceInterrompeSemGravar included, never reach the next.
class TstEditaObjetivo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void proximoCodigo_data();
    void proximoCodigo();
    void listasEPontos();
    void planoDeAcao();
    void salva();
    void salvaVerifica_data();
    void salvaVerifica();
    void falhaNosPontosNaoDeixaObjetivo();
    void jaPertenceInterrompeSemGravar();
    void pesquisaIntermediario();
    void ordenaPorColunaComEstadoCompartilhado();
    void duploCliqueNoPonto();

private:
    // Opens the editor on the fixture plan, in action mode when asked. The dialog is shown, not
    // executed, so the test drives it directly, and it is destroyed when the returned pointer goes
    // out of scope.
    std::unique_ptr<TfrmEditaObjetivo> abre(bool acao = false);
    void preenche(TfrmEditaObjetivo *d);

    std::unique_ptr<TAmbienteTeste> m_amb;
    int m_plano = 0;
    // Points created by init. m_forca is already tied to OUTRO, m_fraqueza is the one preenche
    // ticks, and m_ameaca hangs on INST B.
    int m_forca = 0, m_fraqueza = 0, m_ameaca = 0;
};

void TstEditaObjetivo::init()
{
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
    // The shared fixture base goes in first, then this file's objective rows.
    m_amb->sql(base());
    m_amb->sql(kObjetivos);
    // A fixed user and a frozen clock keep whatever the editor stamps on a save the same on every
    // run.
    m_amb->logaComo(QStringLiteral("ana"));
    m_amb->sessao().relogio().fixa(QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5)));
    m_plano = plano(QStringLiteral("PLANO 2024"));
    // FORÇA X (type 1) and FRAQUEZA Y (type 2) hang on INST A; AMEAÇA Z (type 4) hangs on INST B.
    m_forca = ponto(m_plano, QStringLiteral("FORÇA X"), 1, 501);
    m_fraqueza = ponto(m_plano, QStringLiteral("FRAQUEZA Y"), 2, 501);
    m_ameaca = ponto(m_plano, QStringLiteral("AMEAÇA Z"), 4, 502);
    // FORÇA X already motivates another objective of the plan.
    const int outro = objetivo(QStringLiteral("OUTRO"), 3, 901, 511);
    // Filing OUTRO in the plan and tying it to FORÇA X makes that point show 1 in the "used in"
    // column, while FRAQUEZA Y shows 0.
    noPlano(m_plano, outro);
    liga(outro, m_forca);
}

void TstEditaObjetivo::cleanup()
{
    // Dropping the environment here lets the next init start from an empty database.
    m_amb.reset();
}

std::unique_ptr<TfrmEditaObjetivo> TstEditaObjetivo::abre(bool acao)
{
    auto d = std::make_unique<TfrmEditaObjetivo>();
    // idPlanejamento and flSomenteAcao are set before show(). The tests find the proposed code and
    // the lists already filled right after show, so these fields must be in place when the dialog
    // appears.
    d->idPlanejamento = m_plano;
    d->flSomenteAcao = acao;
    d->edtNmPlanejamento->setText(QStringLiteral("PLANO 2024"));
    d->show();
    return d;
}

// A valid objective below INST A / INTER A2, motivated by FRAQUEZA Y.
void TstEditaObjetivo::preenche(TfrmEditaObjetivo *d)
{
    // Setting the index is followed by an explicit call of the click handler, as in every test
    // here. That call is what narrows the intermediate list and fills the points.
    d->CmbObjetivoInstitucional->setCurrentIndex(d->CmbObjetivoInstitucional->findText(QStringLiteral("INST A")));
    d->CmbObjetivoInstitucionalClick();
    d->CmbObjetivoIntermediario->setCurrentIndex(d->CmbObjetivoIntermediario->findText(QStringLiteral("INTER A2")));
    // Only FRAQUEZA Y is ticked, so a save must write exactly one point tie, which salva checks.
    for (int i = 0; i < d->lsvPontoObjetivo->topLevelItemCount(); ++i)
        if (d->lsvPontoObjetivo->topLevelItem(i)->text(0) == u"FRAQUEZA Y")
            d->lsvPontoObjetivo->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // Dates are typed as bare digits into the date fields; salvaVerifica sets text in dd/MM/yyyy
    // form. The name is typed in lower case, and salva expects it upper-cased.
    QTest::keyClicks(d->edtDtInicio, QStringLiteral("01072024"));
    QTest::keyClicks(d->edtDtFim, QStringLiteral("31122024"));
    QTest::keyClicks(d->edtNome, QStringLiteral("reduzir perdas"));
}

void TstEditaObjetivo::proximoCodigo_data()
{
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QString>("proximo");
    QTest::newRow("plano sem objetivos") << QStringList{} << QStringLiteral("1");
    // The next code is the highest whole-number code plus one, not the count plus one. With 1, 2
    // and 7 it gives 8, and gaps are not refilled.
    QTest::newRow("1, 2 e 7") << QStringList{"1", "2", "7"} << QStringLiteral("8");
    // " 3 " still counts as 3 once its spaces are dropped, while "A", "1.5", "" and "2x" are left
    // out. The highest is 3, so the result is 4.
    QTest::newRow("códigos que não são números ficam de fora")
        << QStringList{"A", "1.5", " 3 ", "", "2x"} << QStringLiteral("4");
    // With no numeric code at all, the result falls back to 1, as for an empty plan.
    QTest::newRow("só códigos que não são números") << QStringList{"B", "1.1"} << QStringLiteral("1");
}

void TstEditaObjetivo::proximoCodigo()
{
    QFETCH(QStringList, codigos);
    QFETCH(QString, proximo);
    // A new plan holds only this row's objectives, so the fixture plan's objectives cannot take
    // part.
    const int outroPlano = plano(QStringLiteral("PLANO CÓDIGOS"));
    for (const QString &c : codigos) {
        const int id = objetivo(QStringLiteral("OBJ ") + c);
        // The code is forced by SQL after creation, so the row carries exactly the code under test
        // whatever objetivo() gave it.
        m_amb->sql(QStringLiteral("UPDATE vltObjetivo SET cdObjetivo = '%1' WHERE idObjetivo = %2").arg(c).arg(id));
        noPlano(outroPlano, id);
    }
    // Codes of another plan do not count.
    m_amb->sql(QStringLiteral("UPDATE vltObjetivo SET cdObjetivo = '50' WHERE nmObjetivo = 'OUTRO'"));
    // OUTRO, now coded 50, sits in the fixture plan. A proposed 51 would show codes counted across
    // plans.
    auto d = std::make_unique<TfrmEditaObjetivo>();
    d->idPlanejamento = outroPlano;
    d->show();
    QCOMPARE(d->edtCdObjetivo->text(), proximo);
    // The static ProximoCodigo must agree with the shown field. The field is disabled, so the
    // proposed code cannot be edited.
    QCOMPARE(TfrmEditaObjetivo::ProximoCodigo(outroPlano), proximo);
    QVERIFY(!d->edtCdObjetivo->isEnabled());
}

void TstEditaObjetivo::listasEPontos()
{
    auto d = abre();
    QCOMPARE(d->windowTitle(), QStringLiteral("Edita Objetivo"));
    QCOMPARE(d->edtCdObjetivo->text(), QStringLiteral("2"));
    // Both objective combos open with a placeholder at index 0 and close with an action-plan
    // entry. Department and company start with their "none" entries.
    QCOMPARE(itens(d->CmbObjetivoInstitucional),
             (QStringList{" -- SELECIONE O OBJETIVO -- ", "INST A", "INST B", "PLANO DE AÇÃO - INSTITUCIONAL"}));
    QCOMPARE(d->CmbObjetivoInstitucional->currentIndex(), 0);
    QCOMPARE(itens(d->CmbObjetivoIntermediario), (QStringList{" -- SELECIONE O OBJETIVO -- ", "INTER A1", "INTER A2",
                                                              "INTER B1", "PLANO DE AÇÃO - INTERMEDIÁRIO"}));
    QCOMPARE(itens(d->cbbDepartamento), (QStringList{"-- SEM DEPARTAMENTO --", "PESSOAS", "TECNOLOGIA"}));
    QCOMPARE(itens(d->cbbEmpresa), (QStringList{"-- SEM EMPRESA --", "ALFA COMERCIO LTDA", "BETA SERVICOS SA"}));
    QVERIFY(d->ChbExibirTodosOsPontos->isChecked());
    // "Show all points" starts ticked, yet the list stays empty until an institutional objective
    // is chosen.
    QCOMPARE(d->lsvPontoObjetivo->topLevelItemCount(), 0);

    // Choosing the institutional objective narrows the intermediate ones and lists its points.
    d->CmbObjetivoInstitucional->setCurrentIndex(1);
    d->CmbObjetivoInstitucionalClick();
    // Narrowing keeps the placeholder, keeps only INST A's children and drops the action-plan
    // entry.
    QCOMPARE(itens(d->CmbObjetivoIntermediario), (QStringList{" -- SELECIONE O OBJETIVO -- ", "INTER A1", "INTER A2"}));
    QCOMPARE(pontos(d->lsvPontoObjetivo), (QStringList{"FORÇA X|01 - FORTE (IN)|1|-", "FRAQUEZA Y|02 - FRACO (IN)|0|-"}));
    QCOMPARE(d->lsvPontoObjetivo->topLevelItem(0)->foreground(0).color(), QColor(0, 128, 0));
    QCOMPARE(d->lsvPontoObjetivo->topLevelItem(1)->foreground(2).color(), QColor(0, 0, 255));
    // The mark/unmark box ticks every listed point at once.
    d->ChbMarcarDesmarcarPontos->click();
    QCOMPARE(pontos(d->lsvPontoObjetivo), (QStringList{"FORÇA X|01 - FORTE (IN)|1|+", "FRAQUEZA Y|02 - FRACO (IN)|0|+"}));
    // Only the points tied to the new objective: none.
    d->ChbExibirTodosOsPontos->setChecked(false);
    QCOMPARE(d->lsvPontoObjetivo->topLevelItemCount(), 0);
    // Switching to INST B rebuilds the list: only AMEAÇA Z appears, and the ticks made for INST A
    // do not carry over.
    d->ChbExibirTodosOsPontos->setChecked(true);
    d->CmbObjetivoInstitucional->setCurrentIndex(2);
    d->CmbObjetivoInstitucionalClick();
    QCOMPARE(pontos(d->lsvPontoObjetivo), QStringList{"AMEAÇA Z|04 - AMEAÇA (EX)|0|-"});
    QCOMPARE(d->lsvPontoObjetivo->topLevelItem(0)->foreground(1).color(), QColor(128, 0, 128));
}

void TstEditaObjetivo::planoDeAcao()
{
    // This plan's points hang on objective 418. In action mode the editor preselects 418 and moves
    // the intermediate combo to 419, which becomes the saved objective's superior.
    const int acao = plano(QStringLiteral("PLANO DE AÇÃO"), 901, true, true);
    const int unico = ponto(acao, QStringLiteral("Ponto De Ação Única"), 6, 418);
    ponto(acao, QStringLiteral("OUTRO PONTO DO 418"), 1, 418);
    auto d = std::make_unique<TfrmEditaObjetivo>();
    d->idPlanejamento = acao;
    d->flSomenteAcao = true;
    d->show();
    // In action mode every point starts ticked, and the list runs by type name (01 before 05), not
    // by insertion order. The code is 1 because this plan has no objectives yet.
    QCOMPARE(d->idObjetivoInstitucional, 418);
    QCOMPARE(d->CmbObjetivoInstitucional->currentData().toInt(), 418);
    QCOMPARE(d->CmbObjetivoIntermediario->currentData().toInt(), 419);
    QVERIFY(d->ChbMarcarDesmarcarPontos->isChecked());
    QCOMPARE(pontos(d->lsvPontoObjetivo), (QStringList{"OUTRO PONTO DO 418|01 - FORTE (IN)|0|+",
                                                       "Ponto De Ação Única|05 - PONTO DE AÇÃO ÚNICA|0|+"}));
    QCOMPARE(d->edtCdObjetivo->text(), QStringLiteral("1"));

    QTest::keyClicks(d->edtDtInicio, QStringLiteral("01072024"));
    QTest::keyClicks(d->edtDtFim, QStringLiteral("31122024"));
    QTest::keyClicks(d->edtNome, QStringLiteral("migrar"));
    // Only the dates and the name are typed; the objective and point choices a save requires come
    // from the action-mode preset.
    d->tbtSalvar->trigger();
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT idObjetivoSuperior FROM vltObjetivo WHERE idObjetivo = :id"),
                          {{QStringLiteral("id"), d->idObjetivo}}).toInt(),
             419);
    // Both ticked points are tied, and the unique-action point is one of them.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoObjetivo WHERE idObjetivo = :id"),
                          {{QStringLiteral("id"), d->idObjetivo}}).toInt(),
             2);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoObjetivo WHERE idObjetivo = :id AND "
                                         "idPontoPlanejamento = :p"),
                          {{QStringLiteral("id"), d->idObjetivo}, {QStringLiteral("p"), unico}}).toInt(),
             1);
}

void TstEditaObjetivo::salva()
{
    auto d = abre();
    // The spy proves the dialog is accepted exactly once.
    QSignalSpy aceito(d.get(), &QDialog::accepted);
    preenche(d.get());
    // Index 2 is the second company after the placeholder; the stored row shows its id as 902.
    d->cbbEmpresa->setCurrentIndex(2);
    d->edtDescricao->setPlainText(QStringLiteral("Menos perdas no estoque"));
    QCOMPARE(d->edtNome->text(), QStringLiteral("REDUZIR PERDAS"));
    d->tbtSalvar->trigger();
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));
    QCOMPARE(aceito.count(), 1);
    QVERIFY(d->idObjetivo > 0);
    const QVariantMap id{{QStringLiteral("id"), d->idObjetivo}};
    // The whole row is joined into one string, so a single comparison covers every column. In
    // SQLite, || with NULL yields NULL, so IFNULL shows the untouched department as 'nulo'.
    // Expected values include code 2, dates at midnight, type 3 and superior 513 (INTER A2).
    QCOMPARE(m_amb->valor(QStringLiteral(
                              "SELECT cdObjetivo || '|' || nmObjetivo || '|' || dsObjetivo || '|' || dtInicio || '|' || "
                              "dtFim || '|' || flInativo || '|' || idTipoObjetivo || '|' || IFNULL(idDepartamento, 'nulo') "
                              "|| '|' || idEmpresa || '|' || idObjetivoSuperior || '|' || idUsuarioCadastro "
                              "FROM vltObjetivo WHERE idObjetivo = :id"),
                          id)
                 .toString(),
             QStringLiteral("2|REDUZIR PERDAS|Menos perdas no estoque|2024-07-01 00:00:00.000|2024-12-31 00:00:00.000|0|3|"
                            "nulo|902|513|901"));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT idPlanejamento FROM vltPlanejamentoObjetivo WHERE idObjetivo = :id"), id)
                 .toInt(),
             m_plano);
    // One tie gives the bare id. Several would give a comma list, which toInt turns into 0.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT GROUP_CONCAT(idPontoPlanejamento) FROM vltPontoObjetivo "
                                         "WHERE idObjetivo = :id"),
                          id)
                 .toInt(),
             m_fraqueza);
}

void TstEditaObjetivo::salvaVerifica_data()
{
    // Columns: which field to spoil, the one message expected, whether its icon is Erro rather
    // than Informacao, and the object name that must end up with focus.
    QTest::addColumn<QString>("falta");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("erro");
    QTest::addColumn<QString>("foco");
    QTest::newRow("nome") << QStringLiteral("nome") << QStringLiteral("Informe o Nome do Objetivo!") << false
                          << QStringLiteral("edtNome");
    QTest::newRow("início") << QStringLiteral("inicio") << QStringLiteral("A Data Início é obrigatória!") << false
                            << QStringLiteral("edtDtInicio");
    // 31/02 is not a date, so it is reported like an empty start date.
    QTest::newRow("início que não é data (31/02)")
        << QStringLiteral("inicio31") << QStringLiteral("A Data Início é obrigatória!") << false
        << QStringLiteral("edtDtInicio");
    QTest::newRow("fim") << QStringLiteral("fim") << QStringLiteral("A Data Fim é obrigatória!") << false
                         << QStringLiteral("edtDtFim");
    QTest::newRow("início no ano 0001") << QStringLiteral("inicio0001")
                                        << QStringLiteral("A Data Início deve estar entre 1900 e 2100.") << false
                                        << QStringLiteral("edtDtInicio");
    // The end date is set one day before the start date.
    QTest::newRow("fim antes do início") << QStringLiteral("fimantes")
                                         << QStringLiteral("A Data Fim não pode ser anterior à Data Início.") << false
                                         << QStringLiteral("edtDtFim");
    QTest::newRow("intermediário") << QStringLiteral("intermediario")
                                   << QStringLiteral("É obrigatório a escolha de um Objetivo Intermediário!") << true
                                   << QStringLiteral("CmbObjetivoIntermediario");
    QTest::newRow("ponto") << QStringLiteral("ponto") << QStringLiteral("É obrigatório a escolha de um Ponto!") << true
                           << QStringLiteral("lsvPontoObjetivo");
}

void TstEditaObjetivo::salvaVerifica()
{
    QFETCH(QString, falta);
    QFETCH(QString, mensagem);
    QFETCH(bool, erro);
    QFETCH(QString, foco);
    auto d = abre();
    // Activating the window lets QApplication::focusWidget report the focused field later.
    d->activateWindow();
    preenche(d.get());
    if (falta == u"nome")
        d->edtNome->clear();
    else if (falta == u"inicio")
        d->edtDtInicio->clear();
    else if (falta == u"inicio31") {
        d->edtDtInicio->clear();
        QTest::keyClicks(d->edtDtInicio, QStringLiteral("31022024"));
    } else if (falta == u"fim")
        d->edtDtFim->clear();
    else if (falta == u"inicio0001")
        d->edtDtInicio->setText(QStringLiteral("01/01/0001"));
    else if (falta == u"fimantes")
        d->edtDtFim->setText(d->edtDtInicio->data().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    else if (falta == u"intermediario")
        d->CmbObjetivoIntermediario->setCurrentIndex(0);
    else if (falta == u"ponto")
        d->ChbMarcarDesmarcarPontos->click(), d->ChbMarcarDesmarcarPontos->click();
    // The objective count taken before the save proves afterwards that nothing was written.
    const int antes = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt();
    d->tbtSalvar->trigger();
    QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
    QCOMPARE(m_amb->servicos().mensagens.first().icone, erro ? IServicos::Icone::Erro : IServicos::Icone::Informacao);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt(), antes);
    QVERIFY(d->isVisible());
    QCOMPARE(d->idObjetivo, 0);
    // QTRY_COMPARE waits through event processing, since focus may move after the message.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
}

void TstEditaObjetivo::falhaNosPontosNaoDeixaObjetivo()
{
    auto d = abre();
    preenche(d.get());
    // The ticked point goes away before the save: its tie cannot be written.
    m_amb->sql(QStringLiteral("DELETE FROM vltPontoPlanejamento WHERE idPontoPlanejamento = %1").arg(m_fraqueza));
    // If the objective and its plan link survived the failed tie, these counts would grow. Equal
    // counts afterwards show all three were undone together.
    const int objetivos = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt();
    const int noPlanoAntes = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamentoObjetivo")).toInt();
    d->tbtSalvar->trigger();
    QCOMPARE(m_amb->servicos().mensagens.size(), 1);
    // Only the fixed prefix is compared; the rest of the message is database text.
    QVERIFY2(m_amb->servicos().ultimaMensagem().startsWith(QStringLiteral("ACONTECEU UM ERRO: ")),
             qPrintable(m_amb->servicos().ultimaMensagem()));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt(), objetivos);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamentoObjetivo")).toInt(), noPlanoAntes);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo WHERE nmObjetivo = 'REDUZIR PERDAS'")).toInt(),
             0);
    // The dialog stays open with idObjetivo still 0, so the user can correct and save again.
    QVERIFY(d->isVisible());
    QCOMPARE(d->idObjetivo, 0);
}

void TstEditaObjetivo::jaPertenceInterrompeSemGravar()
{
    // A server rule that files every new departmental objective in the plan
    // at once: the editor's check then finds it there.
    m_amb->sql(QStringLiteral("CREATE TRIGGER trTesteJaNoPlano AFTER INSERT ON vltObjetivo WHEN NEW.idTipoObjetivo = 3 "
                              "BEGIN INSERT INTO vltPlanejamentoObjetivo (idPlanejamento, idObjetivo) "
                              "VALUES (%1, NEW.idObjetivo); END;")
                   .arg(m_plano));
    // The trigger only fires for type 3, the type salva shows the editor storing, so it fires on
    // this save.
    auto d = abre();
    d->activateWindow();
    preenche(d.get());
    const int objetivos = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt();
    d->tbtSalvar->trigger();
    // The editor finds the link its own insert caused. The objective count and FRAQUEZA Y's ties
    // stay unchanged, so the insert was undone.
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Este Objetivo já pertence ao Planejamento!")});
    QCOMPARE(m_amb->servicos().mensagens.first().icone, IServicos::Icone::Erro);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt(), objetivos);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoObjetivo WHERE idPontoPlanejamento = :p"),
                          {{QStringLiteral("p"), m_fraqueza}}).toInt(),
             0);
    QVERIFY(d->isVisible());
    QCOMPARE(d->idObjetivo, 0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->edtNome));
}

void TstEditaObjetivo::pesquisaIntermediario()
{
    auto d = abre();
    d->CmbObjetivoInstitucional->setCurrentIndex(d->CmbObjetivoInstitucional->findText(QStringLiteral("INST A")));
    d->CmbObjetivoInstitucionalClick();
    // Registers a hook for the next modal window. The hook expects the objective search in
    // Secundaria mode, searches by name, demands exactly one row and confirms it.
    auto escolhe = [](const QString &nome) {
        AoAbrirModal([nome](QWidget *w) {
            auto *f = qobject_cast<TfrmCadObjetivo *>(w);
            QVERIFY(f);
            QVERIFY(f->Secundaria);
            f->EdtTextoLocaliza->setText(nome);
            QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
            QCOMPARE(f->dbg->linhas(), 1);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        });
    };
    // An intermediate objective of another institutional one.
    escolhe(QStringLiteral("INTER B1"));
    // INTER B1 belongs to INST B, not the chosen INST A. It is refused, and the combo returns to
    // the placeholder.
    QTest::mouseClick(d->btnPesquisarObjetivo, Qt::LeftButton);
    QCOMPARE(m_amb->servicos().textos(),
             QStringList{QStringLiteral("O objetivo selecionado é incorreto. Você deve selecionar um Objetivo "
                                        "Intermediário do mesmo Objetivo Institucional!")});
    QCOMPARE(d->CmbObjetivoIntermediario->currentIndex(), 0);

    // Clearing the recorded messages lets the next check see only new ones.
    m_amb->servicos().limpa();
    escolhe(QStringLiteral("INTER A2"));
    QTest::mouseClick(d->btnPesquisarObjetivo, Qt::LeftButton);
    QVERIFY(m_amb->servicos().textos().isEmpty());
    QCOMPARE(d->CmbObjetivoIntermediario->currentText(), QStringLiteral("INTER A2"));
}

void TstEditaObjetivo::ordenaPorColunaComEstadoCompartilhado()
{
    // A third point under INST A, type 3, with a lower-case statement to test case in the sort.
    ponto(m_plano, QStringLiteral("alfa"), 3, 501);
    auto d = abre();
    d->CmbObjetivoInstitucional->setCurrentIndex(1);
    d->CmbObjetivoInstitucionalClick();
    auto coluna = [&](int c) {
        QStringList r;
        for (int i = 0; i < d->lsvPontoObjetivo->topLevelItemCount(); ++i)
            r << d->lsvPontoObjetivo->topLevelItem(i)->text(c);
        return r;
    };
    // In the query's order (type name, statement) until a header is clicked.
    QCOMPARE(coluna(0), (QStringList{"FORÇA X", "FRAQUEZA Y", "alfa"}));
    // Emits the header signal directly, as a section click would, so the editor's own sort handler
    // runs.
    auto clica = [&](int c) {
        d->lsvPontoObjetivo->header()->sectionClicked(c);
    };
    // The shared state starts at column 0 ascending: a first click on 0 turns it round.
    clica(0);
    // Descending by statement gives FRAQUEZA Y, FORÇA X, alfa.
    QCOMPARE(coluna(0), (QStringList{"FRAQUEZA Y", "FORÇA X", "alfa"}));
    clica(0);
    // Ascending puts the lower-case alfa first, so the comparison is not plain character-code
    // order.
    QCOMPARE(coluna(0), (QStringList{"alfa", "FORÇA X", "FRAQUEZA Y"}));
    // Another column keeps the direction (equal values keep their order).
    clica(2);
    // Column 2 ascending: alfa and FRAQUEZA Y both have 0 and keep their previous order, and FORÇA
    // X has 1.
    QCOMPARE(coluna(0), (QStringList{"alfa", "FRAQUEZA Y", "FORÇA X"}));
    // A second editor window shares the state: column 2 again turns it round.
    auto outro = abre();
    outro->CmbObjetivoInstitucional->setCurrentIndex(1);
    outro->CmbObjetivoInstitucionalClick();
    outro->lsvPontoObjetivo->header()->sectionClicked(2);
    QCOMPARE(outro->lsvPontoObjetivo->topLevelItem(0)->text(0), QStringLiteral("FORÇA X"));
}

void TstEditaObjetivo::duploCliqueNoPonto()
{
    auto d = abre();
    // With no current item, a double click only shows the message, whose text is compared exactly
    // as written.
    d->lsvPontoObjetivoDblClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Selecione um ponto para visualizar1")});
    d->CmbObjetivoInstitucional->setCurrentIndex(1);
    d->CmbObjetivoInstitucionalClick();
    // Row 1 is FRAQUEZA Y in the query order.
    d->lsvPontoObjetivo->setCurrentItem(d->lsvPontoObjetivo->topLevelItem(1));
    m_amb->servicos().limpa();
    // The program's hook: the point editor, over this dialog, only to be looked at.
    QString ponto;
    bool barraHabilitada = true;
    QWidget *sobre = nullptr;
    // The hook captures the point editor that the program's default opens: its statement, whether
    // its toolbar is enabled and its parent. It then rejects the editor so the call returns.
    AoAbrirModal([&](QWidget *w) {
        auto *e = qobject_cast<TfrmEditaPontoPlanejamento *>(w);
        QVERIFY(e);
        ponto = e->edtDsPontoPlanejamento->text();
        barraHabilitada = e->ToolBar1->isEnabled();
        sobre = e->parentWidget();
        e->reject();
    });
    d->lsvPontoObjetivoDblClick();
    QCOMPARE(ponto, d->lsvPontoObjetivo->topLevelItem(1)->text(0));
    QVERIFY(!barraHabilitada);
    QCOMPARE(sobre, static_cast<QWidget *>(d.get()));
    QVERIFY(m_amb->servicos().textos().isEmpty());
    // VisualizaPonto is static, so it outlives this test. Its value is kept here and restored at
    // the end.
    const auto hookDoPrograma = TfrmEditaObjetivo::VisualizaPonto;
    int visto = 0;
    // A replacement receives the parent and the point id. Here it must get this dialog and
    // FRAQUEZA Y's id.
    TfrmEditaObjetivo::VisualizaPonto = [&](QWidget *pai, int id) {
        QCOMPARE(pai, static_cast<QWidget *>(d.get()));
        visto = id;
    };
    d->lsvPontoObjetivoDblClick();
    TfrmEditaObjetivo::VisualizaPonto = nullptr;
    QCOMPARE(visto, m_fraqueza);
    // Without the point editor in the program the option is not available.
    m_amb->servicos().limpa();
    // A null hook makes the editor report that the option is unavailable, instead of opening
    // anything.
    d->lsvPontoObjetivoDblClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Esta opção ainda não está disponível nesta versão.")});
    // Restoring the hook keeps later tests in the same run on the program's default.
    TfrmEditaObjetivo::VisualizaPonto = hookDoPrograma;
}

QTEST_MAIN(TstEditaObjetivo)
#include "tst_editaobjetivo.moc"

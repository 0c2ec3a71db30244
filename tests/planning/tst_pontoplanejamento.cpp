// The plan point editor and the point duplication on the embedded database:
// the save's refusals, the plan-change right, moving a point, the editor
// opened by name (read-only) and the duplication as one transaction.
#include "ambiente.h"
#include "fixture_planejamento.h"
#include "outrousuario.h"

#include "planning/duplicarponto.h"
#include "planning/editapontoplanejamento.h"
#include "ui/fabrica.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

using namespace FixturePlanejamento;

namespace {

// Inserts a plan point straight through the stored procedure, bypassing the editor, and returns
// the new key. The justification is padded with spaces and the registration stamp is fixed, so
// that duplicacao can check the copies' trimmed text and moverPontoComObjetivo can check the
// editor's label against known values.
int ponto(int plano, const QString &texto, int tipo = 1, int objetivo = 418)
{
    TProcedimento sp(QStringLiteral("SPIvltPontoPlanejamento"));
    // The key parameter goes in empty as EntradaSaida, and the procedure writes the new key into
    // it.
    sp.param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("dsPontoPlanejamento"), texto)
        .param(QStringLiteral("dsJustificativa"), QStringLiteral(" justificativa "))
        .param(QStringLiteral("dsEspecificidade"), QString())
        .param(QStringLiteral("idTipoPlanejamento"), tipo)
        .param(QStringLiteral("idObjetivo"), objetivo)
        .param(QStringLiteral("idPlanejamento"), plano)
        .param(QStringLiteral("flAprovado"), true)
        .param(QStringLiteral("dtRegistro"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)))
        .param(QStringLiteral("idUsuarioRegistro"), 901);
    // valor() is read only after the write, because the write is what fills the in/out key.
    sp.executaGravacao();
    return sp.valor(QStringLiteral("idPontoPlanejamento")).toInt();
}

} // namespace

// Each test function gets a fresh environment from init and loses it in cleanup, so no rows, clock
// or session state carry from one test to the next.
class TstPontoPlanejamento : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recusasAoSalvar_data();
    void recusasAoSalvar();
    void direitoDeTrocarPlano_data();
    void direitoDeTrocarPlano();
    void moverPontoComObjetivo();
    void novoPontoDePlanoDeAcao();
    void abertoPorNomeSomenteLeitura();
    void duplicacao();
    void duplicacaoFalhaNoMeio_data();
    void duplicacaoFalhaNoMeio();
    void pontoExcluidoPorOutroUsuario();
    void outroUsuario_data();
    void outroUsuario();

private:
    // Opens the point editor as a modeless window, so a test can drive its widgets and read them
    // back without exec().
    std::unique_ptr<TfrmEditaPontoPlanejamento> editor(int idPonto, int plano);
    std::unique_ptr<TAmbienteTeste> m_amb;
    // Keys of PLANO ALFA and PLANO BETA. They are created again in every init, so their values are
    // read at run time and never hard-coded.
    int m_plano = 0, m_outro = 0;
};

void TstPontoPlanejamento::init()
{
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
    // The fixture's base script runs first, because the plano() calls below and every later query
    // rely on its tables.
    m_amb->sql(base());
    // The clock is frozen here so that a save's new dtRegistro can be compared exactly, as
    // "2024-06-10 14:30:05.000", in moverPontoComObjetivo.
    m_amb->sessao().relogio().fixa(QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5)));
    m_amb->logaComo(QStringLiteral("ana"));
    // The session holds only the right that the rows of direitoDeTrocarPlano show enabling the
    // plan combo, and it has no denials. That test replaces both lists row by row.
    m_amb->sessao().Permissoes = QStringList{QStringLiteral("114000011")};
    m_amb->sessao().Negacoes.clear();
    m_plano = plano(QStringLiteral("PLANO ALFA"));
    m_outro = plano(QStringLiteral("PLANO BETA"));
}

void TstPontoPlanejamento::cleanup()
{
    m_amb.reset();
}

std::unique_ptr<TfrmEditaPontoPlanejamento> TstPontoPlanejamento::editor(int idPonto, int plano)
{
    // The fields are set before show(), since the tests read loaded values right after it.
    // idPlanejamentoOriginal equals the plan, so choosing any other plan in the combo counts as a
    // move.
    auto d = std::make_unique<TfrmEditaPontoPlanejamento>();
    d->idPontoPlanejamento = idPonto;
    d->idPlanejamento = plano;
    d->idPlanejamentoOriginal = plano;
    d->show();
    return d;
}

void TstPontoPlanejamento::recusasAoSalvar_data()
{
    QTest::addColumn<int>("plano");   // index in the plan list (-1: as opened)
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("objetivo");
    QTest::addColumn<QString>("mensagem");
    // Index 0 of the plan combo is the " -- SELECIONE O PLANEJAMENTO -- " placeholder, so choosing
    // it must be refused as no plan.
    QTest::newRow("plano na primeira entrada") << 0 << 1 << 1 << "É obrigatório a escolha de um Planejamento!";
    // -1 leaves the plan as opened. Type index 0 is treated as no type, while the objective stays
    // valid, so only this row's message is expected.
    QTest::newRow("sem tipo") << -1 << 0 << 1 << "É obrigatório a escolha de um Tipo!";
    QTest::newRow("sem objetivo") << -1 << 1 << 0 << "É obrigatório a escolha de um Objetivo!";
}

void TstPontoPlanejamento::recusasAoSalvar()
{
    QFETCH(int, plano);
    QFETCH(int, tipo);
    QFETCH(int, objetivo);
    QFETCH(QString, mensagem);
    // A new point (id 0) on PLANO ALFA, so any refused save leaves the table empty.
    auto d = editor(0, m_plano);
    if (plano >= 0)
        d->CmbPlanejamento->setCurrentIndex(plano);
    d->CmbTipoPlanejamento->setCurrentIndex(tipo);
    d->CmbObjetivo->setCurrentIndex(objetivo);
    d->tbtSalvar->trigger();
    // Exactly one message is expected. The window stays open and the count stays 0, because each
    // refusal stops the save before anything is written.
    QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
    QVERIFY(d->isVisible());
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento")).toInt(), 0);
}

void TstPontoPlanejamento::direitoDeTrocarPlano_data()
{
    QTest::addColumn<QStringList>("permitidos");
    QTest::addColumn<QStringList>("negados");
    QTest::addColumn<bool>("habilitado");
    QTest::newRow("concedido") << QStringList{"114000011"} << QStringList{} << true;
    // A denial of the same right wins over the grant, so the combo ends up disabled.
    QTest::newRow("concedido e negado") << QStringList{"114000011"} << QStringList{"114000011"} << false;
    QTest::newRow("sem o direito") << QStringList{} << QStringList{} << false;
}

void TstPontoPlanejamento::direitoDeTrocarPlano()
{
    QFETCH(QStringList, permitidos);
    QFETCH(QStringList, negados);
    QFETCH(bool, habilitado);
    m_amb->sessao().Permissoes = permitidos;
    m_amb->sessao().Negacoes = negados;
    auto d = editor(0, m_plano);
    QCOMPARE(d->CmbPlanejamento->isEnabled(), habilitado);
    // Even when disabled, the combo still shows the plan it was opened with.
    QCOMPARE(d->CmbPlanejamento->currentText(), QStringLiteral("PLANO ALFA"));
    QCOMPARE(d->CmbPlanejamento->itemText(0), QStringLiteral(" -- SELECIONE O PLANEJAMENTO -- "));
}

void TstPontoPlanejamento::moverPontoComObjetivo()
{
    const int id = ponto(m_plano, QStringLiteral("LIGADO"));
    const int obj = objetivo(QStringLiteral("OBJ"));
    // The tie in vltPontoObjetivo is what makes the editor refuse to change this point's plan.
    m_amb->sql(QStringLiteral("INSERT INTO vltPontoObjetivo (idObjetivo, idPontoPlanejamento) VALUES (%1, %2)")
                   .arg(obj)
                   .arg(id));
    auto d = editor(id, m_plano);
    QCOMPARE(d->edtDsPontoPlanejamento->text(), QStringLiteral("LIGADO"));
    // The label comes from the stored registration user and the stamp set by ponto(), not from the
    // frozen clock, because nothing has been saved yet.
    QCOMPARE(d->lblUsuarioCadatroEData->text(), QStringLiteral("Atualizado por: ANA SOUZA | Em: 01/03/2024 09:00:00"));
    d->CmbPlanejamento->setCurrentIndex(d->CmbPlanejamento->findText(QStringLiteral("PLANO BETA")));
    d->tbtSalvar->trigger();
    // Moving to PLANO BETA is refused because of the tie, and the dialog stays open for more
    // edits.
    QCOMPARE(m_amb->servicos().textos(),
             QStringList{"Não é possível alterar o planejamento. Este ponto de planejamento já possui objetivo(s) "
                         "associado(s)!"});
    QVERIFY(d->isVisible());

    // Not moved: the other fields are saved.
    d->CmbPlanejamento->setCurrentIndex(d->CmbPlanejamento->findText(QStringLiteral("PLANO ALFA")));
    d->edtDsPontoPlanejamento->setText(QStringLiteral("LIGADO E ALTERADO"));
    d->CmbTipoPlanejamento->setCurrentIndex(d->CmbTipoPlanejamento->findText(QStringLiteral("04 - AMEAÇA (EX)")));
    d->tbtSalvar->trigger();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The stored row has the new text, type 4 from the "04 - AMEAÇA (EX)" entry, and the unchanged
    // plan. dtRegistro now equals the frozen clock, so every save restamps the record.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dsPontoPlanejamento || '|' || idTipoPlanejamento || '|' || "
                                         "idPlanejamento || '|' || dtRegistro FROM vltPontoPlanejamento "
                                         "WHERE idPontoPlanejamento = :p"),
                          {{QStringLiteral("p"), id}})
                 .toString(),
             QStringLiteral("LIGADO E ALTERADO|4|%1|2024-06-10 14:30:05.000").arg(m_plano));

    // A point without ties moves.
    const int solto = ponto(m_plano, QStringLiteral("SOLTO"));
    // Without a row in vltPontoObjetivo the same move is accepted and stored as PLANO BETA.
    auto e = editor(solto, m_plano);
    e->CmbPlanejamento->setCurrentIndex(e->CmbPlanejamento->findText(QStringLiteral("PLANO BETA")));
    e->tbtSalvar->trigger();
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT idPlanejamento FROM vltPontoPlanejamento WHERE idPontoPlanejamento = :p"),
                          {{QStringLiteral("p"), solto}})
                 .toInt(),
             m_outro);
}

void TstPontoPlanejamento::novoPontoDePlanoDeAcao()
{
    // The editor is built by hand instead of through editor(), because flPlanoAcao has to be set
    // before show() loads the form.
    auto d = std::make_unique<TfrmEditaPontoPlanejamento>();
    d->idPlanejamento = d->idPlanejamentoOriginal = m_plano;
    d->flPlanoAcao = true;
    d->show();
    // Action-plan mode preselects type key 6, leaves the objective on index 0, shows no "updated
    // by" label for a new point and puts focus on the statement field.
    QCOMPARE(TGeral::CbbChave(d->CmbTipoPlanejamento), 6);
    QCOMPARE(d->CmbObjetivo->currentIndex(), 0);
    QCOMPARE(d->lblUsuarioCadatroEData->text(), QString());
    QCOMPARE(d->focusWidget(), d->edtDsPontoPlanejamento);
    d->CmbObjetivo->setCurrentIndex(d->CmbObjetivo->findText(QStringLiteral("PLANO DE AÇÃO - INSTITUCIONAL")));
    d->mmoDsJustificativa->setPlainText(QStringLiteral("por quê"));
    d->chbFlAprovado->setChecked(true);
    d->tbtSalvar->trigger(); // an empty statement is accepted
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // After the insert the editor holds the generated key, which the query below uses.
    QVERIFY(d->idPontoPlanejamento > 0);
    // IFNULL turns a null statement into an empty string, which is why the expected value begins
    // with "|".
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT IFNULL(dsPontoPlanejamento, '') || '|' || dsJustificativa || '|' || "
                                         "idTipoPlanejamento || '|' || idObjetivo || '|' || flAprovado || '|' || "
                                         "idUsuarioRegistro FROM vltPontoPlanejamento WHERE idPontoPlanejamento = :p"),
                          {{QStringLiteral("p"), d->idPontoPlanejamento}})
                 .toString(),
             QStringLiteral("|por quê|6|418|1|901"));
}

void TstPontoPlanejamento::abertoPorNomeSomenteLeitura()
{
    // Type 3 is used so that the loaded combo text can be checked as "03 - OPORTUNIDADE (EX)".
    const int id = ponto(m_plano, QStringLiteral("SÓ PARA VER"), 3);
    QWidget sobre;
    sobre.resize(700, 520); // on the screen, so centring needs no nudge
    sobre.move(50, 40);
    sobre.show();
    bool barra = true;
    QString texto, tipo;
    QPoint centro;
    // The hook runs once the modal dialog is open. It records what the dialog shows and then
    // rejects it, so that abreDialogo can return. A failing QVERIFY in the lambda returns only
    // from the lambda.
    AoAbrirModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmEditaPontoPlanejamento *>(w);
        QVERIFY(d);
        barra = d->ToolBar1->isEnabled();
        texto = d->edtDsPontoPlanejamento->text();
        tipo = d->CmbTipoPlanejamento->currentText();
        centro = d->frameGeometry().center();
        d->reject();
    });
    QVariantMap saida;
    // Opens the editor by its registered class name with a parameter map. The somenteLeitura flag
    // is what disables ToolBar1.
    const int r = RegistroJanelas::abreDialogo(QStringLiteral("TfrmEditaPontoPlanejamento"), &sobre,
                                               {{QStringLiteral("idPontoPlanejamento"), id},
                                                {QStringLiteral("somenteLeitura"), true}},
                                               &saida);
    QCOMPARE(r, int(QDialog::Rejected));
    QVERIFY(!barra);
    QCOMPARE(texto, QStringLiteral("SÓ PARA VER"));
    QCOMPARE(tipo, QStringLiteral("03 - OPORTUNIDADE (EX)"));
    // Centred over the caller (the frame it gets when shown may add a few pixels).
    QVERIFY(qAbs(centro.x() - sobre.frameGeometry().center().x()) <= 3);
    QVERIFY(qAbs(centro.y() - sobre.frameGeometry().center().y()) <= 3);
}

void TstPontoPlanejamento::duplicacao()
{
    // Two source points go in BETA: one with padded text, one on a new objective. One point is
    // already in ALFA, and one plan is left without points.
    const int obj = objetivo(QStringLiteral("OBJ"));
    ponto(m_outro, QStringLiteral("  UM  "), 1, 418);
    ponto(m_outro, QStringLiteral("DOIS"), 2, obj);
    ponto(m_plano, QStringLiteral("JÁ ESTAVA"), 4);
    const int vazio = plano(QStringLiteral("PLANO SEM PONTOS"));

    TfrmDuplicarPonto d;
    d.idPlanejamento = m_plano;
    d.nmPlanejamento = QStringLiteral("PLANO ALFA");
    d.dtInicio = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    d.show();
    QCOMPARE(d.cbbPlanejamento->itemText(0), QStringLiteral("ESCOLHA UM PLANEJAMENTO"));
    // The 4 entries are the placeholder plus ALFA, BETA and PLANO SEM PONTOS.
    QCOMPARE(d.cbbPlanejamento->count(), 4); // every plan, this one too
    // With the placeholder still selected, the click only warns.
    d.btnDuplicarClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Deve se Escolher um Planejamento!"});

    struct Caso {
        int origem;
        int copias;
    };
    // Expected copies: 2 from BETA, 0 from the empty plan, then 3 when ALFA is copied onto itself,
    // because by then it holds "JÁ ESTAVA" plus the 2 earlier copies.
    for (const Caso c : {Caso{m_outro, 2}, Caso{vazio, 0}, Caso{m_plano, 3}}) {
        const int antes = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento WHERE idPlanejamento = :p"),
                                       {{QStringLiteral("p"), m_plano}})
                              .toInt();
        // Duplica is called directly and returns the id of a new provisional objective. Every copy
        // is linked to it, even "DOIS", whose source was on obj, so the count by objective equals
        // the number of copies.
        const int provisorio = TfrmDuplicarPonto::Duplica(c.origem, m_plano, d.nmPlanejamento, d.dtInicio, d.dtFim);
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento WHERE idPlanejamento = :p"),
                              {{QStringLiteral("p"), m_plano}})
                     .toInt(),
                 antes + c.copias);
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento WHERE idObjetivo = :o"),
                              {{QStringLiteral("o"), provisorio}})
                     .toInt(),
                 c.copias);
        // The objective is created even when 0 points are copied. Its name is "PROVISÓRIO " plus
        // the target plan's name, and its start is dtInicio. dtFim is never set on the dialog, so
        // it is stored as null.
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmObjetivo || '|' || cdObjetivo || '|' || idTipoObjetivo || '|' || "
                                             "dtInicio || '|' || IFNULL(dtFim, 'nulo') || '|' || "
                                             "IFNULL(idObjetivoSuperior, 'nulo') FROM vltObjetivo WHERE idObjetivo = :o"),
                              {{QStringLiteral("o"), provisorio}})
                     .toString(),
                 QStringLiteral("PROVISÓRIO PLANO ALFA|01|1|2024-01-01 00:00:00.000|nulo|nulo"));
    }
    // Two trimmed "UM" rows: one copied from BETA and one made by the ALFA self-copy, both with
    // the justification trimmed.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento WHERE dsPontoPlanejamento = 'UM' "
                                         "AND dsJustificativa = 'justificativa' AND idPlanejamento = :p"),
                          {{QStringLiteral("p"), m_plano}})
                 .toInt(),
             2);

    // Through the dialog: the message and OK.
    d.cbbPlanejamento->setCurrentIndex(d.cbbPlanejamento->findText(QStringLiteral("PLANO SEM PONTOS")));
    // Clears earlier messages, so the comparison sees only this click.
    m_amb->servicos().limpa();
    // Duplicating an empty plan through the dialog still reports success and accepts the dialog.
    d.btnDuplicarClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Pontos Duplicados Pro Planejamento PLANO ALFA!"});
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TstPontoPlanejamento::duplicacaoFalhaNoMeio_data()
{
    QTest::addColumn<QString>("gatilho");
    // An error raised by the database.
    QTest::newRow("erro") << QStringLiteral("SELECT RAISE(ABORT, 'falha no meio');");
    // A write the database refuses (@Retorno -1).
    QTest::newRow("recusa") << QStringLiteral("INSERT INTO vltTipoPlanejamento (idTipoPlanejamento, nmTipoPlanejamento) "
                                              "VALUES (99, NULL);");
}

void TstPontoPlanejamento::duplicacaoFalhaNoMeio()
{
    QFETCH(QString, gatilho);
    // The middle point's text matches the trigger, so the failure comes after "PRIMEIRO" has
    // already been copied.
    ponto(m_outro, QStringLiteral("PRIMEIRO"));
    ponto(m_outro, QStringLiteral("QUEBRA"));
    ponto(m_outro, QStringLiteral("TERCEIRO"));
    // The trigger ignores rows in BETA itself and fires only for a copy into another plan.
    m_amb->sql(QStringLiteral("CREATE TRIGGER trQuebra BEFORE INSERT ON vltPontoPlanejamento "
                              "WHEN NEW.dsPontoPlanejamento = 'QUEBRA' AND NEW.idPlanejamento <> %1 BEGIN %2 END")
                   .arg(m_outro)
                   .arg(gatilho));
    // The objective count is taken before, to show that the provisional objective is rolled back
    // too.
    const int objetivos = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt();

    TfrmDuplicarPonto d;
    d.idPlanejamento = m_plano;
    d.nmPlanejamento = QStringLiteral("PLANO ALFA");
    d.show();
    d.cbbPlanejamento->setCurrentIndex(d.cbbPlanejamento->findText(QStringLiteral("PLANO BETA")));
    d.btnDuplicarClick();
    // A generic message is shown, the dialog stays open, ALFA has no rows and the objective count
    // is unchanged. The "PRIMEIRO" copy and the new objective go back along with the failing
    // insert.
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Erro Geral ao Duplicar POntos"});
    QVERIFY(d.isVisible());
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento WHERE idPlanejamento = :p"),
                          {{QStringLiteral("p"), m_plano}})
                 .toInt(),
             0);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt(), objetivos);
}

// A point another user deleted after the list showed it: the editor says so
// instead of opening empty, and ends as after a change (the caller's list is
// read again).
void TstPontoPlanejamento::pontoExcluidoPorOutroUsuario()
{
    const int id = ponto(m_plano, QStringLiteral("APAGADO POR OUTRO"));
    // The row is removed behind the editor's back, before the dialog loads it.
    m_amb->sql(QStringLiteral("DELETE FROM vltPontoPlanejamento WHERE idPontoPlanejamento = %1").arg(id));
    TfrmEditaPontoPlanejamento d;
    d.idPontoPlanejamento = id;
    d.idPlanejamento = m_plano;
    d.idPlanejamentoOriginal = m_plano;
    // exec() returns Accepted without any user input, which is how the caller knows to reload its
    // list.
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Este registro foi excluído por outro usuário."});
}

// Two instances on one point (the user types the point, the other user
// changes its justification).
void TstPontoPlanejamento::outroUsuario_data()
{
    // The scenario columns and rows come from the shared conflict helper.
    ColunaCenariosDeConflito();
}

void TstPontoPlanejamento::outroUsuario()
{
    // The static_cast holds because abre below only ever creates TfrmEditaPontoPlanejamento.
    auto ed = [](QDialog *d) { return static_cast<TfrmEditaPontoPlanejamento *>(d); };
    TEditorEmConflito e;
    e.tabela = QStringLiteral("vltPontoPlanejamento");
    e.chave = QStringLiteral("idPontoPlanejamento");
    e.coluna = QStringLiteral("dsPontoPlanejamento");
    e.outraColuna = QStringLiteral("dsJustificativa");
    e.valorDoOutro = QStringLiteral("mudada por outro usuário");
    e.abre = [this](int id) { return std::unique_ptr<QDialog>(editor(id, m_plano)); };
    // Joins both columns with "|", so the scenario can check the typed text and the other user's
    // justification at once.
    e.tela = [ed](QDialog *d) {
        return ed(d)->edtDsPontoPlanejamento->text() + u'|' + ed(d)->mmoDsJustificativa->toPlainText();
    };
    e.digita = [ed](QDialog *d, const QString &t) { ed(d)->edtDsPontoPlanejamento->setText(t); };
    e.salva = [ed](QDialog *d) { ed(d)->tbtSalvar->trigger(); };
    // The point is created here, inside the data row, so each scenario starts from its own
    // "ORIGINAL" record.
    ExecutaCenarioDeConflito(*m_amb, e, ponto(m_plano, QStringLiteral("ORIGINAL")));
}

QTEST_MAIN(TstPontoPlanejamento)
#include "tst_pontoplanejamento.moc"

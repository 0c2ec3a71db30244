// Planning tables and procedures of the embedded database: fixed rows, what
// the screens rely on from each procedure, and the completion percentages
// kept by the database as activities change.
#include "ambiente.h"
#include "fixture_planejamento.h"

#include "data/consulta.h"
#include "data/erros.h"
#include "data/procedimento.h"

#include <QtTest>

using namespace FixturePlanejamento;

namespace {

// Returns the first column of the first row as an int; it serves both for COUNT(*) queries and for
// reading a single key or type id, and a query with no row or a null value reads as 0.
int conta(TAmbienteTeste &amb, const QString &sql, const QVariantMap &v = {})
{
    return amb.valor(sql, v).toInt();
}

// Reads the percentage stored on the link between a plan and an objective, not one computed on the
// spot. A missing link or a null value reads as 0.0, so percentuais queries the link key directly
// when it must tell a removed link from a zero.
double percentualObjetivo(TAmbienteTeste &amb, int plano, int objetivo)
{
    return amb.valor(QStringLiteral("SELECT vlPercentual FROM vltPlanejamentoObjetivo "
                                    "WHERE idPlanejamento = :p AND idObjetivo = :o"),
                     {{QStringLiteral("p"), plano}, {QStringLiteral("o"), objetivo}})
        .toDouble();
}

// Reads the plan's stored percentage. In the percentuais cases it equals the plain mean of its
// objectives' percentages: objectives at 40 and 0 give a plan at 20.
double percentualPlano(TAmbienteTeste &amb, int plano)
{
    return amb.valor(QStringLiteral("SELECT vlPercentual FROM vltPlanejamento WHERE idPlanejamento = :p"),
                     {{QStringLiteral("p"), plano}})
        .toDouble();
}

// Rewrites an activity through SPUvltAtividade, as the editor does: every
// column from the stored row, with the changes given.
void alteraAtividade(int id, const QVariantMap &mudancas)
{
    // The stored row is read first so that every column left out of mudancas is sent back
    // unchanged. On failure QVERIFY and QCOMPARE return only from this helper, so callers must
    // check QTest::currentTestFailed(), as the percuais script loop does after each line.
    TConsulta q(QStringLiteral("SELECT * FROM vltAtividade WHERE idAtividade = :id"));
    q.bind(QStringLiteral("id"), id);
    q.abre();
    QVERIFY(q.proximo());
    TProcedimento sp(QStringLiteral("SPUvltAtividade"));
    sp.param(QStringLiteral("idAtividade"), id);
    // contains() is tested rather than the value itself, so a change given as a null QVariant
    // still replaces the stored value. That is how "a2 ^ -" clears idAtividadeSuperior. Every
    // column is sent with the QString type, whatever its column type.
    for (const QString &c : {QStringLiteral("cdAtividade"), QStringLiteral("nmAtividade"),
                             QStringLiteral("dsAtividade"), QStringLiteral("dtInicioPrevisto"),
                             QStringLiteral("dtFimPrevisto"), QStringLiteral("dtInicioReal"),
                             QStringLiteral("dtFimReal"), QStringLiteral("idPlanejamento"),
                             QStringLiteral("idObjetivo"), QStringLiteral("idStatusAtividade"),
                             QStringLiteral("dtRegistro"), QStringLiteral("idUsuarioRegistro"),
                             QStringLiteral("idAtividadeSuperior"), QStringLiteral("nrProgresso")})
        sp.param(c, QMetaType::QString, mudancas.contains(c) ? mudancas.value(c) : q.valor(c));
    sp.executa();
    // A return of 1 means the row was found and rewritten. planoInsereAlteraExclui shows that the
    // update procedures return -1 for an unknown key.
    QCOMPARE(sp.retorno(), 1);
}

// Deletes one activity by key through the delete procedure and expects 1. Like alteraAtividade, a
// failed check returns only from this helper.
void excluiAtividade(int id)
{
    TProcedimento sp(QStringLiteral("SPDvltAtividade"));
    sp.param(QStringLiteral("idAtividade"), id);
    sp.executa();
    QCOMPARE(sp.retorno(), 1);
}

} // namespace

// Each slot builds its own TAmbienteTeste. All but demonstracao pass demo = false, and all of
// those except linhasFixas load base() before adding their own rows.
class TstPlanejamentoDados : public QObject {
    Q_OBJECT
private slots:
    void linhasFixas();
    void planoInsereAlteraExclui();
    void planoComConteudoNaoSaiEDesfazTudo();
    void pontoInsereSempreNovaChave();
    void pontoReferenciadoNaoSai();
    void objetivoCarimbaCadastroEValidacao();
    void paresExcluidosPeloPar();
    void objetivoSaiDoPlanoComSuasAtividades();
    void concessaoPorChave();
    void percentuais_data();
    void percentuais();
    void demonstracao();
};

void TstPlanejamentoDados::linhasFixas()
{
    // No base() is loaded, so only rows present in a bare non-demo environment are seen here.
    TAmbienteTeste amb({.demo = false});
    QCOMPARE(amb.valor(QStringLiteral("SELECT nmTipoPlanejamento FROM vltTipoPlanejamento WHERE idTipoPlanejamento = 1")).toString(),
             QStringLiteral("01 - FORTE (IN)"));
    QCOMPARE(amb.valor(QStringLiteral("SELECT nmTipoPlanejamento FROM vltTipoPlanejamento WHERE idTipoPlanejamento = 2")).toString(),
             QStringLiteral("02 - FRACO (IN)"));
    QCOMPARE(amb.valor(QStringLiteral("SELECT nmTipoPlanejamento FROM vltTipoPlanejamento WHERE idTipoPlanejamento = 3")).toString(),
             QStringLiteral("03 - OPORTUNIDADE (EX)"));
    QCOMPARE(amb.valor(QStringLiteral("SELECT nmTipoPlanejamento FROM vltTipoPlanejamento WHERE idTipoPlanejamento = 4")).toString(),
             QStringLiteral("04 - AMEAÇA (EX)"));
    // Planning type 6 has no expected name here, only its existence. demonstracao relies on it for
    // the point that an action plan carries.
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltTipoPlanejamento WHERE idTipoPlanejamento = 6")), 1);

    TConsulta tipos(QStringLiteral("SELECT idTipoObjetivo FROM vltTipoObjetivo ORDER BY idTipoObjetivo"));
    tipos.abre();
    QList<int> chaves;
    while (tipos.proximo())
        chaves << tipos.valor(0).toInt();
    // The objective types must be exactly 1, 2 and 3, read in key order. demonstracao expects the
    // demo objectives to use all three.
    QCOMPARE(chaves, (QList<int>{1, 2, 3}));

    // The fixed objectives 418 and 419 are used throughout: 418 as the objective of inserted
    // points and 419 as a superior objective. 419 must hang under 418.
    QCOMPARE(conta(amb, QStringLiteral("SELECT idTipoObjetivo FROM vltObjetivo WHERE idObjetivo = 418")), 1);
    QCOMPARE(conta(amb, QStringLiteral("SELECT idTipoObjetivo FROM vltObjetivo WHERE idObjetivo = 419")), 2);
    QCOMPARE(conta(amb, QStringLiteral("SELECT idObjetivoSuperior FROM vltObjetivo WHERE idObjetivo = 419")), 418);
    // All four indicator types from 1 to 4 must be present. paresExcluidosPeloPar inserts
    // indicators of type 1.
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltTipoIndicador WHERE idTipoIndicador BETWEEN 1 AND 4")), 4);
    // Status 10 must exist with a name. demonstracao ties status 10 to progress 100.
    QCOMPARE(amb.valor(QStringLiteral("SELECT nmStatusAtividade FROM vltStatusAtividade WHERE idStatusAtividade = 10")).isNull(),
             false);
}

void TstPlanejamentoDados::planoInsereAlteraExclui()
{
    TAmbienteTeste amb({.demo = false});
    amb.sql(base());
    // plano() comes from the fixture and returns the new key. The next call must return exactly id
    // + 1, so keys are handed out consecutively.
    const int id = plano(QStringLiteral("PLANO 2024"));
    QVERIFY(id > 0);
    QCOMPARE(plano(QStringLiteral("PLANO 2025")), id + 1);
    // A freshly inserted plan has no regional and starts at percentage 0.
    QCOMPARE(amb.valor(QStringLiteral("SELECT idRegional FROM vltPlanejamento WHERE idPlanejamento = :id"),
                       {{QStringLiteral("id"), id}}).isNull(), true);
    QCOMPARE(amb.valor(QStringLiteral("SELECT vlPercentual FROM vltPlanejamento WHERE idPlanejamento = :id"),
                       {{QStringLiteral("id"), id}}).toDouble(), 0.0);

    // The update procedure takes every column. dtFim goes in through the typed overload so that an
    // explicit typed null reaches the procedure rather than an untyped QVariant.
    TProcedimento u(QStringLiteral("SPUvltPlanejamento"));
    u.param(QStringLiteral("idPlanejamento"), id)
        .param(QStringLiteral("nmPlanejamento"), QStringLiteral("PLANO 2024 REVISTO"))
        .param(QStringLiteral("dsPlanejamento"), QStringLiteral("d"))
        .param(QStringLiteral("dtInicio"), QDateTime(QDate(2024, 1, 1), QTime(0, 0)))
        .param(QStringLiteral("dtFim"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("flAtual"), false)
        .param(QStringLiteral("dtRegistro"), QDateTime(QDate(2024, 4, 2), QTime(10, 0)))
        .param(QStringLiteral("idUsuarioRegistro"), 902)
        .param(QStringLiteral("idRegional"), 901)
        .param(QStringLiteral("idEmpresa"), 902)
        .param(QStringLiteral("flPlanoAcao"), true)
        .param(QStringLiteral("idUsuarioGestor"), 903);
    u.executa();
    QCOMPARE(u.retorno(), 1);
    TConsulta q(QStringLiteral("SELECT * FROM vltPlanejamento WHERE idPlanejamento = :id"));
    q.bind(QStringLiteral("id"), id).abre();
    QVERIFY(q.proximo());
    QCOMPARE(q.valor(QStringLiteral("nmPlanejamento")).toString(), QStringLiteral("PLANO 2024 REVISTO"));
    QCOMPARE(q.valor(QStringLiteral("dtInicio")).toDateTime(), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    QCOMPARE(q.valor(QStringLiteral("idUsuarioGestor")).toInt(), 903);
    // The boolean flag passed as true is stored and read back as the integer 1.
    QCOMPARE(q.valor(QStringLiteral("flPlanoAcao")).toInt(), 1);
    q.fecha();

    // The same procedure object is reused with only the key changed. An unknown key yields -1
    // rather than an error.
    u.param(QStringLiteral("idPlanejamento"), 99999);
    u.executa();
    QCOMPARE(u.retorno(), -1);

    TProcedimento d(QStringLiteral("SPDvltPlanejamento"));
    d.param(QStringLiteral("idPlanejamento"), id);
    // Retorno is declared as an in/out parameter here, while the call on 176 leaves it out. Both
    // deletions report through retorno().
    d.param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    d.executa();
    QCOMPARE(d.retorno(), 1);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento WHERE idPlanejamento = :id"),
                   {{QStringLiteral("id"), id}}), 0);
    // Deleting the same key a second time finds nothing and returns -1, so a repeated delete is
    // not reported as success.
    d.executa();
    QCOMPARE(d.retorno(), -1);
}

void TstPlanejamentoDados::planoComConteudoNaoSaiEDesfazTudo()
{
    TAmbienteTeste amb({.demo = false});
    amb.sql(base());
    const int id = plano(QStringLiteral("PLANO"));
    // The plan gets one user grant and one point, and on 174 one objective link. The objective
    // link is what blocks deletion below.
    amb.sql(QStringLiteral("INSERT INTO vltPlanejamentoUsuario (idPlanejamento, idUsuario) VALUES (%1, 902);"
                           "INSERT INTO vltPontoPlanejamento (dsPontoPlanejamento, idTipoPlanejamento, idObjetivo, "
                           "idPlanejamento) VALUES ('P', 1, 418, %1);").arg(id));
    noPlano(id, objetivo(QStringLiteral("OBJ")));

    TProcedimento d(QStringLiteral("SPDvltPlanejamento"));
    d.param(QStringLiteral("idPlanejamento"), id);
    d.executa();
    // The rejection must come with a message for the screen. The counts that follow show that
    // neither the grant nor the point was removed before the refusal.
    QCOMPARE(d.retorno(), -1);
    QVERIFY(!d.mensagemRejeicao().isEmpty());
    // Nothing of the plan was removed.
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPlanejamentoUsuario")), 1);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento")), 1);

    // Without objectives the plan goes with its grants and free points.
    amb.sql(QStringLiteral("DELETE FROM vltPlanejamentoObjetivo"));
    // The same procedure object is run again once the objective links are gone. This time the
    // plan's grants and points are removed along with it.
    d.executa();
    QCOMPARE(d.retorno(), 1);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPlanejamentoUsuario")), 0);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento")), 0);
}

void TstPlanejamentoDados::pontoInsereSempreNovaChave()
{
    TAmbienteTeste amb({.demo = false});
    amb.sql(base());
    const int id = plano(QStringLiteral("PLANO"));
    TProcedimento sp(QStringLiteral("SPIvltPontoPlanejamento"));
    // The key is passed in/out starting at 0. After the call the procedure's generated key is read
    // back from the same parameter with valor().
    sp.param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, 0, TProcedimento::EntradaSaida)
        .param(QStringLiteral("dsPontoPlanejamento"), QStringLiteral("PONTO"))
        .param(QStringLiteral("dsJustificativa"), QStringLiteral("J"))
        .param(QStringLiteral("dsEspecificidade"), QString())
        .param(QStringLiteral("idTipoPlanejamento"), 1)
        .param(QStringLiteral("idObjetivo"), 418)
        .param(QStringLiteral("idPlanejamento"), id)
        .param(QStringLiteral("flAprovado"), true)
        .param(QStringLiteral("dtRegistro"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)))
        .param(QStringLiteral("idUsuarioRegistro"), 901)
        .param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    sp.executa();
    const int primeiro = sp.valor(QStringLiteral("idPontoPlanejamento")).toInt();
    QVERIFY(primeiro > 0);
    // A repeated call still carries the previous key in: a new point all the same.
    sp.executa();
    const int segundo = sp.valor(QStringLiteral("idPontoPlanejamento")).toInt();
    // The second key must be greater than the first, and the table must hold two rows, so a key
    // passed in is never used to overwrite.
    QVERIFY(segundo > primeiro);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento")), 2);
}

void TstPlanejamentoDados::pontoReferenciadoNaoSai()
{
    TAmbienteTeste amb({.demo = false});
    amb.sql(base());
    const int id = plano(QStringLiteral("PLANO"));
    // The point is inserted with the explicit key 50 so the link and the delete can refer to it.
    amb.sql(QStringLiteral("INSERT INTO vltPontoPlanejamento (idPontoPlanejamento, dsPontoPlanejamento, "
                           "idTipoPlanejamento, idObjetivo, idPlanejamento) VALUES (50, 'P', 1, 418, %1);").arg(id));
    const int obj = objetivo(QStringLiteral("OBJ"));
    // Linking an objective to point 50 is what makes the point referenced. The link call must
    // report a positive key.
    TProcedimento liga(QStringLiteral("SPIvltPontoObjetivo"));
    liga.param(QStringLiteral("idPontoObjetivo"), QMetaType::Int, 0, TProcedimento::EntradaSaida)
        .param(QStringLiteral("idObjetivo"), obj)
        .param(QStringLiteral("idPontoPlanejamento"), 50);
    liga.executa();
    QVERIFY(liga.valor(QStringLiteral("idPontoObjetivo")).toInt() > 0);

    TProcedimento d(QStringLiteral("SPDvltPontoPlanejamento"));
    d.param(QStringLiteral("idPontoPlanejamento"), 50);
    d.executa();
    // The delete is refused with -1, and the point count stays at 1.
    QCOMPARE(d.retorno(), -1);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento")), 1);
}

void TstPlanejamentoDados::objetivoCarimbaCadastroEValidacao()
{
    TAmbienteTeste amb({.demo = false});
    amb.sql(base());
    const QDateTime agora(QDate(2024, 5, 6), QTime(7, 8, 9));
    // The session clock is fixed so that the registration stamp written by the procedure can be
    // compared exactly with agora.
    amb.sessao().relogio().fixa(agora);
    TProcedimento sp(QStringLiteral("SPIvltObjetivo"));
    sp.param(QStringLiteral("idObjetivo"), QMetaType::Int, 418, TProcedimento::EntradaSaida) // stale key in
        .param(QStringLiteral("cdObjetivo"), QStringLiteral("3"))
        .param(QStringLiteral("nmObjetivo"), QStringLiteral("REDUZIR CUSTOS"))
        .param(QStringLiteral("idTipoObjetivo"), 3)
        .param(QStringLiteral("idDepartamento"), 901)
        .param(QStringLiteral("idObjetivoSuperior"), 419)
        .param(QStringLiteral("idUsuarioCadastro"), 902)
        .param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    sp.executa();
    const int id = sp.valor(QStringLiteral("idObjetivo")).toInt();
    // Key 418 was passed in, yet the new key must be above the fixed row 419. The value passed in
    // is ignored on insert.
    QVERIFY(id > 419);
    QCOMPARE(sp.retorno(), 1);
    const QVariantMap chave{{QStringLiteral("id"), id}};
    // dtCadastro is not a parameter; the procedure stamps it from the session clock. A new
    // objective also starts unvalidated, with flValidado 0.
    QCOMPARE(amb.valor(QStringLiteral("SELECT dtCadastro FROM vltObjetivo WHERE idObjetivo = :id"), chave).toDateTime(),
             agora);
    QCOMPARE(amb.valor(QStringLiteral("SELECT flValidado FROM vltObjetivo WHERE idObjetivo = :id"), chave).toInt(), 0);

    // The clock moves one day ahead so the update's stamp can be told apart from the insert's.
    amb.sessao().relogio().fixa(agora.addDays(1));
    TProcedimento u(QStringLiteral("SPUvltObjetivo"));
    // The insert's parameters are copied, now holding the generated idObjetivo. As plain inputs
    // they make the update target the new row; only Retorno stays in/out.
    for (const auto &p : sp.parametros())
        u.param(p.nome, p.tipo, p.valor, p.nome == u"Retorno" ? TProcedimento::EntradaSaida : TProcedimento::Entrada);
    u.param(QStringLiteral("nmObjetivo"), QStringLiteral("REDUZIR CUSTOS FIXOS"));
    u.executa();
    QCOMPARE(u.retorno(), 1);
    // The update stamps dtCadastro again with the new clock time, so the stored value is agora
    // plus one day.
    QCOMPARE(amb.valor(QStringLiteral("SELECT dtCadastro FROM vltObjetivo WHERE idObjetivo = :id"), chave).toDateTime(),
             agora.addDays(1));

    // Validation is changed through its own procedure. The previous update did not set
    // idUsuarioValidado.
    TProcedimento v(QStringLiteral("SPUvltObjetivo_AlterarValidacao"));
    v.param(QStringLiteral("idObjetivo"), id)
        .param(QStringLiteral("flValidado"), true)
        .param(QStringLiteral("dsObservacaoValidado"), QStringLiteral("OK"))
        .param(QStringLiteral("dtValidado"), agora)
        .param(QStringLiteral("idUsuarioValidado"), 903);
    v.executa();
    QCOMPARE(amb.valor(QStringLiteral("SELECT idUsuarioValidado FROM vltObjetivo WHERE idObjetivo = :id"), chave).toInt(),
             903);
    // Clearing validation passes typed nulls for the note, the date and the user. The check after
    // the call requires all three fields to be null again with the flag at 0.
    v.param(QStringLiteral("flValidado"), false)
        .param(QStringLiteral("dsObservacaoValidado"), QMetaType::QString, QVariant())
        .param(QStringLiteral("dtValidado"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("idUsuarioValidado"), QMetaType::Int, QVariant());
    v.executa();
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltObjetivo WHERE idObjetivo = :id AND flValidado = 0 "
                                       "AND dtValidado IS NULL AND idUsuarioValidado IS NULL"), chave), 1);
}

void TstPlanejamentoDados::paresExcluidosPeloPar()
{
    TAmbienteTeste amb({.demo = false});
    amb.sql(base());
    const int p = plano(QStringLiteral("PLANO"));
    const int o1 = objetivo(QStringLiteral("O1")), o2 = objetivo(QStringLiteral("O2"));
    // Fixture: points 60 and 61; links o1–60, o1–61 and o2–60; indicators 70 and 71. Each later
    // delete must remove exactly one of these pairs.
    amb.sql(QStringLiteral(
        "INSERT INTO vltPontoPlanejamento (idPontoPlanejamento, idTipoPlanejamento, idObjetivo, idPlanejamento) "
        "VALUES (60, 1, 418, %1), (61, 2, 418, %1);"
        "INSERT INTO vltPontoObjetivo (idObjetivo, idPontoPlanejamento) VALUES (%2, 60), (%2, 61), (%3, 60);"
        "INSERT INTO vltIndicador (idIndicador, nmIndicador, idTipoIndicador) VALUES (70, 'I70', 1), (71, 'I71', 1);")
                .arg(p).arg(o1).arg(o2));
    // The same object is run three times, changing only the indicator and then the objective. The
    // count of 3 shows each call inserted a row even with the in/out key left over from the
    // previous call.
    TProcedimento oi(QStringLiteral("SPIvltObjetivoIndicador"));
    oi.param(QStringLiteral("idObjetivoIndicador"), QMetaType::Int, 0, TProcedimento::EntradaSaida)
        .param(QStringLiteral("idObjetivo"), o1)
        .param(QStringLiteral("idIndicador"), 70)
        .param(QStringLiteral("dtConcluido"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtAuditado"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("idUsuarioAudita"), QMetaType::Int, QVariant())
        .param(QStringLiteral("dsObservacaoAuditor"), QMetaType::QString, QVariant());
    oi.executa();
    oi.param(QStringLiteral("idIndicador"), 71);
    oi.executa();
    oi.param(QStringLiteral("idObjetivo"), o2).param(QStringLiteral("idIndicador"), 70);
    oi.executa();
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltObjetivoIndicador")), 3);

    // The link is deleted by its (objective, point) pair, not by its own key. Only o1–60 goes,
    // while o1–61 and o2–60 remain, giving the count of 2.
    TProcedimento dpo(QStringLiteral("SPDvltPontoObjetivo"));
    dpo.param(QStringLiteral("idObjetivo"), o1).param(QStringLiteral("idPontoPlanejamento"), 60);
    dpo.executa();
    QCOMPARE(dpo.retorno(), 1);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPontoObjetivo WHERE idObjetivo = :o AND "
                                       "idPontoPlanejamento = 60"), {{QStringLiteral("o"), o1}}), 0);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPontoObjetivo")), 2);

    TProcedimento doi(QStringLiteral("SPDvltObjetivoIndicador"));
    // Only the o1–70 pair is removed. o2–70 keeps indicator 70 at one row, and o1–71 keeps o1 at
    // one row.
    doi.param(QStringLiteral("idIndicador"), 70).param(QStringLiteral("idObjetivo"), o1);
    doi.executa();
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltObjetivoIndicador WHERE idIndicador = 70")), 1);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltObjetivoIndicador WHERE idObjetivo = :o"),
                   {{QStringLiteral("o"), o1}}), 1);
    doi.executa();
    QCOMPARE(doi.retorno(), -1); // nothing left to detach
}

void TstPlanejamentoDados::objetivoSaiDoPlanoComSuasAtividades()
{
    TAmbienteTeste amb({.demo = false});
    amb.sql(base());
    // p1 holds o1 and o2, and p2 holds o1. Activity a (progress 10) has sub (20) under it, both in
    // p1/o1. a has a checklist item and sub has a user row.
    const int p1 = plano(QStringLiteral("P1")), p2 = plano(QStringLiteral("P2"));
    const int o1 = objetivo(QStringLiteral("O1")), o2 = objetivo(QStringLiteral("O2"));
    const int po = noPlano(p1, o1);
    QVERIFY(po > 0);
    noPlano(p1, o2);
    noPlano(p2, o1);
    const int a = atividade(p1, o1, 10);
    const int sub = atividade(p1, o1, 20, 2, a);
    amb.sql(QStringLiteral("INSERT INTO vltCheckList (nmItem, idAtividade) VALUES ('ITEM', %1);"
                           "INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (%2, 901, 1);")
                .arg(a).arg(sub));
    // Control rows: one activity of the other objective in the same plan, and one of the same
    // objective in the other plan. Neither may be touched.
    const int outraObj = atividade(p1, o2, 30);
    const int outroPlano = atividade(p2, o1, 40);

    TProcedimento d(QStringLiteral("SPDvltPlanejamentoObjetivo"));
    d.param(QStringLiteral("idPlanejamentoObjetivo"), po);
    d.param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    d.executa();
    QCOMPARE(d.retorno(), 1);
    TConsulta q(QStringLiteral("SELECT idAtividade FROM vltAtividade ORDER BY idAtividade"));
    q.abre();
    QList<int> restam;
    while (q.proximo())
        restam << q.valor(0).toInt();
    // Only the p1/o1 activities go, sub included. The expected order relies on keys growing in
    // creation order, since the query sorts by idAtividade.
    QCOMPARE(restam, (QList<int>{outraObj, outroPlano}));
    // The checklist of a and the user row of sub are removed with their activities.
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltCheckList")), 0);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltAtividadeUsuario")), 0);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPlanejamentoObjetivo")), 2);
    // Only o2 remains in p1, with one activity at 30, so the plan's mean drops from (10 + 30) / 2
    // = 20 to 30.
    QCOMPARE(percentualPlano(amb, p1), 30.0);
}

void TstPlanejamentoDados::concessaoPorChave()
{
    TAmbienteTeste amb({.demo = false});
    amb.sql(base());
    const int p = plano(QStringLiteral("P"));
    TProcedimento i(QStringLiteral("SPIvltPlanejamentoUsuario"));
    i.param(QStringLiteral("idPlanejamento"), p).param(QStringLiteral("idUsuario"), 902);
    // The first two calls grant users 902 and 903. Their return values are not checked.
    i.executa();
    i.param(QStringLiteral("idUsuario"), 903);
    i.executa();
    // The third call repeats the (plan, 903) pair and is refused with -1.
    i.executa(); // a pair occurs once
    QCOMPARE(i.retorno(), -1);
    const int chave = conta(amb, QStringLiteral("SELECT idPlanejamentoUsuario FROM vltPlanejamentoUsuario WHERE idUsuario = 902"));
    // Removal goes through the variant that takes the grant's own key, read from the table for
    // user 902, leaving only 903's grant.
    TProcedimento d(QStringLiteral("SPDvltPlanejamentoUsuario2"));
    d.param(QStringLiteral("idPlanejamentoUsuario"), chave);
    d.executa();
    QCOMPARE(d.retorno(), 1);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPlanejamentoUsuario")), 1);
}

// Each case runs a short script over plan P1 (objectives O1, O2) and plan P2
// (objective O1), then reads the percentages back. Script lines:
//   "a1 = O1 40"        top-level activity a1 of O1 in P1 with progress 40
//   "a2 = O1 60 < a1"   sub-activity of a1
//   "a3 = O1@P2 50"     activity of O1 in P2
//   "a1 : 80"           progress changed
//   "a1 -> O2"          objective changed
//   "a2 ^ -"            superior removed
//   "- a1"              activity deleted
//   "x O2"              O2 taken out of P1
//   "+ O3"              O3 put into P1
void TstPlanejamentoDados::percentuais_data()
{
    // One script per row, then the expected stored percentages: o1 and o2 are those of P1's links,
    // p1 and p2 those of the plans.
    QTest::addColumn<QStringList>("roteiro");
    QTest::addColumn<double>("o1");
    QTest::addColumn<double>("o2");
    QTest::addColumn<double>("p1");
    QTest::addColumn<double>("p2");

    QTest::newRow("sem atividades") << QStringList{} << 0.0 << 0.0 << 0.0 << 0.0;
    // O1 = 40 and O2 = 0 with no activities, so P1 = (40 + 0) / 2 = 20. P2 holds O1 too, but with
    // no activity in P2 it stays at 0.
    QTest::newRow("uma atividade") << QStringList{"a1 = O1 40"} << 40.0 << 0.0 << 20.0 << 0.0;
    // Top-level activities are averaged: (40 + 70) / 2 = 55 for O1, and (55 + 0) / 2 = 27.5 for
    // P1.
    QTest::newRow("media das atividades") << QStringList{"a1 = O1 40", "a2 = O1 70"} << 55.0 << 0.0 << 27.5 << 0.0;
    // The sub-activity at 100 is left out, so O1 stays at 40.
    QTest::newRow("subatividade nao conta") << QStringList{"a1 = O1 40", "a2 = O1 100 < a1"} << 40.0 << 0.0 << 20.0 << 0.0;
    QTest::newRow("progresso alterado") << QStringList{"a1 = O1 40", "a1 : 90"} << 90.0 << 0.0 << 45.0 << 0.0;
    QTest::newRow("atividade removida") << QStringList{"a1 = O1 40", "a2 = O1 80", "- a2"} << 40.0 << 0.0 << 20.0 << 0.0;
    QTest::newRow("ultima atividade removida") << QStringList{"a1 = O1 40", "- a1"} << 0.0 << 0.0 << 0.0 << 0.0;
    // Deleting a1 leaves only a3 among top-level activities, so O1 = 20 and P1 = 10.
    QTest::newRow("superior removida leva as subatividades")
        << QStringList{"a1 = O1 40", "a2 = O1 100 < a1", "a3 = O1 20", "- a1"} << 20.0 << 0.0 << 10.0 << 0.0;
    // Once its superior is cleared, a2 counts as top level: (40 + 100) / 2 = 70 for O1 and 35 for
    // P1.
    QTest::newRow("subatividade solta passa a contar")
        << QStringList{"a1 = O1 40", "a2 = O1 100 < a1", "a2 ^ -"} << 70.0 << 0.0 << 35.0 << 0.0;
    // Moving a1 empties O1 to 0 and gives O2 (40 + 60) / 2 = 50. P1 stays at 25.
    QTest::newRow("objetivo trocado") << QStringList{"a1 = O1 40", "a2 = O2 60", "a1 -> O2"} << 0.0 << 50.0 << 25.0 << 0.0;
    // a2 belongs to O2 but hangs under a1 of O1, and it still counts for O2 at 80. P1 = (40 + 80)
    // / 2 = 60.
    QTest::newRow("superior de outro objetivo")
        << QStringList{"a1 = O1 40", "a2 = O2 80 < a1"} << 40.0 << 80.0 << 60.0 << 0.0;
    // The P2 activity moves only P2's copy of O1, to 100. P1's O1 stays at 40.
    QTest::newRow("outro plano nao conta")
        << QStringList{"a1 = O1 40", "a2 = O1@P2 100"} << 40.0 << 0.0 << 20.0 << 100.0;
    // -1 is a sentinel: O2's link is gone, so its key must yield null, and P1 averages O1 alone at
    // 40.
    QTest::newRow("objetivo sai do plano") << QStringList{"a1 = O1 40", "a2 = O2 60", "x O2"} << 40.0 << -1.0 << 40.0 << 0.0;
    // O3's activity exists before O3 joins P1. On joining, P1 becomes (0 + 0 + 30) / 3 = 10, so
    // the percentages are recomputed when a link is inserted.
    QTest::newRow("objetivo entra com atividades")
        << QStringList{"a1 = O3 30", "+ O3"} << 0.0 << 0.0 << 10.0 << 0.0;
    // O1 = 31 / 3 = 10.333… and O2 = 61 / 3 = 20.333…. The 0.001 tolerance accepts only values
    // stored rounded to 10.33 and 20.33; P1 = (10.33 + 20.33) / 2 = 15.33.
    QTest::newRow("duas casas decimais")
        << QStringList{"a1 = O1 10", "a2 = O1 10", "a3 = O1 11", "b1 = O2 20", "b2 = O2 20", "b3 = O2 21"}
        << 10.33 << 20.33 << 15.33 << 0.0;
}

void TstPlanejamentoDados::percentuais()
{
    QFETCH(QStringList, roteiro);
    QFETCH(double, o1);
    QFETCH(double, o2);
    QFETCH(double, p1);
    QFETCH(double, p2);

    TAmbienteTeste amb({.demo = false});
    amb.sql(base());
    // O3 is created but is in no plan until a "+ O3" line. pos keeps only P1's link keys; the key
    // of P2's link is not kept.
    const int P1 = plano(QStringLiteral("P1")), P2 = plano(QStringLiteral("P2"));
    const QHash<QString, int> obj{{QStringLiteral("O1"), objetivo(QStringLiteral("O1"))},
                                  {QStringLiteral("O2"), objetivo(QStringLiteral("O2"))},
                                  {QStringLiteral("O3"), objetivo(QStringLiteral("O3"))}};
    QHash<QString, int> pos{{QStringLiteral("O1"), noPlano(P1, obj[QStringLiteral("O1")])},
                            {QStringLiteral("O2"), noPlano(P1, obj[QStringLiteral("O2")])}};
    noPlano(P2, obj[QStringLiteral("O1")]);
    QHash<QString, int> ativ;

    for (const QString &linha : std::as_const(roteiro)) {
        // Tokens are split on spaces. "a1 = O1 40" gives 4 tokens, and with "< a1" it gives 6, the
        // superior's name being token 5.
        const QStringList t = linha.split(u' ', Qt::SkipEmptyParts);
        if (t.size() >= 4 && t[1] == u"=") {
            QString o = t[2];
            int plano = P1;
            // The "@P2" suffix is three characters, chopped to leave the objective's name and to
            // switch the plan.
            if (o.endsWith(QStringLiteral("@P2"))) {
                o.chop(3);
                plano = P2;
            }
            // Only a 6-token line carries a superior. An unknown name reads as 0 through value().
            const QVariant sup = t.size() == 6 ? QVariant(ativ.value(t[5])) : QVariant();
            ativ[t[0]] = atividade(plano, obj[o], t[3].toInt(), 2, sup);
        } else if (t.size() == 3 && t[1] == u":") {
            alteraAtividade(ativ[t[0]], {{QStringLiteral("nrProgresso"), t[2].toInt()}});
        } else if (t.size() == 3 && t[1] == u"->") {
            alteraAtividade(ativ[t[0]], {{QStringLiteral("idObjetivo"), obj[t[2]]}});
        } else if (t.size() == 3 && t[1] == u"^") {
            // "-" clears the superior with a null value; any other token names a previously
            // created activity.
            alteraAtividade(ativ[t[0]], {{QStringLiteral("idAtividadeSuperior"),
                                          t[2] == u"-" ? QVariant() : QVariant(ativ[t[2]])}});
        } else if (t.size() == 2 && t[0] == u"-") {
            excluiAtividade(ativ[t[1]]);
        } else if (t.size() == 2 && t[0] == u"x") {
            TProcedimento d(QStringLiteral("SPDvltPlanejamentoObjetivo"));
            d.param(QStringLiteral("idPlanejamentoObjetivo"), pos[t[1]]);
            d.executa();
            QCOMPARE(d.retorno(), 1);
        } else if (t.size() == 2 && t[0] == u"+") {
            // The new link key is kept so that a later "x" line can remove it.
            pos[t[1]] = noPlano(P1, obj[t[1]]);
        } else {
            QFAIL(qPrintable(QStringLiteral("linha de roteiro inválida: ") + linha));
        }
        // A failed check inside a helper returns only from that helper, so the script stops here
        // instead of running on.
        if (QTest::currentTestFailed())
            return;
    }

    // The tolerance is well below the 0.01 step of the two-decimal values in the 432 case.
    auto perto = [](double a, double b) { return qAbs(a - b) < 0.001; };
    QVERIFY2(perto(percentualObjetivo(amb, P1, obj[QStringLiteral("O1")]), o1),
             qPrintable(QString::number(percentualObjetivo(amb, P1, obj[QStringLiteral("O1")]))));
    if (o2 >= 0)
        QVERIFY2(perto(percentualObjetivo(amb, P1, obj[QStringLiteral("O2")]), o2),
                 qPrintable(QString::number(percentualObjetivo(amb, P1, obj[QStringLiteral("O2")]))));
    else
        QVERIFY(amb.valor(QStringLiteral("SELECT vlPercentual FROM vltPlanejamentoObjetivo WHERE idPlanejamentoObjetivo = :k"),
                          {{QStringLiteral("k"), pos[QStringLiteral("O2")]}}).isNull());
    QVERIFY2(perto(percentualPlano(amb, P1), p1), qPrintable(QString::number(percentualPlano(amb, P1))));
    QVERIFY2(perto(percentualPlano(amb, P2), p2), qPrintable(QString::number(percentualPlano(amb, P2))));
    // The stored percentages agree with the rule recomputed from scratch.
    QCOMPARE(conta(amb, QStringLiteral(
                  "SELECT COUNT(*) FROM vltPlanejamentoObjetivo PO LEFT JOIN vwPercentualObjetivoPlano V "
                  "ON V.idPlanejamento = PO.idPlanejamento AND V.idObjetivo = PO.idObjetivo "
                  "WHERE ABS(PO.vlPercentual - IFNULL(V.vlPercentual, 0)) > 0.001")), 0);
}

// The demo data set loads on top of the shared demo rows, with several
// statuses per plan and percentages that follow the rule.
void TstPlanejamentoDados::demonstracao()
{
    // Built with default options, unlike every other slot, which passes demo = false.
    TAmbienteTeste amb;
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPlanejamento")), 4);
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(DISTINCT idTipoObjetivo) FROM vltObjetivo")), 3);
    // Plan 1 must have activities in at least four distinct statuses.
    QVERIFY(conta(amb, QStringLiteral("SELECT COUNT(DISTINCT idStatusAtividade) FROM vltAtividade "
                                      "WHERE idPlanejamento = 1")) >= 4);
    // Exactly one point of type 6 on objective 418 must belong to a plan flagged as an action
    // plan.
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento P JOIN vltPlanejamento S "
                                       "ON S.idPlanejamento = P.idPlanejamento WHERE S.flPlanoAcao = 1 "
                                       "AND P.idObjetivo = 418 AND P.idTipoPlanejamento = 6")), 1);
    // The same from-scratch comparison as in percentuais, run over all the demo links.
    QCOMPARE(conta(amb, QStringLiteral(
                  "SELECT COUNT(*) FROM vltPlanejamentoObjetivo PO LEFT JOIN vwPercentualObjetivoPlano V "
                  "ON V.idPlanejamento = PO.idPlanejamento AND V.idObjetivo = PO.idObjetivo "
                  "WHERE ABS(PO.vlPercentual - IFNULL(V.vlPercentual, 0)) > 0.001")), 0);
    // Strictly between 0 and 100, so plan 1 has both finished and unfinished work.
    QVERIFY(percentualPlano(amb, 1) > 0 && percentualPlano(amb, 1) < 100);
    // The row is counted when exactly one side holds: status 10 without progress 100, or the
    // reverse. A null progress makes the comparison null, so such a row is not counted.
    QCOMPARE(conta(amb, QStringLiteral("SELECT COUNT(*) FROM vltAtividade WHERE (idStatusAtividade = 10) <> "
                                       "(nrProgresso = 100)")), 0);
}

// QTEST_MAIN provides main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstPlanejamentoDados)
#include "tst_planejamento_dados.moc"

// Activity, indicator and analysis procedures of the embedded database: what
// the forms rely on from each call, the replace-all link saves, and the rows
// that go with an activity.
#include "ambiente.h"
#include "../planning/fixture_planejamento.h"

#include "data/consulta.h"
#include "data/erros.h"
#include "data/procedimento.h"

#include <QtTest>

using namespace FixturePlanejamento;

namespace {

// Single value of `sql` as an int through the environment, whether a count, a key or a progress
// column; a null value reads as 0 under QVariant::toInt.
int conta(TAmbienteTeste &amb, const QString &sql, const QVariantMap &v = {})
{
    return amb.valor(sql, v).toInt();
}

// Column 0 of every row, with each entry of `v` bound by name, in the order the query returns
// them; callers comparing whole lists put ORDER BY in `sql`, because the comparison is element by
// element.
QList<int> inteiros(const QString &sql, const QVariantMap &v = {})
{
    TConsulta q(sql);
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        q.bind(it.key(), it.value());
    q.abre();
    QList<int> r;
    while (q.proximo())
        r << q.valor(0).toInt();
    return r;
}

// The register's insert/update pair (no superior, no progress).
void preparaAtividade3(TProcedimento &sp, int plano, int objetivo, int status)
{
    // Every field but the key: callers set idAtividade first (input/output for the insert, plain
    // input for the update); the typed nulls give cdAtividade and the three dates a type without a
    // value, and Retorno is input/output.
    sp.param(QStringLiteral("cdAtividade"), QMetaType::QString, QVariant())
        .param(QStringLiteral("nmAtividade"), QStringLiteral("REGISTRO"))
        .param(QStringLiteral("dsAtividade"), QString())
        .param(QStringLiteral("dtInicioPrevisto"), QDateTime(QDate(2024, 2, 1), QTime(0, 0)))
        .param(QStringLiteral("dtFimPrevisto"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtInicioReal"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtFimReal"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("idPlanejamento"), plano)
        .param(QStringLiteral("idObjetivo"), objetivo)
        .param(QStringLiteral("idStatusAtividade"), status)
        .param(QStringLiteral("dtRegistro"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)))
        .param(QStringLiteral("idUsuarioRegistro"), 902)
        .param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
}

} // namespace

// Each slot checks one group of procedures against the rows they leave behind; QtTest runs init
// before and cleanup after every slot, so each starts from the same plan, objective and three
// indicators.
class TstAtividadeDados : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void insereDoEditorDevolveChave();
    void registroInsereEAlteraSemSuperiorNemProgresso();
    void exclusaoLevaVinculosESubatividades();
    void cicloDeSuperioresRecusado();
    void progressoForaDaFaixaRecusado();
    void substituiTudo_data();
    void substituiTudo();
    void umSoResponsavel();
    void relacionadasDirigidas();
    void checkList();
    void indicadorEComando();
    void brainstormCarimbaHoraDoServidor();
    void swotLevaFiliaisDoPonto();

private:
    std::unique_ptr<TAmbienteTeste> m_amb;
    int m_plano = 0, m_objetivo = 0;
};

void TstAtividadeDados::init()
{
    // The counts below assume no activities except the test's own: progressoForaDaFaixaRecusado
    // expects vltAtividade to be empty after its rejected insert.
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
    m_amb->sql(base());
    m_plano = plano(QStringLiteral("PLANO"));
    m_objetivo = objetivo(QStringLiteral("OBJETIVO"));
    // noPlano receives the two keys kept in the members, and every atividade call below passes
    // that same pair.
    noPlano(m_plano, m_objetivo);
    // Three fixed indicators of types 1, 2 and 4; the replace-all indicator case ticks all three,
    // and indicadorEComando expects its new key to come after them, above 803.
    m_amb->sql(QStringLiteral("INSERT INTO vltIndicador (idIndicador, nmIndicador, idTipoIndicador) VALUES "
                              "(801, 'I1', 1), (802, 'I2', 2), (803, 'I3', 4);"));
}

void TstAtividadeDados::cleanup()
{
    // Releasing the environment after each slot means every slot works only on what its own init
    // built.
    m_amb.reset();
}

void TstAtividadeDados::insereDoEditorDevolveChave()
{
    const int a = atividade(m_plano, m_objetivo, 30);
    QVERIFY(a > 0);
    // The fifth argument, `a`, ends up as b's idAtividadeSuperior (queried below), and keys are
    // consecutive: b is a + 1.
    const int b = atividade(m_plano, m_objetivo, 40, 2, a);
    QCOMPARE(b, a + 1);
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT idAtividadeSuperior FROM vltAtividade WHERE idAtividade = :b"),
                   {{QStringLiteral("b"), b}}), a);
}

void TstAtividadeDados::registroInsereEAlteraSemSuperiorNemProgresso()
{
    const int pai = atividade(m_plano, m_objetivo, 0);
    TProcedimento i(QStringLiteral("SPIvltAtividade3"));
    i.param(QStringLiteral("idAtividade"), QMetaType::Int, pai, TProcedimento::EntradaSaida); // stale key in
    preparaAtividade3(i, m_plano, m_objetivo, 2);
    i.executa();
    QCOMPARE(i.retorno(), 1);
    // The value written back, not `pai`: the insert hands out a fresh key through the input/output
    // parameter, so id > pai.
    const int id = i.valor(QStringLiteral("idAtividade")).toInt();
    QVERIFY(id > pai);
    const QVariantMap k{{QStringLiteral("id"), id}};
    // The register's insert leaves cdAtividade null and nrProgresso at 0.
    QVERIFY(m_amb->valor(QStringLiteral("SELECT cdAtividade FROM vltAtividade WHERE idAtividade = :id"), k).isNull());
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT nrProgresso FROM vltAtividade WHERE idAtividade = :id"), k), 0);

    // The editor gives the activity a code, a superior and progress...
    m_amb->sql(QStringLiteral("UPDATE vltAtividade SET cdAtividade = '1.1.1', idAtividadeSuperior = %1, "
                              "nrProgresso = 45 WHERE idAtividade = %2").arg(pai).arg(id));
    // ...which the register's update keeps.
    TProcedimento u(QStringLiteral("SPUvltAtividade3"));
    // The update takes the key as plain input and gets the same field list through
    // preparaAtividade3, with status 3 this time.
    u.param(QStringLiteral("idAtividade"), id);
    preparaAtividade3(u, m_plano, m_objetivo, 3);
    // Setting a parameter again replaces the value preparaAtividade3 gave it, so the row is
    // renamed RENOMEADA.
    u.param(QStringLiteral("nmAtividade"), QStringLiteral("RENOMEADA"));
    u.executa();
    QCOMPARE(u.retorno(), 1);
    // The code, superior and progress written by the direct UPDATE survive, since the register's
    // pair sends none of them; only the status moves, to 3.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT cdAtividade FROM vltAtividade WHERE idAtividade = :id"), k).toString(),
             QStringLiteral("1.1.1"));
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT idAtividadeSuperior FROM vltAtividade WHERE idAtividade = :id"), k), pai);
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT nrProgresso FROM vltAtividade WHERE idAtividade = :id"), k), 45);
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT idStatusAtividade FROM vltAtividade WHERE idAtividade = :id"), k), 3);

    // The concluded status brings the progress to 100.
    u.param(QStringLiteral("idStatusAtividade"), 10);
    // The same call with status 10: nrProgresso goes from 45 to 100.
    u.executa();
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT nrProgresso FROM vltAtividade WHERE idAtividade = :id"), k), 100);

    // An unknown key is reported through Retorno -1 rather than by an exception.
    u.param(QStringLiteral("idAtividade"), 99999);
    u.executa();
    QCOMPARE(u.retorno(), -1);
    // A missing status is a rejected insert, not an error.
    i.param(QStringLiteral("idStatusAtividade"), QMetaType::Int, QVariant());
    // The reused insert, now with a typed null status, must return -1 without throwing, since an
    // exception would end the slot.
    i.executa();
    QCOMPARE(i.retorno(), -1);
}

void TstAtividadeDados::exclusaoLevaVinculosESubatividades()
{
    // A three-level chain a, sub (under a), neta (under sub), plus an unrelated outra; in the SQL
    // below %1 is a, %2 sub, %3 neta and %4 outra.
    const int a = atividade(m_plano, m_objetivo, 10);
    const int sub = atividade(m_plano, m_objetivo, 20, 2, a);
    const int neta = atividade(m_plano, m_objetivo, 20, 2, sub);
    const int outra = atividade(m_plano, m_objetivo, 50);
    // Only outra's filial row is wholly outside the chain; every other link touches a, sub or
    // neta, including the related pairs with the deleted activity on either side, (outra, neta)
    // and (a, outra).
    m_amb->sql(QStringLiteral(
        "INSERT INTO vltAtividadeFilial (idAtividade, idFilial) VALUES (%1, 901), (%3, 902), (%4, 901);"
        "INSERT INTO vltAtividadeIndicador (idAtividade, idIndicador) VALUES (%1, 801), (%2, 802);"
        "INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (%1, 901, 1), (%3, 902, 0);"
        "INSERT INTO vltCheckList (nmItem, idAtividade) VALUES ('A', %1), ('B', %2);"
        "INSERT INTO vltAtividadeRelacionada (idAtividade, idAtividadeRelacionada) VALUES (%4, %3), (%1, %4);")
                  .arg(a).arg(sub).arg(neta).arg(outra));
    TProcedimento d(QStringLiteral("SPDvltAtividade"));
    d.param(QStringLiteral("idAtividade"), a);
    d.param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    d.executa();
    // Deleting a takes sub and neta with it, leaving only outra.
    QCOMPARE(d.retorno(), 1);
    QCOMPARE(inteiros(QStringLiteral("SELECT idAtividade FROM vltAtividade")), QList<int>{outra});
    for (const QString &t : {QStringLiteral("vltAtividadeIndicador"), QStringLiteral("vltAtividadeUsuario"),
                             QStringLiteral("vltCheckList"), QStringLiteral("vltAtividadeRelacionada")})
        QVERIFY2(conta(*m_amb, QStringLiteral("SELECT COUNT(*) FROM ") + t) == 0, qPrintable(t));
    // Of the three filial rows only outra's (901) remains.
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT COUNT(*) FROM vltAtividadeFilial")), 1);
    // With only outra, created with 50, left, the plan's vlPercentual is 50.
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT vlPercentual FROM vltPlanejamento")), 50);
    // Deleting the same key again finds nothing and returns -1.
    d.executa();
    QCOMPARE(d.retorno(), -1);
}

void TstAtividadeDados::cicloDeSuperioresRecusado()
{
    // Chain a, b under a, c under b; making a its own superior, or putting it under its grandchild
    // c, would close a loop.
    const int a = atividade(m_plano, m_objetivo, 10);
    const int b = atividade(m_plano, m_objetivo, 10, 2, a);
    const int c = atividade(m_plano, m_objetivo, 10, 2, b);
    for (int superior : {a, c}) {
        bool recusou = false;
        try {
            // Each attempt must raise ErroBanco with "abaixo de si mesma" in its message; no
            // exception, or another message, leaves recusou false.
            m_amb->sql(QStringLiteral("UPDATE vltAtividade SET idAtividadeSuperior = %1 WHERE idAtividade = %2")
                           .arg(superior).arg(a));
        } catch (const ErroBanco &e) {
            recusou = e.mensagem().contains(QStringLiteral("abaixo de si mesma"));
        }
        QVERIFY(recusou);
    }
    // Both rejected updates left a without a superior.
    QVERIFY(m_amb->valor(QStringLiteral("SELECT idAtividadeSuperior FROM vltAtividade WHERE idAtividade = :a"),
                         {{QStringLiteral("a"), a}}).isNull());
}

void TstAtividadeDados::progressoForaDaFaixaRecusado()
{
    TProcedimento sp(QStringLiteral("SPIvltAtividade"));
    // idAtividade is output only; nrProgresso 101 is one past 100, the value a concluded activity
    // reaches in the register test.
    sp.param(QStringLiteral("idAtividade"), QMetaType::Int, QVariant(), TProcedimento::Saida)
        .param(QStringLiteral("nmAtividade"), QStringLiteral("X"))
        .param(QStringLiteral("idPlanejamento"), m_plano)
        .param(QStringLiteral("idObjetivo"), m_objetivo)
        .param(QStringLiteral("idStatusAtividade"), 2)
        .param(QStringLiteral("idUsuarioRegistro"), 901)
        .param(QStringLiteral("nrProgresso"), 101);
    sp.executa();
    // Rejected through Retorno -1, with no row written.
    QCOMPARE(sp.retorno(), -1);
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT COUNT(*) FROM vltAtividade")), 0);
}

// A replace-all save: read the owner's current links, delete each by its
// pair, insert one per ticked item, with one reused insert call.
void TstAtividadeDados::substituiTudo_data()
{
    // Columns: the link table, its insert procedure and that procedure's key parameter, the delete
    // procedure, the item column, the owner's links before the save, and the items ticked.
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("spi");
    QTest::addColumn<QString>("chaveSpi");
    QTest::addColumn<QString>("spd");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("antes");
    QTest::addColumn<QList<int>>("marcados");

    const QList<int> filiais{901, 902, 903}, indicadores{801, 802, 803}, usuarios{901, 902, 903, 904};
    // Cases: overlap (901, 902 to 902, 903), all unticked, one to all, ticks out of order (904
    // before 901), and from none to one; every `antes` is ascending, as the final neighbour
    // comparison needs.
    QTest::newRow("filiais") << "vltAtividadeFilial" << "SPIvltAtividadeFilial" << "idAtividadeFilial"
                             << "SPDvltAtividadeFilial" << "idFilial" << QList<int>{901, 902} << QList<int>{902, 903};
    QTest::newRow("filiais nenhuma marcada") << "vltAtividadeFilial" << "SPIvltAtividadeFilial" << "idAtividadeFilial"
                                             << "SPDvltAtividadeFilial" << "idFilial" << filiais << QList<int>{};
    QTest::newRow("indicadores") << "vltAtividadeIndicador" << "SPIvltAtividadeIndicador" << "idAtividadeIndicador"
                                 << "SPDvltAtividadeIndicador" << "idIndicador" << QList<int>{801}
                                 << indicadores;
    QTest::newRow("usuarios") << "vltAtividadeUsuario" << "SPIvltAtividadeUsuario" << "idAtividadeUsuario"
                              << "SPDvltAtividadeUsuario" << "idUsuario" << usuarios << QList<int>{904, 901};
    QTest::newRow("usuarios a partir de nenhum") << "vltAtividadeUsuario" << "SPIvltAtividadeUsuario"
                                                 << "idAtividadeUsuario" << "SPDvltAtividadeUsuario" << "idUsuario"
                                                 << QList<int>{} << QList<int>{903};
}

void TstAtividadeDados::substituiTudo()
{
    QFETCH(QString, tabela);
    QFETCH(QString, spi);
    QFETCH(QString, chaveSpi);
    QFETCH(QString, spd);
    QFETCH(QString, item);
    QFETCH(QList<int>, antes);
    QFETCH(QList<int>, marcados);

    // Two activities given the same links, so the save can be shown to change only the owner's.
    const int dono = atividade(m_plano, m_objetivo, 0);
    const int vizinha = atividade(m_plano, m_objetivo, 0);
    // One statement per item for both activities: arg(tabela, item) fills %1 and %2, then dono
    // fills %3, v both %4 and vizinha %5; v = 901 gives (dono, 901), (vizinha, 901).
    for (int v : std::as_const(antes))
        m_amb->sql(QStringLiteral("INSERT INTO %1 (idAtividade, %2) VALUES (%3, %4), (%5, %4)")
                       .arg(tabela, item).arg(dono).arg(v).arg(vizinha));

    // Ordered by the item, so every read compares with a sorted list.
    const QString lidos = QStringLiteral("SELECT %1 FROM %2 WHERE idAtividade = :a ORDER BY %1").arg(item, tabela);
    const QVariantMap k{{QStringLiteral("a"), dono}};
    int exclusoes = 0;
    // One delete call per link read, by the pair (item, owner); each must return 1, and the number
    // of deletes equals the links set up.
    for (int v : inteiros(lidos, k)) {
        TProcedimento d(spd);
        d.param(item, v).param(QStringLiteral("idAtividade"), dono);
        d.param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
        d.executa();
        QCOMPARE(d.retorno(), 1);
        ++exclusoes;
    }
    QCOMPARE(exclusoes, antes.size());
    // The owner has no links left before any insert.
    QVERIFY(inteiros(lidos, k).isEmpty());

    // One insert call serves every tick: its key starts at 0 as input/output and the owner stays
    // bound across runs.
    TProcedimento i(spi);
    i.param(chaveSpi, QMetaType::Int, 0, TProcedimento::EntradaSaida).param(QStringLiteral("idAtividade"), dono);
    // The indicator link's insert takes four more parameters, passed as typed nulls.
    if (tabela == u"vltAtividadeIndicador")
        i.param(QStringLiteral("dtConcluido"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtAuditado"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("idUsuarioAudita"), QMetaType::Int, QVariant())
            .param(QStringLiteral("dsObservacaoAuditor"), QMetaType::QString, QVariant());
    i.param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    // Only the item changes between runs, and each run must return 1.
    for (int v : std::as_const(marcados)) {
        i.param(item, v);
        // The first ticked user is the responsible one: in the usuarios case 904 gets true and 901
        // false.
        if (tabela == u"vltAtividadeUsuario")
            i.param(QStringLiteral("flResponsavel"), v == marcados.first());
        i.executa();
        QCOMPARE(i.retorno(), 1);
    }
    // Sorted because `lidos` reads in item order: ticks {904, 901} are read back as {901, 904}.
    QList<int> esperado = marcados;
    std::sort(esperado.begin(), esperado.end());
    QCOMPARE(inteiros(lidos, k), esperado);
    // The neighbour's links were not touched.
    QCOMPARE(inteiros(lidos, {{QStringLiteral("a"), vizinha}}), antes);
}

void TstAtividadeDados::umSoResponsavel()
{
    // Three users added through one reused insert, flagged true, false, true.
    const int a = atividade(m_plano, m_objetivo, 0);
    TProcedimento i(QStringLiteral("SPIvltAtividadeUsuario"));
    i.param(QStringLiteral("idAtividadeUsuario"), QMetaType::Int, 0, TProcedimento::EntradaSaida)
        .param(QStringLiteral("idAtividade"), a);
    for (int u : {901, 902, 903}) {
        i.param(QStringLiteral("idUsuario"), u).param(QStringLiteral("flResponsavel"), u != 902);
        i.executa();
        QCOMPARE(i.retorno(), 1);
    }
    // Flagging 903 took the flag off 901, so one row of the activity keeps flResponsavel = 1.
    const QString responsaveis = QStringLiteral(
        "SELECT idUsuario FROM vltAtividadeUsuario WHERE idAtividade = :a AND flResponsavel = 1");
    const QVariantMap k{{QStringLiteral("a"), a}};
    QCOMPARE(inteiros(responsaveis, k), QList<int>{903}); // the last one flagged

    // Making 902 responsible moves the flag from 903 to 902.
    TProcedimento t(QStringLiteral("SPUvltAtividadeUsuario_TornarResponsavel"));
    t.param(QStringLiteral("idAtividade"), a).param(QStringLiteral("idUsuario"), 902);
    t.executa();
    QCOMPARE(inteiros(responsaveis, k), QList<int>{902});
    // A user not listed yet is listed as the responsible.
    t.param(QStringLiteral("idUsuario"), 904);
    t.executa();
    QCOMPARE(inteiros(responsaveis, k), QList<int>{904});
    // Four users in all: 904 was added, and 901 to 903 stayed listed.
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT COUNT(*) FROM vltAtividadeUsuario WHERE idAtividade = :a"), k), 4);
}

void TstAtividadeDados::relacionadasDirigidas()
{
    // Two activities; the relation is stored in one direction only.
    const int a = atividade(m_plano, m_objetivo, 0), b = atividade(m_plano, m_objetivo, 0);
    TProcedimento i(QStringLiteral("SPIvltAtividadeRelacionada"));
    i.param(QStringLiteral("idAtividade"), a).param(QStringLiteral("idAtividadeRelacionada"), b)
        .param(QStringLiteral("idUsuario"), 903);
    i.executa();
    QCOMPARE(i.retorno(), 1);
    // a lists b, but b lists nothing: no mirror row is written.
    QCOMPARE(inteiros(QStringLiteral("SELECT idAtividadeRelacionada FROM vltAtividadeRelacionada WHERE idAtividade = :a"),
                      {{QStringLiteral("a"), a}}), QList<int>{b});
    QVERIFY(inteiros(QStringLiteral("SELECT idAtividadeRelacionada FROM vltAtividadeRelacionada WHERE idAtividade = :b"),
                     {{QStringLiteral("b"), b}}).isEmpty());
    // The user given to the insert is kept on the relation row.
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT idUsuario FROM vltAtividadeRelacionada")), 903);
    i.param(QStringLiteral("idAtividadeRelacionada"), a); // not to itself
    i.executa();
    // With both sides now a, the insert returns -1.
    QCOMPARE(i.retorno(), -1);

    TProcedimento d(QStringLiteral("SPDvltAtividadeRelacionada"));
    // Delete by the pair (a, b); the table is then empty.
    d.param(QStringLiteral("idAtividade"), a).param(QStringLiteral("idAtividadeRelacionada"), b);
    d.executa();
    QCOMPARE(d.retorno(), 1);
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT COUNT(*) FROM vltAtividadeRelacionada")), 0);
}

void TstAtividadeDados::checkList()
{
    const int a = atividade(m_plano, m_objetivo, 0);
    // One insert call reused for two items, with only nmItem changing; its Retorno is not checked.
    TProcedimento i(QStringLiteral("SPIvltCheckList"));
    i.param(QStringLiteral("nmItem"), QStringLiteral("PRIMEIRO")).param(QStringLiteral("idAtividade"), a);
    i.executa();
    i.param(QStringLiteral("nmItem"), QStringLiteral("SEGUNDO"));
    i.executa();
    const QList<int> itens = inteiros(QStringLiteral("SELECT idCheckList FROM vltCheckList ORDER BY idCheckList"));
    QCOMPARE(itens.size(), 2);
    // In key order the first item is PRIMEIRO, so the keys follow insertion order.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmItem FROM vltCheckList ORDER BY idCheckList LIMIT 1")).toString(),
             QStringLiteral("PRIMEIRO"));

    TProcedimento d(QStringLiteral("SPDvltCheckList"));
    d.param(QStringLiteral("idCheckList"), itens.first());
    d.executa();
    QCOMPARE(d.retorno(), 1);
    // A second delete of the same key: any result other than 1 is accepted.
    d.executa();
    QVERIFY(d.retorno() != 1);
}

void TstAtividadeDados::indicadorEComando()
{
    TProcedimento i(QStringLiteral("SPIvltIndicador"));
    i.param(QStringLiteral("idIndicador"), QMetaType::Int, 801, TProcedimento::EntradaSaida) // stale key in
        .param(QStringLiteral("nmIndicador"), QStringLiteral("FATURAMENTO"))
        .param(QStringLiteral("dsIndicador"), QString())
        .param(QStringLiteral("idUsuarioAudita"), QMetaType::Int, QVariant())
        .param(QStringLiteral("idTipoIndicador"), 2)
        .param(QStringLiteral("vlTexto"), QMetaType::QString, QVariant())
        .param(QStringLiteral("vlReal"), 1234.5)
        .param(QStringLiteral("vlInteger"), QMetaType::Int, QVariant())
        .param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    i.executa();
    QCOMPARE(i.retorno(), 1);
    // The key written back, above the fixed 801 to 803, not the 801 passed in.
    const int id = i.valor(QStringLiteral("idIndicador")).toInt();
    QVERIFY(id > 803);

    TProcedimento c(QStringLiteral("SPUvltComandoIndicador"));
    // The command text is stored as given in dsComando.
    c.param(QStringLiteral("idIndicador"), id).param(QStringLiteral("dsComando"), QStringLiteral("SELECT 1"));
    c.executa();
    QCOMPARE(c.retorno(), 1);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dsComando FROM vltIndicador WHERE idIndicador = :i"),
                          {{QStringLiteral("i"), id}}).toString(), QStringLiteral("SELECT 1"));
    c.param(QStringLiteral("idIndicador"), 99999);
    c.executa();
    // An unknown indicator returns -1.
    QCOMPARE(c.retorno(), -1);

    // An indicator in use is not deleted.
    const int a = atividade(m_plano, m_objetivo, 0);
    // Linking the indicator to an activity makes its delete return -1.
    m_amb->sql(QStringLiteral("INSERT INTO vltAtividadeIndicador (idAtividade, idIndicador) VALUES (%1, %2)").arg(a).arg(id));
    TProcedimento d(QStringLiteral("SPDvltIndicador"));
    d.param(QStringLiteral("idIndicador"), id);
    d.executa();
    QCOMPARE(d.retorno(), -1);
}

void TstAtividadeDados::brainstormCarimbaHoraDoServidor()
{
    const QDateTime agora(QDate(2024, 7, 8), QTime(14, 15, 16));
    // The session clock is fixed and neither insert passes a dtRegistro, yet both rows must carry
    // exactly the fixed time.
    m_amb->sessao().relogio().fixa(agora);
    TProcedimento b(QStringLiteral("SPIvltBrainStorm"));
    // Keys are output only here; the point is tied to the brainstorm through idBrainstorm.
    b.param(QStringLiteral("idBrainStorm"), QMetaType::Int, QVariant(), TProcedimento::Saida)
        .param(QStringLiteral("dsBrainStorm"), QStringLiteral("IDEIAS"))
        .param(QStringLiteral("idFilial"), 901)
        .param(QStringLiteral("idUsuarioRegistro"), 901);
    b.executa();
    const int id = b.valor(QStringLiteral("idBrainStorm")).toInt();
    QVERIFY(id > 0);
    TProcedimento p(QStringLiteral("SPIvltPontoBrainstorm"));
    p.param(QStringLiteral("idPonto"), QMetaType::Int, QVariant(), TProcedimento::Saida)
        .param(QStringLiteral("dsPonto"), QStringLiteral("UMA IDEIA"))
        .param(QStringLiteral("idUsuario"), QMetaType::Int, QVariant())
        .param(QStringLiteral("idBrainstorm"), id)
        .param(QStringLiteral("idUsuarioRegistro"), 902);
    p.executa();
    QVERIFY(p.valor(QStringLiteral("idPonto")).toInt() > 0);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dtRegistro FROM vltBrainStorm")).toDateTime(), agora);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dtRegistro FROM vltPontoBrainstorm")).toDateTime(), agora);
}

void TstAtividadeDados::swotLevaFiliaisDoPonto()
{
    TProcedimento s(QStringLiteral("SPIvltSWOT"));
    // The SWOT, its point and the point's filials each take a key starting at 0 as input/output,
    // read back to link the next insert.
    s.param(QStringLiteral("idSWOT"), QMetaType::Int, 0, TProcedimento::EntradaSaida)
        .param(QStringLiteral("dsSWOT"), QStringLiteral("SWOT 2024"))
        .param(QStringLiteral("idUsuarioRegistro"), 901);
    s.executa();
    const int swot = s.valor(QStringLiteral("idSWOT")).toInt();
    TProcedimento p(QStringLiteral("SPIvltPontoSWOT"));
    p.param(QStringLiteral("idPontoSWOT"), QMetaType::Int, 0, TProcedimento::EntradaSaida)
        .param(QStringLiteral("dsPonto"), QStringLiteral("PONTO"))
        .param(QStringLiteral("idTipoSWOT"), 1)
        .param(QStringLiteral("idObjetivo"), 418)
        .param(QStringLiteral("idSWOT"), swot)
        .param(QStringLiteral("flAprovado"), false);
    p.executa();
    const int ponto = p.valor(QStringLiteral("idPontoSWOT")).toInt();
    TProcedimento f(QStringLiteral("SPIvltPontoFilial"));
    f.param(QStringLiteral("idPontoFilial"), QMetaType::Int, 0, TProcedimento::EntradaSaida)
        .param(QStringLiteral("idFilial"), 901)
        .param(QStringLiteral("idPontoSWOT"), ponto);
    f.executa();
    f.param(QStringLiteral("idFilial"), 902);
    f.executa();
    TProcedimento df(QStringLiteral("SPDvltPontoFilial"));
    // Deleting by the pair (filial 901, point) leaves only 902.
    df.param(QStringLiteral("idFilial"), 901).param(QStringLiteral("idPontoSWOT"), ponto);
    df.executa();
    QCOMPARE(inteiros(QStringLiteral("SELECT idFilial FROM vltPontoFilial")), QList<int>{902});

    // The analysis keeps its points: it is not deleted while it has one.
    TProcedimento ds(QStringLiteral("SPDvltSWOT"));
    ds.param(QStringLiteral("idSWOT"), swot);
    // A SWOT that still has a point is refused with -1.
    ds.executa();
    QCOMPARE(ds.retorno(), -1);
    TProcedimento dp(QStringLiteral("SPDvltPontoSWOT"));
    dp.param(QStringLiteral("idPontoSWOT"), ponto);
    // Deleting the point returns 1 and takes its remaining filial row (902) with it.
    dp.executa();
    QCOMPARE(dp.retorno(), 1);
    QCOMPARE(conta(*m_amb, QStringLiteral("SELECT COUNT(*) FROM vltPontoFilial")), 0);
    // With no points left, the same SWOT delete now returns 1.
    ds.executa();
    QCOMPARE(ds.retorno(), 1);
}

// QTEST_MAIN supplies main, which runs every private slot with init and cleanup around each, the
// _data slot feeding substituiTudo's rows.
QTEST_MAIN(TstAtividadeDados)
#include "tst_atividade_dados.moc"

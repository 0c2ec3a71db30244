// Protocol and sprint tables and procedures of the embedded database: the
// fixed status rows, the numbering rules (protocol number, priority, order),
// the swaps, the status and history writes, what refuses a deletion, the
// personnel views and the demo rows.
#include "ambiente.h"

#include "data/consulta.h"
#include "data/erros.h"
#include "data/procedimento.h"
#include "sprints/protocolos.h"

#include <QtTest>

namespace {

// Builds a QVariantMap from name/value pairs; a repeated name keeps the last value, as
// QMap::insert replaces.
QVariantMap v(std::initializer_list<std::pair<QString, QVariant>> l)
{
    QVariantMap m;
    for (const auto &[k, x] : l)
        m.insert(k, x);
    return m;
}

// Opens a protocol as the register does (number null) and returns its key.
int abreProtocolo(int solicitante = 1, const QVariant &numero = QVariant())
{
    // idProtocolo goes in null and comes back filled as an in/out parameter; executaGravacao is
    // used, so a refusal by the procedure surfaces as an exception, as numeroDoProtocolo expects.
    TProcedimento sp(QStringLiteral("SPIproProtocolo2"));
    sp.param(QStringLiteral("idProtocolo"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("nnProtocolo"), QMetaType::Int, numero)
        .param(QStringLiteral("dtProtocolo"), QMetaType::QDateTime, QDateTime(QDate(2026, 3, 15), QTime(14, 30)))
        .param(QStringLiteral("dsTitulo"), QStringLiteral("Título"))
        .param(QStringLiteral("dsEMail"), QMetaType::QString, QVariant())
        .param(QStringLiteral("dsTelefone"), QStringLiteral("1234"))
        .param(QStringLiteral("dsSolicitacao"), QStringLiteral("Texto"))
        .param(QStringLiteral("idSolicitante"), solicitante)
        .param(QStringLiteral("idFilial"), 1)
        .param(QStringLiteral("idStatusSolicitacao"), 1)
        .param(QStringLiteral("idStatusProducao"), 1)
        .param(QStringLiteral("dtPrevisao"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtConclusao"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("nmResponsavel"), QMetaType::QString, QVariant())
        .param(QStringLiteral("idAssunto"), 1)
        .param(QStringLiteral("flRejeicaoLida"), false);
    sp.executaGravacao();
    return sp.valor(QStringLiteral("idProtocolo")).toInt();
}

// Creates an active sprint and returns its key read back from the in/out parameter.
int criaSprint()
{
    TProcedimento sp(QStringLiteral("SPIproSprint"));
    sp.param(QStringLiteral("idSprint"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("dtInicio"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)))
        .param(QStringLiteral("dtFim"), QDateTime(QDate(2026, 3, 14), QTime(0, 0)))
        .param(QStringLiteral("dsSprint"), QStringLiteral("Sprint de teste"))
        .param(QStringLiteral("idProductOwner"), 1)
        .param(QStringLiteral("idUnidadeFilial"), 1)
        .param(QStringLiteral("flAtivo"), true);
    sp.executaGravacao();
    return sp.valor(QStringLiteral("idSprint")).toInt();
}

// Places a protocol in a sprint; a null priority asks the database for the next one.
int poeNoSprint(int protocolo, int sprint, const QVariant &responsavel, const QVariant &prioridade = QVariant())
{
    // A null responsible is sent as a typed null Int, so the procedure sees no responsible rather
    // than a missing parameter.
    TProcedimento sp(QStringLiteral("SPIproProtocoloSprint"));
    sp.param(QStringLiteral("idProtocoloSprint"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("idProtocolo"), protocolo)
        .param(QStringLiteral("idSprint"), sprint)
        .param(QStringLiteral("idUsuarioResponsavel"), QMetaType::Int, responsavel)
        .param(QStringLiteral("nrPrioridade"), QMetaType::Int, prioridade)
        .param(QStringLiteral("nrProgresso"), 0)
        .param(QStringLiteral("dtPrevisao"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtEntrega"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dsObservacoes"), QMetaType::QString, QVariant())
        .param(QStringLiteral("idDepartamento"), 1)
        .param(QStringLiteral("idUsuarioInseriu"), 1);
    sp.executaGravacao();
    return sp.valor(QStringLiteral("idProtocoloSprint")).toInt();
}

// Uses executa and checks the return code instead of writing unconditionally, so a refused insert,
// such as an order out of range, yields -1 rather than a key.
int criaAtividade(int protocoloSprint, const QVariant &ordem = QVariant())
{
    TProcedimento sp(QStringLiteral("SPIproAtividade"));
    sp.param(QStringLiteral("idAtividade"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("idProtocoloSprint"), protocoloSprint)
        .param(QStringLiteral("dsAtividade"), QStringLiteral("Atividade"))
        .param(QStringLiteral("nrOrdem"), QMetaType::Int, ordem)
        .param(QStringLiteral("flConcluida"), false)
        .param(QStringLiteral("nrPeso"), 1)
        .param(QStringLiteral("dtPrevisao"), QMetaType::QDateTime, QVariant());
    sp.executa();
    if (sp.retorno() != 1)
        return -1;
    return sp.valor(QStringLiteral("idAtividade")).toInt();
}

// Reads a row's priority; a missing row or a null priority converts to 0.
int prioridade(TAmbienteTeste &amb, int ps)
{
    return amb.valor(QStringLiteral("SELECT nrPrioridade FROM proProtocoloSprint WHERE idProtocoloSprint = :k"),
                     v({{QStringLiteral("k"), ps}}))
        .toInt();
}

// Reads an activity's order, with the same 0 on a missing or null value.
int ordem(TAmbienteTeste &amb, int a)
{
    return amb.valor(QStringLiteral("SELECT nrOrdem FROM proAtividade WHERE idAtividade = :k"), v({{QStringLiteral("k"), a}}))
        .toInt();
}

// Runs a procedure with the given parameters, bound in the map's key order with types taken from
// the values, and returns its result code; callers compare it to 1 for success and -1 for a
// refusal.
int retornoDe(const QString &proc, const QVariantMap &params)
{
    TProcedimento sp(proc);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        sp.param(it.key(), it.value());
    sp.executa();
    return sp.retorno();
}

} // namespace

class TstProtocoloDados : public QObject {
    Q_OBJECT
private slots:
    void statusFixos();
    void numeroDoProtocolo();
    void numeroFormatado_data();
    void numeroFormatado();
    void prioridadePorSprintEResponsavel();
    void prioridadeAoTrocarResponsavel();
    void trocaDePrioridade();
    void ordemDasAtividades();
    void alteraStatusERejeicaoLida();
    void historico();
    void exclusoesRecusadasPeloConteudo();
    void visoesDePessoal();
    void dadosDemo();
};

void TstProtocoloDados::statusFixos()
{
    // Without demo rows only the fixed status rows exist, so the counts below see nothing else.
    TAmbienteTeste amb({.demo = false});
    // Every key the windows branch on exists, and a production status carries its request status.
    QCOMPARE(amb.valor(QStringLiteral("SELECT count(*) FROM proStatusSolicitacao WHERE idStatusSolicitacao IN (1,2,3,4)")).toInt(), 4);
    QCOMPARE(amb.valor(QStringLiteral("SELECT count(*) FROM proStatusProducao WHERE idStatusProducao BETWEEN 1 AND 13")).toInt(), 13);
    QCOMPARE(amb.valor(QStringLiteral("SELECT nmStatusProducao FROM proStatusProducao WHERE idStatusProducao = 3")).toString(),
             QStringLiteral("Em Sprint"));
    // Production status 5 maps to the finished request status and status 1 to the open one.
    QCOMPARE(amb.valor(QStringLiteral("SELECT idStatusSolicitacao FROM proStatusProducao WHERE idStatusProducao = 5")).toInt(),
             StatusProtocolo::SolicitacaoFinalizada);
    QCOMPARE(amb.valor(QStringLiteral("SELECT idStatusSolicitacao FROM proStatusProducao WHERE idStatusProducao = 1")).toInt(),
             StatusProtocolo::SolicitacaoAberta);
}

void TstProtocoloDados::numeroDoProtocolo()
{
    // No demo rows, so the destination and subject with key 1 that abreProtocolo refers to are
    // inserted first.
    TAmbienteTeste amb({.demo = false, .administrador = true});
    amb.sql(QStringLiteral("INSERT INTO proDestino VALUES (1, 'TI'); INSERT INTO proAssuntoDestino VALUES (1, 'Rede', 1);"));
    // The first protocol gets 1, the next one more than the highest.
    const int a = abreProtocolo();
    QVERIFY(a > 0);
    QCOMPARE(amb.valor(QStringLiteral("SELECT nnProtocolo FROM proProtocolo WHERE idProtocolo = :k"), v({{QStringLiteral("k"), a}})).toInt(), 1);
    QCOMPARE(amb.valor(QStringLiteral("SELECT flRejeicaoLida FROM proProtocolo WHERE idProtocolo = :k"), v({{QStringLiteral("k"), a}})).toInt(), 0);
    // A number given by another program is kept; numbering continues past it, beyond six digits.
    abreProtocolo(1, 999999);
    const int c = abreProtocolo();
    // After the given 999999 the next number is the highest plus one, 1000000.
    QCOMPARE(amb.valor(QStringLiteral("SELECT nnProtocolo FROM proProtocolo WHERE idProtocolo = :k"), v({{QStringLiteral("k"), c}})).toInt(), 1000000);
    // The same number twice is refused.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, abreProtocolo(1, 1));
    // a, the protocol numbered 999999 and c exist; the duplicate number 1 was not stored.
    QCOMPARE(amb.valor(QStringLiteral("SELECT count(*) FROM proProtocolo")).toInt(), 3);
}

void TstProtocoloDados::numeroFormatado_data()
{
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("seisDigitos");
    // The plain text has no padding; the six-digit form pads with zeros up to six and never cuts a
    // longer number.
    QTest::newRow("42") << qint64(42) << QStringLiteral("42") << QStringLiteral("000042");
    QTest::newRow("1") << qint64(1) << QStringLiteral("1") << QStringLiteral("000001");
    QTest::newRow("999999") << qint64(999999) << QStringLiteral("999999") << QStringLiteral("999999");
    QTest::newRow("1000000") << qint64(1000000) << QStringLiteral("1000000") << QStringLiteral("1000000");
    QTest::newRow("12345678") << qint64(12345678) << QStringLiteral("12345678") << QStringLiteral("12345678");
}

void TstProtocoloDados::numeroFormatado()
{
    QFETCH(qint64, numero);
    QFETCH(QString, texto);
    QFETCH(QString, seisDigitos);
    QCOMPARE(NumeroProtocolo(numero), texto);
    QCOMPARE(NumeroProtocoloSeisDigitos(numero), seisDigitos);
}

void TstProtocoloDados::prioridadePorSprintEResponsavel()
{
    TAmbienteTeste amb;
    const int sprint = criaSprint();
    const int outro = criaSprint();
    // Paulo (3) holds priorities 1 and 4 in the sprint; gaps stay.
    poeNoSprint(1, sprint, 3, 1);
    poeNoSprint(2, sprint, 3, 4);
    // Priority 9 sits in the other sprint, so it does not count for this one.
    poeNoSprint(4, outro, 3, 9);
    struct Caso {
        QVariant responsavel;
        int esperado;
    };
    // Each row is placed in turn: paulo three times, maria (first of hers), nobody (null and 0).
    const QList<Caso> casos = {{3, 5}, {3, 6}, {3, 7}, {2, 1}, {2, 2}, {QVariant(), 1}, {0, 1}};
    for (const Caso &c : casos) {
        // toInt turns the null responsible into 0, so ProximaPrioridade is asked for 0 in that
        // case, and is expected to agree with what the insert stores.
        QCOMPARE(ProximaPrioridade(sprint, c.responsavel.toInt()), c.esperado);
        const int ps = poeNoSprint(10, sprint, c.responsavel);
        QCOMPARE(prioridade(amb, ps), c.esperado);
    }
    // Without responsible the row has none (not 0).
    QCOMPARE(amb.valor(QStringLiteral("SELECT count(*) FROM proProtocoloSprint WHERE idSprint = :s AND idUsuarioResponsavel IS NULL"),
                       v({{QStringLiteral("s"), sprint}}))
                 .toInt(),
             2);
    // Import: the number counts against the target sprint (max 9 there gives 10).
    QCOMPARE(prioridade(amb, poeNoSprint(1, outro, 3)), 10);
    // A priority sent is stored as sent.
    QCOMPARE(prioridade(amb, poeNoSprint(3, sprint, 3, 42)), 42);
    // A protocol may sit in two sprints, one row each.
    QCOMPARE(amb.valor(QStringLiteral("SELECT count(DISTINCT idSprint) FROM proProtocoloSprint WHERE idProtocolo = 1 AND idSprint IN (:a, :b)"),
                       v({{QStringLiteral("a"), sprint}, {QStringLiteral("b"), outro}}))
                 .toInt(),
             2);
}

void TstProtocoloDados::prioridadeAoTrocarResponsavel()
{
    TAmbienteTeste amb;
    const int sprint = criaSprint();
    poeNoSprint(1, sprint, 3, 1);
    poeNoSprint(2, sprint, 3, 2);
    // Row with no responsible, used below to walk through the update rules.
    const int semResponsavel = poeNoSprint(3, sprint, QVariant());
    // Rewrites every column of the row, with progress 40 and a note, so each call also checks that
    // the other columns are stored.
    auto altera = [&](int ps, const QVariant &responsavel, const QVariant &prio) {
        TProcedimento sp(QStringLiteral("SPUproProtocoloSprint"));
        sp.param(QStringLiteral("idProtocoloSprint"), ps)
            .param(QStringLiteral("idProtocolo"), 3)
            .param(QStringLiteral("idSprint"), sprint)
            .param(QStringLiteral("idUsuarioResponsavel"), QMetaType::Int, responsavel)
            .param(QStringLiteral("nrPrioridade"), QMetaType::Int, prio)
            .param(QStringLiteral("nrProgresso"), 40)
            .param(QStringLiteral("dtPrevisao"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtEntrega"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dsObservacoes"), QStringLiteral("obs"))
            .param(QStringLiteral("idDepartamento"), 1)
            .param(QStringLiteral("idUsuarioInseriu"), 1);
        sp.executaGravacao();
    };
    // Given a responsible for the first time: his next number.
    altera(semResponsavel, 3, QVariant());
    QCOMPARE(prioridade(amb, semResponsavel), 3);
    // Same responsible, priority not sent: kept.
    altera(semResponsavel, 3, QVariant());
    QCOMPARE(prioridade(amb, semResponsavel), 3);
    // Sent: stored as sent.
    altera(semResponsavel, 3, 7);
    QCOMPARE(prioridade(amb, semResponsavel), 7);
    // Responsible removed: 1.
    altera(semResponsavel, QVariant(), QVariant());
    QCOMPARE(prioridade(amb, semResponsavel), 1);
    // Progress was written by the same update that cleared the responsible.
    QCOMPARE(amb.valor(QStringLiteral("SELECT nrProgresso FROM proProtocoloSprint WHERE idProtocoloSprint = :k"),
                       v({{QStringLiteral("k"), semResponsavel}}))
                 .toInt(),
             40);
    // Forecast alone.
    QCOMPARE(retornoDe(QStringLiteral("SPUproProtocoloSprint_dtPrevisao"),
                       v({{QStringLiteral("idProtocoloSprint"), semResponsavel},
                          {QStringLiteral("dtPrevisao"), QDateTime(QDate(2026, 4, 2), QTime(0, 0))}})),
             1);
    QCOMPARE(amb.valor(QStringLiteral("SELECT dtPrevisao FROM proProtocoloSprint WHERE idProtocoloSprint = :k"),
                       v({{QStringLiteral("k"), semResponsavel}}))
                 .toDateTime()
                 .date(),
             QDate(2026, 4, 2));
    QCOMPARE(retornoDe(QStringLiteral("SPUproProtocoloSprint_dtPrevisao"),
                       v({{QStringLiteral("idProtocoloSprint"), 999999}, {QStringLiteral("dtPrevisao"), QVariant()}})),
             -1);
}

void TstProtocoloDados::trocaDePrioridade()
{
    TAmbienteTeste amb;
    const int sprint = criaSprint();
    // Priorities 1, 4 and 6 leave gaps so that a swap of values can be told from a renumbering.
    const int a = poeNoSprint(1, sprint, 3, 1);
    const int b = poeNoSprint(2, sprint, 3, 4);
    const int c = poeNoSprint(3, sprint, 3, 6);
    auto troca = [](int x, int y) {
        return retornoDe(QStringLiteral("SPUproProtocoloSprint_Troca_nrPrioridade"),
                         v({{QStringLiteral("idProtocoloSprint_Selecionado"), x}, {QStringLiteral("idProtocoloSprint_Atrocar"), y}}));
    };
    // Exactly the two values are exchanged; the third row stays.
    QCOMPARE(troca(a, b), 1);
    QCOMPARE(prioridade(amb, a), 4);
    QCOMPARE(prioridade(amb, b), 1);
    QCOMPARE(prioridade(amb, c), 6);
    // Second swap: a holds 4 and c holds 6, so a ends with 6 and c with 4.
    QCOMPARE(troca(c, a), 1);
    QCOMPARE(prioridade(amb, a), 6);
    QCOMPARE(prioridade(amb, c), 4);
    // One row twice, or a row that does not exist: nothing changes.
    QCOMPARE(troca(a, a), -1);
    QCOMPARE(troca(a, 999999), -1);
    QCOMPARE(prioridade(amb, a), 6);
    QCOMPARE(prioridade(amb, b), 1);
    QCOMPARE(prioridade(amb, c), 4);
}

void TstProtocoloDados::ordemDasAtividades()
{
    TAmbienteTeste amb;
    const int sprint = criaSprint();
    const int ps = poeNoSprint(1, sprint, 3);
    const int outro = poeNoSprint(2, sprint, 3);
    const int a1 = criaAtividade(ps);
    const int a2 = criaAtividade(ps);
    const int b1 = criaAtividade(outro);
    QCOMPARE(ordem(amb, a1), 1);
    QCOMPARE(ordem(amb, a2), 2);
    // Orders are counted per sprint-protocol, so b1 starts again at 1.
    QCOMPARE(ordem(amb, b1), 1); // counted per sprint-protocol
    const int a9 = criaAtividade(ps, 9);
    QCOMPARE(ordem(amb, a9), 9);
    // With 9 the highest, the next order is 10, both from ProximaOrdem and from an insert with a
    // null order.
    QCOMPARE(ProximaOrdem(ps), 10);
    QCOMPARE(ordem(amb, criaAtividade(ps)), 10);
    // The order is a tinyint.
    QCOMPARE(criaAtividade(ps, 256), -1);
    QCOMPARE(ordem(amb, criaAtividade(ps, 255)), 255);
    // The swap exchanges exactly the two values.
    auto troca = [](int x, int y) {
        return retornoDe(QStringLiteral("SPUproAtividade_Troca_nnOrdem"),
                         v({{QStringLiteral("idAtividadeSelecionada"), x}, {QStringLiteral("idAtividadeATrocar"), y}}));
    };
    // a2 had 2 and a9 had 9; only those two change and a1 keeps 1.
    QCOMPARE(troca(a2, a9), 1);
    QCOMPARE(ordem(amb, a2), 9);
    QCOMPARE(ordem(amb, a9), 2);
    QCOMPARE(ordem(amb, a1), 1);
    QCOMPARE(troca(a1, a1), -1);
    QCOMPARE(troca(a1, 999999), -1);
    QCOMPARE(ordem(amb, a1), 1);
}

void TstProtocoloDados::alteraStatusERejeicaoLida()
{
    TAmbienteTeste amb;
    // Sets both statuses of protocol 5; the check below packs them as request * 100 + production,
    // so 4 and 5 read back as 405.
    QCOMPARE(retornoDe(QStringLiteral("SPUproProtocolo_AlteraStatus"),
                       v({{QStringLiteral("idProtocolo"), 5}, {QStringLiteral("idStatusSolicitacao"), 4},
                          {QStringLiteral("idStatusProducao"), 5}})),
             1);
    QCOMPARE(amb.valor(QStringLiteral("SELECT idStatusSolicitacao * 100 + idStatusProducao FROM proProtocolo WHERE idProtocolo = 5")).toInt(), 405);
    // An unknown protocol key returns -1.
    QCOMPARE(retornoDe(QStringLiteral("SPUproProtocolo_AlteraStatus"),
                       v({{QStringLiteral("idProtocolo"), 999999}, {QStringLiteral("idStatusSolicitacao"), 4},
                          {QStringLiteral("idStatusProducao"), 5}})),
             -1);
    // A status that does not exist is refused.
    QCOMPARE(retornoDe(QStringLiteral("SPUproProtocolo_AlteraStatus"),
                       v({{QStringLiteral("idProtocolo"), 5}, {QStringLiteral("idStatusSolicitacao"), 4},
                          {QStringLiteral("idStatusProducao"), 99}})),
             -1);
    // Protocols 5 and 7 come from the demo rows that this environment loads.
    QCOMPARE(retornoDe(QStringLiteral("SPUproProtocolo_RejeicaoLida"),
                       v({{QStringLiteral("idProtocolo"), 7}, {QStringLiteral("flRejeicaoLida"), true}})),
             1);
    QCOMPARE(amb.valor(QStringLiteral("SELECT flRejeicaoLida FROM proProtocolo WHERE idProtocolo = 7")).toInt(), 1);
}

void TstProtocoloDados::historico()
{
    TAmbienteTeste amb;
    // The session clock is fixed, so a history row dated by the server can be compared exactly.
    amb.sessao().relogio().fixa(QDateTime(QDate(2026, 5, 20), QTime(9, 15, 30)));
    // Inserts one history line through either procedure and returns the pair (result code, new
    // key); only the free-text procedure takes the equipment parameter.
    auto linha = [](const QString &proc, const QString &texto, bool comEquipamento) {
        TProcedimento sp(proc);
        sp.param(QStringLiteral("idHistorico"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("dtHistorico"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dsHistorico"), texto)
            .param(QStringLiteral("idUsuario"), 2)
            .param(QStringLiteral("idProtocolo"), 5);
        if (comEquipamento)
            sp.param(QStringLiteral("idEquipamento"), QMetaType::Int, QVariant());
        sp.executa();
        return std::make_pair(sp.retorno(), sp.valor(QStringLiteral("idHistorico")).toInt());
    };
    // 250 characters is the longest status line accepted.
    const auto [r1, id1] = linha(QStringLiteral("SPIproHistoricoStatus"), QString(250, u'x'), false);
    QCOMPARE(r1, 1);
    QVERIFY(id1 > 0);
    // Dated by the server clock when no moment is sent; no equipment.
    QCOMPARE(amb.valor(QStringLiteral("SELECT dtHistorico FROM proHistorico WHERE idHistorico = :k"), v({{QStringLiteral("k"), id1}})).toDateTime(),
             QDateTime(QDate(2026, 5, 20), QTime(9, 15, 30)));
    QVERIFY(amb.valor(QStringLiteral("SELECT idEquipamento FROM proHistorico WHERE idHistorico = :k"), v({{QStringLiteral("k"), id1}})).isNull());
    // Over 250 characters the status line is refused and nothing written.
    const int antes = amb.valor(QStringLiteral("SELECT count(*) FROM proHistorico")).toInt();
    // 251 characters return -1, and the count taken before shows nothing was written.
    QCOMPARE(linha(QStringLiteral("SPIproHistoricoStatus"), QString(251, u'x'), false).first, -1);
    QCOMPARE(amb.valor(QStringLiteral("SELECT count(*) FROM proHistorico")).toInt(), antes);
    // The free line takes any length.
    const auto [r2, id2] = linha(QStringLiteral("SPIproHistorico2"), QString(1000, u'y'), true);
    QCOMPARE(r2, 1);
    QCOMPARE(amb.valor(QStringLiteral("SELECT length(dsHistorico) FROM proHistorico WHERE idHistorico = :k"), v({{QStringLiteral("k"), id2}})).toInt(), 1000);
}

void TstProtocoloDados::exclusoesRecusadasPeloConteudo()
{
    TAmbienteTeste amb;
    const int sprint = criaSprint();
    const int ps = poeNoSprint(1, sprint, 3);
    const int a = criaAtividade(ps);
    // A sprint holding protocols, a sprint-protocol holding activities: refused.
    QCOMPARE(retornoDe(QStringLiteral("SPDproSprint"), v({{QStringLiteral("idSprint"), sprint}})), -1);
    QCOMPARE(retornoDe(QStringLiteral("SPDproProtocoloSprint"), v({{QStringLiteral("idProtocoloSprint"), ps}})), -1);
    // Activities first, then the row, then the sprint; the protocol stays as it was.
    QCOMPARE(retornoDe(QStringLiteral("SPDproAtividade"), v({{QStringLiteral("idAtividade"), a}})), 1);
    QCOMPARE(retornoDe(QStringLiteral("SPDproProtocoloSprint"), v({{QStringLiteral("idProtocoloSprint"), ps}})), 1);
    QCOMPARE(retornoDe(QStringLiteral("SPDproSprint"), v({{QStringLiteral("idSprint"), sprint}})), 1);
    // Protocol 1 keeps production status 3 after its sprint rows are gone; the delete does not
    // touch it.
    QCOMPARE(amb.valor(QStringLiteral("SELECT idStatusProducao FROM proProtocolo WHERE idProtocolo = 1")).toInt(), 3);
    // Attachments: recorded and deleted by key.
    TProcedimento anexo(QStringLiteral("SPIproArquivoProtocolo"));
    // Attachment insert with its key as an in/out parameter; the key read back is then used for
    // the delete.
    anexo.param(QStringLiteral("idArquivoProtocolo"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("idProtocolo"), 1)
        .param(QStringLiteral("nmArquivo"), QStringLiteral("260315143005-foto.png"))
        .param(QStringLiteral("dsTamanho"), QStringLiteral("1,5 KB"));
    anexo.executaGravacao();
    const int idAnexo = anexo.valor(QStringLiteral("idArquivoProtocolo")).toInt();
    QVERIFY(idAnexo > 0);
    QCOMPARE(retornoDe(QStringLiteral("SPDproArquivoProtocolo"), v({{QStringLiteral("idArquivoProtocolo"), idAnexo}})), 1);
}

void TstProtocoloDados::visoesDePessoal()
{
    TAmbienteTeste amb;
    // The user's current department, as the sprint register reads it.
    TConsulta q;
    // Reads a cross-database view with the table hints the sprint register uses, so the embedded
    // database must accept that syntax; only career rows with no end date count.
    q.add(QStringLiteral("SELECT TOP 1 C.idUnidadeFilial FROM dbFolha..vwCarreira C WITH (NOLOCK)"))
        .add(QStringLiteral("INNER JOIN segUsuario U WITH (NOLOCK) ON U.idFuncionarioKadro = C.idFuncionario"))
        .add(QStringLiteral("WHERE C.dtFim IS NULL AND U.idPessoa = :id"))
        .bind(QStringLiteral("id"), 2);
    q.abre();
    // Exactly one open career row for user 2 is expected; q.proximo() returning false on the
    // second call proves the ended one is filtered out.
    QVERIFY(q.proximo());
    QCOMPARE(q.valor(0).toInt(), 1);
    QVERIFY(!q.proximo()); // maria's earlier career row has ended
    // Department 1's name is read from the other database's table.
    QCOMPARE(amb.valor(QStringLiteral("SELECT dsUnidade FROM dbFolha..folUnidadeFilial WHERE idUnidadeFilial = 1")).toString(),
             QStringLiteral("Tecnologia da Informação - Matriz"));
}

void TstProtocoloDados::dadosDemo()
{
    TAmbienteTeste amb;
    // Every production status has a protocol; two sprints; subjects of each destination.
    QCOMPARE(amb.valor(QStringLiteral("SELECT count(DISTINCT idStatusProducao) FROM proProtocolo")).toInt(), 13);
    QCOMPARE(amb.valor(QStringLiteral("SELECT count(*) FROM proSprint")).toInt(), 2);
    QCOMPARE(amb.valor(QStringLiteral("SELECT count(*) FROM proDestino D WHERE NOT EXISTS "
                                      "(SELECT 1 FROM proAssuntoDestino A WHERE A.idDestino = D.idDestino)"))
                 .toInt(),
             0);
    // The numbers continue after the demo's.
    QCOMPARE(amb.valor(QStringLiteral("SELECT MAX(nnProtocolo) FROM proProtocolo")).toInt(), 17);
}

// Runs the data tests as their own executable; the moc include supplies the slots' meta-object
// code.
QTEST_MAIN(TstProtocoloDados)
#include "tst_protocolo_dados.moc"

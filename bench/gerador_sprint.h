/*
 * Seeds sprint benchmark data through complementa, which first reads the existing user and branch
 * ids and stops before touching the database if there are too few. Every insert then runs inside
 * one BEGIN/COMMIT; any exception triggers ROLLBACK and is rethrown, so a failed run leaves no
 * partial rows. Prepared Gerador commands are bound through chained setters and run with roda,
 * whose return value is used as the id of the inserted row. The two lambdas novoProtocolo and poe
 * share the protocol number, the random generator and the Totais counters, so the returned totals
 * count only the rows this call added.
 */
#pragma once
// Adds sprints and their protocols to a planning data set (gerador.h), in one
// transaction. At scale 1: 50,000 protocols of the data set's users, 2,000
// sprints of 40 departments with 25 protocols each (50,000 sprint-protocols,
// four activities each, 200,000), plus the sprint the sprint register's
// benchmarks open: "SPRINT GRANDE", 500 protocols of ten responsibles (50
// each, priorities 1–50) with ten activities each (5,000, the Atividades
// page's large case). Scale 10 has ten times as many of the former; the big
// sprint stays at 500 protocols and 5,000 activities.
//
// When the protocol tables already hold a data set (the protocol generator's),
// only the big sprint and what it needs are added.
#include "gerador.h"

namespace GeradorSprint {

constexpr int ProtocolosSprintGrande = 500;
constexpr int ResponsaveisSprintGrande = 10;
constexpr int AtividadesPorProtocoloGrande = 10;
const QString DescricaoSprintGrande = QStringLiteral("SPRINT GRANDE");

// Counts of the rows one complementa call inserted, plus the id of the big sprint so callers can
// open it directly.
struct Totais {
    int protocolos = 0, sprints = 0, protocolosSprint = 0, atividades = 0;
    qint64 sprintGrande = 0;
};

// Returns the first column of the first row as an integer. A query that yields no row gives 0.
inline qint64 contagem(sqlite3 *h, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

// The same semente and the same starting tables reproduce the same sequence of random draws.
// escala scales only the bulk sprints, never the big one.
inline Totais complementa(sqlite3 *h, double escala, quint32 semente = 20241213)
{
    std::mt19937 rnd(semente);
    // Uniform integer in 0..n-1, so n must be at least 1. For example, ate(5) gives 0 to 4.
    auto ate = [&rnd](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
    // Rounds base*escala to the nearest integer with a floor of 1. Scale 10 turns 2000 into 20000,
    // and scale 0.0001 still gives 1.
    auto n = [escala](int base) { return qMax(1, int(base * escala + 0.5)); };
    QList<qint64> usuarios, filiais;
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "SELECT idPessoa FROM segUsuario ORDER BY idPessoa", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            usuarios << sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(h, "SELECT idFilial FROM tbgFilial ORDER BY idFilial", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            filiais << sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    // The check happens before BEGIN, so this throw leaves the database untouched.
    if (usuarios.size() < ResponsaveisSprintGrande || filiais.isEmpty())
        throw ErroBanco(QStringLiteral("O conjunto de planejamento não tem usuários ou filiais."));
    // The bulk sprints are generated only when proProtocolo starts out empty.
    const bool comBase = contagem(h, "SELECT COUNT(*) FROM proProtocolo") == 0;
    Totais tot;
    Gerador::exec(h, "BEGIN");
    try {
        // OR IGNORE keeps rows that already exist, so reruns do not fail. Subject ids 1..3 match
        // the 1 + ate(3) drawn for each protocol.
        Gerador::exec(h, "INSERT OR IGNORE INTO proDestino (idDestino, nmDestino) VALUES (1, 'DESTINO 1')");
        Gerador::exec(h, "INSERT OR IGNORE INTO proAssuntoDestino (idAssunto, dsAssunto, idDestino) VALUES "
                         "(1, 'ASSUNTO 1', 1), (2, 'ASSUNTO 2', 1), (3, 'ASSUNTO 3', 1)");
        Gerador::Comando unidade(h, "INSERT OR IGNORE INTO dbFolha.folUnidadeFilial (idUnidadeFilial, dsUnidade, idFilial) "
                                    "VALUES (?1, ?2, ?3)");
        // Unit ids 1..40 are the departamento values used by the bulk sprints, and unit 1 also
        // hosts the big sprint. Branches are assigned by cycling with u % size, so with 3 branches
        // unit 1 gets branch index 1.
        for (int u = 1; u <= 40; ++u)
            unidade.i(1, u).t(2, QStringLiteral("UNIDADE %1").arg(u, 2, 10, QLatin1Char('0'))).i(3, filiais.at(u % filiais.size())).roda();

        // New protocol numbers continue after the current maximum so they never collide with
        // existing ones. On an empty table the first number is 1.
        qint64 numero = contagem(h, "SELECT IFNULL(MAX(nnProtocolo), 0) FROM proProtocolo");
        Gerador::Comando protocolo(h, "INSERT INTO proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsSolicitacao, "
                                      "idSolicitante, idFilial, idStatusSolicitacao, idStatusProducao, idAssunto, "
                                      "flRejeicaoLida) VALUES (?1, ?2, ?3, 'Texto do protocolo', ?4, ?5, ?6, ?7, ?8, 0)");
        Gerador::Comando sprint(h, "INSERT INTO proSprint (dtInicio, dtFim, dsSprint, idProductOwner, idUnidadeFilial, "
                                   "flAtivo) VALUES (?1, ?2, ?3, ?4, ?5, 1)");
        Gerador::Comando ps(h, "INSERT INTO proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, "
                               "nrProgresso, dtPrevisao, idDepartamento, idUsuarioInseriu) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        Gerador::Comando atividade(h, "INSERT INTO proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, "
                                      "nrPeso, dtPrevisao) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        const QDate hoje = QDate::currentDate();
        // Returns the new protocol's id. A producao of 1 or 2 would set idStatusSolicitacao 1, but
        // every value in producoes is at least 3, so 2 is always stored. Dates fall 0..699 days
        // back, at times between 08:00 and 17:59.
        auto novoProtocolo = [&](int producao) {
            ++numero;
            ++tot.protocolos;
            return protocolo.i(1, numero)
                .data(2, hoje.addDays(-ate(700)), QTime(8 + ate(10), ate(60)))
                .t(3, QStringLiteral("PROTOCOLO %1").arg(numero))
                .i(4, usuarios.at(ate(usuarios.size())))
                .i(5, filiais.at(ate(filiais.size())))
                .i(6, producao <= 2 ? 1 : 2)
                .i(7, producao)
                .i(8, 1 + ate(3))
                .roda();
        };
        // Links one protocol to a sprint and writes its numbered activities. Progress is drawn
        // from 0..100, forecasts fall 0..29 days ahead, flConcluida is 0 or 1, and weight is 1..5.
        // The first user is always recorded as the inserter.
        auto poe = [&](qint64 idProtocolo, qint64 idSprint, qint64 responsavel, int prioridade, int departamento,
                       int atividades) {
            const qint64 id = ps.i(1, idProtocolo)
                                  .i(2, idSprint)
                                  .i(3, responsavel)
                                  .i(4, prioridade)
                                  .i(5, ate(101))
                                  .data(6, hoje.addDays(ate(30)))
                                  .i(7, departamento)
                                  .i(8, usuarios.first())
                                  .roda();
            ++tot.protocolosSprint;
            for (int a = 1; a <= atividades; ++a, ++tot.atividades)
                atividade.i(1, id).t(2, QStringLiteral("ATIVIDADE %1").arg(a)).i(3, a).i(4, ate(2)).i(5, 1 + ate(5))
                    .data(6, hoje.addDays(ate(30))).roda();
        };
        // Repeated entries weight the draw: 3 comes up 3 times in 11 and 4 twice in 11.
        static const int producoes[] = {3, 3, 3, 4, 4, 5, 6, 7, 8, 12, 13};
        if (comBase) {
            const int sprints = n(2000);
            for (int s = 0; s < sprints; ++s) {
                // Sprints last 14 days, ending 13 days after they start. The start steps back 14
                // days per sprint and wraps every 50, so sprint s=51 starts 14 days ago, like s=1.
                const QDate inicio = hoje.addDays(-14 * (s % 50));
                const int departamento = 1 + s % 40;
                const qint64 idSprint = sprint.data(1, inicio).data(2, inicio.addDays(13))
                                            .t(3, QStringLiteral("SPRINT %1").arg(s + 1))
                                            .i(4, usuarios.at(ate(usuarios.size()))).i(5, departamento).roda();
                ++tot.sprints;
                // Holds one priority counter per responsible slot, so each of the five
                // responsibles gets priorities 1, 2, 3... within a sprint. Responsible (s*5+r) %
                // size rotates the group of five across sprints; for example, s=2 and r=3 gives
                // user index 13.
                int prioridade[5] = {0, 0, 0, 0, 0};
                for (int p = 0; p < 25; ++p) {
                    const int r = ate(5);
                    poe(novoProtocolo(producoes[ate(int(std::size(producoes)))]), idSprint,
                        usuarios.at((s * 5 + r) % usuarios.size()), ++prioridade[r], departamento, 4);
                }
            }
        }
        // The big sprint runs from 3 days ago to 10 days ahead, so today always falls inside it.
        const qint64 grande = sprint.data(1, hoje.addDays(-3)).data(2, hoje.addDays(10)).t(3, DescricaoSprintGrande)
                                  .i(4, usuarios.first()).i(5, 1).roda();
        ++tot.sprints;
        tot.sprintGrande = grande;
        // Responsibles are taken round-robin from user indices 1..10, skipping the first user.
        // Priority is 1 + p/10, so p=0..9 all get priority 1 and p=499 gets priority 50.
        for (int p = 0; p < ProtocolosSprintGrande; ++p) {
            const int r = p % ResponsaveisSprintGrande;
            poe(novoProtocolo(producoes[ate(int(std::size(producoes)))]), grande, usuarios.at(1 + r),
                1 + p / ResponsaveisSprintGrande, 1, AtividadesPorProtocoloGrande);
        }
        Gerador::exec(h, "COMMIT");
    } catch (...) {
        Gerador::exec(h, "ROLLBACK");
        throw;
    }
    return tot;
}

} // namespace GeradorSprint

/*
 * Reads user and branch keys first and refuses to run without them. Then, in one transaction, it
 * creates lookup rows (destinations with subjects, units, equipment), the protocols with their
 * history, and finally the sprints. Sprint-protocols take the generated protocols in round-robin
 * order. Sizes come from n(), and every random choice comes from one seeded generator, so the
 * order of the calls fixes each value drawn. Keys returned by roda() feed the next level: subjects
 * into protocols, protocol keys into history and sprint-protocols, and sprint-protocol keys into
 * their activities. Any exception rolls back and is rethrown.
 */
#pragma once
// Adds protocols and sprints to a planning data set (gerador.h), in one
// transaction. At scale 1: 50,000 protocols of the data set's users (user
// `Destaque`, the first one, opens 2% of them, the others share the rest),
// 200,000 history lines (four per protocol), 2,000 sprints of 40
// departments with 25 protocols each (50,000 sprint-protocols) and four
// activities per sprint-protocol (200,000). About 5% of the protocols are
// concluded (production 6 or 11) and 2% rejected, half of these unread, so
// the concluded-or-rejected list of a requester holds a few per cent of
// his protocols. Scale 10 has ten times as many.
#include "gerador.h"

namespace GeradorProtocolo {

struct Totais {
    int protocolos = 0, historicos = 0, sprints = 0, protocolosSprint = 0, atividades = 0;
    // Always the first user by key, set before generation.
    qint64 destaque = 0; // the requester with the most protocols
};

inline Totais complementa(sqlite3 *h, double escala, quint32 semente = 20240615)
{
    std::mt19937 rnd(semente);
    auto ate = [&rnd](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
    // n(base) rounds base × escala to the nearest integer and never goes below 1. For example,
    // escala 0.001 with base 2000 gives 2.5, truncated to 2. Base 2000 at escala 0.00001 gives
    // 0.52, which would be 0, so it becomes 1.
    auto n = [escala](int base) { return qMax(1, int(base * escala + 0.5)); };
    QList<qint64> usuarios;
    QList<qint64> filiais;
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
    // Every later draw indexes these lists, so an empty one stops generation before the
    // transaction opens.
    if (usuarios.isEmpty() || filiais.isEmpty())
        throw ErroBanco(QStringLiteral("O conjunto de planejamento não tem usuários ou filiais."));
    Totais tot;
    tot.destaque = usuarios.first();
    Gerador::exec(h, "BEGIN");
    try {
        Gerador::Comando destino(h, "INSERT INTO proDestino (idDestino, nmDestino) VALUES (?1, ?2)");
        Gerador::Comando assunto(h, "INSERT INTO proAssuntoDestino (dsAssunto, idDestino) VALUES (?1, ?2)");
        QList<qint64> assuntos;
        // Creates four destinations with keys 1 to 4, each with five subjects. Protocols draw from
        // the 20 subject keys returned here.
        for (int d = 1; d <= 4; ++d) {
            destino.i(1, d).t(2, QStringLiteral("DESTINO %1").arg(d)).roda();
            for (int a = 1; a <= 5; ++a)
                assuntos << assunto.t(1, QStringLiteral("ASSUNTO %1.%2").arg(d).arg(a)).i(2, d).roda();
        }
        Gerador::Comando unidade(h, "INSERT OR IGNORE INTO dbFolha.folUnidadeFilial (idUnidadeFilial, dsUnidade, idFilial) "
                                    "VALUES (?1, ?2, ?3)");
        const int unidades = 40;
        // Unit keys run from 1 to 40, and each unit takes branch u % size. With 3 branches, unit 1
        // takes index 1, unit 2 index 2 and unit 3 index 0. OR IGNORE keeps any existing unit with
        // the same key.
        for (int u = 1; u <= unidades; ++u)
            unidade.i(1, u).t(2, QStringLiteral("UNIDADE %1").arg(u, 2, 10, QLatin1Char('0'))).i(3, filiais.at(u % filiais.size())).roda();
        Gerador::Comando equipamento(h, "INSERT INTO proEquipamento (nnTombamentoOvrin, nmMarca, dsModelo, dsEquipamento) "
                                        "VALUES (?1, 'MARCA', 'MODELO', 'EQUIPAMENTO')");
        QList<qint64> equipamentos;
        // Equipment asset numbers are zero-padded to six digits, e.g. 000042.
        for (int e = 1; e <= 500; ++e)
            equipamentos << equipamento.t(1, QStringLiteral("%1").arg(e, 6, 10, QLatin1Char('0'))).roda();

        // Statuses: (request, production) pairs and their weights in per mil.
        struct Par {
            int solicitacao, producao, peso;
            bool lida;
        };
        // The weights add up to 1000, which lets a draw from 0 to 999 be read as a cumulative
        // table. For example, productions 6 and 11 weigh 30 + 20 = 50 per mil.
        static const Par pares[] = {{1, 1, 150, false}, {2, 2, 100, false}, {2, 3, 200, false}, {2, 4, 150, false},
                                    {4, 5, 200, false}, {2, 6, 30, false},  {2, 7, 20, false},  {2, 8, 30, false},
                                    {2, 9, 20, false},  {2, 10, 10, false}, {2, 11, 20, false}, {2, 12, 30, false},
                                    {3, 13, 10, false}, {3, 13, 10, true},  {2, 2, 20, false}};
        // Subtracts each weight from the draw until the remainder falls below one. For example, r
        // = 260 passes 150 and 100, leaving 10, and returns {2, 3}. Because the weights sum to
        // 1000, the fallback return is never reached.
        auto sorteiaPar = [&]() -> const Par & {
            int r = ate(1000);
            for (const Par &p : pares) {
                if (r < p.peso)
                    return p;
                r -= p.peso;
            }
            return pares[0];
        };
        Gerador::Comando protocolo(
            h, "INSERT INTO proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsEmail, dsTelefone, dsSolicitacao, "
               "idSolicitante, idFilial, idStatusSolicitacao, idStatusProducao, idAssunto, flRejeicaoLida) "
               "VALUES (?1, ?2, ?3, 'usuario@empresa.com.br', '(11) 3333-0000', ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        Gerador::Comando historico(h, "INSERT INTO proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, "
                                      "idEquipamento) VALUES (?1, ?2, ?3, ?4, ?5)");
        tot.protocolos = n(50000);
        const QDate origem(2021, 1, 1);
        QList<qint64> protocolos;
        protocolos.reserve(tot.protocolos);
        for (int p = 1; p <= tot.protocolos; ++p) {
            // Destaque gets one chance in fifty. Otherwise a user other than the first is drawn,
            // from index 1 to size-1.
            const qint64 solicitante = ate(50) == 0 ? tot.destaque : usuarios.at(1 + ate(int(usuarios.size()) - 1));
            const Par &par = sorteiaPar();
            const QDate dia = origem.addDays(ate(3 * 365));
            // Hours run from 8 to 17, and minutes and seconds from 0 to 59.
            const QTime hora(8 + ate(10), ate(60), ate(60));
            // nnProtocolo is the loop counter 1..N, while id is the key returned by the insert.
            // The title theme cycles with p % 10.
            const qint64 id = protocolo.i(1, p)
                                  .data(2, dia, hora)
                                  .t(3, QStringLiteral("%1 - PROTOCOLO %2").arg(Gerador::temas().at(p % 10)).arg(p))
                                  .t(4, QStringLiteral("Texto da solicitação do protocolo %1.").arg(p))
                                  .i(5, solicitante)
                                  .i(6, filiais.at(ate(int(filiais.size()))))
                                  .i(7, par.solicitacao)
                                  .i(8, par.producao)
                                  .i(9, assuntos.at(ate(int(assuntos.size()))))
                                  .i(10, par.lida ? 1 : 0)
                                  .roda();
            protocolos << id;
            // Four history lines fall on consecutive days from the protocol's day, at the same
            // hour. The first is by the requester and the rest by random users.
            for (int k = 0; k < 4; ++k, ++tot.historicos) {
                historico.data(1, dia.addDays(k), hora)
                    .t(2, k == 0 ? QStringLiteral("Protocolo aberto.") : QStringLiteral("Andamento %1 do protocolo.").arg(k))
                    .i(3, k == 0 ? solicitante : usuarios.at(ate(int(usuarios.size()))))
                    .i(4, id);
                // Only the third line can carry equipment, one time in ten. The other lines bind
                // parameter 5 to NULL explicitly.
                if (k == 2 && ate(10) == 0)
                    historico.i(5, equipamentos.at(ate(int(equipamentos.size()))));
                else
                    historico.nulo(5);
                historico.roda();
            }
        }

        Gerador::Comando sprint(h, "INSERT INTO proSprint (dtInicio, dtFim, dsSprint, idProductOwner, idUnidadeFilial, "
                                   "flAtivo) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        Gerador::Comando ps(h, "INSERT INTO proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, "
                               "nrProgresso, dtPrevisao, idDepartamento, idUsuarioInseriu) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        Gerador::Comando atividade(h, "INSERT INTO proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, "
                                      "nrPeso, dtPrevisao) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        tot.sprints = n(2000);
        int proximo = 0;
        // Sprints cycle through the 40 units. Sprints 1 to 40 use units 1 to 40 and share a start
        // day, and sprint 41 starts 14 days later on unit 1. Each sprint lasts 14 days (start +
        // 13).
        for (int s = 1; s <= tot.sprints; ++s) {
            const int und = 1 + (s - 1) % unidades;
            const QDate inicio = origem.addDays(((s - 1) / unidades) * 14);
            const qint64 idSprint = sprint.data(1, inicio)
                                        .data(2, inicio.addDays(13))
                                        .t(3, QStringLiteral("SPRINT %1").arg(s))
                                        .i(4, usuarios.at(ate(int(usuarios.size()))))
                                        .i(5, und)
                                        .i(6, ate(10) == 0 ? 0 : 1)
                                        .roda();
            // Priorities are counted per responsible user within this sprint, so each user's
            // sprint-protocols get 1, 2, 3 in insert order. Unassigned ones all get 1.
            QHash<qint64, int> prioridades;
            for (int k = 0; k < 25; ++k, ++tot.protocolosSprint) {
                // One sprint-protocol in six has no responsible user and is bound to NULL. The
                // others draw among the first 20 users by key.
                const qint64 responsavel = ate(6) == 0 ? 0 : usuarios.at(ate(20));
                const int prioridade = responsavel ? ++prioridades[responsavel] : 1;
                // proximo walks the protocol list in order. At scale 1, the 2000 × 25 = 50,000
                // slots take each protocol once. Where rounding leaves fewer protocols than slots,
                // the % wraps and reuses protocols from the start.
                ps.i(1, protocolos.at(proximo++ % protocolos.size())).i(2, idSprint);
                if (responsavel)
                    ps.i(3, responsavel);
                else
                    ps.nulo(3);
                // Progress runs from 0 to 100, and the forecast falls within the sprint's 14 days.
                // The department key is the same number as the unit.
                const qint64 idPs = ps.i(4, prioridade)
                                        .i(5, ate(101))
                                        .data(6, inicio.addDays(ate(14)))
                                        .i(7, und)
                                        .i(8, usuarios.at(ate(int(usuarios.size()))))
                                        .roda();
                // Each sprint-protocol gets four activities with order 1 to 4, a random done flag,
                // weight 1 to 5 and a forecast inside the sprint.
                for (int a = 1; a <= 4; ++a, ++tot.atividades)
                    atividade.i(1, idPs)
                        .t(2, QStringLiteral("ATIVIDADE %1").arg(a))
                        .i(3, a)
                        .i(4, ate(2))
                        .i(5, 1 + ate(5))
                        .data(6, inicio.addDays(ate(14)))
                        .roda();
            }
        }
        Gerador::exec(h, "COMMIT");
    } catch (...) {
        // The ROLLBACK result is ignored, so the original exception is the one rethrown.
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return tot;
}

} // namespace GeradorProtocolo

/*
 * Reads the branch, indicator and user keys and the activity list before writing anything, then
 * walks the activities in key order and runs prepared Gerador::Comando inserts for each one.
 * Totais counts every insert attempted. The related-activity step pairs each activity with the
 * next one in the list, so it depends on a plan's activities being adjacent in key order. Any
 * exception rolls back the whole transaction and is rethrown, so the data set is either fully
 * complemented or left unchanged.
 */
#pragma once
// Adds to a planning data set (gerador.h, completed by gerador_objetivo.h for
// the indicators) what the activity editor shows of each activity: two
// branches, one or two indicators, two users besides the responsible one,
// three check-list items and one related activity of the same plan. Written
// in one transaction.
#include "gerador.h"

namespace GeradorAtividade {

// Counts insert attempts, not rows written: a row dropped by INSERT OR IGNORE is still counted, so
// these are upper bounds.
struct Totais {
    int filiais = 0, indicadores = 0, usuarios = 0, itens = 0, relacoes = 0;
};

// Runs a one-column query and collects that column from each row as 64-bit keys, in the query's
// order. A query with no rows gives an empty list.
inline QList<qint64> chaves(sqlite3 *h, const char *sql)
{
    QList<qint64> r;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        r << sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return r;
}

inline Totais complementa(sqlite3 *h, quint32 semente = 20240620)
{
    std::mt19937 rnd(semente);
    // ate(n) draws uniformly from 0 to n-1, e.g. ate(3) gives 0, 1 or 2. With a fixed seed and the
    // same input rows, the sequence of draws repeats from run to run.
    auto ate = [&rnd](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
    const QList<qint64> filiais = chaves(h, "SELECT idFilial FROM tbgFilial ORDER BY idFilial");
    const QList<qint64> indicadores = chaves(h, "SELECT idIndicador FROM vltIndicador ORDER BY idIndicador");
    const QList<qint64> usuarios = chaves(h, "SELECT idPessoa FROM segUsuario ORDER BY idPessoa");
    Totais tot;
    Gerador::exec(h, "BEGIN");
    try {
        Gerador::Comando filial(h, "INSERT OR IGNORE INTO vltAtividadeFilial (idAtividade, idFilial) VALUES (?1, ?2)");
        Gerador::Comando indicador(h, "INSERT OR IGNORE INTO vltAtividadeIndicador (idAtividade, idIndicador) VALUES (?1, ?2)");
        Gerador::Comando usuario(h, "INSERT OR IGNORE INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) "
                                    "VALUES (?1, ?2, 0)");
        Gerador::Comando item(h, "INSERT INTO vltCheckList (nmItem, idAtividade) VALUES (?1, ?2)");
        Gerador::Comando relacao(h, "INSERT OR IGNORE INTO vltAtividadeRelacionada (idAtividade, idAtividadeRelacionada, "
                                    "idUsuario, dtRegistro) VALUES (?1, ?2, ?3, '2024-06-01 08:00:00.000')");
        QList<QPair<qint64, qint64>> lista; // activity, plan
        {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(h, "SELECT idAtividade, idPlanejamento FROM vltAtividade ORDER BY idAtividade", -1, &st,
                               nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                lista.append({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)});
            sqlite3_finalize(st);
        }
        for (qsizetype i = 0; i < lista.size(); ++i) {
            const qint64 a = lista.at(i).first;
            // Two random branches go to each activity. If both draws pick the same branch, the
            // second insert is ignored, so the activity ends up with one.
            for (int k = 0; k < 2; ++k, ++tot.filiais)
                filial.i(1, a).i(2, filiais.at(ate(int(filiais.size())))).roda();
            // Indicators are optional, and this step is skipped when none exist. Otherwise
            // activities at even positions get one and those at odd positions get two: i = 0 gives
            // 1, i = 1 gives 2.
            if (!indicadores.isEmpty())
                for (int k = 0; k < 1 + int(i % 2); ++k, ++tot.indicadores)
                    indicador.i(1, a).i(2, indicadores.at(ate(int(indicadores.size())))).roda();
            // Users are added with flResponsavel 0. A row rejected by a constraint is dropped
            // silently but still counted.
            for (int k = 0; k < 2; ++k, ++tot.usuarios)
                usuario.i(1, a).i(2, usuarios.at(ate(int(usuarios.size())))).roda();
            // The item text carries its number and the activity key, e.g. activity 57 gets ITEM 1
            // DA ATIVIDADE 57 through ITEM 3. This is a plain INSERT, so a failure throws.
            for (int k = 1; k <= 3; ++k, ++tot.itens)
                item.t(1, QStringLiteral("ITEM %1 DA ATIVIDADE %2").arg(k).arg(a)).i(2, a).roda();
            // The next activity of the same plan (activities of a plan are consecutive).
            if (i + 1 < lista.size() && lista.at(i + 1).second == lista.at(i).second) {
                // Only neighbouring pairs are linked: a plan with activities 10, 11 and 12 gives
                // 10→11 and 11→12, and 12 gets no link. Each link is recorded under the first user
                // by key.
                relacao.i(1, a).i(2, lista.at(i + 1).first).i(3, usuarios.first()).roda();
                ++tot.relacoes;
            }
        }
        Gerador::exec(h, "COMMIT");
    } catch (...) {
        // ROLLBACK goes through sqlite3_exec and its result is ignored, so the exception that is
        // rethrown is the original one.
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return tot;
}

} // namespace GeradorAtividade

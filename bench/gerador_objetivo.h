/*
 * Rewrites the name and dates of each existing objective, creates the indicator rows, and then
 * adds links and attached files. Links and files are chosen by the objective's position in key
 * order. The objective list is read before BEGIN, and its order drives both the theme rotation and
 * the every-third and every-fourth selections. Key values returned by the indicator inserts feed
 * the link step. Any exception rolls back everything and is rethrown.
 */
#pragma once
// Adds to a planning data set (gerador.h) what the objective register shows:
// objective names carrying one of ten themes in equal shares (a search for
// one theme, "LOGÍSTICA", matches 10% of the objectives), start and end
// dates, 200 indicators with two links for every third objective, and one
// attached file for every fourth objective. Written in one transaction.
#include "gerador.h"

namespace GeradorObjetivo {

// Built once on the first call and shared afterwards. Position i takes entry i % 10, so the order
// of this list decides which theme each position gets.
inline const QStringList &temas()
{
    static const QStringList t{
        QStringLiteral("COMERCIAL"),  QStringLiteral("LOGÍSTICA"),   QStringLiteral("FINANCEIRO"),
        QStringLiteral("PESSOAS"),    QStringLiteral("TECNOLOGIA"),  QStringLiteral("QUALIDADE"),
        QStringLiteral("EXPANSÃO"),   QStringLiteral("MARKETING"),   QStringLiteral("SUPRIMENTOS"),
        QStringLiteral("JURÍDICO")};
    return t;
}

struct Totais {
    // vinculos counts link attempts, including ones dropped by INSERT OR IGNORE.
    int objetivos = 0, indicadores = 0, vinculos = 0, anexos = 0;
};

inline Totais complementa(sqlite3 *h, quint32 semente = 20240612)
{
    std::mt19937 rnd(semente);
    auto ate = [&rnd](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
    QList<qint64> objetivos;
    {
        sqlite3_stmt *st = nullptr;
        // The two listed keys keep their names and dates and are left out of every step below.
        sqlite3_prepare_v2(h, "SELECT idObjetivo FROM vltObjetivo WHERE idObjetivo NOT IN (418, 419) ORDER BY idObjetivo",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            objetivos << sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    Totais tot;
    Gerador::exec(h, "BEGIN");
    try {
        Gerador::Comando nome(h, "UPDATE vltObjetivo SET nmObjetivo = ?1, dtInicio = ?2, dtFim = ?3 WHERE idObjetivo = ?4");
        const QDate origem(2020, 1, 1);
        for (qsizetype i = 0; i < objetivos.size(); ++i) {
            // The start falls 0 to 1824 days after the origin. The end is 180 to 544 days after
            // the start.
            const QDate inicio = origem.addDays(ate(5 * 365));
            // Themes rotate by position, not by key: position 0 gets COMERCIAL and position 1 gets
            // LOGÍSTICA. With 1,000 objectives, each theme names 100 of them.
            nome.t(1, QStringLiteral("%1 - OBJETIVO %2").arg(temas().at(i % temas().size())).arg(objetivos.at(i)))
                .data(2, inicio)
                .data(3, inicio.addDays(180 + ate(365)))
                .i(4, objetivos.at(i))
                .roda();
        }
        tot.objetivos = int(objetivos.size());

        Gerador::Comando indicador(h, "INSERT INTO vltIndicador (nmIndicador, idTipoIndicador) VALUES (?1, ?2)");
        QList<qint64> indicadores;
        for (int k = 1; k <= 200; ++k)
            indicadores << indicador.t(1, QStringLiteral("INDICADOR %1").arg(k, 3, 10, QLatin1Char('0')))
                               .i(2, 1 + ate(4))
                               .roda();
        tot.indicadores = int(indicadores.size());

        Gerador::Comando vinculo(h, "INSERT OR IGNORE INTO vltObjetivoIndicador (idObjetivo, idIndicador) VALUES (?1, ?2)");
        Gerador::Comando anexo(h, "INSERT INTO vltArquivoObjetivo (idObjetivo, nmArquivo, dsTamanho) VALUES (?1, ?2, ?3)");
        for (qsizetype i = 0; i < objetivos.size(); ++i) {
            // Positions 0, 3, 6 and so on get two random indicators. A repeated draw is dropped by
            // INSERT OR IGNORE.
            if (i % 3 == 0)
                for (int k = 0; k < 2; ++k, ++tot.vinculos)
                    vinculo.i(1, objetivos.at(i)).i(2, indicadores.at(ate(int(indicadores.size())))).roda();
            if (i % 4 == 0) {
                // Positions 0, 4, 8 and so on get one file. Its name is a fixed prefix followed by
                // i % 1000 in three digits, e.g. position 8 of objective 512 gives …008-Relatório
                // do objetivo 512.pdf. The size is 10 to 909 KB.
                anexo.i(1, objetivos.at(i))
                    .t(2, QStringLiteral("240601080000%1-Relatório do objetivo %2.pdf")
                              .arg(i % 1000, 3, 10, QLatin1Char('0'))
                              .arg(objetivos.at(i)))
                    .t(3, QStringLiteral("%1 KB").arg(10 + ate(900)))
                    .roda();
                ++tot.anexos;
            }
        }
        Gerador::exec(h, "COMMIT");
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return tot;
}

} // namespace GeradorObjetivo

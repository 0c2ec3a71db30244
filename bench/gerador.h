/*
 * Comando owns one prepared statement whose binders chain and whose roda() steps it, resets it and
 * returns the last inserted rowid, so each insert in gera() is prepared once and reused for every
 * row. gera() writes the whole data set inside one transaction, calculaPercentuais() fills in what
 * the dropped triggers would have kept, and conferePercentuais() compares a sample with the view.
 * abreEmCache() ties these together: it builds a data set in a scratch folder, checks it, renames
 * it to pastaEmCache() and reopens it, returning conta(). poePlanoGrande() adds one plan to an
 * already open data set.
 */
#pragma once
// Fills an embedded database (already built from the schema, without demo
// data) with a planning data set whose size follows a scale factor. At scale
// 1: 500 users, 40 departments, 2,000 plans, 20,000 objectives, 200,000
// activities, plus points, grants and responsible users; scale 10 has ten
// times as many. Everything is written in one transaction with prepared
// statements; the percentage triggers are set aside while loading and the
// percentages computed in bulk by the same rule (calculaPercentuais), then
// the triggers are put back. An objective may be held by more than one plan,
// as in real data.
//
// Plan names carry one of ten themes in equal shares, so a search for one
// theme ("LOGÍSTICA") matches 10% of the plans.
//
// One more plan, "PLANEJAMENTO AMPLO" (NomePlanoAmplo), is the workspace's
// large case at every scale: 200 departmental objectives of its own (codes
// 1 to 200, every 25th deactivated, every 20th without a department), 2,000
// activities, 100 points and 40 granted users.
//
// Versao changes whenever the data set a scale gives changes: generated
// databases are kept on disk under the scale and this number.
#include "data/dm.h"
#include "data/embedded/bancoembutido.h"
#include "data/erros.h"

#include <QDir>
#include <QFileInfo>

#include <QDate>
#include <QTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace Gerador {

// Part of the folder name built by pastaEmCache, so a new number makes abreEmCache generate again
// instead of reusing a folder written by an earlier generator.
constexpr int Versao = 3;

inline QString NomePlanoAmplo()
{
    return QStringLiteral("PLANEJAMENTO AMPLO");
}

// gera() fills these with the rows it inserts, conta() with every row in the tables, so the two
// can differ on a database that already held rows.
struct Totais {
    int usuarios = 0, departamentos = 0, planos = 0, objetivos = 0, atividades = 0, pontos = 0;
};

// gera() gives plan p the theme at p % 10, so at scale 1 each of the ten themes names 200 of the
// 2,000 regular plans.
inline const QStringList &temas()
{
    static const QStringList t{
        QStringLiteral("COMERCIAL"),  QStringLiteral("LOGÍSTICA"),   QStringLiteral("FINANCEIRO"),
        QStringLiteral("PESSOAS"),    QStringLiteral("TECNOLOGIA"),  QStringLiteral("QUALIDADE"),
        QStringLiteral("EXPANSÃO"),   QStringLiteral("MARKETING"),   QStringLiteral("SUPRIMENTOS"),
        QStringLiteral("JURÍDICO")};
    return t;
}

// Preparing throws ErroBanco carrying the SQL; the destructor finalizes the statement, and copying
// is deleted so two objects never finalize the same one.
class Comando {
public:
    Comando(sqlite3 *h, const char *sql) : m_h(h)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(h)), QString::fromUtf8(sql));
    }
    ~Comando() { sqlite3_finalize(m_st); }
    Comando(const Comando &) = delete;

    // Each binder returns *this so a row is bound in one chain ending in roda(); positions are the
    // ?N numbers of the SQL, starting at 1.
    Comando &i(int n, qint64 v) { sqlite3_bind_int64(m_st, n, v); return *this; }
    Comando &d(int n, double v) { sqlite3_bind_double(m_st, n, v); return *this; }
    Comando &nulo(int n) { sqlite3_bind_null(m_st, n); return *this; }
    Comando &t(int n, const QString &v)
    {
        const QByteArray b = v.toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because `b` is
        // destroyed when t() returns, before roda() steps.
        sqlite3_bind_text(m_st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // A date-time as the embedded engine stores it (no time-zone look-up).
    Comando &data(int n, QDate dia, QTime hora = QTime(0, 0))
    {
        char b[32];
        // 1 June 2024 at 08:00 gives "2024-06-01 08:00:00.000", and tam is 23, the length written.
        const int tam = std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d.%03d", dia.year(), dia.month(),
                                      dia.day(), hora.hour(), hora.minute(), hora.second(), hora.msec());
        sqlite3_bind_text(m_st, n, b, tam, SQLITE_TRANSIENT);
        return *this;
    }

    qint64 roda()
    {
        // The statement is reset and its bindings cleared before the result is checked, so it is
        // ready for the next row even after a failure, and any position not bound again is NULL.
        const int rc = sqlite3_step(m_st);
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(m_h)));
        // The rowid of the connection's latest insert; for an UPDATE it is not the updated row's
        // key.
        return sqlite3_last_insert_rowid(m_h);
    }

private:
    sqlite3 *m_h;
    sqlite3_stmt *m_st = nullptr;
};

// Runs one or more statements separated by semicolons without reading results; on failure it frees
// the engine's message and throws with that text, or the connection's when none was given, plus
// the SQL.
inline void exec(sqlite3 *h, const char *sql)
{
    char *msg = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString erro = QString::fromUtf8(msg ? msg : sqlite3_errmsg(h));
        sqlite3_free(msg);
        throw ErroBanco(erro, QString::fromUtf8(sql));
    }
}

// The completion percentages of every objective in a plan and of every plan,
// by the rule the triggers apply one row at a time (the objective from
// vwPercentualObjetivoPlano, the plan the average of its objectives).
inline void calculaPercentuais(sqlite3 *h)
{
    // The view is evaluated once into a temporary table with a unique index on the plan and
    // objective keys, so each row of the UPDATE below finds its value through that index.
    exec(h, "CREATE TEMP TABLE temp.velPercentual AS SELECT idPlanejamento, idObjetivo, vlPercentual "
            "FROM vwPercentualObjetivoPlano");
    exec(h, "CREATE UNIQUE INDEX temp.ixVelPercentual ON velPercentual (idPlanejamento, idObjetivo)");
    // Objective rows for which the view gives nothing, or gives NULL, get 0 through IFNULL.
    exec(h, "UPDATE vltPlanejamentoObjetivo SET vlPercentual = IFNULL((SELECT V.vlPercentual FROM temp.velPercentual V "
            "WHERE V.idPlanejamento = vltPlanejamentoObjetivo.idPlanejamento "
            "AND V.idObjetivo = vltPlanejamentoObjetivo.idObjetivo), 0)");
    exec(h, "DROP TABLE temp.velPercentual");
    // Must follow the objective update, since the plan's value is the average of those rows
    // rounded to 2 places: objectives at 50 and 75 give 62.5; a plan with no objective rows gets
    // 0.
    exec(h, "UPDATE vltPlanejamento SET vlPercentual = IFNULL((SELECT ROUND(AVG(PO.vlPercentual), 2) "
            "FROM vltPlanejamentoObjetivo PO WHERE PO.idPlanejamento = vltPlanejamento.idPlanejamento), 0)");
}

// Compares the stored percentages of `amostra` objective-in-plan rows, and of
// their plans, with the rule computed from scratch. Returns the rows that
// differ (0 when the data set is consistent).
inline int conferePercentuais(sqlite3 *h, int amostra)
{
    sqlite3_stmt *st = nullptr;
    // The sample follows a fixed order unlike that of the ids, the same on every run: ids 1, 2 and
    // 3 get keys 7919, 5831 and 3743. The plan part averages with missing view values taken as 0,
    // as calculaPercentuais does, and IS NOT counts a stored NULL against 0 as a difference.
    const QByteArray sql = QByteArrayLiteral(
        "WITH A AS (SELECT idPlanejamento, idObjetivo, vlPercentual FROM vltPlanejamentoObjetivo "
        "           ORDER BY (idPlanejamentoObjetivo * 7919) % 10007 LIMIT ") + QByteArray::number(amostra) + QByteArrayLiteral(") "
        "SELECT (SELECT COUNT(*) FROM A WHERE A.vlPercentual IS NOT IFNULL((SELECT V.vlPercentual "
        "        FROM vwPercentualObjetivoPlano V WHERE V.idPlanejamento = A.idPlanejamento "
        "        AND V.idObjetivo = A.idObjetivo), 0)) + "
        "       (SELECT COUNT(*) FROM vltPlanejamento P WHERE P.idPlanejamento IN (SELECT idPlanejamento FROM A) "
        "        AND P.vlPercentual IS NOT IFNULL((SELECT ROUND(AVG(IFNULL(V.vlPercentual, 0)), 2) FROM vltPlanejamentoObjetivo PO "
        "        LEFT JOIN vwPercentualObjetivoPlano V ON V.idPlanejamento = PO.idPlanejamento AND V.idObjetivo = PO.idObjetivo "
        "        WHERE PO.idPlanejamento = P.idPlanejamento), 0))");
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(h)), QString::fromUtf8(sql));
    // -1 when the statement yields no row; abreEmCache treats any value other than 0 as a failure.
    const int diferentes = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return diferentes;
}

// Every random choice comes from one generator drawn in a fixed order, so the same seed and scale
// write the same rows, and changing the order of draws changes the data set. On any exception the
// transaction is rolled back, which also restores the triggers dropped inside it, and the
// exception is rethrown.
inline Totais gera(sqlite3 *h, double escala, quint32 semente = 20240601)
{
    std::mt19937 rnd(semente);
    // ate(n) draws uniformly from 0 to n - 1 and needs n of at least 1; chance(p) is true with
    // probability p.
    auto ate = [&rnd](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
    auto chance = [&rnd](double p) { return std::uniform_real_distribution<double>(0, 1)(rnd) < p; };
    // Rounds base × escala to the nearest integer, never below 1: at scale 0.01, 500 users give 5
    // and 40 departments give 0.9, truncated to 0 and raised to 1.
    auto n = [escala](int base) { return qMax(1, int(base * escala + 0.5)); };

    Totais tot;
    tot.usuarios = n(500);
    tot.departamentos = n(40);
    tot.planos = n(2000);
    const int objetivosPorPlano = 10, atividadesPorObjetivo = 10, pontosPorPlano = 5;
    const int institucionais = n(20), intermediarios = n(200);
    // At scale 1 the departmental level gets 20,000 − 20 − 200 = 19,780 objectives.
    const int departamentais = qMax(1, n(20000) - institucionais - intermediarios);

    // The statuses of the demo data set, when the database has only the fixed
    // concluded status (10).
    exec(h, "INSERT OR IGNORE INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade, flAtividadeInicio, "
            "flAtividadeFim) VALUES (1, 'Não Iniciada', 1, 0), (2, 'Em Andamento', 0, 0), (3, 'Atrasada', 0, 0), "
            "(4, 'Paralisada', 0, 0), (5, 'Cancelada', 0, 1), (10, 'Concluída', 0, 1)");
    // After the insert above this holds at least the six statuses written there, plus any the
    // table already had.
    QList<int> status;
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "SELECT idStatusAtividade FROM vltStatusAtividade ORDER BY idStatusAtividade", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            status << sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    if (status.isEmpty())
        throw ErroBanco(QStringLiteral("vltStatusAtividade não tem linhas."));

    // A data set is thrown away, never repaired: no journal on disk and no
    // syncs, and a page cache large enough to hold it.
    exec(h, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; PRAGMA cache_size = -1048576; "
            "PRAGMA temp_store = MEMORY");
    exec(h, "BEGIN");
    QList<QByteArray> gatilhos;
    try {
        // The percentage triggers work row by row; they are set aside while
        // loading and the percentages computed at the end by their own rule.
        {
            sqlite3_stmt *st = nullptr;
            // The CREATE text of each trigger is kept before dropping, so the same statements can
            // recreate them once the data is in.
            sqlite3_prepare_v2(h, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                                  "(name LIKE 'trAtividadePercentual%' OR name LIKE 'trPlanejamentoObjetivo%')",
                               -1, &st, nullptr);
            QList<QByteArray> nomes;
            while (sqlite3_step(st) == SQLITE_ROW) {
                nomes << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                gatilhos << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
            }
            sqlite3_finalize(st);
            // Triggers are dropped after the query is finalized, not while stepping over
            // sqlite_master.
            for (const QByteArray &nome : std::as_const(nomes))
                exec(h, ("DROP TRIGGER " + nome).constData());
        }
        // Every registration uses this fixed day and hour rather than the clock, so two runs write
        // identical rows.
        const QDate registro(2024, 6, 1);
        const QTime horaRegistro(8, 0);
        Comando empresa(h, "INSERT INTO tbgEmpresa (nmFantasia, nmRazaoSocial) VALUES (?1, ?2)");
        Comando filial(h, "INSERT INTO tbgFilial (nmFilial, idEmpresa) VALUES (?1, ?2)");
        Comando regional(h, "INSERT INTO tbgRegional (nmRegional) VALUES (?1)");
        QList<qint64> empresas, filiais, regionais;
        // Ten companies with five branches each and five regions, the same at every scale.
        for (int e = 1; e <= 10; ++e) {
            empresas << empresa.t(1, QStringLiteral("EMPRESA %1").arg(e, 2, 10, QLatin1Char('0')))
                            .t(2, QStringLiteral("EMPRESA %1 LTDA").arg(e, 2, 10, QLatin1Char('0'))).roda();
            for (int f = 1; f <= 5; ++f)
                filiais << filial.t(1, QStringLiteral("FILIAL %1-%2").arg(e).arg(f)).i(2, empresas.last()).roda();
        }
        for (int r = 1; r <= 5; ++r)
            regionais << regional.t(1, QStringLiteral("REGIONAL %1").arg(r)).roda();

        Comando pessoa(h, "INSERT INTO tbgPessoa (nmPessoa) VALUES (?1)");
        Comando usuario(h, "INSERT INTO segUsuario (idPessoa, nmLogin, idFilial) VALUES (?1, ?2, ?3)");
        QList<qint64> usuarios;
        static const char *nomes[] = {"ANA", "BRUNO", "CARLA", "DIEGO", "ELISA", "FABIO", "GISELE", "HUGO",
                                      "IARA", "JOAO", "KARINA", "LUCAS", "MARIA", "NELSON", "OLIVIA", "PAULO"};
        static const char *sobrenomes[] = {"SILVA", "SOUZA", "LIMA", "COSTA", "ROCHA", "DIAS", "ALVES", "MELO"};
        for (int u = 1; u <= tot.usuarios; ++u) {
            // A random first name and surname followed by the user number, e.g. "ANA SILVA 7"; the
            // number keeps names distinct.
            const qint64 id = pessoa.t(1, QStringLiteral("%1 %2 %3")
                                               .arg(QLatin1String(nomes[ate(16)]), QLatin1String(sobrenomes[ate(8)]))
                                               .arg(u)).roda();
            // The login is zero-padded to at least 4 digits: user 7 gets usuario0007.
            usuario.i(1, id).t(2, QStringLiteral("usuario%1").arg(u, 4, 10, QLatin1Char('0')))
                .i(3, filiais.at(ate(int(filiais.size())))).roda();
            usuarios << id;
        }
        auto umUsuario = [&]() { return usuarios.at(ate(int(usuarios.size()))); };

        Comando departamento(h, "INSERT INTO tbgDepartamento (nmDepartamento, idResponsavel) VALUES (?1, ?2)");
        QList<qint64> departamentos;
        for (int d = 1; d <= tot.departamentos; ++d)
            departamentos << departamento.t(1, QStringLiteral("DEPARTAMENTO %1").arg(d)).i(2, umUsuario()).roda();
        Comando depUsuario(h, "UPDATE segUsuario SET idDepartamento = ?1 WHERE idPessoa = ?2");
        for (qint64 u : std::as_const(usuarios))
            depUsuario.i(1, departamentos.at(ate(int(departamentos.size())))).i(2, u).roda();

        Comando objetivo(h, "INSERT INTO vltObjetivo (cdObjetivo, nmObjetivo, dsObjetivo, flInativo, idTipoObjetivo, "
                            "idDepartamento, idEmpresa, idObjetivoSuperior, idUsuarioCadastro, dtCadastro, flValidado) "
                            "VALUES (?1, ?2, ?3, 0, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        QList<qint64> nivel1, nivel2, nivel3;
        // Writes one objective of level `tipo` and returns its key. Only level 3 gets a
        // department, an invalid `superior` leaves the parent NULL, and about 60% are flagged
        // validated. The code is the sequence number within the level, so levels share codes.
        auto poeObjetivo = [&](int tipo, int seq, const QVariant &superior) {
            objetivo.t(1, QString::number(seq)).t(2, QStringLiteral("OBJETIVO %1 N%2").arg(seq).arg(tipo))
                .t(3, QStringLiteral("Descrição do objetivo %1").arg(seq)).i(4, tipo);
            if (tipo == 3)
                objetivo.i(5, departamentos.at(ate(int(departamentos.size()))));
            else
                objetivo.nulo(5);
            objetivo.i(6, empresas.at(ate(int(empresas.size()))));
            if (superior.isValid())
                objetivo.i(7, superior.toLongLong());
            else
                objetivo.nulo(7);
            return objetivo.i(8, umUsuario()).data(9, registro, horaRegistro).i(10, chance(0.6) ? 1 : 0).roda();
        };
        // Levels are written top down so that each objective points to a parent already written:
        // level 2 to a random level 1, level 3 to a random level 2.
        for (int o = 1; o <= institucionais; ++o)
            nivel1 << poeObjetivo(1, o, {});
        for (int o = 1; o <= intermediarios; ++o)
            nivel2 << poeObjetivo(2, o, nivel1.at(ate(int(nivel1.size()))));
        for (int o = 1; o <= departamentais; ++o)
            nivel3 << poeObjetivo(3, o, nivel2.at(ate(int(nivel2.size()))));
        tot.objetivos = institucionais + intermediarios + departamentais;

        Comando plano(h, "INSERT INTO vltPlanejamento (nmPlanejamento, dsPlanejamento, dtInicio, dtFim, flAtual, "
                         "dtRegistro, idUsuarioRegistro, idRegional, idEmpresa, flPlanoAcao, idUsuarioGestor) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        Comando ponto(h, "INSERT INTO vltPontoPlanejamento (dsPontoPlanejamento, dsJustificativa, dsEspecificidade, "
                         "idTipoPlanejamento, idObjetivo, idPlanejamento, flAprovado, dtRegistro, idUsuarioRegistro) "
                         "VALUES (?1, ?2, '', ?3, ?4, ?5, 1, ?6, ?7)");
        Comando concessao(h, "INSERT OR IGNORE INTO vltPlanejamentoUsuario (idPlanejamento, idUsuario) VALUES (?1, ?2)");
        Comando atividade(h, "INSERT INTO vltAtividade (cdAtividade, nmAtividade, dsAtividade, dtInicioPrevisto, "
                             "dtFimPrevisto, dtInicioReal, dtFimReal, idPlanejamento, idObjetivo, idStatusAtividade, "
                             "idAtividadeSuperior, nrProgresso, dtRegistro, idUsuarioRegistro) "
                             "VALUES (?1, ?2, NULL, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
        Comando responsavel(h, "INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (?1, ?2, 1)");
        Comando planoObjetivo(h, "INSERT INTO vltPlanejamentoObjetivo (idPlanejamento, idObjetivo) VALUES (?1, ?2)");

        // Status shares: most activities under way or not started, a fifth concluded.
        auto sorteiaStatus = [&]() {
            if (status.contains(10) && chance(0.2))
                return 10;
            return status.at(ate(int(status.size())));
        };
        const QDate origem(2019, 1, 1);
        QList<QPair<qint64, qint64>> ligacoes;
        for (int p = 0; p < tot.planos; ++p) {
            // For example, p = 0 starting in 2021 is named "PLANEJAMENTO COMERCIAL 2021 Nº 1";
            // start dates fall within about six years from 1 January 2019 and each plan lasts one
            // year.
            const QString tema = temas().at(p % temas().size());
            const QDate inicio = origem.addDays(ate(6 * 365));
            const bool acao = chance(0.1);
            plano
                .t(1, QStringLiteral("PLANEJAMENTO %1 %2 Nº %3").arg(tema).arg(inicio.year()).arg(p + 1))
                .t(2, QStringLiteral("Plano de %1 gerado para medição.").arg(tema.toLower()))
                .data(3, inicio).data(4, inicio.addYears(1))
                .i(5, chance(0.7) ? 1 : 0).data(6, registro.addDays(-ate(900)), horaRegistro).i(7, umUsuario());
            if (chance(0.9))
                plano.i(8, regionais.at(ate(int(regionais.size()))));
            else
                plano.nulo(8);
            if (chance(0.9))
                plano.i(9, empresas.at(ate(int(empresas.size()))));
            else
                plano.nulo(9);
            plano.i(10, acao ? 1 : 0);
            if (chance(0.8))
                plano.i(11, umUsuario());
            else
                plano.nulo(11);
            const qint64 id = plano.roda();

            for (int k = 0; k < pontosPorPlano; ++k)
                ponto.t(1, QStringLiteral("PONTO %1 DO PLANO %2").arg(k + 1).arg(id)).t(2, QStringLiteral("Justificativa"))
                    .i(3, 1 + ate(4)).i(4, nivel1.at(ate(int(nivel1.size())))).i(5, id)
                    .data(6, registro, horaRegistro).i(7, umUsuario()).roda();
            // Action plans, about one in ten, get this point with type 6 and objective 418 on top
            // of the five usual ones; tot.pontos adds it below.
            if (acao)
                ponto.t(1, QStringLiteral("Ponto De Ação Única")).t(2, QStringLiteral("Ponto de Ação Única"))
                    .i(3, 6).i(4, 418).i(5, id).data(6, registro, horaRegistro).i(7, umUsuario()).roda();
            // Two grants per plan; with INSERT OR IGNORE a pair the table rejects is skipped
            // instead of failing the load, so a plan may end with fewer.
            for (int k = 0; k < 2; ++k)
                concessao.i(1, id).i(2, umUsuario()).roda();

            for (int k = 0; k < objetivosPorPlano; ++k) {
                // Objectives are dealt in turn: plan p takes level-3 entries p × 10 to p × 10 + 9,
                // wrapping around. At scale 1, 20,000 links over 19,780 objectives leave the first
                // 220 held by two plans.
                const qint64 obj = nivel3.at((p * objetivosPorPlano + k) % nivel3.size());
                // Links are only collected here and written after every plan is in, just before
                // the percentages are computed.
                ligacoes.append({id, obj});
                qint64 primeira = 0;
                for (int a = 0; a < atividadesPorObjetivo; ++a) {
                    // The last two of an objective's ten activities become children of its first:
                    // for k = 0, a = 8 and 9 get codes 1.1.8 and 1.1.9, while a = 0 to 7 get 1.1
                    // to 1.8.
                    const bool sub = a >= atividadesPorObjetivo - 2 && primeira > 0;
                    const int st = sorteiaStatus();
                    // Concluded activities get progress 100, others 0 to 95; a real start is
                    // written only when progress is above 0, a real end only when concluded.
                    const int progresso = st == 10 ? 100 : ate(96);
                    const QDate prevista = inicio.addDays(ate(300));
                    atividade.t(1, sub ? QStringLiteral("%1.1.%2").arg(k + 1).arg(a) : QStringLiteral("%1.%2").arg(k + 1).arg(a + 1))
                        .t(2, QStringLiteral("ATIVIDADE %1 DO OBJETIVO %2").arg(a + 1).arg(obj))
                        .data(3, prevista).data(4, prevista.addDays(30 + ate(90)));
                    if (progresso > 0)
                        atividade.data(5, prevista.addDays(ate(10)));
                    else
                        atividade.nulo(5);
                    if (st == 10)
                        atividade.data(6, prevista.addDays(40 + ate(90)));
                    else
                        atividade.nulo(6);
                    atividade.i(7, id).i(8, obj).i(9, st);
                    if (sub)
                        atividade.i(10, primeira);
                    else
                        atividade.nulo(10);
                    const qint64 idAtividade = atividade.i(11, progresso).data(12, registro, horaRegistro).i(13, umUsuario()).roda();
                    if (a == 0)
                        primeira = idAtividade;
                    responsavel.i(1, idAtividade).i(2, umUsuario()).roda();
                    ++tot.atividades;
                }
            }
            tot.pontos += pontosPorPlano + (acao ? 1 : 0);
        }
        {
            // The workspace's large plan.
            plano.t(1, NomePlanoAmplo()).t(2, QStringLiteral("Plano grande para medir as páginas do plano."))
                .data(3, QDate(2024, 1, 1)).data(4, QDate(2024, 12, 31)).i(5, 1).data(6, registro, horaRegistro)
                .i(7, usuarios.first()).i(8, regionais.first()).i(9, empresas.first()).i(10, 0).i(11, umUsuario());
            const qint64 id = plano.roda();
            ++tot.planos;
            for (int k = 0; k < 100; ++k)
                ponto.t(1, QStringLiteral("PONTO %1 DO PLANO AMPLO: %2").arg(k + 1).arg(temas().at(k % temas().size())))
                    .t(2, QStringLiteral("Justificativa")).i(3, 1 + ate(4)).i(4, nivel1.at(ate(int(nivel1.size()))))
                    .i(5, id).data(6, registro, horaRegistro).i(7, umUsuario()).roda();
            tot.pontos += 100;
            for (int k = 0; k < 40; ++k)
                concessao.i(1, id).i(2, usuarios.at(k * 7 % usuarios.size())).roda();
            Comando inativa(h, "UPDATE vltObjetivo SET flInativo = 1 WHERE idObjetivo = ?1");
            Comando semDepartamento(h, "UPDATE vltObjetivo SET idDepartamento = NULL WHERE idObjetivo = ?1");
            for (int k = 0; k < 200; ++k) {
                // New level-3 objectives coded 1 to 200, codes the regular departmental objectives
                // also use.
                const qint64 obj = poeObjetivo(3, k + 1, nivel2.at(ate(int(nivel2.size()))));
                ++tot.objetivos;
                // 100 and 200 are multiples of both 25 and 20, so those two objectives are both
                // deactivated and left without a department.
                if ((k + 1) % 25 == 0)
                    inativa.i(1, obj).roda();
                if ((k + 1) % 20 == 0)
                    semDepartamento.i(1, obj).roda();
                ligacoes.append({id, obj});
                qint64 primeira = 0;
                for (int a = 0; a < 10; ++a) {
                    const bool sub = a >= 8 && primeira > 0;
                    const int st = sorteiaStatus();
                    const QDate prevista = QDate(2024, 1, 1).addDays(ate(300));
                    atividade.t(1, sub ? QStringLiteral("%1.1.%2").arg(k + 1).arg(a) : QStringLiteral("%1.%2").arg(k + 1).arg(a + 1))
                        .t(2, QStringLiteral("ATIVIDADE %1 DO OBJETIVO %2").arg(a + 1).arg(obj))
                        .data(3, prevista).data(4, prevista.addDays(30 + ate(90))).nulo(5).nulo(6)
                        .i(7, id).i(8, obj).i(9, st);
                    if (sub)
                        atividade.i(10, primeira);
                    else
                        atividade.nulo(10);
                    const qint64 idAtividade = atividade.i(11, st == 10 ? 100 : ate(96)).data(12, registro, horaRegistro)
                                                   .i(13, umUsuario()).roda();
                    if (a == 0)
                        primeira = idAtividade;
                    responsavel.i(1, idAtividade).i(2, umUsuario()).roda();
                    ++tot.atividades;
                }
            }
        }
        for (const auto &l : std::as_const(ligacoes))
            planoObjetivo.i(1, l.first).i(2, l.second).roda();
        // Percentages are computed after every link and activity exists, and the triggers
        // recreated only afterwards, so they do no row-by-row work during the load.
        calculaPercentuais(h);
        for (const QByteArray &sql : std::as_const(gatilhos))
            exec(h, sql.constData());
        exec(h, "COMMIT");
    } catch (...) {
        // The rollback's own result is not checked; the original exception is the one rethrown.
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return tot;
}

// Counts of a data set already on disk.
inline Totais conta(sqlite3 *h)
{
    // Returns 0 when the query yields no row.
    auto n = [h](const char *sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        return v;
    };
    Totais t;
    t.usuarios = n("SELECT COUNT(*) FROM segUsuario");
    t.departamentos = n("SELECT COUNT(*) FROM tbgDepartamento");
    t.planos = n("SELECT COUNT(*) FROM vltPlanejamento");
    t.objetivos = n("SELECT COUNT(*) FROM vltObjetivo");
    t.atividades = n("SELECT COUNT(*) FROM vltAtividade");
    t.pontos = n("SELECT COUNT(*) FROM vltPontoPlanejamento");
    return t;
}

// The folder, under `raiz`, that keeps the data set of a scale.
inline QString pastaEmCache(const QString &raiz, double escala)
{
    // Scale 1 with version 3 gives planejamento-e1-v3, and scale 0.5 gives planejamento-e0.5-v3.
    return QDir(raiz).filePath(QStringLiteral("planejamento-e%1-v%2").arg(escala).arg(Versao));
}

// Connects `dm` to the data set of `escala` kept under `raiz`, generating it
// first when it is not there (`gerou` tells). A data set is generated in a
// folder named with ".gerando" and renamed only when complete and checked,
// so an interrupted run never leaves a partial one to be reused.
inline Totais abreEmCache(TDMPai &dm, const QString &raiz, double escala, bool *gerou = nullptr)
{
    const QString pasta = pastaEmCache(raiz, escala);
    TConfigConexao c;
    c.dadosIniciais = TDadosIniciais::Nenhum;
    c.database = QStringLiteral("velto_bench");
    QString erro;
    if (gerou)
        *gerou = false;
    // Only the database file in the final folder is tested; such a folder counts as complete
    // because only a checked data set is renamed into place.
    if (!QFileInfo::exists(QDir(pasta).filePath(c.database + QStringLiteral(".sqlite")))) {
        const QString temporaria = pasta + QStringLiteral(".gerando");
        // Removes what an interrupted run left in the .gerando folder before generating again.
        QDir(temporaria).removeRecursively();
        c.pasta = temporaria;
        c.duravel = false;
        c.criacao = TCriacaoBanco::Permitida;
        if (!dm.conecta(c, &erro))
            throw ErroBanco(erro);
        // gera() writes through the raw SQLite handle beneath the data module.
        sqlite3 *h = TBancoEmbutido::handle(dm.banco());
        gera(h, escala);
        // Any difference in the 2,000 sampled rows, or -1, throws before the rename, so only the
        // .gerando folder remains.
        const int diferentes = conferePercentuais(h, 2000);
        if (diferentes != 0)
            throw ErroBanco(QStringLiteral("%1 percentuais diferem de vwPercentualObjetivoPlano.").arg(diferentes));
        // The connection is closed so the database file is not open while its folder is renamed.
        dm.fecha();
        if (!QDir().rename(temporaria, pasta))
            throw ErroBanco(QStringLiteral("Não foi possível renomear %1.").arg(temporaria));
        if (gerou)
            *gerou = true;
    }
    // Reached both after generating and when the folder already existed; the data set is reopened
    // durable from its final place.
    c.pasta = pasta;
    c.duravel = true;
    c.criacao = TCriacaoBanco::SoPrimeiroInicio;
    if (!dm.conecta(c, &erro))
        throw ErroBanco(erro);
    // Counts every row of the tables, not only those written by gera().
    return conta(TBancoEmbutido::handle(dm.banco()));
}

// Adds one plan holding `atividades` activities (100 per objective, each
// with a responsible user; codes, dates and statuses as gera() writes them)
// for the export benchmark, and returns its key. It writes no transaction of
// its own: bench_planejamento adds it inside one that it rolls back, so the
// data set kept on disk stays as gera() made it; gerador_planejamento
// --plano-grande N keeps it.
inline qint64 poePlanoGrande(sqlite3 *h, int atividades, quint32 semente = 20241213)
{
    std::mt19937 rnd(semente);
    auto ate = [&rnd](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
    auto ids = [h](const char *sql) {
        QList<qint64> r;
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            r << sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return r;
    };
    const QList<qint64> usuarios = ids("SELECT idPessoa FROM segUsuario ORDER BY idPessoa");
    const QList<qint64> status = ids("SELECT idStatusAtividade FROM vltStatusAtividade ORDER BY idStatusAtividade");
    // Objectives needed round up: 250 activities take 3 objectives, holding 100, 100 and 50; 0
    // activities still take one objective, linked with no activities.
    const int porObjetivo = 100, objetivos = qMax(1, (atividades + porObjetivo - 1) / porObjetivo);
    // Only the first 1,000 departmental objectives are read, so more than 100,000 activities make
    // the check below throw.
    const QList<qint64> departamentais = ids("SELECT idObjetivo FROM vltObjetivo WHERE idTipoObjetivo = 3 "
                                             "ORDER BY idObjetivo LIMIT 1000");
    if (usuarios.isEmpty() || status.isEmpty() || departamentais.size() < objetivos)
        throw ErroBanco(QStringLiteral("O conjunto de dados não tem usuários, status ou objetivos suficientes."));
    const QDate registro(2024, 6, 1), inicio(2024, 1, 1);
    // ?5 appears twice, so the one bound user is both registrar and manager; region and company
    // are the smallest keys present.
    Comando plano(h, "INSERT INTO vltPlanejamento (nmPlanejamento, dsPlanejamento, dtInicio, dtFim, flAtual, "
                     "dtRegistro, idUsuarioRegistro, idRegional, idEmpresa, flPlanoAcao, idUsuarioGestor) "
                     "VALUES (?1, 'Plano grande para medir a exportação.', ?2, ?3, 0, ?4, ?5, "
                     "(SELECT MIN(idRegional) FROM tbgRegional), (SELECT MIN(idEmpresa) FROM tbgEmpresa), 0, ?5)");
    const qint64 id = plano.t(1, QStringLiteral("PLANEJAMENTO EXPORTAÇÃO %1 ATIVIDADES").arg(atividades))
                          .data(2, inicio).data(3, inicio.addYears(1)).data(4, registro)
                          .i(5, usuarios.first()).roda();
    Comando planoObjetivo(h, "INSERT INTO vltPlanejamentoObjetivo (idPlanejamento, idObjetivo) VALUES (?1, ?2)");
    Comando atividade(h, "INSERT INTO vltAtividade (cdAtividade, nmAtividade, dtInicioPrevisto, dtFimPrevisto, "
                         "dtInicioReal, dtFimReal, idPlanejamento, idObjetivo, idStatusAtividade, nrProgresso, "
                         "dtRegistro, idUsuarioRegistro) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    Comando responsavel(h, "INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (?1, ?2, 1)");
    int feitas = 0;
    for (int o = 0; o < objetivos; ++o) {
        const qint64 obj = departamentais.at(o);
        planoObjetivo.i(1, id).i(2, obj).roda();
        // feitas counts across objectives and cuts the last one short; its running number also
        // appears in each activity name.
        for (int a = 0; a < porObjetivo && feitas < atividades; ++a, ++feitas) {
            const int st = int(status.at(ate(int(status.size()))));
            const QDate prevista = inicio.addDays(ate(300));
            atividade.t(1, QStringLiteral("%1.%2").arg(o + 1).arg(a + 1))
                .t(2, QStringLiteral("ATIVIDADE %1 DO OBJETIVO %2 — AÇÃO Nº %3").arg(a + 1).arg(obj).arg(feitas + 1))
                .data(3, prevista).data(4, prevista.addDays(30 + ate(90)));
            // Unlike gera(), the real start follows the status: every status but 1 gets one, and
            // status 10 also gets a real end and progress 100.
            if (st != 1)
                atividade.data(5, prevista.addDays(ate(10)));
            else
                atividade.nulo(5);
            if (st == 10)
                atividade.data(6, prevista.addDays(40 + ate(90)));
            else
                atividade.nulo(6);
            const qint64 idAtividade = atividade.i(7, id).i(8, obj).i(9, st).i(10, st == 10 ? 100 : ate(96))
                                           .data(11, registro).i(12, usuarios.first()).roda();
            // The responsible user is drawn from every user, while the registrar is always the
            // first one.
            responsavel.i(1, idAtividade).i(2, usuarios.at(ate(int(usuarios.size())))).roda();
        }
    }
    return id;
}

} // namespace Gerador

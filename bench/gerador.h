#pragma once
// Fills an embedded database (already built from the schema, without demo
// data) with a planning data set whose size follows a scale factor. At scale
// 1: 500 users, 40 departments, 2,000 plans, 20,000 objectives, 200,000
// activities, plus points, grants and responsible users. Everything is
// written in one transaction with prepared statements; the percentages are
// left to the schema's triggers (activities go in before their objectives
// enter the plans, so each percentage is computed once). An objective may be
// held by more than one plan, as in real data.
//
// Plan names carry one of ten themes in equal shares, so a search for one
// theme ("LOGÍSTICA") matches 10% of the plans.
#include "data/erros.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <random>
#include <sqlite3.h>

namespace Gerador {

struct Totais {
    int usuarios = 0, departamentos = 0, planos = 0, objetivos = 0, atividades = 0, pontos = 0;
};

inline const QStringList &temas()
{
    static const QStringList t{
        QStringLiteral("COMERCIAL"),  QStringLiteral("LOGÍSTICA"),   QStringLiteral("FINANCEIRO"),
        QStringLiteral("PESSOAS"),    QStringLiteral("TECNOLOGIA"),  QStringLiteral("QUALIDADE"),
        QStringLiteral("EXPANSÃO"),   QStringLiteral("MARKETING"),   QStringLiteral("SUPRIMENTOS"),
        QStringLiteral("JURÍDICO")};
    return t;
}

class Comando {
public:
    Comando(sqlite3 *h, const char *sql) : m_h(h)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(h)), QString::fromUtf8(sql));
    }
    ~Comando() { sqlite3_finalize(m_st); }
    Comando(const Comando &) = delete;

    Comando &i(int n, qint64 v) { sqlite3_bind_int64(m_st, n, v); return *this; }
    Comando &d(int n, double v) { sqlite3_bind_double(m_st, n, v); return *this; }
    Comando &nulo(int n) { sqlite3_bind_null(m_st, n); return *this; }
    Comando &t(int n, const QString &v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(m_st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Comando &data(int n, const QDateTime &v) { return t(n, v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))); }

    qint64 roda()
    {
        const int rc = sqlite3_step(m_st);
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(m_h)));
        return sqlite3_last_insert_rowid(m_h);
    }

private:
    sqlite3 *m_h;
    sqlite3_stmt *m_st = nullptr;
};

inline void exec(sqlite3 *h, const char *sql)
{
    char *msg = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString erro = QString::fromUtf8(msg ? msg : sqlite3_errmsg(h));
        sqlite3_free(msg);
        throw ErroBanco(erro, QString::fromUtf8(sql));
    }
}

inline Totais gera(sqlite3 *h, double escala, quint32 semente = 20240601)
{
    std::mt19937 rnd(semente);
    auto ate = [&rnd](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };
    auto chance = [&rnd](double p) { return std::uniform_real_distribution<double>(0, 1)(rnd) < p; };
    auto n = [escala](int base) { return qMax(1, int(base * escala + 0.5)); };

    Totais tot;
    tot.usuarios = n(500);
    tot.departamentos = n(40);
    tot.planos = n(2000);
    const int objetivosPorPlano = 10, atividadesPorObjetivo = 10, pontosPorPlano = 5;
    const int institucionais = n(20), intermediarios = n(200);
    const int departamentais = qMax(1, n(20000) - institucionais - intermediarios);

    // The statuses of the demo data set, when the database has only the fixed
    // concluded status (10).
    exec(h, "INSERT OR IGNORE INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade, flAtividadeInicio, "
            "flAtividadeFim) VALUES (1, 'Não Iniciada', 1, 0), (2, 'Em Andamento', 0, 0), (3, 'Atrasada', 0, 0), "
            "(4, 'Paralisada', 0, 0), (5, 'Cancelada', 0, 1), (10, 'Concluída', 0, 1)");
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

    exec(h, "BEGIN");
    try {
        const QDateTime registro(QDate(2024, 6, 1), QTime(8, 0));
        Comando empresa(h, "INSERT INTO tbgEmpresa (nmFantasia, nmRazaoSocial) VALUES (?1, ?2)");
        Comando filial(h, "INSERT INTO tbgFilial (nmFilial, idEmpresa) VALUES (?1, ?2)");
        Comando regional(h, "INSERT INTO tbgRegional (nmRegional) VALUES (?1)");
        QList<qint64> empresas, filiais, regionais;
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
            const qint64 id = pessoa.t(1, QStringLiteral("%1 %2 %3")
                                               .arg(QLatin1String(nomes[ate(16)]), QLatin1String(sobrenomes[ate(8)]))
                                               .arg(u)).roda();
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
            return objetivo.i(8, umUsuario()).data(9, registro).i(10, chance(0.6) ? 1 : 0).roda();
        };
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
            const QString tema = temas().at(p % temas().size());
            const QDate inicio = origem.addDays(ate(6 * 365));
            const bool acao = chance(0.1);
            plano
                .t(1, QStringLiteral("PLANEJAMENTO %1 %2 Nº %3").arg(tema).arg(inicio.year()).arg(p + 1))
                .t(2, QStringLiteral("Plano de %1 gerado para medição.").arg(tema.toLower()))
                .data(3, QDateTime(inicio, QTime(0, 0))).data(4, QDateTime(inicio.addYears(1), QTime(0, 0)))
                .i(5, chance(0.7) ? 1 : 0).data(6, registro.addDays(-ate(900))).i(7, umUsuario());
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
                    .data(6, registro).i(7, umUsuario()).roda();
            if (acao)
                ponto.t(1, QStringLiteral("Ponto De Ação Única")).t(2, QStringLiteral("Ponto de Ação Única"))
                    .i(3, 6).i(4, 418).i(5, id).data(6, registro).i(7, umUsuario()).roda();
            for (int k = 0; k < 2; ++k)
                concessao.i(1, id).i(2, umUsuario()).roda();

            for (int k = 0; k < objetivosPorPlano; ++k) {
                const qint64 obj = nivel3.at((p * objetivosPorPlano + k) % nivel3.size());
                ligacoes.append({id, obj});
                qint64 primeira = 0;
                for (int a = 0; a < atividadesPorObjetivo; ++a) {
                    const bool sub = a >= atividadesPorObjetivo - 2 && primeira > 0;
                    const int st = sorteiaStatus();
                    const int progresso = st == 10 ? 100 : ate(96);
                    const QDate prevista = inicio.addDays(ate(300));
                    atividade.t(1, sub ? QStringLiteral("%1.1.%2").arg(k + 1).arg(a) : QStringLiteral("%1.%2").arg(k + 1).arg(a + 1))
                        .t(2, QStringLiteral("ATIVIDADE %1 DO OBJETIVO %2").arg(a + 1).arg(obj))
                        .data(3, QDateTime(prevista, QTime(0, 0))).data(4, QDateTime(prevista.addDays(30 + ate(90)), QTime(0, 0)));
                    if (progresso > 0)
                        atividade.data(5, QDateTime(prevista.addDays(ate(10)), QTime(0, 0)));
                    else
                        atividade.nulo(5);
                    if (st == 10)
                        atividade.data(6, QDateTime(prevista.addDays(40 + ate(90)), QTime(0, 0)));
                    else
                        atividade.nulo(6);
                    atividade.i(7, id).i(8, obj).i(9, st);
                    if (sub)
                        atividade.i(10, primeira);
                    else
                        atividade.nulo(10);
                    const qint64 idAtividade = atividade.i(11, progresso).data(12, registro).i(13, umUsuario()).roda();
                    if (a == 0)
                        primeira = idAtividade;
                    responsavel.i(1, idAtividade).i(2, umUsuario()).roda();
                    ++tot.atividades;
                }
            }
            tot.pontos += pontosPorPlano + (acao ? 1 : 0);
        }
        // Objectives enter the plans last: each percentage is computed once.
        for (const auto &l : std::as_const(ligacoes))
            planoObjetivo.i(1, l.first).i(2, l.second).roda();
        exec(h, "COMMIT");
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return tot;
}

} // namespace Gerador

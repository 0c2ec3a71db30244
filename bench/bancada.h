#pragma once
// What the benchmark programs share: the process set-up (time zone, offscreen
// platform, Brazilian locale, a private configuration folder, the connection
// and the session object), the command line (--escala, --rodadas, --pasta),
// the data set's generation, the rounds that measure each step in several
// ways (the window, the window painted, its SQL through the data layer and
// straight through the driver), the medians, the result tables and the
// query plans.
#include "app/aplicacao.h"
#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/embedded/bancoembutido.h"
#include "data/erros.h"
#include "data/servicos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVector>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <time.h>

namespace Bancada {

// Milliseconds of CPU of this thread: the machine is shared, and wall time
// would count the time other processes held the processor.
inline double msCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds of the monotonic wall clock (what the user waits, syncs of
// the disk included).
inline double msParede()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The clock a program's figures are read from.
enum class Relogio { Cpu, Parede };

inline double agora(Relogio r)
{
    return r == Relogio::Cpu ? msCpu() : msParede();
}

inline const char *unidade(Relogio r)
{
    return r == Relogio::Cpu ? "ms de CPU" : "ms";
}

inline double mediana(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
}

// The statement through the data layer as every window runs SQL (bind, run,
// every value of every row read and normalised), nothing else. Never inlined,
// so that callgrind can count its instructions (--toggle-collect).
[[gnu::noinline]] inline int rodaSql(TConsulta &q)
{
    q.abre();
    const int colunas = q.registro().count();
    int n = 0;
    while (q.proximo()) {
        for (int c = 0; c < colunas; ++c)
            benchmark::DoNotOptimize(q.valor(c));
        ++n;
    }
    q.fecha();
    return n;
}

// The same statement straight through the driver, every value of every row read.
inline int rodaSqlBruto(const TConsulta &q)
{
    QSqlQuery s(DM()->banco());
    s.setForwardOnly(true);
    s.prepare(DM()->dialeto().traduz(q.texto()));
    for (auto it = q.valores().cbegin(); it != q.valores().cend(); ++it)
        s.bindValue(u':' + it.key(), TConsulta::paraBanco(it.value()));
    if (!s.exec())
        throw ErroBanco(s.lastError().text(), q.texto());
    const int colunas = s.record().count();
    int n = 0;
    while (s.next()) {
        for (int c = 0; c < colunas; ++c)
            benchmark::DoNotOptimize(s.value(c));
        ++n;
    }
    return n;
}

// Prints EXPLAIN QUERY PLAN of the statement with its values bound.
inline void planoDeConsulta(const QString &titulo, const TConsulta &q)
{
    std::printf("\n%s\n", qPrintable(titulo));
    QSqlQuery s(DM()->banco());
    s.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + DM()->dialeto().traduz(q.texto()));
    for (auto it = q.valores().cbegin(); it != q.valores().cend(); ++it)
        s.bindValue(u':' + it.key(), TConsulta::paraBanco(it.value()));
    s.exec();
    while (s.next())
        std::printf("  %s%s\n", s.value(1).toInt() ? "  " : "", qPrintable(s.value(3).toString()));
}

// `destino` becomes a copy of `origem` (text and values).
inline void copiaConsulta(const TConsulta &origem, TConsulta &destino)
{
    destino.limpa();
    destino.sql(origem.texto());
    for (auto it = origem.valores().cbegin(); it != origem.valores().cend(); ++it)
        destino.bind(it.key(), it.value());
}

// One way of measuring a step; `ms` holds a figure a round from the
// program's clock, `msParede` the wall time of the same runs.
struct Modo {
    Modo(const char *n, std::function<void()> p) : nome(n), passo(std::move(p)) {}
    const char *nome; // "pintura", "janela", "sql", "bruto" or another
    std::function<void()> passo;
    QVector<double> ms, msParede;
};

// A step, its target (ms of the painted window), its ways and what puts the
// window in the state the step starts from (run once, not measured).
struct Passo {
    const char *titulo;
    double meta;
    QVector<Modo> modos;
    std::function<void()> prepara = {};
};

// The four ways a window step is timed: the window's work, the same with the
// list painted at once, and its SQL through TConsulta and through the driver.
inline QVector<Modo> modosDeJanela(const std::function<void()> &monta, QWidget *lista, TConsulta &sql)
{
    return {{"janela", monta},
            {"pintura",
             [monta, lista] {
                 monta();
                 lista->repaint();
             }},
            {"sql", [&sql] { rodaSql(sql); }},
            {"bruto", [&sql] { rodaSqlBruto(sql); }}};
}

inline const Modo &modo(const Passo &p, const char *nome)
{
    for (const Modo &m : p.modos)
        if (qstrcmp(m.nome, nome) == 0)
            return m;
    static const Modo nenhum("", {});
    return nenhum;
}

// Each step: its preparation, every way once (warm-up), then `rodadas`
// rounds that run every way once in a rotating order, so that what the
// machine does meanwhile (other processes, the operating system's file cache)
// weighs on all of them alike. False, after printing the message, on an error
// of the program.
inline bool mede(QVector<Passo> &passos, int rodadas, Relogio relogio)
{
    try {
        for (Passo &p : passos) {
            if (p.prepara)
                p.prepara();
            for (Modo &m : p.modos)
                m.passo();
            for (int r = 0; r < rodadas; ++r)
                for (int k = 0; k < p.modos.size(); ++k) {
                    Modo &m = p.modos[(k + r) % p.modos.size()];
                    const double parede = msParede(), inicio = agora(relogio);
                    m.passo();
                    m.ms << agora(relogio) - inicio;
                    m.msParede << msParede() - parede;
                }
        }
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return false;
    }
    return true;
}

// The medians of the ways "pintura", "janela", "sql" and "bruto" of each
// step against its target (the painted window); with `comParede`, the wall
// time of the painted window too. True when every step meets its target (a
// step whose target is 0 has none: it is shown for its figures).
inline bool tabelaComMeta(const QVector<Passo> &passos, int rodadas, Relogio relogio, int largura,
                          bool comParede = false)
{
    std::printf("\nMedianas de %d rodadas (%s)\n", rodadas, unidade(relogio));
    std::printf("%-*s %10s %10s %9s %12s %6s%s\n", largura, "Passo", "+pintura", "Janela", "SQL", "SQL bruto", "Meta",
                comParede ? "  Parede (+pintura)" : "");
    bool ok = true;
    for (const Passo &p : passos) {
        const double pintura = mediana(modo(p, "pintura").ms);
        const bool passou = p.meta <= 0 || pintura < p.meta;
        ok = ok && passou;
        std::printf("%s %10.3f %10.3f %9.3f %12.3f %6s", qPrintable(QString::fromUtf8(p.titulo).leftJustified(largura)),
                    pintura, mediana(modo(p, "janela").ms), mediana(modo(p, "sql").ms), mediana(modo(p, "bruto").ms),
                    p.meta > 0 ? qPrintable(QString::number(p.meta, 'f', 0)) : "-");
        if (comParede)
            std::printf(" %19.3f", mediana(modo(p, "pintura").msParede));
        std::printf("%s\n", passou ? "" : "  <- fora da meta");
    }
    return ok;
}

// The medians of the ways "janela", "pintura", "sql" and "bruto" of each step
// and the window's ratio to the driver (the median of each round's ratio).
// A step passes when painted under its target and, with `razaoMaxima` > 0,
// with a ratio up to it. True when every step passes.
inline bool tabelaComRazao(const QVector<Passo> &passos, int rodadas, Relogio relogio, int largura,
                           double razaoMaxima = 0)
{
    std::printf("\nMedianas de %d rodadas (%s)\n", rodadas, unidade(relogio));
    std::printf("%-*s %10s %13s %9s %12s %8s\n", largura, "Passo", "Janela", "+pintura", "SQL", "SQL bruto", "Razão");
    bool ok = true;
    for (const Passo &p : passos) {
        const Modo &janela = modo(p, "janela"), &bruto = modo(p, "bruto");
        QVector<double> razoes;
        for (int r = 0; r < rodadas; ++r)
            razoes << janela.ms.at(r) / qMax(1e-9, bruto.ms.at(r));
        const double razao = mediana(razoes), pintura = mediana(modo(p, "pintura").ms);
        const bool passou = pintura < p.meta && (razaoMaxima <= 0 || razao <= razaoMaxima);
        ok = ok && passou;
        std::printf("%s %10.3f %13.3f %9.3f %12.3f %7.2fx%s\n", qPrintable(QString::fromUtf8(p.titulo).leftJustified(largura)),
                    mediana(janela.ms), pintura, mediana(modo(p, "sql").ms), mediana(bruto.ms), razao,
                    passou ? "" : "  <- fora da meta");
    }
    return ok;
}

// The command line every program reads: --escala N (data set scale),
// --rodadas N (rounds), --pasta DIR (where a program that takes it writes
// its database). Other arguments are left alone.
struct Opcoes {
    double escala = 1;
    int rodadas = 31;
    QString pasta;
};

inline Opcoes leOpcoes(int argc, char **argv)
{
    Opcoes o;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--escala" && i + 1 < argc)
            o.escala = QString::fromLocal8Bit(argv[++i]).toDouble();
        else if (a == "--rodadas" && i + 1 < argc)
            o.rodadas = qMax(1, QString::fromLocal8Bit(argv[++i]).toInt());
        else if (a == "--pasta" && i + 1 < argc)
            o.pasta = QString::fromLocal8Bit(argv[++i]);
    }
    return o;
}

// The process of a benchmark, as the program starts: the system's time zone
// fixed (as main() does), the offscreen platform unless another is set, the
// application object, Brazilian Portuguese (ConfiguraIdioma), a private configuration folder
// (the session object reads Config.ini), the connection object and the
// session object on its clock.
class TAmbiente {
public:
    TAmbiente(int &argc, char **argv)
        : m_app(argc, argv), opcoes(leOpcoes(argc, argv))
    {
        ConfiguraIdioma();
        qputenv("XDG_CONFIG_HOME", (m_temporaria.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", (m_temporaria.path() + QStringLiteral("/etc")).toUtf8());
        m_dm = std::make_unique<TDM>();
        m_sessao = std::make_unique<TLocal>();
        m_dm->defineRelogio(&m_sessao->relogio());
    }
    ~TAmbiente()
    {
        m_sessao.reset();
        m_dm.reset();
    }
    TAmbiente(const TAmbiente &) = delete;

    TDM &dm() { return *m_dm; }
    TLocal &sessao() { return *m_sessao; }
    // The private temporary folder (removed at the end).
    QString temporaria() const { return m_temporaria.path(); }

    // An empty embedded database built from the schema, without initial
    // data, in the temporary folder; `duravel` false skips the disk syncs.
    TConfigConexao configuracao(const QString &database, bool duravel = true) const
    {
        TConfigConexao c;
        c.dadosIniciais = TDadosIniciais::Nenhum;
        c.database = database;
        c.pasta = m_temporaria.path() + QStringLiteral("/dados");
        c.criacao = TCriacaoBanco::Permitida;
        c.duravel = duravel;
        return c;
    }
    // False after printing why the connection failed.
    bool conecta(const TConfigConexao &c)
    {
        m_config = c;
        QString erro;
        if (!m_dm->conecta(c, &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return false;
        }
        return true;
    }
    // Runs the generation `gera(handle)`, which returns what it made, and
    // prints "Dados gerados: <that> (<seconds> s)"; then closes the
    // connection and opens it again as the program does, so the steps run on
    // the statistics the program keeps (none of the benchmark's own). False
    // after printing the message of a failure.
    bool gera(const std::function<QString(sqlite3 *)> &gera)
    {
        try {
            QElapsedTimer t;
            t.start();
            const QString feito = gera(TBancoEmbutido::handle(m_dm->banco()));
            std::printf("Dados gerados: %s (%.1f s)\n", qPrintable(feito), t.elapsed() / 1000.0);
        } catch (const ErroVelto &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
            return false;
        }
        m_dm->fecha();
        return conecta(m_config);
    }

private:
    // Before the application object exists.
    struct Inicio {
        Inicio()
        {
            TRelogio::fixaFusoDoSistema();
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    } m_inicio;
    QApplication m_app;

public:
    const Opcoes opcoes;

private:
    QTemporaryDir m_temporaria;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TLocal> m_sessao;
    TConfigConexao m_config;
};

} // namespace Bancada

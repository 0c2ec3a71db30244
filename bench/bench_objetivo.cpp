// Benchmark of the objective register at scale 1 (20,000 objectives, on the
// planning data set of gerador.h completed by gerador_objetivo.h):
//   - opening the list (browse, the first 30 by name);
//   - a search by name matching 10% of the objectives (2,000 rows);
// each measured through the register window (the window's step without
// painting, and with the grid painted at once), and as the same SQL through
// the data layer (TConsulta) and straight through the driver, in alternating
// rounds. Prints the medians in milliseconds and the window's ratio to the
// bare driver, then the query plans of the statements.
//
//   bench_objetivo [--escala N] [--rodadas N]
#include "gerador.h"
#include "gerador_objetivo.h"

#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/servicos.h"
#include "data/embedded/bancoembutido.h"
#include "planning/cadobjetivo.h"
#include "planning/consultasobjetivo.h"
#include "ui/gradedados.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>

namespace {

const QString kTermoPesquisa = QStringLiteral("LOGÍSTICA");

// The register window with its steps reachable from the benchmark.
class TBancada : public TfrmCadObjetivo {
public:
    using TfrmCadObjetivo::TfrmCadObjetivo;

    // What the window does when its list opens (browse).
    void abreLista()
    {
        Op = TOperacao::b;
        AbreQRY(false);
        lblQtdResultado->clear();
        SetVisible();
    }
    void pesquisa(const QString &texto)
    {
        cmbLocalizaPor->setCurrentIndex(0);
        EdtTextoLocaliza->setText(texto);
        btnLocalizaClick();
    }
    // The SQL the list runs in browse mode or in a search.
    void sqlLista(TConsulta &q, bool pesquisando)
    {
        Op = pesquisando ? TOperacao::l : TOperacao::b;
        cmbLocalizaPor->setCurrentIndex(0);
        EdtTextoLocaliza->setText(pesquisando ? kTermoPesquisa : QString());
        MontaQry(false);
        q.limpa();
        q.sql(QRY.texto());
        for (auto it = QRY.valores().cbegin(); it != QRY.valores().cend(); ++it)
            q.bind(it.key(), it.value());
        QRY.limpa();
        Op = TOperacao::b;
    }
    int linhas() const { return QtdLinhas(); }
};

// The statement through the data layer (values read and normalised).
int rodaSql(TConsulta &q)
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
int rodaSqlBruto(TConsulta &q)
{
    QSqlQuery s(DM()->banco());
    s.setForwardOnly(true);
    s.prepare(DM()->dialeto().traduz(q.texto()));
    for (auto it = q.valores().cbegin(); it != q.valores().cend(); ++it)
        s.bindValue(u':' + it.key(), TConsulta::paraBanco(it.value()));
    if (!s.exec())
        throw ErroBanco(QStringLiteral("falhou"), q.texto());
    const int colunas = s.record().count();
    int n = 0;
    while (s.next()) {
        for (int c = 0; c < colunas; ++c)
            benchmark::DoNotOptimize(s.value(c));
        ++n;
    }
    return n;
}

void planoDeConsulta(const QString &titulo, const TConsulta &q)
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

} // namespace

int main(int argc, char **argv)
{
    TRelogio::fixaFusoDoSistema(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    double escala = 1;
    int rodadas = 31;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--escala" && i + 1 < argc)
            escala = QString::fromLocal8Bit(argv[++i]).toDouble();
        else if (a == "--rodadas" && i + 1 < argc)
            rodadas = qMax(1, QString::fromLocal8Bit(argv[++i]).toInt());
    }

    // A private configuration folder: the session object reads Config.ini.
    QTemporaryDir temporaria;
    qputenv("XDG_CONFIG_HOME", (temporaria.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (temporaria.path() + QStringLiteral("/etc")).toUtf8());

    TDM dm;
    TLocal sessao;
    dm.defineRelogio(&sessao.relogio());
    TConfigConexao c;
    c.dadosIniciais = TDadosIniciais::Nenhum;
    c.database = QStringLiteral("velto_bench_objetivo");
    c.pasta = temporaria.path() + QStringLiteral("/dados");
    c.criacao = TCriacaoBanco::Permitida;
    QString erro;
    if (!dm.conecta(c, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    try {
        QElapsedTimer t;
        t.start();
        sqlite3 *h = TBancoEmbutido::handle(dm.banco());
        const auto tot = Gerador::gera(h, escala);
        const auto obj = GeradorObjetivo::complementa(h);
        std::printf("Dados gerados: %d planos, %d objetivos (%d com tema), %d indicadores, %d vínculos, %d anexos "
                    "(%.1f s)\n",
                    tot.planos, tot.objetivos, obj.objetivos, obj.indicadores, obj.vinculos, obj.anexos,
                    t.elapsed() / 1000.0);
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }

    sessao.idUsuario = sessao.Volte(QStringLiteral("Select Min(idPessoa) Id From segUsuario"), QStringLiteral("Id")).toInt();
    sessao.Logado = true;
    sessao.Permissoes = QStringList{QStringLiteral("103027017"), QStringLiteral("103027018"),
                                    QStringLiteral("103027019"), QStringLiteral("103027001")};

    TBancada janela;
    janela.show();
    QCoreApplication::processEvents();
    const int naLista = janela.linhas();
    janela.pesquisa(kTermoPesquisa);
    const int encontrados = janela.linhas();
    janela.abreLista();
    std::printf("Lista: %d objetivos; pesquisa \"%s\": %d objetivos (de %d)\n", naLista, qPrintable(kTermoPesquisa),
                encontrados,
                sessao.Volte(QStringLiteral("Select Count(*) Qtd From vltObjetivo"), QStringLiteral("Qtd")).toInt());

    TConsulta sqlLista, sqlPesquisa;
    janela.sqlLista(sqlLista, false);
    janela.sqlLista(sqlPesquisa, true);
    janela.abreLista();

    // Each round measures the four ways once, in a rotating order, so that
    // what the machine does meanwhile (other processes, the operating system's
    // file cache) weighs on all of them alike; the ratio is taken per round.
    struct Modo {
        const char *nome;
        std::function<void()> passo;
        QVector<double> ms;
    };
    struct Passo {
        const char *titulo;
        QVector<Modo> modos; // window, window painted, data layer, driver
    };
    QVector<Passo> passos{
        {"Lista (navegação, 30 objetivos)",
         {{"janela", [&] { janela.abreLista(); }, {}},
          {"pintura",
           [&] {
               janela.abreLista();
               janela.dbg->viewport()->repaint();
           },
           {}},
          {"sql", [&] { rodaSql(sqlLista); }, {}},
          {"bruto", [&] { rodaSqlBruto(sqlLista); }, {}}}},
        {"Pesquisa (10% dos objetivos)",
         {{"janela", [&] { janela.pesquisa(kTermoPesquisa); }, {}},
          {"pintura",
           [&] {
               janela.pesquisa(kTermoPesquisa);
               janela.dbg->viewport()->repaint();
           },
           {}},
          {"sql", [&] { rodaSql(sqlPesquisa); }, {}},
          {"bruto", [&] { rodaSqlBruto(sqlPesquisa); }, {}}}},
    };
    auto mediana = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
    };
    try {
        for (Passo &p : passos) {
            for (Modo &m : p.modos)
                m.passo(); // warm-up
            for (int r = 0; r < rodadas; ++r)
                for (int k = 0; k < p.modos.size(); ++k) {
                    Modo &m = p.modos[(k + r) % p.modos.size()];
                    QElapsedTimer t;
                    t.start();
                    m.passo();
                    m.ms << t.nsecsElapsed() / 1e6;
                }
        }
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }

    std::printf("\nMedianas de %d rodadas (ms)\n", rodadas);
    std::printf("%-34s %10s %13s %9s %12s %8s\n", "Passo", "Janela", "+pintura", "SQL", "SQL bruto", "Razão");
    bool ok = true;
    for (const Passo &p : passos) {
        QVector<double> razoes;
        for (int r = 0; r < rodadas; ++r)
            razoes << p.modos.at(0).ms.at(r) / qMax(1e-9, p.modos.at(3).ms.at(r));
        const double razao = mediana(razoes), pintura = mediana(p.modos.at(1).ms);
        const bool passou = pintura < 50 && razao <= 1.3;
        ok = ok && passou;
        std::printf("%s %10.3f %13.3f %9.3f %12.3f %7.2fx%s\n", qPrintable(QString::fromUtf8(p.titulo).leftJustified(34)),
                    mediana(p.modos.at(0).ms), pintura, mediana(p.modos.at(2).ms), mediana(p.modos.at(3).ms), razao,
                    passou ? "" : "  <- fora da meta");
    }
    std::printf("Metas: cada passo pintado abaixo de 50 ms; o passo da janela (sem pintura) até 1,3x o SQL bruto\n"
                "(razão: mediana das razões de cada rodada). SQL: o mesmo texto pela camada de dados (TConsulta,\n"
                "valores normalizados); SQL bruto: pelo driver, cada valor lido.\n");

    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - lista"), sqlLista);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - pesquisa"), sqlPesquisa);
    TConsulta superiores;
    ConsultasObjetivo::MontaObjetivosDoTipo(superiores, 2);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - objetivos superiores (intermediários)"), superiores);
    TConsulta indicadores;
    ConsultasObjetivo::MontaIndicadores(indicadores, 1000, true);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - indicadores (todos)"), indicadores);
    janela.close();
    return ok ? 0 : 3;
}

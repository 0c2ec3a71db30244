// Benchmark of the planning register at scale 1 (2,000 plans, 20,000
// objectives, 200,000 activities, 500 users):
//   - opening the list (browse, first 100 by name);
//   - a search matching 10% of the plans;
//   - showing a plan's data page with its status chart;
// each measured through the register window and as the same SQL run alone on
// the same connection. Prints each step in milliseconds and as the ratio to
// the bare SQL, then the query plans of the statements.
//
//   bench_planejamento [--pasta DIR --banco NOME] [--escala N] [google benchmark options]
// Without --pasta the data set is generated into a temporary folder.
#include "gerador.h"

#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/embedded/bancoembutido.h"
#include "planning/cadplanejamento.h"
#include "planning/consultasplanejamento.h"
#include "ui/gradedados.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QString kTermoPesquisa = QStringLiteral("LOGÍSTICA");

// The register window with its steps reachable from the benchmark.
class TBancada : public TfrmCadPlanejamento {
public:
    using TfrmCadPlanejamento::TfrmCadPlanejamento;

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
        EdtTextoLocaliza->setText(texto);
        btnLocalizaClick();
    }
    // Shows the data page of the list row `linha` (read-only, chart included).
    void mostraDados(int linha)
    {
        dbg->selecionaLinha(linha);
        if (PGC->currentWidget() != tbsDados)
            PGC->setCurrentWidget(tbsDados);
        else
            tbsDadosShow();
    }
    // The SQL the list runs in browse mode or in a search.
    void sqlLista(TConsulta &q, bool pesquisando)
    {
        Op = pesquisando ? TOperacao::l : TOperacao::b;
        if (pesquisando)
            EdtTextoLocaliza->setText(kTermoPesquisa);
        MontaQry(false);
        q.limpa();
        q.sql(QRY.texto());
        for (auto it = QRY.valores().cbegin(); it != QRY.valores().cend(); ++it)
            q.bind(it.key(), it.value());
        Op = TOperacao::b;
    }
    int linhas() const { return QtdLinhas(); }

    QVariant campo(const QString &c) const { return Campo(c); }
};

// The statement run by the data layer as every window runs SQL (prepare,
// bind, step, every value of every row read and normalised), nothing else.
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

// The same statement straight through the driver (values not normalised).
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

void planoDeConsulta(const QString &titulo, TConsulta &q)
{
    std::printf("\n%s\n", qPrintable(titulo));
    QSqlQuery s(DM()->banco());
    s.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + DM()->dialeto().traduz(q.texto()));
    for (auto it = q.valores().cbegin(); it != q.valores().cend(); ++it)
        s.bindValue(u':' + it.key(), TConsulta::paraBanco(it.value()));
    s.exec();
    while (s.next())
        std::printf("  %s%s\n", QString(s.value(1).toInt() ? "  " : "").toUtf8().constData(),
                    qPrintable(s.value(3).toString()));
}

// Collects the median of each benchmark (milliseconds).
class TColetor : public benchmark::ConsoleReporter {
public:
    QMap<QString, double> ms;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred || r.iterations == 0)
                continue;
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const QString nome = QString::fromStdString(r.run_name.function_name);
            if (mediana || (r.run_type == Run::RT_Iteration && !ms.contains(nome)))
                ms[nome] = r.real_accumulated_time / double(r.iterations) * 1000.0;
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QString pasta, banco = QStringLiteral("velto_bench");
    double escala = 1;
    std::vector<char *> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--pasta" && i + 1 < argc)
            pasta = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--banco" && i + 1 < argc)
            banco = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--escala" && i + 1 < argc)
            escala = QString::fromLocal8Bit(argv[++i]).toDouble();
        else
            resto.push_back(argv[i]);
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
    c.database = banco;
    const bool gerar = pasta.isEmpty();
    c.pasta = gerar ? temporaria.path() + QStringLiteral("/dados") : pasta;
    c.criacao = gerar ? TCriacaoBanco::Permitida : TCriacaoBanco::SoPrimeiroInicio;
    QString erro;
    if (!dm.conecta(c, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    try {
        if (gerar) {
            QElapsedTimer t;
            t.start();
            const auto tot = Gerador::gera(TBancoEmbutido::handle(dm.banco()), escala);
            std::printf("Dados gerados: %d planos, %d objetivos, %d atividades, %d usuários (%.1f s)\n", tot.planos,
                        tot.objetivos, tot.atividades, tot.usuarios, t.elapsed() / 1000.0);
        }
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }

    // A user who may see every plan.
    sessao.idUsuario = Sessao().Volte(QStringLiteral("Select Min(idPessoa) Id From segUsuario"), QStringLiteral("Id")).toInt();
    sessao.Logado = true;
    sessao.Permissoes = QStringList{QStringLiteral("103027002"), QStringLiteral("103027005"),
                                    QStringLiteral("103027006"), QStringLiteral("103027008")};

    TBancada janela;
    janela.show();
    QCoreApplication::processEvents();
    const int planosNaLista = janela.linhas();
    janela.pesquisa(kTermoPesquisa);
    const int encontrados = janela.linhas();
    janela.abreLista();
    std::printf("Lista: %d planos; pesquisa \"%s\": %d planos (de %d atuais)\n", planosNaLista,
                qPrintable(kTermoPesquisa), encontrados,
                Sessao().Volte(QStringLiteral("Select Count(*) Qtd From vltPlanejamento Where flAtual = 1"),
                               QStringLiteral("Qtd")).toInt());

    TConsulta sqlLista, sqlPesquisa;
    janela.sqlLista(sqlLista, false);
    janela.sqlLista(sqlPesquisa, true);
    // The plan shown on the data page: the middle of the list.
    const int linhaPlano = 50;
    janela.abreLista();
    janela.mostraDados(linhaPlano);
    const int idPlano = janela.campo(QStringLiteral("idPlanejamento")).toInt();
    TConsulta sqlRegionais, sqlEmpresas, sqlGestores, sqlGrafico;
    ConsultasPlanejamento::MontaRegionais(sqlRegionais);
    ConsultasPlanejamento::MontaEmpresas(sqlEmpresas);
    ConsultasPlanejamento::MontaGestores(sqlGestores, dm.dialeto());
    ConsultasPlanejamento::MontaGraficoStatus(sqlGrafico, idPlano);
    janela.PGC->setCurrentWidget(janela.tbsLista);
    janela.abreLista();

    auto registra = [](const char *nome, std::function<void()> passo) {
        benchmark::RegisterBenchmark(nome, [passo](benchmark::State &st) {
            for (auto _ : st)
                passo();
        })->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    // Each step as the window runs it; then the same step with the window
    // painted at once (what the user waits for), and the bare statements.
    registra("lista_registro", [&] { janela.abreLista(); });
    registra("lista_pintura", [&] {
        janela.abreLista();
        janela.dbg->viewport()->repaint();
    });
    registra("lista_sql", [&] { rodaSql(sqlLista); });
    registra("lista_bruto", [&] { rodaSqlBruto(sqlLista); });
    registra("pesquisa_registro", [&] { janela.pesquisa(kTermoPesquisa); });
    registra("pesquisa_pintura", [&] {
        janela.pesquisa(kTermoPesquisa);
        janela.dbg->viewport()->repaint();
    });
    registra("pesquisa_sql", [&] { rodaSql(sqlPesquisa); });
    registra("pesquisa_bruto", [&] { rodaSqlBruto(sqlPesquisa); });
    registra("dados_registro", [&] { janela.mostraDados(linhaPlano); });
    registra("dados_pintura", [&] {
        janela.mostraDados(linhaPlano);
        janela.pgcDados->currentWidget()->repaint();
    });
    registra("dados_sql", [&] {
        rodaSql(sqlRegionais);
        rodaSql(sqlEmpresas);
        rodaSql(sqlGestores);
        rodaSql(sqlGrafico);
    });
    registra("dados_bruto", [&] {
        rodaSqlBruto(sqlRegionais);
        rodaSqlBruto(sqlEmpresas);
        rodaSqlBruto(sqlGestores);
        rodaSqlBruto(sqlGrafico);
    });

    int n = int(resto.size());
    benchmark::Initialize(&n, resto.data());
    TColetor coletor;
    try {
        janela.abreLista();
        benchmark::RunSpecifiedBenchmarks(&coletor);
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }

    struct Passo {
        const char *titulo, *chave;
    };
    const Passo passos[] = {
        {"Lista (navegação, 100 planos)", "lista"},
        {"Pesquisa (10% dos planos)", "pesquisa"},
        {"Página de dados com gráfico", "dados"},
    };
    std::printf("\n%-34s %10s %9s %8s %13s %12s\n", "Passo", "Janela ms", "SQL ms", "Razão", "+pintura ms",
                "SQL bruto ms");
    bool ok = true;
    for (const Passo &p : passos) {
        auto ms = [&](const char *tipo) {
            return coletor.ms.value(QLatin1String(p.chave) + u'_' + QLatin1String(tipo));
        };
        const double r = ms("registro"), s = ms("sql"), pintura = ms("pintura"), bruto = ms("bruto");
        const double razao = s > 0 ? r / s : 0;
        const bool passou = r < 50 && pintura < 50 && razao < 1.5;
        ok = ok && passou;
        std::printf("%s %10.3f %9.3f %6.2fx %13.3f %11.3f%s\n",
                    qPrintable(QString::fromUtf8(p.titulo).leftJustified(34)), r, s, razao, pintura, bruto,
                    passou ? "" : "  <- fora da meta");
    }
    std::printf("Metas: cada passo abaixo de 50 ms (também pintado); janela até 1,5x o SQL.\n"
                "SQL: o mesmo texto pela camada de dados (TConsulta, valores normalizados); SQL bruto: pelo driver.\n");

    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - lista"), sqlLista);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - pesquisa"), sqlPesquisa);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - gráfico de status"), sqlGrafico);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - gestores"), sqlGestores);
    for (auto v : {ConsultasPlanejamento::Visibilidade::Departamento, ConsultasPlanejamento::Visibilidade::Selecionados,
                   ConsultasPlanejamento::Visibilidade::Proprios}) {
        TConsulta q;
        ConsultasPlanejamento::FiltroLista f;
        f.visibilidade = v;
        f.idUsuario = sessao.idUsuario;
        ConsultasPlanejamento::MontaLista(q, f, dm.dialeto());
        planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - lista, visibilidade %1").arg(int(v)), q);
    }
    janela.close();
    return ok ? 0 : 3;
}

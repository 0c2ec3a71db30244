// Benchmark of the planning register and of the query layer, at a scale of
// the generated data set (scale 1: 2,000 plans, 20,000 objectives, 200,000
// activities, 500 users; scale 10 ten times as many):
//   - opening the list (browse, first 100 by name);
//   - a search matching 10% of the plans;
//   - showing a plan's data page with its status chart;
//   - reading 100 and 10,000 activity rows (every value of every row);
//   - the four detail pages of the large plan (200 objectives, 2,000
//     activities, 100 points, 40 users) and a change of each activity filter;
//   - the Atividades page of the export's plan (10,000 activities);
//   - exporting a plan of 10,000 activities to a spreadsheet file (the
//     "Objetivo e Atividades" export: query, sheet, file), with the chart
//     printout's query; the plan is added in a transaction rolled back at
//     the end, so the data set on disk stays as generated;
// each measured through the register window (and painted), through TConsulta
// and straight through the driver (QSqlQuery, the statement prepared once as
// TConsulta keeps it, values not normalised). Prints each step in
// milliseconds and as the ratio to the driver, then the query plans.
//
//   bench_planejamento [--escala N] [--dados DIR] [--pasta DIR --banco NOME] [google benchmark options]
// The data set of a scale is generated once and kept under DIR (default: the
// folder "dados" beside the bench folder of the build), one folder per scale
// and generator version; --pasta uses a database already there instead.
#include "bancada.h"
#include "gerador.h"

#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/embedded/bancoembutido.h"
#include "planning/cadplanejamento.h"
#include "planning/consultasimpressao.h"
#include "planning/consultaspaginasplanejamento.h"
#include "planning/consultasplanejamento.h"
#include "planning/exportaplanejamento.h"
#include "ui/gradedados.h"

#include <QApplication>
#include <QCheckBox>
#include <QChartView>
#include <QComboBox>
#include <QTreeWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

using Bancada::planoDeConsulta;
using Bancada::rodaSql;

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
        MostraColunas();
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

    // The data page of the large plan, found by a search.
    void mostraPlanoAmplo()
    {
        PGC->setCurrentWidget(tbsLista);
        pesquisa(Gerador::NomePlanoAmplo());
        mostraDados(0);
    }
    // The data page of the plan named `nome`, current or not.
    void mostraPlano(const QString &nome)
    {
        PGC->setCurrentWidget(tbsLista);
        chkAtual->setChecked(false);
        pesquisa(nome);
        mostraDados(0);
    }
    // A detail page as the user opens it (its lists read when it is shown).
    void mostraPagina(QWidget *pagina)
    {
        pgcDados->setCurrentIndex(0);
        pgcDados->setCurrentWidget(pagina);
    }
    // A choice in an activity filter, as the user's.
    void escolhe(QComboBox *filtro, int indice)
    {
        filtro->setCurrentIndex(indice);
        emit filtro->activated(indice);
    }
};

// The rows of a statement, for the set-up's messages (rodaSql is left to the
// steps, so that callgrind counts only theirs).
int linhas(TConsulta &q)
{
    q.abre();
    int n = 0;
    while (q.proximo())
        ++n;
    q.fecha();
    return n;
}

// The same statement straight through the driver: translated and prepared
// once, then bound and run (values as the driver gives them).
class TBruta {
public:
    explicit TBruta(const TConsulta &q) : m_q(DM()->banco())
    {
        m_q.setForwardOnly(true);
        const QString sql = DM()->dialeto().traduz(q.texto());
        if (!m_q.prepare(sql))
            throw ErroBanco(QStringLiteral("falhou"), sql);
        for (const QString &nome : TDialeto::marcadores(sql))
            m_valores.append({u':' + nome, TConsulta::paraBanco(q.valores().value(nome))});
    }
    // Never inlined, for callgrind (--toggle-collect='*TBruta::roda*').
    [[gnu::noinline]] int roda()
    {
        for (const auto &[nome, valor] : std::as_const(m_valores))
            m_q.bindValue(nome, valor);
        if (!m_q.exec())
            throw ErroBanco(QStringLiteral("falhou"), m_q.lastQuery());
        const int colunas = m_q.record().count();
        int n = 0;
        while (m_q.next()) {
            for (int c = 0; c < colunas; ++c)
                benchmark::DoNotOptimize(m_q.value(c));
            ++n;
        }
        m_q.finish();
        return n;
    }

private:
    QSqlQuery m_q;
    QList<std::pair<QString, QVariant>> m_valores;
};

// Activity rows as the activity windows list them (code, name, planned
// dates, progress, status), `quantas` of them from the middle of the table.
void MontaLeitura(TConsulta &q, int quantas, int desde)
{
    q.limpa();
    q.add(QStringLiteral("Select Top %1 A.idAtividade, A.cdAtividade, A.nmAtividade, A.dtInicioPrevisto,").arg(quantas));
    q.add(QStringLiteral("  A.dtFimPrevisto, A.nrProgresso, S.nmStatusAtividade, A.idPlanejamento"));
    q.add(QStringLiteral("From vltAtividade A WITH (NOLOCK)"));
    q.add(QStringLiteral("Inner Join vltStatusAtividade S WITH (NOLOCK) On S.idStatusAtividade = A.idStatusAtividade"));
    q.add(QStringLiteral("Where A.idAtividade >= :desde"));
    q.add(QStringLiteral("Order By A.idAtividade"));
    q.bind(QStringLiteral("desde"), desde);
}

// Collects the median of each benchmark (milliseconds of the thread's CPU
// time, which a machine shared with other work disturbs less than the wall
// clock; both are in the console report above the table).
class TColetor : public benchmark::ConsoleReporter {
public:
    QMap<QString, double> ms, msParede;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred || r.iterations == 0)
                continue;
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const QString nome = QString::fromStdString(r.run_name.function_name);
            if (mediana || (r.run_type == Run::RT_Iteration && !ms.contains(nome))) {
                ms[nome] = r.cpu_accumulated_time / double(r.iterations) * 1000.0;
                msParede[nome] = r.real_accumulated_time / double(r.iterations) * 1000.0;
            }
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    Bancada::TAmbiente ambiente(argc, argv);
    TDM &dm = ambiente.dm();
    TLocal &sessao = ambiente.sessao();

    QString pasta, banco = QStringLiteral("velto_bench");
    QString dados = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../dados"));
    double escala = 1;
    std::vector<char *> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--pasta" && i + 1 < argc)
            pasta = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--banco" && i + 1 < argc)
            banco = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--dados" && i + 1 < argc)
            dados = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--escala" && i + 1 < argc)
            escala = QString::fromLocal8Bit(argv[++i]).toDouble();
        else
            resto.push_back(argv[i]);
    }
    if (escala <= 0) {
        std::fprintf(stderr, "escala inválida\n");
        return 2;
    }

    try {
        QElapsedTimer t;
        t.start();
        Gerador::Totais tot;
        if (pasta.isEmpty()) {
            bool gerou = false;
            std::printf("Dados de escala %g em %s\n", escala,
                        qPrintable(QDir::cleanPath(Gerador::pastaEmCache(dados, escala))));
            std::fflush(stdout);
            tot = Gerador::abreEmCache(dm, dados, escala, &gerou);
            if (gerou)
                std::printf("Gerados em %.1f s\n", t.elapsed() / 1000.0);
        } else {
            TConfigConexao c;
            c.dadosIniciais = TDadosIniciais::Nenhum;
            c.database = banco;
            c.pasta = pasta;
            QString erro;
            if (!dm.conecta(c, &erro))
                throw ErroBanco(erro);
            tot = Gerador::conta(TBancoEmbutido::handle(dm.banco()));
        }
        std::printf("%d planos, %d objetivos, %d atividades, %d usuários\n", tot.planos, tot.objetivos,
                    tot.atividades, tot.usuarios);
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

    const int desde = Sessao().Volte(QStringLiteral("Select Max(idAtividade) / 2 Id From vltAtividade"),
                                     QStringLiteral("Id")).toInt();
    TConsulta leitura100, leitura10000;
    MontaLeitura(leitura100, 100, desde);
    MontaLeitura(leitura10000, 10000, desde);

    // The export's plan: 10,000 activities under 100 objectives, added in a
    // transaction that is rolled back at the end.
    sqlite3 *handle = TBancoEmbutido::handle(dm.banco());
    Gerador::exec(handle, "BEGIN");
    qint64 idPlanoGrande = 0;
    try {
        idPlanoGrande = Gerador::poePlanoGrande(handle, 10000);
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    QTemporaryDir pastaExportacao;
    TConsulta sqlExportacao, sqlImpressao;
    ConsultasImpressao::MontaObjetivos(sqlExportacao, int(idPlanoGrande), true);
    ConsultasImpressao::MontaGrafico(sqlImpressao, int(idPlanoGrande), 0);
    std::printf("Exportação: plano %lld com %d linhas\n", idPlanoGrande, linhas(sqlExportacao));

    TBruta brutaLista(sqlLista), brutaPesquisa(sqlPesquisa), brutaRegionais(sqlRegionais),
        brutaEmpresas(sqlEmpresas), brutaGestores(sqlGestores), brutaGrafico(sqlGrafico), bruta100(leitura100),
        bruta10000(leitura10000), brutaExportacao(sqlExportacao), brutaImpressao(sqlImpressao);

    // The large plan's detail pages: their statements with the plan's key.
    const int idAmplo = Sessao().Volte(QStringLiteral("Select idPlanejamento From vltPlanejamento Where nmPlanejamento = :n"),
                                       QStringLiteral("idPlanejamento"), 0, {{QStringLiteral("n"), Gerador::NomePlanoAmplo()}})
                            .toInt();
    namespace CP = ConsultasPaginasPlanejamento;
    TConsulta sqlPontos, sqlObjetivos, sqlDepartamentos, sqlObjetivosFiltro, sqlAtividades, sqlAtividadesDepartamento,
        sqlAtividadesObjetivo, sqlUsuarios;
    CP::MontaPontos(sqlPontos, idAmplo, QString());
    CP::MontaObjetivos(sqlObjetivos, idAmplo, 0);
    CP::MontaDepartamentosFiltro(sqlDepartamentos, idAmplo);
    CP::MontaUsuarios(sqlUsuarios, idAmplo);
    janela.mostraPlanoAmplo();
    janela.mostraPagina(janela.tbsAtividades);
    // The filter steps: a department with objectives, and one objective.
    const int departamento = janela.cbbDepartamentoFiltro->count() > 1 ? 1 : 0;
    CP::FiltroDepartamento filtro{departamento > 0, janela.cbbDepartamentoFiltro->itemData(departamento).toInt()};
    CP::MontaObjetivosFiltro(sqlObjetivosFiltro, idAmplo, filtro);
    CP::MontaAtividades(sqlAtividades, idAmplo, {}, 0);
    CP::MontaAtividades(sqlAtividadesDepartamento, idAmplo, filtro, 0);
    const int objetivoFiltro = janela.cbbObjDepartamentalFiltro->itemData(1).toInt();
    CP::MontaAtividades(sqlAtividadesObjetivo, idAmplo, {}, objetivoFiltro);
    std::printf("Plano amplo: %d pontos, %d objetivos, %d atividades, %d usuários\n", linhas(sqlPontos),
                linhas(sqlObjetivos), linhas(sqlAtividades), linhas(sqlUsuarios));
    janela.PGC->setCurrentWidget(janela.tbsLista);
    janela.abreLista();
    TBruta brutaPontos(sqlPontos), brutaObjetivos(sqlObjetivos), brutaDepartamentos(sqlDepartamentos),
        brutaObjetivosFiltro(sqlObjetivosFiltro), brutaAtividades(sqlAtividades),
        brutaAtividadesDepartamento(sqlAtividadesDepartamento), brutaAtividadesObjetivo(sqlAtividadesObjetivo),
        brutaUsuarios(sqlUsuarios);

    auto registra = [](const char *nome, std::function<void()> passo) {
        benchmark::RegisterBenchmark(nome, [passo](benchmark::State &st) {
            for (auto _ : st)
                passo();
        })->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    };
    // Each step as the window runs it; then the same step with the window
    // painted at once (what the user waits for), the statements through
    // TConsulta and straight through the driver.
    registra("lista_janela", [&] { janela.abreLista(); });
    registra("lista_pintura", [&] {
        janela.abreLista();
        janela.dbg->viewport()->repaint();
    });
    registra("lista_consulta", [&] { rodaSql(sqlLista); });
    registra("lista_bruto", [&] { brutaLista.roda(); });
    registra("pesquisa_janela", [&] { janela.pesquisa(kTermoPesquisa); });
    registra("pesquisa_pintura", [&] {
        janela.pesquisa(kTermoPesquisa);
        janela.dbg->viewport()->repaint();
    });
    registra("pesquisa_consulta", [&] { rodaSql(sqlPesquisa); });
    registra("pesquisa_bruto", [&] { brutaPesquisa.roda(); });
    registra("dados_janela", [&] { janela.mostraDados(linhaPlano); });
    registra("dados_pintura", [&] {
        janela.mostraDados(linhaPlano);
        janela.pgcDados->currentWidget()->repaint();
    });
    registra("dados_consulta", [&] {
        rodaSql(sqlRegionais);
        rodaSql(sqlEmpresas);
        rodaSql(sqlGestores);
        rodaSql(sqlGrafico);
    });
    registra("dados_bruto", [&] {
        brutaRegionais.roda();
        brutaEmpresas.roda();
        brutaGestores.roda();
        brutaGrafico.roda();
    });
    registra("leitura100_consulta", [&] { rodaSql(leitura100); });
    registra("leitura100_bruto", [&] { bruta100.roda(); });
    registra("leitura10000_consulta", [&] { rodaSql(leitura10000); });
    registra("leitura10000_bruto", [&] { bruta10000.roda(); });
    // The whole export as the menu entry runs it (busy overlay, query, sheet,
    // file), without opening the file; then its statement alone.
    registra("exportacao_janela", [&] {
        const QString arquivo = ExportaPlanejamento::ExportaObjetivos(int(idPlanoGrande), true,
                                                                      pastaExportacao.path(), false);
        QFile::remove(arquivo);
    });
    registra("exportacao_consulta", [&] { rodaSql(sqlExportacao); });
    registra("exportacao_bruto", [&] { brutaExportacao.roda(); });
    registra("grafico_consulta", [&] { rodaSql(sqlImpressao); });
    registra("grafico_bruto", [&] { brutaImpressao.roda(); });

    // The detail pages: the large plan's data page is shown first (not timed).
    auto registraPagina = [&janela](const char *nome, std::function<void()> preparo, std::function<void()> passo) {
        benchmark::RegisterBenchmark(nome, [&janela, preparo, passo](benchmark::State &st) {
            janela.mostraPlanoAmplo();
            preparo();
            for (auto _ : st)
                passo();
        })->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    };
    struct Pagina {
        const char *chave;
        QWidget *pagina;
        QTreeWidget *lista;
        std::function<void()> consulta, bruto;
    };
    const Pagina paginas[] = {
        {"pontos", janela.tbsPontos, janela.lsvPontoPlanejamento, [&] { rodaSql(sqlPontos); },
         [&] { brutaPontos.roda(); }},
        {"objetivos", janela.tbsObjetivos, janela.lsvPlanejamentoObjetivo, [&] { rodaSql(sqlObjetivos); },
         [&] { brutaObjetivos.roda(); }},
        {"atividades", janela.tbsAtividades, janela.lsvAtividade,
         [&] {
             rodaSql(sqlDepartamentos);
             rodaSql(sqlObjetivosFiltro);
             rodaSql(sqlAtividades);
         },
         [&] {
             brutaDepartamentos.roda();
             brutaObjetivosFiltro.roda();
             brutaAtividades.roda();
         }},
        {"usuarios", janela.tbsUsuariosPlanejamento, janela.lvPlanjemanentoUsuario, [&] { rodaSql(sqlUsuarios); },
         [&] { brutaUsuarios.roda(); }},
    };
    static QList<QByteArray> nomes; // Google Benchmark keeps the pointers
    for (const Pagina &p : paginas) {
        QWidget *pagina = p.pagina;
        QTreeWidget *lista = p.lista;
        nomes << QByteArray(p.chave) + "_janela" << QByteArray(p.chave) + "_pintura" << QByteArray(p.chave) + "_consulta"
              << QByteArray(p.chave) + "_bruto";
        const qsizetype n = nomes.size();
        registraPagina(nomes.at(n - 4).constData(), [] {}, [&janela, pagina] { janela.mostraPagina(pagina); });
        registraPagina(nomes.at(n - 3).constData(), [] {}, [&janela, pagina, lista] {
            janela.mostraPagina(pagina);
            pagina->repaint();
            lista->viewport()->repaint();
        });
        registra(nomes.at(n - 2).constData(), p.consulta);
        registra(nomes.at(n - 1).constData(), p.bruto);
    }
    // The Atividades page of the export's plan (10,000 activities under 100
    // objectives), from its first page.
    const QString nomeGrande = Sessao()
                                   .Volte(QStringLiteral("Select nmPlanejamento From vltPlanejamento Where idPlanejamento = :id"),
                                          QStringLiteral("nmPlanejamento"), QString(), {{QStringLiteral("id"), idPlanoGrande}})
                                   .toString();
    TConsulta sqlGrandeDepartamentos, sqlGrandeObjetivos, sqlGrandeAtividades;
    CP::MontaDepartamentosFiltro(sqlGrandeDepartamentos, int(idPlanoGrande));
    CP::MontaObjetivosFiltro(sqlGrandeObjetivos, int(idPlanoGrande), {});
    CP::MontaAtividades(sqlGrandeAtividades, int(idPlanoGrande), {}, 0);
    TBruta brutaGrandeDepartamentos(sqlGrandeDepartamentos), brutaGrandeObjetivos(sqlGrandeObjetivos),
        brutaGrandeAtividades(sqlGrandeAtividades);
    auto registraGrande = [&janela, nomeGrande](const char *nome, std::function<void()> passo) {
        benchmark::RegisterBenchmark(nome, [&janela, nomeGrande, passo](benchmark::State &st) {
            janela.mostraPlano(nomeGrande);
            for (auto _ : st)
                passo();
        })->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    };
    registraGrande("grande_janela", [&janela] { janela.mostraPagina(janela.tbsAtividades); });
    registraGrande("grande_pintura", [&janela] {
        janela.mostraPagina(janela.tbsAtividades);
        janela.tbsAtividades->repaint();
        janela.lsvAtividade->viewport()->repaint();
    });
    registra("grande_consulta", [&] {
        rodaSql(sqlGrandeDepartamentos);
        rodaSql(sqlGrandeObjetivos);
        rodaSql(sqlGrandeAtividades);
    });
    registra("grande_bruto", [&] {
        brutaGrandeDepartamentos.roda();
        brutaGrandeObjetivos.roda();
        brutaGrandeAtividades.roda();
    });

    // Filter changes on the activities page: the department (objective
    // filter and activities read again), then one objective.
    auto paginaAtividades = [&janela] { janela.mostraPagina(janela.tbsAtividades); };
    registraPagina("filtrodepartamento_janela", paginaAtividades, [&janela, departamento] {
        janela.escolhe(janela.cbbDepartamentoFiltro, 0);
        janela.escolhe(janela.cbbDepartamentoFiltro, departamento);
    });
    registraPagina("filtrodepartamento_pintura", paginaAtividades, [&janela, departamento] {
        janela.escolhe(janela.cbbDepartamentoFiltro, 0);
        janela.escolhe(janela.cbbDepartamentoFiltro, departamento);
        janela.lsvAtividade->viewport()->repaint();
    });
    registra("filtrodepartamento_consulta", [&] {
        rodaSql(sqlAtividades);
        rodaSql(sqlObjetivosFiltro);
        rodaSql(sqlAtividadesDepartamento);
    });
    registra("filtrodepartamento_bruto", [&] {
        brutaAtividades.roda();
        brutaObjetivosFiltro.roda();
        brutaAtividadesDepartamento.roda();
    });
    registraPagina("filtroobjetivo_janela", paginaAtividades, [&janela] {
        janela.escolhe(janela.cbbObjDepartamentalFiltro, 0);
        janela.escolhe(janela.cbbObjDepartamentalFiltro, 1);
    });
    registraPagina("filtroobjetivo_pintura", paginaAtividades, [&janela] {
        janela.escolhe(janela.cbbObjDepartamentalFiltro, 0);
        janela.escolhe(janela.cbbObjDepartamentalFiltro, 1);
        janela.lsvAtividade->viewport()->repaint();
    });
    registra("filtroobjetivo_consulta", [&] {
        rodaSql(sqlAtividades);
        rodaSql(sqlAtividadesObjetivo);
    });
    registra("filtroobjetivo_bruto", [&] {
        brutaAtividades.roda();
        brutaAtividadesObjetivo.roda();
    });

    // The ways of a step (window, painted, TConsulta, driver) run their
    // repetitions interleaved in random order, not one way after the other:
    // what the machine does meanwhile then weighs on all of them alike, and
    // their ratios hold under load. Nine repetitions each, the median kept.
    static char intercala[] = "--benchmark_enable_random_interleaving=true";
    static char repeticoes[] = "--benchmark_repetitions=9";
    resto.insert(resto.begin() + 1, {intercala, repeticoes}); // flags given later win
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
        bool janela;
    };
    const Passo passos[] = {
        {"Lista (navegação, 100 planos)", "lista", true},
        {"Pesquisa (10% dos planos)", "pesquisa", true},
        {"Página de dados com gráfico", "dados", true},
        {"Leitura de 100 atividades", "leitura100", false},
        {"Leitura de 10.000 atividades", "leitura10000", false},
    };
    std::printf("\nEscala %g: milissegundos de CPU (mediana de 9, intercaladas) e razão ao driver\n", escala);
    std::printf("%-30s %16s %16s %16s %9s\n", "Passo", "Janela", "+pintura", "TConsulta", "Driver");
    bool ok = true;
    for (const Passo &p : passos) {
        auto ms = [&](const char *tipo) {
            return coletor.ms.value(QLatin1String(p.chave) + u'_' + QLatin1String(tipo), -1);
        };
        const double janela = ms("janela"), pintura = ms("pintura"), consulta = ms("consulta"), bruto = ms("bruto");
        if (consulta < 0 || bruto < 0)
            continue; // filtered out
        auto celula = [bruto](double v) {
            return v < 0 ? QStringLiteral("-") : QStringLiteral("%1 (%2x)").arg(v, 0, 'f', 3).arg(v / bruto, 0, 'f', 2);
        };
        // Goals: each step under 50 ms, painted too; the window within 1.5x
        // of its statements; TConsulta within 1.3x of the driver.
        bool passou = consulta <= 1.3 * bruto;
        if (p.janela && janela >= 0)
            passou = passou && janela < 50 && pintura < 50 && janela <= 1.5 * consulta;
        ok = ok && passou;
        std::printf("%s %16s %16s %16s %9.3f%s\n", qPrintable(QString::fromUtf8(p.titulo).leftJustified(30)),
                    qPrintable(celula(p.janela ? janela : -1)), qPrintable(celula(p.janela ? pintura : -1)),
                    qPrintable(celula(consulta)), bruto, passou ? "" : "  <- fora da meta");
    }
    // The plan's detail pages: each step under 50 ms, painted too.
    const Passo passosPaginas[] = {
        {"Página Pontos (100)", "pontos", true},
        {"Página Objetivos (200)", "objetivos", true},
        {"Página Atividades (2.000)", "atividades", true},
        {"Página Usuários (40)", "usuarios", true},
        {"Página Atividades (10.000)", "grande", true},
        {"Troca do departamento (2x)", "filtrodepartamento", true},
        {"Troca do objetivo (2x)", "filtroobjetivo", true},
    };
    std::printf("\nPáginas do plano amplo: milissegundos de CPU (mediana de 9, intercaladas) e razão ao driver\n");
    std::printf("%-30s %16s %16s %16s %9s\n", "Passo", "Janela", "+pintura", "TConsulta", "Driver");
    for (const Passo &p : passosPaginas) {
        auto ms = [&](const char *tipo) {
            return coletor.ms.value(QLatin1String(p.chave) + u'_' + QLatin1String(tipo), -1);
        };
        const double janela = ms("janela"), pintura = ms("pintura"), consulta = ms("consulta"), bruto = ms("bruto");
        if (janela < 0 || bruto < 0)
            continue; // filtered out
        auto celula = [bruto](double v) {
            return v < 0 ? QStringLiteral("-") : QStringLiteral("%1 (%2x)").arg(v, 0, 'f', 3).arg(v / bruto, 0, 'f', 2);
        };
        const bool passou = janela < 50 && pintura < 50;
        ok = ok && passou;
        std::printf("%s %16s %16s %16s %9.3f%s\n", qPrintable(QString::fromUtf8(p.titulo).leftJustified(30)),
                    qPrintable(celula(janela)), qPrintable(celula(pintura)), qPrintable(celula(consulta)), bruto,
                    passou ? "" : "  <- fora da meta");
    }
    {
        const double exportacao = coletor.ms.value(QStringLiteral("exportacao_janela"), -1),
                     parede = coletor.msParede.value(QStringLiteral("exportacao_janela"), -1);
        if (exportacao >= 0) {
            // The goal on CPU time, as every step here (the wall clock of a
            // shared machine mostly measures the others' work); both are printed.
            const bool passou = exportacao < 1000;
            ok = ok && passou;
            std::printf("Exportação de 10.000 atividades (.xlsx): %.1f ms de CPU, %.1f ms de relógio; consulta %.1f ms, "
                        "driver %.1f ms; gráfico de impressão: consulta %.2f ms, driver %.2f ms (meta: abaixo de "
                        "1 s)%s\n",
                        exportacao, parede, coletor.ms.value(QStringLiteral("exportacao_consulta"), -1),
                        coletor.ms.value(QStringLiteral("exportacao_bruto"), -1),
                        coletor.ms.value(QStringLiteral("grafico_consulta"), -1),
                        coletor.ms.value(QStringLiteral("grafico_bruto"), -1), passou ? "" : "  <- fora da meta");
        }
    }
    std::printf("Metas: cada passo abaixo de 50 ms (também pintado); janela até 1,5x a TConsulta; TConsulta até "
                "1,3x o driver.\nTConsulta: o mesmo texto pela camada de dados (valores normalizados); driver: "
                "QSqlQuery preparada uma vez, valores como o driver os dá.\n");

    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - lista"), sqlLista);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - pesquisa"), sqlPesquisa);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - gráfico de status"), sqlGrafico);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - gestores"), sqlGestores);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - leitura de atividades"), leitura10000);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - exportação (objetivos e atividades)"), sqlExportacao);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - gráfico da impressão"), sqlImpressao);
    for (auto v : {ConsultasPlanejamento::Visibilidade::Departamento, ConsultasPlanejamento::Visibilidade::Selecionados,
                   ConsultasPlanejamento::Visibilidade::Proprios}) {
        TConsulta q;
        ConsultasPlanejamento::FiltroLista f;
        f.visibilidade = v;
        f.idUsuario = sessao.idUsuario;
        ConsultasPlanejamento::MontaLista(q, f, dm.dialeto());
        planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - lista, visibilidade %1").arg(int(v)), q);
    }
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - página Pontos"), sqlPontos);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - página Objetivos"), sqlObjetivos);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - filtro de departamentos"), sqlDepartamentos);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - filtro de objetivos (um departamento)"), sqlObjetivosFiltro);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - atividades do plano"), sqlAtividades);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - atividades de um departamento"), sqlAtividadesDepartamento);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - atividades de um objetivo"), sqlAtividadesObjetivo);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - página Usuários"), sqlUsuarios);
    janela.close();
    Gerador::exec(handle, "ROLLBACK");
    return ok ? 0 : 3;
}

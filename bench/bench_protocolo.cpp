// Benchmark of the protocol screens at scale 1 (the planning data set of
// gerador.h completed by gerador_protocolo.h: 50,000 protocols, 200,000
// history lines, 2,000 sprints, 200,000 protocol activities), logged in as
// the requester with the most protocols (2% of them):
//   - the concluded-or-rejected list (run at every login);
//   - the protocol register's list (browse, the newest 30);
//   - the history of one protocol (the list's selection);
// each through the window (its step, and its step painted), through the data
// layer (TConsulta) and straight through the driver, in alternating rounds.
// Prints the medians in milliseconds and the window's ratio to the driver,
// then the query plans.
//
//   bench_protocolo [--escala N] [--rodadas N]
#include "gerador.h"
#include "gerador_protocolo.h"

#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/embedded/bancoembutido.h"
#include "data/servicos.h"
#include "sprints/cadprotocolo.h"
#include "sprints/consultasprotocolo.h"
#include "sprints/historicoprotocolo.h"
#include "sprints/protocolosconcluidos.h"
#include "ui/gradedados.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The register window with its list step reachable from the benchmark.
class TBancada : public TfrmCadProtocolo {
public:
    using TfrmCadProtocolo::TfrmCadProtocolo;
    void abreLista()
    {
        Op = TOperacao::b;
        AbreQRY(false);
        lblQtdResultado->clear();
        SetVisible();
    }
    void sqlLista(TConsulta &q)
    {
        Op = TOperacao::b;
        MontaQry(false);
        q.limpa();
        q.sql(QRY.texto());
        for (auto it = QRY.valores().cbegin(); it != QRY.valores().cend(); ++it)
            q.bind(it.key(), it.value());
        QRY.limpa();
    }
    int linhas() const { return QtdLinhas(); }
};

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

int rodaSqlBruto(const TConsulta &q)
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
    TRelogio::fixaFusoDoSistema();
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

    QTemporaryDir temporaria;
    qputenv("XDG_CONFIG_HOME", (temporaria.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (temporaria.path() + QStringLiteral("/etc")).toUtf8());

    TDM dm;
    TLocal sessao;
    dm.defineRelogio(&sessao.relogio());
    TConfigConexao c;
    c.dadosIniciais = TDadosIniciais::Nenhum;
    c.database = QStringLiteral("velto_bench_protocolo");
    c.pasta = temporaria.path() + QStringLiteral("/dados");
    c.criacao = TCriacaoBanco::Permitida;
    QString erro;
    if (!dm.conecta(c, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    GeradorProtocolo::Totais pro;
    try {
        QElapsedTimer t;
        t.start();
        sqlite3 *h = TBancoEmbutido::handle(dm.banco());
        const auto tot = Gerador::gera(h, escala);
        pro = GeradorProtocolo::complementa(h, escala);
        std::printf("Dados gerados: %d usuários, %d protocolos, %d linhas de histórico, %d sprints, %d protocolos em "
                    "sprints, %d atividades de protocolo (%.1f s)\n",
                    tot.usuarios, pro.protocolos, pro.historicos, pro.sprints, pro.protocolosSprint, pro.atividades,
                    t.elapsed() / 1000.0);
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }

    sessao.idUsuario = int(pro.destaque);
    sessao.Logado = true;
    const QVariantMap solicitante{{QStringLiteral("id"), sessao.idUsuario}};
    std::printf("Solicitante: %d protocolos\n",
                sessao.Volte(QStringLiteral("Select Count(*) Qtd From proProtocolo Where idSolicitante = :id"),
                             QStringLiteral("Qtd"), solicitante)
                    .toInt());

    TfrmProtocolosConcluidosOuRejeitados pendentes;
    pendentes.show();
    const int listados = pendentes.MontaProtocolos();
    TBancada cadastro;
    cadastro.show();
    QCoreApplication::processEvents();
    std::printf("Concluídos ou rejeitados: %d; lista do cadastro: %d\n", listados, cadastro.linhas());

    TConsulta sqlPendentes, sqlLista, sqlHistorico;
    ConsultasProtocolo::MontaConcluidosOuRejeitados(sqlPendentes, sessao.idUsuario);
    cadastro.sqlLista(sqlLista);
    const int idProtocolo = sessao.Volte(QStringLiteral("Select Max(idProtocolo) Id From proProtocolo Where idSolicitante = :id"),
                                         QStringLiteral("Id"), solicitante)
                                .toInt();
    ConsultasProtocolo::MontaHistorico(sqlHistorico, idProtocolo);
    THistoricoProtocolo historico;
    historico.show();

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
        {"Concluídos ou rejeitados (login)",
         {{"janela", [&] { pendentes.MontaProtocolos(); }, {}},
          {"pintura",
           [&] {
               pendentes.MontaProtocolos();
               pendentes.lsvProtocolo->viewport()->repaint();
           },
           {}},
          {"sql", [&] { rodaSql(sqlPendentes); }, {}},
          {"bruto", [&] { rodaSqlBruto(sqlPendentes); }, {}}}},
        {"Cadastro: lista (30 mais novos)",
         {{"janela", [&] { cadastro.abreLista(); }, {}},
          {"pintura",
           [&] {
               cadastro.abreLista();
               cadastro.dbg->viewport()->repaint();
           },
           {}},
          {"sql", [&] { rodaSql(sqlLista); }, {}},
          {"bruto", [&] { rodaSqlBruto(sqlLista); }, {}}}},
        {"Histórico de um protocolo",
         {{"janela", [&] { historico.monta(idProtocolo); }, {}},
          {"pintura",
           [&] {
               historico.monta(idProtocolo);
               historico.viewport()->repaint();
           },
           {}},
          {"sql", [&] { rodaSql(sqlHistorico); }, {}},
          {"bruto", [&] { rodaSqlBruto(sqlHistorico); }, {}}}},
    };
    auto mediana = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
    };
    try {
        for (Passo &p : passos) {
            for (Modo &m : p.modos)
                m.passo();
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
        const bool passou = pintura < 50;
        ok = ok && passou;
        std::printf("%s %10.3f %13.3f %9.3f %12.3f %7.2fx%s\n", qPrintable(QString::fromUtf8(p.titulo).leftJustified(34)),
                    mediana(p.modos.at(0).ms), pintura, mediana(p.modos.at(2).ms), mediana(p.modos.at(3).ms), razao,
                    passou ? "" : "  <- fora da meta");
    }
    std::printf("Meta: cada passo pintado abaixo de 50 ms. SQL: o mesmo texto pela camada de dados (TConsulta);\n"
                "SQL bruto: pelo driver, cada valor lido; razão: janela / SQL bruto (mediana por rodada).\n");

    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - concluídos ou rejeitados"), sqlPendentes);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - lista do cadastro"), sqlLista);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - histórico"), sqlHistorico);
    ConsultasProtocolo::FiltroLista numero;
    numero.idSolicitante = sessao.idUsuario;
    numero.limitar = false;
    numero.criterio = ConsultasProtocolo::Criterio::Numero;
    numero.numero = 12345;
    TConsulta sqlNumero;
    ConsultasProtocolo::MontaLista(sqlNumero, numero, DM()->dialeto());
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - pesquisa por número"), sqlNumero);
    cadastro.close();
    pendentes.close();
    return ok ? 0 : 3;
}

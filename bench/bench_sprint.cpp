// Benchmark of the sprint register's Protocolos page at scale 1 (the planning
// data set of gerador.h completed by gerador_sprint.h: 2,000 sprints of 25
// protocols, and one sprint of 500 protocols of ten responsibles):
//   - showing the Protocolos page of the 500-protocol sprint (filters and list);
//   - a priority arrow (the swap in the database and the list rebuilt);
// each through the register window (with the list painted at once, and
// without), plus the list's SQL through the data layer (TConsulta) and
// straight through the driver, in alternating rounds. Prints the medians in
// milliseconds of CPU, then the query plans.
//
//   bench_sprint [--escala N] [--rodadas N]
#include "gerador.h"
#include "gerador_sprint.h"

#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/servicos.h"
#include "data/embedded/bancoembutido.h"
#include "sprints/cadsprint.h"
#include "sprints/consultassprint.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

namespace {

// Milliseconds of CPU of this thread: the machine is shared, and wall time
// would count the time other processes held the processor.
double msCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

class TBancada : public TfrmCadSprint {
public:
    using TfrmCadSprint::TfrmCadSprint;
    void abreSprint(int idSprint)
    {
        cmbLocalizaPor->setCurrentIndex(0);
        EdtTextoLocaliza->setText(GeradorSprint::DescricaoSprintGrande);
        btnLocalizaClick();
        PGC->setCurrentWidget(tbsDados);
        ChaveID = idSprint;
        pgcDados->setCurrentWidget(tbsProtocolos);
    }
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
    c.database = QStringLiteral("velto_bench_sprint");
    c.pasta = temporaria.path() + QStringLiteral("/dados");
    c.criacao = TCriacaoBanco::Permitida;
    c.duravel = false;
    QString erro;
    if (!dm.conecta(c, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    GeradorSprint::Totais sp;
    try {
        QElapsedTimer t;
        t.start();
        sqlite3 *h = TBancoEmbutido::handle(dm.banco());
        const auto tot = Gerador::gera(h, escala);
        sp = GeradorSprint::complementa(h, escala);
        std::printf("Dados gerados: %d usuários, %d protocolos, %d sprints, %d protocolos em sprints, %d atividades "
                    "(%.1f s)\n",
                    tot.usuarios, sp.protocolos, sp.sprints, sp.protocolosSprint, sp.atividades, t.elapsed() / 1000.0);
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }

    sessao.idUsuario = sessao.Volte(QStringLiteral("Select Min(idPessoa) Id From segUsuario"), QStringLiteral("Id")).toInt();
    sessao.Logado = true;
    sessao.Permissoes = QStringList{QStringLiteral("105012101"), QStringLiteral("105012102"), QStringLiteral("105012104"),
                                    QStringLiteral("105012105"), QStringLiteral("105012106")};

    TBancada janela;
    janela.resize(1400, 900);
    janela.show();
    QCoreApplication::processEvents();
    janela.abreSprint(int(sp.sprintGrande));
    QCoreApplication::processEvents();
    const int linhas = janela.lsvProtocolos->topLevelItemCount();
    std::printf("Sprint %lld: %d protocolos na lista\n", sp.sprintGrande, linhas);
    // The arrow works on the 25th protocol of the first responsible listed.
    const int linhaSeta = 24;
    auto selecionaSeta = [&] {
        QTreeWidgetItem *item = janela.lsvProtocolos->topLevelItem(linhaSeta);
        janela.lsvProtocolos->setCurrentItem(item);
        item->setSelected(true);
    };
    selecionaSeta();
    const int idSeta = TfrmCadSprint::Registro(janela.lsvProtocolos->currentItem())->idProtocoloSprint;

    TConsulta sqlLista;
    ConsultasSprint::MontaProtocolos(sqlLista, int(sp.sprintGrande), 0, 0, DM()->dialeto());

    struct Modo {
        const char *nome;
        std::function<void()> passo;
        QVector<double> ms;
    };
    struct Passo {
        const char *titulo;
        double meta;
        QVector<Modo> modos; // window painted, window, data layer, driver
    };
    bool subir = true;
    auto seta = [&](bool pintar) {
        janela.MovePrioridade(subir);
        subir = !subir;
        if (pintar)
            janela.lsvProtocolos->viewport()->repaint();
    };
    QVector<Passo> passos{
        {"Página Protocolos (500 protocolos)", 50,
         {{"pintura",
           [&] {
               janela.MostraProtocolos();
               janela.lsvProtocolos->viewport()->repaint();
           },
           {}},
          {"janela", [&] { janela.MostraProtocolos(); }, {}},
          {"sql", [&] { rodaSql(sqlLista); }, {}},
          {"bruto", [&] { rodaSqlBruto(sqlLista); }, {}}}},
        {"Seta de prioridade (troca + lista)", 20,
         {{"pintura", [&] { seta(true); }, {}},
          {"janela", [&] { seta(false); }, {}},
          {"sql", [&] { rodaSql(sqlLista); }, {}},
          {"bruto", [&] { rodaSqlBruto(sqlLista); }, {}}}},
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
                    const double inicio = msCpu();
                    m.passo();
                    m.ms << msCpu() - inicio;
                }
            janela.MontaProtocolos();
            selecionaSeta();
        }
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }

    std::printf("\nMedianas de %d rodadas (ms de CPU)\n", rodadas);
    std::printf("%-38s %10s %10s %9s %12s %6s\n", "Passo", "+pintura", "Janela", "SQL", "SQL bruto", "Meta");
    bool ok = true;
    for (const Passo &p : passos) {
        const double pintura = mediana(p.modos.at(0).ms);
        const bool passou = pintura < p.meta;
        ok = ok && passou;
        std::printf("%s %10.3f %10.3f %9.3f %12.3f %6.0f%s\n", qPrintable(QString::fromUtf8(p.titulo).leftJustified(38)),
                    pintura, mediana(p.modos.at(1).ms), mediana(p.modos.at(2).ms), mediana(p.modos.at(3).ms), p.meta,
                    passou ? "" : "  <- fora da meta");
    }

    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - protocolos do sprint"), sqlLista);
    TConsulta vizinho;
    vizinho.add(QStringLiteral("Select TOP 1 idProtocoloSprint From proProtocoloSprint"))
        .add(QStringLiteral("Where idSprint = :idSprint and idUsuarioResponsavel = :resp"))
        .add(QStringLiteral("  and (nrPrioridade < :p or (nrPrioridade = :p and idProtocoloSprint < :id))"))
        .add(QStringLiteral("Order by nrPrioridade DESC, idProtocoloSprint DESC"))
        .bind(QStringLiteral("idSprint"), int(sp.sprintGrande))
        .bind(QStringLiteral("resp"), 2)
        .bind(QStringLiteral("p"), 25)
        .bind(QStringLiteral("id"), idSeta);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - vizinho da seta (ServicosSprint::MovePrioridade)"), vizinho);
    TConsulta resp;
    ConsultasSprint::MontaResponsaveis(resp, 1);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - filtro de responsáveis"), resp);
    janela.close();
    return ok ? 0 : 3;
}

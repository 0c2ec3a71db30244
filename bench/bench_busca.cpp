// A search of the activity register that matches nearly every activity
// ("a" in the name), on the generated data set of a scale (scale 1: 200,000
// activities; scale 10: 2,000,000; see bench_planejamento, whose cached data
// set it shares):
//   - the first rows painted after "Localiza" (the list goes on reading);
//   - the whole list read, as the window reads it from the event loop;
//   - the same statement read straight through the driver (first row, every
//     row with every value), for the ratio;
//   - the resident memory before, at its peak while reading, and after the
//     window closed.
//
//   bench_busca [--escala N] [--dados DIR] [--texto T] [--so-primeiras]
// --so-primeiras measures only the first paint (and stops the reading), for
// counting its instructions under callgrind:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TBancada::pesquisa*' \
//       bench_busca --escala 10 --so-primeiras
#include "bancada.h"
#include "gerador.h"

#include "activities/cadatividade.h"
#include "activities/consultasatividade.h"
#include "app/aplicacao.h"
#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "ui/gradedados.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <cstdio>

namespace {

// A field of /proc/self/status in MiB.
double memoriaMiB(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(int(qstrlen(campo))).trimmed().split(' ').value(0).toLongLong() / 1024.0;
    return -1;
}

// The peak resident size starts again from the present one.
void zeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

class TBancada : public TfrmCadAtividade {
public:
    using TfrmCadAtividade::TfrmCadAtividade;
    using TfrmCadAtividade::dbg;
    void pesquisa(const QString &texto)
    {
        EdtTextoLocaliza->setText(texto);
        btnLocalizaClick();
    }
};

} // namespace

int main(int argc, char **argv)
{
    Bancada::TAmbiente ambiente(argc, argv);
    TDM &dm = ambiente.dm();
    TLocal &sessao = ambiente.sessao();
    QString dados = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../dados"));
    QString texto = QStringLiteral("a");
    double escala = 1;
    bool soPrimeiras = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--dados" && i + 1 < argc)
            dados = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--escala" && i + 1 < argc)
            escala = QString::fromLocal8Bit(argv[++i]).toDouble();
        else if (a == u"--texto" && i + 1 < argc)
            texto = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--so-primeiras")
            soPrimeiras = true;
    }
    try {
        bool gerou = false;
        QElapsedTimer t;
        t.start();
        const Gerador::Totais tot = Gerador::abreEmCache(dm, dados, escala, &gerou);
        if (gerou)
            std::printf("Gerados em %.1f s\n", t.elapsed() / 1000.0);
        std::printf("Escala %g: %d atividades\n", escala, tot.atividades);
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    sessao.idUsuario = sessao.Volte(QStringLiteral("Select Min(idPessoa) Id From segUsuario"), QStringLiteral("Id")).toInt();
    sessao.Logado = true;

    // Straight through the driver: the statement the window runs.
    double driverPrimeira = 0, driverTudo = 0;
    qint64 linhasDriver = 0;
    if (!soPrimeiras) {
        TBancada janela;
        janela.resize(1000, 700);
        janela.show();
        QApplication::processEvents();
        janela.pesquisa(texto); // builds QRY for the search (read by the window too: warms the cache)
        while (janela.dbg->lendo())
            janela.dbg->concluiLeitura();
        TConsulta q;
        ConsultasAtividade::FiltroLista f;
        f.limitar = false;
        f.criterio = 0;
        f.texto = TDialeto::contem(texto);
        ConsultasAtividade::Lista(q, f);
        QElapsedTimer t;
        t.start();
        q.abre();
        QSqlQuery &c = q.qt();
        const int n = c.record().count();
        bool primeira = true;
        while (c.next()) {
            for (int i = 0; i < n; ++i)
                (void)c.value(i);
            if (primeira) {
                driverPrimeira = t.nsecsElapsed() / 1e6;
                primeira = false;
            }
            ++linhasDriver;
        }
        driverTudo = t.nsecsElapsed() / 1e6;
    }

    const double antes = memoriaMiB("VmRSS:");
    zeraPico();
    auto *janela = new TBancada;
    janela->resize(1000, 700);
    janela->show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    janela->pesquisa(texto);
    janela->dbg->viewport()->repaint();
    const double primeiras = t.nsecsElapsed() / 1e6;
    const int linhasPrimeiras = janela->dbg->linhas();
    if (soPrimeiras) {
        std::printf("primeiras linhas pintadas: %.1f ms (%d linhas lidas então)\n", primeiras, linhasPrimeiras);
        janela->dbg->cancelaLeitura();
        delete janela;
        return 0;
    }
    double maiorEspera = 0;
    while (janela->dbg->lendo()) {
        QElapsedTimer e;
        e.start();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        maiorEspera = qMax(maiorEspera, e.nsecsElapsed() / 1e6);
    }
    janela->dbg->viewport()->repaint();
    const double tudo = t.nsecsElapsed() / 1e6;
    const int linhas = janela->dbg->linhas();
    const double bytesLinhas = janela->dbg->modelo()->bytes() / 1048576.0;
    const double pico = memoriaMiB("VmHWM:");
    const double durante = memoriaMiB("VmRSS:");
    delete janela;
    QApplication::processEvents();
    const double depois = memoriaMiB("VmRSS:");

    std::printf("Busca \"%s\" por nome: %d linhas (driver: %lld)\n", qPrintable(texto), linhas, linhasDriver);
    std::printf("  primeiras linhas pintadas: %.1f ms (%d linhas lidas então)\n", primeiras, linhasPrimeiras);
    std::printf("  lista inteira lida pela janela: %.0f ms; maior espera do laço de eventos: %.1f ms\n", tudo, maiorEspera);
    std::printf("  driver: primeira linha %.1f ms, todas %.0f ms; janela ÷ driver (todas): %.2f\n", driverPrimeira,
                driverTudo, driverTudo > 0 ? tudo / driverTudo : 0);
    std::printf("  linhas guardadas: %.1f MiB (%.0f bytes/linha)\n", bytesLinhas, linhas ? bytesLinhas * 1048576.0 / linhas : 0);
    std::printf("  memória residente: antes %.0f MiB, pico %.0f MiB (+%.0f), ao fim da leitura %.0f MiB, "
                "janela fechada %.0f MiB\n",
                antes, pico, pico - antes, durante, depois);
    return 0;
}

// Builds an embedded database filled with a planning data set for the
// benchmarks:
//   gerador_planejamento [--escala N] [--pasta DIR] [--banco NOME] [--plano-grande N]
// The database file is DIR/NOME.sqlite (default ./bench-dados/velto_bench.sqlite);
// an existing one is replaced. --plano-grande N adds one more plan holding N
// activities (the spreadsheet export's benchmark case).
#include "gerador.h"

#include "data/dm.h"
#include "data/embedded/bancoembutido.h"
#include "data/servicos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    TRelogio::fixaFusoDoSistema();
    QCoreApplication app(argc, argv);
    double escala = 1;
    QString pasta = QStringLiteral("bench-dados"), banco = QStringLiteral("velto_bench");
    int planoGrande = 0;
    const QStringList args = app.arguments();
    // Each option takes the next argument as its value, and a repeated option keeps its last
    // value. An option at the end, an empty value or any unknown word prints the usage and exits
    // with 2.
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        const QString valor = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == u"--escala" && !valor.isEmpty()) {
            escala = valor.toDouble();
            ++i;
        } else if (a == u"--pasta" && !valor.isEmpty()) {
            pasta = valor;
            ++i;
        } else if (a == u"--plano-grande" && !valor.isEmpty()) {
            // Text that toInt cannot read gives 0, which adds no large plan.
            planoGrande = valor.toInt();
            ++i;
        } else if (a == u"--banco" && !valor.isEmpty()) {
            banco = valor;
            ++i;
        } else {
            std::fprintf(stderr, "uso: gerador_planejamento [--escala N] [--pasta DIR] [--banco NOME] [--plano-grande N]\n");
            return 2;
        }
    }
    if (escala <= 0) {
        std::fprintf(stderr, "escala inválida\n");
        return 2;
    }
    QDir().mkpath(pasta);
    // Both files are removed so that conecta creates a fresh database and no rows survive from an
    // earlier run.
    QFile::remove(QDir(pasta).filePath(banco + QStringLiteral(".sqlite")));
    QFile::remove(QDir(pasta).filePath(QStringLiteral("dbFolha.sqlite")));

    TRelogio relogio;
    TDM dm;
    dm.defineRelogio(&relogio);
    TConfigConexao c;
    c.pasta = pasta;
    c.database = banco;
    c.dadosIniciais = TDadosIniciais::Nenhum;
    c.criacao = TCriacaoBanco::Permitida;
    QString erro;
    // On failure the error text is printed and the program exits with 1.
    if (!dm.conecta(c, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    try {
        // Generation works on the raw SQLite handle behind the connection rather than through TDM.
        const Gerador::Totais tot = Gerador::gera(TBancoEmbutido::handle(dm.banco()), escala);
        // A nonzero return counts the percentages that differ from the view. It becomes an
        // ErroBanco, and the catch below turns that into exit code 1.
        const int diferentes = Gerador::conferePercentuais(TBancoEmbutido::handle(dm.banco()), 2000);
        if (diferentes != 0)
            throw ErroBanco(QStringLiteral("%1 percentuais diferem de vwPercentualObjetivoPlano.").arg(diferentes));
        if (planoGrande > 0) {
            sqlite3 *h = TBancoEmbutido::handle(dm.banco());
            // The large plan gets its own transaction after the check, so it is not part of the
            // percentage comparison.
            Gerador::exec(h, "BEGIN");
            const qint64 id = Gerador::poePlanoGrande(h, planoGrande);
            Gerador::exec(h, "COMMIT");
            std::printf("Plano %lld com %d atividades\n", id, planoGrande);
        }
        // The elapsed time covers generation, the check and the large plan, shown in seconds with
        // one decimal.
        std::printf("%s: %d usuários, %d departamentos, %d planos, %d objetivos, %d atividades, %d pontos em %.1f s\n",
                    qPrintable(QDir(pasta).absoluteFilePath(banco + QStringLiteral(".sqlite"))), tot.usuarios,
                    tot.departamentos, tot.planos, tot.objetivos, tot.atividades, tot.pontos, t.elapsed() / 1000.0);
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    return 0;
}

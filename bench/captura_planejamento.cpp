// Pictures of the planning register on the demo database, for looking at the
// screen without starting the whole program:
//   captura_planejamento [pasta]   (default /tmp)
// writes planejamento_lista.png, planejamento.png (the data page of the
// demo's strategic plan, with its status chart), planejamento_pontos.png and
// planejamento_inclusao.png (a new plan being typed).
#include "app/local.h"
#include "data/dm.h"
#include "planning/cadplanejamento.h"
#include "ui/gradedados.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QTemporaryDir temporaria;
    qputenv("XDG_CONFIG_HOME", (temporaria.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (temporaria.path() + QStringLiteral("/etc")).toUtf8());

    TDM dm;
    TLocal sessao;
    dm.defineRelogio(&sessao.relogio());
    TConfigConexao c;
    c.pasta = temporaria.path() + QStringLiteral("/dados");
    c.dadosIniciais = TDadosIniciais::Demo;
    QString erro;
    if (!dm.conecta(c, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    sessao.idUsuario = sessao.Volte(QStringLiteral("Select idPessoa From segUsuario Where nmLogin = 'admin'"),
                                    QStringLiteral("idPessoa")).toInt();
    sessao.Nome = QStringLiteral("Administrador");
    sessao.Logado = true;
    sessao.SelecionaOperacoes();

    TfrmCadPlanejamento janela;
    janela.show();
    QCoreApplication::processEvents();
    janela.grab().save(QDir(destino).filePath(QStringLiteral("planejamento_lista.png")));
    for (int i = 0; i < janela.dbg->linhas(); ++i)
        if (janela.dbg->modelo()->valor(i, QStringLiteral("nmPlanejamento")).toString()
            == QStringLiteral("Planejamento Estratégico 2025"))
            janela.dbg->selecionaLinha(i);
    janela.PGC->setCurrentWidget(janela.tbsDados);
    QCoreApplication::processEvents();
    janela.grab().save(QDir(destino).filePath(QStringLiteral("planejamento.png")));
    janela.pgcDados->setCurrentWidget(janela.tbsPontos);
    QCoreApplication::processEvents();
    janela.grab().save(QDir(destino).filePath(QStringLiteral("planejamento_pontos.png")));
    janela.tbtInclui->trigger();
    QCoreApplication::processEvents();
    janela.grab().save(QDir(destino).filePath(QStringLiteral("planejamento_inclusao.png")));
    std::printf("%s\n", qPrintable(QDir(destino).filePath(QStringLiteral("planejamento.png"))));
    return 0;
}

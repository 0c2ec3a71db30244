// Pictures of the planning register on the demo database, for looking at the
// screen without starting the whole program:
//   captura_planejamento [pasta]   (default /tmp)
// writes planejamento_lista.png, planejamento.png (the data page of the
// demo's strategic plan, with its status chart), one picture of each detail
// page (planejamento_pontos.png, _objetivos, _atividades, _usuarios), the
// point editor and the duplication dialog (ponto_editor.png,
// ponto_duplicar.png) and planejamento_inclusao.png (a new plan being typed).
#include "app/aplicacao.h"
#include "app/local.h"
#include "data/dm.h"
#include "planning/cadplanejamento.h"
#include "planning/duplicarponto.h"
#include "planning/editapontoplanejamento.h"
#include "ui/gradedados.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConfiguraIdioma();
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
    // The administrator holds every code; with the department-head rule
    // (103027003) the objectives page would list only his departments' objectives.
    sessao.Permissoes.removeAll(QStringLiteral("103027003"));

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
    const struct {
        QWidget *pagina;
        const char *arquivo;
    } paginas[] = {{janela.tbsPontos, "planejamento_pontos.png"},
                   {janela.tbsObjetivos, "planejamento_objetivos.png"},
                   {janela.tbsAtividades, "planejamento_atividades.png"},
                   {janela.tbsUsuariosPlanejamento, "planejamento_usuarios.png"}};
    for (const auto &p : paginas) {
        janela.pgcDados->setCurrentWidget(p.pagina);
        QCoreApplication::processEvents();
        janela.grab().save(QDir(destino).filePath(QString::fromLatin1(p.arquivo)));
    }
    {
        TfrmEditaPontoPlanejamento ponto;
        ponto.idPontoPlanejamento = sessao.Volte(QStringLiteral("Select Min(idPontoPlanejamento) Id From vltPontoPlanejamento"),
                                                 QStringLiteral("Id")).toInt();
        ponto.show();
        QCoreApplication::processEvents();
        ponto.grab().save(QDir(destino).filePath(QStringLiteral("ponto_editor.png")));
        TfrmDuplicarPonto duplicar;
        duplicar.show();
        QCoreApplication::processEvents();
        duplicar.grab().save(QDir(destino).filePath(QStringLiteral("ponto_duplicar.png")));
    }
    janela.pgcDados->setCurrentWidget(janela.tbsPontos);
    janela.tbtInclui->trigger();
    QCoreApplication::processEvents();
    janela.grab().save(QDir(destino).filePath(QStringLiteral("planejamento_inclusao.png")));
    std::printf("%s\n", qPrintable(QDir(destino).filePath(QStringLiteral("planejamento.png"))));
    return 0;
}

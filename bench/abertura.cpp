// Start-up of the program, for timing it as a whole process from outside
// (e.g. /usr/bin/time -v) and for its resident memory:
//
//   abertura login [--config DIR]
//     starts as the program does (main()) and ends as soon as the login
//     window is shown. DIR holds Config.ini and the embedded database
//     (default: the folder "abertura" beside the bench folder of the build);
//     the first run creates the demo database there, later runs open it.
//
//   abertura planejamento [--escala N] [--dados DIR]
//     starts the main window on the generated data set of scale N (see
//     bench_planejamento; generated first when missing), with a user allowed
//     to see every plan logged in without the login window, opens the
//     planning register from the main window and ends once its list is shown.
//
// Both print the resident memory (now and at its peak) before ending.
#include "gerador.h"

#include "app/aplicacao.h"
#include "app/ganchos.h"
#include "app/local.h"
#include "app/principal.h"
#include "data/dm.h"
#include "data/servicos.h"
#include "ui/fabrica.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// VmRSS and VmHWM of this process, in MiB.
QString memoria()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("memória desconhecida");
    QString atual, pico;
    for (const QByteArray &l : f.readAll().split('\n')) {
        auto mib = [&l]() { return QString::number(l.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024.0, 'f', 1); };
        if (l.startsWith("VmRSS:"))
            atual = mib();
        else if (l.startsWith("VmHWM:"))
            pico = mib();
    }
    return QStringLiteral("memória residente %1 MiB (pico %2 MiB)").arg(atual, pico);
}

[[noreturn]] void termina(const char *onde)
{
    std::printf("%s: %s\n", onde, qPrintable(memoria()));
    std::fflush(stdout);
    std::_Exit(0);
}

// Ends the process when a window of class `classe` is first shown.
class TAoMostrar : public QObject {
public:
    TAoMostrar(const char *classe, const char *onde) : m_classe(classe), m_onde(onde) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && o->inherits(m_classe))
            QTimer::singleShot(0, [onde = m_onde] { termina(onde); }); // after it is painted
        return false;
    }

private:
    const char *m_classe, *m_onde;
};

} // namespace

int main(int argc, char *argv[])
{
    TRelogio::fixaFusoDoSistema();
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (modo != u"login" && modo != u"planejamento") {
        std::fprintf(stderr, "uso: abertura login [--config DIR] | planejamento [--escala N] [--dados DIR]\n");
        return 2;
    }
    const QString aqui = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    QString config = QDir(aqui).filePath(QStringLiteral("../abertura")), dados = QDir(aqui).filePath(QStringLiteral("../dados"));
    double escala = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        const QString a = QString::fromLocal8Bit(argv[i]), v = QString::fromLocal8Bit(argv[i + 1]);
        if (a == u"--config")
            config = v;
        else if (a == u"--dados")
            dados = v;
        else if (a == u"--escala")
            escala = v.toDouble();
    }
    QDir().mkpath(config);
    qputenv("XDG_CONFIG_HOME", QDir(config).absolutePath().toUtf8());
    qputenv("XDG_CONFIG_DIRS", QDir(config).absoluteFilePath(QStringLiteral("etc")).toUtf8());

    // From here on as main() does.
    int argcApp = 1;
    TAplicacao app(argcApp, argv);
    QApplication::setApplicationName(QStringLiteral("Velto"));
    QApplication::setOrganizationName(QStringLiteral("Zeduvuzovov"));
    ConfiguraIdioma();
    RegistraModulos();
    TDM dm;

    if (modo == u"login") {
        TAoMostrar aoMostrar("TfrmLogin", "janela de login");
        app.installEventFilter(&aoMostrar);
        // The demo database: a first start without it would ask for the
        // administrator's password before the login window.
        TfrmPrincipal principal({QCoreApplication::applicationFilePath(), QStringLiteral("--demo")});
        std::fprintf(stderr, "a janela de login não apareceu\n");
        return 1;
    }

    // The planning register on the generated data set.
    try {
        Gerador::abreEmCache(dm, dados, escala);
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    // The login, without its window: the first user, allowed to see and
    // change every plan. Nothing else is shown after it.
    Ganchos().login = [](const TParametrosLogin &) {
        TGeral &s = Sessao();
        s.idUsuario = s.Volte(QStringLiteral("Select Min(idPessoa) Id From segUsuario"), QStringLiteral("Id")).toInt();
        s.Logado = true;
        s.Permissoes = QStringList{QStringLiteral("103027001"), QStringLiteral("103027002"), QStringLiteral("103027005"),
                                   QStringLiteral("103027006"), QStringLiteral("103027008")};
        return true;
    };
    Ganchos().novidades = nullptr;
    Ganchos().mensagens = nullptr;
    Ganchos().primeiraExecucao = nullptr;
    TfrmPrincipal principal;
    if (SessaoAtual() && SessaoAtual()->Encerrando)
        return SessaoAtual()->CodigoSaida;
    principal.show();
    TAoMostrar aoMostrar("TfrmCadPlanejamento", "cadastro de planejamento aberto");
    app.installEventFilter(&aoMostrar);
    QTimer::singleShot(0, [] {
        if (!RegistroJanelas::abre(QStringLiteral("TfrmCadPlanejamento")))
            termina("cadastro de planejamento não registrado");
    });
    return app.exec();
}

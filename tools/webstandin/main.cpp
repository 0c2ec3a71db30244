// Stand-in of the group's web server, for tests and demo runs.
//   webstandin [--port N] [--root FOLDER] [--host ADDRESS]
// Prints "PORT <n>" on stdout once it listens (port 0 picks a free one).
#include "servidor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("webstandin"));

    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Stand-in of the group's web server."));
    cl.addHelpOption();
    const QCommandLineOption porta(QStringLiteral("port"), QStringLiteral("TCP port (0: any free one)."),
                                   QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption raiz(QStringLiteral("root"), QStringLiteral("Folder served as the site's root."),
                                  QStringLiteral("folder"), QDir::currentPath());
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    cl.addOptions({porta, raiz, host});
    cl.process(app);

    bool ok = false;
    const uint n = cl.value(porta).toUInt(&ok);
    if (!ok || n > 65535) {
        std::fprintf(stderr, "webstandin: invalid port\n");
        return 2;
    }
    const QString pasta = cl.value(raiz);
    if (!QDir().mkpath(pasta)) {
        std::fprintf(stderr, "webstandin: cannot create the root folder\n");
        return 2;
    }
    TServidorSubstituto servidor(pasta);
    if (!servidor.escuta(cl.value(host), quint16(n)))
        return 1;
    std::printf("PORT %u\n", unsigned(servidor.porta()));
    std::fflush(stdout);
    return app.exec();
}

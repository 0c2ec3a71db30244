// Stand-in of the group's web server, for tests and demo runs.
//   webstandin [--port N] [--root FOLDER] [--host ADDRESS] [--exit-on-stdin-eof]
// Prints "PORT <n>" on stdout once it listens (port 0 picks a free one).
// With --exit-on-stdin-eof it ends when its standard input closes, so that a
// test that dies without stopping it does not leave it running.
#include "servidor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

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
    const QCommandLineOption vigia(QStringLiteral("exit-on-stdin-eof"),
                                   QStringLiteral("End when the standard input is closed."));
    cl.addOptions({porta, raiz, host, vigia});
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
    if (cl.isSet(vigia)) {
        auto *entrada = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(entrada, &QSocketNotifier::activated, &app, [entrada]() {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                entrada->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }
    return app.exec();
}

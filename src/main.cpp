#include "app/ganchos.h"
#include "app/principal.h"
#include "data/dm.h"
#include "data/geral.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velto"));
    QApplication::setOrganizationName(QStringLiteral("Zeduvuzovov"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    RegistraModulos();
    TDM dm;
    TfrmPrincipal principal; // creates the session, reads the command line, runs the login
    if (SessaoAtual() && SessaoAtual()->Encerrando)
        return SessaoAtual()->CodigoSaida;
    principal.show();
    return app.exec();
}

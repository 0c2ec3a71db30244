#include "app/aplicacao.h"
#include "app/ganchos.h"
#include "app/principal.h"
#include "data/dm.h"
#include "data/fusohorario.h"
#include "data/geral.h"

#include <QLocale>

int main(int argc, char *argv[])
{
    FixaFusoHorarioDoSistema();
    TAplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velto"));
    QApplication::setOrganizationName(QStringLiteral("Zeduvuzovov"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    RegistraModulos();
    TDM dm;
    // Creates the session, reads the command line, connects and runs the login.
    TfrmPrincipal principal;
    if (SessaoAtual() && SessaoAtual()->Encerrando)
        return SessaoAtual()->CodigoSaida;
    principal.show();
    return app.exec();
}

#include "app/aplicacao.h"
#include "app/ganchos.h"
#include "app/principal.h"
#include "data/dm.h"
#include "data/geral.h"
#include "data/servicos.h"

int main(int argc, char *argv[])
{
    TRelogio::fixaFusoDoSistema();
    TAplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velto"));
    QApplication::setOrganizationName(QStringLiteral("Zeduvuzovov"));
    ConfiguraIdioma();

    RegistraModulos();
    TDM dm;
    // Creates the session, reads the command line, connects and runs the login.
    TfrmPrincipal principal;
    if (SessaoAtual() && SessaoAtual()->Encerrando)
        return SessaoAtual()->CodigoSaida;
    principal.show();
    const int codigo = app.exec();
    // An end through encerrarPrograma keeps its code even when closing the
    // last window also asked the loop to quit.
    return SessaoAtual() && SessaoAtual()->Encerrando ? SessaoAtual()->CodigoSaida : codigo;
}

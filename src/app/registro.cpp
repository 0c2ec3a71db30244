#include "app/alterasenha.h"
#include "app/ganchos.h"
#include "app/local.h"
#include "app/login.h"
#include "ui/fabrica.h"

#include <QApplication>

// Each feature adds its line here when it lands.
void RegistraModulos()
{
    Ganchos().login = [](const TParametrosLogin &p) { return TfrmLogin::Executa(p); };
    Ganchos().alteraSenha = [] { TfrmAlteraSenha::AlteracaoVoluntaria(QApplication::activeWindow()); };
    Ganchos().alteraSenhaObrigatoria = [](QString &novaSenha) { return Local().AlteraSenha(novaSenha); };
}

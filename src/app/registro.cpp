#include "activities/statusatividade.h"
#include "app/alterasenha.h"
#include "app/boasvindas.h"
#include "app/ganchos.h"
#include "app/local.h"
#include "app/login.h"
#include "app/mensagens.h"
#include "app/sobre.h"
#include "app/versoes.h"
#include "planning/cadobjetivo.h"
#include "planning/cadplanejamento.h"
#include "sprints/cadsprint.h"
#include "ui/fabrica.h"

#include <QApplication>

// Each feature adds its line here when it lands.
void RegistraModulos()
{
    Ganchos().senhaInicial = [] { return Local().DefineSenhasIniciais(); };
    Ganchos().login = [](const TParametrosLogin &p) { return TfrmLogin::Executa(p); };
    Ganchos().alteraSenha = [] { TfrmAlteraSenha::AlteracaoVoluntaria(QApplication::activeWindow()); };
    Ganchos().alteraSenhaObrigatoria = [](QString &novaSenha) { return Local().AlteraSenha(novaSenha); };
    Ganchos().verificaAtualizacao = [] { return Versoes::VerificaAtualizacao(); };
    Ganchos().instalaVersao = [](int indice) { Versoes::InstalaVersao(indice); };
    Ganchos().sobre = [] { TfrmSobre::Mostra(); };
    Ganchos().novidades = [] { TfrmBoasVindas::Mostra(); };
    Ganchos().mensagens = [] { MostraMensagens(); };
    RegistroJanelas::registra(QStringLiteral("TfrmCadStatusAtividade"), [] { CriaForm<TfrmCadStatusAtividade>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadPlanejamento"), [] { CriaForm<TfrmCadPlanejamento>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadObjetivo"), [] { CriaForm<TfrmCadObjetivo>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadSprint"), [] { CriaForm<TfrmCadSprint>(false); });
}

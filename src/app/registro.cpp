#include "activities/cadatividade.h"
#include "activities/editaatividade.h"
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
    RegistroJanelas::registra(QStringLiteral("TfrmCadAtividade"), [] { CriaForm<TfrmCadAtividade>(false); });
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmEditaAtividade"), &TfrmEditaAtividade::Abre);
    // Pickers of planning registers for the activity windows ("esquerda"/"topo" in, "Coringa" out).
    RegistroJanelas::registraDialogo(QStringLiteral("EscolheObjetivo"), [](QWidget *, const QVariantMap &e, QVariantMap &s) {
        QPointer<TfrmCadObjetivo> seletor;
        const int r = CriaFormSP<TfrmCadObjetivo>(seletor, true, false, e.value(QStringLiteral("esquerda")).toInt(),
                                                  e.value(QStringLiteral("topo")).toInt());
        s.insert(QStringLiteral("Coringa"), Sessao().Coringa);
        return r == QDialog::Accepted ? 1 : 2;
    });
    RegistroJanelas::registraDialogo(QStringLiteral("EscolhePlanejamento"), [](QWidget *, const QVariantMap &e, QVariantMap &s) {
        QPointer<TfrmCadPlanejamento> seletor;
        const int r = CriaFormSP<TfrmCadPlanejamento>(seletor, true, false, e.value(QStringLiteral("esquerda")).toInt(),
                                                      e.value(QStringLiteral("topo")).toInt());
        s.insert(QStringLiteral("Coringa"), Sessao().Coringa);
        return r == QDialog::Accepted ? 1 : 2;
    });
}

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
#include "sprints/importardosprintanterior.h"
#include "sprints/incluirprotocolonosprint.h"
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
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmIncluirProtocoloNoSprint"),
                                     [](QWidget *sobre, const QVariantMap &, QVariantMap &saida) {
                                         const auto e = TfrmIncluirProtocoloNoSprint::Escolhe(sobre);
                                         if (!e)
                                             return 2;
                                         QVariantList ids;
                                         for (int id : e->idsProtocolo)
                                             ids << id;
                                         saida[QStringLiteral("idsProtocolo")] = ids;
                                         saida[QStringLiteral("idUsuarioResponsavel")] = e->idUsuarioResponsavel;
                                         saida[QStringLiteral("idDepartamento")] = e->idDepartamento;
                                         return 1;
                                     });
    RegistroJanelas::registraDialogo(
        QStringLiteral("TfrmImportarDoSprintAnterior"), [](QWidget *sobre, const QVariantMap &entrada, QVariantMap &saida) {
            const auto e = TfrmImportarDoSprintAnterior::Escolhe(sobre, entrada.value(QStringLiteral("idSprintAtual")).toInt(),
                                                                 entrada.value(QStringLiteral("idUnidadeFilial")).toInt());
            if (!e)
                return 2;
            QVariantList ids;
            for (int id : *e)
                ids << id;
            saida[QStringLiteral("idsProtocoloSprint")] = ids;
            return 1;
        });
}

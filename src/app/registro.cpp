/*
 * Connects the features to the shared frame by filling the `Ganchos()` hooks with lambdas and
 * registering windows by name in `RegistroJanelas`. Nothing opens while this runs; each lambda
 * runs later, when its hook is called or its name is asked for. Plain windows are registered with
 * a creator that takes no arguments. Dialogs are registered with a function that receives the
 * parent widget, an input map and an output map. Such a function returns 1 when the user accepted
 * and 2 when there is nothing to use.
 */
#include "activities/cadbrainstorm.h"
#include "activities/cadcomandoindicador.h"
#include "activities/cadindicador.h"
#include "activities/cadpontobrainstorm.h"
#include "activities/cadpontoswot.h"
#include "activities/cadswot.h"
#include "activities/cadatividade.h"
#include "activities/editaatividade.h"
#include "activities/statusatividade.h"
#include "admin/primeirospassos.h"
#include "admin/registro_admin.h"
#include "app/alterasenha.h"
#include "app/boasvindas.h"
#include "app/expediente.h"
#include "app/ganchos.h"
#include "app/local.h"
#include "app/login.h"
#include "app/mensagens.h"
#include "app/sobre.h"
#include "app/versoes.h"
#include "planning/cadobjetivo.h"
#include "planning/cadplanejamento.h"
#include "reminders/registro_lembretes.h"
#include "reminders/tarefaspessoais.h"
#include "sprints/cadprotocolo.h"
#include "sprints/protocolosconcluidos.h"
#include "planning/editaobjetivo.h"
#include "planning/editapontoplanejamento.h"
#include "sprints/cadsprint.h"
#include "sprints/importardosprintanterior.h"
#include "sprints/incluirprotocolonosprint.h"
#include "ui/fabrica.h"

#include <QApplication>

// Each feature adds its line here when it lands.
void RegistraModulos()
{
    // `Local()` is looked up only when the hook runs, so the call reaches whatever session object
    // exists at that moment, not the one present at registration.
    Ganchos().senhaInicial = [] { return Local().DefineSenhasIniciais(); };
    Ganchos().login = [](const TParametrosLogin &p) { return TfrmLogin::Executa(p); };
    // `QApplication::activeWindow()` is read when the user asks for the change, so the dialog sits
    // over whichever window is in front then. It is null when no application window has focus.
    Ganchos().alteraSenha = [] { TfrmAlteraSenha::AlteracaoVoluntaria(QApplication::activeWindow()); };
    // The obligatory change returns its result, and the new password comes back through the
    // `novaSenha` reference.
    Ganchos().alteraSenhaObrigatoria = [](QString &novaSenha) { return Local().AlteraSenha(novaSenha); };
    Ganchos().verificaAtualizacao = [] { return Versoes::VerificaAtualizacao(); };
    Ganchos().instalaVersao = [](int indice) { Versoes::InstalaVersao(indice); };
    Ganchos().sobre = [] { TfrmSobre::Mostra(); };
    Ganchos().novidades = [] { TfrmBoasVindas::Mostra(); };
    Ganchos().mensagens = [] { MostraMensagens(); };
    // Each name is bound to a creator that builds the form with `CriaForm<T>(false)`. The name
    // string is the key the frame uses to find it.
    RegistroJanelas::registra(QStringLiteral("TfrmCadStatusAtividade"), [] { CriaForm<TfrmCadStatusAtividade>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadPlanejamento"), [] { CriaForm<TfrmCadPlanejamento>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadObjetivo"), [] { CriaForm<TfrmCadObjetivo>(false); });
    Ganchos().primeiraExecucao = [] { Expediente::PrimeiraExecucao(); };
    Ganchos().relogio = [] { Expediente::Relogio(); };
    Ganchos().procedimentosEmpresa = [] { TfrmVisualizaProcedimentosEmpresa::Mostra(); };
    RegistraLembretes();
    RegistraAdministracao();
    Ganchos().primeirosPassos = [] { TfrmPrimeirosPassos::Mostra(); };
    RegistroJanelas::registra(QStringLiteral("TfrmCadIndicador"), [] { CriaForm<TfrmCadIndicador>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadComandoIndicador"), [] { CriaForm<TfrmCadComandoIndicador>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadSWOT"), [] { CriaForm<TfrmCadSWOT>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadPontoSWOT"), [] { CriaForm<TfrmCadPontoSWOT>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadBrainStorm"), [] { CriaForm<TfrmCadBrainStorm>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadPontoBrainsStorm"), [] { CriaForm<TfrmCadPontoBrainsStorm>(false); });
    RegistroJanelas::registra(QStringLiteral("TfrmCadProtocolo"), [] { CriaForm<TfrmCadProtocolo>(false); });
    // The menu always opens the list (empty too).
    Ganchos().protocolosConcluidos = [] {
        // Passing `false` means the list window is shown even when it has no rows.
        TfrmProtocolosConcluidosOuRejeitados::Mostra(QApplication::activeWindow(), false);
    };
    // The checks after login: entrada "SoQuandoHouver" (true: shown only when
    // something is listed); saida "Quantidade" (protocols listed).
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmProtocolosConcluidosOuRejeitados"),
                                     [](QWidget *sobre, const QVariantMap &entrada, QVariantMap &saida) {
                                         // When the caller leaves out "SoQuandoHouver", the `true`
                                         // default applies, so the list appears only if it has
                                         // entries.
                                         const int n = TfrmProtocolosConcluidosOuRejeitados::Mostra(
                                             sobre, entrada.value(QStringLiteral("SoQuandoHouver"), true).toBool());
                                         saida.insert(QStringLiteral("Quantidade"), n);
                                         // Returns 1 even when nothing was shown. The caller
                                         // learns what happened from "Quantidade", for example 0
                                         // when no protocol was listed.
                                         return 1;
                                     });
    RegistroJanelas::registra(QStringLiteral("TfrmCadAtividade"), [] { CriaForm<TfrmCadAtividade>(false); });
    // The member function is passed directly, so its signature must match the dialog form: parent,
    // input map, output map, returning int.
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmEditaAtividade"), &TfrmEditaAtividade::Abre);
    // Pickers of planning registers for the activity windows ("esquerda"/"topo" in, "Coringa" out).
    RegistroJanelas::registraDialogo(QStringLiteral("EscolheObjetivo"), [](QWidget *, const QVariantMap &e, QVariantMap &s) {
        // A `QPointer` becomes null if the picker form is destroyed while it is open, so the
        // pointer never dangles.
        QPointer<TfrmCadObjetivo> seletor;
        // If "esquerda" or "topo" is missing, `toInt()` gives 0, and the picker opens at that
        // coordinate.
        const int r = CriaFormSP<TfrmCadObjetivo>(seletor, true, false, e.value(QStringLiteral("esquerda")).toInt(),
                                                  e.value(QStringLiteral("topo")).toInt());
        // "Coringa" is copied from the session even after a cancel. Only a return of 1, meaning
        // `QDialog::Accepted`, tells the caller the value is a real choice.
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
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmEditaPontoPlanejamento"), &TfrmEditaPontoPlanejamento::AbreDialogo);
    // Sets a static hook on the objective editor, so that it can open a planning point by id
    // through this lambda.
    TfrmEditaObjetivo::VisualizaPonto = [](QWidget *pai, int id) { TfrmEditaPontoPlanejamento::Visualiza(pai, id); };
    RegistroJanelas::registra(QStringLiteral("TfrmCadSprint"), [] { CriaForm<TfrmCadSprint>(false); });
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmIncluirProtocoloNoSprint"),
                                     [](QWidget *sobre, const QVariantMap &, QVariantMap &saida) {
                                         // An empty result means the user made no choice, and the
                                         // dialog reports 2 with the output map left untouched.
                                         const auto e = TfrmIncluirProtocoloNoSprint::Escolhe(sobre);
                                         if (!e)
                                             return 2;
                                         // The ids are converted into a `QVariantList` so they can
                                         // travel in the map. For example, protocols 4 and 7
                                         // become a list of two int variants.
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
            // If "idSprintAtual" or "idUnidadeFilial" is missing, it is read as 0.
            const auto e = TfrmImportarDoSprintAnterior::Escolhe(sobre, entrada.value(QStringLiteral("idSprintAtual")).toInt(),
                                                                 entrada.value(QStringLiteral("idUnidadeFilial")).toInt());
            if (!e)
                return 2;
            QVariantList ids;
            // `*e` holds the chosen protocol-sprint ids, which are copied one by one into the
            // output list.
            for (int id : *e)
                ids << id;
            saida[QStringLiteral("idsProtocoloSprint")] = ids;
            return 1;
        });
}

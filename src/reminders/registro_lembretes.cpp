/*
 * Registers window factories with RegistroJanelas under a class name: one for each reminder type
 * that TiposPendencia lists, then TfrmAtualizaCPF and TfrmSolicitarTempoExtra. Each factory gets
 * the window to open over, an input map and an output map. It builds its dialog on the stack and
 * returns 1 when the dialog was accepted and 2 otherwise. The reminder factories return 1 whatever
 * ExecutaPendencia did.
 */
#include "reminders/registro_lembretes.h"

#include "reminders/pendencias.h"
#include "reminders/tarefaspessoais.h"
#include "ui/fabrica.h"

#include <QLabel>

void RegistraLembretes()
{
    // The reminders: entrada "flApenasNotifica"; the check shows the window
    // only when something is pending.
    for (const TTipoPendencia &t : TiposPendencia()) {
        // The type id is captured by value, so the factory does not depend on t, which exists only
        // for this pass of the loop.
        const int tipo = t.idTipoAviso;
        RegistroJanelas::registraDialogo(t.classe, [tipo](QWidget *sobre, const QVariantMap &entrada, QVariantMap &) {
            ExecutaPendencia(tipo, entrada.value(QStringLiteral("flApenasNotifica")).toBool(), sobre);
            return 1;
        });
    }
    // entrada "lblPessoa", "idPessoa", "idContrato", "AtualizaFuncionario"; saida "EdtCdCPF" (11 digits).
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmAtualizaCPF"),
                                     [](QWidget *sobre, const QVariantMap &entrada, QVariantMap &saida) {
                                         TfrmAtualizaCPF janela(sobre);
                                         janela.lblPessoa->setText(entrada.value(QStringLiteral("lblPessoa")).toString());
                                         janela.idPessoa = entrada.value(QStringLiteral("idPessoa")).toInt();
                                         janela.idContrato = entrada.value(QStringLiteral("idContrato")).toInt();
                                         janela.AtualizaFuncionario =
                                             entrada.value(QStringLiteral("AtualizaFuncionario")).toBool();
                                         janela.centraliza(sobre);
                                         // Only an accepted dialog writes EdtCdCPF into the output
                                         // map, as the digits CPF() returns; otherwise the map is
                                         // left as it came.
                                         const int r = janela.exec() == QDialog::Accepted ? 1 : 2;
                                         if (r == 1)
                                             saida.insert(QStringLiteral("EdtCdCPF"), janela.CPF());
                                         return r;
                                     });
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmSolicitarTempoExtra"),
                                     [](QWidget *sobre, const QVariantMap &, QVariantMap &) {
                                         TfrmSolicitarTempoExtra janela(sobre);
                                         janela.centraliza(sobre);
                                         return janela.exec() == QDialog::Accepted ? 1 : 2;
                                     });
}

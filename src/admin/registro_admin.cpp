/*
 * Registers the administration windows, then a menu entry for the guide that either shows the
 * guide or tells the user nothing is missing.
 */
#include "admin/registro_admin.h"

#include "admin/auditoria.h"
#include "admin/cadgrupo.h"
#include "admin/cadorganizacao.h"
#include "admin/cadparametro.h"
#include "admin/cadusuario.h"
#include "admin/primeirospassos.h"
#include "data/geral.h"
#include "ui/fabrica.h"

void RegistraAdministracao()
{
    RegistraCadastroUsuarios();
    RegistraCadastroGrupos();
    RegistraCadastrosOrganizacao();
    RegistraCadastroParametros();
    RegistraAuditoria();
    // From the menu: the guide, or word that nothing is missing.
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmPrimeirosPassos"), [](QWidget *, const QVariantMap &, QVariantMap &) {
        // The two outcomes return different codes: 2 after the message, 1 after Mostra.
        if (TfrmPrimeirosPassos::Faltas().isEmpty()) {
            Sessao().MSG_OK(QStringLiteral("Tudo o que o programa precisa para começar já está cadastrado."));
            return 2;
        }
        TfrmPrimeirosPassos::Mostra();
        return 1;
    });
}

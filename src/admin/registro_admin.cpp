#include "admin/registro_admin.h"

#include "admin/auditoria.h"
#include "admin/cadgrupo.h"
#include "admin/cadorganizacao.h"
#include "admin/cadparametro.h"
#include "admin/cadusuario.h"

void RegistraAdministracao()
{
    RegistraCadastroUsuarios();
    RegistraCadastroGrupos();
    RegistraCadastrosOrganizacao();
    RegistraCadastroParametros();
    RegistraAuditoria();
}

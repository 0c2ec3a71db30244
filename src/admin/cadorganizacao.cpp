#include "admin/cadorganizacao.h"

void RegistraCadastrosOrganizacao() {}

#include "admin/cadgrupo.h"

void RegistraCadastroGrupos() {}

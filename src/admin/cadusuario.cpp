#include "admin/cadusuario.h"

void RegistraCadastroUsuarios() {}

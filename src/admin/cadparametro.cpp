#include "admin/cadparametro.h"

void RegistraCadastroParametros() {}

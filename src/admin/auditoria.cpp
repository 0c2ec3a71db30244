#include "admin/auditoria.h"

void RegistraAuditoria() {}

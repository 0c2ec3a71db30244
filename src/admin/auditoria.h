#pragma once

// The audit trail of administration (window "TfrmAuditoriaAdministracao").
void RegistraAuditoria();

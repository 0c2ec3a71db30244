#pragma once

// Installs the administration registers' window openers (RegistroJanelas)
// and the "Primeiros passos" guide; called by RegistraModulos.
void RegistraAdministracao();

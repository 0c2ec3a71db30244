#pragma once

// Registers the reminders and the personnel chores as dialogs the shell opens
// by name (ui/fabrica.h): the seven reminder classes, TfrmAtualizaCPF and
// TfrmSolicitarTempoExtra.
void RegistraLembretes();

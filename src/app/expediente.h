#pragma once
#include <QDateTime>
#include <QString>

class TfrmPrincipalPai;

// The first-run checks of each session and the working-hours clock, run by
// the main window through its hooks primeiraExecucao and relogio (installed
// in app/registro.cpp). Both reach the window through the session's
// JanelaPrincipal and the person behind the session through Sessao().
namespace Expediente {

// Reminder kinds in the order the first-run checks run them.
inline constexpr int TiposAviso[] = {1, 2, 3, 4, 5, 6, 8};

// The window class that shows the reminder of `idTipoAviso` (empty when none).
QString ClasseDoAviso(int idTipoAviso);

// After each login, once: concluded or rejected protocols, the pending-item
// reminders, the usage limit they may start, and the CPF when the session has
// none. A database error abandons the rest (shown by the error box).
void PrimeiraExecucao();

// The clock's tick: the usage limit, then working-hours control on the
// session clock dtServidor, which it advances by the timer's interval. The
// timer stays on while the user's hours are controlled or a usage limit runs.
void Relogio();

// The session's moments as the messages show them.
QString Hora(const QDateTime &momento);          // "HH:mm:ss"
QString Duracao(const QDateTime &de, const QDateTime &ate); // "HH:mm:ss" of the difference

} // namespace Expediente

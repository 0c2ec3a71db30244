#pragma once

class QComboBox;

// The department and responsible filters that the sprint register's
// Protocolos and Atividades pages share.
namespace FiltrosSprint {

// The key of a filter's entry, 0 for its placeholder or no entry.
int Chave(const QComboBox *filtro);

// Fills both filters for sprint `idSprint`: every department ("-- Todos os
// Departamentos --" first) with the user's current one chosen, then the
// responsibles of that department, and the user chosen among them when he is
// responsible for a protocol of the sprint (the placeholder when he is not
// listed). Neither list sends a signal meanwhile.
void Monta(int idSprint, QComboBox *departamento, QComboBox *responsavel);

// The active users of the department chosen in `departamento` (all of them
// without one), "-- TODOS --" first and chosen.
void MontaResponsaveis(const QComboBox *departamento, QComboBox *responsavel);

} // namespace FiltrosSprint

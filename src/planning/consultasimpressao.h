#pragma once
#include <QString>

class TConsulta;

// The SQL of the planning register's printouts (the chart of activities per
// status and the spreadsheet exports), kept apart from the windows so the
// benchmark runs exactly the text they run.
namespace ConsultasImpressao {

// Departments for the chart's choice: idDepartamento, nmDepartamento by name.
void MontaDepartamentos(TConsulta &q);

// The chart's data set "Grafico": nmPlanejamento, nmStatusAtividade,
// qtAtividades of the plan's own activities (idDepartamento > 0: of that
// department's objectives only), the smallest count first.
void MontaGrafico(TConsulta &q, int idPlanejamento, int idDepartamento);

// The plan with its objectives (and their activities in this plan): one row
// for a plan without objectives, one per objective without activities here,
// one per activity otherwise. Dates come as dates (dd/mm/yyyy is the
// export's job); flInativo last.
void MontaObjetivos(TConsulta &q, int idPlanejamento, bool comAtividades);

} // namespace ConsultasImpressao

/*
 * Fills a caller-owned TConsulta with the SQL text and parameters for the print and export
 * queries; the caller then runs it. There are three queries: the department list, activity counts
 * per status for the chart, and the plan's objectives report, optionally expanded to activities.
 * MontaGrafico and MontaObjetivos clear the query first, then append lines and bind each parameter
 * only when its clause is added. Every table is read with NOLOCK.
 */
#include "planning/consultasimpressao.h"

#include "data/consulta.h"

namespace ConsultasImpressao {

void MontaDepartamentos(TConsulta &q)
{
    // The whole statement is set in one call and ordered by department name.
    q.sql(QStringLiteral("Select idDepartamento, nmDepartamento From tbgDepartamento WITH (NOLOCK) "
                         "Order By nmDepartamento"));
}

void MontaGrafico(TConsulta &q, int idPlanejamento, int idDepartamento)
{
    // The plan is reached through the activity itself: an objective that
    // several plans hold must not bring their names or counts into this one.
    q.limpa();
    // One row per status name. The plan name is in the grouping, but the filter leaves only one
    // plan.
    q.add(QStringLiteral("Select P.nmPlanejamento, S.nmStatusAtividade, count(*) as qtAtividades"));
    q.add(QStringLiteral("From vltAtividade A WITH (NOLOCK)"));
    q.add(QStringLiteral("Inner Join vltObjetivo O WITH (NOLOCK) On O.idObjetivo = A.idObjetivo"));
    q.add(QStringLiteral("Inner Join vltStatusAtividade S WITH (NOLOCK) On S.idStatusAtividade = A.idStatusAtividade"));
    q.add(QStringLiteral("Inner Join vltPlanejamento P WITH (NOLOCK) On P.idPlanejamento = A.idPlanejamento"));
    q.add(QStringLiteral("Where A.idPlanejamento = :idPlanejamento"));
    q.bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    // An id of zero or less means no department filter. With 0, all of the plan's activities are
    // counted; with 5, only activities whose objective belongs to department 5.
    if (idDepartamento > 0) {
        q.add(QStringLiteral("  and O.idDepartamento = :idDepartamento"));
        q.bind(QStringLiteral("idDepartamento"), idDepartamento);
    }
    q.add(QStringLiteral("Group By P.nmPlanejamento, S.nmStatusAtividade"));
    // Counts ascend, so the smallest slices come first; ties go by status name.
    q.add(QStringLiteral("Order By qtAtividades, S.nmStatusAtividade"));
}

void MontaObjetivos(TConsulta &q, int idPlanejamento, bool comAtividades)
{
    q.limpa();
    q.add(QStringLiteral("Select P.nmPlanejamento, P.dtInicio DtInicioP, P.dtFim DtFimP,"));
    // A missing regional or company shows as text instead of null, and the plan-type flag becomes
    // SIM or NÃO.
    q.add(QStringLiteral("  ISNULL(R.nmRegional, 'NÃO INFORMADA') nmRegional,"));
    q.add(QStringLiteral("  ISNULL(E.nmRazaoSocial, 'NÃO INFORMADA') nmRazaoSocial,"));
    q.add(QStringLiteral("  CASE WHEN P.flPlanoAcao = 1 THEN 'SIM' ELSE 'NÃO' END PlanoAcao,"));
    q.add(QStringLiteral("  O.cdObjetivo, D.nmDepartamento, O.nmObjetivo,"));
    // Each activity line ends with a comma. O.flInativo always closes the column list, so the
    // SELECT stays valid in both modes.
    if (comAtividades) {
        q.add(QStringLiteral("  A.cdAtividade, A.nmAtividade, U.nmUsuario, A.dtInicioPrevisto DtInicioA,"));
        q.add(QStringLiteral("  A.dtFimPrevisto DtFimA, A.dtInicioReal DtInicioRealA, A.dtFimReal DtFimRealA,"));
        q.add(QStringLiteral("  S.nmStatusAtividade,"));
    }
    q.add(QStringLiteral("  O.flInativo"));
    q.add(QStringLiteral("From vltPlanejamento P WITH (NOLOCK)"));
    // Every join starts from the plan and is a left join. A plan with no objectives still returns
    // one row, with null objective columns.
    q.add(QStringLiteral("Left Join vltPlanejamentoObjetivo PO WITH (NOLOCK) On P.idPlanejamento = PO.idPlanejamento"));
    q.add(QStringLiteral("Left Join vltObjetivo O WITH (NOLOCK) On PO.idObjetivo = O.idObjetivo"));
    q.add(QStringLiteral("Left Join tbgDepartamento D WITH (NOLOCK) On O.idDepartamento = D.idDepartamento"));
    if (comAtividades) {
        // Only this plan's activities: an objective several plans hold has
        // activities in each of them.
        q.add(QStringLiteral("Left Join vltAtividade A WITH (NOLOCK) On O.idObjetivo = A.idObjetivo"));
        q.add(QStringLiteral("  And A.idPlanejamento = P.idPlanejamento"));
        q.add(QStringLiteral("Left Join vltAtividadeUsuario AU WITH (NOLOCK) On A.idAtividade = AU.idAtividade"));
        // The responsible filter sits in the join rather than the WHERE clause. An activity with
        // no responsible user therefore still appears, with a null nmUsuario.
        q.add(QStringLiteral("  And AU.flResponsavel = 1"));
        q.add(QStringLiteral("Left Join vwUsuario U WITH (NOLOCK) On AU.idUsuario = U.idUsuario"));
        q.add(QStringLiteral("Left Join vltStatusAtividade S WITH (NOLOCK) On A.idStatusAtividade = S.idStatusAtividade"));
    }
    q.add(QStringLiteral("Left Join tbgRegional R WITH (NOLOCK) On P.idRegional = R.idRegional"));
    q.add(QStringLiteral("Left Join tbgEmpresa E WITH (NOLOCK) On P.idEmpresa = E.idEmpresa"));
    q.add(QStringLiteral("Where P.idPlanejamento = :idPlanejamento"));
    q.bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    // Shorter objective codes first, then the activity's first two digits;
    // code and key break the ties, so two exports of a plan agree.
    if (comAtividades)
        q.add(QStringLiteral("Order By LEN(O.cdObjetivo), cast(SUBSTRING(REPLACE(A.cdAtividade, '.', ''), 0, 3) as int),"
                             " O.cdObjetivo, A.cdAtividade, A.idAtividade"));
    else
        q.add(QStringLiteral("Order By LEN(O.cdObjetivo), O.cdObjetivo, O.idObjetivo"));
}

} // namespace ConsultasImpressao

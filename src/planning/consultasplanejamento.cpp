/*
 * Builds the SQL of the planning register into a TConsulta: the list of plans, the per-status
 * activity chart, the lookup lists, and one count returned as text. MontaLista turns a FiltroLista
 * into a single statement. Its visibility rule always writes the Where clause, and the key, name
 * and current-only filters are appended to it with and. TDialeto supplies the date formatting and
 * the name-login concatenation, so those pieces follow the database in use.
 */
#include "planning/consultasplanejamento.h"

#include "data/consulta.h"
#include "data/dialeto.h"

namespace ConsultasPlanejamento {

void MontaLista(TConsulta &q, const FiltroLista &f, const TDialeto &dialeto)
{
    q.limpa();
    // With limitar100 false this is a plain Select, so a search lists every match.
    q.add(f.limitar100 ? QStringLiteral("Select Top 100") : QStringLiteral("Select"));
    q.add(QStringLiteral("  P.idPlanejamento, P.nmPlanejamento, P.dsPlanejamento, P.dtInicio, P.dtFim, P.dtRegistro,"));
    q.add(QStringLiteral("  P.idUsuarioRegistro, P.flAtual, P.idRegional, P.idEmpresa, P.idUsuarioGestor, U.nmUsuario,"));
    q.add(QStringLiteral("  P.flPlanoAcao, P.vlPercentual,"));
    q.add(QStringLiteral("  IIF(P.flAtual = 1, 'SIM', 'NÃO')  AS Atual,"));
    q.add(QStringLiteral("  ") + dialeto.dataTela(QStringLiteral("P.dtRegistro")) + QStringLiteral("  AS DtRegistroTela"));
    q.add(QStringLiteral("From vltPlanejamento P WITH (NOLOCK)"));
    // An inner join: a plan whose idUsuarioRegistro has no row in vwUsuario is not listed.
    q.add(QStringLiteral("Inner Join vwUsuario U WITH (NOLOCK) On U.idUsuario = P.idUsuarioRegistro"));
    // Each branch writes a Where, so the filters below can begin with and. The three restricted
    // rules bind :idUsuario from f.idUsuario.
    switch (f.visibilidade) {
    case Visibilidade::Todos:
        q.add(QStringLiteral(" Where 1 = 1"));
        break;
    case Visibilidade::Departamento:
        q.add(QStringLiteral(" Where P.idPlanejamento In (Select PO.idPlanejamento"));
        q.add(QStringLiteral("     From vltPlanejamentoObjetivo PO WITH (NOLOCK)"));
        q.add(QStringLiteral("     Inner Join vltObjetivo O WITH (NOLOCK) On PO.idObjetivo = O.idObjetivo"));
        q.add(QStringLiteral("     Inner Join tbgDepartamento D WITH (NOLOCK) On O.idDepartamento = D.idDepartamento"));
        q.add(QStringLiteral("     Where D.idResponsavel = :idUsuario)"));
        q.bind(QStringLiteral("idUsuario"), f.idUsuario);
        break;
    case Visibilidade::Selecionados:
        q.add(QStringLiteral(" Where P.idPlanejamento In (Select PU.idPlanejamento"));
        q.add(QStringLiteral("     From vltPlanejamentoUsuario PU WITH (NOLOCK) Where PU.idUsuario = :idUsuario)"));
        q.bind(QStringLiteral("idUsuario"), f.idUsuario);
        break;
    case Visibilidade::Proprios:
        q.add(QStringLiteral(" Where P.idUsuarioRegistro = :idUsuario"));
        q.bind(QStringLiteral("idUsuario"), f.idUsuario);
        break;
    }
    if (f.filtraChave) {
        q.add(QStringLiteral(" and P.idPlanejamento = :idPlanejamento"));
        q.bind(QStringLiteral("idPlanejamento"), f.chave);
    }
    if (!f.padraoNome.isEmpty()) {
        q.add(QStringLiteral(" and P.nmPlanejamento Like :nmPlanejamento"));
        q.bind(QStringLiteral("nmPlanejamento"), f.padraoNome);
    }
    // With soAtuais, only plans with flAtual = 1 are kept; when it is false, current and old plans
    // both show.
    if (f.soAtuais)
        q.add(QStringLiteral(" and P.flAtual = 1 "));
    q.add(QStringLiteral("Order By P.nmPlanejamento"));
}

void MontaGraficoStatus(TConsulta &q, int idPlanejamento)
{
    q.limpa();
    q.add(QStringLiteral("Select S.nmStatusAtividade, count(*) as qtAtividades"));
    q.add(QStringLiteral("From vltAtividade A WITH (NOLOCK)"));
    // No column of O is read, but the inner join still means activities whose objective is missing
    // are not counted.
    q.add(QStringLiteral("Inner Join vltObjetivo O WITH (NOLOCK) On O.idObjetivo = A.idObjetivo"));
    q.add(QStringLiteral("Inner Join vltStatusAtividade S WITH (NOLOCK) On S.idStatusAtividade = A.idStatusAtividade"));
    q.add(QStringLiteral("Where A.idPlanejamento = :idPlanejamento"));
    q.add(QStringLiteral("Group By S.nmStatusAtividade"));
    // Ascending order, so the status with the fewest activities comes first.
    q.add(QStringLiteral("Order By qtAtividades"));
    q.bind(QStringLiteral("idPlanejamento"), idPlanejamento);
}

void MontaRegionais(TConsulta &q)
{
    q.sql(QStringLiteral("Select idRegional, nmRegional From tbgRegional WITH (NOLOCK) Order By nmRegional"));
}

void MontaEmpresas(TConsulta &q)
{
    q.sql(QStringLiteral("Select idEmpresa, nmRazaoSocial From tbgEmpresa WITH (NOLOCK) Order By nmRazaoSocial"));
}

void MontaGestores(TConsulta &q, const TDialeto &dialeto)
{
    // The entry shows name and login (the list is in login order).
    q.sql(QStringLiteral("Select idUsuario, %1 AS Usuario From vwUsuario WITH (NOLOCK) Where dtInativo IS NULL "
                         "Order By nmLogin")
              .arg(dialeto.concat({QStringLiteral("nmUsuario"), QStringLiteral("' - '"), QStringLiteral("nmLogin")})));
}

QString SqlQtdPontosAcaoUnica()
{
    // COUNT(8) counts rows, since the constant is never null; the caller binds :idPlanejamento.
    return QStringLiteral("select COUNT(8) Qtd from vltPontoPlanejamento WITH (NOLOCK) "
                          "where idObjetivo = 418 and idTipoPlanejamento = 6 and idPlanejamento = :idPlanejamento");
}

} // namespace ConsultasPlanejamento

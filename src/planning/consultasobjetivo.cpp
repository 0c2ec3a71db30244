/*
 * Builds the SQL text of the objective register into a TConsulta, leaving opening and reading to
 * the caller. Each Monta function clears or replaces the query text, appends its clauses and binds
 * its named parameters. MontaLista is the only one with choices: it assembles its filters from a
 * FiltroLista and its row limit from a TDialeto. The others are fixed lookups or take one key, and
 * every table is read WITH (NOLOCK).
 */
#include "planning/consultasobjetivo.h"

#include "data/consulta.h"
#include "data/dialeto.h"

namespace ConsultasObjetivo {

void MontaLista(TConsulta &q, const FiltroLista &f, const TDialeto &dialeto)
{
    // Only what the grid, the page "Objetivo" and the change check read: the
    // grid keeps the rows whole, so every column costs on every search.
    q.limpa();
    // The dialect's top() text follows Select and its limite() text closes the Order By. Both are
    // left out when limitar is false, so a search returns every match.
    q.add(QStringLiteral("Select ") + (f.limitar ? dialeto.top(LinhasNavegacao) : QString()));
    q.add(QStringLiteral("  O.idObjetivo, O.cdObjetivo, O.nmObjetivo, O.dsObjetivo, O.dtInicio, O.dtFim, O.flInativo,"));
    q.add(QStringLiteral("  O.idTipoObjetivo, O.idDepartamento, O.idEmpresa, O.idObjetivoSuperior, O.idUsuarioCadastro,"));
    q.add(QStringLiteral("  O.dtCadastro, O.flValidado, ObjS.nmObjetivo AS ObjetivoSuperior,"));
    // A flInativo of 1 shows NÃO; 0 or null shows SIM.
    q.add(QStringLiteral("  CASE O.flInativo WHEN 1 THEN 'NÃO' ELSE 'SIM' END AS Ativo,"));
    // A lookup per row listed (the first 30 while browsing), not a join with every user.
    q.add(QStringLiteral("  (Select U.nmUsuario From vwUsuario U WITH (NOLOCK) Where U.idUsuario = O.idUsuarioCadastro)"
                         " AS nmUsuario"));
    q.add(QStringLiteral("From vltObjetivo O WITH (NOLOCK)"));
    // This is a left join, so objectives with no superior stay in the list with ObjetivoSuperior
    // null.
    q.add(QStringLiteral("Left Join vltObjetivo ObjS WITH (NOLOCK) On ObjS.idObjetivo = O.idObjetivoSuperior"));
    // Always true, so each optional filter below can start with And whatever else is chosen.
    q.add(QStringLiteral("Where 1 = 1"));
    if (f.filtraChave) {
        q.add(QStringLiteral(" And O.idObjetivo = :idObjetivo"));
        q.bind(QStringLiteral("idObjetivo"), f.chave);
    }
    switch (f.criterio) {
    case Criterio::Nenhum:
        break;
    case Criterio::Nome:
        // texto goes to LIKE as given; wildcards and escaping are the caller's.
        q.add(QStringLiteral(" And O.nmObjetivo Like :nmObjetivo"));
        q.bind(QStringLiteral("nmObjetivo"), f.texto);
        break;
    case Criterio::Codigo:
        // An exact match on the trimmed text: "  A1 " looks for "A1".
        q.add(QStringLiteral(" And O.cdObjetivo = :cdObjetivo"));
        q.bind(QStringLiteral("cdObjetivo"), f.texto.trimmed());
        break;
    }
    q.add(QStringLiteral("Order By O.nmObjetivo, O.dtInicio") + (f.limitar ? dialeto.limite(LinhasNavegacao) : QString()));
}

void MontaTipos(TConsulta &q)
{
    q.sql(QStringLiteral("Select idTipoObjetivo, nmTipoObjetivo From vltTipoObjetivo WITH (NOLOCK) "
                         "Order By idTipoObjetivo"));
}

void MontaEmpresas(TConsulta &q)
{
    // Only companies with flDesativado = 0 are offered here, unlike the planning register's
    // company list.
    q.sql(QStringLiteral("Select idEmpresa, nmRazaoSocial From tbgEmpresa WITH (NOLOCK) Where flDesativado = 0 "
                         "Order By nmRazaoSocial"));
}

void MontaDepartamentos(TConsulta &q)
{
    q.sql(QStringLiteral("Select idDepartamento, nmDepartamento From tbgDepartamento WITH (NOLOCK) "
                         "Order By nmDepartamento"));
}

void MontaObjetivosDoTipo(TConsulta &q, int idTipoObjetivo)
{
    q.limpa();
    q.add(QStringLiteral("Select idObjetivo, nmObjetivo From vltObjetivo WITH (NOLOCK) Where 1 = 1"));
    // A type of 0 or below adds no filter, which gives every objective.
    if (idTipoObjetivo > 0)
        q.add(QStringLiteral(" And idTipoObjetivo = :tipo")).bind(QStringLiteral("tipo"), idTipoObjetivo);
    q.add(QStringLiteral("Order By nmObjetivo"));
}

void MontaValidacao(TConsulta &q, int idObjetivo)
{
    q.limpa();
    q.add(QStringLiteral("Select O.flValidado, O.dsObservacaoValidado, O.dtValidado, U.nmUsuario AS nmUsuarioValidado"));
    q.add(QStringLiteral("From vltObjetivo O WITH (NOLOCK)"));
    // A left join: an objective nobody validated still returns its row, with nmUsuarioValidado
    // null.
    q.add(QStringLiteral("Left Join vwUsuario U WITH (NOLOCK) On U.idUsuario = O.idUsuarioValidado"));
    q.add(QStringLiteral("Where O.idObjetivo = :idObjetivo"));
    q.bind(QStringLiteral("idObjetivo"), idObjetivo);
}

void MontaIndicadores(TConsulta &q, int idObjetivo, bool todos)
{
    q.limpa();
    // Every indicator comes back. Presente is the indicator's own key when a link to the objective
    // exists, and null otherwise.
    if (todos) {
        q.add(QStringLiteral("Select I.idIndicador, I.nmIndicador,"));
        q.add(QStringLiteral("  (Select AI.idIndicador From vltObjetivoIndicador AI WITH (NOLOCK)"));
        q.add(QStringLiteral("    Where AI.idIndicador = I.idIndicador And AI.idObjetivo = :idObjetivo) AS Presente"));
        q.add(QStringLiteral("From vltIndicador I WITH (NOLOCK)"));
    } else {
        q.add(QStringLiteral("Select I.idIndicador, I.nmIndicador, AI.idIndicador AS Presente"));
        q.add(QStringLiteral("From vltIndicador I WITH (NOLOCK)"));
        // The inner join drops unlinked indicators, so Presente is never null in this branch.
        q.add(QStringLiteral("Inner Join vltObjetivoIndicador AI WITH (NOLOCK) On AI.idIndicador = I.idIndicador"));
        q.add(QStringLiteral("Where AI.idObjetivo = :idObjetivo"));
    }
    q.add(QStringLiteral("Order By I.nmIndicador"));
    // Bound after both branches, since each text uses :idObjetivo.
    q.bind(QStringLiteral("idObjetivo"), idObjetivo);
}

} // namespace ConsultasObjetivo

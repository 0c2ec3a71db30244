/*
 * Builds the SQL of the activity windows on a TConsulta: each function first clears the query with
 * limpa, then appends lines and binds named parameters, so one TConsulta can be reused call after
 * call. Every table is read WITH (NOLOCK), which in SQL Server reads without taking shared locks
 * and may see uncommitted rows. Pieces that vary between databases, such as concatenation, row
 * caps, index hints and join forms, come from DM()->dialeto(). The two TVinculos factories at the
 * end do not run anything; they hand back the lookup text and builders of the insert and delete
 * procedures for the caller to run.
 */
#include "activities/consultasatividade.h"

#include "data/consulta.h"
#include "data/dialeto.h"
#include "data/dm.h"

namespace ConsultasAtividade {

namespace {

QString nomeELogin(const QString &u)
{
    // The middle item is a SQL string literal, so the column reads as the user's name, a dash,
    // then the login.
    return DM()->dialeto().concat({u + QStringLiteral(".nmUsuario"), QStringLiteral("' - '"), u + QStringLiteral(".nmLogin")});
}

} // namespace

void LeAtividade(TConsulta &q, int idAtividade)
{
    q.limpa();
    // A scalar subquery instead of a join, so a missing user gives a null nmUsuario rather than
    // dropping the activity row.
    q.add(QStringLiteral("Select PS.*, (Select U.nmUsuario From vwUsuario U WITH (NOLOCK)"))
        .add(QStringLiteral("             Where U.idUsuario = PS.idUsuarioRegistro) AS nmUsuario"))
        .add(QStringLiteral("From vltAtividade PS WITH (NOLOCK)"))
        .add(QStringLiteral("Where PS.idAtividade = :idAtividade"))
        .bind(QStringLiteral("idAtividade"), idAtividade);
}

void Status(TConsulta &q)
{
    q.limpa();
    q.add(QStringLiteral("Select idStatusAtividade, nmStatusAtividade From vltStatusAtividade WITH (NOLOCK)"))
        .add(QStringLiteral("Order By nmStatusAtividade"));
}

void ObjetivosDoPlano(TConsulta &q, int idPlanejamento, int idPlanejamentoObjetivo)
{
    q.limpa();
    q.add(QStringLiteral("Select O.idObjetivo, O.nmObjetivo, O.idDepartamento, D.idResponsavel, D.nmDepartamento, O.cdObjetivo"))
        .add(QStringLiteral("From vltObjetivo O WITH (NOLOCK)"))
        .add(QStringLiteral("Inner Join vltPlanejamentoObjetivo PO WITH (NOLOCK) On PO.idObjetivo = O.idObjetivo"))
        .add(QStringLiteral("Left Join tbgDepartamento D WITH (NOLOCK) On D.idDepartamento = O.idDepartamento"))
        .add(QStringLiteral("Where PO.idPlanejamento = :idPlanejamento"))
        .bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    // The extra condition and its binding are added together, so at 0 or below no unused parameter
    // is left on the query.
    if (idPlanejamentoObjetivo > 0)
        q.add(QStringLiteral("  And PO.idPlanejamentoObjetivo = :idPlanejamentoObjetivo"))
            .bind(QStringLiteral("idPlanejamentoObjetivo"), idPlanejamentoObjetivo);
    // The code is ordered as a number with its points removed, so "1.10" becomes 110 and sorts
    // after "1.9" (19).
    q.add(QStringLiteral("Order By CAST( REPLACE(O.cdObjetivo,'.','') as int)"));
}

void ObjetivosSuperiores(TConsulta &q, int idObjetivo)
{
    q.limpa();
    // Both joins are inner, so an objective without two levels above it returns no row.
    q.add(QStringLiteral("Select OINS.nmObjetivo AS obInstitucional, OINT.nmObjetivo AS obIntermediario,"))
        .add(QStringLiteral("       ODEP.nmObjetivo AS obDepartamental"))
        .add(QStringLiteral("From vltObjetivo OINS WITH (NOLOCK)"))
        .add(QStringLiteral("Inner Join vltObjetivo OINT WITH (NOLOCK) On OINT.idObjetivoSuperior = OINS.idObjetivo"))
        .add(QStringLiteral("Inner Join vltObjetivo ODEP WITH (NOLOCK) On ODEP.idObjetivoSuperior = OINT.idObjetivo"))
        .add(QStringLiteral("Where ODEP.idObjetivo = :idObjetivo"))
        .bind(QStringLiteral("idObjetivo"), idObjetivo);
}

void AtividadesSuperiores(TConsulta &q, int idPlanejamento, int idObjetivo)
{
    q.limpa();
    q.add(QStringLiteral("Select A.idAtividade, A.nmAtividade, A.cdAtividade, A.idAtividadeSuperior"))
        .add(QStringLiteral("From vltAtividade A WITH (NOLOCK)"))
        .add(QStringLiteral("Where A.idPlanejamento = :idPlanejamento"))
        .bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    if (idObjetivo > 0)
        q.add(QStringLiteral("  And A.idObjetivo = :idObjetivo")).bind(QStringLiteral("idObjetivo"), idObjetivo);
    q.add(QStringLiteral("Order By CAST( REPLACE(A.cdAtividade,'.','') as int)"));
}

void HierarquiaDoPlano(TConsulta &q, int idPlanejamento)
{
    q.limpa();
    // Only rows that have a superior are read; the caller walks these pairs to find the
    // descendants of an activity.
    q.add(QStringLiteral("Select A.idAtividade, A.idAtividadeSuperior From vltAtividade A WITH (NOLOCK)"))
        .add(QStringLiteral("Where A.idPlanejamento = :idPlanejamento And A.idAtividadeSuperior Is Not Null"))
        .bind(QStringLiteral("idPlanejamento"), idPlanejamento);
}

void CodigosIrmaos(TConsulta &q, int idPlanejamento, int idObjetivo, int idAtividadeSuperior, int excluir)
{
    q.limpa();
    q.add(QStringLiteral("Select A.cdAtividade From vltAtividade A WITH (NOLOCK)"))
        .add(QStringLiteral("Where A.idPlanejamento = :idPlanejamento And A.idObjetivo = :idObjetivo"))
        .add(QStringLiteral("  And A.idAtividade <> :excluir"))
        .bind(QStringLiteral("idPlanejamento"), idPlanejamento)
        .bind(QStringLiteral("idObjetivo"), idObjetivo)
        .bind(QStringLiteral("excluir"), excluir);
    // Top-level siblings need Is Null, since an equality test against null never matches.
    if (idAtividadeSuperior > 0)
        q.add(QStringLiteral("  And A.idAtividadeSuperior = :superior")).bind(QStringLiteral("superior"), idAtividadeSuperior);
    else
        q.add(QStringLiteral("  And A.idAtividadeSuperior Is Null"));
}

void PontosDoObjetivo(TConsulta &q, int idObjetivo)
{
    q.limpa();
    q.add(QStringLiteral("Select PP.dsPontoPlanejamento, TP.nmTipoPlanejamento, PP.idPontoPlanejamento,"))
        .add(QStringLiteral("  (Select Count(*) From vltPontoObjetivo PU WITH (NOLOCK)"))
        .add(QStringLiteral("    Where PU.idPontoPlanejamento = PP.idPontoPlanejamento) AS qtUsado"))
        .add(QStringLiteral("From vltPontoObjetivo PO WITH (NOLOCK)"))
        .add(QStringLiteral("Inner Join vltPontoPlanejamento PP WITH (NOLOCK) On PP.idPontoPlanejamento = PO.idPontoPlanejamento"))
        .add(QStringLiteral("Inner Join vltTipoPlanejamento TP WITH (NOLOCK) On TP.idTipoPlanejamento = PP.idTipoPlanejamento"))
        .add(QStringLiteral("Where PO.idObjetivo = :idObjetivo"))
        .add(QStringLiteral("Order By TP.nmTipoPlanejamento, PP.dsPontoPlanejamento"))
        .bind(QStringLiteral("idObjetivo"), idObjetivo);
}

void Filiais(TConsulta &q, int idAtividade, bool todos)
{
    q.limpa();
    if (todos)
        q.add(QStringLiteral("Select F.idFilial, F.nmFilial,"))
            .add(QStringLiteral("  (Select PF.idFilial From vltAtividadeFilial PF WITH (NOLOCK)"))
            .add(QStringLiteral("    Where PF.idFilial = F.idFilial And PF.idAtividade = :idAtividade) AS Presente"))
            .add(QStringLiteral("From tbgFilial F WITH (NOLOCK)"));
    else
        q.add(QStringLiteral("Select PF.idFilial, F.nmFilial, PF.idFilial AS Presente"))
            .add(QStringLiteral("From vltAtividadeFilial PF WITH (NOLOCK)"))
            .add(QStringLiteral("Inner Join tbgFilial F WITH (NOLOCK) On F.idFilial = PF.idFilial"))
            .add(QStringLiteral("Where PF.idAtividade = :idAtividade"));
    // Both texts use :idAtividade, so the one binding and the ordering are appended after either
    // branch.
    q.add(QStringLiteral("Order By F.nmFilial")).bind(QStringLiteral("idAtividade"), idAtividade);
}

void Indicadores(TConsulta &q, int idAtividade, bool todos)
{
    q.limpa();
    // Same two shapes as Filiais, over indicators: every indicator with a linked-or-null Presente,
    // or only the linked ones.
    if (todos)
        q.add(QStringLiteral("Select I.idIndicador, I.nmIndicador,"))
            .add(QStringLiteral("  (Select AI.idIndicador From vltAtividadeIndicador AI WITH (NOLOCK)"))
            .add(QStringLiteral("    Where AI.idIndicador = I.idIndicador And AI.idAtividade = :idAtividade) AS Presente"))
            .add(QStringLiteral("From vltIndicador I WITH (NOLOCK)"));
    else
        q.add(QStringLiteral("Select AI.idIndicador, I.nmIndicador, AI.idIndicador AS Presente"))
            .add(QStringLiteral("From vltAtividadeIndicador AI WITH (NOLOCK)"))
            .add(QStringLiteral("Inner Join vltIndicador I WITH (NOLOCK) On I.idIndicador = AI.idIndicador"))
            .add(QStringLiteral("Where AI.idAtividade = :idAtividade"));
    q.add(QStringLiteral("Order By I.nmIndicador")).bind(QStringLiteral("idAtividade"), idAtividade);
}

void UsuariosPendentes(TConsulta &q, const QString &filtro)
{
    q.limpa();
    q.add(QStringLiteral("Select U.idUsuario, ") + nomeELogin(QStringLiteral("U")) + QStringLiteral(" AS nmUsuario"))
        .add(QStringLiteral("From vwUsuario U WITH (NOLOCK)"))
        .add(QStringLiteral("Where U.dtInativo Is Null"));
    // The LIKE condition and its binding are added only for a non-empty filter, so an empty one
    // lists every active user.
    if (!filtro.isEmpty())
        q.add(QStringLiteral("  And U.nmUsuario LIKE :filtro")).bind(QStringLiteral("filtro"), filtro);
    q.add(QStringLiteral("Order By U.nmUsuario"));
}

void UsuariosDefinidos(TConsulta &q, int idAtividade)
{
    q.limpa();
    // Inner join to vwUsuario, so a link whose user is missing from the view gives no row;
    // inactive users stay and are marked by flInativo.
    q.add(QStringLiteral("Select AU.idUsuario, ") + nomeELogin(QStringLiteral("U")) + QStringLiteral(" AS nmUsuario,"))
        .add(QStringLiteral("       CASE WHEN AU.flResponsavel = 1 THEN 'SIM' ELSE ' ' END AS flResponsavel,"))
        .add(QStringLiteral("       CASE WHEN U.dtInativo Is Null THEN 0 ELSE 1 END AS flInativo"))
        .add(QStringLiteral("From vltAtividadeUsuario AU WITH (NOLOCK)"))
        .add(QStringLiteral("Inner Join vwUsuario U WITH (NOLOCK) On U.idUsuario = AU.idUsuario"))
        .add(QStringLiteral("Where AU.idAtividade = :idAtividade"))
        .add(QStringLiteral("Order By U.nmUsuario"))
        .bind(QStringLiteral("idAtividade"), idAtividade);
}

void Usuario(TConsulta &q, int idUsuario)
{
    q.limpa();
    // Returns one row when the user exists and none otherwise; callers test for the row.
    q.add(QStringLiteral("Select ") + nomeELogin(QStringLiteral("U")) + QStringLiteral(" AS nmUsuario"))
        .add(QStringLiteral("From vwUsuario U WITH (NOLOCK) Where U.idUsuario = :idUsuario"))
        .bind(QStringLiteral("idUsuario"), idUsuario);
}

void CheckList(TConsulta &q, int idAtividade)
{
    q.limpa();
    // Ordered by key, which is entry order as the items are numbered on insertion.
    q.add(QStringLiteral("Select CL.idCheckList, CL.nmItem From vltCheckList CL WITH (NOLOCK)"))
        .add(QStringLiteral("Where CL.idAtividade = :idAtividade Order By CL.idCheckList"))
        .bind(QStringLiteral("idAtividade"), idAtividade);
}

void Planejamentos(TConsulta &q)
{
    q.limpa();
    q.add(QStringLiteral("Select idPlanejamento, nmPlanejamento From vltPlanejamento WITH (NOLOCK) Order By nmPlanejamento"));
}

void ObjetivosRelacao(TConsulta &q, int idPlanejamento)
{
    q.limpa();
    // Without a plan no Where is added, and the inner join still lists only objectives held by
    // some plan, once per plan holding them.
    q.add(QStringLiteral("Select O.idObjetivo, O.nmObjetivo, O.cdObjetivo"))
        .add(QStringLiteral("From vltObjetivo O WITH (NOLOCK)"))
        .add(QStringLiteral("Inner Join vltPlanejamentoObjetivo PO WITH (NOLOCK) On PO.idObjetivo = O.idObjetivo"));
    if (idPlanejamento > 0)
        q.add(QStringLiteral("Where PO.idPlanejamento = :idPlanejamento")).bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    q.add(QStringLiteral("Order By CAST( REPLACE(O.cdObjetivo,'.','') as int)"));
}

void AtividadesRelacao(TConsulta &q, int idObjetivo)
{
    q.limpa();
    // With no objective the query has no Where at all and lists every activity.
    q.add(QStringLiteral("Select A.idAtividade, A.nmAtividade, A.cdAtividade From vltAtividade A WITH (NOLOCK)"));
    if (idObjetivo > 0)
        q.add(QStringLiteral("Where A.idObjetivo = :idObjetivo")).bind(QStringLiteral("idObjetivo"), idObjetivo);
    q.add(QStringLiteral("Order By CAST( REPLACE(A.cdAtividade,'.','') as int)"));
}

void Relacionadas(TConsulta &q, int idAtividade)
{
    q.limpa();
    // Left joins from the relation, so a relation whose activity, objective or plan is gone still
    // appears, with nulls in the missing columns.
    q.add(QStringLiteral("Select AR.idAtividadeRelacionada, A.cdAtividade, A.nmAtividade, ODEP.nmObjetivo, P.nmPlanejamento"))
        .add(QStringLiteral("From vltAtividadeRelacionada AR WITH (NOLOCK)"))
        .add(QStringLiteral("Left Join vltAtividade A WITH (NOLOCK) On A.idAtividade = AR.idAtividadeRelacionada"))
        .add(QStringLiteral("Left Join vltObjetivo ODEP WITH (NOLOCK) On ODEP.idObjetivo = A.idObjetivo"))
        .add(QStringLiteral("Left Join vltPlanejamentoObjetivo PO WITH (NOLOCK) On PO.idObjetivo = ODEP.idObjetivo"))
        .add(QStringLiteral("Left Join vltPlanejamento P WITH (NOLOCK) On P.idPlanejamento = PO.idPlanejamento"))
        .add(QStringLiteral("Where AR.idAtividade = :idAtividade"))
        .add(QStringLiteral("Order By A.cdAtividade, P.nmPlanejamento"))
        .bind(QStringLiteral("idAtividade"), idAtividade);
}

// ---------------------------------------------------------------------------

void Lista(TConsulta &q, const FiltroLista &f)
{
    const TDialeto &d = DM()->dialeto();
    q.limpa();
    // The row cap is asked of the dialect at both ends, as a prefix after Select here and a suffix
    // after Order By below, only when limitar is set.
    q.add(QStringLiteral("Select ") + (f.limitar ? d.top(100) : QString())
          + QStringLiteral("A.idAtividade, A.nmAtividade, A.dsAtividade, A.idPlanejamento, A.idObjetivo,"))
        .add(QStringLiteral("       A.idStatusAtividade, A.dtInicioPrevisto, A.dtFimPrevisto, A.dtInicioReal, A.dtFimReal,"))
        .add(QStringLiteral("       A.idUsuarioRegistro, A.dtRegistro, U.nmUsuario,"))
        .add(QStringLiteral("       A.nmAtividade AS [Atividade], P.nmPlanejamento AS [Planejamento],"))
        .add(QStringLiteral("       O.nmObjetivo AS [Objetivo], S.nmStatusAtividade AS [Status da Atividade],"))
        .add(QStringLiteral("       A.dtRegistro AS [Dt. Registro]"));
    // Browsing (the first 100 by name) and searching by name walk the
    // activities in name order, first rows at once, and browsing stops at the
    // page; on sampled statistics the planner would rather read them all
    // (or through another table) and sort them.
    const bool emOrdemDeNome = f.criterio <= 0 && !f.filtraChave;
    q.add(QStringLiteral("From vltAtividade A")
          + (emOrdemDeNome ? d.peloIndice(QStringLiteral("ixAtividadeNome")) : QString())
          + QStringLiteral(" WITH (NOLOCK)"));
    const QString juncao = emOrdemDeNome ? d.juncaoNaOrdem() : QStringLiteral("Inner Join");
    q.add(juncao + QStringLiteral(" vltPlanejamento P WITH (NOLOCK) On P.idPlanejamento = A.idPlanejamento"))
        .add(juncao + QStringLiteral(" vltObjetivo O WITH (NOLOCK) On O.idObjetivo = A.idObjetivo"))
        .add(juncao + QStringLiteral(" vltStatusAtividade S WITH (NOLOCK) On S.idStatusAtividade = A.idStatusAtividade"))
        .add(juncao + QStringLiteral(" vwUsuario U WITH (NOLOCK) On U.idUsuario = A.idUsuarioRegistro"))
        .add(QStringLiteral(" Where 1 = 1"));
    if (f.filtraChave)
        q.add(QStringLiteral(" and A.idAtividade = :ChaveID")).bind(QStringLiteral("ChaveID"), f.chave);
    // criterio indexes this table; a value outside 0 to 3 adds no text condition and binds
    // nothing.
    static const char *colunas[] = {"A.nmAtividade", "P.nmPlanejamento", "O.nmObjetivo", "S.nmStatusAtividade"};
    if (f.criterio >= 0 && f.criterio < 4)
        q.add(QStringLiteral(" and ") + QLatin1String(colunas[f.criterio]) + QStringLiteral(" LIKE :texto"))
            .bind(QStringLiteral("texto"), f.texto);
    q.add(QStringLiteral(" Order by A.nmAtividade, P.nmPlanejamento, O.nmObjetivo, S.nmStatusAtividade")
          + (f.limitar ? d.limite(100) : QString()));
}

void Progresso(TConsulta &q, int idAtividade)
{
    q.limpa();
    q.add(QStringLiteral("Select A.nrProgresso From vltAtividade A WITH (NOLOCK) Where A.idAtividade = :idAtividade"))
        .bind(QStringLiteral("idAtividade"), idAtividade);
}

void PlanosCombo(TConsulta &q)
{
    // The combo of plans uses exactly the plan list of the editor.
    Planejamentos(q);
}

void ObjetivosCombo(TConsulta &q)
{
    q.limpa();
    q.add(QStringLiteral("Select O.idObjetivo, O.nmObjetivo From vltObjetivo O WITH (NOLOCK)"))
        .add(QStringLiteral("Order By O.nmObjetivo"));
}

void UsuariosRegistro(TConsulta &q, int idAtividade, bool todos)
{
    q.limpa();
    if (todos)
        q.add(QStringLiteral("Select U.idUsuario, ") + nomeELogin(QStringLiteral("U")) + QStringLiteral(" AS nmUsuario,"))
            .add(QStringLiteral("  (Select AU.idUsuario From vltAtividadeUsuario AU WITH (NOLOCK)"))
            .add(QStringLiteral("    Where AU.idUsuario = U.idUsuario And AU.idAtividade = :idAtividade) AS Presente,"))
            .add(QStringLiteral("  (Select CASE WHEN AU.flResponsavel = 1 THEN 'SIM' ELSE ' ' END From vltAtividadeUsuario AU WITH (NOLOCK)"))
            .add(QStringLiteral("    Where AU.idUsuario = U.idUsuario And AU.idAtividade = :idAtividade) AS flResponsavel"))
            .add(QStringLiteral("From vwUsuario U WITH (NOLOCK)"));
    else
        q.add(QStringLiteral("Select AU.idUsuario, ") + nomeELogin(QStringLiteral("U")) + QStringLiteral(" AS nmUsuario,"))
            .add(QStringLiteral("       AU.idUsuario AS Presente,"))
            .add(QStringLiteral("       CASE WHEN AU.flResponsavel = 1 THEN 'SIM' ELSE ' ' END AS flResponsavel"))
            .add(QStringLiteral("From vltAtividadeUsuario AU WITH (NOLOCK)"))
            .add(QStringLiteral("Inner Join vwUsuario U WITH (NOLOCK) On U.idUsuario = AU.idUsuario"))
            .add(QStringLiteral("Where AU.idAtividade = :idAtividade"));
    q.add(QStringLiteral("Order By U.nmUsuario")).bind(QStringLiteral("idAtividade"), idAtividade);
}

TVinculos VinculosFiliais()
{
    TVinculos v;
    // :dono is the owner activity whose current branch keys are compared with the new set.
    v.consultaAtuais = QStringLiteral("Select idFilial From vltAtividadeFilial WITH (NOLOCK) Where idAtividade = :dono");
    // Builds, but does not run, the delete procedure for one link, keyed by branch and activity.
    v.exclusao = [](int dono, int filial) {
        TProcedimento d(QStringLiteral("SPDvltAtividadeFilial"));
        d.param(QStringLiteral("idFilial"), QMetaType::Int, filial).param(QStringLiteral("idAtividade"), QMetaType::Int, dono);
        return d;
    };
    v.inclusao = [](int dono, int filial) {
        TProcedimento i(QStringLiteral("SPIvltAtividadeFilial"));
        // The new link's key is an input-output parameter passed as null, for the procedure to
        // fill.
        i.param(QStringLiteral("idAtividadeFilial"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("idAtividade"), QMetaType::Int, dono)
            .param(QStringLiteral("idFilial"), QMetaType::Int, filial);
        return i;
    };
    return v;
}

TVinculos VinculosIndicadores()
{
    TVinculos v;
    v.consultaAtuais = QStringLiteral("Select idIndicador From vltAtividadeIndicador WITH (NOLOCK) Where idAtividade = :dono");
    v.exclusao = [](int dono, int indicador) {
        TProcedimento d(QStringLiteral("SPDvltAtividadeIndicador"));
        d.param(QStringLiteral("idIndicador"), QMetaType::Int, indicador)
            .param(QStringLiteral("idAtividade"), QMetaType::Int, dono);
        return d;
    };
    v.inclusao = [](int dono, int indicador) {
        TProcedimento i(QStringLiteral("SPIvltAtividadeIndicador"));
        // Besides the keys, every audit field goes in null, so a new indicator link starts
        // unconcluded and unaudited.
        i.param(QStringLiteral("idAtividadeIndicador"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("idAtividade"), QMetaType::Int, dono)
            .param(QStringLiteral("idIndicador"), QMetaType::Int, indicador)
            .param(QStringLiteral("dtConcluido"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtAuditado"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("idUsuarioAudita"), QMetaType::Int, QVariant())
            .param(QStringLiteral("dsObservacaoAuditor"), QMetaType::QString, QVariant());
        return i;
    };
    return v;
}

} // namespace ConsultasAtividade

/*
 * Builds the SQL text and bindings of the sprint register into a caller's TConsulta: the sprint
 * list with its filters, a sprint's protocols with the related names joined in, and the user,
 * department and responsible lookups. Each builder clears the query with limpa and then chains add
 * and bind; none of them opens it. Department and career data are read from the dbFolha database.
 * The dialect is asked only for the row cap and for string concatenation.
 */
#include "sprints/consultassprint.h"

#include "data/consulta.h"
#include "data/dialeto.h"

namespace ConsultasSprint {

void MontaLista(TConsulta &q, const FiltroLista &f, const TDialeto &dialeto)
{
    q.limpa();
    // The row cap works as in the protocol register: the dialect's top text after Select and its
    // limite text after the Order By, only while limitar is set.
    q.add(QStringLiteral("Select ") + (f.limitar ? dialeto.top(LinhasNavegacao) : QString()));
    q.add(QStringLiteral("  S.idSprint, S.dtInicio, S.dtFim, S.dsSprint, S.idProductOwner, S.idUnidadeFilial, S.flAtivo,"));
    q.add(QStringLiteral("  U.dsUnidade AS nmDepartamento, P.nmPessoa AS nmProductOwner"));
    q.add(QStringLiteral("From proSprint S WITH (NOLOCK)"));
    // This is an inner join, so a sprint whose product owner has no tbgPessoa row is left out. The
    // department is a Left Join, so a sprint without one is still listed, with a null
    // nmDepartamento.
    q.add(QStringLiteral("  Inner Join tbgPessoa P WITH (NOLOCK) On P.idPessoa = S.idProductOwner"));
    q.add(QStringLiteral("  Left Join dbFolha..folUnidadeFilial U WITH (NOLOCK) On U.idUnidadeFilial = S.idUnidadeFilial"));
    // "1 = 1" lets each optional filter below start with "and", whichever of them apply.
    q.add(QStringLiteral("Where 1 = 1"));
    if (f.filtraChave)
        q.add(QStringLiteral("  and S.idSprint = :idSprint")).bind(QStringLiteral("idSprint"), f.chave);
    if (f.somenteAtivos)
        q.add(QStringLiteral("  and S.flAtivo = 1"));
    switch (f.criterio) {
    case Criterio::Nenhum:
        break;
    case Criterio::Descricao:
        q.add(QStringLiteral("  and S.dsSprint LIKE :texto")).bind(QStringLiteral("texto"), f.padrao);
        break;
    case Criterio::DataInicio:
    // Both date criteria share one half-open day range and differ only in the column: for day D, D
    // 00:00 <= column < D+1 00:00. %1 appears twice in the pattern, and one arg call fills both.
    case Criterio::DataFim: {
        const QString col = f.criterio == Criterio::DataInicio ? QStringLiteral("S.dtInicio") : QStringLiteral("S.dtFim");
        q.add(QStringLiteral("  and %1 >= :dia and %1 < :diaSeguinte").arg(col))
            .bind(QStringLiteral("dia"), QDateTime(f.data, QTime(0, 0)))
            .bind(QStringLiteral("diaSeguinte"), QDateTime(f.data.addDays(1), QTime(0, 0)));
        break;
    }
    }
    // dtFim breaks ties between sprints that start on the same day.
    q.add(QStringLiteral("Order by S.dtInicio DESC, S.dtFim DESC") + (f.limitar ? dialeto.limite(LinhasNavegacao) : QString()));
}

void MontaProtocolos(TConsulta &q, int idSprint, int idDepartamento, int idResponsavel, const TDialeto &dialeto)
{
    q.limpa();
    q.add(QStringLiteral("Select PS.*, P.nnProtocolo, P.dsTitulo, SP.idStatusProducao, SP.nmStatusProducao,"));
    q.add(QStringLiteral("  SS.nmStatusSolicitacao, U.nmLogin, SO.nmPessoa AS nmSolicitante, PU.nmPessoa AS nmResponsavel,"));
    q.add(QStringLiteral("  F.nmFilial, E.nmFantasia AS nmEmpresa, AD.dsAssunto,"));
    // The login and name of whoever inserted the row are joined as "login - name" using the
    // dialect's concatenation syntax.
    q.add(QStringLiteral("  ") + dialeto.concat({QStringLiteral("UI.nmLogin"), QStringLiteral("' - '"), QStringLiteral("PI.nmPessoa")})
          + QStringLiteral(" AS nmUsuarioInseriu"));
    q.add(QStringLiteral("From proProtocoloSprint PS WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join proProtocolo P WITH (NOLOCK) On P.idProtocolo = PS.idProtocolo"));
    q.add(QStringLiteral("  Inner Join proStatusProducao SP WITH (NOLOCK) On SP.idStatusProducao = P.idStatusProducao"));
    q.add(QStringLiteral("  Inner Join proStatusSolicitacao SS WITH (NOLOCK) On SS.idStatusSolicitacao = P.idStatusSolicitacao"));
    // The responsible user and the inserter are Left Joins, so a sprint-protocol with neither is
    // still listed, with null names.
    q.add(QStringLiteral("  Left Join segUsuario U WITH (NOLOCK) On U.idPessoa = PS.idUsuarioResponsavel"));
    q.add(QStringLiteral("  Inner Join tbgPessoa SO WITH (NOLOCK) On SO.idPessoa = P.idSolicitante"));
    q.add(QStringLiteral("  Left Join tbgPessoa PU WITH (NOLOCK) On PU.idPessoa = U.idPessoa"));
    q.add(QStringLiteral("  Inner Join tbgFilial F WITH (NOLOCK) On F.idFilial = P.idFilial"));
    q.add(QStringLiteral("  Inner Join tbgEmpresa E WITH (NOLOCK) On E.idEmpresa = F.idEmpresa"));
    q.add(QStringLiteral("  Inner Join proAssuntoDestino AD WITH (NOLOCK) On AD.idAssunto = P.idAssunto"));
    q.add(QStringLiteral("  Left Join segUsuario UI WITH (NOLOCK) On UI.idPessoa = PS.idUsuarioInseriu"));
    q.add(QStringLiteral("  Left Join tbgPessoa PI WITH (NOLOCK) On PI.idPessoa = UI.idPessoa"));
    q.add(QStringLiteral("Where PS.idSprint = :idSprint")).bind(QStringLiteral("idSprint"), idSprint);
    // Only a positive id filters. 0 (or less) lists every department and every responsible.
    if (idDepartamento > 0)
        q.add(QStringLiteral("  and PS.idDepartamento = :idDepartamento")).bind(QStringLiteral("idDepartamento"), idDepartamento);
    if (idResponsavel > 0)
        q.add(QStringLiteral("  and PS.idUsuarioResponsavel = :idResponsavel")).bind(QStringLiteral("idResponsavel"), idResponsavel);
    // PU.nmPessoa groups rows by responsible name, and idUsuarioResponsavel keeps two people with
    // the same name apart. idProtocoloSprint settles equal priorities, so the list always comes
    // back in one fixed order.
    q.add(QStringLiteral("Order by PU.nmPessoa, PS.idUsuarioResponsavel, PS.nrPrioridade, PS.idProtocoloSprint"));
}

void MontaUsuariosAtivos(TConsulta &q)
{
    q.limpa();
    q.add(QStringLiteral("Select Distinct U.idPessoa AS idUsuario, P.nmPessoa AS nmUsuario"));
    q.add(QStringLiteral("From segUsuario U WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join tbgPessoa P WITH (NOLOCK) On P.idPessoa = U.idPessoa"));
    // A null dtInativo marks an active user.
    q.add(QStringLiteral("Where U.dtInativo Is Null"));
    q.add(QStringLiteral("Order by nmUsuario"));
}

void MontaDepartamentos(TConsulta &q)
{
    q.limpa();
    q.add(QStringLiteral("Select F.idUnidadeFilial, F.dsUnidade From dbFolha..folUnidadeFilial F WITH (NOLOCK)"));
    q.add(QStringLiteral("Order by F.dsUnidade"));
}

void MontaResponsaveis(TConsulta &q, int idDepartamento)
{
    q.limpa();
    q.add(QStringLiteral("Select Distinct U.idPessoa AS idUsuario, P.nmPessoa AS nmUsuario"));
    q.add(QStringLiteral("From segUsuario U WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join tbgPessoa P WITH (NOLOCK) On P.idPessoa = U.idPessoa"));
    // With a Left Join, a user with no career row gets null C columns, so "C.dtFim Is Null" holds
    // for that user too. A department filter requires C.idUnidadeFilial to match, which drops such
    // users. Distinct keeps a user with several open careers to a single row.
    q.add(QStringLiteral("  Left Join dbFolha..vwCarreira C WITH (NOLOCK) On C.idFuncionario = U.idFuncionarioKadro"));
    q.add(QStringLiteral("Where U.dtInativo Is Null and C.dtFim Is Null"));
    if (idDepartamento > 0)
        q.add(QStringLiteral("  and C.idUnidadeFilial = :idDepartamento")).bind(QStringLiteral("idDepartamento"), idDepartamento);
    q.add(QStringLiteral("Order by nmUsuario"));
}

void MontaDepartamentoDoUsuario(TConsulta &q, int idUsuario)
{
    q.limpa();
    // Gives no row when the user has no open career (null dtFim), and one row per open career when
    // there are several.
    q.add(QStringLiteral("Select C.idUnidadeFilial From dbFolha..vwCarreira C WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join segUsuario U WITH (NOLOCK) On U.idFuncionarioKadro = C.idFuncionario"));
    q.add(QStringLiteral("Where C.dtFim Is Null and U.idPessoa = :idUsuario")).bind(QStringLiteral("idUsuario"), idUsuario);
}

} // namespace ConsultasSprint

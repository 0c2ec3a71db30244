/*
 * Writes the SQL for the sprint screens into a TConsulta. Each function first clears the query,
 * then appends lines and binds named parameters; running the query is left to the caller.
 * MontaProtocolos turns a FiltroEscolha into a protocol search, adding one condition per filled
 * field and listing the newest first. The others build lookup lists, the sprints and protocols
 * offered for import, and the per-sprint lists of protocols and activities, while
 * TextoProtocoloDaAba formats the text of a protocol row. The subqueries and joins use the same
 * aliases throughout, such as P for proProtocolo and PS for proProtocoloSprint.
 */
#include "sprints/consultasescolha.h"

#include "data/consulta.h"
#include "data/dialeto.h"
#include "data/dm.h"

namespace ConsultasEscolha {

namespace {

// The sprint-protocols of P whose sprint ends on `:nome` (today) or later.
// Today is a bound value, read once per statement: a GETDATE() here would be
// evaluated again for every protocol listed.
QString emSprintAtual(const QString &selecao, const QString &nome)
{
    // The subquery refers to the outer alias P, so it only fits a statement that names
    // proProtocolo as P. Each use needs its own parameter name, as with hojeConta and hojeFiltro,
    // since both can be bound in one query.
    return QStringLiteral("(Select %1 From proProtocoloSprint PS WITH (NOLOCK)"
                          " Inner Join proSprint S WITH (NOLOCK) On S.idSprint = PS.idSprint"
                          " Where PS.idProtocolo = P.idProtocolo and S.dtFim >= :%2)")
        .arg(selecao, nome);
}

} // namespace

void MontaProtocolos(TConsulta &q, const FiltroEscolha &f, const QDate &hoje)
{
    // Clearing first lets one TConsulta be rebuilt on each search without keeping the previous
    // text.
    q.limpa();
    // Midnight of hoje, so a sprint whose dtFim is today at any hour still counts as current.
    const QDateTime inicioDeHoje(hoje, QTime(0, 0));
    // The request's text is not listed (the list never shows it, and it
    // may be long); a list of protocols in no current sprint counts none.
    q.add(QStringLiteral("Select P.idProtocolo, P.nnProtocolo, P.dtProtocolo, P.dsTitulo,"));
    q.add(QStringLiteral("  PE.nmPessoa AS nmSolicitante, F.nmFilial, E.nmFantasia,"));
    q.add(QStringLiteral("  SS.idStatusSolicitacao, SS.nmStatusSolicitacao, SP.idStatusProducao, SP.nmStatusProducao,"));
    if (f.foraDeSprint)
        q.add(QStringLiteral("  0 AS qtSprint"));
    else
        q.add(QStringLiteral("  ") + emSprintAtual(QStringLiteral("Count(*)"), QStringLiteral("hojeConta"))
              + QStringLiteral(" AS qtSprint"))
            .bind(QStringLiteral("hojeConta"), inicioDeHoje);
    // Newest first through an index in that order, so that the first rows
    // come at once and the list reads the rest meanwhile; a number or a
    // requester is found through its own index.
    QString indice;
    // An index is named only when neither a number nor a requester is filtered. For example,
    // nnProtocolo 0, idSolicitante 0 and idStatusSolicitacao 3 pick ixProtocoloStatusData. The
    // dialect supplies the text placed between the alias and WITH.
    if (f.nnProtocolo <= 0 && f.idSolicitante <= 0)
        indice = DM()->dialeto().peloIndice(f.idStatusSolicitacao > 0 ? QStringLiteral("ixProtocoloStatusData")
                                                                       : QStringLiteral("ixProtocoloData"));
    q.add(QStringLiteral("From proProtocolo P") + indice + QStringLiteral(" WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join proStatusProducao SP WITH (NOLOCK) On SP.idStatusProducao = P.idStatusProducao"));
    q.add(QStringLiteral("  Inner Join proStatusSolicitacao SS WITH (NOLOCK) On SS.idStatusSolicitacao = P.idStatusSolicitacao"));
    q.add(QStringLiteral("  Inner Join tbgPessoa PE WITH (NOLOCK) On PE.idPessoa = P.idSolicitante"));
    q.add(QStringLiteral("  Inner Join tbgFilial F WITH (NOLOCK) On F.idFilial = P.idFilial"));
    q.add(QStringLiteral("  Inner Join tbgEmpresa E WITH (NOLOCK) On E.idEmpresa = F.idEmpresa"));
    // An always-true start lets every optional condition below begin with "and".
    q.add(QStringLiteral("Where 1 = 1"));
    // An id filter of zero or less adds no condition; the same holds for each id below.
    if (f.inicio.isValid())
        q.add(QStringLiteral("  and P.dtProtocolo >= :dtInicio"))
            .bind(QStringLiteral("dtInicio"), QDateTime(f.inicio, QTime(0, 0)));
    // The end is exclusive at midnight of the next day, so an end date D keeps every protocol made
    // during D.
    if (f.fim.isValid())
        q.add(QStringLiteral("  and P.dtProtocolo < :dtFim"))
            .bind(QStringLiteral("dtFim"), QDateTime(f.fim.addDays(1), QTime(0, 0)));
    // Keeps protocols whose subject belongs to the destination; it can combine with a specific
    // subject.
    if (f.idDestino > 0)
        q.add(QStringLiteral("  and P.idAssunto In (Select AD.idAssunto From proAssuntoDestino AD WITH (NOLOCK)"
                             " Where AD.idDestino = :idDestino)"))
            .bind(QStringLiteral("idDestino"), f.idDestino);
    if (f.idAssunto > 0)
        q.add(QStringLiteral("  and P.idAssunto = :idAssunto")).bind(QStringLiteral("idAssunto"), f.idAssunto);
    if (f.idFilial > 0)
        q.add(QStringLiteral("  and P.idFilial = :idFilial")).bind(QStringLiteral("idFilial"), f.idFilial);
    if (f.idStatusSolicitacao > 0)
        q.add(QStringLiteral("  and P.idStatusSolicitacao = :idStatusSolicitacao"))
            .bind(QStringLiteral("idStatusSolicitacao"), f.idStatusSolicitacao);
    if (f.idStatusProducao > 0)
        q.add(QStringLiteral("  and P.idStatusProducao = :idStatusProducao"))
            .bind(QStringLiteral("idStatusProducao"), f.idStatusProducao);
    if (f.idSolicitante > 0)
        q.add(QStringLiteral("  and P.idSolicitante = :idSolicitante")).bind(QStringLiteral("idSolicitante"), f.idSolicitante);
    // A title of only spaces adds no condition. The LIKE pattern comes from TDialeto::contem.
    if (!f.titulo.trimmed().isEmpty())
        q.add(QStringLiteral("  and P.dsTitulo LIKE :dsTitulo")).bind(QStringLiteral("dsTitulo"), TDialeto::contem(f.titulo));
    if (f.nnProtocolo > 0)
        q.add(QStringLiteral("  and P.nnProtocolo = :nnProtocolo")).bind(QStringLiteral("nnProtocolo"), f.nnProtocolo);
    // This keeps only protocols in no sprint ending today or later, the same test that the
    // qtSprint column counts.
    if (f.foraDeSprint)
        q.add(QStringLiteral("  and Not Exists ") + emSprintAtual(QStringLiteral("1"), QStringLiteral("hojeFiltro")))
            .bind(QStringLiteral("hojeFiltro"), inicioDeHoje);
    // Matches the order of the index chosen above.
    q.add(QStringLiteral("Order by P.dtProtocolo DESC"));
}

void MontaDestinos(TConsulta &q)
{
    q.limpa();
    q.add(QStringLiteral("Select idDestino, nmDestino From ProDestino WITH (NOLOCK) Order by nmDestino"));
}

void MontaAssuntos(TConsulta &q, int idDestino)
{
    q.limpa();
    q.add(QStringLiteral("Select A.idAssunto, A.dsAssunto From proAssuntoDestino A WITH (NOLOCK)"));
    q.add(QStringLiteral("Where A.idDestino = :idDestino")).bind(QStringLiteral("idDestino"), idDestino);
    q.add(QStringLiteral("Order by A.dsAssunto"));
}

void MontaFiliais(TConsulta &q)
{
    q.limpa();
    q.add(QStringLiteral("Select idFilial, nmFilial From tbgFilial WITH (NOLOCK) Order by nmFilial"));
}

void MontaStatusSolicitacao(TConsulta &q)
{
    q.limpa();
    q.add(QStringLiteral("Select S.idStatusSolicitacao, S.nmStatusSolicitacao From proStatusSolicitacao S WITH (NOLOCK)"));
    q.add(QStringLiteral("Order by S.nmStatusSolicitacao"));
}

void MontaStatusProducao(TConsulta &q, int idStatusSolicitacao)
{
    q.limpa();
    q.add(QStringLiteral("Select idStatusProducao, nmStatusProducao From proStatusProducao WITH (NOLOCK)"));
    // With no request status, every production status is listed. They are ordered by id, not by
    // name.
    if (idStatusSolicitacao > 0)
        q.add(QStringLiteral("Where idStatusSolicitacao = :idStatusSolicitacao"))
            .bind(QStringLiteral("idStatusSolicitacao"), idStatusSolicitacao);
    q.add(QStringLiteral("Order by idStatusProducao"));
}

void MontaSolicitantes(TConsulta &q)
{
    q.limpa();
    // The people who requested a protocol, each once: asked per person
    // (one index probe each) instead of joining every protocol and then
    // removing the repeats.
    q.add(QStringLiteral("Select P.idPessoa, P.nmPessoa From tbgPessoa P WITH (NOLOCK)"));
    q.add(QStringLiteral("Where Exists (Select 1 From proProtocolo PR WITH (NOLOCK) Where PR.idSolicitante = P.idPessoa)"));
    q.add(QStringLiteral("Order by P.nmPessoa"));
}

void MontaSprintsImportacao(TConsulta &q, int idUnidadeFilial, int idSprintAtual)
{
    q.limpa();
    q.add(QStringLiteral("Select S.idSprint, S.dtInicio, S.dtFim, S.dsSprint From proSprint S WITH (NOLOCK)"));
    // Offers only active sprints of the same unit, excluding the one being edited, with the latest
    // start first.
    q.add(QStringLiteral("Where S.idUnidadeFilial = :idUnidadeFilial and S.idSprint <> :idSprintAtual and S.flAtivo = 1"))
        .bind(QStringLiteral("idUnidadeFilial"), idUnidadeFilial)
        .bind(QStringLiteral("idSprintAtual"), idSprintAtual);
    q.add(QStringLiteral("Order by S.dtInicio DESC"));
}

void MontaProtocolosImportacao(TConsulta &q, int idSprint)
{
    q.limpa();
    // The left join on the responsible keeps protocols without one, with a null nmResponsavel.
    q.add(QStringLiteral("Select PS.*, P.nnProtocolo, P.dtProtocolo, P.dsTitulo, PE.nmPessoa AS nmSolicitante,"));
    q.add(QStringLiteral("  PR.nmPessoa AS nmResponsavel, F.nmFilial, SS.idStatusSolicitacao, SS.nmStatusSolicitacao,"));
    q.add(QStringLiteral("  SP.idStatusProducao, SP.nmStatusProducao"));
    q.add(QStringLiteral("From proProtocolo P WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join proProtocoloSprint PS WITH (NOLOCK) On PS.idProtocolo = P.idProtocolo"));
    q.add(QStringLiteral("  Inner Join tbgPessoa PE WITH (NOLOCK) On PE.idPessoa = P.idSolicitante"));
    q.add(QStringLiteral("  Inner Join proStatusProducao SP WITH (NOLOCK) On SP.idStatusProducao = P.idStatusProducao"));
    q.add(QStringLiteral("  Inner Join proStatusSolicitacao SS WITH (NOLOCK) On SS.idStatusSolicitacao = P.idStatusSolicitacao"));
    q.add(QStringLiteral("  Left Join tbgPessoa PR WITH (NOLOCK) On PR.idPessoa = PS.idUsuarioResponsavel"));
    q.add(QStringLiteral("  Inner Join tbgFilial F WITH (NOLOCK) On F.idFilial = P.idFilial"));
    // Only protocols whose request status is 1 or 2 are offered, and only from the given sprint.
    q.add(QStringLiteral("Where P.idStatusSolicitacao In (1, 2) and PS.idSprint = :idSprint"))
        .bind(QStringLiteral("idSprint"), idSprint);
    q.add(QStringLiteral("Order by PR.nmPessoa, PS.nrPrioridade"));
}

// Lists one row per sprint-protocol for the activities tab. The user and person joins serve only
// to order by the responsible's name; rows without a responsible keep a null name, which SQL
// Server sorts first.
void MontaProtocolosDaAbaAtividades(TConsulta &q, int idSprint, int idDepartamento, int idResponsavel)
{
    q.limpa();
    q.add(QStringLiteral("Select PS.idProtocoloSprint, P.nnProtocolo, AD.dsAssunto, P.dsTitulo"));
    q.add(QStringLiteral("From proProtocoloSprint PS WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join proProtocolo P WITH (NOLOCK) On P.idProtocolo = PS.idProtocolo"));
    q.add(QStringLiteral("  Inner Join proAssuntoDestino AD WITH (NOLOCK) On AD.idAssunto = P.idAssunto"));
    q.add(QStringLiteral("  Left Join segUsuario U WITH (NOLOCK) On U.idPessoa = PS.idUsuarioResponsavel"));
    q.add(QStringLiteral("  Left Join tbgPessoa PU WITH (NOLOCK) On PU.idPessoa = U.idPessoa"));
    q.add(QStringLiteral("Where PS.idSprint = :idSprint")).bind(QStringLiteral("idSprint"), idSprint);
    // A department or responsible of zero or less leaves that filter off.
    if (idDepartamento > 0)
        q.add(QStringLiteral("  and PS.idDepartamento = :idDepartamento")).bind(QStringLiteral("idDepartamento"), idDepartamento);
    if (idResponsavel > 0)
        q.add(QStringLiteral("  and PS.idUsuarioResponsavel = :idResponsavel")).bind(QStringLiteral("idResponsavel"), idResponsavel);
    q.add(QStringLiteral("Order by PU.nmPessoa, PS.idUsuarioResponsavel, PS.nrPrioridade, PS.idProtocoloSprint"));
}

// The inner join to proAtividade drops sprint-protocols that have no activities. Both filters are
// optional, as above.
void MontaAtividades(TConsulta &q, int idSprint, int idResponsavel, int idProtocoloSprint)
{
    q.limpa();
    q.add(QStringLiteral("Select A.idAtividade, A.nrOrdem, A.dsAtividade, A.flConcluida, A.nrPeso, A.dtPrevisao,"));
    q.add(QStringLiteral("  P.nnProtocolo, SO.nmPessoa AS nmSolicitante, AD.dsAssunto, P.dsTitulo, PU.nmPessoa AS nmResponsavel,"));
    q.add(QStringLiteral("  PS.idProtocoloSprint, PS.idUsuarioResponsavel, P.idStatusProducao"));
    q.add(QStringLiteral("From proProtocoloSprint PS WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join proProtocolo P WITH (NOLOCK) On P.idProtocolo = PS.idProtocolo"));
    q.add(QStringLiteral("  Inner Join proAtividade A WITH (NOLOCK) On A.idProtocoloSprint = PS.idProtocoloSprint"));
    q.add(QStringLiteral("  Left Join segUsuario U WITH (NOLOCK) On U.idPessoa = PS.idUsuarioResponsavel"));
    q.add(QStringLiteral("  Inner Join tbgPessoa SO WITH (NOLOCK) On SO.idPessoa = P.idSolicitante"));
    q.add(QStringLiteral("  Left Join tbgPessoa PU WITH (NOLOCK) On PU.idPessoa = U.idPessoa"));
    q.add(QStringLiteral("  Inner Join proAssuntoDestino AD WITH (NOLOCK) On AD.idAssunto = P.idAssunto"));
    q.add(QStringLiteral("Where PS.idSprint = :idSprint")).bind(QStringLiteral("idSprint"), idSprint);
    if (idResponsavel > 0)
        q.add(QStringLiteral("  and PS.idUsuarioResponsavel = :idResponsavel")).bind(QStringLiteral("idResponsavel"), idResponsavel);
    if (idProtocoloSprint > 0)
        q.add(QStringLiteral("  and PS.idProtocoloSprint = :idProtocoloSprint"))
            .bind(QStringLiteral("idProtocoloSprint"), idProtocoloSprint);
    // The sprint-protocol key keeps the activities of protocols of equal
    // priority (those without responsible all have 1) apart.
    q.add(QStringLiteral("Order by PU.nmPessoa, PS.idUsuarioResponsavel, PS.nrPrioridade, PS.idProtocoloSprint, A.nrOrdem"));
}

// The subject is uppercased and cut or padded to exactly 30 characters, so the titles start at the
// same position. For example, 1234 with the subject "Rede" gives "1234  -  REDE", 26 spaces, "  |
// " and then the title.
QString TextoProtocoloDaAba(qint64 nnProtocolo, const QString &dsAssunto, const QString &dsTitulo)
{
    const QString assunto = dsAssunto.toUpper().left(30).leftJustified(30, QLatin1Char(' '));
    return QString::number(nnProtocolo) + QStringLiteral("  -  ") + assunto + QStringLiteral("  |   ") + dsTitulo;
}

} // namespace ConsultasEscolha

/*
 * Builds the SQL text and bound parameters of the protocol register into a caller's TConsulta: the
 * requester's list with one optional search criterion, the concluded-or-rejected list, a
 * protocol's history and equipment, and the destination and subject lookups. Each builder first
 * calls q.limpa(), so a reused query never keeps an earlier text or binding. It then appends lines
 * with add and binds named parameters with bind, which chain. No builder opens the query; the
 * caller runs it after the builder returns.
 */
#include "sprints/consultasprotocolo.h"

#include "data/consulta.h"
#include "data/dialeto.h"
#include "sprints/protocolos.h"

namespace ConsultasProtocolo {

void MontaLista(TConsulta &q, const FiltroLista &f, const TDialeto &dialeto)
{
    q.limpa();
    // With limitar set, the dialect's top text follows Select here and its limite text follows the
    // Order By at the end, so the cap of LinhasNavegacao (30) rows is written in the dialect's own
    // form. A search sets limitar false and gets neither, so every match is returned.
    q.add(QStringLiteral("Select ") + (f.limitar ? dialeto.top(LinhasNavegacao) : QString()));
    q.add(QStringLiteral("  P.idProtocolo, P.nnProtocolo, P.dtProtocolo, PU.nmPessoa, PU.nmPessoa AS nmSolicitante,"));
    q.add(QStringLiteral("  P.dsTitulo, FL.idFilial, FL.nmFilial, SS.nmStatusSolicitacao, SP.nmStatusProducao,"));
    q.add(QStringLiteral("  P.dsEmail, P.dsTelefone, AD.idAssunto, AD.idDestino, AD.dsAssunto, D.nmDestino,"));
    q.add(QStringLiteral("  P.idSolicitante, P.idStatusProducao, P.idStatusSolicitacao, P.dtPrevisao, P.dtconclusao,"));
    q.add(QStringLiteral("  P.nmResponsavel, P.flRejeicaoLida"));
    q.add(QStringLiteral("From proProtocolo P WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join proStatusSolicitacao SS WITH (NOLOCK) On SS.idStatusSolicitacao = P.idStatusSolicitacao"));
    q.add(QStringLiteral("  Inner Join proStatusProducao SP WITH (NOLOCK) On SP.idStatusProducao = P.idStatusProducao"));
    q.add(QStringLiteral("  Inner Join proAssuntoDestino AD WITH (NOLOCK) On AD.idAssunto = P.idAssunto"));
    q.add(QStringLiteral("  Inner Join proDestino D WITH (NOLOCK) On D.idDestino = AD.idDestino"));
    q.add(QStringLiteral("  Inner Join segUsuario U WITH (NOLOCK) On U.idPessoa = P.idSolicitante"));
    q.add(QStringLiteral("  Inner Join vwPessoa PU WITH (NOLOCK) On PU.idPessoa = U.idPessoa"));
    q.add(QStringLiteral("  Inner Join tbgFilial FL WITH (NOLOCK) On FL.idFilial = P.idFilial"));
    // The requester condition is always present, so every optional condition below can simply
    // begin with And.
    q.add(QStringLiteral("Where P.idSolicitante = :idSolicitante")).bind(QStringLiteral("idSolicitante"), f.idSolicitante);
    if (f.filtraChave)
        q.add(QStringLiteral("  And P.idProtocolo = :idProtocolo")).bind(QStringLiteral("idProtocolo"), f.chave);
    // At most one criterion applies. For Titulo and Status, texto is bound unchanged as the LIKE
    // pattern, so any wildcards must already be in it.
    switch (f.criterio) {
    case Criterio::Nenhum:
        break;
    case Criterio::Numero:
        q.add(QStringLiteral("  And P.nnProtocolo = :nnProtocolo")).bind(QStringLiteral("nnProtocolo"), f.numero);
        break;
    case Criterio::Titulo:
        q.add(QStringLiteral("  And P.dsTitulo Like :texto")).bind(QStringLiteral("texto"), f.texto);
        break;
    case Criterio::Status:
        q.add(QStringLiteral("  And SS.nmStatusSolicitacao Like :texto")).bind(QStringLiteral("texto"), f.texto);
        break;
    case Criterio::Data:
        // A half-open range covers the whole day whatever the stored time. For day D the row must
        // be at or after D 00:00 and before D+1 00:00, so a protocol opened at 23:59 of D matches
        // and one opened at 00:00 of D+1 does not.
        q.add(QStringLiteral("  And P.dtProtocolo >= :inicio And P.dtProtocolo < :fim"))
            .bind(QStringLiteral("inicio"), f.data.startOfDay())
            .bind(QStringLiteral("fim"), f.data.addDays(1).startOfDay());
        break;
    }
    q.add(QStringLiteral("Order By P.dtProtocolo Desc") + (f.limitar ? dialeto.limite(LinhasNavegacao) : QString()));
}

void MontaConcluidosOuRejeitados(TConsulta &q, int idSolicitante)
{
    // Both halves of the Union reuse this text, so their column lists line up as Union requires.
    const QString colunas = QStringLiteral(
        "Select P.idProtocolo, P.nnProtocolo, P.dtProtocolo, P.dsTitulo, P.idStatusSolicitacao, P.idStatusProducao,"
        " S.nmStatusSolicitacao"
        " From proProtocolo P WITH (NOLOCK)"
        " Inner Join proStatusSolicitacao S WITH (NOLOCK) On S.idStatusSolicitacao = P.idStatusSolicitacao");
    q.limpa();
    q.add(colunas);
    // The status codes go into the text as literal numbers through arg; only the requester is a
    // bound parameter.
    q.add(QStringLiteral("Where P.idSolicitante = :solicitante1 And P.idStatusProducao In (%1, %2)")
              .arg(StatusProtocolo::ProducaoConcluida)
              .arg(StatusProtocolo::ProducaoEntregue));
    // Union (not Union All) drops duplicate rows, so a protocol found by both halves is listed
    // once.
    q.add(QStringLiteral("Union"));
    q.add(colunas);
    q.add(QStringLiteral("Where P.idSolicitante = :solicitante2 And P.idStatusSolicitacao = %1")
              .arg(StatusProtocolo::SolicitacaoRejeitada));
    // A null flag counts as unread, the same as 0; this condition belongs to the second half only.
    q.add(QStringLiteral("  And (P.flRejeicaoLida Is Null Or P.flRejeicaoLida = 0)"));
    // This sorts the whole Union result and names the output column dtProtocolo without an alias.
    q.add(QStringLiteral("Order By dtProtocolo Desc"));
    // Each half has its own parameter name; both are bound to the same requester once all the text
    // is in place.
    q.bind(QStringLiteral("solicitante1"), idSolicitante).bind(QStringLiteral("solicitante2"), idSolicitante);
}

void MontaHistorico(TConsulta &q, int idProtocolo)
{
    q.limpa();
    // The Left Join keeps history lines with no equipment. ISNULL then reports their idEquipamento
    // as 0 instead of null, while nnTombamentoOvrin stays null.
    q.add(QStringLiteral("Select H.idHistorico, H.dtHistorico, H.dsHistorico, H.idUsuario, H.idProtocolo, P.nmPessoa AS nmUsuario, ISNULL(E.idEquipamento, 0) AS idEquipamento,"
                         " E.nnTombamentoOvrin"));
    q.add(QStringLiteral("From proHistorico H WITH (NOLOCK)"));
    q.add(QStringLiteral("  Left Join proEquipamento E WITH (NOLOCK) On E.idEquipamento = H.idEquipamento"));
    // These two are inner joins, so a line whose writer has no segUsuario row is dropped.
    q.add(QStringLiteral("  Inner Join segUsuario U WITH (NOLOCK) On U.idPessoa = H.idUsuario"));
    q.add(QStringLiteral("  Inner Join vwPessoa P WITH (NOLOCK) On P.idPessoa = U.idPessoa"));
    q.add(QStringLiteral("Where H.idProtocolo = :idProtocolo")).bind(QStringLiteral("idProtocolo"), idProtocolo);
    // idHistorico breaks ties between lines with the same timestamp, so the order is stable.
    q.add(QStringLiteral("Order By H.dtHistorico, H.idHistorico"));
}

void MontaEquipamentos(TConsulta &q, int idProtocolo)
{
    q.limpa();
    // Distinct collapses equipment mentioned by several history lines of the protocol to one row
    // each.
    q.add(QStringLiteral("Select Distinct E.idEquipamento, E.nnTombamentoOvrin, E.nmMarca, E.dsModelo, E.dsEquipamento"));
    q.add(QStringLiteral("From proEquipamento E WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join proHistorico H WITH (NOLOCK) On H.idEquipamento = E.idEquipamento"));
    q.add(QStringLiteral("Where H.idProtocolo = :idProtocolo")).bind(QStringLiteral("idProtocolo"), idProtocolo);
    q.add(QStringLiteral("Order By E.nnTombamentoOvrin"));
}

void MontaDestinos(TConsulta &q)
{
    q.limpa();
    // The internal destination is bound as a parameter and left out of the list.
    q.add(QStringLiteral("Select idDestino, nmDestino From proDestino WITH (NOLOCK) Where idDestino <> :interno"
                         " Order By nmDestino"))
        .bind(QStringLiteral("interno"), DestinoInterno);
}

void MontaAssuntos(TConsulta &q, int idDestino)
{
    q.limpa();
    q.add(QStringLiteral("Select A.idAssunto, A.dsAssunto, A.idDestino, D.nmDestino"));
    q.add(QStringLiteral("From proAssuntoDestino A WITH (NOLOCK)"));
    q.add(QStringLiteral("  Inner Join proDestino D WITH (NOLOCK) On D.idDestino = A.idDestino"));
    // The destination name comes back with each subject through the inner join.
    q.add(QStringLiteral("Where A.idDestino = :idDestino Order By A.dsAssunto")).bind(QStringLiteral("idDestino"), idDestino);
}

} // namespace ConsultasProtocolo

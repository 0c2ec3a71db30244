/*
 * Formats protocol numbers and reads the next free priority and order as MAX + 1 from
 * proProtocoloSprint and proAtividade.
 */
#include "sprints/protocolos.h"

#include "data/consulta.h"
#include "data/dm.h"

QString NumeroProtocolo(qint64 nnProtocolo)
{
    return QString::number(nnProtocolo);
}

QString NumeroProtocoloSeisDigitos(qint64 nnProtocolo)
{
    return QStringLiteral("%1").arg(nnProtocolo, 6, 10, QLatin1Char('0'));
}

int ProximaPrioridade(int idSprint, int idResponsavel, bool bloqueia)
{
    // A protocol without a responsible always gets 1, without a query.
    if (idResponsavel <= 0)
        return 1;
    const TDialeto &d = DM()->dialeto();
    TConsulta q;
    // ISNULL makes an empty set count as 0, so the first protocol of a responsible in a sprint
    // gets 1; a responsible whose highest priority is 4 gets 5 next.
    q.add(QStringLiteral("SELECT ISNULL(MAX(nrPrioridade), 0) + 1 AS nrPrioridade FROM proProtocoloSprint")
          + (bloqueia ? d.bloqueia() : d.nolock()))
        .add(QStringLiteral("WHERE idSprint = :sprint AND idUsuarioResponsavel = :responsavel"))
        .bind(QStringLiteral("sprint"), idSprint)
        .bind(QStringLiteral("responsavel"), idResponsavel);
    q.abre();
    return q.proximo() ? q.valor(0).toInt() : 1;
}

int ProximaOrdem(int idProtocoloSprint)
{
    TConsulta q;
    q.add(QStringLiteral("SELECT ISNULL(MAX(nrOrdem), 0) + 1 AS nrOrdem FROM proAtividade WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE idProtocoloSprint = :ps"))
        .bind(QStringLiteral("ps"), idProtocoloSprint);
    q.abre();
    return q.proximo() ? q.valor(0).toInt() : 1;
}

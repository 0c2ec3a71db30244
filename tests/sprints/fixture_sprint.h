#pragma once
#include "ambiente.h"

#include <QString>

// A sprint world of its own beside the demo rows: destination and subject
// 900, sprints 901 (department 1) and 902 (department 1, the import source),
// protocols 9001–9012 of maria (2) at branch 1, in production status 1 unless
// a test changes it. Users of the demo: 1 admin, 2 maria, 3 paulo, 4 ana.
inline void FixtureSprint(TAmbienteTeste &amb)
{
    amb.sql(QStringLiteral(R"(
INSERT INTO proDestino (idDestino, nmDestino) VALUES (900, 'Destino de teste');
INSERT INTO proAssuntoDestino (idAssunto, dsAssunto, idDestino) VALUES (900, 'Assunto de teste', 900);
INSERT INTO proSprint (idSprint, dtInicio, dtFim, dsSprint, idProductOwner, idUnidadeFilial, flAtivo) VALUES
    (901, '2026-12-01 00:00:00.000', '2026-12-15 00:00:00.000', 'Sprint de teste', 1, 1, 1),
    (902, '2026-11-15 00:00:00.000', '2026-11-30 00:00:00.000', 'Sprint anterior', 1, 1, 1);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)
INSERT INTO proProtocolo (idProtocolo, nnProtocolo, dtProtocolo, dsTitulo, dsSolicitacao, idSolicitante, idFilial,
                          idStatusSolicitacao, idStatusProducao, idAssunto, flRejeicaoLida)
SELECT 9000 + i, 90000 + i, '2026-11-01 10:00:00.000', 'Protocolo ' || i, 'Texto ' || i, 2, 1, 1, 1, 900, 0 FROM n;
)"));
}

// One sprint-protocol row written directly (a fixture, not the code under test).
inline int PoeNoSprint(TAmbienteTeste &amb, int idProtocolo, int idSprint, int idResponsavel, int prioridade)
{
    amb.sql(QStringLiteral("INSERT INTO proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, "
                           "nrProgresso, idDepartamento, idUsuarioInseriu) VALUES (%1, %2, %3, %4, 0, 1, 1)")
                .arg(idProtocolo)
                .arg(idSprint)
                .arg(idResponsavel > 0 ? QString::number(idResponsavel) : QStringLiteral("NULL"))
                .arg(prioridade));
    return amb.valor(QStringLiteral("SELECT MAX(idProtocoloSprint) FROM proProtocoloSprint")).toInt();
}

inline void PoeAtividade(TAmbienteTeste &amb, int idProtocoloSprint, const QString &ds, int ordem, bool feita, int peso)
{
    amb.sql(QStringLiteral("INSERT INTO proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso) "
                           "VALUES (%1, '%2', %3, %4, %5)")
                .arg(idProtocoloSprint)
                .arg(ds)
                .arg(ordem)
                .arg(feita ? 1 : 0)
                .arg(peso));
}

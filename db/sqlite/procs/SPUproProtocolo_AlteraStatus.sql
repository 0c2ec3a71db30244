-- Sets both statuses of a protocol; -1 when there is no such protocol.
UPDATE proProtocolo
SET idStatusSolicitacao = :idStatusSolicitacao, idStatusProducao = :idStatusProducao
WHERE idProtocolo = :idProtocolo;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

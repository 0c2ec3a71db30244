-- Sets only the forecast of a sprint-protocol; -1 when there is no such row.
UPDATE proProtocoloSprint SET dtPrevisao = :dtPrevisao WHERE idProtocoloSprint = :idProtocoloSprint;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

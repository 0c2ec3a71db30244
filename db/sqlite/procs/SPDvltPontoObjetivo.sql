-- Unties an objective from a plan point, addressed by the pair.
DELETE FROM vltPontoObjetivo WHERE idObjetivo = :idObjetivo AND idPontoPlanejamento = :idPontoPlanejamento;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

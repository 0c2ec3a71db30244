-- Detaches an indicator from an objective, addressed by the pair.
DELETE FROM vltObjetivoIndicador WHERE idIndicador = :idIndicador AND idObjetivo = :idObjetivo;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

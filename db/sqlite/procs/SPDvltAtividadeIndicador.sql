-- Removes the link of an activity to an indicator, addressed by the pair.
DELETE FROM vltAtividadeIndicador WHERE idIndicador = :idIndicador AND idAtividade = :idAtividade;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

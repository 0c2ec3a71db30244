-- Removes the link of a SWOT point to a branch, addressed by the pair.
DELETE FROM vltPontoFilial WHERE idFilial = :idFilial AND idPontoSWOT = :idPontoSWOT;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

-- Removes the link of an activity to a branch, addressed by the pair.
DELETE FROM vltAtividadeFilial WHERE idFilial = :idFilial AND idAtividade = :idAtividade;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

-- Removes a user from an activity, addressed by the pair.
DELETE FROM vltAtividadeUsuario WHERE idUsuario = :idUsuario AND idAtividade = :idAtividade;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

-- Makes a user the activity's one responsible (listing the user when not yet
-- listed); the previous responsible keeps sight of the activity.
INSERT OR IGNORE INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel)
VALUES (:idAtividade, :idUsuario, 0);
UPDATE vltAtividadeUsuario SET flResponsavel = 0
WHERE idAtividade = :idAtividade AND idUsuario <> :idUsuario AND flResponsavel = 1;
UPDATE vltAtividadeUsuario SET flResponsavel = 1
WHERE idAtividade = :idAtividade AND idUsuario = :idUsuario;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

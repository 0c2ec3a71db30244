-- Updates a brainstorm and stamps the time of the change.
UPDATE vltBrainStorm
SET dsBrainStorm = :dsBrainStorm, idFilial = :idFilial, idUsuarioRegistro = :idUsuarioRegistro,
    dtRegistro = GETDATE()
WHERE idBrainStorm = :idBrainStorm;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

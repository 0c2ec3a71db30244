-- Updates a brainstorm point and stamps the time of the change.
UPDATE vltPontoBrainstorm
SET dsPonto = :dsPonto, idUsuario = :idUsuario, idBrainstorm = :idBrainstorm,
    idUsuarioRegistro = :idUsuarioRegistro, dtRegistro = GETDATE()
WHERE idPonto = :idPonto;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

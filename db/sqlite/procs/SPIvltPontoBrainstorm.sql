-- Inserts a brainstorm point; its registration time is the server's.
INSERT INTO vltPontoBrainstorm (dsPonto, idUsuario, idBrainstorm, idUsuarioRegistro, dtRegistro)
VALUES (:dsPonto, :idUsuario, :idBrainstorm, :idUsuarioRegistro, GETDATE());
SELECT last_insert_rowid() AS idPonto, 1 AS Retorno;

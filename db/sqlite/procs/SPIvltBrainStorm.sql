-- Inserts a brainstorm; its registration time is the server's.
INSERT INTO vltBrainStorm (dsBrainStorm, idFilial, idUsuarioRegistro, dtRegistro)
VALUES (:dsBrainStorm, :idFilial, :idUsuarioRegistro, GETDATE());
SELECT last_insert_rowid() AS idBrainStorm, 1 AS Retorno;

-- A read receipt; stamped with the server clock unless the caller gives the moment.
INSERT INTO tbgMensagemLida (idMensagem, idUsuario, dtLeitura)
VALUES (:idMensagem, :idUsuario, COALESCE(:dtLeitura, GETDATE()));
SELECT last_insert_rowid() AS idMensagemLida, 1 AS Retorno;

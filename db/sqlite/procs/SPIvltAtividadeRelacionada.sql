-- Relates two activities (directed), recording who made the relation and when.
INSERT INTO vltAtividadeRelacionada (idAtividade, idAtividadeRelacionada, idUsuario, dtRegistro)
VALUES (:idAtividade, :idAtividadeRelacionada, :idUsuario, GETDATE());
SELECT 1 AS Retorno;

-- A new extra-time request, waiting for the manager (status 1).
INSERT INTO tbgSolicitacaoHoraExtra (idUsuarioSolicita, tempoSolicitado, idStatus, dsMotivo, dtCadastro, idFilialSolicita)
VALUES (:idUsuarioSolicita, :tempoSolicitado, 1, :dsJustificativa, GETDATE(), :idFilialSolicita);
SELECT last_insert_rowid() AS idSolicitacao, 1 AS Retorno;

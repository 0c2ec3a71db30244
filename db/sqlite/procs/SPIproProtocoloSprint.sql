-- Places a protocol in a sprint. Without responsible (null or 0) the row has
-- none. With @nrPrioridade null the priority is one more than the highest of
-- that responsible in that sprint (1 when there is none, and 1 without
-- responsible). The new key goes back in @idProtocoloSprint.
INSERT INTO proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso, dtPrevisao,
                                dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu)
VALUES (:idProtocolo, :idSprint, NULLIF(:idUsuarioResponsavel, 0),
        COALESCE(:nrPrioridade,
                 (SELECT IFNULL(MAX(PS.nrPrioridade), 0) + 1 FROM proProtocoloSprint PS
                  WHERE PS.idSprint = :idSprint AND PS.idUsuarioResponsavel = NULLIF(:idUsuarioResponsavel, 0)),
                 1),
        IFNULL(:nrProgresso, 0), :dtPrevisao, :dtEntrega, :dsObservacoes, :idDepartamento, :idUsuarioInseriu);
SELECT last_insert_rowid() AS idProtocoloSprint, 1 AS Retorno;

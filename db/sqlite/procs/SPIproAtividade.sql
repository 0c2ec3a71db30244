-- A protocol activity. With @nrOrdem null the order is one more than the
-- highest of its sprint-protocol (1 for the first). The new key goes back in
-- @idAtividade.
INSERT INTO proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao)
VALUES (:idProtocoloSprint, :dsAtividade,
        COALESCE(:nrOrdem, (SELECT IFNULL(MAX(A.nrOrdem), 0) + 1 FROM proAtividade A
                            WHERE A.idProtocoloSprint = :idProtocoloSprint)),
        IFNULL(:flConcluida, 0), IFNULL(:nrPeso, 1), :dtPrevisao);
SELECT last_insert_rowid() AS idAtividade, 1 AS Retorno;

INSERT INTO cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa, idMotivoCancelamento)
VALUES (:dtEvento, :dsSuma, :flAvisar, :idTipoEvento, :idContrato, :idPessoa, :idMotivoCancelamento);
SELECT last_insert_rowid() AS idEventoContrato, 1 AS Retorno;

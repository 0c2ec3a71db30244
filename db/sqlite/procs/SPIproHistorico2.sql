-- A history line of any length, with or without equipment. Dated by the
-- server clock when no moment is given; the new key goes back in @idHistorico.
INSERT INTO proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, idEquipamento)
VALUES (COALESCE(:dtHistorico, GETDATE()), :dsHistorico, :idUsuario, :idProtocolo, :idEquipamento);
SELECT last_insert_rowid() AS idHistorico, 1 AS Retorno;

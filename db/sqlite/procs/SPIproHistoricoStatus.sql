-- A history line without equipment, at most 250 characters (a longer text is
-- refused: @Retorno -1, nothing written). Dated by the server clock when no
-- moment is given; the new key goes back in @idHistorico.
INSERT INTO proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, idEquipamento)
SELECT COALESCE(:dtHistorico, GETDATE()), :dsHistorico, :idUsuario, :idProtocolo, NULL
WHERE length(IFNULL(:dsHistorico, '')) <= 250;
SELECT CASE WHEN changes() > 0 THEN last_insert_rowid() END AS idHistorico,
       CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

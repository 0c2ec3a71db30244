-- Inserts a branch; without an administrative branch it administers itself
-- (the login reads the user's administrative branch from here).
INSERT INTO tbgFilial (nmFilial, idEmpresa, idFilialAdministrativa, flDesativada)
VALUES (:nmFilial, :idEmpresa, :idFilialAdministrativa, :flDesativada);
UPDATE tbgFilial SET idFilialAdministrativa = idFilial
WHERE idFilial = last_insert_rowid() AND idFilialAdministrativa IS NULL;
SELECT last_insert_rowid() AS idFilial, 1 AS Retorno;

-- Updates a branch; without an administrative branch it administers itself.
UPDATE tbgFilial SET nmFilial = :nmFilial, idEmpresa = :idEmpresa,
       idFilialAdministrativa = COALESCE(:idFilialAdministrativa, :idFilial), flDesativada = :flDesativada
WHERE idFilial = :idFilial;
SELECT CASE WHEN changes() = 0 THEN -1 ELSE 1 END AS Retorno;

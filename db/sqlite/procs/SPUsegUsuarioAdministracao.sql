-- Changes a user and the person's name; the password and the access columns
-- are left alone. -1 when no user row matched.
UPDATE tbgPessoa SET nmPessoa = :nmPessoa WHERE idPessoa = :idPessoa;
UPDATE segUsuario
   SET nmLogin = :nmLogin, dtInativo = :dtInativo, idFilial = :idFilial, idDepartamento = :idDepartamento,
       flBurlaLimiteHorarioExpediente = IFNULL(:flBurlaLimiteHorarioExpediente, 0)
 WHERE idPessoa = :idPessoa;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

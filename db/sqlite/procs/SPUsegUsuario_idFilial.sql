-- Stores the branch chosen at login as the user's branch.
UPDATE segUsuario SET idFilial = :idFilial WHERE idPessoa = :idPessoa;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

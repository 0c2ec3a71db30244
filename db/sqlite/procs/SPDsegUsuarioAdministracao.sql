-- Deletes a user with its groups and visible branches, then the person. A
-- row of another table that still names the user or the person refuses the
-- whole call (its key constraint); -1 when no user row matched.
DELETE FROM segUsuarioGrupo WHERE idPessoa = :idPessoa;
DELETE FROM segVisibilidadeFilial WHERE idUsuario = :idPessoa;
DELETE FROM segUsuario WHERE idPessoa = :idPessoa;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;
DELETE FROM tbgPessoa WHERE idPessoa = :idPessoa;

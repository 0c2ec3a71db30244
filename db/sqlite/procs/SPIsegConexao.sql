-- Records a successful login with the program version, stamped with the server clock.
INSERT INTO segConexao (idPessoa, nmLogin, nmSistema, nnVersao, dtConexao)
VALUES (:idPessoa, :nmLogin, :nmSistema, :nnVersao, GETDATE());
SELECT last_insert_rowid() AS idConexao, 1 AS Retorno;

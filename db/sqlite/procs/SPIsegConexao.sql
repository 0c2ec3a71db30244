-- Records a successful login with the program version.
INSERT INTO segConexao (idPessoa, nmLogin, nmSistema, nnVersao, dtConexao)
VALUES (:idPessoa, :nmLogin, :nmSistema, :nnVersao, GETDATE());
SELECT 1 AS Retorno;

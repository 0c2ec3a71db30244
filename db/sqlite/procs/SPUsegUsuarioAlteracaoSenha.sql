-- Replaces a user's password digest and expiry date.
UPDATE segUsuario SET dsSenha = :dsSenha, dtVencimentoSenha = :dtVencimentoSenha WHERE idPessoa = :idPessoa;
SELECT CASE WHEN changes() = 0 THEN -1 ELSE 1 END AS Retorno;

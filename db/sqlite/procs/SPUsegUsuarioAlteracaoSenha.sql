-- Replaces the stored password digest and the password's expiry.
UPDATE segUsuario SET dsSenha = :dsSenha, dtVencimentoSenha = :dtVencimentoSenha WHERE idPessoa = :idPessoa;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

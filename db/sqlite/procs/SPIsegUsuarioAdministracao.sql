-- Inserts a user and the person behind it in one call; the new key goes back
-- in @idPessoa. The user gets no password: the stored value is not a digest,
-- so no typed password matches it, and nobody enters with the login until an
-- administrator gives a temporary password ("Redefinir senha" of the users'
-- register, which the login then makes the user change).
INSERT INTO tbgPessoa (nmPessoa) VALUES (:nmPessoa);
INSERT INTO segUsuario (idPessoa, nmLogin, dsSenha, dtInativo, dtVencimentoSenha, idFilial, idDepartamento,
                        flBurlaLimiteHorarioExpediente)
VALUES (last_insert_rowid(), :nmLogin, 'SEM SENHA', :dtInativo, NULL, :idFilial, :idDepartamento,
        IFNULL(:flBurlaLimiteHorarioExpediente, 0));
SELECT last_insert_rowid() AS idPessoa, 1 AS Retorno;

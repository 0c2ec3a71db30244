-- The person's CPF; with @flAtualizaFuncionario also the CPF of the employee
-- the person is as a user. -1 when no person matched.
UPDATE tbgPessoa SET cdCPF = :cdCPF WHERE idPessoa = :idPessoa;
SELECT CASE WHEN changes() = 1 THEN 1 ELSE -1 END AS Retorno;
UPDATE dbFolha.folFuncionario SET cpf = :cdCPF, cdCPF = :cdCPF
 WHERE :flAtualizaFuncionario = 1
   AND idFuncionario IN (SELECT idFuncionario FROM dbFolha.vwUltimaCarreiraFuncionario WHERE idUsuario = :idPessoa);

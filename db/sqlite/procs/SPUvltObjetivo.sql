-- Updates an objective and stamps the time of the change; the validation
-- columns are changed only by SPUvltObjetivo_AlterarValidacao.
UPDATE vltObjetivo
SET cdObjetivo = :cdObjetivo, nmObjetivo = :nmObjetivo, dsObjetivo = :dsObjetivo,
    dtInicio = :dtInicio, dtFim = :dtFim, flInativo = IFNULL(:flInativo, 0),
    idTipoObjetivo = :idTipoObjetivo, idDepartamento = :idDepartamento, idEmpresa = :idEmpresa,
    idObjetivoSuperior = :idObjetivoSuperior, idUsuarioCadastro = :idUsuarioCadastro,
    dtCadastro = GETDATE()
WHERE idObjetivo = :idObjetivo;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

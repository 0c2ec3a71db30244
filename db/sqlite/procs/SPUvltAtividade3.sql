-- Update from the activity register, which knows neither the superior
-- activity nor the progress: both are kept, except that the concluded status
-- (10) brings the progress to 100. A code sent as null keeps the code.
UPDATE vltAtividade
SET cdAtividade = IFNULL(:cdAtividade, cdAtividade), nmAtividade = :nmAtividade, dsAtividade = :dsAtividade,
    dtInicioPrevisto = :dtInicioPrevisto, dtFimPrevisto = :dtFimPrevisto,
    dtInicioReal = :dtInicioReal, dtFimReal = :dtFimReal,
    idPlanejamento = :idPlanejamento, idObjetivo = :idObjetivo, idStatusAtividade = :idStatusAtividade,
    nrProgresso = CASE WHEN :idStatusAtividade = 10 THEN 100 ELSE nrProgresso END,
    dtRegistro = IFNULL(:dtRegistro, GETDATE()), idUsuarioRegistro = :idUsuarioRegistro
WHERE idAtividade = :idAtividade;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

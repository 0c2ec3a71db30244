-- Insert from the activity register: no superior activity, no code unless
-- sent; the progress starts at 100 for the concluded status (10), else 0.
INSERT INTO vltAtividade (cdAtividade, nmAtividade, dsAtividade, dtInicioPrevisto, dtFimPrevisto, dtInicioReal,
                          dtFimReal, idPlanejamento, idObjetivo, idStatusAtividade, idAtividadeSuperior,
                          nrProgresso, dtRegistro, idUsuarioRegistro)
VALUES (:cdAtividade, :nmAtividade, :dsAtividade, :dtInicioPrevisto, :dtFimPrevisto, :dtInicioReal,
        :dtFimReal, :idPlanejamento, :idObjetivo, :idStatusAtividade, NULL,
        CASE WHEN :idStatusAtividade = 10 THEN 100 ELSE 0 END, IFNULL(:dtRegistro, GETDATE()), :idUsuarioRegistro);
SELECT last_insert_rowid() AS idAtividade, 1 AS Retorno;

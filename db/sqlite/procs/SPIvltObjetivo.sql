-- Inserts an objective whatever key @idObjetivo carries in; the new key
-- goes back in @idObjetivo. The registration time is the server's.
INSERT INTO vltObjetivo (cdObjetivo, nmObjetivo, dsObjetivo, dtInicio, dtFim, flInativo, idTipoObjetivo,
                         idDepartamento, idEmpresa, idObjetivoSuperior, idUsuarioCadastro, dtCadastro, flValidado)
VALUES (:cdObjetivo, :nmObjetivo, :dsObjetivo, :dtInicio, :dtFim, IFNULL(:flInativo, 0), :idTipoObjetivo,
        :idDepartamento, :idEmpresa, :idObjetivoSuperior, :idUsuarioCadastro, GETDATE(), 0);
SELECT last_insert_rowid() AS idObjetivo, 1 AS Retorno;

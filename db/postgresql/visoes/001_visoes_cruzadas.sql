-- Views that join the main schema and the personnel schema dbfolha. The
-- embedded engine rebuilds them at every connection (TEMP views, db/sqlite/temp);
-- the server keeps them, created once after the schemas they read.
CREATE VIEW vwUsuarioDesativadoFerias AS
    SELECT FE.idFerias, U.idPessoa, U.nmLogin, FE.dtFimFerias, FE.flInativo
    FROM dbfolha.folFerias FE
    JOIN dbfolha.vwUltimaCarreiraFuncionario C ON C.idFuncionario = FE.idFuncionario
    JOIN segUsuario U ON U.idPessoa = C.idUsuario
    WHERE U.dtInativo IS NOT NULL;

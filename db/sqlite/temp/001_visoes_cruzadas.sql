-- Views that join the main and the personnel databases. SQLite keeps such
-- views only in the connection's TEMP schema, so they are created at every
-- connection (the server keeps them in the main database).
CREATE TEMP VIEW IF NOT EXISTS vwUsuarioDesativadoFerias AS
    SELECT FE.idFerias, U.idPessoa, U.nmLogin, FE.dtFimFerias, FE.flInativo
    FROM dbFolha.folFerias FE
    JOIN dbFolha.vwUltimaCarreiraFuncionario C ON C.idFuncionario = FE.idFuncionario
    JOIN segUsuario U ON U.idPessoa = C.idUsuario
    WHERE U.dtInativo IS NOT NULL;

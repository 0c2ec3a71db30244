-- Personnel database ("dbFolha"): employees, careers, holidays.
-- Schema dbfolha of the main database: the program's dbFolha..table reaches
-- it once the client rewrites the prefix (dbfolha.table).
CREATE SCHEMA IF NOT EXISTS dbfolha;
CREATE COLLATION IF NOT EXISTS public.ci (provider = icu, locale = 'pt-BR-u-ks-level2', deterministic = false);

CREATE TABLE dbfolha.folFuncionario (
    idFuncionario           integer PRIMARY KEY,
    nmFuncionario           varchar(150) COLLATE ci NOT NULL,
    idHorarioDeTrabalho     integer,
    idFilial                integer,
    idFilialAdministrativa  integer,
    nmFilial                varchar(100) COLLATE ci,
    cdCPF                   varchar(11)
);

CREATE TABLE dbfolha.folCarreira (
    idCarreira                  integer PRIMARY KEY,
    idFuncionario               integer NOT NULL REFERENCES dbfolha.folFuncionario(idFuncionario),
    idCargo                     integer,
    idCargoNivel                integer,
    flExigeHorarioExpediente    smallint NOT NULL DEFAULT 0,
    idUsuario                   integer,
    idHorarioDeTrabalho         integer,
    idFilial                    integer,
    dtInicio                    timestamp(3)
);
CREATE INDEX ixCarreiraFuncionario ON dbfolha.folCarreira(idFuncionario, idCarreira);
CREATE INDEX ixCarreiraUsuario ON dbfolha.folCarreira(idUsuario);

CREATE TABLE dbfolha.folFerias (
    idFerias        integer PRIMARY KEY,
    idFuncionario   integer NOT NULL REFERENCES dbfolha.folFuncionario(idFuncionario),
    dtInicioFerias  timestamp(3),
    dtFimFerias     timestamp(3),
    flInativo       smallint NOT NULL DEFAULT 0
);

-- Each employee's latest career row.
CREATE VIEW dbfolha.vwUltimaCarreiraFuncionario AS
    SELECT C.idFuncionario, C.idCarreira, C.idCargo, C.idCargoNivel, C.flExigeHorarioExpediente,
           C.idUsuario, C.idHorarioDeTrabalho, C.idFilial, F.nmFuncionario
    FROM dbfolha.folCarreira C
    JOIN dbfolha.folFuncionario F ON F.idFuncionario = C.idFuncionario
    WHERE C.idCarreira = (SELECT MAX(C2.idCarreira) FROM dbfolha.folCarreira C2 WHERE C2.idFuncionario = C.idFuncionario);

-- Personnel database ("dbFolha"): employees, careers, holidays.
CREATE TABLE folFuncionario (
    idFuncionario           INTEGER PRIMARY KEY,
    nmFuncionario           VARCHAR(150) COLLATE NOCASE NOT NULL,
    idHorarioDeTrabalho     INTEGER,
    idFilial                INTEGER,
    idFilialAdministrativa  INTEGER,
    nmFilial                VARCHAR(100) COLLATE NOCASE,
    cdCPF                   VARCHAR(11)
);

CREATE TABLE folCarreira (
    idCarreira                  INTEGER PRIMARY KEY,
    idFuncionario               INTEGER NOT NULL REFERENCES folFuncionario(idFuncionario),
    idCargo                     INTEGER,
    idCargoNivel                INTEGER,
    flExigeHorarioExpediente    BIT NOT NULL DEFAULT 0,
    idUsuario                   INTEGER,
    idHorarioDeTrabalho         INTEGER,
    idFilial                    INTEGER,
    dtInicio                    DATETIME
);
CREATE INDEX ixCarreiraFuncionario ON folCarreira(idFuncionario, idCarreira);
CREATE INDEX ixCarreiraUsuario ON folCarreira(idUsuario);

CREATE TABLE folFerias (
    idFerias        INTEGER PRIMARY KEY,
    idFuncionario   INTEGER NOT NULL REFERENCES folFuncionario(idFuncionario),
    dtInicioFerias  DATETIME,
    dtFimFerias     DATETIME,
    flInativo       BIT NOT NULL DEFAULT 0
);

-- Each employee's latest career row.
CREATE VIEW vwUltimaCarreiraFuncionario AS
    SELECT C.idFuncionario, C.idCarreira, C.idCargo, C.idCargoNivel, C.flExigeHorarioExpediente,
           C.idUsuario, C.idHorarioDeTrabalho, C.idFilial, F.nmFuncionario
    FROM folCarreira C
    JOIN folFuncionario F ON F.idFuncionario = C.idFuncionario
    WHERE C.idCarreira = (SELECT MAX(C2.idCarreira) FROM folCarreira C2 WHERE C2.idFuncionario = C.idFuncionario);

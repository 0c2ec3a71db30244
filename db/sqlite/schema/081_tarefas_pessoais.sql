-- Company procedure documents, contract events (the CPF update notes one) and
-- the branch of an extra-time request.
CREATE TABLE tbgArquivosProcedimentos (
    idProcedimento  INTEGER PRIMARY KEY AUTOINCREMENT,
    nmProcedimento  VARCHAR(150) COLLATE NOCASE NOT NULL,
    nmArquivo       VARCHAR(300) NOT NULL,
    idDepartamento  INTEGER NOT NULL REFERENCES tbgDepartamento(idDepartamento),
    flDesativado    BIT NOT NULL DEFAULT 0
);
CREATE INDEX ixArquivosProcedimentosDepartamento ON tbgArquivosProcedimentos(idDepartamento, flDesativado);

CREATE TABLE cntEventoContrato (
    idEventoContrato        INTEGER PRIMARY KEY AUTOINCREMENT,
    dtEvento                DATETIME NOT NULL,
    dsSuma                  TEXT,
    flAvisar                BIT NOT NULL DEFAULT 0,
    idTipoEvento            INTEGER NOT NULL,
    idContrato              INTEGER,
    idPessoa                INTEGER NOT NULL,
    idMotivoCancelamento    INTEGER
);

ALTER TABLE tbgSolicitacaoHoraExtra ADD COLUMN idFilialSolicita INTEGER;
CREATE INDEX ixSolicitacaoHoraExtraUsuario ON tbgSolicitacaoHoraExtra(idUsuarioSolicita, idStatus);

-- Activities of plans with their links, indicators, SWOT analyses and
-- brainstorms; and the triggers that keep the completion percentages of
-- objectives in plans and of plans (vltPlanejamentoObjetivo.vlPercentual,
-- vltPlanejamento.vlPercentual). Statuses (vltStatusAtividade) are in 020.
--
-- Rows that belong to an activity (branches, indicators, users, check list,
-- relations) and its sub-activities go with it when it is deleted; rows that
-- are content of their own (points, objectives, activities of a plan) make
-- the deletion of their owner fail instead.

CREATE TABLE vltAtividade (
    idAtividade         INTEGER PRIMARY KEY AUTOINCREMENT,
    -- The code grows one level per sub-activity; the column is wider than
    -- the editor's ten characters so a deep hierarchy is never cut.
    cdAtividade         VARCHAR(30) COLLATE NOCASE,
    nmAtividade         VARCHAR(300) COLLATE NOCASE NOT NULL,
    dsAtividade         TEXT COLLATE NOCASE,
    dtInicioPrevisto    DATETIME,
    dtFimPrevisto       DATETIME,
    dtInicioReal        DATETIME,
    dtFimReal           DATETIME,
    idPlanejamento      INTEGER NOT NULL REFERENCES vltPlanejamento(idPlanejamento),
    idObjetivo          INTEGER NOT NULL REFERENCES vltObjetivo(idObjetivo),
    idStatusAtividade   INTEGER NOT NULL REFERENCES vltStatusAtividade(idStatusAtividade),
    idAtividadeSuperior INTEGER REFERENCES vltAtividade(idAtividade) ON DELETE CASCADE,
    nrProgresso         INTEGER DEFAULT 0 CHECK (nrProgresso IS NULL OR nrProgresso BETWEEN 0 AND 100),
    dtRegistro          DATETIME,
    idUsuarioRegistro   INTEGER NOT NULL REFERENCES segUsuario(idPessoa)
);
CREATE INDEX ixAtividadePlanoObjetivo ON vltAtividade(idPlanejamento, idObjetivo, idStatusAtividade);
CREATE INDEX ixAtividadeObjetivo ON vltAtividade(idObjetivo);
CREATE INDEX ixAtividadeSuperior ON vltAtividade(idAtividadeSuperior);
CREATE INDEX ixAtividadeStatus ON vltAtividade(idStatusAtividade);

-- An activity may not hang below itself or below one of its own sub-activities.
CREATE TRIGGER trAtividadeSemCiclo BEFORE UPDATE OF idAtividadeSuperior ON vltAtividade
WHEN NEW.idAtividadeSuperior IS NOT NULL
BEGIN
    SELECT RAISE(ABORT, 'Uma atividade não pode ficar abaixo de si mesma nem de uma de suas subatividades.')
    WHERE NEW.idAtividadeSuperior IN (
        WITH RECURSIVE abaixo(id) AS (
            SELECT NEW.idAtividade
            UNION
            SELECT A.idAtividade FROM vltAtividade A JOIN abaixo ON A.idAtividadeSuperior = abaixo.id)
        SELECT id FROM abaixo);
END;

CREATE TABLE vltAtividadeFilial (
    idAtividadeFilial   INTEGER PRIMARY KEY AUTOINCREMENT,
    idAtividade         INTEGER NOT NULL REFERENCES vltAtividade(idAtividade) ON DELETE CASCADE,
    idFilial            INTEGER NOT NULL REFERENCES tbgFilial(idFilial),
    UNIQUE (idAtividade, idFilial)
);

CREATE TABLE vltTipoIndicador (
    idTipoIndicador INTEGER PRIMARY KEY AUTOINCREMENT,
    nmTipoIndicador VARCHAR(100) COLLATE NOCASE NOT NULL
);
-- 1 uses vlTexto, 2 and 3 vlReal, 4 vlInteger.
INSERT INTO vltTipoIndicador (idTipoIndicador, nmTipoIndicador) VALUES
    (1, 'TEXTO'),
    (2, 'FINANCEIRO'),
    (3, 'PERCENTUAL'),
    (4, 'INTEIRO');

CREATE TABLE vltIndicador (
    idIndicador     INTEGER PRIMARY KEY AUTOINCREMENT,
    nmIndicador     VARCHAR(150) COLLATE NOCASE NOT NULL,
    dsIndicador     TEXT COLLATE NOCASE,
    idUsuarioAudita INTEGER REFERENCES segUsuario(idPessoa),
    idTipoIndicador INTEGER REFERENCES vltTipoIndicador(idTipoIndicador),
    vlTexto         TEXT COLLATE NOCASE,
    vlReal          REAL,
    vlInteger       INTEGER,
    dsComando       TEXT
);
CREATE INDEX ixIndicadorNome ON vltIndicador(nmIndicador);

CREATE TABLE vltArquivoIndicador (
    idArquivoIndicador  INTEGER PRIMARY KEY AUTOINCREMENT,
    idIndicador         INTEGER NOT NULL REFERENCES vltIndicador(idIndicador),
    nmArquivo           VARCHAR(255) COLLATE NOCASE NOT NULL,
    dsTamanho           VARCHAR(20)
);
CREATE INDEX ixArquivoIndicadorIndicador ON vltArquivoIndicador(idIndicador);

CREATE TABLE vltAtividadeIndicador (
    idAtividadeIndicador    INTEGER PRIMARY KEY AUTOINCREMENT,
    idAtividade             INTEGER NOT NULL REFERENCES vltAtividade(idAtividade) ON DELETE CASCADE,
    idIndicador             INTEGER NOT NULL REFERENCES vltIndicador(idIndicador),
    dtConcluido             DATETIME,
    dtAuditado              DATETIME,
    idUsuarioAudita         INTEGER REFERENCES segUsuario(idPessoa),
    dsObservacaoAuditor     TEXT COLLATE NOCASE,
    UNIQUE (idAtividade, idIndicador)
);
CREATE INDEX ixAtividadeIndicadorIndicador ON vltAtividadeIndicador(idIndicador);

-- Users allowed to see an activity; at most one of them is its responsible.
CREATE TABLE vltAtividadeUsuario (
    idAtividadeUsuario  INTEGER PRIMARY KEY AUTOINCREMENT,
    idAtividade         INTEGER NOT NULL REFERENCES vltAtividade(idAtividade) ON DELETE CASCADE,
    idUsuario           INTEGER NOT NULL REFERENCES segUsuario(idPessoa),
    flResponsavel       BIT NOT NULL DEFAULT 0,
    UNIQUE (idAtividade, idUsuario)
);
CREATE INDEX ixAtividadeUsuarioUsuario ON vltAtividadeUsuario(idUsuario);
CREATE UNIQUE INDEX uxAtividadeUsuarioResponsavel ON vltAtividadeUsuario(idAtividade) WHERE flResponsavel = 1;

-- A new responsible takes the place of the previous one.
CREATE TRIGGER trAtividadeUsuarioResponsavelInsere BEFORE INSERT ON vltAtividadeUsuario
WHEN NEW.flResponsavel = 1
BEGIN
    UPDATE vltAtividadeUsuario SET flResponsavel = 0
    WHERE idAtividade = NEW.idAtividade AND flResponsavel = 1 AND idUsuario <> NEW.idUsuario;
END;
CREATE TRIGGER trAtividadeUsuarioResponsavelAltera BEFORE UPDATE OF flResponsavel ON vltAtividadeUsuario
WHEN NEW.flResponsavel = 1 AND OLD.flResponsavel = 0
BEGIN
    UPDATE vltAtividadeUsuario SET flResponsavel = 0
    WHERE idAtividade = NEW.idAtividade AND flResponsavel = 1 AND idAtividadeUsuario <> NEW.idAtividadeUsuario;
END;

-- Directed relation: an activity lists the rows where it is idAtividade.
CREATE TABLE vltAtividadeRelacionada (
    idAtividade             INTEGER NOT NULL REFERENCES vltAtividade(idAtividade) ON DELETE CASCADE,
    idAtividadeRelacionada  INTEGER NOT NULL REFERENCES vltAtividade(idAtividade) ON DELETE CASCADE,
    idUsuario               INTEGER REFERENCES segUsuario(idPessoa),
    dtRegistro              DATETIME,
    PRIMARY KEY (idAtividade, idAtividadeRelacionada),
    CHECK (idAtividade <> idAtividadeRelacionada)
);
CREATE INDEX ixAtividadeRelacionadaInversa ON vltAtividadeRelacionada(idAtividadeRelacionada);

-- Check-list items, shown in key (entry) order.
CREATE TABLE vltCheckList (
    idCheckList INTEGER PRIMARY KEY AUTOINCREMENT,
    nmItem      VARCHAR(150) COLLATE NOCASE NOT NULL,
    idAtividade INTEGER NOT NULL REFERENCES vltAtividade(idAtividade) ON DELETE CASCADE
);
CREATE INDEX ixCheckListAtividade ON vltCheckList(idAtividade, idCheckList);

-- SWOT analyses and their points.
CREATE TABLE vltSWOT (
    idSWOT              INTEGER PRIMARY KEY AUTOINCREMENT,
    dsSWOT              VARCHAR(150) COLLATE NOCASE NOT NULL,
    dtInicio            DATETIME,
    dtFim               DATETIME,
    idRegional          INTEGER REFERENCES tbgRegional(idRegional),
    idEmpresa           INTEGER REFERENCES tbgEmpresa(idEmpresa),
    dtRegistro          DATETIME,
    idUsuarioRegistro   INTEGER REFERENCES segUsuario(idPessoa)
);
CREATE INDEX ixSWOTNome ON vltSWOT(dsSWOT);

CREATE TABLE vltTipoSWOT (
    idTipoSWOT  INTEGER PRIMARY KEY AUTOINCREMENT,
    nmTipo      VARCHAR(100) COLLATE NOCASE NOT NULL
);
INSERT INTO vltTipoSWOT (idTipoSWOT, nmTipo) VALUES
    (1, '01 - FORTE (IN)'),
    (2, '02 - FRACO (IN)'),
    (3, '03 - OPORTUNIDADE (EX)'),
    (4, '04 - AMEAÇA (EX)');

CREATE TABLE vltPontoSWOT (
    idPontoSWOT         INTEGER PRIMARY KEY AUTOINCREMENT,
    dsPonto             VARCHAR(250) COLLATE NOCASE,
    dsJustificativa     TEXT COLLATE NOCASE,
    dsEspecificidade    TEXT COLLATE NOCASE,
    idTipoSWOT          INTEGER REFERENCES vltTipoSWOT(idTipoSWOT),
    idObjetivo          INTEGER REFERENCES vltObjetivo(idObjetivo),
    idSWOT              INTEGER NOT NULL REFERENCES vltSWOT(idSWOT),
    flAprovado          BIT NOT NULL DEFAULT 0,
    dtRegistro          DATETIME,
    idUsuarioRegistro   INTEGER REFERENCES segUsuario(idPessoa)
);
CREATE INDEX ixPontoSWOTSWOT ON vltPontoSWOT(idSWOT);
CREATE INDEX ixPontoSWOTObjetivo ON vltPontoSWOT(idObjetivo);

-- Branches of a SWOT point.
CREATE TABLE vltPontoFilial (
    idPontoFilial   INTEGER PRIMARY KEY AUTOINCREMENT,
    idFilial        INTEGER NOT NULL REFERENCES tbgFilial(idFilial),
    idPontoSWOT     INTEGER NOT NULL REFERENCES vltPontoSWOT(idPontoSWOT) ON DELETE CASCADE,
    UNIQUE (idPontoSWOT, idFilial)
);

-- Brainstorms and their points; dtRegistro is stamped by the procedures.
CREATE TABLE vltBrainStorm (
    idBrainStorm        INTEGER PRIMARY KEY AUTOINCREMENT,
    dsBrainStorm        VARCHAR(250) COLLATE NOCASE NOT NULL,
    idFilial            INTEGER REFERENCES tbgFilial(idFilial),
    idUsuarioRegistro   INTEGER REFERENCES segUsuario(idPessoa),
    dtRegistro          DATETIME
);

CREATE TABLE vltPontoBrainstorm (
    idPonto             INTEGER PRIMARY KEY AUTOINCREMENT,
    dsPonto             TEXT COLLATE NOCASE NOT NULL,
    idUsuario           INTEGER REFERENCES segUsuario(idPessoa),
    idBrainstorm        INTEGER NOT NULL REFERENCES vltBrainStorm(idBrainStorm),
    idUsuarioRegistro   INTEGER REFERENCES segUsuario(idPessoa),
    dtRegistro          DATETIME
);
CREATE INDEX ixPontoBrainstormBrainstorm ON vltPontoBrainstorm(idBrainstorm);

-- ---------------------------------------------------------------------------
-- Completion percentages (0-100, two decimals):
--   objective in a plan = average progress of its top-level activities in
--     that plan (an activity without a superior, or whose superior belongs to
--     another plan or objective); 0 while it has none;
--   plan = average of the percentages of its objectives; 0 while it has none.
-- Activity triggers recompute the objective-in-plan rows they touch; the
-- objective-in-plan triggers recompute the plan.

CREATE VIEW vwPercentualObjetivoPlano AS
    SELECT A.idPlanejamento, A.idObjetivo, ROUND(AVG(IFNULL(A.nrProgresso, 0)), 2) AS vlPercentual
    FROM vltAtividade A
    WHERE NOT EXISTS (SELECT 1 FROM vltAtividade S
                      WHERE S.idAtividade = A.idAtividadeSuperior
                        AND S.idPlanejamento = A.idPlanejamento AND S.idObjetivo = A.idObjetivo)
    GROUP BY A.idPlanejamento, A.idObjetivo;

CREATE TRIGGER trAtividadePercentualInsere AFTER INSERT ON vltAtividade
BEGIN
    UPDATE vltPlanejamentoObjetivo
    SET vlPercentual = IFNULL((SELECT V.vlPercentual FROM vwPercentualObjetivoPlano V
                               WHERE V.idPlanejamento = NEW.idPlanejamento AND V.idObjetivo = NEW.idObjetivo), 0)
    WHERE idPlanejamento = NEW.idPlanejamento AND idObjetivo = NEW.idObjetivo;
END;

CREATE TRIGGER trAtividadePercentualAltera
AFTER UPDATE OF nrProgresso, idPlanejamento, idObjetivo, idAtividadeSuperior ON vltAtividade
BEGIN
    UPDATE vltPlanejamentoObjetivo
    SET vlPercentual = IFNULL((SELECT V.vlPercentual FROM vwPercentualObjetivoPlano V
                               WHERE V.idPlanejamento = vltPlanejamentoObjetivo.idPlanejamento
                                 AND V.idObjetivo = vltPlanejamentoObjetivo.idObjetivo), 0)
    WHERE (idPlanejamento = OLD.idPlanejamento AND idObjetivo = OLD.idObjetivo)
       OR (idPlanejamento = NEW.idPlanejamento AND idObjetivo = NEW.idObjetivo);
END;

CREATE TRIGGER trAtividadePercentualExclui AFTER DELETE ON vltAtividade
BEGIN
    UPDATE vltPlanejamentoObjetivo
    SET vlPercentual = IFNULL((SELECT V.vlPercentual FROM vwPercentualObjetivoPlano V
                               WHERE V.idPlanejamento = OLD.idPlanejamento AND V.idObjetivo = OLD.idObjetivo), 0)
    WHERE idPlanejamento = OLD.idPlanejamento AND idObjetivo = OLD.idObjetivo;
END;

-- An objective entering a plan may find activities already there.
CREATE TRIGGER trPlanejamentoObjetivoInsere AFTER INSERT ON vltPlanejamentoObjetivo
BEGIN
    UPDATE vltPlanejamentoObjetivo
    SET vlPercentual = IFNULL((SELECT V.vlPercentual FROM vwPercentualObjetivoPlano V
                               WHERE V.idPlanejamento = NEW.idPlanejamento AND V.idObjetivo = NEW.idObjetivo), 0)
    WHERE idPlanejamentoObjetivo = NEW.idPlanejamentoObjetivo;
    UPDATE vltPlanejamento
    SET vlPercentual = IFNULL((SELECT ROUND(AVG(PO.vlPercentual), 2) FROM vltPlanejamentoObjetivo PO
                               WHERE PO.idPlanejamento = NEW.idPlanejamento), 0)
    WHERE idPlanejamento = NEW.idPlanejamento;
END;

CREATE TRIGGER trPlanejamentoObjetivoAltera
AFTER UPDATE OF vlPercentual, idPlanejamento ON vltPlanejamentoObjetivo
BEGIN
    UPDATE vltPlanejamento
    SET vlPercentual = IFNULL((SELECT ROUND(AVG(PO.vlPercentual), 2) FROM vltPlanejamentoObjetivo PO
                               WHERE PO.idPlanejamento = vltPlanejamento.idPlanejamento), 0)
    WHERE idPlanejamento IN (OLD.idPlanejamento, NEW.idPlanejamento);
END;

CREATE TRIGGER trPlanejamentoObjetivoExclui AFTER DELETE ON vltPlanejamentoObjetivo
BEGIN
    UPDATE vltPlanejamento
    SET vlPercentual = IFNULL((SELECT ROUND(AVG(PO.vlPercentual), 2) FROM vltPlanejamentoObjetivo PO
                               WHERE PO.idPlanejamento = OLD.idPlanejamento), 0)
    WHERE idPlanejamento = OLD.idPlanejamento;
END;

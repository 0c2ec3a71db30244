-- Strategic planning: plans, their points, objectives of three levels and the
-- links between them. Activities, indicators and the analyses are in
-- 040_atividades.sql; the percentages `vlPercentual` are kept by the triggers
-- there. A reference to a table created by a later file is resolved when a
-- row is written, so the order of the files does not matter for the keys.

-- Point types. The four SWOT-like names are matched exactly by the screens
-- (colours); key 6 is the single action point of action plans.
CREATE TABLE vltTipoPlanejamento (
    idTipoPlanejamento  INTEGER PRIMARY KEY AUTOINCREMENT,
    nmTipoPlanejamento  VARCHAR(100) COLLATE NOCASE NOT NULL
);
INSERT INTO vltTipoPlanejamento (idTipoPlanejamento, nmTipoPlanejamento) VALUES
    (1, '01 - FORTE (IN)'),
    (2, '02 - FRACO (IN)'),
    (3, '03 - OPORTUNIDADE (EX)'),
    (4, '04 - AMEAÇA (EX)'),
    (6, '05 - PONTO DE AÇÃO ÚNICA');

-- Kinds of objective: listed in key order they fill a combo box whose
-- positions 1, 2, 3 match the keys.
CREATE TABLE vltTipoObjetivo (
    idTipoObjetivo  INTEGER PRIMARY KEY AUTOINCREMENT,
    nmTipoObjetivo  VARCHAR(100) COLLATE NOCASE NOT NULL
);
INSERT INTO vltTipoObjetivo (idTipoObjetivo, nmTipoObjetivo) VALUES
    (1, 'INSTITUCIONAL'),
    (2, 'INTERMEDIÁRIO'),
    (3, 'DEPARTAMENTAL');

CREATE TABLE vltObjetivo (
    idObjetivo              INTEGER PRIMARY KEY AUTOINCREMENT,
    cdObjetivo              VARCHAR(10) COLLATE NOCASE,
    nmObjetivo              VARCHAR(150) COLLATE NOCASE NOT NULL,
    dsObjetivo              TEXT COLLATE NOCASE,
    dtInicio                DATETIME,
    dtFim                   DATETIME,
    flInativo               BIT NOT NULL DEFAULT 0,
    idTipoObjetivo          INTEGER NOT NULL REFERENCES vltTipoObjetivo(idTipoObjetivo),
    idDepartamento          INTEGER REFERENCES tbgDepartamento(idDepartamento),
    idEmpresa               INTEGER REFERENCES tbgEmpresa(idEmpresa),
    idObjetivoSuperior      INTEGER REFERENCES vltObjetivo(idObjetivo),
    idUsuarioCadastro       INTEGER REFERENCES segUsuario(idPessoa),
    dtCadastro              DATETIME,
    flValidado              BIT NOT NULL DEFAULT 0,
    dsObservacaoValidado    VARCHAR(250) COLLATE NOCASE,
    dtValidado              DATETIME,
    idUsuarioValidado       INTEGER REFERENCES segUsuario(idPessoa)
);
CREATE INDEX ixObjetivoDepartamento ON vltObjetivo(idDepartamento);
CREATE INDEX ixObjetivoSuperior ON vltObjetivo(idObjetivoSuperior);
CREATE INDEX ixObjetivoTipo ON vltObjetivo(idTipoObjetivo, nmObjetivo);

-- Action plans file their single point under the institutional objective 418
-- and their objectives under the intermediate objective 419.
INSERT INTO vltObjetivo (idObjetivo, cdObjetivo, nmObjetivo, dsObjetivo, flInativo, idTipoObjetivo,
                         idObjetivoSuperior, flValidado)
VALUES (418, '0', 'PLANO DE AÇÃO - INSTITUCIONAL', 'Objetivo institucional dos planos de ação.', 0, 1, NULL, 1),
       (419, '0', 'PLANO DE AÇÃO - INTERMEDIÁRIO', 'Objetivo intermediário dos planos de ação.', 0, 2, 418, 1);

CREATE TABLE vltPlanejamento (
    idPlanejamento      INTEGER PRIMARY KEY AUTOINCREMENT,
    nmPlanejamento      VARCHAR(100) COLLATE NOCASE NOT NULL,
    dsPlanejamento      TEXT COLLATE NOCASE,
    dtInicio            DATETIME,
    dtFim               DATETIME,
    flAtual             BIT NOT NULL DEFAULT 1,
    dtRegistro          DATETIME,
    idUsuarioRegistro   INTEGER NOT NULL REFERENCES segUsuario(idPessoa),
    idRegional          INTEGER REFERENCES tbgRegional(idRegional),
    idEmpresa           INTEGER REFERENCES tbgEmpresa(idEmpresa),
    flPlanoAcao         BIT NOT NULL DEFAULT 0,
    idUsuarioGestor     INTEGER REFERENCES segUsuario(idPessoa),
    vlPercentual        DECIMAL(5,2) NOT NULL DEFAULT 0    -- kept by the triggers of 040
);
-- The register lists plans by name, current ones only unless asked otherwise,
-- and an owner's own plans.
CREATE INDEX ixPlanejamentoNome ON vltPlanejamento(nmPlanejamento);
CREATE INDEX ixPlanejamentoAtualNome ON vltPlanejamento(flAtual, nmPlanejamento);
CREATE INDEX ixPlanejamentoRegistro ON vltPlanejamento(idUsuarioRegistro, nmPlanejamento);

CREATE TABLE vltPontoPlanejamento (
    idPontoPlanejamento     INTEGER PRIMARY KEY AUTOINCREMENT,
    dsPontoPlanejamento     VARCHAR(250) COLLATE NOCASE,
    dsJustificativa         TEXT COLLATE NOCASE,
    dsEspecificidade        TEXT COLLATE NOCASE,
    idTipoPlanejamento      INTEGER NOT NULL REFERENCES vltTipoPlanejamento(idTipoPlanejamento),
    idObjetivo              INTEGER REFERENCES vltObjetivo(idObjetivo),
    idPlanejamento          INTEGER NOT NULL REFERENCES vltPlanejamento(idPlanejamento),
    flAprovado              BIT NOT NULL DEFAULT 0,
    dtRegistro              DATETIME,
    idUsuarioRegistro       INTEGER REFERENCES segUsuario(idPessoa)
);
CREATE INDEX ixPontoPlanejamentoPlano ON vltPontoPlanejamento(idPlanejamento, idObjetivo, idTipoPlanejamento);
CREATE INDEX ixPontoPlanejamentoObjetivo ON vltPontoPlanejamento(idObjetivo);

-- A departmental objective held by a plan, once per plan.
CREATE TABLE vltPlanejamentoObjetivo (
    idPlanejamentoObjetivo  INTEGER PRIMARY KEY AUTOINCREMENT,
    idPlanejamento          INTEGER NOT NULL REFERENCES vltPlanejamento(idPlanejamento),
    idObjetivo              INTEGER NOT NULL REFERENCES vltObjetivo(idObjetivo),
    vlPercentual            DECIMAL(5,2) NOT NULL DEFAULT 0,   -- kept by the triggers of 040
    UNIQUE (idPlanejamento, idObjetivo)
);
CREATE INDEX ixPlanejamentoObjetivoObjetivo ON vltPlanejamentoObjetivo(idObjetivo, idPlanejamento);

-- Users granted sight of a plan.
CREATE TABLE vltPlanejamentoUsuario (
    idPlanejamentoUsuario   INTEGER PRIMARY KEY AUTOINCREMENT,
    idPlanejamento          INTEGER NOT NULL REFERENCES vltPlanejamento(idPlanejamento),
    idUsuario               INTEGER NOT NULL REFERENCES segUsuario(idPessoa),
    UNIQUE (idPlanejamento, idUsuario)
);
CREATE INDEX ixPlanejamentoUsuarioUsuario ON vltPlanejamentoUsuario(idUsuario, idPlanejamento);

-- A departmental objective tied to a plan point that motivates it. A point
-- referenced here cannot be deleted (the key refuses it).
CREATE TABLE vltPontoObjetivo (
    idPontoObjetivo         INTEGER PRIMARY KEY AUTOINCREMENT,
    idObjetivo              INTEGER NOT NULL REFERENCES vltObjetivo(idObjetivo),
    idPontoPlanejamento     INTEGER NOT NULL REFERENCES vltPontoPlanejamento(idPontoPlanejamento),
    UNIQUE (idObjetivo, idPontoPlanejamento)
);
CREATE INDEX ixPontoObjetivoPonto ON vltPontoObjetivo(idPontoPlanejamento);

-- Indicators attached to an objective (vltIndicador is in 040).
CREATE TABLE vltObjetivoIndicador (
    idObjetivoIndicador     INTEGER PRIMARY KEY AUTOINCREMENT,
    idObjetivo              INTEGER NOT NULL REFERENCES vltObjetivo(idObjetivo),
    idIndicador             INTEGER NOT NULL REFERENCES vltIndicador(idIndicador),
    dtConcluido             DATETIME,
    dtAuditado              DATETIME,
    idUsuarioAudita         INTEGER REFERENCES segUsuario(idPessoa),
    dsObservacaoAuditor     TEXT COLLATE NOCASE,
    UNIQUE (idObjetivo, idIndicador)
);
CREATE INDEX ixObjetivoIndicadorIndicador ON vltObjetivoIndicador(idIndicador);

-- Files attached to an objective (the file itself lives on the web server).
CREATE TABLE vltArquivoObjetivo (
    idArquivoObjetivo   INTEGER PRIMARY KEY AUTOINCREMENT,
    idObjetivo          INTEGER NOT NULL REFERENCES vltObjetivo(idObjetivo),
    nmArquivo           VARCHAR(255) COLLATE NOCASE NOT NULL,
    dsTamanho           VARCHAR(20)
);
CREATE INDEX ixArquivoObjetivoObjetivo ON vltArquivoObjetivo(idObjetivo);

-- The department-head visibility rule looks departments up by their head.
CREATE INDEX IF NOT EXISTS ixDepartamentoResponsavel ON tbgDepartamento(idResponsavel);

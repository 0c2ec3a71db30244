-- Protocols (request tickets) and sprints. The ticket tables (prefix pro) are
-- shared with other programs of the group; this program plans protocols into
-- sprints (proSprint) through sprint-protocol rows (proProtocoloSprint) and
-- breaks them there into protocol activities (proAtividade).
--
-- Numbering, done by the procedure bodies in db/sqlite/procs/:
--   nnProtocolo   one more than the highest number (SPIproProtocolo2 with a
--                 null @nnProtocolo); unique.
--   nrPrioridade  within one sprint and one responsible: one more than the
--                 highest (1 without responsible), when the caller sends null.
--   nrOrdem       within one sprint-protocol: one more than the highest, when
--                 the caller sends null.
-- Content refuses the deletion of its owner (@Retorno -1): a sprint holding
-- sprint-protocols, a sprint-protocol holding protocol activities.

-- Status keys the screens rely on:
--   request 1 new (and after a rejected conclusion), 1-2 open, 3 rejected,
--           4 conclusion approved by the requester;
--   production 1 new (and after a rejected conclusion), 1-2 before planning,
--           3 "Em Sprint", 5 approved, 6 concluded and awaiting approval,
--           6 and 11 listed to the requester as concluded.
CREATE TABLE proStatusSolicitacao (
    idStatusSolicitacao INTEGER PRIMARY KEY AUTOINCREMENT,
    nmStatusSolicitacao VARCHAR(50) COLLATE NOCASE NOT NULL
);
INSERT OR IGNORE INTO proStatusSolicitacao (idStatusSolicitacao, nmStatusSolicitacao) VALUES
    (1, 'Aberto'),
    (2, 'Em Atendimento'),
    (3, 'Rejeitado'),
    (4, 'Finalizado');

CREATE TABLE proStatusProducao (
    idStatusProducao    INTEGER PRIMARY KEY AUTOINCREMENT,
    nmStatusProducao    VARCHAR(50) COLLATE NOCASE NOT NULL,
    -- the request status a protocol takes with this production status
    idStatusSolicitacao INTEGER NOT NULL REFERENCES proStatusSolicitacao(idStatusSolicitacao),
    cdOrdem             INTEGER
);
INSERT OR IGNORE INTO proStatusProducao (idStatusProducao, nmStatusProducao, idStatusSolicitacao, cdOrdem) VALUES
    (1, 'Aguardando Análise', 1, 1),
    (2, 'Em Análise', 2, 2),
    (3, 'Em Sprint', 2, 3),
    (4, 'Em Desenvolvimento', 2, 4),
    (5, 'Aprovado', 4, 12),
    (6, 'Concluído', 2, 10),
    (7, 'Impedido', 2, 7),
    (8, 'Em Teste', 2, 5),
    (9, 'Aguardando Solicitante', 2, 8),
    (10, 'Suspenso', 2, 9),
    (11, 'Entregue', 2, 11),
    (12, 'Em Homologação', 2, 6),
    (13, 'Rejeitado', 3, 13);

CREATE TABLE proDestino (
    idDestino   INTEGER PRIMARY KEY AUTOINCREMENT,
    nmDestino   VARCHAR(100) COLLATE NOCASE NOT NULL
);

CREATE TABLE proAssuntoDestino (
    idAssunto   INTEGER PRIMARY KEY AUTOINCREMENT,
    dsAssunto   VARCHAR(150) COLLATE NOCASE NOT NULL,
    idDestino   INTEGER NOT NULL REFERENCES proDestino(idDestino)
);
CREATE INDEX ixAssuntoDestino ON proAssuntoDestino(idDestino, dsAssunto);

CREATE TABLE proProtocolo (
    idProtocolo         INTEGER PRIMARY KEY AUTOINCREMENT,
    nnProtocolo         INTEGER NOT NULL UNIQUE,
    dtProtocolo         DATETIME NOT NULL,
    dsTitulo            VARCHAR(50) COLLATE NOCASE NOT NULL,
    dsEmail             VARCHAR(50) COLLATE NOCASE,
    dsTelefone          VARCHAR(30) COLLATE NOCASE,
    dsSolicitacao       TEXT COLLATE NOCASE,
    idSolicitante       INTEGER NOT NULL REFERENCES tbgPessoa(idPessoa),
    idFilial            INTEGER NOT NULL REFERENCES tbgFilial(idFilial),
    idStatusSolicitacao INTEGER NOT NULL REFERENCES proStatusSolicitacao(idStatusSolicitacao),
    idStatusProducao    INTEGER NOT NULL REFERENCES proStatusProducao(idStatusProducao),
    dtPrevisao          DATETIME,
    dtConclusao         DATETIME,
    nmResponsavel       VARCHAR(50) COLLATE NOCASE,
    idAssunto           INTEGER NOT NULL REFERENCES proAssuntoDestino(idAssunto),
    flRejeicaoLida      BIT
);
-- The requester's list (newest first), and the protocols waiting for him
-- (read at every login): concluded, and rejected. The partial indexes serve
-- the two halves of that query, whose conditions they repeat word for word.
CREATE INDEX ixProtocoloSolicitante ON proProtocolo(idSolicitante, dtProtocolo);
CREATE INDEX ixProtocoloConcluido ON proProtocolo(idSolicitante, dtProtocolo) WHERE idStatusProducao IN (6, 11);
CREATE INDEX ixProtocoloRejeitado ON proProtocolo(idSolicitante, dtProtocolo) WHERE idStatusSolicitacao = 3;
CREATE INDEX ixProtocoloData ON proProtocolo(dtProtocolo);
CREATE INDEX ixProtocoloAssunto ON proProtocolo(idAssunto);

CREATE TABLE proEquipamento (
    idEquipamento       INTEGER PRIMARY KEY AUTOINCREMENT,
    nnTombamentoOvrin   VARCHAR(20) COLLATE NOCASE,
    nmMarca             VARCHAR(50) COLLATE NOCASE,
    dsModelo            VARCHAR(100) COLLATE NOCASE,
    dsEquipamento       VARCHAR(250) COLLATE NOCASE
);

-- History lines. Other programs of the group write lines too, signed by
-- people who need not be users of this one: idUsuario has no key constraint
-- (the history lists join it to segUsuario and leave such lines out).
CREATE TABLE proHistorico (
    idHistorico     INTEGER PRIMARY KEY AUTOINCREMENT,
    dtHistorico     DATETIME NOT NULL,
    dsHistorico     TEXT COLLATE NOCASE,
    idUsuario       INTEGER NOT NULL,
    idProtocolo     INTEGER NOT NULL REFERENCES proProtocolo(idProtocolo),
    idEquipamento   INTEGER REFERENCES proEquipamento(idEquipamento)
);
CREATE INDEX ixHistoricoProtocolo ON proHistorico(idProtocolo, dtHistorico);

CREATE TABLE proArquivoProtocolo (
    idArquivoProtocolo  INTEGER PRIMARY KEY AUTOINCREMENT,
    idProtocolo         INTEGER NOT NULL REFERENCES proProtocolo(idProtocolo),
    nmArquivo           TEXT NOT NULL,
    dsTamanho           TEXT
);
CREATE INDEX ixArquivoProtocolo ON proArquivoProtocolo(idProtocolo, nmArquivo);

-- idUnidadeFilial and idDepartamento point to dbFolha..folUnidadeFilial (in
-- the personnel file; the engine keeps no key across files).
CREATE TABLE proSprint (
    idSprint        INTEGER PRIMARY KEY AUTOINCREMENT,
    dtInicio        DATETIME NOT NULL,
    dtFim           DATETIME NOT NULL,
    dsSprint        VARCHAR(100) COLLATE NOCASE,
    idProductOwner  INTEGER NOT NULL REFERENCES tbgPessoa(idPessoa),
    idUnidadeFilial INTEGER NOT NULL,
    flAtivo         BIT NOT NULL DEFAULT 1
);
CREATE INDEX ixSprintInicio ON proSprint(dtInicio, dtFim);
CREATE INDEX ixSprintUnidade ON proSprint(idUnidadeFilial, flAtivo);

CREATE TABLE proProtocoloSprint (
    idProtocoloSprint       INTEGER PRIMARY KEY AUTOINCREMENT,
    idProtocolo             INTEGER NOT NULL REFERENCES proProtocolo(idProtocolo),
    idSprint                INTEGER NOT NULL REFERENCES proSprint(idSprint),
    idUsuarioResponsavel    INTEGER REFERENCES segUsuario(idPessoa),
    nrPrioridade            INTEGER NOT NULL DEFAULT 1,
    nrProgresso             INTEGER NOT NULL DEFAULT 0,
    dtPrevisao              DATETIME,
    dtEntrega               DATETIME,
    dsObservacoes           VARCHAR(1000) COLLATE NOCASE,
    idDepartamento          INTEGER,
    idUsuarioInseriu        INTEGER REFERENCES segUsuario(idPessoa)
);
CREATE INDEX ixProtocoloSprintSprint ON proProtocoloSprint(idSprint, idUsuarioResponsavel, nrPrioridade);
CREATE INDEX ixProtocoloSprintProtocolo ON proProtocoloSprint(idProtocolo, idSprint);

-- nrOrdem is a tinyint and nrPeso a smallint on the server.
CREATE TABLE proAtividade (
    idAtividade         INTEGER PRIMARY KEY AUTOINCREMENT,
    idProtocoloSprint   INTEGER NOT NULL REFERENCES proProtocoloSprint(idProtocoloSprint),
    dsAtividade         VARCHAR(250) COLLATE NOCASE NOT NULL,
    nrOrdem             INTEGER NOT NULL CHECK (nrOrdem BETWEEN 0 AND 255),
    flConcluida         BIT NOT NULL DEFAULT 0,
    nrPeso              INTEGER NOT NULL DEFAULT 1 CHECK (nrPeso BETWEEN -32768 AND 32767),
    dtPrevisao          DATETIME
);
CREATE INDEX ixAtividadeProtocoloSprint ON proAtividade(idProtocoloSprint, nrOrdem);

-- Contact columns of people: a new protocol proposes the requester's e-mail
-- and telephone (the text-message number, else the telephones field).
ALTER TABLE tbgPessoa ADD COLUMN dsEmail VARCHAR(100) COLLATE NOCASE;
ALTER TABLE tbgPessoa ADD COLUMN cdFoneSMS VARCHAR(30);
ALTER TABLE tbgPessoa ADD COLUMN cdTelefones VARCHAR(100);

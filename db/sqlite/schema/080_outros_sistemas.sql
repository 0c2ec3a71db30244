-- Tables of the group's other systems that the pending-item reminders read:
-- stock and assets (est), fleet (frt), service orders (fun). They belong to
-- those systems; here they hold only the columns the reminders use.
-- The uniform requests live in the personnel database (folha/080_fardamento.sql),
-- the florist's orders in the orders database dbPetalon (petalon/080_pedidos.sql),
-- which this script brings: a main file that has applied it expects that file.

CREATE TABLE estLocal (
    idLocal     INTEGER PRIMARY KEY AUTOINCREMENT,
    nmLocal     VARCHAR(100) COLLATE NOCASE NOT NULL,
    idFilial    INTEGER REFERENCES tbgFilial(idFilial)
);

-- The locations each user answers for.
CREATE TABLE estUsuarioLocal (
    idUsuario   INTEGER NOT NULL,
    idLocal     INTEGER NOT NULL REFERENCES estLocal(idLocal),
    PRIMARY KEY (idUsuario, idLocal)
);
CREATE INDEX ixUsuarioLocalLocal ON estUsuarioLocal(idLocal);

CREATE TABLE estItem (
    idItem  INTEGER PRIMARY KEY AUTOINCREMENT,
    nmItem  VARCHAR(150) COLLATE NOCASE NOT NULL
);

-- Stock movements; type 50 is a transfer between locations, confirmed when
-- idMovimentoConfirma names the confirming movement. idLocal is where the
-- item is, idLocalDestino where it goes.
CREATE TABLE estMovimento (
    idMovimento         INTEGER PRIMARY KEY AUTOINCREMENT,
    idTipoMovimento     INTEGER NOT NULL,
    idItem              INTEGER REFERENCES estItem(idItem),
    idLocal             INTEGER REFERENCES estLocal(idLocal),
    idLocalDestino      INTEGER REFERENCES estLocal(idLocal),
    dtMovimento         DATETIME,
    idMovimentoConfirma INTEGER
);
CREATE INDEX ixMovimentoPendente ON estMovimento(idTipoMovimento, idMovimentoConfirma);

-- A transfer movement that is an exclusion of the item.
CREATE TABLE estMovimentoTransferenciaExclusao (
    idMovimentoTransferenciaExclusao INTEGER PRIMARY KEY AUTOINCREMENT,
    idMovimento INTEGER NOT NULL REFERENCES estMovimento(idMovimento)
);
CREATE INDEX ixTransferenciaExclusaoMovimento ON estMovimentoTransferenciaExclusao(idMovimento);

CREATE TABLE frtVeiculo (
    idVeiculo   INTEGER PRIMARY KEY AUTOINCREMENT,
    nnVeiculo   VARCHAR(20),
    dsPlaca     VARCHAR(10)
);

CREATE TABLE frtTransferenciaVeiculo (
    idTransferencia     INTEGER PRIMARY KEY AUTOINCREMENT,
    idVeiculo           INTEGER NOT NULL REFERENCES frtVeiculo(idVeiculo),
    idFilialSaida       INTEGER NOT NULL REFERENCES tbgFilial(idFilial),
    idFilialEntrada     INTEGER NOT NULL REFERENCES tbgFilial(idFilial),
    dsTransferencia     VARCHAR(300),
    dtTransferencia     DATETIME,
    dtAceite            DATETIME,
    idUsuarioAceite     INTEGER
);

CREATE TABLE estPatrimonio (
    idPatrimonio    INTEGER PRIMARY KEY AUTOINCREMENT,
    dsDescricao     VARCHAR(200) COLLATE NOCASE,
    cdEtiqueta      VARCHAR(20),
    vlValor         DECIMAL(18,2)
);

-- Asset transfers; cdStatus 0 = not accepted yet.
CREATE TABLE estTransferencia (
    idTransferencia     INTEGER PRIMARY KEY AUTOINCREMENT,
    idPatrimonio        INTEGER NOT NULL REFERENCES estPatrimonio(idPatrimonio),
    idLocalSaida        INTEGER REFERENCES estLocal(idLocal),
    idLocalEntrada      INTEGER REFERENCES estLocal(idLocal),
    idUsuarioCadastro   INTEGER,
    dtCadastro          DATETIME,
    cdStatus            INTEGER NOT NULL DEFAULT 0
);

-- Service orders; idStatus 1 = open, 2 = executed (items to be settled).
CREATE TABLE funOS (
    idOS                INTEGER PRIMARY KEY AUTOINCREMENT,
    cdOS                VARCHAR(20),
    dtOS                DATETIME,
    idStatus            INTEGER NOT NULL,
    dtExecutada         DATETIME,
    idFilialCadastro    INTEGER REFERENCES tbgFilial(idFilial),
    idFilialDestino     INTEGER REFERENCES tbgFilial(idFilial),
    idSolicitante       INTEGER REFERENCES tbgPessoa(idPessoa),
    idFalecido          INTEGER REFERENCES tbgPessoa(idPessoa)
);
CREATE INDEX ixOSStatus ON funOS(idStatus);

CREATE INDEX ixBloqueioAvisosUsuario ON segUsuarioBloqueioAvisos(idUsuario, idTipoAviso);

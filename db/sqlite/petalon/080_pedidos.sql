-- Orders database of the group's florist ("dbPetalon"): orders placed by the
-- branches, the purchase order that delivers them, and their items. Only the
-- columns the florist-orders reminder reads.
CREATE TABLE floComponente (
    idComponente    INTEGER PRIMARY KEY,
    nmComponente    VARCHAR(150) COLLATE NOCASE NOT NULL
);

CREATE TABLE floSubComponente (
    idSubComponente INTEGER PRIMARY KEY,
    idComponente    INTEGER NOT NULL REFERENCES floComponente(idComponente),
    nmSubComponente VARCHAR(150) COLLATE NOCASE
);

CREATE TABLE pedido (
    idPedido    INTEGER PRIMARY KEY,
    idFilial    INTEGER NOT NULL,
    idUsuario   INTEGER NOT NULL,
    dtPedido    DATETIME
);

-- The purchase order of an order; the driver confirms the delivery.
CREATE TABLE OrdemCompra_Pedido (
    idOrdemCompraPedido     INTEGER PRIMARY KEY,
    idOrdemCompra           INTEGER,
    idPedido                INTEGER NOT NULL UNIQUE REFERENCES pedido(idPedido),
    dtConfirmacaoMotorista  DATETIME
);

CREATE TABLE item_pedido (
    id              INTEGER PRIMARY KEY,
    idPedido        INTEGER NOT NULL REFERENCES pedido(idPedido),
    idComponente    INTEGER NOT NULL REFERENCES floComponente(idComponente),
    idSubComponente INTEGER REFERENCES floSubComponente(idSubComponente),
    qtdItem         INTEGER,
    qtdEnviado      INTEGER,
    qtdRecebido     INTEGER
);
CREATE INDEX ixItemPedido ON item_pedido(idPedido);

-- Orders database of the group's florist ("dbPetalon"): orders placed by the
-- branches, the purchase order that delivers them, and their items. Only the
-- columns the florist-orders reminder reads.
-- Schema dbpetalon of the main database: the program's dbPetalon..table reaches
-- it once the client rewrites the prefix (dbpetalon.table).
CREATE SCHEMA IF NOT EXISTS dbpetalon;
CREATE COLLATION IF NOT EXISTS public.ci (provider = icu, locale = 'pt-BR-u-ks-level2', deterministic = false);

CREATE TABLE dbpetalon.floComponente (
    idComponente    integer PRIMARY KEY,
    nmComponente    varchar(150) COLLATE ci NOT NULL
);

CREATE TABLE dbpetalon.floSubComponente (
    idSubComponente integer PRIMARY KEY,
    idComponente    integer NOT NULL REFERENCES dbpetalon.floComponente(idComponente),
    nmSubComponente varchar(150) COLLATE ci
);

CREATE TABLE dbpetalon.pedido (
    idPedido    integer PRIMARY KEY,
    idFilial    integer NOT NULL,
    idUsuario   integer NOT NULL,
    dtPedido    timestamp(3)
);

-- The purchase order of an order; the driver confirms the delivery.
CREATE TABLE dbpetalon.OrdemCompra_Pedido (
    idOrdemCompraPedido     integer PRIMARY KEY,
    idOrdemCompra           integer,
    idPedido                integer NOT NULL UNIQUE REFERENCES dbpetalon.pedido(idPedido),
    dtConfirmacaoMotorista  timestamp(3)
);

CREATE TABLE dbpetalon.item_pedido (
    id              integer PRIMARY KEY,
    idPedido        integer NOT NULL REFERENCES dbpetalon.pedido(idPedido),
    idComponente    integer NOT NULL REFERENCES dbpetalon.floComponente(idComponente),
    idSubComponente integer REFERENCES dbpetalon.floSubComponente(idSubComponente),
    qtdItem         integer,
    qtdEnviado      integer,
    qtdRecebido     integer
);
CREATE INDEX ixItemPedido ON dbpetalon.item_pedido(idPedido);

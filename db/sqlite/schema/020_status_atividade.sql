-- Activity statuses (written by SPIvltStatusAtividade, SPUvltStatusAtividade
-- and SPDvltStatusAtividade through the generic rule of the table).
-- The server refuses a status without a name; a status that activities use
-- cannot be deleted (their foreign key).
CREATE TABLE vltStatusAtividade (
    idStatusAtividade   INTEGER PRIMARY KEY AUTOINCREMENT,
    nmStatusAtividade   VARCHAR(150) COLLATE NOCASE NOT NULL CHECK (length(trim(nmStatusAtividade)) > 0),
    flAtividadeInicio   BIT NOT NULL DEFAULT 0,
    flAtividadeFim      BIT NOT NULL DEFAULT 0
);
CREATE INDEX ixStatusAtividadeNome ON vltStatusAtividade(nmStatusAtividade);

-- Key 10 is the concluded status: activities at 100 % carry it.
INSERT INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade, flAtividadeInicio, flAtividadeFim)
VALUES (10, 'Concluída', 0, 1);

-- Departments (units of branches) and the careers with their department and
-- end date, read by the sprint and protocol screens.
CREATE TABLE dbfolha.folUnidadeFilial (
    idUnidadeFilial integer PRIMARY KEY,
    dsUnidade       varchar(100) COLLATE ci NOT NULL,
    idFilial        integer
);
CREATE INDEX ixUnidadeFilialNome ON dbfolha.folUnidadeFilial(dsUnidade);

-- A career row ends (dtFim) when the next one starts; the current row has none.
ALTER TABLE dbfolha.folCarreira ADD COLUMN idUnidadeFilial integer;
ALTER TABLE dbfolha.folCarreira ADD COLUMN dtFim timestamp(3);

-- Every career row with its department; the current one has no dtFim.
CREATE VIEW dbfolha.vwCarreira AS
    SELECT C.idCarreira, C.idFuncionario, C.idUsuario, C.idCargo, C.idCargoNivel, C.idFilial,
           C.idUnidadeFilial, C.dtInicio, C.dtFim, F.nmFuncionario
    FROM dbfolha.folCarreira C
    JOIN dbfolha.folFuncionario F ON F.idFuncionario = C.idFuncionario;

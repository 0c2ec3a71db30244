-- Departments (units of branches) and the careers with their department and
-- end date, read by the sprint and protocol screens.
CREATE TABLE folUnidadeFilial (
    idUnidadeFilial INTEGER PRIMARY KEY,
    dsUnidade       VARCHAR(100) COLLATE NOCASE NOT NULL,
    idFilial        INTEGER
);
CREATE INDEX ixUnidadeFilialNome ON folUnidadeFilial(dsUnidade);

-- A career row ends (dtFim) when the next one starts; the current row has none.
ALTER TABLE folCarreira ADD COLUMN idUnidadeFilial INTEGER;
ALTER TABLE folCarreira ADD COLUMN dtFim DATETIME;

-- Every career row with its department; the current one has no dtFim.
CREATE VIEW vwCarreira AS
    SELECT C.idCarreira, C.idFuncionario, C.idUsuario, C.idCargo, C.idCargoNivel, C.idFilial,
           C.idUnidadeFilial, C.dtInicio, C.dtFim, F.nmFuncionario
    FROM folCarreira C
    JOIN folFuncionario F ON F.idFuncionario = C.idFuncionario;

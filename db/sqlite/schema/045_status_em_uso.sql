-- Statuses the program and the activities rely on are not deleted: key 10
-- is the concluded status (activities at 100 % carry it), and a status that
-- activities carry would leave them without one. The foreign key of
-- vltAtividade refuses the latter too; these say why.
CREATE TRIGGER trStatusAtividadeConcluidaExclui BEFORE DELETE ON vltStatusAtividade
WHEN OLD.idStatusAtividade = 10
BEGIN
    SELECT RAISE(ABORT, 'O status de código 10 indica atividade concluída e não pode ser excluído.');
END;

CREATE TRIGGER trStatusAtividadeEmUsoExclui BEFORE DELETE ON vltStatusAtividade
WHEN EXISTS (SELECT 1 FROM vltAtividade A WHERE A.idStatusAtividade = OLD.idStatusAtividade)
BEGIN
    SELECT RAISE(ABORT, 'Este status é usado por atividades e não pode ser excluído.');
END;

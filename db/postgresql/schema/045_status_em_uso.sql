-- Statuses the program and the activities rely on are not deleted: key 10
-- is the concluded status (activities at 100 % carry it), and a status that
-- activities carry would leave them without one. The foreign key of
-- vltAtividade refuses the latter too; these say why.
-- One trigger for both, the activities' first: the embedded engine fires its
-- two triggers newest first, the server would fire two by name.
CREATE FUNCTION trStatusAtividadeExclui() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM vltAtividade A WHERE A.idStatusAtividade = OLD.idStatusAtividade) THEN
        RAISE EXCEPTION 'Este status é usado por atividades e não pode ser excluído.';
    END IF;
    IF OLD.idStatusAtividade = 10 THEN
        RAISE EXCEPTION 'O status de código 10 indica atividade concluída e não pode ser excluído.';
    END IF;
    RETURN OLD;
END $$;
CREATE TRIGGER trStatusAtividadeExclui BEFORE DELETE ON vltStatusAtividade
FOR EACH ROW EXECUTE FUNCTION trStatusAtividadeExclui();

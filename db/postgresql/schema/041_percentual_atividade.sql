-- The percentage of an objective in a plan after an activity changes, one
-- pair (plan, objective) at a time with the pair as values: written against
-- the row being updated, the view vwPercentualObjetivoPlano was computed for
-- every activity of the database on each save of one activity.
CREATE OR REPLACE FUNCTION trAtividadePercentualAltera() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM AtualizaPercentualObjetivoPlano(OLD.idPlanejamento, OLD.idObjetivo);
    IF NEW.idPlanejamento <> OLD.idPlanejamento OR NEW.idObjetivo <> OLD.idObjetivo THEN
        PERFORM AtualizaPercentualObjetivoPlano(NEW.idPlanejamento, NEW.idObjetivo);
    END IF;
    RETURN NULL;
END $$;

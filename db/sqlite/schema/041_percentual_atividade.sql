-- The percentage of an objective in a plan after an activity changes, one
-- pair (plan, objective) at a time with the pair as values: written against
-- the row being updated, the view vwPercentualObjetivoPlano was computed for
-- every activity of the database on each save of one activity.
DROP TRIGGER trAtividadePercentualAltera;
CREATE TRIGGER trAtividadePercentualAltera
AFTER UPDATE OF nrProgresso, idPlanejamento, idObjetivo, idAtividadeSuperior ON vltAtividade
BEGIN
    UPDATE vltPlanejamentoObjetivo
    SET vlPercentual = IFNULL((SELECT V.vlPercentual FROM vwPercentualObjetivoPlano V
                               WHERE V.idPlanejamento = OLD.idPlanejamento AND V.idObjetivo = OLD.idObjetivo), 0)
    WHERE idPlanejamento = OLD.idPlanejamento AND idObjetivo = OLD.idObjetivo;
    UPDATE vltPlanejamentoObjetivo
    SET vlPercentual = IFNULL((SELECT V.vlPercentual FROM vwPercentualObjetivoPlano V
                               WHERE V.idPlanejamento = NEW.idPlanejamento AND V.idObjetivo = NEW.idObjetivo), 0)
    WHERE (NEW.idPlanejamento <> OLD.idPlanejamento OR NEW.idObjetivo <> OLD.idObjetivo)
      AND idPlanejamento = NEW.idPlanejamento AND idObjetivo = NEW.idObjetivo;
END;

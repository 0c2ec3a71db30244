-- Takes an objective out of a plan together with the objective's activities
-- in that plan (their links and sub-activities go with them).
DELETE FROM vltAtividade
WHERE EXISTS (SELECT 1 FROM vltPlanejamentoObjetivo PO
              WHERE PO.idPlanejamentoObjetivo = :idPlanejamentoObjetivo
                AND PO.idPlanejamento = vltAtividade.idPlanejamento
                AND PO.idObjetivo = vltAtividade.idObjetivo);
DELETE FROM vltPlanejamentoObjetivo WHERE idPlanejamentoObjetivo = :idPlanejamentoObjetivo;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

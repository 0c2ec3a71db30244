-- Deletes a plan with its user grants and the points no objective is tied
-- to. A plan that still holds objectives or activities is not deleted: the
-- keys refuse it and the whole call is undone (@Retorno -1).
DELETE FROM vltPlanejamentoUsuario WHERE idPlanejamento = :idPlanejamento;
DELETE FROM vltPontoPlanejamento
WHERE idPlanejamento = :idPlanejamento
  AND NOT EXISTS (SELECT 1 FROM vltPontoObjetivo PO
                  WHERE PO.idPontoPlanejamento = vltPontoPlanejamento.idPontoPlanejamento);
DELETE FROM vltPlanejamento WHERE idPlanejamento = :idPlanejamento;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

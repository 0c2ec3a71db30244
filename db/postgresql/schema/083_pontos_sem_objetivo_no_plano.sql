-- Taking an objective out of a plan left its ties to the plan's points
-- behind: such a point could never be removed, and "Usado Em" counted a tie
-- to an objective the plan no longer holds. Those ties go.
DELETE FROM vltPontoObjetivo
WHERE NOT EXISTS (SELECT 1 FROM vltPontoPlanejamento PP
                  INNER JOIN vltPlanejamentoObjetivo PO ON PO.idPlanejamento = PP.idPlanejamento
                  WHERE PP.idPontoPlanejamento = vltPontoObjetivo.idPontoPlanejamento
                    AND PO.idObjetivo = vltPontoObjetivo.idObjetivo);

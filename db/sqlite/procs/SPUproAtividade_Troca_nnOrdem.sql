-- Exchanges the orders of two protocol activities and changes nothing else.
-- Both values are read before either is written. Two distinct existing rows,
-- or nothing is changed and @Retorno is -1.
WITH par(id, novo) AS MATERIALIZED (
    SELECT A.idAtividade, B.nrOrdem
    FROM proAtividade A, proAtividade B
    WHERE A.idAtividade IN (:idAtividadeSelecionada, :idAtividadeATrocar)
      AND B.idAtividade IN (:idAtividadeSelecionada, :idAtividadeATrocar)
      AND A.idAtividade <> B.idAtividade)
UPDATE proAtividade
SET nrOrdem = (SELECT novo FROM par WHERE par.id = proAtividade.idAtividade)
WHERE idAtividade IN (SELECT id FROM par);
SELECT CASE WHEN changes() = 2 THEN 1 ELSE -1 END AS Retorno;

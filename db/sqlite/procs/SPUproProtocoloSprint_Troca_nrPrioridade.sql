-- Exchanges the priorities of two sprint-protocols and changes nothing else.
-- Both values are read before either is written. Two distinct existing rows,
-- or nothing is changed and @Retorno is -1.
WITH par(id, novo) AS MATERIALIZED (
    SELECT A.idProtocoloSprint, B.nrPrioridade
    FROM proProtocoloSprint A, proProtocoloSprint B
    WHERE A.idProtocoloSprint IN (:idProtocoloSprint_Selecionado, :idProtocoloSprint_Atrocar)
      AND B.idProtocoloSprint IN (:idProtocoloSprint_Selecionado, :idProtocoloSprint_Atrocar)
      AND A.idProtocoloSprint <> B.idProtocoloSprint)
UPDATE proProtocoloSprint
SET nrPrioridade = (SELECT novo FROM par WHERE par.id = proProtocoloSprint.idProtocoloSprint)
WHERE idProtocoloSprint IN (SELECT id FROM par);
SELECT CASE WHEN changes() = 2 THEN 1 ELSE -1 END AS Retorno;

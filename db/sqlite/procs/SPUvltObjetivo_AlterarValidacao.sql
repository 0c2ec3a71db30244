-- Sets or clears the validation of an objective; clearing it empties the
-- remark, time and user whatever the caller sends.
UPDATE vltObjetivo
SET flValidado = IFNULL(:flValidado, 0),
    dsObservacaoValidado = CASE WHEN IFNULL(:flValidado, 0) = 1 THEN :dsObservacaoValidado END,
    dtValidado = CASE WHEN IFNULL(:flValidado, 0) = 1 THEN :dtValidado END,
    idUsuarioValidado = CASE WHEN IFNULL(:flValidado, 0) = 1 THEN :idUsuarioValidado END
WHERE idObjetivo = :idObjetivo;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

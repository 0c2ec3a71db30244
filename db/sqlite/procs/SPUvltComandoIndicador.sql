-- Replaces the command text kept with an indicator.
UPDATE vltIndicador SET dsComando = :dsComando WHERE idIndicador = :idIndicador;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

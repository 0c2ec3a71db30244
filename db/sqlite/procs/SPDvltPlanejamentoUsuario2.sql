-- Removes one grant of sight of a plan, by the grant's key.
DELETE FROM vltPlanejamentoUsuario WHERE idPlanejamentoUsuario = :idPlanejamentoUsuario;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

-- Deletes a group with its operation codes. A group that still has users is
-- not deleted: the key of its users refuses it and the whole call is undone
-- (@Retorno -1).
DELETE FROM SegOperacaoGrupo WHERE idGrupo = :idGrupo;
DELETE FROM SegGrupo WHERE idGrupo = :idGrupo;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;

-- The reminders seen and the limit of one counter row. -1 when no row matched.
UPDATE segUsuarioBloqueioAvisos SET qtVisto = :qtVisto, qtBloqueia = :qtBloqueia WHERE idBloqueio = :idBloqueio;
SELECT CASE WHEN changes() = 1 THEN 1 ELSE -1 END AS Retorno;

-- The objective register lists objectives by name and start date (the first
-- 30 while browsing): the index gives that order without sorting the table.
CREATE INDEX IF NOT EXISTS ixObjetivoNome ON vltObjetivo(nmObjetivo, dtInicio);

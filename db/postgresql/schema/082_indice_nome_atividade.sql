-- The activity register lists and searches activities by name: without an
-- index every list reads and sorts the whole table before its first row.
CREATE INDEX IF NOT EXISTS ixAtividadeNome ON vltAtividade(nmAtividade);

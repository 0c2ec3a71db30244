-- The administrative branch each branch reports to (read at login into the
-- session's idFilialAdministrativaUsuario).
ALTER TABLE tbgFilial ADD COLUMN idFilialAdministrativa INTEGER;

-- A database created without the demo data: one company with one branch and
-- its administrator "admin", who holds every operation of the program but the
-- department-head view (103027003: it would narrow plans and objectives to the
-- departments he heads, and he heads none) and is not under working-hours control. The password is left unset and marked in
-- velSenhaInicial: the program asks for it at its first start, before any
-- login (a user without a password would be let in with any password).

INSERT INTO tbgEmpresa (idEmpresa, nmFantasia, nmRazaoSocial, flDesativado) VALUES (1, 'Empresa', NULL, 0);
INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa, idFilialAdministrativa, flDesativada) VALUES (1, 'Matriz', 1, 1, 0);

INSERT INTO tbgPessoa (idPessoa, nmPessoa, cdCPF) VALUES (1, 'Administrador', NULL);
INSERT INTO segUsuario (idPessoa, nmLogin, dsSenha, dtInativo, dtVencimentoSenha, idFilial, idDepartamento,
                        flBurlaLimiteHorarioExpediente) VALUES
    (1, 'admin', NULL, NULL, NULL, 1, NULL, 1);
INSERT INTO segVisibilidadeFilial (idUsuario, idFilial) VALUES (1, 1);

INSERT INTO SegGrupo (idGrupo, nmGrupo, flExclusao) VALUES (1, 'Administradores', 0);
INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao)
    SELECT 1, idOperacao FROM SegOperacao WHERE cdOperacao <> '103027003';
INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (1, 1);

INSERT INTO velSenhaInicial (idPessoa) VALUES (1);

SELECT AjustaIdentidades();

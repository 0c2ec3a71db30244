-- Demo data of the shared tables: a small group of companies with its
-- branches, departments, people, users, groups and parameters. Loaded only
-- into a database created with the program's --demo switch.
-- Runs on the main connection with the personnel database attached as dbfolha.
-- Dates that matter are relative to GETDATE(), i.e. to the moment the
-- database is created.
--
-- Demo logins (password -> MD5 stored in segUsuario.dsSenha):
--   admin     admin123      administrator: every operation but the department-head view
--   maria     maria123      ordinary user, head of IT with the department-head view
--   paulo     paulo123      ordinary user, commercial hours, delete operations denied
--   ana       ana12345      password expired yesterday
--   roberto   roberto123    deactivated 30 days ago
--   fernanda  fernanda123   deactivated for a holiday that ended yesterday
--   lucas     (any)         no password stored
--   juliana   juliana123    exactly one visible branch

-- Companies and branches ----------------------------------------------------
INSERT INTO tbgEmpresa (idEmpresa, nmFantasia, nmRazaoSocial, idLogomarca, flDesativado) VALUES
    (1, 'Marvessa Assistência', 'Marvessa Assistência Familiar Ltda.', NULL, 0),
    (2, 'Duror Saúde', 'Duror Planos de Saúde S.A.', NULL, 0),
    (3, 'Vale Serena', 'Vale Serena Comércio de Flores Ltda.', NULL, 1);

INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa, idFilialAdministrativa, flDesativada) VALUES
    (1, 'Matriz - Centro', 1, 1, 0),
    (2, 'Filial Zona Norte', 1, 1, 0),
    (3, 'Filial Campinas', 2, 3, 0),
    (4, 'Filial Litoral (encerrada)', 2, 3, 1),
    (5, 'Loja Vale Serena', 3, 1, 0);

INSERT INTO tbgRegional (idRegional, nmRegional) VALUES
    (1, 'Região Metropolitana'),
    (2, 'Região Interior'),
    (3, 'Região Litoral');

-- People (CPF digits with valid check digits) --------------------------------
INSERT INTO tbgPessoa (idPessoa, nmPessoa, cdCPF) VALUES
    (1, 'Carlos Eduardo Marques', '52998224725'),
    (2, 'Maria Clara Oliveira', '39053344705'),
    (3, 'Paulo Henrique Souza', '11144477735'),
    (4, 'Ana Paula Ribeiro', '93541134780'),
    (5, 'Roberto Alves Pereira', '27548438923'),
    (6, 'Fernanda Lima Costa', '04817593016'),
    (7, 'Lucas Martins Rocha', '86143297096'),
    (8, 'Juliana Ferreira Santos', '70312855427'),
    (9, 'Beatriz Gomes Carvalho', '31695804260'),
    (10, 'Ricardo Nogueira Dias', '58230741662');

INSERT INTO tbgDepartamento (idDepartamento, nmDepartamento, idResponsavel) VALUES
    (1, 'Diretoria', 1),
    (2, 'Tecnologia da Informação', 2),
    (3, 'Financeiro', 10),
    (4, 'Recursos Humanos', 9),
    (5, 'Comercial', 8);

-- Users ------------------------------------------------------------------------
INSERT INTO segUsuario (idPessoa, nmLogin, dsSenha, dtInativo, dtVencimentoSenha, idFilial, idDepartamento,
                        flBurlaLimiteHorarioExpediente, idFuncionarioKadro) VALUES
    (1, 'admin', '0192023A7BBD73250516F069DF18B500', NULL, NULL, 1, 1, 1, 101),
    (2, 'maria', 'F8461B554D59B3014E8FF5165DC62FAC', NULL, DATEADD('DAY', 180, GETDATE()), 2, 2, 0, 102),
    (3, 'paulo', 'ADCEBEAFBB16FC1AC715D06E0D66B986', NULL, NULL, 1, 2, 0, 103),
    (4, 'ana', 'E4E0BC2CA5E8B32F7F80BE62097CB973', NULL, DATEADD('DAY', -1, GETDATE()), 3, 3, 0, 104),
    (5, 'roberto', 'EEF1277974665419DF56CB3AAB4D894A', DATEADD('DAY', -30, GETDATE()), NULL, 1, 5, 0, 105),
    (6, 'fernanda', '318848E2B854296D3949250882E950F6', DATEADD('DAY', -15, GETDATE()), NULL, 2, 4, 0, 106),
    (7, 'lucas', NULL, NULL, NULL, 1, 5, 0, 107),
    (8, 'juliana', 'AA7B051BF4CE858304B6B83CBAD844E3', NULL, NULL, 3, 5, 0, 108);

-- Branches each user may log into (branch 4 is deactivated and never listed).
INSERT INTO segVisibilidadeFilial (idUsuario, idFilial) VALUES
    (1, 1), (1, 2), (1, 3), (1, 4), (1, 5),
    (2, 1), (2, 2),
    (3, 1), (3, 2), (3, 3),
    (4, 1), (4, 3),
    (5, 1),
    (6, 2), (6, 3),
    (7, 1), (7, 2),
    (8, 3);

-- Groups and memberships (the operations come with schema/050_seguranca.sql) --
INSERT INTO SegGrupo (idGrupo, nmGrupo, flExclusao) VALUES
    (1, 'Administradores', 0),
    (2, 'Usuários do Planejamento', 0),
    (3, 'Bloqueio de Exclusões', 1),
    (4, 'Responsáveis de Departamento', 0);

-- Administrators: every operation of the program but the department-head view
-- (103027003), which, held, would narrow plans and objectives to the departments
-- the user heads.
INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao)
    SELECT 1, idOperacao FROM SegOperacao WHERE cdOperacao <> '103027003';
-- Ordinary users: the registers, the plans granted to them and the sprint basics.
INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao)
    SELECT 2, idOperacao FROM SegOperacao WHERE cdOperacao IN (
        '114000001', '114000002', '114000003', '114000004', '114000005', '114000007', '114000009',
        '114000010', '114000011',
        '103027004', '103027005', '103027007', '103027008', '103027009', '103027012',
        '103027014', '103027015', '103027016', '103027017', '103027018', '103027020', '103027021',
        '103027022',
        '105012101', '105012102', '105012104', '105012105',
        '109000162');
-- Denials: the delete operations.
INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao)
    SELECT 3, idOperacao FROM SegOperacao WHERE cdOperacao IN (
        '103027009', '103027011', '103027015', '103027019', '103027022', '105012103', '105012105');
-- Department heads: the plans that hold an objective of their department, and
-- only those objectives.
INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao)
    SELECT 4, idOperacao FROM SegOperacao WHERE cdOperacao = '103027003';

INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES
    (1, 1),
    (2, 2), (2, 4),
    (3, 2), (3, 3),
    (4, 2), (5, 2), (6, 2), (7, 2), (8, 2);

-- Products of the group and the company pictures ------------------------------
INSERT INTO segSistema (idSistema, nmSistema, flAtiva) VALUES
    (1, 'Velto', 1),
    (2, 'Kadro', 1);

-- Pictures are left empty: the windows then show their built-in pictures.
INSERT INTO segImagemSistemas (idImagem, imgLogin, imgPrincipal, cdCorLabels, nmFantasiaEmpresa, dtInicio, dtFim) VALUES
    (1, NULL, NULL, 'clBlack', '-- TODAS AS EMPRESAS --',
     SODATA(DATEADD('DAY', -365, GETDATE())), SODATA(DATEADD('DAY', 3650, GETDATE())));

-- Working hours and parameters -------------------------------------------------
INSERT INTO tbgHorarioDeTrabalho (idHorarioDeTrabalho, nmHorarioDeTrabalho,
    flDomingo, flSegunda, flTerca, flQuarta, flQuinta, flSexta, flSabado,
    dsHoraIniDomingo, dsHoraFimDomingo, dsHoraIniSegunda, dsHoraFimSegunda, dsHoraIniTerca, dsHoraFimTerca,
    dsHoraIniQuarta, dsHoraFimQuarta, dsHoraIniQuinta, dsHoraFimQuinta, dsHoraIniSexta, dsHoraFimSexta,
    dsHoraIniSabado, dsHoraFimSabado) VALUES
    (1, 'Comercial (segunda a sexta, 08:00 às 18:00)', 0, 1, 1, 1, 1, 1, 0,
     NULL, NULL, '08:00', '18:00', '08:00', '18:00', '08:00', '18:00', '08:00', '18:00', '08:00', '18:00', NULL, NULL),
    (2, 'Plantão (todos os dias, 00:00 às 23:59)', 1, 1, 1, 1, 1, 1, 1,
     '00:00', '23:59', '00:00', '23:59', '00:00', '23:59', '00:00', '23:59', '00:00', '23:59', '00:00', '23:59',
     '00:00', '23:59');

INSERT INTO cntParametro (idParametro, nmParametro, vlInteger, vlBoolean, vlTexto) VALUES
    (8915, 'Exige vínculo do usuário com funcionário', NULL, 1, NULL),
    (8979, 'Limite de tempo extra por solicitação (hh:mm)', NULL, NULL, '02:00'),
    (9044, 'Avisos de pendência antes do bloqueio', 3, NULL, NULL),
    (9239, 'Minutos de uso com pendências de aceite', 30, NULL, NULL);
-- The password rules (at least 6 characters, level "MÉDIO") come with schema/050_seguranca.sql.

-- Personnel database: employees, careers, holidays ------------------------------
-- (OR IGNORE: the personnel file may outlive a main file that was removed.)
INSERT INTO dbfolha.folFuncionario (idFuncionario, nmFuncionario, idHorarioDeTrabalho, idFilial,
                                              idFilialAdministrativa, nmFilial, cdCPF) VALUES
    (101, 'Carlos Eduardo Marques', 1, 1, 1, 'Matriz - Centro', '52998224725'),
    (102, 'Maria Clara Oliveira', 2, 2, 1, 'Filial Zona Norte', '39053344705'),
    (103, 'Paulo Henrique Souza', 1, 1, 1, 'Matriz - Centro', '11144477735'),
    (104, 'Ana Paula Ribeiro', 2, 3, 3, 'Filial Campinas', '93541134780'),
    (105, 'Roberto Alves Pereira', 2, 1, 1, 'Matriz - Centro', '27548438923'),
    (106, 'Fernanda Lima Costa', 2, 2, 1, 'Filial Zona Norte', '04817593016'),
    (107, 'Lucas Martins Rocha', 2, 1, 1, 'Matriz - Centro', '86143297096'),
    (108, 'Juliana Ferreira Santos', 2, 3, 3, 'Filial Campinas', '70312855427'),
    (109, 'Beatriz Gomes Carvalho', 1, 1, 1, 'Matriz - Centro', '31695804260'),
    (110, 'Ricardo Nogueira Dias', 1, 1, 1, 'Matriz - Centro', '58230741662')
ON CONFLICT DO NOTHING;

-- Maria has two career rows; the latest (1003) is the one that counts.
INSERT INTO dbfolha.folCarreira (idCarreira, idFuncionario, idCargo, idCargoNivel, flExigeHorarioExpediente,
                                           idUsuario, idHorarioDeTrabalho, idFilial, dtInicio) VALUES
    (1001, 101, 10, 3, 0, 1, 1, 1, SODATA(DATEADD('DAY', -2900, GETDATE()))),
    (1002, 102, 21, 1, 1, 2, 2, 2, SODATA(DATEADD('DAY', -1500, GETDATE()))),
    (1003, 102, 22, 2, 1, 2, 2, 2, SODATA(DATEADD('DAY', -400, GETDATE()))),
    (1004, 103, 21, 1, 1, 3, 1, 1, SODATA(DATEADD('DAY', -700, GETDATE()))),
    (1005, 104, 31, 1, 1, 4, 2, 3, SODATA(DATEADD('DAY', -900, GETDATE()))),
    (1006, 105, 51, 1, 1, 5, 2, 1, SODATA(DATEADD('DAY', -1200, GETDATE()))),
    (1007, 106, 41, 2, 1, 6, 2, 2, SODATA(DATEADD('DAY', -600, GETDATE()))),
    (1008, 107, 51, 1, 1, 7, 2, 1, SODATA(DATEADD('DAY', -300, GETDATE()))),
    (1009, 108, 52, 3, 1, 8, 2, 3, SODATA(DATEADD('DAY', -1000, GETDATE()))),
    (1010, 109, 42, 3, 0, NULL, 1, 1, SODATA(DATEADD('DAY', -2000, GETDATE()))),
    (1011, 110, 32, 3, 0, NULL, 1, 1, SODATA(DATEADD('DAY', -2500, GETDATE())))
ON CONFLICT DO NOTHING;

-- Fernanda's holiday ended yesterday (still open: flInativo 0); Maria's old one is closed.
INSERT INTO dbfolha.folFerias (idFerias, idFuncionario, dtInicioFerias, dtFimFerias, flInativo) VALUES
    (1, 102, SODATA(DATEADD('DAY', -200, GETDATE())), SODATA(DATEADD('DAY', -170, GETDATE())), 1),
    (2, 106, SODATA(DATEADD('DAY', -15, GETDATE())), SODATA(DATEADD('DAY', -1, GETDATE())), 0)
ON CONFLICT DO NOTHING;

SELECT AjustaIdentidades();

-- Demo planning data: four plans with their points, objectives of the three
-- levels and activities in several statuses, so the planning register, its
-- status chart and the workspace show real content on first start.
-- Users, departments, regions and companies are those of 001_compartilhado
-- (looked up by login and key); the percentages are computed by the triggers.

-- Statuses used below (020 brings them; kept here when run without it).
INSERT INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade, flAtividadeInicio, flAtividadeFim) VALUES
    (1, 'Não Iniciada', 1, 0),
    (2, 'Em Andamento', 0, 0),
    (3, 'Atrasada', 0, 0),
    (5, 'Cancelada', 0, 1)
ON CONFLICT DO NOTHING;

-- Institutional and intermediate objectives ----------------------------------
INSERT INTO vltObjetivo (idObjetivo, cdObjetivo, nmObjetivo, dsObjetivo, flInativo, idTipoObjetivo, idDepartamento,
                         idEmpresa, idObjetivoSuperior, idUsuarioCadastro, dtCadastro, flValidado) VALUES
    (1, '1', 'CRESCER COM RENTABILIDADE', 'Crescimento sustentável da receita com margem.', 0, 1, NULL, 1, NULL,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -200, GETDATE()), 1),
    (2, '2', 'SER REFERÊNCIA EM ATENDIMENTO', 'Atendimento reconhecido pelos clientes.', 0, 1, NULL, 1, NULL,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -200, GETDATE()), 1),
    (3, '3', 'VALORIZAR AS PESSOAS', 'Equipes preparadas e engajadas.', 0, 1, NULL, 1, NULL,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -200, GETDATE()), 1),
    (11, '1.1', 'AUMENTAR A BASE DE CLIENTES', NULL, 0, 2, NULL, 1, 1,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -190, GETDATE()), 1),
    (12, '1.2', 'REDUZIR CUSTOS OPERACIONAIS', NULL, 0, 2, NULL, 1, 1,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -190, GETDATE()), 1),
    (13, '2.1', 'MODERNIZAR OS SISTEMAS DE ATENDIMENTO', NULL, 0, 2, NULL, 1, 2,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -190, GETDATE()), 1),
    (14, '3.1', 'DESENVOLVER LIDERANÇAS', NULL, 0, 2, NULL, 1, 3,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -190, GETDATE()), 0);

-- Departmental objectives (held by the plans below) ---------------------------
INSERT INTO vltObjetivo (idObjetivo, cdObjetivo, nmObjetivo, dsObjetivo, flInativo, idTipoObjetivo, idDepartamento,
                         idEmpresa, idObjetivoSuperior, idUsuarioCadastro, dtCadastro, flValidado) VALUES
    (101, '1', 'AMPLIAR AS VENDAS NO INTERIOR', 'Abrir dois pontos de venda no interior.', 0, 3, 5, 1, 11,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -120, GETDATE()), 1),
    (102, '2', 'AUTOMATIZAR O FECHAMENTO MENSAL', NULL, 0, 3, 3, 1, 12,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -120, GETDATE()), 1),
    (103, '3', 'IMPLANTAR O NOVO PORTAL DO CLIENTE', NULL, 0, 3, 2, 1, 13,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'), DATEADD('DAY', -120, GETDATE()), 0),
    (104, '4', 'FORMAR LÍDERES DE EQUIPE', NULL, 0, 3, 4, 1, 14,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -120, GETDATE()), 0),
    (111, '1', 'MIGRAR O ERP PARA A NOVA VERSÃO', NULL, 0, 3, 2, 1, 419,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'), DATEADD('DAY', -60, GETDATE()), 0),
    (112, '2', 'TREINAR OS USUÁRIOS DO ERP', NULL, 0, 3, 4, 1, 419,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'), DATEADD('DAY', -60, GETDATE()), 0),
    (121, '1', 'RENOVAR A CARTEIRA DE CONTRATOS', NULL, 0, 3, 5, 2, 11,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'paulo'), DATEADD('DAY', -400, GETDATE()), 1),
    (131, '1', 'REDUZIR CHAMADOS DE SUPORTE', NULL, 0, 3, 2, 1, 13,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'), DATEADD('DAY', -30, GETDATE()), 0);

-- Plans -------------------------------------------------------------------------
INSERT INTO vltPlanejamento (idPlanejamento, nmPlanejamento, dsPlanejamento, dtInicio, dtFim, flAtual, dtRegistro,
                             idUsuarioRegistro, idRegional, idEmpresa, flPlanoAcao, idUsuarioGestor) VALUES
    (1, 'Planejamento Estratégico 2025', 'Plano estratégico do grupo para o ano.',
        '2025-01-01 00:00:00.000', '2025-12-31 00:00:00.000', 1, DATEADD('DAY', -100, GETDATE()),
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), 1, 1, 0,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria')),
    (2, 'Plano de Ação - Migração do ERP', 'Troca da versão do sistema de gestão.',
        '2025-03-01 00:00:00.000', '2025-09-30 00:00:00.000', 1, DATEADD('DAY', -60, GETDATE()),
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'), 1, 1, 1,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria')),
    (3, 'Planejamento Comercial 2024', 'Plano do ano anterior (encerrado).',
        '2024-01-01 00:00:00.000', '2024-12-31 00:00:00.000', 0, DATEADD('DAY', -400, GETDATE()),
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'paulo'), 2, 2, 0,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'juliana')),
    (4, 'Planejamento de TI 2025', 'Sistemas e suporte.',
        '2025-02-01 00:00:00.000', NULL, 1, DATEADD('DAY', -30, GETDATE()),
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'), NULL, NULL, 0, NULL);

-- Users granted sight of plans (paulo registered plan 3, juliana manages it).
INSERT INTO vltPlanejamentoUsuario (idPlanejamento, idUsuario) VALUES
    (1, (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'paulo')),
    (3, (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'paulo')),
    (3, (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'juliana')),
    (4, (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'paulo')),
    (4, (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'juliana'));

-- Points (the action plan has its single action point) ----------------------------
INSERT INTO vltPontoPlanejamento (idPontoPlanejamento, dsPontoPlanejamento, dsJustificativa, dsEspecificidade,
                                  idTipoPlanejamento, idObjetivo, idPlanejamento, flAprovado, dtRegistro,
                                  idUsuarioRegistro) VALUES
    (1, 'Marca forte e conhecida na região metropolitana', 'Pesquisa de mercado de 2024.', '', 1, 1, 1, 1,
        DATEADD('DAY', -99, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin')),
    (2, 'Processos financeiros manuais e lentos', 'Fechamento leva doze dias.', '', 2, 1, 1, 1,
        DATEADD('DAY', -99, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin')),
    (3, 'Crescimento da demanda no interior do estado', '', '', 3, 1, 1, 1,
        DATEADD('DAY', -98, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin')),
    (4, 'Concorrentes digitais com atendimento imediato', '', '', 4, 2, 1, 0,
        DATEADD('DAY', -98, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria')),
    (5, 'Equipe sem formação de liderança', '', '', 2, 3, 1, 1,
        DATEADD('DAY', -97, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin')),
    (6, 'Ponto De Ação Única', 'Ponto de Ação Única', '', 6, 418, 2, 1,
        DATEADD('DAY', -60, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria')),
    (7, 'Carteira de clientes fiéis', '', '', 1, 1, 3, 1,
        DATEADD('DAY', -399, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'paulo')),
    (8, 'Portal do cliente desatualizado', '', '', 2, 2, 4, 1,
        DATEADD('DAY', -29, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'));

-- Departmental objectives in the plans and the points that motivate them.
INSERT INTO vltPlanejamentoObjetivo (idPlanejamentoObjetivo, idPlanejamento, idObjetivo) VALUES
    (1, 1, 101), (2, 1, 102), (3, 1, 103), (4, 1, 104),
    (5, 2, 111), (6, 2, 112),
    (7, 3, 121),
    (8, 4, 103), (9, 4, 131);
INSERT INTO vltPontoObjetivo (idObjetivo, idPontoPlanejamento) VALUES
    (101, 3), (101, 1), (102, 2), (103, 4), (104, 5), (111, 6), (112, 6), (121, 7), (131, 8);

-- Activities ----------------------------------------------------------------------
INSERT INTO vltAtividade (idAtividade, cdAtividade, nmAtividade, dsAtividade, dtInicioPrevisto, dtFimPrevisto,
                          dtInicioReal, dtFimReal, idPlanejamento, idObjetivo, idStatusAtividade,
                          idAtividadeSuperior, nrProgresso, dtRegistro, idUsuarioRegistro) VALUES
    -- Planejamento Estratégico 2025
    (1, '1.1', 'Mapear cidades com maior potencial', NULL, '2025-01-10 00:00:00.000', '2025-02-28 00:00:00.000',
        '2025-01-12 00:00:00.000', '2025-02-25 00:00:00.000', 1, 101, 10, NULL, 100, DATEADD('DAY', -80, GETDATE()), 1),
    (2, '1.2', 'Abrir ponto de venda em Campinas', NULL, '2025-03-01 00:00:00.000', '2025-06-30 00:00:00.000',
        '2025-03-05 00:00:00.000', NULL, 1, 101, 2, NULL, 60, DATEADD('DAY', -20, GETDATE()), 1),
    (3, '1.2.1', 'Contratar equipe da loja', NULL, '2025-03-01 00:00:00.000', '2025-04-15 00:00:00.000',
        '2025-03-05 00:00:00.000', '2025-04-10 00:00:00.000', 1, 101, 10, 2, 100, DATEADD('DAY', -20, GETDATE()), 1),
    (4, '1.2.2', 'Reformar o imóvel', NULL, '2025-03-15 00:00:00.000', '2025-05-31 00:00:00.000',
        '2025-04-01 00:00:00.000', NULL, 1, 101, 3, 2, 40, DATEADD('DAY', -20, GETDATE()), 1),
    (5, '1.3', 'Abrir ponto de venda em Ribeirão Preto', NULL, '2025-07-01 00:00:00.000', '2025-11-30 00:00:00.000',
        NULL, NULL, 1, 101, 1, NULL, 0, DATEADD('DAY', -20, GETDATE()), 1),
    (6, '2.1', 'Conciliar bancos automaticamente', NULL, '2025-02-01 00:00:00.000', '2025-04-30 00:00:00.000',
        '2025-02-03 00:00:00.000', NULL, 1, 102, 3, NULL, 50, DATEADD('DAY', -15, GETDATE()), 1),
    (7, '2.2', 'Integrar contas a pagar ao ERP', NULL, '2025-05-01 00:00:00.000', '2025-08-31 00:00:00.000',
        NULL, NULL, 1, 102, 1, NULL, 0, DATEADD('DAY', -15, GETDATE()), 1),
    (8, '3.1', 'Levantar requisitos do portal', NULL, '2025-01-15 00:00:00.000', '2025-02-28 00:00:00.000',
        '2025-01-15 00:00:00.000', '2025-03-05 00:00:00.000', 1, 103, 10, NULL, 100, DATEADD('DAY', -60, GETDATE()), 2),
    (9, '3.2', 'Desenvolver o portal', NULL, '2025-03-01 00:00:00.000', '2025-07-31 00:00:00.000',
        '2025-03-10 00:00:00.000', NULL, 1, 103, 2, NULL, 35, DATEADD('DAY', -5, GETDATE()), 2),
    (10, '3.3', 'Publicar aplicativo móvel', NULL, '2025-06-01 00:00:00.000', '2025-09-30 00:00:00.000',
        NULL, NULL, 1, 103, 5, NULL, 0, DATEADD('DAY', -5, GETDATE()), 2),
    (11, '4.1', 'Escolher a consultoria de formação', NULL, '2025-02-01 00:00:00.000', '2025-03-15 00:00:00.000',
        '2025-02-01 00:00:00.000', '2025-03-10 00:00:00.000', 1, 104, 10, NULL, 100, DATEADD('DAY', -40, GETDATE()), 1),
    (12, '4.2', 'Turma 1 do programa de líderes', NULL, '2025-04-01 00:00:00.000', '2025-06-30 00:00:00.000',
        '2025-04-02 00:00:00.000', NULL, 1, 104, 2, NULL, 70, DATEADD('DAY', -10, GETDATE()), 1),
    -- Plano de Ação - Migração do ERP
    (20, '1.1', 'Homologar a nova versão', NULL, '2025-03-01 00:00:00.000', '2025-04-30 00:00:00.000',
        '2025-03-03 00:00:00.000', '2025-04-28 00:00:00.000', 2, 111, 10, NULL, 100, DATEADD('DAY', -30, GETDATE()), 2),
    (21, '1.2', 'Migrar os dados', NULL, '2025-05-01 00:00:00.000', '2025-06-30 00:00:00.000',
        '2025-05-05 00:00:00.000', NULL, 2, 111, 3, NULL, 45, DATEADD('DAY', -10, GETDATE()), 2),
    (22, '1.3', 'Virar a chave em produção', NULL, '2025-07-01 00:00:00.000', '2025-07-15 00:00:00.000',
        NULL, NULL, 2, 111, 1, NULL, 0, DATEADD('DAY', -10, GETDATE()), 2),
    (23, '2.1', 'Treinar o financeiro', NULL, '2025-06-01 00:00:00.000', '2025-06-30 00:00:00.000',
        '2025-06-02 00:00:00.000', NULL, 2, 112, 2, NULL, 50, DATEADD('DAY', -3, GETDATE()), 2),
    -- Planejamento Comercial 2024 (closed)
    (30, '1.1', 'Revisar contratos vencidos', NULL, '2024-02-01 00:00:00.000', '2024-05-31 00:00:00.000',
        '2024-02-01 00:00:00.000', '2024-05-20 00:00:00.000', 3, 121, 10, NULL, 100, DATEADD('DAY', -300, GETDATE()), 3),
    (31, '1.2', 'Renegociar os dez maiores clientes', NULL, '2024-06-01 00:00:00.000', '2024-10-31 00:00:00.000',
        '2024-06-03 00:00:00.000', '2024-11-20 00:00:00.000', 3, 121, 10, NULL, 100, DATEADD('DAY', -300, GETDATE()), 3),
    (32, '1.3', 'Campanha de fidelização', NULL, '2024-09-01 00:00:00.000', '2024-12-15 00:00:00.000',
        NULL, NULL, 3, 121, 5, NULL, 0, DATEADD('DAY', -300, GETDATE()), 3),
    -- Planejamento de TI 2025
    (40, '1.1', 'Publicar base de conhecimento', NULL, '2025-02-15 00:00:00.000', '2025-04-30 00:00:00.000',
        '2025-02-20 00:00:00.000', NULL, 4, 131, 2, NULL, 80, DATEADD('DAY', -2, GETDATE()), 2),
    (41, '1.2', 'Atendimento por chat', NULL, '2025-05-01 00:00:00.000', '2025-08-31 00:00:00.000',
        NULL, NULL, 4, 131, 1, NULL, 0, DATEADD('DAY', -2, GETDATE()), 2);

-- The responsible user of each activity (the plan's manager, else its author).
INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel)
SELECT A.idAtividade, coalesce(P.idUsuarioGestor, P.idUsuarioRegistro), 1
FROM vltAtividade A JOIN vltPlanejamento P ON P.idPlanejamento = A.idPlanejamento
-- (in the order the embedded engine reads them, so the rows get the same keys)
ORDER BY A.idPlanejamento, A.idObjetivo, A.idStatusAtividade, A.idAtividade;

INSERT INTO vltCheckList (nmItem, idAtividade) VALUES
    ('Contrato de locação assinado', 4), ('Alvará de funcionamento', 4), ('Layout aprovado', 4),
    ('Roteiro de testes aprovado', 20), ('Backup completo antes da migração', 21);

-- Indicators -----------------------------------------------------------------------
INSERT INTO vltIndicador (idIndicador, nmIndicador, dsIndicador, idUsuarioAudita, idTipoIndicador, vlTexto, vlReal,
                          vlInteger, dsComando) VALUES
    (1, 'FATURAMENTO DAS NOVAS LOJAS', 'Receita mensal das lojas abertas no plano.',
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), 2, NULL, 185000.0, NULL, NULL),
    (2, 'DIAS PARA O FECHAMENTO', 'Dias úteis entre o fim do mês e o fechamento.', NULL, 4, NULL, NULL, 12, NULL),
    (3, 'SATISFAÇÃO COM O PORTAL', 'Pesquisa com clientes após o atendimento.', NULL, 3, NULL, 78.5, NULL, NULL),
    (4, 'SITUAÇÃO DA MIGRAÇÃO', NULL, (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'), 1,
        'Dados de cadastro migrados; movimento em andamento.', NULL, NULL, NULL);
INSERT INTO vltObjetivoIndicador (idObjetivo, idIndicador) VALUES (101, 1), (102, 2), (103, 3), (111, 4);
INSERT INTO vltAtividadeIndicador (idAtividade, idIndicador) VALUES (2, 1), (6, 2), (9, 3), (21, 4);
INSERT INTO vltAtividadeFilial (idAtividade, idFilial) VALUES (2, 3), (5, 3), (6, 1), (21, 1), (21, 2);

SELECT AjustaIdentidades();

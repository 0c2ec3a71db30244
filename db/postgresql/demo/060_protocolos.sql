-- Demo protocols and sprints: destinations and subjects, protocols of several
-- requesters in every production status (with their history), equipment,
-- two sprints of the IT department with their protocols and activities, and
-- the departments of the personnel file.
-- People and branches are those of 001_compartilhado: 1 admin, 2 maria,
-- 3 paulo, 4 ana, 8 juliana.
-- Waiting for their requester (the concluded-or-rejected list): maria's 5
-- (concluded), 6 (delivered), 7 (rejected, unread); paulo's 9 (concluded and
-- rejected, unread). admin has none, so his start shows nothing.

-- Departments and careers (personnel file) ------------------------------------
INSERT INTO dbfolha.folUnidadeFilial (idUnidadeFilial, dsUnidade, idFilial) VALUES
    (1, 'Tecnologia da Informação - Matriz', 1),
    (2, 'Manutenção - Matriz', 1),
    (3, 'Comercial - Zona Norte', 2),
    (4, 'Financeiro - Campinas', 3),
    (5, 'Recursos Humanos - Matriz', 1)
ON CONFLICT DO NOTHING;

UPDATE dbfolha.folCarreira SET idUnidadeFilial = CASE idCarreira
        WHEN 1001 THEN 1 WHEN 1002 THEN 3 WHEN 1003 THEN 1 WHEN 1004 THEN 1 WHEN 1005 THEN 4
        WHEN 1006 THEN 3 WHEN 1007 THEN 5 WHEN 1008 THEN 2 WHEN 1009 THEN 3 WHEN 1010 THEN 5 WHEN 1011 THEN 4 END
WHERE idCarreira BETWEEN 1001 AND 1011 AND idUnidadeFilial IS NULL;
-- Maria's first career row ended when the second began.
UPDATE dbfolha.folCarreira SET dtFim = (SELECT C2.dtInicio FROM dbfolha.folCarreira C2 WHERE C2.idCarreira = 1003)
WHERE idCarreira = 1002 AND dtFim IS NULL;

-- Contacts the protocol register proposes.
UPDATE tbgPessoa SET dsEmail = 'carlos@marvessa.com.br', cdTelefones = '(11) 3333-0001' WHERE idPessoa = 1;
UPDATE tbgPessoa SET dsEmail = 'maria@marvessa.com.br', cdFoneSMS = '(11) 97777-0002', cdTelefones = '(11) 3333-0002'
WHERE idPessoa = 2;
UPDATE tbgPessoa SET dsEmail = 'paulo@marvessa.com.br', cdFoneSMS = '(11) 96666-0003' WHERE idPessoa = 3;

-- Destinations and subjects (destination 3 is internal and never offered) ------
INSERT INTO proDestino (idDestino, nmDestino) VALUES
    (1, 'Tecnologia da Informação'),
    (2, 'Manutenção Predial'),
    (3, 'Diretoria (uso interno)'),
    (4, 'Marketing');

INSERT INTO proAssuntoDestino (idAssunto, dsAssunto, idDestino) VALUES
    (1, 'Equipamentos e periféricos', 1),
    (2, 'Acessos e senhas', 1),
    (3, 'Sistemas e relatórios', 1),
    (4, 'Rede e internet', 1),
    (5, 'Elétrica e iluminação', 2),
    (6, 'Móveis e instalações', 2),
    (7, 'Climatização', 2),
    (8, 'Assuntos da diretoria', 3),
    (9, 'Campanhas e materiais', 4),
    (10, 'Redes sociais', 4);

INSERT INTO proEquipamento (idEquipamento, nnTombamentoOvrin, nmMarca, dsModelo, dsEquipamento) VALUES
    (1, '004512', 'Lumeno', 'LM-24 Full HD', 'Monitor de 24 polegadas da recepção'),
    (2, '003877', 'Traxa', 'Office 5200', 'Computador da recepção'),
    (3, '005120', 'Printex', 'PX-410 Laser', 'Impressora do financeiro');

-- Protocols ---------------------------------------------------------------------
INSERT INTO proProtocolo (idProtocolo, nnProtocolo, dtProtocolo, dsTitulo, dsEmail, dsTelefone, dsSolicitacao,
                          idSolicitante, idFilial, idStatusSolicitacao, idStatusProducao, dtPrevisao, dtConclusao,
                          nmResponsavel, idAssunto, flRejeicaoLida) VALUES
    (1, 1, DATEADD('DAY', -45, GETDATE()), 'Trocar monitor da recepção', 'carlos@marvessa.com.br', '(11) 3333-0001',
        'O monitor da recepção está com faixas verticais e pisca ao ligar.', 1, 1, 2, 3, NULL, NULL, NULL, 1, 0),
    (2, 2, DATEADD('DAY', -3, GETDATE()), 'Acesso ao sistema financeiro', 'carlos@marvessa.com.br', '(11) 3333-0001',
        'Preciso de acesso de consulta ao sistema financeiro para acompanhar o orçamento.', 1, 1, 1, 1, NULL, NULL, NULL, 2, 0),
    (3, 3, DATEADD('DAY', -38, GETDATE()), 'Relatório de vendas por filial', 'carlos@marvessa.com.br', '(11) 3333-0001',
        'Relatório mensal de vendas agrupado por filial, com comparação ao mês anterior.', 1, 1, 2, 4, NULL, NULL, NULL, 3, 0),
    (4, 4, DATEADD('DAY', -60, GETDATE()), 'Impressora sem conexão', NULL, '(11) 3333-0001',
        'A impressora do financeiro não aparece na rede.', 1, 1, 4, 5, NULL, DATEADD('DAY', -50, GETDATE()), NULL, 1, 0),
    (5, 5, DATEADD('DAY', -35, GETDATE()), 'Novo portal do cliente - layout', 'maria@marvessa.com.br', '(11) 97777-0002',
        'Aplicar o novo layout aprovado pela diretoria nas páginas do portal do cliente.', 2, 2, 2, 6, NULL, NULL, NULL, 3, 0),
    (6, 6, DATEADD('DAY', -30, GETDATE()), 'Instalar antivírus nas estações', 'maria@marvessa.com.br', '(11) 97777-0002',
        'Instalar o antivírus corporativo nas doze estações da Zona Norte.', 2, 2, 2, 11, NULL, NULL, NULL, 1, 0),
    (7, 7, DATEADD('DAY', -20, GETDATE()), 'Ar-condicionado da sala de TI', 'maria@marvessa.com.br', '(11) 97777-0002',
        'O ar-condicionado da sala de TI desliga sozinho à tarde.', 2, 2, 3, 13, NULL, NULL, NULL, 7, 0),
    (8, 8, DATEADD('DAY', -25, GETDATE()), 'Cadeira quebrada', NULL, '(11) 97777-0002',
        'Cadeira da estação 4 com o encosto quebrado.', 2, 2, 3, 13, NULL, NULL, NULL, 6, 1),
    (9, 9, DATEADD('DAY', -15, GETDATE()), 'Backup do servidor de arquivos', 'paulo@marvessa.com.br', '(11) 96666-0003',
        'Configurar a cópia de segurança diária do servidor de arquivos.', 3, 1, 3, 6, NULL, NULL, NULL, 4, 0),
    (10, 10, DATEADD('DAY', -12, GETDATE()), 'Campanha de Dia das Mães', 'paulo@marvessa.com.br', '(11) 96666-0003',
        'Material para a campanha de Dia das Mães nas lojas.', 3, 1, 2, 2, NULL, NULL, NULL, 9, 0),
    (11, 11, DATEADD('DAY', -11, GETDATE()), 'Planilha de comissões', 'paulo@marvessa.com.br', '(11) 96666-0003',
        'Automatizar a planilha de comissões dos vendedores.', 3, 1, 2, 7, NULL, NULL, NULL, 3, 0),
    (12, 12, DATEADD('DAY', -33, GETDATE()), 'Integração com o banco', 'maria@marvessa.com.br', '(11) 97777-0002',
        'Integrar o retorno bancário ao contas a receber.', 2, 2, 2, 12, NULL, NULL, NULL, 3, 0),
    (13, 13, DATEADD('DAY', -9, GETDATE()), 'Troca de lâmpadas', 'juliana@duror.com.br', '(19) 95555-0008',
        'Lâmpadas queimadas no corredor do segundo andar.', 8, 3, 2, 8, NULL, NULL, NULL, 5, 0),
    (14, 14, DATEADD('DAY', -8, GETDATE()), 'Pintura da fachada', NULL, '(19) 94444-0004',
        'Orçamento para a pintura da fachada da filial.', 4, 3, 2, 9, NULL, NULL, NULL, 6, 0),
    (15, 15, DATEADD('DAY', -6, GETDATE()), 'Certificado digital vencido', 'maria@marvessa.com.br', '(11) 97777-0002',
        'O certificado digital da filial venceu; renovar e instalar.', 2, 2, 2, 10, NULL, NULL, NULL, 2, 0),
    (16, 16, DATEADD('DAY', -1, GETDATE()), 'Tela do ponto eletrônico', 'paulo@marvessa.com.br', '(11) 96666-0003',
        'A tela do relógio de ponto não responde ao toque.', 3, 1, 1, 1, NULL, NULL, NULL, 1, 0),
    (17, 17, DATEADD('DAY', -14, GETDATE()), 'Cadastro de fornecedores', 'carlos@marvessa.com.br', '(11) 3333-0001',
        'Tela para cadastrar fornecedores com os documentos exigidos.', 1, 1, 2, 3, NULL, NULL, NULL, 3, 0);

-- History: the opening of each protocol, then what happened.
-- In the order the embedded engine reads them (its index on the requester
-- and the date), so the lines get the same keys there and here.
INSERT INTO proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, idEquipamento)
    SELECT dtProtocolo, 'Protocolo aberto.', idSolicitante, idProtocolo, NULL FROM proProtocolo
    ORDER BY idSolicitante, dtProtocolo, idProtocolo;
INSERT INTO proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, idEquipamento) VALUES
    (DATEADD('DAY', -44, GETDATE()), 'Equipamento avaliado na recepção.', 3, 1, 1),
    (DATEADD('DAY', -44, GETDATE()), 'Cabo de vídeo testado no computador da recepção.', 3, 1, 2),
    (DATEADD('DAY', -10, GETDATE()), 'Status da Produção alterado de "Aguardando Análise" para "Em Sprint"', 2, 1, NULL),
    (DATEADD('DAY', -37, GETDATE()), 'Status da Produção alterado de "Aguardando Análise" para "Em Sprint"', 2, 3, NULL),
    (DATEADD('DAY', -20, GETDATE()), 'Status da Produção alterado de Em Sprint para Em Desenvolvimento', 3, 3, NULL),
    (DATEADD('DAY', -55, GETDATE()), 'Impressora reconfigurada na rede.', 3, 4, 3),
    (DATEADD('DAY', -50, GETDATE()), 'Protocolo aprovado.', 1, 4, NULL),
    (DATEADD('DAY', -34, GETDATE()), 'Status da Produção alterado de "Aguardando Análise" para "Em Sprint"', 1, 5, NULL),
    (DATEADD('DAY', -2, GETDATE()), 'Status da Produção alterado de Em Sprint para Concluído', 3, 5, NULL),
    (DATEADD('DAY', -4, GETDATE()), 'Status da Produção alterado de Em Análise para Entregue', 3, 6, NULL),
    (DATEADD('DAY', -5, GETDATE()), 'Status da Produção alterado de Aguardando Análise para Rejeitado', 3, 7, NULL),
    (DATEADD('DAY', -5, GETDATE()), 'Climatização é atendida pela administração do prédio.', 3, 7, NULL),
    (DATEADD('DAY', -22, GETDATE()), 'Status da Produção alterado de Aguardando Análise para Rejeitado', 3, 8, NULL),
    (DATEADD('DAY', -3, GETDATE()), 'Status da Produção alterado de Em Sprint para Concluído', 2, 9, NULL),
    (DATEADD('DAY', -2, GETDATE()), 'Rotina de cópia configurada; falta confirmar a retenção.', 2, 9, NULL),
    (DATEADD('DAY', -30, GETDATE()), 'Status da Produção alterado de Em Sprint para Em Homologação', 3, 12, NULL),
    (DATEADD('DAY', -13, GETDATE()), 'Status da Produção alterado de "Aguardando Análise" para "Em Sprint"', 1, 17, NULL),
    -- a line written in another program by someone who is not a user here (not listed)
    (DATEADD('DAY', -9, GETDATE()), 'Triagem automática do portal.', 10, 13, NULL);

-- Sprints of the IT department: the last one (ended) and the current one ------
INSERT INTO proSprint (idSprint, dtInicio, dtFim, dsSprint, idProductOwner, idUnidadeFilial, flAtivo) VALUES
    (1, SODATA(DATEADD('DAY', -40, GETDATE())), SODATA(DATEADD('DAY', -27, GETDATE())), 'Sprint 1 - Portal do cliente', 1, 1, 1),
    (2, SODATA(DATEADD('DAY', -10, GETDATE())), SODATA(DATEADD('DAY', 4, GETDATE())), 'Sprint 2 - Infraestrutura', 2, 1, 1);

INSERT INTO proProtocoloSprint (idProtocoloSprint, idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso,
                                dtPrevisao, dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu) VALUES
    (1, 5, 1, 2, 1, 100, SODATA(DATEADD('DAY', -28, GETDATE())), SODATA(DATEADD('DAY', -28, GETDATE())), NULL, 1, 1),
    (2, 12, 1, 3, 1, 60, SODATA(DATEADD('DAY', -27, GETDATE())), NULL, 'Depende do arquivo de retorno do banco.', 1, 1),
    (3, 3, 1, 3, 2, 30, SODATA(DATEADD('DAY', -27, GETDATE())), NULL, NULL, 1, 1),
    (4, 1, 2, 3, 1, 50, SODATA(DATEADD('DAY', 2, GETDATE())), NULL, 'Aguardando o monitor novo.', 1, 2),
    (5, 17, 2, 3, 2, 0, NULL, NULL, NULL, 1, 2),
    (6, 3, 2, 2, 1, 30, SODATA(DATEADD('DAY', 3, GETDATE())), NULL, 'Importado do sprint anterior.', 1, 2),
    (7, 11, 2, NULL, 1, 0, NULL, NULL, NULL, 1, 2),
    (8, 9, 2, 2, 2, 100, SODATA(DATEADD('DAY', -3, GETDATE())), SODATA(DATEADD('DAY', -3, GETDATE())), NULL, 1, 2);

INSERT INTO proAtividade (idAtividade, idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao) VALUES
    (1, 1, 'Aplicar o layout na página inicial', 1, 1, 2, SODATA(DATEADD('DAY', -32, GETDATE()))),
    (2, 1, 'Aplicar o layout nas páginas internas', 2, 1, 3, SODATA(DATEADD('DAY', -29, GETDATE()))),
    (3, 2, 'Ler o arquivo de retorno', 1, 1, 3, SODATA(DATEADD('DAY', -30, GETDATE()))),
    (4, 2, 'Baixar os títulos pagos', 2, 0, 2, SODATA(DATEADD('DAY', -27, GETDATE()))),
    (5, 3, 'Montar a consulta de vendas', 1, 1, 3, SODATA(DATEADD('DAY', -33, GETDATE()))),
    (6, 3, 'Desenhar o relatório', 2, 0, 5, SODATA(DATEADD('DAY', -27, GETDATE()))),
    (7, 4, 'Pedir o monitor ao fornecedor', 1, 1, 1, SODATA(DATEADD('DAY', -5, GETDATE()))),
    (8, 4, 'Instalar o monitor novo', 2, 0, 1, SODATA(DATEADD('DAY', 2, GETDATE()))),
    (9, 5, 'Levantar os documentos exigidos', 1, 0, 2, SODATA(DATEADD('DAY', 1, GETDATE()))),
    (10, 5, 'Criar a tela de cadastro', 2, 0, 5, SODATA(DATEADD('DAY', 4, GETDATE()))),
    (11, 6, 'Desenhar o relatório', 1, 0, 5, SODATA(DATEADD('DAY', 3, GETDATE()))),
    (12, 8, 'Configurar a rotina de cópia', 1, 1, 3, SODATA(DATEADD('DAY', -4, GETDATE()))),
    (13, 8, 'Testar a restauração', 2, 1, 1, SODATA(DATEADD('DAY', -3, GETDATE())));

SELECT AjustaIdentidades();

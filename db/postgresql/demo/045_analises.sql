-- Demo SWOT analyses with points and branches, brainstorms with points, a
-- command and a file of the demo indicators. The indicator's file is served
-- by the web server stand-in from
-- tools/webstandin/demo/ArquivosAnexados/Velto/Indicador (see README).
INSERT INTO vltSWOT (idSWOT, dsSWOT, dtInicio, dtFim, idRegional, idEmpresa, dtRegistro, idUsuarioRegistro) VALUES
    (1, 'Expansão na Região Metropolitana', DATEADD('DAY', -120, SODATA(GETDATE())),
        DATEADD('DAY', 240, SODATA(GETDATE())), 1, 1, DATEADD('DAY', -120, GETDATE()),
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin')),
    (2, 'Planos de saúde no interior', NULL, NULL, 2, 2, DATEADD('DAY', -45, GETDATE()),
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'));

INSERT INTO vltPontoSWOT (idPontoSWOT, dsPonto, dsJustificativa, dsEspecificidade, idTipoSWOT, idObjetivo, idSWOT,
                          flAprovado, dtRegistro, idUsuarioRegistro) VALUES
    (1, 'Marca conhecida na capital', 'Pesquisa de lembrança de marca de 2024.', NULL, 1, 11, 1, 1,
        DATEADD('DAY', -110, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin')),
    (2, 'Poucos pontos de atendimento na zona norte', 'Clientes percorrem mais de 10 km.', 'Zona norte', 2, 11, 1, 0,
        DATEADD('DAY', -110, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin')),
    (3, 'Novos condomínios na região', NULL, NULL, 3, 1, 1, 1,
        DATEADD('DAY', -100, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'paulo')),
    (4, 'Concorrente com preço menor', 'Tabela do concorrente 15% abaixo.', NULL, 4, 2, 2, 0,
        DATEADD('DAY', -40, GETDATE()), (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'));

INSERT INTO vltPontoFilial (idFilial, idPontoSWOT) VALUES (1, 1), (2, 1), (2, 2), (1, 3), (3, 4);

INSERT INTO vltBrainStorm (idBrainStorm, dsBrainStorm, idFilial, idUsuarioRegistro, dtRegistro) VALUES
    (1, 'IDEIAS PARA O ATENDIMENTO DIGITAL', 1, (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'),
        DATEADD('DAY', -20, GETDATE())),
    (2, 'REDUÇÃO DE CUSTOS NA FILIAL', 2, (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'),
        DATEADD('DAY', -8, GETDATE()));

INSERT INTO vltPontoBrainstorm (dsPonto, idUsuario, idBrainstorm, idUsuarioRegistro, dtRegistro) VALUES
    ('AGENDAMENTO PELO APLICATIVO DE MENSAGENS', (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'paulo'), 1,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -19, GETDATE())),
    ('SEGUNDA VIA DO BOLETO NO PORTAL SEM PRECISAR DE SENHA, SÓ COM O CPF E A DATA DE NASCIMENTO', NULL, 1,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -18, GETDATE())),
    ('TROCAR AS LÂMPADAS POR LED', (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'), 2,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'maria'), DATEADD('DAY', -7, GETDATE()));

UPDATE vltIndicador
SET dsComando = 'SELECT SUM(vlFaturamento) FROM vwFaturamentoLojasNovas WHERE nrAno = YEAR(GETDATE())'
WHERE idIndicador = 1;

INSERT INTO vltArquivoIndicador (idIndicador, nmArquivo, dsTamanho) VALUES
    (1, '250203110000789-Metodo de calculo do faturamento.txt', '169 bytes');

SELECT AjustaIdentidades();

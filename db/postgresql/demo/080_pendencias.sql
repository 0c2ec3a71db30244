-- Demo of the pending-item reminders and the personnel chores.
-- Juliana (login juliana, branch "Filial Campinas") has items pending in each
-- of the group's other systems: at each login the reminders show them; the
-- counting kinds (1, 2, 8; limit 30 reminders) also start the 30-minute usage
-- limit (parameter 9239). Kinds 3 to 6 only notify.

INSERT INTO tbgPessoa (idPessoa, nmPessoa, cdCPF) VALUES
    (11, 'Marta Aparecida Vieira', '41827365080'),
    (12, 'José Vieira Neto', '73519042860');

-- Stock: a transfer into Juliana's depot and an exclusion at her chapel; one
-- transfer already confirmed.
INSERT INTO estLocal (idLocal, nmLocal, idFilial) VALUES
    (1, 'Almoxarifado Central', 1),
    (2, 'Depósito Campinas', 3),
    (3, 'Sala de Velório Campinas', 3);
INSERT INTO estUsuarioLocal (idUsuario, idLocal) VALUES (8, 2), (8, 3), (1, 1);
INSERT INTO estItem (idItem, nmItem) VALUES
    (1, 'Cadeira dobrável'), (2, 'Castiçal de metal'), (3, 'Camisa polo do uniforme');
INSERT INTO estMovimento (idMovimento, idTipoMovimento, idItem, idLocal, idLocalDestino, dtMovimento, idMovimentoConfirma) VALUES
    (1, 50, 1, 1, 2, DATEADD('DAY', -2, GETDATE()), NULL),
    (2, 50, 2, 3, 1, DATEADD('DAY', -1, GETDATE()), NULL),
    (3, 50, 1, 1, 2, DATEADD('DAY', -9, GETDATE()), 4);
INSERT INTO estMovimentoTransferenciaExclusao (idMovimentoTransferenciaExclusao, idMovimento) VALUES (1, 2);

-- Fleet: a hearse sent to Campinas, not accepted yet; an older one accepted.
INSERT INTO frtVeiculo (idVeiculo, nnVeiculo, dsPlaca) VALUES (1, ' 012 ', 'ABC1D23 '), (2, '031', 'XYZ9K87');
INSERT INTO frtTransferenciaVeiculo (idTransferencia, idVeiculo, idFilialSaida, idFilialEntrada, dsTransferencia,
                                     dtTransferencia, dtAceite, idUsuarioAceite) VALUES
    (1, 1, 1, 3, 'Reforço da frota de Campinas', DATEADD('DAY', -3, GETDATE()), NULL, NULL),
    (2, 2, 3, 1, NULL, DATEADD('DAY', -10, GETDATE()), DATEADD('DAY', -9, GETDATE()), 1);

-- Assets: a notebook on its way to the depot.
INSERT INTO estPatrimonio (idPatrimonio, dsDescricao, cdEtiqueta, vlValor) VALUES (1, 'Notebook 14 polegadas', 'PAT-0042', 4500.00);
INSERT INTO estTransferencia (idTransferencia, idPatrimonio, idLocalSaida, idLocalEntrada, idUsuarioCadastro, dtCadastro, cdStatus) VALUES
    (1, 1, 1, 2, 1, DATEADD('DAY', -4, GETDATE()), 0);

-- Service orders in Campinas: one executed 8 days ago with items to settle,
-- one open for 7 days.
INSERT INTO funOS (idOS, cdOS, dtOS, idStatus, dtExecutada, idFilialCadastro, idFilialDestino, idSolicitante, idFalecido) VALUES
    (1, '2024-1001', DATEADD('DAY', -12, GETDATE()), 2, DATEADD('DAY', -8, GETDATE()), 3, 3, 11, 12),
    (2, '2024-1002', DATEADD('DAY', -7, GETDATE()), 1, NULL, 3, 3, 11, 12);

-- Uniforms: two shirts sent to Juliana, not received.
INSERT INTO dbfolha.folSolicitacaoFardamento (idSolicitacaoFardamento, idFuncionario, idLocalMovimento, flDevolucao, dtCadastro) VALUES
    (1, 108, 2, 0, SODATA(DATEADD('DAY', -6, GETDATE())))
ON CONFLICT DO NOTHING;
INSERT INTO dbfolha.folFardamentoSolicitacao (idFardamentoSolicitacao, idSolicitacaoFardamento, idItem, nnQtd,
                                                        nnQtdEnviada, dsMedida, dtEnviada, dtRecebida, idUsuarioEnvia, idUsuarioRecebe) VALUES
    (1, 1, 3, 2, 2, 'M', SODATA(DATEADD('DAY', -3, GETDATE())), NULL, 1, 8)
ON CONFLICT DO NOTHING;
-- The personnel system's CPF column, from the demo employees' numbers.
UPDATE dbfolha.folFuncionario SET cpf = cdCPF WHERE cpf IS NULL;

-- Florist: an order of Campinas delivered four days ago, not confirmed.
INSERT INTO dbpetalon.floComponente (idComponente, nmComponente) VALUES (1, 'Coroa de flores média')
ON CONFLICT DO NOTHING;
INSERT INTO dbpetalon.floSubComponente (idSubComponente, idComponente, nmSubComponente) VALUES (1, 1, 'Rosas brancas')
ON CONFLICT DO NOTHING;
INSERT INTO dbpetalon.pedido (idPedido, idFilial, idUsuario, dtPedido) VALUES (1, 3, 8, DATEADD('DAY', -6, GETDATE()))
ON CONFLICT DO NOTHING;
INSERT INTO dbpetalon.OrdemCompra_Pedido (idOrdemCompraPedido, idOrdemCompra, idPedido, dtConfirmacaoMotorista) VALUES
    (1, 501, 1, DATEADD('DAY', -4, GETDATE()))
ON CONFLICT DO NOTHING;
INSERT INTO dbpetalon.item_pedido (id, idPedido, idComponente, idSubComponente, qtdItem, qtdEnviado, qtdRecebido) VALUES
    (1, 1, 1, 1, 2, 2, NULL)
ON CONFLICT DO NOTHING;

-- Juliana's reminders (kinds 1 to 6 and 8).
INSERT INTO segUsuarioBloqueioAvisos (idBloqueio, idUsuario, idTipoAviso, flApenasNotifica, qtBloqueia, qtVisto, nnQtdDias) VALUES
    (1, 8, 1, 0, 30, 0, NULL),
    (2, 8, 2, 0, 30, 0, NULL),
    (3, 8, 3, 1, 0, 0, NULL),
    (4, 8, 4, 1, 0, 0, NULL),
    (5, 8, 5, 1, 0, 0, NULL),
    (6, 8, 6, 1, 0, 0, NULL),
    (7, 8, 8, 0, 30, 0, 2);

-- Company procedures, published on the web server's
-- /ArquivosAnexados/ProcedimentosEmpresa/ folder.
INSERT INTO tbgArquivosProcedimentos (idProcedimento, nmProcedimento, nmArquivo, idDepartamento, flDesativado) VALUES
    (1, 'Cópia de segurança dos servidores', 'copia de seguranca.html', 2, 0),
    (2, 'Abertura de chamados', 'chamados.html', 2, 0),
    (3, 'Procedimento antigo de senhas', 'senhas-2019.html', 2, 1),
    (4, 'Atendimento ao cliente', 'atendimento.html', 5, 0);

SELECT AjustaIdentidades();

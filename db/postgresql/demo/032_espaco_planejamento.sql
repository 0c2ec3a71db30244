-- Demo content for the plan's detail pages: the strategic plan gets an
-- objective whose activities are all concluded (100 %, listed in blue) and a
-- deactivated objective (grey background), and one more grant.
INSERT INTO vltObjetivo (idObjetivo, cdObjetivo, nmObjetivo, dsObjetivo, flInativo, idTipoObjetivo, idDepartamento,
                         idEmpresa, idObjetivoSuperior, idUsuarioCadastro, dtCadastro, flValidado) VALUES
    (105, '5', 'PADRONIZAR O ATENDIMENTO DAS LOJAS', NULL, 0, 3, 5, 1, 13,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -90, GETDATE()), 1),
    (106, '6', 'REDUZIR O ESTOQUE PARADO', 'Substituído pela revisão do sortimento.', 1, 3, 3, 1, 12,
        (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'), DATEADD('DAY', -90, GETDATE()), 0);

INSERT INTO vltPlanejamentoObjetivo (idPlanejamento, idObjetivo) VALUES (1, 105), (1, 106);
INSERT INTO vltPontoObjetivo (idObjetivo, idPontoPlanejamento) VALUES (105, 4), (106, 2);

INSERT INTO vltAtividade (idAtividade, cdAtividade, nmAtividade, dsAtividade, dtInicioPrevisto, dtFimPrevisto,
                          dtInicioReal, dtFimReal, idPlanejamento, idObjetivo, idStatusAtividade,
                          idAtividadeSuperior, nrProgresso, dtRegistro, idUsuarioRegistro) VALUES
    (13, '5.1', 'Manual de atendimento das lojas', NULL, '2025-01-10 00:00:00.000', '2025-02-28 00:00:00.000',
        '2025-01-10 00:00:00.000', '2025-02-20 00:00:00.000', 1, 105, 10, NULL, 100, DATEADD('DAY', -50, GETDATE()), 1),
    (14, '5.2', 'Treinar os atendentes', NULL, '2025-03-01 00:00:00.000', '2025-03-31 00:00:00.000',
        '2025-03-01 00:00:00.000', '2025-03-28 00:00:00.000', 1, 105, 10, NULL, 100, DATEADD('DAY', -40, GETDATE()), 1),
    (15, '6.1', 'Levantar itens sem giro', NULL, '2025-02-01 00:00:00.000', '2025-02-28 00:00:00.000',
        '2025-02-03 00:00:00.000', NULL, 1, 106, 3, NULL, 20, DATEADD('DAY', -60, GETDATE()), 1);

INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel)
SELECT A.idAtividade, coalesce(P.idUsuarioGestor, P.idUsuarioRegistro), 1
FROM vltAtividade A JOIN vltPlanejamento P ON P.idPlanejamento = A.idPlanejamento
WHERE A.idAtividade IN (13, 14, 15)
-- (in the order the embedded engine reads them, so the rows get the same keys)
ORDER BY A.idPlanejamento, A.idObjetivo, A.idStatusAtividade, A.idAtividade;

INSERT INTO vltPlanejamentoUsuario (idPlanejamento, idUsuario)
SELECT 1, idPessoa FROM segUsuario WHERE nmLogin = 'juliana';

SELECT AjustaIdentidades();

-- Demo data of the program's releases and of the messages to its users.
-- The product row 'Velto' comes from 001_compartilhado.sql, as do the groups,
-- users and branches the messages are addressed to (all found by name).
--
-- Release 1.0.9.0 is newer than the build (1.0.8.3) and optional: the login
-- offers it. Its installer is served by the web server stand-in:
--     build/tools/webstandin/webstandin --port 8080 --root tools/webstandin/demo
-- dsHashSHA256 is the digest of
--     tools/webstandin/demo/ArquivosAnexados/Velto/Instalador/VeltoSetup_1.0.9.0.sh
-- (a script that only prints what it received). The message attachments are
-- under tools/webstandin/demo/ArquivosAnexados/MensagensUsuario/ and are found
-- when Config.ini has [Web] Host=127.0.0.1:8080.

INSERT INTO segVersaoSistema (idSistema, nnVersao1, nnVersao2, nnVersao3, nnVersao4, dsVersao, dtLancamento,
                              flAtiva, flVersaoMinima, dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino,
                              dsParametros, dsHashSHA256)
SELECT S.idSistema, V.n1, V.n2, V.n3, V.n4, V.notas, DATEADD('DAY', V.dias, GETDATE()), V.ativa, V.minima,
       V.origem1, V.origem2, V.destino, V.parametros, V.digesto
FROM segSistema S,
     (SELECT 1 AS n1, 0 AS n2, 5 AS n3, 0 AS n4, -420 AS dias, 1 AS ativa, 1 AS minima,
             '- Registro de protocolos e sprints.
- Exportação do planejamento para planilha.' AS notas,
             NULL AS origem1, NULL AS origem2, NULL AS destino, NULL AS parametros, NULL AS digesto
      UNION ALL
      SELECT 1, 0, 6, 0, -300, 0, 0,
             '- Versão retirada de circulação.',
             NULL, NULL, NULL, NULL, NULL
      UNION ALL
      SELECT 1, 0, 7, 2, -150, 1, 0,
             '- Análises SWOT e brainstorms com pontos por filial.
- Indicadores com comandos e arquivos anexados.',
             NULL, NULL, NULL, NULL, NULL
      UNION ALL
      SELECT 1, 0, 8, 3, -20, 1, 0,
             '- Mensagens aos usuários, com arquivos anexados para baixar.
- Janela de novidades exibida uma vez a cada nova versão.
- O instalador baixado só é executado quando confere com a assinatura (SHA-256) registrada.',
             NULL, NULL, NULL, NULL, NULL
      UNION ALL
      SELECT 1, 0, 9, 0, -1, 1, 0,
             '- Gráficos do planejamento com legenda por status.
- Lembretes de pendências mais claros.',
             'http://127.0.0.1:8080/ArquivosAnexados/Velto/Instalador/VeltoSetup_1.0.9.0.sh',
             'http://localhost:8080/ArquivosAnexados/Velto/Instalador/VeltoSetup_1.0.9.0.sh',
             'Zeduvuzovov\Velto\Instalador\VeltoSetup_1.0.9.0.sh',
             '/SILENT',
             '417478fa6e63f4ff369a6ffad4dfcc3e643ab75c05d91b84b0555b2d665c3417') V
WHERE S.nmSistema = 'Velto';

-- Messages ---------------------------------------------------------------------
INSERT INTO tbgMensagem (dsTitulo, dsMensagem, dtCadastro, nnTipoMensagem, dtInicioCirculacao, dtFimCirculacao, flAtiva)
VALUES
    ('Bem-vindo ao Velto',
     'Olá!

O Velto reúne o planejamento estratégico, as atividades, os indicadores e as sprints de protocolos do grupo.

O guia rápido em anexo mostra os primeiros passos. Dê um clique duplo no arquivo para baixá-lo.',
     SODATA(DATEADD('DAY', -10, GETDATE())), 3,
     SODATA(DATEADD('DAY', -10, GETDATE())), SODATA(DATEADD('DAY', 60, GETDATE())), 1),
    ('Manutenção programada do servidor',
     'O servidor de banco de dados passará por manutenção programada no próximo sábado, das 08:00 às 12:00.

Durante esse período o Velto ficará indisponível. Veja o comunicado em anexo.',
     DATEADD('DAY', -2, GETDATE()), 1,
     SODATA(DATEADD('DAY', -2, GETDATE())), SODATA(DATEADD('DAY', 5, GETDATE())), 1);

-- The welcome goes to both demo groups (an administrator in both sees it once);
-- the maintenance notice to the administrator directly and to the head office.
INSERT INTO tbgDestinatarioMensagem (idMensagem, idGrupo, idUsuario, idFilial)
SELECT M.idMensagem, G.idGrupo, NULL, NULL
FROM tbgMensagem M, SegGrupo G
WHERE M.dsTitulo = 'Bem-vindo ao Velto' AND G.nmGrupo IN ('Administradores', 'Usuários do Planejamento');

INSERT INTO tbgDestinatarioMensagem (idMensagem, idGrupo, idUsuario, idFilial)
SELECT M.idMensagem, NULL, U.idPessoa, NULL
FROM tbgMensagem M, segUsuario U
WHERE M.dsTitulo = 'Manutenção programada do servidor' AND U.nmLogin = 'admin';

INSERT INTO tbgDestinatarioMensagem (idMensagem, idGrupo, idUsuario, idFilial)
SELECT M.idMensagem, NULL, NULL, F.idFilial
FROM tbgMensagem M, tbgFilial F
WHERE M.dsTitulo = 'Manutenção programada do servidor' AND F.nmFilial = 'Matriz - Centro';

INSERT INTO tbgArquivoMensagem (idMensagem, nmArquivo)
SELECT idMensagem, '2025030108000001Guia rapido do Velto.txt' FROM tbgMensagem WHERE dsTitulo = 'Bem-vindo ao Velto';

INSERT INTO tbgArquivoMensagem (idMensagem, nmArquivo)
SELECT idMensagem, '2025030208000002Comunicado de manutencao.txt' FROM tbgMensagem
WHERE dsTitulo = 'Manutenção programada do servidor';

SELECT AjustaIdentidades();

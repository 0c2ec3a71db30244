-- Demo files attached to objectives, and who validated the validated demo
-- objectives. The files themselves are served by the
-- web server stand-in from tools/webstandin/demo/ArquivosAnexados/Velto/Objetivo
-- (with [Web] Host=127.0.0.1:8080 in Config.ini, see README):
--     build/tools/webstandin/webstandin --port 8080 --root tools/webstandin/demo
INSERT INTO vltArquivoObjetivo (idObjetivo, nmArquivo, dsTamanho) VALUES
    (101, '250115093000123-Estudo de mercado do interior.txt', '245 bytes'),
    (102, '250120101500456-Cronograma do fechamento.txt', '207 bytes');

-- The validated demo objectives get who validated them and when.
UPDATE vltObjetivo
SET idUsuarioValidado = (SELECT idPessoa FROM segUsuario WHERE nmLogin = 'admin'),
    dtValidado = DATEADD('DAY', -90, GETDATE()),
    dsObservacaoValidado = 'Objetivo alinhado ao planejamento estratégico.'
WHERE flValidado = 1 AND idUsuarioValidado IS NULL AND idObjetivo NOT IN (418, 419);

SELECT AjustaIdentidades();

-- Demo files attached to objectives. The files themselves are served by the
-- web server stand-in from tools/webstandin/demo/ArquivosAnexados/Velto/Objetivo
-- (with [Web] Host=127.0.0.1:8080 in Config.ini, see README):
--     build/tools/webstandin/webstandin --port 8080 --root tools/webstandin/demo
INSERT INTO vltArquivoObjetivo (idObjetivo, nmArquivo, dsTamanho) VALUES
    (101, '250115093000123-Estudo de mercado do interior.txt', '245 bytes'),
    (102, '250120101500456-Cronograma do fechamento.txt', '207 bytes');

// Checks confere.js itself on a small made-up tree: what it must refuse,
// with its place, and what it must let pass or leave aside.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const assert = require('assert');

const raiz = fs.mkdtempSync(path.join(os.tmpdir(), 'tsql-'));
const pasta = path.join(raiz, 'registrado');
fs.mkdirSync(path.join(raiz, 'src'), { recursive: true });
fs.mkdirSync(path.join(raiz, 'tests'), { recursive: true });
fs.mkdirSync(pasta);
fs.writeFileSync(path.join(raiz, 'src', 'consultas.cpp'), [
  'q.add(QStringLiteral("SELECT IFNULL(nmPessoa, \'\') AS nome FROM tbgPessoa WHERE idPessoa = :id"));',
  'q.add(QStringLiteral("SELECT TOP 10 P.nmPessoa AS [Nome] FROM tbgPessoa P WITH (NOLOCK) WHERE P.nmPessoa LIKE :texto"));',
  'q.add(QStringLiteral("SELECT nmPessoa FROM tbgPessoa ORDER BY nmPessoa") + d.limite(100));',
  'q.add(QStringLiteral("SELECT nmPessoa FROM tbgPessoa WHERE idPessoa = :id AND AND x"));',
  'q.add(QStringLiteral("SELECT \'a || b\' AS texto, F.x FROM dbFolha..folFerias F"));',
].join('\n'));
fs.writeFileSync(path.join(raiz, 'tests', 'tst_x.cpp'),
                 'amb.valor(QStringLiteral("SELECT group_concat(idPessoa) FROM tbgPessoa WHERE idPessoa > 1"));\n');
const fim = '\n-- velto:fim\n';
fs.writeFileSync(path.join(pasta, '1.sql'), [
  "SELECT IFNULL(nmPessoa, '') AS nome FROM tbgPessoa WHERE idPessoa = :id",
  'SELECT TOP 10 P.nmPessoa AS [Nome] FROM tbgPessoa P WITH (NOLOCK) WHERE P.nmPessoa LIKE :texto',
  'SELECT nmPessoa FROM tbgPessoa ORDER BY nmPessoa/*velto_limite*/ LIMIT 100/*velto_fim*/',
  'SELECT nmPessoa FROM tbgPessoa WHERE idPessoa = :id AND AND x',
  "SELECT 'a || b' AS texto, F.x FROM dbFolha..folFerias F",
  'SELECT group_concat(idPessoa) FROM tbgPessoa WHERE idPessoa > 1',
  'SET NOCOUNT ON; DECLARE @p1 INT = ?; EXEC SPDtbgPessoa @idPessoa = ?, @Retorno = @p1 OUTPUT; SELECT @p1 AS [Retorno];',
  'SET NOCOUNT ON; EXEC SPDtbgPessoa @idPessoa = ?; DROP TABLE x;',
].join(fim) + fim);

const r = spawnSync(process.execPath, [path.join(__dirname, 'confere.js'), pasta, raiz], { encoding: 'utf8' });
const saida = r.stdout + r.stderr;
assert.strictEqual(r.status, 1, saida);
assert.match(saida, /7 comando\(s\) do programa julgados \(2 chamadas de procedimento pela forma do lote\), 1 dos testes deixados de lado/, saida);
assert.match(saida, /src\/consultas\.cpp:1\n  SQL só do SQLite: IFNULL/, saida);
assert.match(saida, /src\/consultas\.cpp:4\n  não é T-SQL/, saida);
assert.match(saida, /chamada de procedimento fora da forma do lote EXEC\n  SET NOCOUNT ON; EXEC SPDtbgPessoa @idPessoa = \?; DROP TABLE x;/, saida);
assert.match(saida, /3 recusado\(s\)/, saida);
fs.rmSync(raiz, { recursive: true, force: true });
console.log('confere.js: ok');

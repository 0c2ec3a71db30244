// Judges the statements the program sent in the server's dialect while the
// test suite ran (recorded by the data layer with VELTO_REGISTRO_SQL) as
// T-SQL, and names each one that the group's SQL Server would refuse with
// its place in the code.
//
//   node confere.js <recorded folder> <source root>
//
// Each statement:
//  - the embedded engine's forms that the dialect class wrote (marked
//    /*velto_<kind>*/...<text>.../*velto_fim*/) get the server's form back;
//  - it is looked up in the sources: one written only by the tests (their
//    own SQLite fixtures) or the benchmarks is not judged;
//  - hand-written SQLite-only SQL is refused by rule (LIMIT, ||, IFNULL,
//    GROUP_CONCAT, strftime, ...): the parser alone would let some pass;
//  - a procedure call (the EXEC batch the data module builds) is checked
//    against that batch's grammar, which the parser does not know;
//  - everything else must parse as T-SQL (node-sql-parser, TransactSQL).
// Exit status 1 when a statement of the program fails.
'use strict';
const fs = require('fs');
const path = require('path');
const { Parser } = require('node-sql-parser');

const [pasta, raiz] = process.argv.slice(2);
if (!pasta || !raiz) {
  console.error('uso: node confere.js <pasta registrada> <raiz do código>');
  process.exit(2);
}

const SEPARADOR = '\n-- velto:fim\n';
const FORMA_SERVIDOR = {
  juncao: 'Inner Join', indice: '', limite: '', concat: ' + ', folha: 'dbFolha.dbo.',
  somadias: 'DATEADD(DAY, ', sodata: 'CONVERT(DATE, ', datatela: 'FORMAT(',
};
const SO_SQLITE = [
  [/\bLIMIT\s+\d/i, 'LIMIT n (no servidor: TOP n)'],
  [/\bINDEXED\s+BY\b/i, 'INDEXED BY'],
  [/\|\|/, '|| (no servidor: +)'],
  [/\bIFNULL\s*\(/i, 'IFNULL (no servidor: ISNULL)'],
  [/\bGROUP_CONCAT\s*\(/i, 'GROUP_CONCAT'],
  [/\blast_insert_rowid\s*\(/i, 'last_insert_rowid()'],
  [/\bSODATA\s*\(/i, 'SODATA() fora do dialeto'],
  [/\bINSERT\s+OR\s+/i, 'INSERT OR ...'],
  [/\bstrftime\s*\(/i, 'strftime'],
  [/\bjulianday\s*\(/i, 'julianday'],
  [/\bdatetime\s*\(/i, 'datetime()'],
  [/\bchanges\s*\(\s*\)/i, 'changes()'],
  [/\bsubstr\s*\(/i, 'substr (no servidor: SUBSTRING)'],
  [/\binstr\s*\(/i, 'instr (no servidor: CHARINDEX)'],
  [/\bRETURNING\b/i, 'RETURNING'],
  [/DATEADD\s*\(\s*'/i, "DATEADD('unidade', ...) (no servidor: DATEADD(DAY, ...))"],
  [/\bON\s+CONFLICT\b/i, 'ON CONFLICT'],
  [/\bGLOB\b/i, 'GLOB'],
  [/\btypeof\s*\(/i, 'typeof'],
  [/\bCOLLATE\s+NOCASE\b/i, 'COLLATE NOCASE'],
  [/\bPRAGMA\b/i, 'PRAGMA'],
  [/\bCROSS\s+JOIN\s+[\w.]+(\s+\w+)?\s+ON\b/i, 'CROSS JOIN ... ON'],
];
// The batch TDMPai::textoExecSqlServer builds.
const LOTE_EXEC = /^SET NOCOUNT ON; (DECLARE @p\d+ (INT|BIGINT|BIT|FLOAT|DATETIME|DATE|TIME|DECIMAL\(\d+, ?\d+\)|VARBINARY\(MAX\)|NVARCHAR\(MAX\)) = \?; )*EXEC [A-Za-z_][\w.]*(;\d+)? (@\w+ = (\?|@p\d+ OUTPUT)(, @\w+ = (\?|@p\d+ OUTPUT))*)?;( SELECT @p\d+ AS \[\w+\](, @p\d+ AS \[\w+\])*;)?$/;

function leRegistrados() {
  const textos = new Set();
  // No folder: no test program ran with the recording (ctest -R tsql alone).
  if (!fs.existsSync(pasta)) return textos;
  for (const f of fs.readdirSync(pasta)) {
    if (!f.endsWith('.sql')) continue;
    for (const s of fs.readFileSync(path.join(pasta, f), 'utf8').split(SEPARADOR))
      if (s.trim()) textos.add(s.replace(/\n-- velto:fim\n?$/, ''));
  }
  return textos;
}

// Every string literal of the sources, with its place.
function indiceDasFontes() {
  const literais = [];
  const visita = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) { if (e.name !== 'node_modules' && !e.name.startsWith('.')) visita(p); continue; }
      if (!/\.(cpp|h)$/.test(e.name)) continue;
      // A run of adjacent literals is one text in C++ ("a" "b"); its place
      // is the line where it starts.
      const fonte = fs.readFileSync(p, 'utf8');
      for (const m of fonte.matchAll(/"(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*/g)) {
        const partes = [...m[0].matchAll(/"((?:[^"\\\n]|\\.)*)"/g)].map((x) => x[1]);
        const t = partes.join('').replace(/\\n/g, '\n').replace(/\\"/g, '"').replace(/\\\\/g, '\\').trim();
        if (t.length < 12) continue;
        const linha = fonte.slice(0, m.index).split('\n').length;
        for (const pedaco of t.split('\n').map((x) => x.trim()).filter((x) => x.length >= 12))
          literais.push({ t: semNumeros(pedaco), lugar: `${path.relative(raiz, p)}:${linha}` });
      }
    }
  };
  for (const d of ['src', 'tests', 'bench']) if (fs.existsSync(path.join(raiz, d))) visita(path.join(raiz, d));
  return literais;
}

// Numbers and the arguments of QString::arg ("%1") are left out of the
// comparison: a text built with .arg() is still found.
const semNumeros = (t) => t.replace(/%\d+|\d+/g, '#');

function lugares(sql, literais) {
  const achados = [];
  sql = semNumeros(sql);
  // A literal is the line's source when it holds the line, or makes up at
  // least half of it (a line may join a literal and a dialect's form).
  for (const linha of sql.split('\n').map((l) => l.trim()).filter((l) => l.length >= 12))
    for (const lit of literais)
      if (lit.t.includes(linha) || (linha.includes(lit.t) && lit.t.length * 2 >= linha.length))
        achados.push(lit.lugar);
  return [...new Set(achados)];
}

function semLiterais(t) {
  return t.replace(/'(?:[^']|'')*'/g, "''").replace(/\/\*[\s\S]*?\*\//g, ' ').replace(/--[^\n]*/g, ' ');
}

function paraOParser(t) {
  return t
    .replace(/\b(\w+)\.\.(\w+)/g, '$1.dbo.$2')
    .replace(/('(?:[^']|'')*')|:(\w+)/g, (m, lit, n) => (lit ? lit : '@' + n))
    .replace(/\?/g, '@marcador');
}

const parser = new Parser();
const literais = indiceDasFontes();
let judged = 0, testes = 0, lotes = 0, semLugar = 0;
const falhas = [];
for (const original of leRegistrados()) {
  const sql = original.replace(/\/\*velto_(\w+)\*\/([\s\S]*?)\/\*velto_fim\*\//g,
                               (m, k) => (k in FORMA_SERVIDOR ? FORMA_SERVIDOR[k] : m));
  const onde = lugares(sql, literais);
  const doPrograma = onde.filter((l) => l.startsWith('src/'));
  if (onde.length && !doPrograma.length) { testes++; continue; }
  if (!onde.length) semLugar++;
  const lugar = doPrograma.length ? doPrograma.slice(0, 3).join(', ') : '(lugar não encontrado no código)';
  judged++;
  if (sql.startsWith('SET NOCOUNT ON;')) {
    lotes++;
    if (!LOTE_EXEC.test(sql)) falhas.push({ sql, lugar, motivo: 'chamada de procedimento fora da forma do lote EXEC' });
    continue;
  }
  const limpo = semLiterais(sql);
  const regra = SO_SQLITE.find(([r]) => r.test(limpo));
  if (regra) { falhas.push({ sql, lugar, motivo: 'SQL só do SQLite: ' + regra[1] }); continue; }
  try {
    parser.astify(paraOParser(sql), { database: 'TransactSQL' });
  } catch (e) {
    falhas.push({ sql, lugar, motivo: 'não é T-SQL: ' + String(e.message).split('\n')[0].slice(0, 200) });
  }
}
console.log(`${judged} comando(s) do programa julgados (${lotes} chamadas de procedimento pela forma do lote), `
  + `${testes} dos testes deixados de lado, ${semLugar} sem lugar no código; ${falhas.length} recusado(s).`);
for (const f of falhas)
  console.log(`\n${f.lugar}\n  ${f.motivo}\n  ${f.sql.replace(/\s*\n\s*/g, ' ').slice(0, 400)}`);
process.exit(falhas.length ? 1 : 0);

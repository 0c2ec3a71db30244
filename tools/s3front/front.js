'use strict';
// Test stand-in of an S3 store on 127.0.0.1: a front that checks the AWS
// Signature Version 4 of every request with AWS's own signer
// (@smithy/signature-v4) and passes the requests it accepts on to s3rver.
//
//   node front.js --dir <folder> [--region us-east-2] [--bucket <name>]...
//                 [--negar-buckets] [--exit-on-stdin-eof]
//   environment: S3FRONT_ACCESS_KEY, S3FRONT_SECRET (the one account it knows)
//
// Prints "PORT <front> S3RVER <port>" once both listen, then one line
// "REQ <json>" per request answered (method, path, status, code).
//
// Refusals, answered with S3's XML error document:
//   403 AccessDenied            no Authorization header, or an unsigned host,
//                               x-amz-date or x-amz-content-sha256
//   403 InvalidAccessKeyId      another access key id
//   403 SignatureDoesNotMatch   the signature recomputed here differs
//   403 RequestTimeTooSkewed    x-amz-date and the credential's date disagree
//   400 AuthorizationHeaderMalformed  wrong region or service in the scope
//   400 XAmzContentSHA256Mismatch     the body does not match its declared hash
//   403 AccessDenied            --negar-buckets: listing the buckets or
//                               creating one (a least-privilege account)
//
// --bucket creates a bucket before the front opens. A
// GET whose path holds "__lento__" is passed on only after 5 s (a transfer
// to interrupt).

const crypto = require('crypto');
const http = require('http');
const { SignatureV4 } = require('@smithy/signature-v4');
const S3rver = require('s3rver');

function argumento(nome, padrao) {
  const i = process.argv.indexOf(nome);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : padrao;
}
const opcao = nome => process.argv.includes(nome);

const pasta = argumento('--dir');
const regiao = argumento('--region', 'us-east-2');
const negarBuckets = opcao('--negar-buckets');
const buckets = process.argv.flatMap((a, i) => (a === '--bucket' && process.argv[i + 1] ? [{ name: process.argv[i + 1] }] : []));
const chave = process.env.S3FRONT_ACCESS_KEY || '';
const segredo = process.env.S3FRONT_SECRET || '';
if (!pasta || !chave || !segredo) {
  process.stderr.write('uso: S3FRONT_ACCESS_KEY=.. S3FRONT_SECRET=.. node front.js --dir <pasta>\n');
  process.exit(2);
}

// The hash the signer asks for, on node's own crypto.
class Sha256 {
  constructor(segredoHmac) {
    this.h = segredoHmac ? crypto.createHmac('sha256', segredoHmac) : crypto.createHash('sha256');
  }
  update(dados) {
    this.h.update(typeof dados === 'string' ? Buffer.from(dados, 'utf8') : Buffer.from(dados));
  }
  digest() {
    return Promise.resolve(new Uint8Array(this.h.digest()));
  }
}

const assinador = new SignatureV4({
  credentials: { accessKeyId: chave, secretAccessKey: segredo },
  region: regiao,
  service: 's3',
  sha256: Sha256,
  uriEscapePath: false, // S3: the path is signed as sent, encoded once
  applyChecksum: false, // sign exactly the headers the client signed
});

function escapaXml(t) {
  return String(t).replace(/[<>&'"]/g, c => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;', "'": '&apos;', '"': '&quot;' })[c]);
}

function registra(req, status, codigo) {
  const linha = { metodo: req.method, caminho: req.url, status };
  if (codigo) linha.codigo = codigo;
  process.stdout.write('REQ ' + JSON.stringify(linha) + '\n');
}

function recusa(req, res, status, codigo, mensagem) {
  const corpo = '<?xml version="1.0" encoding="UTF-8"?>\n<Error><Code>' + codigo + '</Code><Message>'
    + escapaXml(mensagem) + '</Message></Error>';
  res.writeHead(status, { 'Content-Type': 'application/xml', 'Content-Length': Buffer.byteLength(corpo) });
  res.end(corpo);
  registra(req, status, codigo);
}

// "AWS4-HMAC-SHA256 Credential=AKID/20240315/us-east-2/s3/aws4_request,
//  SignedHeaders=host;x-amz-date, Signature=<hex>"
function leAutorizacao(texto) {
  const m = /^AWS4-HMAC-SHA256\s+(.*)$/.exec(texto || '');
  if (!m) return null;
  const partes = {};
  for (const p of m[1].split(',')) {
    const i = p.indexOf('=');
    if (i > 0) partes[p.slice(0, i).trim()] = p.slice(i + 1).trim();
  }
  if (!partes.Credential || !partes.SignedHeaders || !partes.Signature) return null;
  const escopo = partes.Credential.split('/');
  if (escopo.length !== 5) return null;
  return {
    chave: escopo[0], data: escopo[1], regiao: escopo[2], servico: escopo[3], fim: escopo[4],
    cabecalhos: partes.SignedHeaders.split(';'), assinatura: partes.Signature,
  };
}

// "20240315T143005Z" -> Date
function leDataAmz(texto) {
  const m = /^(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z$/.exec(texto || '');
  return m ? new Date(Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6])) : null;
}

async function confere(req, corpo) {
  const aut = leAutorizacao(req.headers.authorization);
  if (!req.headers.authorization) return [403, 'AccessDenied', 'Anonymous access is refused.'];
  if (!aut) return [400, 'AuthorizationHeaderMalformed', 'The authorization header is malformed.'];
  if (aut.chave !== chave) return [403, 'InvalidAccessKeyId', 'The access key id does not exist.'];
  if (aut.regiao !== regiao || aut.servico !== 's3' || aut.fim !== 'aws4_request')
    return [400, 'AuthorizationHeaderMalformed', 'The credential scope is wrong: ' + req.headers.authorization];
  for (const h of ['host', 'x-amz-date', 'x-amz-content-sha256'])
    if (!aut.cabecalhos.includes(h)) return [403, 'AccessDenied', h + ' must be signed.'];
  const data = leDataAmz(req.headers['x-amz-date']);
  if (!data || req.headers['x-amz-date'].slice(0, 8) !== aut.data)
    return [403, 'RequestTimeTooSkewed', 'x-amz-date does not match the credential date.'];
  const declarado = req.headers['x-amz-content-sha256'];
  if (/^[0-9a-f]{64}$/.test(declarado)) {
    const real = crypto.createHash('sha256').update(corpo).digest('hex');
    if (real !== declarado)
      return [400, 'XAmzContentSHA256Mismatch', 'The provided x-amz-content-sha256 does not match the body.'];
  } else if (declarado !== 'UNSIGNED-PAYLOAD') {
    return [400, 'InvalidArgument', 'x-amz-content-sha256 must be a SHA-256 or UNSIGNED-PAYLOAD.'];
  }

  const url = new URL(req.url, 'http://' + req.headers.host);
  const query = {};
  for (const [k, v] of url.searchParams) query[k] = v;
  const headers = {};
  for (const h of aut.cabecalhos) {
    if (req.headers[h] === undefined) return [403, 'SignatureDoesNotMatch', 'Signed header ' + h + ' is missing.'];
    headers[h] = req.headers[h];
  }
  const caminho = req.url.split('?')[0];
  const assinado = await assinador.sign(
    { method: req.method, protocol: 'http:', hostname: url.hostname, port: url.port ? +url.port : undefined,
      path: caminho, query, headers, body: corpo },
    { signingDate: data, signingRegion: regiao, signingService: 's3' });
  const esperado = leAutorizacao(assinado.headers.authorization);
  if (!esperado || esperado.assinatura !== aut.assinatura
      || esperado.cabecalhos.join(';') !== aut.cabecalhos.join(';'))
    return [403, 'SignatureDoesNotMatch',
      'The request signature we calculated does not match the signature you provided.'];
  return null;
}

async function inicia() {
  const s3 = new S3rver({ address: '127.0.0.1', port: 0, silent: true, directory: pasta, vhostBuckets: false,
                         configureBuckets: buckets });
  const endS3 = await s3.run();

  const front = http.createServer((req, res) => {
    const pedacos = [];
    req.on('data', p => pedacos.push(p));
    req.on('end', async () => {
      const corpo = Buffer.concat(pedacos);
      let falha;
      try {
        falha = await confere(req, corpo);
      } catch (e) {
        falha = [500, 'InternalError', String(e && e.stack || e)];
      }
      if (falha) return recusa(req, res, ...falha);
      const semChave = req.url.split('?')[0].replace(/^\/+|\/+$/g, '');
      if (negarBuckets && ((req.method === 'GET' && semChave === '')
                           || (req.method === 'PUT' && semChave !== '' && !semChave.includes('/'))))
        return recusa(req, res, 403, 'AccessDenied', 'Access Denied');

      // s3rver checks signatures of its own account only: it gets the request unsigned.
      const headers = {};
      for (const [k, v] of Object.entries(req.headers))
        if (k !== 'authorization' && k !== 'expect') headers[k] = v;
      headers.host = '127.0.0.1:' + endS3.port;
      headers['content-length'] = String(corpo.length);
      delete headers['transfer-encoding'];
      const repasse = http.request(
        { host: '127.0.0.1', port: endS3.port, method: req.method, path: req.url, headers },
        resp => {
          res.writeHead(resp.statusCode, resp.headers);
          resp.pipe(res);
          resp.on('end', () => registra(req, resp.statusCode));
        });
      repasse.on('error', e => recusa(req, res, 502, 'BadGateway', String(e)));
      if (req.method === 'GET' && req.url.includes('__lento__')) setTimeout(() => repasse.end(corpo), 5000);
      else repasse.end(corpo);
    });
  });
  await new Promise((ok, erro) => front.listen(0, '127.0.0.1', e => (e ? erro(e) : ok())));
  process.stdout.write('PORT ' + front.address().port + ' S3RVER ' + endS3.port + '\n');
}

if (opcao('--exit-on-stdin-eof')) {
  process.stdin.on('end', () => process.exit(0));
  process.stdin.on('error', () => process.exit(0));
  process.stdin.resume();
}
inicia().catch(e => {
  process.stderr.write(String(e && e.stack || e) + '\n');
  process.exit(1);
});

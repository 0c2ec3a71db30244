/*
 * Talks to an S3-compatible object store through libcurl, signing with AWS Signature V4. TConfigS3
 * reads the store's settings from the installation file, fills gaps from another config, and
 * derives the endpoint, region and addressing style. TClienteS3 turns each operation into a
 * Pedido; executa copies it into an Estado, which a worker thread runs on a libcurl multi handle
 * while a local event loop keeps the caller's thread responsive. The results come back in the
 * Estado and become either an ErroS3 or a Resposta. A client runs one request at a time, and after
 * cancela it refuses every later request.
 */
#include "sprints/armazenamentos3.h"

#include "data/geral.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>
#include <curl/curl.h>
#include <mutex>

// ---------------------------------------------------------------- settings

TConfigS3 TConfigS3::DaInstalacao()
{
    const TArquivoIni ini = Sessao().Instalacao();
    const QString s = QString::fromLatin1(Secao);
    TConfigS3 c;
    c.bucket = ini.valor(s, QStringLiteral("Bucket")).trimmed();
    c.regiao = ini.valor(s, QStringLiteral("Regiao")).trimmed();
    c.endpoint = ini.valor(s, QStringLiteral("Endpoint")).trimmed();
    c.chaveAcesso = ini.valor(s, QStringLiteral("ChaveDeAcesso")).trimmed();
    c.chaveSecreta = ini.valor(s, QStringLiteral("ChaveSecreta")).trimmed();
    const QString estilo = ini.valor(s, QStringLiteral("EstiloCaminho")).trimmed();
    // Only "1" forces path-style and only "0" forces host-style; any other text leaves
    // estiloCaminho as initialised, and a negative value lets caminhoNoEstilo decide.
    if (estilo == u"1")
        c.estiloCaminho = 1;
    else if (estilo == u"0")
        c.estiloCaminho = 0;
    auto segundos = [&](const char *chave, int &destino) {
        bool ok = false;
        const int n = ini.valor(s, QString::fromLatin1(chave)).trimmed().toInt(&ok);
        // Only a positive whole number replaces the default: "0", "-5" or "abc" keep it.
        if (ok && n > 0)
            destino = n;
    };
    segundos("TempoConexao", c.tempoConexao);
    segundos("TempoSemResposta", c.tempoSemResposta);
    return c;
}

TConfigS3 TConfigS3::completadaCom(const TConfigS3 &padrao) const
{
    TConfigS3 c = *this;
    auto completa = [](QString &v, const QString &p) {
        // A blank field, including one of only spaces, takes the other config's value; a filled
        // one is kept.
        if (v.trimmed().isEmpty())
            v = p;
    };
    completa(c.bucket, padrao.bucket);
    completa(c.regiao, padrao.regiao);
    completa(c.endpoint, padrao.endpoint);
    // The account goes as a pair: a key id never meets another account's secret.
    if (c.chaveAcesso.trimmed().isEmpty() && c.chaveSecreta.isEmpty()) {
        c.chaveAcesso = padrao.chaveAcesso;
        c.chaveSecreta = padrao.chaveSecreta;
    }
    // A negative style counts as unset and takes the other config's style.
    if (c.estiloCaminho < 0)
        c.estiloCaminho = padrao.estiloCaminho;
    return c;
}

QString TConfigS3::regiaoEfetiva() const
{
    return regiao.trimmed().isEmpty() ? QString::fromLatin1(RegiaoPadrao) : regiao.trimmed();
}

QString TConfigS3::endpointEfetivo() const
{
    QString e = endpoint.trimmed();
    if (e.isEmpty())
        e = QStringLiteral("https://s3.%1.amazonaws.com").arg(regiaoEfetiva());
    if (!e.contains(QStringLiteral("://")))
        e.prepend(QStringLiteral("https://"));
    while (e.endsWith(u'/'))
        e.chop(1);
    return e;
}

bool TConfigS3::caminhoNoEstilo(const QString &nomeBucket) const
{
    if (estiloCaminho >= 0)
        return estiloCaminho == 1;
    const QUrl u(endpointEfetivo());
    const bool hostDoFornecedor = u.host().endsWith(QStringLiteral(".amazonaws.com"), Qt::CaseInsensitive);
    static const QRegularExpression nomeDeHost(QStringLiteral("^[a-z0-9][a-z0-9-]*[a-z0-9]$"));
    // Automatic choice: host-style only for an amazonaws.com endpoint with a bucket of two or more
    // lower-case letters, digits and inner hyphens. So "anexos" goes host-style there, while
    // "Anexos", "a.b", or any bucket on another endpoint goes in the path.
    return !(hostDoFornecedor && nomeDeHost.match(nomeBucket).hasMatch());
}

QString TConfigS3::falta() const
{
    QStringList f;
    if (chaveAcesso.trimmed().isEmpty())
        f << QStringLiteral("ChaveDeAcesso");
    if (chaveSecreta.isEmpty())
        f << QStringLiteral("ChaveSecreta");
    const QUrl u(endpointEfetivo());
    if (!u.isValid() || u.host().isEmpty() || (u.scheme() != u"http" && u.scheme() != u"https"))
        f << QStringLiteral("Endpoint");
    // An empty result means the account and endpoint are usable; otherwise it lists the setting
    // names for the error message. The bucket is not checked here.
    return f.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- transfer

namespace {

void iniciaCurl()
{
    static std::once_flag uma;
    // curl_global_init must run once before any handle is made, so call_once guards it across
    // every client.
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray hashHex(const QByteArray &dados)
{
    return QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex();
}

// S3's error document: <Error><Code>..</Code><Message>..</Message></Error>.
void leErroXml(const QByteArray &corpo, QString &codigo, QString &mensagem)
{
    QXmlStreamReader x(corpo);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Only the first Code and the first Message elements are kept.
        if (x.name() == u"Code" && codigo.isEmpty())
            codigo = x.readElementText().trimmed();
        else if (x.name() == u"Message" && mensagem.isEmpty())
            mensagem = x.readElementText().trimmed();
    }
}

QString segundos(int n)
{
    return n == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(n);
}

} // namespace

// What the worker thread owns while a request runs: it never touches the
// client object, so a client going away does not pull anything from under it.
struct TClienteS3::Estado {
    QByteArray url, metodo, regiaoSigv4, usuario, senha, corpo;
    QList<QByteArray> cabecalhos;
    QString arquivoDestino;
    bool semCorpo = false;
    long tempoConexao = TConfigS3::TempoPadrao, tempoSemResposta = TConfigS3::TempoPadrao;
    // Shared with the client, which sets it; the worker only reads it.
    std::shared_ptr<std::atomic<bool>> cancelar;
    // The multi handle while the request runs: acorda() breaks its wait.
    std::mutex trava;
    CURLM *multi = nullptr;

    // results
    CURLcode codigo = CURLE_OK;
    bool conectou = false;
    QByteArray erroCurl;
    long status = 0;
    QByteArray resposta; // the body of an answer not written to a file (kept up to 64 KiB)
    QString erroArquivo;
    std::unique_ptr<QSaveFile> arquivo;
    CURL *curl = nullptr;

    static size_t recebe(char *dados, size_t tamanho, size_t n, void *p)
    {
        auto *e = static_cast<Estado *>(p);
        const size_t total = tamanho * n;
        long status = 0;
        curl_easy_getinfo(e->curl, CURLINFO_RESPONSE_CODE, &status);
        // The body of a non-2xx answer, or of any answer when no file is wanted, is kept in memory
        // for the error message; appending stops once 64 KiB are held.
        if (e->arquivoDestino.isEmpty() || status < 200 || status >= 300) {
            if (e->resposta.size() < 65536)
                e->resposta.append(dados, qsizetype(qMin<size_t>(total, 65536)));
            return total;
        }
        // The file is opened at the first chunk of a 2xx body. Returning less than total makes
        // libcurl end the transfer with a write error, and erroArquivo says why.
        if (!e->abreArquivo())
            return 0;
        if (e->arquivo->write(dados, qint64(total)) != qint64(total)) {
            e->erroArquivo = e->arquivo->errorString();
            return 0;
        }
        return total;
    }

    static int progride(void *p, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK.
        return static_cast<Estado *>(p)->cancelar->load() ? 1 : 0;
    }

    // From any thread: the worker looks at the cancel flag now.
    void acorda()
    {
        // The lock pairs with the one in realiza, so multi is never woken after it has been
        // cleaned up.
        const std::lock_guard<std::mutex> g(trava);
        if (multi)
            curl_multi_wakeup(multi);
    }

    // The transfer on a multi handle, so that a cancel wakes its wait at once
    // (curl_easy_perform would notice only at its next progress call).
    CURLcode realiza()
    {
        CURLM *m = curl_multi_init();
        if (!m)
            return CURLE_FAILED_INIT;
        {
            const std::lock_guard<std::mutex> g(trava);
            multi = m;
        }
        CURLcode r = CURLE_OK;
        curl_multi_add_handle(m, curl);
        for (;;) {
            int ativos = 0;
            CURLMcode mc = curl_multi_perform(m, &ativos);
            // With no active transfer left, the finished handle's result is the request's result.
            if (mc == CURLM_OK && ativos == 0) {
                int n = 0;
                while (CURLMsg *msg = curl_multi_info_read(m, &n))
                    if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
                        r = msg->data.result;
                break;
            }
            // The cancel flag is checked on every pass, after each wait or wakeup.
            if (mc == CURLM_OK && cancelar->load()) {
                r = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            // libcurl's own timers (connect, low speed) shorten the wait.
            if (mc == CURLM_OK)
                mc = curl_multi_poll(m, nullptr, 0, 1000, nullptr);
            if (mc != CURLM_OK) {
                // A failing multi call is reported with the multi error text, which executa keeps
                // in preference to the error buffer.
                r = CURLE_FAILED_INIT;
                erroCurl = QByteArray(curl_multi_strerror(mc));
                break;
            }
        }
        // multi is cleared under the lock before curl_multi_cleanup, so acorda can no longer reach
        // the handle.
        curl_multi_remove_handle(m, curl);
        {
            const std::lock_guard<std::mutex> g(trava);
            multi = nullptr;
        }
        curl_multi_cleanup(m);
        return r;
    }

    bool abreArquivo()
    {
        if (arquivo)
            return true;
        // QSaveFile writes to a temporary file; the target is replaced only at commit.
        arquivo = std::make_unique<QSaveFile>(arquivoDestino);
        if (!arquivo->open(QIODevice::WriteOnly)) {
            erroArquivo = arquivo->errorString();
            arquivo.reset();
            return false;
        }
        return true;
    }

    void executa()
    {
        curl = curl_easy_init();
        if (!curl) {
            codigo = CURLE_FAILED_INIT;
            return;
        }
        // The buffer lives in this stack frame for the whole transfer, which ends before executa
        // returns.
        char textoErro[CURL_ERROR_SIZE] = {};
        curl_slist *lista = nullptr;
        for (const QByteArray &c : cabecalhos)
            lista = curl_slist_append(lista, c.constData());
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        // The path is sent as built, without libcurl resolving dot segments, so the encoded key
        // reaches the store unchanged.
        curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
        // No signals are used for name-resolution timeouts, which a worker thread needs.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Redirects are not followed; a 3xx answer then fails the status check in
        // TClienteS3::executa unless it is listed as accepted.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, textoErro);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, tempoConexao);
        // Below 1 byte per second for tempoSemResposta seconds, libcurl gives
        // CURLE_OPERATION_TIMEDOUT, as it does for a connect that takes longer than tempoConexao.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, tempoSemResposta);
        // libcurl signs each request from the access key, the secret and the
        // provider:region:service string in regiaoSigv4.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_AWS_SIGV4);
        curl_easy_setopt(curl, CURLOPT_AWS_SIGV4, regiaoSigv4.constData());
        curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, senha.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Estado::recebe);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        // Progress calls must be on for progride to see the cancel flag.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Estado::progride);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        if (metodo == "PUT") {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
            // The explicit size lets binary bodies, zero bytes included, go whole; corpo belongs
            // to this Estado for the whole transfer.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, corpo.constData());
        } else if (metodo == "HEAD") {
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            // Other verbs, DELETE here, go as a custom request on a GET setup, with no body.
            if (metodo != "GET")
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, metodo.constData());
        }
        codigo = realiza();
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t conexao = 0;
        // A connect time above zero means a connection was made, which lets the caller tell a
        // silent server from one that never accepted.
        conectou = curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &conexao) == CURLE_OK && conexao > 0;
        // Error text priority: the multi loop's text first, then libcurl's buffer, then the
        // generic text for the code.
        if (erroCurl.isEmpty())
            erroCurl = QByteArray(textoErro);
        if (erroCurl.isEmpty() && codigo != CURLE_OK)
            erroCurl = QByteArray(curl_easy_strerror(codigo));
        // The file is put in place only when the whole object arrived.
        if (!arquivoDestino.isEmpty() && codigo == CURLE_OK && status >= 200 && status < 300) {
            // An empty 2xx body wrote no chunk, so the file is opened here and committed empty.
            if (!abreArquivo() || !arquivo->commit()) {
                if (erroArquivo.isEmpty() && arquivo)
                    erroArquivo = arquivo->errorString();
            }
        } else if (arquivo) {
            // cancelWriting drops the temporary file and leaves any existing file at the target as
            // it was.
            arquivo->cancelWriting();
        }
        arquivo.reset();
        curl_slist_free_all(lista);
        curl_easy_cleanup(curl);
        curl = nullptr;
    }
};

TClienteS3::TClienteS3(TConfigS3 config, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_cancelar(std::make_shared<std::atomic<bool>>(false))
{
    iniciaCurl();
}

TClienteS3::~TClienteS3()
{
    // A request still running when the client goes away is told to stop.
    cancela();
}

void TClienteS3::cancela()
{
    m_cancelar->store(true);
    // m_estado is set only while executa runs a request.
    if (m_estado)
        m_estado->acorda();
}

QString TClienteS3::caminhoCodificado(const QString &chave)
{
    QStringList partes = chave.split(u'/');
    for (QString &p : partes)
        p = QString::fromLatin1(QUrl::toPercentEncoding(p));
    return u'/' + partes.join(u'/');
}

QString TClienteS3::url(const QString &bucket, const QString &chave) const
{
    const QString base = m_config.endpointEfetivo();
    // No bucket means the service root, which the bucket list uses.
    if (bucket.isEmpty())
        return base + u'/';
    const QString objeto = chave.isEmpty() ? QString() : caminhoCodificado(chave);
    if (m_config.caminhoNoEstilo(bucket))
        return base + caminhoCodificado(bucket) + objeto;
    QUrl u(base);
    u.setHost(bucket + u'.' + u.host());
    return u.toString(QUrl::FullyEncoded) + (objeto.isEmpty() ? QStringLiteral("/") : objeto);
}

TClienteS3::Resposta TClienteS3::executa(const Pedido &p, const QString &operacao, const QList<long> &aceitos)
{
    QString faltando = m_config.falta();
    if (p.bucket.trimmed().isEmpty() && !p.chave.isEmpty())
        faltando = faltando.isEmpty() ? QStringLiteral("Bucket") : QStringLiteral("Bucket, ") + faltando;
    if (!faltando.isEmpty())
        throw ErroS3(QStringLiteral("O armazenamento de arquivos não está configurado nesta instalação "
                                    "(Instalacao.ini, seção [%1]: %2).")
                         .arg(QString::fromLatin1(TConfigS3::Secao), faltando));
    // The event loop below can deliver another click while a request runs; this flag refuses a
    // second request instead of nesting it.
    if (m_ocupado)
        throw ErroS3(QStringLiteral("Já há uma transferência de arquivos em andamento."));
    // Interrupted once, a client stays so: the action that uses it ends.
    if (m_cancelar->load())
        throw ErroS3(QStringLiteral("A transferência foi interrompida (%1).").arg(operacao), 0, {}, true);

    // The Estado is shared with the thread's lambda, so it outlives the thread even after m_estado
    // is reset.
    auto e = std::make_shared<Estado>();
    e->url = url(p.bucket, p.chave).toUtf8();
    e->metodo = p.metodo;
    // The SigV4 string for libcurl: provider aws, amz, the effective region, and service s3.
    e->regiaoSigv4 = "aws:amz:" + m_config.regiaoEfetiva().toUtf8() + ":s3";
    e->usuario = m_config.chaveAcesso.trimmed().toUtf8();
    e->senha = m_config.chaveSecreta.toUtf8();
    e->corpo = p.corpo;
    e->cabecalhos = p.cabecalhos;
    // No header is switched off with an empty "Name:": libcurl 7.88 would sign
    // it although it does not send it.
    e->cabecalhos << "x-amz-content-sha256: " + hashHex(p.corpo);
    e->arquivoDestino = p.arquivoDestino;
    e->semCorpo = p.semCorpo;
    // Times below 1 are raised to 1 second.
    e->tempoConexao = qMax(1, m_config.tempoConexao);
    e->tempoSemResposta = qMax(1, m_config.tempoSemResposta);
    e->cancelar = m_cancelar;

    m_ocupado = true;
    m_estado = e;
    QEventLoop laco;
    // The thread runs the request while laco keeps the caller's events moving; finished quits the
    // loop.
    QThread *t = QThread::create([e] { e->executa(); });
    connect(t, &QThread::finished, &laco, &QEventLoop::quit);
    t->start();
    // A thread that has already finished skips the loop; wait then joins it before it is deleted.
    if (!t->isFinished())
        laco.exec();
    t->wait();
    delete t;
    m_estado.reset();
    m_ocupado = false;
    // The secret is not kept beyond the request.
    e->senha.fill('\0');

    const QUrl endereco(m_config.endpointEfetivo());
    const QString host = endereco.host();
    // Failures are checked in this order: cancel, timeout, local file, other transport errors,
    // then the HTTP status.
    if (e->codigo == CURLE_ABORTED_BY_CALLBACK && e->cancelar->load())
        throw ErroS3(QStringLiteral("A transferência foi interrompida (%1).").arg(operacao), 0, {}, true);
    if (e->codigo == CURLE_OPERATION_TIMEDOUT) {
        // When no connection was made, the text names the host (with its port when the endpoint
        // gives one) and tempoConexao; when it was made, tempoSemResposta.
        const QString servidor = endereco.port() > 0 ? host + u':' + QString::number(endereco.port()) : host;
        throw ErroS3::SemResposta(
            (e->conectou ? QStringLiteral("O servidor de arquivos %1 não respondeu em %2 (%3). ")
                         : QStringLiteral("O servidor de arquivos %1 não aceitou a conexão em %2 (%3). "))
                .arg(servidor, segundos(int(e->conectou ? e->tempoSemResposta : e->tempoConexao)), operacao)
            + QStringLiteral("Verifique a rede ou tente novamente mais tarde."));
    }
    if (!e->erroArquivo.isEmpty())
        throw ErroS3(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                         .arg(QDir::toNativeSeparators(p.arquivoDestino), e->erroArquivo));
    if (e->codigo != CURLE_OK)
        throw ErroS3(QStringLiteral("Não foi possível %1 no armazenamento de arquivos (%2): %3")
                         .arg(operacao, host, QString::fromUtf8(e->erroCurl).trimmed()));
    // With no accepted list, any 2xx passes; existeObjeto passes {200, 404}, so a missing object
    // is a normal answer.
    const bool aceito = aceitos.isEmpty() ? (e->status >= 200 && e->status < 300) : aceitos.contains(e->status);
    if (!aceito) {
        QString codigo, mensagem;
        leErroXml(e->resposta, codigo, mensagem);
        // When the answer carried no readable code, as a HEAD never does, a 404 is named
        // NoSuchKey.
        if (codigo.isEmpty() && e->status == 404)
            codigo = QStringLiteral("NoSuchKey");
        QString texto = QStringLiteral("O armazenamento de arquivos recusou %1 (HTTP %2%3)")
                            .arg(operacao)
                            .arg(e->status)
                            .arg(codigo.isEmpty() ? QString() : QStringLiteral(", ") + codigo);
        texto += mensagem.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + mensagem;
        // The HTTP status is passed into the error; enviaArquivo treats a status of 0 as no answer
        // from the store.
        throw ErroS3(texto, int(e->status), codigo);
    }
    return {e->status, e->resposta};
}

QStringList TClienteS3::listaBuckets()
{
    // A GET on the service root; every Name element in the answer is taken as a bucket name.
    const Resposta r = executa({"GET", {}, {}, {}, {}, {}, false}, QStringLiteral("a lista de buckets"));
    QStringList nomes;
    QXmlStreamReader x(r.corpo);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Name")
            nomes << x.readElementText().trimmed();
    return nomes;
}

void TClienteS3::criaBucket(const QString &bucket)
{
    Pedido p{"PUT", bucket, {}, {}, {QByteArrayLiteral("x-amz-acl: private"), QByteArrayLiteral("Content-Type: application/xml")}, {}, false};
    const QString regiao = m_config.regiaoEfetiva();
    // The store takes no LocationConstraint for us-east-1; every other region sends its name in
    // the body.
    if (regiao != u"us-east-1")
        p.corpo = "<CreateBucketConfiguration xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\">"
                  "<LocationConstraint>"
            + regiao.toUtf8() + "</LocationConstraint></CreateBucketConfiguration>";
    executa(p, QStringLiteral("a criação do bucket"));
}

void TClienteS3::poeObjeto(const QString &bucket, const QString &chave, const QByteArray &dados)
{
    executa({"PUT", bucket, chave, dados, {QByteArrayLiteral("Content-Type: application/octet-stream")}, {}, false},
            QStringLiteral("o envio do arquivo"));
}

void TClienteS3::baixaObjeto(const QString &bucket, const QString &chave, const QString &arquivoLocal)
{
    executa({"GET", bucket, chave, {}, {}, arquivoLocal, false}, QStringLiteral("o download do arquivo"));
}

bool TClienteS3::existeObjeto(const QString &bucket, const QString &chave)
{
    // A HEAD with semCorpo set: 200 means present, 404 absent, and any other status raises ErroS3.
    return executa({"HEAD", bucket, chave, {}, {}, {}, true}, QStringLiteral("a consulta do arquivo"), {200, 404})
               .status
        == 200;
}

void TClienteS3::excluiObjeto(const QString &bucket, const QString &chave)
{
    executa({"DELETE", bucket, chave, {}, {}, {}, false}, QStringLiteral("a exclusão do arquivo"));
}

void TClienteS3::enviaArquivo(const QString &bucket, const QString &arquivoLocal, const QString &chave)
{
    QFile f(arquivoLocal);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroS3(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                         .arg(QDir::toNativeSeparators(arquivoLocal), f.errorString()));
    // The whole file is read into memory and sent as one PUT body.
    const QByteArray dados = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErroS3(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                         .arg(QDir::toNativeSeparators(arquivoLocal), f.errorString()));
    f.close();

    // Listing and creating buckets are the account's privileges, which a
    // least-privilege account lacks: the PUT says whether the upload can go.
    // Only the store's refusals (an HTTP status) are passed over: a server
    // that did not answer would make each later request wait as long again.
    bool existe = false;
    try {
        existe = listaBuckets().contains(bucket);
    } catch (const ErroS3 &e) {
        if (e.status() == 0)
            throw;
    }
    if (!existe) {
        try {
            criaBucket(bucket);
        } catch (const ErroS3 &e) {
            if (e.status() == 0)
                throw;
        }
    }
    poeObjeto(bucket, chave, dados);
}

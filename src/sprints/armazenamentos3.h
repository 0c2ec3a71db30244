#pragma once
#include "data/erros.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

// Where the protocol attachments are kept: one bucket of an S3-compatible
// object store. The values are the installation's (Instalacao.ini, section
// [ArmazenamentoS3]) and are never written into the source, a log or a
// message:
//
//   Bucket=<the attachments bucket>
//   Regiao=us-east-2                       (default)
//   Endpoint=https://s3.us-east-2.amazonaws.com   (default: the region's)
//   ChaveDeAcesso=<access key id>
//   ChaveSecreta=<secret access key>
//   EstiloCaminho=1|0                      (optional; see caminhoNoEstilo())
//   TempoConexao=15                        (optional, seconds)
//   TempoSemResposta=15                    (optional, seconds)
//
// An endpoint without a scheme is taken as https.
struct TConfigS3 {
    QString bucket;
    QString regiao;
    QString endpoint;
    QString chaveAcesso;
    QString chaveSecreta;
    // 1: http://host/bucket/key (path style); 0: http://bucket.host/key;
    // -1: path style except for the vendor's hosts with a bucket name that
    // can be a host name.
    int estiloCaminho = -1;
    // Seconds each request may take to connect (TLS included), and to go on
    // without a byte moving either way, before it fails as unanswered.
    int tempoConexao = TempoPadrao;
    int tempoSemResposta = TempoPadrao;

    static constexpr const char *Secao = "ArmazenamentoS3";
    static constexpr const char *RegiaoPadrao = "us-east-2";
    static constexpr int TempoPadrao = 15;

    // The installation's settings (Sessao().Instalacao()), defaults filled in.
    static TConfigS3 DaInstalacao();
    // This one with every empty value taken from `padrao`.
    TConfigS3 completadaCom(const TConfigS3 &padrao) const;
    // Region and endpoint with their defaults.
    QString regiaoEfetiva() const;
    QString endpointEfetivo() const; // scheme://host[:port], no trailing slash
    bool caminhoNoEstilo(const QString &nomeBucket) const;
    // What is missing to reach the store, the account and the endpoint ("" when
    // nothing is; the bucket is each call's argument).
    QString falta() const;
};

// A refusal of the store (status() is the HTTP status, codigo() S3's error
// code such as "SignatureDoesNotMatch") or a failed transfer (status() 0):
// cancelada() when TClienteS3::cancela() stopped it, semResposta() when the
// server let a time-out pass (TConfigS3::tempoConexao / tempoSemResposta).
class ErroS3 : public ErroVelto {
public:
    ErroS3(const QString &mensagem, int status = 0, const QString &codigo = {}, bool cancelada = false)
        : ErroVelto(mensagem), m_status(status), m_codigo(codigo), m_cancelada(cancelada)
    {
    }
    static ErroS3 SemResposta(const QString &mensagem)
    {
        ErroS3 e(mensagem);
        e.m_semResposta = true;
        return e;
    }
    int status() const { return m_status; }
    const QString &codigo() const { return m_codigo; }
    bool cancelada() const { return m_cancelada; }
    bool semResposta() const { return m_semResposta; }

private:
    int m_status;
    QString m_codigo;
    bool m_cancelada;
    bool m_semResposta = false;
};

// A client of the S3 protocol on libcurl, every request signed by libcurl's
// AWS Signature Version 4 (CURLOPT_AWS_SIGV4) with the payload's SHA-256 in
// x-amz-content-sha256. Calls are synchronous for the caller: the transfer
// runs on a worker thread while the caller's thread runs a local event loop,
// so the windows keep painting (callers guard against re-entry with their
// own busy flags). cancela() stops the running transfer at once. Each
// request is bounded by the settings' time-outs (connecting; no byte moving).
// Failures raise ErroS3 with a plain message that never holds the account.
class TClienteS3 : public QObject {
    Q_OBJECT
public:
    explicit TClienteS3(TConfigS3 config, QObject *parent = nullptr);
    ~TClienteS3() override;
    const TConfigS3 &config() const { return m_config; }

    QStringList listaBuckets();
    // Creates the bucket with private access (in the configured region).
    void criaBucket(const QString &bucket);
    void poeObjeto(const QString &bucket, const QString &chave, const QByteArray &dados);
    // Writes the object into `arquivoLocal` through a temporary file beside
    // it, renamed over it only when the whole object arrived; on any failure
    // nothing is left there (an existing file stays as it was).
    void baixaObjeto(const QString &bucket, const QString &chave, const QString &arquivoLocal);
    // HEAD: true for 200, false for 404; raises otherwise.
    bool existeObjeto(const QString &bucket, const QString &chave);
    void excluiObjeto(const QString &bucket, const QString &chave);

    // Upload of a local file as the attachments need it: reads the whole
    // file; lists the buckets and creates `bucket` when it is not among
    // them (or when the list was refused); puts the content under `chave`.
    // An account that may not list or create buckets still uploads: those
    // refusals are passed over and the PUT decides. A transfer that failed
    // (no answer, interrupted) is not passed over: it ends the upload.
    void enviaArquivo(const QString &bucket, const QString &arquivoLocal, const QString &chave);

    // Stops the running transfer at once (the worker is woken, not polled);
    // every later call of this client fails as interrupted too (an action
    // uses one client and ends with it).
    void cancela();
    bool ocupado() const { return m_ocupado; }

    // The address path of an object: "/" + each segment of the key
    // percent-encoded (all but letters, digits and "-._~"), "/" kept.
    static QString caminhoCodificado(const QString &chave);

    struct Estado;

private:
    struct Pedido {
        QByteArray metodo;
        QString bucket; // empty: the service (list of buckets)
        QString chave;
        QByteArray corpo;
        QList<QByteArray> cabecalhos;
        QString arquivoDestino; // GET into a file
        bool semCorpo = false;  // HEAD
    };
    struct Resposta {
        long status = 0;
        QByteArray corpo;
    };
    // Runs one request; raises ErroS3 for transport failures, and for any
    // status outside `aceitos` (2xx when empty).
    Resposta executa(const Pedido &p, const QString &operacao, const QList<long> &aceitos = {});
    QString url(const QString &bucket, const QString &chave) const;

    TConfigS3 m_config;
    std::shared_ptr<std::atomic<bool>> m_cancelar;
    std::shared_ptr<Estado> m_estado; // the request running, while it runs
    bool m_ocupado = false;
};

#pragma once
#include "data/erros.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// A failed transfer: no connection, an error status, an interrupted body, no
// answer in time, a body over the limit, a local file that cannot be written.
// `status()` is the HTTP status when the server answered with an error (0
// otherwise); `cancelada()` is true when THttp::cancela() stopped it.
class ErroHttp : public ErroVelto {
public:
    explicit ErroHttp(const QString &mensagem, int status = 0, bool cancelada = false)
        : ErroVelto(mensagem), m_status(status), m_cancelada(cancelada)
    {
    }
    int status() const { return m_status; }
    bool cancelada() const { return m_cancelada; }

private:
    int m_status;
    bool m_cancelada;
};

// The HTTP client of the session object (Sessao().Http()). Calls are
// synchronous for the caller: each one runs a local event loop on the UI
// thread until the transfer ends, so the windows keep painting meanwhile (the
// callers guard against re-entry with their own busy flags). Any transfer
// error or error status raises ErroHttp with a plain message.
//
//   Sessao().Http().baixaArquivo(Sessao().EnderecoWeb("/ArquivosAnexados/x/" + THttp::nomeParaEndereco(nome)),
//                                pasta + nome, [](qint64 rec, qint64 total) { ... });
class THttp : public QObject {
    Q_OBJECT
public:
    // Bytes received so far and the announced total (-1 when the server does not say).
    using Progresso = std::function<void(qint64 recebidos, qint64 total)>;

    // One part of a multipart/form-data body. A part with a file name is a
    // file (content type application/octet-stream unless given); otherwise a
    // plain field whose value is `dados` (UTF-8 text).
    struct Parte {
        QString nome;
        QByteArray dados;
        QString nomeArquivo;
        QByteArray tipo;

        static Parte campo(const QString &nome, const QString &valor) { return {nome, valor.toUtf8(), {}, {}}; }
        static Parte arquivo(const QString &nome, const QString &nomeArquivo, const QByteArray &dados)
        {
            return {nome, dados, nomeArquivo, QByteArrayLiteral("application/octet-stream")};
        }
    };
    using Cabecalhos = QList<QPair<QByteArray, QByteArray>>;

    explicit THttp(QObject *parent = nullptr);
    ~THttp() override;

    // GET of `endereco` into the file `arquivo`. The file is replaced only when
    // the whole body arrived with a success status; on any failure it is left
    // as it was (and no partial file is created).
    void baixaArquivo(const QString &endereco, const QString &arquivo, const Progresso &aoProgredir = {});
    // GET of `endereco` into memory. A body longer than `limite` bytes is
    // refused (ErroHttp) as soon as it is announced or passes the limit;
    // anything larger belongs in baixaArquivo.
    static constexpr qint64 LimiteMemoriaPadrao = 16 * 1024 * 1024;
    QByteArray obtem(const QString &endereco, const Progresso &aoProgredir = {},
                     qint64 limite = LimiteMemoriaPadrao);
    // POST of a multipart/form-data body with the parts in the given order;
    // returns the body of the answer (at most LimiteMemoriaPadrao bytes).
    QByteArray enviaFormulario(const QString &endereco, const QList<Parte> &partes,
                               const Cabecalhos &cabecalhos = {});

    // Aborts every running transfer; each raises ErroHttp (cancelada()) for its caller.
    void cancela();
    bool ocupado() const;

    // Inactivity limit of a transfer in milliseconds (0: none). Default 60 s.
    void defineTempoLimite(int milissegundos) { m_tempoLimite = milissegundos; }
    int tempoLimite() const { return m_tempoLimite; }
    // How long the answer may take to start once the request is sent (for a
    // POST, once its body is sent), in milliseconds (0: no limit). New
    // instances take TempoRespostaPadraoMs (15 s; tests lower it).
    static int TempoRespostaPadraoMs;
    void defineTempoResposta(int milissegundos) { m_tempoResposta = milissegundos; }
    int tempoResposta() const { return m_tempoResposta; }

    // An address as given, without escaping it again: "%20" stays "%20".
    // Raises ErroHttp for anything that is not an http(s) address.
    static QUrl url(const QString &endereco);
    // A stored file name as it goes into a download address: every blank as
    // "%20". Characters that would end the path ('%', '#', '?') are escaped
    // too; nothing else is.
    static QString nomeParaEndereco(const QString &nome);

signals:
    // The answer's headers arrived; the announced size, or -1.
    void transferenciaIniciada(qint64 tamanhoAnunciado);
    void progresso(qint64 recebidos, qint64 total);
    void transferenciaConcluida();

private:
    // Waits for the reply and deletes it; raises ErroHttp on failure.
    // `aoReceber` takes each piece of the body as it arrives and returns an
    // error text to abort the transfer (a local file that cannot be written).
    void espera(QNetworkReply *reply, const QString &endereco, const Progresso &aoProgredir,
                const std::function<QString(QNetworkReply *)> &aoReceber);
    QNetworkRequest pedido(const QUrl &url, const Cabecalhos &cabecalhos) const;

    QNetworkAccessManager *m_rede;
    QList<QPointer<QNetworkReply>> m_ativas;
    int m_tempoLimite = 60000;
    int m_tempoResposta;
};

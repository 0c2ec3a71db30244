/*
 * Runs HTTP transfers synchronously for the caller on a QNetworkAccessManager: baixaArquivo
 * streams a GET into a QSaveFile, obtem collects a GET in memory, and enviaFormulario posts a
 * multipart body. Each call checks the address with url(), builds the request with pedido(),
 * starts the reply and hands espera a callback that takes body pieces as they arrive. espera spins
 * a local QEventLoop until the reply ends, tracking it in m_ativas so that cancela() and ocupado()
 * can see it. It also enforces the answer-start deadline, turns local, status and network failures
 * into ErroHttp, and deletes the reply.
 */
#include "data/http.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

// The constructor copies this into m_tempoResposta, so a change reaches only instances built
// afterwards.
int THttp::TempoRespostaPadraoMs = 15000;

namespace {

// Dynamic property that cancela() sets on a reply before aborting it, so espera can tell a
// cancellation from a deadline abort or a network failure.
const char *const PropriedadeCancelada = "velto_cancelada";

// Formats with up to 3 significant digits in the current locale; 15000 gives "15 segundos", and
// 1500 gives 1.5 with the locale's decimal sign and the singular, since it is under 2.
QString segundos(int milissegundos)
{
    const double s = milissegundos / 1000.0;
    return QLocale().toString(s, 'g', 3) + (s < 2.0 ? QStringLiteral(" segundo") : QStringLiteral(" segundos"));
}

// With 3 significant digits, LimiteMemoriaPadrao (16·1024·1024 bytes) gives "16 MB".
QString megabytes(qint64 bytes)
{
    return QLocale().toString(double(bytes) / (1024.0 * 1024.0), 'g', 3) + QStringLiteral(" MB");
}

// Collects a body in memory, refusing it once it is announced or grows
// beyond `limite` bytes.
std::function<QString(QNetworkReply *)> naMemoria(QByteArray &corpo, qint64 limite, const QString &endereco)
{
    // Captures `corpo` by reference, so the buffer must outlive espera; both callers keep it local
    // to the call. A negative limite disables the check. The test runs before readAll, so the
    // buffer never grows past the limit: with a 16 MB limit, an announced 20 MB body is refused on
    // its first readyRead. A non-empty return makes espera abort the reply.
    return [&corpo, limite, endereco](QNetworkReply *reply) -> QString {
        const QVariant anunciado = reply->header(QNetworkRequest::ContentLengthHeader);
        if (limite >= 0
            && ((anunciado.isValid() && anunciado.toLongLong() > limite) || corpo.size() + reply->bytesAvailable() > limite))
            return QStringLiteral("Falha ao acessar %1: a resposta passa do limite de %2.").arg(endereco, megabytes(limite));
        corpo += reply->readAll();
        return {};
    };
}

// Unlisted errors fall back to Qt's own error text.
QString motivo(QNetworkReply::NetworkError erro, const QString &textoQt)
{
    switch (erro) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("o servidor recusou a conexão");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("o servidor não foi encontrado");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("o servidor encerrou a conexão antes do fim da transferência");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("o servidor não respondeu a tempo");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("a transferência foi interrompida");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QStringLiteral("a rede não está disponível");
    default:
        return textoQt;
    }
}

// A value inside a quoted header parameter (Content-Disposition): quotes and
// line breaks are percent-escaped, as browsers do, so a file name cannot end
// the parameter or add header lines.
QByteArray entreAspas(const QString &valor)
{
    QByteArray b = valor.toUtf8();
    // '%' is escaped first so that the escapes added next are not escaped again; a"b becomes
    // "a%22b".
    b.replace('%', "%25");
    b.replace('"', "%22");
    b.replace('\r', "%0D");
    b.replace('\n', "%0A");
    return '"' + b + '"';
}

} // namespace

// The access manager is a child of this object and goes with it.
THttp::THttp(QObject *parent)
    : QObject(parent), m_rede(new QNetworkAccessManager(this)), m_tempoResposta(TempoRespostaPadraoMs)
{
}

THttp::~THttp()
{
    // Aborts running transfers so that their waiting loops end, with a cancellation error, before
    // the object is gone.
    cancela();
}

QUrl THttp::url(const QString &endereco)
{
    // Tolerant decoding keeps existing escapes as given, so "%20" is not turned into "%2520". The
    // scheme test ignores case.
    const QUrl u = QUrl::fromEncoded(endereco.trimmed().toUtf8(), QUrl::TolerantMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (esquema != u"http" && esquema != u"https"))
        throw ErroHttp(QStringLiteral("Endereço inválido: %1").arg(endereco));
    return u;
}

QString THttp::nomeParaEndereco(const QString &nome)
{
    QString s;
    s.reserve(nome.size() + 8);
    for (QChar c : nome) {
        // "a b#1.pdf" becomes "a%20b%231.pdf"; every other character, non-ASCII included, is
        // copied unchanged.
        if (c == u' ')
            s += QStringLiteral("%20");
        else if (c == u'%')
            s += QStringLiteral("%25");
        else if (c == u'#')
            s += QStringLiteral("%23");
        else if (c == u'?')
            s += QStringLiteral("%3F");
        else
            s += c;
    }
    return s;
}

bool THttp::ocupado() const
{
    // Entries are guarded pointers that turn null once their reply is deleted.
    for (const auto &r : m_ativas)
        if (r)
            return true;
    return false;
}

void THttp::cancela()
{
    // Iterates a copy so that m_ativas may change while the replies are aborted. The property is
    // set before abort() so espera sees the cancellation however it resumes.
    const auto ativas = m_ativas;
    for (const auto &r : ativas)
        if (r) {
            r->setProperty(PropriedadeCancelada, true);
            r->abort();
        }
}

QNetworkRequest THttp::pedido(const QUrl &url, const Cabecalhos &cabecalhos) const
{
    QNetworkRequest req(url);
    // The transfer time-out is an inactivity limit; 0 leaves it off.
    req.setTransferTimeout(m_tempoLimite);
    // Always asks the network, never a cache.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto &c : cabecalhos)
        req.setRawHeader(c.first, c.second);
    return req;
}

void THttp::espera(QNetworkReply *reply, const QString &endereco, const Progresso &aoProgredir,
                   const std::function<QString(QNetworkReply *)> &aoReceber)
{
    // The guarded pointer turns null if the reply is destroyed while the loop runs; every later
    // access goes through it.
    QPointer<QNetworkReply> r(reply);
    m_ativas.append(r);
    QString erroLocal;
    bool iniciou = false;
    bool semResposta = false;
    QEventLoop laco;
    // The answer must start within m_tempoResposta of the request (of the
    // last byte of its body, for a POST); the transfer time-out covers a
    // body that stalls later.
    QTimer prazo;
    prazo.setSingleShot(true);
    // Flags the missed deadline before aborting, because the abort alone would look like a
    // cancelled transfer.
    connect(&prazo, &QTimer::timeout, &laco, [&]() {
        semResposta = true;
        if (r)
            r->abort();
    });
    auto respondeu = [&]() { prazo.stop(); };
    if (m_tempoResposta > 0) {
        prazo.start(m_tempoResposta);
        // While the request body is still being sent, each upload step restarts the deadline, so
        // it counts from the last byte sent.
        connect(reply, &QNetworkReply::uploadProgress, &laco, [&](qint64, qint64) {
            if (!iniciou && prazo.isActive())
                prazo.start(m_tempoResposta);
        });
    }
    // The lambdas below refer to this frame: they hang on `laco`, so they are
    // disconnected when the frame ends, whatever the reply does afterwards.
    connect(reply, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // Ends the loop also when the reply is destroyed instead of finishing.
    connect(reply, &QObject::destroyed, &laco, &QEventLoop::quit);
    // The first header arrival marks the answer as started: it stops the deadline and announces
    // the size, or -1.
    connect(reply, &QNetworkReply::metaDataChanged, &laco, [&]() {
        if (iniciou)
            return;
        iniciou = true;
        respondeu();
        const QVariant tamanho = r->header(QNetworkRequest::ContentLengthHeader);
        emit transferenciaIniciada(tamanho.isValid() ? tamanho.toLongLong() : -1);
    });
    qint64 recebidosAteAgora = 0;
    // The last received count is kept for the truncation check below.
    connect(reply, &QNetworkReply::downloadProgress, &laco, [&](qint64 recebidos, qint64 total) {
        recebidosAteAgora = recebidos;
        if (recebidos > 0)
            respondeu();
        emit this->progresso(recebidos, total);
        if (aoProgredir)
            aoProgredir(recebidos, total);
    });
    if (aoReceber)
        connect(reply, &QNetworkReply::readyRead, &laco, [&]() {
            if (!erroLocal.isEmpty())
                return;
            erroLocal = aoReceber(r);
            if (!erroLocal.isEmpty())
                r->abort();
        });
    // A reply that has already finished will not emit `finished` again, and the loop would never
    // quit.
    if (!reply->isFinished())
        laco.exec();
    prazo.stop();
    // Removed before any throw, so ocupado() no longer counts it.
    m_ativas.removeAll(r);
    if (!r)
        throw ErroHttp(QStringLiteral("Falha ao acessar %1: a transferência foi interrompida.").arg(endereco));
    // Cancellation is tested before the deadline, since both end in an abort.
    if (r->property(PropriedadeCancelada).toBool()) {
        r->deleteLater();
        throw ErroHttp(QStringLiteral("Falha ao acessar %1: a transferência foi interrompida.").arg(endereco), 0, true);
    }
    if (semResposta) {
        r->deleteLater();
        throw ErroHttp(QStringLiteral("Falha ao acessar %1: o servidor não começou a responder em %2.")
                           .arg(endereco, segundos(m_tempoResposta)));
    }
    // What is still buffered when `finished` came.
    if (aoReceber && erroLocal.isEmpty() && r->bytesAvailable() > 0)
        erroLocal = aoReceber(r);
    // The attributes are read before deleteLater, which ends the reply's use here.
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString frase = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    QNetworkReply::NetworkError erro = r->error();
    // A body shorter than the server announced is a connection closed
    // half-way, whatever the network layer made of the close (it may report
    // no error when the end of the data and the close arrive together).
    const QVariant anunciado = r->header(QNetworkRequest::ContentLengthHeader);
    // A body with a Content-Encoding is not compared, because the announced length is not checked
    // against the received count there. For example, 600 bytes received of 1000 announced is
    // reported as a closed connection.
    if (erro == QNetworkReply::NoError && anunciado.isValid() && r->rawHeader("Content-Encoding").isEmpty()
        && recebidosAteAgora < anunciado.toLongLong())
        erro = QNetworkReply::RemoteHostClosedError;
    const QString textoQt = r->errorString();
    r->deleteLater();
    // Precedence: a local error (write failure, body over the limit) wins, then a status of 400 or
    // more (404 gives "respondeu 404 Not Found" with status 404), then a network error.
    if (!erroLocal.isEmpty())
        throw ErroHttp(erroLocal);
    if (status >= 400)
        throw ErroHttp(QStringLiteral("Falha ao acessar %1: o servidor respondeu %2%3.")
                           .arg(endereco, QString::number(status), frase.isEmpty() ? QString() : u' ' + frase),
                       status);
    if (erro != QNetworkReply::NoError)
        throw ErroHttp(QStringLiteral("Falha ao acessar %1: %2.").arg(endereco, motivo(erro, textoQt)));
    emit transferenciaConcluida();
}

void THttp::baixaArquivo(const QString &endereco, const QString &arquivo, const Progresso &aoProgredir)
{
    // The address is checked before anything is opened, so a bad address never touches the file.
    const QUrl u = url(endereco);
    // Written beside the target and renamed over it only when complete.
    QSaveFile destino(arquivo);
    // Without a temporary file, open fails instead of writing straight into the target, which
    // keeps it whole on failure.
    destino.setDirectWriteFallback(false);
    if (!destino.open(QIODevice::WriteOnly))
        throw ErroHttp(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(QFileInfo(arquivo).absoluteFilePath(), destino.errorString()));
    QNetworkReply *r = m_rede->get(pedido(u, {}));
    try {
        espera(r, endereco, aoProgredir, [&destino](QNetworkReply *reply) -> QString {
            const QByteArray pedaco = reply->readAll();
            if (destino.write(pedaco) != pedaco.size())
                return QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                    .arg(destino.fileName(), destino.errorString());
            return {};
        });
    } catch (...) {
        // Discards the temporary file on any error, the cancellation included, and rethrows.
        destino.cancelWriting();
        throw;
    }
    // Renames the temporary file over the target; this is the only step that changes it.
    if (!destino.commit())
        throw ErroHttp(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(QFileInfo(arquivo).absoluteFilePath(), destino.errorString()));
}

QByteArray THttp::obtem(const QString &endereco, const Progresso &aoProgredir, qint64 limite)
{
    const QUrl u = url(endereco);
    QByteArray corpo;
    // No extra headers; the body is capped by `limite` through naMemoria.
    QNetworkReply *r = m_rede->get(pedido(u, {}));
    espera(r, endereco, aoProgredir, naMemoria(corpo, limite, endereco));
    return corpo;
}

QByteArray THttp::enviaFormulario(const QString &endereco, const QList<Parte> &partes, const Cabecalhos &cabecalhos)
{
    const QUrl u = url(endereco);
    auto *corpo = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const Parte &p : partes) {
        QHttpPart parte;
        // Field and file names are quoted and escaped, so a name cannot break the header.
        QByteArray disposicao = "form-data; name=" + entreAspas(p.nome);
        // A file part gets application/octet-stream when no type is given; a plain field gets a
        // Content-Type only when one is given.
        if (!p.nomeArquivo.isEmpty()) {
            disposicao += "; filename=" + entreAspas(p.nomeArquivo);
            parte.setHeader(QNetworkRequest::ContentTypeHeader,
                            p.tipo.isEmpty() ? QByteArrayLiteral("application/octet-stream") : p.tipo);
        } else if (!p.tipo.isEmpty()) {
            parte.setHeader(QNetworkRequest::ContentTypeHeader, p.tipo);
        }
        parte.setRawHeader("Content-Disposition", disposicao);
        parte.setBody(p.dados);
        corpo->append(parte);
    }
    QNetworkReply *r = m_rede->post(pedido(u, cabecalhos), corpo);
    // The body is parented to the reply, so it is deleted with it when espera calls deleteLater.
    corpo->setParent(r);
    QByteArray resposta;
    // No progress callback; the answer is capped at LimiteMemoriaPadrao.
    espera(r, endereco, {}, naMemoria(resposta, LimiteMemoriaPadrao, endereco));
    return resposta;
}

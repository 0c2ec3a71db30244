/*
 * Runs a small HTTP/1.1 server over QTcpServer. novaConexao buffers each connection and parses the
 * request line, headers and a sized or chunked body, then hands the request to atende. atende
 * routes to file download (arquivo), multipart upload (upload) or canned error behaviours. Each
 * connection gets one answer, after which it closes or stays silent, and registra logs every
 * answer as a JSON line on stdout. Request paths pass through segmentosSeguros and dentroDaRaiz to
 * resolve under the root folder, and arquivo also compares canonical paths.
 */
#include "servidor.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <memory>

namespace {

// Bodies over 512 MiB get 413 when declared by content-length, or 400 when chunked. Headers past
// 64 KiB without their blank line get 431.
constexpr qint64 TamanhoMaximoCorpo = 512LL * 1024 * 1024;
constexpr int TamanhoMaximoCabecalho = 64 * 1024;

// Reason phrase for the status line and the default bodies; unknown codes get the generic
// 'Status'.
QByteArray frase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// With no body given, the body is the status and its phrase; for example, 404 gives '404 Not
// Found' and a newline.
TServidorSubstituto::Resposta resposta(int status, const QByteArray &corpo = {})
{
    TServidorSubstituto::Resposta r;
    r.status = status;
    r.corpo = corpo.isEmpty() ? QByteArray::number(status) + ' ' + frase(status) + '\n' : corpo;
    return r;
}

// Reads a chunked body from `buffer`; false while it is incomplete.
bool leChunked(const QByteArray &buffer, QByteArray *corpo, bool *invalido)
{
    // The whole buffer is parsed again on each call, so corpo is rebuilt from scratch. Example: '5
    // CRLF hello CRLF 0 CRLF CRLF' reads size 5 and needs 3+5+2 = 10 bytes, so it appends 'hello'.
    // It then reads size 0 at position 10 and finds the final CRLF at 13, returning true. A bad
    // size, or one pushing the body past the limit, returns true with invalido set, so the caller
    // stops waiting.
    corpo->clear();
    qsizetype pos = 0;
    for (;;) {
        const qsizetype fimLinha = buffer.indexOf("\r\n", pos);
        if (fimLinha < 0)
            return false;
        QByteArray linha = buffer.mid(pos, fimLinha - pos);
        // Chunk extensions after ';' are dropped before the hex size is read.
        const qsizetype pv = linha.indexOf(';');
        if (pv >= 0)
            linha.truncate(pv);
        bool ok = false;
        const qint64 n = linha.trimmed().toLongLong(&ok, 16);
        if (!ok || n < 0 || corpo->size() + n > TamanhoMaximoCorpo) {
            *invalido = true;
            return true;
        }
        pos = fimLinha + 2;
        if (n == 0)
            return buffer.indexOf("\r\n", pos) >= 0; // trailers end with an empty line
        // The chunk's data and its trailing CRLF must both be present; otherwise it waits for more
        // input.
        if (buffer.size() < pos + n + 2)
            return false;
        corpo->append(buffer.mid(pos, n));
        pos += n + 2;
    }
}

// Finds name=value in a ';'-separated header value, case-insensitively. A quoted value comes back
// without quotes; otherwise the value runs to the next ';' and is trimmed. Anchoring on the start
// or ';' keeps 'name' from matching inside 'filename'. In 'form-data; name="File";
// filename="a.txt"', name gives File and filename gives a.txt. A missing parameter gives an empty
// array.
QByteArray parametro(const QByteArray &cabecalho, const char *nome)
{
    const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1=(\"([^\"]*)\"|[^;]*)").arg(QLatin1String(nome)),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromUtf8(cabecalho));
    if (!m.hasMatch())
        return {};
    return (m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(1).trimmed()).toUtf8();
}

// multipart/form-data; false when the body is not well formed.
bool lePartes(const QByteArray &tipo, const QByteArray &corpo, QList<TServidorSubstituto::Parte> *partes)
{
    // Walks the body delimiter by delimiter. After each '--boundary', '--' ends the form and CRLF
    // opens a part. Its headers run to the first blank line, and its data runs up to CRLF plus the
    // next delimiter. Any other layout returns false; parts already read stay in partes.
    if (!tipo.toLower().startsWith("multipart/form-data"))
        return false;
    const QByteArray fronteira = parametro(tipo, "boundary");
    if (fronteira.isEmpty())
        return false;
    const QByteArray delim = "--" + fronteira;
    qsizetype pos = corpo.indexOf(delim);
    if (pos < 0)
        return false;
    pos += delim.size();
    for (;;) {
        if (corpo.mid(pos, 2) == "--")
            return true;
        if (corpo.mid(pos, 2) != "\r\n")
            return false;
        pos += 2;
        const qsizetype fimCab = corpo.indexOf("\r\n\r\n", pos);
        if (fimCab < 0)
            return false;
        TServidorSubstituto::Parte parte;
        // Header lines are split on LF and trimmed, which drops the CR; lines without ':' are
        // skipped.
        for (const QByteArray &linha : corpo.mid(pos, fimCab - pos).split('\n')) {
            const qsizetype dp = linha.indexOf(':');
            if (dp < 0)
                continue;
            const QByteArray nome = linha.left(dp).trimmed().toLower();
            const QByteArray valor = linha.mid(dp + 1).trimmed();
            if (nome == "content-disposition") {
                parte.nome = QString::fromUtf8(parametro(valor, "name"));
                // Any filename= marks the part as a file, even when the name given is empty.
                const qsizetype f = valor.toLower().indexOf("filename=");
                if (f >= 0) {
                    parte.arquivo = true;
                    parte.nomeArquivo = QString::fromUtf8(parametro(valor, "filename"));
                }
            } else if (nome == "content-type") {
                parte.tipo = valor;
            }
        }
        const qsizetype inicio = fimCab + 4;
        const qsizetype fim = corpo.indexOf("\r\n" + delim, inicio);
        if (fim < 0)
            return false;
        parte.dados = corpo.mid(inicio, fim - inicio);
        partes->append(parte);
        // Moves past CRLF and the delimiter, so the next loop sees either '--' or CRLF.
        pos = fim + 2 + delim.size();
    }
}

// Splits a relative path into its segments; false when one would leave the folder.
bool segmentosSeguros(const QString &caminho, QStringList *segmentos)
{
    // Backslashes count as separators and empty segments are dropped, so 'a\b//c' gives a, b, c. A
    // NUL anywhere, a '.' or '..' segment, or a ':' in a segment gives false. On false, segmentos
    // may still hold the segments read before the bad one.
    if (caminho.contains(QChar(0)))
        return false;
    QString c = caminho;
    c.replace(u'\\', u'/');
    for (const QString &s : c.split(u'/', Qt::SkipEmptyParts)) {
        if (s == u"." || s == u".." || s.contains(u':'))
            return false;
        segmentos->append(s);
    }
    return true;
}

// Writes `corpo` in `partes` pieces, `intervalo` ms apart, then closes.
void enviaEmPartes(QTcpSocket *s, const QByteArray &corpo, int partes, int intervalo)
{
    // Piece size is the body size divided by partes, rounded up: 1000 bytes in 8 pieces gives 125
    // per tick. The timer and lambda are parented to the socket, so they go away with it, and the
    // shared position persists between ticks. The tick after the last piece stops the timer and
    // closes the connection.
    const qsizetype tamanho = (corpo.size() + partes - 1) / qMax(1, partes);
    auto *timer = new QTimer(s);
    auto posicao = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, s, [s, corpo, tamanho, posicao, timer]() {
        if (*posicao >= corpo.size()) {
            timer->stop();
            s->disconnectFromHost();
            return;
        }
        s->write(corpo.mid(*posicao, qMax<qsizetype>(1, tamanho)));
        *posicao += qMax<qsizetype>(1, tamanho);
    });
    timer->start(intervalo);
}

} // namespace

// The root is made absolute once, so later joined paths and canonical checks start from it.
TServidorSubstituto::TServidorSubstituto(const QString &raiz, QObject *parent) : QObject(parent), m_raiz(raiz)
{
    m_raiz.makeAbsolute();
    connect(&m_tcp, &QTcpServer::newConnection, this, &TServidorSubstituto::novaConexao);
}

// Prints the listen error on stderr and returns false; the caller decides what to do.
bool TServidorSubstituto::escuta(const QString &endereco, quint16 porta)
{
    if (!m_tcp.listen(QHostAddress(endereco), porta)) {
        std::fprintf(stderr, "webstandin: %s\n", qPrintable(m_tcp.errorString()));
        return false;
    }
    return true;
}

// Drains every pending connection. Each one gets its own Estado, shared with its readyRead
// handler, which appends input and returns early until header and body are complete. The socket
// deletes itself once disconnected.
void TServidorSubstituto::novaConexao()
{
    while (QTcpSocket *s = m_tcp.nextPendingConnection()) {
        struct Estado {
            QByteArray buffer;
            bool cabecalhoLido = false;
            bool chunked = false;
            qint64 tamanho = 0;
            bool respondido = false;
            Pedido pedido;
        };
        auto estado = std::make_shared<Estado>();
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s, estado]() {
            Estado &e = *estado;
            // After the one answer, further input is read and discarded so it does not pile up in
            // the socket.
            if (e.respondido) {
                s->readAll();
                return;
            }
            e.buffer += s->readAll();
            // Marks the connection answered and logs before writing anything, so silent and error
            // answers also reach the log.
            auto responde = [&](const Resposta &r) {
                e.respondido = true;
                registra(e.pedido, r);
                // Silencio writes nothing and leaves the connection open.
                if (r.modo == Resposta::Modo::Silencio)
                    return;
                QByteArray cab = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + frase(r.status) + "\r\n";
                cab += "Content-Type: " + r.tipo + "\r\n";
                if (r.modo == Resposta::Modo::Interrompe) {
                    // Interrompe declares a length 100 times the real body, then closes after
                    // sending it, so the client sees the connection end mid-body. For example,
                    // 1000 bytes are declared as 100000.
                    cab += "Content-Length: " + QByteArray::number(r.corpo.size() * 100) + "\r\n";
                } else {
                    cab += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n";
                }
                cab += "Connection: close\r\n\r\n";
                s->write(cab);
                // Lento sends the body in 8 pieces 50 ms apart; enviaEmPartes closes the socket
                // after the last one.
                if (r.modo == Resposta::Modo::Lento) {
                    enviaEmPartes(s, r.corpo, 8, 50);
                    return;
                }
                s->write(r.corpo);
                s->disconnectFromHost();
            };
            if (!e.cabecalhoLido) {
                // Waits for the blank line that ends the header block.
                const qsizetype fim = e.buffer.indexOf("\r\n\r\n");
                if (fim < 0) {
                    if (e.buffer.size() > TamanhoMaximoCabecalho)
                        responde(resposta(431));
                    return;
                }
                const QList<QByteArray> linhas = e.buffer.left(fim).split('\n');
                const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
                // The header block and its blank line leave the buffer, which from here on holds
                // only body bytes.
                e.buffer.remove(0, fim + 4);
                e.cabecalhoLido = true;
                // The request line must have exactly a method, a target and an HTTP/1.x version.
                if (inicio.size() != 3 || !inicio.at(2).startsWith("HTTP/1.")) {
                    responde(resposta(400));
                    return;
                }
                e.pedido.metodo = inicio.at(0);
                e.pedido.alvo = inicio.at(1);
                // Header names are trimmed and lowercased, so the lookups below use lower case.
                // Lines whose ':' is missing or first are ignored.
                for (qsizetype i = 1; i < linhas.size(); ++i) {
                    const qsizetype dp = linhas.at(i).indexOf(':');
                    if (dp > 0)
                        e.pedido.cabecalhos.insert(linhas.at(i).left(dp).trimmed().toLower(),
                                                   linhas.at(i).mid(dp + 1).trimmed());
                }
                // When transfer-encoding contains 'chunked', leChunked reads the body and
                // content-length is not used for reading.
                e.chunked = e.pedido.cabecalhos.value("transfer-encoding").toLower().contains("chunked");
                bool ok = true;
                // A missing content-length means an empty body; a non-numeric or negative one
                // gives 400.
                const QByteArray cl = e.pedido.cabecalhos.value("content-length", "0");
                e.tamanho = cl.toLongLong(&ok);
                if (!ok || e.tamanho < 0) {
                    responde(resposta(400));
                    return;
                }
                if (e.tamanho > TamanhoMaximoCorpo) {
                    responde(resposta(413));
                    return;
                }
                // Clients that wait for 100-continue get it here, so they go on to send the body.
                if (e.pedido.cabecalhos.value("expect").toLower() == "100-continue")
                    s->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            // Runs on every readyRead until the body is complete; an incomplete body returns and
            // waits for more data.
            if (e.chunked) {
                bool invalido = false;
                if (!leChunked(e.buffer, &e.pedido.corpo, &invalido))
                    return;
                if (invalido) {
                    responde(resposta(400));
                    return;
                }
            } else {
                if (e.buffer.size() < e.tamanho)
                    return;
                e.pedido.corpo = e.buffer.left(e.tamanho);
            }
            e.buffer.clear();
            responde(atende(e.pedido));
        });
    }
}

// The query string is cut before routing. The upload path matches case-insensitively and takes
// POST only; every other route takes GET only and is case-sensitive.
TServidorSubstituto::Resposta TServidorSubstituto::atende(Pedido &p)
{
    QByteArray caminho = p.alvo;
    const qsizetype q = caminho.indexOf('?');
    if (q >= 0)
        caminho.truncate(q);
    if (caminho.compare("/adm/Upload.aspx", Qt::CaseInsensitive) == 0) {
        if (p.metodo != "POST")
            return resposta(405);
        return upload(p);
    }
    if (p.metodo != "GET")
        return resposta(405);
    // Under /erro/, 'interrompe' sends 1000 bytes under a larger declared length and 'silencio'
    // answers nothing. A number from 200 to 599 as the first segment answers with that status and
    // its default body; for example, /erro/503/x gives 503. Anything else gives 400.
    if (caminho.startsWith("/erro/")) {
        const QByteArray resto = caminho.mid(6);
        if (resto.startsWith("interrompe")) {
            Resposta r = resposta(200, QByteArray(1000, 'x'));
            r.tipo = "application/octet-stream";
            r.modo = Resposta::Modo::Interrompe;
            return r;
        }
        if (resto.startsWith("silencio")) {
            Resposta r;
            r.modo = Resposta::Modo::Silencio;
            return r;
        }
        bool ok = false;
        const int status = resto.split('/').value(0).toInt(&ok);
        return ok && status >= 200 && status <= 599 ? resposta(status) : resposta(400);
    }
    if (caminho == "/Portal" || caminho == "/Portal/") {
        Resposta r = resposta(200, "<html><body><h1>Portal do Grupo</h1></body></html>\n");
        r.tipo = "text/html; charset=utf-8";
        return r;
    }
    if (caminho.startsWith("/ArquivosAnexados/"))
        return arquivo(caminho);
    // '/lento' is six characters, so mid(6) leaves the same /ArquivosAnexados/ path. Only a 200
    // answer is sent slowly; errors go out at once.
    if (caminho.startsWith("/lento/ArquivosAnexados/")) {
        Resposta r = arquivo(caminho.mid(6));
        if (r.status == 200)
            r.modo = Resposta::Modo::Lento;
        return r;
    }
    return resposta(404);
}

// Joins the checked segments under the absolute root. An empty path is refused, so the root itself
// never resolves.
bool TServidorSubstituto::dentroDaRaiz(const QString &relativo, QString *absoluto) const
{
    QStringList segmentos;
    if (!segmentosSeguros(relativo, &segmentos) || segmentos.isEmpty())
        return false;
    *absoluto = m_raiz.absolutePath() + u'/' + segmentos.join(u'/');
    return true;
}

// The path is percent-decoded first, so an encoded '..' still meets the segment check. It keeps
// its /ArquivosAnexados prefix, so files are read from that folder under the root.
TServidorSubstituto::Resposta TServidorSubstituto::arquivo(const QByteArray &caminho)
{
    const QString decodificado = QUrl::fromPercentEncoding(caminho);
    QString absoluto;
    if (!dentroDaRaiz(decodificado, &absoluto))
        return resposta(403);
    const QFileInfo fi(absoluto);
    if (!fi.isFile())
        return resposta(404);
    // A link inside the root that points outside it is refused too.
    const QString raizCanonica = QFileInfo(m_raiz.absolutePath()).canonicalFilePath();
    // Appending '/' makes a sibling folder whose name merely starts with the root's name fail the
    // check.
    if (!fi.canonicalFilePath().startsWith(raizCanonica + u'/'))
        return resposta(403);
    QFile f(absoluto);
    if (!f.open(QIODevice::ReadOnly))
        return resposta(403);
    // The whole file is read into memory and sent as octet-stream.
    Resposta r;
    r.tipo = "application/octet-stream";
    r.corpo = f.readAll();
    return r;
}

TServidorSubstituto::Resposta TServidorSubstituto::upload(Pedido &p)
{
    if (!lePartes(p.cabecalhos.value("content-type"), p.corpo, &p.partes))
        return resposta(400, "Formulario invalido\n");
    // A later part with the same name replaces an earlier one. The pointers stay valid because
    // p.partes is not changed after this.
    QMap<QString, const Parte *> campos;
    for (const Parte &parte : std::as_const(p.partes))
        campos.insert(parte.nome, &parte);
    auto texto = [&](const char *nome) {
        const Parte *parte = campos.value(QString::fromLatin1(nome));
        return parte ? QString::fromUtf8(parte->dados) : QString();
    };
    const QString operacao = texto("sgOperacao");
    const QString nome = texto("nmArquivo");
    const QString pasta = texto("dsCaminho");
    if ((operacao != u"I" && operacao != u"D") || nome.isEmpty())
        return resposta(400, "Campos sgOperacao e nmArquivo obrigatorios\n");
    QStringList segNome;
    if (!segmentosSeguros(nome, &segNome) || segNome.size() != 1 || segNome.first() != nome)
        return resposta(403);
    QString absoluto;
    if (!dentroDaRaiz(pasta + u'/' + nome, &absoluto))
        return resposta(403);
    if (operacao == u"D") {
        // Delete answers OK whether or not the file existed.
        QFile::remove(absoluto);
        return resposta(200, "OK\n");
    }
    const Parte *arq = campos.value(QStringLiteral("File"));
    if (!arq || !arq->arquivo)
        return resposta(400, "Campo File obrigatorio\n");
    if (!QDir().mkpath(QFileInfo(absoluto).absolutePath()))
        return resposta(500);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile f(absoluto);
    if (!f.open(QIODevice::WriteOnly) || f.write(arq->dados) != arq->dados.size() || !f.commit())
        return resposta(500);
    return resposta(200, "OK\n");
}

// Prints one compact JSON line prefixed 'REQ ' with the method, target, status, headers and form
// parts. File parts are logged by file name and size, other parts by value and size. It flushes so
// that a process reading stdout sees the line at once.
void TServidorSubstituto::registra(const Pedido &p, const Resposta &r)
{
    QJsonObject cab;
    for (auto it = p.cabecalhos.cbegin(); it != p.cabecalhos.cend(); ++it)
        cab.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
    QJsonArray partes;
    for (const Parte &parte : p.partes) {
        QJsonObject o{{QStringLiteral("nome"), parte.nome},
                      {QStringLiteral("tipo"), QString::fromUtf8(parte.tipo)},
                      {QStringLiteral("tamanho"), double(parte.dados.size())}};
        if (parte.arquivo)
            o.insert(QStringLiteral("arquivo"), parte.nomeArquivo);
        else
            o.insert(QStringLiteral("valor"), QString::fromUtf8(parte.dados));
        partes.append(o);
    }
    const QJsonObject linha{{QStringLiteral("metodo"), QString::fromLatin1(p.metodo)},
                            {QStringLiteral("alvo"), QString::fromLatin1(p.alvo)},
                            {QStringLiteral("status"), r.status},
                            {QStringLiteral("cabecalhos"), cab},
                            {QStringLiteral("partes"), partes}};
    std::printf("REQ %s\n", QJsonDocument(linha).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

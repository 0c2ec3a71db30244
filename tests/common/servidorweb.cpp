#include "servidorweb.h"

#include "data/geral.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

// Returns the first part with that name: its file name for a file part, its value otherwise, and
// an empty string when no part matches.
QString TServidorWeb::Requisicao::campo(const QString &nome) const
{
    for (const Parte &p : partes)
        if (p.nome == nome)
            return p.ehArquivo ? p.arquivo : p.valor;
    return {};
}

// Names come in sending order, with duplicates kept.
QStringList TServidorWeb::Requisicao::nomesDasPartes() const
{
    QStringList l;
    for (const Parte &p : partes)
        l << p.nome;
    return l;
}

// m_dirProprio is declared before m_raiz, so it already exists when this initializer reads its
// path; an empty raiz picks that temporary folder, while a given raiz is only created if it is
// missing.
TServidorWeb::TServidorWeb(const QString &raiz) : m_raiz(raiz.isEmpty() ? m_dirProprio.path() : raiz)
{
    QDir().mkpath(m_raiz);
    m_processo.setProgram(QStringLiteral(VELTO_WEBSTANDIN));
    m_processo.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--root"), m_raiz,
                             QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("--exit-on-stdin-eof")});
    m_processo.setProcessChannelMode(QProcess::SeparateChannels);
    m_processo.start();
    if (!m_processo.waitForStarted(10000)) {
        m_erro = QStringLiteral("o substituto do servidor web não iniciou: ") + m_processo.errorString();
        return;
    }
    // The first line is "PORT <n>".
    QDeadlineTimer prazo(15000);
    // Output is appended until a newline shows up, the 15 s deadline passes, or a wait times out;
    // the floor of 1 ms keeps each wait finite.
    while (!m_pendente.contains('\n') && !prazo.hasExpired()) {
        if (!m_processo.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime()))))
            break;
        m_pendente += m_processo.readAllStandardOutput();
    }
    // With no newline fim is -1, so left(-1) takes the whole buffer, remove(0, 0) removes nothing,
    // and the check refuses it.
    const qsizetype fim = m_pendente.indexOf('\n');
    const QByteArray linha = m_pendente.left(fim).trimmed();
    m_pendente.remove(0, fim + 1);
    if (fim < 0 || !linha.startsWith("PORT ")) {
        m_erro = QStringLiteral("o substituto do servidor web não informou a porta: ")
            + QString::fromUtf8(m_processo.readAllStandardError());
        return;
    }
    // "PORT 8123" gives mid(5) "8123" and port 8123; a non-number gives 0, which leaves ativo()
    // false.
    m_porta = quint16(linha.mid(5).toUInt());
}

TServidorWeb::~TServidorWeb()
{
    // Waits up to 5 s, so the process has ended before the members and the temporary root are
    // destroyed.
    if (m_processo.state() != QProcess::NotRunning) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

QString TServidorWeb::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_porta);
}

QString TServidorWeb::endereco(const QString &caminho) const
{
    return QStringLiteral("http://") + host() + caminho;
}

void TServidorWeb::configura(TGeral &sessao) const
{
    // Without an Ini only PaginaDeSuporte changes; it is taken from EnderecoWeb("/Portal") after
    // the Host has been saved.
    if (sessao.Ini) {
        sessao.Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), host());
        sessao.Ini->grava();
    }
    sessao.PaginaDeSuporte = sessao.EnderecoWeb(QStringLiteral("/Portal"));
}

QString TServidorWeb::caminho(const QString &relativo) const
{
    // Plain concatenation with no cleanup: raiz "/tmp/r" with "a/b.pdf" gives "/tmp/r/a/b.pdf".
    return m_raiz + u'/' + relativo;
}

void TServidorWeb::poeArquivo(const QString &relativo, const QByteArray &conteudo) const
{
    const QString c = caminho(relativo);
    // Parent folders are created first; a file that cannot be opened is skipped without any
    // report.
    QDir().mkpath(QFileInfo(c).absolutePath());
    QFile f(c);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(conteudo);
}

bool TServidorWeb::existe(const QString &relativo) const
{
    return QFileInfo::exists(caminho(relativo));
}

QByteArray TServidorWeb::conteudo(const QString &relativo) const
{
    QFile f(caminho(relativo));
    // A file that cannot be opened reads as empty, just like an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TServidorWeb::leSaida()
{
    m_pendente += m_processo.readAllStandardOutput();
    qsizetype fim;
    // Only whole lines are taken and lines without the "REQ " prefix are skipped; invalid JSON
    // still yields a Requisicao with empty fields.
    while ((fim = m_pendente.indexOf('\n')) >= 0) {
        const QByteArray linha = m_pendente.left(fim).trimmed();
        m_pendente.remove(0, fim + 1);
        if (!linha.startsWith("REQ "))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(linha.mid(4)).object();
        Requisicao r;
        r.metodo = o.value(QStringLiteral("metodo")).toString();
        r.alvo = o.value(QStringLiteral("alvo")).toString();
        r.status = o.value(QStringLiteral("status")).toInt();
        const QJsonObject cab = o.value(QStringLiteral("cabecalhos")).toObject();
        for (auto it = cab.begin(); it != cab.end(); ++it)
            r.cabecalhos.insert(it.key(), it.value().toString());
        for (const QJsonValue &v : o.value(QStringLiteral("partes")).toArray()) {
            const QJsonObject p = v.toObject();
            Requisicao::Parte parte;
            parte.nome = p.value(QStringLiteral("nome")).toString();
            parte.tipo = p.value(QStringLiteral("tipo")).toString();
            // JSON numbers are doubles, so the size is read as one and then truncated to qint64.
            parte.tamanho = qint64(p.value(QStringLiteral("tamanho")).toDouble());
            // ehArquivo depends on whether the key is present, so a part whose file name is empty
            // still counts as a file.
            parte.ehArquivo = p.contains(QStringLiteral("arquivo"));
            parte.arquivo = p.value(QStringLiteral("arquivo")).toString();
            parte.valor = p.value(QStringLiteral("valor")).toString();
            r.partes.append(parte);
        }
        m_requisicoes.append(r);
    }
}

QList<TServidorWeb::Requisicao> TServidorWeb::requisicoes()
{
    // Reads pending output first, so the list holds every request printed up to this call.
    leSaida();
    return m_requisicoes;
}

void TServidorWeb::limpaRequisicoes()
{
    // Reading before clearing discards requests already printed, so they do not show up later.
    leSaida();
    m_requisicoes.clear();
}

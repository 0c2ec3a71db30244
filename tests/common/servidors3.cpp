#include "servidors3.h"

#include "data/geral.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

// Delegates with default Opcoes, so no bucket calls are refused and no bucket exists from the
// start.
TServidorS3::TServidorS3() : TServidorS3(Opcoes{}) {}

TServidorS3::TServidorS3(Opcoes opcoes)
{
    const QString front = QStringLiteral(VELTO_S3FRONT "/front.js");
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    // An empty path from findExecutable means node is not on PATH; m_porta stays 0, so ativo()
    // reports false and erro() says why.
    if (node.isEmpty()) {
        m_erro = QStringLiteral("node não foi encontrado (scripts/deps instala nodejs e npm)");
        return;
    }
    // The front script cannot run without s3rver in its node_modules folder.
    if (!QFileInfo::exists(QStringLiteral(VELTO_S3FRONT "/node_modules/s3rver"))) {
        m_erro = QStringLiteral("o substituto do S3 não está instalado em " VELTO_S3FRONT
                                " (ctest -R s3front_instala)");
        return;
    }
    // m_dir is declared before m_processo, so the temporary folder already exists when its path
    // goes on the command line; --exit-on-stdin-eof ends the process once this side's stdin
    // closes.
    QStringList args{front, QStringLiteral("--dir"), m_dir.path(), QStringLiteral("--region"),
                     QString::fromLatin1(TConfigS3::RegiaoPadrao), QStringLiteral("--exit-on-stdin-eof")};
    if (opcoes.negarBuckets)
        args << QStringLiteral("--negar-buckets");
    for (const QString &b : opcoes.buckets)
        args << QStringLiteral("--bucket") << b;
    // The test account's keys reach the front through the environment, added on top of the
    // inherited one.
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("S3FRONT_ACCESS_KEY"), QString::fromLatin1(ChaveAcesso));
    amb.insert(QStringLiteral("S3FRONT_SECRET"), QString::fromLatin1(ChaveSecreta));
    m_processo.setProcessEnvironment(amb);
    m_processo.setProgram(node);
    m_processo.setArguments(args);
    // SeparateChannels keeps stderr out of the stdout lines that the port and REQ parsing read,
    // and leaves stderr for the error message below.
    m_processo.setProcessChannelMode(QProcess::SeparateChannels);
    m_processo.start();
    if (!m_processo.waitForStarted(10000)) {
        m_erro = QStringLiteral("o substituto do S3 não iniciou: ") + m_processo.errorString();
        return;
    }
    // The first line is "PORT <front> S3RVER <s3rver>"; node takes a while to load s3rver.
    QDeadlineTimer prazo(60000);
    // Output can arrive in pieces, so chunks are appended until a newline shows up, the 60 s
    // deadline passes, the process leaves Running, or a wait times out.
    while (!m_pendente.contains('\n') && !prazo.hasExpired()
           && m_processo.state() == QProcess::Running) {
        // remainingTime() can reach 0 near the deadline; the floor of 1 ms keeps the argument a
        // real, finite timeout.
        if (!m_processo.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime()))))
            break;
        m_pendente += m_processo.readAllStandardOutput();
    }
    // With no newline fim is -1: left(-1) gives the whole buffer, remove(0, 0) removes nothing,
    // and the check below refuses it.
    const qsizetype fim = m_pendente.indexOf('\n');
    const QList<QByteArray> campos = m_pendente.left(fim).trimmed().split(' ');
    // Whatever follows the first line stays in m_pendente for leSaida.
    m_pendente.remove(0, fim + 1);
    if (fim < 0 || campos.size() < 2 || campos.at(0) != "PORT") {
        m_erro = QStringLiteral("o substituto do S3 não informou a porta: ")
            + QString::fromUtf8(m_processo.readAllStandardError());
        return;
    }
    // For "PORT 4568 S3RVER 4569", campos[1] is "4568" and the port is 4568; a field that is not a
    // number gives 0, which leaves ativo() false.
    m_porta = quint16(campos.at(1).toUInt());
}

TServidorS3::~TServidorS3()
{
    // Waits up to 5 s, so the process has ended before the members are destroyed, m_dir's folder
    // among them.
    if (m_processo.state() != QProcess::NotRunning) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

QString TServidorS3::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_porta);
}

// segredo goes only into chaveSecreta; passing anything other than ChaveSecreta gives settings
// whose signatures the front refuses with 403.
TConfigS3 TServidorS3::config(const QString &bucket, const QString &segredo) const
{
    TConfigS3 c;
    c.bucket = bucket;
    c.regiao = QString::fromLatin1(TConfigS3::RegiaoPadrao);
    c.endpoint = endpoint();
    c.chaveAcesso = QString::fromLatin1(ChaveAcesso);
    c.chaveSecreta = segredo;
    return c;
}

// The same values as config, written under TConfigS3::Secao and saved at once with grava().
void TServidorS3::configura(TGeral &sessao, const QString &bucket, const QString &segredo) const
{
    TArquivoIni ini = sessao.Instalacao();
    const QString s = QString::fromLatin1(TConfigS3::Secao);
    ini.defineValor(s, QStringLiteral("Bucket"), bucket);
    ini.defineValor(s, QStringLiteral("Regiao"), QString::fromLatin1(TConfigS3::RegiaoPadrao));
    ini.defineValor(s, QStringLiteral("Endpoint"), endpoint());
    ini.defineValor(s, QStringLiteral("ChaveDeAcesso"), QString::fromLatin1(ChaveAcesso));
    ini.defineValor(s, QStringLiteral("ChaveSecreta"), segredo);
    ini.grava();
}

void TServidorS3::leSaida()
{
    // Only whole lines are taken; a trailing partial line stays in m_pendente until the rest of it
    // arrives.
    m_pendente += m_processo.readAllStandardOutput();
    qsizetype fim;
    while ((fim = m_pendente.indexOf('\n')) >= 0) {
        const QByteArray linha = m_pendente.left(fim).trimmed();
        m_pendente.remove(0, fim + 1);
        if (!linha.startsWith("REQ "))
            continue;
        // The JSON object starts after the 4-byte "REQ " prefix; a line that is not valid JSON
        // still adds a Requisicao, with empty strings and status 0.
        const QJsonObject o = QJsonDocument::fromJson(linha.mid(4)).object();
        Requisicao r;
        r.metodo = o.value(QStringLiteral("metodo")).toString();
        r.caminho = o.value(QStringLiteral("caminho")).toString();
        r.status = o.value(QStringLiteral("status")).toInt();
        r.codigo = o.value(QStringLiteral("codigo")).toString();
        m_requisicoes.append(r);
    }
}

QList<TServidorS3::Requisicao> TServidorS3::requisicoes()
{
    // Reading first makes the list include everything printed so far; the list returned does not
    // grow afterwards.
    leSaida();
    return m_requisicoes;
}

void TServidorS3::limpaRequisicoes()
{
    // Reading before clearing drops requests that were already printed, so they cannot reappear in
    // a later requisicoes() call.
    leSaida();
    m_requisicoes.clear();
}

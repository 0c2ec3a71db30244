// The S3 client against s3rver behind a front that recomputes every
// request's AWS Signature Version 4 with @smithy/signature-v4: put, get,
// head and delete, the bucket created on the first upload, a wrong secret
// refused, a least-privilege account that may neither list nor create
// buckets, downloads that fail or are interrupted leaving nothing, and the
// settings read from the installation's file. Against a server that accepts
// and never answers: each operation gives up after its time-out naming the
// server (an upload after its first request), and a cancel ends it at once.
#include "ambiente.h"
#include "servidormudo.h"
#include "servidors3.h"

#include "sprints/armazenamentos3.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
QByteArray le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList resumo(const QList<TServidorS3::Requisicao> &rs)
{
    QStringList l;
    for (const auto &r : rs)
        l << r.metodo + u' ' + r.caminho + u' ' + QString::number(r.status)
                + (r.codigo.isEmpty() ? QString() : u' ' + r.codigo);
    return l;
}
} // namespace

class TstArmazenamentoS3 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void caminhoCodificado_data();
    void caminhoCodificado();
    void enviaBaixaEExcluiAssinados();
    void segredoErradoRecusado();
    void contaSemPrivilegioDeBucketAindaEnvia();
    void downloadFalhoNaoDeixaNada();
    void downloadInterrompidoNaoDeixaNada();
    void configuracaoDaInstalacao();
    void servidorMudoEsgotaOTempo_data();
    void servidorMudoEsgotaOTempo();
    void cancelaNaHoraUmServidorMudo();

private:
    std::unique_ptr<TServidorS3> m_s3;
    QTemporaryDir m_dir;
};

void TstArmazenamentoS3::initTestCase()
{
    m_s3 = std::make_unique<TServidorS3>();
    QVERIFY2(m_s3->ativo(), qPrintable(m_s3->erro()));
}

void TstArmazenamentoS3::cleanupTestCase()
{
    m_s3.reset();
}

void TstArmazenamentoS3::caminhoCodificado_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("caminho");
    QTest::newRow("simples") << "protocolo/240315143005-a.pdf" << "/protocolo/240315143005-a.pdf";
    QTest::newRow("branco e sinais") << "protocolo/a b+c&d=e.txt" << "/protocolo/a%20b%2Bc%26d%3De.txt";
    QTest::newRow("acento em UTF-8") << u"protocolo/relatório.pdf"_qs << "/protocolo/relat%C3%B3rio.pdf";
    QTest::newRow("não reservados ficam") << "p/A-z_0.9~" << "/p/A-z_0.9~";
    QTest::newRow("percentual e interrogação") << "p/100%?x#y" << "/p/100%25%3Fx%23y";
}

void TstArmazenamentoS3::caminhoCodificado()
{
    QFETCH(QString, chave);
    QFETCH(QString, caminho);
    QCOMPARE(TClienteS3::caminhoCodificado(chave), caminho);
}

void TstArmazenamentoS3::enviaBaixaEExcluiAssinados()
{
    // The shared server hands out a configuration for the named bucket, so the client signs its
    // requests with the server's own credentials and endpoint.
    TClienteS3 s3(m_s3->config(QStringLiteral("bucket-ida-volta")));
    const QString origem = m_dir.filePath(QStringLiteral("origem.bin"));
    // 3 MiB: over libcurl's threshold for "Expect: 100-continue".
    QByteArray conteudo;
    for (int i = 0; i < 3 * 1048576; ++i)
        conteudo.append(char(i * 7));
    grava(origem, conteudo);
    // The key holds an accented letter, spaces and a plus sign, so the path that is signed and
    // sent must be percent-encoded; its encoded form is the path compared at the end of the test.
    const QString chave = u"protocolo/240315143005-Relatório final+1.bin"_qs;

    // The server's log keeps every request since it started, so it is cleared here to make the
    // list compared below begin with this upload.
    m_s3->limpaRequisicoes();
    // The bucket does not exist yet: listed, created, then the object.
    s3.enviaArquivo(QStringLiteral("bucket-ida-volta"), origem, chave);
    // The upload made the bucket, so the listing now includes it.
    QVERIFY(s3.listaBuckets().contains(QStringLiteral("bucket-ida-volta")));
    QVERIFY(s3.existeObjeto(QStringLiteral("bucket-ida-volta"), chave));
    // A missing key answers 404, and existeObjeto returns false for it rather than throwing, as
    // the HEAD 404 line in the expected log shows.
    QVERIFY(!s3.existeObjeto(QStringLiteral("bucket-ida-volta"), QStringLiteral("protocolo/outro")));

    const QString destino = m_dir.filePath(QStringLiteral("baixado.bin"));
    s3.baixaObjeto(QStringLiteral("bucket-ida-volta"), chave, destino);
    QCOMPARE(le(destino), conteudo);
    // A second download overwrites the file of the same name.
    grava(destino, "antigo");
    s3.baixaObjeto(QStringLiteral("bucket-ida-volta"), chave, destino);
    QCOMPARE(le(destino), conteudo);

    s3.excluiObjeto(QStringLiteral("bucket-ida-volta"), chave);
    QVERIFY(!s3.existeObjeto(QStringLiteral("bucket-ida-volta"), chave));

    const QString caminho = QStringLiteral("/bucket-ida-volta/protocolo/240315143005-Relat%C3%B3rio%20final%2B1.bin");
    // QTRY_COMPARE retries until the log matches, since the server may record a request after the
    // client has already returned. The ten lines are the upload (list, create bucket, PUT object),
    // listaBuckets, the two HEADs, the two downloads, the DELETE answered 204, and the final HEAD
    // answered 404.
    QTRY_COMPARE(resumo(m_s3->requisicoes()),
                 QStringList({QStringLiteral("GET / 200"), QStringLiteral("PUT /bucket-ida-volta 200"),
                              QStringLiteral("PUT ") + caminho + QStringLiteral(" 200"), QStringLiteral("GET / 200"),
                              QStringLiteral("HEAD ") + caminho + QStringLiteral(" 200"),
                              QStringLiteral("HEAD /bucket-ida-volta/protocolo/outro 404"),
                              QStringLiteral("GET ") + caminho + QStringLiteral(" 200"),
                              QStringLiteral("GET ") + caminho + QStringLiteral(" 200"),
                              QStringLiteral("DELETE ") + caminho + QStringLiteral(" 204"),
                              QStringLiteral("HEAD ") + caminho + QStringLiteral(" 404")}));
}

void TstArmazenamentoS3::segredoErradoRecusado()
{
    const QString bucket = QStringLiteral("bucket-segredo");
    TClienteS3 certo(m_s3->config(bucket));
    certo.criaBucket(bucket);
    const QString segredoErrado = QStringLiteral("OutroSegredo/0123456789abcdefghijABCDEFG");
    // A second client for the same bucket that differs only in its secret, so any refusal can come
    // only from the signature.
    TClienteS3 errado(m_s3->config(bucket, segredoErrado));
    const QString origem = m_dir.filePath(QStringLiteral("segredo.txt"));
    grava(origem, "conteúdo");

    // The log is cleared so the search below finds the refused PUT among this test's requests
    // only.
    m_s3->limpaRequisicoes();
    try {
        errado.enviaArquivo(bucket, origem, QStringLiteral("protocolo/x.txt"));
        QFAIL("a wrong secret was accepted");
    } catch (const ErroS3 &e) {
        QCOMPARE(e.status(), 403);
        QCOMPARE(e.codigo(), QStringLiteral("SignatureDoesNotMatch"));
        // The error message must not quote either the secret or the access key, since it may be
        // shown to a user or written to a log.
        QVERIFY(!e.mensagem().contains(segredoErrado));
        // Same check for the access key the server issues.
        QVERIFY(!e.mensagem().contains(QString::fromLatin1(TServidorS3::ChaveAcesso)));
    }
    // Refused by the front: nothing reached the store.
    QVERIFY(!certo.existeObjeto(bucket, QStringLiteral("protocolo/x.txt")));
    // The front logs the refused PUT with the error code it returned, and QTRY waits in case that
    // entry is written late.
    QTRY_VERIFY(resumo(m_s3->requisicoes()).contains(QStringLiteral("PUT /bucket-segredo/protocolo/x.txt 403 SignatureDoesNotMatch")));

    // Every operation is refused with it, and the right secret still works.
    QVERIFY_THROWS_EXCEPTION(ErroS3, errado.excluiObjeto(bucket, QStringLiteral("protocolo/x.txt")));
    // A 403 from HEAD throws instead of returning false, so a bad signature is never mistaken for
    // a missing object.
    QVERIFY_THROWS_EXCEPTION(ErroS3, errado.existeObjeto(bucket, QStringLiteral("protocolo/x.txt")));
    // The refused attempt stored nothing, so this upload is the first to create the key.
    certo.enviaArquivo(bucket, origem, QStringLiteral("protocolo/x.txt"));
    QVERIFY(certo.existeObjeto(bucket, QStringLiteral("protocolo/x.txt")));
}

void TstArmazenamentoS3::contaSemPrivilegioDeBucketAindaEnvia()
{
    // This server is separate from the shared one. The test expects it to refuse listing and
    // creating buckets with 403 AccessDenied and still accept the object PUT, so enviaArquivo must
    // carry on to the PUT after those two refusals.
    TServidorS3 restrito(TServidorS3::Opcoes{true, {QStringLiteral("bucket-restrito")}});
    QVERIFY2(restrito.ativo(), qPrintable(restrito.erro()));
    TClienteS3 s3(restrito.config(QStringLiteral("bucket-restrito")));
    const QString origem = m_dir.filePath(QStringLiteral("restrito.txt"));
    grava(origem, "pouco privilégio");

    s3.enviaArquivo(QStringLiteral("bucket-restrito"), origem, QStringLiteral("protocolo/r.txt"));
    QVERIFY(s3.existeObjeto(QStringLiteral("bucket-restrito"), QStringLiteral("protocolo/r.txt")));
    // Only the first three requests are compared; the HEAD made by existeObjeto comes after them.
    QTRY_COMPARE(resumo(restrito.requisicoes()).mid(0, 3),
                 QStringList({QStringLiteral("GET / 403 AccessDenied"),
                              QStringLiteral("PUT /bucket-restrito 403 AccessDenied"),
                              QStringLiteral("PUT /bucket-restrito/protocolo/r.txt 200")}));
}

void TstArmazenamentoS3::downloadFalhoNaoDeixaNada()
{
    const QString bucket = QStringLiteral("bucket-falha");
    TClienteS3 s3(m_s3->config(bucket));
    s3.criaBucket(bucket);
    // A fresh folder for this test, so arquivos sees only the files this test leaves behind.
    QTemporaryDir pasta;

    // A missing object: an error that says so, and no file.
    try {
        s3.baixaObjeto(bucket, QStringLiteral("protocolo/nao-existe.pdf"), pasta.filePath(QStringLiteral("a.pdf")));
        QFAIL("a missing object was downloaded");
    } catch (const ErroS3 &e) {
        QCOMPARE(e.status(), 404);
        QVERIFY2(e.mensagem().contains(QStringLiteral("NoSuchKey")), qPrintable(e.mensagem()));
    }
    // An empty listing, hidden files included, proves that no empty or partial file was left
    // behind.
    QCOMPARE(arquivos(pasta.path()), QStringList());

    // A file already there is kept as it was.
    grava(pasta.filePath(QStringLiteral("b.pdf")), "anterior");
    // The download fails with 404, and the earlier contents must survive, so the target may not be
    // truncated before a good answer arrives.
    QVERIFY_THROWS_EXCEPTION(ErroS3, s3.baixaObjeto(bucket, QStringLiteral("protocolo/nao-existe.pdf"),
                                                   pasta.filePath(QStringLiteral("b.pdf"))));
    QCOMPARE(arquivos(pasta.path()), QStringList({QStringLiteral("b.pdf")}));
    QCOMPARE(le(pasta.filePath(QStringLiteral("b.pdf"))), QByteArray("anterior"));

    // Refused with a wrong secret: nothing either.
    TClienteS3 errado(m_s3->config(bucket, QStringLiteral("x").repeated(40)));
    const QString origem = m_dir.filePath(QStringLiteral("existe.txt"));
    grava(origem, "existe");
    // The object is uploaded with the right client, so the next failure comes from the signature
    // and not from a missing key.
    s3.enviaArquivo(bucket, origem, QStringLiteral("protocolo/existe.txt"));
    QVERIFY_THROWS_EXCEPTION(ErroS3, errado.baixaObjeto(bucket, QStringLiteral("protocolo/existe.txt"),
                                                       pasta.filePath(QStringLiteral("c.txt"))));
    QCOMPARE(arquivos(pasta.path()), QStringList({QStringLiteral("b.pdf")}));

    // A folder that cannot be written: the error names the file.
    try {
        // The folders in the target path do not exist, so the local write fails after a good
        // answer. The message must still name the file the user asked for.
        s3.baixaObjeto(bucket, QStringLiteral("protocolo/existe.txt"),
                       pasta.filePath(QStringLiteral("nao/existe/c.txt")));
        QFAIL("a download into a missing folder succeeded");
    } catch (const ErroS3 &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("c.txt")), qPrintable(e.mensagem()));
    }
}

void TstArmazenamentoS3::downloadInterrompidoNaoDeixaNada()
{
    const QString bucket = QStringLiteral("bucket-lento");
    TClienteS3 s3(m_s3->config(bucket));
    const QString origem = m_dir.filePath(QStringLiteral("lento.txt"));
    grava(origem, "devagar");
    // The download of this key must still be running 50 ms after it starts, so that the timer
    // below fires inside the transfer.
    s3.enviaArquivo(bucket, origem, QStringLiteral("protocolo/__lento__.txt"));
    QTemporaryDir pasta;

    // The caller's event loop runs during the transfer: the timer fires and stops it.
    bool disparou = false;
    // The lambda captures by reference, so it can fire only while baixaObjeto runs the event loop
    // within this scope; disparou confirms that it did.
    QTimer::singleShot(50, [&] {
        disparou = true;
        s3.cancela();
    });
    try {
        s3.baixaObjeto(bucket, QStringLiteral("protocolo/__lento__.txt"), pasta.filePath(QStringLiteral("l.txt")));
        QFAIL("the interrupted download succeeded");
    } catch (const ErroS3 &e) {
        // The error is flagged as a cancellation, not as a time-out or server error.
        QVERIFY(e.cancelada());
    }
    QVERIFY(disparou);
    // After the exception the client no longer reports itself busy, and the folder holds no
    // partial file.
    QVERIFY(!s3.ocupado());
    QCOMPARE(arquivos(pasta.path()), QStringList());
    // The client stays interrupted: the action using it cannot go on by mistake.
    try {
        s3.existeObjeto(bucket, QStringLiteral("protocolo/__lento__.txt"));
        QFAIL("an interrupted client went on");
    } catch (const ErroS3 &e) {
        QVERIFY(e.cancelada());
    }
}

void TstArmazenamentoS3::configuracaoDaInstalacao()
{
    // The test environment supplies the session whose installation file is read and written below.
    TAmbienteTeste amb(TAmbienteTeste::Opcoes{false, false, false});
    // Defaults: the vendor's regional endpoint, path style only off its hosts.
    TConfigS3 vazio;
    // With nothing set, the region and the vendor endpoint built from it are the defaults.
    QCOMPARE(vazio.regiaoEfetiva(), QStringLiteral("us-east-2"));
    QCOMPARE(vazio.endpointEfetivo(), QStringLiteral("https://s3.us-east-2.amazonaws.com"));
    QVERIFY(!vazio.caminhoNoEstilo(QStringLiteral("anexos")));
    // On the default endpoint a name without a dot uses the host style, while a dotted name uses
    // the path style.
    QVERIFY(vazio.caminhoNoEstilo(QStringLiteral("anexos.grupo")));
    TConfigS3 local;
    local.endpoint = QStringLiteral("minio.grupo.local:9000/");
    QCOMPARE(local.endpointEfetivo(), QStringLiteral("https://minio.grupo.local:9000"));
    QVERIFY(local.caminhoNoEstilo(QStringLiteral("anexos")));
    // falta lists the settings still missing, and on an empty configuration that list is not
    // empty.
    QVERIFY(!vazio.falta().isEmpty());

    // Nothing configured: a plain message, and no request.
    TClienteS3 semConfig(TConfigS3::DaInstalacao());
    try {
        semConfig.poeObjeto(QStringLiteral("b"), QStringLiteral("k"), "x");
        QFAIL("a store without settings was reached");
    } catch (const ErroS3 &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("ArmazenamentoS3")), qPrintable(e.mensagem()));
    }

    // configura writes this server's endpoint, keys and bucket into the installation file of the
    // environment's session.
    m_s3->configura(amb.sessao(), QStringLiteral("bucket-instalacao"));
    const TConfigS3 c = TConfigS3::DaInstalacao();
    QCOMPARE(c.bucket, QStringLiteral("bucket-instalacao"));
    QCOMPARE(c.endpoint, m_s3->endpoint());
    QCOMPARE(c.chaveAcesso, QString::fromLatin1(TServidorS3::ChaveAcesso));
    QCOMPARE(c.chaveSecreta, QString::fromLatin1(TServidorS3::ChaveSecreta));
    QVERIFY(c.falta().isEmpty());

    // An argument overrides its setting; an empty one takes the installation's.
    TConfigS3 arg;
    arg.regiao = QStringLiteral("sa-east-1");
    // completadaCom keeps each field the argument sets and takes any empty one from c, so only the
    // region differs.
    const TConfigS3 junto = arg.completadaCom(c);
    QCOMPARE(junto.regiao, QStringLiteral("sa-east-1"));
    QCOMPARE(junto.endpoint, c.endpoint);
    QCOMPARE(junto.chaveSecreta, c.chaveSecreta);

    // Time-outs: 15 s unless the installation gives a positive number of seconds.
    QCOMPARE(c.tempoConexao, 15);
    QCOMPARE(c.tempoSemResposta, 15);
    {
        TArquivoIni ini = amb.sessao().Instalacao();
        // "0" is not positive, so the connection time-out falls back to 15.
        ini.defineValor(QString::fromLatin1(TConfigS3::Secao), QStringLiteral("TempoConexao"), QStringLiteral("0"));
        // The blanks around 7 are ignored, and the value is read as 7 seconds.
        ini.defineValor(QString::fromLatin1(TConfigS3::Secao), QStringLiteral("TempoSemResposta"), QStringLiteral(" 7 "));
        QVERIFY(ini.grava());
        // c was read before these writes and keeps 15 for both; only t sees the new values.
        const TConfigS3 t = TConfigS3::DaInstalacao();
        QCOMPARE(t.tempoConexao, 15);
        QCOMPARE(t.tempoSemResposta, 7);
    }

    // The settings read from the installation reach the running server, and an upload and check
    // succeed with them.
    TClienteS3 s3(c);
    const QString origem = m_dir.filePath(QStringLiteral("inst.txt"));
    grava(origem, "instalação");
    s3.enviaArquivo(c.bucket, origem, QStringLiteral("protocolo/inst.txt"));
    QVERIFY(s3.existeObjeto(c.bucket, QStringLiteral("protocolo/inst.txt")));
}

namespace {
// Each operation a time-out test can run. The data rows store it as an int, and the test casts it
// back.
enum class Operacao { Lista, Envio, Download, Consulta, Exclusao };

// Runs `op` on `s3`; files go in and out of `pasta`.
void realiza(TClienteS3 &s3, Operacao op, const QString &pasta)
{
    // The bucket comes from the client's own configuration, which is "anexos" for the silent
    // server.
    const QString bucket = s3.config().bucket, chave = QStringLiteral("protocolo/x.txt");
    switch (op) {
    case Operacao::Lista:
        s3.listaBuckets();
        break;
    case Operacao::Envio: {
        // The source file sits in the parent of pasta, so it never shows up in the check that
        // pasta stays empty.
        const QString origem = pasta + QStringLiteral("/../origem.txt");
        grava(origem, "x");
        s3.enviaArquivo(bucket, origem, chave);
        break;
    }
    case Operacao::Download:
        s3.baixaObjeto(bucket, chave, pasta + QStringLiteral("/x.txt"));
        break;
    case Operacao::Consulta:
        s3.existeObjeto(bucket, chave);
        break;
    case Operacao::Exclusao:
        s3.excluiObjeto(bucket, chave);
        break;
    }
}

// A configuration that points at the silent server with well-formed keys. Both time-outs keep
// their defaults, which the cancel test expects to be 15.
TConfigS3 configMudo(const TServidorMudo &mudo)
{
    TConfigS3 c;
    c.bucket = QStringLiteral("anexos");
    c.endpoint = mudo.endpoint();
    c.chaveAcesso = QString::fromLatin1(TServidorS3::ChaveAcesso);
    c.chaveSecreta = QString::fromLatin1(TServidorS3::ChaveSecreta);
    return c;
}
} // namespace

void TstArmazenamentoS3::servidorMudoEsgotaOTempo_data()
{
    QTest::addColumn<int>("operacao");
    QTest::addColumn<QString>("nome");
    // nome is the phrase for the operation that the time-out message must contain.
    QTest::newRow("lista de buckets") << int(Operacao::Lista) << "a lista de buckets";
    // The first request (the list) fails: neither the bucket's creation nor
    // the PUT waits again.
    QTest::newRow("envio") << int(Operacao::Envio) << "a lista de buckets";
    QTest::newRow("download") << int(Operacao::Download) << "o download do arquivo";
    QTest::newRow("consulta") << int(Operacao::Consulta) << "a consulta do arquivo";
    QTest::newRow("exclusão") << int(Operacao::Exclusao) << "a exclusão do arquivo";
}

void TstArmazenamentoS3::servidorMudoEsgotaOTempo()
{
    QFETCH(int, operacao);
    QFETCH(QString, nome);
    TServidorMudo mudo;
    QVERIFY(mudo.ativo());
    TConfigS3 c = configMudo(mudo);
    // Only the no-answer time-out is shortened to 1 s. The silent server accepts the connection,
    // so the 15 s connection time-out never applies.
    c.tempoSemResposta = 1;
    TClienteS3 s3(c);
    QTemporaryDir pasta;
    QElapsedTimer t;
    t.start();
    try {
        realiza(s3, Operacao(operacao), pasta.path());
        QFAIL("a silent server answered");
    } catch (const ErroS3 &e) {
        QVERIFY(e.semResposta());
        QVERIFY(!e.cancelada());
        // The message gives the server's host and port, the time-out in seconds and the
        // operation's phrase, with the 1 s case in the singular.
        QCOMPARE(e.mensagem(), QStringLiteral("O servidor de arquivos 127.0.0.1:%1 não respondeu em 1 segundo (%2). "
                                              "Verifique a rede ou tente novamente mais tarde.")
                                   .arg(mudo.porta())
                                   .arg(nome));
    }
    const qint64 ms = t.elapsed();
    // The elapsed time must be at least about 1 s, and far below the 15 s connection time-out, so
    // the no-answer limit is what ended the wait.
    QVERIFY2(ms >= 900 && ms < 3500, qPrintable(QString::number(ms)));
    // A single connection proves that an upload stops after its first request, the listing, fails,
    // and does not go on to create the bucket or send the PUT.
    QCOMPARE(mudo.conexoes(), 1);
    QCOMPARE(arquivos(pasta.path()), QStringList());
    QVERIFY(!s3.ocupado());
}

// With the usual time-outs (15 s) the wait is cut by cancela() at once, not
// at the transfer's next progress call.
void TstArmazenamentoS3::cancelaNaHoraUmServidorMudo()
{
    TServidorMudo mudo;
    QVERIFY(mudo.ativo());
    const TConfigS3 c = configMudo(mudo);
    QCOMPARE(c.tempoSemResposta, 15);
    QCOMPARE(c.tempoConexao, 15);
    TClienteS3 s3(c);
    QTemporaryDir pasta;
    QElapsedTimer t;
    // The timer starts t only at the cancel, so t measures from cancela() to the exception.
    // t.isValid() below proves the timer fired during the download.
    QTimer::singleShot(200, [&] {
        t.start();
        s3.cancela();
    });
    try {
        realiza(s3, Operacao::Download, pasta.path());
        QFAIL("a silent server answered");
    } catch (const ErroS3 &e) {
        QVERIFY(e.cancelada());
        QVERIFY(!e.semResposta());
    }
    QVERIFY(t.isValid());
    // The exception must arrive within 300 ms of the cancel, although both time-outs are 15 s.
    QVERIFY2(t.elapsed() < 300, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(arquivos(pasta.path()), QStringList());
}

QTEST_MAIN(TstArmazenamentoS3)
#include "tst_armazenamentos3.moc"

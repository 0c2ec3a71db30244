// The session's HTTP service against the project's web server stand-in on
// 127.0.0.1: downloads with progress, stored names with blanks, uploads and
// deletions in the request form the registers send, and every failure
// reported as ErroHttp without a half-written file.
#include "ambiente.h"
#include "servidorweb.h"

#include "data/http.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

namespace {
// The Accept header sent with the form posts. The server records the headers, so the test checks
// that this value arrived unchanged.
const QByteArray Accept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// Builds a little over 3 MiB of blank-separated decimal numbers. The text never repeats, so a
// truncated or reordered transfer shows in the byte comparison. The last number may take the size
// slightly past 3 MiB.
QByteArray conteudoGrande()
{
    QByteArray b;
    b.reserve(3 * 1024 * 1024);
    for (int i = 0; b.size() < 3 * 1024 * 1024; ++i)
        b += QByteArray::number(i) + ' ';
    return b;
}

// Returns empty bytes when the file cannot be opened.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists hidden entries as well, so any file left in the folder, hidden or not, makes the listing
// differ. Sorted by name for stable comparison.
QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

class TstHttp : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, giving a fresh environment and server. Request counts start at zero
    // and files from one test do not reach the next.
    void init()
    {
        m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false, .conectar = false});
        m_web = std::make_unique<TServidorWeb>(m_amb->pasta() + QStringLiteral("/site"));
        // If the server did not start, the test stops and prints the server's own error.
        QVERIFY2(m_web->ativo(), qPrintable(m_web->erro()));
        // Points the session's web host at this server; the address check in servicoDaSessao
        // relies on this.
        m_web->configura(m_amb->sessao());
        m_destino = m_amb->pasta() + QStringLiteral("/downloads");
        QDir().mkpath(m_destino);
    }
    void cleanup()
    {
        // The server, which serves a folder inside the environment's folder, is released before
        // the environment.
        m_web.reset();
        m_amb.reset();
    }

    void servicoDaSessao()
    {
        TGeral &s = m_amb->sessao();
        // The session's Http() is the same object as the one reached through the global Sessao().
        QCOMPARE(&s.Http(), &Sessao().Http());
        QCOMPARE(s.EnderecoWeb(QStringLiteral("/Portal")), m_web->endereco(QStringLiteral("/Portal")));
        QVERIFY(s.Http().obtem(s.PaginaDeSuporte).contains("Portal"));
    }

    void baixaComProgressoENomeComBrancos()
    {
        TGeral &s = m_amb->sessao();
        const QString nome = QStringLiteral("241201120000000-Plano de Metas 2025.xlsx");
        const QByteArray dados = conteudoGrande();
        m_web->poeArquivo(QStringLiteral("ArquivosAnexados/Velto/Objetivo/") + nome, dados);

        THttp &http = s.Http();
        QSignalSpy inicio(&http, &THttp::transferenciaIniciada);
        QSignalSpy progresso(&http, &THttp::progresso);
        QSignalSpy fim(&http, &THttp::transferenciaConcluida);
        QList<QPair<qint64, qint64>> passos;
        // The stand-in sends this one in pieces, so that progress comes in steps.
        const QString endereco = s.EnderecoWeb(QStringLiteral("/lento/ArquivosAnexados/Velto/Objetivo/") + THttp::nomeParaEndereco(nome));
        // The callback receives the bytes received so far and the total. Each call is recorded to
        // check the order of the steps.
        http.baixaArquivo(endereco, m_destino + u'/' + nome,
                          [&](qint64 recebidos, qint64 total) { passos.append({recebidos, total}); });

        QCOMPARE(le(m_destino + u'/' + nome), dados);
        QCOMPARE(inicio.size(), 1);
        // transferenciaIniciada carries the total size of the body as its first argument.
        QCOMPARE(inicio.at(0).at(0).toLongLong(), qint64(dados.size()));
        // At least two steps, never decreasing, and the last step reports the whole body as both
        // received and total.
        QVERIFY(passos.size() >= 2);
        QCOMPARE(passos.last(), qMakePair(qint64(dados.size()), qint64(dados.size())));
        for (int i = 1; i < passos.size(); ++i)
            QVERIFY(passos.at(i).first >= passos.at(i - 1).first);
        // One progress signal is emitted for each callback call.
        QCOMPARE(progresso.size(), passos.size());
        QCOMPARE(fim.size(), 1);
        QCOMPARE(arquivos(m_destino), QStringList{nome});

        // QTRY_COMPARE lets the event loop run until the server has recorded the request.
        QTRY_COMPARE(m_web->requisicoes().size(), 1);
        const auto r = m_web->requisicoes().first();
        QCOMPARE(r.metodo, QStringLiteral("GET"));
        QCOMPARE(r.alvo, QStringLiteral("/lento/ArquivosAnexados/Velto/Objetivo/241201120000000-Plano%20de%20Metas%202025.xlsx"));
        QCOMPARE(r.status, 200);
    }

    // Only blanks become "%20"; the characters that would cut the path
    // short are escaped so that the file asked for is the file served.
    void nomesNoEndereco_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("alvo");
        // Each blank is escaped on its own, so two blanks give "%20%20".
        QTest::newRow("brancos") << "a b  c.txt" << "a%20b%20%20c.txt";
        QTest::newRow("outros sinais intactos") << "x-(1)_[2]+&=,;@!.txt" << "x-(1)_[2]+&=,;@!.txt";
        // '#' becomes %23, '?' becomes %3F and '%' becomes %25, while '=' stays. Without this, '#'
        // or '?' would end the path early.
        QTest::newRow("cerquilha, interrogação, percentual") << "n#1?v=2 100%.txt" << "n%231%3Fv=2%20100%25.txt";
        // An existing '%' is escaped again, so the server receives the literal name "a%20b.txt".
        QTest::newRow("já parece escapado") << "a%20b.txt" << "a%2520b.txt";
    }
    void nomesNoEndereco()
    {
        QFETCH(QString, nome);
        QFETCH(QString, alvo);
        QCOMPARE(THttp::nomeParaEndereco(nome), alvo);
        m_web->poeArquivo(QStringLiteral("ArquivosAnexados/MensagensUsuario/") + nome, nome.toUtf8());
        TGeral &s = m_amb->sessao();
        s.Http().baixaArquivo(s.EnderecoWeb(QStringLiteral("/ArquivosAnexados/MensagensUsuario/") + THttp::nomeParaEndereco(nome)),
                              m_destino + QStringLiteral("/baixado"));
        // The body is the name's own UTF-8 bytes, so matching bytes show that the file served is
        // the file named.
        QCOMPARE(le(m_destino + QStringLiteral("/baixado")), nome.toUtf8());
        QTRY_COMPARE(m_web->requisicoes().size(), 1);
        QCOMPARE(m_web->requisicoes().first().alvo, QStringLiteral("/ArquivosAnexados/MensagensUsuario/") + alvo);
    }

    // A failed download leaves the target as it was and no partial file.
    void falhaNaoDeixaArquivo_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("trecho");
        // Status 0 marks a failure with no HTTP status, here a connection closed by the server.
        // Each message also has to contain the full address asked for.
        QTest::newRow("não encontrado") << "/ArquivosAnexados/Velto/Objetivo/nao%20existe.pdf" << 404 << "404";
        QTest::newRow("erro do servidor") << "/erro/500" << 500 << "500";
        QTest::newRow("indisponível") << "/erro/503" << 503 << "503 Service Unavailable";
        QTest::newRow("conexão interrompida") << "/erro/interrompe" << 0 << "encerrou a conexão";
    }
    void falhaNaoDeixaArquivo()
    {
        QFETCH(QString, caminho);
        QFETCH(int, status);
        QFETCH(QString, trecho);
        // A file with earlier content is put at the target first. A failed download must leave it
        // unchanged.
        const QString alvo = m_destino + QStringLiteral("/relatorio.pdf");
        {
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("versão anterior");
        }
        try {
            m_amb->sessao().Http().baixaArquivo(m_web->endereco(caminho), alvo);
            QFAIL("sem erro");
        } catch (const ErroHttp &e) {
            QCOMPARE(e.status(), status);
            QVERIFY2(e.mensagem().contains(trecho), qPrintable(e.mensagem()));
            QVERIFY(e.mensagem().contains(m_web->endereco(caminho)));
        }
        QCOMPARE(le(alvo), QByteArray("versão anterior"));
        QCOMPARE(arquivos(m_destino), QStringList{QStringLiteral("relatorio.pdf")});
    }

    // The stand-in itself never serves a file outside its folder, whatever
    // the request line says (sent raw: a client would tidy such paths).
    void substitutoRecusaForaDaRaiz_data()
    {
        QTest::addColumn<QByteArray>("alvo");
        QTest::newRow("..") << QByteArray("/ArquivosAnexados/../segredo.txt");
        QTest::newRow("%2e%2e") << QByteArray("/ArquivosAnexados/%2e%2e/segredo.txt");
        QTest::newRow("barra codificada") << QByteArray("/ArquivosAnexados/x%2f..%2f..%2fsegredo.txt");
        QTest::newRow("barra invertida") << QByteArray("/ArquivosAnexados/..%5csegredo.txt");
    }
    void substitutoRecusaForaDaRaiz()
    {
        QFETCH(QByteArray, alvo);
        {
            QFile f(m_amb->pasta() + QStringLiteral("/segredo.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("segredo");
        }
        // A raw socket sends the request line exactly as written, with no path normalisation by a
        // client.
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), m_web->porta());
        QVERIFY(s.waitForConnected(5000));
        s.write("GET " + alvo + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray resposta;
        // Reads until the server closes or falls silent for 5 s, then reads once more for the last
        // bytes.
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(5000))
            resposta += s.readAll();
        resposta += s.readAll();
        QVERIFY2(resposta.startsWith("HTTP/1.1 403"), resposta.constData());
        // The answer must not carry the file's content anywhere in its body.
        QVERIFY(!resposta.contains("segredo\n") && !resposta.endsWith("segredo"));
    }

    void servidorFora()
    {
        THttp &http = m_amb->sessao().Http();
        QVERIFY_THROWS_EXCEPTION(ErroHttp, http.obtem(QStringLiteral("http://127.0.0.1:1/Portal")));
        try {
            http.baixaArquivo(QStringLiteral("http://127.0.0.1:1/x.pdf"), m_destino + QStringLiteral("/x.pdf"));
            QFAIL("sem erro");
        } catch (const ErroHttp &e) {
            // A refused connection is reported in the message with the word "recusou".
            QVERIFY2(e.mensagem().contains(QStringLiteral("recusou")), qPrintable(e.mensagem()));
        }
        QVERIFY(arquivos(m_destino).isEmpty());
    }

    void semRespostaEsgotaOTempo()
    {
        THttp &http = m_amb->sessao().Http();
        // A short overall limit; the elapsed-time check below only bounds the wait loosely.
        http.defineTempoLimite(300);
        QElapsedTimer t;
        t.start();
        QVERIFY_THROWS_EXCEPTION(ErroHttp, http.baixaArquivo(m_web->endereco(QStringLiteral("/erro/silencio")),
                                                             m_destino + QStringLiteral("/x")));
        QVERIFY(t.elapsed() < 10000);
        // Once a request has failed, the service is no longer busy and can take the next one.
        QVERIFY(!http.ocupado());
        QVERIFY(arquivos(m_destino).isEmpty());
    }

    void cancelada()
    {
        THttp &http = m_amb->sessao().Http();
        // The zero-delay timer fires during the blocking obtem call, so obtem must run an event
        // loop while it waits. The lambda checks that the service is busy before cancelling.
        QTimer::singleShot(0, &http, [&http]() {
            QVERIFY(http.ocupado());
            http.cancela();
        });
        try {
            http.obtem(m_web->endereco(QStringLiteral("/erro/silencio")));
            QFAIL("sem erro");
        } catch (const ErroHttp &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("interrompida")), qPrintable(e.mensagem()));
            // cancelada() tells a cancel apart from a time-out or a network failure.
            QVERIFY(e.cancelada());
        }
    }

    // A server that takes the connection but never answers fails once the
    // answer time-out passes (15 s unless set), long before the transfer
    // time-out; an answer that started is not cut by it.
    void respostaQueNaoComeca()
    {
        THttp &http = m_amb->sessao().Http();
        QCOMPARE(http.tempoResposta(), THttp::TempoRespostaPadraoMs);
        // 200 ms appears in the message as "0,2 segundo", with a comma as the decimal mark.
        http.defineTempoResposta(200);
        QElapsedTimer t;
        t.start();
        // Both the in-memory request and the file download must fail the same way.
        for (const bool arquivo : {false, true}) {
            try {
                if (arquivo)
                    http.baixaArquivo(m_web->endereco(QStringLiteral("/erro/silencio")), m_destino + QStringLiteral("/x"));
                else
                    http.obtem(m_web->endereco(QStringLiteral("/erro/silencio")));
                QFAIL("sem erro");
            } catch (const ErroHttp &e) {
                QVERIFY2(e.mensagem().endsWith(QStringLiteral(": o servidor não começou a responder em 0,2 segundo.")),
                         qPrintable(e.mensagem()));
                QVERIFY(!e.cancelada());
            }
        }
        QVERIFY(t.elapsed() < 10000);
        QVERIFY(!http.ocupado());
        QVERIFY(arquivos(m_destino).isEmpty());

        // Sent in pieces 50 ms apart, 400 ms in all: the answer started in time.
        const QByteArray dados = conteudoGrande();
        m_web->poeArquivo(QStringLiteral("ArquivosAnexados/lento.bin"), dados);
        http.baixaArquivo(m_web->endereco(QStringLiteral("/lento/ArquivosAnexados/lento.bin")),
                          m_destino + QStringLiteral("/lento.bin"));
        QCOMPARE(le(m_destino + QStringLiteral("/lento.bin")), dados);
    }

    // A body kept in memory is refused beyond its limit; files have none.
    void limiteDoCorpoEmMemoria_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<qint64>("folga"); // limit minus the body's size
        // A limit equal to the body's size lets it through, and one byte less refuses it. With the
        // body sent in pieces and a limit 1 MiB below its size, the request is still refused, so
        // the limit applies to the total rather than to each piece.
        QTest::newRow("cabe exatamente") << "/ArquivosAnexados/grande.bin" << qint64(0);
        QTest::newRow("um byte a mais") << "/ArquivosAnexados/grande.bin" << qint64(-1);
        QTest::newRow("em partes, acima") << "/lento/ArquivosAnexados/grande.bin" << qint64(-1024 * 1024);
    }
    void limiteDoCorpoEmMemoria()
    {
        QFETCH(QString, caminho);
        QFETCH(qint64, folga);
        const QByteArray dados = conteudoGrande();
        m_web->poeArquivo(QStringLiteral("ArquivosAnexados/grande.bin"), dados);
        THttp &http = m_amb->sessao().Http();
        const QString endereco = m_web->endereco(caminho);
        if (folga >= 0) {
            // The third argument of obtem is the largest body, in bytes, kept in memory.
            QCOMPARE(http.obtem(endereco, {}, dados.size() + folga), dados);
        } else {
            try {
                http.obtem(endereco, {}, dados.size() + folga);
                QFAIL("sem erro");
            } catch (const ErroHttp &e) {
                QVERIFY2(e.mensagem().contains(QStringLiteral("passa do limite")), qPrintable(e.mensagem()));
            }
            QVERIFY(!http.ocupado());
        }
        // The default limit leaves room for what the program fetches into memory.
        QCOMPARE(http.obtem(endereco), dados);
        http.baixaArquivo(endereco, m_destino + QStringLiteral("/grande.bin"));
        QCOMPARE(le(m_destino + QStringLiteral("/grande.bin")), dados);
    }

    void enderecosInvalidos_data()
    {
        QTest::addColumn<QString>("endereco");
        // Every one of these raises ErroHttp: an empty address, one without a scheme, and file and
        // ftp addresses.
        QTest::newRow("vazio") << "";
        QTest::newRow("sem esquema") << "intranet/Portal";
        QTest::newRow("outro esquema") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://host/x";
    }
    void enderecosInvalidos()
    {
        QFETCH(QString, endereco);
        QVERIFY_THROWS_EXCEPTION(ErroHttp, m_amb->sessao().Http().obtem(endereco));
    }

    void pastaDeDestinoInexistente()
    {
        try {
            // Missing folders on the target path are not created; the download fails with a "Não
            // foi possível gravar" message.
            m_amb->sessao().Http().baixaArquivo(m_web->endereco(QStringLiteral("/Portal")),
                                                m_destino + QStringLiteral("/nao/existe/x.html"));
            QFAIL("sem erro");
        } catch (const ErroHttp &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("Não foi possível gravar")), qPrintable(e.mensagem()));
        }
    }

    // Upload and deletion in the form the objective and indicator registers send.
    void anexaEExclui()
    {
        TGeral &s = m_amb->sessao();
        THttp &http = s.Http();
        // The body contains CRLF and a line starting with "--", like a multipart boundary. The
        // stored bytes must still match exactly.
        const QByteArray dados("%PDF-1.4 conteúdo do anexo\r\n--não é fronteira\r\n");
        const QString armazenado = QStringLiteral("250101093000123-Relatorio U.pdf");
        const QByteArray resposta = http.enviaFormulario(
            s.EnderecoWeb(QStringLiteral("/adm/Upload.aspx")),
            {THttp::Parte::arquivo(QStringLiteral("File"), QStringLiteral("Relatório Ú.pdf"), dados),
             THttp::Parte::campo(QStringLiteral("nmArquivo"), armazenado),
             THttp::Parte::campo(QStringLiteral("dsCaminho"), QStringLiteral("/ArquivosAnexados/Velto/Objetivo")),
             THttp::Parte::campo(QStringLiteral("sgOperacao"), QStringLiteral("I"))},
            {{"Accept", Accept}});
        QVERIFY(!resposta.isEmpty());
        const QString guardado = QStringLiteral("ArquivosAnexados/Velto/Objetivo/") + armazenado;
        // The server stores the file under nmArquivo inside dsCaminho, not under the file name of
        // the uploaded part.
        QCOMPARE(m_web->conteudo(guardado), dados);

        QTRY_COMPARE(m_web->requisicoes().size(), 1);
        const auto envio = m_web->requisicoes().first();
        QCOMPARE(envio.metodo, QStringLiteral("POST"));
        QCOMPARE(envio.alvo, QStringLiteral("/adm/Upload.aspx"));
        QCOMPARE(envio.cabecalhos.value(QStringLiteral("accept")), QString::fromLatin1(Accept));
        QVERIFY(envio.cabecalhos.value(QStringLiteral("content-type")).startsWith(QStringLiteral("multipart/form-data")));
        // The parts arrive in the order they were given.
        QCOMPARE(envio.nomesDasPartes(), (QStringList{"File", "nmArquivo", "dsCaminho", "sgOperacao"}));
        QVERIFY(envio.partes.at(0).ehArquivo);
        QCOMPARE(envio.partes.at(0).arquivo, QStringLiteral("Relatório Ú.pdf"));
        QCOMPARE(envio.partes.at(0).tipo, QStringLiteral("application/octet-stream"));
        QCOMPARE(envio.partes.at(0).tamanho, qint64(dados.size()));
        QCOMPARE(envio.campo(QStringLiteral("nmArquivo")), armazenado);

        // Served afterwards at the folder's path, blanks as %20.
        QCOMPARE(http.obtem(s.EnderecoWeb(QStringLiteral("/ArquivosAnexados/Velto/Objetivo/")
                                          + THttp::nomeParaEndereco(armazenado))),
                 dados);

        // Deleted with the folder written without its leading slash.
        http.enviaFormulario(s.EnderecoWeb(QStringLiteral("/adm/Upload.aspx")),
                             {THttp::Parte::campo(QStringLiteral("nmArquivo"), armazenado),
                              THttp::Parte::campo(QStringLiteral("dsCaminho"), QStringLiteral("ArquivosAnexados/Velto/Objetivo")),
                              THttp::Parte::campo(QStringLiteral("sgOperacao"), QStringLiteral("D"))},
                             {{"Accept", Accept}});
        QVERIFY(!m_web->existe(QStringLiteral("ArquivosAnexados/Velto/Objetivo/") + armazenado));
        // Three requests so far: the upload, the GET of the stored file and the deletion.
        QTRY_COMPARE(m_web->requisicoes().size(), 3);
        QCOMPARE(m_web->requisicoes().at(2).nomesDasPartes(), (QStringList{"nmArquivo", "dsCaminho", "sgOperacao"}));
        try {
            // After the deletion the same address answers 404.
            http.obtem(s.EnderecoWeb(QStringLiteral("/ArquivosAnexados/Velto/Objetivo/250101093000123-Relatorio%20U.pdf")));
            QFAIL("sem erro");
        } catch (const ErroHttp &e) {
            QCOMPARE(e.status(), 404);
        }
    }

    // Names from outside cannot reach files outside the site's folder, nor
    // break the form's headers.
    void formularioHostil_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<int>("status");
        QTest::newRow("nome com ..") << "../../fora.txt" << "/ArquivosAnexados/Velto/Objetivo" << 403;
        QTest::newRow("pasta com ..") << "fora.txt" << "/ArquivosAnexados/../../" << 403;
        // The C++ escapes give the text C:\\Windows, with two backslashes.
        QTest::newRow("pasta absoluta do Windows") << "fora.txt" << "C:\\\\Windows" << 403;
        QTest::newRow("barra invertida no nome") << "..\\\\fora.txt" << "ArquivosAnexados" << 403;
    }
    void formularioHostil()
    {
        QFETCH(QString, nome);
        QFETCH(QString, pasta);
        QFETCH(int, status);
        TGeral &s = m_amb->sessao();
        try {
            s.Http().enviaFormulario(s.EnderecoWeb(QStringLiteral("/adm/Upload.aspx")),
                                     {THttp::Parte::arquivo(QStringLiteral("File"), QStringLiteral("x\"\r\nX-Injetado: 1"), "x"),
                                      THttp::Parte::campo(QStringLiteral("nmArquivo"), nome),
                                      THttp::Parte::campo(QStringLiteral("dsCaminho"), pasta),
                                      THttp::Parte::campo(QStringLiteral("sgOperacao"), QStringLiteral("I"))});
            QFAIL("sem erro");
        } catch (const ErroHttp &e) {
            QCOMPARE(e.status(), status);
        }
        // Nothing is written in the environment's folder or in the folder that holds the site
        // root.
        QVERIFY(!QFileInfo::exists(m_amb->pasta() + QStringLiteral("/fora.txt")));
        QVERIFY(!QFileInfo::exists(QFileInfo(m_web->raiz()).absolutePath() + QStringLiteral("/fora.txt")));
        QTRY_COMPARE(m_web->requisicoes().size(), 1);
        const auto r = m_web->requisicoes().first();
        QCOMPARE(r.nomesDasPartes(), (QStringList{"File", "nmArquivo", "dsCaminho", "sgOperacao"}));
        // The quote, CR and LF reach the server as %22, %0D and %0A, so the header stays whole and
        // all four parts are still read.
        QCOMPARE(r.partes.first().arquivo, QStringLiteral("x%22%0D%0AX-Injetado: 1"));
    }

private:
    // Both are recreated in init and released in cleanup for each test.
    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TServidorWeb> m_web;
    QString m_destino;
};

QTEST_MAIN(TstHttp)
#include "tst_http.moc"

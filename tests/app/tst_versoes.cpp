/*
 * Tests how Versoes picks a pending release of the program from segVersaoSistema, decides whether
 * it is mandatory, and then asks the user, downloads the installer, checks it, starts it and ends
 * the program. Each test builds a fresh TAmbienteTeste (most with .demo = false) and inserts the
 * product rows and release rows through produtos and insere. Many tests also serve installer bytes
 * from a local TServidorWeb. They then call Ganchos().verificaAtualizacao or
 * Ganchos().instalaVersao and read the outcome from the services the environment records: messages
 * shown, processes started and program endings, plus callbacks hooked into
 * Ganchos().progressoAtualizacao. cleanup clears those callbacks after every test, and
 * initTestCase sets Versoes::EsperaObrigatoriaMs to zero once for the whole run.
 */
#include "ambiente.h"
#include "servidorweb.h"

#include "app/ganchos.h"
#include "app/versoes.h"
#include "data/consulta.h"
#include "data/http.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Status text reported when the download begins; eventosDeProgresso expects each later progress
// text to be this prefix plus two spaces and a percentage.
const QString Baixando = QStringLiteral("Baixando o arquivo de instalação...");

// QByteArray::toHex yields lowercase hex. opcionalAceitaBaixaEIniciaOInstalador stores the
// uppercase form and still passes, so the digest comparison does not depend on case.
QString sha256(const QByteArray &dados)
{
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
}

// Turns a value into an SQL literal by doubling single quotes and wrapping it in quotes, so O'x
// becomes 'O''x'. A null QString becomes unquoted NULL, while an empty but non-null one becomes
// ''. Unset Versao strings are null, so they reach the table as NULL.
QString textoSql(const QString &t)
{
    if (t.isNull())
        return QStringLiteral("NULL");
    QString s = t;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// One release row of the fixture.
struct Versao {
    // The four version digits. With aggregate initialisation a fifth value sets ativa and a sixth
    // sets minima, so {1, 0, 9, 0, true, true} is an active mandatory 1.0.9.0.
    int d1, d2, d3, d4;
    // Stored as flAtiva; escolhaDaVersao shows an inactive newer release is never the pending one,
    // though an inactive mandatory one can still make a newer active release mandatory.
    bool ativa = true;
    // Stored as flVersaoMinima; the rows marked this way are the ones the tests treat as
    // mandatory.
    bool minima = false;
    // origem1 and origem2 are the first and second download addresses, and stay NULL when unset.
    // destino is the path under Versoes::PastaLocal() where the installer is written. parametros
    // becomes the installer's leading arguments. digesto is the expected SHA-256 in dsHashSHA256.
    QString origem1, origem2, destino = QStringLiteral("Velto/Instalador/VeltoSetup.sh"),
                              parametros = QStringLiteral("/SILENT"), digesto;
    // Product id; 1 is the program's own product in produtos, so rows with 2 belong to the other
    // product and are never pending.
    int idSistema = 1;
    // When left null, insere writes the text Notas as dsVersao instead, so that column is never
    // NULL in the fixture.
    QString notas;
};

// The products of the fixture: "Velto" (the program) and another one.
void produtos(TAmbienteTeste &amb)
{
    // Both products are active; the second exists only so a newer release of another product can
    // be shown to be ignored.
    amb.sql(QStringLiteral("INSERT INTO segSistema (idSistema, nmSistema, flAtiva) VALUES (1, 'Velto', 1), (2, 'Kadro', 1);"));
}

// Fills all thirteen placeholders in order. The last five strings go through one multi-argument
// arg call, and every text value passes through textoSql so nulls become NULL and quotes are
// doubled.
void insere(TAmbienteTeste &amb, const Versao &v)
{
    amb.sql(QStringLiteral("INSERT INTO segVersaoSistema (idSistema, nnVersao1, nnVersao2, nnVersao3, nnVersao4, dsVersao,"
                           " flAtiva, flVersaoMinima, dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino, dsParametros,"
                           " dsHashSHA256) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13);")
                .arg(v.idSistema)
                .arg(v.d1)
                .arg(v.d2)
                .arg(v.d3)
                .arg(v.d4)
                .arg(textoSql(v.notas.isNull() ? QStringLiteral("Notas") : v.notas))
                .arg(v.ativa ? 1 : 0)
                .arg(v.minima ? 1 : 0)
                .arg(textoSql(v.origem1), textoSql(v.origem2), textoSql(v.destino), textoSql(v.parametros),
                     textoSql(v.digesto)));
}

// What the update check reported.
struct Registro {
    // Every status text reported, in order; tests index into it, for example value(1) for the
    // mandatory notice.
    QStringList status;
    // inicios holds each total size announced at download start; posicoes holds each byte position
    // reported during the download.
    QList<qint64> inicios, posicoes;
};

// Points the three progress callbacks at r by reference, so r must live until the check returns;
// cleanup drops these lambdas after the test.
void escuta(Registro &r)
{
    Ganchos().progressoAtualizacao.status = [&r](const QString &t) { r.status << t; };
    Ganchos().progressoAtualizacao.inicio = [&r](qint64 m) { r.inicios << m; };
    Ganchos().progressoAtualizacao.posicao = [&r](qint64 p) { r.posicoes << p; };
}

// A shell-script header padded with whole lines until it reaches tamanho bytes, so the result may
// exceed tamanho by up to one padding line; the default is 4096.
QByteArray instalador(int tamanho = 4096)
{
    QByteArray b("#!/bin/sh\necho instalador de teste\n");
    while (b.size() < tamanho)
        b += "# enchimento do instalador de teste ............................................\n";
    return b;
}

} // namespace

// Registers Versao with the meta-type system so QList<Versao> can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Versao)

class TstVersoes : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test; nothing restores the value afterwards, so it holds for
    // every test in the run.
    void initTestCase() { Versoes::EsperaObrigatoriaMs = 0; }
    // Runs after every test function and data row; resetting the hooks removes lambdas that
    // captured locals of the test that just ended.
    void cleanup() { Ganchos().progressoAtualizacao = {}; }

    void chaveDaVersao_data()
    {
        QTest::addColumn<QStringList>("digitos");
        QTest::addColumn<qint64>("chave");
        QTest::newRow("1.0.8.3") << QStringList{"1", "0", "8", "3"} << qint64(1000803);
        QTest::newRow("99.99.99.99") << QStringList{"99", "99", "99", "99"} << qint64(99999999);
        QTest::newRow("1.10.0.0") << QStringList{"1", "10", "0", "0"} << qint64(1100000);
        QTest::newRow("0.0.0.1") << QStringList{"0", "0", "0", "1"} << qint64(1);
    }
    // Checks that the C++ key and the SQL expression from ExpressaoChave agree on the same digits;
    // the alias passed must match the alias V used in the FROM clause.
    void chaveDaVersao()
    {
        QFETCH(QStringList, digitos);
        QFETCH(qint64, chave);
        TAmbienteTeste amb({.demo = false});
        QCOMPARE(Versoes::ChaveVersao(digitos[0], digitos[1], digitos[2], digitos[3]), chave);
        // The database builds the same key from the row's digits.
        produtos(amb);
        // Only the digits are given; the other fields keep their defaults, and the table holds
        // just this one row, so valor reads its key.
        insere(amb, {digitos[0].toInt(), digitos[1].toInt(), digitos[2].toInt(), digitos[3].toInt()});
        QCOMPARE(amb.valor(QStringLiteral("SELECT %1 FROM segVersaoSistema V").arg(Versoes::ExpressaoChave("V")))
                     .toLongLong(),
                 chave);
    }

    // The program's own version comes from the build and the session shows 1.0.8.3. Every other
    // test treats that as the installed release, so rows at or below key 1000803 are never
    // pending.
    void chaveDoProgramaVemDaCompilacao()
    {
        TAmbienteTeste amb({.demo = false});
        QCOMPARE(amb.sessao().Versao, QStringLiteral("1.0.8.3"));
        QCOMPARE(Versoes::ChaveVersaoPrograma(), qint64(1000803));
    }

    // Which release the check picks, and whether it is mandatory.
    void escolhaDaVersao_data()
    {
        QTest::addColumn<QList<Versao>>("versoes");
        QTest::addColumn<QString>("pendente"); // empty: none
        QTest::addColumn<bool>("obrigatoria");
        // Same digits as the build, so this row is installed rather than pending.
        const Versao atual{1, 0, 8, 3};
        QTest::newRow("nenhuma mais nova") << QList<Versao>{{1, 0, 7, 9}, atual} << QString() << false;
        // A mandatory release older than the program has already been passed, so it makes nothing
        // pending or mandatory.
        QTest::newRow("programa mais novo que todas")
            << QList<Versao>{{1, 0, 5, 0, true, true}, {1, 0, 8, 2}} << QString() << false;
        QTest::newRow("mais nova inativa") << QList<Versao>{atual, {1, 0, 9, 0, false}} << QString() << false;
        // The lambda sets idSistema after construction because aggregate order puts it behind all
        // the strings.
        QTest::newRow("mais nova de outro produto")
            << QList<Versao>{atual, [] { Versao v{2, 0, 0, 0}; v.idSistema = 2; return v; }()} << QString() << false;
        QTest::newRow("opcional") << QList<Versao>{atual, {1, 0, 9, 0}} << QStringLiteral("1.0.9.0") << false;
        QTest::newRow("a mais nova das pendentes")
            << QList<Versao>{{1, 0, 9, 0}, {1, 1, 0, 0}, {1, 0, 10, 0}} << QStringLiteral("1.1.0.0") << false;
        QTest::newRow("obrigatoria") << QList<Versao>{{1, 0, 9, 0, true, true}} << QStringLiteral("1.0.9.0") << true;
        QTest::newRow("obrigatoria mais antiga pendente")
            << QList<Versao>{{1, 0, 8, 5, true, true}, {1, 0, 9, 0}} << QStringLiteral("1.0.9.0") << true;
        // Being inactive does not stop a mandatory release newer than the program from making the
        // pending one mandatory.
        QTest::newRow("obrigatoria inativa mais nova que o programa")
            << QList<Versao>{{1, 0, 8, 5, false, true}, {1, 0, 9, 0}} << QStringLiteral("1.0.9.0") << true;
        QTest::newRow("obrigatoria inativa sem pendente ativa")
            << QList<Versao>{{1, 0, 8, 5, false, true}} << QString() << false;
        QTest::newRow("obrigatoria ja instalada")
            << QList<Versao>{{1, 0, 8, 3, true, true}, {1, 0, 9, 0}} << QStringLiteral("1.0.9.0") << false;
        QTest::newRow("chave compara digitos de dois algarismos")
            << QList<Versao>{{1, 0, 10, 0}, {1, 0, 9, 99}} << QStringLiteral("1.0.10.0") << false;
    }
    void escolhaDaVersao()
    {
        QFETCH(QList<Versao>, versoes);
        QFETCH(QString, pendente);
        QFETCH(bool, obrigatoria);
        TAmbienteTeste amb({.demo = false});
        produtos(amb);
        for (Versao v : versoes) {
            // A well-formed digest keeps the release out of the no-digest refusal, while origem1
            // stays NULL so no download can succeed.
            v.digesto = QString(64, u'a'); // verifiable, but nothing to download
            insere(amb, v);
        }
        TVersaoSistema v;
        // UltimaPendente returns whether a release is pending and fills v with it when one is.
        QCOMPARE(Versoes::UltimaPendente(v), !pendente.isEmpty());
        if (pendente.isEmpty()) {
            // Nothing pending: no question, nothing downloaded, the login goes on.
            QVERIFY(!Ganchos().verificaAtualizacao());
            QVERIFY(amb.servicos().mensagens.isEmpty());
            QVERIFY(amb.servicos().encerramentos.isEmpty());
            return;
        }
        QCOMPARE(v.nnVersao, pendente);
        QCOMPARE(v.flVersaoMinima || !v.PossuiUltimaObrigatoria, obrigatoria);
        // An optional update is a question; declined, the login goes on.
        amb.servicos().respostaPadrao = IServicos::mrNo;
        // True means the check wants the program to end.
        const bool encerrou = Ganchos().verificaAtualizacao();
        if (obrigatoria) {
            // A mandatory update asks nothing. With no address to download from it fails, and the
            // check still ends the program.
            QVERIFY(encerrou); // nothing downloadable in the fixture
            QVERIFY(amb.servicos().mensagens.isEmpty() || !amb.servicos().mensagens.first().simNao);
        } else {
            QVERIFY(!encerrou);
            // Only the optional question was shown; its text uses carriage returns as line breaks.
            QCOMPARE(amb.servicos().mensagens.size(), 1);
            QCOMPARE(amb.servicos().mensagens.first().texto,
                     QStringLiteral("Existe uma nova versão deste programa: ") + pendente
                         + QStringLiteral("\r\rDESEJA ATUALIZAR?"));
            QVERIFY(amb.servicos().encerramentos.isEmpty());
        }
    }

    // No answer is configured here; the test expects the question to lead to the download, the
    // launch and the ending.
    void opcionalAceitaBaixaEIniciaOInstalador()
    {
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        const QByteArray bytes = instalador();
        web.poeArquivo(QStringLiteral("ArquivosAnexados/Instaladores/VeltoSetup 1.0.9.0.sh"), bytes);
        produtos(amb);
        Versao v{1, 0, 9, 0};
        v.origem1 = web.endereco(QStringLiteral("/ArquivosAnexados/Instaladores/VeltoSetup%201.0.9.0.sh"));
        v.digesto = sha256(bytes).toUpper();
        v.parametros = QStringLiteral("/SILENT /DIR=\"C:\\Program Files\\Velto\"");
        insere(amb, v);
        // These session values become the installer's Login and Filial arguments and the password
        // variable in its environment.
        amb.sessao().nmLogin = QStringLiteral("maria");
        amb.sessao().dsSenha = QStringLiteral("s3gr3do");
        amb.sessao().idFilialUsuario = 2;
        Registro r;
        escuta(r);

        // Launching the installer ends the program, so the result is true; on failure every shown
        // text is printed to explain why.
        QVERIFY2(Ganchos().verificaAtualizacao(), qPrintable(amb.servicos().textos().join(" || ")));

        QCOMPARE(amb.servicos().mensagens.size(), 1); // only the question
        QCOMPARE(amb.servicos().encerramentos.size(), 1);
        // destino is resolved under PastaLocal, which lies inside the test environment's folder,
        // so nothing is written outside it.
        const QString arquivo = Versoes::PastaLocal() + QStringLiteral("Velto/Instalador/VeltoSetup.sh");
        QVERIFY(arquivo.startsWith(amb.pasta()));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        // The downloaded script is left executable so it can be started directly.
        QVERIFY(QFileInfo(arquivo).isExecutable());
        QCOMPARE(amb.servicos().processos.size(), 1);
        const auto &p = amb.servicos().processos.first();
        QCOMPARE(p.programa, arquivo);
        QCOMPARE(p.argumentos, (QStringList{QStringLiteral("/SILENT"), QStringLiteral("/DIR=C:\\Program Files\\Velto"),
                                            QStringLiteral("Login=maria"), QStringLiteral("Filial=2")}));
        // The password travels in the environment, never on the command line.
        QCOMPARE(p.ambiente.value(QString::fromLatin1(Versoes::VariavelSenha)), QStringLiteral("s3gr3do"));
        // No argument may carry the password, not even as part of a longer string.
        for (const QString &a : p.argumentos)
            QVERIFY(!a.contains(QStringLiteral("s3gr3do")));
        QCOMPARE(r.status.first(), QStringLiteral("Procurando atualizações..."));
        QVERIFY(r.status.contains(Baixando));
        QVERIFY(!r.status.contains(QStringLiteral("Atualização obrigatória encontrada!")));
        // QTRY_COMPARE processes events until the count matches or its time-out ends, so the
        // server's record has a chance to catch up.
        QTRY_COMPARE(web.requisicoes().size(), 1);
        QCOMPARE(web.requisicoes().first().alvo, QStringLiteral("/ArquivosAnexados/Instaladores/VeltoSetup%201.0.9.0.sh"));
    }

    void obrigatoriaSemPerguntaComAviso()
    {
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        const QByteArray bytes = instalador();
        web.poeArquivo(QStringLiteral("ArquivosAnexados/i/nova.sh"), bytes);
        produtos(amb);
        insere(amb, {1, 0, 8, 5, true, true});
        Versao nova{1, 0, 9, 1};
        nova.origem1 = web.endereco(QStringLiteral("/ArquivosAnexados/i/nova.sh"));
        nova.digesto = sha256(bytes);
        // A null parametros is stored as NULL, so the installer gets only the Login and Filial
        // arguments.
        nova.parametros = QString();
        insere(amb, nova);
        Registro r;
        escuta(r);

        QVERIFY(Ganchos().verificaAtualizacao());

        QVERIFY(amb.servicos().mensagens.isEmpty()); // no question
        // Status 0 is the search notice, 1 the mandatory notice and 2 the download start.
        QCOMPARE(r.status.value(1), QStringLiteral("Atualização obrigatória encontrada!"));
        QCOMPARE(r.status.value(2), Baixando);
        QCOMPARE(amb.servicos().processos.size(), 1);
        // Before the first login: no login, no password, branch 0.
        QCOMPARE(amb.servicos().processos.first().argumentos,
                 (QStringList{QStringLiteral("Login="), QStringLiteral("Filial=0")}));
        // Without a password in the session, the password variable is not set at all.
        QVERIFY(!amb.servicos().processos.first().ambiente.contains(QString::fromLatin1(Versoes::VariavelSenha)));
        QCOMPARE(amb.servicos().encerramentos.size(), 1);
    }

    void segundoEnderecoQuandoOPrimeiroFalha()
    {
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        const QByteArray bytes = instalador();
        web.poeArquivo(QStringLiteral("ArquivosAnexados/espelho/setup.sh"), bytes);
        produtos(amb);
        Versao v{1, 0, 9, 0, true, true};
        // The first address points at the error path, so the server answers it with a failure and
        // the check moves on to origem2.
        v.origem1 = web.endereco(QStringLiteral("/erro/500"));
        v.origem2 = web.endereco(QStringLiteral("/ArquivosAnexados/espelho/setup.sh"));
        v.digesto = sha256(bytes);
        insere(amb, v);

        QVERIFY(Ganchos().verificaAtualizacao());
        QVERIFY(amb.servicos().mensagens.isEmpty());
        QCOMPARE(amb.servicos().processos.size(), 1);
        // Two requests: the failing first address and the second one that served the installer.
        QTRY_COMPARE(web.requisicoes().size(), 2);
    }

    // Both addresses failing (not found and a closed port; or taking the
    // connection and never answering, each failing after the answer time-out,
    // shortened here): the user gets the download failure, a mandatory update
    // ends the program with an error status, the optional one lets the login
    // go on.
    void ambosOsDownloadsFalham_data()
    {
        QTest::addColumn<bool>("obrigatoria");
        QTest::addColumn<bool>("semResposta");
        // Not-found first address and closed-port second address. The sem resposta rows use two
        // paths that take the connection and never answer.
        QTest::newRow("obrigatoria encerra") << true << false;
        QTest::newRow("opcional continua") << false << false;
        QTest::newRow("sem resposta, obrigatoria") << true << true;
        QTest::newRow("sem resposta, opcional") << false << true;
    }
    void ambosOsDownloadsFalham()
    {
        QFETCH(bool, obrigatoria);
        QFETCH(bool, semResposta);
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        web.configura(amb.sessao());
        produtos(amb);
        Versao v{1, 0, 9, 0, true, obrigatoria};
        v.origem1 = web.endereco(semResposta ? QStringLiteral("/erro/silencio") : QStringLiteral("/nao/existe.sh"));
        // Port 1 on the loopback address is expected to refuse the connection, so that attempt
        // never reaches the server's record.
        v.origem2 = semResposta ? web.endereco(QStringLiteral("/erro/silencio/2"))
                                : QStringLiteral("http://127.0.0.1:1/fechado.sh");
        // Digest of other bytes; nothing is downloaded, so it is never compared.
        v.digesto = sha256("qualquer");
        insere(amb, v);
        amb.servicos().respostaPadrao = IServicos::mrYes;
        amb.sessao().Http().defineTempoResposta(200);
        Registro r;
        escuta(r);
        QList<bool> baixando;
        // Records each switch of the download state: true when the cancel button appears, false
        // when it goes.
        Ganchos().progressoAtualizacao.baixando = [&](bool ativo) { baixando << ativo; };
        QElapsedTimer t;
        t.start();

        QCOMPARE(Ganchos().verificaAtualizacao(), obrigatoria);

        QVERIFY(t.elapsed() < 10000);
        const QString falha = QStringLiteral("Não foi possível baixar o arquivo de instalação.\r"
                                             "Baixe da internet e faça a instalação manualmente.\r\r"
                                             "Endereço: http://")
            + web.host() + QStringLiteral("/Portal");
        QCOMPARE(amb.servicos().ultimaMensagem(), falha);
        QCOMPARE(amb.servicos().mensagens.last().icone, IServicos::Icone::Erro);
        // A mandatory failure ends the program with status 1; an optional failure does not end it.
        QCOMPARE(amb.servicos().encerramentos, obrigatoria ? QList<int>{1} : QList<int>{});
        QVERIFY(amb.servicos().processos.isEmpty());
        QCOMPARE(baixando, (QList<bool>{true, false})); // the cancel button came and went
        // The not-found case records one request because the closed port never reaches the server;
        // the silent case records both paths.
        QTRY_COMPARE(web.requisicoes().size(), semResposta ? 2 : 1);
        // The HTTP service must not stay busy after both attempts fail.
        QVERIFY(!amb.sessao().Http().ocupado());
    }

    // The user cancels the download (the login window's "Cancelar", or
    // closing it): no error box, the second address is not tried, nothing is
    // left on disk; without the mandatory update the program ends.
    void downloadCancelado_data()
    {
        QTest::addColumn<bool>("obrigatoria");
        QTest::newRow("obrigatoria") << true;
        QTest::newRow("opcional") << false;
    }
    void downloadCancelado()
    {
        QFETCH(bool, obrigatoria);
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        web.configura(amb.sessao());
        // The second address serves a valid installer, so a successful launch or a second early
        // request would show it had been tried.
        web.poeArquivo(QStringLiteral("ArquivosAnexados/espelho.sh"), instalador());
        produtos(amb);
        Versao v{1, 0, 9, 0, true, obrigatoria};
        v.origem1 = web.endereco(QStringLiteral("/erro/silencio"));
        v.origem2 = web.endereco(QStringLiteral("/ArquivosAnexados/espelho.sh"));
        v.digesto = sha256(instalador());
        insere(amb, v);
        amb.servicos().respostaPadrao = IServicos::mrYes;
        Registro r;
        escuta(r);
        // Cancelled once the stand-in holds the request.
        QTimer cancela;
        // Polls every 5 ms until the server has recorded the first request, then stops and
        // cancels, so the cancel lands while that request is still open.
        connect(&cancela, &QTimer::timeout, this, [&]() {
            if (web.requisicoes().isEmpty())
                return;
            cancela.stop();
            amb.sessao().Http().cancela();
        });
        // Polling starts only when the download state turns on, because a cancel before the
        // request would test nothing.
        Ganchos().progressoAtualizacao.baixando = [&](bool ativo) {
            if (ativo)
                cancela.start(5);
        };
        QElapsedTimer t;
        t.start();

        QCOMPARE(Ganchos().verificaAtualizacao(), obrigatoria);

        QVERIFY(t.elapsed() < 10000);
        // The mandatory case shows nothing; the optional case shows only its question, with no
        // error box after the cancel.
        QCOMPARE(amb.servicos().mensagens.size(), obrigatoria ? 0 : 1); // only the question
        // A cancelled mandatory download ends the program with status 0, unlike the status 1 of a
        // failed download.
        QCOMPARE(amb.servicos().encerramentos, obrigatoria ? QList<int>{0} : QList<int>{});
        QVERIFY(amb.servicos().processos.isEmpty());
        if (!obrigatoria)
            QCOMPARE(r.status.last(), QStringLiteral("Download cancelado."));
        // The installer folder must contain no files, so neither a partial nor a temporary file is
        // left behind.
        QCOMPARE(QDir(Versoes::PastaLocal() + QStringLiteral("Velto/Instalador")).entryList(QDir::Files), QStringList());
        // One more request shows what the stand-in had seen before it.
        amb.sessao().Http().obtem(web.endereco(QStringLiteral("/Portal")));
        // Exactly two requests, with the silent path first, prove the second address was never
        // requested before this extra one.
        QTRY_COMPARE(web.requisicoes().size(), 2);
        QCOMPARE(web.requisicoes().first().alvo, QStringLiteral("/erro/silencio"));
    }

    // An installer larger than what THttp::obtem keeps in memory goes to disk
    // piece by piece and is checked there before it replaces the old one.
    void instaladorGrandeVaiDiretoAoDisco()
    {
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        // One MiB above the HTTP service's default memory limit, so the download has to go through
        // the file path.
        const QByteArray bytes = instalador(int(THttp::LimiteMemoriaPadrao) + 1024 * 1024);
        web.poeArquivo(QStringLiteral("ArquivosAnexados/grande.sh"), bytes);
        produtos(amb);
        Versao v{1, 0, 9, 0, true, true};
        v.origem1 = web.endereco(QStringLiteral("/ArquivosAnexados/grande.sh"));
        v.digesto = sha256(bytes);
        insere(amb, v);
        const QString arquivo = Versoes::PastaLocal() + QStringLiteral("Velto/Instalador/VeltoSetup.sh");
        // An older installer is written first; afterwards it must be replaced by the new bytes,
        // and it must be the folder's only file.
        QVERIFY(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
        {
            QFile antigo(arquivo);
            QVERIFY(antigo.open(QIODevice::WriteOnly));
            antigo.write("instalador antigo");
        }

        QVERIFY2(Ganchos().verificaAtualizacao(), qPrintable(amb.servicos().textos().join(" || ")));

        QCOMPARE(amb.servicos().processos.size(), 1);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == bytes);
        // Only the final name remains, so no partial or temporary download file is left beside it.
        QCOMPARE(QDir(QFileInfo(arquivo).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("VeltoSetup.sh")});
    }

    void eventosDeProgresso()
    {
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        // Three MiB, large enough to produce several progress reports.
        const QByteArray bytes = instalador(3 * 1024 * 1024);
        web.poeArquivo(QStringLiteral("ArquivosAnexados/grande.sh"), bytes);
        produtos(amb);
        Versao v{1, 0, 9, 0, true, true};
        v.origem1 = web.endereco(QStringLiteral("/ArquivosAnexados/grande.sh"));
        v.digesto = sha256(bytes);
        insere(amb, v);
        // The login window's widgets, through the reporter it installs.
        QLabel lblMensagens;
        QProgressBar ProgressBar1;
        ProgressBar1.setVisible(false);
        Ganchos().progressoAtualizacao = Versoes::ProgressoEm(&lblMensagens, &ProgressBar1);
        Registro r;
        const TProgressoAtualizacao janela = Ganchos().progressoAtualizacao;
        Ganchos().progressoAtualizacao.status = [&](const QString &t) { r.status << t; janela.status(t); };
        Ganchos().progressoAtualizacao.inicio = [&](qint64 m) { r.inicios << m; janela.inicio(m); };
        Ganchos().progressoAtualizacao.posicao = [&](qint64 p) { r.posicoes << p; janela.posicao(p); };

        QVERIFY(Ganchos().verificaAtualizacao());

        // The start is announced once, with the full size.
        QCOMPARE(r.inicios, QList<qint64>{bytes.size()});
        QVERIFY(!r.posicoes.isEmpty());
        QCOMPARE(r.posicoes.last(), qint64(bytes.size()));
        // Positions never go backwards, and the last equals the total size.
        QVERIFY(std::is_sorted(r.posicoes.cbegin(), r.posicoes.cend()));
        // The final text reads 100,00% with a decimal comma and two spaces before it.
        QCOMPARE(r.status.last(), Baixando + QStringLiteral("  100,00%"));
        // Every progress text carries two decimals with a decimal comma.
        static const QRegularExpression forma(QStringLiteral("^Baixando o arquivo de instalação\\.\\.\\.  \\d{1,3},\\d\\d%$"));
        // Checks every text after the plain Baixando status, which is the one with no percentage.
        for (const QString &t : r.status.mid(r.status.indexOf(Baixando) + 1))
            QVERIFY2(forma.match(t).hasMatch(), qPrintable(t));
        // The bar started hidden; the reporter shows it and sets its maximum and value to the byte
        // counts.
        QVERIFY(!ProgressBar1.isHidden());
        QCOMPARE(ProgressBar1.maximum(), bytes.size());
        QCOMPARE(ProgressBar1.value(), bytes.size());
        QCOMPARE(lblMensagens.text(), Baixando + QStringLiteral("  100,00%"));
    }

    // A downloaded installer runs only when it matches the digest its release row vouches for.
    void instaladorNaoConfere_data()
    {
        QTest::addColumn<QString>("digesto");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<bool>("obrigatoria");
        QTest::addColumn<int>("requisicoes");
        QTest::addColumn<QString>("inicio");
        // Sixty-four hex digits, so the digest is well-formed but does not match the served bytes.
        const QString outro = QString(64, u'a');
        const QString certo = QStringLiteral("certo");
        const QString destino = QStringLiteral("Velto\\Instalador\\VeltoSetup.sh");
        QTest::newRow("digesto diferente, opcional") << outro << destino << false << 1
                                                     << QStringLiteral("O arquivo de instalação baixado não confere");
        QTest::newRow("digesto diferente, obrigatoria") << outro << destino << true << 1
                                                        << QStringLiteral("O arquivo de instalação baixado não confere");
        // These destinations climb out of the folder, are absolute, or carry a drive; they are
        // refused before any request, so zero requests are expected.
        QTest::newRow("destino sobe pastas") << certo << QStringLiteral("..\\..\\bin\\velto") << false << 0
                                             << QStringLiteral("O destino do arquivo de instalação");
        QTest::newRow("destino absoluto") << certo << QStringLiteral("/tmp/velto-setup.sh") << true << 0
                                          << QStringLiteral("O destino do arquivo de instalação");
        QTest::newRow("destino com unidade") << certo << QStringLiteral("C:\\Windows\\setup.exe") << false << 0
                                             << QStringLiteral("O destino do arquivo de instalação");
        // No installer registered: nothing to download, not a refused destination.
        QTest::newRow("destino vazio") << certo << QString() << false << 0
                                       << QStringLiteral("Não foi possível baixar o arquivo de instalação.");
    }
    void instaladorNaoConfere()
    {
        QFETCH(QString, digesto);
        QFETCH(QString, destino);
        QFETCH(bool, obrigatoria);
        QFETCH(int, requisicoes);
        QFETCH(QString, inicio);
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        const QByteArray bytes = instalador();
        web.poeArquivo(QStringLiteral("ArquivosAnexados/setup.sh"), bytes);
        produtos(amb);
        Versao v{1, 0, 9, 0, true, obrigatoria};
        v.origem1 = web.endereco(QStringLiteral("/ArquivosAnexados/setup.sh"));
        // Both addresses serve the same bytes, so a wrong digest is met twice and two requests are
        // expected.
        v.origem2 = web.endereco(QStringLiteral("/ArquivosAnexados/setup.sh"));
        v.digesto = digesto == QStringLiteral("certo") ? sha256(bytes) : digesto;
        v.destino = destino;
        insere(amb, v);

        QCOMPARE(Ganchos().verificaAtualizacao(), obrigatoria);

        QVERIFY(amb.servicos().processos.isEmpty());
        const auto &m = amb.servicos().mensagens.last();
        QCOMPARE(m.icone, IServicos::Icone::Erro);
        QVERIFY2(m.texto.startsWith(inicio), qPrintable(m.texto));
        const bool semInstalador = inicio.startsWith(QStringLiteral("Não foi possível baixar"));
        // Every refused file's message warns that the installer will not run. Only the
        // no-installer case, which is a plain download failure, omits it.
        QCOMPARE(m.texto.contains(QStringLiteral("Por segurança, o instalador não será executado.")), !semInstalador);
        QCOMPARE(amb.servicos().encerramentos.size(), obrigatoria ? 1 : 0);
        // A refused file is never left where the installer would be.
        QVERIFY(!QFileInfo::exists(Versoes::PastaLocal() + QStringLiteral("Velto/Instalador/VeltoSetup.sh")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/velto-setup.sh")));
        if (requisicoes > 0)
            QTRY_COMPARE(web.requisicoes().size(), 2); // both addresses tried
        else
            QCOMPARE(web.requisicoes().size(), 0);
    }

    // A release without a usable digest (no value, a malformed one, or a
    // server table without the column) cannot be verified: nothing is
    // downloaded or run, the user is told to ask the support team, and the
    // login goes on even when the release is mandatory.
    void semDigestoNaoBloqueia_data()
    {
        QTest::addColumn<QString>("digesto");
        QTest::addColumn<bool>("semColuna");
        QTest::addColumn<bool>("obrigatoria");
        QTest::newRow("sem valor, opcional") << QString() << false << false;
        QTest::newRow("sem valor, obrigatoria") << QString() << false << true;
        QTest::newRow("malformado, obrigatoria") << QStringLiteral("abc") << false << true;
        QTest::newRow("tabela sem a coluna, obrigatoria") << QString() << true << true;
    }
    void semDigestoNaoBloqueia()
    {
        QFETCH(QString, digesto);
        QFETCH(bool, semColuna);
        QFETCH(bool, obrigatoria);
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        web.poeArquivo(QStringLiteral("ArquivosAnexados/setup.sh"), instalador());
        produtos(amb);
        Versao v{1, 0, 9, 0, true, obrigatoria};
        v.origem1 = web.endereco(QStringLiteral("/ArquivosAnexados/setup.sh"));
        v.digesto = digesto;
        insere(amb, v);
        if (semColuna)
            amb.sql(QStringLiteral("ALTER TABLE segVersaoSistema DROP COLUMN dsHashSHA256;"));
        // The message below ends with this support page address.
        amb.sessao().PaginaDeSuporte = QStringLiteral("https://suporte.exemplo");

        // Only an optional release asks first; the queued Yes answers that question.
        if (!obrigatoria)
            amb.servicos().respostas << IServicos::mrYes;
        QVERIFY(!Ganchos().verificaAtualizacao()); // the login goes on

        QVERIFY(amb.servicos().encerramentos.isEmpty());
        QVERIFY(amb.servicos().processos.isEmpty());
        // Nothing is requested, because the missing or malformed digest stops the flow before the
        // download.
        QCOMPARE(web.requisicoes().size(), 0);
        const auto m = amb.servicos().mensagens.last();
        QCOMPARE(m.texto, QStringLiteral("A versão 1.0.9.0 não pode ser verificada: o instalador não tem a assinatura "
                                         "(SHA-256) registrada.\rEla deve ser instalada pela equipe de suporte.\r\r"
                                         "Endereço: https://suporte.exemplo"));
        QVERIFY(!QFileInfo::exists(Versoes::PastaLocal() + QStringLiteral("Velto/Instalador/VeltoSetup.sh")));

        // The install actions of the main window say the same and stop.
        amb.servicos().respostas << IServicos::mrYes;
        Versoes::InstalaVersao(0);
        QCOMPARE(amb.servicos().mensagens.last().texto, m.texto);
        QVERIFY(amb.servicos().encerramentos.isEmpty());
    }

    void arquivoLocal_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("relativo"); // empty: refused
        // Backslashes become slashes and surrounding blanks are trimmed. A climb out, a leading
        // separator, a drive prefix or a blank value is refused.
        QTest::newRow("windows") << QStringLiteral("Velto\\Setup.exe") << QStringLiteral("Velto/Setup.exe");
        QTest::newRow("barras") << QStringLiteral("Velto/Instalador/Setup.exe") << QStringLiteral("Velto/Instalador/Setup.exe");
        QTest::newRow("arquivo") << QStringLiteral(" Setup.exe ") << QStringLiteral("Setup.exe");
        QTest::newRow("sobe") << QStringLiteral("Velto\\..\\..\\Setup.exe") << QString();
        QTest::newRow("ponto-ponto") << QStringLiteral("..") << QString();
        QTest::newRow("absoluto") << QStringLiteral("\\Windows\\Setup.exe") << QString();
        QTest::newRow("unidade") << QStringLiteral("D:Setup.exe") << QString();
        QTest::newRow("vazio") << QStringLiteral("  ") << QString();
    }
    void arquivoLocal()
    {
        QFETCH(QString, destino);
        QFETCH(QString, relativo);
        TAmbienteTeste amb({.demo = false});
        QString arquivo;
        // Returns whether the destination is accepted and fills arquivo with PastaLocal() plus the
        // normalised relative path.
        QCOMPARE(Versoes::ArquivoLocal(destino, arquivo), !relativo.isEmpty());
        if (!relativo.isEmpty())
            QCOMPARE(arquivo, Versoes::PastaLocal() + relativo);
    }

    void instalaVersao_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("versao");
        QTest::newRow("ultima") << 0 << QStringLiteral("1.0.9.0");
        QTest::newRow("penultima") << 1 << QStringLiteral("1.0.8.3");
    }
    void instalaVersao()
    {
        QFETCH(int, indice);
        QFETCH(QString, versao);
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        produtos(amb);
        for (const Versao &base : {Versao{1, 0, 8, 3}, Versao{1, 0, 9, 0}, Versao{1, 0, 7, 0}, Versao{1, 1, 0, 0, false}}) {
            Versao v = base;
            const QString nome = QStringLiteral("v%1%2%3%4.sh").arg(v.d1).arg(v.d2).arg(v.d3).arg(v.d4);
            // Appending the name makes the bytes of each release different, so each row's digest
            // matches only its own file.
            const QByteArray bytes = instalador() + nome.toUtf8();
            web.poeArquivo(QStringLiteral("ArquivosAnexados/") + nome, bytes);
            v.origem1 = web.endereco(QStringLiteral("/ArquivosAnexados/") + nome);
            v.digesto = sha256(bytes);
            v.destino = QStringLiteral("Velto\\") + nome;
            insere(amb, v);
        }
        Ganchos().instalaVersao(indice);
        QCOMPARE(amb.servicos().mensagens.size(), 1);
        QCOMPARE(amb.servicos().mensagens.first().texto,
                 QStringLiteral("A versão que será instalada é: ") + versao + QStringLiteral("\r\rDESEJA INSTALAR?"));
        QCOMPARE(amb.servicos().processos.size(), 1);
        QString digitos = versao;
        digitos.remove(u'.');
        QCOMPARE(amb.servicos().processos.first().programa,
                 Versoes::PastaLocal() + QStringLiteral("Velto/v%1.sh").arg(digitos));
        // A launched install ends the program.
        QCOMPARE(amb.servicos().encerramentos.size(), 1);
    }

    // The main window's install shows the download in a window whose
    // "Cancelar" stops it; nothing is reported and the program goes on.
    void instalaVersaoCancelada()
    {
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        produtos(amb);
        Versao v{1, 0, 9, 0};
        // This path never answers, and no short time-out is set here, so only the window's
        // Cancelar can end the download quickly.
        v.origem1 = web.endereco(QStringLiteral("/erro/silencio"));
        v.digesto = sha256("x");
        insere(amb, v);
        amb.servicos().respostaPadrao = IServicos::mrYes;
        QString titulo;
        bool barra = false;
        // Called when the download window opens modally. It records the window's name and whether
        // its bar shows, then clicks Cancelar.
        AoAbrirModal([&](QWidget *w) {
            titulo = w->objectName();
            barra = w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->isVisible();
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnCancelar")), Qt::LeftButton);
        });
        QElapsedTimer t;
        t.start();
        Ganchos().instalaVersao(0);
        QVERIFY(t.elapsed() < 10000);
        QCOMPARE(titulo, QStringLiteral("frmBaixandoInstalador"));
        QVERIFY(barra);
        QCOMPARE(amb.servicos().mensagens.size(), 1); // the question only
        QVERIFY(amb.servicos().processos.isEmpty());
        QVERIFY(amb.servicos().encerramentos.isEmpty());
        // The cancelled window must be closed, leaving no modal window open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void instalaVersaoRecusadaOuInexistente()
    {
        TAmbienteTeste amb({.demo = false});
        produtos(amb);
        // A single active release with no addresses and no digest.
        insere(amb, {1, 0, 9, 0});
        // No: nothing else happens.
        amb.servicos().respostas.enqueue(IServicos::mrNo);
        Ganchos().instalaVersao(0);
        QCOMPARE(amb.servicos().mensagens.size(), 1);
        QVERIFY(amb.servicos().processos.isEmpty());
        // The previous release with only one active: no version named, Yes ends in the download failure.
        amb.servicos().limpa();
        // Index 1 does not exist with one active release, so the question names no version and the
        // download fails.
        Ganchos().instalaVersao(1);
        QCOMPARE(amb.servicos().mensagens.size(), 2);
        QCOMPARE(amb.servicos().mensagens.first().texto, QStringLiteral("A versão que será instalada é: \r\rDESEJA INSTALAR?"));
        QVERIFY(amb.servicos().mensagens.last().texto.startsWith(
            QStringLiteral("Não foi possível baixar o arquivo de instalação.\r")));
        QVERIFY(amb.servicos().processos.isEmpty());
        QVERIFY(amb.servicos().encerramentos.isEmpty());

        // A previous release registered without an installer: the download failure too.
        Versao semInstalador{1, 0, 8, 3};
        semInstalador.destino = QString();
        semInstalador.origem1 = QString();
        insere(amb, semInstalador);
        amb.servicos().limpa();
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        Ganchos().instalaVersao(1);
        QCOMPARE(amb.servicos().mensagens.size(), 2);
        QCOMPARE(amb.servicos().mensagens.first().texto,
                 QStringLiteral("A versão que será instalada é: 1.0.8.3\r\rDESEJA INSTALAR?"));
        QVERIFY2(amb.servicos().mensagens.last().texto.startsWith(
                     QStringLiteral("Não foi possível baixar o arquivo de instalação.\r")),
                 qPrintable(amb.servicos().mensagens.last().texto));
        QVERIFY(amb.servicos().processos.isEmpty());
    }

    // The demo release newer than the build is optional, and the stand-in serves its installer.
    void dadosDeDemonstracao()
    {
        // The default environment loads the demo data.
        TAmbienteTeste amb;
        TVersaoSistema v;
        QVERIFY(Versoes::UltimaPendente(v));
        QCOMPARE(v.nnVersao, QStringLiteral("1.0.9.0"));
        QVERIFY(!v.flVersaoMinima);
        QVERIFY(v.PossuiUltimaObrigatoria);
        const QString raiz = PastaFonte() + QStringLiteral("/tools/webstandin/demo");
        QFile demo(raiz + QStringLiteral("/ArquivosAnexados/Velto/Instalador/VeltoSetup_1.0.9.0.sh"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        // The demo row's digest matches the installer file kept under the demo folder.
        QCOMPARE(v.dsHashSHA256, sha256(demo.readAll()));

        TServidorWeb web(raiz);
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        // The demo rows hold a fixed host and port, which are rewritten to this server's so the
        // download reaches it.
        amb.sql(QStringLiteral("UPDATE segVersaoSistema SET dsArquivoOrigem1 = REPLACE(dsArquivoOrigem1, '127.0.0.1:8080', '%1');")
                    .arg(web.host()));
        amb.servicos().respostaPadrao = IServicos::mrYes;
        QVERIFY(Ganchos().verificaAtualizacao());
        QCOMPARE(amb.servicos().processos.size(), 1);
        QCOMPARE(amb.servicos().processos.first().programa,
                 Versoes::PastaLocal() + QStringLiteral("Zeduvuzovov/Velto/Instalador/VeltoSetup_1.0.9.0.sh"));
        QCOMPARE(amb.servicos().processos.first().argumentos.first(), QStringLiteral("/SILENT"));
    }

    // A download without a progress callback still reports progress through the service's signal.
    void progressoSemRetornoDeChamada()
    {
        TAmbienteTeste amb({.demo = false});
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        const QByteArray bytes = instalador(64 * 1024);
        web.poeArquivo(QStringLiteral("ArquivosAnexados/a.bin"), bytes);
        // The spy records each progresso signal, since no progress callback is passed to obtem
        // here.
        QSignalSpy progresso(&amb.sessao().Http(), &THttp::progresso);
        QByteArray dados;
        // obtem reports a failed download by throwing, which is turned into a test failure.
        try {
            dados = amb.sessao().Http().obtem(web.endereco(QStringLiteral("/ArquivosAnexados/a.bin")));
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QCOMPARE(dados, bytes);
        QVERIFY(!progresso.isEmpty());
        // The first argument of the last signal is the byte count, which equals the full size when
        // the download ends.
        QCOMPARE(progresso.last().at(0).toLongLong(), qint64(dados.size()));
    }

    void instalaVersaoComDownloadFalhando()
    {
        TAmbienteTeste amb({.demo = false});
        produtos(amb);
        Versao v{1, 0, 9, 0};
        // Port 1 is expected to refuse the connection, so the download fails at once.
        v.origem1 = QStringLiteral("http://127.0.0.1:1/a.sh");
        v.digesto = sha256("x");
        insere(amb, v);
        Ganchos().instalaVersao(0);
        QVERIFY(amb.servicos().ultimaMensagem().startsWith(QStringLiteral("Não foi possível baixar")));
        // A failed install from the main window shows the failure and leaves the program running.
        QVERIFY(amb.servicos().encerramentos.isEmpty());
    }
};

// Creates the application object and runs every private slot, with its data rows, in declaration
// order.
QTEST_MAIN(TstVersoes)
#include "tst_versoes.moc"

// Start-up of the main window: the command line, the restart hand-over, the
// application-wide error box, the connection failure, and the menu actions
// that reach the system (calculator, portal) or the features' hooks.
#include "cenario_principal.h"

#include "app/aplicacao.h"
#include "app/linhacomando.h"
#include "data/arquivoini.h"
#include "data/erros.h"
#include "ui/carregando.h"
#include "ui/fabrica.h"
#include "ui/servicosreais.h"

#include <QLabel>
#include <QMdiArea>

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <thread>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

// Each test builds a TCenarioPrincipal, whose services record every message box, process start,
// address opened and exit asked for instead of showing or doing them, so a test can construct a
// TfrmPrincipal, trigger menu actions and then read back what the window tried to do; the few
// tests that use no scenario work with the real boxes through AoAbrirModal.
class TstPrincipalInicio : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments, the five values expected in the order Login, Senha, Servidor,
    // Database, Filial, and an error text; rows that expect an error leave esperado empty, because
    // then only the message is compared.
    void linhaDeComando_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("esperado"); // Login, Senha, Servidor, Database, Filial
        QTest::addColumn<QString>("erro");
        // The default empty erro marks a row whose parsing must succeed.
        auto linha = [](const char *nome, QStringList args, QStringList esperado, const QString &erro = {}) {
            QTest::newRow(nome) << args << esperado << erro;
        };
        const QString prog = QStringLiteral("/opt/velto/velto");
        // With no keys every text value stays empty and Filial is 0, which QString::number turns
        // into the "0" compared here.
        linha("vazia", {prog}, {{}, {}, {}, {}, QStringLiteral("0")});
        linha("completa",
              {prog, QStringLiteral("Login=ana"), QStringLiteral("Senha=x"), QStringLiteral("Servidor=srv\\inst,1433"),
               QStringLiteral("Database=db"), QStringLiteral("Filial=3")},
              {QStringLiteral("ana"), QStringLiteral("x"), QStringLiteral("srv\\inst,1433"), QStringLiteral("db"),
               QStringLiteral("3")});
        // The list holds no program path, and "Login=ana" is still read, so the first element is
        // scanned like any other rather than skipped.
        linha("o caminho do programa também conta", {QStringLiteral("Login=ana")},
              {QStringLiteral("ana"), {}, {}, {}, QStringLiteral("0")});
        // A key given twice keeps its last value: "Login=a" then "Login=b" gives "b".
        linha("a última vence", {prog, QStringLiteral("Login=a"), QStringLiteral("Login=b")},
              {QStringLiteral("b"), {}, {}, {}, QStringLiteral("0")});
        // Keys match case-sensitively, so "login=", "LOGIN=" and "senha=" are all ignored and
        // every value keeps its default.
        linha("prefixo sensível a maiúsculas",
              {prog, QStringLiteral("login=a"), QStringLiteral("LOGIN=b"), QStringLiteral("senha=c")},
              {{}, {}, {}, {}, QStringLiteral("0")});
        // The key must open the argument: a letter or a space in front of it means the argument is
        // not read at all.
        linha("só no começo", {prog, QStringLiteral("xLogin=a"), QStringLiteral(" Login=b")},
              {{}, {}, {}, {}, QStringLiteral("0")});
        // The value is split at the first '=' only, so everything after it, more equal signs
        // included, stays in the value.
        linha("valor com sinal de igual", {prog, QStringLiteral("Senha=a=b")},
              {{}, QStringLiteral("a=b"), {}, {}, QStringLiteral("0")});
        // An empty Filial, or one that is only blanks, counts as 0 and not as an error, and spaces
        // around a number are trimmed, so " 12 " gives 12.
        linha("filial vazia", {prog, QStringLiteral("Filial=")}, {{}, {}, {}, {}, QStringLiteral("0")});
        linha("filial em branco", {prog, QStringLiteral("Filial=   ")}, {{}, {}, {}, {}, QStringLiteral("0")});
        linha("filial com espaços", {prog, QStringLiteral("Filial= 12 ")}, {{}, {}, {}, {}, QStringLiteral("12")});
        // Negative branch numbers pass the integer check unchanged.
        linha("filial negativa", {prog, QStringLiteral("Filial=-4")}, {{}, {}, {}, {}, QStringLiteral("-4")});
        // Text, a decimal with a comma, and 99999999999, which is larger than the 2147483647 an
        // int holds, each raise ErroVelto whose message quotes the raw value.
        linha("filial não numérica", {prog, QStringLiteral("Filial=abc")}, {},
              QStringLiteral("'abc' não é um valor inteiro válido"));
        linha("filial decimal", {prog, QStringLiteral("Filial=1,5")}, {},
              QStringLiteral("'1,5' não é um valor inteiro válido"));
        linha("filial grande demais", {prog, QStringLiteral("Filial=99999999999")}, {},
              QStringLiteral("'99999999999' não é um valor inteiro válido"));
        // Only the final value of Filial is checked: an invalid "abc" followed by "5" parses as 5,
        // while a valid 5 followed by "x1" still fails.
        linha("a última filial vence", {prog, QStringLiteral("Filial=abc"), QStringLiteral("Filial=5")},
              {{}, {}, {}, {}, QStringLiteral("5")});
        linha("a última filial é inválida", {prog, QStringLiteral("Filial=5"), QStringLiteral("Filial=x1")}, {},
              QStringLiteral("'x1' não é um valor inteiro válido"));
    }

    // If LeLinhaComando throws ErroVelto, the catch compares its message with erro, so a row that
    // expects success fails there against an empty text; if it returns while an error was
    // expected, QVERIFY2 fails instead.
    void linhaDeComando()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, esperado);
        QFETCH(QString, erro);
        try {
            const TLinhaComando lc = LeLinhaComando(args);
            QVERIFY2(erro.isEmpty(), "esperava um erro");
            // Filial is turned into text so that the five fields compare as one list, which prints
            // the whole row when they differ.
            QCOMPARE((QStringList{lc.Login, lc.Senha, lc.Servidor, lc.Database, QString::number(lc.Filial)}), esperado);
        } catch (const ErroVelto &e) {
            QCOMPARE(e.mensagem(), erro);
        }
    }

    // "--demo" counts only when written exactly so, anywhere among the others.
    void opcaoDemo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("demo");
        const QString prog = QStringLiteral("/opt/velto/velto");
        QTest::newRow("ausente") << QStringList{prog, QStringLiteral("Login=ana")} << false;
        QTest::newRow("presente") << QStringList{prog, QStringLiteral("--demo")} << true;
        QTest::newRow("entre outros") << QStringList{prog, QStringLiteral("Login=ana"), QStringLiteral("--demo"),
                                                     QStringLiteral("Filial=2")}
                                      << true;
        // Upper case, an attached value and a single dash each leave Demo false.
        QTest::newRow("maiúsculas") << QStringList{prog, QStringLiteral("--DEMO")} << false;
        QTest::newRow("com valor") << QStringList{prog, QStringLiteral("--demo=1")} << false;
        QTest::newRow("um traço") << QStringList{prog, QStringLiteral("-demo")} << false;
    }
    // Rows without Login=ana or Filial=2 expect an empty login and Filial 0, which shows that the
    // "--demo" argument is neither taken as a key nor allowed to move the other values.
    void opcaoDemo()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, demo);
        const TLinhaComando lc = LeLinhaComando(args);
        QCOMPARE(lc.Demo, demo);
        // The other values are read as before.
        QCOMPARE(lc.Login, args.contains(QStringLiteral("Login=ana")) ? QStringLiteral("ana") : QString());
        QCOMPARE(lc.Filial, args.contains(QStringLiteral("Filial=2")) ? 2 : 0);
    }

    // The bad Filial makes the command-line parse throw inside the constructor; the test shows it
    // is caught and shown in a box, the window is still built, and the Login and Senha given with
    // it are dropped.
    void filialInvalidaNoInicio()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(QStringList{QStringLiteral("velto"), QStringLiteral("Login=ana.souza"),
                                    QStringLiteral("Senha=x"), QStringLiteral("Filial=abc")});
        // The error box comes before any login window, and the program goes on.
        QVERIFY(c.parametros.isEmpty());
        // Each application error box reads "ACONTECEU UM ERRO: ", a newline, then the exception's
        // message.
        QCOMPARE(c.servicos().textos(),
                 QStringList{QStringLiteral("ACONTECEU UM ERRO: \n'abc' não é um valor inteiro válido")});
        QCOMPARE(c.servicos().mensagens.first().icone, IServicos::Icone::Erro);
        // No exit was asked for, so the start goes on to an idle, logged-out window.
        QVERIFY(c.servicos().encerramentos.isEmpty());
        QVERIFY(!c.sessao().Encerrando);
        QVERIFY(!c.sessao().Logado);
        QVERIFY(w.LBLUsuario->text().isEmpty());
        // Nothing restricted is offered before a login.
        QVERIFY(!Achar(&w, QStringLiteral("Planejamento1"))->isEnabled());
        QVERIFY(Achar(&w, QStringLiteral("FazerLogin"))->isEnabled());

        // F2 then opens a login with no values taken from the command line.
        w.show();
        // F2 reaches the login; the parameters it records are empty and Filial is 0, while the
        // label shows the user the scenario's accepted login sets, upper-cased from ana.souza to
        // ANA.SOUZA, with the restricted items enabled after it.
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(c.parametros.size(), 1);
        QVERIFY(c.parametros.first().Login.isEmpty());
        QVERIFY(c.parametros.first().Senha.isEmpty());
        QCOMPARE(c.parametros.first().Filial, 0);
        QCOMPARE(w.LBLUsuario->text(), QStringLiteral("ANA.SOUZA"));
        QVERIFY(Achar(&w, QStringLiteral("Planejamento1"))->isEnabled());
    }

    // A blank Filial is not an error, so the command-line login is opened at once, with Filial 0
    // and no error box.
    void filialEmBrancoNoInicio()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(QStringList{QStringLiteral("velto"), QStringLiteral("Login=ana.souza"),
                                    QStringLiteral("Senha=x"), QStringLiteral("Filial=  ")});
        QCOMPARE(c.parametros.size(), 1);
        QCOMPARE(c.parametros.first().Login, QStringLiteral("ana.souza"));
        QCOMPARE(c.parametros.first().Filial, 0);
        QVERIFY(c.servicos().mensagens.isEmpty());
    }

    // With no Senha on the command line, the password comes from the restart variable, and
    // Filial=1 is still read from the arguments.
    void senhaDoReinicioPeloAmbiente()
    {
        TCenarioPrincipal c;
        qputenv(VariavelSenhaReinicio, "segredo de reinício");
        TfrmPrincipal w(QStringList{QStringLiteral("velto"), QStringLiteral("Login=ana.souza"),
                                    QStringLiteral("Filial=1")});
        QCOMPARE(c.parametros.first().Senha, QStringLiteral("segredo de reinício"));
        QCOMPARE(c.parametros.first().Filial, 1);
        // Read once and gone: programs started later do not inherit it.
        QVERIFY(!qEnvironmentVariableIsSet(VariavelSenhaReinicio));
        // Qt's own check and a fresh system environment snapshot are both tested, since either one
        // could keep a copy of the variable.
        QVERIFY(!QProcessEnvironment::systemEnvironment().contains(QString::fromLatin1(VariavelSenhaReinicio)));
    }

    // Started with the password in its environment, as after a restart, the
    // program leaves nothing of it in what the system shows of the process.
    void senhaDoReinicioSaiDoAmbienteDoProcesso()
    {
        // The test runs its own executable again with "--toma-senha", which main sends to
        // tomaSenhaEConfere; the child prints "lida limpa" only when it read the password and the
        // process environment no longer shows it.
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(VariavelSenhaReinicio), QStringLiteral("s3gr3d0-do-reinicio"));
        filho.setProcessEnvironment(ambiente);
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--toma-senha")});
        // The child is given 20000 ms to finish before the test fails.
        QVERIFY(filho.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(filho.readAllStandardOutput()).trimmed(), QStringLiteral("lida limpa"));
    }

    // The rows are: yes with the new process starting, yes with the start failing, and no.
    void reiniciar_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("inicia");
        QTest::newRow("sim") << int(IServicos::mrYes) << true;
        // The expectations match the plain "sim" row: one start attempt is recorded and an exit
        // with code 0 is asked for even though the new process did not start.
        QTest::newRow("sim, e o processo não inicia") << int(IServicos::mrYes) << false;
        // On "não" nothing is started, so processoInicia has no effect here.
        QTest::newRow("não") << int(IServicos::mrNo) << true;
    }

    void reiniciar()
    {
        QFETCH(int, resposta);
        QFETCH(bool, inicia);
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        // Messages left from the construction are cleared so that the restart question is the only
        // text counted.
        c.servicos().limpa();
        c.servicos().respostas.enqueue(resposta);
        // The queued answer is consumed by the yes/no question the restart action asks.
        c.servicos().processoInicia = inicia;
        Achar(&w, QStringLiteral("ReiniciarProgra2"))->trigger();
        QCOMPARE(c.servicos().textos(), QStringList{QStringLiteral("Deseja reiniciar o aplicativo?")});
        QVERIFY(c.servicos().mensagens.first().simNao);
        if (resposta == IServicos::mrNo) {
            QVERIFY(c.servicos().processos.isEmpty());
            QVERIFY(c.servicos().encerramentos.isEmpty());
            return;
        }
        QCOMPARE(c.servicos().processos.size(), 1);
        const auto &p = c.servicos().processos.first();
        QCOMPARE(p.programa, QCoreApplication::applicationFilePath());
        // The new process gets the login and branch of the scenario session as arguments, and the
        // loop below checks that no argument carries the password or a "Senha=" key.
        QCOMPARE(p.argumentos, (QStringList{QStringLiteral("Login=ana.souza"), QStringLiteral("Filial=1")}));
        for (const QString &a : p.argumentos)
            QVERIFY2(!a.contains(QStringLiteral("s3cr3t")) && !a.startsWith(QStringLiteral("Senha=")), qPrintable(a));
        // The password reaches the new process only through the restart variable in its
        // environment.
        QCOMPARE(p.ambiente.value(QString::fromLatin1(VariavelSenhaReinicio)), QStringLiteral("s3cr3t"));
        // The rest of the environment goes along.
        QCOMPARE(p.ambiente.value(QStringLiteral("XDG_CONFIG_HOME")), qEnvironmentVariable("XDG_CONFIG_HOME"));
        // The running program asks to end with code 0 once the new one has been launched.
        QCOMPARE(c.servicos().encerramentos, QList<int>{0});
    }

    // No TfrmPrincipal is built here, so the two exceptions thrown from a plain button's slot
    // still reach the scenario's error box through the application object created in main.
    void erroEmSlotChegaACaixa()
    {
        TCenarioPrincipal c;
        c.servicos().limpa();
        QPushButton botao(QStringLiteral("Falhar"));
        int vezes = 0;
        connect(&botao, &QPushButton::clicked, this, [&]() {
            ++vezes;
            if (vezes == 1)
                throw ErroBanco(QStringLiteral("Tabela inexistente: vltFoo"), QStringLiteral("SELECT * FROM vltFoo"));
            throw std::runtime_error("falha genérica");
        });
        botao.show();
        QTest::mouseClick(&botao, Qt::LeftButton);
        QTest::mouseClick(&botao, Qt::LeftButton);
        QCOMPARE(vezes, 2);
        QCOMPARE(c.servicos().textos(), (QStringList{QStringLiteral("ACONTECEU UM ERRO: \nTabela inexistente: vltFoo"),
                                                     QStringLiteral("ACONTECEU UM ERRO: \nfalha genérica")}));
        QCOMPARE(c.servicos().mensagens.first().icone, IServicos::Icone::Erro);
        QVERIFY(c.servicos().encerramentos.isEmpty());
    }

    // The item's handler is looked up in RegistroJanelas by form name, so registering a throwing
    // handler makes the Objetivos menu entry fail after it has shown the loading overlay and set a
    // busy cursor.
    void erroEmItemDeMenuNaoParaOPrograma()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        w.show();
        int aberturas = 0;
        RegistroJanelas::registra(QStringLiteral("TfrmCadObjetivo"), [&]() {
            ++aberturas;
            Sessao().MSG_Carregando(QStringLiteral("Carregando objetivos..."));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            throw ErroVelto(QStringLiteral("Falha ao abrir"));
        });
        c.servicos().limpa();
        QAction *objetivos = Achar(&w, QStringLiteral("Objetivos1"));
        // The trigger is queued with a zero-delay timer so that it runs from the event loop, like
        // a real click, and QTRY_COMPARE keeps the loop running until the box is recorded.
        QTimer::singleShot(0, objetivos, &QAction::trigger);
        QTRY_COMPARE(c.servicos().mensagens.size(), 1);
        QCOMPARE(c.servicos().ultimaMensagem(), QStringLiteral("ACONTECEU UM ERRO: \nFalha ao abrir"));
        // The overlay and the busy cursor do not outlive the error.
        QVERIFY(!c.sessao().LCarregando);
        QVERIFY(!QApplication::overrideCursor());
        // The program goes on: the same item works again, so does the rest.
        QTimer::singleShot(0, objetivos, &QAction::trigger);
        QTRY_COMPARE(c.servicos().mensagens.size(), 2);
        QCOMPARE(aberturas, 2);
        // F2 still opens a login: the count goes from the one opened during construction to 2.
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(c.parametros.size(), 2);
        // A handler that does nothing replaces the throwing one, which holds a reference to the
        // local aberturas and must not outlive this test.
        RegistroJanelas::registra(QStringLiteral("TfrmCadObjetivo"), [] {});
    }

    // With no session current, AppException falls back to a real QMessageBox; AoAbrirModal lets
    // the test read the modal and close it so the call does not block.
    void erroSemSessaoUsaACaixaReal()
    {
        // This runs between scenarios, so no session may be current.
        QVERIFY(!SessaoAtual());
        bool viu = false;
        QString texto;
        AoAbrirModal([&](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                viu = true;
                texto = box->text();
                QCOMPARE(box->icon(), QMessageBox::Critical);
            }
            w->close();
        });
        TAplicacao::AppException(QStringLiteral("sem sessão"));
        QVERIFY(viu);
        QCOMPARE(texto, QStringLiteral("ACONTECEU UM ERRO: \nsem sessão"));
    }

    // Closing the database and pointing the temporary folder at an unwritable path under /proc
    // makes the start-up connection fail.
    void falhaNaConexaoEncerra()
    {
        TCenarioPrincipal c;
        c.amb.dm().fecha();
        // A folder the embedded database cannot be created in.
        c.sessao().PastaTemporaria = QStringLiteral("/proc/velto-inexistente/");
        TfrmPrincipal w(SemArgumentos());
        QVERIFY(c.parametros.isEmpty());
        QCOMPARE(c.servicos().mensagens.size(), 1);
        QCOMPARE(c.servicos().mensagens.first().icone, IServicos::Icone::Erro);
        QVERIFY(!c.servicos().ultimaMensagem().isEmpty());
        // A failed connection asks for exit code 1, shows one error box and opens no login.
        QCOMPARE(c.servicos().encerramentos, QList<int>{1});
    }

    // A Config.ini that is not an INI file ends the start with an error
    // status before any login, and stays as it was.
    void configIlegivelEncerraComErro()
    {
        TCenarioPrincipal c;
        const QString arquivo = c.sessao().Ini->caminho();
        // Sixteen bytes, nul bytes included, that are not INI text; the length is given because
        // the literal holds zeros.
        const QByteArray lixo("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lixo);
        }
        // The file is reloaded so the session holds the unreadable content, and the database is
        // closed so the start-up must reconnect using it.
        c.sessao().Ini->carrega();
        c.amb.dm().fecha();
        TfrmPrincipal w(SemArgumentos());
        QVERIFY(c.parametros.isEmpty());
        QCOMPARE(c.servicos().encerramentos, QList<int>{1});
        QVERIFY2(c.servicos().ultimaMensagem().contains(QStringLiteral("Config.ini")),
                 qPrintable(c.servicos().ultimaMensagem()));
        // The start stops before connecting, and the bytes compared below show the file was not
        // rewritten.
        QVERIFY(!DM()->conectado());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), lixo);
    }

    // A workstation whose default is the server: the start-up does not
    // connect (a server that is down would end the program before anything
    // could be chosen); the login window is reached, with its connections.
    void servidorPadraoVaiParaOLogin()
    {
        TCenarioPrincipal c;
        // The installation settings are changed to a server driver and saved, so the start-up
        // reads them while the database is closed.
        TArquivoIni inst = c.sessao().Instalacao();
        inst.defineValor(QStringLiteral("BancoCorporativo"), QStringLiteral("Driver"), QStringLiteral("SQLServer"));
        QVERIFY(inst.grava());
        c.amb.dm().fecha();
        // The scenario refuses the login, so the window closes with no database and the start ends
        // with code 1.
        c.loginAceito = false;
        TfrmPrincipal w(SemArgumentos());
        // chamadas records the hooks the window calls, in order; the first must be the login,
        // before any connection attempt.
        QCOMPARE(c.chamadas.value(0), QStringLiteral("login"));
        QVERIFY2(c.servicos().textos().isEmpty(), qPrintable(c.servicos().textos().join(u'|')));
        QCOMPARE(c.servicos().encerramentos, QList<int>{1}); // the login given up without a database
    }

    // The embedded file held locked by another program at start-up: after
    // the wait for the lock the user is asked to try again; yes tries again
    // (and gets in once the lock is gone), no ends the program on an error.
    void bancoTravadoNoInicioOferecidoDeNovo()
    {
        // The same scenario runs twice, once answering yes to the retry question and once no.
        for (const bool tentaDeNovo : {true, false}) {
            TCenarioPrincipal c;
            const QString arquivo = c.amb.dm().banco().databaseName();
            c.amb.dm().fecha();
            sqlite3 *outro = nullptr;
            // A second connection opened straight through sqlite holds the same file under BEGIN
            // EXCLUSIVE, so the start-up connection cannot take its lock.
            QCOMPARE(sqlite3_open_v2(arquivo.toUtf8().constData(), &outro, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(outro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
            // Another program lets go a little after the first wait ended.
            std::thread solta([outro] {
                std::this_thread::sleep_for(std::chrono::milliseconds(6500));
                sqlite3_exec(outro, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(outro);
            });
            // One answer is queued for the single retry question the test expects.
            c.servicos().respostas.enqueue(tentaDeNovo ? IServicos::mrYes : IServicos::mrNo);
            {
                TfrmPrincipal w(SemArgumentos());
                QVERIFY(!c.servicos().textos().isEmpty());
                const QString pergunta = c.servicos().textos().first();
                QVERIFY2(pergunta.contains(QStringLiteral("está em uso por outro programa")), qPrintable(pergunta));
                QVERIFY2(pergunta.endsWith(QStringLiteral("Tentar novamente?")), qPrintable(pergunta));
                if (tentaDeNovo) {
                    QVERIFY(c.servicos().encerramentos.isEmpty());
                    QVERIFY(DM()->conectado());
                    QCOMPARE(c.chamadas.value(0), QStringLiteral("login"));
                } else {
                    QCOMPARE(c.servicos().encerramentos, QList<int>{1});
                    QVERIFY(!DM()->conectado());
                    QVERIFY(c.parametros.isEmpty());
                }
            }
            // The thread is joined before the next pass so that the lock is gone and the sqlite
            // handle closed, and because destroying a std::thread that was never joined ends the
            // program.
            solta.join();
        }
    }

    // The login window closed without a database (its connection failed):
    // an error end; closed while connected: a plain one.
    void loginSemBancoEncerraComErro()
    {
        TCenarioPrincipal c;
        // The login hook closes the database and returns false, which is the "closed without a
        // database" case.
        Ganchos().login = [&](const TParametrosLogin &) {
            c.amb.dm().fecha();
            return false;
        };
        TfrmPrincipal w(SemArgumentos());
        QCOMPARE(c.servicos().encerramentos, QList<int>{1});
        QVERIFY(c.sessao().Encerrando);
        // The session stores the exit code and marks itself as ending, besides the exit recorded
        // by the services.
        QCOMPARE(c.sessao().CodigoSaida, 1);
    }

    // The window adopts the session the scenario made and registers its MDI area and itself in it;
    // once destroyed it clears both pointers while the session stays current.
    void janelaUsaASessaoExistente()
    {
        TCenarioPrincipal c;
        {
            TfrmPrincipal w(SemArgumentos());
            QCOMPARE(SessaoAtual(), static_cast<TGeral *>(&c.sessao()));
            QCOMPARE(c.sessao().AreaMdi.data(), w.AreaMdi());
            QCOMPARE(c.sessao().JanelaPrincipal.data(), static_cast<QWidget *>(&w));
        }
        // The window leaves the session it did not create, and forgets it.
        QCOMPARE(SessaoAtual(), static_cast<TGeral *>(&c.sessao()));
        QVERIFY(!c.sessao().AreaMdi);
        QVERIFY(!c.sessao().JanelaPrincipal);
    }

    // One row lets the first calculator start, the other makes every start attempt fail.
    void calculadora_data()
    {
        QTest::addColumn<bool>("inicia");
        QTest::newRow("inicia") << true;
        QTest::newRow("nenhuma instalada") << false;
    }

    void calculadora()
    {
        QFETCH(bool, inicia);
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        c.servicos().limpa();
        c.servicos().processoInicia = inicia;
        // The window first tries gnome-calculator; when it does not start, more programs are
        // tried, the last recorded being xcalc, and one error box follows.
        Achar(&w, QStringLiteral("CalculadoradoWindows1"))->trigger();
        QVERIFY(!c.servicos().processos.isEmpty());
        QCOMPARE(c.servicos().processos.first().programa, QStringLiteral("gnome-calculator"));
        if (inicia) {
            QCOMPARE(c.servicos().processos.size(), 1);
            QVERIFY(c.servicos().mensagens.isEmpty());
        } else {
            QVERIFY(c.servicos().processos.size() > 1);
            QCOMPARE(c.servicos().processos.last().programa, QStringLiteral("xcalc"));
            QCOMPARE(c.servicos().mensagens.size(), 1);
            QCOMPARE(c.servicos().mensagens.first().icone, IServicos::Icone::Erro);
        }
    }

    // The portal action opens the session's support page; when the services report that the
    // address cannot be opened, one message box is shown instead.
    void portal()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        c.servicos().limpa();
        Achar(&w, QStringLiteral("PortalGrupoMarvessa1"))->trigger();
        QCOMPARE(c.servicos().enderecos, QStringList{c.sessao().PaginaDeSuporte});
        QVERIFY(c.sessao().PaginaDeSuporte.endsWith(QStringLiteral("/Portal")));
        QVERIFY(c.servicos().mensagens.isEmpty());
        c.servicos().enderecoAbre = false;
        Achar(&w, QStringLiteral("PortalGrupoMarvessa1"))->trigger();
        QCOMPARE(c.servicos().mensagens.size(), 1);
    }

    // Each menu action calls its hook from Ganchos: two actions share alteraSenha, and the two
    // install actions pass 0 and 1; nine triggers give eight entries, so one of the actions calls
    // none of these hooks.
    void ganchosDoMenu()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        QStringList chamados;
        Ganchos().novidades = [&] { chamados << QStringLiteral("novidades"); };
        Ganchos().sobre = [&] { chamados << QStringLiteral("sobre"); };
        Ganchos().alteraSenha = [&] { chamados << QStringLiteral("senha"); };
        Ganchos().instalaVersao = [&](int i) { chamados << QStringLiteral("instala%1").arg(i); };
        Ganchos().protocolosConcluidos = [&] { chamados << QStringLiteral("protocolos"); };
        Ganchos().procedimentosEmpresa = [&] { chamados << QStringLiteral("procedimentos"); };
        for (const char *nome : {"Novidades2", "Sobre1", "AlteraMinhaSenha1", "AlterarMinhaSenha", "InstalarltimaVerso1",
                                 "InstalarPenltimaVerso1", "mniProtocolosConcludosouRejeitados1", "ToolButton1",
                                 "tbtBloqueia"})
            Achar(&w, QString::fromLatin1(nome))->trigger();
        QCOMPARE(chamados, (QStringList{QStringLiteral("novidades"), QStringLiteral("sobre"), QStringLiteral("senha"),
                                        QStringLiteral("senha"), QStringLiteral("instala0"), QStringLiteral("instala1"),
                                        QStringLiteral("protocolos"), QStringLiteral("procedimentos")}));
        // Without the features nothing happens.
        Ganchos() = TGanchos{};
        for (const char *nome : {"Novidades2", "Sobre1", "AlteraMinhaSenha1", "InstalarltimaVerso1", "ToolButton1"})
            Achar(&w, QString::fromLatin1(nome))->trigger();
    }

    // The real services build a yes/no box when the third argument is true; closing it with the
    // window's close or with Escape returns mrNo, and only the Yes button gives mrYes.
    void perguntaFechadaPeloXEhNao()
    {
        TServicosReais reais;
        AoAbrirModal([](QWidget *w) { w->close(); });
        QCOMPARE(reais.caixaMensagem(QStringLiteral("Continuar?"), IServicos::Icone::Pergunta, true),
                 int(IServicos::mrNo));
        AoAbrirModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        QCOMPARE(reais.caixaMensagem(QStringLiteral("Continuar?"), IServicos::Icone::Pergunta, true),
                 int(IServicos::mrNo));
        AoAbrirModal([](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            box->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(reais.caixaMensagem(QStringLiteral("Continuar?"), IServicos::Icone::Pergunta, true),
                 int(IServicos::mrYes));
    }

    // The loading overlay holds the message and clears LCarregando on the first close; a second
    // close does no harm, and the widget is destroyed only once the event loop runs, which
    // QTRY_VERIFY waits for.
    void carregandoFechadoDuasVezes()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        w.show();
        c.sessao().MSG_Carregando(QStringLiteral("Gerando planilha..."));
        QPointer<TfrmCarregando> sobreposta = c.sessao().LCarregando;
        QVERIFY(sobreposta);
        QVERIFY(sobreposta->isVisible());
        QCOMPARE(sobreposta->lblMensagem->text(), QStringLiteral("Gerando planilha..."));
        c.sessao().CarregandoFechar();
        QVERIFY(!c.sessao().LCarregando);
        c.sessao().CarregandoFechar();
        QTRY_VERIFY(!sobreposta);
    }
};

// The child of senhaDoReinicioSaiDoAmbienteDoProcesso: takes the password
// and says whether it read it and whether /proc/self/environ still holds it.
static int tomaSenhaEConfere()
{
    // The password is taken first and the process environment read after, so what is found shows
    // the state after TomaSenhaReinicio ran.
    const std::optional<QString> senha = TomaSenhaReinicio();
    QFile ambiente(QStringLiteral("/proc/self/environ"));
    // Exit code 2 means the environment file could not be opened, which the parent sees as missing
    // output.
    if (!ambiente.open(QIODevice::ReadOnly))
        return 2;
    // Only the start of the password is searched for in the raw bytes, so a trace of it also
    // counts as visible.
    const bool visivel = ambiente.readAll().contains("s3gr3d0");
    std::printf("%s %s\n", senha == QStringLiteral("s3gr3d0-do-reinicio") ? "lida" : "perdida", visivel ? "visivel" : "limpa");
    return 0;
}

int main(int argc, char *argv[])
{
    // The child mode is checked before TAplicacao is built, so the child runs with no application
    // object and exits with tomaSenhaEConfere's code.
    if (argc == 2 && std::strcmp(argv[1], "--toma-senha") == 0)
        return tomaSenhaEConfere();
    // The application object must exist before the tests run, since they build widgets and message
    // boxes.
    TAplicacao app(argc, argv);
    TstPrincipalInicio t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_principal_inicio.moc"

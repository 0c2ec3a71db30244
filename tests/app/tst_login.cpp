// The login window driven as a user would, against the embedded database.
#include "servidormudo.h"
#include "servidorweb.h"
#include "tst_login_fixture.h"

#include "app/ganchos.h"
#include "app/local.h"
#include "app/login.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/http.h"
#include "versao.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

using namespace Fixture;

// Each test slot gets a fresh TAmbienteTeste from init and loses it in cleanup, so database rows,
// the configuration file and the captured message boxes never carry over between slots. The
// helpers below find widgets by object name and drive them with QTest input. Results are read back
// from the session, the captured messages and SQL against the environment's database.
class TstLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<TAmbienteTeste> amb;
    // Kept across slots because the hook lives in Ganchos(), outside the per-test environment.
    // Slots that replace it install lambdas capturing their own locals, so the saved value is put
    // back after each slot.
    std::function<bool()> verificacaoOriginal; // the program's update check
    // Set on the first init only, so the saved hook is the one the program had before any slot
    // replaced it.
    bool guardouVerificacao = false;

    // Per-test services that record every message box (text and icon), the answer given to
    // questions and every request to end the program.
    TServicosTeste &servicos() { return amb->servicos(); }
    TLocal &sessao() { return amb->sessao(); }
    // Texts of every box raised since the environment was built or since servicos().limpa(), in
    // order. Tests compare whole lists, so one extra box fails them.
    QStringList mensagens() { return servicos().textos(); }

    // Looks a child up by type and object name. A missing control ends the whole run with qFatal
    // rather than failing one slot, since every later use would go through a null pointer.
    template<typename T>
    static T *filho(QWidget *w, const char *nome)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(nome));
        if (!c)
            qFatal("controle %s não encontrado", nome);
        return c;
    }

    // Opens the window as the main window does and waits until it has
    // connected and either shows the login controls or has closed.
    TfrmLogin *abre(const TParametrosLogin &p = {})
    {
        // Parameters are applied before show(), and show() is what starts connecting.
        // esperaDaConexaoNaoCongelaAJanela closes the database first and relies on show() alone to
        // reconnect.
        auto *f = new TfrmLogin();
        f->defineParametros(p);
        f->show();
        f->activateWindow();
        // The window may close itself while activating (automatic login, an update that ends the
        // program, no connection found), so a hidden window also ends this wait. A time-out only
        // warns, leaving the slot's own assertions to say what went wrong.
        if (!QTest::qWaitFor([&]() { return f->isActiveWindow() || !f->isVisible(); }))
            qWarning("janela de login não ficou ativa");
        auto *login = filho<QLineEdit>(f, "edtLogin");
        auto *tentar = filho<QPushButton>(f, "btnTentarNovamente");
        // Activation has three possible outcomes: the login field after connecting, the retry
        // button after a failed connection, or a closed window. Whichever shows first ends the
        // wait.
        if (!QTest::qWaitFor([&]() { return login->isVisible() || !f->isVisible() || tentar->isVisible(); }))
            qWarning("a janela de login não terminou a ativação");
        return f;
    }

    // Types a login and leaves the field with Enter (which moves to the password).
    void digitaLogin(TfrmLogin *f, const QString &login)
    {
        auto *e = filho<QLineEdit>(f, "edtLogin");
        e->setFocus();
        // Selecting everything makes the typed text replace an earlier login instead of being
        // added to it.
        e->selectAll();
        QTest::keyClicks(e, login);
        // Return is what leaves the field, and the branch list is rebuilt for the login held at
        // that moment. The branch tests depend on typing without Return to keep an old list.
        QTest::keyClick(e, Qt::Key_Return);
    }

    // A full sign-in by keyboard and mouse: the login ends with Return, and the password goes into
    // the field that Return focused. The "Entrar" label is then clicked, since it acts as the
    // button.
    void entra(TfrmLogin *f, const QString &login, const QString &senha)
    {
        digitaLogin(f, login);
        QTest::keyClicks(filho<QLineEdit>(f, "edtSenha"), senha);
        QTest::mouseClick(filho<QLabel>(f, "lblEntrar"), Qt::LeftButton);
    }

    // Texts in display order, so index 0 is the placeholder prompt in every list these tests
    // compare.
    QStringList itens(QComboBox *c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }

    // First column of the first row returned, read through the environment's own connection,
    // independent of the window.
    QVariant valor(const QString &sql) { return amb->valor(sql); }

private slots:
    // A zero pause before connecting keeps every abre() fast. esperaDaConexaoNaoCongelaAJanela
    // sets a pause of its own, and the next init sets it back to zero.
    void init()
    {
        TfrmLogin::AtrasoConexaoPadraoMs = 0;
        // The ids, names and counts the slots assert come from what monta puts into this
        // environment, for example nine user rows and ana as idPessoa 1.
        amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
        monta(*amb);
        if (!guardouVerificacao) {
            verificacaoOriginal = Ganchos().verificaAtualizacao;
            guardouVerificacao = true;
        }
    }

    void cleanup()
    {
        // Restored before the environment is destroyed, so no hook lambda holding a finished
        // slot's locals stays installed.
        Ganchos().verificaAtualizacao = verificacaoOriginal;
        amb.reset();
    }

    void loginCompletoPreencheSessao()
    {
        // A folder for saved SQL text is configured first. The end of the slot then scans whatever
        // the login wrote there for the password.
        const QString pastaSql = amb->pasta() + QStringLiteral("/sql");
        QDir().mkpath(pastaSql);
        sessao().Ini->defineValor(QStringLiteral("Ovrin"), QStringLiteral("CaminhoSalvarTextoSQL"), pastaSql);

        TfrmLogin *f = abre();
        QVERIFY(f->isVisible());
        QCOMPARE(filho<QLabel>(f, "lblMensagens")->text(), QStringLiteral("Digite seu login e senha para acesso ao sistema"));
        QCOMPARE(filho<QLabel>(f, "lblVersao")->text(), QStringLiteral("Versão ") + sessao().Versao);
        QVERIFY(!filho<QComboBox>(f, "cmbConexao")->isVisible()); // only the built-in connection
        QVERIFY(f->focusWidget() == filho<QLineEdit>(f, "edtLogin"));

        digitaLogin(f, QStringLiteral("ana"));
        auto *cmbFilial = filho<QComboBox>(f, "cmbFilial");
        // Return on the login moved focus to the password. It also filled the branch list: a
        // placeholder plus three branches, with the last one she used preselected.
        QCOMPARE(f->focusWidget(), filho<QLineEdit>(f, "edtSenha"));
        QCOMPARE(itens(cmbFilial), (QStringList{QStringLiteral("-- Selecione sua filial --"), QStringLiteral("Central"),
                                               QStringLiteral("Norte"), QStringLiteral("Porto")}));
        QCOMPARE(cmbFilial->currentText(), QStringLiteral("Norte")); // the branch she used last
        // Index 1 is Central, not the preselected Norte, so the values checked below prove the
        // window records the branch actually chosen.
        cmbFilial->setCurrentIndex(1);
        QTest::keyClicks(filho<QLineEdit>(f, "edtSenha"), kSenhaAna);
        QTest::keyClick(filho<QLineEdit>(f, "edtSenha"), Qt::Key_Return);
        // Return in the password field does not submit; it moves on to the branch combo, where a
        // second Return submits.
        QCOMPARE(f->focusWidget(), cmbFilial);
        QTest::keyClick(cmbFilial, Qt::Key_Return); // presses "Entrar"

        // Success raises no box at all; joining the texts prints whatever did appear.
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().join(u'|')));
        QVERIFY(f->FecharComOK);
        QCOMPARE(f->result(), int(QDialog::Accepted));
        TLocal &s = sessao();
        QCOMPARE(s.nmLogin, QStringLiteral("ana"));
        QCOMPARE(s.dsSenha, kSenhaAna);
        QCOMPARE(s.idUsuario, 1);
        QCOMPARE(s.Nome, QStringLiteral("Ana Admin"));
        QCOMPARE(s.CPF, QStringLiteral("529.982.247-25"));
        // idFilialUsuario, idLocal and idFilialAdministrativaUsuario all follow the chosen branch
        // 10, not the preselected one.
        QCOMPARE(s.idFilialUsuario, 10);
        QCOMPARE(s.idLocal, 10);
        QCOMPARE(s.nmFilial, QStringLiteral("Central"));
        QCOMPARE(s.idFilialAdministrativaUsuario, 10);
        QCOMPARE(s.idDepartamento, 3);
        QCOMPARE(s.idFuncionarioLogado, 100);
        QCOMPARE(s.idCargoFuncionario, 7); // the latest career row
        QCOMPARE(s.idCargoNivelFuncionario, 2);
        QVERIFY(s.Logado);
        QCOMPARE(s.Conexao.NomeDaConexao, QStringLiteral("Principal"));
        QCOMPARE(s.Conexao.Driver, QStringLiteral("Embutido"));
        // Database side: chosen branch, last access, connection record.
        QCOMPARE(valor(QStringLiteral("SELECT idFilial FROM segUsuario WHERE idPessoa = 1")).toInt(), 10);
        // The session clock is fixed at kAgora, so the last access equals it exactly. A completed
        // login leaves the failed-attempt stamp null.
        QCOMPARE(valor(QStringLiteral("SELECT dtUltimoAcesso FROM segUsuario WHERE idPessoa = 1")).toDateTime(), kAgora);
        QVERIFY(valor(QStringLiteral("SELECT dtTentativaLogin FROM segUsuario WHERE idPessoa = 1")).isNull());
        // The three fields are joined with '|' so that one comparison checks login, system name
        // and version together.
        QCOMPARE(valor(QStringLiteral("SELECT nmLogin || '|' || nmSistema || '|' || nnVersao FROM segConexao "
                                      "WHERE idPessoa = 1"))
                     .toString(),
                 QStringLiteral("ana|Velto|") + s.Versao);
        // Nothing carries the password to disk.
        for (const QFileInfo &fi : QDir(pastaSql).entryInfoList(QDir::Files)) {
            // Each file in the folder is read raw. Any plain copy of the password, anywhere in the
            // text, fails the slot.
            QFile arq(fi.filePath());
            QVERIFY(arq.open(QIODevice::ReadOnly));
            QVERIFY(!arq.readAll().contains(kSenhaAna.toUtf8()));
        }
        // The ini file is scanned the same way, since the session writes settings there during the
        // login.
        QFile ini(s.Ini->caminho());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains(kSenhaAna.toUtf8()));
    }

    void recusas_data()
    {
        // Each row gives: a login, a password, whether the employee-link requirement is switched
        // on, the one box expected, and whether the refusal stamps a failed attempt.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("exigeFuncionario");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("tentativa");

        // A wrong password for an existing login is the simplest refusal that records an attempt.
        QTest::newRow("senha errada") << "ana" << "senha@123" << false << "Login ou senha inválido!" << true;
        QTest::newRow("desativado") << "davi" << kSenhaOutros << false
                                    << "USUÁRIO 'DAVI' DESATIVADO A PARTIR DO DIA 01/03/2024\n\nSem premissão para "
                                       "acessar o programa."
                                    << true;
        // hugo is refused only because the requirement is switched on for this row. This refusal,
        // like the missing working hours, records no attempt.
        QTest::newRow("sem vínculo de funcionário")
            << "hugo" << kSenhaOutros << true
            << "ATENÇÃO!\n\nUSUÁRIO SEM VÍNCULO NO KADRO.\n\nEntre em contato com o Gestor." << false;
        QTest::newRow("sem horário de expediente")
            << "iris" << kSenhaOutros << false
            << "ATENÇÃO!\n\nUSUÁRIO SEM HORÁRIO DE EXPEDIENTE DEFINIDO.\n\nEntre em contato com o Gestor." << false;
    }

    void recusas()
    {
        QFETCH(QString, login);
        QFETCH(QString, senha);
        QFETCH(bool, exigeFuncionario);
        QFETCH(QString, mensagem);
        QFETCH(bool, tentativa);
        // Only the row that expects it switches the parameter on, and it does so before the window
        // opens.
        if (exigeFuncionario)
            amb->sql(QStringLiteral("UPDATE cntParametro SET vlBoolean = 1 WHERE idParametro = 8915"));

        TfrmLogin *f = abre();
        // entra is used here, so each refusal comes from a list built for the login typed.
        entra(f, login, senha);

        QCOMPARE(mensagens(), QStringList{mensagem});
        // The icon tells the two kinds apart: refusals that stamp an attempt use the error icon,
        // the others the information icon.
        QCOMPARE(servicos().mensagens.last().icone, tentativa ? IServicos::Icone::Erro : IServicos::Icone::Informacao);
        QVERIFY(f->isVisible());
        QVERIFY(!f->FecharComOK);
        QVERIFY(!sessao().Logado);
        // After every refusal, focus goes back to the login field for a new try.
        QCOMPARE(f->focusWidget(), filho<QLineEdit>(f, "edtLogin"));
        const QVariant stamp = amb->valor(QStringLiteral("SELECT dtTentativaLogin FROM segUsuario WHERE nmLogin = :l"),
                                          {{QStringLiteral("l"), login}});
        // The stamp is null exactly when the row records no attempt. When one is recorded it
        // equals kAgora, from the fixed clock.
        QCOMPARE(stamp.isNull(), !tentativa);
        if (tentativa)
            QCOMPARE(stamp.toDateTime(), kAgora);
    }

    // The branch chosen in the window becomes the user's branch only for a
    // completed login: a wrong password or any other refusal writes nothing
    // to it, and a branch outside the user's list is refused.
    void filialSoGravadaNoLoginCompleto_data()
    {
        QTest::addColumn<QString>("listaDe"); // whose branches the list shows
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("tambemVe");    // a branch made visible to the user (0: none)
        QTest::addColumn<QString>("filial");  // the branch chosen
        QTest::addColumn<QString>("mensagem"); // the last message
        // The idFilial the user row must still hold afterwards: 11 for ana and 10 for the other
        // logins, the values they had before the attempt.
        QTest::addColumn<int>("filialGravada");

        // ana picks Central (10) and types a wrong password, so her stored 11 must not become 10.
        QTest::newRow("senha errada") << "ana" << "ana" << "errada" << 0 << "Central" << "Login ou senha inválido!" << 11;
        // tambemVe 20 makes Porto visible to the user. Choosing it passes the branch check, so the
        // refusal comes from the later rule named in the message.
        QTest::newRow("desativado") << "davi" << "davi" << kSenhaOutros << 20 << "Porto"
                                    << "USUÁRIO 'DAVI' DESATIVADO A PARTIR DO DIA 01/03/2024\n\nSem premissão para "
                                       "acessar o programa."
                                    << 10;
        QTest::newRow("senha vencida e não alterada")
            << "carla" << "carla" << kSenhaCarla << 20 << "Porto"
            << "Como a senha não foi alterada, o acesso ao sistema não será permitido." << 10;
        QTest::newRow("sem horário de expediente")
            << "iris" << "iris" << kSenhaOutros << 20 << "Porto"
            << "ATENÇÃO!\n\nUSUÁRIO SEM HORÁRIO DE EXPEDIENTE DEFINIDO.\n\nEntre em contato com o Gestor." << 10;
        // The list is built for ana and bruno is typed over it without leaving the field. He then
        // picks Norte from her list, and the window refuses that branch instead of storing it for
        // him.
        QTest::newRow("filial da lista de outro login")
            << "ana" << "bruno" << kSenhaBruno << 0 << "Norte"
            << "A filial escolhida não está disponível para este usuário." << 10;
    }

    void filialSoGravadaNoLoginCompleto()
    {
        QFETCH(QString, listaDe);
        QFETCH(QString, login);
        QFETCH(QString, senha);
        QFETCH(int, tambemVe);
        QFETCH(QString, filial);
        QFETCH(QString, mensagem);
        QFETCH(int, filialGravada);
        // The INSERT finds the user id by login through a subquery, so the row needs no id of its
        // own.
        if (tambemVe > 0)
            amb->valor(QStringLiteral("INSERT INTO segVisibilidadeFilial (idUsuario, idFilial) "
                                      "SELECT idPessoa, :f FROM segUsuario WHERE nmLogin = :l"),
                       {{QStringLiteral("f"), tambemVe}, {QStringLiteral("l"), login}});
        // The password-change dialog that opens for carla is answered with Cancelar. Her refusal
        // is therefore the one about the unchanged password.
        if (login == QStringLiteral("carla")) // her password expired: the change is cancelled
            AoAbrirModal([](QWidget *w) {
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnCancelar")), Qt::LeftButton);
            });

        TfrmLogin *f = abre();
        digitaLogin(f, listaDe);
        if (login != listaDe) {
            // Another login typed without leaving the field: the list stays.
            auto *e = filho<QLineEdit>(f, "edtLogin");
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, login);
        }
        auto *cmbFilial = filho<QComboBox>(f, "cmbFilial");
        // findText gives -1 for a text not in the list, which would clear the selection; the
        // comparison that follows catches that case.
        cmbFilial->setCurrentIndex(cmbFilial->findText(filial));
        QCOMPARE(cmbFilial->currentText(), filial);
        QTest::keyClicks(filho<QLineEdit>(f, "edtSenha"), senha);
        QTest::mouseClick(filho<QLabel>(f, "lblEntrar"), Qt::LeftButton);

        // value() on the last index yields an empty string when no box appeared. An absent message
        // then fails the comparison instead of reading past the list.
        QCOMPARE(mensagens().value(mensagens().size() - 1), mensagem);
        QVERIFY(!f->FecharComOK);
        QVERIFY(f->isVisible());
        QVERIFY(!sessao().Logado);
        QCOMPARE(amb->valor(QStringLiteral("SELECT idFilial FROM segUsuario WHERE nmLogin = :l"),
                            {{QStringLiteral("l"), login}})
                     .toInt(),
                 filialGravada);
    }

    void desativadoNoFuturoEntra()
    {
        // A deactivation time is set for davi by hand, and with this stamp the slot expects his
        // login to complete.
        amb->sql(QStringLiteral("UPDATE segUsuario SET dtInativo = '2024-06-12 10:00:00.001' WHERE nmLogin = 'davi'"));
        TfrmLogin *f = abre();
        entra(f, QStringLiteral("davi"), kSenhaOutros);
        QVERIFY2(f->FecharComOK, qPrintable(mensagens().join(u'|')));
    }

    void loginDesconhecidoOuComAspas_data()
    {
        QTest::addColumn<QString>("login");
        // All three rows must behave exactly like a login that names nobody, quotes and SQL text
        // included.
        QTest::newRow("desconhecido") << "ninguem";
        QTest::newRow("com aspas") << "ana' OR '1'='1";
        QTest::newRow("aspas e comentário") << "x'; DROP TABLE segUsuario; --";
    }

    void loginDesconhecidoOuComAspas()
    {
        QFETCH(QString, login);
        const QByteArray todas = figura(Qt::darkCyan);
        // Bytes stored under the all-companies name. The window must show them while no company's
        // branch is chosen, as the image property checks below.
        imagem(QStringLiteral("-- TODAS AS EMPRESAS --"), todas);

        TfrmLogin *f = abre();
        // Nobody matches, so the list holds only the placeholder. Entrar then stops at the branch
        // check before the credentials are looked at.
        entra(f, login, QStringLiteral("qualquer"));
        auto *cmbFilial = filho<QComboBox>(f, "cmbFilial");
        QCOMPARE(itens(cmbFilial), QStringList{QStringLiteral("-- Selecione sua filial --")});
        QCOMPARE(filho<QLabel>(f, "imgPrincipal")->property("imagem").toByteArray(), todas);
        QCOMPARE(mensagens(), QStringList{QStringLiteral("Selecione uma filial.")});
        QVERIFY(f->isVisible());

        // The login routine itself: just an unknown login.
        servicos().limpa();
        // Calling Fazer_Login directly gets past the branch check and reaches the credentials. It
        // answers exactly as for any unknown login.
        QVERIFY(!sessao().Fazer_Login(login, QStringLiteral("qualquer")));
        QCOMPARE(mensagens(), QStringList{QStringLiteral("Login ou senha inválido!")});
        // Nine user rows remain and ana's attempt stamp stays null. The quoted text neither
        // removed rows nor matched an existing user.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt(), 9);
        QVERIFY(valor(QStringLiteral("SELECT dtTentativaLogin FROM segUsuario WHERE nmLogin = 'ana'")).isNull());
    }

    void loginTrocadoSemSairDoCampo()
    {
        // The branch list belongs to "ana"; the login text changed without
        // leaving the field names nobody.
        TfrmLogin *f = abre();
        digitaLogin(f, QStringLiteral("ana"));
        auto *e = filho<QLineEdit>(f, "edtLogin");
        // Focus is set without selecting. The typed characters join the old text, so the field no
        // longer holds the login the list was built for.
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("zz"));
        QTest::keyClicks(filho<QLineEdit>(f, "edtSenha"), kSenhaAna);
        QTest::mouseClick(filho<QLabel>(f, "lblEntrar"), Qt::LeftButton);
        QCOMPARE(mensagens().value(0), QStringLiteral("Login ínválido!"));
        QVERIFY(!f->FecharComOK);
        // Although the password typed is ana's, the mismatch refuses the login and her stored
        // branch stays 11.
        QCOMPARE(valor(QStringLiteral("SELECT idFilial FROM segUsuario WHERE idPessoa = 1")).toInt(), 11);
    }

    void validacoesDoEntrar()
    {
        TfrmLogin *f = abre();
        auto *lblEntrar = filho<QLabel>(f, "lblEntrar");
        // With both fields empty, the login is asked for first and focus returns to it.
        QTest::mouseClick(lblEntrar, Qt::LeftButton);
        QCOMPARE(mensagens(), QStringList{QStringLiteral("Digite o login do usuário.")});
        QCOMPARE(f->focusWidget(), filho<QLineEdit>(f, "edtLogin"));

        servicos().limpa();
        digitaLogin(f, QStringLiteral("bruno"));
        // Focus goes back to the login field so the click does not depend on where Return left it.
        // The empty password box then moves focus to the password.
        filho<QLineEdit>(f, "edtLogin")->setFocus();
        QTest::mouseClick(lblEntrar, Qt::LeftButton);
        QCOMPARE(mensagens(), QStringList{QStringLiteral("Digite a senha do usuário.")});
        QCOMPARE(f->focusWidget(), filho<QLineEdit>(f, "edtSenha"));

        servicos().limpa();
        auto *cmbFilial = filho<QComboBox>(f, "cmbFilial");
        QCOMPARE(cmbFilial->currentText(), QStringLiteral("Central")); // his last branch
        // Index 0 is the placeholder, which counts as no branch chosen.
        cmbFilial->setCurrentIndex(0);
        QTest::keyClicks(filho<QLineEdit>(f, "edtSenha"), kSenhaBruno);
        QTest::mouseClick(lblEntrar, Qt::LeftButton);
        QCOMPARE(mensagens(), QStringList{QStringLiteral("Selecione uma filial.")});

        // A stored digest in lower case is compared in upper case.
        servicos().limpa();
        // Index 2 is Porto in bruno's list: placeholder, Central, Porto.
        cmbFilial->setCurrentIndex(2);
        QTest::mouseClick(lblEntrar, Qt::LeftButton);
        QVERIFY2(f->FecharComOK, qPrintable(mensagens().join(u'|')));
        QCOMPARE(sessao().nmFilial, QStringLiteral("Porto"));
    }

    void senhaExpirada_data()
    {
        QTest::addColumn<qint64>("vencimentoMs"); // relative to now
        QTest::addColumn<bool>("altera");
        // -86400000 ms is one day before kAgora. The 0 row puts the expiry exactly at kAgora and
        // expects the same warning, so expiry at the current moment counts as expired.
        QTest::newRow("venceu ontem, alterada") << qint64(-86400000) << true;
        QTest::newRow("vence agora, alterada") << qint64(0) << true;
        QTest::newRow("venceu ontem, não alterada") << qint64(-86400000) << false;
    }

    void senhaExpirada()
    {
        QFETCH(qint64, vencimentoMs);
        QFETCH(bool, altera);
        const QDateTime vencimento = kAgora.addMSecs(vencimentoMs);
        // The dialog later shows carla's name, which ties idPessoa 3 to the login used below.
        TConsulta u(QStringLiteral("UPDATE segUsuario SET dtVencimentoSenha = :v WHERE idPessoa = 3"));
        u.bind(QStringLiteral("v"), vencimento).executa();
        const QString nova = QStringLiteral("Nova#2024");

        TfrmLogin *f = abre();
        QString nomeNaJanela;
        // Runs when the password-change dialog opens during the login. It reads the name label
        // first, then either cancels or fills in the current password and the new one twice and
        // confirms.
        AoAbrirModal([&](QWidget *w) {
            nomeNaJanela = w->findChild<QLabel *>(QStringLiteral("lblNome"))->text();
            if (!altera) {
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnCancelar")), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("EdtSenhaAtual")), kSenhaCarla);
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("EdtSenhaNova")), nova);
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("EdtSenhaNova2")), nova);
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        entra(f, QStringLiteral("carla"), kSenhaCarla);

        const QString aviso = QStringLiteral("ATENÇÃO! SUA SENHA EXPIROU!\n\nPara poder acessar o programa é OBRIGATÓRIO "
                                             "alterar a senha.\n\nEsta é apenas uma medida de segurança.");
        // The dialog shows the login in upper case, a dash, then the full name.
        QCOMPARE(nomeNaJanela, QStringLiteral("CARLA - Carla Expirada"));
        if (altera) {
            QCOMPARE(mensagens(), (QStringList{aviso, QStringLiteral("A sua senha foi alterada com sucesso!")}));
            QVERIFY(f->FecharComOK);
            QCOMPARE(sessao().dsSenha, nova);
            // The column holds the digest of the new password, never the text. The expiry moves
            // one year from the old expiry, not from now: the row a day past due gets kAgora plus
            // a year minus a day.
            QCOMPARE(valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE idPessoa = 3")).toString(),
                     TGeral::DigestoSenha(nova));
            QCOMPARE(valor(QStringLiteral("SELECT dtVencimentoSenha FROM segUsuario WHERE idPessoa = 3")).toDateTime(),
                     vencimento.addYears(1));
        } else {
            QCOMPARE(mensagens(), (QStringList{aviso, QStringLiteral("Como a senha não foi alterada, o acesso ao sistema "
                                                                     "não será permitido.")}));
            QVERIFY(!f->FecharComOK);
            QVERIFY(f->isVisible());
            QVERIFY(!sessao().Logado);
            // On cancel, the stored digest is still that of the old password.
            QCOMPARE(valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE idPessoa = 3")).toString(),
                     TGeral::DigestoSenha(kSenhaCarla));
        }
    }

    void reativacaoAposFerias_data()
    {
        QTest::addColumn<int>("fimEmDias"); // end of the holiday relative to today
        QTest::addColumn<bool>("entrou");
        QTest::addColumn<bool>("senhaCerta");
        QTest::newRow("terminou ontem") << -1 << true << true;
        QTest::newRow("termina hoje") << 0 << true << true;
        // A holiday ending tomorrow keeps the account deactivated.
        QTest::newRow("termina amanhã") << 1 << false << true;
        // Nobody but the user herself reactivates her account.
        QTest::newRow("terminou ontem, senha errada") << -1 << false << false;
    }

    void reativacaoAposFerias()
    {
        QFETCH(int, fimEmDias);
        QFETCH(bool, entrou);
        QFETCH(bool, senhaCerta);
        // Employee 105 gets two holiday rows. Row 70 is already closed; row 71 is open and ends at
        // 23:00 on the day fimEmDias away from today, and data() turns that moment into the SQL
        // text.
        amb->sql(QStringLiteral("INSERT INTO dbFolha.folFerias (idFerias, idFuncionario, dtInicioFerias, dtFimFerias, "
                                "flInativo) VALUES (70, 105, '2024-04-01 00:00:00.000', '2024-04-30 00:00:00.000', 1), "
                                "(71, 105, '2024-05-01 00:00:00.000', %1, 0)")
                     .arg(data(QDateTime(kAgora.date().addDays(fimEmDias), QTime(23, 0)))));

        TfrmLogin *f = abre();
        // The wrong-password row uses the same holiday as "terminou ontem", so only the password
        // differs.
        entra(f, QStringLiteral("elisa"), senhaCerta ? kSenhaOutros : QStringLiteral("errada"));

        // On success, user 5's dtInativo is cleared and holiday row 71 is closed. Row 70 stays
        // closed in every case.
        QCOMPARE(f->FecharComOK, entrou);
        QCOMPARE(valor(QStringLiteral("SELECT dtInativo IS NULL FROM segUsuario WHERE idPessoa = 5")).toBool(), entrou);
        QCOMPARE(valor(QStringLiteral("SELECT flInativo FROM dbFolha.folFerias WHERE idFerias = 71")).toInt(), entrou ? 1 : 0);
        QCOMPARE(valor(QStringLiteral("SELECT flInativo FROM dbFolha.folFerias WHERE idFerias = 70")).toInt(), 1);
        if (entrou)
            QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().join(u'|')));
        else if (!senhaCerta)
            QCOMPARE(mensagens(), QStringList{QStringLiteral("Login ou senha inválido!")});
        else
            QCOMPARE(mensagens(), QStringList{QStringLiteral("USUÁRIO 'ELISA' DESATIVADO A PARTIR DO DIA 01/05/2024\n\n"
                                                             "Sem premissão para acessar o programa.")});
    }

    void umaFilialSelecionadaSozinha()
    {
        const QByteArray marvessa = figura(Qt::darkMagenta);
        imagem(QStringLiteral("MARVESSA"), marvessa);
        TfrmLogin *f = abre();
        // gil's only active branch gets index 1 without a choice, and the picture of its company
        // follows.
        digitaLogin(f, QStringLiteral("gil"));
        auto *cmbFilial = filho<QComboBox>(f, "cmbFilial");
        // The deactivated branch "Antiga" is never offered.
        QCOMPARE(itens(cmbFilial), (QStringList{QStringLiteral("-- Selecione sua filial --"), QStringLiteral("Porto")}));
        QCOMPARE(cmbFilial->currentIndex(), 1);
        QCOMPARE(filho<QLabel>(f, "imgPrincipal")->property("imagem").toByteArray(), marvessa);
        QTest::keyClicks(filho<QLineEdit>(f, "edtSenha"), kSenhaOutros);
        QTest::mouseClick(filho<QLabel>(f, "lblEntrar"), Qt::LeftButton);
        QVERIFY2(f->FecharComOK, qPrintable(mensagens().join(u'|')));
        // gil has no employee link: empty CPF, employee id 0 and no working hours, yet the login
        // completes.
        QCOMPARE(sessao().idFilialUsuario, 20);
        QCOMPARE(sessao().idFilialAdministrativaUsuario, 20);
        QCOMPARE(sessao().CPF, QString());
        QCOMPARE(sessao().idFuncionarioLogado, 0);
        QVERIFY(!sessao().FuncionarioTemHorario);
    }

    void filiaisEImagensAcompanhamOLogin()
    {
        const QByteArray marvessa = figura(Qt::darkMagenta);
        const QByteArray todas = figura(Qt::darkCyan);
        // Two rows for the same company; the one stored later is the picture expected below.
        imagem(QStringLiteral("MARVESSA"), figura(Qt::red)); // an older row of the same company
        imagem(QStringLiteral("MARVESSA"), marvessa);
        TfrmLogin *f = abre();
        auto *img = filho<QLabel>(f, "imgPrincipal");
        // No branch is chosen before the first login and no all-companies picture exists yet, so
        // the built-in ImagemPadrao is shown at 370×470.
        QCOMPARE(img->property("imagem").toByteArray(), f->ImagemPadrao); // nothing for all companies
        QVERIFY(!img->pixmap().isNull());
        QCOMPARE(img->pixmap().size(), QSize(370, 470));

        // Stored after the window connected. The comment further down explains why it is never
        // shown in this slot.
        imagem(QStringLiteral("-- TODAS AS EMPRESAS --"), todas);
        digitaLogin(f, QStringLiteral("ana"));
        auto *cmbFilial = filho<QComboBox>(f, "cmbFilial");
        QCOMPARE(cmbFilial->count(), 4);
        // Index 3 is Porto, whose company has a picture.
        cmbFilial->setCurrentIndex(3); // Porto, MARVESSA
        QCOMPARE(img->property("imagem").toByteArray(), marvessa);

        // Another login sharing branch Porto: the list is rebuilt.
        digitaLogin(f, QStringLiteral("bruno"));
        QCOMPARE(itens(cmbFilial), (QStringList{QStringLiteral("-- Selecione sua filial --"), QStringLiteral("Central"),
                                               QStringLiteral("Porto")}));
        // bruno's last branch, Central, is preselected in his rebuilt list.
        QCOMPARE(cmbFilial->currentText(), QStringLiteral("Central"));
        // DUROR has no picture of its own; the pictures were read at connection
        // time, before the "all companies" row existed.
        QCOMPARE(img->property("imagem").toByteArray(), f->ImagemPadrao);
        cmbFilial->setCurrentIndex(2);
        QCOMPARE(img->property("imagem").toByteArray(), marvessa);

        // Leaving the field without changing it keeps the list and the choice.
        auto *e = filho<QLineEdit>(f, "edtLogin");
        e->setFocus();
        // Return with the text unchanged keeps both the list and the Porto choice.
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(cmbFilial->currentText(), QStringLiteral("Porto"));
    }

    void imagemDeTodasAsEmpresas()
    {
        const QByteArray todas = figura(Qt::darkCyan);
        imagem(QStringLiteral("-- TODAS AS EMPRESAS --"), todas);
        // Bytes that are no image are stored for the other company. The window falls back when one
        // of its branches is preselected.
        imagem(QStringLiteral("DUROR"), QByteArray("isto não é uma figura"));
        TfrmLogin *f = abre();
        auto *img = filho<QLabel>(f, "imgPrincipal");
        QCOMPARE(img->property("imagem").toByteArray(), todas);
        digitaLogin(f, QStringLiteral("bruno"));
        // An unreadable company picture falls back to the built-in one.
        QCOMPARE(img->property("imagem").toByteArray(), f->ImagemPadrao);
        // Back on the placeholder, the all-companies picture shows again.
        filho<QComboBox>(f, "cmbFilial")->setCurrentIndex(0);
        QCOMPARE(img->property("imagem").toByteArray(), todas);
    }

    void loginAutomatico_data()
    {
        // Each row gives: the password, the branch handed over, the branch that must end up used
        // (0 when the automatic login fails), and the box expected.
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("filial");
        QTest::addColumn<int>("filialUsada");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("filial visível") << kSenhaAna << 20 << 20 << QString();
        // A branch the user cannot choose is refused, never replaced by another one.
        QTest::newRow("filial que o usuário não vê")
            << kSenhaAna << 99 << 0 << QStringLiteral("A filial informada (99) não está disponível para este usuário.");
        // Branch 21 is a deactivated one; the message repeats the number that was handed over.
        QTest::newRow("filial desativada")
            << kSenhaAna << 21 << 0 << QStringLiteral("A filial informada (21) não está disponível para este usuário.");
        QTest::newRow("senha errada") << QStringLiteral("errada") << 20 << 0 << QStringLiteral("Login ou senha inválido!");
    }

    void loginAutomatico()
    {
        QFETCH(QString, senha);
        QFETCH(int, filial);
        QFETCH(int, filialUsada);
        QFETCH(QString, mensagem);
        TParametrosLogin p;
        p.Login = QStringLiteral("ana");
        p.Senha = senha;
        p.Filial = filial;
        // abre returns after the automatic attempt. Activation ends either with the window closed
        // on success or with the login controls shown.
        TfrmLogin *f = abre(p);
        if (filialUsada > 0) {
            QVERIFY2(f->FecharComOK, qPrintable(mensagens().join(u'|')));
            QVERIFY(!f->isVisible());
            QCOMPARE(sessao().idFilialUsuario, filialUsada);
            QCOMPARE(valor(QStringLiteral("SELECT idFilial FROM segUsuario WHERE idPessoa = 1")).toInt(), filialUsada);
            QVERIFY(mensagens().isEmpty());
        } else {
            // A failed automatic login leaves the user at the login controls,
            // with the handed-over values forgotten and her branch untouched.
            QCOMPARE(mensagens(), QStringList{mensagem});
            QCOMPARE(servicos().mensagens.last().icone, IServicos::Icone::Erro);
            QVERIFY(!sessao().Logado);
            // On failure ana's stored branch stays 11, the value it had before the attempt.
            QCOMPARE(valor(QStringLiteral("SELECT idFilial FROM segUsuario WHERE idPessoa = 1")).toInt(), 11);
            QVERIFY(f->isVisible());
            QVERIFY(filho<QLineEdit>(f, "edtLogin")->isVisible());
            QVERIFY(filho<QLineEdit>(f, "edtLogin")->text().isEmpty());
            QVERIFY(filho<QLineEdit>(f, "edtSenha")->text().isEmpty());
            QVERIFY(f->ParametroSenha.isEmpty());
            QCOMPARE(f->focusWidget(), filho<QLineEdit>(f, "edtLogin"));
        }
    }

    void semFilialNaoHaLoginAutomatico()
    {
        TParametrosLogin p;
        p.Login = QStringLiteral("ana");
        p.Senha = kSenhaAna;
        // A login and a password without Filial start no automatic attempt and raise no box. The
        // handed-over login is cleared, and the window waits for input.
        TfrmLogin *f = abre(p);
        QVERIFY(f->isVisible());
        QVERIFY(mensagens().isEmpty());
        QVERIFY(f->ParametroLogin.isEmpty());
        QVERIFY(filho<QLineEdit>(f, "edtLogin")->isVisible());
    }

    void ganchoDoLogin()
    {
        TParametrosLogin p;
        p.Login = QStringLiteral("fabio");
        p.Senha = QStringLiteral("qualquer coisa"); // a null password accepts anything
        p.Filial = 10;
        // The hook runs the whole login with the handed-over values and returns whether it
        // succeeded; the window opens and closes inside the call.
        QVERIFY(Ganchos().login(p));
        QVERIFY(sessao().Logado);
        QCOMPARE(sessao().idUsuario, 6);

        // A re-login uses the same session object and overwrites its user.
        TLocal *antes = &sessao();
        p.Login = QStringLiteral("bruno");
        p.Senha = kSenhaBruno;
        QVERIFY(Ganchos().login(p));
        // Comparing addresses proves Local() is still the same object after the second login.
        QCOMPARE(&Local(), antes);
        QCOMPARE(sessao().idUsuario, 2);
        QCOMPARE(sessao().Nome, QStringLiteral("Bruno Comum"));
        QCOMPARE(sessao().dsSenha, kSenhaBruno);

        // Esc at the login controls cancels.
        bool fechou = false;
        QTimer esc;
        // The hook blocks inside the window's modal loop, and a timer started here fires inside
        // that loop. Every 5 ms it checks for a visible window with its login field shown; only
        // then does it press Esc and stop.
        connect(&esc, &QTimer::timeout, this, [&]() {
            auto *f = TfrmLogin::Aberta();
            if (!f || !f->isVisible())
                return;
            auto *e = f->findChild<QLineEdit *>(QStringLiteral("edtLogin"));
            if (!e->isVisible())
                return;
            esc.stop();
            QTest::keyClick(e, Qt::Key_Escape);
            fechou = true;
        });
        esc.start(5);
        // Empty parameters mean no automatic login, so the hook waits for the user and returns
        // false on Esc.
        QVERIFY(!Ganchos().login(TParametrosLogin{}));
        QVERIFY(fechou);
    }

    void escNosCampos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::newRow("login") << "edtLogin";
        QTest::newRow("senha") << "edtSenha";
        QTest::newRow("filial") << "cmbFilial";
    }

    void escNosCampos()
    {
        QFETCH(QString, campo);
        // Whichever of the three controls has focus, Esc rejects the dialog without setting
        // FecharComOK.
        TfrmLogin *f = abre();
        auto *w = f->findChild<QWidget *>(campo);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QCOMPARE(f->result(), int(QDialog::Rejected));
        QVERIFY(!f->FecharComOK);
    }

    void horarioDoDia_data()
    {
        // Each row gives: the moment the session clock is fixed to, the exempt flag, and the
        // expected schedule flag, day-rule flag, start time and end time.
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<bool>("isento");
        QTest::addColumn<bool>("temHorario");
        QTest::addColumn<bool>("regra");
        QTest::addColumn<QTime>("inicio");
        QTest::addColumn<QTime>("fim");
        // The code names kAgora's date a Wednesday, so adding 2 days gives Friday and adding 4
        // gives Sunday.
        const QDate quarta = kAgora.date();
        QTest::newRow("quarta-feira") << kAgora << false << true << true << QTime(8, 0) << QTime(18, 0);
        QTest::newRow("sexta-feira") << QDateTime(quarta.addDays(2), QTime(9, 0)) << false << true << true
                                     << QTime(8, 0) << QTime(17, 0);
        // On a day without a rule the user still has a schedule, and it covers the whole day up to
        // 23:59:59.
        QTest::newRow("domingo sem regra") << QDateTime(quarta.addDays(4), QTime(10, 0)) << false << true << false
                                           << QTime(0, 0) << QTime(23, 59, 59);
        // An exempt user has no schedule at all, and the whole day is given as the working window.
        QTest::newRow("isento") << kAgora << true << false << false << QTime(0, 0) << QTime(23, 59, 59);
    }

    void horarioDoDia()
    {
        QFETCH(QDateTime, momento);
        QFETCH(bool, isento);
        QFETCH(bool, temHorario);
        QFETCH(bool, regra);
        QFETCH(QTime, inicio);
        QFETCH(QTime, fim);
        // The session clock is fixed to the row's moment, so dtServidor and the weekday follow it.
        sessao().relogio().fixa(momento);
        if (isento)
            amb->sql(QStringLiteral("UPDATE segUsuario SET flBurlaLimiteHorarioExpediente = 1 WHERE idPessoa = 1"));
        QVERIFY(sessao().Fazer_Login(QStringLiteral("ana"), kSenhaAna));
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().join(u'|')));
        TLocal &s = sessao();
        QCOMPARE(s.dtServidor, momento);
        QCOMPARE(s.FuncionarioTemHorario, temHorario);
        QCOMPARE(s.DiaComRegraDefinida, regra);
        // Start and end are built on the moment's own date, with the row's times.
        QCOMPARE(s.DataHoraInicioExpediente, QDateTime(momento.date(), inicio));
        QCOMPARE(s.DataHoraFimExpediente, QDateTime(momento.date(), fim));
    }

    void horarioSemDigitos()
    {
        // A day with its flag set but blank times runs the whole day.
        amb->sql(QStringLiteral("UPDATE tbgHorarioDeTrabalho SET dsHoraIniQuarta = '  :  ', dsHoraFimQuarta = NULL"));
        QVERIFY(sessao().Fazer_Login(QStringLiteral("ana"), kSenhaAna));
        QVERIFY(sessao().DiaComRegraDefinida);
        QCOMPARE(sessao().DataHoraInicioExpediente, QDateTime(kAgora.date(), QTime(0, 0)));
        // A blank end time gives 23:59, not the 23:59:59 of a day without a rule.
        QCOMPARE(sessao().DataHoraFimExpediente, QDateTime(kAgora.date(), QTime(23, 59)));
    }

    void semUsuariosCadastrados()
    {
        // Visibility rows are deleted before the users they refer to.
        amb->sql(QStringLiteral("DELETE FROM segVisibilidadeFilial; DELETE FROM segUsuario;"));
        QVERIFY(!sessao().Fazer_Login(QStringLiteral("ana"), kSenhaAna));
        QCOMPARE(mensagens(), QStringList{QStringLiteral("AINDA NÃO EXISTEM USUÁRIOS CADASTRADOS NO SISTEMA!\n\n"
                                                         "O programa será encerrado.")});
        servicos().limpa();
        QVERIFY(!sessao().Fazer_Login(QString(), kSenhaAna)); // no message for an empty login
        // An empty password is refused just as silently.
        QVERIFY(!sessao().Fazer_Login(QStringLiteral("ana"), QString()));
        QVERIFY(mensagens().isEmpty());
    }

    void erroInesperado()
    {
        // With the view dropped, the login's query fails. The database error reaches the user as a
        // single box that must not contain the password.
        amb->sql(QStringLiteral("DROP VIEW vwPessoa"));
        QVERIFY(!sessao().Fazer_Login(QStringLiteral("ana"), kSenhaAna));
        QCOMPARE(mensagens().size(), 1);
        QVERIFY(mensagens().first().startsWith(QStringLiteral("ACONTECEU UM ERRO INESPERADO. Mensagem de erro:\n\n")));
        QVERIFY(!mensagens().first().contains(kSenhaAna));
    }

    void conexoesNaOrdemDoArquivo()
    {
        QFile ini(sessao().Ini->caminho());
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file holds: Zeta in the form QSettings writes (quoted, backslashes doubled), a
        // section that is not a connection, and Alfa on the embedded backend. It also holds
        // Corporativo typed by hand with a single backslash, and ConexaoX, which lacks the dot and
        // is not read as a connection.
        ini.write("[Conexao.Zeta]\nServidor=\"srv\\\\z,1\"\nDatabase=doRozerozovoz\n\n"
                  "[Velto]\nMensagemUltimaVersao=1.0\n\n"
                  "[Conexao.Alfa]\nServidor=srv-a\nDatabase=doRozerozovoz\nDriver=Embutido\n\n"
                  "[Conexao.Corporativo]\nServidor=srvbd\\corp,1433\nDatabase=doRozerozovoz\nDriver=SQLServer\n\n"
                  "[ConexaoX]\nServidor=ignorada\n");
        ini.close();
        // The file was rewritten behind the session's back, so it is read again before the window
        // opens.
        sessao().Ini->carrega();

        TParametrosLogin p;
        // The server and catalogue handed over match Alfa, which becomes the selected and
        // connected connection.
        p.Servidor = QStringLiteral("srv-a");
        p.Database = QStringLiteral("doRozerozovoz");
        TfrmLogin *f = abre(p);
        QStringList nomes, drivers;
        for (const TConexao &c : f->Conexoes) {
            nomes << c.NomeDaConexao;
            drivers << c.Driver;
        }
        // File order; the built-in connection, new to this file, comes last.
        QCOMPARE(nomes, (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alfa"), QStringLiteral("Corporativo"),
                                     QStringLiteral("Principal")}));
        QCOMPARE(drivers, (QStringList{QStringLiteral("Embutido"), QStringLiteral("Embutido"),
                                       QStringLiteral("SQLServer"), QStringLiteral("Embutido")}));
        auto *cmb = filho<QComboBox>(f, "cmbConexao");
        QVERIFY(cmb->isVisible());
        QVERIFY(filho<QLabel>(f, "lblConexao")->isVisible());
        QCOMPARE(cmb->currentText(), QStringLiteral("Alfa"));
        QCOMPARE(sessao().Conexao.NomeDaConexao, QStringLiteral("Alfa"));
        QCOMPARE(sessao().Servidor, QStringLiteral("srv-a"));
        QCOMPARE(sessao().DataBase, QStringLiteral("doRozerozovoz"));
        QVERIFY(DM()->conectado());
        // The built-in connection was written on open; its backend is left to
        // the installation (embedded when nothing says otherwise).
        const TArquivoIni s(sessao().Ini->caminho());
        const QString principal = QStringLiteral("Conexao.Principal");
        QCOMPARE(s.valor(principal, QStringLiteral("Database")), QStringLiteral("doRozerozovoz"));
        QVERIFY(!s.contem(principal, QStringLiteral("Driver")));
        QVERIFY(!s.valor(principal, QStringLiteral("Servidor")).isEmpty());
        // The section list shows Principal appended after every other section, including those
        // that are not connections, in the order the file had them.
        QCOMPARE(s.secoes(),
                 (QStringList{QStringLiteral("Conexao.Zeta"), QStringLiteral("Velto"), QStringLiteral("Conexao.Alfa"),
                              QStringLiteral("Conexao.Corporativo"), QStringLiteral("ConexaoX"),
                              QStringLiteral("Conexao.Principal")}));
        QCOMPARE(s.valor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao")), QStringLiteral("1.0"));
        // Values typed by hand are taken as written; values QSettings wrote are unescaped.
        QCOMPARE(f->Conexoes.at(2).Servidor, QStringLiteral("srvbd\\corp,1433"));
        QCOMPARE(f->Conexoes.at(0).Servidor, QStringLiteral("srv\\z,1"));
    }

    // A workstation set up for the corporate server stays on it: the login
    // window rewrites the default connection's server and catalogue but not
    // its backend, and connecting goes the ODBC way with the installation's
    // driver. Without a "Driver" key the installation decides.
    void conexaoCorporativaMantida()
    {
        TArquivoIni inst = sessao().Instalacao();
        // The installation names the ODBC driver that the connection text uses.
        inst.defineValor(QStringLiteral("BancoCorporativo"), QStringLiteral("DriverOdbc"), QStringLiteral("FreeTDS"));
        QVERIFY(inst.grava());
        const QString arquivo = sessao().Ini->caminho();
        // In the first pass the file names the SQLServer driver and the installation's Driver is
        // empty. In the second the file has no Driver key and the installation supplies SQLServer.
        // Both passes must end on SQLServer.
        for (const bool porInstalacao : {false, true}) {
            QFile ini(arquivo);
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(porInstalacao ? "[Conexao.Principal]\r\nServidor=srvbd01\\corporativo,1433\r\nDatabase=doRozerozovoz\r\n"
                                    : "[Conexao.Principal]\r\nServidor=srvbd01\\corporativo,1433\r\nDatabase=doRozerozovoz\r\n"
                                      "Driver=SQLServer\r\n\r\n[Velto]\r\nMensagemUltimaVersao=1.0.8.3\r\n");
            ini.close();
            sessao().Ini->carrega();
            inst.defineValor(QStringLiteral("BancoCorporativo"), QStringLiteral("Driver"),
                             porInstalacao ? QStringLiteral("SQLServer") : QString());
            QVERIFY(inst.grava());

            TfrmLogin *f = abre();
            // The file holds only Principal, so one connection is listed.
            QCOMPARE(f->Conexoes.size(), 1);
            QCOMPARE(f->Conexoes.first().Driver, QStringLiteral("SQLServer"));
            QCOMPARE(sessao().Conexao.Driver, QStringLiteral("SQLServer"));
            // The ODBC path was taken (no server here, so it failed).
            QCOMPARE(DM()->config().motor, TDialeto::Motor::SqlServer);
            // The connection text is built from the configuration the data module was given; it
            // starts with the installation's driver in braces.
            const QString texto = TDMPai::textoConexaoOdbc(DM()->config());
            QCOMPARE(DM()->config().servidor, sessao().Servidor);
            QVERIFY2(texto.startsWith(QStringLiteral("DRIVER={FreeTDS};SERVER={")), qPrintable(texto));
            QVERIFY2(texto.contains(QStringLiteral(";DATABASE={doRozerozovoz};")), qPrintable(texto));
            QVERIFY(!DM()->conectado());
            delete f;
            QFile lido(arquivo);
            QVERIFY(lido.open(QIODevice::ReadOnly));
            const QByteArray conteudo = lido.readAll();
            // The Driver key is in the file only where it was written by hand, and the embedded
            // backend is never written into it.
            QCOMPARE(conteudo.contains("Driver=SQLServer"), !porInstalacao);
            QVERIFY(!conteudo.contains("Embutido"));
        }
    }

    // The built-in connection is written into its own section where the file
    // has it; the other sections, their order and the line ends stay.
    void secaoGravadaNoLugar()
    {
        const QString arquivo = sessao().Ini->caminho();
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Conexao.B]\r\nServidor=b\r\n\r\n[Conexao.Principal]\r\nDatabase=velha\r\nOutra=1\r\n\r\n"
                "[Conexao.A]\r\nServidor=a\r\n");
        f.close();
        TfrmLogin *janela = abre();
        // The file's three sections, Principal among them, are listed.
        QCOMPARE(janela->Conexoes.size(), 3);
        const TArquivoIni ini(arquivo);
        QCOMPARE(ini.secoes(),
                 (QStringList{QStringLiteral("Conexao.B"), QStringLiteral("Conexao.Principal"), QStringLiteral("Conexao.A")}));
        const QString principal = QStringLiteral("Conexao.Principal");
        // The server is replaced by the default and the catalogue rewritten. A key the window does
        // not know, Outra, is kept.
        QCOMPARE(ini.valor(principal, QStringLiteral("Servidor")), QStringLiteral(VELTO_SERVIDOR_PADRAO));
        QCOMPARE(ini.valor(principal, QStringLiteral("Database")), QStringLiteral("doRozerozovoz"));
        QCOMPARE(ini.valor(principal, QStringLiteral("Outra")), QStringLiteral("1"));
        QCOMPARE(ini.valor(QStringLiteral("Conexao.A"), QStringLiteral("Servidor")), QStringLiteral("a"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        // Each newline in the file is part of a CRLF pair, so nothing was written with bare LF.
        QCOMPARE(texto.count("\r\n"), texto.count('\n'));
        // The prefix shows Principal rewritten in place, still between B and A.
        QVERIFY(texto.startsWith("[Conexao.B]\r\nServidor=b\r\n\r\n[Conexao.Principal]\r\nDatabase=doRozerozovoz\r\n"));
    }

    // Config.ini is the user's file. With the built-in connection already in
    // it (as earlier versions wrote it: in quotes, backslashes doubled),
    // opening the window writes nothing; a file of the Windows tools
    // (Windows-1252, CRLF) gets the section in its own encoding and line ends.
    void configIniDoUsuario()
    {
        const QString arquivo = sessao().Ini->caminho();
        const QByteArray servidor = QByteArray(VELTO_SERVIDOR_PADRAO);
        const QByteArray homologacao = "[Conexao.Homologa\xE7\xE3o]\r\nServidor=srvhml\r\nDatabase=doRozerozovoz\r\n";
        auto escreve = [&](const QByteArray &bytes) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            // The modification time is moved 30 days back, so an unchanged time afterwards proves
            // the file was not written.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
        };
        auto le = [&]() {
            QFile f(arquivo);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        auto nomes = [](const TfrmLogin *f) {
            QStringList l;
            for (const TConexao &c : f->Conexoes)
                l << c.NomeDaConexao;
            return l;
        };

        QByteArray comoQSettings = servidor;
        // Doubling backslashes and adding quotes (next line) reproduce the way QSettings stores
        // the server.
        comoQSettings.replace("\\", "\\\\");
        const QByteArray completo = "; esta\xE7\xE3o 12\r\n[Conexao.Principal]\r\nServidor=\"" + comoQSettings
                                    + "\"\r\nDatabase=doRozerozovoz\r\n\r\n" + homologacao;
        // The file holds: a comment line, Principal in that stored form, then the other section,
        // all in the file's single-byte encoding with CRLF.
        escreve(completo);
        const QDateTime antes = QFileInfo(arquivo).fileTime(QFileDevice::FileModificationTime);
        TfrmLogin *f = abre();
        QCOMPARE(nomes(f), (QStringList{QStringLiteral("Principal"), QStringLiteral("Homologação")}));
        QCOMPARE(f->Conexoes.first().Servidor, QString::fromUtf8(servidor));
        delete f;
        // Byte for byte the same, with the same modification time: nothing is written when
        // Principal is already there.
        QCOMPARE(le(), completo);
        QCOMPARE(QFileInfo(arquivo).fileTime(QFileDevice::FileModificationTime), antes);

        escreve(homologacao);
        f = abre();
        QCOMPARE(nomes(f), (QStringList{QStringLiteral("Homologação"), QStringLiteral("Principal")}));
        delete f;
        // Without Principal, the section is appended after a blank line with CRLF endings and the
        // server unquoted.
        QCOMPARE(le(), homologacao + "\r\n[Conexao.Principal]\r\nServidor=" + servidor + "\r\nDatabase=doRozerozovoz\r\n");
    }

    // The connection handed over (the first one) cannot be reached: the
    // window stays with the message and the user picks the other one.
    void falhaAoConectar()
    {
        QFile ini(sessao().Ini->caminho());
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A catalogue path outside the data folder cannot be opened, so this connection fails.
        ini.write("[Conexao.Quebrada]\nServidor=x\nDatabase=../fora\n");
        ini.close();
        sessao().Ini->carrega();
        TParametrosLogin p;
        p.Servidor = QStringLiteral("x");
        p.Database = QStringLiteral("../fora");
        int verificacoes = 0;
        // Counts update checks. The count is 0 while not connected and 1 after connecting, so the
        // check runs only once a database is reached.
        Ganchos().verificaAtualizacao = [&]() {
            ++verificacoes;
            return false;
        };
        TfrmLogin *f = abre(p);
        QVERIFY(f->isVisible());
        // Two boxes: first the database error, starting with "Erro: ", then the general failure
        // message.
        QCOMPARE(mensagens().size(), 2);
        QVERIFY(mensagens().at(0).startsWith(QStringLiteral("Erro: ")));
        QCOMPARE(mensagens().at(1), QStringLiteral("ERRO: Não foi possível conectar ao banco de dados."));
        QCOMPARE(servicos().mensagens.last().icone, IServicos::Icone::Erro);
        QCOMPARE(verificacoes, 0);
        QVERIFY(!f->conectado());
        QVERIFY(!filho<QLineEdit>(f, "edtLogin")->isVisible());
        QVERIFY(filho<QPushButton>(f, "btnTentarNovamente")->isVisible());
        QCOMPARE(filho<QLabel>(f, "lblMensagens")->text(),
                 QStringLiteral("Não foi possível conectar. Escolha outra conexão ou tente novamente."));
        // A failed connection leaves the window open and does not end the program.
        QVERIFY(servicos().encerramentos.isEmpty());

        auto *cmb = filho<QComboBox>(f, "cmbConexao");
        QVERIFY(cmb->isVisible() && cmb->isEnabled());
        QCOMPARE(cmb->itemText(1), QStringLiteral("Principal"));
        servicos().limpa();
        // Choosing Principal in the combo connects at once; no button is pressed.
        cmb->setCurrentIndex(1);
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().join(u'|')));
        QVERIFY(f->conectado());
        QCOMPARE(verificacoes, 1);
        QVERIFY(!filho<QPushButton>(f, "btnTentarNovamente")->isVisible());
        QVERIFY(filho<QLineEdit>(f, "edtLogin")->isVisible());
        QCOMPARE(filho<QLabel>(f, "lblMensagens")->text(), QStringLiteral("Digite seu login e senha para acesso ao sistema"));
        entra(f, QStringLiteral("bruno"), kSenhaBruno);
        QVERIFY2(f->FecharComOK, qPrintable(mensagens().join(u'|')));
    }

    // A server that accepts and never answers: while the login window waits
    // for it, "Cancelar" shows and Esc stops the wait (the window and its
    // list of connections stay, no error box); another connection can then
    // be chosen.
    void servidorMudoCanceladoComEsc()
    {
        // Finds the FreeTDS ODBC driver library; the slot fails at once where it is not installed.
        const QString freeTds = DriverOdbc(QStringLiteral("libtdsodbc.so"));
        QVERIFY2(!freeTds.isEmpty(), "driver ODBC FreeTDS ausente (pacote tdsodbc)");
        TServidorMudo mudo;
        TArquivoIni inst = sessao().Instalacao();
        inst.defineValor(QStringLiteral("BancoCorporativo"), QStringLiteral("DriverOdbc"), freeTds);
        // A short login time-out on the installation bounds the attempt even if Esc were ignored.
        inst.defineValor(QStringLiteral("BancoCorporativo"), QStringLiteral("TempoLimiteLogin"), QStringLiteral("3"));
        QVERIFY(inst.grava());
        const QString servidor = QStringLiteral("127.0.0.1,%1").arg(mudo.porta());
        sessao().Ini->defineValor(QStringLiteral("Conexao.Mudo"), QStringLiteral("Servidor"), servidor);
        sessao().Ini->defineValor(QStringLiteral("Conexao.Mudo"), QStringLiteral("Database"), QStringLiteral("doRozerozovoz"));
        sessao().Ini->defineValor(QStringLiteral("Conexao.Mudo"), QStringLiteral("Driver"), QStringLiteral("SQLServer"));
        QVERIFY(sessao().Ini->grava());
        TParametrosLogin p;
        p.Servidor = servidor;
        p.Database = QStringLiteral("doRozerozovoz");
        bool cancelarVisivel = false, loginVisivel = true;
        QString status;
        // Fires 400 ms in, while abre is still inside the connection attempt. It records what the
        // window shows at that point, then presses Esc on it.
        QTimer::singleShot(400, [&] {
            TfrmLogin *f = TfrmLogin::Aberta();
            QVERIFY(f);
            cancelarVisivel = filho<QPushButton>(f, "btnCancelar")->isVisible();
            loginVisivel = filho<QLineEdit>(f, "edtLogin")->isVisible();
            status = filho<QLabel>(f, "lblMensagens")->text();
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QElapsedTimer t;
        t.start();
        TfrmLogin *f = abre(p);
        // The bound shows abre returned soon after Esc instead of waiting for the server.
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
        QVERIFY(cancelarVisivel);
        QVERIFY(!loginVisivel);
        QCOMPARE(status, QStringLiteral("Localizando servidor..."));
        QVERIFY(f->isVisible());
        QVERIFY(!f->conectado());
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().join(u'|')));
        QVERIFY(!filho<QPushButton>(f, "btnCancelar")->isVisible());
        // After cancelling, "Cancelar" hides and the retry button shows.
        QVERIFY(filho<QPushButton>(f, "btnTentarNovamente")->isVisible());
        QCOMPARE(filho<QLabel>(f, "lblMensagens")->text(),
                 QStringLiteral("Conexão cancelada. Escolha outra conexão ou tente novamente."));
        QVERIFY(servicos().encerramentos.isEmpty());
        auto *cmb = filho<QComboBox>(f, "cmbConexao");
        QVERIFY(cmb->isVisible() && cmb->isEnabled());
        // The cancelled connection stays selected, and choosing Principal connects without any
        // box.
        QCOMPARE(cmb->currentText(), QStringLiteral("Mudo"));
        cmb->setCurrentIndex(cmb->findText(QStringLiteral("Principal")));
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().join(u'|')));
        QVERIFY(f->conectado());
        QVERIFY(filho<QLineEdit>(f, "edtLogin")->isVisible());
        delete f;
    }

    // The only connection fails: "Tentar novamente" connects again, as often
    // as needed, until the server answers.
    void tentarNovamente()
    {
        const QString pasta = sessao().PastaTemporaria;
        // Saved first so it can be restored below, which stands for the server answering again.
        sessao().PastaTemporaria = QStringLiteral("/proc/velto-inexistente/"); // the database cannot be reached
        TfrmLogin *f = abre();
        auto *tentar = filho<QPushButton>(f, "btnTentarNovamente");
        QVERIFY(f->isVisible());
        QVERIFY(!filho<QComboBox>(f, "cmbConexao")->isVisible());
        QVERIFY(tentar->isVisible());
        QCOMPARE(filho<QLabel>(f, "lblMensagens")->text(), QStringLiteral("Não foi possível conectar. Tente novamente."));
        // Each failed attempt raises the same two boxes.
        QCOMPARE(mensagens().size(), 2);

        servicos().limpa();
        QTest::mouseClick(tentar, Qt::LeftButton);
        // Another click fails again with the same two boxes and leaves the retry button shown.
        QCOMPARE(mensagens().size(), 2);
        QCOMPARE(mensagens().at(1), QStringLiteral("ERRO: Não foi possível conectar ao banco de dados."));
        QVERIFY(tentar->isVisible());
        QVERIFY(!filho<QLineEdit>(f, "edtLogin")->isVisible());

        servicos().limpa();
        sessao().PastaTemporaria = pasta; // the server is back
        QTest::mouseClick(tentar, Qt::LeftButton);
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().join(u'|')));
        QVERIFY(DM()->conectado());
        QVERIFY(!tentar->isVisible());
        QVERIFY(filho<QLineEdit>(f, "edtLogin")->isVisible());
        entra(f, QStringLiteral("bruno"), kSenhaBruno);
        QVERIFY2(f->FecharComOK, qPrintable(mensagens().join(u'|')));
    }

    // Closing the window ends the program; with no database reached that is
    // an ending on an error (status 1), otherwise the main window ends it.
    void fecharSemConexaoEncerraComErro_data()
    {
        QTest::addColumn<bool>("conecta");
        QTest::addColumn<QList<int>>("encerramentos");
        QTest::newRow("conectado") << true << QList<int>{};
        QTest::newRow("sem conexão") << false << QList<int>{1};
    }
    void fecharSemConexaoEncerraComErro()
    {
        QFETCH(bool, conecta);
        QFETCH(QList<int>, encerramentos);
        if (!conecta)
            sessao().PastaTemporaria = QStringLiteral("/proc/velto-inexistente/");
        bool fechou = false;
        QTimer fecha;
        // Every 5 ms, checks for a visible window showing either the login field or the retry
        // button, then closes it. close() reports whether the window accepted closing.
        connect(&fecha, &QTimer::timeout, this, [&]() {
            TfrmLogin *f = TfrmLogin::Aberta();
            if (!f || !f->isVisible())
                return;
            if (!f->findChild<QLineEdit *>(QStringLiteral("edtLogin"))->isVisible()
                && !f->findChild<QPushButton *>(QStringLiteral("btnTentarNovamente"))->isVisible())
                return;
            fecha.stop();
            fechou = f->close();
        });
        fecha.start(5);
        QVERIFY(!Ganchos().login(TParametrosLogin{}));
        QVERIFY(fechou);
        // encerramentos lists each exit status requested: none after a connection, a single 1
        // without one.
        QCOMPARE(servicos().encerramentos, encerramentos);
    }

    void semNenhumaConexao()
    {
        // Config.ini cannot be written (a folder stands in its place).
        const QString caminho = sessao().Ini->caminho();
        // A folder put in the file's place makes the configuration file impossible to write.
        QFile::remove(caminho);
        QVERIFY(QDir().mkpath(caminho));
        sessao().Ini->carrega();
        TfrmLogin *f = abre();
        QVERIFY(f->Conexoes.isEmpty());
        // With no connection at all, the window closes itself, shows an error box and requests one
        // ending.
        QVERIFY(!f->isVisible());
        QCOMPARE(mensagens(), QStringList{QStringLiteral("Não foi encontrada nenhuma configuração de conexão.\n"
                                                         "Entre em contato com o Ovrin.")});
        QCOMPARE(servicos().mensagens.first().icone, IServicos::Icone::Erro);
        QCOMPARE(servicos().encerramentos.size(), 1);
        QVERIFY(!f->FecharComOK);
    }

    void trocaDeConexao()
    {
        QFile ini(sessao().Ini->caminho());
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Two connections: Principal, which connects in this environment, and Quebrada, whose
        // catalogue cannot be opened.
        ini.write("[Conexao.Principal]\nServidor=x\nDatabase=doRozerozovoz\n[Conexao.Quebrada]\nServidor=x\nDatabase=a/b\n");
        ini.close();
        sessao().Ini->carrega();
        int verificacoes = 0;
        Ganchos().verificaAtualizacao = [&]() {
            ++verificacoes;
            return false;
        };
        TfrmLogin *f = abre();
        // The first connection ran one update check.
        QCOMPARE(verificacoes, 1);
        auto *cmb = filho<QComboBox>(f, "cmbConexao");
        QCOMPARE(cmb->count(), 2);
        cmb->setCurrentIndex(1);
        QCOMPARE(mensagens().size(), 2);
        QVERIFY(mensagens().at(0).startsWith(QStringLiteral("Erro: ")));
        // A failed switch raises a different second box from the one a failed start raises.
        QCOMPARE(mensagens().at(1), QStringLiteral("Não foi possível conectar! Escolha outro servidor."));
        QVERIFY(f->isVisible());
        // The failed switch runs no check.
        QCOMPARE(verificacoes, 1);
        QCOMPARE(filho<QLabel>(f, "lblMensagens")->text(),
                 QStringLiteral("Não foi possível conectar. Escolha outra conexão ou tente novamente."));
        // Nothing to log in to meanwhile.
        QVERIFY(!filho<QLineEdit>(f, "edtLogin")->isVisible());
        QVERIFY(filho<QPushButton>(f, "btnTentarNovamente")->isVisible());

        servicos().limpa();
        cmb->setCurrentIndex(0);
        QVERIFY(mensagens().isEmpty());
        // Reconnecting runs the check again, so each successful connection runs one.
        QCOMPARE(verificacoes, 2);
        QVERIFY(DM()->conectado());
        entra(f, QStringLiteral("bruno"), kSenhaBruno);
        QVERIFY(f->FecharComOK);
    }

    void atualizacaoEncerraOPrograma()
    {
        // The hook ends the program with status 0 and returns true. The window then closes before
        // the automatic login, although the handed-over values are valid.
        Ganchos().verificaAtualizacao = [this]() {
            servicos().encerrarPrograma(0);
            return true;
        };
        TParametrosLogin p;
        p.Login = QStringLiteral("ana");
        p.Senha = kSenhaAna;
        p.Filial = 10;
        TfrmLogin *f = abre(p);
        QVERIFY(!f->isVisible());
        QVERIFY(!f->FecharComOK);
        QVERIFY(!sessao().Logado);
        QCOMPARE(servicos().encerramentos, QList<int>{0});
    }

    void progressoDaAtualizacaoNaJanela()
    {
        QString status;
        bool barraVisivel = false;
        int posicao = -1;
        // Progress is reported through Ganchos().progressoAtualizacao while the check runs. The
        // hook reads back what the window shows, since the window receives those calls only during
        // the check.
        Ganchos().verificaAtualizacao = [&]() {
            Ganchos().progressoAtualizacao.status(QStringLiteral("Baixando a versão 9.9.9.9..."));
            // 200 is the range and 50 the position, so the bar must read 50.
            Ganchos().progressoAtualizacao.inicio(200);
            Ganchos().progressoAtualizacao.posicao(50);
            TfrmLogin *f = TfrmLogin::Aberta();
            status = filho<QLabel>(f, "lblMensagens")->text();
            barraVisivel = f->barraProgresso()->isVisible();
            posicao = f->barraProgresso()->value();
            return false;
        };
        TfrmLogin *f = abre();
        QCOMPARE(status, QStringLiteral("Baixando a versão 9.9.9.9..."));
        QVERIFY(barraVisivel);
        QCOMPARE(posicao, 50);
        QVERIFY(filho<QLineEdit>(f, "edtLogin")->isVisible());
        // Once the check is over the window no longer receives the progress.
        QVERIFY(!Ganchos().progressoAtualizacao.status);
    }

    // An accepted update whose server takes the connection and never
    // answers: "Cancelar" gives the login back, closing the window ends the
    // download with it (no box afterwards), and without either the answer
    // time-out (shortened here) reports the failure.
    void downloadSemRespostaNaJanela_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::newRow("Cancelar") << "cancelar";
        QTest::newRow("fechar a janela") << "fechar";
        QTest::newRow("tempo esgotado") << "esperar";
    }
    void downloadSemRespostaNaJanela()
    {
        QFETCH(QString, acao);
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        web.configura(sessao());
        // The update check needs an active system row with this name.
        amb->sql(QStringLiteral("INSERT INTO segSistema (idSistema, nmSistema, flAtiva) VALUES (1, 'Velto', 1);"));
        TConsulta versao(QStringLiteral(
            "INSERT INTO segVersaoSistema (idSistema, nnVersao1, nnVersao2, nnVersao3, nnVersao4, dsVersao, flAtiva,"
            " flVersaoMinima, dsArquivoOrigem1, dsArquivoDestino, dsHashSHA256)"
            " VALUES (1, 1, 0, 9, 0, 'Nova', 1, 0, :origem, 'Velto/VeltoSetup.sh', :digesto)"));
        versao.bind(QStringLiteral("origem"), web.endereco(QStringLiteral("/erro/silencio")))
            .bind(QStringLiteral("digesto"), QString(64, u'a'))
            .executa();
        // Every question box is answered yes, so the update offer is accepted and the download
        // starts.
        servicos().respostaPadrao = IServicos::mrYes;
        if (acao == QStringLiteral("esperar"))
            sessao().Http().defineTempoResposta(200);

        bool agiu = false;
        QTimer age;
        connect(&age, &QTimer::timeout, this, [&]() {
            TfrmLogin *f = TfrmLogin::Aberta();
            // Acts only once "Cancelar" shows and the server has received the request, so the
            // download is really under way.
            if (!f || !f->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->isVisible() || web.requisicoes().isEmpty())
                return;
            age.stop();
            agiu = true;
            if (acao == QStringLiteral("cancelar"))
                QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnCancelar")), Qt::LeftButton);
            else
                QTest::keyClick(f, Qt::Key_Escape);
        });
        if (acao != QStringLiteral("esperar"))
            age.start(5);
        QElapsedTimer t;
        t.start();
        TfrmLogin *f = abre();

        QVERIFY(t.elapsed() < 10000);
        QCOMPARE(agiu, acao != QStringLiteral("esperar"));
        // In every case the HTTP client is no longer busy when abre returns.
        QVERIFY(!sessao().Http().ocupado());
        QVERIFY(!filho<QPushButton>(f, "btnCancelar")->isVisible());
        // QTRY waits for the server's request log.
        QTRY_COMPARE(web.requisicoes().size(), 1);
        QStringList esperadas{QStringLiteral("Existe uma nova versão deste programa: 1.0.9.0\r\rDESEJA ATUALIZAR?")};
        // Only the time-out shows a failure box; cancelling and closing raise nothing after the
        // offer.
        if (acao == QStringLiteral("esperar"))
            esperadas << QStringLiteral("Não foi possível baixar o arquivo de instalação.\r"
                                        "Baixe da internet e faça a instalação manualmente.\r\r"
                                        "Endereço: http://")
                             + web.host() + QStringLiteral("/Portal");
        QCOMPARE(mensagens(), esperadas);
        QVERIFY(servicos().encerramentos.isEmpty());
        if (acao == QStringLiteral("fechar")) {
            QVERIFY(!f->isVisible());
            QCOMPARE(f->result(), int(QDialog::Rejected));
            QVERIFY(!f->FecharComOK);
            return;
        }
        // The login goes on.
        QVERIFY(f->isVisible());
        QVERIFY(filho<QLineEdit>(f, "edtLogin")->isVisible());
        QVERIFY(!f->barraProgresso()->isVisible());
        QCOMPARE(filho<QLabel>(f, "lblMensagens")->text(), QStringLiteral("Digite seu login e senha para acesso ao sistema"));
        entra(f, QStringLiteral("bruno"), kSenhaBruno);
        QVERIFY2(f->FecharComOK, qPrintable(mensagens().join(u'|')));
    }

    void botaoDoOlho()
    {
        TfrmLogin *f = abre();
        auto *senha = filho<QLineEdit>(f, "edtSenha");
        auto *olho = f->findChild<QAction *>(QStringLiteral("btnVerSenha"));
        QVERIFY(olho);
        QTest::keyClicks(senha, QStringLiteral("segredo"));
        QCOMPARE(senha->echoMode(), QLineEdit::Password);
        // The action's imagem property is 1 while the text is hidden and 0 while it shows; each
        // trigger switches both.
        QCOMPARE(olho->property("imagem").toInt(), 1);
        QVERIFY(senha->displayText() != QStringLiteral("segredo"));
        olho->trigger();
        QCOMPARE(senha->echoMode(), QLineEdit::Normal);
        QCOMPARE(olho->property("imagem").toInt(), 0);
        QCOMPARE(senha->displayText(), QStringLiteral("segredo"));
        olho->trigger();
        QCOMPARE(senha->echoMode(), QLineEdit::Password);
        QCOMPARE(olho->property("imagem").toInt(), 1);
    }

    void clareia_data()
    {
        QTest::addColumn<QColor>("cor");
        QTest::addColumn<double>("fator");
        QTest::addColumn<QColor>("esperada");
        // The expected colours equal each channel times 1 + factor, rounded. For example 105 × 1.3
        // = 136.5 → 137 and 127 × 1.3 = 165.1 → 165.
        QTest::newRow("0,3") << QColor(105, 50, 127) << 0.3 << QColor(137, 65, 165);
        QTest::newRow("0,2") << QColor(105, 50, 127) << 0.2 << QColor(126, 60, 152);
        // 200 × 1.3 = 260 and 250 × 1.3 = 325 are capped at 255, while 10 × 1.3 = 13.
        QTest::newRow("limite 255") << QColor(200, 250, 10) << 0.3 << QColor(255, 255, 13);
    }

    void clareia()
    {
        QFETCH(QColor, cor);
        QFETCH(double, fator);
        QFETCH(QColor, esperada);
        QCOMPARE(TfrmLogin::Clareia(cor, fator), esperada);
    }

    void coresDoEntrar()
    {
        TfrmLogin *f = abre();
        auto *forma = f->findChild<TFormaArredondada *>(QStringLiteral("shpEntrar"));
        auto *rotulo = filho<QLabel>(f, "lblEntrar");
        QCOMPARE(forma->cor(), sessao().CorSistema);
        QCOMPARE(rotulo->palette().color(QPalette::WindowText), sessao().CorFontesLogin);
        QCOMPARE(rotulo->text(), QStringLiteral("Entrar"));
        QCOMPARE(rotulo->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(rotulo->font().bold());
        // Entering the label lightens the shape by 0.3. Leaving does not restore the base colour;
        // it sets a lighter one, by 0.2.
        QEnterEvent entrada(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(rotulo, &entrada);
        QCOMPARE(forma->cor(), TfrmLogin::Clareia(sessao().CorSistema, 0.3));
        QEvent saida(QEvent::Leave);
        QCoreApplication::sendEvent(rotulo, &saida);
        QCOMPARE(forma->cor(), TfrmLogin::Clareia(sessao().CorSistema, 0.2));
        QCOMPARE(filho<QLabel>(f, "lblnmPrograma")->palette().color(QPalette::WindowText), sessao().CorSistema);
        QCOMPARE(filho<QLabel>(f, "lblnmPrograma")->text(), QStringLiteral("Velto"));
    }

    void esperaDaConexaoNaoCongelaAJanela()
    {
        // The pause before connecting runs the event loop: timers fire and the
        // status is on screen meanwhile.
        TfrmLogin::AtrasoConexaoPadraoMs = 150;
        auto *f = new TfrmLogin();
        QString status;
        bool controlesVisiveis = true;
        bool conectadoDuranteEspera = true;
        // 60 ms falls inside the 150 ms pause. The timer is owned by the window and records what
        // is on screen before connecting.
        QTimer::singleShot(60, f, [&]() {
            status = filho<QLabel>(f, "lblMensagens")->text();
            controlesVisiveis = filho<QLineEdit>(f, "edtLogin")->isVisible();
            conectadoDuranteEspera = DM()->conectado();
        });
        // Closing the database makes the window's own show() connect again.
        DM()->fecha();
        f->show();
        // QTRY keeps the event loop running until the pause and the connection are over.
        QTRY_VERIFY(filho<QLineEdit>(f, "edtLogin")->isVisible());
        QCOMPARE(status, QStringLiteral("Localizando servidor..."));
        QVERIFY(!controlesVisiveis);
        QVERIFY(!conectadoDuranteEspera);
        QVERIFY(DM()->conectado());
    }

    void aparencia()
    {
        // The picture with the form beside it; VELTO_CAPTURA names a folder
        // to save the window to, for a look at it.
        QFile ini(sessao().Ini->caminho());
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first section has no keys. The second has a name written in UTF-8 bytes and the
        // SQLServer driver, and it is read back as Homologação.
        ini.write("[Conexao.Principal]\n[Conexao.Homologa\xc3\xa7\xc3\xa3o]\nServidor=srv\\hml,1433\nDriver=SQLServer\n");
        ini.close();
        sessao().Ini->carrega();
        TfrmLogin *f = abre();
        QCOMPARE(f->Conexoes.size(), 2);
        QCOMPARE(f->Conexoes.at(1).NomeDaConexao, QStringLiteral("Homologação"));
        digitaLogin(f, QStringLiteral("ana"));
        digita(filho<QLineEdit>(f, "edtSenha"), QStringLiteral("segredo"));
        const QPixmap tela = f->grab();
        // Dividing by the device pixel ratio gives the logical size: 702×470, with the 370-pixel
        // picture on the left.
        QCOMPARE(tela.size() / tela.devicePixelRatio(), QSize(702, 470));
        QCOMPARE(filho<QLabel>(f, "imgPrincipal")->geometry(), QRect(0, 0, 370, 470));
        const QString pasta = qEnvironmentVariable("VELTO_CAPTURA");
        if (!pasta.isEmpty()) {
            QVERIFY(tela.save(pasta + QStringLiteral("/login.png")));
            auto *olho = f->findChild<QAction *>(QStringLiteral("btnVerSenha"));
            olho->trigger();
            QVERIFY(f->grab().save(pasta + QStringLiteral("/login_senha_visivel.png")));
        }
        // The password never shows in plain text unless asked.
        QVERIFY(!filho<QLineEdit>(f, "edtSenha")->displayText().contains(QStringLiteral("segredo"))
                || !pasta.isEmpty());
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The moc include supplies
// the meta-object code for Q_OBJECT.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"

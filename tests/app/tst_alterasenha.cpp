// The password window: complexity levels, the checks in their order, the
// stored digest and the expiry date.
#include "tst_login_fixture.h"

#include "app/alterasenha.h"
#include "app/ganchos.h"
#include "app/local.h"
#include "data/consulta.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Fixture;

class TstAlteraSenha : public QObject {
    Q_OBJECT

    std::unique_ptr<TAmbienteTeste> amb;

    // Returns the text of every message the scripted services recorded, in the order they were
    // shown. The tests compare whole lists, so one extra message fails a check just as a missing
    // one does.
    QStringList mensagens() { return amb->servicos().textos(); }

    // Looks up a child control by object name and stops the whole run with qFatal when it is
    // absent. A renamed control then fails at once, naming the control, instead of crashing later
    // on a null pointer.
    template<typename T>
    static T *filho(QWidget *w, const char *nome)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(nome));
        if (!c)
            qFatal("controle %s não encontrado", nome);
        return c;
    }

    // Opens the window with show instead of exec, so the test keeps control and can type and click
    // into it. AlteracaoObrigatoria is set before show. A failed wait for activation only warns,
    // but the focus and key checks below depend on the window being active.
    TfrmAlteraSenha *abre(bool obrigatoria = false)
    {
        auto *f = new TfrmAlteraSenha();
        f->AlteracaoObrigatoria = obrigatoria;
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f))
            qWarning("janela de senha não ficou ativa");
        return f;
    }

    // Types into the three fields in the window's own order: current password, new password,
    // repeated new password. Any of them may be empty.
    void preenche(TfrmAlteraSenha *f, const QString &atual, const QString &nova, const QString &repete)
    {
        digita(filho<QLineEdit>(f, "EdtSenhaAtual"), atual);
        digita(filho<QLineEdit>(f, "EdtSenhaNova"), nova);
        digita(filho<QLineEdit>(f, "EdtSenhaNova2"), repete);
    }

    // The value -1 for either argument leaves that parameter row out. Any other value, including 0
    // or a negative one, is stored in vlInteger. For example, parametros(2, -1) keeps the level
    // row with 2 and no minimum-length row, which is case 2 of verificacoes.
    void parametros(int nivel, int tamanho)
    {
        // -1: the parameter row is missing (the schema's rows go too).
        amb->sql(QStringLiteral("DELETE FROM cntParametro WHERE nmParametro IN "
                                "('SENHA - Nivel de Complexidade', 'SENHA - Tamanho Minimo')"));
        if (nivel != -1)
            amb->sql(QStringLiteral("INSERT INTO cntParametro (idParametro, nmParametro, vlInteger) "
                                    "VALUES (9301, 'SENHA - Nivel de Complexidade', %1)")
                         .arg(nivel));
        if (tamanho != -1)
            amb->sql(QStringLiteral("INSERT INTO cntParametro (idParametro, nmParametro, vlInteger) "
                                    "VALUES (9302, 'SENHA - Tamanho Minimo', %1)")
                         .arg(tamanho));
    }

    // Runs a query that yields one value on the test database.
    QVariant valor(const QString &sql) { return amb->valor(sql); }

private slots:
    // Every test starts on a fresh environment filled by the fixture's monta and logged in as
    // "ana". The session password is set to the plain kSenhaAna, so tests can type it as the
    // current password.
    void init()
    {
        amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
        monta(*amb);
        amb->logaComo(QStringLiteral("ana"));
        amb->sessao().dsSenha = kSenhaAna;
    }

    // Dropping the environment here means no parameter row, trigger or updated password from one
    // test reaches the next.
    void cleanup() { amb.reset(); }

    // The level is the number of kinds of character present among letters, digits and specials:
    // "abc123" gives 2, "Senha@123" gives 3, and the empty text gives 0. The rows fix the letter
    // set as ASCII plus the listed accented vowels. So "çç123" gives 2 (special and digit), "ÇÇ"
    // gives 1, "añ1" gives 3, and a blank or a non-ASCII digit counts as special.
    void niveis_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("nivel");
        QTest::newRow("vazia") << "" << 0;
        QTest::newRow("só letras") << "abcXYZ" << 1;
        QTest::newRow("só números") << "0123" << 1;
        QTest::newRow("só especiais") << "+*{%#&@" << 1;
        QTest::newRow("letras e números") << "abc123" << 2;
        QTest::newRow("ç é especial") << "çç123" << 2;
        QTest::newRow("Ç sozinho é especial") << "ÇÇ" << 1;
        QTest::newRow("ç com letras") << "casaç" << 2;
        QTest::newRow("branco é especial") << "ab cd" << 2;
        QTest::newRow("branco e números") << "12 34" << 2;
        QTest::newRow("acentos da lista são letras") << "ÀÁÂÃÉÊÍÓÔÕÚÜàáâãéêíóôõúü" << 1;
        QTest::newRow("acento fora da lista é especial") << "ñ" << 1;
        QTest::newRow("ñ com letras e números") << "añ1" << 3;
        QTest::newRow("è fora da lista") << "è9" << 2;
        QTest::newRow("três tipos") << "Senha@123" << 3;
        QTest::newRow("dígito não ASCII é especial") << "١٢" << 1;
    }

    // Checks the static level function, then the same text typed into an open window: the stored
    // level, the three coloured labels and the level name.
    void niveis()
    {
        QFETCH(QString, texto);
        QFETCH(int, nivel);
        QCOMPARE(TfrmAlteraSenha::VerificaComplexidade(texto), nivel);

        TfrmAlteraSenha *f = abre();
        auto *nova = filho<QLineEdit>(f, "EdtSenhaNova");
        // Setting "x" first makes the next setText a real change even for the empty row. QLineEdit
        // emits textChanged only when the text differs, so without this step the window would not
        // react for "vazia".
        nova->setText(QStringLiteral("x"));
        nova->setText(texto);
        QCOMPARE(f->NivelComplexidadeDigitado, nivel);
        // Each label takes its colour only at its own level and is white otherwise. Level 2 gives
        // lblFacil white, lblMedio yellow and lblDificil white; level 0 leaves all three white.
        const QColor branco(Qt::white);
        auto cor = [&](const char *nome) { return filho<QLabel>(f, nome)->palette().color(QPalette::Window); };
        QCOMPARE(cor("lblFacil"), nivel == 1 ? QColor(Qt::red) : branco);
        QCOMPARE(cor("lblMedio"), nivel == 2 ? QColor(Qt::yellow) : branco);
        QCOMPARE(cor("lblDificil"), nivel == 3 ? QColor(0, 255, 0) : branco);
        QCOMPARE(filho<QLabel>(f, "lblNivel")->text(), TfrmAlteraSenha::NomeNivel(nivel));
        QCOMPARE(filho<QLabel>(f, "lblFacil")->width(), 40);
    }

    // Names exist only for levels 1 to 3. Both 0 and 4 give an empty string, which is why the
    // message for a required level above 3 has a doubled space.
    void nomesDosNiveis()
    {
        QCOMPARE(TfrmAlteraSenha::NomeNivel(0), QString());
        QCOMPARE(TfrmAlteraSenha::NomeNivel(1), QStringLiteral("FÁCIL"));
        QCOMPARE(TfrmAlteraSenha::NomeNivel(2), QStringLiteral("MÉDIO"));
        QCOMPARE(TfrmAlteraSenha::NomeNivel(3), QStringLiteral("DIFÍCIL"));
        QCOMPARE(TfrmAlteraSenha::NomeNivel(4), QString());
    }

    // Checks the window as it opens, with no change made. The required level 2 and minimum of 6
    // come from the environment's data, since parametros is not called here.
    void abertura()
    {
        TfrmAlteraSenha *f = abre();
        QCOMPARE(f->windowTitle(), QStringLiteral("Senha"));
        QCOMPARE(f->size(), QSize(462, 373));
        QCOMPARE(filho<QLabel>(f, "lblNome")->text(), QStringLiteral("ANA - Ana Admin"));
        QCOMPARE(f->focusWidget(), filho<QLineEdit>(f, "EdtSenhaAtual"));
        QCOMPARE(f->NivelComplexidadeExigido, 2);
        QCOMPARE(f->MinCaracteresExigido, 6);
        QVERIFY(!f->AlteracaoObrigatoria);
        QCOMPARE(filho<QPushButton>(f, "btnOK")->text(), QStringLiteral("Alterar Senha"));
        QCOMPARE(filho<QPushButton>(f, "btnCancelar")->text(), QStringLiteral("Fechar sem alterar"));
        for (const char *campo : {"EdtSenhaAtual", "EdtSenhaNova", "EdtSenhaNova2"})
            QCOMPARE(filho<QLineEdit>(f, campo)->echoMode(), QLineEdit::Password);
        // Only when VELTO_CAPTURA names a folder is the window partly filled (repetition left
        // empty) and saved there as an image. Normal runs skip this.
        const QString pasta = qEnvironmentVariable("VELTO_CAPTURA");
        if (!pasta.isEmpty()) {
            preenche(f, kSenhaAna, QStringLiteral("Nova 2024"), QString());
            QVERIFY(f->grab().save(pasta + QStringLiteral("/alterasenha.png")));
        }
    }

    // Each row breaks one rule while every earlier rule passes. The number at the start of the row
    // name gives the order of the checks: parameter rows, current password, new password,
    // repetition, equality with the current one, length, then level. foco names the field that
    // must get the focus after the error.
    void verificacoes_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("nova");
        QTest::addColumn<QString>("repete");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco"); // empty: the focus stays where it was

        const QString ok = QStringLiteral("Nova#2024");
        // With both rows missing, only the level error is shown, so the checks stop at the first
        // failure.
        QTest::newRow("1 sem parâmetro de nível")
            << -1 << -1 << kSenhaAna << ok << ok
            << "ERRO: Não foi encontrado o parâmetro 'SENHA - Nivel de Complexidade' na tabela de parâmetros. Informe "
               "ao programador do sistema."
            << "";
        QTest::newRow("2 sem parâmetro de tamanho")
            << 2 << -1 << kSenhaAna << ok << ok
            << "ERRO: Não foi encontrado o parâmetro 'SENHA - Tamanho Minimo' na tabela de parâmetros. Informe ao "
               "programador do sistema."
            << "";
        QTest::newRow("3 senha atual vazia") << 2 << 6 << "" << ok << ok << "Você deve digitar a senha atual!"
                                             << "EdtSenhaAtual";
        QTest::newRow("4 senha atual errada (caixa)")
            << 2 << 6 << "senha@123" << ok << ok << "A senha atual está incorreta!" << "EdtSenhaAtual";
        // Typing the stored digest itself as the current password is refused like any other wrong
        // text.
        QTest::newRow("4 o digesto não serve de senha atual")
            << 2 << 6 << TGeral::DigestoSenha(kSenhaAna) << ok << ok << "A senha atual está incorreta!"
            << "EdtSenhaAtual";
        QTest::newRow("5 nova vazia") << 2 << 6 << kSenhaAna << "" << "" << "Você deve digitar a nova senha!"
                                      << "EdtSenhaNova";
        QTest::newRow("6 repetição diferente")
            << 2 << 6 << kSenhaAna << ok << "Nova#2025" << "As Novas Senhas que foram digitadas estão diferentes!"
            << "EdtSenhaNova";
        QTest::newRow("7 igual à atual") << 2 << 6 << kSenhaAna << kSenhaAna << kSenhaAna
                                         << "A Nova Senha não pode ser igual à senha atual." << "EdtSenhaNova";
        // The 9 characters of "Nova#2024" fall short of the minimum of 10, and the message quotes
        // the parameter's value.
        QTest::newRow("8 curta") << 2 << 10 << kSenhaAna << ok << ok
                                 << "ERRO: A senha deve conter no mínimo 10 caracteres." << "EdtSenhaNova";
        // "abcdefgh" has letters only, so it is level 1 (FÁCIL) against the required 3 (DIFÍCIL).
        QTest::newRow("9 nível baixo") << 3 << 6 << kSenhaAna << "abcdefgh" << "abcdefgh"
                                       << "A senha deve ter no mínimo o nível DIFÍCIL de complexidade. Foi digitada "
                                          "uma senha de nível FÁCIL."
                                       << "EdtSenhaNova";
        // Six ç characters count as special only: level 1 against the required 2.
        QTest::newRow("9 ç não é letra") << 2 << 6 << kSenhaAna << "çççççç" << "çççççç"
                                         << "A senha deve ter no mínimo o nível MÉDIO de complexidade. Foi digitada "
                                            "uma senha de nível FÁCIL."
                                         << "EdtSenhaNova";
        // A required level of 4 can never be reached, and NomeNivel(4) is empty, so the message
        // carries no level name.
        QTest::newRow("9 nível exigido acima de 3")
            << 4 << 6 << kSenhaAna << ok << ok
            << "A senha deve ter no mínimo o nível  de complexidade. Foi digitada uma senha de nível DIFÍCIL."
            << "EdtSenhaNova";
    }

    // After one click there is exactly one error message, the window stays open, and the focus
    // moves to foco. The stored digest is still that of kSenhaAna, so no failing check writes
    // anything.
    void verificacoes()
    {
        QFETCH(int, nivel);
        QFETCH(int, tamanho);
        QFETCH(QString, atual);
        QFETCH(QString, nova);
        QFETCH(QString, repete);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        parametros(nivel, tamanho);
        TfrmAlteraSenha *f = abre();
        preenche(f, atual, nova, repete);
        auto *btnOK = filho<QPushButton>(f, "btnOK");
        // The focus is put on btnOK before the click, so the rows with an empty foco can prove
        // that the error left the focus alone.
        btnOK->setFocus();
        QTest::mouseClick(btnOK, Qt::LeftButton);

        QCOMPARE(mensagens(), QStringList{mensagem});
        QCOMPARE(amb->servicos().mensagens.first().icone, IServicos::Icone::Erro);
        QVERIFY(f->isVisible());
        QCOMPARE(f->focusWidget()->objectName(), foco.isEmpty() ? QStringLiteral("btnOK") : foco);
        QCOMPARE(valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE idPessoa = 1")).toString(),
                 TGeral::DigestoSenha(kSenhaAna));
    }

    void tamanhoMinimoZeroOuMenos_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::newRow("zero") << 0;
        QTest::newRow("negativo") << -3;
    }

    // With level 1 and a minimum of 0 or below, the single character "x" is accepted. These values
    // therefore set no length limit, and the dialog ends Accepted.
    void tamanhoMinimoZeroOuMenos()
    {
        QFETCH(int, tamanho);
        parametros(1, tamanho);
        TfrmAlteraSenha *f = abre();
        preenche(f, kSenhaAna, QStringLiteral("x"), QStringLiteral("x"));
        QTest::mouseClick(filho<QPushButton>(f, "btnOK"), Qt::LeftButton);
        QCOMPARE(mensagens(), QStringList{QStringLiteral("A sua senha foi alterada com sucesso!")});
        QCOMPARE(f->result(), int(QDialog::Accepted));
    }

    // The new expiry is one year after the stored one, with time and milliseconds kept. 29
    // February 2024 becomes 28 February 2025, since 2025 has no 29th.
    void alteracaoObrigatoria_data()
    {
        QTest::addColumn<QDateTime>("vencimento");
        QTest::addColumn<QDateTime>("esperado");
        QTest::newRow("29 de fevereiro") << QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 250))
                                         << QDateTime(QDate(2025, 2, 28), QTime(13, 45, 10, 250));
        QTest::newRow("dia comum") << QDateTime(QDate(2023, 6, 15), QTime(8, 0))
                                   << QDateTime(QDate(2024, 6, 15), QTime(8, 0));
        QTest::newRow("31 de dezembro") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))
                                        << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    }

    // A forced change moves the expiry forward one year from the stored date, whatever the clock
    // says. It stores the digest and returns the new password through SenhaNova.
    void alteracaoObrigatoria()
    {
        QFETCH(QDateTime, vencimento);
        QFETCH(QDateTime, esperado);
        QCOMPARE(vencimento.addYears(1), esperado); // Qt's own rule agrees
        // The starting expiry is written for user 1 before the window opens.
        TConsulta u(QStringLiteral("UPDATE segUsuario SET dtVencimentoSenha = :v WHERE idPessoa = 1"));
        u.bind(QStringLiteral("v"), vencimento).executa();

        // The text mixes Ç, letters, blanks and a digit, so it passes level 2 and length 6. Its
        // first character is what the digest turns into '?'.
        const QString nova = QStringLiteral("Çasa nova 1");
        TfrmAlteraSenha *f = abre(true);
        preenche(f, kSenhaAna, nova, nova);
        QTest::keyClick(filho<QLineEdit>(f, "EdtSenhaNova2"), Qt::Key_Return); // Enter in the last field confirms

        QCOMPARE(mensagens(), QStringList{QStringLiteral("A sua senha foi alterada com sucesso!")});
        QCOMPARE(amb->servicos().mensagens.first().icone, IServicos::Icone::Informacao);
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(f->SenhaNova(), nova);
        QCOMPARE(valor(QStringLiteral("SELECT dtVencimentoSenha FROM segUsuario WHERE idPessoa = 1")).toDateTime(),
                 esperado);
        // 32 upper-case hex digits of the MD5 of the ASCII text, '?' for the rest.
        const QString gravado = valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE idPessoa = 1")).toString();
        // The expected value is built here from the text with '?' in place of the non-ASCII
        // character.
        QCOMPARE(gravado, QString::fromLatin1(QCryptographicHash::hash("?asa nova 1", QCryptographicHash::Md5)
                                                  .toHex()
                                                  .toUpper()));
        QCOMPARE(gravado.size(), 32);
    }

    void alteracaoVoluntariaMantemVencimento_data()
    {
        QTest::addColumn<QVariant>("vencimento");
        QTest::newRow("com vencimento") << QVariant(QDateTime(QDate(2025, 1, 10), QTime(0, 0)));
        QTest::newRow("sem vencimento") << QVariant();
    }

    // A voluntary change stores the new digest and the password in the session, but leaves the
    // expiry as it was, including NULL.
    void alteracaoVoluntariaMantemVencimento()
    {
        QFETCH(QVariant, vencimento);
        TConsulta u(QStringLiteral("UPDATE segUsuario SET dtVencimentoSenha = :v WHERE idPessoa = 1"));
        // An invalid QVariant is replaced by a null QVariant of date-time type, so the bind sets
        // the column to NULL with a date type.
        u.bind(QStringLiteral("v"), vencimento.isValid() ? vencimento : QVariant(QMetaType::fromType<QDateTime>()));
        u.executa();
        const QString nova = QStringLiteral("Outra#77");
        // The callback receives the window opened by Ganchos().alteraSenha(), then fills and
        // confirms it. A failing QVERIFY inside it returns only from the lambda, and the checks
        // after the hook call then fail.
        AoAbrirModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmAlteraSenha *>(w);
            QVERIFY(f);
            QVERIFY(!f->AlteracaoObrigatoria);
            preenche(f, kSenhaAna, nova, nova);
            QTest::mouseClick(filho<QPushButton>(f, "btnOK"), Qt::LeftButton);
        });
        Ganchos().alteraSenha();

        QCOMPARE(mensagens(), QStringList{QStringLiteral("A sua senha foi alterada com sucesso!")});
        const QVariant depois = valor(QStringLiteral("SELECT dtVencimentoSenha FROM segUsuario WHERE idPessoa = 1"));
        QCOMPARE(depois.isNull(), !vencimento.isValid());
        if (vencimento.isValid())
            QCOMPARE(depois.toDateTime(), vencimento.toDateTime());
        QCOMPARE(valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE idPessoa = 1")).toString(),
                 TGeral::DigestoSenha(nova));
        // The session now knows the password that opens it (restart, next change).
        QCOMPARE(amb->sessao().dsSenha, nova);
    }

    // The forced-change hook opens the window with AlteracaoObrigatoria set. It returns true and
    // hands back the new password through its argument.
    void obrigatoriaPeloGancho()
    {
        const QString nova = QStringLiteral("Nova#2024");
        AoAbrirModal([&](QWidget *w) {
            QVERIFY(qobject_cast<TfrmAlteraSenha *>(w)->AlteracaoObrigatoria);
            preenche(qobject_cast<TfrmAlteraSenha *>(w), kSenhaAna, nova, nova);
            QTest::mouseClick(filho<QPushButton>(w, "btnOK"), Qt::LeftButton);
        });
        QString devolvida;
        QVERIFY(Ganchos().alteraSenhaObrigatoria(devolvida));
        QCOMPARE(devolvida, nova);

        // Escape in the first field cancels the window. The argument is preset to "lixo" to prove
        // that a cancelled change empties it rather than leaving it untouched.
        AoAbrirModal([&](QWidget *w) { QTest::keyClick(filho<QLineEdit>(w, "EdtSenhaAtual"), Qt::Key_Escape); });
        devolvida = QStringLiteral("lixo");
        QVERIFY(!amb->sessao().AlteraSenha(devolvida));
        QVERIFY(devolvida.isEmpty());
    }

    // Return and Enter only move the focus from field to field without running any check. Return
    // in the last field runs the checks, and Escape rejects the dialog.
    void teclas()
    {
        TfrmAlteraSenha *f = abre();
        auto *atual = filho<QLineEdit>(f, "EdtSenhaAtual");
        auto *nova = filho<QLineEdit>(f, "EdtSenhaNova");
        auto *nova2 = filho<QLineEdit>(f, "EdtSenhaNova2");
        QTest::keyClick(atual, Qt::Key_Return);
        QCOMPARE(f->focusWidget(), nova);
        QTest::keyClick(nova, Qt::Key_Enter);
        QCOMPARE(f->focusWidget(), nova2);
        QVERIFY(mensagens().isEmpty());
        QTest::keyClick(nova2, Qt::Key_Return); // runs the checks
        QCOMPARE(mensagens(), QStringList{QStringLiteral("Você deve digitar a senha atual!")});
        QVERIFY(f->isVisible());
        QTest::keyClick(nova2, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QCOMPARE(f->result(), int(QDialog::Rejected));
    }

    // With idUsuario 999, the update matches no row. The window reports the failure and closes as
    // Rejected, even when the change is forced.
    void gravacaoRecusada()
    {
        amb->sessao().idUsuario = 999; // no such user row
        TfrmAlteraSenha *f = abre(true);
        preenche(f, kSenhaAna, QStringLiteral("Nova#2024"), QStringLiteral("Nova#2024"));
        QTest::mouseClick(filho<QPushButton>(f, "btnOK"), Qt::LeftButton);
        QCOMPARE(mensagens(), QStringList{QStringLiteral("Não foi possível alterar a sua senha!")});
        QCOMPARE(f->result(), int(QDialog::Rejected));
        QVERIFY(!f->isVisible());
    }

    // The trigger aborts any update of dsSenha. The database's text is shown first, after "Houve
    // um erro: ", then the general failure message. The session password stays kSenhaAna, so the
    // session changes only after a successful write.
    void erroAoGravar()
    {
        amb->sql(QStringLiteral("CREATE TRIGGER trgSemTroca BEFORE UPDATE OF dsSenha ON segUsuario "
                                "BEGIN SELECT RAISE(ABORT, 'troca de senha bloqueada'); END;"));
        TfrmAlteraSenha *f = abre();
        preenche(f, kSenhaAna, QStringLiteral("Nova#2024"), QStringLiteral("Nova#2024"));
        QTest::mouseClick(filho<QPushButton>(f, "btnOK"), Qt::LeftButton);
        QCOMPARE(mensagens(), (QStringList{QStringLiteral("Houve um erro: troca de senha bloqueada"),
                                           QStringLiteral("Não foi possível alterar a sua senha!")}));
        QCOMPARE(f->result(), int(QDialog::Rejected));
        QCOMPARE(amb->sessao().dsSenha, kSenhaAna);
    }
};

// QTEST_MAIN creates the application object that the widgets need before the test object runs.
QTEST_MAIN(TstAlteraSenha)
#include "tst_alterasenha.moc"

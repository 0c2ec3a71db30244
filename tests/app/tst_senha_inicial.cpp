// First start on an embedded database created without the demo data: the
// administrator's password is chosen in the password window before anybody
// logs in; without it the program ends, asks again at the next start, and
// nobody enters with an empty password. With --demo nothing is asked.
#include "ambiente.h"

#include "app/alterasenha.h"
#include "app/ganchos.h"
#include "app/principal.h"
#include "data/geral.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QString kSenha = QStringLiteral("Nova#2024");

template<typename T>
T *filho(QWidget *w, const char *nome)
{
    return w->findChild<T *>(QString::fromLatin1(nome));
}

// Types the new password twice and presses "Alterar Senha" on the window
// that opens next; `recusas` first presses it with the fields still empty.
void DefineNaJanela(const QString &senha, bool *viu = nullptr, QStringList *recusas = nullptr,
                    TServicosTeste *servicos = nullptr)
{
    AoAbrirModal([=](QWidget *w) {
        auto *f = qobject_cast<TfrmAlteraSenha *>(w);
        QVERIFY2(f, qPrintable(w->metaObject()->className()));
        QCOMPARE(filho<QLabel>(f, "lblTitulo")->text(), QStringLiteral("Definir a Senha de Acesso:"));
        QCOMPARE(filho<QLabel>(f, "lblNome")->text(), QStringLiteral("ADMIN - Administrador"));
        QVERIFY(!filho<QLineEdit>(f, "EdtSenhaAtual")->isVisible());
        QVERIFY(filho<QLabel>(f, "lblSenhaInicial")->isVisible());
        QVERIFY(filho<QLabel>(f, "lblSenhaInicial")->text().contains(QStringLiteral("'ADMIN'")));
        if (recusas && servicos) {
            // An empty password is refused and the window stays.
            QTest::mouseClick(filho<QPushButton>(f, "btnOK"), Qt::LeftButton);
            *recusas = servicos->textos();
            QVERIFY(f->isVisible());
        }
        QTest::keyClicks(filho<QLineEdit>(f, "EdtSenhaNova"), senha);
        QTest::keyClicks(filho<QLineEdit>(f, "EdtSenhaNova2"), senha);
        const QString pasta = qEnvironmentVariable("VELTO_CAPTURA");
        if (!pasta.isEmpty())
            QVERIFY(f->grab().save(pasta + QStringLiteral("/senhainicial.png")));
        QTest::mouseClick(filho<QPushButton>(f, "btnOK"), Qt::LeftButton);
        if (viu)
            *viu = true;
    });
}

// Closes the window that opens next without a password.
void FechaAJanela()
{
    AoAbrirModal([](QWidget *w) {
        QVERIFY(qobject_cast<TfrmAlteraSenha *>(w));
        QTest::mouseClick(filho<QPushButton>(w, "btnCancelar"), Qt::LeftButton);
    });
}

// Closes, and counts, every modal window shown while it lives.
class TVigiaModal {
public:
    TVigiaModal()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ++janelas;
                w->close();
            }
        });
        m_timer.start(5);
    }
    int janelas = 0;

private:
    QTimer m_timer;
};

} // namespace

class TstSenhaInicial : public QObject {
    Q_OBJECT

    TGanchos salvos;
    QStringList logins; // what the login hook received

    // The program's hooks stay (the first-start one among them); the login is
    // the real credential check with the values handed over, and the windows
    // shown after it are left out.
    void instalaGanchos(TAmbienteTeste &amb)
    {
        Ganchos().login = [this, &amb](const TParametrosLogin &p) {
            logins << p.Login;
            return amb.sessao().Fazer_Login(p.Login, p.Senha);
        };
        Ganchos().novidades = [] {};
        Ganchos().mensagens = [] {};
        Ganchos().primeiraExecucao = {};
        Ganchos().relogio = {};
    }

    static QVariant valor(TAmbienteTeste &amb, const char *sql) { return amb.valor(QString::fromUtf8(sql)); }

private slots:
    void init()
    {
        // The first environment registers the program's hooks.
        { TAmbienteTeste registro({.demo = false, .conectar = false}); }
        salvos = Ganchos();
        logins.clear();
    }
    void cleanup() { Ganchos() = salvos; }

    void primeiraExecucaoPedeASenha()
    {
        TAmbienteTeste amb({.demo = false, .conectar = false});
        instalaGanchos(amb);
        bool viu = false;
        QStringList recusas;
        DefineNaJanela(kSenha, &viu, &recusas, &amb.servicos());
        TfrmPrincipal w({QStringLiteral("velto"), QStringLiteral("Login=admin"), QStringLiteral("Senha=") + kSenha,
                         QStringLiteral("Filial=1")});
        QVERIFY(viu);
        QCOMPARE(recusas, QStringList{QStringLiteral("Você deve digitar a nova senha!")});
        QVERIFY(amb.servicos().textos().contains(QStringLiteral("A senha foi definida com sucesso!")));
        QVERIFY(amb.servicos().encerramentos.isEmpty());
        // Stored as its digest, the mark gone, and the login went on with it.
        QCOMPARE(valor(amb, "SELECT dsSenha FROM segUsuario WHERE nmLogin = 'admin'").toString(),
                 TGeral::DigestoSenha(kSenha));
        QCOMPARE(valor(amb, "SELECT COUNT(*) FROM velSenhaInicial").toInt(), 0);
        QCOMPARE(logins, QStringList{QStringLiteral("admin")});
        TLocal &s = amb.sessao();
        QVERIFY(s.Logado);
        QCOMPARE(s.nmLogin, QStringLiteral("admin"));
        QCOMPARE(s.nmFilial, QStringLiteral("Matriz"));
        QVERIFY(s.Permitido(114000010));
        QVERIFY(w.findChild<QAction *>(QStringLiteral("Planejamento1"))->isEnabled());
    }

    void cancelarEncerraEPedeDeNovo()
    {
        TAmbienteTeste amb({.demo = false, .conectar = false});
        instalaGanchos(amb);
        TLocal &s = amb.sessao();
        const QStringList args{QStringLiteral("velto"), QStringLiteral("Login=admin"),
                               QStringLiteral("Senha=") + kSenha, QStringLiteral("Filial=1")};
        FechaAJanela();
        {
            TfrmPrincipal w(args);
            QCOMPARE(amb.servicos().encerramentos, QList<int>{0});
            QVERIFY(s.Encerrando);
            QVERIFY(logins.isEmpty()); // no login was even offered
            QVERIFY(!s.Logado);
            QCOMPARE(amb.servicos().ultimaMensagem(),
                     QStringLiteral("A senha do usuário 'ADMIN' não foi definida.\n\nO programa será encerrado; a "
                                    "senha será pedida novamente quando ele for aberto."));
        }
        QVERIFY(valor(amb, "SELECT dsSenha FROM segUsuario WHERE nmLogin = 'admin'").isNull());
        QCOMPARE(valor(amb, "SELECT COUNT(*) FROM velSenhaInicial").toInt(), 1);

        // Any password does not let him in either: the login asks for it first.
        s.Encerrando = false;
        amb.servicos().limpa();
        FechaAJanela();
        QVERIFY(!s.Fazer_Login(QStringLiteral("admin"), QStringLiteral("qualquer")));
        QVERIFY(!s.Logado);
        QCOMPARE(amb.servicos().ultimaMensagem(),
                 QStringLiteral("Como a senha não foi definida, o acesso ao sistema não será permitido."));
        QCOMPARE(valor(amb, "SELECT COUNT(*) FROM velSenhaInicial").toInt(), 1);

        // The next start (connecting again to the same file) asks again.
        s.Encerrando = false;
        s.LimpaUsuario();
        amb.servicos().limpa();
        amb.dm().fecha();
        bool viu = false;
        DefineNaJanela(kSenha, &viu);
        TfrmPrincipal w(args);
        QVERIFY(viu);
        QVERIFY(amb.servicos().encerramentos.isEmpty());
        QVERIFY(s.Logado);
        QCOMPARE(logins, QStringList{QStringLiteral("admin")});
        QCOMPARE(valor(amb, "SELECT COUNT(*) FROM segUsuario").toInt(), 1); // the file was not filled again
    }

    // A database reached only from the login window (another connection)
    // was never asked at the start: the login asks, then goes on.
    void loginPedeASenhaPendente()
    {
        TAmbienteTeste amb({.demo = false, .administrador = true});
        TLocal &s = amb.sessao();
        bool viu = false;
        DefineNaJanela(kSenha, &viu);
        QVERIFY(s.Fazer_Login(QStringLiteral("admin"), QStringLiteral("qualquer")));
        QVERIFY(viu);
        QVERIFY(s.Logado);
        QCOMPARE(s.dsSenha, kSenha); // the session holds the password that now opens it
        QCOMPARE(valor(amb, "SELECT dsSenha FROM segUsuario WHERE nmLogin = 'admin'").toString(),
                 TGeral::DigestoSenha(kSenha));

        s.LimpaUsuario();
        amb.servicos().limpa();
        QVERIFY(!s.Fazer_Login(QStringLiteral("admin"), QStringLiteral("qualquer")));
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Login ou senha inválido!")});
        QVERIFY(s.Fazer_Login(QStringLiteral("admin"), kSenha));
    }

    // With --demo the new file holds the demo and nothing is asked.
    void comDemoNadaEPerguntado()
    {
        TAmbienteTeste amb({.demo = false, .conectar = false});
        instalaGanchos(amb);
        TVigiaModal vigia;
        TfrmPrincipal w({QStringLiteral("velto"), QStringLiteral("--demo"), QStringLiteral("Login=admin"),
                         QStringLiteral("Senha=admin123"), QStringLiteral("Filial=1")});
        QCOMPARE(vigia.janelas, 0);
        QVERIFY(amb.sessao().Logado);
        QCOMPARE(valor(amb, "SELECT COUNT(*) FROM segUsuario").toInt(), 8);
        QCOMPARE(valor(amb, "SELECT COUNT(*) FROM velSenhaInicial").toInt(), 0);
    }
};

QTEST_MAIN(TstSenhaInicial)
#include "tst_senha_inicial.moc"

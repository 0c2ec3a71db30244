/*
 * Tests the "about" window and the window showing the running version's news, both fed from
 * version rows inserted into the test database. The about window lists the product's active
 * releases from the running version upward and closes on Esc. Typing exactly "qjx" after it is
 * shown offers to save the main window's menu tags to a file, taken from the services' queue of
 * save paths. The news window, however it is closed, records the running version in the
 * configuration so that no news stays pending.
 */
#include "ambiente.h"
#include "ui/permissoes.h"

#include "app/boasvindas.h"
#include "app/ganchos.h"
#include "app/sobre.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

namespace {

const char *const Versoes = R"(
INSERT INTO segSistema (idSistema, nmSistema, flAtiva) VALUES (1, 'Velto', 1), (2, 'Kadro', 1);
INSERT INTO segVersaoSistema (idSistema, nnVersao1, nnVersao2, nnVersao3, nnVersao4, dsVersao, flAtiva) VALUES
  (1, 1, 0, 9, 0, 'Notas da 1.0.9.0', 1),
  (1, 1, 0, 8, 3, 'Novidade A', 1),
  (1, 1, 0, 8, 3, 'Novidade B', 0),
  (1, 1, 0, 7, 0, 'Versão retirada', 0),
  (1, 1, 0, 10, 0, 'Notas da 1.0.10.0', 1),
  (2, 2, 0, 0, 0, 'Outro produto', 1);
)";

// The colour is read from the label's palette (WindowText role), so the checks that use it only
// pass when the window sets the colour through that palette.
QColor corDoTexto(const QLabel *l)
{
    return l->palette().color(QPalette::WindowText);
}

// A main window with a menu like the program's, for the tag list.
struct JanelaComMenus {
    QMainWindow janela;
    // Actions without DefineOperacao are listed with operation 0 in the tag file, and the
    // separator is listed as "-". Both menus nest, so the list follows submenus in order.
    JanelaComMenus()
    {
        QMenu *programa = janela.menuBar()->addMenu(QStringLiteral("&Programa"));
        programa->addAction(QStringLiteral("Fazer Login"));
        programa->addSeparator();
        programa->addAction(QStringLiteral("&Instalar Última Versão"));
        QMenu *cadastro = janela.menuBar()->addMenu(QStringLiteral("Cadastro"));
        DefineOperacao(cadastro->addAction(QStringLiteral("Planejamento")), 114000010);
        QMenu *cruds = cadastro->addMenu(QStringLiteral("CRUDs"));
        DefineOperacao(cruds->addAction(QStringLiteral("Atividade")), 114000009);
    }
};

} // namespace

class TstSobre : public QObject {
    Q_OBJECT
private slots:
    void sobreMostraOProdutoEOHistorico()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Versoes));
        TfrmSobre f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Sobre o Programa"));
        // The size check is exact, so any change to the window's layout has to keep 654x423.
        QCOMPARE(f.size(), QSize(654, 423));
        QVERIFY(f.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(f.lblPrograma->text(), QStringLiteral("Velto"));
        QCOMPARE(corDoTexto(f.lblPrograma), QColor(105, 50, 127));
        QVERIFY(f.lblPrograma->font().bold());
        QCOMPARE(f.lblDsSistema->text(), amb.sessao().dsSistema);
        QCOMPARE(f.lblVersao->text(), QStringLiteral("Versão: 1.0.8.3"));
        QCOMPARE(f.lblCopyright->text(), amb.sessao().Copyright);
        QVERIFY(!f.img1->pixmap().isNull());
        QVERIFY(f.redVersoes->isReadOnly());
        // Active releases of the product, newest first, newer than the program included.
        QCOMPARE(f.redVersoes->toPlainText(),
                 QStringLiteral("Versão 1.0.10.0\nNotas da 1.0.10.0\n \nVersão 1.0.9.0\nNotas da 1.0.9.0\n \n"
                                "Versão 1.0.8.3\nNovidade A\n "));
        // The first block is a release title and the second holds its notes. Their character
        // formats show that titles are bold at 11 points and notes are plain at 10 points.
        const QTextDocument *doc = f.redVersoes->document();
        const QTextCharFormat titulo = doc->findBlockByNumber(0).begin().fragment().charFormat();
        const QTextCharFormat notas = doc->findBlockByNumber(1).begin().fragment().charFormat();
        QCOMPARE(titulo.fontWeight(), int(QFont::Bold));
        QCOMPARE(titulo.fontPointSize(), 11.0);
        QVERIFY(notas.fontWeight() != int(QFont::Bold));
        QCOMPARE(notas.fontPointSize(), 10.0);
        // The cursor is left at position 0, the start of the newest release, after the text is
        // filled in.
        QCOMPARE(f.redVersoes->textCursor().position(), 0);
        // Esc closes it.
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    // The hidden word: exactly "qjx" typed since the window was shown.
    void palavraOculta_data()
    {
        // Each list item is typed into one showing of the window. The window is closed between
        // items, and that clears what was typed.
        QTest::addColumn<QStringList>("digitado"); // typed text, the window reopened between items
        QTest::addColumn<int>("ofertas");
        QTest::newRow("qjx") << QStringList{"qjx"} << 1;
        QTest::newRow("maiúscula") << QStringList{"Qjx"} << 0;
        QTest::newRow("letra antes") << QStringList{"aqjx"} << 0;
        // "qjxa" gives one offer, and the extra letter stops further offers in that showing.
        // Reopening and typing "qjx" gives a second offer, so the total is 2.
        QTest::newRow("depois de passar de três só reabrindo") << QStringList{"qjxa", "qjx"} << 2;
        // "qjxqjx" offers only once: the second "qjx" is not counted because more than three
        // letters have now been typed.
        QTest::newRow("mais de três letras") << QStringList{"qjxqjx"} << 1;
        QTest::newRow("reabrir esvazia") << QStringList{"qj", "qjx"} << 1;
    }
    void palavraOculta()
    {
        QFETCH(QStringList, digitado);
        QFETCH(int, ofertas);
        TAmbienteTeste amb({.demo = false});
        JanelaComMenus principal;
        // The tag list is built from the window that the session names as the main one.
        amb.sessao().JanelaPrincipal = &principal.janela;
        for (int i = 0; i < 5; ++i)
            amb.servicos().arquivosSalvar.enqueue(amb.pasta() + QStringLiteral("/tags%1.txt").arg(i));
        TfrmSobre f;
        for (const QString &texto : digitado) {
            f.show();
            // Keys go to the focused child when there is one, otherwise to the form, just as a
            // user's typing would.
            QWidget *alvo = f.focusWidget() ? f.focusWidget() : &f;
            QTest::keyClicks(alvo, texto);
            f.close();
        }
        QCOMPARE(5 - amb.servicos().arquivosSalvar.size(), ofertas);
    }

    void teclasDeQualquerControleContamUmaVez()
    {
        TAmbienteTeste amb({.demo = false});
        JanelaComMenus principal;
        amb.sessao().JanelaPrincipal = &principal.janela;
        TfrmSobre f;
        f.show();
        QTest::keyClicks(f.redVersoes, QStringLiteral("q"));
        QTest::keyClicks(f.btnOK, QStringLiteral("j"));
        QTest::keyClicks(&f, QStringLiteral("x"));
        // Keys typed into the text box, the button and the form itself all add to one string, each
        // exactly once.
        QCOMPARE(f.Lista, QStringLiteral("qjx"));
    }

    void listaDeTagsGravadaComCrLf()
    {
        TAmbienteTeste amb({.demo = false});
        JanelaComMenus principal;
        amb.sessao().JanelaPrincipal = &principal.janela;
        const QString arquivo = amb.pasta() + QStringLiteral("/tags");
        amb.servicos().arquivosSalvar.enqueue(arquivo); // no extension: .TXT added
        TfrmSobre f;
        f.show();
        QTest::keyClicks(f.btnOK, QStringLiteral("qjx"));
        QFile salvo(arquivo + QStringLiteral(".TXT"));
        QVERIFY(salvo.open(QIODevice::ReadOnly));
        // Each line is the action's text, " - ", a tab and its operation number. Every line ends
        // in CR LF, including the two header lines.
        const QByteArray esperado = QByteArray("LISTA DE TAGS DA JANELA PRINCIPAL\r\n"
                                               "\r\n"
                                               "&Programa - \t0\r\n"
                                               "Fazer Login - \t0\r\n"
                                               "- - \t0\r\n"
                                               "&Instalar \xDAltima Vers\xE3o - \t0\r\n"
                                               "Cadastro - \t0\r\n"
                                               "Planejamento - \t114000010\r\n"
                                               "CRUDs - \t0\r\n"
                                               "Atividade - \t114000009\r\n");
        QCOMPARE(salvo.readAll(), esperado);
    }

    void novidadesDaVersao()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Versoes));
        TfrmBoasVindas f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Velto"));
        QCOMPARE(f.size(), QSize(614, 325));
        QCOMPARE(f.lblTitulo->text(), QStringLiteral("Novidades desta versão"));
        QCOMPARE(corDoTexto(f.lblTitulo), QColor(105, 50, 127));
        QCOMPARE(f.lblVersao->text(), QStringLiteral("1.0.8.3"));
        QCOMPARE(f.lblDica->text(), QStringLiteral("Para ver as alterações das versões anteriores, clique no menu "
                                                   "\"Ajuda\" e depois em \"Sobre...\"."));
        QCOMPARE(f.btnFechar->text(), QStringLiteral("&Fechar"));
        QCOMPARE(f.focusWidget(), f.btnFechar);
        QVERIFY(f.redVersoes->isReadOnly());
        // The notes box uses the Base colour (249, 249, 249) of its palette.
        QCOMPARE(f.redVersoes->palette().color(QPalette::Base), QColor(249, 249, 249));
        // The rows of the running version, active or not.
        QCOMPARE(f.redVersoes->toPlainText(), QStringLiteral("Novidade A\n \nNovidade B\n "));
    }

    void fecharGravaAVersao_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("Fechar") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("botão de fechar da janela") << 2;
    }
    void fecharGravaAVersao()
    {
        QFETCH(int, como);
        TAmbienteTeste amb({.demo = false});
        // A fresh environment has no version recorded, so news is pending.
        QVERIFY(TfrmBoasVindas::NovidadesPendentes());
        TfrmBoasVindas f;
        f.show();
        if (como == 0)
            QTest::mouseClick(f.btnFechar, Qt::LeftButton);
        else if (como == 1)
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(amb.sessao().Ini->valor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao")),
                 QStringLiteral("1.0.8.3"));
        QVERIFY(!TfrmBoasVindas::NovidadesPendentes());
        // Written to the file itself.
        const TArquivoIni ini(amb.sessao().PastaTemporaria + QStringLiteral("Config.ini"));
        QCOMPARE(ini.valor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao")), QStringLiteral("1.0.8.3"));
    }

    void novidadesSemLinhasPeloMenu()
    {
        TAmbienteTeste amb({.demo = false});
        // The version is marked as already seen, and no version rows are inserted, so the window
        // opened from the menu has an empty notes box.
        amb.sessao().Ini->defineValor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao"), QStringLiteral("1.0.8.3"));
        QVERIFY(!TfrmBoasVindas::NovidadesPendentes());
        QString notas = QStringLiteral("?");
        AoAbrirModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmBoasVindas *>(w);
            QVERIFY(f);
            notas = f->redVersoes->toPlainText();
            f->close();
        });
        Ganchos().novidades(); // shown on demand even when already seen
        QCOMPARE(notas, QString());
        // Opening the news window on demand and closing it leaves the recorded version as it was.
        QCOMPARE(amb.sessao().Ini->valor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao")),
                 QStringLiteral("1.0.8.3"));
    }

    void sobrePeloMenu()
    {
        TAmbienteTeste amb({.demo = false});
        QString titulo;
        AoAbrirModal([&](QWidget *w) {
            titulo = w->windowTitle();
            // Pressing OK on the modal window lets Ganchos().sobre() return. Without it the test
            // would wait on the modal window.
            QTest::mouseClick(static_cast<TfrmSobre *>(w)->btnOK, Qt::LeftButton);
        });
        Ganchos().sobre();
        QCOMPARE(titulo, QStringLiteral("Sobre o Programa"));
    }
};

QTEST_MAIN(TstSobre)
#include "tst_sobre.moc"

/*
 * Exercises the shared window bases from ui/cad.h. For the register form, it checks the toolbar
 * layout and how each operation mode enables the five actions, clearing of data controls, and
 * starting in browse mode. For the simple window, it checks that Enter presses only an enabled
 * default button, that the start-up runs once per opening, and the notice shown for a deleted
 * record. Each slot builds its own environment without demo data before creating the window. The
 * table-driven slots pair a _data function with the test of the same name.
 */
#include "ambiente.h"
#include "ui/permissoes.h"

#include "ui/cad.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

class TstCad : public QObject {
    Q_OBJECT
private slots:
    void barraDeFerramentas()
    {
        TAmbienteTeste amb({.demo = false});
        TfrmCad frm;
        QCOMPARE(frm.ToolBar1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        const struct {
            const char *nome, *texto, *dica;
        } botoes[] = {
            {"tbtInclui", "&Inclui", "Inclui um Novo Cadastro"},
            {"tbtAltera", "&Altera", "Altera o Cadastro Selecionado"},
            {"tbtCancela", "&Cancela", "Cancela a Alteração/Digitação Atual"},
            {"tbtGrava", "&Grava", "Grava a Alteração/Digitação Atual"},
            {"tbtExclui", "E&xclui", "Exclui o Cadastro Selecionado"},
        };
        const auto acoes = frm.ToolBar1->actions();
        // Index 4 is the separator widget, 41 pixels wide, so the first four buttons sit at 0–3
        // and Exclui sits at 5, which the loop's index mapping skips to.
        QCOMPARE(acoes.size(), 6); // five buttons and the separator
        QCOMPARE(frm.ToolBar1->widgetForAction(acoes.at(4))->objectName(), QStringLiteral("tbtSeparador"));
        QCOMPARE(frm.ToolBar1->widgetForAction(acoes.at(4))->width(), 41);
        int i = 0;
        for (const auto &b : botoes) {
            QAction *a = acoes.at(i == 4 ? 5 : i);
            ++i;
            QCOMPARE(a->objectName(), QString::fromLatin1(b.nome));
            QCOMPARE(a->text(), QString::fromUtf8(b.texto));
            QCOMPARE(a->toolTip(), QString::fromUtf8(b.dica));
            QVERIFY(!a->icon().isNull());
            // Every toolbar action reports 0 from OperacaoDe.
            QCOMPARE(OperacaoDe(a), 0);
            QVERIFY(frm.findChild<QToolButton *>(QString::fromLatin1(b.nome)));
        }
    }

    void operacao_data()
    {
        QTest::addColumn<char>("modo");
        QTest::addColumn<char>("guardado");
        // One character per action in the order Inclui, Altera, Cancela, Grava, Exclui: the letter
        // when enabled, '-' when disabled.
        QTest::addColumn<QString>("habilitados"); // I A C G X
        QTest::newRow("b") << 'b' << 'b' << "IA--X";
        // Modes s, c and l keep the mode stored before them, here u, while s still enables the
        // browse set of actions.
        QTest::newRow("s") << 's' << 'u' << "IA--X";
        QTest::newRow("i") << 'i' << 'i' << "--CG-";
        QTest::newRow("u") << 'u' << 'u' << "--CG-";
        QTest::newRow("c") << 'c' << 'u' << "--CG-";
        QTest::newRow("l") << 'l' << 'u' << "--CG-";
        QTest::newRow("d") << 'd' << 'd' << "-----";
    }
    void operacao()
    {
        QFETCH(char, modo);
        QFETCH(char, guardado);
        QFETCH(QString, habilitados);
        TAmbienteTeste amb({.demo = false});
        TfrmCad frm;
        frm.Operacao(TOperacao::u); // s, c and l leave this mode stored
        // The mode letters are the enum's own values, as char(frm.Op) reads them back.
        frm.Operacao(static_cast<TOperacao>(modo));
        QCOMPARE(char(frm.Op), guardado);
        const QList<QAction *> botoes{frm.tbtInclui, frm.tbtAltera, frm.tbtCancela, frm.tbtGrava, frm.tbtExclui};
        QString estado;
        for (int i = 0; i < botoes.size(); ++i)
            estado += botoes.at(i)->isEnabled() ? QStringLiteral("IACGX").at(i) : u'-';
        QCOMPARE(estado, habilitados);
    }

    void limpa()
    {
        TAmbienteTeste amb({.demo = false});
        TfrmCad frm;
        auto *edt = new QLineEdit(QStringLiteral("texto"), &frm);
        auto *mmo = new QPlainTextEdit(QStringLiteral("linhas"), &frm);
        auto *cbb = new QComboBox(&frm);
        cbb->addItems({QStringLiteral("a"), QStringLiteral("b")});
        cbb->setCurrentIndex(1);
        auto *vazio = new QComboBox(&frm);
        auto *chb = new QCheckBox(&frm);
        chb->setChecked(true);
        auto *grupo = new QButtonGroup(&frm);
        auto *r1 = new QRadioButton(&frm);
        auto *r2 = new QRadioButton(&frm);
        grupo->addButton(r1);
        grupo->addButton(r2);
        r2->setChecked(true);
        auto *spin = new QSpinBox(&frm);
        spin->setValue(5);
        // Limpa empties line and plain text edits and puts combos at index 0; an empty combo stays
        // at -1. It unchecks check boxes and checks the first radio button of the group.
        frm.Limpa();
        QVERIFY(edt->text().isEmpty());
        QVERIFY(mmo->toPlainText().isEmpty());
        QCOMPARE(cbb->currentIndex(), 0);
        QCOMPARE(vazio->currentIndex(), -1);
        QVERIFY(!chb->isChecked());
        QVERIFY(r1->isChecked());
        QCOMPARE(spin->value(), 5); // not a data control of this kind
    }

    void formShowComecaNavegando()
    {
        TAmbienteTeste amb({.demo = false});
        TfrmCad frm;
        frm.Operacao(TOperacao::i);
        // Showing the form puts it back in browse mode, even though it was set to i. Grava then
        // leaves it in browse.
        frm.show();
        QCOMPARE(frm.Op, TOperacao::b);
        QVERIFY(frm.tbtInclui->isEnabled());
        QVERIFY(!frm.tbtGrava->isEnabled());
        frm.tbtGravaClick();
        QCOMPARE(frm.Op, TOperacao::b);
    }

    // Enter presses the button a window declared its default, from a field
    // too, and no button at all in a window that declared none.
    void enterPressionaSoOBotaoPadrao_data()
    {
        QTest::addColumn<bool>("padrao");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<int>("cliques");
        QTest::newRow("default") << true << true << 1;
        QTest::newRow("default disabled") << true << false << 0;
        QTest::newRow("no default") << false << true << 0;
    }
    void enterPressionaSoOBotaoPadrao()
    {
        QFETCH(bool, padrao);
        QFETCH(bool, habilitado);
        QFETCH(int, cliques);
        TAmbienteTeste amb({.demo = false});
        TfrmSimples frm;
        auto *edt = new QLineEdit(&frm);
        QPushButton *ok = Botao(QStringLiteral("OK"), QStringLiteral("btnOK"), &frm);
        ok->setDefault(padrao);
        ok->setEnabled(habilitado);
        auto *caixa = new QVBoxLayout(&frm);
        caixa->addWidget(edt);
        caixa->addWidget(ok);
        int n = 0;
        connect(ok, &QPushButton::clicked, &frm, [&n] { ++n; });
        frm.show();
        // Return and keypad Enter are each sent once, so an enabled default button counts 2
        // clicks, and the other rows count 0.
        QTest::keyClick(edt, Qt::Key_Return);
        QTest::keyClick(edt, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(n, 2 * cliques);
    }

    // The start-up runs once per opening: hiding and showing the window (as
    // the main frame does on maximise, restore and switching) does not run it
    // again; closing it and showing it again does.
    void inicioUmaVezPorAbertura()
    {
        TAmbienteTeste amb({.demo = false});
        struct TJanela : TfrmSimples {
            int inicios = 0;
            // Counts each start-up run so the test can see when it is repeated.
            void FormShow() override { ++inicios; }
        } frm;
        frm.show();
        QCOMPARE(frm.inicios, 1);
        frm.hide();
        frm.show();
        QCOMPARE(frm.inicios, 1);
        // Closing the window with a result ends the opening, so the next show runs the start-up
        // again.
        frm.fechaJanela(QDialog::Accepted);
        frm.show();
        QCOMPARE(frm.inicios, 2);
    }

    // A window opened on a record another user deleted says so once it is up
    // and ends with OK (the caller reads its list again).
    void registroExcluidoAvisaEFecha()
    {
        TAmbienteTeste amb({.demo = false});
        struct TJanela : TfrmSimples {
            void FormShow() override { AvisaRegistroExcluido(); }
        } frm;
        // exec returns Accepted with no user action, after the notice has gone out once through
        // the services.
        QCOMPARE(frm.exec(), int(QDialog::Accepted));
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Este registro foi excluído por outro usuário.")});
    }
};

QTEST_MAIN(TstCad)
#include "tst_cad.moc"

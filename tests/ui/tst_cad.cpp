#include "ambiente.h"

#include "ui/cad.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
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
            QCOMPARE(a->property("tag").toInt(), 0);
            QVERIFY(frm.findChild<QToolButton *>(QString::fromLatin1(b.nome)));
        }
    }

    void operacao_data()
    {
        QTest::addColumn<char>("modo");
        QTest::addColumn<char>("guardado");
        QTest::addColumn<QString>("habilitados"); // I A C G X
        QTest::newRow("b") << 'b' << 'b' << "IA--X";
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
        frm.show();
        QCOMPARE(frm.Op, TOperacao::b);
        QVERIFY(frm.tbtInclui->isEnabled());
        QVERIFY(!frm.tbtGrava->isEnabled());
        frm.tbtGravaClick();
        QCOMPARE(frm.Op, TOperacao::b);
    }
};

QTEST_MAIN(TstCad)
#include "tst_cad.moc"

/*
 * Tests the date field: its empty state, what typing digits and Backspace shows and whether it is
 * valid, the error message given on leaving it, round trips through defineValor and valor, the
 * start/end period rule, and clearing by the form. The typing and hiding tests put the field in a
 * shown, active window so that focus and key events arrive, and they read the messages recorded by
 * the test environment's services. The other tests use a bare field and call its methods directly.
 */
#include "ambiente.h"

#include "data/erros.h"
#include "ui/cad.h"
#include "ui/dataedit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

class TstDataEdit : public QObject {
    Q_OBJECT
private slots:
    void vazia()
    {
        // The mask "99/99/9999" leaves text() with only the separators "//" and shows blanks in
        // the display. An empty field still counts as a valid date.
        TDataEdit e;
        QCOMPARE(e.inputMask(), QStringLiteral("99/99/9999"));
        QCOMPARE(e.text(), QStringLiteral("//"));
        QCOMPARE(e.displayText(), QStringLiteral("  /  /    "));
        QVERIFY(e.vazia());
        QVERIFY(e.dataValida());
        QVERIFY(!e.data().isValid());
        const QVariant v = e.valor();
        QVERIFY(v.isNull());
        // The null value still carries the QDateTime type rather than being an untyped QVariant.
        QCOMPARE(v.metaType(), QMetaType::fromType<QDateTime>());
    }

    // What the user types, digit by digit ('<' is Backspace), what the field
    // shows, and what leaving it says.
    void digitacao_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<bool>("avisaAoSair");
        // Each row types digits only; the mask adds the slashes, so "15032024" shows "15/03/2024".
        QTest::newRow("a date") << "15032024" << "15/03/2024" << true << false;
        QTest::newRow("29/02 in a leap year") << "29022024" << "29/02/2024" << true << false;
        QTest::newRow("29/02 outside leap years") << "29022023" << "29/02/2023" << false << true;
        QTest::newRow("31/02") << "31022025" << "31/02/2025" << false << true;
        QTest::newRow("31/04") << "31042025" << "31/04/2025" << false << true;
        QTest::newRow("day 32") << "32012025" << "32/01/2025" << false << true;
        QTest::newRow("day 00") << "00012025" << "00/01/2025" << false << true;
        QTest::newRow("month 13") << "01132025" << "01/13/2025" << false << true;
        // April has 30 days in every year, so "3104" already warns on leaving without a year.
        // "1503" in the next row is incomplete too, but it is still possible and gives no warning.
        QTest::newRow("31/04 without a year is already impossible") << "3104" << "31/04/    " << false << true;
        QTest::newRow("half typed, still possible") << "1503" << "15/03/    " << false << false;
        // '<' is Backspace. "3104<5" erases the month's last digit and types 5 in its place,
        // giving 31/05.
        QTest::newRow("month erased and retyped") << "3104<52025" << "31/05/2025" << true << false;
        // Eight Backspaces erase all eight digits, so the date is then typed from scratch.
        QTest::newRow("31/02 erased and retyped") << "31022025<<<<<<<<28022025" << "28/02/2025" << true << false;
        QTest::newRow("year corrected") << "29022023<4" << "29/02/2024" << true << false;
        QTest::newRow("all erased") << "3202<<<<" << "  /  /    " << true << false;
    }
    void digitacao()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, mostrado);
        QFETCH(bool, valida);
        QFETCH(bool, avisaAoSair);
        // Runs without demo data and without a connection. Messages shown through amb.servicos()
        // are recorded for the checks below.
        TAmbienteTeste amb({.demo = false, .conectar = false});
        QWidget janela;
        // A second field is added so that Tab has somewhere to move the focus.
        auto *e = new TDataEdit(&janela);
        auto *proximo = new QLineEdit(&janela);
        auto *l = new QVBoxLayout(&janela);
        l->addWidget(e);
        l->addWidget(proximo);
        janela.show();
        // Focus and key events reach the field only once its window is active.
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        e->setFocus();
        QVERIFY(e->hasFocus());

        for (QChar c : teclas) {
            if (c == u'<')
                QTest::keyClick(e, Qt::Key_Backspace);
            else
                QTest::keyClick(e, c.toLatin1());
        }
        QCOMPARE(e->displayText(), mostrado);
        // The field counts as empty exactly when the display holds no digit, as in "  /  /    ".
        QCOMPARE(e->vazia(), !mostrado.contains(QRegularExpression(QStringLiteral("\\d"))));
        QCOMPARE(e->dataValida(), valida);
        // An empty field is dataValida but is not acceptable input.
        QCOMPARE(e->hasAcceptableInput(), valida && !e->vazia());
        const QString naoEData = QStringLiteral("'%1' não é uma data válida.").arg(mostrado);
        if (valida && !e->vazia()) {
            // A complete date reads back at midnight, so "15/03/2024" gives 2024-03-15 00:00.
            QCOMPARE(e->valor().toDateTime(), QDateTime(QDate::fromString(mostrado, QStringLiteral("dd/MM/yyyy")), QTime(0, 0)));
        } else if (!valida) {
            // For an invalid date, valor() throws ErroVelto quoting the shown text, e.g.
            // "'31/02/2025' não é uma data válida.". An empty valid field falls into neither
            // branch.
            try {
                e->valor();
                QFAIL("valor() accepted what is no date");
            } catch (const ErroVelto &erro) {
                QCOMPARE(erro.mensagem(), naoEData);
            }
        }

        // Another window taking the activation and giving it back says nothing.
        QFocusEvent perde(QEvent::FocusOut, Qt::ActiveWindowFocusReason), volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        // A focus out and back with ActiveWindowFocusReason must record no message.
        QApplication::sendEvent(e, &perde);
        QApplication::sendEvent(e, &volta);
        QVERIFY(amb.servicos().mensagens.isEmpty());

        // Leaving the field: the message for what can never be a date, and
        // the text stays as typed.
        QTest::keyClick(e, Qt::Key_Tab);
        // The focus change may arrive later, so the check retries until it does.
        QTRY_VERIFY(proximo->hasFocus());
        // Exactly one message is expected when avisaAoSair is set, and none otherwise.
        QCOMPARE(amb.servicos().textos(), avisaAoSair ? QStringList{naoEData} : QStringList{});
        if (avisaAoSair)
            QCOMPARE(amb.servicos().mensagens.first().icone, IServicos::Icone::Erro);
        // A refused date is not cleared or reformatted.
        QCOMPARE(e->displayText(), mostrado);
    }

    // A page or window hidden with the focus in the field is no leaving it.
    void ocultarNaoAvisa()
    {
        TAmbienteTeste amb({.demo = false, .conectar = false});
        QWidget janela;
        auto *pagina = new QWidget(&janela);
        // The field sits inside a page so that the page, not the whole window, can be hidden.
        auto *e = new TDataEdit(pagina);
        (new QVBoxLayout(pagina))->addWidget(e);
        auto *l = new QVBoxLayout(&janela);
        l->addWidget(pagina);
        l->addWidget(new QLineEdit(&janela));
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("31022025"));
        // Hiding the page takes the focus away from the field but records no message.
        pagina->hide();
        QVERIFY(!e->hasFocus());
        QVERIFY(amb.servicos().mensagens.isEmpty());
        QCOMPARE(e->displayText(), QStringLiteral("31/02/2025"));
    }

    void idaEVolta_data()
    {
        QTest::addColumn<QVariant>("entrada");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("saida");
        // nulo is a null QVariant that still carries the QDateTime type.
        const QVariant nulo(QMetaType::fromType<QDateTime>());
        // Both an untyped null and a typed null clear the field to "//" and read back as null.
        QTest::newRow("null") << QVariant() << "//" << nulo;
        QTest::newRow("null date-time") << nulo << "//" << nulo;
        // The time is dropped, so 13:45 comes back as 00:00.
        QTest::newRow("date-time keeps the date") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(13, 45)))
                                                 << "05/01/2024" << QVariant(QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
        QTest::newRow("date") << QVariant(QDate(1999, 12, 31)) << "31/12/1999"
                              << QVariant(QDateTime(QDate(1999, 12, 31), QTime(0, 0)));
        QTest::newRow("text d/m/y") << QVariant(QStringLiteral("07/08/2023")) << "07/08/2023"
                                    << QVariant(QDateTime(QDate(2023, 8, 7), QTime(0, 0)));
    }
    void idaEVolta()
    {
        QFETCH(QVariant, entrada);
        QFETCH(QString, texto);
        QFETCH(QVariant, saida);
        TDataEdit e;
        // The field is filled first, so each row also shows that defineValor replaces existing
        // text, including clearing it.
        e.setText(QStringLiteral("01/01/2000"));
        e.defineValor(entrada);
        QCOMPARE(e.text(), texto);
        // Nullness is checked on its own; values are compared only when the expected value is not
        // null.
        QCOMPARE(e.valor().isNull(), saida.isNull());
        if (!saida.isNull())
            QCOMPARE(e.valor(), saida);
    }

    // The period rule of the windows that save a start and an end, over the
    // fields as typed: the message, and the field it puts the focus on.
    void regraDoPeriodo_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("campo");
        const QString anoInicio = QStringLiteral("A Data Início deve estar entre 1900 e 2100.");
        const QString anoFim = QStringLiteral("A Data Fim deve estar entre 1900 e 2100.");
        const QString ordem = QStringLiteral("A Data Fim não pode ser anterior à Data Início.");
        QTest::newRow("período comum") << "01032024" << "30062024" << QString() << QString();
        QTest::newRow("um dia só") << "15032024" << "15032024" << QString() << QString();
        QTest::newRow("limites 1900 e 2100") << "01011900" << "31122100" << QString() << QString();
        // A blank date on either side raises no refusal.
        QTest::newRow("início em branco") << "" << "01011900" << QString() << QString();
        QTest::newRow("fim em branco") << "31122100" << "" << QString() << QString();
        QTest::newRow("os dois em branco") << "" << "" << QString() << QString();
        // An impossible date such as 31/02 gets no refusal from this rule.
        QTest::newRow("data impossível fica para a janela") << "31022025" << "01012025" << QString() << QString();
        QTest::newRow("início no ano 0001") << "01010001" << "30062024" << anoInicio << "inicio";
        QTest::newRow("início em 1899") << "31121899" << "30062024" << anoInicio << "inicio";
        QTest::newRow("fim no ano 0001") << "01032024" << "01010001" << anoFim << "fim";
        QTest::newRow("fim em 2101") << "01032024" << "01012101" << anoFim << "fim";
        QTest::newRow("só o início, no ano 9999") << "01019999" << "" << anoInicio << "inicio";
        QTest::newRow("fim um dia antes") << "15032024" << "14032024" << ordem << "fim";
        QTest::newRow("fim no ano anterior") << "01012024" << "31122023" << ordem << "fim";
        // The year check comes before the order check: an end in 0001 is also before the start,
        // yet the year message is given.
        QTest::newRow("ano errado vem antes da ordem") << "01012024" << "01010001" << anoFim << "fim";
        // When both years are out of range, the start is reported.
        QTest::newRow("os dois anos errados: o início") << "01010001" << "01010000" << anoInicio << "inicio";
    }
    void regraDoPeriodo()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);
        TDataEdit edtInicio, edtFim;
        // keyClicks needs neither a shown window nor focus. An empty string types nothing, so that
        // field stays blank.
        QTest::keyClicks(&edtInicio, inicio);
        QTest::keyClicks(&edtFim, fim);
        const RegraDatas::TRecusa r = RegraDatas::ConferePeriodo({&edtInicio, QStringLiteral("Data Início")},
                                                                 {&edtFim, QStringLiteral("Data Fim")});
        QCOMPARE(r.mensagem, mensagem);
        // A TRecusa is true exactly when it carries a message.
        QCOMPARE(bool(r), !mensagem.isEmpty());
        if (r)
            QCOMPARE(r.campo, campo == u"inicio" ? &edtInicio : &edtFim);
        // One date alone follows the same years.
        const RegraDatas::TRecusa so = RegraDatas::ConfereData({&edtInicio, QStringLiteral("Data Início")});
        // The start date alone is refused only in rows where its own year is wrong. For "fim em
        // 2101", the start 01/03/2024 passes.
        QCOMPARE(so.mensagem, campo == u"inicio" ? mensagem : QString());
    }

    void limpaDeixaEmBranco()
    {
        TAmbienteTeste amb({.demo = false});
        TfrmCad frm;
        // The field is parented to the form, and the form's Limpa leaves it empty with a null
        // value.
        auto *e = new TDataEdit(&frm);
        e->defineData(QDate(2024, 6, 1));
        frm.Limpa();
        QVERIFY(e->vazia());
        QVERIFY(e->valor().isNull());
    }
};

QTEST_MAIN(TstDataEdit)
#include "tst_dataedit.moc"

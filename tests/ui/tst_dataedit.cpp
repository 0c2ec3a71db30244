#include "ambiente.h"

#include "data/erros.h"
#include "ui/cad.h"
#include "ui/dataedit.h"

#include <QtTest>

class TstDataEdit : public QObject {
    Q_OBJECT
private slots:
    void vazia()
    {
        TDataEdit e;
        QCOMPARE(e.inputMask(), QStringLiteral("99/99/9999"));
        QCOMPARE(e.text(), QStringLiteral("//"));
        QCOMPARE(e.displayText(), QStringLiteral("  /  /    "));
        QVERIFY(e.vazia());
        QVERIFY(e.dataValida());
        QVERIFY(!e.data().isValid());
        const QVariant v = e.valor();
        QVERIFY(v.isNull());
        QCOMPARE(v.metaType(), QMetaType::fromType<QDateTime>());
    }

    // What the user types, and what the field keeps.
    void digitacao_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::newRow("a date") << "15032024" << "15/03/2024" << true;
        QTest::newRow("29/02 in a leap year") << "29022024" << "29/02/2024" << true;
        QTest::newRow("29/02 outside leap years: the last digit is refused") << "29022023" << "29/02/202" << false;
        QTest::newRow("31/02 never: the 2 of the month is refused") << "31022024" << "31/0/" << false;
        QTest::newRow("31/04 never") << "3104" << "31/0/" << false;
        QTest::newRow("day 32: the 2 is refused") << "3215" << "31/5/" << false;
        QTest::newRow("day 00: the second 0 is refused") << "0001" << "01//" << false;
        QTest::newRow("month 13") << "0113" << "01/1/" << false;
        QTest::newRow("half typed") << "1503" << "15/03/" << false;
    }
    void digitacao()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        TDataEdit e;
        e.show();
        QTest::keyClicks(&e, teclas);
        QCOMPARE(e.text(), texto);
        QCOMPARE(e.dataValida(), valida);
        QVERIFY(!e.vazia());
        if (valida)
            QCOMPARE(e.valor().toDateTime(), QDateTime(TGeral::TextoParaDataHora(texto).date(), QTime(0, 0)));
        else
            QVERIFY_THROWS_EXCEPTION(ErroVelto, e.valor());
    }

    void idaEVolta_data()
    {
        QTest::addColumn<QVariant>("entrada");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("saida");
        const QVariant nulo(QMetaType::fromType<QDateTime>());
        QTest::newRow("null") << QVariant() << "//" << nulo;
        QTest::newRow("null date-time") << nulo << "//" << nulo;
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
        e.setText(QStringLiteral("01/01/2000"));
        e.defineValor(entrada);
        QCOMPARE(e.text(), texto);
        QCOMPARE(e.valor().isNull(), saida.isNull());
        if (!saida.isNull())
            QCOMPARE(e.valor(), saida);
    }

    void limpaDeixaEmBranco()
    {
        TAmbienteTeste amb({.demo = false});
        TfrmCad frm;
        auto *e = new TDataEdit(&frm);
        e->defineData(QDate(2024, 6, 1));
        frm.Limpa();
        QVERIFY(e->vazia());
        QVERIFY(e->valor().isNull());
    }
};

QTEST_MAIN(TstDataEdit)
#include "tst_dataedit.moc"

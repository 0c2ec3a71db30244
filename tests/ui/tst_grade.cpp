#include "ambiente.h"

#include "data/consulta.h"
#include "ui/gradedados.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

namespace {
QStringList coluna(const TGradeDados &g, int c)
{
    QStringList l;
    for (int r = 0; r < g.model()->rowCount(); ++r)
        l << g.model()->index(r, c).data().toString();
    return l;
}
} // namespace

class TstGrade : public QObject {
    Q_OBJECT
private slots:
    void formatos_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        const QDateTime tarde(QDate(2024, 3, 5), QTime(14, 30, 15));
        const QDateTime meiaNoite(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("float") << int(TFloatColumn) << QVariant(1234.5) << "1.234,50";
        QTest::newRow("float, millions") << int(TFloatColumn) << QVariant(1234567.891) << "1.234.567,89";
        QTest::newRow("float, negative") << int(TFloatColumn) << QVariant(-0.5) << "-0,50";
        QTest::newRow("float from an integer") << int(TFloatColumn) << QVariant(qlonglong(7)) << "7,00";
        QTest::newRow("float, null") << int(TFloatColumn) << QVariant() << "";
        QTest::newRow("date") << int(TDateColumn) << QVariant(tarde) << "05/03/2024";
        QTest::newRow("date-time") << int(TDateTimeColumn) << QVariant(tarde) << "05/03/2024 14:30";
        QTest::newRow("time") << int(TTimeColumn) << QVariant(tarde) << "14:30";
        QTest::newRow("time of a QTime") << int(TTimeColumn) << QVariant(QTime(8, 5)) << "08:05";
        QTest::newRow("boolean true") << int(TBooleanColumn) << QVariant(true) << "Sim";
        QTest::newRow("boolean false") << int(TBooleanColumn) << QVariant(false) << "Não";
        QTest::newRow("boolean from a bit 1") << int(TBooleanColumn) << QVariant(qlonglong(1)) << "Sim";
        QTest::newRow("boolean from a bit 0") << int(TBooleanColumn) << QVariant(qlonglong(0)) << "Não";
        QTest::newRow("none, text") << int(TSemFormato) << QVariant(QStringLiteral("Ação")) << "Ação";
        QTest::newRow("none, null") << int(TSemFormato) << QVariant() << "";
        QTest::newRow("none, date at midnight") << int(TSemFormato) << QVariant(meiaNoite) << "05/03/2024";
        QTest::newRow("none, date-time") << int(TSemFormato) << QVariant(tarde) << "05/03/2024 14:30:15";
        QTest::newRow("none, decimal") << int(TSemFormato) << QVariant(2.5) << "2,5";
    }
    void formatos()
    {
        QFETCH(int, formato);
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        QLocale::setDefault(QLocale::c()); // the machine's locale does not matter
        QCOMPARE(TModeloGrade::formata(valor, static_cast<TFormatoColunaDbGrid>(formato)), texto);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void colunasDoBanco()
    {
        TAmbienteTeste amb({.demo = false});
        TConsulta q(QStringLiteral(
            "SELECT 1 AS id, 'Alfa' AS nome, '2024-03-05 14:30:00.000' AS quando, 1234.5 AS valor, 1 AS ativo"));
        q.abre();
        TGradeDados g;
        g.carrega(q);
        QCOMPARE(g.model()->columnCount(), 5); // no columns chosen: every field, by name
        QCOMPARE(g.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("quando"));
        TGeral::AdicionaColuna(QStringLiteral("nome"), QStringLiteral("Nome"), 150, &g, TSemFormato);
        TGeral::AdicionaColuna(QStringLiteral("quando"), QStringLiteral("Quando"), 110, &g, 3);
        TGeral::AdicionaColuna(QStringLiteral("valor"), QStringLiteral("Valor"), 80, &g, TFloatColumn);
        TGeral::AdicionaColuna(QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 40, &g, TBooleanColumn);
        TGeral::AdicionaColuna(QStringLiteral("naoExiste"), QStringLiteral("?"), 40, &g, TSemFormato);
        QCOMPARE(g.model()->columnCount(), 4);
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Quando"));
        QCOMPARE(g.columnWidth(0), 150);
        QCOMPARE(g.columnWidth(3), 40);
        QCOMPARE(coluna(g, 1), QStringList{QStringLiteral("05/03/2024 14:30")});
        QCOMPARE(coluna(g, 2), QStringList{QStringLiteral("1.234,50")});
        QCOMPARE(coluna(g, 3), QStringList{QStringLiteral("Sim")});
        QCOMPARE(g.valor(QStringLiteral("id")).toInt(), 1); // hidden fields stay readable
        QCOMPARE(g.valor(QStringLiteral("quando")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    }

    // A window reopening its list chooses the same columns again: that costs
    // no model reset; columns not chosen again go before the next paint.
    void colunasMantidasNaMesmaConsulta()
    {
        TAmbienteTeste amb({.demo = false});
        TConsulta q(QStringLiteral("SELECT 1 AS id, 'Alfa' AS nome, 2 AS qt UNION ALL SELECT 2, 'Beta', 3"));
        TGradeDados g;
        auto escolhe = [&g](bool comQt) {
            TGeral::AdicionaColuna(QStringLiteral("nome"), QStringLiteral("Nome"), 150, &g, TSemFormato);
            if (comQt)
                TGeral::AdicionaColuna(QStringLiteral("qt"), QStringLiteral("Qtd."), 40, &g, TSemFormato);
        };
        q.abre();
        g.carrega(q);
        escolhe(true);
        g.selecionaLinha(1);
        QSignalSpy reinicios(g.model(), &QAbstractItemModel::modelReset);
        q.abre();
        g.carrega(q);
        QCOMPARE(g.model()->columnCount(), 2);
        escolhe(true);
        QCoreApplication::processEvents();
        QCOMPARE(reinicios.size(), 1); // the load only
        QCOMPARE(g.model()->columnCount(), 2);
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Qtd."));
        QCOMPARE(g.columnWidth(0), 150);
        QCOMPARE(g.linhaAtual(), 0);

        // Fewer columns chosen this time.
        q.abre();
        g.carrega(q);
        escolhe(false);
        QTRY_COMPARE(g.model()->columnCount(), 1);
        // Another choice in the same place replaces what was kept.
        q.abre();
        g.carrega(q);
        TGeral::AdicionaColuna(QStringLiteral("id"), QStringLiteral("Código"), 60, &g, TSemFormato);
        QCOMPARE(g.model()->columnCount(), 1);
        QCOMPARE(g.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        // Other fields: every field shows until the window chooses.
        TConsulta outra(QStringLiteral("SELECT 'x' AS outro, 'y' AS mais"));
        outra.abre();
        g.carrega(outra);
        QCOMPARE(g.model()->columnCount(), 2);
        QCOMPARE(g.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("outro"));
        QCoreApplication::processEvents();
        QCOMPARE(g.model()->columnCount(), 2);
    }

    void ordenaSelecionaENavega()
    {
        TAmbienteTeste amb({.demo = false});
        TConsulta q(QStringLiteral("SELECT 3 AS id, 'banana' AS nome, '2024-01-02 00:00:00.000' AS dt UNION ALL "
                                   "SELECT 1, 'Abacate', NULL UNION ALL "
                                   "SELECT 10, 'cereja', '2023-12-31 00:00:00.000' UNION ALL "
                                   "SELECT 2, 'ameixa', '2024-01-01 00:00:00.000'"));
        q.abre();
        TGradeDados g;
        g.resize(400, 300);
        g.show();
        g.carrega(q);
        // query order, first row current and wholly selected
        QCOMPARE(coluna(g, 1), QStringList({"banana", "Abacate", "cereja", "ameixa"}));
        QCOMPARE(g.linhaAtual(), 0);
        QCOMPARE(g.selectionModel()->selectedIndexes().size(), 3);
        QCOMPARE(g.valor(QStringLiteral("id")).toInt(), 3);

        // numbers as numbers, text without case, dates as dates (null first)
        g.sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(coluna(g, 0), QStringList({"1", "2", "3", "10"}));
        QCOMPARE(g.valor(QStringLiteral("id")).toInt(), 3); // same record stays current
        g.sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(coluna(g, 1), QStringList({"Abacate", "ameixa", "banana", "cereja"}));
        g.sortByColumn(2, Qt::DescendingOrder);
        QCOMPARE(coluna(g, 1), QStringList({"banana", "ameixa", "cereja", "Abacate"}));

        // clicking a header sorts too
        const int x = g.horizontalHeader()->sectionViewportPosition(0) + 5;
        QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(g.horizontalHeader()->sortIndicatorSection(), 0);
        const QStringList ordem = coluna(g, 0);
        QVERIFY(ordem == QStringList({"1", "2", "3", "10"}) || ordem == QStringList({"10", "3", "2", "1"}));

        // keyboard
        g.sortByColumn(0, Qt::AscendingOrder);
        g.selecionaLinha(1); // id 1, first in this order
        QCOMPARE(g.valor(QStringLiteral("id")).toInt(), 1);
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.valor(QStringLiteral("id")).toInt(), 2);
        QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(g.valor(QStringLiteral("id")).toInt(), 10);
        QCOMPARE(g.selectionModel()->selectedRows().size(), 1);

        // Enter and double click on a row choose it; a double click elsewhere does not
        QSignalSpy escolhas(&g, &TGradeDados::escolhido);
        QTest::keyClick(&g, Qt::Key_Return);
        QCOMPARE(escolhas.size(), 1);
        const QRect r = g.visualRect(g.model()->index(0, 1));
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(escolhas.size(), 2);
        QCOMPARE(g.valor(QStringLiteral("id")).toInt(), 1);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, QPoint(5, g.viewport()->height() - 5));
        QCOMPARE(escolhas.size(), 2);
    }
};

QTEST_MAIN(TstGrade)
#include "tst_grade.moc"

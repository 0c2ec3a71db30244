#include "ambiente.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/linhascompactas.h"
#include "ui/cadsp.h"
#include "ui/gradedados.h"
#include "ui/itemlinha.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

namespace {
QStringList coluna(const TGradeDados &g, int c)
{
    QStringList l;
    for (int r = 0; r < g.model()->rowCount(); ++r)
        l << g.model()->index(r, c).data().toString();
    return l;
}
// Rows 1..n of a recursive query, shaped as a register's list: a key, a name
// unique per row, names and dates that repeat, a null, a name shown twice.
QString linhasGeradas(int n)
{
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "SELECT i AS id, 'ATIVIDADE ' || i || ' DO OBJETIVO ' || (i % 977) AS nome, "
               "'PLANO ' || (i % 50) AS plano, CASE WHEN i % 3 = 0 THEN NULL ELSE 'Em Andamento' END AS status, "
               "'2026-0' || (1 + i % 9) || '-1' || (i % 10) || ' 00:00:00.000' AS inicio, "
               "'2026-01-01 08:' || (10 + i % 50) || ':' || (10 + i % 49) || '.' || (100 + i % 900) AS registro, "
               "'ATIVIDADE ' || i || ' DO OBJETIVO ' || (i % 977) AS [Atividade] FROM n")
        .arg(n);
}

// A register whose list is the generated rows, searched by "Localiza".
class TCadLongo : public TfrmCad_SP {
public:
    int linhas = 0;
    using TfrmCad_SP::TfrmCad_SP;
    using TfrmCad_SP::btnCancelaLeitura;
    using TfrmCad_SP::dbg;
    using TfrmCad_SP::EdtTextoLocaliza;
    using TfrmCad_SP::lblQtdResultado;

protected:
    void MontaQry(bool) override { QRY.sql(linhasGeradas(Localizando() ? linhas : 10)); }
};
} // namespace

class TstGrade : public QObject {
    Q_OBJECT
private slots:
    // A list row answered from its own texts, key and colour behaves as the
    // stock item: in the view, after setText, with a cell's own colour, sorted.
    void itemLinha()
    {
        QTreeWidget lista;
        lista.setColumnCount(3);
        auto *a = new TItemLinha({QStringLiteral("2"), QStringLiteral("Beta"), QStringLiteral("50%")}, Qt::UserRole, 20);
        auto *b = new TItemLinha({QStringLiteral("1"), QStringLiteral("Alfa")}, Qt::UserRole, 10);
        b->defineCor(Qt::blue);
        lista.addTopLevelItems({a, b});
        QCOMPARE(lista.model()->index(0, 1).data().toString(), QStringLiteral("Beta"));
        QCOMPARE(a->data(0, Qt::UserRole).toInt(), 20);
        QVERIFY(!a->data(1, Qt::UserRole).isValid());
        QCOMPARE(b->text(2), QString());
        QCOMPARE(b->foreground(2).color(), QColor(Qt::blue));
        QVERIFY(!a->data(0, Qt::ForegroundRole).isValid());
        b->setForeground(1, Qt::red); // a cell's own colour wins
        QCOMPARE(b->foreground(1).color(), QColor(Qt::red));
        QCOMPARE(b->foreground(0).color(), QColor(Qt::blue));
        a->setText(1, QStringLiteral("Gama"));
        QCOMPARE(lista.model()->index(0, 1).data().toString(), QStringLiteral("Gama"));
        b->setText(2, QStringLiteral("10%")); // past its texts: kept by the item
        QCOMPARE(b->text(2), QStringLiteral("10%"));
        b->setData(0, Qt::UserRole, 11);
        QCOMPARE(b->data(0, Qt::UserRole).toInt(), 11);
        lista.sortItems(0, Qt::AscendingOrder);
        QCOMPARE(lista.topLevelItem(0), b);
    }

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

    // Every kind of value a driver gives comes back as it went in, with its
    // type; texts in and out of the per-column table of repeated texts too.
    void linhasCompactasDevolvemOsValores()
    {
        const QVector<QVariant> amostras[] = {
            {QVariant(qlonglong(0)), QVariant(QStringLiteral("Ação")), QVariant(QStringLiteral("2024-03-05 14:30:15.123")),
             QVariant(QMetaType(QMetaType::QString)), QVariant(1.5), QVariant(true)},
            {QVariant(qlonglong(-9000000000LL)), QVariant(QStringLiteral("Ação")), QVariant(QStringLiteral("2024-03-05")),
             QVariant(QMetaType(QMetaType::LongLong)), QVariant(-0.25), QVariant(false)},
            {QVariant(int(-7)), QVariant(QString()), QVariant(QStringLiteral("2024-13-45 99:99:99.999")), QVariant(),
             QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0, 5))), QVariant(QByteArray("\0\1\xff", 3))},
            {QVariant(qlonglong(std::numeric_limits<qint64>::max())), QVariant(QStringLiteral("x\ny")),
             QVariant(QStringLiteral("0001-01-01 00:00:00.000")), QVariant(QDate(2026, 12, 13)), QVariant(QTime(23, 59, 59, 999)),
             QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})},
            // a text equal to an earlier column of the row
            {QVariant(qlonglong(std::numeric_limits<qint64>::min())), QVariant(QStringLiteral("mesmo")), QVariant(QStringLiteral("mesmo")), QVariant(QStringLiteral("")),
             QVariant(QStringLiteral("")), QVariant(QString(300, u'z'))},
        };
        TLinhasCompactas linhas(6);
        for (const auto &a : amostras)
            linhas.acrescenta(a);
        // Many distinct texts in a column: the table stops growing, texts stay right.
        // Date texts past the table are packed; one that only looks like a date stays text.
        const QDateTime base(QDate(2026, 1, 1), QTime(0, 0));
        auto dataTexto = [&base](int i) {
            return i == 68000 ? QStringLiteral("2024-13-45 99:99:99.999")
                              : base.addMSecs(qint64(i) * 7777).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        };
        for (int i = 0; i < 70000; ++i)
            linhas.acrescenta({QVariant(qlonglong(i % 2 ? -i : i)), QVariant(QStringLiteral("nome %1").arg(i)),
                               QVariant(dataTexto(i)), QVariant(QStringLiteral("plano %1").arg(i % 10000)), QVariant(),
                               QVariant()});
        QCOMPARE(linhas.linhas(), qsizetype(std::size(amostras)) + 70000);
        for (int r = 0; r < int(std::size(amostras)); ++r) {
            QVector<QVariant> lidos;
            linhas.linha(r, lidos);
            for (int c = 0; c < 6; ++c) {
                const QVariant &esperado = amostras[r].at(c);
                QCOMPARE(lidos.at(c).typeId(), esperado.typeId());
                QCOMPARE(lidos.at(c).isNull(), esperado.isNull());
                QCOMPARE(lidos.at(c), esperado);
                QCOMPARE(linhas.valor(r, c), esperado);
            }
        }
        for (int i = 0; i < 70000; ++i) {
            const qsizetype r = qsizetype(std::size(amostras)) + i;
            QCOMPARE(linhas.valor(r, 0), QVariant(qlonglong(i % 2 ? -i : i)));
            QCOMPARE(linhas.valor(r, 1).toString(), QStringLiteral("nome %1").arg(i));
            QCOMPARE(linhas.valor(r, 2).toString(), dataTexto(i));
            QCOMPARE(linhas.valor(r, 3).toString(), QStringLiteral("plano %1").arg(i % 10000));
        }
        // A few bytes a value, fixed tables included (six values a row held as
        // QVariants with their texts take about 250 bytes).
        QVERIFY2(linhas.bytes() / linhas.linhas() < 80, qPrintable(QString::number(linhas.bytes() / linhas.linhas())));
        QVERIFY(!linhas.valor(-1, 0).isValid());
        QVERIFY(!linhas.valor(linhas.linhas(), 0).isValid());
        QVERIFY(!linhas.valor(0, 6).isValid());
    }

    // A long result: the first rows at once, the rest from the event loop,
    // in a few bytes a row; stopping keeps what was read; the connection
    // closing stops it; the embedded engine runs other statements meanwhile.
    void leituraLonga()
    {
        TAmbienteTeste amb({.demo = false});
        const int total = 300000;
        TConsulta q(linhasGeradas(total));
        q.abre();
        TGradeDados g;
        g.resize(500, 300);
        g.show();
        g.carrega(q);
        QVERIFY(g.lendo());
        QVERIFY(g.linhas() > 0 && g.linhas() < total);
        QCOMPARE(g.valor(QStringLiteral("id")).toInt(), 1); // the first row is current already
        {
            TConsulta outra(QStringLiteral("SELECT COUNT(*) FROM vltStatusAtividade"));
            outra.abre();
            QVERIFY(outra.proximo());
        }
        // the text used for the list can run again for another result meanwhile
        q.abre();
        QVERIFY(q.proximo());
        QCOMPARE(q.valor(QStringLiteral("id")).toInt(), 1);
        q.fecha();
        QTRY_VERIFY_WITH_TIMEOUT(!g.lendo(), 60000);
        QCOMPARE(g.linhas(), total);
        QVERIFY(!g.modelo()->interrompida());
        const TModeloGrade &m = *g.modelo();
        QCOMPARE(m.valor(total - 1, QStringLiteral("nome")).toString(),
                 QStringLiteral("ATIVIDADE %1 DO OBJETIVO %2").arg(total).arg(total % 977));
        QCOMPARE(m.valor(total - 1, QStringLiteral("Atividade")), m.valor(total - 1, QStringLiteral("nome")));
        QCOMPARE(m.valor(2, QStringLiteral("status")).isNull(), true);
        QCOMPARE(m.valor(4, QStringLiteral("inicio")).toDateTime(), QDateTime(QDate(2026, 6, 15), QTime(0, 0)));
        QCOMPARE(m.valor(4, QStringLiteral("registro")).toDateTime(), QDateTime(QDate(2026, 1, 1), QTime(8, 15, 15, 105)));
        // seven values a row, a name of ~30 characters among them (held as
        // QVariants with their texts, about 330 bytes)
        QVERIFY2(m.bytes() / total < 80, qPrintable(QString::number(m.bytes() / total)));

        // stopped part-way: the rows read stay
        TConsulta q2(linhasGeradas(total));
        q2.abre();
        g.carrega(q2);
        QVERIFY(g.lendo());
        g.cancelaLeitura();
        QVERIFY(!g.lendo());
        QVERIFY(g.modelo()->interrompida());
        const int lidas = g.linhas();
        QVERIFY(lidas > 0 && lidas < total);
        QTest::qWait(50);
        QCOMPARE(g.linhas(), lidas);

        // read to the end on demand, and stopped by the connection closing
        q2.abre();
        g.carrega(q2);
        g.concluiLeitura();
        QVERIFY(!g.lendo());
        QCOMPARE(g.linhas(), total);
        q2.abre();
        g.carrega(q2);
        QVERIFY(g.lendo());
        DM()->fecha();
        QVERIFY(!g.lendo());
        QVERIFY(g.modelo()->interrompida());
    }

    // In a register: the count grows while the rows arrive, "Cancelar" and
    // Esc stop the reading (Esc does not close the window then), and the
    // count says the list is partial.
    void cadastroComListaLonga()
    {
        TAmbienteTeste amb({.demo = false});
        TCadLongo frm;
        frm.linhas = 300000;
        frm.resize(700, 500);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QCOMPARE(frm.dbg->linhas(), 10);
        QVERIFY(frm.btnCancelaLeitura->isHidden());
        frm.EdtTextoLocaliza->setText(QStringLiteral("a"));
        QTest::keyClick(frm.EdtTextoLocaliza, Qt::Key_Return);
        QVERIFY(frm.dbg->lendo());
        QVERIFY(frm.btnCancelaLeitura->isVisible());
        QVERIFY(frm.lblQtdResultado->text().startsWith(QStringLiteral("Qtd.: ")));
        QVERIFY(frm.lblQtdResultado->text().endsWith(QStringLiteral("...")));
        QTRY_VERIFY(frm.dbg->linhas() > 20000);
        QTest::keyClick(frm.dbg, Qt::Key_Escape);
        QVERIFY(!frm.dbg->lendo());
        QVERIFY(frm.isVisible());
        QVERIFY(frm.btnCancelaLeitura->isHidden());
        QCOMPARE(frm.lblQtdResultado->text(),
                 QStringLiteral("Qtd.: %1 (leitura interrompida)").arg(frm.dbg->linhas()));

        frm.EdtTextoLocaliza->setText(QStringLiteral("b"));
        QTest::keyClick(frm.EdtTextoLocaliza, Qt::Key_Return);
        QVERIFY(frm.dbg->lendo());
        frm.btnCancelaLeitura->click();
        QVERIFY(!frm.dbg->lendo());

        // read to the end: the final count
        frm.linhas = 50000;
        QTest::keyClick(frm.EdtTextoLocaliza, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!frm.dbg->lendo(), 30000);
        QCOMPARE(frm.lblQtdResultado->text(), QStringLiteral("Qtd.: 50000"));
        // Esc with nothing being read closes the window as before
        QTest::keyClick(frm.dbg, Qt::Key_Escape);
        QTRY_VERIFY(!frm.isVisible());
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

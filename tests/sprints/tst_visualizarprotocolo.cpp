// The protocol viewer on the demo protocols: a protocol of another requester
// shown in full (data page, text page, history with equipment tags), free
// history lines (an empty one signed by the user, cancel, the 250-character
// limit), and the attachment page of a protocol without attachments.
#include "ambiente.h"
#include "servidors3.h"

#include "sprints/listaanexos.h"
#include "sprints/visualizarprotocolo.h"
#include "ui/dataedit.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Flattens the tree's top-level rows into one string per row, joining each column's text with '|';
// an empty cell leaves two bars side by side, so a row "a", "", "c" becomes "a||c". Child items
// are not read.
QStringList linhas(const QTreeWidget *lv)
{
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QStringList c;
        for (int j = 0; j < lv->columnCount(); ++j)
            c << lv->topLevelItem(i)->text(j);
        r << c.join(u'|');
    }
    return r;
}
} // namespace

class TstVisualizarProtocolo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void mostraProtocoloDeOutroSolicitante();
    void incluirHistorico();
    void protocoloSemAnexos();

private:
    // Points the frame at a protocol, goes back to the first tab, then rebuilds the data,
    // attachment and history pages in that order.
    void abre(int idProtocolo);

    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TframeVisualizarProtocolo> m_frame;
};

// Runs before every test slot: a fresh environment logged in as paulo and a shown viewer of fixed
// size, so no slot sees another slot's changes.
void TstVisualizarProtocolo::init()
{
    m_amb = std::make_unique<TAmbienteTeste>();
    m_amb->logaComo(QStringLiteral("paulo"));
    m_frame = std::make_unique<TframeVisualizarProtocolo>();
    m_frame->resize(900, 500);
    m_frame->show();
}

void TstVisualizarProtocolo::cleanup()
{
    // The frame is dropped before the environment, the reverse of the order init creates them in.
    m_frame.reset();
    m_amb.reset();
}

void TstVisualizarProtocolo::abre(int idProtocolo)
{
    m_frame->idProtocolo = idProtocolo;
    m_frame->pgcProtocolo->setCurrentIndex(0);
    m_frame->MontaProtocolo();
    m_frame->MontaAnexos();
    m_frame->MontaHistorico();
}

void TstVisualizarProtocolo::mostraProtocoloDeOutroSolicitante()
{
    // Protocol 1 is admin's; paulo sees it whole.
    m_amb->sql(QStringLiteral("UPDATE proProtocolo SET dsTitulo = '  Trocar monitor  ', "
                              "dtProtocolo = '2024-03-15 14:30:05.000' WHERE idProtocolo = 1"));
    // The padded title and the fixed timestamp let the checks below show trimming ("Trocar
    // monitor") and the split into date and hour: 2024-03-15 14:30:05 gives "15/03/2024" and
    // "14:30", with the seconds dropped.
    abre(1);
    QCOMPARE(m_frame->pgcProtocolo->count(), 4);
    QCOMPARE(m_frame->pgcProtocolo->tabText(0), QStringLiteral("Texto do Protocolo"));
    QCOMPARE(m_frame->edtNnProtocolo->text(), QStringLiteral("1"));
    QCOMPARE(m_frame->edtDtProtocolo->text(), QStringLiteral("15/03/2024"));
    QCOMPARE(m_frame->edtHhProtocolo->text(), QStringLiteral("14:30"));
    QCOMPARE(m_frame->edtDsTitulo->text(), QStringLiteral("Trocar monitor"));
    QCOMPARE(m_frame->edtDsEmail->text(), QStringLiteral("carlos@marvessa.com.br"));
    QCOMPARE(m_frame->edtDsTelefone->text(), QStringLiteral("(11) 3333-0001"));
    // Names from the person, branch and status tables are read back trimmed from the database, so
    // these checks follow whatever the demo data holds.
    QCOMPARE(m_frame->edtNmSolicitante->text(),
             m_amb->valor(QStringLiteral("SELECT trim(nmPessoa) FROM tbgPessoa WHERE idPessoa = 1")).toString());
    QCOMPARE(m_frame->edtNmFilial->text(),
             m_amb->valor(QStringLiteral("SELECT trim(nmFilial) FROM tbgFilial WHERE idFilial = 1")).toString());
    QCOMPARE(m_frame->edtNmStatusSolicitacao->text(),
             m_amb->valor(QStringLiteral("SELECT trim(nmStatusSolicitacao) FROM proStatusSolicitacao "
                                         "WHERE idStatusSolicitacao = 2"))
                 .toString());
    QCOMPARE(m_frame->edtNmDestino->text(), QStringLiteral("Tecnologia da Informação"));
    QCOMPARE(m_frame->edtDsAssunto->text(), QStringLiteral("Equipamentos e periféricos"));
    QCOMPARE(m_frame->redDsSolicitacao->toPlainText(),
             QStringLiteral("O monitor da recepção está com faixas verticais e pisca ao ligar."));
    QVERIFY(m_frame->redDsSolicitacao->isReadOnly());
    QVERIFY(m_frame->edtDsTitulo->isReadOnly());

    // History in date order, with the user's name and the equipment's tag.
    const QStringList h = linhas(m_frame->lvHistorico);
    QCOMPARE(h.size(), 4);
    // Row 1 ends with its text, the name of person 3 and the tag 004512 as its last three columns.
    QVERIFY2(h.at(1).endsWith(QStringLiteral("|Equipamento avaliado na recepção.|")
                              + m_amb->valor(QStringLiteral("SELECT trim(nmPessoa) FROM tbgPessoa WHERE idPessoa = 3")).toString()
                              + QStringLiteral("|004512")),
             qPrintable(h.at(1)));
    // The last row ends with an empty last column, and column 3 of that item holds 0 under
    // Qt::UserRole.
    QVERIFY(h.at(3).endsWith(u'|'));
    QCOMPARE(m_frame->lvHistorico->topLevelItem(3)->data(3, Qt::UserRole).toInt(), 0);

    // With VELTO_CAPTURA set, each page is saved as a picture there.
    if (const QString pasta = qEnvironmentVariable("VELTO_CAPTURA"); !pasta.isEmpty()) {
        for (int i = 0; i < m_frame->pgcProtocolo->count(); ++i) {
            m_frame->pgcProtocolo->setCurrentIndex(i);
            m_frame->grab().save(QStringLiteral("%1/visualizarprotocolo-%2.png").arg(pasta).arg(i + 1));
        }
        m_frame->pgcProtocolo->setCurrentIndex(0);
    }

    // Another protocol replaces every field.
    abre(2);
    QCOMPARE(m_frame->edtDsTitulo->text(), QStringLiteral("Acesso ao sistema financeiro"));
    QCOMPARE(m_frame->edtDsAssunto->text(), QStringLiteral("Acessos e senhas"));
    // Protocol 2 has one history row, so the four rows of protocol 1 were replaced, not kept.
    QCOMPARE(m_frame->lvHistorico->topLevelItemCount(), 1);
    // One that does not exist leaves everything empty.
    abre(999999);
    QCOMPARE(m_frame->edtNnProtocolo->text(), QString());
    // With no protocol found, every field is cleared, but the hour field still shows the ":"
    // between its empty hour and minute.
    QCOMPARE(m_frame->edtHhProtocolo->text(), QStringLiteral(":"));
    QCOMPARE(m_frame->redDsSolicitacao->toPlainText(), QString());
    QCOMPARE(m_frame->lvHistorico->topLevelItemCount(), 0);
}

void TstVisualizarProtocolo::incluirHistorico()
{
    abre(2);
    // Fixing the session clock makes the new history rows dated "06/05/2030 07:08".
    m_amb->sessao().relogio().fixa(QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9)));
    const int antes = m_frame->lvHistorico->topLevelItemCount();

    // Cancel: nothing.
    AoAbrirModal([](QWidget *w) {
        auto *d = qobject_cast<QInputDialog *>(w);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Incluir Historico"));
        QCOMPARE(d->labelText(), QStringLiteral("Digite o texto do histórico:"));
        QCOMPARE(d->textValue(), QString());
        d->reject();
    });
    QTest::mouseClick(m_frame->btnIncluirHistorico, Qt::LeftButton);
    // A cancelled dialog adds no row.
    QCOMPARE(m_frame->lvHistorico->topLevelItemCount(), antes);

    // OK on an empty text: an empty line signed by the user.
    AoAbrirModal([](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); });
    QTest::mouseClick(m_frame->btnIncluirHistorico, Qt::LeftButton);
    QCOMPARE(m_frame->lvHistorico->topLevelItemCount(), antes + 1);
    const QString paulo = m_amb->valor(QStringLiteral("SELECT trim(nmPessoa) FROM tbgPessoa WHERE idPessoa = 3")).toString();
    // Row columns are date, text, user and tag: an empty text signed by paulo gives "06/05/2030
    // 07:08||<name>|". The row in the database has an empty dsHistorico and idUsuario 3.
    QCOMPARE(linhas(m_frame->lvHistorico).last(), QStringLiteral("06/05/2030 07:08||") + paulo + u'|');
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT dsHistorico FROM proHistorico WHERE idProtocolo = 2 "
                                         "ORDER BY idHistorico DESC LIMIT 1"))
                 .toString(),
             QString());
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT idUsuario FROM proHistorico WHERE idProtocolo = 2 "
                                         "ORDER BY idHistorico DESC LIMIT 1"))
                 .toInt(),
             3);

    // The box takes 250 characters at most; the line is stored whole.
    AoAbrirModal([](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>();
        QVERIFY(edit);
        // Three hundred keystrokes are typed, but the box keeps only 250. The stored length of 250
        // shows that nothing is cut after that.
        QTest::keyClicks(edit, QString(300, u'x'));
        qobject_cast<QDialog *>(w)->accept();
    });
    QTest::mouseClick(m_frame->btnIncluirHistorico, Qt::LeftButton);
    QCOMPARE(m_frame->lvHistorico->topLevelItemCount(), antes + 2);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT length(dsHistorico) FROM proHistorico WHERE idProtocolo = 2 "
                                         "ORDER BY idHistorico DESC LIMIT 1"))
                 .toInt(),
             250);
    // No message was shown during any of the three inclusions.
    QCOMPARE(m_amb->servicos().textos(), QStringList());
}

void TstVisualizarProtocolo::protocoloSemAnexos()
{
    abre(2);
    // The attachment page is bound to protocol 2 and lists nothing. Download and delete each show
    // the same notice once, hence two texts.
    QCOMPARE(m_frame->anexos->protocolo(), 2);
    QCOMPARE(m_frame->anexos->lvAnexos->topLevelItemCount(), 0);
    QTest::mouseClick(m_frame->anexos->btnDownload, Qt::LeftButton);
    QTest::mouseClick(m_frame->anexos->btnExcluir, Qt::LeftButton);
    QCOMPARE(m_amb->servicos().textos(),
             QStringList({QStringLiteral("Não há arquivos na lista."), QStringLiteral("Não há arquivos na lista.")}));

    // The attach action through the viewer's page, against the store.
    TServidorS3 s3;
    // This part needs a reachable S3 test server, and it fails with the server's error text when
    // there is none.
    QVERIFY2(s3.ativo(), qPrintable(s3.erro()));
    s3.configura(m_amb->sessao());
    // The fixed moment gives the stored name its prefix 240315143005 (year, month, day, hour,
    // minute and second).
    m_frame->anexos->momento = [] { return QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)); };
    QTemporaryDir d;
    // The name with "ç" and a space shows up as "Orcamento_2025.xlsx": the accent is dropped and
    // the space becomes "_".
    const QString arquivo = d.filePath(QStringLiteral("Orçamento 2025.xlsx"));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 1536 bytes is 1536 / 1024 = 1.5 KB, shown with the locale's decimal separator.
    f.write(QByteArray(1536, 'x'));
    f.close();
    // The queued path answers the file-open request that btnAnexar makes.
    m_amb->servicos().listasAbrir.enqueue({arquivo});
    QTest::mouseClick(m_frame->anexos->btnAnexar, Qt::LeftButton);
    QCOMPARE(m_frame->anexos->lvAnexos->topLevelItemCount(), 1);
    QCOMPARE(m_frame->anexos->lvAnexos->topLevelItem(0)->text(0), QStringLiteral("Orcamento_2025.xlsx"));
    QCOMPARE(m_frame->anexos->lvAnexos->topLevelItem(0)->text(1), QLocale().toString(1.5) + QStringLiteral(" KB"));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmArquivo FROM proArquivoProtocolo WHERE idProtocolo = 2")).toString(),
             QStringLiteral("240315143005-Orcamento_2025.xlsx"));
}

QTEST_MAIN(TstVisualizarProtocolo)
#include "tst_visualizarprotocolo.moc"

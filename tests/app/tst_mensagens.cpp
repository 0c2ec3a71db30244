/*
 * Tests the message feature against a per-test database: which messages are due for the logged-in
 * user, the modal loop that shows them, the message dialog with its attachment list, and
 * attachment downloads over HTTP. Each test builds a TAmbienteTeste and calls prepara, which seeds
 * companies, branches, users and groups, fixes the session clock at Agora and logs in as user 1.
 * Messages are then inserted through insere, which turns a Mensagem value and its recipient codes
 * into table rows. Modal dialogs are driven by short-interval timers that act on whatever modal
 * widget is active. The label-paint event filter records passing status texts only while m_estados
 * points at a list.
 */
#include "ambiente.h"
#include "servidorweb.h"

#include "app/ganchos.h"
#include "app/mensagens.h"
#include "data/consulta.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// Maria (user 1, branch 1) belongs to groups 1 and 2; João (user 2, branch 2) to group 3.
const char *const Cadastro = R"(
INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'Empresa');
INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES (1, 'Matriz', 1), (2, 'Filial Norte', 1);
INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (1, 'Maria Clara'), (2, 'João Pedro');
INSERT INTO segUsuario (idPessoa, nmLogin, idFilial) VALUES (1, 'maria', 1), (2, 'joao', 2);
INSERT INTO SegGrupo (idGrupo, nmGrupo) VALUES (1, 'Planejamento'), (2, 'Gestores'), (3, 'Comercial');
INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (1, 1), (1, 2), (2, 3);
)";

// Every due-date case below is measured against this instant once prepara fixes it on the session
// clock, and receipts written by the dialog are expected to carry exactly this value.
const QDateTime Agora(QDate(2025, 3, 14), QTime(15, 30));

// Builds an SQL literal for the inline statements: a null string becomes NULL, anything else is
// quoted with each single quote doubled, so d'Ávila becomes 'd''Ávila'. An empty but non-null
// string still yields a quoted empty literal.
QString sqlTexto(const QString &t)
{
    if (t.isNull())
        return QStringLiteral("NULL");
    QString s = t;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// The defaults describe a message that is due for user 1: active, addressed to group 1, and
// circulating over a window around the clock's day. Field order matters because tests build it by
// aggregate initialisation, so {2, title, registration, 3} sets only id, titulo, cadastro and
// tipo.
struct Mensagem {
    int id;
    QString titulo = QStringLiteral("Aviso");
    QString cadastro = QStringLiteral("2025-03-01 08:00:00.000");
    // Selects the title colour; the tests expect 1 to give red, 2 the (250,177,27) default and 3
    // green.
    int tipo = 2;
    QString inicio = QStringLiteral("2025-03-13 00:00:00.000");
    QString fim = QStringLiteral("2025-03-20 00:00:00.000");
    bool ativa = true;
    QString corpo = QStringLiteral("Corpo da mensagem");
    QString destinatarios = QStringLiteral("G1"); // G<grupo>, U<usuário>, F<filial>, separated by commas
};

// Writes one tbgMensagem row, then one tbgDestinatarioMensagem row per recipient code. Each
// QString::arg call fills the lowest free placeholders, so the chain fills %1, then %2 to %4 in
// one multi-argument pass, then %5, then %6 and %7, then %8.
void insere(TAmbienteTeste &amb, const Mensagem &m)
{
    amb.sql(QStringLiteral("INSERT INTO tbgMensagem (idMensagem, dsTitulo, dsMensagem, dtCadastro, nnTipoMensagem,"
                           " dtInicioCirculacao, dtFimCirculacao, flAtiva) VALUES (%1, %2, %3, %4, %5, %6, %7, %8);")
                .arg(m.id)
                .arg(sqlTexto(m.titulo), sqlTexto(m.corpo), sqlTexto(m.cadastro))
                .arg(m.tipo)
                .arg(sqlTexto(m.inicio), sqlTexto(m.fim))
                .arg(m.ativa ? 1 : 0));
    // Empty pieces from stray commas are skipped. Each code is a letter plus a number, e.g. "F1"
    // goes to column idFilial with value 1.
    for (const QString &d : m.destinatarios.split(u',', Qt::SkipEmptyParts)) {
        // Any prefix other than G or U falls through to idFilial.
        const QString coluna = d.startsWith(u'G') ? QStringLiteral("idGrupo")
            : d.startsWith(u'U')                  ? QStringLiteral("idUsuario")
                                                  : QStringLiteral("idFilial");
        amb.sql(QStringLiteral("INSERT INTO tbgDestinatarioMensagem (idMensagem, %1) VALUES (%2, %3);")
                    .arg(coluna)
                    .arg(m.id)
                    .arg(d.mid(1).toInt()));
    }
}

// Reduces a due list to its ids, so comparisons catch wrong order and repeated entries, not just
// membership.
QList<int> ids(const QList<TMensagemDevida> &l)
{
    QList<int> r;
    for (const auto &m : l)
        r << m.idMensagem;
    return r;
}

// Prepares a logged-in Maria with a fixed clock.
void prepara(TAmbienteTeste &amb)
{
    amb.sql(QString::fromUtf8(Cadastro));
    // The clock is fixed before logging in, so every date check and receipt timestamp is tied to
    // Agora rather than the machine time.
    amb.sessao().relogio().fixa(Agora);
    amb.logaComo(QStringLiteral("maria"));
}

QColor corDoTitulo(const TfrmExibirMensagem &f)
{
    // The title colour is read from the WindowText role of the label's palette and compared with
    // exact RGB values.
    return f.lblDsTitulo->palette().color(QPalette::WindowText);
}

} // namespace

// Registering Mensagem lets QTest data columns carry it by value.
Q_DECLARE_METATYPE(Mensagem)

class TstMensagens : public QObject {
    Q_OBJECT
private slots:
    // Each row starts from the defaults and changes one thing. User 1 is in groups 1 and 2 and in
    // branch 1, so G1, G2, U1 and F1 reach it while G3, U2 and F2 do not.
    void devidas_data()
    {
        QTest::addColumn<Mensagem>("mensagem");
        QTest::addColumn<QString>("lidaPor"); // users with a receipt
        QTest::addColumn<bool>("devida");
        // Applies a generic lambda to a message with id 1 and returns the result, so each row
        // states only its difference.
        auto m = [](auto ajuste) {
            Mensagem x{1};
            ajuste(x);
            return x;
        };
        QTest::newRow("grupo do usuário") << m([](Mensagem &) {}) << QString() << true;
        // Three recipient rows all match user 1, yet the message must come back exactly once.
        QTest::newRow("dois grupos e o usuário: uma vez")
            << m([](Mensagem &x) { x.destinatarios = QStringLiteral("G1,G2,U1"); }) << QString() << true;
        QTest::newRow("filial da sessão") << m([](Mensagem &x) { x.destinatarios = QStringLiteral("F1"); }) << QString()
                                          << true;
        QTest::newRow("outra filial") << m([](Mensagem &x) { x.destinatarios = QStringLiteral("F2"); }) << QString()
                                      << false;
        QTest::newRow("outro usuário") << m([](Mensagem &x) { x.destinatarios = QStringLiteral("U2"); }) << QString()
                                       << false;
        QTest::newRow("grupo de outro") << m([](Mensagem &x) { x.destinatarios = QStringLiteral("G3"); }) << QString()
                                        << false;
        // The end is midnight at the start of the clock's day, yet the message is still due at
        // 15:30. The window is therefore compared by date, and a start at 23:00 on the same day
        // also counts.
        QTest::newRow("circulação termina hoje")
            << m([](Mensagem &x) { x.fim = QStringLiteral("2025-03-14 00:00:00.000"); }) << QString() << true;
        QTest::newRow("circulação começa hoje mais tarde")
            << m([](Mensagem &x) { x.inicio = QStringLiteral("2025-03-14 23:00:00.000"); }) << QString() << true;
        QTest::newRow("circulação começa amanhã")
            << m([](Mensagem &x) { x.inicio = QStringLiteral("2025-03-15 00:00:00.000"); }) << QString() << false;
        // An end one second before the clock's day begins excludes the message.
        QTest::newRow("circulação terminou ontem")
            << m([](Mensagem &x) { x.fim = QStringLiteral("2025-03-13 23:59:59.000"); }) << QString() << false;
        QTest::newRow("inativa") << m([](Mensagem &x) { x.ativa = false; }) << QString() << false;
        // A receipt by user 1 hides the message. In the next row a receipt by user 2 must not hide
        // it from user 1.
        QTest::newRow("já lida") << m([](Mensagem &) {}) << QStringLiteral("1") << false;
        QTest::newRow("lida só por outro") << m([](Mensagem &x) { x.destinatarios = QStringLiteral("G1,U2"); })
                                           << QStringLiteral("2") << true;
    }
    void devidas()
    {
        QFETCH(Mensagem, mensagem);
        QFETCH(QString, lidaPor);
        QFETCH(bool, devida);
        // With demo = false the database starts empty, so only the rows seeded here are visible.
        TAmbienteTeste amb({.demo = false});
        prepara(amb);
        insere(amb, mensagem);
        // One receipt for message 1 per listed user id, each with a fixed reading time.
        for (const QString &u : lidaPor.split(u',', Qt::SkipEmptyParts))
            amb.sql(QStringLiteral("INSERT INTO tbgMensagemLida (idMensagem, idUsuario, dtLeitura) VALUES (1, %1, "
                                   "'2025-03-13 10:00:00.000');")
                        .arg(u));
        // Runs after the login made in prepara, so the due list is the one for user 1.
        const auto l = MensagensDevidas();
        QCOMPARE(ids(l), devida ? QList<int>{1} : QList<int>{});
        // Only a due result has a first element, and its title shows that the row data comes back
        // with the id.
        if (devida)
            QCOMPARE(l.first().dsTitulo, QStringLiteral("Aviso"));
    }

    // Three due messages: oldest first, one window reused; Esc leaves a message due at the next login.
    void umaJanelaPorMensagemEscMantemDevida()
    {
        TAmbienteTeste amb({.demo = false});
        prepara(amb);
        // The registration times put message 2 first, then 1, then 3. Types 1, 3 and 2 give three
        // different title colours.
        insere(amb, {1, QStringLiteral("  Reunião geral  "), QStringLiteral("2025-03-10 09:00:00.000"), 1});
        insere(amb, {2, QStringLiteral("Boas práticas"), QStringLiteral("2025-03-01 09:00:00.000"), 3});
        Mensagem semCorpo{3, QStringLiteral("Sem corpo"), QStringLiteral("2025-03-12 09:00:00.000"), 2};
        // A null body is stored as NULL and must display as empty text.
        semCorpo.corpo = QString();
        // F1 and U1 both match user 1, yet the message is shown only once.
        semCorpo.destinatarios = QStringLiteral("F1,U1");
        insere(amb, semCorpo);

        // Snapshot of each showing: id, displayed title, body, title colour and the dialog
        // pointer, which is used to check reuse.
        struct Visto {
            int id;
            QString titulo, corpo;
            QColor cor;
            QDialog *janela;
        };
        QList<Visto> vistos;
        // Ganchos().mensagens() blocks in modal loops. This timer fires every 5 ms inside those
        // loops and is what answers each dialog.
        QTimer atuador;
        atuador.setInterval(5);
        connect(&atuador, &QTimer::timeout, this, [&] {
            // Ticks that find no visible message dialog, for example between two showings, do
            // nothing.
            auto *f = qobject_cast<TfrmExibirMensagem *>(QApplication::activeModalWidget());
            if (!f || !f->isVisible())
                return;
            vistos.append({f->idMensagem, f->lblDsTitulo->text(), f->redDsMensagem->toPlainText(), corDoTitulo(*f), f});
            // The second showing (message 1) is dismissed with Esc and so gets no receipt. The
            // other showings are marked as read.
            if (vistos.size() == 2)
                QTest::keyClick(f, Qt::Key_Escape);
            else
                QTest::mouseClick(f->btnMarcarComoLida, Qt::LeftButton);
        });
        atuador.start();
        Ganchos().mensagens();
        atuador.stop();

        // Order follows registration time, not id: message 2 is earliest, then 1, then 3.
        QCOMPARE(vistos.size(), 3);
        QCOMPARE(vistos[0].id, 2);
        QCOMPARE(vistos[1].id, 1);
        QCOMPARE(vistos[2].id, 3);
        // The spaces around the stored title are removed for display.
        QCOMPARE(vistos[1].titulo, QStringLiteral("Reunião geral"));
        QCOMPARE(vistos[0].corpo, QStringLiteral("Corpo da mensagem"));
        QCOMPARE(vistos[2].corpo, QString());
        // Expected colours by type: 3 gives green, 1 gives red, and 2 gives the (250,177,27)
        // colour the dialog also starts with.
        QCOMPARE(vistos[0].cor, QColor(0, 128, 0));
        QCOMPARE(vistos[1].cor, QColor(255, 0, 0));
        QCOMPARE(vistos[2].cor, QColor(250, 177, 27));
        // The first and third showings share one dialog object, so one window serves all messages.
        QCOMPARE(vistos[0].janela, vistos[2].janela);
        // Receipts for the two marked ones, stamped with the server clock.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgMensagemLida WHERE idUsuario = 1")).toInt(), 2);
        // The read time comes from the session clock, so it equals Agora exactly.
        QCOMPARE(amb.valor(QStringLiteral("SELECT dtLeitura FROM tbgMensagemLida WHERE idMensagem = 3")).toDateTime(),
                 Agora);
        // The next login shows only the one closed with Esc.
        QCOMPARE(ids(MensagensDevidas()), QList<int>{1});
    }

    void semMensagensNenhumaJanela()
    {
        TAmbienteTeste amb({.demo = false});
        prepara(amb);
        // Addressed only to user 2, so nothing is due for the logged-in user 1.
        insere(amb, {1, QStringLiteral("Para outro"), QStringLiteral("2025-03-01 09:00:00.000"), 1,
                     QStringLiteral("2025-03-13 00:00:00.000"), QStringLiteral("2025-03-20 00:00:00.000"), true,
                     QStringLiteral("x"), QStringLiteral("U2")});
        bool abriu = false;
        QTimer vigia;
        vigia.setInterval(1);
        // Any modal widget that appears is recorded and closed, so a wrong opening fails the test
        // instead of blocking it.
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                abriu = true;
                w->close();
            }
        });
        vigia.start();
        Ganchos().mensagens();
        QVERIFY(!abriu);
    }

    void janela()
    {
        TAmbienteTeste amb({.demo = false});
        prepara(amb);
        TfrmExibirMensagem f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Mensagem para você"));
        QCOMPARE(f.size(), QSize(614, 502));
        QCOMPARE(f.redDsMensagem->size(), QSize(593, 289));
        QVERIFY(f.redDsMensagem->isReadOnly());
        QVERIFY(f.lblStatus->text().isEmpty());
        QCOMPARE(f.btnMarcarComoLida->text(), QStringLiteral("Marcar como lida"));
        // A fresh dialog already has the type-2 colour before any message sets one.
        QCOMPARE(corDoTitulo(f), QColor(250, 177, 27));
        QVERIFY(f.lblDsTitulo->font().bold());
        // A type without a colour keeps the one shown before.
        f.defineCorTitulo(TfrmExibirMensagem::CorDoTipo(1));
        f.defineCorTitulo(TfrmExibirMensagem::CorDoTipo(9));
        QCOMPARE(corDoTitulo(f), QColor(255, 0, 0));
    }

    void listaDeAnexos()
    {
        TAmbienteTeste amb({.demo = false});
        prepara(amb);
        // Two messages, so the list can be shown to include only attachments of the chosen
        // idMensagem.
        insere(amb, {7});
        insere(amb, {8});
        // Message 7 gets a two-character name, a normal name after a 16-character prefix, and a
        // name of exactly 16 characters. Message 8 gets one attachment of its own.
        amb.sql(QStringLiteral("INSERT INTO tbgArquivoMensagem (idArquivoMensagem, idMensagem, nmArquivo) VALUES"
                               " (10, 7, 'zz'), (11, 7, '0123456789ABCDEFRelatorio final.pdf'),"
                               " (12, 7, 'ABCDEFGHIJKLMNOP'), (13, 8, '0123456789ABCDEFoutra.pdf');"));
        TfrmExibirMensagem f;
        // idMensagem is set before show, and the list is checked right after showing.
        f.idMensagem = 7;
        f.show();
        // The display text is the stored name without its first 16 characters, so 'zz' and the
        // exactly-16 name both show empty. The expected order follows the stored names ascending
        // ('0…', 'A…', 'zz'), not the ids, and each item keeps its idArquivoMensagem under
        // Qt::UserRole.
        QCOMPARE(f.lsvArquivos->count(), 3);
        QCOMPARE(f.lsvArquivos->item(0)->text(), QStringLiteral("Relatorio final.pdf"));
        QCOMPARE(f.lsvArquivos->item(0)->data(Qt::UserRole).toInt(), 11);
        QCOMPARE(f.lsvArquivos->item(1)->text(), QString()); // exactly 16 characters
        QCOMPARE(f.lsvArquivos->item(2)->text(), QString());
        QCOMPARE(f.lsvArquivos->item(2)->data(Qt::UserRole).toInt(), 10);
        QVERIFY(!(f.lsvArquivos->item(0)->flags() & Qt::ItemIsEditable));
        // Rebuilt on every opening.
        f.close();
        // Showing again for message 8 must replace the three items with its single one, not append
        // to them.
        f.idMensagem = 8;
        f.show();
        QCOMPARE(f.lsvArquivos->count(), 1);
    }

    void baixaAnexoComEspacos()
    {
        TAmbienteTeste amb({.demo = false});
        prepara(amb);
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        // Points the session at the local HTTP server. ativo() is false when the server could not
        // start, and erro() then supplies the failure text.
        web.configura(amb.sessao());
        const QString nome = QStringLiteral("0123456789ABCDEFRelatorio final de 2024.pdf");
        // 200 KiB of content, compared byte for byte with the saved file.
        QByteArray conteudo(200 * 1024, 'x');
        // Published under the server path the dialog requests for message attachments.
        web.poeArquivo(QStringLiteral("ArquivosAnexados/MensagensUsuario/") + nome, conteudo);
        insere(amb, {7});
        amb.sql(QStringLiteral("INSERT INTO tbgArquivoMensagem (idMensagem, nmArquivo) VALUES (7, '%1');").arg(nome));
        const QString pasta = amb.pasta() + QStringLiteral("/baixados");
        QDir().mkpath(pasta);
        // The queued folder is the answer the test services give when the dialog asks where to
        // save.
        amb.servicos().pastas.enqueue(pasta);

        TfrmExibirMensagem f;
        f.idMensagem = 7;
        f.show();
        QStringList estados;
        // The filter records each distinct status text as it is painted, because progress texts
        // are overwritten before the download returns.
        f.lblStatus->installEventFilter(this);
        m_estados = &estados;
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QRect r = f.lsvArquivos->visualItemRect(f.lsvArquivos->item(0));
        QVERIFY(!r.isEmpty());
        // A single click selects the item first, then the double click starts the download on it.
        QTest::mouseClick(f.lsvArquivos->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(f.lsvArquivos->viewport(), Qt::LeftButton, {}, r.center());
        // Cleared while estados is still in scope, so the filter never writes to a destroyed list.
        m_estados = nullptr;

        QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("Download Concluído!"));
        QCOMPARE(amb.servicos().mensagens.last().icone, IServicos::Icone::Informacao);
        // The file is saved under the stored name unchanged, prefix included, in the chosen
        // folder.
        QFile salvo(pasta + u'/' + nome);
        QVERIFY(salvo.open(QIODevice::ReadOnly));
        QCOMPARE(salvo.readAll(), conteudo);
        // QTRY_COMPARE waits until the server has logged the request. Spaces in the name go out as
        // %20.
        QTRY_COMPARE(web.requisicoes().size(), 1);
        QCOMPARE(web.requisicoes().first().alvo,
                 QStringLiteral("/ArquivosAnexados/MensagensUsuario/0123456789ABCDEFRelatorio%20final%20de%202024.pdf"));
        QCOMPARE(f.lblStatus->text(), QStringLiteral("Download Concluído!"));
        QVERIFY(estados.contains(QStringLiteral("Anexando... ")));
        // Progress uses two decimals with a decimal comma, ending at 100,00%.
        QVERIFY(estados.contains(QStringLiteral("Anexando... 100,00%")));
        // A finished download leaves the dialog open.
        QVERIFY(f.isVisible());
    }

    void erroNoDownloadMantemAJanela()
    {
        TAmbienteTeste amb({.demo = false});
        prepara(amb);
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        web.configura(amb.sessao());
        insere(amb, {7});
        amb.sql(QStringLiteral("INSERT INTO tbgArquivoMensagem (idMensagem, nmArquivo) VALUES (7, '0123456789ABCDEFsumiu.pdf');"));
        const QString pasta = amb.pasta() + QStringLiteral("/baixados");
        QDir().mkpath(pasta);
        // An empty answer makes the first folder choice a cancel; the second answer gives the real
        // folder.
        amb.servicos().pastas << QString() << pasta; // first cancelled

        TfrmExibirMensagem f;
        f.idMensagem = 7;
        f.show();
        // Nothing selected: nothing happens.
        f.lsvArquivos->clearSelection();
        f.lsvArquivos->setCurrentItem(nullptr);
        f.lsvArquivosDblClick();
        QCOMPARE(amb.servicos().pastas.size(), 2);
        f.lsvArquivos->setCurrentRow(0);
        f.lsvArquivosDblClick(); // folder dialog cancelled
        // A cancelled choice shows no message at all.
        QVERIFY(amb.servicos().mensagens.isEmpty());
        // Nothing was published for this name, so the server answers 404.
        f.lsvArquivosDblClick();

        const auto &m = amb.servicos().mensagens.last();
        QCOMPARE(m.icone, IServicos::Icone::Erro);
        // The error text starts with the error kind, carries the HTTP status and ends with a full
        // stop.
        QVERIFY2(m.texto.startsWith(QStringLiteral("Erro: ErroHttp | Mensagem: ")), qPrintable(m.texto));
        QVERIFY(m.texto.contains(QStringLiteral("404")));
        QVERIFY(m.texto.endsWith(u'.'));
        // A failed download leaves no file behind.
        QVERIFY(!QFile::exists(pasta + QStringLiteral("/0123456789ABCDEFsumiu.pdf")));
        QVERIFY(f.isVisible());
        // The message can still be marked as read.
        QTest::mouseClick(f.btnMarcarComoLida, Qt::LeftButton);
        // Marking as read accepts the dialog and writes one receipt for user 1 despite the earlier
        // error.
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgMensagemLida WHERE idMensagem = 7 AND idUsuario = 1"))
                     .toInt(),
                 1);
    }

    void nomeLocal_data()
    {
        QTest::addColumn<QString>("armazenado");
        QTest::addColumn<QString>("local");
        QTest::newRow("comum") << QStringLiteral("0123456789ABCDEFplano.pdf") << QStringLiteral("0123456789ABCDEFplano.pdf");
        QTest::newRow("espaços nas pontas") << QStringLiteral(" 0123456789ABCDEFa b.pdf ") << QStringLiteral("0123456789ABCDEFa b.pdf");
        QTest::newRow("sobe com barras") << QStringLiteral("0123456789ABCDEF../../fora.txt") << QStringLiteral("fora.txt");
        QTest::newRow("sobe com contrabarras") << QStringLiteral("0123456789ABCDEF..\\..\\fora.txt") << QStringLiteral("fora.txt");
        QTest::newRow("caminho absoluto") << QStringLiteral("/etc/cron.d/fora") << QStringLiteral("fora");
        QTest::newRow("unidade") << QStringLiteral("C:fora.txt") << QStringLiteral("fora.txt");
        QTest::newRow("só ponto-ponto") << QStringLiteral("..") << QString();
        QTest::newRow("termina em barra") << QStringLiteral("0123456789ABCDEF/") << QString();
    }
    void nomeLocal()
    {
        QFETCH(QString, armazenado);
        QFETCH(QString, local);
        QCOMPARE(TfrmExibirMensagem::NomeLocal(armazenado), local);
    }

    // A stored name that climbs folders never writes outside the chosen folder.
    void nomeQueSobePastasFicaNaPasta_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("servido"); // where the stand-in keeps it (empty: it refuses the path)
        // Names that climb with .. are refused by the server, so the download fails. A folder
        // called ..x is an ordinary name and is served from a subfolder, with its backslashes sent
        // as slashes in the request path.
        QTest::newRow("../") << QStringLiteral("0123456789ABCDEF../../fora.txt") << QString();
        QTest::newRow("..\\") << QStringLiteral("0123456789ABCDEF..\\..\\fora.txt") << QString();
        QTest::newRow("subpasta") << QStringLiteral("0123456789ABCDEF\\..x\\fora.txt")
                                  << QStringLiteral("0123456789ABCDEF/..x/fora.txt");
    }
    void nomeQueSobePastasFicaNaPasta()
    {
        QFETCH(QString, nome);
        QFETCH(QString, servido);
        TAmbienteTeste amb({.demo = false});
        prepara(amb);
        TServidorWeb web;
        QVERIFY2(web.ativo(), qPrintable(web.erro()));
        web.configura(amb.sessao());
        if (!servido.isEmpty())
            web.poeArquivo(QStringLiteral("ArquivosAnexados/MensagensUsuario/") + servido, "conteudo");
        insere(amb, {7});
        amb.sql(QStringLiteral("INSERT INTO tbgArquivoMensagem (idMensagem, nmArquivo) VALUES (7, '%1');").arg(nome));
        // The chosen folder sits two levels below the test folder, so two .. steps would still
        // land inside the area searched below.
        const QString pasta = amb.pasta() + QStringLiteral("/a/b/escolhida");
        QDir().mkpath(pasta);
        amb.servicos().pastas.enqueue(pasta);

        TfrmExibirMensagem f;
        f.idMensagem = 7;
        f.show();
        f.lsvArquivos->setCurrentRow(0);
        f.lsvArquivosDblClick();

        // Every file matching *fora* anywhere under the test folder must sit directly in the
        // chosen folder.
        QDirIterator it(amb.pasta(), {QStringLiteral("*fora*")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString achado = it.next();
            QCOMPARE(QFileInfo(achado).absolutePath(), pasta);
        }
        // A refused path must end in an error message. The served one must be saved as plain
        // fora.txt.
        if (servido.isEmpty()) {
            QVERIFY(amb.servicos().ultimaMensagem().startsWith(QStringLiteral("Erro: ")));
        } else {
            QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("Download Concluído!"));
            QVERIFY(QFile::exists(pasta + QStringLiteral("/fora.txt")));
        }
    }

    // The demo messages: the administrator sees both, an ordinary user the welcome only.
    void dadosDeDemonstracao()
    {
        // The default environment loads the demo data, unlike every other test here.
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        const auto admin = MensagensDevidas();
        QCOMPARE(admin.size(), 2);
        amb.logaComo(QStringLiteral("maria"));
        const auto maria = MensagensDevidas();
        QCOMPARE(maria.size(), 1);
        QCOMPARE(maria.first().dsTitulo, QStringLiteral("Bem-vindo ao Velto"));
        // Every attachment is served by the stand-in from the demo folder.
        TConsulta q(QStringLiteral("SELECT nmArquivo FROM tbgArquivoMensagem"));
        q.abre();
        int anexos = 0;
        while (q.proximo()) {
            ++anexos;
            QVERIFY(QFile::exists(PastaFonte() + QStringLiteral("/tools/webstandin/demo/ArquivosAnexados/MensagensUsuario/")
                                  + q.valor(0).toString()));
        }
        // Exactly two attachment rows exist, and each has a file in the source tree's demo folder.
        QCOMPARE(anexos, 2);
    }

protected:
    // Records the text of any label painted while m_estados is set, skipping a text equal to the
    // last one recorded so repeated repaints add nothing. Events always go on to the base filter.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (m_estados && e->type() == QEvent::Paint)
            if (auto *l = qobject_cast<QLabel *>(o))
                if (m_estados->isEmpty() || m_estados->last() != l->text())
                    m_estados->append(l->text());
        return QObject::eventFilter(o, e);
    }

private:
    // Non-null only while a test collects status texts; it then points at that test's local list.
    QStringList *m_estados = nullptr;
};

QTEST_MAIN(TstMensagens)
#include "tst_mensagens.moc"

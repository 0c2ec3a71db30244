// Protocol attachments: the stored-name, key and size rules, and the
// attachment list of the protocol register and viewer driven through its
// buttons against s3rver behind the signature-checking front, on the real
// schema: attaching (two files of one name in the same second keep both
// objects; a refused row takes its object away again; a refused upload
// stops the loop), downloading (only the name's file part, a failure that
// says so and leaves nothing), deleting (the row goes only after the
// object), and the messages of an empty list or of nothing ticked. Against a
// server that accepts and never answers: each action gives up after one
// request's time-out with a message naming the server, and "Cancelar" (or
// Esc) stops it at once without a word.
#include "ambiente.h"
#include "servidormudo.h"
#include "servidors3.h"

#include "data/geral.h"

#include "sprints/anexosprotocolo.h"
#include "sprints/armazenamentos3.h"
#include "sprints/listaanexos.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Turns each top-level row into "caption|size" (columns 0 and 1), so a whole list can be compared
// with one QStringList in its displayed order.
QStringList linhas(const QTreeWidget *lv)
{
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r << lv->topLevelItem(i)->text(0) + u'|' + lv->topLevelItem(i)->text(1);
    return r;
}

// Lists only files, hidden ones included, sorted by name. Sub-folders are left out, so a folder
// that holds nothing but an empty destination folder still compares equal to an empty list.
QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns an empty array when the file cannot be opened, so a missing download compares unequal to
// any expected content instead of failing here.
QByteArray le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixed instant that init hands to the list as its clock. Its yyMMddhhmmss stamp,
// 240315143005, is the prefix every stored name in the attach tests is expected to carry.
const QDateTime Momento(QDate(2024, 3, 15), QTime(14, 30, 5));
} // namespace

// Each private slot runs as one QtTest case, with init before it and cleanup after it. Every case
// gets a fresh demo environment logged in as admin, its own bucket on the shared TServidorS3, and
// a new, shown attachment list whose clock is pinned to Momento.
class TstAnexosProtocolo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void nomes_data();
    void nomes();
    void nomeLivre();
    void nomeLocal_data();
    void nomeLocal();
    void tamanho_data();
    void tamanho();
    void tamanhoDoArquivo();

    void anexaMesmoNomeNoMesmoSegundoGuardaOsDois();
    void anexaNomeComPastasSoComONome();
    void registroRecusadoRetiraOObjeto();
    void envioRecusadoParaOLacoEAvisa();
    void hostPodeTrocarOAnexar();
    void baixaMarcadosSoComONomeDoArquivo();
    void downloadFalhoAvisaENaoDeixaNada();
    void excluiSoDepoisDoArmazenamento();
    void listaVaziaENadaMarcado();
    void marcarTodos();
    void fecharDuranteOTransferenciaInterrompe();
    void servidorMudoEncerraAAcaoComAviso_data();
    void servidorMudoEncerraAAcaoComAviso();
    void cancelarParaNaHora_data();
    void cancelarParaNaHora();

private:
    // Points the installation's store at `mudo`; `tempoSemResposta` > 0 shortens that time-out.
    void apontaPara(const TServidorMudo &mudo, int tempoSemResposta = 0);
    // Two attachments of protocol 1 (rows only), listed and ticked.
    void doisAnexosMarcados();
    // Clicks the button of `acao` ("Anexar", "Download", "Excluir") with its dialogs answered.
    void executa(const QString &acao, const QString &pasta);
    // Writes a file under the environment's folder at "locais/<relativo>" and returns its path,
    // for use as a file picked in the open dialog.
    QString local(const QString &relativo, const QByteArray &conteudo);
    // Adds an attachment row through AnexosProtocolo::Registra only, with no stored object, and
    // returns what Registra returns.
    int anexo(int idProtocolo, const QString &nmArquivo, const QString &dsTamanho = QStringLiteral("1 bytes"));
    // Puts an object straight into the case's bucket under AnexosProtocolo::Chave of the name,
    // bypassing both the list and the database.
    void poeObjeto(const QString &nmArquivo, const QByteArray &conteudo);
    // Asks the store whether the key that AnexosProtocolo::Chave gives for the name exists.
    bool objetoExiste(const QString &nmArquivo);
    // Downloads the object for the name; returns an empty array if the store raises ErroS3.
    QByteArray objeto(const QString &nmArquivo);

    std::unique_ptr<TServidorS3> m_s3;
    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TListaAnexosProtocolo> m_lista;
    // Bucket name of the running case, "anexos-<m_caso>". It is rebuilt in init, so no case sees
    // objects left by another.
    QString m_bucket;
    // Counts the cases run so far; starting from 0, the first case gets bucket "anexos-1".
    int m_caso = 0;
};

void TstAnexosProtocolo::initTestCase()
{
    // The Brazilian locale gives the decimal comma the size texts expect, such as "1,5 KB" and
    // "1,18 MB".
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // One store server serves the whole run. Cases are kept apart by bucket, not by restarting it.
    m_s3 = std::make_unique<TServidorS3>();
    // Stops the whole run at once, with the server's own error text, if it did not start.
    QVERIFY2(m_s3->ativo(), qPrintable(m_s3->erro()));
}

void TstAnexosProtocolo::cleanupTestCase()
{
    m_s3.reset();
}

void TstAnexosProtocolo::init()
{
    // demo = true loads the demo rows, which hold protocols 1 and 2 and the admin user logged in
    // on the next line.
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = true});
    m_amb->logaComo(QStringLiteral("admin"));
    // Each case its own bucket, created by its first upload.
    m_bucket = QStringLiteral("anexos-%1").arg(++m_caso);
    // Points the session's store configuration at this case's bucket. Cases that need a refusing
    // store call configura again with a different secret.
    m_s3->configura(m_amb->sessao(), m_bucket);
    m_lista = std::make_unique<TListaAnexosProtocolo>();
    // With the clock pinned, stored names are predictable: the first file of a second gets prefix
    // 240315143005.
    m_lista->momento = [] { return Momento; };
    m_lista->resize(700, 300);
    // The list is shown so that mouse clicks, key presses and window activation reach its widgets.
    m_lista->show();
}

void TstAnexosProtocolo::cleanup()
{
    // The list is destroyed first, while the environment it was used with still exists.
    m_lista.reset();
    m_amb.reset();
}

QString TstAnexosProtocolo::local(const QString &relativo, const QByteArray &conteudo)
{
    // Everything lives under the environment's own folder, so it goes away with the environment.
    const QString caminho = m_amb->pasta() + QStringLiteral("/locais/") + relativo;
    // Creates the parent folders, so relative paths such as "pasta1/Relatório.pdf" work. A failed
    // open below still returns the path, and the file is then simply absent.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(conteudo);
    return caminho;
}

int TstAnexosProtocolo::anexo(int idProtocolo, const QString &nmArquivo, const QString &dsTamanho)
{
    return AnexosProtocolo::Registra(idProtocolo, nmArquivo, dsTamanho);
}

void TstAnexosProtocolo::poeObjeto(const QString &nmArquivo, const QByteArray &conteudo)
{
    // A client built from the same bucket configuration the list uses, so the objects put here are
    // the ones the list will download or delete.
    TClienteS3 s3(m_s3->config(m_bucket));
    // Every call reuses the same scratch file "objeto.tmp", overwriting the content of the
    // previous call.
    const QString origem = local(QStringLiteral("objeto.tmp"), conteudo);
    s3.enviaArquivo(m_bucket, origem, AnexosProtocolo::Chave(nmArquivo));
}

bool TstAnexosProtocolo::objetoExiste(const QString &nmArquivo)
{
    TClienteS3 s3(m_s3->config(m_bucket));
    return s3.existeObjeto(m_bucket, AnexosProtocolo::Chave(nmArquivo));
}

QByteArray TstAnexosProtocolo::objeto(const QString &nmArquivo)
{
    TClienteS3 s3(m_s3->config(m_bucket));
    // The temporary folder lives until the method returns, which is after le has read the
    // downloaded file.
    QTemporaryDir d;
    const QString destino = d.filePath(QStringLiteral("o"));
    try {
        s3.baixaObjeto(m_bucket, AnexosProtocolo::Chave(nmArquivo), destino);
    } catch (const ErroS3 &) {
        // A missing object gives an empty array, so a test can compare content without catching
        // the exception itself.
        return {};
    }
    return le(destino);
}

// ------------------------------------------------------------------ rules

void TstAnexosProtocolo::nomes_data()
{
    // One row per case: the instant, the picked path, the expected stored name and the expected
    // displayed name.
    QTest::addColumn<QDateTime>("momento");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<QString>("exibido");
    QTest::newRow("15/03/2024 14:30:05, acentos e branco")
        << Momento << u"/home/ana/Documentos/Relatório Ú.pdf"_qs << "240315143005-Relatorio_u.pdf" << "Relatorio_u.pdf";
    QTest::newRow("sinais especiais")
        << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)) << "/tmp/a&b (1)#x.txt" << "240102030405-a_b__1__x.txt"
        << "a_b__1__x.txt";
    QTest::newRow("sem pasta, virada do século")
        << QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)) << "planilha.xlsx" << "991231235959-planilha.xlsx"
        << "planilha.xlsx";
    QTest::newRow("cedilha e til")
        << QDateTime(QDate(2025, 10, 1), QTime(0, 0, 0)) << u"/x/Ação São João.doc"_qs
        << "251001000000-Acao_Sao_Joao.doc" << "Acao_Sao_Joao.doc";
    // The key has no folder of its own (TAnexosWeb::NomeDoAnexo, tested with the web attachments).
    QTest::newRow("barras invertidas no nome") << Momento << "/tmp/..\\..\\..\\Default.aspx"
                                               << "240315143005-Default.aspx" << "Default.aspx";
    // The control characters newline and tab are replaced like blanks: "ata\nde\tmaio" gives
    // "ata_de_maio".
    QTest::newRow("quebra de linha e tabulação") << Momento << "/tmp/ata\nde\tmaio.txt"
                                                 << "240315143005-ata_de_maio.txt" << "ata_de_maio.txt";
}

void TstAnexosProtocolo::nomes()
{
    QFETCH(QDateTime, momento);
    QFETCH(QString, arquivo);
    QFETCH(QString, armazenado);
    QFETCH(QString, exibido);
    QCOMPARE(AnexosProtocolo::NomeArmazenado(momento, arquivo), armazenado);
    // The object key is the stored name under the "protocolo/" prefix, with nothing else in
    // between.
    QCOMPARE(AnexosProtocolo::Chave(armazenado), QStringLiteral("protocolo/") + armazenado);
    // The displayed name is the stored name without its 12-digit stamp and dash.
    QCOMPARE(AnexosProtocolo::NomeExibido(armazenado), exibido);
}

void TstAnexosProtocolo::nomeLivre()
{
    QSet<QString> usados;
    // Stands in for the name lookup, so the rule for free names is tested without a database.
    auto emUso = [&](const QString &n) { return usados.contains(n); };
    // With nothing in use, the instant's own second is taken.
    QCOMPARE(AnexosProtocolo::NomeLivre(Momento, QStringLiteral("/a/x.pdf"), emUso),
             QStringLiteral("240315143005-x.pdf"));
    usados << QStringLiteral("240315143005-x.pdf") << QStringLiteral("240315143006-x.pdf");
    // The same name in the same second takes the next free second: the format stays.
    QCOMPARE(AnexosProtocolo::NomeLivre(Momento, QStringLiteral("/b/x.pdf"), emUso),
             QStringLiteral("240315143007-x.pdf"));
    // Only the same file name competes: y.pdf keeps second 05 while x.pdf moved on to 07.
    QCOMPARE(AnexosProtocolo::NomeLivre(Momento, QStringLiteral("/b/y.pdf"), emUso),
             QStringLiteral("240315143005-y.pdf"));
    // Across midnight and the year.
    usados << QStringLiteral("991231235959-z.pdf");
    // Adding one second to 2099-12-31 23:59:59 rolls into 2100-01-01 00:00:00. With a two-digit
    // year this is written "000101000000".
    QCOMPARE(AnexosProtocolo::NomeLivre(QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)), QStringLiteral("z.pdf"), emUso),
             QStringLiteral("000101000000-z.pdf"));
}

void TstAnexosProtocolo::nomeLocal_data()
{
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<QString>("nome");
    // Only the part after the last '/' or '\' is kept as the local file name.
    QTest::newRow("comum") << "240315143005-a.pdf" << "240315143005-a.pdf";
    QTest::newRow("subida de pastas") << "../../etc/240315143005-a.pdf" << "240315143005-a.pdf";
    QTest::newRow("barra invertida") << "..\\..\\a.pdf" << "a.pdf";
    QTest::newRow("caminho absoluto") << "/etc/passwd" << "passwd";
    // A name made only of ".." yields an empty name, as does an empty stored name.
    QTest::newRow("só pontos") << ".." << "";
    QTest::newRow("vazio") << "" << "";
}

void TstAnexosProtocolo::nomeLocal()
{
    QFETCH(QString, armazenado);
    QFETCH(QString, nome);
    QCOMPARE(AnexosProtocolo::NomeLocal(armazenado), nome);
}

void TstAnexosProtocolo::tamanho_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("texto");
    // The sizes run in steps of 1024. A value equal to a step stays in the smaller unit (1024
    // bytes, 1073741824 = 1024 MB), and only a value above it moves up.
    QTest::newRow("vazio") << qint64(0) << "0 bytes";
    QTest::newRow("1 byte") << qint64(1) << "1 bytes";
    QTest::newRow("1023") << qint64(1023) << "1023 bytes";
    QTest::newRow("1024 ainda em bytes") << qint64(1024) << "1024 bytes";
    // 1536 / 1024 = 1.5, written with the locale's comma.
    QTest::newRow("1536") << qint64(1536) << "1,5 KB";
    // 1234567 / 1048576 ≈ 1.177, rounded to two places: "1,18 MB". Whole numbers carry no decimals
    // ("3 MB").
    QTest::newRow("duas casas") << qint64(1234567) << "1,18 MB";
    QTest::newRow("3 MiB") << qint64(3 * 1048576) << "3 MB";
    QTest::newRow("1 GiB ainda em MB") << qint64(1073741824) << "1024 MB";
    QTest::newRow("pouco além de 1 GiB") << qint64(1073741825) << "1 GB";
    QTest::newRow("1,5 GiB") << qint64(1610612736) << "1,5 GB";
    // 5368709120 does not fit in 32 bits, so the qint64 parameter is needed to reach "5 GB".
    QTest::newRow("5 GiB, além de 32 bits") << qint64(5368709120LL) << "5 GB";
    // -1, what TamanhoDoArquivo gives for a missing file, is printed as plain bytes.
    QTest::newRow("arquivo não encontrado") << qint64(-1) << "-1 bytes";
}

void TstAnexosProtocolo::tamanho()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, texto);
    QCOMPARE(AnexosProtocolo::FormatarTamanhoDeArquivo(bytes), texto);
}

void TstAnexosProtocolo::tamanhoDoArquivo()
{
    // An empty file is 0, not the -1 of a missing one.
    QCOMPARE(AnexosProtocolo::TamanhoDoArquivo(local(QStringLiteral("vazio.txt"), {})), qint64(0));
    QCOMPARE(AnexosProtocolo::TamanhoDoArquivo(local(QStringLiteral("tres.txt"), "abc")), qint64(3));
    QCOMPARE(AnexosProtocolo::TamanhoDoArquivo(m_amb->pasta() + QStringLiteral("/nao-existe")), qint64(-1));
    // A folder also counts as not found.
    QCOMPARE(AnexosProtocolo::TamanhoDoArquivo(m_amb->pasta()), qint64(-1));
}

// ------------------------------------------------------------------ the list

void TstAnexosProtocolo::anexaMesmoNomeNoMesmoSegundoGuardaOsDois()
{
    // defineProtocolo selects which protocol's rows are listed and which protocol new attachments
    // belong to.
    m_lista->defineProtocolo(1);
    const QString a = local(QStringLiteral("pasta1/Relatório.pdf"), "primeiro");
    const QString b = local(QStringLiteral("pasta2/Relatório.pdf"), "segundo, maior");
    const QString vazio = local(QStringLiteral("vazio.txt"), {});
    // The three paths are what the open dialog returns on its next call. Both Relatório.pdf files
    // come from different folders but have one name.
    m_amb->servicos().listasAbrir.enqueue({a, b, vazio});

    QTest::mouseClick(m_lista->btnAnexar, Qt::LeftButton);

    // No message at all: every file was attached.
    QCOMPARE(m_amb->servicos().textos(), QStringList());
    // The rows come out in the order of their stored names, so the second Relatorio.pdf, stamped
    // 06, is listed last. The sizes are the byte counts of "primeiro" (8) and "segundo, maior"
    // (14).
    QCOMPARE(linhas(m_lista->lvAnexos),
             QStringList({QStringLiteral("Relatorio.pdf|8 bytes"), QStringLiteral("vazio.txt|0 bytes"),
                          QStringLiteral("Relatorio.pdf|14 bytes")}));
    // The second file of the same name in the same second takes the next second, 240315143006, so
    // neither row nor object overwrites the other.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT group_concat(nmArquivo, ';') FROM (SELECT nmArquivo FROM "
                                         "proArquivoProtocolo WHERE idProtocolo = 1 ORDER BY nmArquivo)"))
                 .toString(),
             QStringLiteral("240315143005-Relatorio.pdf;240315143005-vazio.txt;240315143006-Relatorio.pdf"));
    QCOMPARE(objeto(QStringLiteral("240315143005-Relatorio.pdf")), QByteArray("primeiro"));
    QCOMPARE(objeto(QStringLiteral("240315143006-Relatorio.pdf")), QByteArray("segundo, maior"));
    QVERIFY(objetoExiste(QStringLiteral("240315143005-vazio.txt")));
    const TAnexo t = TListaAnexosProtocolo::anexoDe(m_lista->lvAnexos->topLevelItem(0));
    QCOMPARE(t.idProtocolo, 1);
    QCOMPARE(t.nmArquivo, QStringLiteral("240315143005-Relatorio.pdf"));
    // The URL column is "Arquivos/" followed by the stored name.
    QCOMPARE(t.dsUrl, QStringLiteral("Arquivos/240315143005-Relatorio.pdf"));
    // After the loop the button is enabled again and shows its normal caption.
    QVERIFY(m_lista->btnAnexar->isEnabled());
    QCOMPARE(m_lista->btnAnexar->text(), QStringLiteral("Anexar"));

    // Another protocol attaching the same name later in the same second: the
    // rows of every protocol count.
    m_lista->defineProtocolo(2);
    // Seconds 05 and 06 of Relatorio.pdf are already taken by protocol 1's rows, so protocol 2's
    // file is expected at 07.
    m_amb->servicos().listasAbrir.enqueue({local(QStringLiteral("pasta3/Relatório.pdf"), "terceiro")});
    QTest::mouseClick(m_lista->btnAnexar, Qt::LeftButton);
    // Only protocol 2's row is listed after the switch.
    QCOMPARE(linhas(m_lista->lvAnexos), QStringList({QStringLiteral("Relatorio.pdf|8 bytes")}));
    QCOMPARE(objeto(QStringLiteral("240315143007-Relatorio.pdf")), QByteArray("terceiro"));
    // The earlier object of protocol 1 was not overwritten.
    QCOMPARE(objeto(QStringLiteral("240315143005-Relatorio.pdf")), QByteArray("primeiro"));
}

void TstAnexosProtocolo::anexaNomeComPastasSoComONome()
{
    m_lista->defineProtocolo(1);
    // The picked file's name itself contains backslashes.
    m_amb->servicos().listasAbrir.enqueue({local(QStringLiteral("..\\..\\..\\Default.aspx"), "<%%>")});
    QTest::mouseClick(m_lista->btnAnexar, Qt::LeftButton);

    QCOMPARE(m_amb->servicos().textos(), QStringList());
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmArquivo FROM proArquivoProtocolo WHERE idProtocolo = 1")).toString(),
             QStringLiteral("240315143005-Default.aspx"));
    QCOMPARE(objeto(QStringLiteral("240315143005-Default.aspx")), QByteArray("<%%>"));
    // No object is expected under a key that still carries the backslash path.
    QVERIFY(!objetoExiste(QStringLiteral("240315143005-..\\..\\..\\Default.aspx")));
}

void TstAnexosProtocolo::registroRecusadoRetiraOObjeto()
{
    // A temporary trigger aborts the insert of any row whose name contains "recusado". This makes
    // the database refuse one row while the store accepts its object.
    m_amb->sql(QStringLiteral("CREATE TEMP TRIGGER trRecusaAnexo BEFORE INSERT ON proArquivoProtocolo "
                              "WHEN NEW.nmArquivo LIKE '%recusado%' BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    m_lista->defineProtocolo(1);
    m_amb->servicos().listasAbrir.enqueue({local(QStringLiteral("bom.txt"), "bom"),
                                           local(QStringLiteral("recusado.txt"), "recusado"),
                                           local(QStringLiteral("depois.txt"), "depois")});
    QTest::mouseClick(m_lista->btnAnexar, Qt::LeftButton);

    // One message for the whole batch.
    QCOMPARE(m_amb->servicos().textos(),
             QStringList({QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!")}));
    // The file before stays, the refused one leaves neither row nor object, the one after is not sent.
    QCOMPARE(linhas(m_lista->lvAnexos), QStringList({QStringLiteral("bom.txt|3 bytes")}));
    QVERIFY(objetoExiste(QStringLiteral("240315143005-bom.txt")));
    QVERIFY(!objetoExiste(QStringLiteral("240315143005-recusado.txt")));
    QVERIFY(!objetoExiste(QStringLiteral("240315143005-depois.txt")));
}

void TstAnexosProtocolo::envioRecusadoParaOLacoEAvisa()
{
    // A secret of 40 'z' characters that the store does not accept, so every request in this case
    // is refused (status 403).
    m_s3->configura(m_amb->sessao(), m_bucket, QStringLiteral("z").repeated(40));
    m_lista->defineProtocolo(1);
    m_amb->servicos().listasAbrir.enqueue(
        {local(QStringLiteral("a.txt"), "a"), local(QStringLiteral("b.txt"), "b")});
    // Clears the server's log just before the click, so that what follows is mostly this click's
    // traffic.
    m_s3->limpaRequisicoes();
    QTest::mouseClick(m_lista->btnAnexar, Qt::LeftButton);

    QCOMPARE(m_amb->servicos().textos(),
             QStringList({QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!")}));
    QCOMPARE(linhas(m_lista->lvAnexos), QStringList());
    // The refused upload wrote no row for either file.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM proArquivoProtocolo")).toInt(), 0);
    // Only the first file was tried: b.txt never went out. The server's log
    // is read as it comes, so a late line of the case before may still
    // arrive: only this case's bucket counts.
    auto desteCaso = [this] {
        // Keeps only requests whose first path segment, cut at '?', is this bucket. For example,
        // "/anexos-7/protocolo/x" and "/anexos-7?location" both give "anexos-7".
        QList<TServidorS3::Requisicao> l;
        for (const auto &r : m_s3->requisicoes())
            if (r.caminho.section(u'/', 1, 1).section(u'?', 0, 0) == m_bucket)
                l << r;
        return l;
    };
    // Waits until this case's requests show up in the log.
    QTRY_VERIFY(!desteCaso().isEmpty());
    for (const auto &r : desteCaso()) {
        // Every request of this case was refused, and none of them carried b.txt.
        QCOMPARE(r.status, 403);
        QVERIFY(!r.caminho.contains(QStringLiteral("b.txt")));
    }
}

void TstAnexosProtocolo::hostPodeTrocarOAnexar()
{
    m_lista->defineProtocolo(1);
    int chamadas = 0;
    // The host replaces the button's handler. The hook itself calls AnexarClick, so one click must
    // give one call and one attach.
    m_lista->aoAnexar = [&] {
        ++chamadas;
        m_lista->AnexarClick();
    };
    m_amb->servicos().listasAbrir.enqueue({local(QStringLiteral("h.txt"), "host")});
    QTest::mouseClick(m_lista->btnAnexar, Qt::LeftButton);
    // The click went through the hook exactly once.
    QCOMPARE(chamadas, 1);
    QCOMPARE(linhas(m_lista->lvAnexos), QStringList({QStringLiteral("h.txt|4 bytes")}));
}

void TstAnexosProtocolo::baixaMarcadosSoComONomeDoArquivo()
{
    poeObjeto(QStringLiteral("240101000000-a.txt"), "conteúdo a");
    poeObjeto(QStringLiteral("240101000000-b.txt"), "conteúdo b");
    // The object's name has a "../" part, so its key includes it.
    poeObjeto(QStringLiteral("../240101000000-c.txt"), "conteúdo c");
    anexo(1, QStringLiteral("240101000000-a.txt"));
    anexo(1, QStringLiteral("240101000000-b.txt"));
    anexo(1, QStringLiteral("../240101000000-c.txt"));
    m_lista->defineProtocolo(1);
    m_lista->MontaAnexos();
    QCOMPARE(m_lista->lvAnexos->topLevelItemCount(), 3);
    // Ticked: c (with its folder part) and a.
    m_lista->lvAnexos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    m_lista->lvAnexos->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QTemporaryDir base;
    // The destination is a sub-folder of base, so a file written one level up would show in base.
    const QString pasta = base.filePath(QStringLiteral("destino"));
    QDir().mkpath(pasta);
    m_amb->servicos().pastas.enqueue(pasta);

    QTest::mouseClick(m_lista->btnDownload, Qt::LeftButton);

    QCOMPARE(m_amb->servicos().textos(), QStringList({QStringLiteral("Operação concluída!")}));
    // c is saved under its file part only, inside the destination. b was not ticked.
    QCOMPARE(arquivos(pasta), QStringList({QStringLiteral("240101000000-a.txt"), QStringLiteral("240101000000-c.txt")}));
    // Nothing escaped the destination: base holds only the "destino" folder, which arquivos does
    // not list.
    QCOMPARE(arquivos(base.path()), QStringList());
    QCOMPARE(le(pasta + QStringLiteral("/240101000000-a.txt")), QByteArray("conteúdo a"));
    QCOMPARE(le(pasta + QStringLiteral("/240101000000-c.txt")), QByteArray("conteúdo c"));
    // Captions are restored.
    QCOMPARE(m_lista->lvAnexos->topLevelItem(0)->text(0), AnexosProtocolo::NomeExibido(QStringLiteral("../240101000000-c.txt")));
    QCOMPARE(m_lista->lvAnexos->topLevelItem(1)->text(0), QStringLiteral("a.txt"));
}

void TstAnexosProtocolo::downloadFalhoAvisaENaoDeixaNada()
{
    poeObjeto(QStringLiteral("240101000000-existe.txt"), "existe");
    anexo(1, QStringLiteral("240101000000-existe.txt"));
    // This row has no object in the store, so its download fails.
    anexo(1, QStringLiteral("240101000000-sumiu.txt"));
    m_lista->defineProtocolo(1);
    m_lista->MontaAnexos();
    // Ticks both rows.
    m_lista->chkMarcarTodos->click();
    QTemporaryDir pasta;
    m_amb->servicos().pastas.enqueue(pasta.path());

    QTest::mouseClick(m_lista->btnDownload, Qt::LeftButton);

    const QStringList textos = m_amb->servicos().textos();
    // Two messages: the failure, carrying the store's 404, and then the closing message.
    QCOMPARE(textos.size(), 2);
    QVERIFY2(textos.at(0).startsWith(QStringLiteral("ERRO: ")) && textos.at(0).contains(QStringLiteral("404")),
             qPrintable(textos.at(0)));
    QCOMPARE(textos.at(1), QStringLiteral("Operação concluída!"));
    // Only the file that existed is in the folder. The failed one left no empty or partial file.
    QCOMPARE(arquivos(pasta.path()), QStringList({QStringLiteral("240101000000-existe.txt")}));
}

void TstAnexosProtocolo::excluiSoDepoisDoArmazenamento()
{
    poeObjeto(QStringLiteral("240101000000-a.txt"), "a");
    poeObjeto(QStringLiteral("240101000000-b.txt"), "b");
    const int idA = anexo(1, QStringLiteral("240101000000-a.txt"));
    anexo(1, QStringLiteral("240101000000-b.txt"));
    m_lista->defineProtocolo(1);
    m_lista->MontaAnexos();
    // Only a is ticked.
    m_lista->lvAnexos->topLevelItem(0)->setCheckState(0, Qt::Checked);

    // No: nothing happens.
    m_amb->servicos().respostas.enqueue(IServicos::mrNo);
    QTest::mouseClick(m_lista->btnExcluir, Qt::LeftButton);
    // The question is the only message, and the object is untouched.
    QCOMPARE(m_amb->servicos().textos(), QStringList({QStringLiteral("Deseja realmente excluir os anexos selecionados?")}));
    QVERIFY(objetoExiste(QStringLiteral("240101000000-a.txt")));
    m_amb->servicos().limpa();

    // A store that refuses the delete (a wrong secret): the row stays listed.
    m_s3->configura(m_amb->sessao(), m_bucket, QStringLiteral("z").repeated(40));
    m_amb->servicos().respostas.enqueue(IServicos::mrYes);
    QTest::mouseClick(m_lista->btnExcluir, Qt::LeftButton);
    // The question, then an error. Both rows stay, since the row goes only after the object.
    QCOMPARE(m_amb->servicos().textos().size(), 2);
    QVERIFY(m_amb->servicos().textos().at(1).startsWith(QStringLiteral("ERRO: ")));
    QCOMPARE(linhas(m_lista->lvAnexos), QStringList({QStringLiteral("a.txt|1 bytes"), QStringLiteral("b.txt|1 bytes")}));
    m_amb->servicos().limpa();

    // Deleted from the store, then the row.
    m_s3->configura(m_amb->sessao(), m_bucket);
    // a is ticked again before this delete.
    m_lista->lvAnexos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    m_amb->servicos().respostas.enqueue(IServicos::mrYes);
    QTest::mouseClick(m_lista->btnExcluir, Qt::LeftButton);
    QCOMPARE(m_amb->servicos().textos(), QStringList({QStringLiteral("Deseja realmente excluir os anexos selecionados?")}));
    QCOMPARE(linhas(m_lista->lvAnexos), QStringList({QStringLiteral("b.txt|1 bytes")}));
    QVERIFY(!objetoExiste(QStringLiteral("240101000000-a.txt")));
    QVERIFY(objetoExiste(QStringLiteral("240101000000-b.txt")));
    // a's row is gone from the table, not just from the list.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM proArquivoProtocolo WHERE idArquivoProtocolo = :id"),
                          {{QStringLiteral("id"), idA}})
                 .toInt(),
             0);
}

void TstAnexosProtocolo::listaVaziaENadaMarcado()
{
    m_lista->defineProtocolo(1);
    // Protocol 1 has no attachments yet, so the list is empty.
    m_lista->MontaAnexos();
    QTest::mouseClick(m_lista->btnDownload, Qt::LeftButton);
    QTest::mouseClick(m_lista->btnExcluir, Qt::LeftButton);
    QCOMPARE(m_amb->servicos().textos(),
             QStringList({QStringLiteral("Não há arquivos na lista."), QStringLiteral("Não há arquivos na lista.")}));
    m_amb->servicos().limpa();

    anexo(1, QStringLiteral("240101000000-a.txt"));
    m_lista->MontaAnexos();
    // The row is only selected (highlighted), not ticked. Ticks alone count as chosen, so both
    // actions ask for a choice.
    m_lista->lvAnexos->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(m_lista->btnExcluir, Qt::LeftButton);
    QTest::mouseClick(m_lista->btnDownload, Qt::LeftButton);
    QCOMPARE(m_amb->servicos().textos(), QStringList({QStringLiteral("Selecione os arquivos para exclusão."),
                                                      QStringLiteral("Selecione os arquivos para fazer o download.")}));
    // The delete did not run: the row is still in the table.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM proArquivoProtocolo")).toInt(), 1);
}

void TstAnexosProtocolo::marcarTodos()
{
    anexo(1, QStringLiteral("240101000000-a.txt"));
    anexo(1, QStringLiteral("240101000000-b.txt"));
    // This row belongs to protocol 2, so protocol 1's list does not show it.
    anexo(2, QStringLiteral("240101000000-outro.txt"));
    m_lista->defineProtocolo(1);
    m_lista->MontaAnexos();
    QCOMPARE(linhas(m_lista->lvAnexos), QStringList({QStringLiteral("a.txt|1 bytes"), QStringLiteral("b.txt|1 bytes")}));
    // The first click ticks every row and the second clears every tick.
    m_lista->chkMarcarTodos->click();
    QCOMPARE(m_lista->marcados().size(), 2);
    // With VELTO_CAPTURA set, the ticked list is saved as a picture there.
    if (const QString pasta = qEnvironmentVariable("VELTO_CAPTURA"); !pasta.isEmpty())
        m_lista->grab().save(pasta + QStringLiteral("/listaanexos.png"));
    m_lista->chkMarcarTodos->click();
    QCOMPARE(m_lista->marcados().size(), 0);
}

void TstAnexosProtocolo::fecharDuranteOTransferenciaInterrompe()
{
    // An object named "__lento__", whose download the test expects to be still running 50 ms after
    // the click.
    poeObjeto(QStringLiteral("240101000000-__lento__.txt"), "devagar");
    anexo(1, QStringLiteral("240101000000-__lento__.txt"));
    m_lista->defineProtocolo(1);
    m_lista->MontaAnexos();
    m_lista->chkMarcarTodos->click();
    QTemporaryDir pasta;
    m_amb->servicos().pastas.enqueue(pasta.path());
    // Counts fechamentoPronto, which must be emitted once when closing is agreed during the
    // transfer.
    QSignalSpy pronto(m_lista.get(), &TListaAnexosProtocolo::fechamentoPronto);

    // While the download runs the window may not go; on yes the transfer stops.
    bool podia = true, ocupado = false;
    // The click blocks until the download ends, so this timer fires inside it. It checks that the
    // list is busy, queues the "yes" answer, and asks to close.
    QTimer::singleShot(50, [&] {
        ocupado = m_lista->emProcesso() && !m_lista->btnAnexar->isEnabled()
            && m_lista->btnDownload->text() == QStringLiteral("Aguarde...");
        m_amb->servicos().respostas.enqueue(IServicos::mrYes);
        // While the transfer runs, podeFechar must return false even when the answer is yes. The
        // yes stops the transfer instead.
        podia = m_lista->podeFechar();
    });
    QTest::mouseClick(m_lista->btnDownload, Qt::LeftButton);

    QVERIFY(ocupado);
    QVERIFY(!podia);
    // After the yes, the interrupted transfer emits fechamentoPronto once.
    QCOMPARE(pronto.count(), 1);
    // The question only: the interrupted download says nothing and leaves nothing.
    QCOMPARE(m_amb->servicos().textos(), QStringList({TListaAnexosProtocolo::PerguntaFechar()}));
    QCOMPARE(arquivos(pasta.path()), QStringList());
    // The button caption, "Aguarde..." while busy, is back to "Download".
    QCOMPARE(m_lista->btnDownload->text(), QStringLiteral("Download"));
    QVERIFY(!m_lista->emProcesso());
}

// ------------------------------------------------------- a silent server

void TstAnexosProtocolo::apontaPara(const TServidorMudo &mudo, int tempoSemResposta)
{
    // Edits the installation's settings file, the same one the list reads its store settings from.
    TArquivoIni ini = m_amb->sessao().Instalacao();
    const QString secao = QString::fromLatin1(TConfigS3::Secao);
    ini.defineValor(secao, QStringLiteral("Endpoint"), mudo.endpoint());
    // Without this key, the store keeps its usual time-out, which cancelarParaNaHora relies on.
    if (tempoSemResposta > 0)
        ini.defineValor(secao, QStringLiteral("TempoSemResposta"), QString::number(tempoSemResposta));
    // A settings file that fails to save fails the case here, not later as a confusing time-out.
    QVERIFY(ini.grava());
}

void TstAnexosProtocolo::doisAnexosMarcados()
{
    // Rows only, with no objects. The silent server never gets far enough for that to matter.
    anexo(1, QStringLiteral("240101000000-a.txt"));
    anexo(1, QStringLiteral("240101000000-b.txt"));
    m_lista->defineProtocolo(1);
    m_lista->MontaAnexos();
    m_lista->chkMarcarTodos->click();
}

void TstAnexosProtocolo::executa(const QString &acao, const QString &pasta)
{
    if (acao == u"Anexar") {
        // Two files, so the case can tell one wait per action from one wait per file.
        m_amb->servicos().listasAbrir.enqueue({local(QStringLiteral("c.txt"), "c"), local(QStringLiteral("d.txt"), "d")});
        QTest::mouseClick(m_lista->btnAnexar, Qt::LeftButton);
    } else if (acao == u"Download") {
        // The destination folder answers the folder dialog.
        m_amb->servicos().pastas.enqueue(pasta);
        QTest::mouseClick(m_lista->btnDownload, Qt::LeftButton);
    } else {
        // Answers the delete confirmation with yes.
        m_amb->servicos().respostas.enqueue(IServicos::mrYes);
        QTest::mouseClick(m_lista->btnExcluir, Qt::LeftButton);
    }
}

void TstAnexosProtocolo::servidorMudoEncerraAAcaoComAviso_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("operacao");
    // The message depends on the server's port, known only in the test, so it is filled in there.
    QTest::addColumn<QStringList>("textos"); // "%aviso" stands for the time-out's message
    const QString aviso = QStringLiteral("%aviso");
    // An upload first asks whether the file already exists, so that lookup is the request that
    // times out. Only the time-out message is shown.
    QTest::newRow("Anexar") << "Anexar" << "a consulta do arquivo" << QStringList{aviso};
    QTest::newRow("Download") << "Download" << "o download do arquivo"
                              << QStringList{u"ERRO: "_qs + aviso, QStringLiteral("Operação concluída!")};
    QTest::newRow("Excluir") << "Excluir" << "a exclusão do arquivo"
                             << QStringList{QStringLiteral("Deseja realmente excluir os anexos selecionados?"),
                                            u"ERRO: "_qs + aviso};
}

// One request waits its time-out (1 s here) and the action ends: not one
// wait per request of an upload, nor one per ticked row; the message names
// the server; nothing is attached, deleted or downloaded.
void TstAnexosProtocolo::servidorMudoEncerraAAcaoComAviso()
{
    QFETCH(QString, acao);
    QFETCH(QString, operacao);
    QFETCH(QStringList, textos);
    TServidorMudo mudo;
    QVERIFY(mudo.ativo());
    // Sets a time-out of 1 second.
    apontaPara(mudo, 1);
    // Both rows are ticked, so a wait per ticked row would show as roughly 2 seconds.
    doisAnexosMarcados();
    QTemporaryDir pasta;

    QElapsedTimer t;
    t.start();
    executa(acao, pasta.path());
    const qint64 ms = t.elapsed();

    const QString aviso = QStringLiteral("O servidor de arquivos 127.0.0.1:%1 não respondeu em 1 segundo (%2). "
                                         "Verifique a rede ou tente novamente mais tarde.")
                              .arg(mudo.porta())
                              .arg(operacao);
    // "%aviso" in each expected text becomes the time-out message, with this server's port and the
    // row's operation.
    textos.replaceInStrings(QStringLiteral("%aviso"), aviso);
    QCOMPARE(m_amb->servicos().textos(), textos);
    // At least one time-out (900 ms, allowing some slack) and well under two of them, plus margin.
    QVERIFY2(ms >= 900 && ms < 3500, qPrintable(QString::number(ms)));
    // A single connection: the action stopped after its first request.
    QCOMPARE(mudo.conexoes(), 1);
    // Nothing changed: both rows are listed and stored, and no file was downloaded.
    QCOMPARE(linhas(m_lista->lvAnexos), QStringList({QStringLiteral("a.txt|1 bytes"), QStringLiteral("b.txt|1 bytes")}));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM proArquivoProtocolo")).toInt(), 2);
    QCOMPARE(arquivos(pasta.path()), QStringList());
    QVERIFY(!m_lista->emProcesso());
    // Cancelar is enabled only while an action runs.
    QVERIFY(!m_lista->btnCancelar->isEnabled());
}

void TstAnexosProtocolo::cancelarParaNaHora_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("esc");
    QTest::newRow("Anexar, botão") << "Anexar" << false;
    QTest::newRow("Download, botão") << "Download" << false;
    QTest::newRow("Excluir, botão") << "Excluir" << false;
    QTest::newRow("Download, Esc") << "Download" << true;
}

// With the usual time-outs a silent server would hold the action for
// seconds: "Cancelar", enabled only meanwhile, or Esc ends it at once, says
// nothing, and leaves the rows, the files and the list as they were.
void TstAnexosProtocolo::cancelarParaNaHora()
{
    QFETCH(QString, acao);
    QFETCH(bool, esc);
    TServidorMudo mudo;
    QVERIFY(mudo.ativo());
    // No short time-out, so without the cancel the action would take seconds.
    apontaPara(mudo);
    doisAnexosMarcados();
    // The window must be active for the Esc key to reach it.
    m_lista->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_lista.get()));
    // Before the action starts, Cancelar is disabled.
    QVERIFY(!m_lista->btnCancelar->isEnabled());
    QTemporaryDir pasta;

    bool habilitado = false;
    QElapsedTimer t;
    // Fires 200 ms into the action, inside the click's blocking call. The timer starts at the
    // cancel, so ms measures how long stopping took.
    QTimer::singleShot(200, m_lista.get(), [&] {
        habilitado = m_lista->btnCancelar->isEnabled();
        t.start();
        if (esc)
            QTest::keyClick(m_lista->lvAnexos, Qt::Key_Escape);
        else
            QTest::mouseClick(m_lista->btnCancelar, Qt::LeftButton);
    });
    executa(acao, pasta.path());
    // -1 if the timer never fired, which fails the next checks.
    const qint64 ms = t.isValid() ? t.elapsed() : -1;

    QVERIFY(habilitado);
    // The stop must take under 500 ms, far less than the usual time-out.
    QVERIFY2(ms >= 0 && ms < 500, qPrintable(QString::number(ms)));
    const QStringList pergunta{QStringLiteral("Deseja realmente excluir os anexos selecionados?")};
    // Only the delete shows a message, the question it asks before starting. The cancel itself is
    // silent.
    QCOMPARE(m_amb->servicos().textos(), acao == u"Excluir" ? pergunta : QStringList());
    // One connection: nothing was retried after the cancel.
    QCOMPARE(mudo.conexoes(), 1);
    QCOMPARE(linhas(m_lista->lvAnexos), QStringList({QStringLiteral("a.txt|1 bytes"), QStringLiteral("b.txt|1 bytes")}));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM proArquivoProtocolo")).toInt(), 2);
    QCOMPARE(arquivos(pasta.path()), QStringList());
    QVERIFY(!m_lista->emProcesso());
    QVERIFY(!m_lista->btnCancelar->isEnabled());
    // The Download caption is restored even when the cancelled action was a download.
    QCOMPARE(m_lista->btnDownload->text(), QStringLiteral("Download"));
}

QTEST_MAIN(TstAnexosProtocolo)
#include "tst_anexosprotocolo.moc"

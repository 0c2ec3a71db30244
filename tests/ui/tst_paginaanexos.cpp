// The attachment page and its client against the project's web server
// stand-in, on the objectives' table and folder: the upload and delete
// requests as the group's server expects them, a failed upload leaving
// neither file nor row, a delete that forgets the row only after the server
// confirmed, downloads of awkward names, and the stored-name and size rules.
#include "ambiente.h"
#include "servidorweb.h"

#include "data/anexosweb.h"
#include "data/erros.h"
#include "ui/paginaanexos.h"

#include <QDir>
#include <QPushButton>
#include <QTcpServer>
#include <QTreeWidget>
#include <QtTest>

namespace {
// The value the upload request's Accept header must carry, compared byte for byte.
const QByteArray Accept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
// Where the web server keeps the objective's attachments, with a trailing slash so a stored name
// can be appended directly.
const QString Pasta = QStringLiteral("ArquivosAnexados/Velto/Objetivo/");

// Config shared by the page and the direct TAnexosWeb checks. The tests below use these values as
// the attachment table, its key, its owner column and the server folder.
TAnexosWeb::Config configObjetivo()
{
    return {QStringLiteral("vltArquivoObjetivo"), QStringLiteral("idArquivoObjetivo"), QStringLiteral("idObjetivo"),
            QStringLiteral("ArquivosAnexados/Velto/Objetivo")};
}

// One "name|size" string per top-level row, so a whole list compares as a single QStringList.
QStringList linhas(const QTreeWidget *lv)
{
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r << lv->topLevelItem(i)->text(0) + u'|' + lv->topLevelItem(i)->text(1);
    return r;
}

// Hidden files are listed too, so no leftover in a download folder escapes the comparison.
QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A port on which nothing answers.
quint16 portaFechada()
{
    // Port 0 lets the system pick a free port. s closes it when destroyed on return, so nothing is
    // listening on the returned number.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
} // namespace

class TstPaginaAnexos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tamanhoFormatado_data();
    void tamanhoFormatado();
    void nomes();
    void nomeLocal_data();
    void nomeLocal();
    void nomeDoAnexo_data();
    void nomeDoAnexo();
    void enviaComAsPartesDoServidor();
    void envioDeNomeComPastasGravaSoONome();
    void envioComRegistroRecusadoNaoDeixaArquivoNemLinha();
    void envioSemServidorNaoDeixaLinha();
    void exclusaoSoDepoisDoServidor();
    void exclusaoSemLinhaSelecionada();
    void baixaNomeComBrancosCerquilhaEAcentos();
    void downloadFalhoNaoDeixaArquivoNemConclui();
    void acoesRecusadasDuranteTransferencia();

private:
    // Inserts an attachment row straight into the table and returns its key. The default size text
    // is what the list then shows, as in "relatório #1 final.pdf|1 bytes".
    int anexo(int dono, const QString &armazenado, const QString &tamanho = QStringLiteral("1 bytes"));
    // Writes a local file for the file dialog to hand back and returns its full path.
    QString arquivoLocal(const QString &nome, const QByteArray &conteudo);

    // cleanup resets these explicitly, page first.
    std::unique_ptr<TAmbienteTeste> m_amb;
    std::unique_ptr<TServidorWeb> m_web;
    std::unique_ptr<TPaginaAnexos> m_pagina;
};

// The clock is fixed at 2024-06-10 14:30:05.123, so every upload here gets the stamp
// 240610143005123: two-digit year, month, day, hour, minute, second, millisecond. QVERIFY2 stops
// the test with the server's own error if the server could not start. The session is handed to the
// server before the page exists.
void TstPaginaAnexos::init()
{
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
    m_web = std::make_unique<TServidorWeb>(m_amb->pasta() + QStringLiteral("/site"));
    QVERIFY2(m_web->ativo(), qPrintable(m_web->erro()));
    m_web->configura(m_amb->sessao());
    m_amb->sessao().relogio().fixa(QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5, 123)));
    m_pagina = std::make_unique<TPaginaAnexos>(configObjetivo());
    m_pagina->show();
}

// Page first, then the server, then the environment that owns the session the server was given.
void TstPaginaAnexos::cleanup()
{
    m_pagina.reset();
    m_web.reset();
    m_amb.reset();
}

int TstPaginaAnexos::anexo(int dono, const QString &armazenado, const QString &tamanho)
{
    // Single quotes in the stored name are doubled so it stays one SQL literal. The MAX of the key
    // is the row just inserted, since each test starts with an empty table.
    m_amb->sql(QStringLiteral("INSERT INTO vltArquivoObjetivo (idObjetivo, nmArquivo, dsTamanho) VALUES (%1, '%2', '%3')")
                   .arg(dono)
                   .arg(QString(armazenado).replace(u'\'', QStringLiteral("''")), tamanho));
    return m_amb->valor(QStringLiteral("SELECT MAX(idArquivoObjetivo) FROM vltArquivoObjetivo")).toInt();
}

QString TstPaginaAnexos::arquivoLocal(const QString &nome, const QByteArray &conteudo)
{
    // mkpath creates the folder on first use and leaves it alone on later calls. Names with
    // backslashes or newlines are written as ordinary file names.
    const QString pasta = m_amb->pasta() + QStringLiteral("/locais");
    QDir().mkpath(pasta);
    QFile f(pasta + u'/' + nome);
    if (f.open(QIODevice::WriteOnly))
        f.write(conteudo);
    return f.fileName();
}

void TstPaginaAnexos::tamanhoFormatado_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("zero: sem número") << qint64(0) << QStringLiteral(" bytes");
    QTest::newRow("arquivo não encontrado") << qint64(-1) << QStringLiteral("-1 bytes");
    QTest::newRow("1 byte") << qint64(1) << QStringLiteral("1 bytes");
    QTest::newRow("1024 ainda em bytes") << qint64(1024) << QStringLiteral("1024 bytes");
    QTest::newRow("1025") << qint64(1025) << QStringLiteral("1 KB");
    QTest::newRow("1,5 KB") << qint64(1536) << QStringLiteral("1,5 KB");
    QTest::newRow("duas casas") << qint64(1234567) << QStringLiteral("1,18 MB");
    QTest::newRow("1 MiB ainda em KB") << qint64(1048576) << QStringLiteral("1024 KB");
    QTest::newRow("2 GiB (além de 32 bits)") << qint64(2147483648LL) << QStringLiteral("2 GB");
    QTest::newRow("3,25 GiB") << qint64(3489660928LL) << QStringLiteral("3,25 GB");
    QTest::newRow("10 TiB") << qint64(10995116277760LL) << QStringLiteral("10240 GB");
}

void TstPaginaAnexos::tamanhoFormatado()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, texto);
    QCOMPARE(TAnexosWeb::TamanhoFormatado(bytes), texto);
}

// The stamp is the moment with a two-digit year and three-digit milliseconds (7 ms gives "007").
// The folders of the local path are dropped, letters lose their accents, and a character with no
// plain form, such as €, becomes "?".
void TstPaginaAnexos::nomes()
{
    const QDateTime momento(QDate(2024, 6, 10), QTime(14, 30, 5, 7));
    QCOMPARE(TAnexosWeb::NomeArmazenado(momento, QStringLiteral("/tmp/x y/Relatório Ação ñ.pdf")),
             QStringLiteral("240610143005007-Relatorio Acao n.pdf"));
    QCOMPARE(TAnexosWeb::NomeArmazenado(momento, QStringLiteral("/tmp/Plano €.txt")),
             QStringLiteral("240610143005007-Plano ?.txt"));
    // Forms that lose their accents into separators or dots meet the rule after that.
    QCOMPARE(TAnexosWeb::NomeArmazenado(momento, u"/tmp/..\uFF0F..\uFF3Cweb.config"_qs),
             QStringLiteral("240610143005007-web.config"));
    // U+2025 folds to two dots, leaving a name of "..", which is refused with ErroVelto.
    QVERIFY_THROWS_EXCEPTION(ErroVelto, TAnexosWeb::NomeArmazenado(momento, u"/tmp/\u2025"_qs));
    QCOMPARE(TAnexosWeb::NomeExibido(QStringLiteral("240610143005007-Relatorio Acao n.pdf")),
             QStringLiteral("Relatorio Acao n.pdf"));
    // NomeExibido strips only a leading stamp and dash; a name without them is shown as stored.
    QCOMPARE(TAnexosWeb::NomeExibido(QStringLiteral("sem carimbo.pdf")), QStringLiteral("sem carimbo.pdf"));
    // The whole name percent-encoded, blanks as %20.
    TAnexosWeb anexos(configObjetivo());
    // Percent-encoding works on the UTF-8 bytes. ó becomes %C3%B3, a blank becomes %20, and # and
    // ? become %23 and %3F, so neither is read as the start of a fragment or query.
    QCOMPARE(anexos.enderecoDownload(QStringLiteral("240610143005007-relatório #1 final?.pdf")),
             m_web->endereco(QStringLiteral("/ArquivosAnexados/Velto/Objetivo/"
                                            "240610143005007-relat%C3%B3rio%20%231%20final%3F.pdf")));
}

// NomeLocal keeps what follows the last / or \. Unlike NomeDoAnexo, it returns an empty string
// instead of throwing when that leaves nothing or "..".
void TstPaginaAnexos::nomeLocal_data()
{
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<QString>("local");
    QTest::newRow("nome simples") << QStringLiteral("240610143005007-a b.pdf") << QStringLiteral("240610143005007-a b.pdf");
    QTest::newRow("pastas") << QStringLiteral("../../etc/passwd") << QStringLiteral("passwd");
    QTest::newRow("barras invertidas") << QStringLiteral("..\\..\\x.txt") << QStringLiteral("x.txt");
    QTest::newRow("só ..") << QStringLiteral("..") << QString();
    QTest::newRow("termina em barra") << QStringLiteral("a/") << QString();
}

void TstPaginaAnexos::nomeLocal()
{
    QFETCH(QString, armazenado);
    QFETCH(QString, local);
    QCOMPARE(TAnexosWeb::NomeLocal(armazenado), local);
}

// The one rule of upload names, shared with the protocol attachments: an
// empty expected name is a refusal.
void TstPaginaAnexos::nomeDoAnexo_data()
{
    // Whichever separator comes last wins, and dots and accents inside the name stay. Each control
    // character (C0, DEL, or C1 such as U+0085) becomes one "_", so "\r\n" gives "__". The folder
    // part is dropped even when it holds control characters. An empty name, ".", "..", or nothing
    // after the last separator is refused.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("simples") << QStringLiteral("plano.pdf") << QStringLiteral("plano.pdf");
    QTest::newRow("barras") << QStringLiteral("../../etc/passwd") << QStringLiteral("passwd");
    QTest::newRow("barras invertidas") << QStringLiteral("..\\..\\..\\Default.aspx") << QStringLiteral("Default.aspx");
    QTest::newRow("as duas, invertida por último") << QStringLiteral("a/b\\c.txt") << QStringLiteral("c.txt");
    QTest::newRow("as duas, barra por último") << QStringLiteral("a\\b/c.txt") << QStringLiteral("c.txt");
    QTest::newRow("pontos no nome ficam") << QStringLiteral("..a..b...") << QStringLiteral("..a..b...");
    QTest::newRow("acentos ficam") << u"Relatório Ação.pdf"_qs << u"Relatório Ação.pdf"_qs;
    QTest::newRow("quebra de linha") << QStringLiteral("a\nb.txt") << QStringLiteral("a_b.txt");
    QTest::newRow("tabulação e retorno") << QStringLiteral("a\tb\r\n.txt") << QStringLiteral("a_b__.txt");
    // u"..."_qs keeps the embedded NUL as a character, where a plain C string would end there.
    QTest::newRow("NUL, ESC, DEL e C1") << QString(u"a\0b\x1b\x7f\u0085.txt"_qs) << QStringLiteral("a_b___.txt");
    QTest::newRow("controle antes da barra some com a pasta") << QStringLiteral("a\nb\\c") << QStringLiteral("c");
    QTest::newRow("vazio") << QString() << QString();
    QTest::newRow("só barra invertida") << QStringLiteral("pasta\\") << QString();
    QTest::newRow("só barra") << QStringLiteral("pasta/") << QString();
    QTest::newRow("..") << QStringLiteral("..") << QString();
    QTest::newRow(".. depois de invertida") << QStringLiteral("x\\..") << QString();
    QTest::newRow(".") << QStringLiteral("a/.") << QString();
}

void TstPaginaAnexos::nomeDoAnexo()
{
    QFETCH(QString, nome);
    QFETCH(QString, esperado);
    // A refusal must come as ErroVelto, with a message quoting the name as given. QFAIL reports
    // what was accepted if no exception comes.
    if (!esperado.isEmpty()) {
        QCOMPARE(TAnexosWeb::NomeDoAnexo(nome), esperado);
        return;
    }
    try {
        const QString aceito = TAnexosWeb::NomeDoAnexo(nome);
        QFAIL(qPrintable(QStringLiteral("aceito: ") + aceito));
    } catch (const ErroVelto &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("O arquivo \"%1\" não tem um nome que possa ser gravado como anexo. "
                                              "Renomeie o arquivo e tente novamente.")
                                   .arg(nome));
    }
}

void TstPaginaAnexos::enviaComAsPartesDoServidor()
{
    // 22 bytes long: "conteudo" 8, blank, "do" 2, blank, "relatorio" 9, newline. This is where the
    // row's "22 bytes" comes from.
    const QByteArray dados("conteudo do relatorio\n");
    // The next file dialog returns this path, and defineDono ties the upload to objective 418.
    m_amb->servicos().arquivosAbrir.enqueue(arquivoLocal(QStringLiteral("Relatório ação.txt"), dados));
    m_pagina->defineDono(418);
    QTest::mouseClick(m_pagina->btnAnexar, Qt::LeftButton);
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));
    QVERIFY(!m_pagina->emProcesso());

    // The fixed clock's stamp, a dash, and the local name without accents: "Relatório ação.txt"
    // becomes "Relatorio acao.txt".
    const QString armazenado = QStringLiteral("240610143005123-Relatorio acao.txt");
    // QTRY_COMPARE lets the event loop run until the server has recorded the request or the wait
    // times out.
    QTRY_COMPARE(m_web->requisicoes().size(), 1);
    const TServidorWeb::Requisicao r = m_web->requisicoes().first();
    QCOMPARE(r.metodo, QStringLiteral("POST"));
    QCOMPARE(r.alvo, QStringLiteral("/adm/Upload.aspx"));
    QCOMPARE(r.cabecalhos.value(QStringLiteral("accept")).toUtf8(), Accept);
    QCOMPARE(r.nomesDasPartes(),
             (QStringList{QStringLiteral("File"), QStringLiteral("nmArquivo"), QStringLiteral("dsCaminho"),
                          QStringLiteral("sgOperacao")}));
    const auto &arquivo = r.partes.at(0);
    QVERIFY(arquivo.ehArquivo);
    // The file part carries the name as chosen locally, accents and all, while nmArquivo carries
    // the stored name.
    QCOMPARE(arquivo.arquivo, QStringLiteral("Relatório ação.txt"));
    QCOMPARE(arquivo.tipo, QStringLiteral("application/octet-stream"));
    QCOMPARE(arquivo.tamanho, qint64(dados.size()));
    QCOMPARE(r.campo(QStringLiteral("nmArquivo")), armazenado);
    QCOMPARE(r.campo(QStringLiteral("dsCaminho")), QStringLiteral("/ArquivosAnexados/Velto/Objetivo"));
    QCOMPARE(r.campo(QStringLiteral("sgOperacao")), QStringLiteral("I"));
    // The server keeps the bytes under Pasta plus the stored name.
    QCOMPARE(m_web->conteudo(Pasta + armazenado), dados);

    // The row as recorded, and the list: the chosen name first, the stored one after a reload.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmArquivo || '|' || dsTamanho FROM vltArquivoObjetivo "
                                         "WHERE idObjetivo = 418")).toString(),
             armazenado + QStringLiteral("|22 bytes"));
    // Right after the upload, the new item shows the local name. It also carries the row's key and
    // the stored name, read back with chaveDe and armazenadoDe.
    QCOMPARE(linhas(m_pagina->lvAnexos), QStringList{QStringLiteral("Relatório ação.txt|22 bytes")});
    const int id = m_amb->valor(QStringLiteral("SELECT idArquivoObjetivo FROM vltArquivoObjetivo")).toInt();
    QCOMPARE(TPaginaAnexos::chaveDe(m_pagina->lvAnexos->topLevelItem(0)), id);
    QCOMPARE(TPaginaAnexos::armazenadoDe(m_pagina->lvAnexos->topLevelItem(0)), armazenado);
    m_pagina->carrega();
    // A reload builds the list from the table, so the stamp-free stored name replaces the chosen
    // one.
    QCOMPARE(linhas(m_pagina->lvAnexos), QStringList{QStringLiteral("Relatorio acao.txt|22 bytes")});
}

// A Linux file may be called "..\..\..\Default.aspx": the server gets and
// keeps only the name, inside the attachment folder; a newline becomes "_".
void TstPaginaAnexos::envioDeNomeComPastasGravaSoONome()
{
    // Both paths are queued up front, and each click takes the next one.
    m_amb->servicos().arquivosAbrir.enqueue(arquivoLocal(QStringLiteral("..\\..\\..\\Default.aspx"), "<%%>"));
    m_amb->servicos().arquivosAbrir.enqueue(arquivoLocal(QStringLiteral("ata\nfinal.txt"), "ata"));
    m_pagina->defineDono(418);
    QTest::mouseClick(m_pagina->btnAnexar, Qt::LeftButton);
    QTest::mouseClick(m_pagina->btnAnexar, Qt::LeftButton);
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));

    QTRY_COMPARE(m_web->requisicoes().size(), 2);
    // Splitting at the backslashes leaves Default.aspx, and the newline becomes "_".
    QCOMPARE(m_web->requisicoes().at(0).campo(QStringLiteral("nmArquivo")), QStringLiteral("240610143005123-Default.aspx"));
    QCOMPARE(m_web->requisicoes().at(1).campo(QStringLiteral("nmArquivo")), QStringLiteral("240610143005123-ata_final.txt"));
    QCOMPARE(m_web->conteudo(Pasta + QStringLiteral("240610143005123-Default.aspx")), QByteArray("<%%>"));
    QCOMPARE(m_web->conteudo(Pasta + QStringLiteral("240610143005123-ata_final.txt")), QByteArray("ata"));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT group_concat(nmArquivo, ';') FROM (SELECT nmArquivo FROM "
                                         "vltArquivoObjetivo WHERE idObjetivo = 418 ORDER BY nmArquivo)")).toString(),
             QStringLiteral("240610143005123-ata_final.txt;240610143005123-Default.aspx"));

    // A name with nothing after its last separator is refused before anything travels.
    m_amb->servicos().arquivosAbrir.enqueue(arquivoLocal(QStringLiteral("pasta\\"), "x"));
    QTest::mouseClick(m_pagina->btnAnexar, Qt::LeftButton);
    QCOMPARE(m_amb->servicos().ultimaMensagem(),
             QStringLiteral("ERRO: O arquivo \"pasta\\\" não tem um nome que possa ser gravado como anexo. "
                            "Renomeie o arquivo e tente novamente."));
    // Still two requests, two rows and two list items: the refused file left no trace anywhere.
    QCOMPARE(m_web->requisicoes().size(), 2);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltArquivoObjetivo")).toInt(), 2);
    QCOMPARE(m_pagina->lvAnexos->topLevelItemCount(), 2);
}

void TstPaginaAnexos::envioComRegistroRecusadoNaoDeixaArquivoNemLinha()
{
    // No objective 999999: the database refuses the row after the file went up.
    m_amb->servicos().arquivosAbrir.enqueue(arquivoLocal(QStringLiteral("plano.pdf"), "pdf"));
    m_pagina->defineDono(999999);
    QTest::mouseClick(m_pagina->btnAnexar, Qt::LeftButton);
    // Exactly one message, an error, even though two requests go out.
    QCOMPARE(m_amb->servicos().mensagens.size(), 1);
    QVERIFY(m_amb->servicos().ultimaMensagem().startsWith(QStringLiteral("ERRO: ")));
    QCOMPARE(m_amb->servicos().mensagens.first().icone, IServicos::Icone::Erro);
    // The second request, D for delete with the same stored name, removes the uploaded file, so
    // nothing is left on the server.
    QTRY_COMPARE(m_web->requisicoes().size(), 2);
    const auto reqs = m_web->requisicoes();
    QCOMPARE(reqs.at(0).campo(QStringLiteral("sgOperacao")), QStringLiteral("I"));
    QCOMPARE(reqs.at(1).campo(QStringLiteral("sgOperacao")), QStringLiteral("D"));
    QCOMPARE(reqs.at(1).campo(QStringLiteral("nmArquivo")), QStringLiteral("240610143005123-plano.pdf"));
    QVERIFY(!m_web->existe(Pasta + QStringLiteral("240610143005123-plano.pdf")));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltArquivoObjetivo")).toInt(), 0);
    QCOMPARE(m_pagina->lvAnexos->topLevelItemCount(), 0);
    QVERIFY(!m_pagina->emProcesso());
}

void TstPaginaAnexos::envioSemServidorNaoDeixaLinha()
{
    // Web/Host in the session's Ini now points at a closed port, so the upload cannot reach the
    // server.
    m_amb->sessao().Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), QStringLiteral("127.0.0.1:%1").arg(portaFechada()));
    m_amb->servicos().arquivosAbrir.enqueue(arquivoLocal(QStringLiteral("plano.pdf"), "pdf"));
    m_pagina->defineDono(418);
    QTest::mouseClick(m_pagina->btnAnexar, Qt::LeftButton);
    QVERIFY(m_amb->servicos().ultimaMensagem().startsWith(QStringLiteral("ERRO: ")));
    // No row is written when the upload fails, and the page is not left busy.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltArquivoObjetivo")).toInt(), 0);
    QCOMPARE(m_pagina->lvAnexos->topLevelItemCount(), 0);
    QVERIFY(!m_pagina->emProcesso());
    // Cancelling the file dialog does nothing.
    m_amb->servicos().limpa();
    QTest::mouseClick(m_pagina->btnAnexar, Qt::LeftButton);
    // With no path left in the queue, the dialog returns none.
    QVERIFY(m_amb->servicos().textos().isEmpty());
}

void TstPaginaAnexos::exclusaoSoDepoisDoServidor()
{
    const QString armazenado = QStringLiteral("240101080000000-ata.txt");
    m_web->poeArquivo(Pasta + armazenado, "ata");
    anexo(418, armazenado);
    m_pagina->defineDono(418);
    m_pagina->carrega();

    // The server does not answer: the row stays, in the list and in the table.
    const QString hostBom = m_amb->sessao().HostWeb();
    m_amb->sessao().Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), QStringLiteral("127.0.0.1:%1").arg(portaFechada()));
    // Excluir acts on the current item; the next test shows the refusal without one.
    m_pagina->lvAnexos->setCurrentItem(m_pagina->lvAnexos->topLevelItem(0));
    QTest::mouseClick(m_pagina->btnExcluir, Qt::LeftButton);
    QVERIFY(m_amb->servicos().ultimaMensagem().startsWith(QStringLiteral("ERRO: ")));
    // The failed server request leaves the table, the list and the server's file untouched.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltArquivoObjetivo")).toInt(), 1);
    QCOMPARE(m_pagina->lvAnexos->topLevelItemCount(), 1);
    QVERIFY(m_web->existe(Pasta + armazenado));

    m_amb->sessao().Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), hostBom);
    m_amb->servicos().limpa();
    // The item chosen above is still current, so the same attachment is deleted again.
    QTest::mouseClick(m_pagina->btnExcluir, Qt::LeftButton);
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));
    QTRY_COMPARE(m_web->requisicoes().size(), 1);
    const TServidorWeb::Requisicao r = m_web->requisicoes().first();
    QCOMPARE(r.alvo, QStringLiteral("/adm/Upload.aspx"));
    // No file part this time. dsCaminho is the configured folder as given, without the leading
    // slash the upload sends.
    QCOMPARE(r.nomesDasPartes(),
             (QStringList{QStringLiteral("nmArquivo"), QStringLiteral("dsCaminho"), QStringLiteral("sgOperacao")}));
    QCOMPARE(r.campo(QStringLiteral("nmArquivo")), armazenado);
    QCOMPARE(r.campo(QStringLiteral("dsCaminho")), QStringLiteral("ArquivosAnexados/Velto/Objetivo"));
    QCOMPARE(r.campo(QStringLiteral("sgOperacao")), QStringLiteral("D"));
    QVERIFY(!m_web->existe(Pasta + armazenado));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltArquivoObjetivo")).toInt(), 0);
    // Only after the server has removed the file are the row and the list item gone.
    QCOMPARE(m_pagina->lvAnexos->topLevelItemCount(), 0);
}

void TstPaginaAnexos::exclusaoSemLinhaSelecionada()
{
    // The selection is cleared after the load, so Excluir has no item to act on.
    anexo(418, QStringLiteral("240101080000000-ata.txt"));
    m_pagina->defineDono(418);
    m_pagina->carrega();
    m_pagina->lvAnexos->clearSelection();
    QTest::mouseClick(m_pagina->btnExcluir, Qt::LeftButton);
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Selecione o Anexo que deseja excluir!")});
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltArquivoObjetivo")).toInt(), 1);
    // The refusal happens before any request is sent.
    QVERIFY(m_web->requisicoes().isEmpty());
}

void TstPaginaAnexos::baixaNomeComBrancosCerquilhaEAcentos()
{
    // A stored name with a blank, a "#" and an accent: the three things that must be
    // percent-encoded in the download address.
    const QString armazenado = QStringLiteral("240610143005123-relatório #1 final.pdf");
    const QByteArray dados("%PDF-1.4 relatorio");
    m_web->poeArquivo(Pasta + armazenado, dados);
    anexo(418, armazenado);
    m_pagina->defineDono(418);
    m_pagina->carrega();
    QCOMPARE(linhas(m_pagina->lvAnexos), QStringList{QStringLiteral("relatório #1 final.pdf|1 bytes")});
    const QString destino = m_amb->pasta() + QStringLiteral("/baixados");
    QDir().mkpath(destino);
    // The folder chooser will return destino.
    m_amb->servicos().pastas.enqueue(destino);
    m_pagina->lvAnexos->setCurrentItem(m_pagina->lvAnexos->topLevelItem(0));
    // Called directly instead of through a mouse double-click; it acts on the current item.
    m_pagina->lvAnexosDblClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Download Concluído!")});
    QTRY_COMPARE(m_web->requisicoes().size(), 1);
    QCOMPARE(m_web->requisicoes().first().alvo,
             QStringLiteral("/ArquivosAnexados/Velto/Objetivo/240610143005123-relat%C3%B3rio%20%231%20final.pdf"));
    // The file is saved under the full stored name, stamp included, with the server's bytes.
    QCOMPARE(arquivos(destino), QStringList{armazenado});
    QFile f(destino + u'/' + armazenado);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), dados);
}

void TstPaginaAnexos::downloadFalhoNaoDeixaArquivoNemConclui()
{
    // The row exists, the file does not (404); a file of that name already in
    // the folder is left as it was.
    const QString armazenado = QStringLiteral("240610143005123-sumiu.pdf");
    // The row points at a file the server does not have.
    anexo(418, armazenado);
    m_pagina->defineDono(418);
    m_pagina->carrega();
    const QString destino = m_amb->pasta() + QStringLiteral("/baixados");
    QDir().mkpath(destino);
    {
        QFile antigo(destino + u'/' + armazenado);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        // Content the server could not send, so its survival is visible below.
        antigo.write("versão anterior");
    }
    m_amb->servicos().pastas.enqueue(destino);
    m_pagina->lvAnexos->setCurrentItem(m_pagina->lvAnexos->topLevelItem(0));
    m_pagina->lvAnexosDblClick();
    const QStringList textos = m_amb->servicos().textos();
    QCOMPARE(textos.size(), 1);
    // The 404 arrives as one message naming the error kind. The folder still holds only the old
    // file with its old content, so a failed download neither overwrites it nor adds a file.
    QVERIFY2(textos.first().startsWith(QStringLiteral("Erro: ErroHttp | Mensagem: ")), qPrintable(textos.first()));
    QVERIFY(textos.first().endsWith(QStringLiteral("404 Not Found.")));
    QCOMPARE(arquivos(destino), QStringList{armazenado});
    QFile f(destino + u'/' + armazenado);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("versão anterior"));

    // The folder chooser cancelled: nothing at all.
    m_amb->servicos().limpa();
    m_pagina->lvAnexosDblClick();
    QVERIFY(m_amb->servicos().textos().isEmpty());
}

void TstPaginaAnexos::acoesRecusadasDuranteTransferencia()
{
    // The stand-in sends /lento/ files in pieces: the download is still
    // running when its headers arrive.
    const QString armazenado = QStringLiteral("240610143005123-grande.bin");
    // 64 KiB of 'x', stored where the slow route will serve it.
    m_web->poeArquivo(Pasta + armazenado, QByteArray(64 * 1024, 'x'));
    anexo(418, armazenado);
    // With the host carrying the /lento path, the download address goes through the server's slow
    // route.
    m_amb->sessao().Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), m_web->endereco(QStringLiteral("/lento")));
    m_pagina->defineDono(418);
    m_pagina->carrega();
    const QString destino = m_amb->pasta() + QStringLiteral("/baixados");
    QDir().mkpath(destino);
    m_amb->servicos().pastas.enqueue(destino);
    // Records every busy-state change the page signals.
    QList<bool> estados;
    connect(m_pagina.get(), &TPaginaAnexos::processamentoAlterado, this, [&](bool em) { estados << em; });
    bool agiu = false;
    // Runs inside the download once its transfer starts. agiu limits the nested attempts to the
    // first start, so a transfer one of them began would not repeat them.
    connect(&m_amb->sessao().Http(), &THttp::transferenciaIniciada, this, [&] {
        if (agiu)
            return;
        agiu = true;
        // Each of the three nested actions is refused with MensagemProcessando. carrega is refused
        // without a message, so the list keeps its one row.
        QVERIFY(m_pagina->emProcesso());
        QTest::mouseClick(m_pagina->btnAnexar, Qt::LeftButton);
        QTest::mouseClick(m_pagina->btnExcluir, Qt::LeftButton);
        m_pagina->lvAnexosDblClick();
        m_pagina->carrega(); // the list stays as it is meanwhile
        QCOMPARE(m_pagina->lvAnexos->topLevelItemCount(), 1);
    });
    m_pagina->lvAnexos->setCurrentItem(m_pagina->lvAnexos->topLevelItem(0));
    m_pagina->lvAnexosDblClick();
    // Three refusals, then the completed download's message. Busy went on once and off once, one
    // file was downloaded, and the row survived the refused delete.
    QVERIFY(agiu);
    const QString processando = TPaginaAnexos::MensagemProcessando();
    QCOMPARE(m_amb->servicos().textos(),
             (QStringList{processando, processando, processando, QStringLiteral("Download Concluído!")}));
    QCOMPARE(estados, (QList<bool>{true, false}));
    QCOMPARE(arquivos(destino), QStringList{armazenado});
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltArquivoObjetivo")).toInt(), 1);
}

// Generates main for TstPaginaAnexos, so each private slot runs between init and cleanup, and data
// slots feed their rows one by one.
QTEST_MAIN(TstPaginaAnexos)
#include "tst_paginaanexos.moc"

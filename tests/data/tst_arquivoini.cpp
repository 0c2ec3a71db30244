// The configuration file class: what the user wrote stays as written (order,
// comments, line ends, encoding), the file is written only for a real change
// and never when it did not read, and values earlier versions wrote through
// QSettings read back the same.
#include "data/arquivoini.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads the whole file, or returns empty when it cannot be opened, so a missing file and an empty
// one compare alike.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreve(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    // QVERIFY and QCOMPARE return from this helper only; the calling test goes on after a failure
    // has been recorded.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// An old modification time, so that any write shows.
void envelhece(const QString &caminho)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Thirty days back: a write sets the time to about now, so comparing the times before and
    // after shows any write even on file systems with coarse times.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
}

QDateTime modificado(const QString &caminho)
{
    return QFileInfo(caminho).fileTime(QFileDevice::FileModificationTime);
}

// A file the group's Windows tools wrote: Windows-1252, CRLF, comments.
const QByteArray kLatin1 = "; Configura\xE7\xE3o do Velto\r\n"
                           "[Conexao.Homologa\xE7\xE3o]\r\n"
                           "Servidor=srvhml\\homologacao,1433\r\n"
                           "# a base de testes\r\n"
                           "Database=doRozerozovoz\r\n"
                           "\r\n"
                           "[Velto]\r\n"
                           "MensagemUltimaVersao=1.0.8.2\r\n"
                           "Observa\xE7\xE3o = S\xE3o Jo\xE3o \x80 5\r\n";

} // namespace

// One temporary folder serves every test function; init empties it so each test starts without
// Config.ini.
class TstArquivoIni : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString arquivo(const QString &nome = QStringLiteral("Config.ini")) const { return m_dir.filePath(nome); }

private slots:
    // QtTest runs init before every test function and every data row; folders are removed too,
    // since the "uma pasta" row leaves Config.ini as a directory.
    void init()
    {
        QDir d(m_dir.path());
        for (const QString &n : d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QFileInfo(d.filePath(n)).isDir() ? QDir(d.filePath(n)).removeRecursively() : d.remove(n);
    }

    void windows1252()
    {
        // The file is aged before the snapshot, so any rewrite in the steps below would change its
        // time.
        escreve(arquivo(), kLatin1);
        envelhece(arquivo());
        const QDateTime antes = modificado(arquivo());
        TArquivoIni ini(arquivo());
        QCOMPARE(ini.estado(), TArquivoIni::Estado::Ok);
        QCOMPARE(ini.codificacao(), TArquivoIni::Codificacao::Windows1252);
        QCOMPARE(ini.secoes(), (QStringList{QStringLiteral("Conexao.Homologação"), QStringLiteral("Velto")}));
        QCOMPARE(ini.chaves(QStringLiteral("Conexao.Homologação")),
                 (QStringList{QStringLiteral("Servidor"), QStringLiteral("Database")}));
        QCOMPARE(ini.valor(QStringLiteral("Velto"), QStringLiteral("Observação")), QStringLiteral("São João € 5"));
        QCOMPARE(ini.valor(QStringLiteral("Conexao.Homologação"), QStringLiteral("Servidor")),
                 QStringLiteral("srvhml\\homologacao,1433"));

        // The same values again: nothing to write, the file is not touched.
        QVERIFY(!ini.defineValor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao"), QStringLiteral("1.0.8.2")));
        // defineValor returns false when the stored value already matches; with nothing changed,
        // grava still succeeds and leaves both the bytes and the time as they were.
        QVERIFY(!ini.defineValor(QStringLiteral("Velto"), QStringLiteral("Observação"), QStringLiteral("São João € 5")));
        QVERIFY(!ini.alterado());
        QVERIFY(ini.grava());
        QCOMPARE(le(arquivo()), kLatin1);
        QCOMPARE(modificado(arquivo()), antes);

        // A change rewrites its line only, in Windows-1252, CRLF kept; a new
        // key goes after the section's last key.
        QVERIFY(ini.defineValor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao"), QStringLiteral("1.0.8.3")));
        // Descrição is new to its section, so it goes right after Database, the section's last
        // key, ahead of the blank line.
        QVERIFY(ini.defineValor(QStringLiteral("Conexao.Homologação"), QStringLiteral("Descrição"), QStringLiteral("Produção")));
        QVERIFY(ini.alterado());
        QVERIFY2(ini.grava(), qPrintable(ini.erro()));
        QVERIFY(!ini.alterado());
        // The expected bytes are the original with two edits, so every other line, comment and
        // CRLF must come back identical.
        QByteArray esperado = kLatin1;
        esperado.replace("MensagemUltimaVersao=1.0.8.2", "MensagemUltimaVersao=1.0.8.3");
        esperado.replace("Database=doRozerozovoz\r\n", "Database=doRozerozovoz\r\nDescri\xE7\xE3o=Produ\xE7\xE3o\r\n");
        QCOMPARE(le(arquivo()), esperado);
        // A fresh instance confirms the accented key reads back from disk.
        QCOMPARE(TArquivoIni(arquivo()).valor(QStringLiteral("Conexao.Homologação"), QStringLiteral("Descrição")),
                 QStringLiteral("Produção"));

        // A character Windows-1252 has not: the file becomes UTF-8 rather
        // than lose it, the accents read the same.
        QVERIFY(ini.defineValor(QStringLiteral("Velto"), QStringLiteral("Marca"), QStringLiteral("✓")));
        QVERIFY(ini.grava());
        const TArquivoIni relido(arquivo());
        QCOMPARE(relido.codificacao(), TArquivoIni::Codificacao::Utf8);
        QCOMPARE(relido.valor(QStringLiteral("Velto"), QStringLiteral("Marca")), QStringLiteral("✓"));
        // The accented value and, below, the accented section name still read correctly, so the
        // whole file was re-encoded, not only the new line.
        QCOMPARE(relido.valor(QStringLiteral("Velto"), QStringLiteral("Observação")), QStringLiteral("São João € 5"));
        QCOMPARE(relido.secoes().first(), QStringLiteral("Conexao.Homologação"));
    }

    void utf8ComBom()
    {
        // The UTF-8 byte order mark; the text after it uses LF only and has no final newline.
        const QByteArray bom = "\xEF\xBB\xBF";
        const QByteArray texto = "[Conexao.Produ\xC3\xA7\xC3\xA3o]\nServidor=srv\n\n; fim\n[Web]\nHost=intranet";
        escreve(arquivo(), bom + texto);
        TArquivoIni ini(arquivo());
        QCOMPARE(ini.codificacao(), TArquivoIni::Codificacao::Utf8ComBom);
        QCOMPARE(ini.secoes(), (QStringList{QStringLiteral("Conexao.Produção"), QStringLiteral("Web")}));
        QCOMPARE(ini.valor(QStringLiteral("Web"), QStringLiteral("Host")), QStringLiteral("intranet"));
        // Database goes after Servidor, ahead of the blank line and the comment that follow it;
        // Ovrin is a new section, appended at the end.
        QVERIFY(ini.defineValor(QStringLiteral("Conexao.Produção"), QStringLiteral("Database"), QStringLiteral("Gestão")));
        QVERIFY(ini.defineValor(QStringLiteral("Ovrin"), QStringLiteral("CaminhoSalvarTextoSQL"), QStringLiteral("/tmp/sql")));
        QVERIFY(ini.grava());
        // LF kept; the last line gets its end when a section follows it.
        QCOMPARE(le(arquivo()), bom
                                    + "[Conexao.Produ\xC3\xA7\xC3\xA3o]\nServidor=srv\nDatabase=Gest\xC3\xA3o\n\n; fim\n"
                                      "[Web]\nHost=intranet\n\n[Ovrin]\nCaminhoSalvarTextoSQL=/tmp/sql\n");
    }

    void arquivoNovo()
    {
        // A missing file is not an error: the state is Ok and there are no sections.
        TArquivoIni ini(arquivo());
        QCOMPARE(ini.estado(), TArquivoIni::Estado::Ok);
        QVERIFY(ini.secoes().isEmpty());
        QVERIFY(ini.grava()); // nothing to write: no file appears
        QVERIFY(!QFileInfo::exists(arquivo()));
        QVERIFY(ini.defineValor(QStringLiteral("Conexao.Principal"), QStringLiteral("Servidor"), QStringLiteral("srv\\inst,1433")));
        QVERIFY(ini.grava());
        // The new file uses LF line ends.
        QCOMPARE(le(arquivo()), QByteArray("[Conexao.Principal]\nServidor=srv\\inst,1433\n"));
        // grava leaves no Config.ini.lock behind.
        QVERIFY(!QFileInfo::exists(arquivo() + QStringLiteral(".lock")));
    }

    // What is not an INI file is refused, and never written.
    void recusado_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("pasta");
        // The state travels as an int and is compared as an int in recusado.
        QTest::addColumn<int>("estado");
        QByteArray aleatorio;
        // 73 and 256 share no factor, so (i*73+41)%256 runs through all 256 byte values every 256
        // steps: the 512 bytes hold each value twice, zero included.
        for (int i = 0; i < 512; ++i)
            aleatorio.append(char((i * 73 + 41) % 256));
        // The size 16 is given because the literal holds NULs: 12 bytes of text, then 4 zero bytes
        // that a plain const char* constructor would cut off.
        QTest::newRow("bytes nulos") << QByteArray("[Velto]\nA=1\n\0\0\0\0", 16) << false << int(TArquivoIni::Estado::NaoEhTexto);
        QTest::newRow("binário") << aleatorio << false << int(TArquivoIni::Estado::NaoEhTexto);
        // Readable text with neither a section header nor a key line is refused as well.
        QTest::newRow("texto sem seção nem chave") << QByteArray("isto não é\num arquivo INI\n") << false
                                                   << int(TArquivoIni::Estado::NaoEhTexto);
        QTest::newRow("BOM com UTF-8 inválido") << QByteArray("\xEF\xBB\xBF[Velto]\nA=\xE7\n") << false
                                                << int(TArquivoIni::Estado::NaoEhTexto);
        // A directory in place of the file gives Ilegivel rather than NaoEhTexto.
        QTest::newRow("uma pasta") << QByteArray() << true << int(TArquivoIni::Estado::Ilegivel);
    }
    void recusado()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, pasta);
        QFETCH(int, estado);
        if (pasta)
            QVERIFY(QDir().mkpath(arquivo()));
        else
            escreve(arquivo(), conteudo);
        TArquivoIni ini(arquivo());
        QCOMPARE(int(ini.estado()), estado);
        QVERIFY(!ini.lido());
        QVERIFY(!ini.erro().isEmpty());
        QVERIFY(ini.secoes().isEmpty());
        // With nothing read, valor falls back to its third argument.
        QCOMPARE(ini.valor(QStringLiteral("Velto"), QStringLiteral("A"), QStringLiteral("padrão")), QStringLiteral("padrão"));
        // A refused file still takes changes in memory, but grava returns false, alterado() stays
        // true, and the file keeps its bytes or stays a folder.
        QVERIFY(ini.defineValor(QStringLiteral("Conexao.Principal"), QStringLiteral("Servidor"), QStringLiteral("srv")));
        QVERIFY(!ini.grava());
        QVERIFY(ini.alterado()); // still to write
        if (pasta)
            QVERIFY(QFileInfo(arquivo()).isDir());
        else
            QCOMPARE(le(arquivo()), conteudo);
    }

    // Values earlier versions wrote through QSettings read the same as
    // QSettings reads them, names with blanks and accents included.
    void valoresDoQSettings()
    {
        const QList<QPair<QString, QVariant>> valores = {
            {QStringLiteral("simples"), QStringLiteral("doRozerozovoz")},
            {QStringLiteral("instancia"), QStringLiteral("srvbd01\\corporativo,1433")},
            {QStringLiteral("caminho"), QStringLiteral("C:\\Temp\\sql")},
            {QStringLiteral("unc"), QStringLiteral("\\\\servidor\\pasta")},
            {QStringLiteral("ponto e vírgula"), QStringLiteral("a;b")},
            {QStringLiteral("igual"), QStringLiteral("x=y")},
            {QStringLiteral("espacos"), QStringLiteral("  x  ")},
            {QStringLiteral("aspas"), QStringLiteral("\"entre aspas\"")},
            {QStringLiteral("arroba"), QStringLiteral("@arroba")},
            {QStringLiteral("acentos"), QStringLiteral("Homologação")},
            {QStringLiteral("vazio"), QString()},
            {QStringLiteral("inteiro"), 42},
            {QStringLiteral("logico"), true},
            {QStringLiteral("data"), QDateTime(QDate(2024, 3, 1), QTime(10, 0))},
            {QStringLiteral("somente data"), QDate(2024, 3, 1)},
            {QStringLiteral("bytes"), QByteArray("a,b\\c")},
            {QStringLiteral("tamanho"), QSize(800, 600)},
            {QStringLiteral("nada"), QVariant()},
        };
        {
            // The QSettings sits in its own scope, so its destructor writes the file before it is
            // read below.
            QSettings s(arquivo(), QSettings::IniFormat);
            for (const auto &[chave, valor] : valores)
                s.setValue(QStringLiteral("Cadastro de Sprint - Tela/") + chave, valor);
            s.setValue(QStringLiteral("Conexao.Homologação/Servidor"), QStringLiteral("srv\\hml,1433"));
        }
        // referencia rereads the file with QSettings and supplies the expected text for each key.
        const QSettings referencia(arquivo(), QSettings::IniFormat);
        const TArquivoIni ini(arquivo());
        QVERIFY(ini.lido());
        QCOMPARE(ini.secoes().size(), 2);
        QVERIFY(ini.secoes().contains(QStringLiteral("Cadastro de Sprint - Tela")));
        QVERIFY(ini.secoes().contains(QStringLiteral("Conexao.Homologação")));
        QCOMPARE(ini.valor(QStringLiteral("Conexao.Homologação"), QStringLiteral("Servidor")), QStringLiteral("srv\\hml,1433"));
        // Every value, typed ones included, must read as the same string that toString gives for
        // what QSettings returns.
        for (const auto &[chave, valor] : valores) {
            const QString esperado = referencia.value(QStringLiteral("Cadastro de Sprint - Tela/") + chave).toString();
            QCOMPARE(ini.valor(QStringLiteral("Cadastro de Sprint - Tela"), chave), esperado);
        }
        // Nothing is rewritten for reading, nor for setting what is there.
        const QByteArray antes = le(arquivo());
        // A second instance on the same file: setting values in the exact form already stored
        // returns false, and grava leaves the bytes alone.
        TArquivoIni outro(arquivo());
        QVERIFY(!outro.defineValor(QStringLiteral("Cadastro de Sprint - Tela"), QStringLiteral("instancia"),
                                   QStringLiteral("srvbd01\\corporativo,1433")));
        QVERIFY(!outro.defineValor(QStringLiteral("Cadastro de Sprint - Tela"), QStringLiteral("unc"),
                                   QStringLiteral("\\\\servidor\\pasta")));
        QVERIFY(outro.grava());
        QCOMPARE(le(arquivo()), antes);
    }

    // Values typed by hand are taken as written.
    void valoresDigitados_data()
    {
        QTest::addColumn<QString>("bruto");
        QTest::addColumn<QString>("valor");
        QTest::newRow("instância e porta") << "host\\instancia,1433" << "host\\instancia,1433";
        // Escapes QSettings would have written for control characters stand
        // for the instance names they start (nobody keeps a tab in a setting).
        QTest::newRow("instância como escape") << "srv\\novo,1433" << "srv\\novo,1433";
        QTest::newRow("instância como tab") << "srv\\teste" << "srv\\teste";
        QTest::newRow("instância como \\r") << "srv\\rh" << "srv\\rh";
        QTest::newRow("caminho") << "C:\\temp\\Velto" << "C:\\temp\\Velto";
        QTest::newRow("unc") << "\\\\servidor\\pasta" << "\\\\servidor\\pasta";
        // A ';' inside a value is not taken as the start of a comment.
        QTest::newRow("ponto e vírgula") << "a ; b" << "a ; b";
        // The surrounding quotes are dropped and the backslashes inside them are kept.
        QTest::newRow("entre aspas") << "\"C:\\Arquivos de Programas\"" << "C:\\Arquivos de Programas";
        QTest::newRow("arroba") << "@todos" << "@todos";
        QTest::newRow("vírgulas") << "a, b, c" << "a, b, c";
    }
    void valoresDigitados()
    {
        QFETCH(QString, bruto);
        QFETCH(QString, valor);
        // Blanks around '=' and CRLF ends; the lookup asks for "chave" against "Chave" in the
        // file, so this also checks that key names ignore case.
        escreve(arquivo(), "[S]\r\nChave = " + bruto.toUtf8() + "\r\n");
        TArquivoIni ini(arquivo());
        QCOMPARE(ini.valor(QStringLiteral("S"), QStringLiteral("chave")), valor);
    }

    // Whatever is set reads back the same, from the file too; what can be
    // written as it is, is.
    void valoresGravados_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("comoEsta");
        QTest::newRow("instância") << "srvbd01\\corporativo,1433" << true;
        QTest::newRow("unc") << "\\\\servidor\\pasta" << true;
        // A backslash before 't' is still written as it stands.
        QTest::newRow("escape de tab") << "C:\\temp" << true;
        // A doubled backslash cannot be written as it stands; the same holds for the other false
        // rows below.
        QTest::newRow("barra dupla") << "a\\\\b" << false;
        QTest::newRow("aspas") << "\"x\"" << false;
        QTest::newRow("espaços nas pontas") << " x " << false;
        QTest::newRow("quebra de linha") << "linha 1\nlinha 2" << false;
        QTest::newRow("tab") << "a\tb" << true;
        QTest::newRow("arroba dupla") << "@@x" << false;
        QTest::newRow("parece QSettings") << "@Invalid()" << false;
        QTest::newRow("parece bytes") << "@ByteArray(x)" << false;
        QTest::newRow("arroba") << "@x" << true;
        QTest::newRow("acentos") << "Produção" << true;
        QTest::newRow("vazio") << "" << true;
    }
    void valoresGravados()
    {
        QFETCH(QString, valor);
        QFETCH(bool, comoEsta);
        // comoEsta says whether escreveValor leaves the text unchanged; in every row, leValor
        // undoes escreveValor.
        QCOMPARE(TArquivoIni::escreveValor(valor) == valor, comoEsta);
        QCOMPARE(TArquivoIni::leValor(TArquivoIni::escreveValor(valor)), valor);
        TArquivoIni ini(arquivo());
        // "antes" differs from every row's value, so the next call is always a change and returns
        // true, the empty row included.
        QVERIFY(ini.defineValor(QStringLiteral("S"), QStringLiteral("Chave"), QStringLiteral("antes")));
        QCOMPARE(ini.defineValor(QStringLiteral("S"), QStringLiteral("Chave"), valor), true);
        QVERIFY(ini.grava());
        // The default "?" tells a missing key apart from the empty value of the "vazio" row.
        QCOMPARE(TArquivoIni(arquivo()).valor(QStringLiteral("S"), QStringLiteral("Chave"), QStringLiteral("?")), valor);
        // Only S exists, so no written value, a line break included, turns into an extra section
        // when the file is read again.
        QCOMPARE(TArquivoIni(arquivo()).secoes(), QStringList{QStringLiteral("S")});
    }

    // Names compare without case; new keys and sections go where they belong;
    // keys are removed.
    void edicao()
    {
        // Lower-case names, a comment and a blank line at the end of a section, a duplicate key,
        // and a last line with no newline.
        escreve(arquivo(), "[velto]\nmensagemultimaversao=1.0\n; sobre a conexão abaixo\n\n"
                           "[Conexao.A]\nServidor=a\nServidor=duplicada\n[Conexao.B]\nServidor=b");
        TArquivoIni ini(arquivo());
        QCOMPARE(ini.valor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao")), QStringLiteral("1.0"));
        QVERIFY(ini.contem(QStringLiteral("VELTO"), QStringLiteral("MENSAGEMULTIMAVERSAO")));
        QCOMPARE(ini.valor(QStringLiteral("Conexao.A"), QStringLiteral("Servidor")), QStringLiteral("a")); // the first one
        QVERIFY(ini.defineValor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao"), QStringLiteral("1.1")));
        QVERIFY(ini.defineValor(QStringLiteral("Velto"), QStringLiteral("Largura"), QStringLiteral("800")));
        QVERIFY(ini.defineValor(QStringLiteral("Conexao.B"), QStringLiteral("Database"), QStringLiteral("db")));
        // One remove drops both Servidor lines of Conexao.A, as the expected bytes show, and keeps
        // the now empty header; the second call finds nothing and returns false.
        QVERIFY(ini.remove(QStringLiteral("Conexao.A"), QStringLiteral("servidor")));
        QVERIFY(!ini.remove(QStringLiteral("Conexao.A"), QStringLiteral("servidor")));
        QVERIFY(!ini.contem(QStringLiteral("Conexao.A"), QStringLiteral("Servidor")));
        QVERIFY(ini.grava());
        // Largura lands after velto's last key, ahead of its comment; names keep the case the file
        // had; Database's line also adds the newline that "Servidor=b" lacked.
        QCOMPARE(le(arquivo()), QByteArray("[velto]\nmensagemultimaversao=1.1\nLargura=800\n; sobre a conexão abaixo\n\n"
                                           "[Conexao.A]\n[Conexao.B]\nServidor=b\nDatabase=db\n"));
        QCOMPARE(TArquivoIni(arquivo()).secoes(),
                 (QStringList{QStringLiteral("velto"), QStringLiteral("Conexao.A"), QStringLiteral("Conexao.B")}));
    }

    // Two programs with the file open: each one's change survives the other's.
    void duasInstancias()
    {
        escreve(arquivo(), "; mantido\r\n[Velto]\r\nMensagemUltimaVersao=1.0\r\n");
        // Both instances read the file before either one writes.
        TArquivoIni a(arquivo());
        TArquivoIni b(arquivo());
        QVERIFY(a.defineValor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao"), QStringLiteral("1.1")));
        QVERIFY(b.defineValor(QStringLiteral("Sprint"), QStringLiteral("Width"), QStringLiteral("900")));
        QVERIFY(a.grava());
        // The result keeps a's 1.1 and b.valor then gives 1.1: b's write takes the file as it is
        // now and applies b's own change on top.
        QVERIFY(b.grava());
        // The new section follows a blank line and uses CRLF like the rest of the file.
        QCOMPARE(le(arquivo()), QByteArray("; mantido\r\n[Velto]\r\nMensagemUltimaVersao=1.1\r\n\r\n[Sprint]\r\nWidth=900\r\n"));
        QCOMPARE(b.valor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao")), QStringLiteral("1.1"));
        // A file that went bad meanwhile is not overwritten.
        escreve(arquivo(), QByteArray("\0\0\0", 3));
        QVERIFY(a.defineValor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao"), QStringLiteral("1.2")));
        // A file that is no longer text at write time is refused and left as it is.
        QVERIFY(!a.grava());
        QCOMPARE(le(arquivo()), QByteArray("\0\0\0", 3));
        // Reading again keeps the changes not yet written.
        escreve(arquivo(), "[Velto]\nMensagemUltimaVersao=1.0\n");
        // carrega rereads the file, and the pending 1.2 stays on top of the 1.0 on disk.
        QCOMPARE(a.carrega(), TArquivoIni::Estado::Ok);
        QCOMPARE(a.valor(QStringLiteral("Velto"), QStringLiteral("MensagemUltimaVersao")), QStringLiteral("1.2"));
        QVERIFY(a.grava());
        // The write follows the reloaded file's LF line ends.
        QCOMPARE(le(arquivo()), QByteArray("[Velto]\nMensagemUltimaVersao=1.2\n"));
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication only, with no GUI.
QTEST_GUILESS_MAIN(TstArquivoIni)
#include "tst_arquivoini.moc"

// The session object's shared helpers: value, text, date, combo-box, grid
// and single-value database helpers.
#include "ambiente.h"

#include "data/consulta.h"
#include "data/embedded/bancoembutido.h"
#include "data/erros.h"
#include "versao.h"

#include <QComboBox>
#include <QtTest>
#include <sqlite3.h>

namespace {
// A grid that only records the columns it is given.
class TGradeFalsa : public IGradeDados {
public:
    // One recorded call to adicionaColuna, with the arguments kept as given, so the test can see
    // the width and the format that TGeral::AdicionaColuna passed on.
    struct Coluna {
        QString campo, titulo;
        int largura;
        TFormatoColunaDbGrid formato;
    };
    // Holds the calls in the order they arrived. The test checks that a call with a null grid adds
    // nothing: four AdicionaColuna calls leave three entries.
    QList<Coluna> colunas;
    // Appends with no checks of its own. Any mapping of the format argument happens in
    // TGeral::AdicionaColuna before this call.
    void adicionaColuna(const QString &campo, const QString &titulo, int largura, TFormatoColunaDbGrid formato) override
    {
        colunas.append({campo, titulo, largura, formato});
    }
};

// Returns an empty string when the file cannot be opened. A missing file then fails the comparison
// with the expected SQL text instead of stopping the test. The bytes are decoded as UTF-8.
QString lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TstGeral : public QObject {
    Q_OBJECT
private slots:
    // Padding fills up to tamanho, on the left unless aDireita is set: "7" with size 2 and '0'
    // gives "07". A longer text keeps its leftmost characters: "123" to size 2 gives "12". A size
    // of zero or below gives an empty string on either side.
    void completaString_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QChar>("preenchimento");
        QTest::addColumn<bool>("aDireita");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("7 -> 07") << "7" << 2 << QChar(u'0') << false << "07";
        QTest::newRow("123 cortado") << "123" << 2 << QChar(u'0') << false << "12";
        QTest::newRow("à direita") << "ab" << 5 << QChar(u' ') << true << "ab   ";
        QTest::newRow("vazio") << "" << 3 << QChar(u'x') << true << "xxx";
        QTest::newRow("tamanho exato") << "10" << 2 << QChar(u'0') << false << "10";
        QTest::newRow("tamanho zero") << "abc" << 0 << QChar(u'0') << false << "";
        QTest::newRow("tamanho negativo") << "abc" << -1 << QChar(u'0') << true << "";
    }
    void completaString()
    {
        QFETCH(QString, texto);
        QFETCH(int, tamanho);
        QFETCH(QChar, preenchimento);
        QFETCH(bool, aDireita);
        QFETCH(QString, esperado);
        // Each data row runs as its own case, so a failing row is reported by name.
        QCOMPARE(TGeral::CompletaString(texto, tamanho, preenchimento, aDireita), esperado);
    }

    // Only the ASCII digits 0 to 9 are kept. A mask with no digits gives an empty string.
    // Arabic-Indic digits and a full-width three also give an empty string, although they are
    // digits in Unicode.
    void retornaNumeros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cpf formatado") << "529.982.247-25" << "52998224725";
        QTest::newRow("máscara vazia") << "  /  /    " << "";
        QTest::newRow("misturado") << "a1b2c3" << "123";
        QTest::newRow("outros algarismos") << QStringLiteral("\u0661\u0662 ３") << "";
    }
    void retornaNumeros()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(TGeral::RetornaNumeros(texto), esperado);
    }

    // A text with no digits at all, such as the empty mask or "abc", counts as blank. It passes
    // only when obrigatorio is false. Dates are read day/month/year, and a two-digit year is
    // accepted. A time hh:mm with optional :ss may follow the date, and a time alone passes.
    // "24:00" fails. A half-filled mask such as "1 /02/2024" has digits, so it is judged as a date
    // and fails even when optional.
    void validaData_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("obrigatorio");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("máscara vazia, opcional") << "  /  /    " << false << true;
        QTest::newRow("máscara vazia, obrigatória") << "  /  /    " << true << false;
        QTest::newRow("vazio obrigatório") << "" << true << false;
        QTest::newRow("sem dígitos, opcional") << "abc" << false << true;
        QTest::newRow("31 de fevereiro") << "31/02/2024" << true << false;
        QTest::newRow("29/02 bissexto") << "29/02/2024" << true << true;
        QTest::newRow("29/02 não bissexto") << "29/02/2023" << true << false;
        QTest::newRow("dia/mês, não mês/dia") << "12/25/2024" << true << false;
        QTest::newRow("mês 13") << "13/13/2024" << true << false;
        QTest::newRow("formato ISO") << "2024-12-25" << true << false;
        QTest::newRow("ano com dois dígitos") << "1/2/24" << true << true;
        QTest::newRow("data e hora") << "25/12/2024 14:30" << true << true;
        QTest::newRow("data e hora com segundos") << "25/12/2024 14:30:59" << true << true;
        QTest::newRow("hora 24") << "25/12/2024 24:00" << true << false;
        QTest::newRow("só hora") << "12:30" << true << true;
        QTest::newRow("máscara parcial") << "1 /02/2024" << false << false;
    }
    void validaData()
    {
        QFETCH(QString, texto);
        QFETCH(bool, obrigatorio);
        QFETCH(bool, esperado);
        QCOMPARE(TGeral::ValidaData(texto, obrigatorio), esperado);
    }

    // Hours run from 0 to 23 and minutes from 0 to 59, with optional seconds. The empty mask "  :
    // " follows obrigatorio in the same way as for dates. A date, or words, are not a time.
    void validaHora_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("obrigatorio");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("08:30") << "08:30" << true << true;
        QTest::newRow("com segundos") << "23:59:59" << true << true;
        QTest::newRow("24:00") << "24:00" << true << false;
        QTest::newRow("minuto 60") << "12:60" << true << false;
        QTest::newRow("máscara vazia, opcional") << "  :  " << false << true;
        QTest::newRow("máscara vazia, obrigatória") << "  :  " << true << false;
        QTest::newRow("data não é hora") << "25/12/2024" << true << false;
        QTest::newRow("texto") << "dez horas" << true << false;
    }
    void validaHora()
    {
        QFETCH(QString, texto);
        QFETCH(bool, obrigatorio);
        QFETCH(bool, esperado);
        QCOMPARE(TGeral::ValidaHora(texto, obrigatorio), esperado);
    }

    // Day/month/year whatever the machine's or the program's locale says.
    void datasIndependemDoIdioma()
    {
        // Keeps the default locale so it can be put back after the loop. Otherwise the later tests
        // in this process would run under the last locale set.
        const QLocale antes;
        for (const QLocale &l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                 QLocale(QLocale::German, QLocale::Germany)}) {
            // setDefault changes what every default-constructed QLocale uses. US English reads
            // dates month-first, yet each of the three locales must give the same results.
            QLocale::setDefault(l);
            QVERIFY(TGeral::ValidaData(QStringLiteral("31/12/2024"), true));
            QVERIFY(!TGeral::ValidaData(QStringLiteral("12/31/2024"), true));
            // "05/03/2024" must read as 5 March, not as May 3, under every locale in the loop.
            QCOMPARE(TGeral::TextoParaDataHora(QStringLiteral("05/03/2024 14:07")),
                     QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
            QVERIFY(TGeral::ValidaHora(QStringLiteral("18:45"), true));
        }
        QLocale::setDefault(antes);
    }

    // Only exactly eleven ASCII digits are accepted, so a punctuated, short or lettered value
    // fails before any check-digit work. Eleven ones or eleven zeros pass the check-digit
    // arithmetic but are still refused. Two rows cover a computed check digit of zero, first and
    // second.
    void validaCPF_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("válido") << "52998224725" << true;
        QTest::newRow("válido 2") << "12345678909" << true;
        QTest::newRow("segundo dígito zero") << "39053344705" << true;
        QTest::newRow("primeiro dígito zero") << "04817593016" << true;
        QTest::newRow("dígito errado") << "52998224724" << false;
        QTest::newRow("onze iguais") << "11111111111" << false;
        QTest::newRow("zeros") << "00000000000" << false;
        QTest::newRow("com pontuação") << "529.982.247-25" << false;
        QTest::newRow("dez dígitos") << "5299822472" << false;
        QTest::newRow("letra") << "5299822472a" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void validaCPF()
    {
        QFETCH(QString, cpf);
        QFETCH(bool, esperado);
        QCOMPARE(TGeral::ValidaCPF(cpf), esperado);
    }

    // Format tokens use mm for the month and nn for minutes, except that mm right after hh is
    // minutes. Traced on the stamp row, "yymmddhhnnsszzz" gives 24|03|05|14|07|09|000. A plain
    // null, a typed null, unparsable text and the moment 1899-12-30 00:00 all give the default
    // "-". Database text such as "2024-03-05 14:07:09.000" is parsed before formatting.
    void isnullDataHora_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QVariant>("esperado");
        const QDateTime d(QDate(2024, 3, 5), QTime(14, 7, 9));
        QTest::newRow("nulo") << QVariant() << "dd/mm/yyyy" << QVariant(QStringLiteral("-"));
        QTest::newRow("nulo tipado") << QVariant(QMetaType::fromType<QDateTime>()) << "dd/mm/yyyy"
                                     << QVariant(QStringLiteral("-"));
        QTest::newRow("data") << QVariant(d) << "dd/mm/yyyy" << QVariant(QStringLiteral("05/03/2024"));
        QTest::newRow("data e hora") << QVariant(d) << "dd/mm/yyyy hh:nn" << QVariant(QStringLiteral("05/03/2024 14:07"));
        QTest::newRow("hora após hh") << QVariant(d) << "hh:mm" << QVariant(QStringLiteral("14:07"));
        QTest::newRow("carimbo") << QVariant(d) << "yymmddhhnnsszzz" << QVariant(QStringLiteral("240305140709000"));
        QTest::newRow("data zero") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << "dd/mm/yyyy"
                                   << QVariant(QStringLiteral("-"));
        QTest::newRow("texto do banco") << QVariant(QStringLiteral("2024-03-05 14:07:09.000")) << "dd/mm/yyyy hh:nn"
                                        << QVariant(QStringLiteral("05/03/2024 14:07"));
        QTest::newRow("texto inválido") << QVariant(QStringLiteral("abc")) << "dd/mm/yyyy"
                                        << QVariant(QStringLiteral("-"));
    }
    void isnullDataHora()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, formato);
        QFETCH(QVariant, esperado);
        QCOMPARE(TGeral::ISNULL_DateTime_ToStr(valor, formato, QStringLiteral("-")), esperado);
    }

    // Accented letters lose their accent: "Ú" becomes "U" and "Ç" becomes "C". Characters with no
    // ASCII base letter, such as "€" or "ß", become '?'.
    void removeAcento_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("nome de arquivo") << "Relatório Ú.pdf" << "Relatorio U.pdf";
        QTest::newRow("cedilha e til") << "AÇÃO ação" << "ACAO acao";
        QTest::newRow("sem vizinho ASCII") << "€5 ß" << "?5 ?";
        QTest::newRow("ASCII intacto") << "a-b_c.d (1)" << "a-b_c.d (1)";
    }
    void removeAcento()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        const QString r = TGeral::RemoveAcento(texto);
        QCOMPARE(r, esperado);
        // Checks every character of each result, beyond the expected string, to show that no
        // non-ASCII character is left.
        for (QChar c : r)
            QVERIFY(c.unicode() < 128);
    }

    // Works from a fixed table, unlike RemoveAcento. Accented capital U becomes a lowercase 'u',
    // and accented letters that are not listed stay. With especiais set, blanks and the listed
    // ASCII and Latin-1 symbols become '_', while '-', '_', '.', '/' and '\' stay. Traced:
    // "Relatório Ú.pdf" gives ó→o, blank→_, Ú→u, so "Relatorio_u.pdf". Without especiais the blank
    // stays.
    void trocaCaracterEspecial_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("especiais");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("exemplo") << "Relatório Ú.pdf" << true << "Relatorio_u.pdf";
        QTest::newRow("só acentos") << "Relatório Ú.pdf" << false << "Relatorio u.pdf";
        QTest::newRow("maiúsculas U viram u") << "ÚÙÜ úùü" << false << "uuu uuu";
        QTest::newRow("tabela de acentos")
            << "áàãâä ÁÀÃÂÄ éèê ÊÉÈ íì ÍÌ óòöõô ÓÒÖÕÔ ç Ç ñ Ñ ª º ï" << false
            << "aaaaa AAAAA eee EEE ii II ooooo OOOOO c C n N a o i";
        QTest::newRow("não listados ficam") << "ÿ Ë Î" << false << "ÿ Ë Î";
        QTest::newRow("especiais ASCII") << "<>!@#$%&*()+={}[]?;:,|\"~^`" << true
                                         << "__________________________";
        QTest::newRow("especiais Latin-1") << QStringLiteral("¨´æÆøØ£ƒ¿®½¼ßµþýÝ") << true
                                           << "_________________";
        QTest::newRow("separadores ficam") << "nome-arquivo_v1.2/x\\y" << true << "nome-arquivo_v1.2/x\\y";
    }
    void trocaCaracterEspecial()
    {
        QFETCH(QString, texto);
        QFETCH(bool, especiais);
        QFETCH(QString, esperado);
        QCOMPARE(TGeral::TrocaCaracterEspecial(texto, especiais), esperado);
    }

    // Converts to Qt's tokens: month mm becomes MM, minute nn becomes mm, and hh becomes HH for
    // 24-hour time. A mm right after hh is taken as minutes, so "hh:mm" gives "HH:mm".
    void formatoQt_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("qt");
        QTest::newRow("data") << "dd/mm/yyyy" << "dd/MM/yyyy";
        QTest::newRow("data e hora") << "dd/mm/yyyy hh:nn" << "dd/MM/yyyy HH:mm";
        QTest::newRow("minuto após hora") << "hh:mm" << "HH:mm";
        QTest::newRow("completo") << "dd/mm/yyyy hh:nn:ss.zzz" << "dd/MM/yyyy HH:mm:ss.zzz";
        QTest::newRow("carimbo") << "yymmddhhnnsszzz" << "yyMMddHHmmsszzz";
    }
    void formatoQt()
    {
        QFETCH(QString, original);
        QFETCH(QString, qt);
        QCOMPARE(TGeral::FormatoQt(original), qt);
    }

    // Returns the second or the third argument as a QVariant, and the two may be of different
    // types. A null third argument stays null.
    void iif()
    {
        QCOMPARE(TGeral::IIF(true, 1, QStringLiteral("b")), QVariant(1));
        QCOMPARE(TGeral::IIF(false, 1, QStringLiteral("b")), QVariant(QStringLiteral("b")));
        QVERIFY(TGeral::IIF(false, 1, QVariant()).isNull());
    }

    void digestoSenha_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("digesto");
        QTest::newRow("ascii") << "admin123" << "0192023A7BBD73250516F069DF18B500";
        QTest::newRow("vazia") << "" << "D41D8CD98F00B204E9800998ECF8427E";
        // Characters outside 7-bit ASCII are digested as '?': "ação" as "a??o".
        QTest::newRow("acentos") << "ação" << TGeral::DigestoSenha(QStringLiteral("a??o"));
    }
    void digestoSenha()
    {
        QFETCH(QString, senha);
        QFETCH(QString, digesto);
        QCOMPARE(TGeral::DigestoSenha(senha), digesto);
        // The length check also covers the accented row, whose expected value is computed rather
        // than written out.
        QCOMPARE(TGeral::DigestoSenha(senha).size(), 32);
    }

    // --- single-value reads ---

    void volte()
    {
        // Each test builds its own TAmbienteTeste, so the rows inserted here are not seen by other
        // tests.
        TAmbienteTeste amb({.demo = false});
        amb.sql(QStringLiteral("INSERT INTO tbgPessoa (idPessoa, nmPessoa, cdCPF) VALUES (1, 'Ana', NULL)"));
        TGeral &s = amb.sessao();
        const QString porId = QStringLiteral("SELECT nmPessoa, cdCPF FROM tbgPessoa WITH (NOLOCK) WHERE idPessoa = :id");
        // Volte runs the statement with the named binds and returns the named column of the first
        // row.
        QCOMPARE(s.Volte(porId, QStringLiteral("nmPessoa"), {{QStringLiteral("id"), 1}}), QVariant(QStringLiteral("Ana")));
        // No row: null; with a default: the default.
        QVERIFY(s.Volte(porId, QStringLiteral("nmPessoa"), {{QStringLiteral("id"), 2}}).isNull());
        QCOMPARE(s.Volte(porId, QStringLiteral("nmPessoa"), QStringLiteral("nenhum"), {{QStringLiteral("id"), 2}}),
                 QVariant(QStringLiteral("nenhum")));
        // A null value: null, or the default.
        QVERIFY(s.Volte(porId, QStringLiteral("cdCPF"), {{QStringLiteral("id"), 1}}).isNull());
        QCOMPARE(s.Volte(porId, QStringLiteral("cdCPF"), 0, {{QStringLiteral("id"), 1}}), QVariant(0));
        // Errors reach the caller.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, s.Volte(QStringLiteral("SELECT x FROM naoExiste"), QStringLiteral("x")));
        // A column name that is not in the result raises ErroBanco; it does not give null.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, s.Volte(porId, QStringLiteral("semColuna"), {{QStringLiteral("id"), 1}}));
        // Leaving out the value for :id also raises ErroBanco; it does not run with an unbound
        // parameter.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, s.Volte(porId, QStringLiteral("nmPessoa")));
    }

    void dataServidorSegueORelogio()
    {
        TAmbienteTeste amb({.demo = false});
        // 28 February 2025 is in a non-leap year, and the time is two seconds before midnight.
        // Adding a day therefore crosses into March.
        const QDateTime momento(QDate(2025, 2, 28), QTime(23, 59, 58, 123));
        amb.sessao().relogio().fixa(momento);
        QCOMPARE(amb.sessao().DataServidor(), momento);
        // GETDATE in the embedded database follows the session's fixed clock, not the machine's
        // clock.
        QCOMPARE(amb.valor(QStringLiteral("SELECT DATEADD(DAY, 1, GETDATE())")).toDateTime(),
                 momento.addDays(1));
        // DATEDIFF with DAY counts the midnights crossed. About two seconds from 23:59:58 to
        // 00:00:01 the next day gives 1.
        QCOMPARE(amb.valor(QStringLiteral("SELECT DATEDIFF(DAY, GETDATE(), '2025-03-01 00:00:01.000')")).toInt(), 1);
        // avanca moves the fixed clock forward by 2000 ms, and DataServidor follows it exactly.
        amb.sessao().relogio().avanca(2000);
        QCOMPARE(amb.sessao().DataServidor(), momento.addMSecs(2000));
    }

    void salvaTextoSQL()
    {
        TAmbienteTeste amb({.demo = false});
        TGeral &s = amb.sessao();
        TConsulta q;
        // Each line added to the query is written followed by "\n", as the expected text "SELECT
        // 1\nFROM t\n" shows.
        q.add(QStringLiteral("SELECT 1")).add(QStringLiteral("FROM t"));
        const QString alternativa = amb.pasta() + QStringLiteral("/sql");
        // The folder must exist. Writing into a folder that is missing raises ErroVelto, as the
        // last check shows.
        QDir().mkpath(alternativa);

        // No folder given nor configured: nothing is written anywhere.
        const QStringList antes = QDir(s.PastaTemporaria).entryList(QDir::Files);
        // With no folder passed and none configured, the call writes nothing. The temporary
        // folder's listing before and after is compared to show this.
        s.SalvaTextoSQL(q, QStringLiteral("lista.sql"));
        QCOMPARE(QDir(s.PastaTemporaria).entryList(QDir::Files), antes);

        // The alternative folder, without its trailing separator.
        s.SalvaTextoSQL(q, QStringLiteral("lista.sql"), alternativa);
        // The stored name is a fixed prefix, then "_", then the given name, placed in the folder.
        QCOMPARE(lerArquivo(alternativa + QStringLiteral("/VELTO_lista.sql")), QStringLiteral("SELECT 1\nFROM t\n"));
        // The configured folder, replacing a file of the same name.
        s.Ini->defineValor(QStringLiteral("Ovrin"), QStringLiteral("CaminhoSalvarTextoSQL"), alternativa + u'/');
        s.SalvaTextoSQL(QStringLiteral("SELECT 2"), QStringLiteral("lista.sql"));
        QCOMPARE(lerArquivo(alternativa + QStringLiteral("/VELTO_lista.sql")), QStringLiteral("SELECT 2\n"));
        // A name cannot leave the folder.
        s.SalvaTextoSQL(QStringLiteral("SELECT 3"), QStringLiteral("../fora.sql"));
        QVERIFY(!QFileInfo::exists(amb.pasta() + QStringLiteral("/VELTO_../fora.sql")));
        QVERIFY(!QFileInfo::exists(amb.pasta() + QStringLiteral("/fora.sql")));
        // A folder that cannot be written raises the file system's error.
        QVERIFY_THROWS_EXCEPTION(ErroVelto, s.SalvaTextoSQL(QStringLiteral("x"), QStringLiteral("a.sql"),
                                                            amb.pasta() + QStringLiteral("/naoExiste/sub")));
    }

    // --- combo boxes and grids ---

    void montaCbb()
    {
        TAmbienteTeste amb({.demo = false});
        TGeral &s = amb.sessao();
        // The blanks around "Região Sul" let the test check that item texts are trimmed.
        amb.sql(QStringLiteral("INSERT INTO tbgRegional VALUES (7, '  Região Sul  '), (3, 'Região Norte')"));
        QComboBox cbb;
        TConsulta vazia(QStringLiteral("SELECT idRegional, nmRegional FROM tbgRegional WHERE 1 = 0"));
        // With an empty result only the default text is listed, it is selected, and its key reads
        // as 0.
        s.MontaCbb(QStringLiteral("-- SEM REGIÃO --"), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
                   &cbb, vazia);
        QCOMPARE(cbb.count(), 1);
        QCOMPARE(cbb.currentIndex(), 0);
        QCOMPARE(cbb.currentText(), QStringLiteral("-- SEM REGIÃO --"));
        QCOMPARE(TGeral::CbbChave(&cbb), 0);

        // The order by id puts 3 at index 1 and 7 at index 2, after the default entry at index 0.
        TConsulta q(QStringLiteral("SELECT idRegional, nmRegional FROM tbgRegional ORDER BY idRegional"));
        s.MontaCbb(QStringLiteral("-- SEM REGIÃO --"), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
                   &cbb, q);
        QCOMPARE(cbb.count(), 3);
        QCOMPARE(cbb.itemText(2), QStringLiteral("Região Sul"));
        // CbbIndiceDoObjeto looks an item up by its key and gives -1 for a key that is not listed.
        QCOMPARE(TGeral::CbbIndiceDoObjeto(&cbb, 7), 2);
        QCOMPARE(TGeral::CbbIndiceDoObjeto(&cbb, 99), -1);
        cbb.setCurrentIndex(2);
        QCOMPARE(TGeral::CbbChave(&cbb), 7);
        QCOMPARE(TGeral::CbbChaveStr(&cbb), QStringLiteral("7"));
        // By default MontaCbb leaves the query closed once the list is filled.
        QVERIFY(!q.ativa());

        // The filled list takes the combo box's own calls.
        cbb.addItem(QStringLiteral("Região Leste"), 11);
        cbb.insertItem(1, QStringLiteral("Sem dados"));
        cbb.setItemData(1, QStringLiteral("dica"), Qt::ToolTipRole);
        QCOMPARE(cbb.count(), 5);
        QCOMPARE(cbb.findData(11), 4);
        // The insert at index 1 shifted key 7 from index 2 to index 3.
        QCOMPARE(TGeral::CbbIndiceDoObjeto(&cbb, 7), 3);
        // An item inserted without data has no user data.
        QVERIFY(!cbb.itemData(1).isValid());
        QCOMPARE(cbb.currentText(), QStringLiteral("Região Sul")); // the current entry moved with the insert
        cbb.setItemText(4, QStringLiteral("Leste"));
        QCOMPARE(cbb.findText(QStringLiteral("Leste")), 4);
        cbb.removeItem(0);
        // Removing index 0 moves the tooltip set on index 1 down to index 0.
        QCOMPARE(cbb.itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("dica"));
        QCOMPARE(cbb.itemText(0), QStringLiteral("Sem dados"));
        cbb.clear();
        QCOMPARE(cbb.count(), 0);

        // Without a default text the first row is selected; the query may stay open.
        TConsulta q2(QStringLiteral("SELECT idRegional, nmRegional FROM tbgRegional ORDER BY idRegional"));
        s.MontaCbb(QString(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"), &cbb, q2, false);
        QCOMPARE(cbb.count(), 2);
        // With no default text the first row is selected, which is id 3 under the order by id.
        QCOMPARE(TGeral::CbbChave(&cbb), 3);

        QComboBox nada;
        // Both an empty combo box and a null pointer give the key -1. CbbChaveStr is the decimal
        // text of that key.
        QCOMPARE(TGeral::CbbChave(&nada), -1);
        QCOMPARE(TGeral::CbbChaveStr(&nada), QStringLiteral("-1"));
        QCOMPARE(TGeral::CbbChave(nullptr), -1);
    }

    // A lookup list filled again from the same statement on unchanged data
    // is left as it is (the statement does not even run); a write of this
    // connection, a commit of another one, other values or another day read
    // it again.
    void listaNaoLidaDeNovoSemMudanca()
    {
        TAmbienteTeste amb({.demo = false});
        TGeral &s = amb.sessao();
        amb.sql(QStringLiteral("INSERT INTO tbgRegional VALUES (7, 'Região Sul'), (3, 'Região Norte')"));
        // Counts how many times the list statement actually runs, as seen by SQLite's trace hook.
        int execucoes = 0;
        // SQLITE_TRACE_STMT passes the statement as p, and sqlite3_sql gives its text. Only
        // statements containing "FROM tbgRegional WHERE" are counted, so the INSERTs into that
        // table are not. The callback must return 0.
        sqlite3_trace_v2(
            TBancoEmbutido::handle(amb.dm().banco()), SQLITE_TRACE_STMT,
            [](unsigned, void *contador, void *p, void *) {
                if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(p))).contains("FROM tbgRegional WHERE"))
                    ++*static_cast<int *>(contador);
                return 0;
            },
            &execucoes);
        QComboBox cbb;
        // Builds a new TConsulta for each fill. Reuse is decided by the statement text and the
        // bound values, not by the query object.
        auto monta = [&](int acima) {
            TConsulta q(QStringLiteral("SELECT idRegional, nmRegional FROM tbgRegional WHERE idRegional > :acima "
                                       "ORDER BY idRegional"));
            q.bind(QStringLiteral("acima"), acima);
            s.MontaCbb(QStringLiteral("-- TODAS --"), QStringLiteral("idRegional"), QStringLiteral("nmRegional"), &cbb, q);
        };
        auto itens = [&cbb] {
            QStringList l;
            for (int i = 0; i < cbb.count(); ++i)
                l << cbb.itemText(i);
            return l;
        };
        monta(0);
        QCOMPARE(execucoes, 1);
        // Changing the selection does not cause a new read, but the refill sets the selection back
        // to the default entry at index 0.
        cbb.setCurrentIndex(2);
        monta(0);
        QCOMPARE(execucoes, 1);
        QCOMPARE(itens(), (QStringList{QStringLiteral("-- TODAS --"), QStringLiteral("Região Norte"), QStringLiteral("Região Sul")}));
        QCOMPARE(cbb.currentIndex(), 0);

        // Only the last fill is remembered. After the run with 5, the fill with 0 runs again and
        // the count reaches 3.
        monta(5); // other values
        QCOMPARE(execucoes, 2);
        QCOMPARE(itens(), (QStringList{QStringLiteral("-- TODAS --"), QStringLiteral("Região Sul")}));
        monta(0);
        QCOMPARE(execucoes, 3);

        amb.sql(QStringLiteral("INSERT INTO tbgRegional VALUES (9, 'Região Oeste')")); // this connection
        monta(0);
        QCOMPARE(execucoes, 4);
        QCOMPARE(cbb.count(), 4);

        // another program's commit
        const QString arquivo = amb.dm().config().pasta + u'/' + amb.dm().config().database + QStringLiteral(".sqlite");
        sqlite3 *outro = nullptr;
        // A second, separate SQLite connection to the same file. sqlite3_exec commits the UPDATE
        // on its own, and the session must notice that change on the next fill.
        QCOMPARE(sqlite3_open_v2(arquivo.toUtf8().constData(), &outro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(outro, "UPDATE tbgRegional SET nmRegional = 'Região Centro' WHERE idRegional = 9", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(outro);
        monta(0);
        QCOMPARE(execucoes, 5);
        QCOMPARE(cbb.itemText(3), QStringLiteral("Região Centro"));

        // a list changed by hand is filled again
        cbb.addItem(QStringLiteral("extra"), 99);
        monta(0);
        QCOMPARE(execucoes, 6);
        QCOMPARE(cbb.count(), 4);

        // the next day (statements may compare with today)
        amb.sessao().relogio().avanca(24LL * 3600 * 1000);
        monta(0);
        QCOMPARE(execucoes, 7);
        // Removes the trace hook. The callback holds a pointer to the local execucoes, which ends
        // with this function.
        sqlite3_trace_v2(TBancoEmbutido::handle(amb.dm().banco()), 0, nullptr, nullptr);
    }

    void adicionaColuna()
    {
        TGradeFalsa grade;
        TGeral::AdicionaColuna(QStringLiteral("vlTotal"), QStringLiteral("Total"), 80, &grade, TFloatColumn);
        // The integer 3 is accepted and recorded as TDateTimeColumn. The out-of-range 9 falls back
        // to TSemFormato, and the call with a null grid is ignored.
        TGeral::AdicionaColuna(QStringLiteral("dtCadastro"), QStringLiteral("Cadastro"), 120, &grade, 3);
        TGeral::AdicionaColuna(QStringLiteral("x"), QStringLiteral("X"), 10, &grade, 9);
        TGeral::AdicionaColuna(QStringLiteral("y"), QStringLiteral("Y"), 10, nullptr, TDateColumn);
        QCOMPARE(grade.colunas.size(), 3);
        QCOMPARE(grade.colunas.at(0).formato, TFloatColumn);
        QCOMPARE(grade.colunas.at(1).formato, TDateTimeColumn);
        QCOMPARE(grade.colunas.at(1).largura, 120);
        QCOMPARE(grade.colunas.at(2).formato, TSemFormato);
    }

    // --- folders ---

    void pastas()
    {
        // No database connection is needed for the folder lookups.
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        // The special folder lookups resolve inside this test's own folder, under etc-xdg and
        // home-data, rather than the user's real folders. An unknown id gives an empty string.
        QCOMPARE(QDir(TGeral::RetornaPastaEspecialDoWindows(TGeral::CSIDL_COMMON_APPDATA)).absolutePath(),
                 QDir(amb.pasta() + QStringLiteral("/etc-xdg")).absolutePath());
        QCOMPARE(QDir(TGeral::RetornaPastaEspecialDoWindows(TGeral::CSIDL_LOCAL_APPDATA)).absolutePath(),
                 QDir(amb.pasta() + QStringLiteral("/home-data")).absolutePath());
        QVERIFY(TGeral::RetornaPastaEspecialDoWindows(99).isEmpty());
        // The temporary folder sits under the common application data folder.
        QVERIFY(s.PastaTemporaria.startsWith(amb.pasta() + QStringLiteral("/etc-xdg/Zeduvuzovov/Velto")));

        QString pasta = QStringLiteral("antes");
        // With no answer queued, SelectDirectory returns false and leaves pasta as it was.
        QVERIFY(!s.SelectDirectory(QStringLiteral("Selecione"), QString(), pasta));
        QCOMPARE(pasta, QStringLiteral("antes"));
        // Queues the answer that the folder dialog service will return on the next call.
        amb.servicos().pastas.enqueue(amb.pasta());
        QVERIFY(s.SelectDirectory(QStringLiteral("Selecione"), QString(), pasta));
        QCOMPARE(pasta, amb.pasta());
    }

    // --- the web server's address ---

    void enderecoWeb()
    {
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        QCOMPARE(s.HostWeb(), QStringLiteral(VELTO_HOST_WEB));
        QCOMPARE(s.PaginaDeSuporte, QStringLiteral("http://" VELTO_HOST_WEB "/Portal"));
        s.Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), QStringLiteral("127.0.0.1:8080/"));
        QCOMPARE(s.EnderecoWeb(QStringLiteral("/adm/Upload.aspx")), QStringLiteral("http://127.0.0.1:8080/adm/Upload.aspx"));
        QCOMPARE(s.EnderecoWeb(QStringLiteral("Portal")), QStringLiteral("http://127.0.0.1:8080/Portal"));
        // A host that carries its own https scheme keeps it; http is not added.
        s.Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), QStringLiteral("https://web.grupo"));
        QCOMPARE(s.EnderecoWeb(QStringLiteral("/Portal")), QStringLiteral("https://web.grupo/Portal"));
    }
};

// QTEST_MAIN provides the application object that the QComboBox widgets in these tests need.
QTEST_MAIN(TstGeral)
#include "tst_geral.moc"

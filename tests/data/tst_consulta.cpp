// Queries on the embedded database: searches that ignore case for accented
// letters, bound values against hostile text, the server-named functions,
// the clock, and dates read back.
#include "ambiente.h"

#include "data/consulta.h"
#include "data/dialeto.h"
#include "data/erros.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QtTest>

namespace {
// Binds each map entry by its name, opens the query and collects column 0 of every row as text, in
// row order; with an empty map nothing is bound, so any placeholder in the text is left unbound.
QStringList lista(const QString &sql, const QVariantMap &valores = {})
{
    TConsulta q(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.abre();
    QStringList l;
    while (q.proximo())
        l << q.valor(0).toString();
    return l;
}

// Fixed ids 1 to 13 let the tests name expected rows. A doubled apostrophe in the SQL literal
// stores one apostrophe, so row 5 holds Clínica O'Brien and row 12 begins with x'. The rows mix
// accents, case, and the LIKE characters %, _ and [ that the searches must treat as plain text.
const char *Nomes = R"(
    INSERT INTO tbgRegional (idRegional, nmRegional) VALUES
        (1, 'AÇÃO SOCIAL'),
        (2, 'Ação Comunitária'),
        (3, 'acao sem acento'),
        (4, 'Educação'),
        (5, 'Clínica O''Brien'),
        (6, 'Desconto 50% à vista'),
        (7, 'Desconto 500 reais'),
        (8, 'código a_b'),
        (9, 'código axb'),
        (10, 'Turma [A]'),
        (11, 'Turma A'),
        (12, 'x''; drop table tbgRegional; --'),
        (13, 'aspas "duplas" e \barra');
)";
} // namespace

class TstConsulta : public QObject {
    Q_OBJECT
private slots:
    // "ação" also finds row 4, Educação, because the pattern matches anywhere in the name.
    // Unaccented "acao" finds only row 3, so case is ignored but accents are not.
    void buscaIgnoraCaixaComAcentos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("minúsculas acham maiúsculas") << "ação" << QStringList{"1", "2", "4"};
        QTest::newRow("maiúsculas acham minúsculas") << "AÇÃO" << QStringList{"1", "2", "4"};
        QTest::newRow("acento conta") << "acao" << QStringList{"3"};
        QTest::newRow("início de palavra") << "CLÍNICA" << QStringList{"5"};
    }
    void buscaIgnoraCaixaComAcentos()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, ids);
        // Each row starts from an environment without demo data, so only the rows of Nomes are in
        // tbgRegional.
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Nomes));
        QCOMPARE(lista(QStringLiteral("SELECT idRegional FROM tbgRegional WITH (NOLOCK) "
                                      "WHERE nmRegional LIKE :padrao ORDER BY idRegional"),
                       {{QStringLiteral("padrao"), TDialeto::contem(texto)}}),
                 ids);
    }

    // The collation answers exactly as its definition (the Portuguese
    // collator, case aside, ties of case-folded texts broken by their order),
    // however it gets there: random texts with common beginnings, of letters
    // of both cases, digits, blanks, symbols, accents and a control character.
    void colacaoComoADefinicao()
    {
        TAmbienteTeste amb({.demo = false});
        // The Portuguese collator with case ignored is the first step of the reference comparison.
        QCollator colacao(QLocale(QLocale::Portuguese, QLocale::Brazil));
        colacao.setCaseSensitivity(Qt::CaseInsensitive);
        // Reduces to -1, 0 or 1. For example, "Ação" against "AÇÃO" ties in the collator, and
        // their case-folded forms are equal, so the result is 0. That matches the query's first
        // branch.
        auto definicao = [&](const QString &a, const QString &b) {
            const int r = colacao.compare(a, b);
            if (r != 0)
                return r < 0 ? -1 : 1;
            const int f = QString::compare(a.toCaseFolded(), b.toCaseFolded(), Qt::CaseSensitive);
            return f < 0 ? -1 : f > 0 ? 1 : 0;
        };
        // The alphabet includes the combining acute accent and a control character, besides
        // letters of both cases, digits, blanks and LIKE symbols.
        const QString alfabeto = QStringLiteral("aAbBcCzZ09 _-.,'[(%áÁãÃçÇéÊô\u0301\u0001");
        // A fixed seed makes every run draw the same texts, so a failing pair shows up again.
        QRandomGenerator gerador(2026);
        // bounded(max + 1) gives a length from 0 to max inclusive, so empty texts occur.
        auto texto = [&](int max) {
            QString t = QStringLiteral(""); // empty, not null (a null binds as NULL)
            for (int i = gerador.bounded(max + 1); i > 0; --i)
                t += alfabeto.at(gerador.bounded(int(alfabeto.size())));
            return t;
        };
        // Maps the NOCASE collation to -1, 0 or 1: it tests equality first, then less-than, and
        // otherwise answers 1. The statement is prepared once and rebound on each pass.
        TConsulta q(QStringLiteral("SELECT CASE WHEN :a1 = :b1 COLLATE NOCASE THEN 0 "
                                   "WHEN :a2 < :b2 COLLATE NOCASE THEN -1 ELSE 1 END"));
        int rapidos = 0;
        // Each pair shares a random beginning of up to 6 characters, followed by up to 4 more for
        // each side. Every fifth pair compares a text with its uppercase form, and other multiples
        // of seven compare a text with itself.
        for (int i = 0; i < 4000; ++i) {
            const QString comum = texto(6);
            QString a = comum + texto(4), b = comum + texto(4);
            if (i % 5 == 0)
                b = a.toUpper();
            else if (i % 7 == 0)
                b = a;
            q.bind(QStringLiteral("a1"), a).bind(QStringLiteral("b1"), b).bind(QStringLiteral("a2"), a).bind(QStringLiteral("b2"), b);
            q.abre();
            QVERIFY(q.proximo());
            const int r = q.valor(0).toInt();
            // The query is closed before the next pass binds new values on the same object.
            q.fecha();
            QVERIFY2(r == definicao(a, b), qPrintable(QStringLiteral("[%1] [%2]: %3").arg(a, b).arg(r)));
            // Counts the pairs whose UTF-8 bytes are identical. The test requires more than 100 of
            // them, so equal inputs are really exercised; the i % 7 branch alone gives several
            // hundred.
            rapidos += a.toUtf8() == b.toUtf8();
        }
        QVERIFY(rapidos > 100);
    }

    void igualdadeIgnoraCaixa()
    {
        TAmbienteTeste amb;
        // The = operator ignores case: MARIA finds the stored login maria.
        QCOMPARE(lista(QStringLiteral("SELECT nmLogin FROM segUsuario WHERE nmLogin = :l"),
                       {{QStringLiteral("l"), QStringLiteral("MARIA")}}),
                 QStringList{"maria"});
        QCOMPARE(lista(QStringLiteral("SELECT idEmpresa FROM tbgEmpresa WHERE nmFantasia = :n"),
                       {{QStringLiteral("n"), QStringLiteral("MARVESSA ASSISTÊNCIA")}}),
                 QStringList{"1"});
        // UPPER and LOWER convert accented letters too, not just ASCII.
        QCOMPARE(amb.valor(QStringLiteral("SELECT UPPER('ação')")), QVariant(QStringLiteral("AÇÃO")));
        QCOMPARE(amb.valor(QStringLiteral("SELECT LOWER('ÉDEN')")), QVariant(QStringLiteral("éden")));
        // Accented letters sort with their base letter, case aside.
        amb.sql(QStringLiteral("INSERT INTO tbgRegional (nmRegional) VALUES ('Ébano'), ('zebra'), ('ABACATE'), "
                               "('ébano'), ('Ebano')"));
        // Rows are inserted as Ébano, zebra, ABACATE, ébano, Ebano. Ebano sorts first even though
        // its id is highest, so the accent counts in the order. Ébano and ébano tie case aside,
        // and idRegional puts the earlier insert first.
        QCOMPARE(lista(QStringLiteral("SELECT nmRegional FROM tbgRegional WHERE idRegional > 3 "
                                      "ORDER BY nmRegional, idRegional")),
                 (QStringList{"ABACATE", "Ebano", "Ébano", "ébano", "zebra"}));
        // Counts Ébano and ébano but not Ebano, so equality ignores case and keeps the accent.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgRegional WHERE nmRegional = 'ÉBANO'")).toInt(), 2);
    }

    // Typed text is bound, never pasted: whatever it holds, the search finds
    // exactly the rows that contain it and changes nothing.
    void textoHostilNaBusca_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("apóstrofo") << "O'Brien" << QStringList{"5"};
        // Finds row 6 only, not row 7 (Desconto 500 reais), so % is matched literally.
        QTest::newRow("percentual") << "50%" << QStringList{"6"};
        // Only row 8 matches; row 9 (código axb) does not, so _ is not a single-character
        // wildcard.
        QTest::newRow("sublinhado") << "a_b" << QStringList{"8"};
        QTest::newRow("colchetes") << "[A]" << QStringList{"10"};
        // A lone opening bracket still finds row 10 and raises no pattern error.
        QTest::newRow("colchete aberto") << "[" << QStringList{"10"};
        QTest::newRow("comando no fim") << "'; drop table tbgRegional; --" << QStringList{"12"};
        QTest::newRow("aspas duplas e barra") << "\"duplas\" e \\barra" << QStringList{"13"};
        QTest::newRow("só percentual") << "%" << QStringList{"6"};
    }
    void textoHostilNaBusca()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, ids);
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Nomes));
        // Snapshots every id and name in one string, so any change made by running the search
        // shows in the later comparison.
        const QString antes = amb.valor(QStringLiteral("SELECT group_concat(idRegional || nmRegional, '|') FROM tbgRegional")).toString();
        QCOMPARE(lista(QStringLiteral("SELECT TOP 100 idRegional FROM tbgRegional WITH (NOLOCK) "
                                      "WHERE nmRegional LIKE :padrao ORDER BY idRegional"),
                       {{QStringLiteral("padrao"), TDialeto::contem(texto)}}),
                 ids);
        QCOMPARE(amb.valor(QStringLiteral("SELECT group_concat(idRegional || nmRegional, '|') FROM tbgRegional")).toString(),
                 antes);
        // The table must still exist exactly once after the search with the drop text has run.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tbgRegional'")).toInt(), 1);
    }

    void marcadores()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Nomes));
        // One name used twice; a colon inside a literal is not a placeholder.
        QCOMPARE(lista(QStringLiteral("SELECT 'Obs:texto' || :x FROM tbgRegional WHERE idRegional = :x"),
                       {{QStringLiteral("x"), 3}}),
                 QStringList{"Obs:texto3"});
        // The :id placeholder is never bound. abre must throw an ErroBanco whose message names the
        // placeholder.
        TConsulta faltando(QStringLiteral("SELECT 1 FROM tbgRegional WHERE idRegional = :id"));
        try {
            faltando.abre();
            QFAIL("sem erro");
        } catch (const ErroBanco &e) {
            QVERIFY(e.mensagem().contains(QStringLiteral(":id")));
        }
        // A misspelled keyword also surfaces as ErroBanco rather than a crash.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, TConsulta(QStringLiteral("SELEC 1")).abre());
    }

    void funcoesDoServidor()
    {
        TAmbienteTeste amb;
        // The data module's dialect builds the concatenation expression used below.
        const TDialeto &d = amb.dm().dialeto();
        QCOMPARE(amb.valor(QStringLiteral("SELECT ISNULL(dbo.formatarCPF(P.cdCPF), '') AS cdCPF "
                                          "FROM vwPessoa P WITH (NOLOCK) WHERE P.idPessoa = 1")),
                 QVariant(QStringLiteral("529.982.247-25")));
        // formatarCPF of NULL is NULL, so ISNULL turns it into an empty string.
        QCOMPARE(amb.valor(QStringLiteral("SELECT ISNULL(dbo.formatarCPF(NULL), '')")), QVariant(QString()));
        // A text too short to format comes back unchanged.
        QCOMPARE(amb.valor(QStringLiteral("SELECT dbo.formatarCPF('123')")), QVariant(QStringLiteral("123")));
        // LEN ignores trailing blanks: 'abc   ' gives 3.
        QCOMPARE(amb.valor(QStringLiteral("SELECT LEN('abc   ')")).toInt(), 3);
        QCOMPARE(amb.valor(QStringLiteral("SELECT LEFT('Planejamento', 5)")), QVariant(QStringLiteral("Plane")));
        QCOMPARE(amb.valor(QStringLiteral("SELECT RIGHT('Planejamento', 5)")), QVariant(QStringLiteral("mento")));
        // LEN('7') is 1, so REPLICATE gives one '0'. Concatenated with '7', that yields "07".
        QCOMPARE(amb.valor(QStringLiteral("SELECT ") + d.concat({QStringLiteral("REPLICATE('0', 2 - LEN('7'))"),
                                                                 QStringLiteral("'7'")})),
                 QVariant(QStringLiteral("07")));
        // CHARINDEX counts from 1 and ignores case: lowercase ç is found at position 2 of 'AÇÃO'.
        QCOMPARE(amb.valor(QStringLiteral("SELECT CHARINDEX('ç', 'AÇÃO')")).toInt(), 2);
        QCOMPARE(amb.valor(QStringLiteral("SELECT TOP 1 nmLogin FROM segUsuario ORDER BY nmLogin DESC")),
                 QVariant(QStringLiteral("roberto")));
        QCOMPARE(amb.valor(QStringLiteral("SELECT (SELECT TOP 1 nmFilial FROM tbgFilial ORDER BY idFilial DESC)")),
                 QVariant(QStringLiteral("Loja Vale Serena")));
        // The two-dot name dbFolha..folFuncionario reaches the personnel database from the main
        // connection.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM dbFolha..folFuncionario F WITH (NOLOCK)")).toInt(), 10);
    }

    // The embedded GETDATE() answers from the session clock.
    void validadeDoDiaInteiro()
    {
        TAmbienteTeste amb({.demo = false});
        const QDate hoje(2025, 3, 10);
        // Fixes the session clock at 23:59:59 on 10 March 2025. The start date bound below is 28
        // February.
        amb.sessao().relogio().fixa(QDateTime(hoje, QTime(23, 59, 59)));
        TConsulta ins(QStringLiteral("INSERT INTO segImagemSistemas (nmFantasiaEmpresa, dtInicio, dtFim) "
                                     "VALUES (:n, :ini, :fim)"));
        ins.bind(QStringLiteral("n"), QStringLiteral("-- TODAS AS EMPRESAS --"))
            .bind(QStringLiteral("ini"), hoje.addDays(-10))
            .bind(QStringLiteral("fim"), hoje);
        ins.executa();
        const QString valida = QStringLiteral("SELECT COUNT(*) FROM segImagemSistemas WITH (NOLOCK) "
                                              "WHERE dtInicio <= GETDATE() AND DATEADD(DAY,1, dtFim) >= GETDATE()");
        // dtFim plus one day is 11 March at midnight, which is still after 23:59:59 on 10 March,
        // so the last day counts in full.
        QCOMPARE(amb.valor(valida).toInt(), 1);
        // One second past midnight on 11 March is after dtFim plus one day, so the row is no
        // longer valid.
        amb.sessao().relogio().fixa(QDateTime(hoje.addDays(1), QTime(0, 0, 1)));
        QCOMPARE(amb.valor(valida).toInt(), 0);
        // 27 February at noon is before dtInicio, 28 February, so the row is not valid yet.
        amb.sessao().relogio().fixa(QDateTime(hoje.addDays(-11), QTime(12, 0)));
        QCOMPARE(amb.valor(valida).toInt(), 0);
    }

    void datasVoltamComoDataHora()
    {
        TAmbienteTeste amb({.demo = false});
        TConsulta ins(QStringLiteral("INSERT INTO tbgMensagem (dsTitulo, dtCadastro, dtInicioCirculacao) VALUES ('t', :a, :b)"));
        // The 7 milliseconds must survive the round trip.
        const QDateTime a(QDate(2024, 12, 31), QTime(23, 59, 58, 7));
        ins.bind(QStringLiteral("a"), a).bind(QStringLiteral("b"), QDate(2025, 1, 1));
        ins.executa();
        TConsulta q(QStringLiteral("SELECT dtCadastro, dtInicioCirculacao, SODATA(dtCadastro) AS d FROM tbgMensagem"));
        q.abre();
        QVERIFY(q.proximo());
        QCOMPARE(q.valor(QStringLiteral("dtCadastro")), QVariant(a));
        // A QDate bound as a value is read back as a QDateTime at midnight.
        QCOMPARE(q.valor(QStringLiteral("dtInicioCirculacao")), QVariant(QDateTime(QDate(2025, 1, 1), QTime(0, 0))));
        // SODATA keeps the date of dtCadastro and sets the time to midnight.
        QCOMPARE(q.valor(QStringLiteral("d")), QVariant(QDateTime(a.date(), QTime(0, 0))));
        // Texts that only look a little like dates stay texts.
        QCOMPARE(TConsulta::normaliza(QStringLiteral("2024-13-45")).typeId(), int(QMetaType::QString));
        QCOMPARE(TConsulta::normaliza(QStringLiteral("1234-56")).typeId(), int(QMetaType::QString));
    }

    // Converted moments are remembered: each text, asked twice and after
    // others like it, still gives its own moment or stays text.
    void normalizaLembraSemConfundir()
    {
        // 2023 is not a leap year, so its 29 February stays text, and so does hour 24. The
        // fractions ".5" and ".05" become 500 and 50 milliseconds.
        const QList<QPair<QString, QVariant>> casos{
            {QStringLiteral("2024-02-29 10:00:00.000"), QDateTime(QDate(2024, 2, 29), QTime(10, 0))},
            {QStringLiteral("2023-02-29 10:00:00.000"), QStringLiteral("2023-02-29 10:00:00.000")},
            {QStringLiteral("2024-02-29"), QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
            {QStringLiteral("2024-02-29 00:00"), QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
            {QStringLiteral("2024-02-29T10:00:00.5"), QDateTime(QDate(2024, 2, 29), QTime(10, 0, 0, 500))},
            {QStringLiteral("2024-02-29 10:00:00.05"), QDateTime(QDate(2024, 2, 29), QTime(10, 0, 0, 50))},
            {QStringLiteral("2024-02-29 24:00:00.000"), QStringLiteral("2024-02-29 24:00:00.000")},
            {QStringLiteral("2024-17-01 10:00:00.000"), QStringLiteral("2024-17-01 10:00:00.000")},
            {QStringLiteral("2024-01-99"), QStringLiteral("2024-01-99")},
            {QStringLiteral("9999-12-31 23:59:59.999"), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))},
        };
        // Three passes over the list, so the second and third answers come after every other case
        // has been converted once.
        for (int vez = 0; vez < 3; ++vez)
            for (const auto &[texto, esperado] : casos) {
                const QVariant v = TConsulta::normaliza(texto);
                QVERIFY2(v.typeId() == esperado.typeId() && v == esperado, qPrintable(texto));
            }
    }

    // A statement run again by the same object binds its new values; after
    // the connection is opened again it is prepared again.
    void mesmaConsultaDeNovo()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Nomes));
        TConsulta q;
        auto le = [&q](int id) {
            // limpa empties the text; add then appends the two parts and bind sets :id for this
            // call.
            q.limpa();
            q.add(QStringLiteral("SELECT nmRegional FROM tbgRegional WITH (NOLOCK)"))
                .add(QStringLiteral("WHERE idRegional = :id"))
                .bind(QStringLiteral("id"), id);
            q.abre();
            const QString nome = q.proximo() ? q.valor(QStringLiteral("nmRegional")).toString() : QString();
            q.fecha();
            return nome;
        };
        QCOMPARE(le(4), QStringLiteral("Educação"));
        QCOMPARE(le(11), QStringLiteral("Turma A"));
        // No row with id 99, so proximo is false and the lambda returns a null QString.
        QCOMPARE(le(99), QString());
        QString erro;
        // Connecting again with the same configuration must not break the statement already
        // prepared on q.
        QVERIFY2(amb.dm().conecta(amb.dm().config(), &erro), qPrintable(erro));
        QCOMPARE(le(5), QStringLiteral("Clínica O'Brien"));
        amb.dm().fecha();
        // With the connection closed, the same object throws ErroBanco instead of reading.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, le(5));
        QVERIFY2(amb.dm().conecta(amb.dm().config(), &erro), qPrintable(erro));
        QCOMPARE(le(4), QStringLiteral("Educação"));
        // Another text on the same object.
        q.limpa();
        // sql replaces the text on the same object; BETWEEN 11 AND 13 counts rows 11, 12 and 13,
        // giving 3.
        q.sql(QStringLiteral("SELECT COUNT(*) AS n FROM tbgRegional WHERE idRegional BETWEEN :id AND 13")).bind(QStringLiteral("id"), 11);
        q.abre();
        QVERIFY(q.proximo());
        QCOMPARE(q.valor(QStringLiteral("n")).toInt(), 3);
    }
};

// QTEST_MAIN supplies main, which runs each private slot in turn. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstConsulta)
#include "tst_consulta.moc"

// Scalar functions with the corporate server's names and behaviour, so that
// SQL text shared by both engines runs on the embedded one.
#include "data/consulta.h"
#include "data/dm.h"
#include "data/embedded/bancoembutido.h"
#include "data/servicos.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <sqlite3.h>

namespace {

// SQLite converts the value to UTF-16 on request, and the byte count is read after the text, so it
// refers to that converted form; halving it gives QString code units. A NULL value yields no
// pointer and so an empty string.
QString texto(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char16_t *>(sqlite3_value_text16(v));
    if (!p)
        return {};
    return QString::fromUtf16(p, sqlite3_value_bytes16(v) / 2);
}

void resultadoTexto(sqlite3_context *ctx, const QString &s)
{
    // The size is in bytes, two per code unit. SQLITE_TRANSIENT makes SQLite take its own copy,
    // because the QString may be gone once this returns.
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

// An SQL NULL gives an invalid QDateTime, and every caller turns that into a NULL result. Text
// goes through TConsulta::normaliza first, and a value that QVariant cannot convert to a date also
// ends up invalid.
QDateTime dataHora(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    return TConsulta::normaliza(texto(v)).toDateTime();
}

// Every date these functions return is text in this one sortable layout with milliseconds, so
// results compare and parse alike.
QString formata(const QDateTime &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

const TDMPai *dmDe(sqlite3_context *ctx)
{
    return static_cast<const TDMPai *>(sqlite3_user_data(ctx));
}

// The clock comes from the data module passed as user data in registraFuncoes, and the system
// clock is used when there is none. The function is registered as non-deterministic so SQLite
// evaluates it on each call.
void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const TDMPai *dm = dmDe(ctx);
    const QDateTime agora = dm && dm->relogio() ? dm->relogio()->agora() : QDateTime::currentDateTime();
    resultadoTexto(ctx, formata(agora));
}

QString parte(sqlite3_value *v)
{
    return texto(v).trimmed().toUpper();
}

// A NULL date or NULL count gives NULL, and an unknown unit gives an SQL error. DAYOFYEAR, DY and
// WEEKDAY all add whole days, as DAY does. Hours and minutes become seconds: HOUR with n = 2 adds
// 7200 s. Month and year counts are narrowed to int before QDateTime adds them.
void fnDateAdd(sqlite3_context *ctx, int, sqlite3_value **a)
{
    const QString p = parte(a[0]);
    const qint64 n = sqlite3_value_int64(a[1]);
    QDateTime d = dataHora(a[2]);
    if (!d.isValid() || sqlite3_value_type(a[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (p == u"DAY" || p == u"DD" || p == u"D" || p == u"DAYOFYEAR" || p == u"DY" || p == u"WEEKDAY")
        d = d.addDays(n);
    else if (p == u"WEEK" || p == u"WK" || p == u"WW")
        d = d.addDays(7 * n);
    else if (p == u"MONTH" || p == u"MM" || p == u"M")
        d = d.addMonths(int(n));
    else if (p == u"YEAR" || p == u"YY" || p == u"YYYY")
        d = d.addYears(int(n));
    else if (p == u"HOUR" || p == u"HH")
        d = d.addSecs(3600 * n);
    else if (p == u"MINUTE" || p == u"MI" || p == u"N")
        d = d.addSecs(60 * n);
    else if (p == u"SECOND" || p == u"SS" || p == u"S")
        d = d.addSecs(n);
    else if (p == u"MILLISECOND" || p == u"MS")
        d = d.addMSecs(n);
    else {
        sqlite3_result_error(ctx, "DATEADD: unidade desconhecida", -1);
        return;
    }
    resultadoTexto(ctx, formata(d));
}

// Counts the boundaries of the unit crossed between the two moments, as the
// server does (DATEDIFF(DAY, '23:59', '00:01 next day') = 1).
void fnDateDiff(sqlite3_context *ctx, int, sqlite3_value **a)
{
    const QString p = parte(a[0]);
    const QDateTime x = dataHora(a[1]);
    const QDateTime y = dataHora(a[2]);
    if (!x.isValid() || !y.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 r = 0;
    // Floor division of seconds counted from a fixed midnight, so moments before it also round
    // down: s = -1, seg = 60 gives (-1-60+1)/60 = -1, not 0. A difference of these floors counts
    // boundaries, so 10:59:59 to 11:00:00 is 1 hour.
    auto trunca = [](const QDateTime &d, int seg) {
        const qint64 s = QDateTime(QDate(2000, 1, 1), QTime(0, 0)).secsTo(d);
        return (s >= 0 ? s / seg : (s - seg + 1) / seg);
    };
    // DAY compares calendar dates and ignores the time. MONTH from December of one year to January
    // of the next is 12 + (1 - 12) = 1. For WEEK, dayOfWeek() % 7 makes Sunday 0, so weeks start
    // on Sunday: from a Saturday (6) to the next day, (1 + 6) / 7 = 1.
    if (p == u"DAY" || p == u"DD" || p == u"D")
        r = x.date().daysTo(y.date());
    else if (p == u"MONTH" || p == u"MM" || p == u"M")
        r = (y.date().year() - x.date().year()) * 12 + (y.date().month() - x.date().month());
    else if (p == u"YEAR" || p == u"YY" || p == u"YYYY")
        r = y.date().year() - x.date().year();
    else if (p == u"HOUR" || p == u"HH")
        r = trunca(y, 3600) - trunca(x, 3600);
    else if (p == u"MINUTE" || p == u"MI" || p == u"N")
        r = trunca(y, 60) - trunca(x, 60);
    else if (p == u"SECOND" || p == u"SS" || p == u"S")
        r = trunca(y, 1) - trunca(x, 1);
    else if (p == u"WEEK" || p == u"WK" || p == u"WW")
        r = (x.date().daysTo(y.date()) + (x.date().dayOfWeek() % 7)) / 7;
    else {
        sqlite3_result_error(ctx, "DATEDIFF: unidade desconhecida", -1);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

// Qt numbers Monday 1 to Sunday 7, so % 7 + 1 gives Monday 2 and Saturday 7. Units that DATEADD
// accepts, such as WEEK or MILLISECOND, are an error here.
void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **a)
{
    const QString p = parte(a[0]);
    const QDateTime d = dataHora(a[1]);
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    int r = 0;
    if (p == u"DAY" || p == u"DD" || p == u"D")
        r = d.date().day();
    else if (p == u"MONTH" || p == u"MM" || p == u"M")
        r = d.date().month();
    else if (p == u"YEAR" || p == u"YY" || p == u"YYYY")
        r = d.date().year();
    else if (p == u"WEEKDAY" || p == u"DW")
        r = d.date().dayOfWeek() % 7 + 1; // Sunday = 1
    else if (p == u"HOUR" || p == u"HH")
        r = d.time().hour();
    else if (p == u"MINUTE" || p == u"MI" || p == u"N")
        r = d.time().minute();
    else if (p == u"SECOND" || p == u"SS" || p == u"S")
        r = d.time().second();
    else if (p == u"DAYOFYEAR" || p == u"DY")
        r = d.date().dayOfYear();
    else {
        sqlite3_result_error(ctx, "DATEPART: unidade desconhecida", -1);
        return;
    }
    sqlite3_result_int(ctx, r);
}

// Campo selects year (0), month (1) or day (2); registraFuncoes instantiates all three as YEAR,
// MONTH and DAY.
template<int Campo>
void fnParteData(sqlite3_context *ctx, int, sqlite3_value **a)
{
    const QDateTime d = dataHora(a[0]);
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Campo == 0 ? d.date().year() : Campo == 1 ? d.date().month() : d.date().day());
}

// Keeps the date, sets the time to midnight, and returns it in the same text layout as the other
// date functions.
void fnSoData(sqlite3_context *ctx, int, sqlite3_value **a)
{
    const QDateTime d = dataHora(a[0]);
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    resultadoTexto(ctx, formata(QDateTime(d.date(), QTime(0, 0))));
}

// Only trailing blanks are dropped; leading ones count. "ab  " gives 2 and "  ab" gives 4.
void fnLen(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = texto(a[0]);
    while (s.endsWith(u' '))
        s.chop(1);
    sqlite3_result_int(ctx, int(s.size()));
}

// The repeat count is capped at 8000. A count of zero, a negative one or a NULL one (read as 0)
// gives empty text, not NULL.
void fnReplicate(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = sqlite3_value_int64(a[1]);
    resultadoTexto(ctx, n > 0 ? texto(a[0]).repeated(qMin<qint64>(n, 8000)) : QString());
}

// A negative length is clamped to 0, which gives empty text. A length past the end returns the
// whole text, as QString::left does.
void fnEsquerda(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultadoTexto(ctx, texto(a[0]).left(qMax<qint64>(0, sqlite3_value_int64(a[1]))));
}

void fnDireita(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultadoTexto(ctx, texto(a[0]).right(qMax<qint64>(0, sqlite3_value_int64(a[1]))));
}

// Result is 1-based, and 0 when the needle is absent (indexOf's -1 plus 1). A start below 1 counts
// as 1. CHARINDEX('b', 'abcb', 3) searches from index 2, finds 3 and returns 4. Matching ignores
// case.
void fnCharIndex(sqlite3_context *ctx, int n, sqlite3_value **a)
{
    const QString agulha = texto(a[0]);
    const QString palheiro = texto(a[1]);
    const int inicio = n > 2 ? qMax(1, sqlite3_value_int(a[2])) : 1;
    sqlite3_result_int(ctx, int(palheiro.indexOf(agulha, inicio - 1, Qt::CaseInsensitive) + 1));
}

// QString's case mapping also covers accented letters.
void fnUpper(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultadoTexto(ctx, texto(a[0]).toUpper());
}

void fnLower(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultadoTexto(ctx, texto(a[0]).toLower());
}

// Registered with any number of arguments. A NULL argument adds nothing, because texto gives an
// empty string for it.
void fnConcat(sqlite3_context *ctx, int n, sqlite3_value **a)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += texto(a[i]);
    resultadoTexto(ctx, s);
}

// Only the digits are kept. Exactly 11 are laid out as 3.3.3-2, so "12345678901" becomes
// "123.456.789-01"; any other count returns the input unchanged.
void fnFormatarCPF(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString d;
    for (QChar c : texto(a[0]))
        if (c.isDigit())
            d += c;
    if (d.size() != 11) {
        resultadoTexto(ctx, texto(a[0]));
        return;
    }
    resultadoTexto(ctx, d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.right(2));
}

// LIKE with the server's pattern language (%, _, [set], [^set], ranges,
// optional ESCAPE) and case folding for every letter, accented ones included.
bool casa(const QString &p, int i, const QString &s, int j, QChar escape)
{
    while (i < p.size()) {
        QChar c = p.at(i);
        // The escape makes the next pattern character literal. An escape as the last pattern
        // character falls through and is compared as an ordinary character.
        if (!escape.isNull() && c == escape && i + 1 < p.size()) {
            if (j >= s.size() || s.at(j).toCaseFolded() != p.at(i + 1).toCaseFolded())
                return false;
            i += 2;
            ++j;
            continue;
        }
        // A run of % counts as one. A trailing % matches the rest. Otherwise each later start
        // position, the end included, is tried recursively, so the work grows with the number of
        // %.
        if (c == u'%') {
            while (i < p.size() && p.at(i) == u'%')
                ++i;
            if (i == p.size())
                return true;
            for (int k = j; k <= s.size(); ++k)
                if (casa(p, i, s, k, escape))
                    return true;
            return false;
        }
        // From here on each token consumes one character, so a used-up subject cannot match.
        if (j >= s.size())
            return false;
        if (c == u'_') {
            ++i;
            ++j;
            continue;
        }
        // The search for ']' starts at i + 2, so a ']' right after '[' is a member: "[]a]" matches
        // ']' or 'a'. Without a closing ']' the '[' falls through as a literal. "[^]" is a set
        // holding '^', because negation needs at least one more character.
        if (c == u'[') {
            const int fim = p.indexOf(u']', i + 2);
            if (fim > i) {
                QString conjunto = p.mid(i + 1, fim - i - 1);
                bool nega = conjunto.startsWith(u'^') && conjunto.size() > 1;
                if (nega)
                    conjunto.remove(0, 1);
                const QChar alvo = s.at(j).toCaseFolded();
                bool achou = false;
                for (int k = 0; k < conjunto.size(); ++k) {
                    // A range compares case-folded code units. A '-' at the start or end of the
                    // set has no pair around it and is a literal member.
                    if (k + 2 < conjunto.size() && conjunto.at(k + 1) == u'-') {
                        const QChar a = conjunto.at(k).toCaseFolded();
                        const QChar b = conjunto.at(k + 2).toCaseFolded();
                        if (alvo >= a && alvo <= b)
                            achou = true;
                        k += 2;
                    } else if (conjunto.at(k).toCaseFolded() == alvo) {
                        achou = true;
                    }
                }
                // Fails when the character is found in a negated set or is missing from a plain
                // one.
                if (achou == nega)
                    return false;
                i = fim + 1;
                ++j;
                continue;
            }
        }
        if (s.at(j).toCaseFolded() != c.toCaseFolded())
            return false;
        ++i;
        ++j;
    }
    // Once the pattern is exhausted, it matches only if the subject is consumed too.
    return j == s.size();
}

void fnLike(sqlite3_context *ctx, int n, sqlite3_value **a)
{
    // like(pattern, value [, escape]) as SQLite calls it for "value LIKE pattern".
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A null QChar means no escape character; casa checks for this before comparing.
    QChar escape;
    if (n > 2) {
        const QString e = texto(a[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    sqlite3_result_int(ctx, casa(texto(a[0]), 0, texto(a[1]), 0, escape) ? 1 : 0);
}

// Letters, digits and the blank: one primary weight each in the collation
// below, in the order blank < digits < letters, case aside; the same order as
// their lower-case bytes.
constexpr bool simples(unsigned char c)
{
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr unsigned char minuscula(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The answer of comparaSemCaixa read from the bytes alone, when they settle
// it: equal bytes; or, after a common part (same bytes or same letters but for
// case), a first difference between two simple characters or the end of one
// text. 2 when the bytes do not settle it (an accent, a symbol, ...). Texts
// that tie and texts that differ early, the common cases of ORDER BY, GROUP BY
// and joins, are thus told apart without the collator.
int comparaPelosBytes(int n1, const unsigned char *a, int n2, const unsigned char *b)
{
    // "Ana" against "ANTONIO": A/A and n/N differ only by case, then 'a' and 't' are both simple,
    // so -1. Any byte of a multi-byte UTF-8 character is 0x80 or more and never simple, so "abc"
    // against "ábc" returns 2.
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        const unsigned char x = a[i], y = b[i];
        if (x == y)
            continue;
        if (!simples(x) || !simples(y))
            return 2;
        const unsigned char mx = minuscula(x), my = minuscula(y);
        if (mx != my)
            return mx < my ? -1 : 1;
    }
    // One text ends where the other goes on: the shorter first (so it is in
    // the collator, and in the tie-break when what follows is ignorable).
    // Equal length and only case apart: equal.
    return n1 == n2 ? 0 : n1 < n2 ? -1 : 1;
}

// The NOCASE collation, as the server's case-insensitive, accent-sensitive
// collation: "ação" = "AÇÃO" but not "acao"; accented letters sort with their
// base letter (Portuguese order), not after 'z'.
int comparaSemCaixa(void *, int n1, const void *p1, int n2, const void *p2)
{
    if (const int r = comparaPelosBytes(n1, static_cast<const unsigned char *>(p1), n2,
                                        static_cast<const unsigned char *>(p2));
        r != 2)
        return r;
    // One collator per thread, built on first use, so no collator object is shared between threads
    // calling the collation.
    static thread_local const QCollator colacao = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    // The bytes are UTF-8 because the collation is registered with SQLITE_UTF8.
    const QString a = QString::fromUtf8(static_cast<const char *>(p1), n1);
    const QString b = QString::fromUtf8(static_cast<const char *>(p2), n2);
    const int r = colacao.compare(a, b);
    if (r != 0)
        return r < 0 ? -1 : 1;
    // Texts the collation cannot tell apart but that differ by more than
    // case keep a stable order, so that equality means "same but for case".
    const int f = QString::compare(a.toCaseFolded(), b.toCaseFolded(), Qt::CaseSensitive);
    return f < 0 ? -1 : f > 0 ? 1 : 0;
}

} // namespace

namespace TBancoEmbutido {

// The same name with two argument counts, as with CHARINDEX and like, registers two separate
// entries. The data module is user data for every function, but only fnGetDate reads it; no
// destructor is given, so it must outlive the connection. Registering "like" replaces SQLite's
// LIKE operator on this connection.
void registraFuncoes(sqlite3 *h, const TDMPai *dm)
{
    struct F {
        const char *nome;
        int n;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
        bool determinista;
    };
    static const F funcoes[] = {
        {"GETDATE", 0, fnGetDate, false},
        {"DATEADD", 3, fnDateAdd, true},
        {"DATEDIFF", 3, fnDateDiff, true},
        {"DATEPART", 2, fnDatePart, true},
        {"YEAR", 1, fnParteData<0>, true},
        {"MONTH", 1, fnParteData<1>, true},
        {"DAY", 1, fnParteData<2>, true},
        {"SODATA", 1, fnSoData, true},
        {"LEN", 1, fnLen, true},
        {"REPLICATE", 2, fnReplicate, true},
        {"ESQUERDA", 2, fnEsquerda, true},
        {"DIREITA", 2, fnDireita, true},
        {"CHARINDEX", 2, fnCharIndex, true},
        {"CHARINDEX", 3, fnCharIndex, true},
        {"UPPER", 1, fnUpper, true},
        {"LOWER", 1, fnLower, true},
        {"CONCAT", -1, fnConcat, true},
        {"formatarCPF", 1, fnFormatarCPF, true},
        {"like", 2, fnLike, true},
        {"like", 3, fnLike, true},
    };
    for (const F &f : funcoes)
        sqlite3_create_function_v2(h, f.nome, f.n, SQLITE_UTF8 | (f.determinista ? SQLITE_DETERMINISTIC : 0),
                                   const_cast<TDMPai *>(dm), f.fn, nullptr, nullptr, nullptr);
    // Registering under the name NOCASE replaces SQLite's built-in NOCASE on this connection, so
    // columns and expressions declared COLLATE NOCASE sort and compare with comparaSemCaixa.
    sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, comparaSemCaixa, nullptr);
}

} // namespace TBancoEmbutido

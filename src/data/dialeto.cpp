/*
 * Builds SQL fragments that differ between the server's T-SQL and the embedded engine, and
 * rewrites server-style text for that engine. Each fragment method checks embutido() and returns
 * one form or the other; the engine forms pass through marca, which wraps them only while
 * RegistroSql is recording. traduz runs a chain of regex replacements through substitui, which
 * only touches matches that foraDeLiterais places outside quotes and comments, and then moves TOP
 * to LIMIT. marcadores uses the same literal check to list the placeholder names a text needs
 * bound.
 */
#include "data/dialeto.h"

#include "data/registrosql.h"

#include "data/embedded/bancoembutido.h"

#include <QRegularExpression>

QString TDialeto::nolock() const
{
    return embutido() ? QString() : QStringLiteral(" WITH (NOLOCK)");
}

QString TDialeto::bloqueia() const
{
    return embutido() ? QString() : QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
}

namespace {

// While the program's statements are recorded for the T-SQL check, what the
// embedded engine's forms below put into a text is marked, so the check
// puts the server's form back and judges only what was written by hand:
// /*velto_<kind>*/<text>/*velto_fim*/ (comments: the engine skips them; no
// colon, which Qt would take for a placeholder even inside a comment).
QString marca(const char *tipo, const QString &texto)
{
    // When nothing is being recorded, the engine text goes out unmarked, so normal runs carry no
    // extra comments.
    if (!RegistroSql::ativo())
        return texto;
    return QStringLiteral("/*velto_") + QLatin1String(tipo) + QStringLiteral("*/") + texto
        + QStringLiteral("/*velto_fim*/");
}

} // namespace

QString TDialeto::juncaoNaOrdem() const
{
    return embutido() ? marca("juncao", QStringLiteral("Cross Join")) : QStringLiteral("Inner Join");
}

QString TDialeto::peloIndice(const QString &indice) const
{
    return embutido() ? marca("indice", QStringLiteral(" INDEXED BY ") + indice) : QString();
}

// The trailing space lets the result go straight after SELECT, as in "SELECT " + top(5) + "a".
QString TDialeto::top(int n) const
{
    return embutido() ? QString() : QStringLiteral("TOP %1 ").arg(n);
}

QString TDialeto::limite(int n) const
{
    return embutido() ? marca("limite", QStringLiteral(" LIMIT %1").arg(n)) : QString();
}

QString TDialeto::concat(const QStringList &partes) const
{
    // For example, {"a","b"} gives "(a + b)" on the server and "(a || b)" on the engine; only the
    // operator is marked.
    return QStringLiteral("(") + partes.join(embutido() ? marca("concat", QStringLiteral(" || ")) : QStringLiteral(" + "))
        + QStringLiteral(")");
}

QString TDialeto::folha(const QString &objeto) const
{
    // The engine form "dbFolha.x" is the one traduz also produces from "dbFolha..x".
    return (embutido() ? marca("folha", QStringLiteral("dbFolha.")) : QStringLiteral("dbFolha..")) + objeto;
}

QString TDialeto::somaDias(const QString &expr, const QString &dias) const
{
    // Days come before the expression: somaDias("dtX", "3") gives "DATEADD(DAY, 3, dtX)", or
    // "DATEADD('DAY', 3, dtX)" on the engine with only the prefix marked.
    return embutido() ? marca("somadias", QStringLiteral("DATEADD('DAY', ")) + QStringLiteral("%1, %2)").arg(dias, expr)
                      : QStringLiteral("DATEADD(DAY, %1, %2)").arg(dias, expr);
}

QString TDialeto::dataTela(const QString &expr) const
{
    return embutido() ? marca("datatela", QStringLiteral("strftime('%d/%m/%Y', ")) + expr + u')'
                      : QStringLiteral("FORMAT(%1, 'dd/MM/yyyy')").arg(expr);
}

QString TDialeto::soData(const QString &expr) const
{
    return embutido() ? marca("sodata", QStringLiteral("SODATA(")) + expr + u')'
                      : QStringLiteral("CAST(CAST(%1 AS DATE) AS DATETIME)").arg(expr);
}

namespace {

// Positions in `sql` that lie outside string literals, quoted identifiers
// and comments.
QVector<bool> foraDeLiterais(const QString &sql)
{
    QVector<bool> fora(sql.size(), true);
    QChar aberto;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!aberto.isNull()) {
            fora[i] = false;
            // A doubled quote closes the literal and reopens it at once, so all of "'it''s'"
            // counts as inside.
            if (c == aberto)
                aberto = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            aberto = c;
            fora[i] = false;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            // Stops at the newline, which stays marked as outside; the outer loop's ++i then steps
            // past it.
            while (i < sql.size() && sql.at(i) != u'\n')
                fora[i++] = false;
        } else if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
            const int fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int ate = fim < 0 ? sql.size() : fim + 2;
            for (; i < ate; ++i)
                fora[i] = false;
            --i;
        }
    }
    return fora;
}

// Replaces every match of `re` that starts outside literals.
QString substitui(const QString &sql, const QRegularExpression &re, const QString &por)
{
    const QVector<bool> fora = foraDeLiterais(sql);
    QString saida;
    int ultimo = 0;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        // A match that starts inside a literal is skipped; ultimo does not move, so its text is
        // copied unchanged later.
        if (!fora.value(m.capturedStart(), false))
            continue;
        saida += sql.mid(ultimo, m.capturedStart() - ultimo);
        QString troca = por;
        for (int g = 1; g <= re.captureCount(); ++g)
            troca.replace(QStringLiteral("\\%1").arg(g), m.captured(g));
        saida += troca;
        ultimo = m.capturedEnd();
    }
    saida += sql.mid(ultimo);
    return saida;
}

// "SELECT TOP n ..." becomes "SELECT ... LIMIT n", at the end of the statement
// or of the parenthesised sub-query that holds it.
QString traduzTop(QString sql)
{
    static const QRegularExpression re(QStringLiteral("\\bSELECT\\s+(DISTINCT\\s+)?TOP\\s*\\(?\\s*(\\d+)\\s*\\)?\\s+"),
                                       QRegularExpression::CaseInsensitiveOption);
    // Each pass rewrites only the first TOP found outside literals and then rescans, since every
    // rewrite shifts the positions; the loop ends when none is left.
    for (;;) {
        const QVector<bool> fora = foraDeLiterais(sql);
        QRegularExpressionMatch m;
        int inicio = 0;
        bool achou = false;
        while (true) {
            m = re.match(sql, inicio);
            if (!m.hasMatch())
                break;
            if (fora.value(m.capturedStart())) {
                achou = true;
                break;
            }
            inicio = m.capturedEnd();
        }
        if (!achou)
            return sql;
        // Find where this SELECT ends: the parenthesis closing its level, or the end.
        int nivel = 0;
        int fim = sql.size();
        // The level counts parentheses opened after TOP; a ")" at level zero closes this SELECT's
        // own sub-query.
        for (int i = m.capturedEnd(); i < sql.size(); ++i) {
            if (!fora.value(i))
                continue;
            const QChar c = sql.at(i);
            if (c == u'(') {
                ++nivel;
            } else if (c == u')') {
                if (nivel == 0) {
                    fim = i;
                    break;
                }
                --nivel;
            } else if (c == u';' && nivel == 0) {
                fim = i;
                break;
            }
        }
        QString corpoFim = sql.left(fim);
        // Trailing blanks are trimmed so that LIMIT follows the last token with one space.
        while (corpoFim.endsWith(u' ') || corpoFim.endsWith(u'\n') || corpoFim.endsWith(u'\t') || corpoFim.endsWith(u'\r'))
            corpoFim.chop(1);
        const QString limite = QStringLiteral(" LIMIT ") + m.captured(2);
        const QString depois = sql.mid(fim);
        // "SELECT TOP 5 a FROM t" becomes "SELECT a FROM t LIMIT 5"; the six characters copied
        // keep SELECT as it was written.
        const QString antes = corpoFim.left(m.capturedStart()) + sql.mid(m.capturedStart(), 6) + u' '
            + m.captured(1) + corpoFim.mid(m.capturedEnd());
        // A space goes before the rest only when it does not begin with ")" or ";".
        const bool colado = depois.isEmpty() || depois.startsWith(u')') || depois.startsWith(u';');
        sql = antes + limite + (colado ? QString() : QStringLiteral(" ")) + depois;
    }
}

} // namespace

QString TDialeto::traduz(const QString &sql) const
{
    // Server text passes through untouched.
    if (!embutido())
        return sql;
    // Table hints (NOLOCK, and UPDLOCK/HOLDLOCK of the reads that lock):
    // the embedded engine's write transactions hold the whole file.
    static const QRegularExpression nolock(
        QStringLiteral("\\s*(WITH\\s*)?\\(\\s*(NOLOCK|UPDLOCK|HOLDLOCK|ROWLOCK)(\\s*,\\s*(NOLOCK|UPDLOCK|HOLDLOCK|ROWLOCK))*\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    // The attached databases keep their name ("dbFolha..x" -> "dbFolha.x").
    static const QRegularExpression folha = [] {
        QStringList nomes;
        // The names of the attached databases become the regex alternation, built once on first
        // use.
        for (const TBancoEmbutido::TBancoAnexado &b : TBancoEmbutido::BancosAnexados())
            nomes << QString::fromLatin1(b.nome);
        return QRegularExpression(QStringLiteral("\\b(") + nomes.join(u'|') + QStringLiteral(")\\s*\\.\\s*(dbo)?\\s*\\."),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    static const QRegularExpression dbo(QStringLiteral("\\b(?:\\w+\\.\\.|\\w+\\.dbo\\.|dbo\\.)(\\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression isnull(QStringLiteral("\\bISNULL\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dateadd(QStringLiteral("\\b(DATEADD|DATEDIFF|DATEPART)\\s*\\(\\s*([A-Za-z]+)\\s*,"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString s = substitui(sql, nolock, QString());
    // Runs before dbo, so "dbFolha..x" keeps its database name as "dbFolha.x" while other
    // qualifiers such as "x..y", "x.dbo.y" and "dbo.y" are then cut down to "y".
    s = substitui(s, folha, QStringLiteral("\\1."));
    s = substitui(s, dbo, QStringLiteral("\\1"));
    s = substitui(s, isnull, QStringLiteral("IFNULL("));
    // The date unit becomes a quoted text: "DATEADD(DAY," turns into "DATEADD('DAY',".
    s = substitui(s, dateadd, QStringLiteral("\\1('\\2',"));
    static const QRegularExpression esquerda(QStringLiteral("\\bLEFT\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression direita(QStringLiteral("\\bRIGHT\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    // Only a call followed by "(" is renamed, so "LEFT JOIN" stays as it is.
    s = substitui(s, esquerda, QStringLiteral("ESQUERDA("));
    s = substitui(s, direita, QStringLiteral("DIREITA("));
    // TOP goes last, after the hints have already been removed from the text.
    return traduzTop(s);
}

QString TDialeto::escapaLike(const QString &texto)
{
    QString s;
    s.reserve(texto.size() + 8);
    for (QChar c : texto) {
        // Each of "[", "%" and "_" is wrapped in brackets so that LIKE matches it literally:
        // "50%_a" becomes "50[%][_]a".
        if (c == u'[')
            s += QStringLiteral("[[]");
        else if (c == u'%')
            s += QStringLiteral("[%]");
        else if (c == u'_')
            s += QStringLiteral("[_]");
        else
            s += c;
    }
    return s;
}

QStringList TDialeto::marcadores(const QString &sql)
{
    // The look-behind skips "::" and a colon glued to a word, so "x = :login" gives "login" but
    // "a:b" gives nothing.
    static const QRegularExpression marca(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    const QVector<bool> fora = foraDeLiterais(sql);
    QStringList nomes;
    auto it = marca.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        // A name is listed once for each time it occurs, and a name inside a literal or a comment
        // is ignored.
        if (fora.value(m.capturedStart()))
            nomes << m.captured(1);
    }
    return nomes;
}

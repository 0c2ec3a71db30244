#pragma once
#include <QString>
#include <QStringList>

// The few real differences between the corporate server's SQL and the embedded
// database's. SQL text of the program is written in the server's dialect with
// `:name` placeholders; `traduz` rewrites the common server idioms for the
// embedded engine (lock hints, cross-database names, "dbo." functions, ISNULL,
// SELECT TOP n, DATEADD units), and the methods below build the rest.
class TDialeto {
public:
    enum class Motor { Embutido, SqlServer };

    explicit TDialeto(Motor motor = Motor::Embutido) : m_motor(motor) {}
    Motor motor() const { return m_motor; }
    bool embutido() const { return m_motor == Motor::Embutido; }

    QString nolock() const;                              // " WITH (NOLOCK)" or ""
    // A read inside a write transaction that holds what it read until the end
    // (the embedded engine's write transactions already hold the whole file).
    QString bloqueia() const;                            // " WITH (UPDLOCK, HOLDLOCK)" or ""
    // An inner join that keeps the tables in the order written: the first
    // table drives (its index gives the list's order and a TOP n page stops
    // early). SQLite plans "CROSS JOIN ... ON" so; the server reorders freely.
    QString juncaoNaOrdem() const;                       // "Cross Join" or "Inner Join"
    // After a table of the FROM clause: read it through that index (its
    // order), whatever the statistics say. SQLite only; nothing on the server.
    QString peloIndice(const QString &indice) const;     // " INDEXED BY x" or ""
    QString top(int n) const;                            // "TOP n " or ""
    QString limite(int n) const;                         // "" or " LIMIT n"
    QString concat(const QStringList &partes) const;     // a + b / a || b
    QString agora() const { return QStringLiteral("GETDATE()"); }
    QString folha(const QString &objeto) const;          // dbFolha..x / dbFolha.x
    QString somaDias(const QString &expr, const QString &dias) const;
    QString soData(const QString &expr) const;           // the date part, as a date-time at midnight
    QString dataTela(const QString &expr) const;         // the date as text "dd/MM/yyyy"

    // Rewrites server-dialect text for the embedded engine; the identity on the server.
    QString traduz(const QString &sql) const;

    // A typed text as a literal part of a LIKE pattern, in the pattern
    // language both engines speak here: '%', '_' and '[' become "[%]", "[_]"
    // and "[[]". Bind the result; never paste it into the statement.
    static QString escapaLike(const QString &texto);
    // Patterns for "contains", "starts with" (already escaped).
    static QString contem(const QString &texto) { return u'%' + escapaLike(texto) + u'%'; }
    static QString comecaCom(const QString &texto) { return escapaLike(texto) + u'%'; }

    // The names of the `:name` placeholders of `sql`, outside string literals,
    // quoted identifiers and comments, in order of appearance.
    static QStringList marcadores(const QString &sql);

private:
    Motor m_motor;
};

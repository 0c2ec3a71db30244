#pragma once
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// A query on the one connection. SQL text is written with `:name`
// placeholders and every value is bound; nothing typed by a user is ever
// pasted into the text. Errors raise ErroBanco with the server's message.
//
//   TConsulta q;
//   q.add("SELECT idPessoa FROM segUsuario WITH (NOLOCK)")
//    .add("WHERE nmLogin = :login").bind("login", login);
//   q.abre();
//   while (q.proximo()) ... q.valor("idPessoa") ...
class TConsulta {
public:
    TConsulta();
    explicit TConsulta(const QString &sql);

    TConsulta &sql(const QString &texto);   // replaces the text
    TConsulta &add(const QString &linha);   // appends a line
    TConsulta &bind(const QString &nome, const QVariant &valor);
    TConsulta &limpa();                     // text and values

    const QString &texto() const { return m_texto; }
    const QVariantMap &valores() const { return m_valores; }

    // Runs the statement; abre() for reads (positioned before the first row).
    void abre();
    void executa();
    bool proximo();
    bool primeiro();
    void fecha();
    bool ativa() const { return m_q.isActive(); }

    QVariant valor(const QString &coluna) const;
    QVariant valor(int indice) const;
    // The value as the driver gives it, not yet normalised (for holders of
    // many rows that convert a value only when it is used).
    QVariant valorBruto(int indice) const { return m_q.value(indice); }
    QSqlRecord registro() const;
    int linhasAfetadas() const;

    // The underlying query, for models that take ownership of a result.
    QSqlQuery &qt() { return m_q; }
    void defineSoAvanco(bool soAvanco) { m_soAvanco = soAvanco; }
    // Hands the open result over to a holder that reads it on (a list
    // reading a long result in slices); this object prepares its text again
    // at its next run.
    QSqlQuery entregaResultado();

    // Converts a value read from the database into its natural Qt type: the
    // embedded engine stores date-times as text "yyyy-MM-dd HH:mm:ss.zzz".
    // The last date-times converted are remembered (a local date-time costs
    // a time-zone look-up to build, and lists repeat the same moments).
    static QVariant normaliza(const QVariant &valor);
    // Converts a value to be bound into what the engine stores.
    static QVariant paraBanco(const QVariant &valor);

private:
    void prepara();

    QString m_texto;
    QVariantMap m_valores;
    QSqlQuery m_q;
    mutable QSqlRecord m_registro;
    bool m_soAvanco = true;
    // What m_q was prepared with; the same text on the same connection runs
    // again without a new prepare.
    QString m_preparado;
    quint64 m_geracao = 0;
};

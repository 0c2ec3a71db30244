// Keys the engine assigns are never given twice: windows and the lost-update
// check address rows by key, so a key reused after a delete would let a stale
// window meet another record. Every table of the main file whose key is a
// plain INTEGER PRIMARY KEY is AUTOINCREMENT (the schema scripts say so);
// files made before that have such tables rebuilt once, in one transaction,
// with their rows, indexes and triggers.
#include "data/embedded/sqliteinterno.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace TBancoEmbutido {

namespace {

struct Objeto {
    QString nome, sql;
};

// Rows (name, sql) of the main schema; `valor` bound as ?1 when given.
QList<Objeto> objetos(sqlite3 *h, const char *sql, const QString &valor = {})
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        throw erroSqlite(h, sqlite3_extended_errcode(h), erroDe(h), QString::fromUtf8(sql));
    const QByteArray v = valor.toUtf8();
    if (!valor.isNull())
        sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    QList<Objeto> l;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        l.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw erroSqlite(h, sqlite3_extended_errcode(h), erroDe(h), QString::fromUtf8(sql));
    return l;
}

// The tables still to rebuild, each with its definition as it must become.
QList<Objeto> pendentes(sqlite3 *h)
{
    QList<Objeto> l;
    for (const Objeto &t : objetos(h, "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' "
                                      "AND sql LIKE '%INTEGER PRIMARY KEY%' AND sql NOT LIKE '%AUTOINCREMENT%'")) {
        const QString novo = ComAutoincremento(t.sql);
        if (!novo.isEmpty())
            l.append({t.nome, novo});
    }
    return l;
}

QString aspas(const QString &nome)
{
    return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QString ComAutoincremento(const QString &sql)
{
    // A key of its own (INTEGER PRIMARY KEY then a comma or the closing
    // parenthesis); a key that refers to another table's is given, not made.
    static const QRegularExpression chave(QStringLiteral("\\bINTEGER\\s+PRIMARY\\s+KEY(?=\\s*[,)])"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = chave.match(sql);
    if (!m.hasMatch() || sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
        return {};
    return sql.left(m.capturedEnd()) + QStringLiteral(" AUTOINCREMENT") + sql.mid(m.capturedEnd());
}

void GaranteChavesSemReuso(sqlite3 *h)
{
    if (pendentes(h).isEmpty())
        return;
    // Rebuilding a table drops it: foreign keys are not enforced meanwhile
    // (checked at the end), and the rename leaves views and triggers as written.
    exec(h, QStringLiteral("PRAGMA foreign_keys = OFF; PRAGMA legacy_alter_table = ON"));
    auto restaura = [h]() { sqlite3_exec(h, "PRAGMA legacy_alter_table = OFF; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr); };
    try {
        exec(h, QStringLiteral("BEGIN IMMEDIATE"));
        static const QRegularExpression nomeCriado(QStringLiteral("^(\\s*CREATE\\s+TABLE\\s+)(\"[^\"]+\"|\\S+?)(\\s*\\()"),
                                                   QRegularExpression::CaseInsensitiveOption);
        // Read again inside the transaction: another program may have done it meanwhile.
        for (const Objeto &t : pendentes(h)) {
            const QList<Objeto> dependentes =
                objetos(h, "SELECT name, sql FROM main.sqlite_master WHERE type IN ('index', 'trigger') "
                           "AND tbl_name = ?1 AND sql IS NOT NULL", t.nome);
            const QString temporaria = QStringLiteral("velRecriando_") + t.nome;
            QString criacao = t.sql;
            const QRegularExpressionMatch m = nomeCriado.match(criacao);
            if (!m.hasMatch())
                throw ErroBanco(QStringLiteral("Não foi possível converter a tabela %1 do banco de dados embutido.").arg(t.nome),
                                t.sql);
            criacao.replace(m.capturedStart(2), m.capturedLength(2), aspas(temporaria));
            exec(h, criacao, t.nome);
            exec(h, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(aspas(temporaria), aspas(t.nome)), t.nome);
            exec(h, QStringLiteral("DROP TABLE %1").arg(aspas(t.nome)), t.nome);
            exec(h, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(aspas(temporaria), aspas(t.nome)), t.nome);
            for (const Objeto &d : dependentes)
                exec(h, d.sql, d.nome);
        }
        if (!objetos(h, "SELECT \"table\", parent FROM pragma_foreign_key_check").isEmpty())
            throw ErroBanco(QStringLiteral("A conversão das chaves do banco de dados embutido deixaria referências "
                                           "quebradas; nada foi alterado."));
        exec(h, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        restaura();
        throw;
    }
    restaura();
}

} // namespace TBancoEmbutido

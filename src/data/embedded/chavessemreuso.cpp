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

// The tables still to rebuild, each with its definition as it must become.
QList<Par> pendentes(sqlite3 *h)
{
    QList<Par> l;
    for (const Par &t : Pares(h, "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' "
                                      "AND sql LIKE '%INTEGER PRIMARY KEY%' AND sql NOT LIKE '%AUTOINCREMENT%'")) {
        const QString novo = ComAutoincremento(t.segundo);
        if (!novo.isEmpty())
            l.append({t.primeiro, novo});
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
        for (const Par &t : pendentes(h)) {
            const QList<Par> dependentes =
                Pares(h, "SELECT name, sql FROM main.sqlite_master WHERE type IN ('index', 'trigger') "
                           "AND tbl_name = ?1 AND sql IS NOT NULL", t.primeiro);
            const QString temporaria = QStringLiteral("velRecriando_") + t.primeiro;
            QString criacao = t.segundo;
            const QRegularExpressionMatch m = nomeCriado.match(criacao);
            if (!m.hasMatch())
                throw ErroBanco(QStringLiteral("Não foi possível converter a tabela %1 do banco de dados embutido.").arg(t.primeiro),
                                t.segundo);
            criacao.replace(m.capturedStart(2), m.capturedLength(2), aspas(temporaria));
            exec(h, criacao, t.primeiro);
            exec(h, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(aspas(temporaria), aspas(t.primeiro)), t.primeiro);
            exec(h, QStringLiteral("DROP TABLE %1").arg(aspas(t.primeiro)), t.primeiro);
            exec(h, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(aspas(temporaria), aspas(t.primeiro)), t.primeiro);
            for (const Par &d : dependentes)
                exec(h, d.segundo, d.primeiro);
        }
        if (!Pares(h, "SELECT \"table\", parent FROM pragma_foreign_key_check").isEmpty())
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

#include "data/embedded/bancoembutido.h"

#include "data/consulta.h"
#include "data/embedded/sqliteinterno.h"
#include "data/erros.h"
#include "data/procedimento.h"
#include "data/recusa.h"

#include <QHash>
#include <QSqlDatabase>
#include <sqlite3.h>

// The embedded procedure runner: explicit bodies of db/sqlite/procs and the
// generic SPI/SPU/SPD rule, each call atomic.
namespace TBancoEmbutido {

// ---------------------------------------------------------------------------
// Stored procedures

namespace {

class Instrucao {
public:
    Instrucao(sqlite3 *h, const QString &sql) : m_h(h)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(h, utf8.constData(), -1, &m_st, nullptr) != SQLITE_OK)
            throw erroSqlite(h, sqlite3_extended_errcode(h), erroDe(h), sql);
    }
    Instrucao(sqlite3 *h, sqlite3_stmt *st) : m_h(h), m_st(st) {}
    ~Instrucao() { sqlite3_finalize(m_st); }
    Instrucao(const Instrucao &) = delete;
    sqlite3_stmt *st() const { return m_st; }

    void liga(int i, const QVariant &bruto)
    {
        const QVariant v = TConsulta::paraBanco(bruto);
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m_st, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_st, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_st, i, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(m_st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString s = v.toString();
                rc = sqlite3_bind_text16(m_st, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            throw ErroBanco(erroDe(m_h));
    }

    QVariant coluna(int i) const
    {
        switch (sqlite3_column_type(m_st, i)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(m_st, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_st, i);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_st, i)), sqlite3_column_bytes(m_st, i));
        case SQLITE_NULL:
            return {};
        default:
            return TConsulta::normaliza(QString::fromUtf16(
                static_cast<const char16_t *>(sqlite3_column_text16(m_st, i)), sqlite3_column_bytes16(m_st, i) / 2));
        }
    }

private:
    sqlite3 *m_h;
    sqlite3_stmt *m_st = nullptr;
};

// A failure that the server contract reports as a rejected write (@Retorno -1)
// rather than as an error: a key, uniqueness, not-null or check violation,
// or an update or delete that found no row. Errors raised on purpose by
// triggers and procedure bodies (RAISE) pass on.
struct Rejeicao {
    QString texto;         // the engine's
    QString sql;           // the statement refused
    QStringList chaveDe;   // a broken foreign key: the tables whose rows refer
    QStringList chavePara; // and the tables referred to, when found
    bool semLinha = false;
};

// The tables of the foreign key that `st` broke, which the engine's text does
// not name: the statement runs again with the key checks deferred and the
// engine lists the rows that then break a key. Only inside the caller's
// savepoint, which undoes that run with the refused call.
void tabelasDaChave(sqlite3 *h, sqlite3_stmt *st, Rejeicao &r)
{
    if (sqlite3_get_autocommit(h))
        return;
    sqlite3_exec(h, "PRAGMA defer_foreign_keys = ON", nullptr, nullptr, nullptr);
    sqlite3_reset(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc == SQLITE_DONE) {
        sqlite3_stmt *v = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA foreign_key_check", -1, &v, nullptr) == SQLITE_OK) {
            auto texto = [v](int c) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(v, c))); };
            while (sqlite3_step(v) == SQLITE_ROW) {
                if (!r.chaveDe.contains(texto(0)))
                    r.chaveDe << texto(0);
                if (!r.chavePara.contains(texto(2)))
                    r.chavePara << texto(2);
            }
        }
        sqlite3_finalize(v);
    }
    sqlite3_reset(st);
    sqlite3_exec(h, "PRAGMA defer_foreign_keys = OFF", nullptr, nullptr, nullptr);
}

int passo(sqlite3 *h, sqlite3_stmt *st)
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return rc;
    const int estendido = sqlite3_extended_errcode(h);
    const QString msg = erroDe(h);
    if ((rc & 0xff) == SQLITE_CONSTRAINT && estendido != SQLITE_CONSTRAINT_TRIGGER) {
        Rejeicao r{msg, QString::fromUtf8(sqlite3_sql(st))};
        if (estendido == SQLITE_CONSTRAINT_FOREIGNKEY)
            tabelasDaChave(h, st, r);
        throw r;
    }
    throw erroSqlite(h, estendido, msg);
}

QString aspas(const QString &id)
{
    return u'"' + QString(id).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

struct Coluna {
    QString nome;
    QString tipo;
    int pk = 0;
};

QList<Coluna> colunasDe(sqlite3 *h, const QString &tabela)
{
    QList<Coluna> cols;
    Instrucao i(h, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
    i.liga(1, tabela);
    // A failed read (another program's lock) is an error, not a missing table.
    while (passo(h, i.st()) == SQLITE_ROW)
        cols.append({i.coluna(0).toString(), i.coluna(1).toString(), i.coluna(2).toInt()});
    return cols;
}

const TProcedimento::Parametro *parametroDe(const TProcedimento &p, const QString &coluna)
{
    for (const auto &par : p.parametros())
        if (par.nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return &par;
    return nullptr;
}

void executaCorpo(sqlite3 *h, TProcedimento &p, const QString &corpo)
{
    const QByteArray utf8 = corpo.toUtf8();
    const char *resto = utf8.constData();
    while (resto && *resto) {
        sqlite3_stmt *st = nullptr;
        const char *proximo = nullptr;
        if (sqlite3_prepare_v2(h, resto, -1, &st, &proximo) != SQLITE_OK)
            throw erroSqlite(h, sqlite3_extended_errcode(h), erroDe(h), QString::fromUtf8(resto).left(200));
        resto = proximo;
        if (!st)
            continue; // blank or comment
        Instrucao ins(h, st);
        const int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            const char *nome = sqlite3_bind_parameter_name(st, i);
            if (!nome)
                continue;
            const QString semMarca = QString::fromUtf8(nome + 1);
            ins.liga(i, p.valor(semMarca));
        }
        bool primeira = true;
        while (passo(h, st) == SQLITE_ROW) {
            if (!primeira)
                continue;
            primeira = false;
            // The first row of a SELECT hands values back to parameters of the same name.
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const QString col = QString::fromUtf8(sqlite3_column_name(st, c));
                if (p.possui(col))
                    p.defineValor(col, ins.coluna(c));
            }
        }
    }
}

void executaGenerico(sqlite3 *h, TProcedimento &p)
{
    const QString nome = p.nomeSimples();
    const QString prefixo = nome.left(3).toUpper();
    const QString tabela = nome.mid(3);
    const QList<Coluna> cols = (prefixo == u"SPI" || prefixo == u"SPU" || prefixo == u"SPD") && !tabela.isEmpty()
        ? colunasDe(h, tabela)
        : QList<Coluna>();
    if (cols.isEmpty())
        throw ErroBanco(QStringLiteral("Não foi possível encontrar o procedimento armazenado '%1'.").arg(p.nome()));

    QList<Coluna> chaves;
    for (const Coluna &c : cols)
        if (c.pk > 0)
            chaves.append(c);
    const bool chaveAuto = chaves.size() == 1 && chaves.first().tipo.compare(u"INTEGER", Qt::CaseInsensitive) == 0;

    QStringList nomes, marcas, condicoes;
    QVariantList valores, valoresCond;
    if (prefixo == u"SPI") {
        for (const Coluna &c : cols) {
            const auto *par = parametroDe(p, c.nome);
            if (!par)
                continue;
            // The engine assigns the new key, as an identity column does: a key
            // declared output never goes in (a reused call still holds the last key).
            if (c.pk && chaveAuto
                && (par->direcao != TProcedimento::Entrada || par->valor.isNull() || par->valor.toLongLong() == 0))
                continue;
            nomes << aspas(c.nome);
            marcas << QStringLiteral("?");
            valores << par->valor;
        }
        const QString sql = nomes.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(aspas(tabela))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(aspas(tabela), nomes.join(u','), marcas.join(u','));
        Instrucao ins(h, sql);
        for (int i = 0; i < valores.size(); ++i)
            ins.liga(i + 1, valores.at(i));
        passo(h, ins.st());
        if (chaveAuto) {
            const auto *par = parametroDe(p, chaves.first().nome);
            if (par && par->direcao != TProcedimento::Entrada)
                p.defineValor(par->nome, qlonglong(sqlite3_last_insert_rowid(h)));
        }
        return;
    }

    for (const Coluna &c : chaves) {
        const auto *par = parametroDe(p, c.nome);
        if (!par)
            throw ErroBanco(QStringLiteral("O procedimento '%1' espera o parâmetro '@%2', que não foi fornecido.")
                                .arg(p.nome(), c.nome));
        condicoes << aspas(c.nome) + QStringLiteral(" = ?");
        valoresCond << par->valor;
    }
    if (chaves.isEmpty())
        throw ErroBanco(QStringLiteral("A tabela '%1' não tem chave.").arg(tabela));

    QString sql;
    if (prefixo == u"SPU") {
        for (const Coluna &c : cols) {
            const auto *par = parametroDe(p, c.nome);
            if (!par || c.pk)
                continue;
            nomes << aspas(c.nome) + QStringLiteral(" = ?");
            valores << par->valor;
        }
        if (nomes.isEmpty()) {
            p.defineValor(QStringLiteral("Retorno"), 1);
            return;
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(aspas(tabela), nomes.join(u','), condicoes.join(QStringLiteral(" AND ")));
    } else {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(aspas(tabela), condicoes.join(QStringLiteral(" AND ")));
    }
    Instrucao ins(h, sql);
    int i = 1;
    for (const QVariant &v : std::as_const(valores))
        ins.liga(i++, v);
    for (const QVariant &v : std::as_const(valoresCond))
        ins.liga(i++, v);
    passo(h, ins.st());
    if (sqlite3_changes(h) == 0)
        throw Rejeicao{.semLinha = true};
}

QHash<QString, QString> carregaCorpos()
{
    QHash<QString, QString> corpos;
    for (const QString &arquivo : scripts(QStringLiteral("procs")))
        corpos.insert(arquivo.chopped(4).toLower(), leRecurso(QStringLiteral(":/db/sqlite/procs/") + arquivo));
    return corpos;
}

} // namespace

void executaProcedimento(QSqlDatabase db, TProcedimento &p)
{
    static const QHash<QString, QString> corpos = carregaCorpos();
    sqlite3 *h = handle(db);
    if (!h)
        throw ErroBanco(QStringLiteral("Não há conexão com o banco de dados."));

    p.defineValor(QStringLiteral("Retorno"), QVariant());
    // Every call is atomic, inside or outside an open transaction. Outside
    // one, the call is a transaction of its own that takes the write lock
    // first (see iniciaTransacao): a body that reads before it writes then
    // waits for another program's write instead of failing at once.
    const bool propria = sqlite3_get_autocommit(h) != 0;
    if (propria)
        comecaEscrita(h);
    const char *desfaz = propria ? "ROLLBACK" : "ROLLBACK TO velto_sp; RELEASE velto_sp";
    try {
        exec(h, QStringLiteral("SAVEPOINT velto_sp"));
    } catch (...) {
        if (propria)
            sqlite3_exec(h, desfaz, nullptr, nullptr, nullptr);
        throw;
    }
    try {
        const auto corpo = corpos.constFind(p.nomeSimples().toLower());
        if (corpo != corpos.constEnd())
            executaCorpo(h, p, corpo.value());
        else
            executaGenerico(h, p);
        exec(h, QStringLiteral("RELEASE velto_sp"));
        if (propria)
            exec(h, QStringLiteral("COMMIT"));
        if (p.valor(QStringLiteral("Retorno")).isNull())
            p.defineValor(QStringLiteral("Retorno"), 1);
    } catch (const Rejeicao &r) {
        sqlite3_exec(h, desfaz, nullptr, nullptr, nullptr);
        p.defineValor(QStringLiteral("Retorno"), -1);
        TRecusa recusa = r.semLinha
            ? TRecusa(TRecusa::Tipo::Excluido)
            : TRecusa::Le(r.texto, {}, {.procedimento = p.nome(), .sql = r.sql, .chaveDe = r.chaveDe, .chavePara = r.chavePara});
        if (!recusa.existe()) // a rule of the engine the reader does not know by its text
            recusa = TRecusa(TRecusa::Tipo::Outra, {TRecusa::TabelaDoProcedimento(p.nome())});
        p.defineMensagemRejeicao(recusa.mensagem());
    } catch (...) {
        sqlite3_exec(h, desfaz, nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace TBancoEmbutido

#include "data/embedded/bancoembutido.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/procedimento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace TBancoEmbutido {

sqlite3 *handle(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

namespace {

QString erroDe(sqlite3 *h)
{
    return QString::fromUtf8(sqlite3_errmsg(h));
}

// Scripts of one folder of db/sqlite, in name order.
QStringList scripts(const QString &pasta)
{
    QDir d(QStringLiteral(":/db/sqlite/") + pasta);
    QStringList nomes = d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return nomes;
}

QString leRecurso(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroBanco(QStringLiteral("Recurso não encontrado: %1").arg(caminho));
    return QString::fromUtf8(f.readAll());
}

void exec(sqlite3 *h, const QString &sql, const QString &origem = {})
{
    char *msg = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString erro = QString::fromUtf8(msg ? msg : sqlite3_errmsg(h));
        sqlite3_free(msg);
        throw ErroBanco(origem.isEmpty() ? erro : origem + QStringLiteral(": ") + erro, sql.left(200));
    }
}

// Applies, in one transaction, the scripts of `pasta` not yet recorded in the
// schema `esquema` ("main" or "dbFolha").
void aplicaPendentes(sqlite3 *h, const QString &esquema, const QString &pasta)
{
    exec(h, QStringLiteral("CREATE TABLE IF NOT EXISTS %1.velArquivoAplicado ("
                           "nmArquivo VARCHAR(200) PRIMARY KEY, dtAplicado DATETIME)")
                .arg(esquema));
    QStringList pendentes;
    {
        QSqlDatabase dummy;
        Q_UNUSED(dummy);
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QStringLiteral("SELECT nmArquivo FROM %1.velArquivoAplicado").arg(esquema).toUtf8();
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw ErroBanco(erroDe(h));
        QSet<QString> feitos;
        while (sqlite3_step(st) == SQLITE_ROW)
            feitos.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        for (const QString &nome : scripts(pasta))
            if (!feitos.contains(pasta + u'/' + nome))
                pendentes << nome;
    }
    if (pendentes.isEmpty())
        return;
    exec(h, QStringLiteral("BEGIN"));
    try {
        for (const QString &nome : pendentes) {
            exec(h, leRecurso(QStringLiteral(":/db/sqlite/%1/%2").arg(pasta, nome)), pasta + u'/' + nome);
            exec(h, QStringLiteral("INSERT INTO %1.velArquivoAplicado VALUES ('%2', GETDATE())")
                        .arg(esquema, QString(pasta + u'/' + nome).replace(u'\'', QStringLiteral("''"))));
        }
        exec(h, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Whether the file was created with the demo data (a demo script is recorded).
bool temDemo(sqlite3 *h)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT 1 FROM main.velArquivoAplicado WHERE nmArquivo LIKE 'demo/%'", -1, &st, nullptr)
        != SQLITE_OK)
        throw ErroBanco(erroDe(h));
    const bool tem = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return tem;
}

// The personnel database is created on its own handle, so its scripts use
// unqualified names and its views stay inside it.
void preparaFolha(const QString &arquivo, const TDMPai *dm, bool duravel)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString erro = h ? erroDe(h) : QString();
        sqlite3_close(h);
        throw ErroBanco(QStringLiteral("Não foi possível abrir o banco de dados de pessoal (%1): %2").arg(arquivo, erro));
    }
    registraFuncoes(h, dm);
    try {
        exec(h, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const ErroBanco &e) {
        sqlite3_close(h);
        throw ErroBanco(QStringLiteral("O banco de dados de pessoal está corrompido ou não é um banco válido (%1): %2")
                            .arg(arquivo, e.mensagem()));
    }
    try {
        exec(h, QStringLiteral("PRAGMA foreign_keys = ON"));
        if (!duravel)
            exec(h, QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY"));
        aplicaPendentes(h, QStringLiteral("main"), QStringLiteral("folha"));
    } catch (...) {
        sqlite3_close(h);
        throw;
    }
    sqlite3_close(h);
}

} // namespace

void executaScript(const QSqlDatabase &db, const QString &script)
{
    sqlite3 *h = handle(db);
    if (!h)
        throw ErroBanco(QStringLiteral("Não há conexão com o banco de dados embutido."));
    exec(h, script);
}

void abre(const QString &nomeConexao, const TConfigConexao &config, const TDMPai *dm)
{
    const QString pasta = QDir(config.pasta.isEmpty() ? QDir::currentPath() : config.pasta).absolutePath();
    if (!QDir().mkpath(pasta))
        throw ErroBanco(QStringLiteral("Não foi possível criar a pasta do banco de dados: %1").arg(pasta));
    const QString nome = config.database.isEmpty() ? QStringLiteral("doRozerozovoz") : config.database;
    if (nome.contains(u'/') || nome.contains(u'\\') || nome.contains(QStringLiteral("..")))
        throw ErroBanco(QStringLiteral("Nome de banco de dados inválido: %1").arg(nome));
    const QString arquivo = pasta + u'/' + nome + QStringLiteral(".sqlite");
    const QString arquivoFolha = pasta + QStringLiteral("/dbFolha.sqlite");
    const bool novo = !QFileInfo::exists(arquivo);

    for (const QString &a : {arquivo, arquivoFolha}) {
        QFileInfo fi(a);
        if (fi.exists() && !fi.isWritable())
            throw ErroBanco(QStringLiteral("O arquivo do banco de dados não pode ser gravado: %1").arg(a));
    }

    // A new database is built under a temporary name and renamed only when
    // complete, so a failure never leaves a half-made file behind.
    const QString destino = novo ? arquivo + QStringLiteral(".criando") : arquivo;
    if (novo)
        QFile::remove(destino);
    preparaFolha(arquivoFolha, dm, config.duravel);

    auto abreEm = [&](const QString &caminho) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
        db.setDatabaseName(caminho);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            throw ErroBanco(QStringLiteral("Não foi possível abrir o banco de dados embutido (%1): %2")
                                .arg(caminho, db.lastError().text()));
        sqlite3 *h = handle(db);
        if (!h)
            throw ErroBanco(QStringLiteral("Driver SQLite sem acesso ao banco."));
        registraFuncoes(h, dm);
        try {
            exec(h, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (const ErroBanco &e) {
            throw ErroBanco(QStringLiteral("O banco de dados embutido está corrompido ou não é um banco válido (%1): %2")
                                .arg(caminho, e.mensagem()));
        }
        exec(h, QStringLiteral("PRAGMA foreign_keys = ON"));
        exec(h, QStringLiteral("ATTACH DATABASE '%1' AS dbFolha").arg(QString(arquivoFolha).replace(u'\'', QStringLiteral("''"))));
        if (!config.duravel)
            exec(h, QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; "
                                   "PRAGMA dbFolha.synchronous = OFF; PRAGMA dbFolha.journal_mode = MEMORY"));
        return h;
    };
    auto visoesTemporarias = [&]() {
        sqlite3 *h = handle(QSqlDatabase::database(nomeConexao, false));
        for (const QString &nome : scripts(QStringLiteral("temp")))
            exec(h, leRecurso(QStringLiteral(":/db/sqlite/temp/") + nome), QStringLiteral("temp/") + nome);
    };

    try {
        sqlite3 *h = abreEm(destino);
        aplicaPendentes(h, QStringLiteral("main"), QStringLiteral("schema"));
        // The demo data goes only into a file created with it (and so do demo
        // scripts added later); a file created without it gets its administrator.
        if (novo ? config.dadosIniciais == TDadosIniciais::Demo : temDemo(h))
            aplicaPendentes(h, QStringLiteral("main"), QStringLiteral("demo"));
        else if (novo && config.dadosIniciais == TDadosIniciais::Administrador)
            aplicaPendentes(h, QStringLiteral("main"), QStringLiteral("inicial"));
    } catch (...) {
        {
            QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(nomeConexao);
        if (novo)
            QFile::remove(destino);
        throw;
    }
    if (novo) {
        {
            QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(nomeConexao);
        if (!QFile::rename(destino, arquivo)) {
            QFile::remove(destino);
            throw ErroBanco(QStringLiteral("Não foi possível gravar o banco de dados embutido: %1").arg(arquivo));
        }
        abreEm(arquivo);
    }
    visoesTemporarias();
}

// ---------------------------------------------------------------------------
// Stored procedures

namespace {

class Instrucao {
public:
    Instrucao(sqlite3 *h, const QString &sql) : m_h(h)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(h, utf8.constData(), -1, &m_st, nullptr) != SQLITE_OK)
            throw ErroBanco(erroDe(h), sql);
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
// rather than as an error: a key, uniqueness, not-null or check violation.
// Errors raised on purpose by triggers and procedure bodies (RAISE) pass on.
struct Rejeicao {
    QString mensagem;
};

int passo(sqlite3 *h, sqlite3_stmt *st)
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return rc;
    const int estendido = sqlite3_extended_errcode(h);
    const QString msg = erroDe(h);
    if ((rc & 0xff) == SQLITE_CONSTRAINT && estendido != SQLITE_CONSTRAINT_TRIGGER)
        throw Rejeicao{msg};
    throw ErroBanco(msg);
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
    while (sqlite3_step(i.st()) == SQLITE_ROW)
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
            throw ErroBanco(erroDe(h), QString::fromUtf8(resto).left(200));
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
        throw Rejeicao{QStringLiteral("Registro não encontrado.")};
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
    // Every call is atomic, inside or outside an open transaction.
    exec(h, QStringLiteral("SAVEPOINT velto_sp"));
    try {
        const auto corpo = corpos.constFind(p.nomeSimples().toLower());
        if (corpo != corpos.constEnd())
            executaCorpo(h, p, corpo.value());
        else
            executaGenerico(h, p);
        exec(h, QStringLiteral("RELEASE velto_sp"));
        if (p.valor(QStringLiteral("Retorno")).isNull())
            p.defineValor(QStringLiteral("Retorno"), 1);
    } catch (const Rejeicao &r) {
        sqlite3_exec(h, "ROLLBACK TO velto_sp; RELEASE velto_sp", nullptr, nullptr, nullptr);
        p.defineValor(QStringLiteral("Retorno"), -1);
        p.defineMensagemRejeicao(r.mensagem);
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK TO velto_sp; RELEASE velto_sp", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace TBancoEmbutido

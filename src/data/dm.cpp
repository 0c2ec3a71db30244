#include "data/dm.h"
#include "data/registrosql.h"

#include "data/embedded/bancoembutido.h"
#include "data/erros.h"
#include "data/procedimento.h"
#include "data/recusa.h"

#include <QEventLoop>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
TDMPai *g_instancia = nullptr;
quint64 g_geracao = 0;

// Logins to the server still running in a worker thread after their caller
// stopped waiting (cancelled, or a driver past its own time-out). The
// program waits for them before it ends, each at most the driver's login
// time-out, so no thread is left inside the driver while the process exits.
QMutex g_sondasMutex;
QList<QThread *> g_sondas;

void esperaSondas()
{
    QList<QThread *> sondas;
    {
        QMutexLocker trava(&g_sondasMutex);
        sondas.swap(g_sondas);
    }
    for (QThread *t : sondas) {
        t->wait((TDMPai::TempoLimiteLoginSqlServer * 1000) + TDMPai::MargemEsperaServidorMs);
        if (t->isFinished())
            delete t;
    }
}
} // namespace

TDMPai::TDMPai(QObject *parent)
    : QObject(parent), m_nomeConexao(QStringLiteral("velto-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    g_instancia = this;
}

TDMPai::~TDMPai()
{
    cancelaConexao();
    esperaSondas();
    fecha();
    QSqlDatabase::removeDatabase(m_nomeConexao);
    if (g_instancia == this)
        g_instancia = nullptr;
}

TDMPai *TDMPai::instancia()
{
    return g_instancia;
}

QSqlDatabase TDMPai::banco() const
{
    return QSqlDatabase::database(m_nomeConexao, false);
}

QByteArray TDMPai::versaoDosDados() const
{
    if (!m_dialeto.embutido() || !conectado())
        return {};
    const QByteArray marca = TBancoEmbutido::versaoDosDados(banco());
    return marca.isEmpty() ? marca : QByteArray::number(m_geracao) + ':' + marca;
}

bool TDMPai::conectado() const
{
    return banco().isOpen();
}

void TDMPai::fecha()
{
    if (!QSqlDatabase::contains(m_nomeConexao))
        return;
    terminaLeituras(false);
    QSqlDatabase db = banco();
    if (db.isOpen()) {
        if (m_dialeto.embutido() && !m_emTransacao)
            TBancoEmbutido::otimizaAoFechar(db);
        db.close();
    }
    m_emTransacao = false;
    m_geracao = ++g_geracao;
}

QString TDMPai::textoConexaoOdbc(const TConfigConexao &c)
{
    // Values inside braces so that a ';' in them cannot add keywords.
    auto chave = [](const QString &v) {
        QString s = v;
        s.replace(QStringLiteral("}"), QStringLiteral("}}"));
        return QStringLiteral("{") + s + QStringLiteral("}");
    };
    // FreeTDS by its registered name or by its library's path.
    const bool freeTds = c.driverOdbc.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive)
        || c.driverOdbc.contains(QStringLiteral("tdsodbc"), Qt::CaseInsensitive);
    QString servidor = c.servidor.trimmed();
    if (freeTds) {
        // "host\instance,port": SQL Server's own clients use the port and
        // ignore the instance; FreeTDS would ask the browser service for the
        // instance and ignore the port. Give it what the others would use.
        static const QRegularExpression instanciaEPorta(QStringLiteral("^([^\\\\,]+)\\\\[^,]*,\\s*(\\d+)$"));
        const auto m = instanciaEPorta.match(servidor);
        if (m.hasMatch())
            servidor = m.captured(1) + u',' + m.captured(2);
    }
    QString texto = QStringLiteral("DRIVER=%1;SERVER=%2;DATABASE=%3;APP=%4;UID=%5;PWD=%6")
                        .arg(chave(c.driverOdbc), chave(servidor), chave(c.database), chave(c.aplicacao),
                             chave(c.usuario), chave(c.senha));
    // A fixed protocol version: left to "auto", FreeTDS tries one version
    // after another on a server that accepts and stays silent, each for the
    // whole login time-out, so the time-out no longer bounds the wait.
    if (freeTds)
        texto += QStringLiteral(";ClientCharset=UTF-8;TDS_Version=7.4");
    return texto;
}

bool TDMPai::conecta(const TConfigConexao &config, QString *erro)
{
    fecha();
    m_falhouPorBloqueio = false;
    m_config = config;
    m_dialeto = TDialeto(config.motor);
    if (QSqlDatabase::contains(m_nomeConexao))
        QSqlDatabase::removeDatabase(m_nomeConexao);
    try {
        if (config.motor == TDialeto::Motor::Embutido) {
            TBancoEmbutido::abre(m_nomeConexao, config, this);
        } else {
            const QString texto = config.textoOdbc.isEmpty() ? textoConexaoOdbc(config) : config.textoOdbc;
            // A server that does not answer fails the login after a while
            // instead of holding the window forever; queries have no limit.
            const int tempoLogin = config.tempoLimiteLogin > 0 ? config.tempoLimiteLogin : TempoLimiteLoginSqlServer;
            const QString opcoes = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(tempoLogin);
            QString erroSonda;
            if (!sondaServidor(texto, opcoes, config, &erroSonda))
                throw ErroBanco(erroSonda);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_nomeConexao);
            db.setDatabaseName(texto);
            db.setConnectOptions(opcoes);
            if (!db.open())
                throw ErroBanco(QStringLiteral("Não foi possível conectar ao servidor %1: %2")
                                    .arg(config.servidor, db.lastError().text()));
        }
    } catch (const ErroVelto &e) {
        if (erro)
            *erro = e.mensagem();
        m_falhouPorBloqueio = config.motor == TDialeto::Motor::Embutido
            && e.mensagem().contains(QStringLiteral("em uso por outro programa"));
        fecha();
        return false;
    }
    m_geracao = ++g_geracao;
    return true;
}

void TDMPai::cancelaConexao()
{
    if (m_cancelaConexao)
        m_cancelaConexao->store(true);
}

bool TDMPai::sondaServidor(const QString &textoConexao, const QString &opcoes, const TConfigConexao &config, QString *erro)
{
    const QString &servidor = config.servidor;
    const int esperaMs = m_esperaServidorMs > 0 ? m_esperaServidorMs
        : (qMax(1, config.tempoLimiteLogin > 0 ? config.tempoLimiteLogin : TempoLimiteLoginSqlServer) * 1000) + MargemEsperaServidorMs;
    struct Resultado {
        QMutex mutex;
        bool pronto = false, ok = false;
        QString erro;
    };
    auto resultado = std::make_shared<Resultado>();
    auto cancela = std::make_shared<std::atomic<bool>>(false);
    m_cancelaConexao = cancela;
    QThread *sonda = QThread::create([resultado, textoConexao, opcoes] {
        const QString nome = QStringLiteral("velto-sonda-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        bool ok = false;
        QString texto;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
            db.setDatabaseName(textoConexao);
            db.setConnectOptions(opcoes);
            ok = db.open();
            if (!ok)
                texto = db.lastError().text();
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
        QMutexLocker trava(&resultado->mutex);
        resultado->pronto = true;
        resultado->ok = ok;
        resultado->erro = texto;
    });
    QEventLoop espera;
    QTimer limite, olhaCancelamento;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    QObject::connect(sonda, &QThread::finished, &espera, &QEventLoop::quit);
    QObject::connect(&olhaCancelamento, &QTimer::timeout, &espera, [&espera, cancela] {
        if (cancela->load())
            espera.quit();
    });
    m_conectando = true;
    emit conectandoAlterado(true);
    sonda->start();
    limite.start(esperaMs);
    olhaCancelamento.start(50);
    if (!cancela->load())
        espera.exec();
    m_conectando = false;
    m_cancelaConexao.reset();
    emit conectandoAlterado(false);
    if (sonda->isFinished()) {
        delete sonda;
    } else {
        // Left to end on its own; the program waits for it before it ends.
        QMutexLocker trava(&g_sondasMutex);
        g_sondas.append(sonda);
    }
    QMutexLocker trava(&resultado->mutex);
    if (cancela->load()) {
        *erro = QStringLiteral("A conexão com o servidor %1 foi cancelada.").arg(servidor);
        return false;
    }
    if (!resultado->pronto) {
        *erro = QStringLiteral("O servidor %1 não respondeu em %2 segundos.").arg(servidor).arg((esperaMs + 999) / 1000);
        return false;
    }
    if (!resultado->ok) {
        *erro = QStringLiteral("Não foi possível conectar ao servidor %1: %2").arg(servidor, resultado->erro);
        return false;
    }
    return true;
}

QString TDMPai::textoErro(const QSqlError &erro, const QString &sql) const
{
    const bool embutido = m_dialeto.embutido();
    const TRecusa recusa = TRecusa::Le(erro.text(), embutido ? QString() : erro.nativeErrorCode(), {.sql = sql});
    if (recusa.existe())
        return recusa.mensagem();
    return embutido ? TBancoEmbutido::textoErro(erro) : erro.text();
}

void TDMPai::registraLeitura(const void *dono, std::function<void(bool)> termina)
{
    removeLeitura(dono);
    m_leituras.append({dono, std::move(termina)});
}

void TDMPai::removeLeitura(const void *dono)
{
    m_leituras.removeIf([dono](const Leitura &l) { return l.dono == dono; });
}

void TDMPai::terminaLeituras(bool ateOFim)
{
    while (!m_leituras.isEmpty()) {
        const Leitura l = m_leituras.takeFirst();
        l.termina(ateOFim);
    }
}

void TDMPai::liberaConexao()
{
    if (!m_leituras.isEmpty() && !m_dialeto.embutido())
        terminaLeituras(true);
}

void TDMPai::iniciaTransacao()
{
    liberaConexao();
    if (m_emTransacao)
        throw ErroBanco(QStringLiteral("Já existe uma transação em andamento."));
    // Embedded: the write lock is taken at the start, so a second program's
    // writer waits for it (esperaBloqueioMs) rather than failing at its first
    // write after a read; the driver's COMMIT and ROLLBACK end it as usual.
    if (m_dialeto.embutido())
        TBancoEmbutido::iniciaTransacao(banco());
    else if (!banco().transaction())
        throw ErroBanco(textoErro(banco().lastError()));
    m_emTransacao = true;
}

void TDMPai::confirmaTransacao()
{
    if (!m_emTransacao)
        return;
    m_emTransacao = false;
    if (!banco().commit()) {
        const QString msg = textoErro(banco().lastError());
        banco().rollback();
        throw ErroBanco(msg);
    }
}

void TDMPai::desfazTransacao()
{
    if (!m_emTransacao)
        return;
    m_emTransacao = false;
    banco().rollback();
}

void TDMPai::executa(TProcedimento &p)
{
    if (!conectado())
        throw ErroBanco(QStringLiteral("Não há conexão com o banco de dados."));
    liberaConexao();
    if (RegistroSql::ativo())
        RegistroSql::registra(textoExecSqlServer(p));
    if (m_dialeto.embutido())
        TBancoEmbutido::executaProcedimento(banco(), p);
    else
        executaSqlServer(p);
}

namespace {
QString tipoSql(QMetaType::Type t)
{
    switch (t) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
        return QStringLiteral("INT");
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("BIGINT");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("DECIMAL(18,4)");
    case QMetaType::Bool:
        return QStringLiteral("BIT");
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return QStringLiteral("DATETIME");
    case QMetaType::QByteArray:
        return QStringLiteral("VARBINARY(MAX)");
    default:
        return QStringLiteral("NVARCHAR(MAX)");
    }
}
} // namespace

QString TDMPai::textoExecSqlServer(const TProcedimento &p)
{
    // Output parameters go through local variables so that the driver only
    // ever sees plain input markers; the last SELECT hands them back.
    QStringList declara, argumentos, saidas;
    int n = 0;
    for (const auto &par : p.parametros()) {
        if (par.direcao == TProcedimento::Entrada) {
            argumentos << QStringLiteral("@%1 = ?").arg(par.nome);
            continue;
        }
        const QString var = QStringLiteral("@p%1").arg(++n);
        declara << QStringLiteral("DECLARE %1 %2 = ?;").arg(var, tipoSql(par.tipo));
        argumentos << QStringLiteral("@%1 = %2 OUTPUT").arg(par.nome, var);
        saidas << QStringLiteral("%1 AS [%2]").arg(var, par.nome);
    }
    QString sql = QStringLiteral("SET NOCOUNT ON; ") + declara.join(u' ');
    if (!declara.isEmpty())
        sql += u' ';
    sql += QStringLiteral("EXEC %1 %2;").arg(p.nome(), argumentos.join(QStringLiteral(", ")));
    if (!saidas.isEmpty())
        sql += QStringLiteral(" SELECT ") + saidas.join(QStringLiteral(", ")) + u';';
    return sql;
}

void TDMPai::executaSqlServer(TProcedimento &p)
{
    const QString sql = m_textoProcedimento ? m_textoProcedimento(p) : textoExecSqlServer(p);
    QSqlQuery q(banco());
    // A batch of DECLARE/EXEC/SELECT cannot run under a server-side cursor;
    // forward-only makes the driver run it directly.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroBanco(textoErro(q.lastError()), sql);
    // Markers: first the DECLAREs (outputs, in order), then the EXEC inputs.
    int pos = 0;
    for (const auto &par : p.parametros())
        if (par.direcao != TProcedimento::Entrada)
            q.bindValue(pos++, par.valor.isValid() ? par.valor : QVariant(QMetaType(par.tipo)));
    for (const auto &par : p.parametros())
        if (par.direcao == TProcedimento::Entrada)
            q.bindValue(pos++, par.valor.isValid() ? par.valor : QVariant(QMetaType(par.tipo)));
    if (!q.exec()) {
        const QSqlError erro = q.lastError();
        const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
        // A key, uniqueness, not-null or check violation is a refused write,
        // as on the embedded backend: @Retorno -1 and the reason in Portuguese.
        const TRecusa recusa = TRecusa::Le(texto, erro.nativeErrorCode(), {.procedimento = p.nome()});
        if (recusa.existe()) {
            p.defineValor(QStringLiteral("Retorno"), -1);
            p.defineMensagemRejeicao(recusa.mensagem());
            return;
        }
        throw ErroBanco(texto, sql);
    }
    do {
        if (q.next()) {
            for (const auto &par : p.parametros())
                if (par.direcao != TProcedimento::Entrada)
                    p.defineValor(par.nome, q.value(par.nome));
            break;
        }
    } while (q.nextResult());
}

TTransacao::TTransacao()
{
    DM()->iniciaTransacao();
}

TTransacao::~TTransacao()
{
    if (m_ativa)
        DM()->desfazTransacao();
}

void TTransacao::confirma()
{
    m_ativa = false;
    DM()->confirmaTransacao();
}

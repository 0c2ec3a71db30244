#pragma once
#include "data/dialeto.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QSqlError;
class TProcedimento;
class TRelogio;

// What a new embedded file holds besides the schema and its fixed rows.
enum class TDadosIniciais {
    Administrador, // the administrator "admin", password asked at the first start (db/sqlite/inicial)
    Demo,          // the demo data set (db/sqlite/demo)
    Nenhum,        // nothing more: tests and tools bring their own rows
};

// When a missing embedded file may be created.
enum class TCriacaoBanco {
    // The program's own rule: only the built-in default database
    // (BancoEmbutidoPadrao) on a first start, when neither it nor the
    // personnel file exists; any other missing file is refused by name.
    SoPrimeiroInicio,
    Permitida, // any missing file: tests and tools building throw-away files
};

// The embedded database the program uses when nothing names another.
inline constexpr char BancoEmbutidoPadrao[] = "doRozerozovoz";

// Where and how to connect. Built from a "Conexao.*" section of Config.ini:
// keys "Servidor", "Database" and "Driver" ("Embutido" for the embedded
// database, the default; "SQLServer" for the corporate server via ODBC).
struct TConfigConexao {
    TDialeto::Motor motor = TDialeto::Motor::Embutido;
    QString servidor;          // SQL Server: host\instance,port
    QString database;          // catalogue; the embedded file's name
    QString pasta;             // embedded: folder of the database files
    QString aplicacao;         // application name the server sees
    QString usuario;           // SQL Server: the fixed account (never shown)
    QString senha;
    QString driverOdbc = QStringLiteral("FreeTDS");
    // SQL Server: seconds the driver has to log in (Instalacao.ini
    // [BancoCorporativo] TempoLimiteLogin; TDMPai::TempoLimiteLoginSqlServer).
    int tempoLimiteLogin = 15;
    QString textoOdbc;         // SQL Server: a whole ODBC connection text used as it is
                               // instead of the one built from the fields above
    // embedded: what a new file is filled with; an existing file is never
    // filled again (only a demo file takes demo scripts added later).
    TDadosIniciais dadosIniciais = TDadosIniciais::Administrador;
    TCriacaoBanco criacao = TCriacaoBanco::SoPrimeiroInicio;
    bool duravel = true;       // embedded: false skips the disk syncs (throw-away test databases)
    // embedded: how long a statement waits for a file another program holds
    // locked before the file is reported as in use (tests shorten it).
    int esperaBloqueioMs = 5000;
};

// The data module: the program's one database connection.
class TDMPai : public QObject {
    Q_OBJECT
public:
    explicit TDMPai(QObject *parent = nullptr);
    ~TDMPai() override;

    static TDMPai *instancia();

    // Closes the connection and opens it with `config`; on failure returns false
    // with the reason in `erro` and leaves the connection closed.
    bool conecta(const TConfigConexao &config, QString *erro);
    // The last conecta() failed because another program holds the embedded
    // file locked (worth trying again in a moment).
    bool falhouPorBloqueio() const { return m_falhouPorBloqueio; }
    void fecha();
    bool conectado() const;
    // Changes whenever the connection is opened or closed (across every data
    // module), so a statement prepared on an earlier connection is never reused.
    quint64 geracao() const { return m_geracao; }

    QSqlDatabase banco() const;
    // A mark that changes whenever a row the connection can read may have
    // changed (this program's writes, another program's commits, another
    // connection); equal marks mean the same data. Empty when the engine
    // cannot tell cheaply (the server): the caller then reads again.
    QByteArray versaoDosDados() const;
    const TDialeto &dialeto() const { return m_dialeto; }
    const TConfigConexao &config() const { return m_config; }

    // The clock the embedded engine's GETDATE() answers from.
    void defineRelogio(const TRelogio *relogio) { m_relogio = relogio; }
    const TRelogio *relogio() const { return m_relogio; }

    // Transactions on the one connection (nesting is not supported by the
    // server contract; a second begin is an error).
    void iniciaTransacao();
    void confirmaTransacao();
    void desfazTransacao();
    bool emTransacao() const { return m_emTransacao; }

    void executa(TProcedimento &procedimento);

    // A result a list goes on reading after its statement ran (rows fetched
    // in slices from the event loop). The server does not run a statement
    // while a connection's result is still open, so before any statement,
    // procedure or transaction there each open reading is read to its end
    // (`termina(true)`); the embedded engine reads on beside other
    // statements. Closing the connection stops them (`termina(false)`).
    // `termina` is called once and the reading is then forgotten.
    void registraLeitura(const void *dono, std::function<void(bool ateOFim)> termina);
    void removeLeitura(const void *dono);
    // What a statement about to run on the server calls.
    void liberaConexao();

    // A driver error as told to the user: a refused write or delete in
    // Portuguese (TRecusa; `sql` is the statement refused), on the embedded
    // backend a lock another program holds as such, anything else with the
    // driver's text.
    QString textoErro(const QSqlError &erro, const QString &sql = {}) const;

    // Seconds the corporate server has to accept a connection, unless the
    // installation says otherwise (TConfigConexao::tempoLimiteLogin).
    static constexpr int TempoLimiteLoginSqlServer = 15;
    // Connecting to the server first logs in from a worker thread with a
    // throw-away connection while the caller's event loop runs (windows
    // paint, "Cancelar" answers); the real connection is opened only once
    // the server answered. The wait ends after the login time-out plus this
    // margin even if the driver does not give up.
    static constexpr int MargemEsperaServidorMs = 5000;
    // Stops a connection being made (conectando()); conecta() then fails
    // with "A conexão com o servidor ... foi cancelada.".
    void cancelaConexao();
    bool conectando() const { return m_conectando; }
    // Milliseconds conecta() waits for the server before giving up (by
    // default the login time-out plus the margin); tests shorten it.
    void defineEsperaServidorMs(int ms) { m_esperaServidorMs = ms; }
    // ODBC connection text for the corporate server; exposed for tests.
    static QString textoConexaoOdbc(const TConfigConexao &config);
    // The statement batch that runs a procedure on the corporate server.
    static QString textoExecSqlServer(const TProcedimento &procedimento);
    // What executa() sends through ODBC instead of textoExecSqlServer: lets
    // the tests run the ODBC binding and reading on an engine without T-SQL.
    // The text must hold the same markers in the same order (the outputs'
    // initial values, then the inputs) and give one row with the outputs as
    // columns named after them. Empty = the server's batch.
    using TextoProcedimento = std::function<QString(const TProcedimento &)>;
    void defineTextoProcedimento(TextoProcedimento texto) { m_textoProcedimento = std::move(texto); }
    // Likewise for the program's own statements on the server: what TConsulta
    // prepares instead of its server text (same markers, same order).
    using TextoConsulta = std::function<QString(const QString &)>;
    void defineTextoConsulta(TextoConsulta texto) { m_textoConsulta = std::move(texto); }
    const TextoConsulta &textoConsulta() const { return m_textoConsulta; }

signals:
    // A connection to the server started or ended waiting (the login window
    // shows "Cancelar" meanwhile).
    void conectandoAlterado(bool conectando);

private:
    void executaSqlServer(TProcedimento &procedimento);
    bool sondaServidor(const QString &textoConexao, const QString &opcoes, const TConfigConexao &config, QString *erro);

    QString m_nomeConexao;
    TConfigConexao m_config;
    TDialeto m_dialeto;
    const TRelogio *m_relogio = nullptr;
    bool m_emTransacao = false;
    TextoProcedimento m_textoProcedimento;
    TextoConsulta m_textoConsulta;
    quint64 m_geracao = 0;
    struct Leitura {
        const void *dono;
        std::function<void(bool)> termina;
    };
    QList<Leitura> m_leituras;
    bool m_conectando = false;
    bool m_falhouPorBloqueio = false;
    int m_esperaServidorMs = -1;
    std::shared_ptr<std::atomic<bool>> m_cancelaConexao;
    void terminaLeituras(bool ateOFim);
};

class TDM : public TDMPai {
    Q_OBJECT
public:
    using TDMPai::TDMPai;
};

inline TDMPai *DM() { return TDMPai::instancia(); }

// Rolls back unless committed.
class TTransacao {
public:
    TTransacao();
    ~TTransacao();
    void confirma();
    TTransacao(const TTransacao &) = delete;
    TTransacao &operator=(const TTransacao &) = delete;

private:
    bool m_ativa = true;
};

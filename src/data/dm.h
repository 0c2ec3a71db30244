#pragma once
#include "data/dialeto.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class TProcedimento;
class TRelogio;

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
    bool dadosDemo = true;     // embedded: load the demo data into a new file
    bool duravel = true;       // embedded: false skips the disk syncs (throw-away test databases)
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
    void fecha();
    bool conectado() const;
    // Changes whenever the connection is opened or closed (across every data
    // module), so a statement prepared on an earlier connection is never reused.
    quint64 geracao() const { return m_geracao; }

    QSqlDatabase banco() const;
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

    // Seconds the corporate server has to accept a connection.
    static constexpr int TempoLimiteLoginSqlServer = 15;
    // ODBC connection text for the corporate server; exposed for tests.
    static QString textoConexaoOdbc(const TConfigConexao &config);
    // The statement batch that runs a procedure on the corporate server.
    static QString textoExecSqlServer(const TProcedimento &procedimento);

private:
    void executaSqlServer(TProcedimento &procedimento);

    QString m_nomeConexao;
    TConfigConexao m_config;
    TDialeto m_dialeto;
    const TRelogio *m_relogio = nullptr;
    bool m_emTransacao = false;
    quint64 m_geracao = 0;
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

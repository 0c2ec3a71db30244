#pragma once
#include "app/local.h"
#include "data/dm.h"
#include "servicosteste.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;

// One test's world: configuration folders moved into a temporary directory
// (through the XDG variables), the data module, the session object with the
// scripted services, and a fresh embedded database built from the real
// schema (with the demo data unless asked otherwise).
class TAmbienteTeste {
public:
    struct Opcoes {
        // The demo data set; without it the schema's fixed rows only, for the
        // test's own fixture (or, with `administrador`, what the program
        // creates without --demo: the administrator with no password yet).
        bool demo = true;
        bool conectar = true;
        bool administrador = false;
    };
    TAmbienteTeste();
    explicit TAmbienteTeste(Opcoes opcoes);
    ~TAmbienteTeste();

    TLocal &sessao() { return *m_sessao; }
    TServicosTeste &servicos() { return *m_servicos; }
    TDM &dm() { return *m_dm; }
    QString pasta() const { return m_dir.path(); }

    // Runs a fixture script (several statements) on the connection.
    void sql(const QString &script);
    // A single value read, for assertions.
    QVariant valor(const QString &sql, const QVariantMap &valores = {});

    // Fills the session as if `login` had logged in at its branch, and loads
    // its permissions (no login window involved).
    void logaComo(const QString &login);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    TServicosTeste *m_servicos = nullptr;
    std::unique_ptr<TLocal> m_sessao;
};

// Acts on the next modal window as soon as it is shown (polls the event loop
// without sleeping); call before the code that opens it.
void AoAbrirModal(std::function<void(QWidget *)> acao);

// The root of the source tree (for test data files).
QString PastaFonte();

// An ODBC driver of the Debian packages by its library's file name
// ("libtdsodbc.so", "libsqlite3odbc.so"): its path, or "" when not installed.
QString DriverOdbc(const QString &arquivo);

// Every operation code the program's windows carry.
QStringList CodigosDoPrograma();

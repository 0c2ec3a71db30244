#pragma once
#include <QString>

// The statements the program sends in the server's dialect, kept for the
// test that parses them as T-SQL: with the environment variable
// VELTO_REGISTRO_SQL naming a folder, every distinct text (a TConsulta
// statement before the embedded engine's translation, a procedure call as
// the server's EXEC batch) is appended once per process to
// <folder>/<process id>.sql, each followed by a line holding only
// RegistroSql::Separador. Without the variable nothing is done beyond one
// look at the environment.
namespace RegistroSql {

inline constexpr char Separador[] = "-- velto:fim";

bool ativo();
void registra(const QString &texto);

// While one exists nothing is recorded: the tests' own statements, written
// in the embedded engine's dialect, are not the program's.
class TPausa {
public:
    TPausa();
    ~TPausa();
    TPausa(const TPausa &) = delete;
    TPausa &operator=(const TPausa &) = delete;
};

} // namespace RegistroSql

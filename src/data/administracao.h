#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// What an installation that keeps its own reference data needs beside its
// registers: the settings that turn the administration on, the rule that
// keeps one administrator, and the audit trail of administration.
namespace Administracao {

// The operation code of the "Administração" menu and its registers.
constexpr int cdAdministracao = 114000012;

// Instalacao.ini [Instalacao] AdministracaoPropria: the installation keeps
// its own users, groups, organisation, protocol destinations and
// parameters. Unset, on for the embedded database and off for a server
// (whose shared tables other systems of the group maintain).
bool Propria();
// Instalacao.ini [Instalacao] MenuCRUDs: the "CRUDs" sub-menu of "Cadastro"
// (activity register, SWOT analyses, SWOT points) is shown. Same default.
bool MostraCRUDs();

// Active users (not deactivated at the session's clock) who hold the
// administration code through a group and are not denied it by another.
int ContaAdministradores();
// Inside a save's transaction, after its writes: raises ErroVelto with
// `mensagem` when the save leaves no administrator while there was one
// before (`antes`, counted at the start of the same transaction).
void ConfereAdministradores(int antes, const QString &mensagem);

// One audited value: the field's name as the window shows it and the old
// and new values as text (empty = none).
struct TValorAuditado {
    QString campo;
    QString antes;
    QString depois;
};

// Writes one audit row per value that changed (antes != depois), stamped
// with the session's user and the server's clock, through the procedure
// SPIvelAuditoriaAdministracao; inside the caller's transaction when one is
// open. `cadastro` names the register ("Usuário", "Grupo", "Parâmetro"),
// `registro` the record as the user knows it (a login, a group's name).
// Raises when the database refuses a row. Returns the rows written.
int Audita(const QString &cadastro, int idRegistro, const QString &registro, const QList<TValorAuditado> &valores);

// A value as the audit trail writes it: booleans "Sim"/"Não", dates
// dd/MM/yyyy HH:mm, null as empty.
QString TextoAuditado(const QVariant &valor);

} // namespace Administracao

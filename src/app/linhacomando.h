#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

// Values taken from the program's command line.
struct TLinhaComando {
    QString Login, Senha, Servidor, Database;
    QString FilialTexto; // as written
    int Filial = 0;      // FilialTexto converted (0 when blank)
    bool Demo = false;   // "--demo": a new embedded database gets the demo data
};

// Reads the arguments (the program path included). Each one is compared by
// prefix, case-sensitively: "Login=", "Senha=", "Servidor=", "Database=",
// "Filial="; the value is the rest of the argument, a later match overwrites
// an earlier one. The switch "--demo" counts when written exactly so; anything
// else is ignored. "Filial=" becomes an integer when it is not blank after
// trimming, else 0; a value that is not an integer raises ErroVelto.
TLinhaComando LeLinhaComando(const QStringList &argumentos);

// Converts a branch id as written on the command line (see above).
int ConverteFilial(const QString &texto);

// The password of a restart travels in this environment variable of the new
// instance instead of its command line, where every local user could read it.
inline constexpr char VariavelSenhaReinicio[] = "VELTO_SENHA_REINICIO";

// Takes the restart password from the environment and removes the variable,
// so that programs started later do not inherit it. Empty when absent.
std::optional<QString> TomaSenhaReinicio();

// What a restart hands to the new instance: "Login=" and "Filial=" on the
// command line, the password in the environment (a copy of `base`).
struct TReinicio {
    QStringList argumentos;
    QProcessEnvironment ambiente;
};
TReinicio MontaReinicio(const QString &login, const QString &senha, int filial,
                        const QProcessEnvironment &base = QProcessEnvironment::systemEnvironment());

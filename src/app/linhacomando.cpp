#include "app/linhacomando.h"

#include "data/erros.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>

namespace {
// Assigns the rest of `arg` to `campo` when it starts with `prefixo`.
bool toma(const QString &arg, QLatin1StringView prefixo, QString &campo)
{
    if (!arg.startsWith(prefixo, Qt::CaseSensitive))
        return false;
    campo = arg.mid(prefixo.size());
    return true;
}
} // namespace

int ConverteFilial(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int valor = t.toInt(&ok, 10);
    if (!ok)
        throw ErroVelto(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

TLinhaComando LeLinhaComando(const QStringList &argumentos)
{
    TLinhaComando lc;
    for (const QString &arg : argumentos) {
        if (arg == QLatin1StringView("--demo"))
            lc.Demo = true;
        toma(arg, QLatin1StringView("Login="), lc.Login) || toma(arg, QLatin1StringView("Senha="), lc.Senha)
            || toma(arg, QLatin1StringView("Servidor="), lc.Servidor)
            || toma(arg, QLatin1StringView("Database="), lc.Database)
            || toma(arg, QLatin1StringView("Filial="), lc.FilialTexto);
    }
    lc.Filial = ConverteFilial(lc.FilialTexto);
    return lc;
}

std::optional<QString> TomaSenhaReinicio()
{
    if (!qEnvironmentVariableIsSet(VariavelSenhaReinicio))
        return std::nullopt;
    const QString senha = qEnvironmentVariable(VariavelSenhaReinicio);
    // The value handed over at start lies in the process's first environment
    // block, which the system shows (/proc/<pid>/environ) for the life of the
    // process whatever unsetenv does: its bytes are wiped there first.
    if (char *valor = std::getenv(VariavelSenhaReinicio))
        std::memset(valor, 0, std::strlen(valor));
    qunsetenv(VariavelSenhaReinicio);
    return senha;
}

TReinicio MontaReinicio(const QString &login, const QString &senha, int filial, const QProcessEnvironment &base)
{
    TReinicio r;
    r.argumentos << QStringLiteral("Login=") + login << QStringLiteral("Filial=") + QString::number(filial);
    r.ambiente = base;
    r.ambiente.insert(QString::fromLatin1(VariavelSenhaReinicio), senha);
    return r;
}

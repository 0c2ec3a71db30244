/*
 * Appends each distinct statement text once per process to a file named by the process id, inside
 * the folder taken from VELTO_REGISTRO_SQL. Nested TPausa objects raise and lower one shared
 * counter, and nothing is recorded while it is above zero.
 */
#include "data/registrosql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

namespace RegistroSql {

namespace {

// Count of live TPausa objects. Nesting works because each one adds one and removes one.
int g_pausas = 0;

const QString &pasta()
{
    static const QString p = qEnvironmentVariable("VELTO_REGISTRO_SQL");
    return p;
}

} // namespace

bool ativo()
{
    return !pasta().isEmpty();
}

TPausa::TPausa()
{
    ++g_pausas;
}

TPausa::~TPausa()
{
    --g_pausas;
}

void registra(const QString &texto)
{
    if (!ativo() || g_pausas > 0)
        return;
    // A repeated text returns here before any disk access, so the file holds each statement once.
    static QSet<QString> vistos;
    if (vistos.contains(texto))
        return;
    vistos.insert(texto);
    QDir().mkpath(pasta());
    QFile f(QDir(pasta()).filePath(QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".sql")));
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return; // a test aid: the program goes on without it
    f.write(texto.toUtf8());
    f.write("\n");
    f.write(Separador);
    f.write("\n");
}

} // namespace RegistroSql

/*
 * Chooses the folder that holds the program's configuration, and keeps a file in it readable only
 * by its owner. BasesPastaConfiguracao gives the candidate bases in order,
 * EscolhePastaConfiguracao appends the suffix to each and tests it with PastaGravavel, and
 * RestringeAoDono works on POSIX permission bits through stat and chmod.
 */
#include "data/pastaconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool PastaGravavel(const QString &pasta)
{
    if (pasta.isEmpty() || !QDir().mkpath(pasta))
        return false;
    // Creating a real file is the test. open(WriteOnly) creates the probe, which is then closed
    // and removed.
    QFile teste(pasta + QStringLiteral("/.velto-teste-gravacao"));
    if (!teste.open(QIODevice::WriteOnly))
        return false;
    teste.close();
    teste.remove();
    return true;
}

TPastaConfiguracao EscolhePastaConfiguracao(const QStringList &bases, const QString &sufixo)
{
    QStringList tentadas;
    for (const QString &base : bases) {
        if (base.isEmpty())
            continue;
        // cleanPath drops a trailing slash, so base "/etc/xdg/" with sufixo "velto" becomes
        // "/etc/xdg/velto/".
        QString pasta = QDir::cleanPath(base);
        if (!pasta.endsWith(u'/'))
            pasta += u'/';
        pasta += sufixo;
        if (!pasta.endsWith(u'/'))
            pasta += u'/';
        const QDir d(pasta);
        // Hidden and system entries count too, so a folder holding only a dotfile is treated as in
        // use.
        const bool usada = d.exists() && !d.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (PastaGravavel(pasta))
            return {pasta, {}};
        // A folder in use that cannot be written ends the search with an error instead of moving
        // on to the next base.
        if (usada)
            return {{},
                    QStringLiteral("A pasta de configuração %1 guarda os arquivos do programa, mas este usuário não "
                                   "pode gravar nela. Peça ao administrador permissão de gravação nessa pasta. "
                                   "O programa será encerrado.")
                        .arg(pasta)};
        tentadas << pasta;
    }
    return {{},
            QStringLiteral("Nenhuma pasta de configuração pode ser criada ou gravada por este usuário. Pastas "
                           "verificadas:\n%1\nO programa será encerrado.")
                .arg(tentadas.join(u'\n'))};
}

QStringList BasesPastaConfiguracao()
{
    // standardLocations: the user's folder first, then the all-users ones.
    const QStringList configs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    QStringList bases;
    // The first standard location is the user's own folder. Skipping it puts the all-users folders
    // first, then the user's writable folder, then the executable's folder.
    if (configs.size() > 1)
        bases << configs.mid(1);
    bases << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
          << QCoreApplication::applicationDirPath();
    return bases;
}

bool RestringeAoDono(const QString &arquivo)
{
    const QByteArray caminho = QFile::encodeName(arquivo);
    struct stat st {};
    // A missing file (ENOENT) counts as private; any other stat failure counts as not private.
    if (::stat(caminho.constData(), &st) != 0)
        return errno == ENOENT;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    if (st.st_uid != ::geteuid())
        return false;
    // Only the owner's bits are kept: 0644 becomes 0600 and 0755 becomes 0700. A file owned by
    // another user was refused just above.
    return ::chmod(caminho.constData(), st.st_mode & S_IRWXU) == 0;
}

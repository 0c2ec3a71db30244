#pragma once
#include <QString>
#include <QStringList>

// The configuration folder holds Config.ini, Instalacao.ini and the embedded
// database files: <base>/<sufixo> for one of `bases`, tried in order.
//  - The first whose folder already holds files is the one. When it cannot
//    be written nothing is chosen: moving on would start a second
//    configuration and database behind the user's back.
//  - Otherwise the first that can be created and written.
// There is no other fallback (a shared temporary folder could be prepared by
// another local user). When nothing fits, `pasta` is empty and `erro` names
// the folders tried.
struct TPastaConfiguracao {
    QString pasta; // ends with '/'
    QString erro;
};
TPastaConfiguracao EscolhePastaConfiguracao(const QStringList &bases, const QString &sufixo);

// Whether `pasta` exists or can be created, and a file can be written in it:
// tried with a file that is removed again (permissions alone do not tell:
// root passes them where nothing can be created, as in /proc).
bool PastaGravavel(const QString &pasta);

// The program's bases: the all-users config folders (XDG_CONFIG_DIRS), the
// user's (XDG_CONFIG_HOME), the executable's folder.
QStringList BasesPastaConfiguracao();

// A file only its owner may read (Instalacao.ini holds the server account):
// when the running user owns it and others may read or write it, it is
// narrowed to the owner's permissions (0600). Returns whether it is private
// afterwards; a missing file counts as private.
bool RestringeAoDono(const QString &arquivo);

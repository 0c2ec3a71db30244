#pragma once
#include "app/ganchos.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

// One release of the product (a row of segVersaoSistema), text columns trimmed.
struct TVersaoSistema {
    QString nnVersao; // the four digits joined with "."
    bool flVersaoMinima = false;
    bool PossuiUltimaObrigatoria = true;
    QString dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino, dsParametros, dsHashSHA256;
};

// Program releases: the update check of the login window and the install
// actions of the main window. Both download the installer over HTTP, check it
// against the SHA-256 digest the release row vouches for, and start it with
// the command line the installers take; the program then ends.
namespace Versoes {

// Name of the environment variable that carries the password to a program
// started by this one (restart, installers), instead of the command line.
inline constexpr char VariavelSenha[] = "VELTO_SENHA_REINICIO";

// How long the mandatory-update notice stays before the download (ms).
extern int EsperaObrigatoriaMs;

// The version key: every digit written with two characters ("0" on the left),
// the four joined and read as one integer (1.0.8.3 -> 1000803).
qint64 ChaveVersao(const QString &d1, const QString &d2, const QString &d3, const QString &d4);
qint64 ChaveVersaoPrograma();
// The same key computed by the database for the release row `alias`.
QString ExpressaoChave(const QString &alias);

// The newest active release newer than the program; false when there is none.
bool UltimaPendente(TVersaoSistema &versao);
// The `quantas` newest active releases, newest first.
QList<TVersaoSistema> UltimasAtivas(int quantas);

// Where installers are written: the user's local application-data folder
// (else the executable's), ending with '/'.
QString PastaLocal();
// The local installer file for `destino` (a path relative to PastaLocal()).
// An empty, absolute or parent-climbing path is refused (false).
bool ArquivoLocal(const QString &destino, QString &arquivo);
// A digest as stored is usable: 64 hexadecimal digits.
bool DigestoValido(const QString &digesto);

// The installer's command line as program + arguments: the local file, the
// release's arguments, then "Login=" and "Filial=" of the session. The
// session's password goes to the new program in VariavelSenha.
QStringList LinhaDeComando(const QString &arquivo, const QString &dsParametros);

// The update check run by the login window after each connection; reports its
// progress through Ganchos().progressoAtualizacao. True when the program ends.
bool VerificaAtualizacao();
// The main window's install actions: 0 the newest release, 1 the previous one.
void InstalaVersao(int indice);

// A progress reporter that writes to a status label and a progress bar (the
// login window's lblMensagens and ProgressBar1) and shows `cancelar` while a
// download runs; safe after they are gone.
TProgressoAtualizacao ProgressoEm(QLabel *status, QProgressBar *barra, QWidget *cancelar = nullptr);

} // namespace Versoes

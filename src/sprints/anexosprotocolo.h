#pragma once
#include "sprints/protocolos.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <functional>

// TAnexo (sprints/protocolos.h) travels in the attachment list's rows.
Q_DECLARE_METATYPE(TAnexo)

// Protocol attachments: the files lie in the attachments bucket of the
// object store (sprints/armazenamentos3.h) under "protocolo/" + the stored
// name; proArquivoProtocolo records which a protocol has and their sizes.
//
// Stored name: the local date and time of the attachment as yyMMddHHmmss
// (12 digits), "-", and the file's own name (no folder) with accents and
// special characters replaced (TGeral::TrocaCaracterEspecial), through the
// upload names' rule (TAnexosWeb::NomeDoAnexo: nothing before a "/" or "\",
// no control characters), so the key has no folder of its own. Other programs
// of the group read the same rows and find the object by that name, so the
// format stays; a name already taken (the same file name in the same second)
// takes the next free second instead, so no upload replaces another's object.
namespace AnexosProtocolo {

QString NomeArmazenado(const QDateTime &momento, const QString &arquivoLocal);
// The first stored name from `momento` on, second by second, that `emUso` does not know.
QString NomeLivre(const QDateTime &momento, const QString &arquivoLocal,
                  const std::function<bool(const QString &)> &emUso);
QString NomeExibido(const QString &nmArquivo);
QString Chave(const QString &nmArquivo);
// The stored name's file-name part, safe as a local file name (empty for
// names that are no file name at all: "", ".", "..").
QString NomeLocal(const QString &nmArquivo);

// The size in bytes of the file at `caminho`; -1 when there is none.
qint64 TamanhoDoArquivo(const QString &caminho);
// "#.##" in GB above 1 GiB, MB above 1 MiB, KB above 1 KiB, else bytes: at
// most two decimals, the locale's decimal separator, no thousands separator;
// an empty file is "0 bytes".
QString FormatarTamanhoDeArquivo(qint64 bytes);

// The protocol's attachments, ordered by stored name.
QList<TAnexo> Lista(int idProtocolo);
// Whether some protocol's attachment has this stored name already.
bool NomeRegistrado(const QString &nmArquivo);
// SPIproArquivoProtocolo; the new key. Raises ErroBanco when refused.
int Registra(int idProtocolo, const QString &nmArquivo, const QString &dsTamanho);
// SPDproArquivoProtocolo. Raises ErroBanco when refused.
void ExcluiRegistro(int idArquivoProtocolo);

} // namespace AnexosProtocolo

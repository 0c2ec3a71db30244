/*
 * Names, lists, records and deletes protocol attachments. The stored name is built from a
 * timestamp and the local file's name, and is moved forward a second at a time while a caller's
 * check says it is taken. The rows in ProArquivoProtocolo are read with queries and written
 * through stored procedures.
 */
#include "sprints/anexosprotocolo.h"

#include "data/anexosweb.h"
#include "data/consulta.h"
#include "data/geral.h"
#include "data/procedimento.h"

#include <QFileInfo>

namespace AnexosProtocolo {

QString NomeArmazenado(const QDateTime &momento, const QString &arquivoLocal)
{
    // The stamp and the dash take 13 characters, which NomeExibido cuts off again; the rest is the
    // file name without its folder, passed through TrocaCaracterEspecial and NomeDoAnexo.
    return momento.toString(QStringLiteral("yyMMddHHmmss")) + u'-'
        + TAnexosWeb::NomeDoAnexo(TGeral::TrocaCaracterEspecial(QFileInfo(arquivoLocal).fileName(), true));
}

QString NomeLivre(const QDateTime &momento, const QString &arquivoLocal,
                  const std::function<bool(const QString &)> &emUso)
{
    // A day of seconds is far more than a person attaches files of one name.
    for (int s = 0; s < 86400; ++s) {
        // If the name at momento is taken, the next try is one second later, and so on; with no
        // emUso, the first name is returned.
        const QString nome = NomeArmazenado(momento.addSecs(s), arquivoLocal);
        if (!emUso || !emUso(nome))
            return nome;
    }
    // After a whole day of taken names, the name one day later is returned without a check.
    return NomeArmazenado(momento.addSecs(86400), arquivoLocal);
}

QString NomeExibido(const QString &nmArquivo)
{
    return nmArquivo.mid(13);
}

QString Chave(const QString &nmArquivo)
{
    return QStringLiteral("protocolo/") + nmArquivo;
}

QString NomeLocal(const QString &nmArquivo)
{
    return TAnexosWeb::NomeLocal(nmArquivo);
}

qint64 TamanhoDoArquivo(const QString &caminho)
{
    const QFileInfo fi(caminho);
    // A directory gives -1, the same as a missing path.
    return fi.exists() && !fi.isDir() ? fi.size() : -1;
}

QString FormatarTamanhoDeArquivo(qint64 bytes)
{
    // The shared rule writes no digit for zero; an empty file says "0 bytes".
    return bytes == 0 ? QStringLiteral("0 bytes") : TAnexosWeb::TamanhoFormatado(bytes);
}

QList<TAnexo> Lista(int idProtocolo)
{
    TConsulta q;
    q.add(QStringLiteral("Select A.idArquivoProtocolo, A.idProtocolo, A.nmArquivo, A.dsTamanho"))
        .add(QStringLiteral("From ProArquivoProtocolo A"))
        .add(QStringLiteral("Where A.idProtocolo = :idProtocolo"))
        .add(QStringLiteral("Order By A.nmArquivo"))
        .bind(QStringLiteral("idProtocolo"), idProtocolo);
    q.abre();
    QList<TAnexo> r;
    while (q.proximo()) {
        TAnexo a;
        // Columns are read by position, in the order the SELECT lists them.
        a.idArquivoProtocolo = q.valor(0).toInt();
        a.idProtocolo = q.valor(1).toInt();
        a.nmArquivo = q.valor(2).toString();
        a.nmArquivoSemAData = NomeExibido(a.nmArquivo);
        a.dsTamanho = q.valor(3).toString();
        // dsUrl is a relative path under Arquivos/ built from the stored name.
        a.dsUrl = QStringLiteral("Arquivos/") + a.nmArquivo;
        r.append(a);
    }
    return r;
}

bool NomeRegistrado(const QString &nmArquivo)
{
    TConsulta q;
    q.add(QStringLiteral("Select Count(*) From ProArquivoProtocolo A Where A.nmArquivo = :nmArquivo"))
        .bind(QStringLiteral("nmArquivo"), nmArquivo);
    q.abre();
    // Counted over every protocol, not just one; a query with no row also answers false.
    return q.proximo() && q.valor(0).toInt() > 0;
}

int Registra(int idProtocolo, const QString &nmArquivo, const QString &dsTamanho)
{
    TProcedimento sp(QStringLiteral("SPIproArquivoProtocolo"));
    // idArquivoProtocolo goes in as a null int and is read back after the call as the new row's
    // key.
    sp.param(QStringLiteral("idArquivoProtocolo"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("idProtocolo"), QMetaType::Int, idProtocolo)
        .param(QStringLiteral("nmArquivo"), QMetaType::QString, nmArquivo)
        .param(QStringLiteral("dsTamanho"), QMetaType::QString, dsTamanho);
    sp.executaGravacao();
    return sp.valor(QStringLiteral("idArquivoProtocolo")).toInt();
}

void ExcluiRegistro(int idArquivoProtocolo)
{
    TProcedimento sp(QStringLiteral("SPDproArquivoProtocolo"));
    sp.param(QStringLiteral("idArquivoProtocolo"), QMetaType::Int, idArquivoProtocolo);
    sp.executaGravacao();
}

} // namespace AnexosProtocolo

#pragma once
#include "data/http.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Files attached to a record (an objective, an indicator) and kept on the
// group's web server: the file travels by HTTP, a table row records it.
//
//   upload    POST /adm/Upload.aspx, multipart parts in this order: File (the
//             bytes), nmArquivo (the stored name), dsCaminho ("/" + folder),
//             sgOperacao "I"; then SPI<table> records the row. When the row
//             cannot be recorded the file is deleted from the server again,
//             so a failed upload leaves neither file nor row.
//   delete    POST with nmArquivo, dsCaminho (the folder, no leading slash),
//             sgOperacao "D"; the row goes (SPD<table>) only after the server
//             confirmed.
//   download  GET "/" + folder + "/" + the stored name percent-encoded, into
//             the chosen folder under the stored name's file-name part; the
//             file appears only when the whole body arrived.
//
// Stored name: the server's time as yyMMddHHmmsszzz (15 digits), "-", and the
// chosen file's name without accents (TGeral::RemoveAcento) through NomeDoAnexo.
// Both requests carry the Accept header of a browser's form post.
class TAnexosWeb {
public:
    struct Config {
        QString tabela; // vltArquivoObjetivo: SPI/SPD + tabela write its rows
        QString chave;  // idArquivoObjetivo: the row's key (column and parameter)
        QString dono;   // idObjetivo: the owner's key (column and parameter)
        QString pasta;  // ArquivosAnexados/Velto/Objetivo (no slash at either end)
    };
    struct Anexo {
        int id = 0;
        QString nome;       // as listed: the stored name without its stamp
        QString tamanho;    // the size text recorded with it
        QString armazenado; // the stored name on the server
    };

    static const QByteArray CabecalhoAccept;

    explicit TAnexosWeb(Config config);
    const Config &config() const { return m_config; }

    // The owner's attachments, ordered by stored name.
    QList<Anexo> lista(int dono) const;

    // The stored name of a local file sent at `momento`.
    static QString NomeArmazenado(const QDateTime &momento, const QString &arquivoLocal);
    // The name part of every stored name of an uploaded file (here and the
    // protocol attachments' objects), given the local file's path or name
    // after the caller's own character treatment: only what follows the last
    // "/" or "\" (a Linux file may be called "..\..\x.aspx", and a server
    // that joins folder and name would leave its folder), each control
    // character (newline, tab, ...) as "_". Raises ErroVelto when no name is
    // left ("", ".", "..").
    static QString NomeDoAnexo(const QString &arquivo);
    // The name listed for a stored name: without the "yyMMddHHmmsszzz-" prefix.
    static QString NomeExibido(const QString &armazenado);
    // "1,5 KB": above 1 GiB in GB, above 1 MiB in MB, above 1 KiB in KB, else
    // bytes; at most two decimals, no trailing zeros, the locale's decimal
    // separator, nothing for a zero value (" bytes").
    static QString TamanhoFormatado(qint64 bytes);
    // The size text of a local file (-1 bytes when it cannot be found).
    static QString TamanhoDoArquivo(const QString &arquivoLocal);
    // The file-name part of a stored name, safe as a local file name: no
    // folder separators; empty for "", "." and "..".
    static QString NomeLocal(const QString &armazenado);
    // The download address of a stored name: every character but letters,
    // digits and "-._~" percent-encoded (a blank as %20).
    QString enderecoDownload(const QString &armazenado) const;

    // Sends the local file under `armazenado` and records the row for the
    // owner; returns it. Raises (ErroHttp, ErroBanco, ErroVelto) on failure,
    // after removing from the server a file whose row could not be recorded.
    Anexo envia(int dono, const QString &arquivoLocal, const QString &armazenado);
    // Deletes the stored file on the server; raises ErroHttp on failure.
    void excluiDoServidor(const QString &armazenado);
    // Forgets the row; false when the database refused (@Retorno -1).
    bool excluiRegistro(int id);
    // Downloads the stored file into `pasta`; returns the file written.
    QString baixa(const QString &armazenado, const QString &pasta, const THttp::Progresso &aoProgredir = {});

private:
    Config m_config;
};

/*
 * Manages the attachment files of one table and folder pair described by Config. lista reads the
 * rows, envia posts the file and then records the row, excluiDoServidor and excluiRegistro remove
 * each side separately, and baixa fetches a file into a local folder. Stored names combine a
 * server timestamp with a cleaned file name; NomeExibido strips that stamp for display and
 * NomeLocal strips folders before saving. Table, key, owner and folder names from Config are
 * placed in the SQL text, the procedure names and the paths, while the owner and key values go as
 * bound parameters.
 */
#include "data/anexosweb.h"

#include "data/consulta.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <cmath>

const QByteArray TAnexosWeb::CabecalhoAccept =
    QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");

TAnexosWeb::TAnexosWeb(Config config) : m_config(std::move(config)) {}

QList<TAnexosWeb::Anexo> TAnexosWeb::lista(int dono) const
{
    const Config &c = m_config;
    TConsulta q;
    // Columns come back as key, owner, stored name, size; the loop reads them by position (0, 2,
    // 3), so this order must match.
    q.add(QStringLiteral("Select A.%1, A.%2, A.nmArquivo, A.dsTamanho").arg(c.chave, c.dono))
        .add(QStringLiteral("From %1 A WITH (NOLOCK)").arg(c.tabela))
        .add(QStringLiteral("Where A.%1 = :dono").arg(c.dono))
        .add(QStringLiteral("Order By A.nmArquivo"))
        .bind(QStringLiteral("dono"), dono);
    q.abre();
    QList<Anexo> r;
    while (q.proximo()) {
        Anexo a;
        a.id = q.valor(0).toInt();
        a.armazenado = q.valor(2).toString();
        // The listed name is the stored name without its stamp prefix; names not made by
        // NomeArmazenado are shown whole.
        a.nome = NomeExibido(a.armazenado).trimmed();
        a.tamanho = q.valor(3).toString();
        r.append(a);
    }
    return r;
}

// For a local file "C:/docs/x.pdf" the result is the 15-digit stamp, a hyphen, then "x.pdf".
QString TAnexosWeb::NomeArmazenado(const QDateTime &momento, const QString &arquivoLocal)
{
    // The rule runs on the text without accents: compatibility forms may
    // decompose into separators or dots ("\uFF0F" is "/", "\u2025" is "..").
    return momento.toString(QStringLiteral("yyMMddHHmmsszzz")) + u'-'
        + NomeDoAnexo(TGeral::RemoveAcento(QFileInfo(arquivoLocal).fileName()));
}

QString TAnexosWeb::NomeDoAnexo(const QString &arquivo)
{
    // Cuts at whichever separator comes last: for "a\b/c" the two indexes are 1 and 3, so the name
    // is "c". With neither separator, max is -1 and the whole text is kept.
    QString nome = arquivo.mid(std::max(arquivo.lastIndexOf(u'/'), arquivo.lastIndexOf(u'\\')) + 1);
    // Control characters are replaced in place, so the length does not change.
    for (QChar &c : nome)
        if (c.category() == QChar::Other_Control)
            c = u'_';
    if (nome.isEmpty() || nome == u"." || nome == u"..")
        throw ErroVelto(QStringLiteral("O arquivo \"%1\" não tem um nome que possa ser gravado como anexo. "
                                       "Renomeie o arquivo e tente novamente.")
                            .arg(arquivo));
    return nome;
}

QString TAnexosWeb::NomeExibido(const QString &armazenado)
{
    // Names this program stores start with 15 stamp digits and a hyphen.
    if (armazenado.size() > 16 && armazenado.at(15) == u'-') {
        bool digitos = true;
        for (int i = 0; i < 15 && digitos; ++i)
            digitos = armazenado.at(i).isDigit();
        if (digitos)
            return armazenado.mid(16);
    }
    return armazenado;
}

QString TAnexosWeb::TamanhoFormatado(qint64 bytes)
{
    constexpr qint64 KB = 1024, MB = KB * 1024, GB = MB * 1024;
    double valor = double(bytes);
    QString unidade = QStringLiteral("bytes");
    // Comparisons are strict: exactly 1024 bytes stays "1024 bytes", while 1025 gives 1.0009…,
    // which rounds to "1 KB".
    if (bytes > GB) {
        valor /= double(GB);
        unidade = QStringLiteral("GB");
    } else if (bytes > MB) {
        valor /= double(MB);
        unidade = QStringLiteral("MB");
    } else if (bytes > KB) {
        valor /= double(KB);
        unidade = QStringLiteral("KB");
    }
    // "#.##": at most two decimals, none when they are zero, no digit at all for 0.
    QString numero = QString::number(std::round(valor * 100.0) / 100.0, 'f', 2);
    while (numero.endsWith(u'0'))
        numero.chop(1);
    if (numero.endsWith(u'.'))
        numero.chop(1);
    // Zero would print as "0" and is cleared, leaving " bytes". A negative size falls through
    // every branch: -1 becomes "-1.00", which is trimmed to "-1".
    if (numero == u"0" || numero == u"-0")
        numero.clear();
    // Only the dot is swapped for the current locale's decimal point; this number form writes no
    // group separators.
    numero.replace(u'.', QLocale().decimalPoint());
    return numero + u' ' + unidade;
}

QString TAnexosWeb::TamanhoDoArquivo(const QString &arquivoLocal)
{
    const QFileInfo fi(arquivoLocal);
    return TamanhoFormatado(fi.exists() ? fi.size() : -1);
}

QString TAnexosWeb::NomeLocal(const QString &armazenado)
{
    QString nome = armazenado;
    // Backslashes become slashes first, so both kinds of separator cut the name. NUL characters
    // are then dropped, and a name ending in a separator yields an empty result.
    nome.replace(u'\\', u'/');
    nome = nome.mid(nome.lastIndexOf(u'/') + 1);
    nome.remove(QChar(0));
    if (nome == u"." || nome == u"..")
        return {};
    return nome;
}

QString TAnexosWeb::enderecoDownload(const QString &armazenado) const
{
    // Only the stored name is percent-encoded; the configured folder goes into the address as it
    // is.
    return Sessao().EnderecoWeb(u'/' + m_config.pasta + u'/'
                                + QString::fromLatin1(QUrl::toPercentEncoding(armazenado)));
}

TAnexosWeb::Anexo TAnexosWeb::envia(int dono, const QString &arquivoLocal, const QString &armazenado)
{
    QFile arquivo(arquivoLocal);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroVelto(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(arquivoLocal), arquivo.errorString()));
    const QByteArray dados = arquivo.readAll();
    arquivo.close();
    // The size text is measured from the file on disk and recorded with the row.
    const QString tamanho = TamanhoDoArquivo(arquivoLocal);

    // If the upload raises, no row has been written yet, so there is nothing to undo.
    Sessao().Http().enviaFormulario(
        Sessao().EnderecoWeb(QStringLiteral("/adm/Upload.aspx")),
        {THttp::Parte::arquivo(QStringLiteral("File"), QFileInfo(arquivoLocal).fileName(), dados),
         THttp::Parte::campo(QStringLiteral("nmArquivo"), armazenado),
         THttp::Parte::campo(QStringLiteral("dsCaminho"), u'/' + m_config.pasta),
         THttp::Parte::campo(QStringLiteral("sgOperacao"), QStringLiteral("I"))},
        {{QByteArrayLiteral("Accept"), CabecalhoAccept}});

    // The file is on the server: a row that cannot be recorded takes it away again.
    try {
        // The insert procedure is "SPI" plus the table name; the key parameter is input-output and
        // carries the new id back.
        TProcedimento sp(QStringLiteral("SPI") + m_config.tabela);
        sp.param(m_config.chave, QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(m_config.dono, QMetaType::Int, dono)
            .param(QStringLiteral("nmArquivo"), QMetaType::QString, armazenado)
            .param(QStringLiteral("dsTamanho"), QMetaType::QString, tamanho);
        sp.executa();
        // A return of -1 means the database refused the row. The procedure's rejection message,
        // when there is one, follows a colon.
        if (sp.retorno() == -1) {
            const QString motivo = sp.mensagemRejeicao();
            throw ErroBanco(QStringLiteral("O banco de dados recusou o registro do anexo%1")
                                .arg(motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo));
        }
        Anexo a;
        a.id = sp.valor(m_config.chave).toInt();
        // The returned name is the local file's name rather than NomeExibido of the stored one, so
        // it keeps any accents the stored name lost.
        a.nome = QFileInfo(arquivoLocal).fileName();
        a.tamanho = tamanho;
        a.armazenado = armazenado;
        return a;
    } catch (const ErroVelto &e) {
        // The removal runs before the error is rethrown. If the removal fails too, a new error
        // that joins both messages replaces the original; otherwise the original error is rethrown
        // unchanged.
        try {
            excluiDoServidor(armazenado);
        } catch (const ErroVelto &e2) {
            throw ErroVelto(e.mensagem() + QStringLiteral("\nO arquivo enviado não pôde ser retirado do servidor: ")
                            + e2.mensagem());
        }
        throw;
    }
}

void TAnexosWeb::excluiDoServidor(const QString &armazenado)
{
    Sessao().Http().enviaFormulario(Sessao().EnderecoWeb(QStringLiteral("/adm/Upload.aspx")),
                                    {THttp::Parte::campo(QStringLiteral("nmArquivo"), armazenado),
                                     THttp::Parte::campo(QStringLiteral("dsCaminho"), m_config.pasta),
                                     THttp::Parte::campo(QStringLiteral("sgOperacao"), QStringLiteral("D"))},
                                    {{QByteArrayLiteral("Accept"), CabecalhoAccept}});
}

bool TAnexosWeb::excluiRegistro(int id)
{
    // The delete procedure is "SPD" plus the table name; only the row's key is passed.
    TProcedimento sp(QStringLiteral("SPD") + m_config.tabela);
    sp.param(m_config.chave, QMetaType::Int, id);
    sp.executa();
    return sp.retorno() != -1;
}

QString TAnexosWeb::baixa(const QString &armazenado, const QString &pasta, const THttp::Progresso &aoProgredir)
{
    // The stored name is reduced to its last path part before the join, so the file lands directly
    // in `pasta`.
    const QString nome = NomeLocal(armazenado);
    if (nome.isEmpty())
        throw ErroVelto(QStringLiteral("O nome do anexo \"%1\" não serve como nome de arquivo.").arg(armazenado));
    const QString destino = QDir(pasta).filePath(nome);
    Sessao().Http().baixaArquivo(enderecoDownload(armazenado), destino, aoProgredir);
    return destino;
}

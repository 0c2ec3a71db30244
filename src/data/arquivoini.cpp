/*
 * Reads and edits an INI file line by line, keeping comments, line order, line endings and
 * encoding, and touching only the lines a change needs. carrega decodes the bytes (UTF-8 with or
 * without a BOM, else Windows-1252), splits them into Linha records and replays the pending
 * changes. Lookups rescan those lines with analisa each time and match section and key names
 * without regard to case. defineValor and remove edit the lines at once and queue the change in
 * m_pendentes; grava takes a lock file, reloads the disk contents, replays the queue on top and
 * writes through QSaveFile. Values use QSettings' quoted, escaped form, but a plain value is left
 * as typed.
 */
#include "data/arquivoini.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVariant>

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes it leaves undefined stand for
// the control characters of the same number, so every byte reads and writes back.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The UTF-8 byte order mark: carrega skips it and records Utf8ComBom, and bytes() puts it back.
const QByteArray kBom("\xEF\xBB\xBF");

QString deWindows1252(const QByteArray &bytes)
{
    // One character per byte: bytes below 0x80 and from 0xA0 up keep their own code point, and
    // 0x80..0x9F go through the table.
    QString s(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes.at(i));
        s[i] = c >= 0x80 && c < 0xA0 ? QChar(kWindows1252[c - 0x80]) : QChar(c);
    }
    return s;
}

// False when some character has no Windows-1252 byte.
bool paraWindows1252(const QString &texto, QByteArray &saida)
{
    saida.clear();
    saida.reserve(texto.size());
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        // ASCII and the Latin-1 range from 0xA0 up go out as the same byte. Any other character
        // must be found in the table, and its index i gives the byte 0x80 + i.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            saida.append(char(u));
            continue;
        }
        int i = 0;
        while (i < 32 && kWindows1252[i] != u)
            ++i;
        if (i == 32)
            return false;
        saida.append(char(0x80 + i));
    }
    return true;
}

// Control bytes other than tab, line feed and carriage return: not a text file.
bool temBytesDeControle(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const uchar u = uchar(c);
        // NUL and other C0 controls mark a binary file; bytes from 0x80 up are left to the
        // decoders.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            return true;
    }
    return false;
}

int valorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool ehHex(QChar c)
{
    return valorHex(c) >= 0;
}

bool igual(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// QSettings writes names with "%XX" / "%UXXXX" for characters other than
// letters, digits, '-', '_' and '.'; a '%' not followed by such digits is itself.
QString leNome(const QString &bruto)
{
    // For example, "a%3Db" reads as "a=b" and "%U00E9" as one character, while "50%" and "%zz"
    // keep their percent sign.
    QString s;
    for (qsizetype i = 0; i < bruto.size(); ++i) {
        const QChar c = bruto.at(i);
        if (c == u'%') {
            auto hex = [&](qsizetype de, qsizetype n) {
                if (de + n > bruto.size())
                    return -1;
                int v = 0;
                for (qsizetype k = de; k < de + n; ++k) {
                    if (!ehHex(bruto.at(k)))
                        return -1;
                    v = v * 16 + valorHex(bruto.at(k));
                }
                return v;
            };
            // The four-digit "%U" form is tried first; if it fails, the two-digit form is tried on
            // the same '%', and after that the '%' is kept as a character.
            if (i + 1 < bruto.size() && bruto.at(i + 1) == u'U') {
                const int u = hex(i + 2, 4);
                if (u >= 0) {
                    s += QChar(char16_t(u));
                    // Skips the 'U' and the four digits; the loop's ++i then moves past the last
                    // of them.
                    i += 5;
                    continue;
                }
            }
            const int u = hex(i + 1, 2);
            if (u >= 0) {
                s += QChar(char16_t(u));
                i += 2;
                continue;
            }
        }
        s += c;
    }
    return s;
}

// A name as written into the file: characters that would end or change it
// become "%XX" (read back by leNome, and by QSettings).
QString escreveNome(const QString &nome)
{
    QString s;
    for (qsizetype i = 0; i < nome.size(); ++i) {
        const QChar c = nome.at(i);
        // Blanks at either end would be trimmed by analisa, so they are encoded.
        const bool borda = (i == 0 || i == nome.size() - 1) && c.isSpace();
        // Characters up to 0xFF take two digits and others take "%U" and four: "=" becomes "%3D",
        // so a key named "a=b" is written as "a%3Db".
        if (borda || c.unicode() < 0x20 || QStringView(u"%=[];#").contains(c))
            s += (c.unicode() <= 0xFF ? QStringLiteral("%") : QStringLiteral("%U"))
                 + QString::number(c.unicode(), 16).rightJustified(c.unicode() <= 0xFF ? 2 : 4, u'0').toUpper();
        else
            s += c;
    }
    return s;
}

// One line of the file.
struct Analise {
    enum Tipo { Outra, Secao, Chave } tipo = Outra;
    QString nome;              // the section's or the key's
    qsizetype inicioValor = 0; // where a key's value starts in the line
};

Analise analisa(const QString &linha)
{
    Analise a;
    const QString t = linha.trimmed();
    // Blank lines and comments (';' or '#' after trimming) are Outra.
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
        return a;
    if (t.startsWith(u'[')) {
        // A heading needs a ']' after the '['; a line without one is Outra, and any text after ']'
        // is ignored.
        const qsizetype fim = t.indexOf(u']');
        if (fim > 0) {
            a.tipo = Analise::Secao;
            a.nome = leNome(t.mid(1, fim - 1).trimmed());
        }
        return a;
    }
    // The key ends at the first '=', so an '=' inside a key must be escaped (escreveNome). A line
    // without '=', or with only blanks before it, is Outra.
    const qsizetype igual = linha.indexOf(u'=');
    const QString chave = igual < 0 ? QString() : linha.left(igual).trimmed();
    if (chave.isEmpty())
        return a;
    a.tipo = Analise::Chave;
    a.nome = leNome(chave);
    a.inicioValor = igual + 1;
    // inicioValor points past the blanks after '=', and aplica keeps them when it replaces a
    // value: "key = old" becomes "key = new".
    while (a.inicioValor < linha.size() && linha.at(a.inicioValor).isSpace())
        ++a.inicioValor;
    return a;
}

QString valorBruto(const QString &linha, const Analise &a)
{
    return linha.mid(a.inicioValor).trimmed();
}

// The escapes QSettings reads: \a \b \f \n \r \t \v \" \' \? \\, \x<hex>, \<octal>.
// False for a backslash it would not have written, or an unescaped quote.
bool desfazEscapes(QStringView s, QString &saida)
{
    saida.clear();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A bare quote inside means the text is not in QSettings' form, so leValor takes it as
        // written.
        if (c == u'"')
            return false;
        if (c != u'\\') {
            saida += c;
            continue;
        }
        if (++i >= s.size())
            return false;
        const char16_t e = s.at(i).unicode();
        switch (e) {
        case u'a': saida += u'\a'; break;
        case u'b': saida += u'\b'; break;
        case u'f': saida += u'\f'; break;
        case u'n': saida += u'\n'; break;
        case u'r': saida += u'\r'; break;
        case u't': saida += u'\t'; break;
        case u'v': saida += u'\v'; break;
        case u'"':
        case u'\'':
        case u'?':
        case u'\\': saida += QChar(e); break;
        case u'x': {
            uint v = 0;
            qsizetype n = 0;
            // \x takes up to four hex digits: "\x41" is 'A', and "\x4142" is a single character.
            // escapaComoQSettings escapes a following hex digit so that this boundary is kept.
            while (i + 1 < s.size() && ehHex(s.at(i + 1)) && n < 4) {
                v = v * 16 + uint(valorHex(s.at(++i)));
                ++n;
            }
            if (n == 0)
                return false;
            saida += QChar(char16_t(v));
            break;
        }
        default:
            // Octal takes up to three digits, so "\101" is 'A'. A backslash before 8, 9 or any
            // other unlisted character fails the whole text.
            if (e < u'0' || e > u'7')
                return false;
            uint v = e - u'0';
            for (int n = 1; n < 3 && i + 1 < s.size() && s.at(i + 1) >= u'0' && s.at(i + 1) <= u'7'; ++n)
                v = v * 8 + (s.at(++i).unicode() - u'0');
            saida += QChar(char16_t(v));
        }
    }
    return true;
}

// A text as QSettings writes it: '"' and '\' escaped, control characters as
// escapes (a hex digit right after a numeric escape escaped too), the whole
// in quotes when it holds ';', ',' or '=' or starts or ends with a blank.
QString escapaComoQSettings(const QString &texto, bool sempreEntreAspas = false)
{
    QString r;
    bool aspas = sempreEntreAspas;
    // Set after "\0" or a \x escape, so that a hex digit right after it gets its own escape
    // instead of being read as part of the number.
    bool escapaDigito = false;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Any ';', ',' or '=' anywhere puts the whole value in quotes, so those characters stay
        // part of one value.
        if (u == u';' || u == u',' || u == u'=')
            aspas = true;
        if (escapaDigito && ehHex(c)) {
            // The digit is written as \x and its own code: after "\0", a "1" becomes "\x31".
            r += QStringLiteral("\\x") + QString::number(u, 16);
            continue;
        }
        escapaDigito = false;
        switch (u) {
        case u'\0': r += QStringLiteral("\\0"); escapaDigito = true; break;
        case u'\a': r += QStringLiteral("\\a"); break;
        case u'\b': r += QStringLiteral("\\b"); break;
        case u'\f': r += QStringLiteral("\\f"); break;
        case u'\n': r += QStringLiteral("\\n"); break;
        case u'\r': r += QStringLiteral("\\r"); break;
        case u'\t': r += QStringLiteral("\\t"); break;
        case u'\v': r += QStringLiteral("\\v"); break;
        case u'"':
        case u'\\': r += u'\\'; r += c; break;
        default:
            if (u < 0x20) {
                r += QStringLiteral("\\x") + QString::number(u, 16);
                escapaDigito = true;
            } else {
                r += c;
            }
        }
    }
    // Blanks at either end are tested on the escaped text; quoting them stops the trim on read
    // from dropping them.
    if (aspas || r.startsWith(u' ') || r.endsWith(u' '))
        r = u'"' + r + u'"';
    return r;
}

bool temControle(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20)
            return true;
    return false;
}

// QSettings' forms of values that were not text: "@@x" is the text "@x";
// "@ByteArray(...)", "@Variant(...)", "@DateTime(...)" hold bytes; the text of
// a size, rectangle or point was empty.
QString leArroba(const QString &s)
{
    // A doubled '@' marks a text that really starts with '@'.
    if (s.startsWith(QStringLiteral("@@")))
        return s.mid(1);
    if (s == QStringLiteral("@Invalid()"))
        return QString();
    auto dentro = [&](const QString &prefixo, QByteArray &bytes) {
        if (!s.startsWith(prefixo) || !s.endsWith(u')'))
            return false;
        // The text between the parentheses is taken as Latin-1, one byte per character.
        bytes = s.mid(prefixo.size(), s.size() - prefixo.size() - 1).toLatin1();
        return true;
    };
    QByteArray bytes;
    if (dentro(QStringLiteral("@ByteArray("), bytes))
        return QString::fromUtf8(bytes);
    // @Variant is read with the Qt 4.0 stream format and @DateTime with Qt 5.6. A stream error
    // returns the raw text.
    for (const auto &[prefixo, versao] : {std::pair{QStringLiteral("@Variant("), QDataStream::Qt_4_0},
                                          std::pair{QStringLiteral("@DateTime("), QDataStream::Qt_5_6}}) {
        if (dentro(prefixo, bytes)) {
            QDataStream ds(bytes);
            ds.setVersion(versao);
            QVariant v;
            ds >> v;
            return ds.status() == QDataStream::Ok ? v.toString() : s;
        }
    }
    for (const QString &p : {QStringLiteral("@Size("), QStringLiteral("@Rect("), QStringLiteral("@Point(")})
        if (s.startsWith(p) && s.endsWith(u')'))
            return QString();
    return s;
}

} // namespace

QString TArquivoIni::leValor(const QString &bruto)
{
    // Fast path: with no backslash, no quote and no leading '@' there is nothing to undo, so the
    // value returns as typed.
    if (!bruto.contains(u'\\') && !bruto.contains(u'"') && !bruto.startsWith(u'@'))
        return bruto;
    // Quotes count only as a pair around the whole value; a single leading quote reaches
    // desfazEscapes, which then fails.
    const bool aspas = bruto.size() >= 2 && bruto.startsWith(u'"') && bruto.endsWith(u'"');
    const QStringView interno = aspas ? QStringView(bruto).mid(1, bruto.size() - 2) : QStringView(bruto);
    QString texto;
    // When the escapes do not parse, a quoted value loses only its quotes and an unquoted one
    // stays exactly as written.
    if (!desfazEscapes(interno, texto))
        return aspas ? interno.toString() : bruto;
    // Bytes of a QVariant: control characters are expected there.
    const bool binario = texto.startsWith(QStringLiteral("@Variant(")) || texto.startsWith(QStringLiteral("@DateTime("))
                         || texto.startsWith(QStringLiteral("@ByteArray("));
    // Without quotes, only a text QSettings would have written so is its:
    // "host\instancia" (a backslash it would have doubled) and "srv\novo" (a
    // line break nobody puts in a setting) are taken as written.
    if (!aspas && !binario && (temControle(texto) || escapaComoQSettings(texto) != bruto))
        return bruto;
    // For example, an unquoted "@@tag" reads as "@tag" and "@ByteArray(abc)" as "abc".
    return leArroba(texto);
}

QString TArquivoIni::escreveValor(const QString &valor)
{
    // A value is written bare when there is nothing to trim, it has no line break, and reading it
    // back gives it unchanged. "host\inst" stays bare because its escape does not parse and
    // leValor keeps it as written.
    if (valor == valor.trimmed() && !valor.contains(u'\n') && !valor.contains(u'\r') && leValor(valor) == valor)
        return valor;
    // Otherwise the value is quoted and escaped. A leading '@' is doubled, so leArroba hands the
    // text back instead of decoding it as a typed value.
    return escapaComoQSettings(valor.startsWith(u'@') ? u'@' + valor : valor, true);
}

// ---------------------------------------------------------------------------

TArquivoIni::TArquivoIni(const QString &caminho) : m_caminho(caminho)
{
    // The file is read here; later edits work on these lines until grava reloads them.
    carrega();
}

TArquivoIni::Estado TArquivoIni::carrega()
{
    // Each load starts from an empty, Ok, UTF-8 state, so a missing file reads as empty and
    // editable.
    m_erro.clear();
    m_linhas.clear();
    m_lidos.clear();
    m_codificacao = Codificacao::Utf8;
    m_estado = Estado::Ok;
    const QFileInfo info(m_caminho);
    QByteArray &bytes = m_lidos;
    if (info.isDir()) {
        m_estado = Estado::Ilegivel;
        m_erro = QStringLiteral("é uma pasta");
    } else if (info.exists() || info.isSymLink()) {
        QFile f(m_caminho);
        if (!f.open(QIODevice::ReadOnly)) {
            m_estado = Estado::Ilegivel;
            m_erro = QStringLiteral("não foi possível abrir o arquivo (%1)").arg(f.errorString());
        } else {
            bytes = f.readAll();
            if (f.error() != QFileDevice::NoError) {
                m_estado = Estado::Ilegivel;
                m_erro = QStringLiteral("não foi possível ler o arquivo (%1)").arg(f.errorString());
            }
        }
    }
    QString texto;
    if (m_estado == Estado::Ok) {
        // Control bytes are checked before any decoding, so a binary file is never taken as
        // Windows-1252.
        if (temBytesDeControle(bytes)) {
            m_estado = Estado::NaoEhTexto;
            m_erro = QStringLiteral("não é um arquivo de texto");
        } else {
            const bool bom = bytes.startsWith(kBom);
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            // The whole buffer is decoded in one stateless call, and hasError reports any invalid
            // sequence.
            texto = utf8(QByteArrayView(bytes).sliced(bom ? kBom.size() : 0));
            if (!utf8.hasError()) {
                m_codificacao = bom ? Codificacao::Utf8ComBom : Codificacao::Utf8;
            } else if (bom) {
                m_estado = Estado::NaoEhTexto;
                m_erro = QStringLiteral("não é um texto UTF-8 válido");
            } else {
                // Without a BOM, bytes that are not valid UTF-8 are read as Windows-1252, and
                // bytes() writes them back in that encoding.
                texto = deWindows1252(bytes);
                m_codificacao = Codificacao::Windows1252;
            }
        }
    }
    if (m_estado == Estado::Ok) {
        // Each line keeps its own ending, "\r\n" or "\n", and the last line's ending is empty when
        // the file does not end with a newline: "a\r\nb" gives ("a", "\r\n") and ("b", "").
        for (qsizetype i = 0; i < texto.size();) {
            const qsizetype nl = texto.indexOf(u'\n', i);
            if (nl < 0) {
                m_linhas.append({texto.mid(i), QString()});
                break;
            }
            const bool cr = nl > i && texto.at(nl - 1) == u'\r';
            m_linhas.append({texto.mid(i, nl - i - (cr ? 1 : 0)), cr ? QStringLiteral("\r\n") : QStringLiteral("\n")});
            i = nl + 1;
        }
        // Text, but not an INI file: lines that are neither blank nor comments,
        // and not one of them a section or a key.
        bool ini = false, outras = false;
        for (const Linha &l : std::as_const(m_linhas)) {
            const QString t = l.texto.trimmed();
            if (analisa(l.texto).tipo != Analise::Outra)
                ini = true;
            else if (!t.isEmpty() && !t.startsWith(u';') && !t.startsWith(u'#'))
                outras = true;
        }
        // An empty file, or one with only blank and comment lines, stays Ok.
        if (outras && !ini) {
            m_estado = Estado::NaoEhTexto;
            m_erro = QStringLiteral("não tem nenhuma seção nem chave de um arquivo INI");
            m_linhas.clear();
        }
    }
    // What this program changed and did not write yet stays changed.
    QList<Alteracao> pendentes;
    // Pending changes are replayed on the fresh lines; one that no longer changes anything is
    // dropped from the queue.
    for (const Alteracao &a : std::as_const(m_pendentes))
        if (aplica(a))
            pendentes.append(a);
    m_pendentes = pendentes;
    return m_estado;
}

QStringList TArquivoIni::secoes() const
{
    QStringList nomes;
    for (const Linha &l : m_linhas) {
        const Analise a = analisa(l.texto);
        if (a.tipo == Analise::Secao
            && std::none_of(nomes.cbegin(), nomes.cend(), [&](const QString &n) { return igual(n, a.nome); }))
            nomes.append(a.nome);
    }
    return nomes;
}

QStringList TArquivoIni::chaves(const QString &secao) const
{
    QStringList nomes;
    // Keys before any heading belong to the empty section name. A section that appears twice
    // contributes the keys of both blocks, each name once.
    bool dentro = secao.isEmpty();
    for (const Linha &l : m_linhas) {
        const Analise a = analisa(l.texto);
        if (a.tipo == Analise::Secao)
            dentro = igual(a.nome, secao);
        else if (a.tipo == Analise::Chave && dentro
                 && std::none_of(nomes.cbegin(), nomes.cend(), [&](const QString &n) { return igual(n, a.nome); }))
            nomes.append(a.nome);
    }
    return nomes;
}

int TArquivoIni::linhaDaChave(const QString &secao, const QString &chave) const
{
    // Returns the first matching line; later duplicates of the key are not seen here.
    bool dentro = secao.isEmpty();
    for (int i = 0; i < m_linhas.size(); ++i) {
        const Analise a = analisa(m_linhas.at(i).texto);
        if (a.tipo == Analise::Secao)
            dentro = igual(a.nome, secao);
        else if (a.tipo == Analise::Chave && dentro && igual(a.nome, chave))
            return i;
    }
    return -1;
}

bool TArquivoIni::contem(const QString &secao, const QString &chave) const
{
    return linhaDaChave(secao, chave) >= 0;
}

QString TArquivoIni::valor(const QString &secao, const QString &chave, const QString &padrao) const
{
    const int i = linhaDaChave(secao, chave);
    // A missing key gives `padrao`; a key that is present with an empty value gives an empty
    // string.
    if (i < 0)
        return padrao;
    const QString &linha = m_linhas.at(i).texto;
    return leValor(valorBruto(linha, analisa(linha)));
}

bool TArquivoIni::defineValor(const QString &secao, const QString &chave, const QString &valor)
{
    const Alteracao a{secao, chave, valor};
    // A change that alters nothing, such as the same value or the removal of a missing key, is
    // neither applied nor queued, and returns false.
    if (!aplica(a))
        return false;
    m_pendentes.append(a);
    return true;
}

bool TArquivoIni::remove(const QString &secao, const QString &chave)
{
    const Alteracao a{secao, chave, std::nullopt};
    if (!aplica(a))
        return false;
    m_pendentes.append(a);
    return true;
}

QString TArquivoIni::fimDeLinha() const
{
    // New lines copy the first ending found, so a CRLF file stays CRLF; a file with no ending yet
    // uses "\n".
    for (const Linha &l : m_linhas)
        if (!l.fim.isEmpty())
            return l.fim;
    return QStringLiteral("\n");
}

void TArquivoIni::insere(int posicao, const QString &texto)
{
    const QString fim = fimDeLinha();
    // When appending after a last line that has no ending, that line gets one first so the new
    // line does not join it.
    if (posicao == m_linhas.size() && !m_linhas.isEmpty() && m_linhas.last().fim.isEmpty())
        m_linhas.last().fim = fim;
    m_linhas.insert(posicao, {texto, fim});
}

bool TArquivoIni::aplica(const Alteracao &a)
{
    int i = linhaDaChave(a.secao, a.chave);
    if (!a.valor) {
        if (i < 0)
            return false;
        // A key written twice would show its second value: every one goes.
        while (i >= 0) {
            m_linhas.removeAt(i);
            i = linhaDaChave(a.secao, a.chave);
        }
        return true;
    }
    const QString texto = escreveValor(*a.valor);
    if (i >= 0) {
        Linha &l = m_linhas[i];
        const Analise an = analisa(l.texto);
        // The comparison is on the decoded value, so the same value returns false and the line
        // keeps its original spelling.
        if (leValor(valorBruto(l.texto, an)) == *a.valor)
            return false;
        // Text up to inicioValor (the key, '=' and the blanks) is kept; only the value part is
        // replaced.
        l.texto = l.texto.left(an.inicioValor) + texto;
        return true;
    }
    const QString linha = escreveNome(a.chave) + u'=' + texto;
    // After the last key of the section's first appearance (or its heading);
    // keys of no section go before the first heading.
    int cabecalho = -1, ultima = -1;
    // Scanning stops at the next heading after the target's first one, so a new key goes into the
    // first block of a repeated section. For the empty section it stops at the first heading.
    for (int k = 0; k < m_linhas.size(); ++k) {
        const Analise an = analisa(m_linhas.at(k).texto);
        if (an.tipo == Analise::Secao) {
            if (cabecalho >= 0 || a.secao.isEmpty())
                break;
            if (igual(an.nome, a.secao))
                cabecalho = ultima = k;
        } else if (an.tipo == Analise::Chave && (cabecalho >= 0 || a.secao.isEmpty())) {
            ultima = k;
        }
    }
    if (cabecalho >= 0 || a.secao.isEmpty()) {
        // When the empty section has no keys, ultima stays -1 and the key becomes the first line.
        insere(ultima + 1, linha);
        return true;
    }
    // A missing section is added at the end, after a blank line unless the last line is already
    // blank.
    if (!m_linhas.isEmpty() && !m_linhas.last().texto.trimmed().isEmpty())
        insere(m_linhas.size(), QString());
    insere(m_linhas.size(), u'[' + escreveNome(a.secao) + u']');
    insere(m_linhas.size(), linha);
    return true;
}

QByteArray TArquivoIni::bytes()
{
    QString texto;
    for (const Linha &l : std::as_const(m_linhas))
        texto += l.texto + l.fim;
    // A Windows-1252 file is written back in it when every character fits; paraWindows1252 stops
    // at the first character that does not.
    if (m_codificacao == Codificacao::Windows1252) {
        QByteArray saida;
        if (paraWindows1252(texto, saida))
            return saida;
        // A value the file's encoding cannot hold: the whole file goes UTF-8
        // rather than lose it.
        m_codificacao = Codificacao::Utf8;
    }
    return m_codificacao == Codificacao::Utf8ComBom ? kBom + texto.toUtf8() : texto.toUtf8();
}

bool TArquivoIni::grava()
{
    if (m_pendentes.isEmpty())
        return true;
    // The lock file beside the INI keeps two writers from interleaving; tryLock waits up to 5000
    // ms for it.
    QLockFile trava(m_caminho + QStringLiteral(".lock"));
    if (!trava.tryLock(5000)) {
        m_erro = trava.error() == QLockFile::LockFailedError
                     ? QStringLiteral("o arquivo está sendo gravado por outro programa")
                     : QStringLiteral("não foi possível gravar na pasta do arquivo");
        return false;
    }
    // What is there now, with this program's changes on top.
    if (carrega() != Estado::Ok) {
        // Writing is refused when the current disk contents cannot be read, so an unreadable or
        // non-text file is not overwritten.
        m_erro = QStringLiteral("o arquivo não foi gravado porque não pode ser lido: ") + m_erro;
        return false;
    }
    const QByteArray dados = bytes();
    // There is nothing to write when every queued change was already on disk and the bytes equal
    // those just read; the existence check still lets a missing file be created.
    if (m_pendentes.isEmpty() || (dados == m_lidos && QFileInfo::exists(m_caminho))) {
        m_pendentes.clear(); // changed and changed back: the file has it already
        return true;
    }
    QSaveFile f(m_caminho);
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves the old file in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit()) {
        m_erro = QStringLiteral("não foi possível gravar o arquivo (%1)").arg(f.errorString());
        return false;
    }
    m_pendentes.clear();
    // m_lidos now mirrors the disk, and the next grava compares its bytes against it.
    m_lidos = dados;
    return true;
}

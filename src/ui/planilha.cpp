/*
 * Builds an .xlsx workbook in memory and writes it with libxlsxwriter only in salva. The TPlanilha
 * calls collect sheets, cells, merges and widths into Dados. Formats are deduplicated into an
 * index list, and each setter acts on the last sheet, which atual creates as Planilha1 when none
 * exists. salva validates every sheet and writes it to a temporary file, estimating column widths
 * where a sheet asked for them. It then swaps the finished file in for the target. The free
 * functions pick an export folder, a file name and a free path, and open the result.
 */
#include "ui/planilha.h"

#include "data/arquivoini.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/pastaconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <xlsxwriter.h>

size_t qHash(const TFormatoCelula &f, size_t semente)
{
    // Invalid colours hash as the fixed 0xFF000000, so formats with unset colours hash alike
    // whatever the QColor holds internally.
    return qHashMulti(semente, f.negrito, f.tamanhoFonte, f.corFonte.isValid() ? f.corFonte.rgb() : 0xFF000000u,
                      f.corFundo.isValid() ? f.corFundo.rgb() : 0xFF000000u, f.bordas, f.texto, f.formatoNumero);
}

namespace {

// The row and column limits of an .xlsx sheet; LarguraMaxima is its widest column, in characters.
constexpr int MaxLinhas = 1048576, MaxColunas = 16384;
constexpr double LarguraMaxima = 255;

enum class Tipo { Texto, Numero, Data, Vazia };

struct Celula {
    int linha, coluna; // from 1
    Tipo tipo;
    int formato;       // index into the sheet book's format list
    QString texto;
    double numero = 0;
    QDateTime data;
};

struct Mescla {
    int linha1, coluna1, linha2, coluna2;
    QString texto;
    int formato;
};

struct Aba {
    QString nome;
    // 0 keeps the library's default paper; a larger value goes to worksheet_set_paper.
    int papel = 0;
    bool paisagem = false;
    QString fonte;
    bool esquerda = false;
    QList<Celula> celulas;
    QList<Mescla> mesclas;
    // Widths set by larguraColuna, by 1-based column; in salva they win over estimated ones.
    QHash<int, double> larguras;
    // Set by ajustaColunas; salva then estimates column widths from the values written.
    bool ajustar = false;
};

// "C12" for row 12, column 3.
QString nomeCelula(int linha, int coluna)
{
    QString letras;
    // Bijective base 26: column 28 gives 27 % 26 = 1, "B", then c = 27 / 26 = 1 gives "A", so
    // "AB"; column 26 gives "Z" alone, since 25 / 26 is 0.
    for (int c = coluna; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(linha);
}

QString textoErro(lxw_error erro)
{
    switch (erro) {
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("o texto passa de 32.767 caracteres, o máximo de uma célula");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("a célula fica fora dos limites de uma planilha");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("faltou memória");
    default:
        return QStringLiteral("erro %1 da biblioteca de planilhas").arg(int(erro));
    }
}

void confere(lxw_error erro, const Aba &aba, int linha, int coluna)
{
    // Row and column here are the caller's 1-based ones, so the message names the cell as the user
    // sees it, e.g. "C12".
    if (erro != LXW_NO_ERROR)
        throw ErroVelto(QStringLiteral("Não foi possível escrever a célula %1 da aba \"%2\": %3.")
                            .arg(nomeCelula(linha, coluna), aba.nome, textoErro(erro)));
}

// The width AutoFit would give a value, in characters of the default font.
double larguraDe(const QString &texto, double tamanhoFonte, bool negrito)
{
    // A font size of 0 or less counts as 11. For "Total" in 14 bold, the factor is 14 / 11 × 1.1 =
    // 1.4, so the width is 5 × 1.4 × 1.05 + 1.5 = 8.85.
    const double fator = (tamanhoFonte > 0 ? tamanhoFonte : 11) / 11.0 * (negrito ? 1.1 : 1.0);
    return qMin(LarguraMaxima, texto.size() * fator * 1.05 + 1.5);
}

} // namespace

struct TPlanilha::Dados {
    QList<Aba> abas;
    QList<TFormatoCelula> formatos;
    QHash<TFormatoCelula, int> indices;

    Aba &atual()
    {
        // Calls made before any novaAba go to a sheet named Planilha1, created here; later calls
        // go to the last sheet added.
        if (abas.isEmpty())
            abas.append(Aba{QStringLiteral("Planilha1")});
        return abas.last();
    }
    int formato(const TFormatoCelula &f)
    {
        // Equal formats share one index, so salva builds one library format per distinct format
        // used on each sheet.
        auto it = indices.constFind(f);
        if (it != indices.constEnd())
            return *it;
        formatos.append(f);
        indices.insert(f, int(formatos.size() - 1));
        return int(formatos.size() - 1);
    }
    void poe(Celula c)
    {
        // Checked when the cell is stored, so a bad position fails at the call that made it rather
        // than later in salva.
        if (c.linha < 1 || c.coluna < 1 || c.linha > MaxLinhas || c.coluna > MaxColunas)
            throw ErroVelto(QStringLiteral("A célula (linha %1, coluna %2) fica fora dos limites de uma planilha.")
                                .arg(c.linha)
                                .arg(c.coluna));
        atual().celulas.append(std::move(c));
    }
};

TPlanilha::TPlanilha() : d(std::make_unique<Dados>()) {}
TPlanilha::~TPlanilha() = default;

void TPlanilha::novaAba(const QString &nome)
{
    // Later setters apply to this sheet; a repeated or invalid name is rejected only in salva.
    d->abas.append(Aba{nome});
}

void TPlanilha::definePapel(int tamanho)
{
    d->atual().papel = tamanho;
}

void TPlanilha::definePaisagem(bool paisagem)
{
    d->atual().paisagem = paisagem;
}

void TPlanilha::defineFonte(const QString &nome)
{
    d->atual().fonte = nome;
}

void TPlanilha::alinhaAEsquerda(bool sim)
{
    d->atual().esquerda = sim;
}

void TPlanilha::texto(int linha, int coluna, const QString &valor, const TFormatoCelula &formato)
{
    d->poe(Celula{linha, coluna, Tipo::Texto, d->formato(formato), valor});
}

void TPlanilha::numero(int linha, int coluna, double valor, const TFormatoCelula &formato)
{
    Celula c{linha, coluna, Tipo::Numero, d->formato(formato)};
    c.numero = valor;
    d->poe(std::move(c));
}

void TPlanilha::data(int linha, int coluna, const QDateTime &valor, const TFormatoCelula &formato)
{
    TFormatoCelula f = formato;
    // A date without its own number format gets dd/mm/yyyy.
    if (f.formatoNumero.isEmpty())
        f.formatoNumero = QStringLiteral("dd/mm/yyyy");
    // Cleared because estilo puts the text format "@" ahead of formatoNumero; with texto set, the
    // date's number format would be ignored.
    f.texto = false;
    // An invalid QDateTime becomes an empty cell that still carries the date format.
    Celula c{linha, coluna, valor.isValid() ? Tipo::Data : Tipo::Vazia, d->formato(f)};
    c.data = valor;
    d->poe(std::move(c));
}

void TPlanilha::vazia(int linha, int coluna, const TFormatoCelula &formato)
{
    d->poe(Celula{linha, coluna, Tipo::Vazia, d->formato(formato)});
}

void TPlanilha::mescla(int linha1, int coluna1, int linha2, int coluna2, const QString &valor,
                       const TFormatoCelula &formato)
{
    // An inverted range, such as linha2 below linha1, is refused just like one outside the sheet;
    // a single-cell range passes.
    if (linha1 < 1 || coluna1 < 1 || linha2 < linha1 || coluna2 < coluna1 || linha2 > MaxLinhas
        || coluna2 > MaxColunas)
        throw ErroVelto(QStringLiteral("O intervalo %1:%2 não é válido para mesclar.")
                            .arg(nomeCelula(linha1, coluna1), nomeCelula(linha2, coluna2)));
    d->atual().mesclas.append(Mescla{linha1, coluna1, linha2, coluna2, valor, d->formato(formato)});
}

void TPlanilha::larguraColuna(int coluna, double largura)
{
    // Clamped to 0–255 characters; a second call for the same column replaces the first.
    d->atual().larguras.insert(coluna, qBound(0.0, largura, LarguraMaxima));
}

void TPlanilha::ajustaColunas()
{
    // Applies only to the current sheet.
    d->atual().ajustar = true;
}

void TPlanilha::salva(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath()))
        throw ErroVelto(QStringLiteral("Não foi possível criar a pasta %1.")
                            .arg(QDir::toNativeSeparators(info.absolutePath())));
    // Written under a temporary name and renamed when complete: a failure
    // never leaves half a file under the real name.
    const QString temporario = info.absoluteFilePath() + QStringLiteral(".gravando");
    // A leftover .gravando file of the same name is removed before writing.
    QFile::remove(temporario);
    // encodeName gives the local 8-bit file name that the C library expects.
    const QByteArray nomeTemporario = QFile::encodeName(temporario);
    lxw_workbook_options opcoes{};
    lxw_workbook *livro = workbook_new_opt(nomeTemporario.constData(), &opcoes);
    if (!livro)
        throw ErroVelto(QStringLiteral("Não foi possível criar a planilha %1: faltou memória.")
                            .arg(QDir::toNativeSeparators(arquivo)));
    try {
        if (d->abas.isEmpty())
            d->atual();
        for (const Aba &aba : std::as_const(d->abas)) {
            const QByteArray nome = aba.nome.toUtf8();
            // Checked before adding, so a bad or repeated name gives this message rather than a
            // failed add.
            if (workbook_validate_sheet_name(livro, nome.constData()) != LXW_NO_ERROR)
                throw ErroVelto(QStringLiteral("\"%1\" não serve como nome de aba de planilha (até 31 caracteres, "
                                               "sem [ ] : * ? / \\, sem repetir outra aba).")
                                    .arg(aba.nome));
            lxw_worksheet *folha = workbook_add_worksheet(livro, nome.constData());
            if (!folha)
                throw ErroVelto(QStringLiteral("Não foi possível criar a aba \"%1\".").arg(aba.nome));
            if (aba.papel > 0)
                worksheet_set_paper(folha, uint8_t(aba.papel));
            if (aba.paisagem)
                worksheet_set_landscape(folha);

            // The file's styles: one per distinct format, with the sheet's
            // font and alignment.
            QHash<int, lxw_format *> estilos;
            const QByteArray fonte = aba.fonte.toUtf8();
            auto estilo = [&](int indice) -> lxw_format * {
                auto it = estilos.constFind(indice);
                if (it != estilos.constEnd())
                    return *it;
                lxw_format *e = workbook_add_format(livro);
                // Index -1 is the sheet's plain style, carrying only its font and alignment; the
                // columns below use it.
                if (indice >= 0) {
                    const TFormatoCelula &f = d->formatos.at(indice);
                    if (f.negrito)
                        format_set_bold(e);
                    if (f.tamanhoFonte > 0)
                        format_set_font_size(e, f.tamanhoFonte);
                    if (f.corFonte.isValid())
                        format_set_font_color(e, lxw_color_t(f.corFonte.rgb() & 0xFFFFFF));
                    if (f.corFundo.isValid())
                        format_set_bg_color(e, lxw_color_t(f.corFundo.rgb() & 0xFFFFFF));
                    if (f.bordas)
                        format_set_border(e, LXW_BORDER_THIN);
                    // The text format "@" wins over formatoNumero when both are set.
                    if (f.texto)
                        format_set_num_format(e, "@");
                    else if (!f.formatoNumero.isEmpty())
                        format_set_num_format(e, f.formatoNumero.toUtf8().constData());
                }
                if (!fonte.isEmpty())
                    format_set_font_name(e, fonte.constData());
                if (aba.esquerda)
                    format_set_align(e, LXW_ALIGN_LEFT);
                estilos.insert(indice, e);
                return e;
            };

            QHash<int, double> larguras;
            int ultimaColuna = 0;
            for (const Celula &c : aba.celulas) {
                // The library counts from 0: cell (1, 1) is written at (0, 0).
                const int l = c.linha - 1, k = c.coluna - 1;
                lxw_format *e = estilo(c.formato);
                ultimaColuna = qMax(ultimaColuna, c.coluna);
                QString mostrado;
                switch (c.tipo) {
                case Tipo::Texto: {
                    // Empty text is written as a blank cell with its style and does not count
                    // towards the widths.
                    if (c.texto.isEmpty()) {
                        confere(worksheet_write_blank(folha, l, k, e), aba, c.linha, c.coluna);
                        break;
                    }
                    const QByteArray t = c.texto.toUtf8();
                    confere(worksheet_write_string(folha, l, k, t.constData(), e), aba, c.linha, c.coluna);
                    mostrado = c.texto;
                    break;
                }
                case Tipo::Numero:
                    confere(worksheet_write_number(folha, l, k, c.numero, e), aba, c.linha, c.coluna);
                    // Only for the width: 1234.5 is measured as "1234.50", seven characters,
                    // whatever the cell's number format shows.
                    mostrado = QString::number(c.numero, 'f', 2);
                    break;
                case Tipo::Data: {
                    const QDate dia = c.data.date();
                    const QTime hora = c.data.time();
                    // Milliseconds go into fractional seconds, e.g. 12.5 for 12 s 500 ms.
                    lxw_datetime dt{dia.year(), dia.month(), dia.day(), hora.hour(), hora.minute(),
                                    hora.second() + hora.msec() / 1000.0};
                    confere(worksheet_write_datetime(folha, l, k, &dt, e), aba, c.linha, c.coluna);
                    // A date is measured by its format string, "dd/mm/yyyy" giving ten characters.
                    mostrado = d->formatos.at(c.formato).formatoNumero;
                    break;
                }
                case Tipo::Vazia:
                    confere(worksheet_write_blank(folha, l, k, e), aba, c.linha, c.coluna);
                    break;
                }
                if (aba.ajustar && !mostrado.isEmpty()) {
                    const TFormatoCelula &f = d->formatos.at(c.formato);
                    // operator[] inserts 0 for a new column, so the first value sets the width and
                    // later ones can only widen it.
                    double &w = larguras[c.coluna];
                    w = qMax(w, larguraDe(mostrado, f.tamanhoFonte, f.negrito));
                }
            }
            for (const Mescla &m : aba.mesclas) {
                const QByteArray t = m.texto.toUtf8();
                confere(worksheet_merge_range(folha, m.linha1 - 1, m.coluna1 - 1, m.linha2 - 1, m.coluna2 - 1,
                                              t.constData(), estilo(m.formato)),
                        aba, m.linha1, m.coluna1);
                // Merges are written after the cells; they widen ultimaColuna but are not measured
                // for the estimate.
                ultimaColuna = qMax(ultimaColuna, m.coluna2);
            }
            // Explicit widths also extend the range of columns set below.
            for (auto it = aba.larguras.cbegin(); it != aba.larguras.cend(); ++it)
                ultimaColuna = qMax(ultimaColuna, it.key());

            // The used columns carry the sheet's font and alignment and their
            // width (formatting every column of the sheet would make the
            // spreadsheet program count all of them as used).
            lxw_format *padrao = (aba.fonte.isEmpty() && !aba.esquerda) ? nullptr : estilo(-1);
            // With neither a font nor left alignment, padrao is null and the columns get no style.
            for (int k = 1; k <= ultimaColuna; ++k) {
                double w = LXW_DEF_COL_WIDTH;
                // An explicit width wins over an estimated one; a column with neither keeps the
                // library's default width.
                if (aba.larguras.contains(k))
                    w = aba.larguras.value(k);
                else if (larguras.contains(k))
                    w = larguras.value(k);
                worksheet_set_column(folha, lxw_col_t(k - 1), lxw_col_t(k - 1), w, padrao);
            }
        }
    } catch (...) {
        // The library writes nothing before workbook_close; closing is the
        // only way to free it, then the half file goes.
        workbook_close(livro);
        QFile::remove(temporario);
        // Rethrows the original error, so the caller sees the message of confere or of the name
        // check.
        throw;
    }
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR) {
        QFile::remove(temporario);
        QString motivo;
        switch (erro) {
        case LXW_ERROR_CREATING_XLSX_FILE:
            motivo = QStringLiteral("o arquivo não pôde ser criado (verifique se a pasta permite gravar)");
            break;
        case LXW_ERROR_CREATING_TMPFILE:
            motivo = QStringLiteral("não foi possível criar arquivos temporários na pasta temporária do sistema");
            break;
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
            motivo = QStringLiteral("a gravação do arquivo falhou (disco cheio?)");
            break;
        default:
            motivo = textoErro(erro);
        }
        throw ErroVelto(QStringLiteral("Não foi possível gravar a planilha %1: %2.")
                            .arg(QDir::toNativeSeparators(arquivo), motivo));
    }
    // The old file is removed before the rename, since QFile::rename does not overwrite; if the
    // old file is locked, the new one is discarded and the old one kept.
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo)) {
        QFile::remove(temporario);
        throw ErroVelto(QStringLiteral("Não foi possível substituir a planilha %1: o arquivo está aberto em outro "
                                       "programa ou protegido contra gravação.")
                            .arg(QDir::toNativeSeparators(arquivo)));
    }
    if (!QFile::rename(temporario, arquivo)) {
        QFile::remove(temporario);
        throw ErroVelto(QStringLiteral("Não foi possível gravar a planilha %1.").arg(QDir::toNativeSeparators(arquivo)));
    }
}

// ---------------------------------------------------------------------------

QString NomeArquivoSeguro(const QString &nome, const QString &padrao)
{
    QString r;
    r.reserve(nome.size());
    for (const QChar c : nome) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c))
            r += u' ';
        else
            r += c;
    }
    r = r.simplified();
    // At most 120 bytes (names of 255 bytes are the limit of most file
    // systems, and a suffix and extension still have to fit).
    while (r.toUtf8().size() > 120)
        r.chop(1);
    // Trailing dots and spaces are removed after the cut, so the cut cannot leave a name ending in
    // one.
    while (!r.isEmpty() && (r.endsWith(u'.') || r.endsWith(u' ')))
        r.chop(1);
    // Leading dots go, so the result never starts with a dot.
    while (!r.isEmpty() && r.startsWith(u'.'))
        r.remove(0, 1);
    r = r.trimmed();
    static const QStringList reservados{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    // Only the part before the first dot is compared: "con.txt" and "LPT3.csv" become "_con.txt"
    // and "_LPT3.csv", while "COM10" (five characters) is left alone.
    const QString base = r.section(u'.', 0, 0).trimmed().toUpper();
    const bool reservado = reservados.contains(base)
        || (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
            && base.at(3).isDigit());
    if (reservado)
        r.prepend(u'_');
    return r.isEmpty() ? padrao : r;
}

QString CaminhoLivre(const QString &pasta, const QString &nome, const QString &extensao)
{
    const QDir dir(pasta);
    QString caminho = dir.filePath(nome + extensao);
    // Numbering starts at 2: if "Plano.xlsx" is taken, "Plano (2).xlsx" is tried, then "Plano
    // (3).xlsx"; a name whose .gravando file exists also counts as taken, matching salva's
    // temporary name.
    for (int n = 2; QFileInfo::exists(caminho) || QFileInfo::exists(caminho + QStringLiteral(".gravando")); ++n)
        caminho = dir.filePath(QStringLiteral("%1 (%2)%3").arg(nome).arg(n).arg(extensao));
    return caminho;
}

QString PastaExportacao()
{
    TGeral *s = SessaoAtual();
    QString pasta;
    // The folder comes from the Pasta key of the Exportacao section of the session's ini file,
    // when there is one.
    if (s && s->Ini)
        pasta = s->Ini->valor(QStringLiteral("Exportacao"), QStringLiteral("Pasta")).trimmed();
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Empty: Documents, or the home folder when the platform reports no Documents folder.
    if (pasta.isEmpty())
        pasta = documentos.isEmpty() ? QDir::homePath() : documentos;
    if (!s) // nobody to ask
        return PastaGravavel(pasta) ? QDir(pasta).absolutePath() : QDir::tempPath();
    // Another folder is never taken behind the user's back: he is told and chooses.
    while (!PastaGravavel(pasta)) {
        s->MSG_OK(QStringLiteral("Não é possível gravar na pasta de exportação:\n%1\n\n"
                                 "Escolha outra pasta para gravar o arquivo.")
                      .arg(QDir::toNativeSeparators(pasta)),
                  true);
        pasta = s->servicos().escolherPasta(QStringLiteral("Escolha a pasta onde gravar o arquivo"),
                                            documentos.isEmpty() ? QDir::homePath() : documentos);
        // Cancelling the choice returns an empty string, meaning no folder.
        if (pasta.isEmpty())
            return {};
    }
    return QDir(pasta).absolutePath();
}

bool AbreNoProgramaPadrao(const QString &arquivo)
{
    TGeral &s = Sessao();
    // The absolute path goes as a file: URL; when abrirEndereco fails, the user is told where the
    // file was saved and false is returned.
    if (s.servicos().abrirEndereco(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()).toString()))
        return true;
    s.MSG_OK(QStringLiteral("Nenhum programa deste computador abre este tipo de arquivo. O arquivo foi gravado em:\n%1")
                 .arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath())));
    return false;
}

#pragma once
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// How a cell looks. Equal formats share one style of the file.
struct TFormatoCelula {
    bool negrito = false;
    double tamanhoFonte = 0;   // points; 0 = the sheet's default (11)
    QColor corFonte;           // invalid = automatic
    QColor corFundo;           // invalid = no fill
    bool bordas = false;       // thin continuous lines around the cell
    bool texto = false;        // number format "@": the value stays text when edited
    QString formatoNumero;     // e.g. "#,##0.00" or "dd/mm/yyyy" (ignored with `texto`)

    bool operator==(const TFormatoCelula &o) const = default;
};
size_t qHash(const TFormatoCelula &f, size_t semente = 0);

// A spreadsheet file (.xlsx) built in memory and written by salva(): one or
// more sheets, cells of text, number or date, merged ranges, column widths
// (fixed, or fitted to their contents as the spreadsheet program's AutoFit),
// the paper size, and one font name and left alignment for every cell and
// used column.
// Rows and columns are numbered from 1, as the spreadsheet program shows them.
//
// Failures (a cell the format cannot hold, a file that cannot be written)
// raise ErroVelto with a plain message naming the file or the cell. The file
// appears only complete: it is written under a temporary name beside it and
// renamed at the end.
class TPlanilha {
public:
    TPlanilha();
    ~TPlanilha();
    TPlanilha(const TPlanilha &) = delete;
    TPlanilha &operator=(const TPlanilha &) = delete;

    // Starts a new sheet; the cells written next go there.
    void novaAba(const QString &nome);
    // Paper size by the spreadsheet program's number (9 = A4).
    void definePapel(int tamanho);
    void definePaisagem(bool paisagem);
    // Font name of every cell and column of the current sheet ("Tahoma").
    void defineFonte(const QString &nome);
    // Left alignment for every cell and column of the current sheet.
    void alinhaAEsquerda(bool sim = true);

    void texto(int linha, int coluna, const QString &valor, const TFormatoCelula &formato = {});
    void numero(int linha, int coluna, double valor, const TFormatoCelula &formato = {});
    // A date (time included when it has one); shown as `formato.formatoNumero`,
    // "dd/mm/yyyy" when empty. An invalid date leaves the cell blank (formatted).
    void data(int linha, int coluna, const QDateTime &valor, const TFormatoCelula &formato = {});
    void vazia(int linha, int coluna, const TFormatoCelula &formato);
    // Merges the range and writes `valor` in it with `formato`.
    void mescla(int linha1, int coluna1, int linha2, int coluna2, const QString &valor,
                const TFormatoCelula &formato = {});

    // Width in characters of the default font (as the spreadsheet program counts).
    void larguraColuna(int coluna, double largura);
    // Every column used gets the width of its longest value (merged cells
    // left out, as AutoFit does); a width set by larguraColuna stays.
    void ajustaColunas();

    // Writes the file (an existing one is replaced).
    void salva(const QString &arquivo);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

// A file name made of `nome` with what file systems refuse taken out:
// \ / : * ? " < > | and control characters, blanks and dots at the end,
// names the system reserves (CON, NUL, COM1...) and more than 120 bytes.
// An empty result becomes `padrao`.
QString NomeArquivoSeguro(const QString &nome, const QString &padrao = QStringLiteral("Planilha"));

// A free path in `pasta` for `nome` + `extensao` ("Plano.xlsx", then
// "Plano (2).xlsx", ...), so an earlier export, perhaps still open in the
// spreadsheet program, is never overwritten.
QString CaminhoLivre(const QString &pasta, const QString &nome, const QString &extensao);

// The folder where exports are written: Config.ini [Exportacao] Pasta when
// set, else the user's documents folder (the home folder without one);
// created when missing. When it cannot be written the user is told, naming
// it ("Não é possível gravar na pasta de exportação: …"), and chooses another
// (IServicos::escolherPasta), until one can be written; empty when he
// cancels. Without a session: the temporary folder instead.
QString PastaExportacao();

// Opens the file with the desktop's program for its type (through the
// session's services). When nothing opens it, tells the user where the file
// was saved. Returns whether it was opened.
bool AbreNoProgramaPadrao(const QString &arquivo);

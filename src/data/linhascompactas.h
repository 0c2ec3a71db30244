#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <vector>

class QSqlQuery;

// The rows of a result held in a few bytes a value, for lists of any size:
// an integer as a variable-length number, the embedded engine's date text
// ("yyyy-MM-dd HH:mm:ss.zzz") as its packed fields, a text repeated in a
// column (statuses, names, dates) as a reference to its first occurrence,
// a text equal to an earlier column of the same row as a reference to it.
// Values come back as the driver gave them (the date text as text), so the
// reader normalises them as it would the driver's (TConsulta::normaliza).
// Rows live in blocks of a fixed size, released with the object.
class TLinhasCompactas {
public:
    explicit TLinhasCompactas(int colunas = 0);

    int colunas() const { return m_colunas; }
    qsizetype linhas() const { return m_linhas; }
    // Bytes held for the rows (blocks and the repeated texts).
    qsizetype bytes() const;

    // Appends the current row of the query (its first colunas() values).
    void acrescenta(const QSqlQuery &consulta);
    // Appends a row given as values (tests, holders of rows built by hand).
    void acrescenta(const QVector<QVariant> &valores);

    QVariant valor(qsizetype linha, int coluna) const;
    // Every value of a row into `saida` (resized to colunas()).
    void linha(qsizetype linha, QVector<QVariant> &saida) const;

    void limpa(int colunas = 0);

private:
    void escreve(const QVariant &v, int coluna, const QVector<QVariant> &anteriores);
    struct Textos;
    static bool vistoAntes(Textos &t, const QString &s);
    void fechaLinha();
    const char *inicioLinha(qsizetype linha) const;
    QVariant le(const char *&p, int coluna, const QVector<QVariant> *daLinha) const;

    // Rows per block: the offsets of a block are 32-bit, the block is one
    // allocation that goes back to the system when released.
    static constexpr int LinhasPorBloco = 8192;
    // Distinct texts remembered per column. The first TextosLivres are taken
    // as they come; after them a text joins the table only when it is seen a
    // second time (a column of names, one per row, stops growing the table,
    // a column of plan names repeated over thousands of rows fills it).
    static constexpr int TextosLivres = 4096;
    static constexpr int TextosPorColuna = 65536;
    static constexpr int VistosPorColuna = 65536; // fingerprints of texts seen once

    struct Bloco {
        QByteArray dados;
        std::vector<quint32> inicio; // offset of each row in dados
    };
    struct Textos {
        QHash<QString, quint32> indice;
        QVector<QString> lista;
        std::vector<quint32> vistos; // by hash, once the free entries are used
    };

    int m_colunas = 0;
    qsizetype m_linhas = 0;
    std::vector<Bloco> m_blocos;
    std::vector<Textos> m_textos;
    QByteArray m_linhaAtual;           // the row being written
    QVector<QVariant> m_valoresLinha;  // its values, for references within it
};

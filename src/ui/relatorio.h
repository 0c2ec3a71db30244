#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMarginsF>
#include <QPageSize>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QPainter;
class QPrinter;
class QWidget;

// A one-page report drawn from a template file of our own (JSON, kept in the
// program's "Relatorios" folder and read at run time, so its layout changes
// without a new build), text variables and named data sets.
//
// Template:
//   { "pagina": { "papel": "A4", "orientacao": "retrato" | "paisagem",
//                 "margens": [esquerda, topo, direita, base] },          (mm)
//     "itens": [ ... ] }
// Items, positioned in millimetres from the top left of the printable area:
//   { "tipo": "texto", "x", "y", "largura", "altura", "texto",
//     "tamanho" (points), "negrito", "italico", "cor" ("#RRGGBB"),
//     "alinhamento": "esquerda" | "centro" | "direita" }
//   { "tipo": "linha", "x1", "y1", "x2", "y2", "cor", "espessura" (mm) }
//   { "tipo": "retangulo", "x", "y", "largura", "altura", "cor", "fundo", "espessura" }
//   { "tipo": "grafico", "x", "y", "largura", "altura", "dados", "categoria", "valor",
//     "titulo", "vazio" (text shown when the data set has no rows), "tamanho" }
//     -- a bar chart, one bar per row of the data set, in the set's order.
// In texts, "[Nome]" is the variable Nome and "[Dados.campo]" the field of
// the data set's first row (blank when the set is empty); "[[" is "[".
//
// Every text drawn is recorded (textosDesenhados), so what a page shows can
// be checked without reading the PDF.
class TRelatorio {
public:
    using Linhas = QList<QVariantMap>;

    // Reads the template; a missing or malformed file raises ErroVelto with
    // a message naming the file.
    void carrega(const QString &arquivo);
    const QString &arquivo() const { return m_arquivo; }

    void defineVariavel(const QString &nome, const QString &valor) { m_variaveis.insert(nome, valor); }
    QString variavel(const QString &nome) const { return m_variaveis.value(nome); }
    void defineDados(const QString &nome, const Linhas &linhas) { m_dados.insert(nome, linhas); }

    // The template's page on a printer (paper, orientation, margins).
    void configura(QPrinter &impressora) const;
    QPageLayout layoutPagina() const;

    // Draws the page; the painter's origin is the top left of the printable
    // area and the device's resolution turns millimetres into pixels.
    void desenha(QPainter &p);
    const QStringList &textosDesenhados() const { return m_textos; }

    // Writes the page as a PDF file (ErroVelto when it cannot be written).
    void gravaPdf(const QString &arquivo);

    // The print preview (print, page setup, zoom; "Exportar PDF" added to its
    // toolbar), modal over `pai`.
    void visualiza(QWidget *pai, const QString &titulo, const QString &nomePdf);

    // "[Nome]" and "[Dados.campo]" replaced.
    QString expande(const QString &texto) const;

private:
    void desenhaGrafico(QPainter &p, const QJsonObject &item, double mm);

    QString m_arquivo;
    QJsonArray m_itens;
    QPageSize m_papel{QPageSize::A4};
    QPageLayout::Orientation m_orientacao = QPageLayout::Portrait;
    QMarginsF m_margens{15, 15, 15, 15};
    QMap<QString, QString> m_variaveis;
    QMap<QString, Linhas> m_dados;
    QStringList m_textos;
};

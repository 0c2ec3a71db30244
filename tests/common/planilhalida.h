#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The first sheet of an .xlsx file as the tests look at it: cell texts,
// merged ranges, column widths, paper size and each cell's style (fill, font,
// bold, size, colour, borders, number format).
struct TPlanilhaLida {
    struct Estilo {
        QString fundo, fonte, corFonte; // colours as "FFRRGGBB"
        bool negrito = false, bordas = false;
        double tamanho = 0;
        QString formato; // number format code ("@" = text)
    };
    QString nomeAba, paginacao;
    QMap<QString, QString> valores; // "A1" -> text
    QMap<QString, int> estilos;     // "A1" -> style index
    QMap<int, double> larguras;     // column (1 = A) -> width in characters
    QStringList mesclas;
    QList<Estilo> xfs;

    explicit TPlanilhaLida(const QString &arquivo);
    Estilo estilo(const QString &celula) const { return xfs.value(estilos.value(celula, -1)); }
    bool tem(const QString &celula) const { return valores.contains(celula); }
};

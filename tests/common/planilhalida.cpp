/*
 * Reads an .xlsx through TLeitorZip into plain maps the tests compare. Shared strings come first,
 * since cells of type "s" hold only an index into them; then the first sheet's name, then sheet1's
 * cells, column widths, merges and paper size. The style tables come last, and each cell format
 * (xf) is resolved into a full Estilo by its font, fill, border and number-format ids. A missing
 * member gives an empty XML stream and leaves its fields empty.
 */
#include "planilhalida.h"

#include "leitorzip.h"

#include <QXmlStreamReader>

TPlanilhaLida::TPlanilhaLida(const QString &arquivo)
{
    TLeitorZip zip(arquivo);
    if (!zip.valido())
        return;
    QStringList compartilhados;
    QXmlStreamReader ss(zip.membro(QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"si")
            compartilhados << ss.readElementText(QXmlStreamReader::IncludeChildElements);
    QXmlStreamReader wb(zip.membro(QStringLiteral("xl/workbook.xml")));
    while (!wb.atEnd())
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == u"sheet" && nomeAba.isEmpty())
            nomeAba = wb.attributes().value(QLatin1String("name")).toString();
    QXmlStreamReader sh(zip.membro(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString celula, tipo;
    while (!sh.atEnd()) {
        if (sh.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = sh.attributes();
        if (sh.name() == u"c") {
            celula = a.value(QLatin1String("r")).toString();
            tipo = a.value(QLatin1String("t")).toString();
            // A cell without s gets 0 through toInt; every c gets an empty value, so tem() is true
            // for a styled cell with no v.
            estilos[celula] = a.value(QLatin1String("s")).toInt();
            valores[celula] = QString();
        } else if (sh.name() == u"v") {
            const QString v = sh.readElementText();
            // With t="s" the text is an index: v 3 gives the fourth shared string, and an index
            // out of range gives "".
            valores[celula] = tipo == u"s" ? compartilhados.value(v.toInt()) : v;
        } else if (sh.name() == u"col") {
            const double largura = a.value(QLatin1String("width")).toDouble();
            // Each column in min..max gets the width: min 2, max 4 sets columns 2, 3 and 4.
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                larguras[c] = largura;
        } else if (sh.name() == u"mergeCell") {
            mesclas << a.value(QLatin1String("ref")).toString();
        } else if (sh.name() == u"pageSetup") {
            paginacao = a.value(QLatin1String("paperSize")).toString();
        }
    }
    // styles: fonts, fills, borders, then the cell formats that use them
    QXmlStreamReader st(zip.membro(QStringLiteral("xl/styles.xml")));
    QList<Estilo> fontes;
    QStringList fundos;
    // One flag per border, true when its left or top edge has a style.
    QList<bool> bordas;
    // Built-in formats appear in no numFmt element, so General and text are preset; any other
    // unlisted id maps to "".
    QMap<int, QString> codigos{{0, QStringLiteral("General")}, {49, QStringLiteral("@")}};
    QString secao;
    while (!st.atEnd()) {
        const auto t = st.readNext();
        // Clearing the section on its end tag keeps font and xf elements of other sections, such
        // as cellStyleXfs, out of these lists.
        if (t == QXmlStreamReader::EndElement && (st.name() == u"fonts" || st.name() == u"fills"
                                                  || st.name() == u"borders" || st.name() == u"cellXfs"))
            secao.clear();
        if (t != QXmlStreamReader::StartElement)
            continue;
        const auto a = st.attributes();
        const auto n = st.name();
        if (n == u"numFmt")
            codigos[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
        else if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs")
            secao = n.toString();
        else if (secao == u"fonts" && n == u"font")
            fontes.append(Estilo());
        else if (secao == u"fonts" && n == u"b")
            fontes.last().negrito = true;
        else if (secao == u"fonts" && n == u"sz")
            fontes.last().tamanho = a.value(QLatin1String("val")).toDouble();
        else if (secao == u"fonts" && n == u"color")
            fontes.last().corFonte = a.value(QLatin1String("rgb")).toString();
        else if (secao == u"fonts" && n == u"name")
            fontes.last().fonte = a.value(QLatin1String("val")).toString();
        else if (secao == u"fills" && n == u"fill")
            fundos.append(QString());
        else if (secao == u"fills" && n == u"fgColor")
            fundos.last() = a.value(QLatin1String("rgb")).toString();
        else if (secao == u"borders" && n == u"border")
            bordas.append(false);
        else if (secao == u"borders" && (n == u"left" || n == u"top") && a.hasAttribute(QLatin1String("style")))
            bordas.last() = true;
        else if (secao == u"cellXfs" && n == u"xf") {
            // Ids resolve by position; a missing attribute reads as 0, and an id past a list gives
            // a default entry instead of going out of range.
            Estilo e = fontes.value(a.value(QLatin1String("fontId")).toInt());
            e.fundo = fundos.value(a.value(QLatin1String("fillId")).toInt());
            e.bordas = bordas.value(a.value(QLatin1String("borderId")).toInt());
            e.formato = codigos.value(a.value(QLatin1String("numFmtId")).toInt());
            xfs.append(e);
        }
    }
}

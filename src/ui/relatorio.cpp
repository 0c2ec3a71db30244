/*
 * Loads a report template from a JSON file and draws its items (text, line, rectangle, bar chart)
 * onto any QPainter, with every position given in millimetres and scaled to the device's
 * resolution. carrega must run first: it checks the item list and reads paper, orientation and
 * margins, which layoutPagina turns into the page layout shared by the printer and the PDF writer.
 * desenha is the single drawing path, used by the print preview in visualiza and by the PDF export
 * in gravaPdf. Text in brackets is filled in by expande from m_variaveis and m_dados. Each drawing
 * clears m_textos and refills it with every string drawn.
 */
#include "ui/relatorio.h"

#include "data/erros.h"
#include "data/geral.h"
#include "ui/planilha.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolBar>
#include <cmath>

namespace {

double num(const QJsonObject &o, const char *chave, double padrao = 0)
{
    return o.value(QLatin1String(chave)).toDouble(padrao);
}

QColor cor(const QJsonObject &o, const char *chave, const QColor &padrao)
{
    // QColor::fromString accepts names such as "red" or "#rrggbb"; an empty or unparsable text
    // gives `padrao`.
    const QString t = o.value(QLatin1String(chave)).toString();
    const QColor c = QColor::fromString(t);
    return t.isEmpty() || !c.isValid() ? padrao : c;
}

// Bar colours, in order.
const QColor Paleta[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53), QColor(0xf6, 0xa6, 0x25),
                         QColor(0x6d, 0x5f, 0xd5), QColor(0xbf, 0x59, 0x3e), QColor(0x2e, 0x8b, 0x57),
                         QColor(0xd9, 0x4f, 0x8a), QColor(0x7f, 0x7f, 0x7f)};

// A round step for an axis up to `maximo` with at most about six marks.
double passoEixo(double maximo)
{
    // Example: maximo 730 gives bruto 121.7 and potencia 100; 1×100 is too small and 2×100 fits,
    // so the step is 200. The step is never below 1, because the axis labels are printed without
    // decimals.
    if (maximo <= 0)
        return 1;
    const double bruto = maximo / 6.0;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * potencia >= bruto)
            return qMax(1.0, m * potencia);
    return qMax(1.0, 10 * potencia);
}

} // namespace

// m_arquivo is stored before any check, so it names the file even when loading fails. A missing
// file and an unreadable file are reported separately so the message says which.
void TRelatorio::carrega(const QString &arquivo)
{
    m_arquivo = arquivo;
    const QString nome = QDir::toNativeSeparators(arquivo);
    QFile f(arquivo);
    if (!f.exists())
        throw ErroVelto(QStringLiteral("O modelo de relatório %1 não foi encontrado.").arg(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw ErroVelto(QStringLiteral("O modelo de relatório %1 não pôde ser aberto: %2.").arg(nome, f.errorString()));
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw ErroVelto(QStringLiteral("O modelo de relatório %1 não é válido: %2 (posição %3).")
                            .arg(nome, erro.errorString())
                            .arg(erro.offset));
    // For a document that is not an object, doc.object() returns an empty object; the test below
    // rejects that case together with a missing "itens" array.
    const QJsonObject raiz = doc.object();
    if (!doc.isObject() || !raiz.value(QLatin1String("itens")).isArray())
        throw ErroVelto(QStringLiteral("O modelo de relatório %1 não é válido: falta a lista \"itens\".").arg(nome));
    static const QStringList tipos{QStringLiteral("texto"), QStringLiteral("linha"), QStringLiteral("retangulo"),
                                   QStringLiteral("grafico")};
    m_itens = raiz.value(QLatin1String("itens")).toArray();
    // Every item is checked here, so desenha never sees an unknown type. A non-object item has an
    // empty "tipo" and is rejected. Items are numbered from 1 in the message.
    for (qsizetype i = 0; i < m_itens.size(); ++i) {
        const QString tipo = m_itens.at(i).toObject().value(QLatin1String("tipo")).toString();
        if (!tipos.contains(tipo))
            throw ErroVelto(QStringLiteral("O modelo de relatório %1 não é válido: o item %2 tem o tipo \"%3\", "
                                           "que não existe (use %4).")
                                .arg(nome)
                                .arg(i + 1)
                                .arg(tipo, tipos.join(QStringLiteral(", "))));
    }
    // A missing "pagina" gives A4 portrait. The paper name is matched after upper-casing, so
    // "carta" selects Letter; any other name falls back to A4. Orientation must be exactly
    // "paisagem".
    const QJsonObject pagina = raiz.value(QLatin1String("pagina")).toObject();
    const QString papel = pagina.value(QLatin1String("papel")).toString(QStringLiteral("A4")).toUpper();
    m_papel = QPageSize(papel == u"A3" ? QPageSize::A3 : papel == u"CARTA" ? QPageSize::Letter : QPageSize::A4);
    m_orientacao = pagina.value(QLatin1String("orientacao")).toString() == u"paisagem" ? QPageLayout::Landscape
                                                                                          : QPageLayout::Portrait;
    const QJsonArray margens = pagina.value(QLatin1String("margens")).toArray();
    // Margins are replaced only when exactly four are given, in the order left, top, right,
    // bottom, in millimetres. A non-numeric entry becomes 15; any other count keeps the current
    // margins.
    if (margens.size() == 4)
        m_margens = QMarginsF(margens.at(0).toDouble(15), margens.at(1).toDouble(15), margens.at(2).toDouble(15),
                              margens.at(3).toDouble(15));
}

QPageLayout TRelatorio::layoutPagina() const
{
    return QPageLayout(m_papel, m_orientacao, m_margens, QPageLayout::Millimeter);
}

void TRelatorio::configura(QPrinter &impressora) const
{
    impressora.setPageLayout(layoutPagina());
    // With fullPage off the painter's origin is the corner inside the margins, so template
    // coordinates are measured from there.
    impressora.setFullPage(false);
}

// The pattern matches either "[[" or a bracketed name with no brackets inside. Example: with the
// first row of m_dados["cliente"] having nome "Norte", the text "[cliente.nome] [[x]" becomes
// "Norte [x]". A plain variable wins over a "table.field" name.
QString TRelatorio::expande(const QString &texto) const
{
    static const QRegularExpression marca(QStringLiteral("\\[\\[|\\[([^\\[\\]]+)\\]"));
    QString r;
    qsizetype desde = 0;
    auto it = marca.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        r += texto.mid(desde, m.capturedStart() - desde);
        desde = m.capturedEnd();
        if (m.captured(0) == u"[[") {
            r += u'[';
            continue;
        }
        const QString nome = m.captured(1).trimmed();
        if (m_variaveis.contains(nome)) {
            r += m_variaveis.value(nome);
        } else if (const qsizetype ponto = nome.indexOf(u'.'); ponto > 0 && m_dados.contains(nome.left(ponto))) {
            // Only the first row of the table is used. An empty table adds nothing, and a missing
            // field adds an empty string.
            const Linhas &linhas = m_dados[nome.left(ponto)];
            if (!linhas.isEmpty())
                r += linhas.first().value(nome.mid(ponto + 1)).toString();
        } else {
            r += m.captured(0); // unknown: left visible, so a typo in the template shows
        }
    }
    r += texto.mid(desde);
    return r;
}

void TRelatorio::desenha(QPainter &p)
{
    // m_textos holds only the strings of the latest drawing, because the preview may redraw many
    // times.
    m_textos.clear();
    // Device units per millimetre: at the PDF's 300 dpi this is about 11.8. The horizontal DPI is
    // used for both axes.
    const double mm = p.device()->logicalDpiX() / 25.4;
    // The painter's state is saved and restored so the caller gets it back unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const QJsonValue &v : std::as_const(m_itens)) {
        const QJsonObject item = v.toObject();
        const QString tipo = item.value(QLatin1String("tipo")).toString();
        const QRectF r(num(item, "x") * mm, num(item, "y") * mm, num(item, "largura") * mm, num(item, "altura") * mm);
        if (tipo == u"texto") {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSizeF(num(item, "tamanho", 10));
            f.setBold(item.value(QLatin1String("negrito")).toBool());
            f.setItalic(item.value(QLatin1String("italico")).toBool());
            p.setFont(f);
            p.setPen(cor(item, "cor", Qt::black));
            const QString alinhamento = item.value(QLatin1String("alinhamento")).toString();
            // Text is always centred vertically and wrapped within its box; the horizontal
            // alignment defaults to left.
            const int h = alinhamento == u"centro" ? Qt::AlignHCenter
                : alinhamento == u"direita"        ? Qt::AlignRight
                                                   : Qt::AlignLeft;
            const QString texto = expande(item.value(QLatin1String("texto")).toString());
            p.drawText(r, h | Qt::AlignVCenter | Qt::TextWordWrap, texto);
            m_textos << texto;
        } else if (tipo == u"linha") {
            p.setPen(QPen(cor(item, "cor", Qt::black), num(item, "espessura", 0.3) * mm));
            p.drawLine(QPointF(num(item, "x1") * mm, num(item, "y1") * mm),
                       QPointF(num(item, "x2") * mm, num(item, "y2") * mm));
        } else if (tipo == u"retangulo") {
            p.setPen(QPen(cor(item, "cor", Qt::black), num(item, "espessura", 0.3) * mm));
            const QColor fundo = cor(item, "fundo", QColor());
            p.setBrush(fundo.isValid() ? QBrush(fundo) : Qt::NoBrush);
            p.drawRect(r);
            // The brush is cleared right away, because the state is restored only after the last
            // item and later shapes would otherwise be filled.
            p.setBrush(Qt::NoBrush);
        } else if (tipo == u"grafico") {
            desenhaGrafico(p, item, mm);
        }
    }
    p.restore();
}

void TRelatorio::desenhaGrafico(QPainter &p, const QJsonObject &item, double mm)
{
    // Every chart value is drawn with the value in field "valor" and the name in field "categoria"
    // of each row of the table named by "dados". An unknown table gives no rows.
    const QRectF area(num(item, "x") * mm, num(item, "y") * mm, num(item, "largura") * mm, num(item, "altura") * mm);
    const Linhas linhas = m_dados.value(item.value(QLatin1String("dados")).toString());
    const QString campoCategoria = item.value(QLatin1String("categoria")).toString(),
                  campoValor = item.value(QLatin1String("valor")).toString();
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(num(item, "tamanho", 9));
    p.setFont(fonte);
    auto texto = [&](const QRectF &r, int flags, const QString &t) {
        p.drawText(r, flags, t);
        m_textos << t;
    };

    QRectF plano = area;
    const QString titulo = expande(item.value(QLatin1String("titulo")).toString());
    // The title takes an 8 mm band, and the chart starts 10 mm below the top of the area, leaving
    // a 2 mm gap.
    if (!titulo.isEmpty()) {
        QFont f = fonte;
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        texto(QRectF(area.left(), area.top(), area.width(), 8 * mm), Qt::AlignHCenter | Qt::AlignVCenter, titulo);
        p.setFont(fonte);
        plano.setTop(area.top() + 10 * mm);
    }
    // With no rows, the expanded "vazio" text is shown in grey instead of the chart.
    if (linhas.isEmpty()) {
        p.setPen(QColor(96, 96, 96));
        texto(plano, Qt::AlignCenter | Qt::TextWordWrap, expande(item.value(QLatin1String("vazio")).toString()));
        return;
    }

    double maximo = 0;
    for (const QVariantMap &l : linhas)
        maximo = qMax(maximo, l.value(campoValor).toDouble());
    const double passo = passoEixo(maximo);
    // The axis top is the maximum (at least 1) rounded up to a whole step. Example: maximum 730
    // with step 200 gives a top of 800.
    const double topo = std::ceil(qMax(maximo, 1.0) / passo) * passo;

    // Room for the value axis on the left and the category names below.
    const QFontMetricsF fm(fonte, p.device());
    // The left margin is as wide as the top label, the widest number on the axis. The bottom
    // margin holds three lines of category names.
    const double esquerda = fm.horizontalAdvance(QString::number(topo)) + 3 * mm;
    const double baixo = fm.height() * 3 + 3 * mm;
    // The space left above the bars is one text line, so the value label over the tallest bar
    // stays inside the area.
    const QRectF barras(plano.left() + esquerda, plano.top() + fm.height() + 2 * mm,
                        plano.width() - esquerda - 2 * mm, plano.height() - baixo - fm.height() - 2 * mm);

    // Grid and value axis.
    p.setPen(QPen(QColor(210, 210, 210), 0.2 * mm));
    // Adding half a step to the limit absorbs floating-point drift from repeated additions, so the
    // line at `topo` is still drawn.
    for (double v = 0; v <= topo + passo / 2; v += passo) {
        const double y = barras.bottom() - v / topo * barras.height();
        p.setPen(QPen(QColor(215, 215, 215), 0.2 * mm));
        p.drawLine(QPointF(barras.left(), y), QPointF(barras.right(), y));
        p.setPen(QColor(64, 64, 64));
        texto(QRectF(plano.left(), y - fm.height() / 2, esquerda - 2 * mm, fm.height()),
              Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'f', 0));
    }
    p.setPen(QPen(QColor(64, 64, 64), 0.3 * mm));
    p.drawLine(barras.bottomLeft(), barras.bottomRight());
    p.drawLine(barras.bottomLeft(), barras.topLeft());

    // Each row gets an equal slice of the width, and its bar takes 60% of the slice up to 30 mm,
    // centred. Example: 150 mm and 3 rows give 50 mm slices and 30 mm bars starting 10 mm into
    // each slice.
    const double fatia = barras.width() / linhas.size();
    const double largura = qMin(fatia * 0.6, 30 * mm);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const double valor = linhas.at(i).value(campoValor).toDouble();
        const double altura = valor / topo * barras.height();
        const double x = barras.left() + fatia * i + (fatia - largura) / 2;
        const QRectF barra(x, barras.bottom() - altura, largura, altura);
        // Colours repeat every eight bars.
        const QColor c = Paleta[i % (sizeof Paleta / sizeof Paleta[0])];
        p.setPen(QPen(c.darker(130), 0.2 * mm));
        p.setBrush(c);
        p.drawRect(barra);
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        texto(QRectF(barras.left() + fatia * i, barra.top() - fm.height() - 1 * mm, fatia, fm.height()),
              Qt::AlignHCenter | Qt::AlignBottom, QLocale().toString(valor, 'f', 0));
        texto(QRectF(barras.left() + fatia * i + 0.5 * mm, barras.bottom() + 1.5 * mm, fatia - 1 * mm, baixo - 2 * mm),
              Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
              linhas.at(i).value(campoCategoria).toString().trimmed());
    }
}

void TRelatorio::gravaPdf(const QString &arquivo)
{
    // The destination folder is created when missing.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    {
        // The writer lives in its own block so that its destructor finishes the file before its
        // size is checked below.
        QPdfWriter pdf(arquivo);
        pdf.setPageLayout(layoutPagina());
        pdf.setResolution(300);
        pdf.setCreator(SessaoAtual() ? Sessao().nmSistema : QString());
        QPainter p;
        if (!p.begin(&pdf))
            throw ErroVelto(QStringLiteral("Não foi possível gravar o PDF %1: verifique se a pasta permite gravar e "
                                           "se o arquivo não está aberto em outro programa.")
                                .arg(QDir::toNativeSeparators(arquivo)));
        desenha(p);
        p.end();
    }
    // A missing or empty file after writing counts as a failure, since QFileInfo reports size 0
    // for a file that does not exist.
    if (QFileInfo(arquivo).size() <= 0)
        throw ErroVelto(QStringLiteral("Não foi possível gravar o PDF %1.").arg(QDir::toNativeSeparators(arquivo)));
}

void TRelatorio::visualiza(QWidget *pai, const QString &titulo, const QString &nomePdf)
{
    QPrinter impressora(QPrinter::HighResolution);
    configura(impressora);
    impressora.setDocName(titulo);
    QPrintPreviewDialog dlg(&impressora, pai);
    dlg.setObjectName(QStringLiteral("frmVisualizacaoRelatorio"));
    dlg.setWindowTitle(QStringLiteral("Visualização - ") + titulo);
    dlg.resize(980, 760);
    // The preview emits this signal each time it needs the pages, and every emission redraws
    // through desenha.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this](QPrinter *imp) {
        QPainter p(imp);
        desenha(p);
    });
    // The export action is added to the dialog's first toolbar only when one is found.
    if (QToolBar *barra = dlg.findChild<QToolBar *>()) {
        barra->addSeparator();
        QAction *pdf = barra->addAction(QStringLiteral("Exportar PDF"));
        pdf->setObjectName(QStringLiteral("actExportarPdf"));
        pdf->setToolTip(QStringLiteral("Grava o relatório num arquivo PDF"));
        QObject::connect(pdf, &QAction::triggered, &dlg, [this, nomePdf] {
            TGeral &s = Sessao();
            const QString pasta = PastaExportacao();
            // An empty folder means the user cancelled choosing one.
            if (pasta.isEmpty())
                return;
            const QString sugerido = QDir(pasta).filePath(NomeArquivoSeguro(nomePdf, QStringLiteral("Relatorio"))
                                                                    + QStringLiteral(".pdf"));
            QString arquivo = s.servicos().salvarArquivo(QStringLiteral("Exportar PDF"), sugerido,
                                                         QStringLiteral("PDF (*.pdf)"));
            if (arquivo.isEmpty())
                return;
            // The extension is added when the chosen name lacks it, so the file always ends in
            // ".pdf".
            if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                arquivo += QStringLiteral(".pdf");
            // A failure is shown to the user and keeps the preview open; only a successful write
            // reports the saved path.
            try {
                gravaPdf(arquivo);
            } catch (const ErroVelto &e) {
                s.MSG_OK(e.mensagem(), true);
                return;
            }
            s.MSG_OK(QStringLiteral("PDF gravado em:\n") + QDir::toNativeSeparators(arquivo));
        });
    }
    dlg.exec();
}

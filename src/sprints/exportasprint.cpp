/*
 * Writes the sprint register's protocol list into a spreadsheet, following what the screen shows.
 * colunasVisiveis gives the visible columns in display order. PlanilhaProtocolos writes the title
 * on row 1, the headers on row 3 and one row per visible list item from row 4. Column widths are
 * scaled from the on-screen section sizes. Exporta chooses the folder, builds and saves the sheet
 * under a busy notice, then opens the file if asked.
 */
#include "sprints/exportasprint.h"

#include "data/geral.h"
#include "sprints/cadsprint.h"
#include "ui/planilha.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

namespace ExportaSprint {

namespace {

const QString TituloAba = QStringLiteral("Protocolos do sprint");
const QColor Marinho(0x00, 0x00, 0x80), Preto(0x00, 0x00, 0x00), AzulCabecalho(0xCE, 0xE7, 0xFF),
    Cinza(0xD7, 0xDA, 0xDB), Branco(0xFF, 0xFF, 0xFF);

// The list's columns in the order shown, hidden ones left out.
QList<int> colunasVisiveis(const QTreeWidget *lista)
{
    QList<int> colunas;
    const QHeaderView *h = lista->header();
    // Visual positions are mapped to logical indexes, so a column dragged to a new place on screen
    // keeps that place in the sheet.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c))
            colunas.append(c);
    }
    return colunas;
}

} // namespace

int PlanilhaProtocolos(TPlanilha &p, const TfrmCadSprint &cad)
{
    p.novaAba(TituloAba);
    p.definePapel(9); // A4
    p.defineFonte(QStringLiteral("Tahoma"));
    p.alinhaAEsquerda();

    TFormatoCelula titulo;
    titulo.negrito = true;
    titulo.tamanhoFonte = 14;
    titulo.corFonte = Marinho;
    p.texto(1, 1, TituloAba, titulo);

    const QTreeWidget *lista = cad.lsvProtocolos;
    const QList<int> colunas = colunasVisiveis(lista);
    TFormatoCelula cabecalho;
    cabecalho.negrito = true;
    cabecalho.tamanhoFonte = 9;
    cabecalho.corFonte = Preto;
    cabecalho.corFundo = AzulCabecalho;
    for (int i = 0; i < colunas.size(); ++i) {
        const int c = colunas[i];
        // The pixel width is divided by 5, so a 100-pixel column becomes 20.
        p.larguraColuna(i + 1, lista->header()->sectionSize(c) / 5);
        p.texto(3, i + 1, lista->headerItem()->text(c), cabecalho);
    }

    const bool cores = cad.chbResponsavelCor->isChecked();
    TFormatoCelula dado;
    dado.tamanhoFonte = 9;
    dado.corFonte = Preto;
    dado.texto = true;
    int k = 0;
    for (int n = 0; n < lista->topLevelItemCount(); ++n) {
        const QTreeWidgetItem *item = lista->topLevelItem(n);
        // Rows hidden by the list's filters are skipped, and k advances only for rows that are
        // written, so no gaps appear in the sheet.
        if (item->isHidden())
            continue;
        if (cores) {
            const TproProtocoloSprint *r = TfrmCadSprint::Registro(item);
            // An item with no record behind it falls back to pure green.
            dado.corFundo = r ? cad.CorDaLinha(*r) : QColor(0x00, 0xFF, 0x00);
        } else {
            // The stripes alternate over written rows only: the first is grey, the second white.
            dado.corFundo = k % 2 ? Branco : Cinza;
        }
        for (int i = 0; i < colunas.size(); ++i)
            p.texto(4 + k, i + 1, item->text(colunas[i]), dado);
        ++k;
    }
    return k;
}

QString Exporta(const TfrmCadSprint &cad, const QString &pasta, bool abrir)
{
    // An empty `pasta` falls back to PastaExportacao. If that is also empty, the export ends with
    // "" before any work.
    const QString destino = pasta.isEmpty() ? PastaExportacao() : pasta;
    if (destino.isEmpty())
        return {};
    QString arquivo;
    {
        TAguarde aguarde(QStringLiteral("Gerando planilha... Aguarde."));
        TPlanilha p;
        PlanilhaProtocolos(p, cad);
        const QString sprint = cad.edtDsSprint->text().trimmed();
        const QString nome =
            NomeArquivoSeguro(sprint.isEmpty() ? TituloAba : TituloAba + QStringLiteral(" - ") + sprint, TituloAba);
        arquivo = CaminhoLivre(destino, nome, QStringLiteral(".xlsx"));
        p.salva(arquivo);
    }
    if (abrir)
        AbreNoProgramaPadrao(arquivo);
    return arquivo;
}

} // namespace ExportaSprint

// The planning register's "Imprimir" menu: the three spreadsheet exports
// (planning/exportaplanejamento.h) and the chart printout (impgrafico.h).
// Each works on the plan of the list's current row and does nothing while
// the list is empty.
#include "planning/cadplanejamento.h"

#include <QTreeWidget>

#include "data/geral.h"
#include "planning/exportaplanejamento.h"
#include "planning/impgrafico.h"

#include <QAction>

void TfrmCadPlanejamento::ligaImprimir()
{
    connect(actExcelObjetivosAtividades, &QAction::triggered, this,
            [this] { protegido([this] { exportaObjetivos(true); }); });
    connect(actExcelObjetivos, &QAction::triggered, this, [this] { protegido([this] { exportaObjetivos(false); }); });
    connect(actExcelPontos, &QAction::triggered, this, [this] { protegido([this] { exportaPontos(); }); });
    connect(actGrafico, &QAction::triggered, this, [this] { protegido([this] { imprimeGrafico(); }); });
}

void TfrmCadPlanejamento::exportaObjetivos(bool comAtividades)
{
    if (QryVazia())
        return;
    ExportaPlanejamento::ExportaObjetivos(Campo(QStringLiteral("idPlanejamento")).toInt(), comAtividades);
}

// The points of the list row's plan as the "Pontos" page shows them: its
// list is reloaded for that plan (with the page's filter) and exported row
// by row, in its order.
void TfrmCadPlanejamento::exportaPontos()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idPlanejamento")).toInt();
    CarregaPontos();
    QList<ExportaPlanejamento::LinhaPonto> linhas;
    for (int i = 0; i < lsvPontoPlanejamento->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvPontoPlanejamento->topLevelItem(i);
        linhas.append({item->text(0), item->text(1), item->text(2)});
    }
    ExportaPlanejamento::ExportaPontos(Campo(QStringLiteral("nmPlanejamento")).toString(), linhas);
}

void TfrmCadPlanejamento::imprimeGrafico()
{
    if (QryVazia())
        return;
    TfrmImpGrafico janela(this);
    janela.idPlanejamento = Campo(QStringLiteral("idPlanejamento")).toInt();
    janela.centraliza(Sessao().JanelaPrincipal.data());
    janela.exec();
}

// The planning register's "Imprimir" menu: the three spreadsheet exports
// (planning/exportaplanejamento.h) and the chart printout (impgrafico.h).
// Each works on the plan of the list's current row and does nothing while
// the list is empty.
#include "planning/cadplanejamento.h"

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

// The points of the list row's plan, in the order the "Pontos" page lists
// them.
void TfrmCadPlanejamento::exportaPontos()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idPlanejamento")).toInt();
    ExportaPlanejamento::ExportaPontos(Campo(QStringLiteral("nmPlanejamento")).toString(),
                                       ExportaPlanejamento::PontosDoPlano(ChaveID));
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

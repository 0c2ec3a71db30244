#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TConsulta;
class TPlanilha;

// The plan spreadsheets of the register's "Imprimir" menu, written as .xlsx
// files (ui/planilha.h) in the export folder and opened with the desktop's
// spreadsheet program:
//   - objectives with their activities in the plan (11 columns);
//   - objectives only (3 columns);
//   - the plan's points (3 columns, "--" taken out of the statements).
// Layout: the title block (plan, period, region, company, the grey legend)
// merged over A:C on rows 1-5, the header on row 7, data from row 8; the
// points sheet has its title on row 1, header on row 3, data from row 4.
// Codes and dates are text cells; an inactive objective's rows are grey.
namespace ExportaPlanejamento {

// One point row as the points list shows it: statement, type, objective.
using LinhaPonto = QStringList;

// Fills `planilha` from the open objectives query (ConsultasImpressao::
// MontaObjetivos); returns the data rows written and gives the plan's name.
int PlanilhaObjetivos(TPlanilha &planilha, TConsulta &q, bool comAtividades, QString *nmPlanejamento = nullptr);
void PlanilhaPontos(TPlanilha &planilha, const QString &nmPlanejamento, const QList<LinhaPonto> &linhas);

// The whole export, as the menu entries run it: busy overlay, query, file
// in `pasta` (PastaExportacao() when empty), opened afterwards when `abrir`.
// Returns the file written; nothing is done and "" returned when the user
// cancels the choice of another folder.
QString ExportaObjetivos(int idPlanejamento, bool comAtividades, const QString &pasta = {}, bool abrir = true);
QString ExportaPontos(const QString &nmPlanejamento, const QList<LinhaPonto> &linhas, const QString &pasta = {},
                      bool abrir = true);

// The file name of an export: the plan's name (cleaned of what file systems
// refuse) and what the sheet holds.
QString NomeArquivo(const QString &nmPlanejamento, const QString &conteudo);

} // namespace ExportaPlanejamento

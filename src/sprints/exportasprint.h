#pragma once
#include <QString>

class TfrmCadSprint;
class TPlanilha;

// "Enviar p/ Excel" of the sprint register: the Protocolos list as shown on
// screen (column order and widths, sort order, the filters applied, the
// colours) written as a .xlsx file in the export folder and opened with the
// desktop's spreadsheet program.
// Sheet "Protocolos do sprint", A4, Tahoma, left-aligned: the title in A1
// (bold, 14, navy), the header on row 3 (bold, 9, fill #CEE7FF), one row per
// list row from row 4 (9, black text cells). Each column is the list
// column's on-screen width divided by 5. A data row's fill is the row's
// responsible colour (lime without one) while the register shows colours,
// else grey #D7DADB and white in turn, starting with grey.
namespace ExportaSprint {

// Fills `planilha` from the register's list; returns the data rows written.
int PlanilhaProtocolos(TPlanilha &planilha, const TfrmCadSprint &cadastro);

// The whole export, as the button runs it: busy overlay, file in `pasta`
// (PastaExportacao() when empty), opened afterwards when `abrir`. Returns
// the file written; "" with nothing done when the user cancels the choice of
// another folder.
QString Exporta(const TfrmCadSprint &cadastro, const QString &pasta = {}, bool abrir = true);

} // namespace ExportaSprint

#include "activities/statusatividade.h"
#include "app/ganchos.h"
#include "ui/fabrica.h"

// Each feature adds its line here when it lands.
void RegistraModulos()
{
    RegistroJanelas::registra(QStringLiteral("TfrmCadStatusAtividade"), [] { CriaForm<TfrmCadStatusAtividade>(false); });
}

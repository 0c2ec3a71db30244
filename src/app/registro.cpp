#include "app/ganchos.h"
#include "ui/fabrica.h"

// Each feature adds its line here when it lands.
void RegistraModulos()
{
}

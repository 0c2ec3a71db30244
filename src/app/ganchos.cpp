/*
 * Returns the one shared hook table, built on first use.
 */
#include "app/ganchos.h"

TGanchos &Ganchos()
{
    static TGanchos g;
    return g;
}

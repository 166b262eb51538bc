/*
 * Meters optional drawing time in two viewer fields; End belongs only after a Begin that answered
 * true, which sets the start tick.
 */
#include "core/TimeBudget.h"

#include "core/TVisor_Velantis_Comun.h"
#include "platform/clock/Clock.h"

bool TimeBudget_Begin(TVisor_Velantis_Comun& visor)
{
    if (visor.ms_pintado > kTimeBudgetMs) return false;
    visor.tick_inicio_pintado = plat::CurrentClock().TickCount();
    return true;
}

void TimeBudget_End(TVisor_Velantis_Comun& visor)
{
    visor.ms_pintado += plat::CurrentClock().TickCount() - visor.tick_inicio_pintado;
}

/*
 * Serves the power status from a kept answer while it is recent, and otherwise queries the system.
 */
#include "base/TPowerStatus.h"

#include "base/PocketSH.h"
#include "platform/clock/Clock.h"

TPowerStatus::TPowerStatus()
    : ultima_consulta(0), con_corriente(false), resultado(true), nivel_bateria(0), consultado(false)
{
}

bool TPowerStatus::Get(bool& corriente, uint32_t& nivel)
{
    const uint32_t ahora = plat::CurrentClock().TickCount();
    if (consultado && ahora - ultima_consulta < kValidezMs) {
        corriente = con_corriente;
        nivel = nivel_bateria;
        return resultado;
    }
    // Stamped before the query, so a failure also waits out kValidezMs before a retry.
    ultima_consulta = ahora;
    consultado = true;
    plat::SystemPowerStatusEx estado{};
    if (!Estado_Energia_Ex(&estado, false)) {
        // Only the result is stored: calls within the window then return false with the earlier
        // kept values.
        resultado = false;
        corriente = false;
        nivel = 0;
        return false;
    }
    con_corriente = estado.acLineStatus == plat::kAcLineOnline;
    nivel_bateria = estado.batteryLifePercent;
    resultado = true;
    corriente = con_corriente;
    nivel = nivel_bateria;
    return true;
}

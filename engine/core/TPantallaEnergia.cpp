#include "core/TPantallaEnergia.h"

#include "platform/log/PlatformLog.h"
#include "platform/power/DisplayPower.h"

TPantallaEnergia Energia_Pantalla;

void TPantallaEnergia::Consulta_Soporte()
{
    if (consultado || no_soportado) return;
    if (!plat::DisplayPowerSupported()) {
        no_soportado = true;
        plat::LogLine("ExtEscape error in Init. (QUERYESCSUPPORT) ");
    }
    consultado = true;
}

bool TPantallaEnergia::Pantalla_Encendida(bool ask_driver)
{
    if (!ask_driver && !pantalla_apagada) return true;
    Consulta_Soporte();
    bool on = true;
    if (no_soportado || !plat::GetDisplayPower(&on)) on = true;
    pantalla_apagada = !on;
    return on;
}

/*
 * Answers whether the display is on from the engine's own flag where it can, else from the driver,
 * and holds at most one backlight requirement.
 */
#include "core/TPantallaEnergia.h"

#include "platform/log/PlatformLog.h"
#include "platform/power/DisplayPower.h"
#include "platform/power/PowerRequirement.h"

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
    // A display not flagged as off is reported on without a driver call.
    if (!ask_driver && !pantalla_apagada) return true;
    Consulta_Soporte();
    bool on = true;
    if (no_soportado || !plat::GetDisplayPower(&on)) on = true;
    pantalla_apagada = !on;
    return on;
}

void TPantallaEnergia::Requiere_Backlight(bool on)
{
    if (on && requisito_backlight == 0) {
        requisito_backlight = plat::SetPowerRequirement(u"BKL1:", plat::kDevicePowerFull);
    } else if (!on && requisito_backlight != 0) {
        // exchange leaves 0 behind, so a later On can take a new requirement.
        plat::ReleasePowerRequirement(requisito_backlight.exchange(0));
    }
}

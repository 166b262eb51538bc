/*
 * Switches the display off after idle time on battery and back on at user activity.
 * Actividad_Usuario stamps the tick from which Comprueba_Inactividad measures the wait; when that
 * runs out, the check either darkens the display or goes through Actividad_Usuario, which can
 * light it again. Both rely on pantalla_apagada, set by each switch and corrected by the display's
 * own answer.
 */
#include "base/TPantallaEnergia.h"

#include "base/TPowerStatus.h"
#include "platform/clock/Clock.h"
#include "platform/log/PlatformLog.h"
#include "platform/power/DisplayPower.h"
#include "platform/power/PowerRequirement.h"

TPantallaEnergia Energia_Pantalla;

namespace {

// The power status of the inactivity checks, asked of the system at most every two seconds.
// Only the real-time thread runs the checks.
TPowerStatus Estado_Energia;

}  // namespace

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
    // A failed query counts as on, which also clears pantalla_apagada below.
    if (no_soportado || !plat::GetDisplayPower(&on)) on = true;
    pantalla_apagada = !on;
    return on;
}

void TPantallaEnergia::Requiere_Backlight(bool on)
{
    if (on && requisito_backlight == 0) {
        requisito_backlight = plat::SetPowerRequirement(u"BKL1:", plat::kDevicePowerFull);
    } else if (!on && requisito_backlight != 0) {
        // The exchange takes the value and clears the field in one step, so the same requirement
        // is not released twice.
        plat::ReleasePowerRequirement(requisito_backlight.exchange(0));
    }
}

void TPantallaEnergia::Pon_Pantalla(bool on)
{
    Consulta_Soporte();
    if (no_soportado) return;
    plat::SetDisplayPower(on);
    pantalla_apagada = !on;
}

void TPantallaEnergia::Enciende_Pantalla() { Pon_Pantalla(true); }

void TPantallaEnergia::Apaga_Pantalla() { Pon_Pantalla(false); }

bool TPantallaEnergia::Actividad_Usuario()
{
    ultima_actividad = plat::CurrentClock().TickCount();
    if (pantalla_apagada && !Pantalla_Encendida(true)) {
        Enciende_Pantalla();
        return true;
    }
    return false;
}

void TPantallaEnergia::Comprueba_Inactividad(int segundos)
{
    const uint32_t ahora = plat::CurrentClock().TickCount();
    const uint32_t ultima = ultima_actividad;
    if (ultima == kSinActividad) {
        ultima_actividad = ahora;
        return;
    }
    // Widened before multiplying: 5000000 seconds give 5000000000 ms, which 32 bits would wrap to
    // 705032704. A negative setting counts as 0.
    const uint64_t espera = uint64_t(segundos > 0 ? segundos : 0) * 1000u;
    if (uint64_t(ahora - ultima) <= espera) return;
    bool con_corriente = false;
    uint32_t nivel = 0;
    if (Estado_Energia.Get(con_corriente, nivel) && !con_corriente) {
        Apaga_Pantalla();
        // Without this restart every later check would switch the display off again.
        ultima_actividad = ahora;
    } else {
        Actividad_Usuario();
    }
}

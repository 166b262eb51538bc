#include "base/TPantallaEnergia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/PlatformLog.h"
#include "platform/power/DisplayPowerFake.h"
#include "platform/power/PowerRequirement.h"

namespace {

std::vector<std::string> lineas;
void Guarda(const char* l) { lineas.push_back(l); }

struct Registro {
    Registro() : anterior(plat::InstallLogSink(Guarda)) { lineas.clear(); }
    ~Registro() { plat::InstallLogSink(anterior); }
    plat::LogSink anterior;
};

TEST(TPantallaEnergia, WithoutPowerControlTheDisplayIsOnAndOneLineLogged)
{
    Registro registro;
    TPantallaEnergia p;
    p.pantalla_apagada = true;
    EXPECT_TRUE(p.Pantalla_Encendida(true));
    EXPECT_TRUE(p.Pantalla_Encendida(false));
    EXPECT_TRUE(p.consultado);
    EXPECT_TRUE(p.no_soportado);
    EXPECT_FALSE(p.pantalla_apagada);
    EXPECT_EQ(lineas, (std::vector<std::string>{"ExtEscape error in Init. (QUERYESCSUPPORT) "}));
}

TEST(TPantallaEnergia, AsksTheDisplayOnlyWhenForcedOrSwitchedOff)
{
    Registro registro;
    plat::DisplayPowerFake fake;
    TPantallaEnergia p;
    // On and not switched off: answered without asking.
    EXPECT_TRUE(p.Pantalla_Encendida(false));
    EXPECT_EQ(fake.Queries(), 0);
    fake.SetOn(false);
    EXPECT_TRUE(p.Pantalla_Encendida(false));
    EXPECT_EQ(fake.Queries(), 0);
    // Forced: the display says off, and the object remembers it.
    EXPECT_FALSE(p.Pantalla_Encendida(true));
    EXPECT_TRUE(p.pantalla_apagada);
    EXPECT_FALSE(p.Pantalla_Encendida(false));
    EXPECT_EQ(fake.Queries(), 2);
    fake.SetOn(true);
    EXPECT_TRUE(p.Pantalla_Encendida(false));
    EXPECT_FALSE(p.pantalla_apagada);
    EXPECT_TRUE(lineas.empty());
    EXPECT_FALSE(p.no_soportado);
}

}  // namespace

namespace {

// The backlight requirement is taken once and released once, whatever the calls repeat.
TEST(TPantallaEnergia, TheBacklightRequirementIsHeldOnceAndReleasedOnce)
{
    TPantallaEnergia p;
    const int antes = plat::HeldPowerRequirements();
    p.Requiere_Backlight(false);
    EXPECT_EQ(p.requisito_backlight, 0u);
    p.Requiere_Backlight(true);
    const uintptr_t requisito = p.requisito_backlight;
    EXPECT_NE(requisito, 0u);
    p.Requiere_Backlight(true);
    EXPECT_EQ(p.requisito_backlight, requisito);
    EXPECT_EQ(plat::HeldPowerRequirements(), antes + 1);
    p.Requiere_Backlight(false);
    EXPECT_EQ(p.requisito_backlight, 0u);
    EXPECT_EQ(plat::HeldPowerRequirements(), antes);
    EXPECT_FALSE(plat::ReleasePowerRequirement(requisito));
    EXPECT_EQ(plat::SetPowerRequirement(u"", plat::kDevicePowerFull), 0u);
}

}  // namespace

#include "platform/clock/ClockFake.h"
#include "platform/power/PowerFake.h"

namespace {

// The battery screen saver against a fake clock, a fake power source and a fake display, with
// the delay of 180 s: one check after the wait, from a given tick, with or without a tap first.
TEST(TPantallaEnergia, TheBatteryScreenSaverSwitchesOffOnlyOnBatteryAfterTheDelay)
{
    enum Energia { kBateria, kCorriente, kSinEstado };
    struct Caso {
        const char* nombre;
        uint32_t tick_inicial;  // the clock when the wait starts
        bool toque;             // a tap starts the wait (else the first check does)
        Energia energia;
        bool apagada_antes;     // the engine had switched the display off
        uint32_t espera_ms;     // from the start of the wait to the check
        bool apagada_despues;   // expected
        bool reinicia_espera;   // the last activity becomes the check's tick
    };
    // Each case checks far from the others' ticks: the power status is kept for two seconds.
    const Caso casos[] = {
        {"exactly the delay keeps it on", 5000, true, kBateria, false, 180000, false, false},
        {"one millisecond more on battery", 400000, true, kBateria, false, 180001, true, true},
        {"on external power it stays on", 800000, true, kCorriente, false, 200000, false, true},
        {"on external power it comes back on", 1200000, true, kCorriente, true, 200000, false, true},
        {"without power status as a tap", 1600000, true, kSinEstado, true, 200000, false, true},
        {"no tap ever: the first check starts the wait", 7, false, kBateria, false, 180001, true, true},
        {"across the tick wrap, within the delay", 0xFFFFF000u, true, kBateria, false, 170000, false, false},
        {"across the tick wrap, after it", 0xFFFF0000u, true, kBateria, false, 190000, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        plat::ClockFake reloj;
        plat::PowerFake energia;
        plat::DisplayPowerFake pantalla;
        energia.Set(c.energia == kCorriente ? plat::kAcLineOnline : plat::kAcLineOffline, 50);
        energia.SetFailing(c.energia == kSinEstado);
        TPantallaEnergia p;
        reloj.SetTickCount(c.tick_inicial);
        if (c.toque) EXPECT_FALSE(p.Actividad_Usuario());
        else p.Comprueba_Inactividad(180);
        EXPECT_EQ(p.ultima_actividad, c.tick_inicial);
        if (c.apagada_antes) {
            p.Apaga_Pantalla();
            ASSERT_TRUE(p.pantalla_apagada);
        }
        reloj.Advance(c.espera_ms);
        p.Comprueba_Inactividad(180);
        EXPECT_EQ(p.pantalla_apagada.load(), c.apagada_despues);
        EXPECT_EQ(p.Pantalla_Encendida(true), !c.apagada_despues);
        EXPECT_EQ(p.ultima_actividad, c.reinicia_espera ? c.tick_inicial + c.espera_ms : c.tick_inicial);
    }
}

// A tap while the display is on only refreshes the activity time; a tap while the engine has it
// off switches it on and says so.
TEST(TPantallaEnergia, ATapWakesOnlyADisplayTheEngineSwitchedOff)
{
    plat::ClockFake reloj;
    plat::DisplayPowerFake pantalla;
    TPantallaEnergia p;
    reloj.SetTickCount(1234);
    EXPECT_FALSE(p.Actividad_Usuario());
    EXPECT_EQ(p.ultima_actividad, 1234u);
    EXPECT_EQ(pantalla.Queries(), 0);
    p.Apaga_Pantalla();
    EXPECT_FALSE(p.Pantalla_Encendida(true));
    reloj.Advance(10);
    EXPECT_TRUE(p.Actividad_Usuario());
    EXPECT_EQ(p.ultima_actividad, 1244u);
    EXPECT_FALSE(p.pantalla_apagada);
    EXPECT_TRUE(p.Pantalla_Encendida(true));
    // Switched on from outside meanwhile: nothing to wake.
    p.Apaga_Pantalla();
    pantalla.SetOn(true);
    EXPECT_FALSE(p.Actividad_Usuario());
    EXPECT_FALSE(p.pantalla_apagada);
}

// Without power control the requests change nothing and the display stays reported on.
TEST(TPantallaEnergia, WithoutPowerControlOnAndOffAreIgnored)
{
    Registro registro;
    TPantallaEnergia p;
    p.Apaga_Pantalla();
    EXPECT_FALSE(p.pantalla_apagada);
    EXPECT_TRUE(p.Pantalla_Encendida(true));
    p.Enciende_Pantalla();
    EXPECT_EQ(lineas.size(), 1u);
}

}  // namespace

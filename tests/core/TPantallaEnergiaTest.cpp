/*
 * Checks when the display state is asked for and when it is remembered, and how the backlight
 * requirement is held. The first two tests capture log lines through a sink; the second also puts
 * a fake display in place and counts its queries. The last compares the platform's count of held
 * requirements before and after.
 */
#include "core/TPantallaEnergia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/PlatformLog.h"
#include "platform/power/DisplayPowerFake.h"
#include "platform/power/PowerRequirement.h"

namespace {

std::vector<std::string> lineas;
void Guarda(const char* l) { lineas.push_back(l); }

// Installs the sink for one test and puts the previous one back on leaving scope. The lines
// outlive a test, so each start clears them.
struct Registro {
    Registro() : anterior(plat::InstallLogSink(Guarda)) { lineas.clear(); }
    ~Registro() { plat::InstallLogSink(anterior); }
    plat::LogSink anterior;
};

TEST(TPantallaEnergia, WithoutPowerControlTheDisplayIsOnAndOneLineLogged)
{
    Registro registro;
    TPantallaEnergia p;
    // Starts as switched off, so that the failed query is seen to clear it.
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
    // Unforced calls answer from the remembered state, so this change goes unnoticed until a
    // forced one.
    fake.SetOn(false);
    EXPECT_TRUE(p.Pantalla_Encendida(false));
    EXPECT_EQ(fake.Queries(), 0);
    // Forced: the display says off, and the object remembers it.
    EXPECT_FALSE(p.Pantalla_Encendida(true));
    EXPECT_TRUE(p.pantalla_apagada);
    EXPECT_FALSE(p.Pantalla_Encendida(false));
    // One forced query, then one unforced, made because the display was remembered as off.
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
    // The handle was already given back, so a second release fails.
    EXPECT_FALSE(plat::ReleasePowerRequirement(requisito));
    EXPECT_EQ(plat::SetPowerRequirement(u"", plat::kDevicePowerFull), 0u);
}

}  // namespace

#include "core/TPantallaEnergia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/PlatformLog.h"
#include "platform/power/DisplayPowerFake.h"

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

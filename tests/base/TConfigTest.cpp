/*
 * Checks how the engine's settings object starts up: which folders it makes and records, which
 * values it resets, and how it takes server names from the environment. Most tests write a
 * gps.ini, run the start sequence, then look at the settings, at the host folders behind the
 * mounts and at the saved file. The folder settings for waypoints, routes and the moving map share
 * the value of Vuelos, so a change through one of them shows in all.
 */
#include "base/TConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/TColoresIG.h"
#include "base/TStringNomFitx.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "platform/ui/MessageBoxFake.h"
#include "support/ScopedEnv.h"

namespace {

class TConfigTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        // The program folder is found again from the mount table.
        TStringNomFitx::DeleteGlobals();
        // Message boxes left by an earlier test would spoil the check that a first run shows none.
        plat::HeadlessUi().Clear();
    }
    void TearDown() override
    {
        // Each test's settings object is a local of its body, so it has already ended, with the
        // mounts still in place.
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    std::string Ini() const
    {
        std::ifstream in(Host("data/gps.ini"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Carpeta(const std::string& rel) const { return std::filesystem::is_directory(Host(rel)); }

    // A settings object started as the engine starts it.
    std::unique_ptr<TConfig> Arranca()
    {
        auto config = std::make_unique<TConfig>();
        config->Inicializa();
        // This must follow Inicializa, which reads gps.ini. Inicializa alone adds no folder
        // settings to the file, as StartUpResetsSomeValues shows.
        config->CreaCarpetaPuntos();
        return config;
    }

    plat::ClockFake reloj;
};

// The engine's instance is made at library load with every default, nothing read.
TEST(TConfigGlobalTest, TheEngineInstanceExistsFromLoad)
{
    ASSERT_NE(Config, nullptr);
    // Readed is asked here and not the value, because using a setting makes it look itself up.
    EXPECT_FALSE(Config->General.Path_EXE.Readed());
    EXPECT_FALSE(Config->Directorios.Vuelos.Readed());
}

TEST_F(TConfigTest, FirstRunMakesTheDefaultFolders)
{
    auto config = Arranca();
    TConfig& c = *config;
    EXPECT_STREQ(c.Directorios.IconosBalizas_Tot_2.c_str(), "\\OrvexSkyrel\\symbols\\");
    EXPECT_TRUE(Carpeta("data/symbols"));
    EXPECT_STREQ(c.Directorios.Vuelos.c_str(), "\\My Documents\\orvex-data");
    EXPECT_TRUE(Carpeta("docs/orvex-data"));
    EXPECT_STREQ(c.Directorios.Temporal.c_str(), "\\OrvexSkyrel\\temp\\");
    EXPECT_TRUE(Carpeta("data/temp"));
    for (TstringConfig* alias : {&c.Directorios.Balizas, &c.Directorios.Rutas, &c.Directorios.Vuelos_moving_map})
        EXPECT_STREQ(alias->c_str(), "\\My Documents\\orvex-data");
    // The relief folder becomes the first map folder, the storage card of the fixture.
    EXPECT_STREQ(c.Directorios.Relieves.c_str(), "\\Storage Card");
    EXPECT_TRUE(plat::HeadlessUi().Boxes().empty());

    c.Flush();
    const std::string ini = Ini();
    // The flights folder is stored without a closing backslash and the temporary folder with one;
    // code that joins names to them has to allow for both.
    EXPECT_NE(ini.find("Vuelos=\\My Documents\\orvex-data\r\n"), std::string::npos);
    EXPECT_NE(ini.find("Temporal=\\OrvexSkyrel\\temp\\\r\n"), std::string::npos);
    // The symbols folder lives in memory only.
    EXPECT_EQ(ini.find("symbols"), std::string::npos);
}

TEST_F(TConfigTest, TheThreeFoldersStandForTheFlightsFolder)
{
    // Balizas has a stored value of its own here, which must be neither used nor removed.
    Write("data/gps.ini", "[Directorios]\r\nVuelos=\\Mis vuelos\r\nBalizas=\\Mis balizas\r\n");
    auto config = Arranca();
    TConfig& c = *config;
    EXPECT_STREQ(c.Directorios.Vuelos.c_str(), "\\Mis vuelos");  // no default folder for it
    EXPECT_STREQ(c.Directorios.Balizas.c_str(), "\\Mis vuelos");

    EXPECT_TRUE(c.SetValorStr("Directorios", "Vuelos", "\\Otra"));
    for (TstringConfig* s : {&c.Directorios.Vuelos, &c.Directorios.Balizas, &c.Directorios.Rutas,
                             &c.Directorios.Vuelos_moving_map})
        EXPECT_STREQ(s->c_str(), "\\Otra");
    EXPECT_FALSE(c.SetValorStr("Directorios", "Balizas", "\\X"));
    EXPECT_FALSE(c.SetValorStr("Directorios", "Rutas", "\\X"));
    EXPECT_FALSE(c.SetValorStr("Directorios", "Vuelos_moving_map", "\\X"));
    c.Directorios.Rutas = "\\Rutas";
    EXPECT_STREQ(c.Directorios.Vuelos.c_str(), "\\Rutas");
    c.Flush();
    const std::string ini = Ini();
    // The position 0 shows that the section was changed in place: Vuelos has its new value and the
    // old Balizas line is untouched.
    EXPECT_EQ(ini.find("[Directorios]\r\nVuelos=\\Rutas\r\nBalizas=\\Mis balizas\r\n"), 0u);
    EXPECT_EQ(ini.find("Vuelos_moving_map"), std::string::npos);
}

TEST_F(TConfigTest, AMissingTemporaryFolderIsReplaced)
{
    // No such folder exists under the mounts, so the stored path cannot be kept.
    Write("data/gps.ini", "[Directorios]\r\nTemporal=\\Gone\\tmp\\\r\n");
    auto config = Arranca();
    EXPECT_STREQ(config->Directorios.Temporal.c_str(), "\\OrvexSkyrel\\temp\\");
    EXPECT_TRUE(Carpeta("data/temp"));
}

TEST_F(TConfigTest, AFolderThatCannotBeMadeLeavesTheSettingEmpty)
{
    // This is the host side of \My Documents, so the default flights folder has no parent to be
    // made in. The temporary folder lies elsewhere and is still made.
    std::filesystem::remove_all(Host("docs"));
    auto config = Arranca();
    EXPECT_STREQ(config->Directorios.Vuelos.c_str(), "");
    EXPECT_STREQ(config->Directorios.Rutas.c_str(), "");
    EXPECT_STREQ(config->Directorios.Temporal.c_str(), "\\OrvexSkyrel\\temp\\");
}

TEST_F(TConfigTest, StartUpResetsSomeValues)
{
    Write("data/gps.ini",
          "[Rutas]\r\nAlgoritmo_Rutas=0\r\n[Coordenadas]\r\nPrecision_Display=2\r\n"
          "[Colores]\r\nBasic__Colors=0000FF,,00FF00\r\n");
    TConfig c;
    // Both flags are set before the start so that their reset by Inicializa can be seen.
    c.Log_NMEA = true;
    c.Mostrar_Todas_Balizas = true;
    {
        // A null value stands for a variable that is not set. The first server then gets its
        // built-in default and the second stays empty.
        ScopedEnv envio(kVariableServidorBroadcast, nullptr);
        ScopedEnv seguimiento(kVariableServidorSeguimiento, nullptr);
        c.Inicializa();
    }
    EXPECT_FALSE(c.Log_NMEA);
    EXPECT_FALSE(c.Mostrar_Todas_Balizas);
    EXPECT_STREQ(c.Servidor_Broadcast.c_str(), kServidorBroadcast);
    EXPECT_STREQ(c.Servidor_Broadcast2.c_str(), "");
    {
        // Each service's host comes from its own variable.
        ScopedEnv envio(kVariableServidorBroadcast, "https://envio.example:8443");
        ScopedEnv seguimiento(kVariableServidorSeguimiento, "seguimiento.example");
        // A second Inicializa on the same object reads the environment again and replaces both
        // servers.
        c.Inicializa();
    }
    EXPECT_STREQ(c.Servidor_Broadcast.c_str(), "https://envio.example:8443");
    EXPECT_STREQ(c.Servidor_Broadcast2.c_str(), "seguimiento.example");
    EXPECT_EQ(static_cast<int>(c.Rutas.Algoritmo_Rutas), 1);
    EXPECT_EQ(static_cast<int>(c.Coordenadas.Precision_Display), 0);
    // The empty word between the two commas is skipped, so three words give two colours.
    ASSERT_EQ(TColoresIG::num_colores_predeterminados, 2);
    EXPECT_EQ(TColoresIG::predeterminados[0].color, 0x0000FFu);
    EXPECT_EQ(TColoresIG::predeterminados[1].color, 0x00FF00u);
    // Inicializa saves the file.
    EXPECT_EQ(Ini(),
              "[Rutas]\r\nAlgoritmo_Rutas=1\r\n[Coordenadas]\r\nPrecision_Display=0\r\n"
              "[Colores]\r\nBasic__Colors=0000FF,,00FF00\r\n");
}

TEST_F(TConfigTest, CarpetaDefectoModes)
{
    TConfig c;
    c.Inicializa();
    // The three defaults decide the outcome. A value that starts with "." counts as not chosen and
    // is replaced, while "\\Mio" is kept whatever mode is given.
    TstringConfig punto(true, "T", "punto", &c, ".");
    TstringConfig propio(true, "T", "propio", &c, "\\Mio");
    TstringConfig vacio(true, "T", "vacio", &c, ".x");
    c.Carpeta_Defecto(propio, "temp", kCarpetaEnPrograma);
    EXPECT_STREQ(propio.c_str(), "\\Mio");
    // This mode takes the given path as it stands, and kCarpetaVacia below empties the setting and
    // ignores the name it is given.
    c.Carpeta_Defecto(punto, "\\My Documents", kCarpetaTalCual);
    EXPECT_STREQ(punto.c_str(), "\\My Documents");  // exists already
    c.Carpeta_Defecto(vacio, "temp", kCarpetaVacia);
    EXPECT_STREQ(vacio.c_str(), "");
}

}  // namespace

// The run command's first start on a fresh demonstration folder: headless, the advice is taken as
// accepted with its one line on standard error, the main page stays on top and goes to its PNG,
// the program starts from the packed default skin and ends with status 0.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Programa.h"
#include "ProgramaEnProceso.h"
#include "base/TConfig.h"

namespace {

std::string Bytes(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The big-endian integer of 4 bytes at the offset.
uint32_t Grande(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// How many times the text occurs in s.
int Veces(const std::string& s, const std::string& text)
{
    int n = 0;
    for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++n;
    return n;
}

TEST(RunCommand, TheFirstStartAcceptsTheAdviceHeadlessAndShowsTheMainPage)
{
    if (!Hay_PlugIn_PNG()) GTEST_SKIP() << "no PNG reader plug-in beside the engine (" ORVEX_ENGINE_DIR ")";
    CarpetaTemporal runtime, carpeta;
    const std::string png = carpeta.ruta + "/main-page.png", demo = carpeta.ruta + "/demo";
    Proceso p({ORVEX_SOURCE_DIR "/scripts/run", "--headless", "--seconds", "2", "--png", png},
              {"XDG_RUNTIME_DIR=" + runtime.ruta, "ORVEX_BUILD_DIR=" ORVEX_BUILD_DIR, "SDL_AUDIODRIVER=dummy",
               "ORVEX_DEMO_DIR=" + demo});
    const Resultado r = p.Espera(120000);
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(Veces(r.errores, "advice: accepted, as no window shows it\n"), 1) << r.errores;
    EXPECT_NE(r.salida.find("main page: " + png), std::string::npos) << r.salida;
    // The picture is a PNG of the demonstration's forced window size.
    const std::string foto = Bytes(png);
    ASSERT_GT(foto.size(), 24u);
    EXPECT_EQ(foto.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(foto.substr(12, 4), "IHDR");
    EXPECT_EQ(Grande(foto, 16), 800u);
    EXPECT_EQ(Grande(foto, 20), 480u);
    // No skin message on the way: the packed default skin was found and taken.
    EXPECT_EQ(r.errores.find("Invalid Skin"), std::string::npos) << r.errores;
}

// Settings without a skin line start from the setting's default "default.rskin": the packed
// skin beside the folder is found and taken, with no message, and the setting keeps its name.
TEST(RunCommand, TheDefaultSkinSettingStartsFromThePackedSkin)
{
    EN_HIJO({
        Programa p("[Windows]\r\nShow_Warning=0\r\n", u"", true);
        EXIGE(p.app->Init());
        EXIGE(p.app->uiEngine->skinName == "default.rskin");
        EXIGE(Config->Windows.UISkin_Name == "default.rskin");
        EXIGE(p.app->uiEngine->skinVersion == 294);
        EXIGE(p.cajas.Boxes().empty());
    });
}

}  // namespace

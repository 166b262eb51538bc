#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "RecordingEngine.h"
#include "base/TFicheroOLM.h"
#include "graphics/DibIG.h"
#include "platform/MountFixture.h"
#include "support/EscribeBMP.h"
#include "ui/framework/TPDAUIEngineResources.h"

namespace {

// The colours of the cells of the test strips, one per 16-pixel cell.
const uint32_t kCeldas[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};

// Skins under "\OrvexSkyrel\skins": the engine's settings and the page's cache over them.
class SkinResources : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        engine.skinsFolder = "\\OrvexSkyrel\\skins";
        engine.skinName = "default";
        engine.defaultSkinName = "default";
        engine.bitmapExtension = "bmp";
        for (const char* skin : {"default", "other"}) std::filesystem::create_directories(Host("data/skins/") + skin);
    }
    // Writes a file of a skin.
    void Fichero(const std::string& skin, const std::string& name, const std::string& content)
    {
        Write("data/skins/" + skin + "/" + name, content);
    }
    // A 24-bit BMP of width x height in one colour (0xRRGGBB).
    void Imagen(const std::string& skin, const std::string& name, int w, int h, uint32_t rgb)
    {
        Fichero(skin, name, EscribeBMP(w, h, 24, {}, [rgb](int, int) { return rgb; }));
    }
    // A strip of 16-pixel cells in the colours of kCeldas, width w, height h.
    void Tira(const std::string& skin, const std::string& name, int w, int h)
    {
        Fichero(skin, name, EscribeBMP(w, h, 24, {}, [](int x, int) { return kCeldas[x / 16]; }));
    }
    // The colour of a pixel of an image, as 0xRRGGBB.
    static uint32_t Rgb(const TDibIG* dib, int x, int y)
    {
        const TColorIG c = dib->GetPixel(x, y);
        return uint32_t(c.Red()) << 16 | uint32_t(c.Green()) << 8 | uint32_t(c.Blue());
    }

    RecordingEngine engine;
    TPDAUIEngineResources resources{&engine};
};

TEST_F(SkinResources, PageTextsByOrientationAndSkin)
{
    Fichero("default", "menu.xml", "default menu");
    Fichero("default", "list.xml", "default list");
    Fichero("other", "list.xml", "other list");
    EXPECT_EQ(std::string(resources.FindPageFile("menu.xml").c_str()), "default menu");
    engine.landscape = true;
    EXPECT_EQ(std::string(resources.FindPageFile("menu.xml").c_str()), "default menu");
    Fichero("default", "menuLandscape.xml", "landscape menu");
    EXPECT_EQ(std::string(resources.FindPageFile("menu.xml").c_str()), "landscape menu");
    // Another skin: its own file first, then the default skin's (landscape form first).
    engine.skinName = "other";
    EXPECT_EQ(std::string(resources.FindPageFile("menu.xml").c_str()), "landscape menu");
    EXPECT_EQ(std::string(resources.FindPageFile("list.xml").c_str()), "other list");
    engine.landscape = false;
    EXPECT_EQ(std::string(resources.FindPageFile("menu.xml").c_str()), "default menu");
    EXPECT_EQ(std::string(resources.FindPageFile("missing.xml").c_str()), "");
    // An absolute name is read as given.
    EXPECT_EQ(std::string(resources.FindPageFile("\\OrvexSkyrel\\skins\\other\\list.xml").c_str()), "other list");
    // A skin named like the orientation keeps its folder name.
    std::filesystem::create_directories(Host("data/skins/Landscape"));
    Fichero("Landscape", "menu.xml", "skin named Landscape");
    engine.skinName = "Landscape";
    EXPECT_EQ(std::string(resources.FindPageFile("menu.xml").c_str()), "skin named Landscape");
}

// The eight names of compiled pages: no fall-back from one mode's name to another's.
TEST_F(SkinResources, CompiledPagesByModeAndOrientation)
{
    const char* nombres[2][4] = {{".rpage", "Night.rpage", "OffRoad.rpage", "OffRoadNight.rpage"},
                                 {"Landscape.rpage", "NightLandscape.rpage", "OffRoadLandscape.rpage",
                                  "OffRoadNightLandscape.rpage"}};
    for (int landscape = 0; landscape < 2; ++landscape)
        for (int modo = 0; modo < 4; ++modo) {
            const std::string nombre = std::string("main") + nombres[landscape][modo];
            Fichero("other", nombre, std::string("\x05\x00", 2) + nombre);
            engine.skinName = "other";
            engine.skinMode = modo;
            engine.landscape = landscape == 1;
            std::unique_ptr<TFicheroOLM> f(resources.OpenCompiledPage("main"));
            ASSERT_NE(f, nullptr) << nombre;
            unsigned char primero = 0;
            *f >> primero;
            EXPECT_EQ(primero, 5);
            std::filesystem::remove(Host("data/skins/other/" + nombre));
            // Every other mode finds nothing.
            for (int otro = 0; otro < 4; ++otro) {
                if (otro == modo) continue;
                Fichero("other", "page" + std::string(nombres[landscape][otro]), "x");
            }
            std::unique_ptr<TFicheroOLM> g(resources.OpenCompiledPage("page"));
            EXPECT_EQ(g, nullptr) << "mode " << modo << " landscape " << landscape;
            for (int otro = 0; otro < 4; ++otro) std::filesystem::remove(Host("data/skins/other/page" + std::string(nombres[landscape][otro])));
        }
    // Portrait's name serves in landscape; the default skin's file when the skin lacks one.
    engine.skinMode = 1;
    engine.landscape = true;
    Fichero("default", "setupNight.rpage", "d");
    std::unique_ptr<TFicheroOLM> f(resources.OpenCompiledPage("setup"));
    EXPECT_NE(f, nullptr);
}

TEST_F(SkinResources, ImagesAreCachedByTheNameAsked)
{
    Imagen("default", "btn.bmp", 4, 3, 0xFF0000);
    TDibIG* a = resources.GetImage("btn");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Width(), 4);
    EXPECT_EQ(a->AHeight(), 3);
    // The same name again does not read the file; another spelling is another entry.
    std::filesystem::remove(Host("data/skins/default/btn.bmp"));
    EXPECT_EQ(resources.GetImage("btn"), a);
    EXPECT_EQ(resources.GetImage("btn.bmp"), nullptr);
    EXPECT_EQ(resources.resources.Num(), 1);
    EXPECT_EQ(resources.GetImage(""), nullptr);
    resources.Clear();
    EXPECT_EQ(resources.resources.Num(), 0);
    EXPECT_EQ(resources.GetImage("btn"), nullptr);
}

TEST_F(SkinResources, ImagesFallBackToLandscapeAndTheDefaultSkin)
{
    Imagen("default", "a.bmp", 2, 2, 0xFF0000);
    Imagen("default", "aLandscape.bmp", 3, 3, 0x00FF00);
    Imagen("other", "b.bmp", 4, 4, 0x0000FF);
    Imagen("default", "b.bmp", 5, 5, 0x0000FF);
    Imagen("default", "bLandscape.bmp", 6, 6, 0x0000FF);
    Fichero("other", "broken.bmp", "not an image");
    Imagen("default", "broken.bmp", 7, 7, 0x0000FF);
    engine.skinName = "other";
    struct Caso {
        const char* nombre;
        bool landscape;
        int ancho;  // 0: none
    };
    const Caso casos[] = {
        {"a", false, 2},      // the default skin's
        {"a", true, 3},       // its landscape form
        {"b", false, 4},      // the skin's own
        {"b", true, 6},       // the default skin's landscape form before the skin's plain one
        {"broken", false, 7}, // undecodable: tried once in the default skin
        {"missing", false, 0},
    };
    for (const Caso& c : casos) {
        TPDAUIEngineResources r(&engine);
        engine.landscape = c.landscape;
        TDibIG* dib = r.GetImage(c.nombre);
        if (c.ancho == 0) {
            EXPECT_EQ(dib, nullptr) << c.nombre;
        } else {
            ASSERT_NE(dib, nullptr) << c.nombre;
            EXPECT_EQ(dib->Width(), c.ancho) << c.nombre << (c.landscape ? " landscape" : "");
        }
    }
    // The default skin itself is searched once.
    engine.skinName = "default";
    engine.landscape = false;
    Fichero("default", "bad.bmp", "not an image");
    EXPECT_EQ(resources.GetImage("bad"), nullptr);
}

TEST_F(SkinResources, StripCells)
{
    Tira("default", "icons.bmp", 80, 16);
    Tira("default", "narrow.bmp", 40, 16);
    TDibIG* tercera = resources.GetImage("icons[2,16,16]");
    ASSERT_NE(tercera, nullptr);
    EXPECT_EQ(tercera->Width(), 16);
    EXPECT_EQ(tercera->AHeight(), 16);
    for (int x : {0, 15}) EXPECT_EQ(Rgb(tercera, x, 8), kCeldas[2]);
    // The key is the base and the index: a later size finds the first cell.
    EXPECT_EQ(resources.GetImage("icons[2,32,32]"), tercera);
    EXPECT_EQ(resources.GetSubImage("icons", 2, 8, 8), tercera);
    EXPECT_EQ(resources.GetImage(" icons [ 4 , 16 , 16 ] ") != nullptr, true);
    EXPECT_EQ(Rgb(resources.GetSubImage("icons", 4, 16, 16), 3, 3), kCeldas[4]);

    // A cell reaching past the strip's right or bottom edge is copied as far as the strip goes.
    TDibIG* borde = resources.GetImage("narrow[2,16,20]");
    ASSERT_NE(borde, nullptr);
    EXPECT_EQ(Rgb(borde, 0, 0), kCeldas[2]);
    EXPECT_EQ(Rgb(borde, 7, 15), kCeldas[2]);
    EXPECT_EQ(Rgb(borde, 8, 0), 0u);
    EXPECT_EQ(Rgb(borde, 0, 16), 0u);
    EXPECT_EQ(Rgb(borde, 15, 19), 0u);

    const char* ninguna[] = {"narrow[3,16,16]", "narrow[-1,16,16]", "icons[1,2]", "icons[x,y,z]", "icons[0,0,16]",
                             "icons[0,16,-4]", "icons[0,100000,100000]", "icons[2147483647,16,16]", "missing[0,16,16]",
                             "icons[", "[0,1,1]"};
    for (const char* n : ninguna) EXPECT_EQ(resources.GetImage(n), nullptr) << n;
}

}  // namespace

// The skin manager: which entries of the skins folder become rows (compiled skins of the version
// the program needs, with a plain preview name), the skin in use ticked and selected, and a tap
// taking the skin at once, the setting keeping the skin that was really taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "base/Globals.h"
#include "base/TArchivoMultipleRead.h"
#include "base/TConfig.h"
#include "graphics/DibIG.h"
#include "support/ConfigPropia.h"
#include "ui/app/TPageMenuSkinManager.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"

namespace {

using Lines = std::vector<std::string>;

class SkinManagerPage : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        config.Pon();
        motor->requiredSkinVersion = 294;
    }
    void TearDown() override
    {
        Solo_Fondo();
        config.Quita();
        PaginasFixture::TearDown();
    }
    // A compiled skin as a folder: the default skin's files and a skin.xml of these attributes.
    void Skin(const std::string& entry, const std::string& attributes, bool preview = false)
    {
        const std::string dir = Host("root/skins/" + entry);
        std::filesystem::create_directories(dir);
        for (const auto& f : std::filesystem::directory_iterator(Host("root/skins/default")))
            if (f.path().filename() != "skin.xml") std::filesystem::copy_file(f.path(), dir + "/" + f.path().filename().string());
        std::ifstream in(Host("root/skins/default/skin.xml"));
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The root tag's attributes are the test's alone.
        const size_t raiz = xml.find("<skin ");
        xml.replace(raiz, xml.find('>', raiz) - raiz, "<skin " + attributes);
        std::ofstream(dir + "/skin.xml") << xml;
        if (preview) std::ofstream(dir + "/preview.bmp", std::ios::binary) << Bmp_Gris(32, 24);
    }
    static Lines Filas(const TPageMenuSkinManager& p)
    {
        Lines v;
        for (int i = 0; i < p.lstItems->items.Num(); ++i) {
            const auto& r = p.lstItems->items[i];
            v.push_back(std::string(r.text.c_str()) + "|" + r.description.c_str() + (r.image ? "|image" : "") +
                        (r.checked ? "|ticked" : ""));
        }
        return v;
    }

    ConfigPropia config;
};

// Only compiled skins of version 294 with a skin.xml are listed, in the folder's order;
// a preview is a plain file name of the entry, its extension the entry's bitmap extension.
TEST_F(SkinManagerPage, WhichEntriesBecomeRows)
{
    Skin("a_city.rskin", "version=\"294\" title=\"City\" description=\"Streets\" image=\"preview\"", true);
    Skin("b_old.rskin", "version=\"293\" title=\"Old\"");
    Skin("c_plain", "version=\"294\" title=\"Plain folder\"");
    Skin("d_evil.rskin", "version=\"294\" title=\"Evil\" image=\"..\\preview\"", true);
    Skin("e_drive.rskin", "version=\"294\" title=\"Drive\" image=\"C:preview\"", true);
    Skin("f_abc.rskin", "version=\"abc\" title=\"Abc\"");
    Skin("g_big.rskin", "version=\"1099511627776\" title=\"Big\"");
    Skin("h_long.rskin", "version=\"294\" title=\"" + std::string(10000, 'T') + "\"");
    std::filesystem::create_directories(Host("root/skins/i_none.rskin"));
    Skin("j_empty.rskin", "version=\"294\"");
    std::ofstream(Host("root/skins/j_empty.rskin/skin.xml")) << "";
    Skin("k_bad.rskin", "version=\"294\"");
    std::ofstream(Host("root/skins/k_bad.rskin/skin.xml")) << "<skin version=\"294\" title=\"Bad";
    Skin(".svn", "version=\"294\" title=\"Svn\"");

    TPageMenuSkinManager p(&App());
    Muestra(p);
    const Lines filas = Filas(p);
    // A cut skin.xml gives what its root tag holds, as it does to the engine's own skin reader.
    ASSERT_EQ(filas.size(), 5u) << filas.back();
    EXPECT_EQ(filas[0], "City|Streets (compiled)|image");
    EXPECT_EQ(filas[1], "Evil| (compiled)");
    EXPECT_EQ(filas[2], "Drive| (compiled)");
    EXPECT_EQ(filas[3], std::string(10000, 'T') + "| (compiled)");
    EXPECT_EQ(filas[4], "Bad| (compiled)");
    EXPECT_EQ(p.names.Num(), 5);
    EXPECT_EQ(std::string(p.names[0].c_str()), "a_city.rskin");
    // The skin in use ("default") is no compiled skin: nothing is selected, Cancel keeps no focus.
    EXPECT_EQ(p.lstItems->selectedIndex, -1);
    EXPECT_TRUE(motor->cajas.empty());
}

// The skin in use is ticked and selected and has the focus; with no compiled skin the list is
// empty and Cancel has the focus.
TEST_F(SkinManagerPage, TheSkinInUseIsTickedAndAnEmptyListFocusesCancel)
{
    {
        TPageMenuSkinManager p(&App());
        Muestra(p);
        EXPECT_TRUE(p.lstItems->items.Num() == 0);
        EXPECT_EQ(p.focusedElement, p.btnCancel);
        Solo_Fondo();
    }
    Skin("city.rskin", "version=\"294\" title=\"City\"");
    Skin("dusk.rskin", "version=\"294\" title=\"Dusk\"");
    DString nombre("dusk.rskin");
    ASSERT_TRUE(motor->SetSkin(nombre, 0));
    TPageMenuSkinManager p(&App());
    Muestra(p);
    ASSERT_EQ(p.lstItems->items.Num(), 2);
    const int dusk = std::string(p.names[0].c_str()) == "dusk.rskin" ? 0 : 1;
    EXPECT_TRUE(p.lstItems->items[dusk].checked);
    EXPECT_FALSE(p.lstItems->items[1 - dusk].checked);
    EXPECT_EQ(p.lstItems->selectedIndex, dusk);
    EXPECT_EQ(p.focusedElement, p.lstItems);
    p.RaiseCommand("cancel");
    EXPECT_EQ(p.resultCode, 0);
}

// A tapped row's skin is taken at once and stored, and the page shows it ticked in the new look.
// A skin gone since the listing falls back to the default skin, which the setting then keeps;
// when no skin at all can be taken neither the setting nor the page changes.
TEST_F(SkinManagerPage, ATapTakesTheSkinAndTheSettingKeepsWhatWasTaken)
{
    Skin("city.rskin", "version=\"294\" title=\"City\"");
    Skin("dusk.rskin", "version=\"294\" title=\"Dusk\"");
    TPageMenuSkinManager p(&App());
    Muestra(p);
    ASSERT_EQ(p.names.Num(), 2);
    const int city = std::string(p.names[0].c_str()) == "city.rskin" ? 0 : 1;
    Toca(Rect_Fila(*p.lstItems, city));
    EXPECT_EQ(std::string(motor->skinName.c_str()), "city.rskin");
    EXPECT_EQ(std::string(Config->Windows.UISkin_Name.c_str()), "city.rskin");
    EXPECT_EQ(std::string(p.skinNameAtLoad.c_str()), "city.rskin");
    EXPECT_TRUE(p.lstItems->items[city].checked);

    std::filesystem::remove_all(Host("root/skins/dusk.rskin"));
    Toca(Rect_Fila(*p.lstItems, 1 - city));
    EXPECT_EQ(std::string(motor->skinName.c_str()), "default");
    EXPECT_EQ(std::string(Config->Windows.UISkin_Name.c_str()), "default");
    EXPECT_EQ(p.names.Num(), 1);

    std::filesystem::remove_all(Host("root/skins/default"));
    std::filesystem::remove_all(Host("root/skins/city.rskin"));
    motor->cajas.clear();
    const int filas = p.lstItems->items.Num();
    Toca(Rect_Fila(*p.lstItems, 0));
    EXPECT_EQ(motor->cajas.size(), 1u);
    EXPECT_EQ(std::string(Config->Windows.UISkin_Name.c_str()), "default");
    EXPECT_EQ(p.lstItems->items.Num(), filas);
}

// A page file lacking its elements reports each in order.
TEST_F(SkinManagerPage, MissingElementsAreReportedInOrder)
{
    Skin_Con("pageMenuSkinManager", "<page id=\"pageMenuSkinManager\" />");
    TPageMenuSkinManager p(&App());
    p.Load(motor.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(motor->cajas, (Lines{": Element 'lblTitle' not found in xml", ": Element 'lstItems' not found in xml",
                                   ": Element 'btnCancel' not found in xml"}));
}

// The default skin as the build packs it is listed with the title, description and preview of
// its skin.xml, ticked and selected while it is the skin in use; its folder form is no row.
TEST_F(SkinManagerPage, TheShippedPackedSkinIsListedWithItsPreview)
{
    TArchivoMultipleReadR::Crea_Global();
    std::filesystem::copy_file(ORVEX_SHIPPED_DATA_DIR "/symbols/skins/default.rskin", Host("root/skins/default.rskin"));
    DString nombre("default.rskin");
    ASSERT_TRUE(motor->SetSkin(nombre, 0));
    EXPECT_EQ(std::string(nombre.c_str()), "default.rskin");
    {
        TPageMenuSkinManager p(&App());
        Muestra(p);
        EXPECT_EQ(Filas(p), (Lines{"Orvex Skyrel|The default skin: day and night, on-road and off-road (compiled)|image|ticked"}));
        ASSERT_EQ(p.names.Num(), 1);
        EXPECT_EQ(std::string(p.names[0].c_str()), "default.rskin");
        EXPECT_EQ(p.lstItems->selectedIndex, 0);
        ASSERT_NE(p.lstItems->items[0].image, nullptr);
        EXPECT_EQ(p.lstItems->items[0].image->Width(), 32);
        EXPECT_TRUE(motor->cajas.empty());
        Solo_Fondo();
    }
    // Ends the reader and the list as the facade does, and makes the list again as the load did.
    TArchivoMultipleReadR::Destruye_Global();
    for (int i = 0; i < Num_Pasos_Globales; ++i)
        if (Tabla_Globales[i].paso == 48) Tabla_Globales[i].crea();
}

}  // namespace

#include "base/TListaCarpetasMapas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/TStringNomFitx.h"
#include "base/TConfig.h"
#include "platform/MountFixture.h"
#include "platform/ui/MessageBoxFake.h"

namespace {

// The mounts of MountFixture; the settings read gps.ini from the data folder.
class TListaCarpetasMapasTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        TStringNomFitx::DeleteGlobals();
        plat::HeadlessUi().Clear();
    }
    void TearDown() override
    {
        config.reset();
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    // The settings object loaded, without the folder set-up.
    TConfig& Carga(const std::string& ini)
    {
        // The object in use saves gps.ini when it goes, so it goes first.
        config.reset();
        Write("data/gps.ini", ini);
        config = std::make_unique<TConfig>();
        config->Inicializa();
        return *config;
    }
    // The settings object started as the engine starts it.
    TConfig& Arranca(const std::string& ini = "")
    {
        TConfig& c = Carga(ini);
        c.CreaCarpetaPuntos();
        return c;
    }
    // The folder texts of the list.
    static std::vector<std::string> Carpetas(const TListaCarpetasMapas& l)
    {
        std::vector<std::string> c;
        for (int i = 0; i < l.Num(); ++i) c.push_back(l[i].c_str());
        return c;
    }
    std::string Ini()
    {
        config->Flush();
        std::ifstream in(Host("data/gps.ini"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Mounts the cards named, each on a folder of its own, besides the program and documents
    // folders; none without names.
    void Tarjetas(const std::vector<std::u16string>& nombres)
    {
        std::vector<plat::Mount> mounts = {
            {u"\\OrvexSkyrel", Host("data"), Host("shipped"), false},
            {u"\\My Documents", Host("docs"), "", false},
        };
        int n = 0;
        for (const std::u16string& nombre : nombres) {
            const std::string carpeta = "card" + std::to_string(n++);
            MakeDir(carpeta);
            mounts.push_back({u"\\" + nombre, Host(carpeta), "", true});
        }
        mounts.push_back({u"\\", Host("root"), "", false});
        plat::SetMounts(mounts);
    }

    std::unique_ptr<TConfig> config;
};

TEST_F(TListaCarpetasMapasTest, FirstRunWithoutACard)
{
    Tarjetas({});
    TConfig& c = Arranca();
    EXPECT_EQ(Carpetas(c.Carpetas_Mapas), (std::vector<std::string>{"\\My Documents\\maps"}));
    EXPECT_STREQ(c.Carpetas_Mapas.Maps2.c_str(), "\\My Documents\\maps");
    EXPECT_STREQ(c.Directorios.Relieves.c_str(), "\\My Documents\\maps");
    EXPECT_STREQ(c.Directorios.Vuelos.c_str(), "\\My Documents\\orvex-data");
    EXPECT_TRUE(std::filesystem::is_directory(Host("docs/orvex-data")));
    EXPECT_STREQ(c.Directorios.IconosBalizas_Tot_2.c_str(), "\\OrvexSkyrel\\symbols\\");
    EXPECT_TRUE(std::filesystem::is_directory(Host("data/symbols")));
    // The first run also gives the default port record.
    ASSERT_EQ(c.Puertos.Num(), 1);
    EXPECT_STREQ(c.Puertos.Get_Puerto(0).Nombre_Protocolo.c_str(), "NMEA");
    EXPECT_TRUE(plat::HeadlessUi().Boxes().empty());
    EXPECT_NE(Ini().find("Maps2=\\My Documents\\maps\r\n"), std::string::npos);
}

TEST_F(TListaCarpetasMapasTest, FirstRunWithACard)
{
    TConfig& c = Arranca();  // the fixture's "\Storage Card"
    EXPECT_EQ(Carpetas(c.Carpetas_Mapas), (std::vector<std::string>{"\\Storage Card", "\\My Documents\\maps"}));
    EXPECT_STREQ(c.Directorios.Relieves.c_str(), "\\Storage Card");
    EXPECT_STREQ(c.Directorios.Vuelos.c_str(), "\\My Documents\\orvex-data");
    EXPECT_NE(Ini().find("Maps2=\\Storage Card;\\My Documents\\maps\r\n"), std::string::npos);
    EXPECT_TRUE(plat::HeadlessUi().Boxes().empty());
}

TEST_F(TListaCarpetasMapasTest, AStoredListIsKeptAtTheNextStart)
{
    TConfig& c = Arranca("[Directorios]\r\nMaps2=;\\Maps A;;\\B\\c;\r\n");
    // Empty parts are dropped; no card is added to a list that has folders.
    EXPECT_EQ(Carpetas(c.Carpetas_Mapas), (std::vector<std::string>{"\\Maps A", "\\B\\c"}));
    EXPECT_STREQ(c.Directorios.Relieves.c_str(), "\\Maps A");
    // A stored list of empty parts is an empty list.
    TConfig& d = Arranca("[Directorios]\r\nMaps2=;;\r\n");
    EXPECT_EQ(Carpetas(d.Carpetas_Mapas), (std::vector<std::string>{"\\Storage Card", "\\My Documents\\maps"}));
}

TEST_F(TListaCarpetasMapasTest, GuardaDropsEmptyEntries)
{
    TConfig& c = Carga("");
    TListaCarpetasMapas& l = c.Carpetas_Mapas;
    l.Insert(DString(""));
    l.Insert(DString("\\a"));
    l.Insert(DString(""));
    l.Insert(DString("\\b"));
    l.Insert(DString(""));
    l.Guarda();
    EXPECT_EQ(Carpetas(l), (std::vector<std::string>{"\\a", "\\b"}));
    EXPECT_STREQ(l.Maps2.c_str(), "\\a;\\b");
    l.Vacia(true);
    l.Guarda();
    EXPECT_STREQ(l.Maps2.c_str(), "");
    l.Maps2 = "\\x;\\y";
    l.Lee();
    EXPECT_EQ(Carpetas(l), (std::vector<std::string>{"\\x", "\\y"}));
}

TEST_F(TListaCarpetasMapasTest, ACardIsListedWhenAnEntryStartsWithItsFolder)
{
    Tarjetas({u"Storage Card", u"SD", u"iPAQ File Store"});
    TConfig& c = Carga("");
    TListaCarpetasMapas& l = c.Carpetas_Mapas;
    struct Caso {
        std::vector<std::string> antes;
        std::vector<std::string> despues;
    };
    const Caso casos[] = {
        {{}, {"\\SD", "\\Storage Card"}},
        {{"\\storage card\\maps"}, {"\\storage card\\maps", "\\SD"}},
        {{"SD\\maps", "\\Storage Card"}, {"SD\\maps", "\\Storage Card"}},
        // A card name inside another folder's name, or deeper in a path, is not the card.
        {{"\\maps\\SD", "\\Storage Cards", "\\My SD"}, {"\\maps\\SD", "\\Storage Cards", "\\My SD", "\\SD", "\\Storage Card"}},
    };
    for (const Caso& k : casos) {
        l.Vacia(true);
        for (const std::string& e : k.antes) l.Insert(DString(e.c_str()));
        EXPECT_EQ(l.Anyade_Tarjetas(), k.despues.size() > k.antes.size());
        EXPECT_EQ(Carpetas(l), k.despues);
    }
}

}  // namespace

/*
 * Checks the lists of recent files that a TConfig keeps in section Files of gps.ini. A list is
 * read from one comma-separated value with escapes, changed by Set, Nuevo_Archivo or Saca_Archivo,
 * and written back to the same key, which Guardado reads from the file after a flush. Once
 * SetMenu1 has tied a list to a menu, later changes to the list show in that menu too. The tests
 * also fix which files are accepted and how the last track, marks and map are remembered.
 */
#include "base/TConfigRecent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/TStringNomFitx.h"
#include "base/TVecConfig.h"
#include "base/TConfig.h"
#include "platform/MountFixture.h"
#include "platform/menu/Menu.h"

namespace {

class TConfigRecentTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        TStringNomFitx::DeleteGlobals();
    }
    void TearDown() override
    {
        config.reset();
        // The settings object ends before the menu its list may be tied to. In tests that make no
        // menu the handle is still null here.
        plat::DestroyMenu(menu);
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    // A settings object over a gps.ini holding text, started as the engine does.
    TConfig& Arranca(const std::string& text)
    {
        // The object in use saves gps.ini when it goes, so it goes first.
        config.reset();
        Write("data/gps.ini", text);
        config = std::make_unique<TConfig>();
        config->Inicializa();
        // After these two calls Directorios.Temporal is set, which Nuevo_Archivo needs to tell
        // temporary files apart.
        config->CreaCarpetaPuntos();
        return *config;
    }
    // The stored value of section Files, key clave, as gps.ini holds it.
    std::string Guardado(const char* clave)
    {
        config->Flush();
        std::ifstream in(Host("data/gps.ini"), std::ios::binary);
        const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The line break in front and the "=" behind make the whole key match, so Recent does not
        // find Recent_Cities. The section is not looked at: the first line with that key counts.
        const std::string llave = std::string("\r\n") + clave + "=";
        const size_t a = ini.find(llave);
        // This text keeps a key that was never written apart from one stored with an empty value.
        if (a == std::string::npos) return "(none)";
        const size_t b = ini.find("\r\n", a + llave.size());
        return ini.substr(a + llave.size(), b - a - llave.size());
    }
    // The entries of the list.
    static std::vector<std::string> Entradas(TVecConfig<DString>& lista)
    {
        std::vector<std::string> e;
        for (int i = 0; i < lista.Count(); ++i) e.push_back(lista.Get(i).c_str());
        return e;
    }
    // The texts of the menu's commands, each with its id.
    std::vector<std::string> Menu() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < plat::GetMenuItemCount(menu); ++i) {
            // The UTF-16 units are narrowed one by one, which is right for ASCII texts such as
            // those used here.
            const std::u16string t = plat::GetMenuString(menu, i);
            items.push_back(std::to_string(plat::GetMenuItemID(menu, i)) + " " + std::string(t.begin(), t.end()));
        }
        return items;
    }

    std::unique_ptr<TConfig> config;
    plat::HMENU menu = nullptr;
};

std::vector<std::string> Lista(std::vector<std::string> primeras)
{
    // Fills up with empty strings to the fixed length of a list, so that a case names just its
    // leading entries.
    primeras.resize(kNumRecientes);
    return primeras;
}

TEST_F(TConfigRecentTest, StoredListsReadBackAsTheirEntries)
{
    struct Caso {
        const char* guardado;
        std::vector<std::string> entradas;
    };
    // The value is split at commas first and the escapes are undone afterwards, once: "x%2Cy" is
    // one entry with a comma in it, and "%252C" becomes "%2C", not a comma. Empty words are
    // dropped, so the entries after them move up.
    const Caso casos[] = {
        {"a,,b", Lista({"a", "b"})},
        {",", Lista({})},
        {",,,,,,,,,", Lista({})},  // the list as ten empty entries are written
        {",a,b", Lista({"a", "b"})},
        {"a,b,", Lista({"a", "b"})},
        {"", Lista({})},
        // Escapes: exactly these four, wherever they stand; anything else as written.
        {"x%2Cy,100%25,l1%0Dl2%0A", Lista({"x,y", "100%", "l1\rl2\n"})},
        {"%,%2,%2c,%ZZ,%41,%252C,a%", Lista({"%", "%2", "%2c", "%ZZ", "%41", "%2C", "a%"})},
        // More than ten entries: the eleventh on are not entries.
        {"1,2,3,4,5,6,7,8,9,10,11,12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.guardado);
        TConfig& c = Arranca(std::string("[Files]\r\nRecent=") + k.guardado + "\r\n");
        EXPECT_EQ(Entradas(c.Recent), k.entradas);
    }
}

TEST_F(TConfigRecentTest, EveryEntryReadsBackAsWritten)
{
    TConfig& c = Arranca("");
    const std::vector<std::string> escritas = {"\\a,b.trk", "50%.mrk", "%2C", "l\r\nx", ",", "%", "", "z", "", ""};
    for (int i = 0; i < kNumRecientes; ++i) c.Recent_Cities.Set(i, escritas[size_t(i)].c_str());
    // Ten entries need nine commas, the empty ones included. The percent sign is escaped as well,
    // so an entry that is literally "%2C" is stored as "%252C" and does not come back as a comma.
    EXPECT_EQ(Guardado("Recent_Cities"), "\\a%2Cb.trk,50%25.mrk,%252C,l%0D%0Ax,%2C,%25,,z,,");
    // Arranca destroys the object that c refers to, so c must not be used from here on.
    TConfig& d = Arranca(std::string("[Files]\r\nRecent_Cities=") + "\\a%2Cb.trk,50%25.mrk,%252C,l%0D%0Ax,%2C,%25,,z,,\r\n");
    // Empty entries are not kept in place.
    EXPECT_EQ(Entradas(d.Recent_Cities), Lista({"\\a,b.trk", "50%.mrk", "%2C", "l\r\nx", ",", "%", "z"}));
}

TEST_F(TConfigRecentTest, AMissingKeyGivesTheDefaultAndBadIndexesThrow)
{
    TConfig& c = Arranca("");
    EXPECT_EQ(Entradas(c.Recent), Lista({}));
    EXPECT_THROW(c.Recent.Get(kNumRecientes), const char*);
    EXPECT_THROW(c.Recent.Get(-1), const char*);
    EXPECT_THROW(c.Recent.Set(kNumRecientes, "x"), const char*);
    // Without a stored value, the default fills each of the three entries.
    TVecConfig<DString> con_defecto("Files", "Otra", 3, "d", &c);
    EXPECT_EQ(Entradas(con_defecto), (std::vector<std::string>{"d", "d", "d"}));
}

TEST_F(TConfigRecentTest, NewFilesGoFirstAndTheEleventhPushesTheOldestOut)
{
    TConfig& c = Arranca("");
    for (int i = 1; i <= 10; ++i) c.Recent.Nuevo_Archivo(("\\f" + std::to_string(i) + ".trk").c_str());
    EXPECT_EQ(c.Recent.Get(0), "\\f10.trk");
    EXPECT_EQ(c.Recent.Get(9), "\\f1.trk");
    c.Recent.Nuevo_Archivo("\\f11.trk");
    EXPECT_EQ(c.Recent.Get(0), "\\f11.trk");
    EXPECT_EQ(c.Recent.Get(9), "\\f2.trk");
    EXPECT_EQ(Guardado("Recent"), "\\f11.trk,\\f10.trk,\\f9.trk,\\f8.trk,\\f7.trk,\\f6.trk,\\f5.trk,\\f4.trk,\\f3.trk,\\f2.trk");

    // The same file in another case moves to the front and stays once.
    c.Recent.Nuevo_Archivo("\\F5.TRK");
    // The entry keeps its earlier spelling, f5.trk. Since it moves and is not added, nothing falls
    // off the end and f2 is still last.
    EXPECT_EQ(Guardado("Recent"), "\\f5.trk,\\f11.trk,\\f10.trk,\\f9.trk,\\f8.trk,\\f7.trk,\\f6.trk,\\f4.trk,\\f3.trk,\\f2.trk");
    EXPECT_TRUE(c.Recent.ItemVisible(9));
    EXPECT_FALSE(c.Recent.ItemVisible(10));
    // Existe accepts 10 where ItemVisible does not, so one cannot stand in for the other.
    EXPECT_TRUE(c.Recent.Existe(10));
}

TEST_F(TConfigRecentTest, TheMenuShowsTheEntriesAndFollowsEveryChange)
{
    TConfig& c = Arranca("[Files]\r\nRecent_Cities=\\maps\\Alps.map,Lyon\r\n");
    menu = plat::CreateMenu();
    plat::AppendMenu(menu, 1, u"Open");
    // 500 is the command id of the first entry and the next ones count up from it. The text is a
    // shortcut number and the file name without its folder. "Open" shows that other commands are
    // left alone.
    c.Recent_Cities.SetMenu1(menu, 0, 500);
    EXPECT_EQ(Menu(), (std::vector<std::string>{"1 Open", "500 &1 Alps.map", "501 &2 Lyon"}));

    c.Recent_Cities.Nuevo_Archivo("Paris");
    EXPECT_EQ(Menu(), (std::vector<std::string>{"1 Open", "500 &1 Paris", "501 &2 Alps.map", "502 &3 Lyon"}));

    // Taking a file out rebuilds the menu too.
    c.Recent_Cities.Saca_Archivo("\\MAPS\\alps.map");
    // The file is matched without regard to case, and the rest closes up: Lyon goes from 502 and
    // &3 to 501 and &2.
    EXPECT_EQ(Menu(), (std::vector<std::string>{"1 Open", "500 &1 Paris", "501 &2 Lyon"}));
    EXPECT_EQ(Guardado("Recent_Cities"), "Paris,Lyon,,,,,,,,");
    c.Recent_Cities.Saca_Archivo("Nowhere");
    c.Recent_Cities.Saca_Archivo("Paris");
    c.Recent_Cities.Saca_Archivo("Lyon");
    // An empty list leaves a "--" item under the first id, though ItemVisible(0) is false; the
    // next file added takes its place.
    EXPECT_EQ(Menu(), (std::vector<std::string>{"1 Open", "500 --"}));
    EXPECT_FALSE(c.Recent_Cities.ItemVisible(0));
    c.Recent_Cities.Nuevo_Archivo("Rome");
    EXPECT_EQ(Menu(), (std::vector<std::string>{"1 Open", "500 &1 Rome"}));
}

TEST_F(TConfigRecentTest, TheShownListIsFilledAfterAnEarlierRead)
{
    TConfig& c = Arranca("[Files]\r\nRecent=\\a.trk,\\b.trk\r\n");
    // This reads the stored list before the change. The later write must still hold both old
    // entries behind the new one.
    EXPECT_EQ(c.Recent.Get(1), "\\b.trk");
    c.Recent.Nuevo_Archivo("\\c.trk");
    EXPECT_EQ(Guardado("Recent"), "\\c.trk,\\a.trk,\\b.trk,,,,,,,");
}

TEST_F(TConfigRecentTest, OnlyDataFilesOutsideTheTemporaryFolderAreRecorded)
{
    TConfig& c = Arranca("");
    ASSERT_STREQ(c.Directorios.Temporal.c_str(), "\\OrvexSkyrel\\temp\\");
    // Refused are the empty name, other extensions in either case, names without an extension (the
    // dot in "\\x.d\\noext" belongs to the folder) and files in the temporary folder, at any depth
    // and in any case.
    for (const char* f : {"", "\\x\\photo.JPG", "\\x\\a.zip", "\\x\\a.Zip", "\\x\\noext", "\\x.d\\noext", "\\x\\a.3DS",
                          "\\x\\a.hipcolrs", "\\x\\a.rlay", "\\x\\page.html", "\\OrvexSkyrel\\temp\\a.trk",
                          "\\orvexskyrel\\TEMP\\sub\\a.map"})
        c.Recent.Nuevo_Archivo(f);
    EXPECT_EQ(Entradas(c.Recent), Lista({}));
    // A refused file does not even write the key.
    EXPECT_EQ(Guardado("Recent"), "(none)");

    // A sibling whose name starts like the temporary folder is outside it.
    c.Recent.Nuevo_Archivo("\\OrvexSkyrel\\temporal\\a.trk");
    c.Recent.Nuevo_Archivo("\\OrvexSkyrel\\temp.trk");
    c.Recent.Nuevo_Archivo("\\w\\day.mrk");
    c.Recent.Nuevo_Archivo("\\w\\alps.IMP");
    c.Recent.Nuevo_Archivo("\\w\\route.rte");
    EXPECT_EQ(Entradas(c.Recent), Lista({"\\w\\route.rte", "\\w\\alps.IMP", "\\w\\day.mrk", "\\OrvexSkyrel\\temp.trk",
                                         "\\OrvexSkyrel\\temporal\\a.trk"}));
    // Two tracks were added and the later one is remembered. The extension picks the field, in
    // either case, and the .rte file leaves all three alone.
    EXPECT_STREQ(c.Recent.Last_Track.c_str(), "\\OrvexSkyrel\\temp.trk");
    EXPECT_STREQ(c.Recent.Last_Marks.c_str(), "\\w\\day.mrk");
    EXPECT_STREQ(c.Recent.Last_Maps.c_str(), "\\w\\alps.IMP");
    for (const char* mapa : {"\\m\\a.map", "\\m\\b.MPV", "\\m\\c.mpr"}) {
        c.Recent.Nuevo_Archivo(mapa);
        EXPECT_STREQ(c.Recent.Last_Maps.c_str(), mapa);
    }
    EXPECT_EQ(Guardado("Last_Maps"), "\\m\\c.mpr");
}

TEST_F(TConfigRecentTest, AnEmptyTemporaryFolderHoldsNoFile)
{
    TConfig& c = Arranca("");
    // An empty text is the start of every path, so a plain prefix test would take each file for a
    // temporary one.
    c.Directorios.Temporal = "";
    c.Recent.Nuevo_Archivo("\\a.trk");
    EXPECT_EQ(c.Recent.Get(0), "\\a.trk");
}

}  // namespace

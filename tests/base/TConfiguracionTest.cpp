/*
 * Checks the settings store and the typed settings bound to it. A setting looks its value up on
 * first use, from the registry before Init and from gps.ini after it, and then keeps it. An
 * assignment that changes the value updates the store's text, the registry copy and the write hook
 * at once, while the file waits for Flush or the end of the store. On top of this stand the text
 * forms of each type, settings that share a value, secrets that are stored protected, failed saves
 * and use from several threads.
 */
#include "base/TConfiguracion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/CodePage.h"
#include "base/RecordingLog.h"
#include "base/TStringNomFitx.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/protect/Protect.h"
#include "platform/registry/Registry.h"

namespace {

// One call of the write hook.
struct Escritura {
    // The fields follow the order of the hook's arguments and are copies, since the pointers need
    // not outlive the call.
    std::string seccion, clave, valor, fichero;
};
// This is global because the hook is a plain function with no object to write to; SetUp empties
// it.
std::vector<Escritura> Escrituras;

void Hook(const char* seccion, const char* clave, const char* valor, const char* fichero)
{
    Escrituras.push_back({seccion, clave, valor, fichero});
}

class ConfigTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        // The program folder is found again from the mount table.
        TStringNomFitx::DeleteGlobals();
        Escrituras.clear();
        TConfiguracion::Set_Hook_Escritura(Hook);
    }
    void TearDown() override
    {
        // The hook belongs to the class and not to one store, so it would stay on for later tests.
        TConfiguracion::Set_Hook_Escritura(nullptr);
        // A fault that was armed and not used up must not hit the next test.
        plat::ClearFaults();
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    // The bytes of a host file; "<missing>" when it does not exist.
    static std::string Read(const std::string& host)
    {
        std::ifstream in(host, std::ios::binary);
        if (!in) return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Ini() const { return Read(Host("data/gps.ini")); }

    // The registry value section/key as UTF-16; "<none>" when it is not there.
    static std::u16string Registro(const char* seccion, const char* clave)
    {
        // A section is a registry subkey and a key is a value in it. The names are widened byte by
        // byte, which holds for ASCII.
        const std::u16string ruta = u"SOFTWARE\\Velantis\\" + std::u16string(seccion, seccion + std::strlen(seccion));
        const std::u16string nombre(clave, clave + std::strlen(clave));
        plat::RegKey key = plat::RegOpenKey(ruta.c_str());
        if (!key) return u"<none>";
        char16_t buf[512];
        uint32_t bytes = 0;
        const bool ok = plat::RegQueryValue(key, nombre.c_str(), buf, sizeof buf, bytes);
        plat::RegCloseKey(key);
        return ok ? std::u16string(buf) : u"<none>";
    }
    static void Pon_Registro(const char* seccion, const char* clave, const char16_t* valor)
    {
        const std::u16string ruta = u"SOFTWARE\\Velantis\\" + std::u16string(seccion, seccion + std::strlen(seccion));
        const std::u16string nombre(clave, clave + std::strlen(clave));
        plat::RegKey key = plat::RegCreateKey(ruta.c_str());
        // ASSERT macros return from the function they stand in, so this helper must return void,
        // and a failure ends the helper but not the test that called it.
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(plat::RegSetValue(key, nombre.c_str(), valor));
        ASSERT_TRUE(plat::RegCloseKey(key));
    }

    // True when some file below the temporary folders holds the bytes.
    bool En_Algun_Fichero(const std::string& bytes) const
    {
        // Walks the whole tree and not just gps.ini, so that a backup or a leftover copy is caught
        // too.
        for (const auto& e : std::filesystem::recursive_directory_iterator(top))
            if (e.is_regular_file() && Read(e.path().string()).find(bytes) != std::string::npos) return true;
        return false;
    }

    // No test here moves the clock forward, so no save is due just because time has passed.
    plat::ClockFake reloj;
};

// The typed cases: which assignments write, and what is stored.
TEST_F(ConfigTest, AssignmentsWriteOnlyChanges)
{
    // The stored 0 differs from the default true given to b below, which shows which of the two an
    // assignment is compared with.
    Write("data/gps.ini", "[S]\r\nb=0\r\ni=5\r\n");
    {
        TConfiguracion store("gps.ini", 0);
        store.Init();
        TboolConfig b(true, "S", "b", &store, true);
        TintConfig i(true, "S", "i", &store, 1);

        // The stored "0" is looked up before the assignment, so true is a change and is written.
        b = true;
        EXPECT_TRUE(bool(b));
        ASSERT_EQ(Escrituras.size(), 1u);
        EXPECT_EQ(Escrituras[0].valor, "1");

        // Equal to the stored value: nothing at all.
        i = 5;
        EXPECT_EQ(Escrituras.size(), 1u);
        // An assignment of the same value does not bring the registry copy up to date either: a
        // key missing there stays missing.
        EXPECT_EQ(Registro("S", "i"), u"<none>");
        // Another value: the INI text, the registry and the hook.
        i = 6;
        ASSERT_EQ(Escrituras.size(), 2u);
        EXPECT_EQ(Escrituras[1].seccion, "S");
        EXPECT_EQ(Escrituras[1].clave, "i");
        EXPECT_EQ(Escrituras[1].valor, "6");
        // After Init the hook gets the full path of the file; before Init it gets the bare name.
        EXPECT_EQ(Escrituras[1].fichero, "\\OrvexSkyrel\\gps.ini");
        EXPECT_EQ(Registro("S", "i"), u"6");
        // The two steps cancel out, so the file ends with 6.
        EXPECT_EQ(++i, 7);
        EXPECT_EQ(--i, 6);
        EXPECT_STREQ(i.Str_Inf().c_str(), "i = 6");
        // Nothing reaches the file before the flush (the 10 s window is still open).
        EXPECT_EQ(Ini(), "[S]\r\nb=0\r\ni=5\r\n");
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(Ini(), "[S]\r\nb=1\r\ni=6\r\n");
    }
}

TEST_F(ConfigTest, StoredTextForms)
{
    {
        // The block matters: there is no Flush in it, so the text checked after it was saved by
        // the end of the store. The settings are declared after the store and therefore end before
        // it.
        TConfiguracion store("gps.ini", 0);
        store.Init();
        TfloatConfig f(true, "S", "f", &store, 0);
        TstringConfig s(true, "S", "s", &store, "d");
        TFontConfig fuente(true, "S", "font", &store);
        f = 0.1;
        // A line break would end the line in gps.ini, so \r is stored as the byte 0xFE and \n as
        // 0xFF. The setting in memory keeps the real break until it is read from the file again.
        s = "a\r\nb";
        EXPECT_STREQ(s.c_str(), "a\r\nb");
        plat::LOGFONTW lf = fuente.f();
        EXPECT_EQ(std::u16string(lf.lfFaceName), u"Arial");
        EXPECT_EQ(lf.lfHeight, 11);
        lf.lfHeight = -13;
        lf.lfWeight = 700;
        lf.lfItalic = 1;
        lf.lfCharSet = 178;
        lf.lfPitchAndFamily = 34;
        lf.lfWidth = 9;  // not kept by the text
        fuente = lf;
        DString texto;
        f.GetValorStr(texto);
        // The option text has eight decimals, while the file and its "0.100000" have six.
        EXPECT_STREQ(texto.c_str(), "0.10000000");
    }
    // After the quoted face name come height, weight, italic, underline, strikeout, pitch and
    // family, and character set, closed by the byte 0xFF.
    EXPECT_EQ(Ini(), "[S]\r\nf=0.100000\r\ns=a\xFE\xFF"
                     "b\r\nfont=\"Arial\"-13 700 1 0 0 34 178\xFF\r\n");
    EXPECT_EQ(Registro("S", "s"), u"a\u00FE\u00FFb");

    // Read back: 0xFE and 0xFF stay as they are, the font comes back from its text.
    TConfiguracion store("gps.ini", 0);
    store.Init();
    TfloatConfig f(true, "S", "f", &store, 0);
    TstringConfig s(true, "S", "s", &store, "d");
    TFontConfig fuente(true, "S", "font", &store);
    EXPECT_DOUBLE_EQ(double(f), 0.1);
    EXPECT_STREQ(s.c_str(), "a\xFE\xFF"
                            "b");
    // The text read first (as the option pages read it) still fills the font on its first use.
    DString texto;
    fuente.GetValorStr(texto);
    // Asking for the text must not mark the font as already read, or the lookup of its fields
    // below would be skipped.
    EXPECT_STREQ(texto.c_str(), "\"Arial\"-13 700 1 0 0 34 178\xFF");
    const plat::LOGFONTW lf = fuente.f();
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Arial");
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfCharSet, 178);
    EXPECT_EQ(lf.lfPitchAndFamily, 34);
    EXPECT_EQ(lf.lfWidth, 0);
}

TEST_F(ConfigTest, TextsThatDoNotParse)
{
    Write("data/gps.ini",
          "[S]\r\ni=abc\r\nf=x1\r\nb=true\r\nb2=2\r\n"
          "f1=\"Tahoma\"12 400 0 1\r\nf2=\"Tahoma\r\nf3=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\"9\r\nf4=\"T\"x\r\nf5=\r\n"
          "t1=15-MAR-2021 13:45:10\r\nt2=32-FOO-2021 00:00:00\r\nt3=@\r\n"
          "d1=-2:0:5\r\nd2=1:30\r\nd3=90\r\nd4=100:00:01\r\n");
    TConfiguracion store("gps.ini", 0);
    store.Init();
    TintConfig i(true, "S", "i", &store, 9);
    TfloatConfig f(true, "S", "f", &store, 9);
    TboolConfig b(true, "S", "b", &store, true);
    TboolConfig b2(true, "S", "b2", &store, false);
    // A key that is there but does not parse gives 0 and not the default 9; the default serves for
    // missing keys. Flags are read as numbers as well, so "true" gives false and "2" gives true.
    EXPECT_EQ(int(i), 0);
    EXPECT_EQ(double(f), 0.0);
    EXPECT_FALSE(bool(b));
    EXPECT_TRUE(bool(b2));

    struct Fuente {
        const char* clave;
        const char16_t* cara;
        int alto, peso, italica, subrayada;
    };
    // f2 lacks its closing quote, so the rest is the name and the numbers stay 0. f3 has 36
    // characters and is cut to 31, which leaves room for the end mark in a 32-unit field. f5 is
    // there but empty, so it gives an empty name and not the default Arial.
    const Fuente fuentes[] = {
        {"f1", u"Tahoma", 12, 400, 0, 1},
        {"f2", u"Tahoma", 0, 0, 0, 0},
        {"f3", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 9, 0, 0, 0},
        {"f4", u"T", 0, 0, 0, 0},
        {"f5", u"", 0, 0, 0, 0},
    };
    for (const Fuente& c : fuentes) {
        TFontConfig font(true, "S", c.clave, &store);
        const plat::LOGFONTW lf = font;
        EXPECT_EQ(std::u16string(lf.lfFaceName), c.cara) << c.clave;
        EXPECT_EQ(lf.lfHeight, c.alto) << c.clave;
        EXPECT_EQ(lf.lfWeight, c.peso) << c.clave;
        EXPECT_EQ(lf.lfItalic, c.italica) << c.clave;
        EXPECT_EQ(lf.lfUnderline, c.subrayada) << c.clave;
        EXPECT_EQ(lf.lfStrikeOut + lf.lfPitchAndFamily + lf.lfCharSet, 0) << c.clave;
    }

    const TTemps defecto(1971, 1, 1, 0, 0, 0);
    TTempsConfig t1(true, "S", "t1", &store, defecto);
    TTempsConfig t2(true, "S", "t2", &store, defecto);
    TTempsConfig t3(true, "S", "t3", &store, defecto);
    EXPECT_TRUE(TTemps(t1) == TTemps(2021, 3, 15, 13, 45, 10));
    // A date that does not parse falls back to the default, unlike the numbers above.
    EXPECT_TRUE(TTemps(t2) == defecto);
    EXPECT_TRUE(TTemps(t3) == defecto);

    const TDifTemps dia(86400);
    TDifTempsConfig d1(true, "S", "d1", &store, dia);
    TDifTempsConfig d2(true, "S", "d2", &store, dia);
    TDifTempsConfig d3(true, "S", "d3", &store, dia);
    TDifTempsConfig d4(true, "S", "d4", &store, dia);
    // The sign covers the whole time: -(2 * 3600 + 0 * 60 + 5) is -7205. Hours may pass 24, so
    // "100:00:01" gives 360001.
    EXPECT_EQ(TDifTemps(d1).seconds, -7205);
    EXPECT_EQ(TDifTemps(d2).seconds, 86400);  // one ":" leaves it unchanged
    EXPECT_EQ(TDifTemps(d3).seconds, 86400);
    EXPECT_EQ(TDifTemps(d4).seconds, 360001);
    // Reading texts that do not parse must not write corrected ones back.
    EXPECT_TRUE(Escrituras.empty());
}

TEST_F(ConfigTest, DatesAndDifferencesAreWrittenAsText)
{
    {
        TConfiguracion store("gps.ini", 0);
        store.Init();
        TTempsConfig t(true, "S", "t", &store, TTemps(1971, 1, 1, 0, 0, 0));
        TDifTempsConfig d(true, "S", "d", &store, TDifTemps(0));
        TDifTempsConfig largo(true, "S", "largo", &store, TDifTemps(0));
        DString texto;
        t.GetValorStr(texto);
        // The default date of 1 January 1971 is written as "@" and not as a date.
        EXPECT_STREQ(texto.c_str(), "@");
        t = TTemps(2000, 1, 1, 0, 0, 0);
        // 3723 seconds are 1 h 2 min 3 s. The text drops the .6, so the fraction is lost once the
        // value is read back from the file, while memory still holds it.
        d = TDifTemps(-3723.6);
        // This is 360061 seconds. The hours are not wrapped into days, so the text is 100:01:01.
        largo = TDifTemps(100 * 3600 + 61);
        EXPECT_TRUE(TTemps(t) == TTemps(2000, 1, 1, 0, 0, 0));
        EXPECT_EQ(TDifTemps(d).seconds, -3723.6);
        t.GetValorStr(texto);
        EXPECT_STREQ(texto.c_str(), "01-JAN-2000 00:00:00");
    }
    EXPECT_EQ(Ini(), "[S]\r\nt=01-JAN-2000 00:00:00\r\nd=-01:02:03\r\nlargo=100:01:01\r\n");
}

TEST_F(ConfigTest, StoreFindsSettingsBySectionAndKey)
{
    TConfiguracion store("gps.ini", 0);
    store.Init();
    TintConfig voice(true, "General", "voice", &store, 1);
    TintConfig segundo(true, "General", "voice", &store, 2);
    TintConfig libre(false, "General", "libre", &store, 4);
    // Two settings have this key. The change reaches voice, and segundo has not been read yet, so
    // it picks up the 3 later from the store.
    EXPECT_TRUE(store.SetValorStr("General", "voice", "3"));
    EXPECT_EQ(int(voice), 3);
    ASSERT_EQ(Escrituras.size(), 1u);
    EXPECT_EQ(Escrituras[0].valor, "3");
    // Section and key must match in case.
    EXPECT_FALSE(store.SetValorStr("general", "voice", "4"));
    EXPECT_FALSE(store.SetValorStr("General", "Voice", "4"));
    // A setting made with false is not in the store's list, so it cannot be found by name.
    EXPECT_FALSE(store.SetValorStr("General", "libre", "4"));
    DString texto;
    EXPECT_TRUE(store.GetValorStr("General", "voice", texto));
    EXPECT_STREQ(texto.c_str(), "3");
    EXPECT_FALSE(store.GetValorStr("General", "nada", texto));
    // The second member of the same key reads the store on its first use.
    EXPECT_EQ(int(segundo), 3);
    {
        // A copy is not in the store's list; its end leaves the original there.
        TintConfig copia(voice);
        EXPECT_EQ(int(copia), 3);
    }
    EXPECT_TRUE(store.SetValorStr("General", "voice", "5"));
    EXPECT_EQ(int(voice), 5);
    {
        TintConfig breve(true, "General", "breve", &store, 0);
        EXPECT_TRUE(store.SetValorStr("General", "breve", "1"));
    }
    // A setting leaves the store's list when it ends. Without that, the store would still reach
    // for the dead object here.
    EXPECT_FALSE(store.SetValorStr("General", "breve", "1"));
}

TEST_F(ConfigTest, UnboundSettingsNeverTouchTheStore)
{
    Write("data/gps.ini", "[S]\r\ni=5\r\ns=x\r\n");
    Pon_Registro("S", "i", u"6");
    TConfiguracion store("gps.ini", 0);
    TintConfig antes(false, "S", "i", &store, 1);
    // The registry holds 6 and gps.ini holds 5, so the 1 shows that neither was asked.
    EXPECT_EQ(int(antes), 1);
    store.Init();
    TintConfig i(false, "S", "i", &store, 1);
    TstringConfig s(false, "S", "s", &store, "d");
    // This form has no store at all and works as a plain value with a default.
    TstringConfig sin_store("d");
    EXPECT_EQ(int(i), 1);
    EXPECT_STREQ(s.c_str(), "d");
    i = 8;
    s = "y";
    sin_store = "z";
    EXPECT_EQ(int(i), 8);
    EXPECT_STREQ(s.c_str(), "y");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Ini(), "[S]\r\ni=5\r\ns=x\r\n");
    EXPECT_EQ(Registro("S", "i"), u"6");
    EXPECT_TRUE(Escrituras.empty());
}

// Both lookups of the family read the stored value once, on the first call that needs it.
TEST_F(ConfigTest, ReadVal2LooksTheValueUpOnce)
{
    // Opens the protected lookup and its flag to the test; the inherited constructors keep it a
    // normal setting.
    struct Leible : TintConfig {
        using TintConfig::TintConfig;
        void Lee2() const { ReadVal2(); }
        bool Leido() const { return leido; }
    };
    Write("data/gps.ini", "[S]\r\ni=5\r\n");
    TConfiguracion store("gps.ini", 0);
    store.Init();
    Leible i(true, "S", "i", &store, 1);
    Leible falta(true, "S", "falta", &store, 3);
    Leible suelto(false, "S", "i", &store, 2);
    for (const Leible* v : {&i, &falta, &suelto}) {
        EXPECT_FALSE(v->Leido());
        v->Lee2();
        // The flag is set even when the key is missing or the setting is unbound, so a failed
        // lookup is not tried again either.
        EXPECT_TRUE(v->Leido());
    }
    // A later change of the text is not looked up again.
    store.WritePrivateProfileString2("S", "i", "9");
    // The store's text is now 9, changed without going through the setting, and a second lookup
    // must still leave the 5.
    i.Lee2();
    EXPECT_EQ(i.GetValor(), 5);
    EXPECT_EQ(falta.GetValor(), 3);
    EXPECT_EQ(suelto.GetValor(), 2);
    EXPECT_TRUE(Escrituras.size() == 1u && Escrituras[0].valor == "9");
}

// Before Init the registry mirror is read, from Init on gps.ini only; every change goes to both.
TEST_F(ConfigTest, RegistryBeforeInitIniAfter)
{
    // The values differ between registry and file (7 against 1 for antes), so each result shows
    // where it came from.
    Pon_Registro("S", "antes", u"7");
    Pon_Registro("S", "despues", u"8");
    Write("data/gps.ini", "[S]\r\nantes=1\r\n");
    TConfiguracion store("gps.ini", 0);
    TintConfig antes(true, "S", "antes", &store, 0);
    TintConfig despues(true, "S", "despues", &store, 0);
    TintConfig nuevo(true, "S", "nuevo", &store, 0);
    EXPECT_EQ(int(antes), 7);
    nuevo = 3;  // before Init: the registry and the hook
    EXPECT_EQ(Registro("S", "nuevo"), u"3");
    ASSERT_EQ(Escrituras.size(), 1u);
    EXPECT_EQ(Escrituras[0].fichero, "gps.ini");
    // Before Init a flush succeeds without touching the file, and nuevo=3 does not reach gps.ini
    // later either.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Ini(), "[S]\r\nantes=1\r\n");

    store.Init();
    EXPECT_EQ(int(antes), 7);    // read before Init, never read again
    EXPECT_EQ(int(despues), 0);  // not in gps.ini: the registry is not asked any more
    despues = 4;
    EXPECT_EQ(Registro("S", "despues"), u"4");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Ini(), "[S]\r\nantes=1\r\ndespues=4\r\n");
}

// The registry holds UTF-16 of the 8-bit text in the code page in force; the expected units
// come from python3's codecs (cp1252 and cp1256).
TEST_F(ConfigTest, RegistryTextsFollowTheCodePage)
{
    struct Caso {
        int codepage;
        const char* texto;
        const char16_t* unicode;
    };
    // The two high bytes are the telling ones: 0x80 is the euro sign in 1252, and 0x81 is U+067E
    // in 1256, neither of them the code point of the same number.
    const Caso casos[] = {
        {1252, "caf\xE9 \x80\x9C", u"caf\u00E9 \u20AC\u0153"},
        {1256, "\xC7\xE1\xD3\xE1\xC7\xE3 \x81", u"\u0627\u0644\u0633\u0644\u0627\u0645 \u067E"},
    };
    // The code page is global and has to be put back. The loop uses EXPECT and not ASSERT, so a
    // failed check does not skip the line that restores it.
    const int32_t anterior = CodePage_Defecto;
    for (const Caso& c : casos) {
        CodePage_Defecto = c.codepage;
        {
            TConfiguracion store("gps.ini", 0);
            TstringConfig s(true, "S", "s", &store, "");
            s = c.texto;
            EXPECT_EQ(Registro("S", "s"), c.unicode) << c.codepage;
        }
        // Init is not called on this store, so the text is read back from the registry, through
        // the same code page.
        TConfiguracion store("gps.ini", 0);
        TstringConfig s(true, "S", "s", &store, "");
        EXPECT_STREQ(s.c_str(), c.texto) << c.codepage;
    }
    CodePage_Defecto = anterior;
}

TEST_F(ConfigTest, FailedSaveKeepsTheOldFileAndTheChange)
{
    RecordingLog log;
    Write("data/gps.ini", "[S]\r\ni=1\r\n");
    TConfiguracion store("gps.ini", 0);
    store.Init();
    TintConfig i(true, "S", "i", &store, 0);
    i = 2;
    for (plat::Fault fallo : {plat::Fault::Write, plat::Fault::Rename}) {
        // An armed fault is spent by one failed save: the last Flush works without ClearFaults. A
        // failure at the rename also leaves the old file whole.
        plat::ArmFault(fallo, ENOSPC);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(Ini(), "[S]\r\ni=1\r\n");
    }
    // One line per failed save, and nothing else in the log.
    ASSERT_EQ(log.entries.size(), 2u);
    for (const RecordingLog::Entry& e : log.entries) {
        EXPECT_NE(e.text.find("not saved"), std::string::npos) << e.text;
        // Setting values must stay out of the log.
        EXPECT_EQ(e.text.find("i=2"), std::string::npos);
    }
    // Two failed saves have not cleared the pending change, so this one writes it with no new
    // assignment.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Ini(), "[S]\r\ni=2\r\n");
}

TEST_F(ConfigTest, AnAliasSharesItsTargetsValueAndKey)
{
    TConfiguracion store("gps.ini", 0);
    store.Init();
    TstringConfig vuelos(true, "D", "Vuelos", &store, ".");
    TstringConfig rutas(true, "D", "Rutas", &store, "r");
    TstringConfig balizas(true, "D", "Balizas", &store, "b");
    // From here rutas has no value of its own: its default "r" is hidden and it reads what vuelos
    // holds.
    rutas.Alias_De(vuelos);
    balizas.Alias_De(rutas);  // stands for vuelos too
    EXPECT_STREQ(rutas.c_str(), ".");
    rutas = "\\x";
    EXPECT_STREQ(vuelos.c_str(), "\\x");
    EXPECT_STREQ(balizas.c_str(), "\\x");
    ASSERT_EQ(Escrituras.size(), 1u);
    // The write goes out under the target's key, and once, however many settings share it.
    EXPECT_EQ(Escrituras[0].clave, "Vuelos");
    EXPECT_FALSE(store.SetValorStr("D", "Rutas", "y"));
    EXPECT_FALSE(store.SetValorStr("D", "Balizas", "y"));
    EXPECT_TRUE(store.SetValorStr("D", "Vuelos", "y"));
    EXPECT_STREQ(rutas.c_str(), "y");
    EXPECT_TRUE(balizas == "y");
    balizas.ResetValor();
    // The reset restores the default of the target, ".", and not the "b" that balizas was made
    // with.
    EXPECT_STREQ(vuelos.c_str(), ".");
}

// Passwords: only the protected form reaches gps.ini, the registry and the hook.
TEST_F(ConfigTest, SecretsAreStoredProtected)
{
    RecordingLog log;
    const std::string claro = "hunter2-secret";
    {
        TConfiguracion store("gps.ini", 0);
        store.Init();
        TstringConfig pw(true, "GPRS", "pw", &store, "");
        // The setting is marked before its first use, since from then on its text is protected on
        // the way out and opened on the way in.
        pw.Set_Secreto();
        EXPECT_TRUE(store.Es_Secreto("GPRS", "pw"));
        pw = claro.c_str();
        pw = claro.c_str();  // the same clear text is not written again
        ASSERT_EQ(Escrituras.size(), 1u);
        EXPECT_TRUE(plat::IsProtected(Escrituras[0].valor.c_str()));
        DString texto;
        EXPECT_TRUE(store.GetValorStr("GPRS", "pw", texto));
        // GetValorStr hands out the clear text, so its callers must not log or store what they
        // get.
        EXPECT_EQ(texto.c_str(), claro);
    }
    EXPECT_NE(Ini().find("pw={prot1}"), std::string::npos);
    EXPECT_FALSE(En_Algun_Fichero(claro));
    for (const RecordingLog::Entry& e : log.entries) EXPECT_EQ(e.text.find(claro), std::string::npos);

    TConfiguracion store("gps.ini", 0);
    store.Init();
    TstringConfig pw(true, "GPRS", "pw", &store, "");
    pw.Set_Secreto();
    EXPECT_EQ(std::string(pw.c_str()), claro);
    // Opening a protected value is no change and writes nothing, so the count stays at the one
    // write made above.
    EXPECT_EQ(Escrituras.size(), 1u);
}

TEST_F(ConfigTest, SecretsReadBeforeInitComeFromTheProtectedRegistry)
{
    {
        TConfiguracion store("gps.ini", 0);
        TstringConfig pw(true, "GPRS", "pw", &store, "");
        pw.Set_Secreto();
        pw = "clave-antes";
    }
    // Without Init the value went to the registry alone; its UTF-16 text is turned back to 8-bit
    // for the check.
    EXPECT_TRUE(plat::IsProtected(DString(Registro("GPRS", "pw").c_str()).c_str()));
    TConfiguracion store("gps.ini", 0);
    TstringConfig pw(true, "GPRS", "pw", &store, "");
    pw.Set_Secreto();
    EXPECT_STREQ(pw.c_str(), "clave-antes");
    EXPECT_FALSE(En_Algun_Fichero("clave-antes"));
}

TEST_F(ConfigTest, ASecretFoundInClearIsProtectedAtOnce)
{
    Write("data/gps.ini", "[GPRS]\r\npw=viejo-claro\r\nvacio=\r\n");
    {
        TConfiguracion store("gps.ini", 0);
        store.Init();
        TstringConfig pw(true, "GPRS", "pw", &store, "");
        TstringConfig vacio(true, "GPRS", "vacio", &store, "");
        pw.Set_Secreto();
        vacio.Set_Secreto();
        EXPECT_STREQ(pw.c_str(), "viejo-claro");
        EXPECT_STREQ(vacio.c_str(), "");
        // Reading the clear secret made one write, in protected form. The empty one has nothing to
        // hide and is left as it is.
        ASSERT_EQ(Escrituras.size(), 1u);
        EXPECT_TRUE(plat::IsProtected(Escrituras[0].valor.c_str()));
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(Ini().find("viejo-claro"), std::string::npos);
    EXPECT_NE(Ini().find("vacio=\r\n"), std::string::npos);
    EXPECT_EQ(Registro("GPRS", "pw").find(u"viejo-claro"), std::u16string::npos);
    // The backup of the clear save is gone too: no file keeps the clear text.
    EXPECT_FALSE(En_Algun_Fichero("viejo-claro"));
    // A second store saves an unrelated change, because each save may leave a backup of the file
    // before it, and that must not bring the clear text back.
    TConfiguracion store("gps.ini", 0);
    store.Init();
    TintConfig otro(true, "GPRS", "otro", &store, 0);
    otro = 1;
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(En_Algun_Fichero("viejo-claro"));
}

TEST_F(ConfigTest, UnreadableSecretsReadAsEmpty)
{
    RecordingLog log;
    std::string protegido;
    // The text is protected for the key "otro" and then stored under "movido". Protection is tied
    // to section and key, so a value copied to another key does not open.
    ASSERT_TRUE(plat::Protect("GPRS", "otro", "movido", protegido));
    Write("data/gps.ini", "[GPRS]\r\nroto={prot1}AAAA\r\nmovido=" + protegido + "\r\nsin_clave=" + protegido + "\r\n");
    TConfiguracion store("gps.ini", 0);
    store.Init();
    TstringConfig roto(true, "GPRS", "roto", &store, "d");
    TstringConfig movido(true, "GPRS", "movido", &store, "d");
    roto.Set_Secreto();
    movido.Set_Secreto();
    // A secret that cannot be opened reads as empty and not as the default "d". Each one leaves
    // one line in the log.
    EXPECT_STREQ(roto.c_str(), "");
    EXPECT_STREQ(movido.c_str(), "");
    ASSERT_EQ(log.entries.size(), 2u);

    // Without the key file nothing opens.
    std::filesystem::remove(Host("data/protect.key"));
    TstringConfig sin_clave(true, "GPRS", "sin_clave", &store, "d");
    sin_clave.Set_Secreto();
    EXPECT_STREQ(sin_clave.c_str(), "");
    ASSERT_EQ(log.entries.size(), 3u);
    for (const RecordingLog::Entry& e : log.entries) {
        EXPECT_EQ(e.text.find("movido="), std::string::npos);
        EXPECT_EQ(e.text.find("{prot1}"), std::string::npos);
    }
    // The unreadable texts are not overwritten, so gps.ini keeps them as they were.
    EXPECT_TRUE(Escrituras.empty());
}

// Settings assigned and read from several threads at once.
TEST_F(ConfigTest, ThreadsShareTheStore)
{
    TConfiguracion store("gps.ini", 0);
    store.Init();
    TintConfig i(true, "S", "i", &store, 0);
    TstringConfig s(true, "S", "s", &store, "");
    // The hook would append to Escrituras from two threads at once, and that vector has no lock.
    TConfiguracion::Set_Hook_Escritura(nullptr);
    std::atomic<bool> fin{false};
    std::thread lector([&] {
        while (!fin) {
            // The reader takes its own copy, so the two checks below look at one value while the
            // writer goes on.
            const DString copia(s);
            EXPECT_TRUE(copia.IsEmpty() || copia[0] == 'v');
            EXPECT_GE(static_cast<int>(i), 0);
        }
    });
    std::thread escritor([&] {
        // Goes through the store by name while the main thread assigns to i directly, so both ways
        // of writing run together. The last n is 199, which is odd, so "v1" is the final text.
        for (int n = 0; n < 200; ++n) store.SetValorStr("S", "s", n % 2 ? "v1" : "v22");
    });
    for (int n = 0; n < 200; ++n) i = n;
    escritor.join();
    // Set after the writer has ended, so the reader runs alongside all the writes.
    fin = true;
    lector.join();
    EXPECT_EQ(int(i), 199);
    EXPECT_STREQ(s.c_str(), "v1");
    EXPECT_TRUE(store.Flush());
    EXPECT_NE(Ini().find("\r\ni=199\r\n"), std::string::npos);
    EXPECT_NE(Ini().find("\r\ns=v1\r\n"), std::string::npos);
}

}  // namespace

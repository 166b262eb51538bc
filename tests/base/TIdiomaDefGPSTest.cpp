/*
 * Loads idioma.def into TIdiomaDefGPS objects and checks the texts they give, with files written
 * by the build, by the tests themselves and by the generator. Registry rows go through Genera into
 * data/idioma.def, Carga loads that file for one language, and the lines come out as bytes in that
 * language's code page. A load also leaves a cache, idioma.fst, which a later load can read, so
 * checks on the cache have to follow a Carga. A separate Python reader compares both files with
 * the registry. CodePage_Defecto and Config are globals that outlive a single table.
 */
#include "base/TIdiomaDefGPS.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/FormatoIdioma.h"
#include "base/IdiomaPruebas.h"
#include "base/LineasIdioma.h"
#include "base/RecordingLog.h"
#include "base/TConfig.h"

using namespace idioma_pruebas;

namespace {

const std::string kRegistro = ORVEX_SOURCE_DIR "/engine/base/LineasIdioma.def";
const std::string kIdiomaDefDistribuido = ORVEX_SHIPPED_DATA_DIR "/idioma.def";

// The rows of a registry for the generator: the 17 rows of "Windows" with one text per
// language, then the rows given.
std::string Registro(const std::vector<std::string>& filas, int idiomas = 2)
{
    std::string s = "// fixture\n";
    for (int i = 0; i < 17; ++i) {
        s += "IDIOMA_LINEA('B', " + std::to_string(i) + ", kW" + std::to_string(i) + ", \"\"";
        for (int k = 0; k < idiomas; ++k) s += ", \"w" + std::to_string(i) + "_" + std::to_string(k) + "\"";
        s += ")\n";
    }
    for (const std::string& f : filas) s += f + "\n";
    return s;
}

class TIdiomaDefGPSTest : public IdiomaFixture {
protected:
    // The program folder reads the idioma.def the build wrote.
    void Monta_Distribuido()
    {
        // The first mount pairs the host's data folder with the build's output: idioma.def is
        // found in the latter, while the cache a load writes turns up in data/idioma.fst on the
        // host.
        plat::SetMounts({
            {u"\\OrvexSkyrel", Host("data"), ORVEX_SHIPPED_DATA_DIR, false},
            {u"\\", Host("root"), "", false},
        });
    }
    // A fresh table loaded for the language; the error text is kept.
    bool Carga(TIdiomaDefGPS& t, int language)
    {
        error = "";
        return t.Init2(language, error, -1);
    }
    // Runs the generator on a registry written to the top folder; its output and exit status.
    Salida Genera(const std::string& registro, const std::string& argumentos = "")
    {
        Write("registro.def", registro);
        // argumentos is joined straight onto the path, so a value that is not empty must begin
        // with a blank.
        return Ejecuta(Generador() + Host("registro.def") + " " + Host("data/idioma.def") + argumentos);
    }

    DString error;
};

TEST(TIdiomaDefGPSGlobalTest, TheEngineInstanceExistsFromLoadWithNothingRead)
{
    ASSERT_NE(Idioma_GPS, nullptr);
    EXPECT_EQ(Idioma_GPS->Numero_Idiomas(), 0);
    // With no file loaded, the Windows lines still give built-in texts, while the GPS section has
    // no lines. An id such as {E1} then has nothing to be replaced by and stays as written.
    EXPECT_STREQ(*Idioma_GPS->Windows.Aceptar, "&Aceptar");
    EXPECT_STREQ(*Idioma_GPS->Windows.SelectUnselect, "SelectUnselect");
    EXPECT_EQ(Idioma_GPS->GPS.Num_Lineas(), 0);
    DString id("{E1}");
    Idioma_GPS->Sustituye_Id_Idioma(id);
    EXPECT_STREQ(id.c_str(), "{E1}");
}

TEST_F(TIdiomaDefGPSTest, TheShippedFileGivesEnglishAndSpanish)
{
    Monta_Distribuido();
    TIdiomaDefGPS t;
    ASSERT_TRUE(Carga(t, 0)) << error.c_str();
    EXPECT_EQ(t.Numero_Idiomas(), 2);
    EXPECT_STREQ(t.Nombre_Idioma(0), "English");
    EXPECT_STREQ(t.Texto(kIdiNombreProducto), "Velantis Skyrel");
    EXPECT_STREQ(t.Texto(kIdiPuertoBusqueda), "Port search");
    EXPECT_STREQ(kIdiProtocoloEnPuerto.firma, "s");
    EXPECT_STREQ(Formatea_Idioma(t.Texto(kIdiProtocoloEnPuerto), {"NMEA"}).c_str(), "NMEA on");
    EXPECT_STREQ(*t.Windows.Aceptar, "&OK");
    EXPECT_STREQ(t.Texto(kIdiBotonMarcarTodo), *t.Windows.SelectUnselect);
    EXPECT_STREQ(t.NomCurtIdioma2(), "en");

    // The same table switches language in place, and its texts are now code page 1252 bytes rather
    // than UTF-8: \xF1 is the n with a tilde, one byte instead of two.
    t.Cambia_Idioma(1);
    EXPECT_STREQ(t.Nombre_Idioma(1), "Espa\xF1ol");
    EXPECT_STREQ(t.Texto(kIdiPuertoBusqueda), "B\xFAsqueda de puerto");
    EXPECT_STREQ(Formatea_Idioma(t.Comm[25], {"NMEA"}).c_str(), "NMEA en");
    EXPECT_STREQ(*t.Windows.Si, "&S\xED");
    EXPECT_STREQ(t.GPS[1], "Velantis Skyrel");
    EXPECT_EQ(CodePage_Defecto, 1252);
}

TEST_F(TIdiomaDefGPSTest, PythonCodecsReadTheShippedFileAsTheRegistry)
{
    const Salida s = Ejecuta(Referencia() + "def " + kRegistro + " " + kIdiomaDefDistribuido);
    EXPECT_EQ(s.estado, 0) << s.texto;
    // rfind with a start of 0 can match at the first character and nowhere else, which makes this
    // a test of how the output begins.
    EXPECT_EQ(s.texto.rfind("ok def 24 ", 0), 0u) << s.texto;
}

TEST_F(TIdiomaDefGPSTest, TheSpanishCacheHoldsCp1252BytesAsPythonReadsThem)
{
    Monta_Distribuido();
    TIdiomaDefGPS t;
    // This load writes the cache that the Python reader opens next, so it cannot be moved below
    // the call to Ejecuta.
    ASSERT_TRUE(Carga(t, 1)) << error.c_str();
    const Salida s = Ejecuta(Referencia() + "fst " + kRegistro + " " + Host("data/idioma.fst") + " 1");
    EXPECT_EQ(s.estado, 0) << s.texto;
    EXPECT_EQ(s.texto.rfind("ok fst ", 0), 0u) << s.texto;
    EXPECT_NE(s.texto.find(" cp1252"), std::string::npos) << s.texto;

    TTemps fecha;
    ASSERT_TRUE(TStringNomFitx("\\OrvexSkyrel\\idioma.def").Obten_Fecha(fecha));
    // The expected header ties the cache to its source: it holds the date in seconds and the byte
    // size of idioma.def, and ends with the code page. The date is asked for through the program's
    // own path, so it is the one the loader sees.
    const std::string cabecera = "header 251 " + std::to_string(int64_t(fecha.Get_Seconds())) + " 0 1 " +
                                 std::to_string(Lee_Fichero(kIdiomaDefDistribuido).size()) + " 1 1252\n";
    const std::string dump = Ejecuta(Referencia() + "dump " + Host("data/idioma.fst")).texto;
    EXPECT_EQ(dump.substr(0, cabecera.size()), cabecera);
}

TEST_F(TIdiomaDefGPSTest, AGeneratedLanguageOnCodePage1251ReadsAsCp1251)
{
    const std::string ruso = "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9";  // Русский
    const std::string poisk = "\xD0\x9F\xD0\xBE\xD0\xB8\xD1\x81\xD0\xBA \xD0\xBF\xD0\xBE\xD1\x80\xD1\x82\xD0\xB0";
    // Rows are written in UTF-8. Three texts per row match the three languages passed below, and
    // Registro is told 3 so that its Windows rows match as well.
    const std::string registro = Registro({
        "IDIOMA_LINEA('E', 100, kPoisk, \"\", \"Port search\", \"B\xC3\xBAsqueda\", \"" + poisk + "\")",
        "IDIOMA_LINEA('M', 25, kNa, \"s\", \"%s on\", \"%s en\", \"%s \xD0\xBD\xD0\xB0\")",
    }, 3);
    const std::string idiomas = " --language 'English|eng|1252|1' --language 'Espa\xC3\xB1ol|esp|1252|1' --language '" +
                                ruso + "|rus|1251|1'";
    const Salida g = Genera(registro, idiomas);
    ASSERT_EQ(g.estado, 0) << g.texto;
    TIdiomaDefGPS t;
    ASSERT_TRUE(Carga(t, 2)) << error.c_str();
    EXPECT_EQ(CodePage_Defecto, 1251);
    // The text has been converted from UTF-8 to code page 1251: its first letter goes in as
    // \xD0\x9F and comes out as \xCF.
    EXPECT_STREQ(t.GPS[100], "\xCF\xEE\xE8\xF1\xEA \xEF\xEE\xF0\xF2\xE0");
    EXPECT_STREQ(Formatea_Idioma(t.Comm[25], {"NMEA"}).c_str(), "NMEA \xED\xE0");
    // The reader gets the same --language arguments as the generator, since the language names and
    // code pages are not in the registry rows.
    const Salida s = Ejecuta(Referencia() + "fst " + Host("registro.def") + " " + Host("data/idioma.fst") + " 2" + idiomas);
    EXPECT_EQ(s.estado, 0) << s.texto;
    EXPECT_NE(s.texto.find("cp1251"), std::string::npos) << s.texto;
    const Salida d = Ejecuta(Referencia() + "def " + Host("registro.def") + " " + Host("data/idioma.def") + idiomas);
    EXPECT_EQ(d.estado, 0) << d.texto;
}

TEST_F(TIdiomaDefGPSTest, WithoutALanguageEveryEntryGivesItsFirstText)
{
    Escribe_Idioma(Texto_GPS({{'E', "numero=2\r\n\"zero en\"\r\n\"zero es\"\r\nFINIDIOMA\r\n\"\"\r\nFINIDIOMA\r\n"}}));
    TIdiomaDefGPS t;
    ASSERT_TRUE(Carga(t, -1)) << error.c_str();
    EXPECT_STREQ(t.GPS[0], "zero en");
    EXPECT_STREQ(*t.Windows.Cancelar, "W1en");
    // Language -1 picks the first text of an entry but no code page, so this is 0 and not the 1252
    // of a loaded language. Idioma still returns -1 instead of turning into 0.
    EXPECT_EQ(CodePage_Defecto, 0);
    EXPECT_EQ(t.Idioma(), -1);
    EXPECT_STREQ(t.NomCurtIdioma2(), "en");
}

TEST_F(TIdiomaDefGPSTest, LanguageFiveTakesTheSixthText)
{
    std::string idiomas;
    for (int k = 0; k < 6; ++k) idiomas += "\"L" + std::to_string(k) + "|l" + std::to_string(k) + "|1252|1\"\r\n";
    std::string textos;
    for (int k = 0; k < 6; ++k) textos += "\"t" + std::to_string(k) + "\"\r\n";
    Escribe_Idioma(Texto_GPS({{'A', idiomas + "FINIDIOMA\r\n"}, {'E', "numero=1\r\n" + textos + "FINIDIOMA\r\n"}}));
    TIdiomaDefGPS t;
    ASSERT_TRUE(Carga(t, 5)) << error.c_str();
    EXPECT_STREQ(t.GPS[0], "t5");
    // The short code comes from a fixed table, not from the file: language 5 is listed there as
    // "l5" and still gives "en".
    EXPECT_STREQ(TIdiomaDefGPS::Codigo_Corto(5), "en");
}

TEST_F(TIdiomaDefGPSTest, TheShortCodeFollowsTheLanguageSetting)
{
    struct Case { int language; const char* code; };
    // Numbers without a code of their own, here -5, -1, 5, 7 and 10, fall back to "en".
    const Case cases[] = {{-1, "en"}, {0, "en"}, {1, "es"}, {2, "fr"}, {3, "it"}, {4, "de"}, {5, "en"},
                          {6, "pt"}, {7, "en"}, {8, "ca"}, {9, "ar"}, {10, "en"}, {-5, "en"}};
    for (const Case& c : cases) EXPECT_STREQ(TIdiomaDefGPS::Codigo_Corto(c.language), c.code) << c.language;

    TConfig config;
    TConfig* const antes = Config;
    // NomCurtIdioma2 follows Config->General.num_idioma, so it answers for a table that was never
    // loaded. Config points at a local object here and must be put back before that object goes
    // away; the checks in between are EXPECT, which do not leave the test early.
    Config = &config;
    TIdiomaDefGPS t;
    EXPECT_STREQ(t.NomCurtIdioma2(), "en");
    config.General.num_idioma = 4;
    EXPECT_STREQ(t.NomCurtIdioma2(), "de");
    config.General.num_idioma = 8;
    EXPECT_STREQ(t.NomCurtIdioma2(), "ca");
    Config = antes;
}

TEST_F(TIdiomaDefGPSTest, FlightMacrosAreForcedAndAlternativeOneIsChosen)
{
    Escribe_Idioma(Texto_GPS({
        {'D', "numero=2\r\n%VUELO%=\r\n\"vuelo\"\r\nFINIDIOMA\r\n%OTRO%=\r\n\"otro\"\r\nFINIDIOMA\r\n"},
        {'E', "numero=4\r\n\"%VUELO% and %VUELOS%\"\r\n\"%VUELOS% y %VUELO%\"\r\nFINIDIOMA\r\n"
              "\"\"\r\nFINIDIOMA\r\n"
              "\"<1/one><//default>\"\r\nFINIDIOMA\r\n"
              "\"<//default><1/one>|<2/two>%OTRO%\"\r\nFINIDIOMA\r\n"},
    }));
    for (int language : {0, 1}) {
        TIdiomaDefGPS t;
        ASSERT_TRUE(Carga(t, language)) << error.c_str();
        // The file defines %VUELO% as "vuelo", yet the lines get "track" and "tracks" in both
        // languages. %OTRO%, which is not forced, takes the file's "otro".
        EXPECT_STREQ(t.GPS[0], language == 0 ? "track and tracks" : "tracks y track");
        EXPECT_STREQ(t.GPS[2], "one");
        EXPECT_STREQ(t.GPS[3], "defaultone|otro");
        // The macro line keeps the file's own text.
        EXPECT_STREQ(t.Macros[0], "vuelo");
    }
}

TEST_F(TIdiomaDefGPSTest, LineOneOfDivazAZAIsTheProductNameAfterAnyLoad)
{
    Escribe_Idioma(Texto_GPS({{'E', "numero=2\r\n\"\"\r\nFINIDIOMA\r\n\"Other\"\r\nFINIDIOMA\r\n"}}));
    {
        TIdiomaDefGPS t;
        ASSERT_TRUE(Carga(t, 0));
        EXPECT_STREQ(t.GPS[1], "Velantis Skyrel");
        DString id("{E1}: {A0}");
        t.Sustituye_Id_Idioma(id);
        // One call replaces one id, the first, so a text with two ids needs two calls. The letter
        // names the section and the number its line: E1 is GPS[1], and A0 is the first language's
        // name.
        EXPECT_STREQ(id.c_str(), "Velantis Skyrel: {A0}");
        t.Sustituye_Id_Idioma(id);
        EXPECT_STREQ(id.c_str(), "Velantis Skyrel: English");
        // From the cache too.
        RecordingLog log;
        TIdiomaDefGPS desde_cache;
        ASSERT_TRUE(Carga(desde_cache, 0));
        EXPECT_STREQ(desde_cache.GPS[1], "Velantis Skyrel");
    }
    // A load that fails after the section was read.
    Escribe_Idioma(Texto_GPS({{'E', "numero=2\r\n\"\"\r\nFINIDIOMA\r\n\"Other\"\r\nFINIDIOMA\r\n"},
                              {'F', "nmero=1\r\n"}}));
    {
        TIdiomaDefGPS t;
        EXPECT_FALSE(Carga(t, 0));
        EXPECT_STREQ(t.GPS[1], "Velantis Skyrel");
    }
    // Without a line 1 the product name is reported as a missing line.
    Escribe_Idioma(Texto_GPS({{'E', "numero=1\r\n\"zero\"\r\nFINIDIOMA\r\n"}}));
    RecordingLog log;
    TIdiomaDefGPS t;
    // The missing line is logged but does not make the load fail.
    EXPECT_TRUE(Carga(t, 0));
    bool informado = false;
    for (const auto& e : log.entries)
        informado = informado || e.text == "Error de Idioma.DEF Secci\xF3n [DivazAZA] no existe la l\xEDnea 1";
    EXPECT_TRUE(informado);
}

TEST_F(TIdiomaDefGPSTest, SectionsOutOfOrderFailAtTheFirstMisplacedTitle)
{
    std::string texto = Texto_GPS({});
    const size_t w = texto.find("[Windows]"), p = texto.find("[Printer]");
    const std::string windows = texto.substr(w, p - w);
    texto.erase(w, p - w);
    // The search for [Macros] comes after the erase, because cutting the block out shifts the text
    // behind it. The [Windows] block now comes too late, and [Printer] stands where it was
    // expected.
    texto.insert(texto.find("[Macros]"), windows);
    Escribe_Idioma(texto);
    TIdiomaDefGPS t;
    EXPECT_FALSE(Carga(t, 0));
    // Then the product name finds no line 1 to go to.
    ASSERT_EQ(Cajas().size(), 2u);
    // The literal is split after \xAD because a hex escape takes in as many hex digits as follow,
    // and the "a" would be read as one.
    EXPECT_EQ(Cajas()[0], "Error, en IDIOMA, l\xC3\xADnea 'Printer' Deber\xC3\xAD" "a ser [Windows]");
    EXPECT_EQ(Cajas()[1], "Error in IDIOMA.DEF. E1");
}

TEST_F(TIdiomaDefGPSTest, TheGeneratorRefusesTextsThatWouldNotLoadAsWritten)
{
    struct Case { const char* name; std::string row; const char* message; };
    // Each row has one flaw, and the message must name it. Lengths count the two enclosing quotes:
    // 1,998 + 2 = 2,000 is over 1,999, while 1,997 + 2 just fits. A width such as %5d already
    // differs from the signature "d", though %i is accepted for it below.
    const Case cases[] = {
        {"semicolon", "IDIOMA_LINEA('E', 2, kX, \"\", \"a;b\", \"c\")", "\";\" in a text"},
        {"leading blank", "IDIOMA_LINEA('E', 2, kX, \"\", \" a\", \"c\")", "blanks at an end"},
        {"trailing blank", "IDIOMA_LINEA('E', 2, kX, \"\", \"a\", \"c \")", "blanks at an end"},
        {"enclosing quotes", "IDIOMA_LINEA('E', 2, kX, \"\", \"\\\"a\\\"\", \"c\")", "enclosed in double quotes"},
        {"closing quote", "IDIOMA_LINEA('E', 2, kX, \"\", \"say \\\"a\\\"\", \"c\")", "ends with one"},
        {"backslash", "IDIOMA_LINEA('E', 2, kX, \"\", \"C:\\\\maps\", \"c\")", "a backslash that is no line break"},
        {"other escape", "IDIOMA_LINEA('E', 2, kX, \"\", \"a\\nb\", \"c\")", "a backslash that is no line break"},
        {"too long", "IDIOMA_LINEA('E', 2, kX, \"\", \"" + std::string(1998, 'x') + "\", \"c\")", "over 1999"},
        {"given twice", "IDIOMA_LINEA('E', 2, kX, \"\", \"a\", \"b\")\nIDIOMA_LINEA('E', 2, kY, \"\", \"a\", \"b\")",
         "given twice"},
        {"missing conversion", "IDIOMA_LINEA('M', 25, kX, \"s\", \"on\", \"en\")", "differ from the signature"},
        {"Spanish differs", "IDIOMA_LINEA('M', 25, kX, \"s\", \"%s on\", \"%d en\")", "differ from the signature"},
        {"extra conversion", "IDIOMA_LINEA('M', 25, kX, \"sd\", \"%s %d %s\", \"%s %d\")", "differ from the signature"},
        {"other kind", "IDIOMA_LINEA('M', 25, kX, \"d\", \"%5d\", \"%d\")", "differ from the signature"},
        {"bare percent", "IDIOMA_LINEA('M', 25, kX, \"d\", \"%d 100% of\", \"%d\")", "differ from the signature"},
        {"one text short", "IDIOMA_LINEA('E', 2, kX, \"\", \"a\")", "1 texts for 2 languages"},
        {"no such section", "IDIOMA_LINEA('Y', 2, kX, \"\", \"a\", \"b\")", "no section"},
        {"language list", "IDIOMA_LINEA('A', 2, kX, \"\", \"a\", \"b\")", "no section"},
    };
    for (const Case& c : cases) {
        const Salida s = Genera(Registro({c.row}));
        EXPECT_NE(s.estado, 0) << c.name;
        EXPECT_NE(s.texto.find(c.message), std::string::npos) << c.name << ": " << s.texto;
        // A refused registry leaves no output file, which also means that the next case starts
        // without one.
        EXPECT_FALSE(Existe("idioma.def")) << c.name;
    }
    // Accepted: line breaks, inner quotes, %% and the forced macros in a format line, 1,997 units.
    const Salida s = Genera(Registro({
        "IDIOMA_LINEA('E', 2, kA, \"\", \"a\\rb\", \"say \\\"a\\\" now\")",
        "IDIOMA_LINEA('E', 3, kB, \"sd\", \"%s: %d%% of %VUELOS%\", \"%VUELO% %s %i\")",
        "IDIOMA_LINEA('E', 4, kC, \"\", \"" + std::string(1997, 'x') + "\", \"100% \")",
    }));
    EXPECT_NE(s.estado, 0);  // the Spanish text of line 4 ends in a blank
    const Salida ok = Genera(Registro({
        "IDIOMA_LINEA('E', 2, kA, \"\", \"a\\rb\", \"say \\\"a\\\" now\")",
        "IDIOMA_LINEA('E', 3, kB, \"sd\", \"%s: %d%% of %VUELOS%\", \"%VUELO% %s %i\")",
        "IDIOMA_LINEA('E', 4, kC, \"\", \"" + std::string(1997, 'x') + "\", \"100% sure\")",
    }));
    ASSERT_EQ(ok.estado, 0) << ok.texto;
    TIdiomaDefGPS t;
    ASSERT_TRUE(Carga(t, 1)) << error.c_str();
    EXPECT_STREQ(t.GPS[2], "say \"a\" now");
    // The macros are replaced when the table is loaded, before formatting, so %VUELO% is plain
    // text by the time %s and %i take "x" and 2.
    EXPECT_STREQ(Formatea_Idioma(t.GPS[3], {"x", 2}).c_str(), "track x 2");
    EXPECT_STREQ(t.GPS[4], "100% sure");
    t.Cambia_Idioma(0);
    // The registry holds a backslash and an r; loading turns the pair into a single carriage
    // return.
    EXPECT_STREQ(t.GPS[2], "a\rb");
    EXPECT_STREQ(Formatea_Idioma(t.GPS[3], {"x", 2}).c_str(), "x: 2% of tracks");
    EXPECT_EQ(std::string(t.GPS[4]), std::string(1997, 'x'));
}

TEST_F(TIdiomaDefGPSTest, WindowsLinesAfterTheBuiltInOnesTakeTheirConstantAsKey)
{
    const std::string registro = Registro({
        "IDIOMA_LINEA('B', 20, kVeinte, \"\", \"&Twenty\", \"&Veinte\")",
        "IDIOMA_LINEA('B', 22, kVeintidos, \"\", \"Twenty-two\", \"Veintid\xC3\xB3s\")",
    });
    const Salida g = Genera(registro);
    ASSERT_EQ(g.estado, 0) << g.texto;
    const std::string bytes = Lee("idioma.def");
    // Lines past the built-in ones, 0 to 16, have no key name of their own, so the constant's name
    // from the row is written as the key.
    EXPECT_NE(bytes.find(Utf16("\r\nkVeinte=\r\n\"&Twenty\"\r\n", false)), std::string::npos);
    EXPECT_NE(bytes.find(Utf16("\r\nkVeintidos=\r\n\"Twenty-two\"\r\n", false)), std::string::npos);
    const Salida d = Ejecuta(Referencia() + "def " + Host("registro.def") + " " + Host("data/idioma.def"));
    EXPECT_EQ(d.estado, 0) << d.texto;

    TIdiomaDefGPS t;
    ASSERT_TRUE(Carga(t, 1)) << error.c_str();
    EXPECT_EQ(t.Windows.Num_Lineas(), 23);
    EXPECT_STREQ(t.Windows[20], "&Veinte");
    EXPECT_STREQ(t.Windows[22], "Veintid\xF3s");
    EXPECT_STREQ(t.Windows[21], "");
    EXPECT_STREQ(*t.Windows.Quitar, "w15_1");
    const Salida f = Ejecuta(Referencia() + "fst " + Host("registro.def") + " " + Host("data/idioma.fst") + " 1");
    EXPECT_EQ(f.estado, 0) << f.texto;
    // The cache read again gives the same lines.
    TIdiomaDefGPS desde_cache;
    ASSERT_TRUE(Carga(desde_cache, 1)) << error.c_str();
    EXPECT_STREQ(desde_cache.Windows[22], "Veintid\xF3s");
}

}  // namespace

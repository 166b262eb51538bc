/*
 * Checks how the language table is read from idioma.def and from its cache, idioma.fst. The tests
 * write a language file, load a TTablaPrueba, usually through Carga, and look at the texts, the
 * log entries and the message boxes. Whether a load came from the cache shows only in the log, so
 * a RecordingLog has to exist before the load it judges. Loads within a test share the files on
 * disk, and the tests steer the path taken by changing the date or content of idioma.def or by
 * deleting or damaging a file. The last threaded test reads texts while the language is being
 * switched.
 */
#include "base/TIdiomaDef.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/IdiomaPruebas.h"
#include "base/RecordingLog.h"
#include "base/TFicheroIdioma.h"
#include "platform/files/FaultSwitchFake.h"

using namespace idioma_pruebas;

namespace {

// A table of five sections: the language list, "Windows", "Printer", "Demo" and "Otra".
class TTablaPrueba : public TIdiomaDef {
public:
    explicit TTablaPrueba(const char* path = "idioma.def") : TIdiomaDef(path)
    {
        // The insertion order numbers the sections, from 0 for the language list to 4 for "Otra"
        // in the cache dump below, and Texto_Prueba writes them in the same order.
        for (TIdiomaSeccion* s : {static_cast<TIdiomaSeccion*>(&idiomas), static_cast<TIdiomaSeccion*>(&windows),
                                  static_cast<TIdiomaSeccion*>(&printer), &demo, &otra})
            secciones.Inserta_En(s);
    }
    // Init2 and Lee; the error text is kept.
    bool Carga(int language, int sublanguage = 0)
    {
        // Init2 sets the language and sub-language for the Lee that follows. The true lets Lee add
        // lines to sections that are still empty; with false a first load fails.
        Init2(language, error, sublanguage);
        return Lee(error, true);
    }
    const TIdiomaIdiomas& Idiomas() const { return idiomas; }

    TIdiomaWindows windows;
    TIdiomaPrinter printer;
    TIdiomaSeccion demo{"Demo", 'D'};
    TIdiomaSeccion otra{"Otra", 'E'};
    DString error;
};

// A language file of the test table with the bodies of "Demo" and "Otra".
std::string Texto_Prueba(const std::string& demo, const std::string& otra = "numero=0\r\n",
                         const std::string& idiomas = "\"English|eng|1252|1\"\r\n\"Espa\xC3\xB1ol|esp|1252|1\"\r\n")
{
    // The language list has no numero= line and ends at FINIDIOMA. The default list makes English
    // language 0 and Español language 1; its UTF-8 ñ comes out of a load as the single byte F1.
    return "[Idiomas]\r\n" + idiomas + "FINIDIOMA\r\n[Windows]\r\n" + Cuerpo_Windows() +
           "[Printer]\r\nnumero=0\r\n[Demo]\r\n" + demo + "[Otra]\r\n" + otra;
}

// Demo entries "d<i>en" / "d<i>es".
std::string Cuerpo_Demo(int n)
{
    // The count has to match the entries that follow. With n = 1 the body is numero=1, "d0en",
    // "d0es", FINIDIOMA: one text per language in list order, then the end line.
    std::string s = "numero=" + std::to_string(n) + "\r\n";
    for (int i = 0; i < n; ++i)
        s += "\"d" + std::to_string(i) + "en\"\r\n\"d" + std::to_string(i) + "es\"\r\nFINIDIOMA\r\n";
    return s;
}

// Tells a cached load from a parsed one by its log entry. rfind with position 0 tests only the
// start of the text, so whatever follows the mark is ignored.
bool Cargada_De_Cache(const RecordingLog& log)
{
    for (const auto& e : log.entries)
        if (e.text.rfind("FAST LEIDO OK!! ", 0) == 0) return true;
    return false;
}

bool Registrado(const RecordingLog& log, const std::string& text)
{
    for (const auto& e : log.entries)
        if (e.text == text) return true;
    return false;
}

class TIdiomaDefTest : public IdiomaFixture {
protected:
    // Runs an outside program on the cache file and returns its output, so the expected dump is
    // checked against the stored bytes and not against the class's own reader.
    std::string Dump()
    {
        return Ejecuta(Referencia() + "dump " + Host("data/idioma.fst")).texto;
    }
};

TEST_F(TIdiomaDefTest, ParsesTheFileWritesTheCacheAndLoadsFromIt)
{
    Escribe_Idioma(Texto_Prueba(Cuerpo_Demo(3), "numero=1\r\nclave=x\r\n\"o\\ne\"\r\n\"oes\"\r\nFINIDIOMA\r\n"));
    {
        RecordingLog log;
        TTablaPrueba t;
        ASSERT_TRUE(t.Carga(1, 0)) << t.error.c_str();
        EXPECT_FALSE(Cargada_De_Cache(log));
        EXPECT_STREQ(t.demo[2], "d2es");
        EXPECT_STREQ(*t.windows.Si, "W7es");
        EXPECT_STREQ(t.otra[0], "oes");
        EXPECT_EQ(t.Numero_Idiomas(), 2);
        EXPECT_STREQ(t.Nombre_Idioma(1), "Espa\xF1ol");
        EXPECT_STREQ(t.Idiomas().Codigo().c_str(), "esp");
        EXPECT_EQ(t.Idiomas().CodePage(), 1252);
        EXPECT_EQ(CodePage_Defecto, 1252);
        EXPECT_TRUE(Existe("idioma.fst"));
    }
    CodePage_Defecto = 0;
    RecordingLog log;
    TTablaPrueba t;
    ASSERT_TRUE(t.Carga(1, 0));
    EXPECT_TRUE(Cargada_De_Cache(log));
    EXPECT_STREQ(t.demo[2], "d2es");
    EXPECT_STREQ(*t.windows.Aceptar, "W0es");
    EXPECT_STREQ(t.otra[0], "oes");
}

TEST_F(TIdiomaDefTest, TheCacheHoldsItsFieldsAsPythonStructReadsThem)
{
    Escribe_Idioma(Texto_Prueba("numero=2\r\n\"a\\b\"\r\n\"\xC3\xB1\"\r\nFINIDIOMA\r\n%M%=\r\n\"m\"\r\nFINIDIOMA\r\n"));
    SetTime("data/idioma.def", 1700000000);
    TTablaPrueba t;
    ASSERT_TRUE(t.Carga(1, 4));
    const std::string size = std::to_string(Lee("idioma.def").size());
    std::string wanted = "header 251 1700000000 0 1 " + size + " 4 1252\n"
                         "section 0 2\n"
                         "line 0 0 456e676c697368 456e676c697368\n"      // English
                         "line 0 1 45737061f16f6c 45737061f16f6c\n"      // Español in cp1252
                         "section 1 17\n";
    for (int i = 0; i < 17; ++i) {
        std::string text = "W" + std::to_string(i) + "es", hex, key;
        for (unsigned char c : text) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
        for (unsigned char c : Claves_Windows()[i]) key += "0123456789abcdef"[c >> 4], key += "0123456789abcdef"[c & 15];
        wanted += "line 1 " + std::to_string(i) + " " + hex + " " + key + "\n";
    }
    wanted += "section 2 0\n"
              "section 3 2\n"
              "line 3 0 f1 -\n"          // the Spanish text, with the cp1252 byte; no key
              "line 3 1 6d 254d25\n"     // the macro line %M%
              "section 4 0\n"
              "end 332e313431353932\n";
    EXPECT_EQ(Dump(), wanted);
}

TEST_F(TIdiomaDefTest, WithoutTheLanguageFileTheCacheIsTrustedWhateverItsFields)
{
    Escribe_Idioma(Texto_Prueba(Cuerpo_Demo(2)));
    ASSERT_TRUE(TTablaPrueba().Carga(0, 0));
    std::remove(Host("data/idioma.def").c_str());
    RecordingLog log;
    TTablaPrueba t;
    // Without idioma.def there is no date or size to compare with the header. Language 1 is asked
    // for, yet the text is English, because the cache holds one language, here the one loaded with
    // 0, 0.
    ASSERT_TRUE(t.Carga(1, 7));
    EXPECT_TRUE(Cargada_De_Cache(log));
    EXPECT_STREQ(t.demo[1], "d1en");

    std::remove(Host("data/idioma.fst").c_str());
    TTablaPrueba sin_nada;
    EXPECT_FALSE(sin_nada.Carga(0));
    EXPECT_STREQ(sin_nada.error.c_str(), "File Idioma.DEF not found!");
}

TEST_F(TIdiomaDefTest, AStaleCacheIsIgnoredAndWrittenAgain)
{
    struct Case {
        const char* name;
        int language, sublanguage;
        bool edit;  // idioma.def rewritten with the same size and a later date
        bool grow;  // idioma.def made longer
    };
    const Case cases[] = {
        {"other language", 1, 0, false, false},
        {"other sub-language", 0, 2, false, false},
        {"other size", 0, 0, false, true},
        {"same size, other date", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        // A cache from an earlier round may still be in the folder. Writing the file again and
        // loading with 0, 0 leaves a cache for language 0 and the date 1600000000, which the case
        // then makes stale.
        Escribe_Idioma(Texto_Prueba("numero=1\r\n\"alpha\"\r\n\"beta\"\r\nFINIDIOMA\r\n"));
        SetTime("data/idioma.def", 1600000000);
        ASSERT_TRUE(TTablaPrueba().Carga(0, 0)) << c.name;
        if (c.edit) {
            Escribe_Idioma(Texto_Prueba("numero=1\r\n\"omega\"\r\n\"gamma\"\r\nFINIDIOMA\r\n"));
            SetTime("data/idioma.def", 1600000100);
        }
        if (c.grow) Escribe_Idioma(Texto_Prueba("numero=1\r\n\"alpha\"\r\n\"beta\"\r\nFINIDIOMA\r\n; more\r\n"));
        RecordingLog log;
        TTablaPrueba t;
        ASSERT_TRUE(t.Carga(c.language, c.sublanguage)) << c.name;
        EXPECT_FALSE(Cargada_De_Cache(log)) << c.name;
        EXPECT_STREQ(t.demo[0], c.edit ? "omega" : c.language == 1 ? "beta" : "alpha") << c.name;
        // The cache now answers for this load.
        RecordingLog log2;
        TTablaPrueba otra;
        ASSERT_TRUE(otra.Carga(c.language, c.sublanguage)) << c.name;
        EXPECT_TRUE(Cargada_De_Cache(log2)) << c.name;
    }
}

TEST_F(TIdiomaDefTest, ADamagedCacheIsIgnoredAndChangesNothing)
{
    Escribe_Idioma(Texto_Prueba(Cuerpo_Demo(2)));
    SetTime("data/idioma.def", 1650000000);
    ASSERT_TRUE(TTablaPrueba().Carga(1, 0));
    const std::string good = Lee("idioma.fst");
    // Offsets: the header is 28 bytes, then the language list's count and its first record.
    struct Case { const char* name; size_t at; std::string bytes; bool cut; };
    // Counts and lengths are 16-bit little-endian numbers: FF FF reads as -1 and FF 7F as 32767,
    // far more than this small file can hold. The offset of the cut case is not used.
    const Case cases[] = {
        {"other tag", 0, std::string("\xFA", 1), false},
        {"cut short", 0, "", true},
        {"negative count", 28, "\xFF\xFF", false},
        {"oversized count", 28, "\xFF\x7F", false},
        {"negative length", 30, "\xFF\xFF", false},
        {"oversized length", 30, "\xFF\x7F", false},
        {"wrong end mark", good.size() - 2, "9", false},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        if (c.cut) bad.pop_back();
        else bad.replace(c.at, c.bytes.size(), c.bytes);
        Escribe("idioma.fst", bad);
        {
            RecordingLog log;
            TTablaPrueba t;
            // idioma.def is present, so the damaged cache is passed over, the text parsed and the
            // cache replaced. It comes out identical because the header takes the date of
            // idioma.def, not the time of writing.
            ASSERT_TRUE(t.Carga(1, 0)) << c.name;
            EXPECT_FALSE(Cargada_De_Cache(log)) << c.name;
            EXPECT_STREQ(t.demo[1], "d1es") << c.name;
            EXPECT_EQ(Lee("idioma.fst"), good) << c.name;
        }
        // Trusted (no language file), the damaged cache changes no text and no line count.
        Escribe("idioma.fst", bad);
        const std::string def = Lee("idioma.def");
        std::remove(Host("data/idioma.def").c_str());
        TTablaPrueba t;
        // No text is left to parse, so the load must fail. The zero counts and the built-in
        // "&Aceptar" show that sections read before the damage was met do not stay in the table.
        EXPECT_FALSE(t.Carga(1, 0)) << c.name;
        EXPECT_EQ(t.demo.Num_Lineas(), 0) << c.name;
        EXPECT_EQ(t.Numero_Idiomas(), 0) << c.name;
        EXPECT_STREQ(*t.windows.Aceptar, "&Aceptar") << c.name;
        Escribe("idioma.def", def);
        // The date is set again after the rewrite, since the next case compares its new cache with
        // one that carries 1650000000.
        SetTime("data/idioma.def", 1650000000);
    }
}

TEST_F(TIdiomaDefTest, AReadOnlyProgramFolderLogsTheCacheFailureAndStillLoads)
{
    // The language file lies under "shipped", so the folder that gets the cache can be closed to
    // writing and the load still finds its text.
    Write("shipped/idioma.def", Utf16(Texto_Prueba(Cuerpo_Demo(1))));
    ASSERT_EQ(chmod(Host("data").c_str(), 0555), 0);
    // The superuser writes anywhere: the creation is made to fail as a read-only folder does.
    if (geteuid() == 0) plat::ArmFault(plat::Fault::Create, EACCES);
    RecordingLog log;
    TTablaPrueba t;
    EXPECT_TRUE(t.Carga(0));
    plat::ClearFaults();
    EXPECT_TRUE(Registrado(log, "Error creating file IDIOMA.FST"));
    EXPECT_STREQ(t.demo[0], "d0en");
    EXPECT_FALSE(Existe("idioma.fst"));
}

TEST_F(TIdiomaDefTest, ACachedTextOver32767BytesFailsTheCacheWrite)
{
    // 1,990 units and two quotes make a line of 1,992, below the 1,999 at which a longer line is
    // cut.
    const std::string valor(1990, 'v');
    std::string texto;
    // The line is short in the file, 85 characters between the quotes, and grows on replacement to
    // 17 * 1990 = 33830, past 32767. Sixteen would give 31840 and still fit.
    for (int i = 0; i < 17; ++i) texto += "%BIG%";
    Escribe_Idioma(Texto_Prueba("numero=2\r\n%BIG%=\r\n\"" + valor + "\"\r\nFINIDIOMA\r\n\"" + texto +
                                "\"\r\nFINIDIOMA\r\n"));
    {
        RecordingLog log;
        TTablaPrueba t;
        EXPECT_TRUE(t.Carga(0));
        EXPECT_TRUE(Registrado(log, "Error creating file IDIOMA.FST"));
        EXPECT_EQ(std::strlen(t.demo[1]), 17u * 1990u);
    }
    RecordingLog log;
    TTablaPrueba t;
    EXPECT_TRUE(t.Carga(0));
    EXPECT_FALSE(Cargada_De_Cache(log));
    EXPECT_EQ(std::strlen(t.demo[1]), 17u * 1990u);
}

TEST_F(TIdiomaDefTest, AMissingLineLogsEachTimeAndShowsOneBox)
{
    Escribe_Idioma(Texto_Prueba(Cuerpo_Demo(1)));
    TTablaPrueba t;
    ASSERT_TRUE(t.Carga(0));
    int ventana = 0;
    TIdiomaDef::Set_hWnd(&ventana);
    RecordingLog log;
    EXPECT_STREQ(t.demo[99], "_???_");
    EXPECT_STREQ(t.demo[-1], "_???_");
    t.demo.Modifica_Linea(5, "x");
    std::vector<std::string> lineas;
    for (const auto& e : log.entries) {
        if (e.text.rfind("Error de Idioma.DEF", 0) != 0) continue;
        lineas.push_back(e.text);
        EXPECT_FALSE(e.with_time);
    }
    EXPECT_EQ(lineas, (std::vector<std::string>{"Error de Idioma.DEF Secci\xF3n [Demo] no existe la l\xEDnea 99",
                                                "Error de Idioma.DEF Secci\xF3n [Demo] no existe la l\xEDnea -1",
                                                "Error de Idioma.DEF Secci\xF3n [Demo] no existe la l\xEDnea 5"}));
    const std::vector<plat::RecordedBox> boxes = plat::HeadlessUi().Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Error in IDIOMA.DEF. D99");
    EXPECT_EQ(boxes[0].caption, u"Idioma");
    EXPECT_EQ(boxes[0].flags, plat::MB_OK);
    EXPECT_EQ(boxes[0].owner, &ventana);
    EXPECT_STREQ(t.Nombre_Idioma(2), "_???_");
}

TEST_F(TIdiomaDefTest, LanguageIdsAreReplacedOncePerCall)
{
    // Thirteen lines run from 0 to 12, which makes {D12} the last valid id and {D13} the first to
    // stay as written.
    Escribe_Idioma(Texto_Prueba(Cuerpo_Demo(13)));
    TTablaPrueba t;
    ASSERT_TRUE(t.Carga(1));
    struct Case { const char* in; const char* out; };
    // {#} gives the number of the current language, and the letter A stands for the language list.
    // A number ends at the first character that is not a digit. After one replacement the call
    // stops, so {D1}{D2} keeps its second id.
    const Case cases[] = {
        {"a {D12} b", "a d12es b"},
        {"{#}", "1"},
        {"{A1}", "Espa\xF1ol"},
        {"{D}", "d0es"},               // no digits: line 0
        {"{D12x}", "d12es"},
        {"{d12}", "{d12}"},            // lower case
        {"{Z1}", "{Z1}"},              // beyond the table
        {"{D13}", "{D13}"},            // no such line
        {"{D-1}", "d0es"},             // no leading digits: line 0
        {"{D99999999999999}", "{D99999999999999}"},
        {"{}", "{}"},
        {"{0}", "{0}"},
        {"} {D1}", "} {D1}"},          // the first closing brace stands first
        {"{D1}{D2}", "d1es{D2}"},
        {"no id", "no id"},
    };
    for (const Case& c : cases) {
        DString text(c.in);
        t.Sustituye_Id_Idioma(text);
        EXPECT_STREQ(text.c_str(), c.out) << c.in;
    }
}

TEST_F(TIdiomaDefTest, MacrosAlternativesBackslashesAndEmptyKeys)
{
    Escribe_Idioma(Texto_Prueba(Lineas({
        "numero=7",
        "%MAPA%=", "\"map\"", "\"mapa\"", "FINIDIOMA",                 // 0: the macro
        "\"one %MAPA%, two %MAPA%\"", "FINIDIOMA",                     // 1
        "%MAPA%=", "\"chart\"", "\"carta\"", "FINIDIOMA",              // 2: redefined
        "\"<1/A><//B>\"", "FINIDIOMA",                                 // 3
        "\"<//B><1/A>\"", "FINIDIOMA",                                 // 4
        "\"x\\y\"", "FINIDIOMA",                                       // 5
        "VOID", "\"zero\"", "\"first\"", "FINIDIOMA",                  // 6: an empty key line
    })));
    struct Case { int language, sub; const char* t1; const char* t3; const char* t4; const char* t6; };
    // <1/A> is kept when the sub-language is 1, and <//B> when nothing matched before it. With
    // sub-language 1, "<1/A><//B>" gives "A", but "<//B><1/A>" gives "BA" because the default is
    // met first. With 0 only the default remains, "B" in both.
    const Case cases[] = {
        {0, 1, "one chart, two chart", "A", "BA", "zero"},
        {1, 0, "one carta, two carta", "B", "B", "first"},
    };
    for (const Case& c : cases) {
        TTablaPrueba t;
        ASSERT_TRUE(t.Carga(c.language, c.sub)) << t.error.c_str();
        EXPECT_STREQ(t.demo[0], c.language == 0 ? "map" : "mapa");
        EXPECT_STREQ(t.demo[1], c.t1);
        EXPECT_STREQ(t.demo[3], c.t3);
        EXPECT_STREQ(t.demo[4], c.t4);
        EXPECT_STREQ(t.demo[5], "x\ry");
        EXPECT_STREQ(t.demo[6], c.t6);
        std::remove(Host("data/idioma.fst").c_str());
    }
}

TEST_F(TIdiomaDefTest, TheLanguageListNeedsABarAndMayHideALanguage)
{
    // The fourth field may be missing, which shows the language, or 0, which hides it. A bar in
    // first place belongs to the name, so "| bar first | x" is cut at the second bar and loses the
    // blank before it.
    Escribe_Idioma(Texto_Prueba(Cuerpo_Demo(1), "numero=0\r\n",
                                "\"English|eng|1252\"\r\n\"Hidden|hid|1252|0\"\r\n\"| bar first | x\"\r\n"));
    TTablaPrueba t;
    ASSERT_TRUE(t.Carga(1));
    EXPECT_EQ(t.Numero_Idiomas(), 3);
    EXPECT_STREQ(t.Nombre_Idioma(0), "English");
    // A hidden language gives an empty name but keeps its place and its code, so the numbers of
    // the languages after it do not move.
    EXPECT_STREQ(t.Nombre_Idioma(1), "");
    EXPECT_STREQ(t.Nombre_Idioma(2), "| bar first");
    EXPECT_STREQ(t.Idiomas().Codigo().c_str(), "hid");

    Escribe_Idioma(Texto_Prueba(Cuerpo_Demo(1), "numero=0\r\n", "\"English\"\r\n"));
    plat::HeadlessUi().Clear();
    TTablaPrueba sin_barra;
    EXPECT_FALSE(sin_barra.Carga(0));
    const std::vector<plat::RecordedBox> boxes = plat::HeadlessUi().Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Error en IDIOMA.DEF, seccion inicial de Idiomas, falta |");
    EXPECT_EQ(boxes[0].caption, u"Error Idioma ");
    EXPECT_EQ(boxes[0].flags, plat::MB_ICONHAND);
}

TEST_F(TIdiomaDefTest, BadFilesFailWithTheirMessageAndKeepWhatWasRead)
{
    const std::string demo = Cuerpo_Demo(1);
    std::string windows_ok = Cuerpo_Windows();
    std::string windows_clave = windows_ok;
    windows_clave.replace(windows_clave.find("&Aceptar="), 9, "&OK=");
    // The count says 17 but 16 entries follow, so the reader takes the next title, [Printer], for
    // the missing 17th key.
    std::string windows_corta = "numero=17\r\n";
    for (int i = 0; i < 16; ++i) windows_corta += Claves_Windows()[i] + "=\r\n\"x\"\r\nFINIDIOMA\r\n";
    // The line of 2,500 units is cut: its text loses the closing quote.
    std::string largo = "numero=1\r\n\"a\"\r\n\"" + std::string(2500, 'x') + "\"\r\nFINIDIOMA\r\n";
    std::string treinta_y_cuatro = "numero=1\r\n";
    for (int i = 0; i < 34; ++i) treinta_y_cuatro += "\"t\"\r\n";
    treinta_y_cuatro += "FINIDIOMA\r\n";
    const std::string base = Texto_Prueba(demo);

    struct Case { const char* name; std::string text; const char* box; const char* caption; };
    // Literals are split after \xAD because the hex escape would otherwise take in the "a" that
    // follows. 32768 is the first count past the limit, and the eleven-digit one does not even fit
    // in 32 bits. A null box means that the message is checked in parts.
    const Case cases[] = {
        {"cut short", base.substr(0, base.find("[Otra]") + 4), "Error, en IDIOMA, l\xC3\xADnea '[Otr' Deber\xC3\xAD" "a ser [Otra]",
         "Error Idioma.DEF"},
        {"wrong title", Texto_Prueba(demo).replace(base.find("[Printer]"), 9, "[Printers]"),
         "Error, en IDIOMA, l\xC3\xADnea 'Printers' Deber\xC3\xAD" "a ser [Printer]", "Error Idioma.DEF"},
        {"Windows key", "[Idiomas]\r\n\"English|eng\"\r\nFINIDIOMA\r\n[Windows]\r\n" + windows_clave,
         "Error, en IDIOMA, l\xC3\xADnea '&OK' deber\xC3\xAD" "a tener un t\xC3\xADtulo de &Aceptar", "Error Idioma.DEF"},
        {"Windows short", "[Idiomas]\r\n\"English|eng\"\r\nFINIDIOMA\r\n[Windows]\r\n" + windows_corta + "[Printer]\r\n",
         "Error, en IDIOMA, l\xC3\xADnea '[Printer]' deber\xC3\xAD" "a tener un t\xC3\xADtulo de SelectUnselect",
         "Error Idioma.DEF"},
        {"34 texts", Texto_Prueba(treinta_y_cuatro), "Error en IDIOMA: No hay FINIDIOMA", "Error Idioma "},
        {"2,500 units", Texto_Prueba(largo), nullptr, "Error Idioma.DEF"},
        {"huge numero", Texto_Prueba("numero=99999999999\r\n"), "Error en IDIOMA.DEF, numero= mayor que 32767! ",
         "Error Idioma "},
        {"numero 32768", Texto_Prueba("numero=32768\r\n"), "Error en IDIOMA.DEF, numero= mayor que 32767! ",
         "Error Idioma "},
        {"no number", Texto_Prueba("numero=\r\n"), "Error en IDIOMA.DEF, numero= VACIO! ", "Error Idioma "},
        {"no numero", Texto_Prueba("count=1\r\n"), "Error, en IDIOMA, l\xC3\xADnea 'count=1' Deber\xC3\xAD" "a ser 'numero='",
         "Error Idioma.DEF"},
        {"key with =", Texto_Prueba("numero=1\r\n=x\r\n\"t\"\r\nFINIDIOMA\r\n"),
         "Error, en IDIOMA, l\xC3\xADnea '' NO deber\xC3\xAD" "a tener un = ", "Error Idioma.DEF"},
    };
    for (const Case& c : cases) {
        Escribe_Idioma(c.text);
        plat::HeadlessUi().Clear();
        TTablaPrueba t;
        EXPECT_FALSE(t.Carga(0)) << c.name;
        const std::vector<std::string> cajas = Cajas();
        ASSERT_EQ(cajas.size(), 1u) << c.name;
        if (c.box) {
            EXPECT_EQ(cajas[0], c.box) << c.name;
        } else {
            // The cut line is named with its first 1,999 units.
            EXPECT_EQ(cajas[0].substr(0, 22), "Error en IDIOMA.DEF: L") << c.name;
            // The opening quote and 1,998 letters make the 1,999 units that are kept.
            EXPECT_NE(cajas[0].find("'\"" + std::string(1998, 'x') + "' deber"), std::string::npos) << c.name;
        }
        EXPECT_EQ(plat::Utf16ToUtf8(plat::HeadlessUi().Boxes()[0].caption), c.caption) << c.name;
        EXPECT_FALSE(Existe("idioma.fst")) << c.name;
        // What was read before the fault stays.
        EXPECT_STREQ(t.Nombre_Idioma(0), "English") << c.name;
    }
    // The large count appended no line.
    Escribe_Idioma(Texto_Prueba("numero=40000\r\n"));
    TTablaPrueba t;
    EXPECT_FALSE(t.Carga(0));
    EXPECT_EQ(t.demo.Num_Lineas(), 0);
    EXPECT_STREQ(*t.windows.Siguiente, "W9en");
}

TEST_F(TIdiomaDefTest, ASectionThatMustNotGrowThrowsOnTheFirstNewLine)
{
    Escribe_Idioma(Texto_Prueba(Cuerpo_Demo(2)));
    TTablaPrueba t;
    DString error;
    t.Init2(0, error, 0);
    // The sections have no lines yet and false forbids adding them, so the error ends the load
    // inside Lee and reaches the caller as a box and a false result, not as an exception.
    EXPECT_FALSE(t.Lee(error, false));
    ASSERT_EQ(Cajas().size(), 1u);
    EXPECT_EQ(Cajas()[0], "Error, primer = false !!!!!!! ");
    // Once the lines exist, a reload need not grow.
    ASSERT_TRUE(t.Lee(error, true));
    t.Cambia_Idioma(1);
    EXPECT_STREQ(t.demo[1], "d1es");
}

TEST_F(TIdiomaDefTest, TextsStayValidWhileAnotherThreadSwitchesTheLanguage)
{
    constexpr int kLineas = 40;
    Escribe_Idioma(Texto_Prueba(Cuerpo_Demo(kLineas)));
    TTablaPrueba t;
    ASSERT_TRUE(t.Carga(0));
    std::atomic<bool> fin{false};
    std::atomic<long> lecturas{0};
    std::atomic<int> malas{0};
    std::thread lector([&] {
        // Holds the pointers of the previous pass: one per line, then the language name and a
        // "Windows" text. The first pass finds them null and skips the comparison.
        std::vector<const char*> guardados(kLineas + 2, nullptr);
        while (!fin.load()) {
            for (int i = 0; i < kLineas; ++i) {
                const char* p = t.demo[i];
                const std::string en = "d" + std::to_string(i) + "en", es = "d" + std::to_string(i) + "es";
                // A switch can fall between two reads, so either language is right, but a mixed or
                // broken text is not.
                if (p != en && p != es) ++malas;
                // A text handed out earlier is still readable and unchanged.
                if (guardados[i] && std::strcmp(guardados[i], en.c_str()) != 0 &&
                    std::strcmp(guardados[i], es.c_str()) != 0)
                    ++malas;
                // Stored after the check, so the pointer is examined one pass later, when the
                // language may have changed under it.
                guardados[i] = p;
            }
            const char* nombre = t.Nombre_Idioma(t.Numero_Idiomas() - 1);
            if (guardados[kLineas] && std::strcmp(guardados[kLineas], "Espa\xF1ol") != 0) ++malas;
            guardados[kLineas] = nombre;
            guardados[kLineas + 1] = *t.windows.Cerrar;
            DString id("{D3}");
            t.Sustituye_Id_Idioma(id);
            if (id != "d3en" && id != "d3es") ++malas;
            ++lecturas;
        }
    });
    // k ends at 59, an odd number, so the last switch is to language 1 and the final text is
    // "d3es".
    for (int k = 0; k < 60; ++k) t.Cambia_Idioma(k % 2);
    while (lecturas.load() < 10) std::this_thread::yield();
    // The wait above lets the reader finish at least ten passes, however fast the switches were.
    // The join has to come before the count is read and before the table the thread uses goes
    // away.
    fin = true;
    lector.join();
    EXPECT_EQ(malas.load(), 0);
    EXPECT_STREQ(t.demo[3], "d3es");
}

}  // namespace

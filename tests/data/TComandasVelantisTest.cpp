/*
 * Checks what the command list says about a command number: its text, its icon in two icon sets,
 * whether it repeats and whether it closes the menu. Wide scans count the known values, and
 * separate lists pin single ones. Texts made from language lines are read through the global
 * Idioma_GPS, so those tests first load tables and point it at them. One fixture writes small
 * tables of its own, the other uses the shipped languages.
 */
#include "data/TComandasVelantis.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/DString.h"
#include "base/IdiomaPruebas.h"
#include "base/RecordingLog.h"
#include "base/TIdiomaDefGPS.h"
#include "data/DatosFixture.h"

using namespace idioma_pruebas;

namespace {

// Makes the tables the engine's language tables while it lives.
class IdiomaDelMotor {
public:
    // Remembers the pointer found on entry. The tables are not owned and must outlive this object,
    // and nested objects must end in reverse order for the first pointer to come back.
    explicit IdiomaDelMotor(TIdiomaDefGPS& tablas) : antes(Idioma_GPS) { Idioma_GPS = &tablas; }
    // A copy would put the same old pointer back a second time, perhaps while another object's
    // tables are in use.
    IdiomaDelMotor(const IdiomaDelMotor&) = delete;
    IdiomaDelMotor& operator=(const IdiomaDelMotor&) = delete;
    ~IdiomaDelMotor() { Idioma_GPS = antes; }

private:
    TIdiomaDefGPS* antes;
};

// Lets the tests pass plain numbers, including those for which the enumeration has no name.
TComandasVelantis C(int32_t n) { return static_cast<TComandasVelantis>(n); }

std::string Nom(int32_t n)
{
    // The string starts with text in it, so a call that appends or writes nothing is noticed. An
    // expected "" passes only if NomComanda really clears it.
    DString out("left over");
    NomComanda(C(n), out);
    return out.c_str();
}

// The values the tests scan: every block and far beyond, and the extremes.
std::vector<int32_t> Valores()
{
    // The single values lie outside the range -50 to 3999 added below, so no number occurs twice.
    // The counting test relies on this.
    std::vector<int32_t> v = {INT_MIN, INT_MIN + 1, -100000, INT_MAX - 1, INT_MAX, 100000, 1 << 20};
    for (int32_t n = -50; n < 4000; ++n) v.push_back(n);
    return v;
}

// A value no block knows: it describes itself as nothing.
void Espera_Desconocida(int32_t n)
{
    SCOPED_TRACE(n);
    EXPECT_EQ(Nom(n), "!!!!");
    EXPECT_EQ(IDiconComanda(C(n), false), -1);
    EXPECT_EQ(IDiconComanda(C(n), true), -1);
    EXPECT_FALSE(ComandaRepetitiva(C(n)));
    // Closing the menu is the default answer, so an unknown value gives true here while its other
    // answers are negative.
    EXPECT_TRUE(ComandaCierraMenu(C(n)));
}

TEST(TComandasVelantisTest, UnknownValuesAndGapsInsideBlocksDescribeNothing)
{
    // Besides the extremes, the list takes numbers between and next to known ones, where a block
    // treated as one unbroken range would answer wrongly.
    for (int32_t n : {-1, 0, INT_MIN, INT_MAX, 9, 13, 100, 118, 125, 139, 153, 176, 182, 207, 208, 264, 284, 288,
                      308, 376, 419, 449, 458, 520, 583, 590, 612, 662, 723, 799, 869, 872, 903, 1004, 1021, 1100,
                      1102, 1125, 1200, 1253, 1300, 1330, 1339, 1359, 1506, 1514, 1608, 1623, 1651, 1810, 1909,
                      2003, 2103, 2211, 2216, 2305, 2358, 2500, 2521, 3000, 3014})
        Espera_Desconocida(n);
    // Command_Archivo_583, the waypoint's link item, is no command of the list.
    Espera_Desconocida(Command_Archivo_583);
    Espera_Desconocida(Command_Ninguna);
}

// 600 values are known: 509 named with a text of their own, 91 reserved with an icon and no text.
TEST(TComandasVelantisTest, CountsOfValuesIconsAndFlags)
{
    int conocidos = 0, reservados = 0, repetitivos = 0, no_cierran = 0, con_icono = 0;
    std::map<int32_t, int> segundo_juego;
    for (int32_t n : Valores()) {
        const int a = IDiconComanda(C(n), false), b = IDiconComanda(C(n), true);
        EXPECT_TRUE(a == -1 || (a >= 0 && a <= 279)) << n;
        EXPECT_TRUE(b == -1 || (b >= 0 && b <= 279)) << n;
        // Records only the commands whose icon differs between the two sets, with the icon of the
        // second set as the value.
        if (a != b) segundo_juego[n] = b;
        if (a != -1) ++con_icono;
        // The bool adds 0 or 1, so this counts the values that repeat.
        repetitivos += ComandaRepetitiva(C(n));
        no_cierran += !ComandaCierraMenu(C(n));
    }
    // Named and reserved values, told apart without the language tables: a reserved value is
    // "!!!!" with an icon or a flag, a named one has some other text (no text included).
    TIdiomaDefGPS vacio;
    // With empty tables a command that reads a language line still gives something other than
    // "!!!!", so it counts as named whatever the languages hold.
    const IdiomaDelMotor motor(vacio);
    for (int32_t n : Valores()) {
        // Tells a reserved value from an unknown one, as both have the text "!!!!". The reserved
        // one differs from the defaults in at least one of icon, repetition or menu closing.
        const bool algo = IDiconComanda(C(n), false) != -1 || ComandaRepetitiva(C(n)) || !ComandaCierraMenu(C(n));
        const std::string t = Nom(n);
        if (t != "!!!!") ++conocidos;
        else if (algo) ++reservados;
    }
    EXPECT_EQ(conocidos, 509);
    EXPECT_EQ(reservados, 91);
    EXPECT_EQ(repetitivos, 18);
    EXPECT_EQ(no_cierran, 31);
    EXPECT_EQ(con_icono, 324);
    // Keys are command numbers and values are second-set icons: 201 has icon 14 in the first set
    // and 29 in the second.
    const std::map<int32_t, int> siete = {{201, 29}, {242, 187}, {252, 181}, {1311, 32},
                                          {1312, 31}, {1313, 33}, {1314, 31}};
    EXPECT_EQ(segundo_juego, siete);
}

TEST(TComandasVelantisTest, IconsFlagsAndReservedValues)
{
    EXPECT_EQ(IDiconComanda(C(201), true), 29);
    EXPECT_EQ(IDiconComanda(C(201), false), 14);
    EXPECT_EQ(IDiconComanda(Command_Vistas_102, true), 3);
    EXPECT_EQ(IDiconComanda(Command_Vistas_102, false), 3);
    EXPECT_EQ(IDiconComanda(Command_Waypoints_454, false), 72);
    EXPECT_EQ(IDiconComanda(Command_Popup_Vuelos_2214, false), 234);
    // Icon 0 is a real icon; only -1 means that there is none.
    EXPECT_EQ(IDiconComanda(Command_Mapas_309, false), 0);
    EXPECT_EQ(IDiconComanda(Command_Vistas_Zoom_200, false), -1);

    EXPECT_TRUE(ComandaCierraMenu(Command_MovingMap_POIs));
    // With 2508 left out, the loop checks ten values that keep the menu open.
    for (int32_t n = 2501; n <= 2511; ++n) {
        if (n == 2508) continue;
        EXPECT_FALSE(ComandaCierraMenu(C(n))) << n;
    }
    EXPECT_FALSE(ComandaCierraMenu(Command_Vistas_Night_Day));
    EXPECT_TRUE(ComandaCierraMenu(Command_Vistas_FullScreen));

    // These are 18 values, the same number the counting test finds. Together the two tests fix the
    // exact set, so a new repeating command needs a change in both.
    for (int32_t n : {101, 102, 132, 133, 134, 135, 1324, 1325, 1326, 1327, 1336, 1337, 1344, 1345, 1346, 1347,
                      1357, 1358})
        EXPECT_TRUE(ComandaRepetitiva(C(n))) << n;
    EXPECT_FALSE(ComandaRepetitiva(Command_Vistas_103));

    // 1324 repeats with an icon and no text; 1346 and 1347 repeat without an icon.
    EXPECT_EQ(Nom(1324), "!!!!");
    EXPECT_EQ(IDiconComanda(C(1324), false), 94);
    EXPECT_EQ(IDiconComanda(C(1346), false), -1);
    EXPECT_EQ(IDiconComanda(C(1347), true), -1);
    EXPECT_EQ(Nom(1101), "!!!!");
    EXPECT_EQ(IDiconComanda(C(1101), false), 65);
    EXPECT_TRUE(ComandaCierraMenu(C(1650)));
}

// Literals, fixed texts and the values without a text of their own need no language tables.
TEST(TComandasVelantisTest, LiteralsFixedTextsAndEmptyTexts)
{
    // These commands answer with an identifier as their text, spelling included, so the strings
    // must match letter for letter.
    EXPECT_EQ(Nom(Command_Vistas_Cursor_Teclas), "Command_Vistas_Cursor_Teclas");
    EXPECT_EQ(Nom(Comanda_LibroVuelo_Guardar_Como), "Comanda_LibroVuelo_Guardar_Como");
    EXPECT_EQ(Nom(Command_Popup_Rutas_Tools_Cancular_Combustible), "Command_Popup_Rutas_Tools_Cancular_Combustible");
    EXPECT_EQ(Nom(Command_Waypoints_Create_Database), "Command_Waypoints_Create_Database");
    EXPECT_EQ(Nom(Command_Vistas_Zoom_200), "Zoom 200%");
    EXPECT_EQ(Nom(Command_MovingMap_Activate_GPS_Silent), "Activate GPS (Silent)!!!");
    EXPECT_EQ(Nom(Command_Mapa3D_Create_Contours), "Create Counturs");
    // An empty text differs from "!!!!": these commands are known, but have nothing to show.
    for (int32_t n : {307, 309, 310, 311, 314, 317, 318, 321, 325, 326, 328, 332, 334, 335, 338, 339, 341, 367, 504,
                      510, 511, 515, 519, 556, 566, 1511, 1512, 1513, 1801, 1805, 1809})
        EXPECT_EQ(Nom(n), "") << n;
}

// The accented fixed texts are code page 1252 bytes: Python's codec gives the same bytes and
// iconv reads them back to the texts.
TEST(TComandasVelantisTest, AccentedTextsAreCp1252AsPythonAndIconvHaveThem)
{
    struct Caso {
        int32_t numero;
        const char* utf8;
    };
    // The UTF-8 bytes are written as escapes so that the source file's encoding does not matter.
    // The second literal is split after \xB1 because a hex escape takes in all hex digits that
    // follow, and the "ad" of "adir" would become part of it.
    const Caso casos[] = {
        {Command_MovingMap_Crear_Marca_Seleccionable, "Crear Marca SELECCIONABLE en la posici\xC3\xB3n del GPS"},
        {Command_MovingMap_Anyadir_Contacto, "!!!!A\xC3\xB1" "adir Contacto"},
        {Command_Vuelos_EnviarPos_Serie_Animacion, "Enviar posicion ERR. por canal serie durante la animaci\xC3\xB3n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        const std::string texto = Nom(c.numero);
        // The text reaches Python as a single-quoted shell argument, so a case added here must not
        // contain a single quote. Python writes raw bytes to its buffer, without a newline that
        // would spoil the comparison.
        const Salida py = Ejecuta("/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(sys.argv[1].encode(\"cp1252\"))' '" +
                                  std::string(c.utf8) + "'");
        // A tool that is missing or fails stops the test here with its own output, rather than as
        // a puzzling difference between texts.
        ASSERT_EQ(py.estado, 0) << py.texto;
        EXPECT_EQ(texto, py.texto);
        // The same bytes go the opposite way, from code page 1252 to UTF-8. The '%s' format keeps
        // printf from interpreting the text or adding a newline.
        const Salida ic = Ejecuta("printf '%s' '" + texto + "' | iconv -f CP1252 -t UTF-8");
        ASSERT_EQ(ic.estado, 0) << ic.texto;
        EXPECT_EQ(ic.texto, c.utf8);
    }
}

// Language tables written for the test: the lines the compositions read, with ampersands.
class TComandasIdiomaTest : public IdiomaFixture {
protected:
    void SetUp() override
    {
        IdiomaFixture::SetUp();
        // The count in the first line matches the number of entries written below. An entry is a
        // quoted text closed by FINIDIOMA, in this section with a key line before some of them.
        std::string windows = "numero=27\r\n";
        for (int i = 0; i < 27; ++i) {
            std::string texto;
            // The first 17 entries carry the built-in keys and, apart from 14 and 15, use the key
            // as their text too. Of the later ones only 22 and 24 to 26 get a key and a text; the
            // rest stay empty.
            if (i < 17) windows += Claves_Windows()[i] + "=\r\n";
            if (i == 14) texto = "&Add";
            else if (i == 15) texto = "Re&move";
            else if (i == 22) texto = "Save && close";
            else if (i == 24) texto = "&Up";
            else if (i == 25) texto = "&Down";
            else if (i == 26) texto = "&&Both";
            else if (i < 17) texto = Claves_Windows()[i];
            if (i == 22 || i >= 24) windows += "kW" + std::to_string(i) + "=\r\n";
            windows += "\"" + texto + "\"\r\nFINIDIOMA\r\n";
        }
        std::string menu = "numero=146\r\n";
        for (int i = 0; i < 146; ++i) {
            const char* t = i == 5 ? "&maps list" : i == 145 ? "Full screen" : i == 28 ? "Zoom &in" : "";
            menu += std::string("\"") + t + "\"\r\nFINIDIOMA\r\n";
        }
        std::string moving = "numero=59\r\n";
        for (int i = 0; i < 59; ++i) moving += std::string("\"") + (i == 58 ? "&Trip" : "") + "\"\r\nFINIDIOMA\r\n";
        std::string vuelos = "numero=81\r\n";
        for (int i = 0; i < 81; ++i)
            vuelos += std::string("\"") + (i == 78 ? "Track" : i == 79 ? "first" : i == 80 ? "second" : "") +
                      "\"\r\nFINIDIOMA\r\n";
        std::string race = "numero=9\r\n";
        for (int i = 0; i < 9; ++i) race += std::string("\"") + (i == 8 ? "Address" : "") + "\"\r\nFINIDIOMA\r\n";
        // Section A declares a single language with code page 1250, the value that the code page
        // test expects on the texts.
        Escribe_Idioma(Texto_GPS({{'A', "\"Polski|pol|1250|1\"\r\nFINIDIOMA\r\n"},
                                  {'B', windows},
                                  {'H', menu},
                                  {'I', vuelos},
                                  {'O', race},
                                  {'R', moving}}));
        DString error;
        // A failed load ends SetUp before the global pointer is changed.
        ASSERT_TRUE(idioma.Init2(0, error, -1)) << error.c_str();
        motor.emplace(idioma);
    }
    void TearDown() override
    {
        // The earlier pointer goes back before the base fixture is taken down, so nothing reaches
        // these tables during that step.
        motor.reset();
        IdiomaFixture::TearDown();
    }

    TIdiomaDefGPS idioma;
    // Declared after the tables, so it is destroyed before them even if TearDown did not reset it.
    // It is optional because the pointer may change only once the tables are loaded.
    std::optional<IdiomaDelMotor> motor;
};

TEST_F(TComandasIdiomaTest, CompositionsAndAmpersands)
{
    // 238 is the bare line; 239 and 2515 add their suffixes.
    EXPECT_EQ(Nom(Command_MovingMap_238), "Trip");
    EXPECT_EQ(Nom(Command_MovingMap_Total_1), "Trip (Total 1)");
    EXPECT_EQ(Nom(Command_MovingMap_Total_2), "Trip (Total 2)");
    // The built-in lines, the Remove line as read, Add with two dots.
    EXPECT_EQ(Nom(Command_Lista_Quitar), "Remove");
    // The line is "&Add": the accelerator mark goes and the command itself adds the two dots.
    EXPECT_EQ(Nom(Command_Lista_Agregar), "Add..");
    // "Windows" lines after the built-in ones; a text with "&&" keeps every ampersand.
    EXPECT_EQ(Nom(Command_Lista_2000), "Save && close");
    EXPECT_EQ(Nom(Command_Edicion_1906), "Up");
    EXPECT_EQ(Nom(Command_Edicion_1907), "Down");
    EXPECT_EQ(Nom(Command_Edicion_1908), "&&Both");
    // The first letter in capitals, after a leading accelerator mark.
    EXPECT_EQ(Nom(Command_Mapas_Map_Manager), "Maps list");
    EXPECT_EQ(Nom(Command_Vuelos_2101), "Track: second");
    EXPECT_EQ(Nom(Command_Vuelos_2102), "Track: first");
    EXPECT_EQ(Nom(Command_Vistas_101), "Zoom in");
    // Commands that share a line.
    EXPECT_EQ(Nom(Command_MovingMap_Address), "Address");
    EXPECT_EQ(Nom(Command_MovingMap_Address_2), "Address");
    EXPECT_EQ(Nom(Command_Vistas_148), "Address");
    EXPECT_EQ(Nom(Command_Vistas_136), "Full screen");
    EXPECT_EQ(Nom(Command_Vistas_FullScreen), "Full screen");
}

TEST_F(TComandasIdiomaTest, TheTextTakesTheLanguagesCodePageAndAMissingLineShows)
{
    DString out("previous text");
    NomComanda(Command_Vistas_101, out);
    EXPECT_EQ(out.f_codepageC(), 1250);
    NomComanda(Command_General_11, out);  // a line past the section's end
    EXPECT_STREQ(out.c_str(), kLineaInexistente);
    // The fixed text replaces the previous one, yet the string still has code page 1250
    // afterwards.
    NomComanda(C(4000), out);
    EXPECT_STREQ(out.c_str(), "!!!!");
    EXPECT_EQ(out.f_codepageC(), 1250);
}

// The shipped idioma.def, written from the registry, holds every line a command names.
class TComandasDistribuidoTest : public DatosFixture {};

TEST_F(TComandasDistribuidoTest, EveryCommandTextIsInTheShippedLanguages)
{
    for (int lengua : {0, 1}) {
        SCOPED_TRACE(lengua);
        idioma.Cambia_Idioma(lengua);
        // Created after the language change and anew on each pass, so it holds only what the scan
        // of this language logs.
        RecordingLog log;
        for (int32_t n : Valores()) EXPECT_EQ(Nom(n).find(kLineaInexistente), std::string::npos) << n;
        // The macro evaluates the streamed part only on failure, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.entries.empty()) << log.entries.front().text;
        // Lines that several commands share.
        EXPECT_EQ(Nom(Command_Mapa3D_605), Nom(Command_Mapa3D_650));
        EXPECT_EQ(Nom(Command_Mapa3D_604), Nom(Command_Mapa3D_654));
        EXPECT_EQ(Nom(Command_MovingMap_Address), Nom(Command_Vistas_148));
        // The suffix is the same in both languages; only the text before it is translated.
        EXPECT_EQ(Nom(Command_MovingMap_Total_2), Nom(Command_MovingMap_238) + " (Total 2)");
    }
    // The loop ended on language 1, and the texts below are those of language 0.
    idioma.Cambia_Idioma(0);
    EXPECT_EQ(Nom(Command_Lista_Agregar), "Add..");
    EXPECT_EQ(Nom(Command_Lista_Quitar), "Remove");
    EXPECT_EQ(Nom(Command_Waypoints_450), "New waypoint");
    EXPECT_EQ(Nom(Command_Vistas_101), "Zoom in");
    EXPECT_EQ(Nom(Command_Edicion_1906), "Move up");
}

}  // namespace

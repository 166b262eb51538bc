/*
 * Checks the lookup functions for field numbers: which numbers are known, and their magnitude,
 * name, abbreviation, IGC code and display unit. The expected numbers are kept as compact range
 * texts, which Numeros expands into sets. Conocidos holds the full set of known fields, and the
 * tests loop over it so that each known field is checked, not just a sample. kFilas lists only the
 * fields with a non-zero magnitude; the remaining known fields are expected to have 0. A new field
 * therefore has to be entered in Conocidos, in the expected count and, if its magnitude is not 0,
 * in kFilas.
 */
#include "data/TEnumCampo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DatosFixture.h"

namespace {

// Field numbers written as "a, b to c, ..." parsed into a set.
std::set<int> Numeros(const std::string& text)
{
    std::set<int> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t fin = text.find(", ", i);
        if (fin == std::string::npos) fin = text.size();
        const std::string part = text.substr(i, fin - i);
        const size_t to = part.find(" to ");
        // For a range, stoi reads the first number and stops at the space before "to".
        const int a = std::stoi(part);
        // " to " is four characters long, so the upper bound starts at to + 4.
        const int b = to == std::string::npos ? a : std::stoi(part.substr(to + 4));
        for (int n = a; n <= b; ++n) out.insert(n);
        // After the last part fin equals the text size, so this moves i past the end and the loop
        // stops.
        i = fin + 2;
    }
    return out;
}

// Built once, on the first call, and shared from then on. The adjoining literals join into one
// text, so each piece except the last must end with ", "; without it the last number of one line
// and the first of the next would fuse.
const std::set<int>& Conocidos()
{
    static const std::set<int> s = Numeros(
    "0 to 27, 29 to 39, 41 to 52, 56 to 119, 121 to 133, 137 to 145, 147 to 149, 152 to 183, "
    "185 to 186, 188 to 197, 200 to 217, 300 to 318, 330 to 335, 337 to 339, 401 to 402, "
    "404 to 411, 415 to 422, 424, 506, 514, 519, 601 to 612, 701 to 726, 801 to 836, "
    "838 to 839, 841 to 845, 901 to 907, 1001 to 1010, 1101 to 1112, 1114 to 1121, "
    "1123 to 1125, 1128, 1201 to 1216, 1301 to 1307, 1401 to 1403, 1502 to 1503, "
    "1601 to 1604, 1701 to 1704, 1706 to 1707, 1801, 1803 to 1804, 1901 to 1902, 2001, 2101, "
    "2103, 2207, 2501 to 2509, 2514 to 2515, 2601 to 2609, 2851 to 2861, 2901, 2911 to 2914, "
    "2921 to 2923, 3001 to 3004");
    return s;
}

// Pairs a magnitude with its fields, written in the range notation that Numeros reads.
struct TFilaMagnitud {
    int magnitud;
    const char* campos;
};

// The fields of each non-zero magnitude; every other known field has magnitude 0.
constexpr TFilaMagnitud kFilas[] = {
    {1, "14, 18, 30, 63 to 65, 78, 107, 112, 143, 145, 148, 153, 301, 309, 335, 404, 415, 424, 1008, 1202, 1208, 1301, 1302, 1704"},
    {2, "6, 12, 23, 36, 37, 41, 43, 44, 57, 71, 91, 92, 119, 121 to 125, 137, 138, 186, 312, 337, 338, 707, 726, 1002, 1010, 1125, 1703, 2514, 2603"},
    {3, "3, 4, 8, 21, 32, 33, 68, 72, 75, 76, 88, 99, 126, 127, 165, 206, 306, 333, 416, 1007, 1009, 1116, 1306, 2601, 2604, 2607"},
    {4, "10, 62, 104, 105, 200, 215, 216, 1003, 1004"},
    {5, "11, 74, 2602"},
    {6, "9, 16, 20, 22, 69, 205, 207, 212, 307, 313, 334, 714, 715, 836, 845, 1124, 1303, 1701, 1702, 2605, 2608, 2609"},
    {7, "17, 39, 50 to 52"},
    {8, "25, 26, 152, 166, 172, 204, 300, 317, 713, 1108, 1121, 1206, 1401, 1602, 1706, 1707"},
    {9, "27, 61, 176, 177, 213"},
    {10, "2, 35, 86, 608, 609"},
    {11, "31, 58, 208, 209, 315, 316, 1307"},
    {12, "59, 60, 158, 159, 214"},
    {13, "706, 805, 809, 833, 834, 1106, 1112"},
    {14, "169, 708, 709, 827, 906, 1103, 1104, 1204"},
    {15, "83 to 85, 601, 607, 828, 1005, 1006, 1209 to 1211"},
    {17, "164, 1203"},
    {18, "0, 24, 418, 705"},
    {19, "149, 170, 211, 331, 332, 703, 903, 1403"},
    {20, "13, 15, 79, 90, 116, 160, 175, 185, 330, 417, 514, 519, 711, 817, 821, 822, 830, 841, 1001, 1107, 1110, 1111, 1114, 1115, 1120, 1123, 1128, 1205, 1207, 1212, 1603, 1604, 1803, 1901, 1902, 2001, 2101"},
    {21, "179 to 183, 1109, 2502, 2503"},
    {22, "5, 38, 718 to 721, 723, 724, 806, 818, 819, 835, 1105, 1118, 1119, 1801, 1804"},
    {23, "174"},
    {24, "178"},
    {25, "717"},
    {26, "2901, 2921"},
    {27, "188 to 197"},
    {28, "2911 to 2914"},
    {29, "2851 to 2861"},
};

using TEnumCampoTest = DatosFixture;

// Returns a std::string so that EXPECT_EQ compares the contents and prints both texts on failure.
std::string Nombre(TEnumCampo c, bool abreviado = false)
{
    DString t;
    Nombre_Campo(c, t, abreviado);
    return t.c_str();
}

std::string Abreviacion(TEnumCampo c)
{
    DString t;
    Abreviacion_Campo(c, t);
    return t.c_str();
}

std::string Codigo(TEnumCampo c)
{
    DString t;
    Codigo_IGC_Campo(c, t);
    return t.c_str();
}

}  // namespace

// The size is asserted first, since a slip in the expected list would make the comparison below
// meaningless. The loop runs from -5 to 11999, which takes in negative numbers, the gaps between
// ranges and numbers far above 3004, the highest known one.
TEST_F(TEnumCampoTest, KnowsExactlyThe464Numbers)
{
    ASSERT_EQ(Conocidos().size(), 464u);
    int n = 0;
    for (int c = -5; c < 12000; ++c) {
        EXPECT_EQ(Campo_Conocido(c), Conocidos().count(c) == 1) << c;
        n += Campo_Conocido(c);
    }
    EXPECT_EQ(n, 464);
}

// Works in two passes: the rows are checked and their fields remembered, then each known field
// that no row mentioned must have magnitude 0. Unknown numbers also give 0, so a zero does not
// tell whether a field exists.
TEST_F(TEnumCampoTest, EveryMagnitudeRowAndZeroForTheRest)
{
    std::set<int> listados;
    for (const TFilaMagnitud& fila : kFilas) {
        for (int c : Numeros(fila.campos)) {
            EXPECT_EQ(Magnitud_Campo(c), fila.magnitud) << c;
            listados.insert(c);
        }
    }
    for (int c : Conocidos()) {
        if (!listados.count(c)) {
            EXPECT_EQ(Magnitud_Campo(c), 0) << c;
        }
    }
    EXPECT_EQ(Magnitud_Campo(2855), 29);
    EXPECT_EQ(Magnitud_Campo(12345), 0);
    EXPECT_EQ(Magnitud_Campo(-1), 0);
}

TEST_F(TEnumCampoTest, EveryKnownFieldHasARealName)
{
    // These fields are known and yet are named "Error", the same text that unknown numbers get.
    // Campo_Conocido is therefore the way to test for existence, not the name.
    const std::set<int> error = Numeros("401, 402, 405 to 411, 1801, 1804, 1901, 1902, 2601 to 2609");
    for (int c : Conocidos()) {
        const std::string n = Nombre(c);
        if (error.count(c)) {
            EXPECT_EQ(n, "Error") << c;
        } else {
            EXPECT_FALSE(n.empty()) << c;
            EXPECT_NE(n, "Error") << c;
            // A name containing this marker would count as a placeholder and not as a real name.
            EXPECT_EQ(n.find("_???_"), std::string::npos) << c;
        }
    }
}

TEST_F(TEnumCampoTest, NamesOfTheRules)
{
    EXPECT_EQ(Nombre(337), "Ascent to next (AscN)");
    EXPECT_EQ(Nombre(337, true), "AscN");
    // Numbered families take their name from the offset: 2855 is the fifth from 2851 and reads
    // "5", and 2913 is the third from 2911 and reads "Port 3".
    EXPECT_EQ(Nombre(2855), "5");
    EXPECT_EQ(Nombre(2851), "1");
    EXPECT_EQ(Nombre(2861), "11");
    EXPECT_EQ(Nombre(2913), "Port 3");
    EXPECT_EQ(Nombre(1), "Date (UTC)");
    EXPECT_EQ(Nombre(2), "Time (UTC)");
    EXPECT_EQ(Nombre(21), "Speed");
    EXPECT_EQ(Nombre(12345), "Error");
    EXPECT_EQ(Nombre(-3), "Error");
    // Odd spacing and spellings stay as they are; accented names are code-page 1252 bytes.
    EXPECT_EQ(Nombre(93), "Atm. Preasure");
    EXPECT_EQ(Nombre(333), "Max. Permited Speed");
    EXPECT_EQ(Nombre(1213), "  timecalc_red0 search");
    EXPECT_EQ(Nombre(96), "PK  actual");
    EXPECT_EQ(Nombre(48), "Barra de Navegaci\xF3n");
    EXPECT_EQ(Nombre(132), "N\xFAmero de vuelo en el aparato:");
    EXPECT_EQ(Nombre(843), "Proyecci\xF3n Display");
    EXPECT_EQ(Nombre(803), "!!!!");
    EXPECT_EQ(Nombre(804), "!!!!");
}

// The name is worked out at each call from the current setting, so text obtained earlier goes
// stale when Use_Flight_for_Track changes.
TEST_F(TEnumCampoTest, Field111FollowsTheFlightSetting)
{
    config->Tracks.Use_Flight_for_Track = true;
    EXPECT_EQ(Nombre(111), "End of flight");
    config->Tracks.Use_Flight_for_Track = false;
    EXPECT_EQ(Nombre(111), "End of track");
}

TEST_F(TEnumCampoTest, Abbreviations)
{
    // Field 0 abbreviates to one space, not to an empty text.
    EXPECT_EQ(Abreviacion(0), " ");
    EXPECT_EQ(Abreviacion(11), "Temp");
    EXPECT_EQ(Abreviacion(19), "Pgps");
    EXPECT_EQ(Abreviacion(21), "V");
    EXPECT_EQ(Abreviacion(101), "Pilot");
    EXPECT_EQ(Abreviacion(102), "Takeoff");
    EXPECT_EQ(Abreviacion(133), "File");
    EXPECT_EQ(Abreviacion(149), "Icon");
    EXPECT_EQ(Abreviacion(333), "Perm.Sp");
    EXPECT_EQ(Abreviacion(404), "Dist");
    EXPECT_EQ(Abreviacion(1304), "#");
    EXPECT_EQ(Abreviacion(338), "AscD");
    EXPECT_EQ(Abreviacion(22), "Bearing");
    EXPECT_EQ(Abreviacion(12345), "Error");
}

// Reading and writing are not exact inverses, because several codes share a field. TAS is read as
// field 4 and written back as IAS; likewise HDM comes back as HDT, and SIV as SIU. The column
// escrito holds the code expected on writing.
TEST_F(TEnumCampoTest, IgcCodes)
{
    const struct {
        const char* codigo;
        TEnumCampo campo;
        const char* escrito;
    } casos[] = {
        {"VAR", 10, "VAR"}, {"IAS", 4, "IAS"}, {"TAS", 4, "IAS"}, {"HDM", 16, "HDT"}, {"HDT", 16, "HDT"},
        {"GSP", 3, "GSP"},  {"SIV", 13, "SIU"}, {"SIU", 13, "SIU"}, {"WDI", 9, "WDI"}, {"WVE", 8, "WVE"},
        {"TMP", 11, "TMP"}, {"ACX", 50, "ACX"}, {"ACY", 51, "ACY"}, {"ACZ", 52, "ACZ"}, {"PUL", 56, "PUL"},
        {"DST", 14, "DST"}, {"RPM", 94, "RPM"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Campo_IGC_desde_Codigo(DString(c.codigo)), c.campo) << c.codigo;
        EXPECT_EQ(Codigo(c.campo), c.escrito) << c.codigo;
    }
    // Matching is case-sensitive, and a code that is not found gives -1.
    EXPECT_EQ(Campo_IGC_desde_Codigo(DString("var")), -1);
    EXPECT_EQ(Campo_IGC_desde_Codigo(DString("")), -1);
    // XXX stands for a field without an IGC code, whether the field is known, like 21, or not,
    // like 12345.
    EXPECT_EQ(Codigo(21), "XXX");
    EXPECT_EQ(Codigo(12345), "XXX");
}

// Field 828 is held to a fixed unit, minutes, while 21 is compared with what Unidades gives for
// speed, so that check does not depend on which speed unit is set.
TEST_F(TEnumCampoTest, DisplayUnits)
{
    EXPECT_EQ(Unidad_Por_Defecto_Campo(828), UNI_MINUTO);
    EXPECT_EQ(Unidad_Por_Defecto_Campo(21), Unidades->Unidad_Por_Defecto(TM_VELOCIDAD));
    EXPECT_STREQ(Nombre_Unidad_Campo(21), Unidades->Nombre_Unidad_Mag(TM_VELOCIDAD));
}

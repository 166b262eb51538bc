/*
 * Checks how a TUnidades object picks units, converts, parses and formats values, and stores the
 * user's choices. The object follows the settings behind the global Config, so a test that needs
 * them calls Arranca first, which builds a TConfig from gps.ini and points Config at it; TearDown
 * puts the former pointer back. Tables hold magnitudes and units as plain numbers, which M and U
 * cast, so codes without a meaning can be tried too. The last two tests compare the factors and
 * temperatures with the GNU units program, run as a command.
 */
#include "base/TUnidades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "RecordingLog.h"
#include "base/TStringNomFitx.h"
#include "base/TConfig.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "support/RunCommand.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A settings object of its own over gps.ini in a temporary data folder, standing in for the
// engine's while the test runs.
class TUnidadesTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        TStringNomFitx::DeleteGlobals();
        previo = Config;
    }
    // Config gets its former value before config is reset, so the global never points at a
    // destroyed settings object. The base class goes last, because the folder it prepared is in
    // use until then.
    void TearDown() override
    {
        Config = previo;
        config.reset();
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    // The settings read from a gps.ini with that text.
    TConfig& Arranca(const std::string& ini = "")
    {
        // Without a text no file is written, and Init works with what the data folder already
        // holds. The file has to be in place before Init, and Config is set only once the object
        // has been initialised.
        if (!ini.empty()) Write("data/gps.ini", ini);
        config = std::make_unique<TConfig>();
        config->Init();
        Config = config.get();
        return *config;
    }

    std::string Ini()
    {
        // Flush comes first so that settings changed in memory are in the file when it is read.
        // Binary mode keeps the \r\n line ends, which the callers search for.
        config->Flush();
        std::ifstream in(Host("data/gps.ini"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static TEnumTipoMagnitudes M(int m) { return static_cast<TEnumTipoMagnitudes>(m); }
    static TEnumUnidades U(int u) { return static_cast<TEnumUnidades>(u); }

    // The object under test belongs to the fixture and is not the global Unidades. It holds no
    // settings pointer given by the test; what Arranca puts in Config is what it sees.
    TUnidades unidades;
    plat::ClockFake reloj;
    std::unique_ptr<TConfig> config;
    TConfig* previo = nullptr;
};

// Whether the call threw the text "Error".
template <class F>
bool Lanza_Error(F f)
{
    // Only a thrown text is caught here. Another type of exception passes through and fails the
    // test by itself, while a different text gives false.
    try {
        f();
    } catch (const char* e) {
        // The characters are compared, not the pointers, because equal literals in two translation
        // units may have different addresses.
        return std::strcmp(e, "Error") == 0;
    }
    return false;
}

TEST_F(TUnidadesTest, TheEngineHoldsOneUnitsObjectFromLoad)
{
    EXPECT_NE(Unidades, nullptr);
}

TEST_F(TUnidadesTest, DefaultUnitsAndTheFixedColumns)
{
    Arranca();
    // magnitude, user's unit with every setting at -1, international, IGC
    const struct {
        // The columns differ where display and storage differ: for magnitude 5 the user sees unit
        // 30, ºC, while the international and IGC columns both give 32, K. For magnitude 7 only
        // the IGC column leaves m/s², with 53, the hundredth of it.
        int m, defecto, internacional, igc;
    } casos[] = {
        {0, 0, 0, 0},     {1, 11, 10, 11},  {2, 10, 10, 10},    {3, 21, 20, 21},    {4, 20, 20, 20},
        {5, 30, 32, 32},  {6, 40, 41, 40},  {7, 50, 50, 53},    {8, 10, 10, 11},    {9, 60, 60, 60},
        {10, 0, 0, 0},    {11, 70, 0, 0},   {12, 71, 70, 70},   {13, 80, 0, 0},     {14, 90, 0, 0},
        {15, 102, 100, 100}, {17, 110, 110, 110}, {18, 0, 0, 0}, {19, 0, 0, 0},     {20, 120, 0, 0},
        {21, 121, 0, 0},  {22, 122, 0, 0},  {23, 130, 0, 0},    {24, 140, 140, 140}, {25, 0, 0, 0},
        {31, 150, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(unidades.Unidad_Por_Defecto(M(c.m)), c.defecto);
        EXPECT_EQ(unidades.Unidad_Internacional(M(c.m)), c.internacional);
        EXPECT_EQ(unidades.Unidad_Standard_IGC(M(c.m)), c.igc);
    }
    // Codes in a gap, such as 16 or 26, throw just like -1 and 1000, which lie outside the table.
    // IsMagnitudeString must not throw for them, and it says yes to 28 and 29 although these have
    // no default unit.
    for (int m : {16, 26, 27, 28, 29, 30, 32, -1, 1000}) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(Lanza_Error([&] { unidades.Unidad_Por_Defecto(M(m)); }));
        EXPECT_EQ(unidades.IsMagnitudeString(M(m)), m == 28 || m == 29);
    }
    EXPECT_TRUE(unidades.IsMagnitudeString(M(0)));
    EXPECT_FALSE(unidades.IsMagnitudeString(M(1)));
    // Unlike Unidad_Por_Defecto, this lookup answers an unknown code with 0 instead of throwing.
    EXPECT_EQ(unidades.Unidad_Internacional(M(40)), 0);
}

TEST_F(TUnidadesTest, NamesAndTheirLookup)
{
    Arranca();
    // Every named unit: its name, and whether Busca_Unidad finds it by that name.
    const struct {
        int u;
        // The sign before C and F is the single byte 0xBA. The literal is split after it because C
        // and F are hexadecimal digits and would otherwise be read as part of the escape.
        const char* nombre;
        // Some names can be shown but not looked up: "s", "min", "h", "W" and "Mb" must give 0
        // from Busca_Unidad although Nombre_Unidad returns them.
        bool buscable;
    } casos[] = {
        {10, "m", true},       {11, "km", true},         {12, "Mi", true},       {13, "nm", true},
        {14, "ft", true},      {15, "brazas", true},     {20, "m/s", true},      {21, "km/h", true},
        {22, "MPH", true},     {23, "kt", true},         {24, "ft/min", true},   {25, "m/min", true},
        {26, "m/h", true},     {27, "min/km", true},     {30, "\xBA" "C", true}, {31, "\xBA" "F", true},
        {32, "K", true},       {40, "\xBA", true},       {41, "rad", true},      {50, "m/s\xB2", true},
        {51, "g", true},       {52, "km/h/s", true},     {53, "cent_m/s\xB2", false}, {60, "W", false},
        {71, "%", true},       {80, "m/pixel", true},    {82, "pixel/m", true},  {100, "s", false},
        {101, "min", false},   {102, "h", false},        {110, "m\xB2", true},   {111, "hect", true},
        {112, "km\xB2", true}, {130, "J", true},         {131, "KJ", true},      {132, "cal", true},
        {133, "Kcal", true},   {134, "MJ", true},        {135, "KWh", true},     {140, "Kg", true},
        {150, "Mb", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.u);
        EXPECT_STREQ(unidades.Nombre_Unidad(U(c.u), false), c.nombre);
        EXPECT_STREQ(unidades.Nombre_Unidad(U(c.u), true), c.nombre);
        EXPECT_EQ(unidades.Busca_Unidad(c.nombre), c.buscable ? c.u : 0);
    }
    for (int u : {0, 70, 90, 120, 121, 122}) EXPECT_STREQ(unidades.Nombre_Unidad(U(u), false), "") << u;
    // The second argument asks for the form used in lists. For the map scale the two forms differ:
    // the list shows a pattern, the plain form is empty, and the lookup accepts the pattern.
    EXPECT_STREQ(unidades.Nombre_Unidad(UNI_ESCALA, true), "1:XXX.XXX");
    EXPECT_STREQ(unidades.Nombre_Unidad(UNI_ESCALA, false), "");
    EXPECT_EQ(unidades.Busca_Unidad("1:XXX.XXX"), UNI_ESCALA);
    // The lookup is exact. "KM" and "kg" fail on case alone, since "km" and "Kg" are known, and "m
    // " fails because the trailing blank is not trimmed.
    for (const char* otro : {"KM", "", "yd", "m ", "kg"}) EXPECT_EQ(unidades.Busca_Unidad(otro), 0) << otro;
    EXPECT_EQ(unidades.Busca_Unidad(nullptr), 0);
    // These codes fall before, between or after the blocks of units and throw. That sets them
    // apart from 0, 70 or 90 above, which are accepted and have an empty name.
    for (int u : {-1, 1, 9, 16, 33, 54, 83, 103, 136, 151, 100000})
        EXPECT_TRUE(Lanza_Error([&] { unidades.Nombre_Unidad(U(u), false); })) << u;
    EXPECT_STREQ(unidades.Nombre_Unidad_Mag(TM_TEMPERATURA), "\xBA" "C");
}

TEST_F(TUnidadesTest, ConversionsBetweenUnits)
{
    TConfig& c = Arranca();
    // The scale row depends on this pixel size: 1 m per pixel is 1000 mm shown on 0.5 mm, and 1000
    // / 0.5 = 2000.
    c.Mapa.Resolucion_Pant_mmPIX = 0.5;
    const struct {
        double v;
        // A pace is a reciprocal, not a multiple, of a speed: 60 / 10 km/h = 6 min/km, and 60 / 6
        // leads back to 10. A speed of 0 gives 0 instead of a division by zero. The row from 27 to
        // 27 must skip that step, or 3 would become 20.
        int m, from, to;
        double esperado;
    } casos[] = {
        {10, 3, 21, 27, 6},                 // 10 km/h is a pace of 6 min/km
        {0, 3, 21, 27, 0},                  // no speed, no pace
        {6, 3, 27, 21, 10},
        {1, 1, 12, 10, 1609.344},
        {1, 1, 13, 10, 1852},
        {1, 3, 23, 21, 1.852},              // one knot in km/h
        {1, 3, 22, 20, 0.44704},
        {1, 7, 51, 50, 9.80665},
        {100, 5, 30, 31, 212},
        {0, 5, 32, 30, -273.15},
        {-40, 5, 31, 30, -40},
        {5, 13, 80, 82, 0.2},               // pixel/m is the inverse of m/pixel
        {0.2, 13, 82, 80, 5},
        {1, 13, 80, 81, 2000},              // 1 m/pixel on 0.5 mm pixels: 1:2000
        {3, 0, 27, 27, 3},                  // the same unit: unchanged
        {1, 23, 135, 132, 3600000 / 4.186},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.v << " " << k.m << " " << k.from << "->" << k.to);
        // The tolerance grows with the expected value but stays at 1e-9 or more, so the same check
        // serves an expected 0 and the roughly 860,000 calories of one KWh.
        EXPECT_NEAR(unidades.Convierte(k.v, M(k.m), U(k.from), U(k.to)), k.esperado, 1e-9 * (1 + std::fabs(k.esperado)));
    }
    // The temperatures and the codes that are no unit have no factor.
    EXPECT_TRUE(Lanza_Error([&] { unidades.Convierte(1, TM_DISTANCIA, UNI_CELSIUS, UNI_METRO); }));
    EXPECT_TRUE(Lanza_Error([&] { unidades.Convierte(1, TM_DISTANCIA, U(16), UNI_METRO); }));
}

TEST_F(TUnidadesTest, MetricAndUserValues)
{
    TConfig& c = Arranca();
    // A setting holds the distance of the unit's code from the first code of its block: 1 here
    // means 30 + 1 = 31, ºF, and 7 below means 20 + 7 = 27, min/km. The value -1 stands for the
    // default unit.
    c.Units.Unidad_Temperatura = 1;  // ºF
    c.Units.Unidad_Velocidad = 7;    // min/km
    EXPECT_NEAR(unidades.Convierte_a_Metrico(20, TM_TEMPERATURA, UNI_CELSIUS), 293.15, 1e-12);
    // UNI_USUARIO makes the conversion start from the unit in the settings, here ºF: 212 ºF is 100
    // ºC, and 100 + 273.15 gives 373.15 K.
    EXPECT_NEAR(unidades.Convierte_a_Metrico(212, TM_TEMPERATURA, UNI_USUARIO), 373.15, 1e-12);
    EXPECT_NEAR(unidades.Convierte_a_Usuario(373.15, TM_TEMPERATURA), 212, 1e-12);
    // Six minutes per kilometre is 1000 m in 360 s, about 2.78 m/s. The next line takes the same
    // speed back to the pace.
    EXPECT_NEAR(unidades.Convierte_a_Metrico(6, TM_VELOCIDAD, UNI_USUARIO), 1000.0 / 360, 1e-12);
    EXPECT_NEAR(unidades.Convierte_a_Usuario(1000.0 / 360, TM_VELOCIDAD), 6, 1e-12);
    EXPECT_EQ(unidades.Convierte_a_Usuario(0, TM_VELOCIDAD), 0);
    // The distance setting was left alone, so the user's unit is still km and 2 becomes 2000 m.
    EXPECT_NEAR(unidades.Convierte_a_Metrico(2, TM_DISTANCIA, UNI_USUARIO), 2000, 1e-9);
    c.Units.Unidad_Temperatura = 2;  // K
    // Kelvin is already the metric unit of temperature, so the value must come back untouched and
    // an exact comparison is right.
    EXPECT_EQ(unidades.Convierte_a_Usuario(300, TM_TEMPERATURA), 300);
    c.Units.Unidad_Temperatura = 0;  // ºC
    EXPECT_NEAR(unidades.Convierte_a_Usuario(300, TM_TEMPERATURA), 26.85, 1e-12);
}

TEST_F(TUnidadesTest, AnglesAreShownWithinOneTurn)
{
    Arranca();
    const struct {
        // Whole turns end at different sides: 2π and 4π give 360, while -2π gives 0. Other angles
        // are brought into the turn, so 5π/2, which is 450 degrees, gives 90, and -9π/2, which is
        // -810, gives -810 + 1080 = 270.
        double rad, grados;
    } casos[] = {
        {-kPi / 2, 270}, {0, 0}, {2 * kPi, 360}, {4 * kPi, 360}, {5 * kPi / 2, 90},
        {-2 * kPi, 0},   {-9 * kPi / 2, 270}, {kPi, 180},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(unidades.Convierte_a_Usuario(c.rad, TM_ANGULO), c.grados, 1e-9) << c.rad;
    // Huge angles take no time and stay within the turn; an infinite one is no angle.
    const double grande = unidades.Convierte_a_Usuario(1e300, TM_ANGULO);
    // At this size the remainder is a matter of rounding, so only the range is checked. Both ends
    // are allowed because 360 is a valid result.
    EXPECT_GE(grande, 0);
    EXPECT_LE(grande, 360);
    EXPECT_TRUE(std::isnan(unidades.Convierte_a_Usuario(INFINITY, TM_ANGULO)));
    EXPECT_TRUE(std::isnan(unidades.Convierte_a_Usuario(-INFINITY, TM_ANGULO)));
}

TEST_F(TUnidadesTest, ReadingANumberWithItsUnit)
{
    TConfig& c = Arranca();
    const struct {
        int m;
        const char* texto;
        // The result is in the user's unit of the magnitude, not in the metric one: "1 Mi" as a
        // distance gives 1.609344 because that unit is km, and "0 K" gives -273.15 because
        // temperatures are shown in ºC.
        double esperado;
        // False does not mean that the number is dropped. "1000 yd" still returns 1000, and "1000
        // km/h" read as a height is converted to m/s by its own factor, 1000 / 3.6. Blanks after
        // the number do no harm, even inside the unit, as "f t" shows.
        bool valido;
    } casos[] = {
        {2, "1000 ft", 304.8, true},
        {2, "1000", 1000, true},
        {2, "1000 yd", 1000, false},        // no unit: taken as metres, but flagged
        {2, " 1000 ft", 0, false},          // a leading blank ends the number at once
        {2, "1000 km/h", 1000 / 3.6, false},  // a unit of another magnitude
        {2, "-12.5m", -12.5, true},
        {2, "1000\t f t", 304.8, true},
        {2, "ft", 0, false},
        {2, "-.", 0, false},
        {2, "", 0, false},
        {1, "1 Mi", 1.609344, true},
        {1, "500 m", 0.5, true},
        {1, "2 nm", 3.704, true},
        {3, "10 kt", 18.52, true},
        {5, "212 \xBA" "F", 100, true},
        {5, "0 K", -273.15, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        // Starting from the opposite of the expected flag makes a call that never writes it fail.
        bool valido = !k.valido;
        EXPECT_NEAR(unidades.Lee_String_Unit(M(k.m), DString(k.texto), &valido), k.esperado, 1e-9);
        EXPECT_EQ(valido, k.valido);
    }
    // The flag may be left out by callers that want only the value.
    EXPECT_NEAR(unidades.Lee_String_Unit(TM_ALTURA, DString("1000 ft")), 304.8, 1e-9);
    // In feet, a number in metres is converted into feet.
    c.Units.Unidad_Alturas = 4;
    EXPECT_NEAR(unidades.Lee_String_Unit(TM_ALTURA, DString("304.8 m")), 1000, 1e-9);
}

TEST_F(TUnidadesTest, ReadableLengths)
{
    TConfig& c = Arranca();
    const struct {
        double metros;
        int unidad_distancia;  // the stored setting; -1 the default (km)
        // When set, short lengths are given in metres although the distance unit is km: 1500 and
        // 2100 stay in metres, while 3000 becomes 3 km. When clear, even 45 m is given as 0.045
        // km.
        bool corto;
        // With 1 the text shows a nearby round value, while the value handed back stays exact:
        // 1.62 km is written "1.5". In metres 7900 is written 7500, 24000 goes down to 20000 and
        // 25000 up to 30000. The sign is kept, and 0 stays 0.
        int modo;
        bool nombre;
        double v;
        int u;
        const char* texto;
    } casos[] = {
        {1500, -1, true, 0, true, 1500, 10, "1500 m"},
        {3000, -1, true, 0, true, 3, 11, "3.000 km"},
        {2100, -1, true, 0, false, 2100, 10, "2100"},
        {1620, -1, false, 1, false, 1.62, 11, "1.5"},
        {1620, -1, false, 1, true, 1.62, 11, "1.5 km"},
        {300, -1, false, 1, false, 0.3, 11, "0.3"},     // the round value below 1
        {150, -1, false, 1, false, 0.15, 11, "0.15"},   // not cut to 0.14
        {75, -1, false, 1, false, 0.075, 11, "0.075"},
        {950, -1, false, 1, false, 0.95, 11, "1"},
        {45, -1, false, 1, false, 0.045, 11, "0.05"},
        {-1620, -1, false, 1, false, -1.62, 11, "-1.5"},
        {-300, -1, false, 1, false, -0.3, 11, "-0.3"},
        {0, -1, false, 1, false, 0, 11, "0"},
        {7900, 0, false, 1, false, 7900, 10, "7500"},  // metres as the distance unit
        {24000, 0, false, 1, false, 24000, 10, "20000"},
        {25000, 0, false, 1, false, 25000, 10, "30000"},
        {1000, 0, false, 1, false, 1000, 10, "1000"},
        {1609.344 * 4, 2, false, 0, true, 4, 12, "4.000 Mi"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.metros << " modo " << k.modo);
        // Set anew for each row, because the rows switch between the default, metres (0) and miles
        // (2), and the setting lasts from one row to the next.
        c.Units.Unidad_Distancia = k.unidad_distancia;
        double v = k.metros;
        TEnumUnidades u = UNI_NINGUNA;
        // The starting text shows whether the call replaces it: appended output would begin with
        // "old".
        DString texto("old");
        unidades.Convierte_a_Longitud_Oportuna(v, u, texto, k.corto, k.modo, k.nombre);
        EXPECT_NEAR(v, k.v, 1e-9 * (1 + std::fabs(k.v)));
        EXPECT_EQ(u, k.u);
        EXPECT_STREQ(texto.c_str(), k.texto);
    }
}

TEST_F(TUnidadesTest, DecimalsDigitsAndLists)
{
    TConfig& c = Arranca();
    EXPECT_EQ(unidades.Decimales_Display(TM_ALTURA), 0);          // metres for altitudes
    EXPECT_EQ(unidades.Decimales_Display(TM_DISTANCIA_CORTA), 1);  // metres otherwise
    EXPECT_EQ(unidades.Decimales_Display(TM_DISTANCIA), 3);
    EXPECT_EQ(unidades.Decimales_Display(TM_ACELERACION), 2);
    EXPECT_EQ(unidades.Decimales_Display(TM_RATIO), 2);
    EXPECT_EQ(unidades.Decimales_Display(TM_ANGULO), 0);
    EXPECT_EQ(unidades.Decimales_Display(TM_SIN_UNIDAD_20), 0);
    c.Units.Unidad_Alturas = 4;  // ft
    EXPECT_EQ(unidades.Decimales_Display(TM_ALTURA), 0);
    c.Units.Unidad_Alturas = 5;  // brazas
    // A braza is a fathom, about 1.83 m, and keeps one decimal; metres and feet, the smaller
    // units, show altitudes without any.
    EXPECT_EQ(unidades.Decimales_Display(TM_ALTURA), 1);
    EXPECT_EQ(unidades.Cifras_Display(TM_ANGULO), 3);
    EXPECT_EQ(unidades.Cifras_Display(TM_DISTANCIA), 0);
    EXPECT_TRUE(Lanza_Error([&] { unidades.Decimales_Display(M(16)); }));

    // The lists have an order of their own, not that of the codes: distances begin with km, 11,
    // and metres, 10, come fourth. They also limit what may be chosen: m/s is missing from the
    // speeds of magnitude 3, and brazas appear only for heights. Magnitudes without a list, and
    // unknown ones, leave both vectors empty, which gives just "|".
    const struct {
        int m;
        std::string lista;  // codes, then the list-form names
    } casos[] = {
        {1, "11 12 13 10 14 | km Mi nm m ft"},
        {2, "10 14 15 | m ft brazas"},
        {3, "21 22 23 27 | km/h MPH kt min/km"},
        {4, "20 24 25 26 | m/s ft/min m/min m/h"},
        {5, "30 31 32 | \xBA" "C \xBA" "F K"},
        {6, "40 41 | \xBA rad"},
        {7, "50 51 52 | m/s\xB2 g km/h/s"},
        {8, "11 12 13 10 14 | km Mi nm m ft"},
        {13, "80 81 82 | m/pixel 1:XXX.XXX pixel/m"},
        {17, "110 111 112 | m\xB2 hect km\xB2"},
        {23, "130 131 132 133 134 135 | J KJ cal Kcal MJ KWh"},
        {24, "140 | Kg"},
        {9, "|"}, {15, "|"}, {16, "|"}, {31, "|"}, {-3, "|"}, {99, "|"},
    };
    for (const auto& k : casos) {
        Vector<TEnumUnidades> codigos;
        Vector<DString> nombres;
        // The element type of the vector picks the overload: one fills in codes, the other names.
        // Both must follow the same order, since an index in one list has to mean the same unit in
        // the other.
        unidades.Rellena_Lista_Combo(codigos, M(k.m));
        unidades.Rellena_Lista_Combo(nombres, M(k.m));
        std::string visto;
        for (int i = 0; i < codigos.Num(); ++i) visto += std::to_string(codigos[i]) + " ";
        visto += "|";
        for (int i = 0; i < nombres.Num(); ++i) visto += std::string(" ") + nombres[i].c_str();
        EXPECT_EQ(visto, k.lista) << k.m;
    }
}

TEST_F(TUnidadesTest, ChangingAUserUnitStoresOnlyUnitsOfTheList)
{
    TConfig& c = Arranca();
    unidades.Cambia_Default_Unit(TM_DISTANCIA, UNI_MILLA);
    // The miles have code 12 and their block starts at 10, so 2 is stored.
    EXPECT_EQ(c.Units.Unidad_Distancia.GetValor(), 2);
    EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_DISTANCIA), UNI_MILLA);
    unidades.Cambia_Default_Unit(TM_VELOCIDAD, UNI_MIN_KM);
    EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_VELOCIDAD), UNI_MIN_KM);
    unidades.Cambia_Default_Unit(TM_ESCALA_MAPA, UNI_PIXEL_M);
    EXPECT_EQ(c.Units.Unidad_Escala_Mapa.GetValor(), 2);
    // Not of the list: m/s for speeds, brazas for distances, another block, no unit.
    for (TEnumUnidades u : {UNI_M_S, UNI_BRAZA, UNI_KM_H_S, UNI_NINGUNA, UNI_USUARIO, U(29)})
        unidades.Cambia_Default_Unit(TM_VELOCIDAD, u);
    unidades.Cambia_Default_Unit(TM_DISTANCIA, UNI_BRAZA);
    // After six refused units for the speed and one for the distance, both settings must still
    // hold the choices made at the start.
    EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_VELOCIDAD), UNI_MIN_KM);
    EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_DISTANCIA), UNI_MILLA);
    // Without a setting nothing changes; a magnitude outside the table is no error here.
    unidades.Cambia_Default_Unit(TM_ANGULO, UNI_RADIAN);
    EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_ANGULO), UNI_GRADO);
    unidades.Cambia_Default_Unit(M(77), UNI_METRO);
    // Reading the file back shows that the accepted changes are saved as offsets: 12 - 10 = 2 for
    // the distance and 27 - 20 = 7 for the speed. The refused ones left no trace in these two
    // entries.
    const std::string ini = Ini();
    EXPECT_NE(ini.find("Unidad_Distancia=2\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Unidad_Velocidad=7\r\n"), std::string::npos) << ini;
}

TEST_F(TUnidadesTest, StoredValuesNamingNoUnitOfTheListGiveTheDefaultOnce)
{
    // Valid values read first: a wrong value is reported when it replaces another.
    Arranca();
    for (TEnumTipoMagnitudes m : {TM_VELOCIDAD, TM_DISTANCIA, TM_TEMPERATURA, TM_ALTURA})
        unidades.Unidad_Por_Defecto(m);
    // The old settings object goes before the new gps.ini is written, so nothing done in its
    // destructor can touch the text under test.
    config.reset();
    Arranca(
        "[Units]\r\nUnidad_Velocidad=0\r\nUnidad_Distancia=-5\r\nUnidad_Temperatura=99999\r\n"
        "Unidad_Alturas=2147483647\r\nUnidad_Anillo=x\r\nUnidad_Area=1\r\n");
    // The log is recorded only from here on, so messages from loading the settings are not counted
    // among the entries below.
    RecordingLog log;
    // Three rounds ask for the same wrong settings again, also through the name and the decimals,
    // to show that the default comes back each time while the report does not.
    for (int vez = 0; vez < 3; ++vez) {
        EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_VELOCIDAD), UNI_KM_H);  // m/s is not offered
        EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_DISTANCIA), UNI_KM);
        EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_TEMPERATURA), UNI_CELSIUS);
        // The stored value is the largest 32-bit int; adding the block's first code, 10, would not
        // fit in one.
        EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_ALTURA), UNI_METRO);
        EXPECT_STREQ(unidades.Nombre_Unidad_Mag(TM_VELOCIDAD), "km/h");
        EXPECT_EQ(unidades.Decimales_Display(TM_TEMPERATURA), 1);
    }
    // A text that is no number reads as 0: metres, which the ring offers.
    EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_DISTANCIA_CORTA), UNI_METRO);
    // A valid entry next to the wrong ones is still used: 110 + 1 = 111, hectares.
    EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_AREA), UNI_HECTAREA);
    // One entry for each of the four wrong settings, in the order of their first use: speed,
    // distance, temperature, altitude.
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[0].text, "TUnidades: Units\\Unidad_Velocidad = 0 names no unit of its list; the default unit is used");
    EXPECT_NE(log.entries[3].text.find("Unidad_Alturas = 2147483647"), std::string::npos);
    // Another wrong value is reported again.
    Config->Units.Unidad_Velocidad = 9;
    EXPECT_EQ(unidades.Unidad_Por_Defecto(TM_VELOCIDAD), UNI_KM_H);
    // The new value 9 would be code 29, which is no unit. It is reported although the speed
    // setting has been reported before, because the value changed.
    EXPECT_EQ(log.entries.size(), 5u);
}

// ---- Against GNU units

// What GNU units gives for one "from" in "to", 15 figures.
double Units(const std::string& from, const std::string& to)
{
    // The option -t reduces the output to the bare number, and the single quotes keep blanks and
    // parentheses away from the shell. Output that is no number becomes 0 in atof, which then
    // fails the comparison.
    return std::atof(RunCommand("units -t -d 15 '" + from + "' '" + to + "'").c_str());
}

bool Hay_Units()
{
    return std::system("command -v units > /dev/null 2>&1") == 0;
}

TEST_F(TUnidadesTest, FactorsAgreeWithGnuUnits)
{
    ASSERT_TRUE(Hay_Units()) << "GNU units is missing: install the Debian package 'units'";
    Arranca();
    // One of the unit (a value of it for the pace) in the metric unit of its magnitude.
    const struct {
        int m, u;
        // The pace is given as 4 and compared with a reciprocal, because min/km and m/s are not of
        // the same dimension: 4 min/km is 1000 m in 240 s, about 4.17 m/s.
        double v;
        const char *desde, *hacia;
    } casos[] = {
        {1, 11, 1, "km", "m"},         {1, 12, 1, "mile", "m"},       {1, 13, 1, "nmi", "m"},
        {1, 14, 1, "ft", "m"},         {2, 15, 1, "fathom", "m"},     {3, 21, 1, "km/hr", "m/s"},
        {3, 22, 1, "mph", "m/s"},      {3, 23, 1, "knot", "m/s"},     {4, 24, 1, "ft/min", "m/s"},
        {4, 25, 1, "m/min", "m/s"},    {4, 26, 1, "m/hr", "m/s"},     {3, 27, 4, "1/(4 min/km)", "m/s"},
        {6, 40, 1, "degree", "radian"}, {7, 51, 1, "gravity", "m/s^2"}, {7, 52, 1, "km/hr/s", "m/s^2"},
        {7, 53, 1, "cm/s^2", "m/s^2"}, {12, 71, 1, "percent", "1"},   {15, 101, 1, "min", "s"},
        {15, 102, 1, "hr", "s"},       {17, 111, 1, "hectare", "m^2"}, {17, 112, 1, "km^2", "m^2"},
        {23, 131, 1, "kJ", "J"},       {23, 134, 1, "MJ", "J"},       {23, 135, 1, "kWh", "J"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.desde);
        const double esperado = Units(k.desde, k.hacia);
        // A purely relative tolerance, so a small factor such as that of m/hr is checked as
        // strictly as the 3,600,000 J of a kWh.
        EXPECT_NEAR(unidades.Convierte_a_Metrico(k.v, M(k.m), U(k.u)), esperado, 1e-13 * esperado);
    }
    // Between two units that are not metric.
    EXPECT_NEAR(unidades.Convierte(1, TM_VELOCIDAD, UNI_MPH, UNI_NUDO), Units("mph", "knot"), 1e-13);
    // One nautical mile is about 6076 ft, so this absolute tolerance is wider than those of its
    // neighbours, whose results are near 1.
    EXPECT_NEAR(unidades.Convierte(1, TM_DISTANCIA, UNI_MILLA_NAUTICA, UNI_PIE), Units("nmi", "ft"), 1e-9);
    EXPECT_NEAR(unidades.Convierte(36, TM_VELOCIDAD, UNI_KM_H, UNI_MIN_KM), Units("1/(36 km/hr)", "min/km"), 1e-13);

    // The calorie is kept at 4.186 J; GNU units has the thermochemical 4.184 J.
    EXPECT_EQ(unidades.Convierte_a_Metrico(1, TM_ENERGIA, UNI_CALORIA), 4.186);
    EXPECT_EQ(unidades.Convierte_a_Metrico(1, TM_ENERGIA, UNI_KCAL), 4186);
    EXPECT_NEAR(Units("cal", "J"), 4.184, 1e-12);
    EXPECT_NEAR(Units("kcal", "J"), 4184, 1e-9);
}

TEST_F(TUnidadesTest, TemperaturesAgreeWithGnuUnits)
{
    ASSERT_TRUE(Hay_Units()) << "GNU units is missing: install the Debian package 'units'";
    TConfig& c = Arranca();
    for (double t : {-273.15, -40.0, 0.0, 36.6, 100.0, 1234.5}) {
        SCOPED_TRACE(t);
        // std::to_string writes six decimals, enough to hold each value of the list as it is
        // written here.
        const std::string s = std::to_string(t);
        EXPECT_NEAR(unidades.Convierte(t, TM_TEMPERATURA, UNI_CELSIUS, UNI_FAHRENHEIT),
                    Units("tempC(" + s + ")", "tempF"), 1e-9);
        EXPECT_NEAR(unidades.Convierte(t, TM_TEMPERATURA, UNI_FAHRENHEIT, UNI_CELSIUS),
                    Units("tempF(" + s + ")", "tempC"), 1e-9);
        EXPECT_NEAR(unidades.Convierte_a_Metrico(t, TM_TEMPERATURA, UNI_FAHRENHEIT), Units("tempF(" + s + ")", "K"),
                    1e-9);
        EXPECT_NEAR(unidades.Convierte_a_Metrico(t, TM_TEMPERATURA, UNI_CELSIUS), Units("tempC(" + s + ")", "K"), 1e-9);
        // The shift keeps the kelvin value above zero: the lowest temperature gives -273.15 + 300
        // = 26.85 K.
        const double k = t + 300;
        const std::string sk = std::to_string(k);
        EXPECT_NEAR(unidades.Convierte(k, TM_TEMPERATURA, UNI_KELVIN, UNI_FAHRENHEIT), Units(sk + " K", "tempF"), 1e-9);
        c.Units.Unidad_Temperatura = 1;
        EXPECT_NEAR(unidades.Convierte_a_Usuario(k, TM_TEMPERATURA), Units(sk + " K", "tempF"), 1e-9);
        // Back to the default unit, ºC, so the same kelvin value is now compared with tempC.
        c.Units.Unidad_Temperatura = -1;
        EXPECT_NEAR(unidades.Convierte_a_Usuario(k, TM_TEMPERATURA), Units(sk + " K", "tempC"), 1e-9);
    }
}

}  // namespace

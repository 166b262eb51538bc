/*
 * Checks a general transverse Mercator projection and two national grids with fixed parameters,
 * British and Irish. Parameters enter as word lists and must be stored, written back and cloned
 * unchanged; points then go from degrees to metres and back on a datum chosen by index. The two
 * grids add a further step, splitting metres into square letters and an offset within the square,
 * and joining them again. Outside figures are compared within a tolerance, while copies,
 * parameters and square offsets are compared exactly. Several tests look datums up in the shared
 * Lista_Datums, which must therefore be filled before they run.
 */
#include "geodesy/TProyeccionTransversalMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "geodesy/DatumActualFixture.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"
#include "support/Puntos.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A word list of a parameter text or MAP line.
class Palabras : public Vector<DString> {
public:
    // Word 0 is the keyword and the values start at word 1, so a list for the parsers needs its
    // "TM" or "Projection Setup" in front.
    Palabras(std::initializer_list<const char*> words)
    {
        for (const char* w : words) Insert(DString(w));
    }
};

// The false northing comes before the false easting here, as in the parameter text. Equality is
// exact: the parsers must give the same double as the literal in the test.
void Espera_Param(const TParamTM& p, double lon0, double lat0, double fn, double fe, double k0)
{
    EXPECT_EQ(p.lon0, lon0);
    EXPECT_EQ(p.lat0, lat0);
    EXPECT_EQ(p.falso_norte, fn);
    EXPECT_EQ(p.falso_este, fe);
    EXPECT_EQ(p.k0, k0);
}

int Datum(const char* name)
{
    // The check is EXPECT because ASSERT macros need a function returning void. After a failed
    // lookup the test therefore goes on with the returned value. Index 0 also counts as a failure
    // here, though other tests pass 0 as a datum.
    const int d = Lista_Datums->Busca_Nombre(name);
    EXPECT_GT(d, 0) << name;
    return d;
}

// ---- Transverse Mercator

TEST(TProyeccionTransversalMercator, FieldsDefaultsAndNames)
{
    TProyeccionTransversalMercator tm;
    EXPECT_EQ(tm.tipo, kProyTransversalMercator);
    EXPECT_TRUE(tm.metrico);
    // Negative datum values mean the current datum in the projection calls, so the general
    // projection is tied to no datum of its own.
    EXPECT_EQ(tm.datum_preferido, -1);
    Espera_Param(tm.param, 3, 0, 0, 500000, 0.9996);
    EXPECT_STREQ(tm.Nombre(), "Transversal Mercator");
    EXPECT_STREQ(tm.Nombre_Largo(), "Transversal Mercator");
    EXPECT_FALSE(tm.Usable_Coordenadas());
    EXPECT_FALSE(tm.Tiene_Zona());
    EXPECT_FALSE(tm.Tiene_Hemisferio());
    EXPECT_TRUE(tm.Admite_Uso(0));
    EXPECT_TRUE(tm.Inicializa());

    DString texto("TM,");
    // The values are appended to what the string already holds, so the caller supplies the "TM,"
    // prefix. Each number has eight decimals and its own trailing comma.
    tm.Parametros_a_Texto(texto);
    EXPECT_STREQ(texto.c_str(), "TM,3.00000000,0.00000000,0.00000000,500000.00000000,0.99960000,");

    // Crea hands over a new object that the caller must delete; the unique_ptr does so through the
    // base type.
    std::unique_ptr<TProyeccionVirtual> nuevo(TProyeccionTransversalMercator::Crea());
    EXPECT_EQ(nuevo->tipo, kProyTransversalMercator);
}

TEST(TProyeccionTransversalMercator, ParameterTextAndMapLine)
{
    TProyeccionTransversalMercator tm;
    ASSERT_TRUE(tm.Texto_a_Parametros(Palabras({"TM", "-3", "0", "0", "500000", "0.9996"})));
    Espera_Param(tm.param, -3, 0, 0, 500000, 0.9996);
    // Too few words, or values that make no grid, change nothing.
    EXPECT_FALSE(tm.Texto_a_Parametros(Palabras({"TM", "9", "1", "2", "3"})));
    EXPECT_FALSE(tm.Texto_a_Parametros(Palabras({"TM", "9", "1", "2", "3", "0"})));
    EXPECT_FALSE(tm.Texto_a_Parametros(Palabras({"TM", "9", "1", "2", "3", "nan"})));
    EXPECT_FALSE(tm.Lee_Parametros_MAP(Palabras({"Projection Setup", "9", "1", "2", "3"})));
    // The rejected lists begin with readable values, so a parser that stored them as it went would
    // leave lon0 at 9 instead of -3.
    Espera_Param(tm.param, -3, 0, 0, 500000, 0.9996);

    // The MAP line gives the latitude of origin first, then the meridian, scale, FE and FN.
    ASSERT_TRUE(tm.Lee_Parametros_MAP(Palabras({"Projection Setup", "49", "-2", "0.9996013", "400000", "-100000",
                                                "", "", "", "", ""})));
    // The five values are reordered on the way in: 49, -2, 0.9996013, 400000, -100000 on the line
    // become lon0 -2, lat0 49, northing -100000, easting 400000. The empty words at the end are
    // accepted.
    Espera_Param(tm.param, -2, 49, -100000, 400000, 0.9996013);

    // The text written reads back to the same parameters.
    DString texto("TM,");
    tm.Parametros_a_Texto(texto);
    Vector<DString> palabras;
    ASSERT_TRUE(texto.Separa_En_Palabras(",", palabras, 100, false));
    TProyeccionTransversalMercator otra;
    // The exact match relies on values that fit in eight decimals: 0.9996013 is written as
    // 0.99960130. A scale such as 0.9996012717 would come back rounded.
    ASSERT_TRUE(otra.Texto_a_Parametros(palabras));
    Espera_Param(otra.param, -2, 49, -100000, 400000, 0.9996013);

    std::unique_ptr<TProyeccionVirtual> clon(tm.Clona());
    // The cast proves that the clone keeps its derived type, and the values below, which are not
    // the defaults, prove that the parameters were copied too.
    auto* c = dynamic_cast<TProyeccionTransversalMercator*>(clon.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tipo, kProyTransversalMercator);
    Espera_Param(c->param, -2, 49, -100000, 400000, 0.9996013);
}

TEST(TProyeccionTransversalMercator, ProjectsThroughTheSeriesWithAltitude)
{
    const int ed50 = Datum("European 1950");
    TProyeccionTransversalMercator tm;
    ASSERT_TRUE(tm.Texto_a_Parametros(Palabras({"TM", "-3", "0", "0", "500000", "0.9996"})));
    // Madrid in UTM zone 30 on ED50, as PROJ gives it (merc.gie).
    vector3D v;
    ASSERT_TRUE(tm.Grados_a_Proy(Grados(-3.7038, 40.4168, 650), v, ed50));
    // The point lies 0.7038 degrees west of the meridian at -3, which puts it about 59.7 km below
    // the false easting of 500000.
    EXPECT_NEAR(v.x, 440287.752237, 0.002);
    EXPECT_NEAR(v.y, 4474334.614525, 0.002);
    EXPECT_EQ(v.z, 650);
    vector2D xy;
    ASSERT_TRUE(Grados_a_TM(Grados(-3.7038, 40.4168), xy, ed50, tm.param));
    // Exact equality holds because the method must give the very result of the free function
    // Grados_a_TM; only the altitude is added, passed through as z.
    EXPECT_EQ(v.x, xy.x);
    EXPECT_EQ(v.y, xy.y);

    TPuntoGrados g;
    // A new height shows that the inverse takes the altitude from its own input: 650 in the result
    // would mean a value kept from the forward call.
    v.z = 12;
    ASSERT_TRUE(tm.Proy_a_Grados(v, g, ed50));
    // A difference of 1e-8 degrees is about 1 mm on the ground.
    EXPECT_NEAR(g.x, -3.7038, 1e-8);
    EXPECT_NEAR(g.y, 40.4168, 1e-8);
    EXPECT_EQ(g.altitud, 12);
}

TEST(TProyeccionTransversalMercator, DegenerateParametersAndBadInputFail)
{
    TProyeccionTransversalMercator tm;
    vector3D v;
    TPuntoGrados g;
    EXPECT_FALSE(tm.Grados_a_Proy(Grados(kNaN, 40), v, 0));
    EXPECT_FALSE(tm.Grados_a_Proy(Grados(3, kInf), v, 0));
    EXPECT_FALSE(tm.Proy_a_Grados(vector3D(kNaN, 0, 0), g, 0));
    EXPECT_FALSE(tm.Proy_a_Grados(vector3D(500000, kInf, 0), g, 0));
    // Num() is one past the last valid datum index, the smallest index that must be refused.
    EXPECT_FALSE(tm.Grados_a_Proy(Grados(3, 40), v, Lista_Datums->Num()));
    EXPECT_FALSE(tm.Proy_a_Grados(vector3D(500000, 0, 0), g, Lista_Datums->Num()));

    // A scale of 0 would put every point on the origin and make the inverse infinite.
    tm.param.k0 = 0;
    // Writing to param directly skips the checks of the text parser, so Inicializa and both
    // conversions have to refuse the bad value themselves.
    EXPECT_FALSE(tm.Inicializa());
    EXPECT_FALSE(tm.Grados_a_Proy(Grados(3, 40), v, 0));
    EXPECT_FALSE(tm.Proy_a_Grados(vector3D(500000, 0, 0), g, 0));
    // The scale is made valid again so that the NaN meridian alone can cause the failures below.
    tm.param.k0 = 0.9996;
    tm.param.lon0 = kNaN;
    EXPECT_FALSE(tm.Inicializa());
    EXPECT_FALSE(tm.Grados_a_Proy(Grados(3, 40), v, 0));
}

TEST(TProyeccionTransversalMercator, ClipsRectanglesAroundTheMeridian)
{
    TProyeccionTransversalMercator tm;
    tm.param.lon0 = -100;
    TRectCoord r;
    r.valido = 1;
    r.p1.Set_Grados(Grados(-200, 60));
    r.p2.Set_Grados(Grados(20, 10));
    tm.Recorta_Rect(r);
    // The clip keeps 90.5 degrees on each side of the meridian: -100 - 90.5 = -190.5 and -100 +
    // 90.5 = -9.5. The western limit is not wrapped to 169.5, which would put it east of the other
    // corner. Latitudes stay as they were.
    EXPECT_EQ(r.p1.x, -190.5);
    EXPECT_EQ(r.p2.x, -9.5);
    EXPECT_EQ(r.p1.y, 60);
    EXPECT_EQ(r.p2.y, 10);
}

class TProyeccionTMDatum : public DatumActualFixture {};

TEST_F(TProyeccionTMDatum, NegativeDatumsAreTheCurrentOneAtEachCall)
{
    TProyeccionTransversalMercator tm;
    vector3D en_ed50, en_osgb, v;
    ASSERT_TRUE(tm.Grados_a_Proy(Grados(4, 50), en_ed50, ed50));
    ASSERT_TRUE(tm.Grados_a_Proy(Grados(4, 50), en_osgb, osgb));
    // The two datums must give clearly different northings, or the exact comparisons in the loop
    // could not tell which one was used.
    ASSERT_GT(std::fabs(en_ed50.y - en_osgb.y), 100);
    for (int actual : {-1, -2}) {
        // The same projection object is used before and after each change of the current datum, so
        // a datum remembered from an earlier call would fail the second comparison.
        Actual(ed50);
        ASSERT_TRUE(tm.Grados_a_Proy(Grados(4, 50), v, actual));
        EXPECT_EQ(v.y, en_ed50.y);
        Actual(osgb);
        ASSERT_TRUE(tm.Grados_a_Proy(Grados(4, 50), v, actual));
        EXPECT_EQ(v.y, en_osgb.y);
        // No datum shift: the inverse on the same datum gives the point back.
        TPuntoGrados g;
        ASSERT_TRUE(tm.Proy_a_Grados(v, g, actual));
        EXPECT_NEAR(g.x, 4, 1e-8);
        EXPECT_NEAR(g.y, 50, 1e-8);
    }
}

// ---- British National Grid

struct Referencia {
    double e, n;           // grid easting and northing
    const char* letras;    // the reference's letters
    // For a point outside the lettered area, marked "--", these repeat the full e and n.
    double re, rn;         // the easting and northing within the square
};

TEST(TProyeccion_TM_BNG, FixedGridAndFields)
{
    TProyeccion_TM_BNG bng;
    EXPECT_EQ(bng.tipo, kProyTM_BNG);
    EXPECT_TRUE(bng.metrico);
    EXPECT_EQ(bng.datum_preferido, Datum("Ord Srvy Grt Britn"));
    EXPECT_STREQ(bng.Nombre(), "BGN (British National Grid)");
    EXPECT_STREQ(bng.Nombre_Largo(), "BGN (British National Grid)");
    EXPECT_TRUE(bng.Usable_Coordenadas());
    EXPECT_TRUE(bng.Tiene_Zona());
    EXPECT_FALSE(bng.Tiene_Hemisferio());
    EXPECT_TRUE(bng.Admite_Uso(0));
    Espera_Param(bng.param, -2, 49, -100000, 400000, 0.9996013);

    // Slots 2 and 3 read nothing; slot 1 writes nothing.
    EXPECT_TRUE(bng.Texto_a_Parametros(Palabras({"TM", "-3", "0", "0", "500000", "0.9996"})));
    EXPECT_TRUE(bng.Lee_Parametros_MAP(Palabras({"Projection Setup", "0", "-3", "0.9996", "500000", "0"})));
    // The words passed describe a grid that the general projection accepts, so unchanged
    // parameters show that they were ignored, not rejected. Both readers still return true.
    Espera_Param(bng.param, -2, 49, -100000, 400000, 0.9996013);
    DString texto("x");
    bng.Parametros_a_Texto(texto);
    EXPECT_STREQ(texto.c_str(), "x");

    std::unique_ptr<TProyeccionVirtual> clon(bng.Clona());
    ASSERT_NE(dynamic_cast<TProyeccion_TM_BNG*>(clon.get()), nullptr);
    EXPECT_EQ(clon->tipo, kProyTM_BNG);
    EXPECT_EQ(clon->datum_preferido, bng.datum_preferido);
    std::unique_ptr<TProyeccionVirtual> nuevo(TProyeccion_TM_BNG::Crea());
    // The general projection answers false here, so true through the base pointer shows that the
    // factory made the derived type.
    EXPECT_TRUE(nuevo->Tiene_Zona());
}

TEST(TProyeccion_TM_BNG, CaisterWaterTower)
{
    // The Ordnance Survey's worked example, 52 39 27.2531 N 1 43 4.5177 E on OSGB 1936, is
    // E 651409.903 N 313177.270 with the grid's scale 0.9996012717; the scale 0.9996013 kept
    // here moves it to 651409.910 313177.282 (PROJ, merc.gie).
    TProyeccion_TM_BNG bng;
    // The divisors are written 60.0 because 43 / 60 in integers would be 0. The results are about
    // 1.7179216 and 52.6575703 degrees.
    const double lon = 1 + 43 / 60.0 + 4.5177 / 3600, lat = 52 + 39 / 60.0 + 27.2531 / 3600;
    vector3D v;
    ASSERT_TRUE(bng.Grados_a_Proy(Grados(lon, lat), v, bng.datum_preferido));
    EXPECT_NEAR(v.x, 651409.910028, 0.005);
    EXPECT_NEAR(v.y, 313177.282017, 0.005);
    TPuntoProyZona ref;
    ASSERT_TRUE(bng.Proy_a_Referencia(v, ref));
    // Easting 651409.91 falls in column 6 and northing 313177.28 in row 3 of the 100 km squares. T
    // starts at (500000, 0) and G adds (100000, 300000), leaving 51409.91 and 13177.28.
    EXPECT_STREQ(ref.zona.c_str(), "TG");
    EXPECT_NEAR(ref.x, 51409.910, 0.005);
    EXPECT_NEAR(ref.y, 13177.282, 0.005);
    TPuntoGrados g;
    // Nearly 4 degrees from the central meridian the series go round within a few millimetres.
    ASSERT_TRUE(bng.Proy_a_Grados(v, g, bng.datum_preferido));
    EXPECT_NEAR(g.x, lon, 5e-8);
    EXPECT_NEAR(g.y, lat, 5e-8);
}

TEST(TProyeccion_TM_BNG, GridReferences)
{
    // The cases sit on the edges of the lettered area. -0.5 must count as outside, though cutting
    // it to an integer would give 0 and the square SV. Infinity needs the range check before any
    // conversion to an integer, which C++ leaves undefined for it.
    const Referencia casos[] = {
        {651409, 313177, "TG", 51409, 13177}, {100, 100, "SV", 100, 100},
        {0, 0, "SV", 0, 0},                    {499999, 1199999, "HU", 99999, 99999},
        {1499999, 1999999, "EE", 99999, 99999}, {-1, 100, "--", -1, 100},
        {100, -0.5, "--", 100, -0.5},          {1600000, 100, "--", 1600000, 100},
        {100, 2000001, "--", 100, 2000001},    {kInf, 0, "--", kInf, 0},
    };
    TProyeccion_TM_BNG bng;
    for (const Referencia& c : casos) {
        TPuntoProyZona ref;
        // These starting values show what the call writes: the zone is replaced, while z stays 5
        // and does not take the 77 of the point.
        ref.z = 5;
        ref.zona = "old";
        ASSERT_TRUE(bng.Proy_a_Referencia(vector3D(c.e, c.n, 77), ref));
        EXPECT_STREQ(ref.zona.c_str(), c.letras) << c.e << " " << c.n;
        EXPECT_EQ(ref.x, c.re) << c.e << " " << c.n;
        EXPECT_EQ(ref.y, c.rn) << c.e << " " << c.n;
        EXPECT_TRUE(ref.norte);
        EXPECT_EQ(ref.z, 5);
        if (c.letras[0] == '-') continue;
        vector3D v(0, 0, 9);
        ASSERT_TRUE(bng.Referencia_a_Proy(ref, v));
        EXPECT_EQ(v.x, c.e);
        EXPECT_EQ(v.y, c.n);
        // Only x and y are written on the way back, so the caller's z survives.
        EXPECT_EQ(v.z, 9);
    }
    TPuntoProyZona ref;
    ASSERT_TRUE(bng.Proy_a_Referencia(vector3D(kNaN, 0, 0), ref));
    // Just the zone is compared, since NaN is not equal even to itself.
    EXPECT_STREQ(ref.zona.c_str(), "--");

    // Every 100 km square of the lettered area goes round.
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 20; ++j) {
            // The fractions .5 and .25 are exact in binary, so taking off and adding back
            // multiples of 100000 loses nothing and the results can be compared exactly.
            const double e = i * 100000 + 4321.5, n = j * 100000 + 98765.25;
            ASSERT_TRUE(bng.Proy_a_Referencia(vector3D(e, n, 0), ref));
            ASSERT_EQ(ref.zona.strlen(), 2) << e << " " << n;
            vector3D v;
            ASSERT_TRUE(bng.Referencia_a_Proy(ref, v));
            EXPECT_EQ(v.x, e);
            EXPECT_EQ(v.y, n);
        }
}

TEST(TProyeccion_TM_BNG, LettersOutsideTheTableAddNothing)
{
    TProyeccion_TM_BNG bng;
    struct Caso {
        const char* letras;
        double e, n;
    } casos[] = {{"tg", 10, 20}, {"", 10, 20}, {"T", 500010, 20}, {"IG", 100010, 300020},
                 {"T?", 500010, 20}, {"--", 10, 20}, {"NN", 200010, 700020}};
    for (const Caso& c : casos) {
        TPuntoProyZona ref;
        ref.x = 10;
        ref.y = 20;
        ref.zona = c.letras;
        vector3D v;
        ASSERT_TRUE(bng.Referencia_a_Proy(ref, v));
        EXPECT_EQ(v.x, c.e) << c.letras;
        EXPECT_EQ(v.y, c.n) << c.letras;
    }
}

// ---- Irish Grid

TEST(TProyeccion_TM_Irish, FixedGridAndFields)
{
    TProyeccion_TM_Irish ig;
    EXPECT_EQ(ig.tipo, kProyTM_Irish);
    EXPECT_EQ(ig.datum_preferido, Datum("Ireland 1965"));
    EXPECT_STREQ(ig.Nombre(), "Irish Grid");
    EXPECT_STREQ(ig.Nombre_Largo(), "Irish Grid");
    EXPECT_TRUE(ig.Usable_Coordenadas());
    EXPECT_TRUE(ig.Tiene_Zona());
    EXPECT_FALSE(ig.Tiene_Hemisferio());
    Espera_Param(ig.param, -8, 53.5, 250000, 200000, 1.000035);
    EXPECT_TRUE(ig.Texto_a_Parametros(Palabras({"TM", "-3", "0", "0", "500000", "0.9996"})));
    EXPECT_TRUE(ig.Lee_Parametros_MAP(Palabras({"Projection Setup", "0", "-3", "0.9996", "500000", "0"})));
    Espera_Param(ig.param, -8, 53.5, 250000, 200000, 1.000035);
    std::unique_ptr<TProyeccionVirtual> clon(ig.Clona());
    ASSERT_NE(dynamic_cast<TProyeccion_TM_Irish*>(clon.get()), nullptr);
    std::unique_ptr<TProyeccionVirtual> nuevo(TProyeccion_TM_Irish::Crea());
    EXPECT_EQ(nuevo->tipo, kProyTM_Irish);

    // (316000, 234000) in square O, near Dublin, as PROJ gives it (merc.gie); 2e-8 degrees is
    // about 1 mm.
    TPuntoGrados g;
    ASSERT_TRUE(ig.Proy_a_Grados(vector3D(316000, 234000, 0), g, ig.datum_preferido));
    // The easting is 116 km east of the false easting 200000, which belongs to the meridian at -8,
    // hence a longitude near -6.26.
    EXPECT_NEAR(g.x, -6.258093880814, 2e-8);
    EXPECT_NEAR(g.y, 53.343510951603, 2e-8);
}

TEST(TProyeccion_TM_Irish, GridReferences)
{
    // One letter names a 100 km square here. O starts at (300000, 200000), so (316000, 234000)
    // leaves 16000 and 34000. The area ends just below 400000 east and 500000 north; both limits
    // themselves already give "--".
    const Referencia casos[] = {
        {316000, 234000, "O", 16000, 34000}, {0, 0, "V", 0, 0},         {399999, 499999, "D", 99999, 99999},
        {400000, 234000, "--", 400000, 234000}, {100, 500000, "--", 100, 500000},
        {-50000, 100, "--", -50000, 100},     {kNaN, 100, "--", kNaN, 100},
    };
    TProyeccion_TM_Irish ig;
    for (const Referencia& c : casos) {
        TPuntoProyZona ref;
        ASSERT_TRUE(ig.Proy_a_Referencia(vector3D(c.e, c.n, 0), ref));
        EXPECT_STREQ(ref.zona.c_str(), c.letras) << c.e << " " << c.n;
        EXPECT_TRUE(ref.norte);
        // NaN would fail any equality check, so the zone and hemisphere are all that is compared
        // for it.
        if (std::isnan(c.e)) continue;
        EXPECT_EQ(ref.x, c.re) << c.e << " " << c.n;
        EXPECT_EQ(ref.y, c.rn) << c.e << " " << c.n;
        if (c.letras[0] == '-') continue;
        vector3D v;
        ASSERT_TRUE(ig.Referencia_a_Proy(ref, v));
        EXPECT_EQ(v.x, c.e);
        EXPECT_EQ(v.y, c.n);
    }
    // Only the four western columns are Irish letters.
    TPuntoProyZona ref;
    ref.x = 1;
    ref.y = 2;
    // E, K and Z belong to the fifth column of the letter square. Like a lower-case or empty zone
    // they add no offset, and the call still returns true with the input coordinates.
    for (const char* letra : {"E", "K", "Z", "o", ""}) {
        ref.zona = letra;
        vector3D v;
        ASSERT_TRUE(ig.Referencia_a_Proy(ref, v));
        EXPECT_EQ(v.x, 1) << letra;
        EXPECT_EQ(v.y, 2) << letra;
    }
}

}  // namespace

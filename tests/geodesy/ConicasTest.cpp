// The conic projections: the Lambert family (1SP, 2SP, the French NTF zones and ALPS) and Albers.
// Worked examples (the same values as conic.gie), parameters as text, degenerate cones, the
// datum argument and its constants, and failures instead of non-finite results.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "DatumActualFixture.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccionAlbers.h"
#include "geodesy/TProyeccionLambert.h"
#include "geodesy/TRectCoord.h"
#include "support/Puntos.h"

namespace {

// The tests drive the conic classes through the TProyeccionVirtual interface: parameters go in as
// words through Texto_a_Parametros, Grados_a_Proy takes degrees to metres, and Proy_a_Grados takes
// the result back. The calls take a datum index, where -1 stands for the current datum, so the
// datum table and the datum last set with Actual are state that the tests share and must restore.
// Results that should come from the same constants are compared with EXPECT_EQ, to the last bit,
// while round trips and published values get a tolerance. Several tests build a clone while
// another datum is current and use it as the reference for the datum argument.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// 0.1 arc-second in degrees.
constexpr double kDecimaSegundo = 0.1 / 3600;
// What the Lambert inverse's 0.1 arc-second stop leaves at most, in degrees (about 5 mm).
constexpr double kInversaLambert = 5e-8;
// The Paris meridian in degrees east of Greenwich: 2 + 20/60 + 14.025/3600 = 2.3372291667. The NTF
// zones are checked on it, and test datums aside, it must equal the lon0 of the fixed grids
// exactly, because one test compares the two with EXPECT_EQ.
constexpr double kParis = 2.337229166666667;
// Metres per US survey foot.
constexpr double kPieUS = 1200.0 / 3937;

// A word list as Separa_En_Palabras gives it.
struct Palabras {
    // Left implicit so that a braced list can stand where a Palabras is expected. Word 0 is a name
    // the parameter readers do not use as a value, which is why many tests put just "x" there; the
    // values start at word 1.
    Palabras(std::initializer_list<const char*> words)
    {
        for (const char* w : words) v.Insert(DString(w));
    }
    // The parameter text of p (precision 8) split at its commas, behind a word 0 naming the class.
    explicit Palabras(const TProyeccionVirtual& p)
    {
        DString texto;
        // Must be set before the parameters are written. Eight decimals are enough to carry a
        // scale factor such as 0.99987742 whole, so that it reads back as the same double.
        texto.SetPrecision_Floats(8);
        p.Parametros_a_Texto(texto);
        // The written text holds values only. Putting the name in front shifts them to word 1 and
        // up, where Texto_a_Parametros looks for them.
        DString linea(p.Nombre());
        linea << ',' << texto;
        linea.Separa_En_Palabras(",", v, 100, false);
    }
    // Lets a temporary Palabras go straight into Texto_a_Parametros or Lee_Parametros_MAP. The
    // reference points into the object, so with a temporary it is good only until the end of that
    // full expression.
    operator const Vector<DString>&() const { return v; }

    Vector<DString> v;
};

// The words go in the order both parallels, origin latitude, central meridian, false easting,
// false northing, with the last two at 0. EXPECT_TRUE is used because gtest's ASSERT macros return
// without a value and so cannot stand in a function that returns one.
std::unique_ptr<TProyeccionLambert_2SP> Lambert_2SP(const char* lat1, const char* lat2, const char* lat0,
                                                    const char* lon0 = "0")
{
    auto p = std::make_unique<TProyeccionLambert_2SP>();
    EXPECT_TRUE(p->Texto_a_Parametros(Palabras({"Lambert 2SP", lat1, lat2, lat0, lon0, "0", "0"})));
    return p;
}

// Takes the same word order as Lambert_2SP above, but also lets the caller choose the false
// easting and northing. Values stay text so that the ordinary parameter reader does the
// conversion.
std::unique_ptr<TProyeccionAlbers> Albers(const char* lat1, const char* lat2, const char* lat0,
                                          const char* lon0 = "0", const char* fe = "0", const char* fn = "0")
{
    auto p = std::make_unique<TProyeccionAlbers>();
    p->Texto_a_Parametros(Palabras({"Albers", lat1, lat2, lat0, lon0, fe, fn}));
    return p;
}

// Adds two named datums and a way to append invented ellipsoids to the fixture that handles the
// current datum. Tests that append must go through Datum_Prueba, since TearDown removes only the
// indexes it recorded.
class ConicasTest : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        ntf = Lista_Datums->Busca_Nombre("NTF France");
        nad27 = Lista_Datums->Busca_Nombre("North American 1927");
        // Index 0 is the WGS 84 entry the tests compare against, so these two must lie above it or
        // the comparisons between datums would say nothing. A fatal failure in SetUp keeps gtest
        // from running the test body.
        ASSERT_GT(ntf, 0);
        ASSERT_GT(nad27, 0);
    }
    // gtest also calls this after a failed ASSERT, so the appended datums go away however the test
    // ended. Working from the highest index down, no removal can change an index still waiting to
    // be removed.
    void TearDown() override
    {
        // The test datums are the last ones; remove them from the end.
        for (int i = static_cast<int>(anyadidos.size()) - 1; i >= 0; --i) Lista_Datums->datums.Elimina(anyadidos[i]);
        DatumActualFixture::TearDown();
    }

    // Appends a datum of ellipsoid a, 1/f to the table for this test; its index.
    int Datum_Prueba(double a, double inv_f)
    {
        auto* d = new TDatum;
        d->nombre = "Test ellipsoid";
        d->a = a;
        d->inv_f = inv_f;
        // Has to come after a and inv_f are set, because the eccentricity follows from them. For
        // 1/f = 20, f is 0.05, e squared is 2f - f*f = 0.0975 and e is about 0.312.
        d->Calcula();
        // Inserta_En's result is a position that still needs First_Index added to become an index
        // that GetDatum, Elimina and the projection calls take.
        const int i = Lista_Datums->datums.Inserta_En(d) + Lista_Datums->datums.First_Index();
        anyadidos.push_back(i);
        return i;
    }

    // A projection call would take -1 as the current datum, not as an error. The assertions in
    // SetUp make sure no test runs with this starting value.
    int ntf = -1;    // NTF France (Clarke 1880 IGN)
    int nad27 = -1;  // North American 1927 (Clarke 1866)
    // Indexes of the datums this test appended, in rising order because each one goes to the end
    // of the table. TearDown's backward loop depends on that order.
    std::vector<int> anyadidos;
};

// ---- Worked examples

TEST_F(ConicasTest, WorkedExamplesOfTheLambertFamilyAndAlbers)
{
    TProyeccionLambert_2SP texas;
    // The false easting is 2,000,000 US survey feet in metres: 2000000 * 1200 / 3937 =
    // 609601.2192. The expected result in the table below is likewise given in feet and multiplied
    // by kPieUS.
    ASSERT_TRUE(texas.Texto_a_Parametros(Palabras({"Lambert 2SP", "28.383333333333333", "30.283333333333333",
                                                   "27.833333333333333", "-99", "609601.2192024384", "0"})));
    auto snyder_lcc = Lambert_2SP("33", "45", "23", "-96");
    auto snyder_aea = Albers("29.5", "45.5", "23", "-96");
    auto albers_fn = Albers("30", "45", "30", "-20", "1000000", "500000");
    TProyeccionLambert_1SP jamaica;
    TProyeccionLambert_2SP lambert;
    TProyeccionLambert_I l1;
    TProyeccionLambert_II l2;
    TProyeccionLambert_II_etendu l2e;
    TProyeccionLambert_III l3;
    TProyeccionLambert_IV l4;
    TProyeccionLambert_Alps alps;
    TProyeccionAlbers albers;

    struct Caso {
        // Not owned: it points at the objects declared above, which live until the end of the
        // test.
        TProyeccionVirtual* p;
        int datum;
        double lon, lat, x, y;
        double tolerancia;  // metres; the published values are rounded
    };
    // Two kinds of row. At a projection's own origin the two radii cancel and the result is the
    // false origin whatever the ellipsoid, so 1e-6 m is asked even with datum -1. Rows with
    // published results depend on the ellipsoid and get 0.01 or 0.1 m for their rounding; the
    // Texas easting, for example, is 2963503.91 feet, about 903277.80 m.
    const Caso casos[] = {
        // The 1SP default lands its origin on the false origin on any ellipsoid.
        {&jamaica, nad27, -77, 18, 250000, 150000, 1e-6},
        {&jamaica, 0, -77, 18, 250000, 150000, 1e-6},
        {&jamaica, ntf, -77, 18, 250000, 150000, 1e-6},
        {&jamaica, osgb, -77, 18, 250000, 150000, 1e-6},
        {&jamaica, nad27, -76.94368333333333, 17.932166666666667, 255966.58, 142493.51, 0.01},
        {&lambert, 0, 0, 15, 0, 0, 1e-6},
        {&texas, nad27, -96, 28.5, 2963503.91 * kPieUS, 254759.80 * kPieUS, 0.01},
        {snyder_lcc.get(), nad27, -75, 35, 1894410.9, 1564649.5, 0.1},
        {&l1, ntf, kParis, 49.5, 600000, 1200000, 1e-6},
        {&l2, ntf, kParis, 46.8, 600000, 2200000, 1e-6},
        {&l2, -1, kParis, 46.8, 600000, 2200000, 1e-6},
        {&l2e, -1, kParis, 46.8, 600000, 2200000, 1e-6},
        {&l3, ntf, kParis, 44.1, 600000, 3200000, 1e-6},
        {&l4, ntf, kParis, 42.165, 234.358, 4185861.369, 1e-6},
        {&alps, ntf, 12, 46.8, 1000000, 2200000, 1e-6},
        {&albers, 0, 0, 30, 0, 0, 1e-6},
        {albers_fn.get(), 0, -20, 30, 1000000, 500000, 1e-6},
        {snyder_aea.get(), nad27, -75, 35, 1885472.7, 1535925.0, 0.1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p->Nombre() << " at " << c.lon << " " << c.lat << " datum " << c.datum);
        // The 7 is a marker: the forward call must write x and y and leave z as it found it.
        vector3D v(0, 0, 7);
        ASSERT_TRUE(c.p->Grados_a_Proy(Grados(c.lon, c.lat), v, c.datum));
        EXPECT_NEAR(v.x, c.x, c.tolerancia);
        EXPECT_NEAR(v.y, c.y, c.tolerancia);
        EXPECT_EQ(v.z, 7);
        TPuntoGrados g;
        // The inverse gets the computed v, not the rounded published numbers, so the tolerance
        // below covers only the inverse's own error.
        ASSERT_TRUE(c.p->Proy_a_Grados(v, g, c.datum));
        // The Lambert inverse stops iterating once the latitude changes by 0.1 arc-second or less,
        // which leaves a small remainder. Albers is held to 1e-9 degrees, about 0.1 mm on the
        // ground.
        const double tolerancia = c.p->tipo == kProyAlbers ? 1e-9 : kInversaLambert;
        EXPECT_NEAR(g.x, c.lon, tolerancia);
        EXPECT_NEAR(g.y, c.lat, tolerancia);
    }

    // The inverse of the 2SP's false origin is its origin within 0.1 arc-second.
    TPuntoGrados g;
    ASSERT_TRUE(lambert.Proy_a_Grados(vector3D(0, 0, 12), g, 0));
    EXPECT_NEAR(g.y, 15, kDecimaSegundo);
    EXPECT_NEAR(g.x, 0, kDecimaSegundo);
    // The 2SP gives the altitude from z; the 1SP and Albers leave it.
    EXPECT_EQ(g.altitud, 12);
    // The 3 differs from the 12 passed as z below and from the 12 left by the call before, so
    // finding it again proves that the altitude was not written.
    g.altitud = 3;
    ASSERT_TRUE(jamaica.Proy_a_Grados(vector3D(250000, 150000, 12), g, 0));
    EXPECT_EQ(g.altitud, 3);
    ASSERT_TRUE(albers.Proy_a_Grados(vector3D(0, 0, 12), g, 0));
    EXPECT_EQ(g.altitud, 3);
}

// The scale factor must be applied going out and taken off coming back; if only one direction used
// it, the points away from the origin would miss. The grid has 7 latitudes by 5 longitudes and
// reaches to both sides of the origin at 18 N, 77 W.
TEST_F(ConicasTest, A1SPWithScaleFactorInvertsItsOwnForwardResult)
{
    TProyeccionLambert_1SP p;
    ASSERT_TRUE(p.Texto_a_Parametros(Palabras({"Lambert 1SP", "18", "-77", "250000", "150000", "0.9996"})));
    for (double lat = 5; lat <= 35; lat += 5)
        for (double lon = -85; lon <= -69; lon += 4) {
            SCOPED_TRACE(testing::Message() << lon << " " << lat);
            vector3D v;
            TPuntoGrados g;
            ASSERT_TRUE(p.Grados_a_Proy(Grados(lon, lat), v, 0));
            ASSERT_TRUE(p.Proy_a_Grados(v, g, 0));
            EXPECT_NEAR(g.x, lon, kDecimaSegundo);
            EXPECT_NEAR(g.y, lat, kDecimaSegundo);
        }
}

// ---- Names, flags and factories

TEST_F(ConicasTest, EachClassHasItsTypeNamesFlagsAndFactory)
{
    struct Clase {
        // Returns a raw pointer that the caller owns; the loop wraps it in a unique_ptr at once.
        TCreaProyeccion crea;
        int32_t tipo;
        const char* nombre;
        const char* largo;
        // What Usable_Coordenadas must answer: true for the fixed grids, false for the three
        // classes whose parameters have to be supplied.
        bool usable;
        bool frances;  // preferred datum NTF France
    };
    // The names are compared byte by byte, and the accented letter is the single Latin-1 byte E9,
    // not a UTF-8 pair. The escape ends by itself at the t, which is no hex digit. The 2SP is the
    // one row whose long name differs from its short one.
    const Clase clases[] = {
        {Crea_Lambert_2SP, kProyLambert_2SP, "Lambert 2SP", "Lambert Conformal Conic", false, false},
        {Crea_Lambert_1SP, kProyLambert_1SP, "Lambert 1SP", "Lambert 1SP", false, false},
        {Crea_Lambert_I, kProyLambert_I, "France Lambert I", "France Lambert I", true, true},
        {Crea_Lambert_II, kProyLambert_II, "France Lambert II", "France Lambert II", true, true},
        {Crea_Lambert_III, kProyLambert_III, "France Lambert III", "France Lambert III", true, true},
        {Crea_Lambert_IV, kProyLambert_IV, "France Lambert IV", "France Lambert IV", true, true},
        {Crea_Lambert_II_etendu, kProyLambert_II_etendu, "France Lambert II \xE9tendu",
         "France Lambert II \xE9tendu", true, true},
        {Crea_Lambert_Alps, kProyLambert_Alps, "Lambert ALPS", "Lambert ALPS", true, true},
        {Crea_Albers, kProyAlbers, "Albers", "Albers", false, false},
    };
    for (const Clase& c : clases) {
        SCOPED_TRACE(c.nombre);
        std::unique_ptr<TProyeccionVirtual> p(c.crea());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->tipo, c.tipo);
        EXPECT_STREQ(p->Nombre(), c.nombre);
        EXPECT_STREQ(p->Nombre_Largo(), c.largo);
        EXPECT_TRUE(p->metrico);
        EXPECT_TRUE(p->alias.IsEmpty());
        EXPECT_EQ(p->Usable_Coordenadas(), c.usable);
        // A value of -1 means that the class prefers no datum. The French grids must give the
        // index that NTF France has in the table.
        EXPECT_EQ(p->datum_preferido, c.frances ? ntf : -1);
        EXPECT_TRUE(p->Admite_Uso(0));
        EXPECT_TRUE(p->Admite_Uso(3));
        EXPECT_FALSE(p->Tiene_Zona());
        // Starts empty, so a count of 0 after the call shows that Obten_Parametros added nothing
        // for this class.
        VectorP<TParamProy> lista(5, 5, true);
        p->Obten_Parametros(lista, 0);
        EXPECT_EQ(lista.Num(), 0);

        // A copy is a new object of the same class that projects alike.
        std::unique_ptr<TProyeccionVirtual> copia(p->Clona());
        EXPECT_EQ(copia->tipo, c.tipo);
        EXPECT_STREQ(copia->Nombre(), c.nombre);
        EXPECT_EQ(copia->datum_preferido, p->datum_preferido);
        vector3D a, b;
        ASSERT_TRUE(p->Grados_a_Proy(Grados(3, 40), a, 0));
        ASSERT_TRUE(copia->Grados_a_Proy(Grados(3, 40), b, 0));
        // Exact equality is right here: the copy must hold the same parameters, and the same
        // arithmetic on the same numbers gives the same bits.
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
    }
}

// ---- Parameters as text

TEST_F(ConicasTest, ParametersGoToTextAndBack)
{
    TProyeccionLambert_2SP lcc;
    ASSERT_TRUE(lcc.Texto_a_Parametros(Palabras({"x", "44", "49", "46.5", "3", "700000", "6600000"})));
    TProyeccionLambert_1SP lcc1;
    ASSERT_TRUE(lcc1.Texto_a_Parametros(Palabras({"x", "46.8", "2.5", "600000", "2200000", "0.99987742"})));
    TProyeccionAlbers aea;
    ASSERT_TRUE(aea.Texto_a_Parametros(Palabras({"x", "29.5", "45.5", "23", "-96", "1000", "-2000"})));

    DString texto;
    texto.SetPrecision_Floats(8);
    lcc.Parametros_a_Texto(texto);
    // A comma follows the last value too, so a reader of this text must cope with the separator at
    // the end.
    EXPECT_STREQ(texto.c_str(), "44.00000000,49.00000000,46.50000000,3.00000000,700000.00000000,6600000.00000000,");
    // Emptying the text keeps its precision setting: the strings expected below still carry eight
    // decimals.
    texto = "";
    lcc1.Parametros_a_Texto(texto);
    EXPECT_STREQ(texto.c_str(), "46.80000000,2.50000000,600000.00000000,2200000.00000000,0.99987742,");
    texto = "";
    aea.Parametros_a_Texto(texto);
    EXPECT_STREQ(texto.c_str(), "29.50000000,45.50000000,23.00000000,-96.00000000,1000.00000000,-2000.00000000,");

    // Reading the written text gives the same projection.
    TProyeccionLambert_2SP lcc_b;
    TProyeccionLambert_1SP lcc1_b;
    TProyeccionAlbers aea_b;
    ASSERT_TRUE(lcc_b.Texto_a_Parametros(Palabras(lcc)));
    ASSERT_TRUE(lcc1_b.Texto_a_Parametros(Palabras(lcc1)));
    ASSERT_TRUE(aea_b.Texto_a_Parametros(Palabras(aea)));
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(lcc, lcc_b));
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(lcc1, lcc1_b));
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(aea, aea_b));
    // Exact although it went through text, because the value has no more than the eight decimals
    // that were written.
    EXPECT_EQ(lcc1_b.k0, 0.99987742);
    EXPECT_EQ(aea_b.falso_norte, -2000);

    // A short word list changes nothing.
    EXPECT_FALSE(lcc_b.Texto_a_Parametros(Palabras({"x", "1", "2", "3", "4", "5"})));
    EXPECT_FALSE(lcc1_b.Texto_a_Parametros(Palabras({"x", "1", "2", "3", "4"})));
    EXPECT_FALSE(aea_b.Texto_a_Parametros(Palabras({"x", "1", "2", "3", "4", "5"})));
    EXPECT_EQ(lcc_b.lat1, 44);
    EXPECT_EQ(lcc1_b.lat0, 46.8);
    EXPECT_EQ(aea_b.lat1, 29.5);

    // The fixed grids write nothing and read nothing.
    TProyeccionLambert_II l2;
    texto = "";
    l2.Parametros_a_Texto(texto);
    EXPECT_STREQ(texto.c_str(), "");
    // A fixed grid answers true to any words and ignores them. The checks that follow look for its
    // own origin and false northing instead of the 46.5, 3 and 6600000 offered here.
    EXPECT_TRUE(l2.Texto_a_Parametros(Palabras({"x", "44", "49", "46.5", "3", "700000", "6600000"})));
    EXPECT_TRUE(l2.Lee_Parametros_MAP(Palabras({"Projection Setup", "0", "3", "1", "700000", "6600000", "44", "49"})));
    EXPECT_EQ(l2.lat0, 46.8);
    EXPECT_EQ(l2.lon0, kParis);
    EXPECT_EQ(l2.falso_norte, 2200000);
}

TEST_F(ConicasTest, TheMapReaderTakesTheMidpointOfTheParallelsAsOrigin)
{
    TProyeccionLambert_2SP p;
    // The checks below show which word feeds which field: word 2 is the central meridian, words 4
    // and 5 the false easting and northing, words 6 and 7 the parallels. The origin latitude is
    // not in the list and becomes (44 + 49) / 2 = 46.5.
    ASSERT_TRUE(p.Lee_Parametros_MAP(Palabras({"Projection Setup", "0", "3", "1", "700000", "6600000", "44", "49"})));
    EXPECT_EQ(p.lon0, 3);
    EXPECT_EQ(p.falso_este, 700000);
    EXPECT_EQ(p.falso_norte, 6600000);
    EXPECT_EQ(p.lat1, 44);
    EXPECT_EQ(p.lat2, 49);
    EXPECT_EQ(p.lat0, 46.5);
    // This list ends after the first parallel, so it is refused. The central meridian it offers is
    // 5, and finding 3 afterwards shows that nothing was stored.
    EXPECT_FALSE(p.Lee_Parametros_MAP(Palabras({"Projection Setup", "0", "5", "1", "1", "2", "30"})));
    EXPECT_EQ(p.lon0, 3);
    // Parallels that make no cone: false, and the object projects nothing until new ones make one.
    EXPECT_FALSE(p.Lee_Parametros_MAP(Palabras({"Projection Setup", "0", "3", "1", "0", "0", "45", "45"})));
    vector3D v;
    EXPECT_FALSE(p.Grados_a_Proy(Grados(3, 45), v, 0));
}

// ---- Degenerate cones

TEST_F(ConicasTest, ParametersThatMakeNoConeFailAndTheObjectAnswersFalse)
{
    // Owns its projection, which makes the struct movable but not copyable; hence the loop by
    // reference.
    struct Caso {
        std::unique_ptr<TProyeccionVirtual> p;
        Palabras malas;
        Palabras buenas;
    };
    // Each bad set leaves no usable cone constant. Equal parallels turn the 2SP formula into 0/0,
    // a 1SP origin on the equator gives sin(0) = 0, and Albers parallels at 30 and -30 cancel to
    // 0. A constant of 0 would be a cylinder, whose radius is infinite.
    Caso casos[] = {
        {std::make_unique<TProyeccionLambert_2SP>(), Palabras({"x", "45", "45", "45", "0", "0", "0"}),
         Palabras({"x", "40", "50", "45", "0", "0", "0"})},
        {std::make_unique<TProyeccionLambert_1SP>(), Palabras({"x", "0", "0", "0", "0", "1"}),
         Palabras({"x", "10", "0", "0", "0", "1"})},
        {std::make_unique<TProyeccionAlbers>(), Palabras({"x", "30", "-30", "0", "0", "0", "0"}),
         Palabras({"x", "30", "45", "0", "0", "0", "0"})},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.p->Nombre());
        EXPECT_FALSE(c.p->Texto_a_Parametros(c.malas));
        EXPECT_FALSE(c.p->Inicializa());
        vector3D v;
        TPuntoGrados g;
        EXPECT_FALSE(c.p->Grados_a_Proy(Grados(1, 20), v, 0));
        EXPECT_FALSE(c.p->Grados_a_Proy(Grados(1, 20), v, ntf));
        EXPECT_FALSE(c.p->Proy_a_Grados(vector3D(1000, 1000, 0), g, 0));
        // Copying must not bring a failed object back to life: the clone has the same bad
        // parameters and has to refuse as well.
        std::unique_ptr<TProyeccionVirtual> copia(c.p->Clona());
        EXPECT_FALSE(copia->Grados_a_Proy(Grados(1, 20), v, 0));

        // A failure is not final. Good parameters on the very same object must clear it and make
        // both directions work again.
        EXPECT_TRUE(c.p->Texto_a_Parametros(c.buenas));
        EXPECT_TRUE(c.p->Grados_a_Proy(Grados(1, 20), v, 0));
        EXPECT_TRUE(c.p->Proy_a_Grados(v, g, 0));
        EXPECT_NEAR(g.y, 20, kInversaLambert);
    }

    // A 2SP with the parallels symmetric about the equator, or one at a pole.
    for (const char* lat2 : {"-40", "90", "-90"}) {
        // A new object for each latitude, so that a refusal cannot be left over from the one
        // before.
        TProyeccionLambert_2SP p;
        EXPECT_FALSE(p.Texto_a_Parametros(Palabras({"x", "40", lat2, "0", "0", "0", "0"}))) << lat2;
    }
    // A 1SP origin whose sine is below 1e-8 makes no cone; one just above does.
    TProyeccionLambert_1SP p1;
    // The sine of 0.0000005 degrees is about 8.7e-9, just under the limit; that of 0.000001
    // degrees is about 1.75e-8, just over it.
    EXPECT_FALSE(p1.Texto_a_Parametros(Palabras({"x", "0.0000005", "0", "0", "0", "1"})));
    EXPECT_TRUE(p1.Texto_a_Parametros(Palabras({"x", "0.000001", "0", "0", "0", "1"})));
    // Nor does a scale factor of 0 or below.
    EXPECT_FALSE(p1.Texto_a_Parametros(Palabras({"x", "18", "-77", "0", "0", "0"})));
    EXPECT_FALSE(p1.Texto_a_Parametros(Palabras({"x", "18", "-77", "0", "0", "-1"})));
    EXPECT_TRUE(p1.Texto_a_Parametros(Palabras({"x", "18", "-77", "0", "0", "1"})));
}

// With two equal parallels the usual quotient for the cone constant is 0/0, so its limit, the sine
// of the parallel, must be used: sin(40) is about 0.643. Unlike the 2SP, Albers therefore accepts
// such a pair.
TEST_F(ConicasTest, AlbersWithEqualParallelsTakesTheSineOfTheParallel)
{
    auto p = Albers("40", "40", "35", "10");
    vector3D v;
    TPuntoGrados g;
    ASSERT_TRUE(p->Grados_a_Proy(Grados(25, 50), v, 0));
    ASSERT_TRUE(p->Proy_a_Grados(v, g, 0));
    EXPECT_NEAR(g.x, 25, 1e-9);
    EXPECT_NEAR(g.y, 50, 1e-9);
    // Along the standard parallel the scale is true: one degree of longitude is N cos(40) long.
    const TDatum& d = *Lista_Datums->GetDatum(0);
    const double s = std::sin(40 * M_PI / 180);
    // The radius of curvature in the prime vertical, the N of the comment above. Multiplied by
    // cos(lat) it gives the radius of the parallel.
    const double nu = d.a / std::sqrt(1 - d.e2 * s * s);
    vector3D a, b;
    ASSERT_TRUE(p->Grados_a_Proy(Grados(10, 40), a, 0));
    ASSERT_TRUE(p->Grados_a_Proy(Grados(10.001, 40), b, 0));
    // The expected length is about 85.39 m for 0.001 degrees. The straight line between the two
    // points is shorter than the arc by less than a nanometre, so comparing it with an arc length
    // is fine at 1e-6 m.
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), nu * std::cos(40 * M_PI / 180) * 0.001 * M_PI / 180, 1e-6);
}

// The 2SP family keeps 45 degrees to each side of the mean of its parallels. For -60 and -50 the
// mean is -55 and the band runs from -100 to -10, so -89 stays and 20 becomes -10. Longitudes are
// not touched.
TEST_F(ConicasTest, RectanglesAreClippedAroundTheMeanParallel)
{
    auto sur = Lambert_2SP("-60", "-50", "-55");
    TRectCoord r{TPuntoCoord(), TPuntoCoord()};
    r.p1.x = 0;
    r.p1.y = -89;
    r.p2.x = 10;
    r.p2.y = 20;
    sur->Recorta_Rect(r);
    EXPECT_EQ(r.p1.y, -89);
    EXPECT_EQ(r.p2.y, -10);
    EXPECT_EQ(r.p2.x, 10);

    TProyeccionLambert_II l2;
    r.p1.y = -30;
    r.p2.y = 89.5;
    l2.Recorta_Rect(r);
    // The mean is about 46.797, so the lower limit is about 1.797 and the upper one lies beyond
    // 90, which leaves 89.5 alone. EXPECT_DOUBLE_EQ allows for a rounding difference between this
    // sum and the one in the class.
    EXPECT_DOUBLE_EQ(r.p1.y, (45.898918888888886 + 47.696014444444444) / 2 - 45);
    EXPECT_EQ(r.p2.y, 89.5);

    // The 1SP and Albers leave rectangles alone.
    TProyeccionLambert_1SP p1;
    TProyeccionAlbers aea;
    // Far below the limit the 2SP family would impose, so an unchanged -80 shows that these two
    // classes do no clipping.
    r.p1.y = -80;
    p1.Recorta_Rect(r);
    aea.Recorta_Rect(r);
    EXPECT_EQ(r.p1.y, -80);
}

// ---- The datum argument

TEST_F(ConicasTest, TheLambertGridsComputeOnTheDatumArgument)
{
    TProyeccionLambert_II l2;  // made with WGS 84 current
    TProyeccionLambert_2SP lcc;
    TProyeccionLambert_1SP jamaica;
    const TPuntoGrados punto = Grados(7.5, 43.5);
    // The casts give the braced list a single element type; pointers to different classes would
    // not let the compiler deduce one.
    for (TProyeccionVirtual* p : {static_cast<TProyeccionVirtual*>(&l2), static_cast<TProyeccionVirtual*>(&lcc),
                                  static_cast<TProyeccionVirtual*>(&jamaica)}) {
        SCOPED_TRACE(p->Nombre());
        vector3D en_ntf, en_wgs, actual;
        ASSERT_TRUE(p->Grados_a_Proy(punto, en_ntf, ntf));
        ASSERT_TRUE(p->Grados_a_Proy(punto, en_wgs, 0));
        ASSERT_TRUE(p->Grados_a_Proy(punto, actual, -1));
        // More than a metre apart proves that the datum argument reaches the computation; without
        // this, the equalities below could hold for a projection that ignores it.
        EXPECT_GT(std::hypot(en_ntf.x - en_wgs.x, en_ntf.y - en_wgs.y), 1);
        EXPECT_EQ(actual.x, en_wgs.x);
        EXPECT_EQ(actual.y, en_wgs.y);

        // The same as an object made while NTF is current, on the current datum.
        Actual(ntf);
        std::unique_ptr<TProyeccionVirtual> nuevo(p->Clona());
        // The negative values tried here must all mean the current datum, which is NTF France at
        // this point, and so agree with asking for ntf by its index.
        for (int datum : {-1, -2, -7, ntf}) {
            vector3D v;
            ASSERT_TRUE(nuevo->Grados_a_Proy(punto, v, datum)) << datum;
            EXPECT_EQ(v.x, en_ntf.x) << datum;
            EXPECT_EQ(v.y, en_ntf.y) << datum;
        }
        // Back to WGS 84 before the next projection is taken, since its "current" result is
        // compared with the one on datum 0.
        Actual(0);
        // A datum that is not in the table gives false.
        vector3D v;
        TPuntoGrados g;
        EXPECT_FALSE(p->Grados_a_Proy(punto, v, Lista_Datums->Num()));
        EXPECT_FALSE(p->Proy_a_Grados(en_wgs, g, Lista_Datums->Num()));
    }
}

// A projection may keep constants worked out for the current datum, and these must not go stale
// when that datum changes. The sequence is WGS 84, NTF, WGS 84 again, with no call that
// reinitialises the object in between.
TEST_F(ConicasTest, ACurrentDatumChangeBetweenTwoCallsIsFollowedWithoutChangingTheObject)
{
    TProyeccionLambert_II l2;
    TProyeccionLambert_1SP jamaica;
    TProyeccionAlbers albers;
    const TPuntoGrados punto = Grados(2.35, 46.85);
    for (TProyeccionVirtual* p : {static_cast<TProyeccionVirtual*>(&l2), static_cast<TProyeccionVirtual*>(&jamaica),
                                  static_cast<TProyeccionVirtual*>(&albers)}) {
        SCOPED_TRACE(p->Nombre());
        Actual(0);
        vector3D wgs, ntf_arg;
        ASSERT_TRUE(p->Grados_a_Proy(punto, wgs, -1));
        // Taken while WGS 84 is current, then used as the expected result once NTF itself is
        // current: both routes must give the same bits.
        ASSERT_TRUE(p->Grados_a_Proy(punto, ntf_arg, ntf));
        TPuntoGrados g_wgs;
        ASSERT_TRUE(p->Proy_a_Grados(wgs, g_wgs, -1));

        Actual(ntf);
        vector3D v;
        TPuntoGrados g;
        ASSERT_TRUE(p->Grados_a_Proy(punto, v, -1));
        EXPECT_EQ(v.x, ntf_arg.x);
        EXPECT_EQ(v.y, ntf_arg.y);
        ASSERT_TRUE(p->Proy_a_Grados(v, g, -1));
        EXPECT_NEAR(g.y, punto.y, kInversaLambert);
        EXPECT_NEAR(g.x, punto.x, kInversaLambert);

        Actual(0);
        // Going back must restore the first results exactly, which shows that the visit to the
        // other datum left nothing behind in the object.
        ASSERT_TRUE(p->Grados_a_Proy(punto, v, -1));
        EXPECT_EQ(v.x, wgs.x);
        EXPECT_EQ(v.y, wgs.y);
        ASSERT_TRUE(p->Proy_a_Grados(wgs, g, -1));
        EXPECT_EQ(g.x, g_wgs.x);
        EXPECT_EQ(g.y, g_wgs.y);
    }
}

// The whole list is gone through before any name comes round again, so on the second pass a datum
// may have been dropped from the cache and must be worked out anew with the same bits.
TEST_F(ConicasTest, EveryEllipsoidGivesWhatAnObjectInitialisedOnItGives)
{
    // More ellipsoids than the cache keeps, each asked twice.
    const char* nombres[] = {"NTF France", "North American 1927", "European 1950", "Ord Srvy Grt Britn",
                             "Ireland 1965", "CH-1903", "South American 1969"};
    auto lcc = Lambert_2SP("44", "49", "46.5", "3");
    auto aea = Albers("44", "49", "46.5", "3");
    TProyeccionLambert_1SP jamaica;
    for (TProyeccionVirtual* p : {static_cast<TProyeccionVirtual*>(lcc.get()),
                                  static_cast<TProyeccionVirtual*>(aea.get()),
                                  static_cast<TProyeccionVirtual*>(&jamaica)})
        for (int vez = 0; vez < 2; ++vez)
            for (const char* nombre : nombres) {
                SCOPED_TRACE(testing::Message() << p->Nombre() << " on " << nombre);
                const int datum = Lista_Datums->Busca_Nombre(nombre);
                ASSERT_GE(datum, 0);
                // Current only while the clone is made, so that the clone takes this datum as its
                // own. WGS 84 is set again before the comparison, and p can learn of the datum
                // only from the argument.
                Actual(datum);
                std::unique_ptr<TProyeccionVirtual> propio(p->Clona());
                Actual(0);
                const TPuntoGrados g = Grados(1.5, 44.5);
                vector3D v, w;
                TPuntoGrados b, c;
                ASSERT_TRUE(p->Grados_a_Proy(g, v, datum));
                ASSERT_TRUE(propio->Grados_a_Proy(g, w, datum));
                EXPECT_EQ(v.x, w.x);
                EXPECT_EQ(v.y, w.y);
                ASSERT_TRUE(p->Proy_a_Grados(v, b, datum));
                ASSERT_TRUE(propio->Proy_a_Grados(v, c, datum));
                EXPECT_EQ(b.x, c.x);
                EXPECT_EQ(b.y, c.y);
            }
}

// One projection object must serve several threads at once, each asking for its own datum, and
// give the bits a single thread would get. All reference values are worked out before any thread
// starts.
TEST_F(ConicasTest, ThreadsShareOneObjectOnDifferentDatums)
{
    constexpr int kPuntos = 500;
    std::vector<TPuntoGrados> puntos;
    // A grid of 25 longitudes from -2 to 7.6 by 20 latitudes from 42 to 49.6. The division i / 25
    // is an integer one and gives the row.
    for (int i = 0; i < kPuntos; ++i) puntos.push_back(Grados(-2 + (i % 25) * 0.4, 42 + (i / 25) * 0.4));
    const int datums[3] = {0, ntf, ed50};
    std::unique_ptr<TProyeccionVirtual> modelos[2] = {Lambert_2SP("44", "49", "46.5", "3"),
                                                      Albers("44", "49", "46.5", "3")};
    for (const auto& modelo : modelos) {
        SCOPED_TRACE(modelo->Nombre());
        // What each datum gives, on an object of its own made while it is current.
        std::vector<vector3D> esperado[3];
        std::vector<TPuntoGrados> vuelta[3];
        for (int k = 0; k < 3; ++k) {
            Actual(datums[k]);
            std::unique_ptr<TProyeccionVirtual> propio(modelo->Clona());
            for (const TPuntoGrados& g : puntos) {
                vector3D v;
                TPuntoGrados b;
                ASSERT_TRUE(propio->Grados_a_Proy(g, v, -1));
                ASSERT_TRUE(propio->Proy_a_Grados(v, b, -1));
                esperado[k].push_back(v);
                vuelta[k].push_back(b);
            }
        }
        // The current datum is changed only while no worker thread is running; from here on it
        // stays fixed until the joins.
        Actual(0);
        // Fresh objects, so that the threads meet while the other ellipsoids' constants are made.
        for (int ronda = 0; ronda < 20; ++ronda) {
            std::unique_ptr<TProyeccionVirtual> p(modelo->Clona());
            // One counter per thread, so no two threads write the same element and no lock is
            // needed. They are added up only after the joins.
            int distintos[3] = {0, 0, 0};
            auto trabajo = [&](int k) {
                for (int i = 0; i < kPuntos; ++i) {
                    vector3D v;
                    TPuntoGrados b;
                    if (!p->Grados_a_Proy(puntos[i], v, datums[k]) || v.x != esperado[k][i].x ||
                        v.y != esperado[k][i].y)
                        ++distintos[k];
                    // Starts from the stored reference point and not from v, so an error in the
                    // forward result is not counted a second time here.
                    if (!p->Proy_a_Grados(esperado[k][i], b, datums[k]) || b.x != vuelta[k][i].x ||
                        b.y != vuelta[k][i].y)
                        ++distintos[k];
                }
            };
            std::thread a(trabajo, 0), b(trabajo, 1), c(trabajo, 2);
            a.join();
            b.join();
            c.join();
            EXPECT_EQ(distintos[0] + distintos[1] + distintos[2], 0) << ronda;
        }
    }
}

// ---- The Lambert inverse

TEST_F(ConicasTest, TheLambertInverseKeepsLongitudesFarFromTheCentralMeridian)
{
    // With parallels 60 and 70, n (lon - lon0) passes 90 degrees at about 100 degrees.
    auto norte = Lambert_2SP("60", "70", "65");
    // The mirror image in the south, where the cone constant is negative, so the inverse has to
    // get the signs right when it recovers the angle.
    auto sur = Lambert_2SP("-60", "-70", "-65");
    for (TProyeccionLambert_2SP* p : {norte.get(), sur.get()})
        for (double lon : {100.0, -100.0, 150.0, -179.0, 30.0}) {
            const double lat = p->lat0;
            SCOPED_TRACE(testing::Message() << lat << " " << lon);
            vector3D v;
            TPuntoGrados g;
            ASSERT_TRUE(p->Grados_a_Proy(Grados(lon, lat), v, 0));
            ASSERT_TRUE(p->Proy_a_Grados(v, g, 0));
            EXPECT_NEAR(g.x, lon, 1e-9);
            EXPECT_NEAR(g.y, lat, 1e-9);
        }
    // PROJ's value for 100 E, 65 N (conic.gie).
    vector3D v;
    ASSERT_TRUE(norte->Grados_a_Proy(Grados(100, 65), v, 0));
    // At the origin latitude y/x is the tangent of half the angle on the cone. Here it is about
    // 1.01314, which makes the angle about 90.75 degrees, just past the quarter turn where a plain
    // arctangent would fall on the wrong side.
    EXPECT_NEAR(v.x, 2966932.666658, 1e-6);
    EXPECT_NEAR(v.y, 3005910.586851, 1e-6);
}

TEST_F(ConicasTest, TheLambertInverseGivesUpAfterThirtyIterations)
{
    // On an ellipsoid of eccentricity 0.94 the latitude near 10.26 degrees takes about 90
    // iterations to settle to 0.1 arc-second.
    const int excentrico = Datum_Prueba(6378137, 1.5);
    TProyeccionLambert_2SP p;
    vector3D v;
    TPuntoGrados g;
    // The forward formula is closed and needs no iteration, so it succeeds even on this ellipsoid;
    // only the way back can run out of steps.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(1, 10.26), v, excentrico));
    EXPECT_FALSE(p.Proy_a_Grados(v, g, excentrico));
    // Near the pole it settles in about 12.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(1, 80), v, excentrico));
    ASSERT_TRUE(p.Proy_a_Grados(v, g, excentrico));
    EXPECT_NEAR(g.y, 80, 1e-5);
    // On a real ellipsoid the same point inverts.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(1, 10.26), v, 0));
    ASSERT_TRUE(p.Proy_a_Grados(v, g, 0));
    EXPECT_NEAR(g.y, 10.26, kDecimaSegundo);
}

TEST_F(ConicasTest, TheLambertInverseSettlesWhereTheLatitudeIterationSettles)
{
    // The latitude iteration from 0, stopped at the first change of 0.1 arc-second or less,
    // leaves up to about 2e-7 degrees of error; the inverse must leave the same, whatever it
    // computes on the way. Ellipsoids from the sphere to one far flatter than the earth's.
    const int plano = Datum_Prueba(6378137, 20);
    const int esfera = Datum_Prueba(6371000, 1e9);
    auto norte = Lambert_2SP("10", "20", "15");
    auto sur = Lambert_2SP("-60", "-50", "-55");
    TProyeccionLambert_1SP uno;
    for (int datum : {0, ntf, plano, esfera}) {
        const double e = Lista_Datums->GetDatum(datum)->e;
        for (TProyeccionVirtual* p : {static_cast<TProyeccionVirtual*>(norte.get()),
                                      static_cast<TProyeccionVirtual*>(sur.get()),
                                      static_cast<TProyeccionVirtual*>(&uno)})
            for (double lat = -89.5; lat < 90; lat += 0.37) {
                SCOPED_TRACE(testing::Message() << datum << " " << p->Nombre() << " " << lat);
                vector3D v;
                TPuntoGrados g;
                // A latitude the forward call refuses leaves nothing to invert, so it is passed
                // over.
                if (!p->Grados_a_Proy(Grados(-75, lat), v, datum)) continue;
                ASSERT_TRUE(p->Proy_a_Grados(v, g, datum));
                double t;
                // The value t belongs to the true latitude. The loop below solves it back for the
                // latitude and so repeats the classic iteration independently of the class.
                ASSERT_TRUE(TBaseLambert::Calcula_t(lat * M_PI / 180, e, t));
                // The 1 only gets the loop started. From a latitude of 0 the correction factor is
                // 1, so the first pass gives the conformal latitude and later passes add the
                // effect of the ellipsoid.
                double phi = 0, cambio = 1;
                // The limit is 0.1 arc-second in radians: 0.1 / 3600 * pi / 180. Near the sphere
                // the second pass changes almost nothing and ends the loop.
                while (std::fabs(cambio) > 4.84813681109536e-7) {
                    const double s = e * std::sin(phi);
                    const double nueva = M_PI / 2 - 2 * std::atan(t * std::pow((1 - s) / (1 + s), e / 2));
                    cambio = nueva - phi;
                    phi = nueva;
                }
                // Compared with the loop's result and not with lat. Both stop with the same
                // remainder, so they can be held to 1e-9 degrees although either may be some 2e-7
                // away from the true latitude.
                EXPECT_NEAR(g.y, phi * 180 / M_PI, 1e-9);
                EXPECT_NEAR(g.x, -75, 1e-9);
            }
    }
}

// ---- Longitude differences, poles and non-finite values

TEST_F(ConicasTest, LongitudeDifferencesAreTakenTheShortWayRound)
{
    auto lcc = Lambert_2SP("40", "50", "45", "170");
    auto aea = Albers("40", "50", "45", "170");
    TProyeccionLambert_1SP jamaica;
    for (TProyeccionVirtual* p : {static_cast<TProyeccionVirtual*>(lcc.get()),
                                  static_cast<TProyeccionVirtual*>(aea.get()),
                                  static_cast<TProyeccionVirtual*>(&jamaica)}) {
        SCOPED_TRACE(p->Nombre());
        // The default 1SP has its central meridian at -77. Its second longitude below becomes -77
        // + 15 - 360 = -422, so the wrap must also work for input beyond a full turn; for the
        // others the pair is 185 and -175.
        const double lon0 = p == &jamaica ? -77 : 170;
        // lon0 + 15 written east and west of the antimeridian: the very same point.
        vector3D este, oeste, dentro, fuera;
        ASSERT_TRUE(p->Grados_a_Proy(Grados(lon0 + 15, 45), este, 0));
        ASSERT_TRUE(p->Grados_a_Proy(Grados(lon0 + 15 - 360, 45), oeste, 0));
        EXPECT_EQ(este.x, oeste.x);
        EXPECT_EQ(este.y, oeste.y);
        // 179.5 east of the central meridian is 180.5 west of it.
        ASSERT_TRUE(p->Grados_a_Proy(Grados(lon0 + 179.5, 45), dentro, 0));
        ASSERT_TRUE(p->Grados_a_Proy(Grados(lon0 - 180.5, 45), fuera, 0));
        EXPECT_EQ(dentro.x, fuera.x);
        EXPECT_EQ(dentro.y, fuera.y);
        // Still east of the central meridian, so x must exceed the false easting, which is 250000
        // for the default 1SP and 0 for the other two.
        EXPECT_GT(dentro.x, 0 + (p == &jamaica ? 250000 : 0));
    }
}

TEST_F(ConicasTest, PolesApexesAndNonFiniteValuesGiveFalse)
{
    TProyeccionLambert_2SP lcc;
    auto lcc_sur = Lambert_2SP("-30", "-50", "-40");
    TProyeccionLambert_1SP jamaica;
    TProyeccionLambert_II l2;
    TProyeccionAlbers albers;
    const std::vector<TProyeccionVirtual*> todas = {&lcc, lcc_sur.get(), &jamaica, &l2, &albers};
    for (TProyeccionVirtual* p : todas) {
        SCOPED_TRACE(p->Nombre());
        vector3D v(1, 2, 3);
        TPuntoGrados g;
        // Besides NaN and infinity the list holds latitudes just past each pole, which are finite
        // but no place on the earth.
        for (const TPuntoGrados& malo : {Grados(kNaN, 10), Grados(10, kNaN), Grados(kInf, 10), Grados(10, -kInf), Grados(0, 90.5), Grados(0, -91)})
            EXPECT_FALSE(p->Grados_a_Proy(malo, v, 0)) << malo.x << " " << malo.y;
        for (const vector3D& malo : {vector3D(kNaN, 0, 0), vector3D(0, kNaN, 0), vector3D(kInf, 0, 0),
                                     vector3D(0, -kInf, 0)})
            EXPECT_FALSE(p->Proy_a_Grados(malo, g, 0)) << malo.x << " " << malo.y;
    }
    // The 2SP gives no point at either pole; the 1SP none at the pole away from its apex.
    for (TProyeccionLambert_2SP* p : {&lcc, lcc_sur.get(), static_cast<TProyeccionLambert_2SP*>(&l2)})
        for (double lat : {90.0, -90.0}) {
            vector3D v;
            EXPECT_FALSE(p->Grados_a_Proy(Grados(0, lat), v, 0)) << p->Nombre() << " " << lat;
        }
    vector3D v;
    // With its origin in the north the cone has its apex at the north pole, and the radius grows
    // without bound towards the south pole.
    EXPECT_FALSE(jamaica.Grados_a_Proy(Grados(-77, -90), v, 0));
    // The Albers pole is an arc of finite radius and inverts to the pole.
    TPuntoGrados g;
    ASSERT_TRUE(albers.Grados_a_Proy(Grados(20, 90), v, 0));
    ASSERT_TRUE(albers.Proy_a_Grados(v, g, 0));
    EXPECT_NEAR(g.y, 90, 1e-9);
    // A point far beyond the Albers pole has no latitude.
    EXPECT_FALSE(albers.Proy_a_Grados(vector3D(0, 5e7, 0), g, 0));
}

// On a sphere the equal-area quantity q is simply 2 sin(lat), so it is exactly 2 in size at the
// poles, and a larger value matches no latitude.
TEST_F(ConicasTest, OnASphereAlbersFailsForAPointBeyondThePoles)
{
    const int esfera = Datum_Prueba(6371000, 1e30);
    // Makes sure the invented datum really acts as a sphere; with a noticeable eccentricity the
    // test would not reach the case it is meant for.
    ASSERT_LT(Lista_Datums->GetDatum(esfera)->e, 1e-10);
    TProyeccionAlbers p;
    vector3D v;
    TPuntoGrados g;
    // Points of the sphere come back, the north pole included.
    for (double lat : {-89.0, -30.0, 0.0, 30.0, 60.0, 90.0}) {
        ASSERT_TRUE(p.Grados_a_Proy(Grados(10, lat), v, esfera)) << lat;
        ASSERT_TRUE(p.Proy_a_Grados(v, g, esfera)) << lat;
        // Looser than the longitude check because the arcsine is steep at the pole: a rounding of
        // 1e-16 in the sine there already moves the latitude by about 8.5e-7 degrees.
        EXPECT_NEAR(g.y, lat, 1e-6) << lat;
        EXPECT_NEAR(g.x, 10, 1e-9) << lat;
    }
    // Beyond the north pole's arc, and beyond the south pole's, q exceeds 2 in size.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(0, 90), v, esfera));
    // Longitude 0 is the default central meridian, so adding to y moves straight towards the apex,
    // 1 km inside the pole's arc. The south pole's arc is the outermost one, and subtracting from
    // y moves outside it.
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(v.x, v.y + 1000, 0), g, esfera));
    ASSERT_TRUE(p.Grados_a_Proy(Grados(0, -90), v, esfera));
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(v.x, v.y - 1000, 0), g, esfera));
}

}  // namespace

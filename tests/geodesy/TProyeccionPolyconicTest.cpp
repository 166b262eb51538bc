/*
 * Checks the polyconic projection on the datum's sphere, with lon0 as its adjustable central
 * meridian. Points go forward and back over a range of latitudes and longitude differences, and
 * are compared with PROJ figures and with the formula x = a * sin(e) / tan(lat), where e = dl *
 * sin(lat). Northings are counted from pi * a at the equator, and heights are left as the caller
 * had them. The other tests cover failures, reading and writing lon0 as text, cloning and
 * clipping.
 */
#include "geodesy/TProyeccionPolyconic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "AyudasProyeccion.h"
#include "DatumActualFixture.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kA = 6378137;  // WGS 84, datum 0

class ProyeccionPolyconicTest : public DatumActualFixture {};

TEST_F(ProyeccionPolyconicTest, TheEquatorAtTheCentralMeridianLiesAtPiTimesA)
{
    TProyeccionPolyconic p;
    EXPECT_EQ(p.tipo, kProyPolyconic);
    EXPECT_TRUE(p.metrico);
    EXPECT_FALSE(p.Usable_Coordenadas());
    EXPECT_STREQ(p.Nombre(), "Polyconic");
    // Setting lon0 is enough for the conversions: Inicializa is not called here, yet x comes out
    // zero on the new meridian.
    p.lon0 = -20;
    vector3D v(0, 0, 7);
    ASSERT_TRUE(p.Grados_a_Proy(Grados(-20, 0), v, 0));
    EXPECT_EQ(v.x, 0);
    EXPECT_DOUBLE_EQ(v.y, kPi * kA);
    // The forward call leaves z as it was, and the inverse likewise keeps the altitude 9 instead
    // of taking the 7 held in v.
    EXPECT_EQ(v.z, 7);
    TPuntoGrados g = Grados(1, 1, 9);
    ASSERT_TRUE(p.Proy_a_Grados(v, g, 0));
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.x, -20);
    EXPECT_EQ(g.altitud, 9);
    // The second example of misc.gie.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(10, 50), v, 0));
    EXPECT_NEAR(v.x, 2089545.834855, 1e-6);
    EXPECT_NEAR(v.y, 26028251.327358, 1e-6);
}

TEST_F(ProyeccionPolyconicTest, RoundTripsOnTheDatumsSphere)
{
    TProyeccionPolyconic p;
    p.lon0 = 10;
    const double a_ed50 = Lista_Datums->GetDatum(ed50)->a;
    Actual(ed50);
    for (double lat : {-85.0, -45.0, -1e-12, 0.3, 30.0, 60.0, 89.0})
        for (double dl : {-75.0, -20.0, 0.0, 5.0, 75.0}) {
            SCOPED_TRACE(testing::Message() << lat << " " << dl);
            vector3D v, w;
            // Latitude -1e-12 is not zero, but its tangent is almost zero, so it tests the
            // division next to the equator, where the formula needs special handling.
            ASSERT_TRUE(p.Grados_a_Proy(Grados(10 + dl, lat), v, -1));
            // The current datum's radius: the same grid as datum ed50 scaled from WGS 84's.
            ASSERT_TRUE(p.Grados_a_Proy(Grados(10 + dl, lat), w, 0));
            // Both coordinates, the pi * a offset included, are proportional to the radius, so the
            // two grids differ by the ratio 6378388 / 6378137.
            EXPECT_NEAR(v.x, w.x * a_ed50 / kA, 1e-6);
            EXPECT_NEAR(v.y, w.y * a_ed50 / kA, 1e-6);
            TPuntoGrados g;
            ASSERT_TRUE(p.Proy_a_Grados(v, g, -2));
            EXPECT_NEAR(g.x, 10 + dl, 1e-9);
            EXPECT_NEAR(g.y, lat, 1e-9);
        }
}

TEST_F(ProyeccionPolyconicTest, LongitudeDifferencesAreTakenTheShortWayRound)
{
    TProyeccionPolyconic p;
    p.lon0 = 170;
    vector3D a, b;
    // -175 - 170 = -345 wraps to +15, the same difference as 185 - 170; the results must be
    // identical.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(-175, 40), a, 0));
    ASSERT_TRUE(p.Grados_a_Proy(Grados(185, 40), b, 0));
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    // A difference inside -180..180 is taken as it stands.
    p.lon0 = 0;
    ASSERT_TRUE(p.Grados_a_Proy(Grados(179.99, 40), a, 0));
    // Repeats the projection's arithmetic step by step; the exact comparison holds only while both
    // sides do the operations in the same order.
    const double e = 179.99 * 0.017453292519943295 * std::sin(40 * 0.017453292519943295);
    EXPECT_EQ(a.x, std::sin(e) / std::tan(40 * 0.017453292519943295) * kA);
}

TEST_F(ProyeccionPolyconicTest, FailuresAnswerFalse)
{
    TProyeccionPolyconic p;
    vector3D v;
    TPuntoGrados g;
    EXPECT_FALSE(p.Grados_a_Proy(Grados(kNaN, 10), v, 0));
    EXPECT_FALSE(p.Grados_a_Proy(Grados(10, kNaN), v, 0));
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(kNaN, 1e7, 0), g, 0));
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(0, kNaN, 0), g, 0));
    // Far outside the grid the arcsine has no value.
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(3e7, kPi * kA + 1e6, 0), g, 0));
    // A datum the table does not hold.
    EXPECT_FALSE(p.Grados_a_Proy(Grados(1, 1), v, 999));
    // A northing of 2e7 is close to the equator's 20037508 and valid by itself, so this failure
    // comes from the datum index.
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(0, 2e7, 0), g, 999));
}

TEST_F(ProyeccionPolyconicTest, ParametersAsTextAndMapLines)
{
    TProyeccionPolyconic p;
    // The first word is passed over and the second is lon0. With one word the call fails and lon0
    // keeps its value, as checked further down.
    EXPECT_TRUE(p.Texto_a_Parametros(Palabras({"18", "-96.5"})));
    EXPECT_EQ(p.lon0, -96.5);
    // Nothing is recomputed until Inicializa.
    EXPECT_EQ(p.lon0_rad, 0);
    EXPECT_TRUE(p.Inicializa());
    EXPECT_DOUBLE_EQ(p.lon0_rad, -96.5 * kPi / 180);
    EXPECT_FALSE(p.Texto_a_Parametros(Palabras({"18"})));
    EXPECT_EQ(p.lon0, -96.5);

    // OziExplorer: latitude of origin, then longitude of origin.
    EXPECT_FALSE(p.Lee_Parametros_MAP(Palabras({"Projection Setup", "0"})));
    EXPECT_EQ(p.lon0, -96.5);
    EXPECT_TRUE(p.Lee_Parametros_MAP(Palabras({"Projection Setup", "0", "12.25", "1"})));
    EXPECT_EQ(p.lon0, 12.25);

    DString t;
    // The number of decimals belongs to the string and must be set before writing; 12.25 then
    // comes out with eight, followed by a comma.
    t.SetPrecision_Floats(8);
    p.Parametros_a_Texto(t);
    EXPECT_STREQ(t.c_str(), "12.25000000,");

    VectorP<TParamProy> params(5, 5, true);
    p.Obten_Parametros(params, 1);
    ASSERT_EQ(params.Num(), 1);
    EXPECT_EQ(params[0].tipo, kParamRealFlag);
    // The parameter points at lon0 itself, so an edit made through it reaches the projection
    // directly.
    EXPECT_EQ(params[0].real, &p.lon0);
    EXPECT_EQ(params[0].flag, 0);
    EXPECT_STREQ(params[0].nombre.c_str(), "Lon Origin");
}

TEST_F(ProyeccionPolyconicTest, ClonesAndClipsAroundTheCentralMeridian)
{
    TProyeccionPolyconic p;
    p.lon0 = 10;
    std::unique_ptr<TProyeccionVirtual> c(p.Clona());
    ASSERT_EQ(c->tipo, kProyPolyconic);
    EXPECT_EQ(static_cast<TProyeccionPolyconic*>(c.get())->lon0, 10);
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(p, *c));
    // Changing the clone also makes the comparison fail, which shows that lon0 counts as a
    // parameter.
    static_cast<TProyeccionPolyconic*>(c.get())->lon0 = 11;
    EXPECT_FALSE(TProyeccionVirtual::Mismos_Parametros(p, *c));

    // Longitudes are cut to 90.5 degrees either side of lon0: 10 - 90.5 = -80.5 and 10 + 90.5 =
    // 100.5. Latitudes are not touched.
    TRectCoord r = Rect(-120, -10, 150, 20);
    p.Recorta_Rect(r);
    EXPECT_EQ(r.p1.x, -80.5);
    EXPECT_EQ(r.p2.x, 100.5);
    EXPECT_EQ(r.p1.y, -10);
    EXPECT_EQ(r.p2.y, 20);
}

}  // namespace

/*
 * Checks the spherical Mercator projection, whose radius is the semi-major axis of the datum
 * passed with each call. The forward and inverse formulas are compared with the closed expressions
 * and with PROJ figures, then pushed to the poles, to huge northings and to non-finite values.
 * Longitudes outside -180..180 must wrap, while those inside must go through bit for bit. The last
 * tests change the current datum between calls to show that the projection object caches no
 * radius.
 */
#include "geodesy/TProyeccionMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "geodesy/DatumActualFixture.h"
#include "geodesy/TDatum.h"
#include "support/Puntos.h"

namespace {

constexpr double kGradARad = 0.017453292519943295;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Semi-major axis of a datum by its table index; Lista_Datums must already be loaded.
double A(int datum) { return Lista_Datums->GetDatum(datum)->a; }

TEST(TProyeccionMercator, FieldsAndSlots)
{
    TProyeccionMercator m;
    EXPECT_EQ(m.tipo, kProyMercator);
    EXPECT_TRUE(m.metrico);
    EXPECT_EQ(m.datum_preferido, -1);
    EXPECT_STREQ(m.Nombre(), "Mercator");
    EXPECT_FALSE(m.Usable_Coordenadas());
    EXPECT_FALSE(m.Tiene_Zona());
    EXPECT_FALSE(m.Tiene_Hemisferio());
    EXPECT_TRUE(m.Admite_Uso(0));
    EXPECT_TRUE(m.Admite_Uso(3));

    TPuntoCoord p;
    p.latitud = 60;
    double kx = 0, ky = 0;
    EXPECT_TRUE(m.Factor_Escala(p, kx, ky));
    // The factor is the cosine of the latitude, 0.5 at 60 degrees, and is the same on both axes
    // because the projection is conformal.
    EXPECT_NEAR(kx, 0.5, 1e-15);
    EXPECT_EQ(ky, kx);

    // Crea and Clona return objects the caller must delete, so the tests hold them in unique_ptr.
    std::unique_ptr<TProyeccionVirtual> nuevo(TProyeccionMercator::Crea());
    EXPECT_EQ(nuevo->tipo, kProyMercator);
    std::unique_ptr<TProyeccionVirtual> clon(m.Clona());
    EXPECT_EQ(clon->tipo, kProyMercator);
    EXPECT_NE(dynamic_cast<TProyeccionMercator*>(clon.get()), nullptr);
}

TEST(TProyeccionMercator, FormulasBothWaysWithAltitude)
{
    TProyeccionMercator m;
    const double a = A(0);
    vector3D v;
    ASSERT_TRUE(m.Grados_a_Proy(Grados(10, 45, 123.5), v, 0));
    EXPECT_DOUBLE_EQ(v.x, a * 10 * kGradARad);
    // At 45 degrees the argument is 67.5 degrees, whose tangent is 2.41421; its logarithm,
    // 0.881374, times 6378137 gives the 5621521.49 checked below.
    EXPECT_DOUBLE_EQ(v.y, a * std::log(std::tan(45 * kGradARad / 2 + M_PI / 4)));
    EXPECT_EQ(v.z, 123.5);
    // As PROJ gives it (merc.gie).
    EXPECT_NEAR(v.x, 1113194.907933, 1e-6);
    EXPECT_NEAR(v.y, 5621521.486192, 1e-6);
    TPuntoGrados g;
    // Changing z before the inverse shows that the altitude is taken from the vector and not left
    // over from the forward call.
    v.z = -7;
    ASSERT_TRUE(m.Proy_a_Grados(v, g, 0));
    EXPECT_NEAR(g.x, 10, 1e-12);
    EXPECT_NEAR(g.y, 45, 1e-12);
    EXPECT_EQ(g.altitud, -7);
}

TEST(TProyeccionMercator, PolesAndFarNorthings)
{
    TProyeccionMercator m;
    const double a = A(0);
    vector3D v;
    // At -90 the tangent's argument is zero and the logarithm is minus infinity, so the call
    // fails.
    EXPECT_FALSE(m.Grados_a_Proy(Grados(0, -90), v, 0));
    // At +90 the double nearest pi/2 still has a finite tangent, about 1.6e16. Its logarithm is
    // about 37, so y is finite and above 30 radii. The two poles therefore behave differently.
    ASSERT_TRUE(m.Grados_a_Proy(Grados(0, 90), v, 0));
    EXPECT_TRUE(std::isfinite(v.y));
    EXPECT_GT(v.y, 30 * a);

    TPuntoGrados g;
    EXPECT_FALSE(m.Proy_a_Grados(vector3D(0, 600 * a, 0), g, 0));
    EXPECT_FALSE(m.Proy_a_Grados(vector3D(0, -600 * a, 0), g, 0));
    // The inverse stops accepting northings somewhere between 499 and 600 radii. At 499 the
    // exponential is still finite and the latitude rounds to 90.
    ASSERT_TRUE(m.Proy_a_Grados(vector3D(0, 499 * a, 0), g, 0));
    EXPECT_NEAR(g.y, 90, 1e-12);
}

TEST(TProyeccionMercator, NonFiniteInputFails)
{
    TProyeccionMercator m;
    // Each pair is used twice, as longitude and latitude and then as x and y. One bad component is
    // enough to make either direction fail.
    const double malos[][2] = {{kNaN, 0}, {0, kNaN}, {kInf, 0}, {0, kInf}, {-kInf, 10}};
    for (const auto& p : malos) {
        vector3D v;
        EXPECT_FALSE(m.Grados_a_Proy(Grados(p[0], p[1]), v, 0)) << p[0] << " " << p[1];
        TPuntoGrados g;
        EXPECT_FALSE(m.Proy_a_Grados(vector3D(p[0], p[1], 0), g, 0)) << p[0] << " " << p[1];
    }
}

TEST(TProyeccionMercator, LongitudesTakenTheShortWayRound)
{
    TProyeccionMercator m;
    vector3D fuera, dentro;
    ASSERT_TRUE(m.Grados_a_Proy(Grados(190, 20), fuera, 0));
    ASSERT_TRUE(m.Grados_a_Proy(Grados(-170, 20), dentro, 0));
    EXPECT_DOUBLE_EQ(fuera.x, dentro.x);
    EXPECT_EQ(fuera.y, dentro.y);
    // -530 + 360 = -170, the same meridian as 190 - 360. Wrapping may round x, but y depends on
    // the latitude alone and is compared exactly.
    ASSERT_TRUE(m.Grados_a_Proy(Grados(-530, 20), fuera, 0));
    EXPECT_DOUBLE_EQ(fuera.x, dentro.x);
    // Longitudes inside the range are taken as they are.
    for (double lon : {180.0, -180.0, 179.99999999999997, 0.1}) {
        ASSERT_TRUE(m.Grados_a_Proy(Grados(lon, 20), dentro, 0));
        // Exact equality: adding and subtracting 360 could alter the last bits of 0.1, and 180 and
        // -180 must stay on their own edges instead of merging.
        EXPECT_EQ(dentro.x, A(0) * (lon * kGradARad)) << lon;
    }
}

class TProyeccionMercatorDatum : public DatumActualFixture {};

TEST_F(TProyeccionMercatorDatum, TheSphereIsTheDatumOfEachCall)
{
    TProyeccionMercator m;
    vector3D v;
    ASSERT_TRUE(m.Grados_a_Proy(Grados(1, 0), v, ed50));
    EXPECT_DOUBLE_EQ(v.x, 6378388 * kGradARad);
    ASSERT_TRUE(m.Grados_a_Proy(Grados(1, 0), v, 0));
    EXPECT_DOUBLE_EQ(v.x, 6378137 * kGradARad);

    // Any negative argument is the current datum of the moment.
    for (int actual : {-1, -2, -77}) {
        // The current datum is switched between calls on the same object, so a radius kept from
        // the first call would give 6377563.396 where 6378388 is expected.
        Actual(osgb);
        ASSERT_TRUE(m.Grados_a_Proy(Grados(1, 0), v, actual));
        EXPECT_DOUBLE_EQ(v.x, 6377563.396 * kGradARad) << actual;
        Actual(ed50);
        ASSERT_TRUE(m.Grados_a_Proy(Grados(1, 0), v, actual));
        EXPECT_DOUBLE_EQ(v.x, 6378388 * kGradARad) << actual;
        TPuntoGrados g;
        ASSERT_TRUE(m.Proy_a_Grados(vector3D(6378388 * kGradARad, 0, 0), g, actual));
        EXPECT_DOUBLE_EQ(g.x, 1) << actual;
    }

    // A datum the table does not hold fails instead of throwing.
    TPuntoGrados g;
    // Num() is the first index past the end of the table.
    EXPECT_FALSE(m.Grados_a_Proy(Grados(1, 0), v, Lista_Datums->Num()));
    EXPECT_FALSE(m.Proy_a_Grados(vector3D(0, 0, 0), g, Lista_Datums->Num() + 5));
}

}  // namespace

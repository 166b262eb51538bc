/*
 * Checks the Swiss grid, computed by two fixed polynomial series, one for each direction. The
 * first test anchors both at the grid origin, and the second measures how closely a round trip
 * closes. The series have their own constants, so the datum argument plays no part in them, and
 * heights stay as the caller had them. Non-finite input is refused, and clipping keeps rectangles
 * within a fixed area.
 */
#include "geodesy/TProyeccionSuiza.h"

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

class ProyeccionSuizaTest : public DatumActualFixture {};

TEST_F(ProyeccionSuizaTest, TheOriginOfTheSeriesIsTheGridOrigin)
{
    TProyeccionSuiza p;
    EXPECT_EQ(p.tipo, kProySuiza);
    EXPECT_TRUE(p.metrico);
    EXPECT_EQ(p.datum_preferido, Lista_Datums->Busca_Nombre("CH-1903"));
    EXPECT_GT(p.datum_preferido, 0);
    EXPECT_STREQ(p.Nombre(), "Swiss Grid");
    EXPECT_STREQ(p.Nombre_Largo(), "Swiss Grid");
    EXPECT_TRUE(p.Usable_Coordenadas());

    vector3D v(0, 0, 123);
    // The series count in units of 10,000 arc-seconds, that is 1 / 0.36 = 2.7778 degrees. The
    // origin is therefore longitude 7.43958, latitude 46.95241, and maps to 600000, 200000.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(2.67825 / 0.36, 16.902866 / 0.36), v, -1));
    // Exact but for the rounding of degrees to units of 10,000 arc-seconds.
    EXPECT_NEAR(v.x, 600000, 1e-9);
    EXPECT_NEAR(v.y, 200000, 1e-9);
    EXPECT_EQ(v.z, 123);

    TPuntoGrados g = Grados(0, 0, 55);
    ASSERT_TRUE(p.Proy_a_Grados(vector3D(600000, 200000, 0), g, -1));
    EXPECT_DOUBLE_EQ(g.y, 16.902866 * 2.7777777777777777);
    EXPECT_DOUBLE_EQ(g.x, 2.67825 * 2.7777777777777777);
    EXPECT_EQ(g.altitud, 55);
}

TEST_F(ProyeccionSuizaTest, ForwardAndInverseAreSeparateSeriesThatAgreeWithinACentimetre)
{
    TProyeccionSuiza p;
    vector3D v;
    ASSERT_TRUE(p.Grados_a_Proy(Grados(8.5, 47.5), v, 0));
    EXPECT_NEAR(v.x, 679887.09, 0.01);
    EXPECT_NEAR(v.y, 261413.32, 0.01);
    TPuntoGrados g;
    ASSERT_TRUE(p.Proy_a_Grados(v, g, 0));
    // The inverse does not undo the forward series exactly, so callers must not expect the same
    // degrees back from a round trip.
    EXPECT_NE(g.x, 8.5);
    const double m = 111000;  // metres per degree, near enough
    // A degree of longitude shortens with the cosine of the latitude, so the difference is scaled
    // by cos(47.5) before being compared with 1 cm.
    EXPECT_LT(std::fabs(g.x - 8.5) * m * std::cos(47.5 * kPi / 180), 0.01);
    EXPECT_LT(std::fabs(g.y - 47.5) * m, 0.01);
}

TEST_F(ProyeccionSuizaTest, TheSeriesIgnoreTheDatumArgument)
{
    TProyeccionSuiza p;
    vector3D a, b, c;
    ASSERT_TRUE(p.Grados_a_Proy(Grados(7, 46.5), a, 0));
    ASSERT_TRUE(p.Grados_a_Proy(Grados(7, 46.5), b, ed50));
    // Index 999 is not in the datum table, yet the call succeeds because the datum is never
    // needed.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(7, 46.5), c, 999));
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.x, c.x);
}

TEST_F(ProyeccionSuizaTest, NonFiniteInputIsRefused)
{
    TProyeccionSuiza p;
    vector3D v;
    TPuntoGrados g;
    EXPECT_FALSE(p.Grados_a_Proy(Grados(kNaN, 46), v, 0));
    EXPECT_FALSE(p.Grados_a_Proy(Grados(7, std::numeric_limits<double>::infinity()), v, 0));
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(kNaN, 200000, 0), g, 0));
}

TEST_F(ProyeccionSuizaTest, ClonesAndClips)
{
    TProyeccionSuiza p;
    std::unique_ptr<TProyeccionVirtual> c(p.Clona());
    EXPECT_EQ(c->tipo, kProySuiza);
    EXPECT_EQ(c->datum_preferido, p.datum_preferido);
    EXPECT_STREQ(c->Nombre(), "Swiss Grid");

    TRectCoord r = Rect(-60, 20, 70, 95);
    // Limits each side separately: -60 becomes -38, 20 becomes 35, 70 becomes 53 and 95 becomes
    // 90.
    p.Recorta_Rect(r);
    EXPECT_EQ(r.p1.x, -38);
    EXPECT_EQ(r.p1.y, 35);
    EXPECT_EQ(r.p2.x, 53);
    EXPECT_EQ(r.p2.y, 90);
    // The default text slots read and write nothing.
    DString t;
    p.Parametros_a_Texto(t);
    EXPECT_TRUE(t.IsEmpty());
    // The grid has no parameters to read, so the text is accepted without any.
    EXPECT_TRUE(p.Texto_a_Parametros(Palabras({"14"})));
}

}  // namespace

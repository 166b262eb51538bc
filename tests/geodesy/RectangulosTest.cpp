/*
 * Exercises rectangles held as two corners, either in degrees (corner type 1) or in UTM (type 0),
 * from the ordering of single UTM points up to growing, containing, intersecting, clamping and
 * converting whole rectangles. Corners set directly may come in either order until Normaliza sorts
 * them, and valido tells a filled rectangle from an empty one. Width and the conversions to and
 * from WGS 84 degrees depend on the current datum, which the fixture sets to 0 and two tests
 * switch to ED50.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/TRectIGd.h"
#include "geodesy/DatumActualFixture.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"
#include "support/Puntos.h"

namespace {

constexpr double kPi = 3.141592653589793;

class Rectangulos : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        Actual(0);
    }
};

TEST_F(Rectangulos, UTMPointOrder)
{
    // Zone first, then easting; northings in one form across the equator.
    EXPECT_EQ(TPuntoUTM::Compara(Utm(700000, 0, 30, 'T'), Utm(300000, 0, 31, 'T')), -1);
    // Within one zone the easting decides; band and northing play no part, as the 0 for the next
    // pair shows.
    EXPECT_EQ(TPuntoUTM::Compara(Utm(400000, 0, 31, 'T'), Utm(300000, 9, 31, 'S')), 1);
    EXPECT_EQ(TPuntoUTM::Compara(Utm(400000, 0, 31, 'T'), Utm(400000, 9, 31, 'S')), 0);
    // Band M counts from a false northing of 10,000,000, so 9,999,900 there is 100 m south of the
    // equator, the same as -100 in a northern band. Compared raw it would sort above 100.
    EXPECT_EQ(TPuntoUTM::Compara_Y(Utm(0, 100, 31, 'N'), Utm(0, 9999900, 31, 'M')), 1);
    EXPECT_EQ(TPuntoUTM::Compara_Y(Utm(0, 9999900, 31, 'M'), Utm(0, 100, 31, 'N')), -1);
    EXPECT_EQ(TPuntoUTM::Compara_Y(Utm(0, 9999900, 31, 'M'), Utm(0, -100, 31, 'T')), 0);
    // Min_X / Max_X take the other's zone and easting, keeping their own northing.
    const TPuntoUTM m = TPuntoUTM::Min_X(Utm(300000, 5, 32, 'T'), Utm(600000, 7, 31, 'S'));
    // Zone 31 sorts before 32 although its easting is larger, so the minimum takes 31, S and
    // 600000 but keeps the first point's northing of 5.
    EXPECT_EQ(m.zona.huso, 31);
    EXPECT_EQ(m.zona.banda, 'S');
    EXPECT_EQ(m.x, 600000);
    EXPECT_EQ(m.y, 5);
    EXPECT_EQ(TPuntoUTM::Max_X(Utm(300000, 5, 32, 'T'), Utm(600000, 7, 31, 'S')).zona.huso, 32);
}

TEST_F(Rectangulos, IncluyeGrowsFromEmpty)
{
    TRectCoord r;
    EXPECT_FALSE(r.Incluye(TPuntoCoord(), 0, true));  // not Valido, strict
    EXPECT_FALSE(r.valido);
    EXPECT_TRUE(r.Incluye(Coord(2, 41, 100), 0, true));
    // A point already inside still answers true; both corners stay on it, so the size is 0.
    EXPECT_TRUE(r.Incluye(Coord(2, 41, 100), 0, true));
    EXPECT_TRUE(r.valido);
    EXPECT_EQ(r.p1.x, r.p2.x);
    EXPECT_EQ(r.p1.y, r.p2.y);
    EXPECT_TRUE(r.Es_Pequenyo());
    EXPECT_EQ(r.Tamanyo(), 0);
    // Growing: the minimum in corner 1, the maximum in corner 2, altitudes too.
    EXPECT_TRUE(r.Incluye(Coord(1.5, 41.2, 50), 0, true));
    EXPECT_TRUE(r.Incluye(Coord(2.5, 40.9, 300), 0, true));
    EXPECT_EQ(r.p1.tipo, 1);
    // Corner 1 need not be an included point: its x of 1.5 comes from the second point and its y
    // of 40.9 from the third.
    EXPECT_EQ(r.p1.x, 1.5);
    EXPECT_EQ(r.p2.x, 2.5);
    EXPECT_EQ(r.p1.y, 40.9);
    EXPECT_EQ(r.p2.y, 41.2);
    // Altitudes 100, 50 and 300 went in, so the range is 50 to 300 and the difference 250.
    EXPECT_EQ(r.p1.altitud, 50);
    EXPECT_EQ(r.p2.altitud, 300);
    EXPECT_FLOAT_EQ(r.Desnivel(), 250);
    EXPECT_FALSE(r.Es_Pequenyo());
    EXPECT_TRUE(r.Contiene(Coord(2, 41)));
    EXPECT_FALSE(r.Contiene(Coord(2.6, 41)));
}

TEST_F(Rectangulos, IncluyeWithAMarginMakesAUTMRectangle)
{
    TRectCoord r;
    ASSERT_TRUE(r.Incluye(Coord(2, 41), 100, false));
    EXPECT_EQ(r.p1.tipo, 0);
    EXPECT_EQ(r.p2.tipo, 0);
    EXPECT_FALSE(r.Usa_Grados());
    EXPECT_NEAR(r.Ancho(), 200, 1e-6);
    EXPECT_NEAR(r.Alto(), 200, 1e-6);
    EXPECT_TRUE(r.Contiene(Coord(2, 41)));
    // A second point 1 km north-east, its margin too.
    const TPuntoCoord q = Coord(2.0085, 41.0064);
    ASSERT_TRUE(r.Incluye(q, 100, false));
    EXPECT_TRUE(r.Contiene(q));
    EXPECT_TRUE(r.Contiene(Coord(2.004, 41.003)));
    // The point lies 0.0115 degrees east of q, about 970 m at this latitude, well past the 100 m
    // margin.
    EXPECT_FALSE(r.Contiene(Coord(2.02, 41.003)));
    TPuntoCoord centro;
    ASSERT_TRUE(r.Centro(centro));
    // The midpoint of 2 and 2.0085, and below of 41 and 41.0064. The tolerance is wide because the
    // middle is taken on the UTM grid, not in degrees.
    EXPECT_NEAR(centro.longitud, 2.00425, 2e-5);
    EXPECT_NEAR(centro.latitud, 41.0032, 2e-5);
    EXPECT_EQ(centro.altitud, 0);
    // A margin below 0.1 m grows by the point alone, in UTM.
    const double ancho = r.Ancho();
    ASSERT_TRUE(r.Incluye(Coord(2.003, 41.003), 0, false));
    // The point is already inside, so the width must not change at all.
    EXPECT_EQ(r.Ancho(), ancho);
}

TEST_F(Rectangulos, UTMRectangleAcrossTheEquator)
{
    // Bands 'M' (false northing) and 'N' share one form in the corners.
    TRectCoord r;
    ASSERT_TRUE(r.Incluye(Coord(3, -0.001), 10, false));
    ASSERT_TRUE(r.Incluye(Coord(3, 0.001), 10, false));
    // 0.002 degrees of latitude at the equator is about 221.14 m, shrunk by the UTM scale on the
    // central meridian, plus the 10 m margin at both ends: about 241.05 m.
    EXPECT_NEAR(r.Alto(), 0.9996 * 221.14 + 20, 0.1);
    EXPECT_TRUE(r.Contiene(Coord(3, 0)));
    EXPECT_TRUE(r.Contiene(Coord(3, 0.0005)));
    EXPECT_TRUE(r.Contiene(Coord(3, -0.0005)));
    EXPECT_FALSE(r.Contiene(Coord(3, 0.01)));
    EXPECT_FALSE(r.Contiene(Coord(3, -0.01)));
    TPuntoCoord centro;
    ASSERT_TRUE(r.Centro(centro));
    EXPECT_NEAR(centro.latitud, 0, 1e-7);
    EXPECT_NEAR(centro.longitud, 3, 1e-7);
    r.Normaliza();
    EXPECT_TRUE(r.Contiene(Coord(3, 0.0005)));
    EXPECT_TRUE(r.Contiene(Coord(3, -0.0005)));
    // Corners set in either form.
    TRectCoord s;
    // The corners lie 100 m south and 100 m north of the equator, hence the height of 200 below,
    // although the raw northings differ by nearly 10,000,000.
    s.p1.Set_UTM(Utm(499900, 9999900, 31, 'M'));
    s.p2.Set_UTM(Utm(500100, 100, 31, 'N'));
    s.valido = 1;
    EXPECT_TRUE(s.Contiene(Coord(3, 0.0005)));
    EXPECT_TRUE(s.Contiene(Coord(3, -0.0005)));
    EXPECT_FALSE(s.Contiene(Coord(3, 0.002)));
    ASSERT_TRUE(s.Centro(centro));
    EXPECT_NEAR(centro.latitud, 0, 1e-7);
    EXPECT_NEAR(s.Alto(), 200, 1e-6);
}

TEST_F(Rectangulos, EmptyRectanglesNeitherContainNorIntersect)
{
    TRectCoord r(Coord(0, 0), Coord(1, 1)), s(Coord(0.5, 0.5), Coord(2, 2));
    EXPECT_TRUE(r.Contiene(Coord(0.5, 0.5)));
    EXPECT_TRUE(r.Intersecta(s));
    r.Vacia();
    EXPECT_FALSE(r.Contiene(Coord(0.5, 0.5)));
    EXPECT_FALSE(r.Intersecta(s));
    EXPECT_FALSE(s.Intersecta(r));
    EXPECT_EQ(r.Alto(), 0);
    EXPECT_EQ(r.Tamanyo(), 0);
    // An empty rectangle does not count as small, while one holding a single point does.
    EXPECT_FALSE(r.Es_Pequenyo());
    TPuntoCoord centro;
    EXPECT_FALSE(r.Centro(centro));
}

TEST_F(Rectangulos, BordersCount)
{
    const TRectCoord r(Coord(0, 0), Coord(1, 1));
    for (const TPuntoCoord& p : {Coord(0, 0.5), Coord(1, 0.5), Coord(0.5, 0), Coord(0.5, 1), Coord(1, 1)}) EXPECT_TRUE(r.Contiene(p));
    EXPECT_FALSE(r.Contiene(Coord(1.0000001, 0.5)));
    // Sharing only an edge, or a corner, intersects; a gap does not.
    EXPECT_TRUE(r.Intersecta(TRectCoord(Coord(1, 0), Coord(2, 1))));
    EXPECT_TRUE(r.Intersecta(TRectCoord(Coord(1, 1), Coord(2, 2))));
    EXPECT_FALSE(r.Intersecta(TRectCoord(Coord(1.001, 0), Coord(2, 1))));
    EXPECT_FALSE(r.Intersecta(TRectCoord(Coord(0, -2), Coord(1, -0.001))));
    // A UTM rectangle is converted into this one's type first.
    TRectCoord u;
    // 1000 m is about 0.009 degrees, so this reaches west to about 1.491 and leaves a gap; adding
    // 0.999 next carries it over the border at 1.
    ASSERT_TRUE(u.Incluye(Coord(1.5, 0.5), 1000, false));
    EXPECT_FALSE(r.Intersecta(u));
    ASSERT_TRUE(u.Incluye(Coord(0.999, 0.5), 0, false));
    EXPECT_TRUE(r.Intersecta(u));
}

TEST_F(Rectangulos, WidthOfALatitudeLongitudeRectangle)
{
    const double a = Lista_Datums->GetDatum(-1)->a;
    // The corners lie on both sides of the equator, so the width is taken at the equator, with no
    // cosine of 1 degree.
    EXPECT_DOUBLE_EQ(TRectCoord(Coord(-1, -1), Coord(1, 1)).Ancho(), 2 * kPi / 180 * a);
    // The corner latitude nearer the equator.
    EXPECT_DOUBLE_EQ(TRectCoord(Coord(-1, 60), Coord(1, 50)).Ancho(), std::cos(50 * kPi / 180) * a * 2 * kPi / 180);
    EXPECT_DOUBLE_EQ(TRectCoord(Coord(-1, -60), Coord(1, -50)).Ancho(), std::cos(50 * kPi / 180) * a * 2 * kPi / 180);
    // Width in the current datum's semi-major axis.
    Actual(ed50);
    EXPECT_DOUBLE_EQ(TRectCoord(Coord(-1, -1), Coord(1, 1)).Ancho(), 2 * kPi / 180 * 6378388);
}

TEST_F(Rectangulos, UTMCornersInDifferentZones)
{
    TRectCoord r;
    r.p1.Set_UTM(Utm(700000, 4500000, 30, 'T'));
    r.p2.Set_UTM(Utm(300000, 4600000, 31, 'T'));
    r.valido = 1;
    EXPECT_FALSE(r.Usa_Grados());
    // Corner 2 re-zoned into zone 30 lies east of 700,000.
    const double ancho = r.Ancho();
    EXPECT_GT(ancho, 0);
    EXPECT_NEAR(ancho, 105000, 5000);
    // Height comes from the northings as stored, 4,600,000 - 4,500,000, without re-zoning corner
    // 2.
    EXPECT_NEAR(r.Alto(), 100000, 1e-6);
    TPuntoCoord centro;
    ASSERT_TRUE(r.Centro(centro));
    EXPECT_NEAR(centro.longitud, -0.2, 0.3);
    // Neighbouring zones are still handled in UTM; 30 and 33 are too far apart, and the rectangle
    // works in degrees.
    r.p2.zona.huso = 33;
    EXPECT_TRUE(r.Usa_Grados());
}

TEST_F(Rectangulos, NormalizaOrdersTheCorners)
{
    TRectCoord r(Coord(2, 5), Coord(1, 3));
    r.Normaliza();
    EXPECT_EQ(r.p1.x, 1);
    EXPECT_EQ(r.p1.y, 3);
    EXPECT_EQ(r.p2.x, 2);
    EXPECT_EQ(r.p2.y, 5);
    // UTM: whole corners by zone and easting, then the northings.
    TRectCoord u;
    u.p1.Set_UTM(Utm(300000, 4600000, 31, 'T'));
    u.p2.Set_UTM(Utm(700000, 4500000, 30, 'T'));
    u.valido = 1;
    u.Normaliza();
    // Zone outranks easting: 700000 in zone 30 goes before 300000 in zone 31.
    EXPECT_EQ(u.p1.zona.huso, 30);
    EXPECT_EQ(u.p1.x, 700000);
    EXPECT_EQ(u.p1.y, 4500000);
    EXPECT_EQ(u.p2.zona.huso, 31);
    EXPECT_EQ(u.p2.y, 4600000);
}

TEST_F(Rectangulos, AmpliaAndTheLatitudeLimit)
{
    TRectCoord r(Coord(1, 1), Coord(2, 2));
    r.Amplia(630);
    // 630 m over a radius of 6,300,000 m is 0.0001 radians. The same angle serves longitude and
    // latitude, with no cosine.
    EXPECT_NEAR(r.p1.x, 1 - 0.0057295779513082, 1e-15);
    EXPECT_NEAR(r.p2.y, 2 + 0.0057295779513082, 1e-15);
    TRectCoord polo(Coord(1, 89.999), Coord(2, 89.9995));
    polo.Amplia(1000);
    // 1000 m is about 0.0091 degrees, which would pass the pole, so the latitude stops at 90.
    EXPECT_EQ(polo.p2.y, 90);
    TRectCoord u;
    ASSERT_TRUE(u.Incluye(Coord(2, 41), 100, false));
    const double ancho = u.Ancho();
    u.Amplia(50);
    EXPECT_NEAR(u.Ancho(), ancho + 100, 1e-6);
}

TEST_F(Rectangulos, ClampingAndCorners)
{
    TRectCoord u;
    ASSERT_TRUE(u.Incluye(Coord(2, 41), 5000, false));
    // Clamping in degrees turns the UTM rectangle into a degrees one, as the corner type shows
    // next.
    ASSERT_TRUE(u.Limita_Latitud(40.99, 41.01));
    EXPECT_EQ(u.p1.tipo, 1);
    EXPECT_EQ(u.p1.y, 40.99);
    EXPECT_EQ(u.p2.y, 41.01);
    ASSERT_TRUE(u.Limita_Longitud(1.98, 2.01));
    EXPECT_EQ(u.p1.x, 1.98);
    EXPECT_EQ(u.p2.x, 2.01);
    TPuntoCoord e[4];
    u.Esquinas(e);
    // Corners run south-west, south-east, north-east, north-west.
    const double esperadas[4][2] = {{1.98, 40.99}, {2.01, 40.99}, {2.01, 41.01}, {1.98, 41.01}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e[i].longitud, esperadas[i][0]) << i;
        EXPECT_EQ(e[i].latitud, esperadas[i][1]) << i;
    }
}

TEST_F(Rectangulos, DegreesOfWGS84AndRectanglesOfDoubles)
{
    Actual(ed50);
    TRectCoord r;
    r.Set_Grados(-3.7, 40.5, -3.6, 40.4);
    EXPECT_TRUE(r.valido);
    EXPECT_EQ(r.p1.tipo, 1);
    // In ED50 the corners lie about 100 m north-east of their WGS 84 values.
    EXPECT_GT(r.p1.x, -3.7 + 0.0005);
    EXPECT_GT(r.p1.y, 40.5 + 0.0005);
    double lon1, lat1, lon2, lat2;
    r.Get_Grados(lon1, lat1, lon2, lat2);
    EXPECT_NEAR(lon1, -3.7, 1e-7);
    EXPECT_NEAR(lat1, 40.5, 1e-7);
    EXPECT_NEAR(lon2, -3.6, 1e-7);
    EXPECT_NEAR(lat2, 40.4, 1e-7);
    TRectIGd d;
    r.Get_Grados(d);
    EXPECT_EQ(d.left, lon1);
    EXPECT_EQ(d.right, lon2);
    EXPECT_EQ(d.bottom, lat2);
    EXPECT_EQ(d.top, lat1);
    // Unlike Get_Grados, which answers in WGS 84 with the first latitude on top, this one gives
    // the corners' own ED50 values in sorted order.
    r.Get_RectIGd(d);
    EXPECT_EQ(d.left, r.p1.x);
    EXPECT_EQ(d.right, r.p2.x);
    EXPECT_EQ(d.top, r.p2.y);  // normalised: top the smaller
    EXPECT_EQ(d.bottom, r.p1.y);
    r.Vacia();
    r.Get_Grados(lon1, lat1, lon2, lat2);
    EXPECT_EQ(lon1, 0);
    EXPECT_EQ(lat1, 0);
    EXPECT_EQ(lon2, 0);
    EXPECT_EQ(lat2, 0);
}

TEST_F(Rectangulos, IncluyeRectAndRectf)
{
    TRectCoord r(Coord(0, 0), Coord(1, 1));
    TRectCoord vacio;
    // An empty rectangle is refused and leaves the receiver as it was.
    EXPECT_FALSE(r.Incluye_Rect(vacio));
    EXPECT_EQ(r.p2.x, 1);
    EXPECT_TRUE(r.Incluye_Rect(TRectCoord(Coord(0.5, 0.5), Coord(3, 2))));
    EXPECT_EQ(r.p2.x, 3);
    EXPECT_EQ(r.p2.y, 2);
    TRectCoordf f;
    EXPECT_FALSE(r.Incluye_Rectf(f));
    f.Incluye(Coord(-1, -2));
    f.Incluye(Coord(0.5, 0.5));
    EXPECT_TRUE(r.Incluye_Rectf(f));
    EXPECT_EQ(r.p1.x, -1);
    EXPECT_EQ(r.p1.y, -2);
    // A point of any system, taken as a position.
    TPuntoProy p(Coord(4, 1));
    ASSERT_TRUE(p.Cambia_Tipo(0, true, -1));
    EXPECT_TRUE(r.Incluye(p, 0, true));
    // The east side moves from 3 to 4, near and not exact because the point went through another
    // system.
    EXPECT_NEAR(r.p2.x, 4, 1e-9);
}

}  // namespace

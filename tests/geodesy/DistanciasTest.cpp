#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/DatumActualFixture.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/UTM.h"
#include "support/Puntos.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMetrosGrado = 111194.92664455874;

// The position in UTM in its own zone, then re-zoned into another (its band from the latitude).
TPuntoUTM En_Huso(const TPuntoCoord& c, int huso)
{
    TPuntoGrados g;
    c.A_Grados(g);
    TPuntoUTM u;
    DString error;
    EXPECT_TRUE(Grados_a_UTM(g, u, 0, 0, error, nullptr)) << error.c_str();
    TZonaUTM zona(huso, 0);
    zona.Set_Banda_Latitud(g.y);
    EXPECT_TRUE(TPuntoUTM::Cambia_Zona(u, zona, error)) << error.c_str();
    return u;
}

class Distancias : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        Actual(0);
    }
};

TEST_F(Distancias, EqualPositionsAreZeroInEveryMode)
{
    const TPuntoCoord p = Coord(2.1, 41.4);
    for (int mode = 0; mode <= 5; ++mode) EXPECT_EQ(p.Distancia(p, mode), 0) << mode;
}

TEST_F(Distancias, WeightedSumAndUnknownModes)
{
    EXPECT_DOUBLE_EQ(TPuntoGrados::Distancia(Grados(0, 0), Grados(1, 1), 5), (0.7 + 1) * kMetrosGrado);
    EXPECT_EQ(TPuntoGrados::Distancia(Grados(0, 0), Grados(1, 1), 6), 0);
    EXPECT_EQ(TPuntoGrados::Distancia(Grados(0, 0), Grados(1, 1), -1), 0);
    EXPECT_EQ(TPuntoGrados::Distancia(Grados(0, 0), Grados(1, 1), 1), TPuntoGrados::Distancia(Grados(0, 0), Grados(1, 1), 2));
}

TEST_F(Distancias, ShortGreatCirclesTakeTheEquirectangularValue)
{
    // Below 10 m the great circle gives way to the flat formula, also where the cosine of the
    // central angle rounds to 1 (1 cm north at 41.4 degrees) instead of answering 0.
    const TPuntoGrados a = Grados(2.1, 41.4);
    for (double metros : {0.01, 0.3, 1.0, 5.0, 9.9}) {
        const TPuntoGrados norte = Grados(2.1, 41.4 + metros / kMetrosGrado);
        const TPuntoGrados este = Grados(2.1 + metros / kMetrosGrado / std::cos(41.4 * kPi / 180), 41.4);
        for (const TPuntoGrados& b : {norte, este}) {
            const double d2 = TPuntoGrados::Distancia(a, b, 2);
            EXPECT_EQ(d2, TPuntoGrados::Distancia(a, b, 4)) << metros;
            EXPECT_NEAR(d2, metros, 1e-6 * metros) << metros;
        }
    }
}

TEST_F(Distancias, AntipodesGiveHalfACircle)
{
    // Mode 3 cannot reach them and takes the great circle; rounding takes the cosine of the
    // second pair below -1.
    const double media = kPi * 6371000;
    EXPECT_DOUBLE_EQ(TPuntoGrados::Distancia(Grados(0, 0), Grados(180, 0), 2), media);
    EXPECT_DOUBLE_EQ(TPuntoGrados::Distancia(Grados(0, 0), Grados(180, 0), 3), media);
    for (int mode = 2; mode <= 3; ++mode) {
        const double d = TPuntoGrados::Distancia(Grados(-33, 5.5), Grados(147, -5.5), mode);
        EXPECT_NEAR(d, media, 1e-6 * media) << mode;
    }
}

TEST_F(Distancias, PairsAcrossTheAntimeridianMeasureAsNeighbours)
{
    // Each pair against the same pair moved one degree west, away from the antimeridian.
    struct Caso {
        double lon1, lat1, lon2, lat2;
    };
    const Caso casos[] = {{179.5, 10, -179.5, 10}, {-179.8, -35, 179.6, -34.5}, {179.99, 60, -179.99, 60.01}};
    for (const Caso& c : casos) {
        const TPuntoGrados a = Grados(c.lon1, c.lat1), b = Grados(c.lon2, c.lat2);
        const double w1 = c.lon1 > 0 ? c.lon1 - 1 : c.lon1 + 359;
        const double w2 = c.lon2 > 0 ? c.lon2 - 1 : c.lon2 + 359;
        const TPuntoGrados aw = Grados(w1, c.lat1), bw = Grados(w2, c.lat2);
        for (int mode = 2; mode <= 5; ++mode) {
            const double d = TPuntoGrados::Distancia(a, b, mode);
            EXPECT_NEAR(d, TPuntoGrados::Distancia(aw, bw, mode), 1e-6 * d) << mode << " " << c.lon1;
            EXPECT_LT(d, 120000) << mode << " " << c.lon1;
        }
        for (int mode = 0; mode <= 1; ++mode) {
            EXPECT_NEAR(TPuntoGrados::Rumbo(a, b, mode), TPuntoGrados::Rumbo(aw, bw, mode), 1e-5) << mode;
            EXPECT_NEAR(TPuntoGrados::Rumbo(b, a, mode), TPuntoGrados::Rumbo(bw, aw, mode), 1e-5) << mode;
        }
    }
    // Due east across the line reads east, and back west.
    EXPECT_NEAR(TPuntoGrados::Rumbo(Grados(179.5, 10), Grados(-179.5, 10), 0), kPi / 2, 0.002);
    EXPECT_NEAR(TPuntoGrados::Rumbo(Grados(-179.5, 10), Grados(179.5, 10), 0), 3 * kPi / 2, 0.002);
    EXPECT_FLOAT_EQ(TPuntoGrados::Rumbo(Grados(179.5, 10), Grados(-179.5, 10), 1), kPi / 2);
    // Zones 60 and 1 are measured on the great circle.
    const TPuntoCoord p = Coord(179.5, 10), q = Coord(-179.5, 10);
    EXPECT_NEAR(p.Distancia(q, 0), p.Distancia(q, 2), 1e-6 * p.Distancia(q, 2));
}

TEST_F(Distancias, PlanarDistanceByZonesApart)
{
    // Zones 30 and 31: q re-zoned into p's zone, the grid distance.
    const TPuntoCoord p = Coord(-0.5, 40), q = Coord(0.5, 40.2);
    const TPuntoUTM up = En_Huso(p, 30), uq = En_Huso(q, 30);
    EXPECT_DOUBLE_EQ(p.Distancia(q, 0), std::hypot(uq.x - up.x, uq.y - up.y));
    // Zones 30 and 33, and 30 and 32: the great circle; in p's grid the second would be 0.9 %
    // too long.
    const TPuntoCoord r = Coord(15.2, 41), s = Coord(9.5, 40);
    EXPECT_NEAR(p.Distancia(r, 0), p.Distancia(r, 2), 1e-6 * p.Distancia(r, 2));
    const double gc = p.Distancia(s, 2);
    EXPECT_NEAR(p.Distancia(s, 0), gc, 1e-6 * gc);
    const TPuntoUTM us = En_Huso(s, 30);
    EXPECT_GT(std::hypot(us.x - up.x, us.y - up.y), gc * 1.005);
}

TEST_F(Distancias, UTMDistanceAndDifferenceAcrossTheEquator)
{
    // One zone, bands 'M' (with the false northing) and 'N': 110.5 m on the central meridian's
    // scale of 0.9996, not 10,000 km.
    const TPuntoCoord sur = Coord(3, -0.0005), norte = Coord(3, 0.0005);
    const double d = sur.Distancia(norte, 0);
    EXPECT_NEAR(d, 0.9996 * norte.Distancia(sur, 3), 0.01);
    EXPECT_NEAR(norte.Distancia(sur, 0), d, 1e-6);
    vector2D v;
    ASSERT_TRUE(TPuntoCoord::Diferencia_UTM(sur, norte, v));
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, d, 1e-6);
    ASSERT_TRUE(TPuntoCoord::Diferencia_UTM(norte, sur, v));
    EXPECT_NEAR(v.y, -d, 1e-6);
}

TEST_F(Distancias, DifferenceInTheGridOfTheFirst)
{
    const TPuntoCoord p = Coord(-0.5, 40), q = Coord(0.5, 40.2);
    const TPuntoUTM up = En_Huso(p, 30), uq = En_Huso(q, 30);
    vector2D v;
    ASSERT_TRUE(TPuntoCoord::Diferencia_UTM(p, q, v));
    EXPECT_DOUBLE_EQ(v.x, uq.x - up.x);
    EXPECT_DOUBLE_EQ(v.y, uq.y - up.y);
}

TEST_F(Distancias, FailuresReportMinusOneOrFalse)
{
    TPuntoUTM p;
    p.x = 500000;
    p.y = 4000000;
    p.zona = TZonaUTM(31, 'T');
    TPuntoUTM fuera(p);  // northing beyond the domain
    fuera.zona = TZonaUTM(32, 'T');
    fuera.y = 9900000;
    EXPECT_EQ(TPuntoUTM::Distancia(p, fuera), -1);
    fuera.zona = TZonaUTM(35, 'T');
    EXPECT_EQ(TPuntoUTM::Distancia(p, fuera), -1);
    vector2D v(7, 7);
    fuera.zona = TZonaUTM(32, 'T');
    EXPECT_FALSE(TPuntoUTM::Diferencia(p, fuera, v));
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    // Positions that are not valid.
    for (const TPuntoCoord& mala : {TPuntoCoord(), Coord(0, 0), Coord(NAN, 10)}) {
        v = vector2D(7, 7);
        EXPECT_FALSE(TPuntoCoord::Diferencia_UTM(mala, Coord(3, 40), v));
        EXPECT_FALSE(TPuntoCoord::Diferencia_UTM(Coord(3, 40), mala, v));
        EXPECT_EQ(v.x, 0);
        EXPECT_EQ(v.y, 0);
    }
    EXPECT_EQ(Coord(NAN, 10).Distancia(Coord(3, 40), 0), -1);
}

TEST_F(Distancias, FlatBearings)
{
    struct Caso {
        double lon, lat;
        float rumbo;
    };
    const Caso casos[] = {{0, 1, 0}, {1, 0, kPi / 2}, {0, -1, kPi}, {-1, 0, 3 * kPi / 2}, {0, 0, -1}};
    for (const Caso& c : casos) {
        EXPECT_FLOAT_EQ(TPuntoGrados::Rumbo(Grados(0, 0), Grados(c.lon, c.lat), 1), c.rumbo) << c.lon << " " << c.lat;
        EXPECT_FLOAT_EQ(Coord(0, 0).Rumbo(Coord(c.lon, c.lat), 7), c.rumbo) << c.lon << " " << c.lat;
    }
}

TEST_F(Distancias, EllipsoidalBearingsAtTheEnds)
{
    const TPuntoCoord p = Coord(10, 40);
    EXPECT_EQ(p.Rumbo(Coord(10, 41), 0), static_cast<float>(2 * kPi));  // due north: 2pi, not 0
    EXPECT_FLOAT_EQ(p.Rumbo(Coord(10, 39), 0), kPi);
    EXPECT_EQ(p.Rumbo(p, 0), 0);
    EXPECT_FLOAT_EQ(Coord(0, 0).Rumbo(Coord(1, 0), 0), kPi / 2);  // due east on the equator
    EXPECT_FLOAT_EQ(Coord(0, 0).Rumbo(Coord(-1, 0), 0), 3 * kPi / 2);
    // Each quadrant.
    EXPECT_NEAR(p.Rumbo(Coord(10.1, 40.1), 0), 0.66, 0.01);
    EXPECT_NEAR(p.Rumbo(Coord(10.1, 39.9), 0), kPi - 0.66, 0.01);
    EXPECT_NEAR(p.Rumbo(Coord(9.9, 39.9), 0), kPi + 0.66, 0.01);
    EXPECT_NEAR(p.Rumbo(Coord(9.9, 40.1), 0), 2 * kPi - 0.66, 0.01);
}

TEST_F(Distancias, EllipsoidalBearingOnTheCurrentDatum)
{
    // International 1924 is flatter than WGS 84: a north-easterly azimuth changes slightly.
    const TPuntoCoord p = Coord(10, 40), q = Coord(11, 41);
    const float wgs84 = p.Rumbo(q, 0);
    Actual(ed50);
    const float ed = p.Rumbo(q, 0);
    EXPECT_NE(ed, wgs84);
    EXPECT_NEAR(ed, wgs84, 1e-4);
}

}  // namespace

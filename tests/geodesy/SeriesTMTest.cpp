// The Transverse Mercator series as the engine evaluates them (constants held with the datum, one
// sine and cosine per angle, the multiple angles from them) against the series written out term
// by term with the library's trigonometry, over a seeded grid of points on several ellipsoids and
// origins: every result within a micrometre.
#include "geodesy/UTM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DatumActualFixture.h"
#include "HerramientasProj.h"
#include "geodesy/TDatum.h"

namespace {

constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;

// The series term by term, as printed: arc, footpoint, forward and inverse.
double Arco(double phi, const TDatum& d)
{
    // The engine answers exactly 0 for 5e-11 radians, which is about 0.3 mm of arc. The reference
    // cuts tiny angles off too, or the two would differ there by far more than the micrometre
    // allowed.
    if (std::fabs(phi) < 1e-10) return 0;
    const double e2 = d.e2, e4 = e2 * e2, e6 = e4 * e2;
    return d.a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
                  (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * phi) +
                  (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * phi) - (35 * e6 / 3072) * std::sin(6 * phi));
}

double Pie(double m, const TDatum& d)
{
    const double e2 = d.e2, e4 = e2 * e2, e6 = e4 * e2;
    // Dividing by the linear coefficient of the arc series turns the arc into an angle mu; the
    // sine terms in n then correct mu to the footpoint latitude, the latitude whose arc is m.
    const double mu = m / (d.a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
    const double n = d.n, n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    return mu + (3 * n / 2 - 27 * n3 / 32) * std::sin(2 * mu) + (21 * n2 / 16 - 55 * n4 / 32) * std::sin(4 * mu) +
           (151 * n3 / 96) * std::sin(6 * mu) + (1097 * n4 / 512) * std::sin(8 * mu);
}

vector2D Directa(double lon, double lat, const TDatum& d, const TParamTM& p)
{
    const double phi = lat * kGradARad;
    const double dl = (lon - p.lon0) * kGradARad;
    const double n = d.a / std::sqrt(1 - d.e2 * std::sin(phi) * std::sin(phi));
    const double c = std::cos(phi), t = std::tan(phi);
    const double a = dl * c, tt = t * t, ep2 = d.e2 / (1 - d.e2), cc = ep2 * c * c;
    const double x = p.k0 * n *
                         (a + (1 - tt + cc) * std::pow(a, 3) / 6 +
                          (5 - 18 * tt + tt * tt + 72 * cc - 58 * ep2) * std::pow(a, 5) / 120) +
                     p.falso_este;
    // Northing is measured from the arc of the origin latitude. A point at that latitude on the
    // central meridian has equal arcs and a = 0, so it lands exactly on the false northing.
    const double y = p.k0 * (Arco(phi, d) - Arco(p.lat0 * kGradARad, d) +
                             n * t *
                                 (a * a / 2 + (5 - tt + 9 * cc + 4 * cc * cc) * std::pow(a, 4) / 24 +
                                  (61 - 58 * tt + tt * tt + 600 * cc - 330 * ep2) * std::pow(a, 6) / 720)) +
                     p.falso_norte;
    return vector2D(x, y);
}

TPuntoGrados Inversa(double x, double y, const TDatum& d, const TParamTM& p)
{
    // Takes off the false northing and the scale and adds the arc of the origin, which leaves the
    // arc from the equator to the footpoint. The terms in dd then move away from the central
    // meridian: with x equal to the false easting dd is 0, and the answer is the central meridian
    // at latitude phi1.
    const double phi1 = Pie(Arco(p.lat0 * kGradARad, d) + (y - p.falso_norte) / p.k0, d);
    const double e2 = d.e2, ep2 = e2 / (1 - e2);
    const double s = std::sin(phi1), c = std::cos(phi1), t = std::tan(phi1);
    const double n1 = d.a / std::sqrt(1 - e2 * s * s);
    const double r1 = d.a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5);
    const double dd = (x - p.falso_este) / (n1 * p.k0), t1 = t * t, c1 = ep2 * c * c;
    TPuntoGrados g;
    g.x = (p.lon0 * kGradARad + (dd - (1 + 2 * t1 + c1) * std::pow(dd, 3) / 6 +
                                 (5 - 2 * c1 + 28 * t1 - 3 * c1 * c1 + 8 * ep2 + 24 * t1 * t1) * std::pow(dd, 5) / 120) /
                                    c) *
          kRadAGrad;
    g.y = (phi1 - (n1 * t / r1) * (dd * dd / 2 - (5 + 3 * t1 + 10 * c1 - 4 * c1 * c1 - 9 * ep2) * std::pow(dd, 4) / 24 +
                                   (61 + 90 * t1 + 298 * c1 + 45 * t1 * t1 - 252 * ep2 - 3 * c1 * c1) *
                                       std::pow(dd, 6) / 720)) *
          kRadAGrad;
    return g;
}

// Ground metres between two positions near lat on ellipsoid d.
double Metros(const TDatum& d, double lat, double dlon, double dlat)
{
    // The semi-major axis stands in for both radii of curvature, which changes the distance by
    // less than 1 percent: enough to judge a micrometre limit.
    return d.a * kGradARad * std::hypot(dlat, dlon * std::cos(lat * kGradARad));
}

class SeriesTM : public DatumActualFixture {};

TEST_F(SeriesTM, AgreeWithTheSeriesTermByTerm)
{
    struct Caso {
        const char* datum;
        // The initialisers give central meridian, origin latitude, false northing, false easting
        // and scale; northing comes before easting.
        TParamTM p;
        double dlon;  // half the width of the grid about the central meridian, degrees
    } casos[] = {
        {"WGS 84", {3, 0, 0, 500000, 0.9996}, 3},
        {"WGS 84", {-75, 0, 10000000, 500000, 0.9996}, 6},
        {"European 1950", {9, 30, 250000, 300000, 0.9995}, 4},
        {"Ord Srvy Grt Britn", {-2, 49, -100000, 400000, 0.9996013}, 3},
        {"Ireland 1965", {-8, 53.5, 250000, 200000, 1.000035}, 3},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.datum);
        const int datum = Lista_Datums->Busca_Nombre(k.datum);
        // An unknown name gives -1, which GetDatum would take as the current datum, so the test
        // stops here instead of comparing on the wrong ellipsoid.
        ASSERT_GE(datum, 0);
        const TDatum& d = *Lista_Datums->GetDatum(datum);
        Azar azar(0x75e21e5u + uint64_t(k.p.lon0 * 1000));
        double peor_directa = 0, peor_inversa = 0;
        for (int i = 0; i < 20000; ++i) {
            TPuntoGrados g;
            g.x = k.p.lon0 - k.dlon + 2 * k.dlon * azar();
            // With azar() between 0 and 1 this runs from -80 to 84, clear of the poles, where the
            // tangent in the reference grows without bound.
            g.y = -80 + 164 * azar();
            vector2D v;
            ASSERT_TRUE(Grados_a_TM(g, v, datum, k.p));
            const vector2D r = Directa(g.x, g.y, d, k.p);
            peor_directa = std::max(peor_directa, std::hypot(v.x - r.x, v.y - r.y));
            TPuntoGrados b;
            ASSERT_TRUE(TM_a_Grados(v, b, datum, k.p));
            // Both inverses get the engine's own v, so the inverse error does not include the
            // forward one.
            const TPuntoGrados rb = Inversa(v.x, v.y, d, k.p);
            peor_inversa = std::max(peor_inversa, Metros(d, rb.y, b.x - rb.x, b.y - rb.y));
        }
        EXPECT_LE(peor_directa, 1e-6);
        EXPECT_LE(peor_inversa, 1e-6);
        std::printf("[ errors   ] %s: forward %.2g m, inverse %.2g m from the series term by term\n", k.datum,
                    peor_directa, peor_inversa);
    }
}

// The pieces of the series on their own, over the whole range of latitudes.
TEST_F(SeriesTM, PiecesAgreeWithTheSeriesTermByTerm)
{
    const TDatum& d = *Lista_Datums->GetDatum(0);
    // Tenths of a degree, from pole to pole.
    for (int i = -900; i <= 900; ++i) {
        const double phi = i * 0.1 * kGradARad;
        EXPECT_NEAR(Arco_Meridiano(phi, 0), Arco(phi, d), 1e-6) << i;
        const double m = Arco(phi, d);
        // Both sides start from the same arc m, so an arc error cannot hide here; 1e-15 radians is
        // about 6 nanometres on the ground.
        EXPECT_NEAR(Latitud_Pie(Mu_Arco(m, 0), 0), Pie(m, d), 1e-15) << i;
    }
    EXPECT_EQ(Arco_Meridiano(5e-11, 0), 0);
}

}  // namespace

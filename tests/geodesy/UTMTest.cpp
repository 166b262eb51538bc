/*
 * Checks the conversions between geographic degrees, UTM and plain Transverse Mercator, along with
 * the zone and band rules they depend on. Points go forward through Grados_a_UTM or Grados_a_TM
 * and back through the inverse call, and the result is compared in metres, in degrees or exactly.
 * The band letter decides whether a northing carries the 10000000 m false northing, so many cases
 * sit on band edges. Rejection cases fill the output with marker values first, so that a write on
 * failure would show. Tests that use the current datum select it with Actual before converting.
 */
#include "geodesy/UTM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DatumActualFixture.h"
#include "geodesy/TDatum.h"
#include "support/Puntos.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

class UTM : public DatumActualFixture {};

TEST_F(UTM, EquatorIsBandMAndConvertsBack)
{
    DString error;
    TPuntoUTM u;
    // The null zone leaves the choice to the longitude. Longitude 3 is the central meridian of
    // zone 31, so the easting is exactly the false easting of 500000. Latitude 0 counts as
    // southern, so the northing is 10000000 and not 0, and the inverse must take the same offset
    // off again.
    ASSERT_TRUE(Grados_a_UTM(Grados(3, 0, 12.5), u, 0, 0, error, nullptr)) << error.c_str();
    EXPECT_EQ(u.zona.huso, 31);
    EXPECT_EQ(u.zona.banda, 'M');
    EXPECT_EQ(u.x, 500000);
    EXPECT_EQ(u.y, 10000000);
    EXPECT_EQ(u.altitud, 12.5f);

    TPuntoGrados g;
    ASSERT_TRUE(UTM_a_Grados(u, g, 0, 0, error)) << error.c_str();
    EXPECT_NEAR(g.x, 3, 1e-12);
    EXPECT_NEAR(g.y, 0, 1e-12);
    EXPECT_EQ(g.altitud, 12.5);

    // Southern-band points next to the equator convert both ways.
    for (double lat : {-0.001, -0.5, -1.0, -1.03, -3.0}) {
        ASSERT_TRUE(Grados_a_UTM(Grados(4, lat), u, 0, 0, error, nullptr)) << lat;
        EXPECT_EQ(u.zona.banda, 'M');
        ASSERT_TRUE(UTM_a_Grados(u, g, 0, 0, error)) << lat << " " << error.c_str();
        EXPECT_LT(Metros(g, Grados(4, lat)), 1e-4) << lat;
    }
}

// The northing limit is measured from the false northing of the band.
TEST_F(UTM, NorthingLimitFollowsTheBand)
{
    DString error;
    TPuntoGrados g = Grados(77, 77);
    // In band M the northing counts from 10000000: 9886786 - 10000000 = -113214 m, about 1.024
    // degrees south. The same number in a northern band is one metre past the limit, as the first
    // case below shows.
    EXPECT_TRUE(UTM_a_Grados(Utm(500000, 9886786, 31, 'M'), g, 0, 0, error)) << error.c_str();
    EXPECT_NEAR(g.y, -1.024, 0.001);

    struct Caso {
        double x, y;
        int huso;
        char banda;
        bool ok;
        const char* error;
    };
    // The limit applies to the absolute distance from the equator once the false northing is
    // removed. In band C, 113214 gives -9886786 and is refused, while 113215 gives -9886785 and is
    // accepted, so the limit itself is valid. In band M, 19886786 is 9886786 north of the equator
    // and fails too. A null message means that some error text is required but its wording is not
    // fixed.
    const Caso casos[] = {
        {500000, 9886786, 31, 'N', false, "utm.y superior a 9886785"},
        {500000, -9886786, 31, 'T', false, "utm.y superior a 9886785"},
        {500000, 113214, 31, 'C', false, "utm.y superior a 9886785"},
        {500000, 19886786, 31, 'M', false, "utm.y superior a 9886785"},
        {500000, 9886785, 31, 'N', true, ""},
        {500000, 113215, 31, 'C', true, ""},
        {40000001, 0, 31, 'N', false, "utm.x big out of domail value"},
        {-40000001, 0, 31, 'N', false, "utm.x big out of domail value"},
        {500000, 0, 0, 'N', false, "utm zone out of range"},
        {500000, 0, 61, 'N', false, "utm zone out of range"},
        {500000, 0, -1, 'N', false, "utm zone out of range"},
        {kNaN, 0, 31, 'N', false, nullptr},
        {500000, kInf, 31, 'N', false, nullptr},
    };
    for (const Caso& c : casos) {
        TPuntoGrados out = Grados(77, 77, 5);
        // Cleared on each pass, so a message left by an earlier case cannot satisfy the checks
        // below.
        error = "";
        const bool ok = UTM_a_Grados(Utm(c.x, c.y, c.huso, c.banda), out, 0, 0, error);
        EXPECT_EQ(ok, c.ok) << c.x << " " << c.y << " " << c.huso << c.banda;
        if (c.ok) continue;
        if (c.error) EXPECT_STREQ(error.c_str(), c.error) << c.y;
        else EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(out.x, 77);
        EXPECT_EQ(out.y, 77);
    }
}

// The zone of each longitude is a case of casos_utm.txt.
TEST_F(UTM, TheEndsOfTheRangeLieOnTheirZonesEdges)
{
    DString error;
    // The ends of the range lie 3 degrees from the central meridian of their zone.
    TPuntoUTM oeste, este;
    ASSERT_TRUE(Grados_a_UTM(Grados(-180, 10), oeste, 0, 0, error, nullptr));
    ASSERT_TRUE(Grados_a_UTM(Grados(180, 10), este, 0, 0, error, nullptr));
    // Longitude -180 is 3 degrees west of zone 1's meridian at -177, and 180 is 3 degrees east of
    // zone 60's at 177. The two eastings therefore mirror each other around 500000 and add up to
    // 1000000. If 180 wrapped round into zone 1, both would be equal and the sum would fall short.
    EXPECT_NEAR(oeste.x + este.x, 1000000, 1e-6);
    EXPECT_NEAR(oeste.y, este.y, 1e-6);
    EXPECT_LT(oeste.x, 200000);
}

TEST_F(UTM, ForcedZone)
{
    DString error;
    TPuntoUTM u;
    const TZonaUTM z30(30, 'S');
    // Longitude 2 would normally fall in zone 31. Forced into zone 30, whose meridian is -3, it
    // lies 5 degrees east, and a degree at latitude 40 is a little over 85 km, so four of them
    // make a loose lower bound.
    ASSERT_TRUE(Grados_a_UTM(Grados(2, 40), u, 0, 0, error, &z30));
    EXPECT_EQ(u.zona.huso, 30);
    EXPECT_EQ(u.zona.banda, 'S');
    EXPECT_GT(u.x, 500000 + 4 * 85000);

    // A southern band carries the false northing.
    const TZonaUTM z31sur(31, 'H');
    TPuntoUTM norte, sur;
    ASSERT_TRUE(Grados_a_UTM(Grados(3, 40), norte, 0, 0, error, nullptr));
    // The latitude is 40 north, yet the forced band H is southern. The band given wins over the
    // sign of the latitude, and the northing differs by exactly the offset.
    ASSERT_TRUE(Grados_a_UTM(Grados(3, 40), sur, 0, 0, error, &z31sur));
    EXPECT_EQ(sur.y, norte.y + 10000000);

    for (int huso : {0, 61, -5}) {
        const TZonaUTM mala(huso, 'N');
        TPuntoUTM v = Utm(1, 2, 31, 'N');
        EXPECT_FALSE(Grados_a_UTM(Grados(3, 40), v, 0, 0, error, &mala)) << huso;
        EXPECT_STREQ(error.c_str(), "utm zone out of range");
        EXPECT_EQ(v.x, 1);
        EXPECT_EQ(v.y, 2);
    }
    for (const TPuntoGrados& g : {Grados(kNaN, 40), Grados(3, kInf), Grados(-kInf, 0)}) {
        TPuntoUTM v = Utm(1, 2, 31, 'N');
        error = "";
        EXPECT_FALSE(Grados_a_UTM(g, v, 0, 0, error, nullptr));
        // The same bad point is also sent through a datum shift, which must refuse it as well and
        // leave v alone.
        EXPECT_FALSE(Grados_a_UTM(g, v, ed50, 0, error, nullptr));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(v.x, 1);
        EXPECT_EQ(v.zona.huso, 31);
    }
}

TEST(TZonaUTM, BandOfTheLatitude)
{
    struct Caso {
        double lat;
        char banda;
    };
    // A latitude on an edge belongs to the band south of it: 72 is W, 8 is N, 0 is M and -8 is L.
    // The exception is -80, which stays in C as the bottom of the range. Beyond 84 the letter is Z
    // and below -80 it is A.
    const Caso casos[] = {
        {90, 'Z'},   {84.0001, 'Z'}, {84, 'X'},   {72.0001, 'X'}, {72, 'W'},     {64, 'V'},   {56, 'U'},
        {48, 'T'},   {40, 'S'},      {32, 'R'},   {24, 'Q'},      {16, 'P'},     {8.0000001, 'P'},
        {8, 'N'},    {1e-300, 'N'},  {0, 'M'},    {-0.0, 'M'},    {-7.9999, 'M'}, {-8, 'L'},   {-16, 'K'},
        {-24, 'J'},  {-32, 'H'},     {-40, 'G'},  {-48, 'F'},     {-56, 'E'},    {-64, 'D'},  {-71.9999, 'D'},
        {-72, 'C'},  {-80, 'C'},     {-80.0001, 'A'}, {-90, 'A'},
    };
    for (const Caso& c : casos) {
        TZonaUTM z(31, '?');
        z.Set_Banda_Latitud(c.lat);
        EXPECT_EQ(z.banda, c.banda) << c.lat;
    }
    TZonaUTM z(31, 'Q');
    // NaN belongs to no band, so the letter already held must survive.
    z.Set_Banda_Latitud(kNaN);
    EXPECT_EQ(z.banda, 'Q');
}

TEST(TZonaUTM, BandOfTheNorthing)
{
    struct Caso {
        double y;
        bool norte;
        char banda;
    };
    // The flag tells which hemisphere the northing is in. Southern edges mirror the northern ones
    // around 10000000: 884308 is the last metre of N, and 10000000 - 884308 = 9115692 is the first
    // of L, so an edge again goes to the southern band. A southern northing slightly above
    // 10000000 stays in M, and a negative one gives T whatever the flag.
    const Caso casos[] = {
        {0, true, 'N'},           {-1, true, 'T'},          {1, true, 'N'},
        {884308, true, 'N'},      {884309, true, 'P'},      {4427834, true, 'S'},
        {4427835, true, 'T'},     {7989152, true, 'X'},     {9328381, true, 'X'},
        {9328382, true, 'Z'},     {10000000, false, 'M'},   {10000050, false, 'M'},
        {9115693, false, 'M'},    {9115692, false, 'L'},    {2010850, false, 'D'},
        {2010849, false, 'C'},    {1118151, false, 'C'},    {1118150, false, 'A'},
        {0, false, 'A'},          {-1, false, 'T'},
    };
    for (const Caso& c : casos) {
        TZonaUTM z(31, '?');
        z.Set_Banda_Norte(c.y, c.norte);
        EXPECT_EQ(z.banda, c.banda) << c.y << " " << c.norte;
    }

    // Only the hemisphere is known here, so one letter stands for each: T for N or n, and G for
    // any other character tried, including the null one.
    TZonaUTM z;
    for (char c : {'N', 'n'}) {
        z.Set_Banda_Hemisferio(c);
        EXPECT_EQ(z.banda, 'T');
    }
    for (char c : {'S', 's', 'X', '\0'}) {
        z.Set_Banda_Hemisferio(c);
        EXPECT_EQ(z.banda, 'G');
    }
}

TEST_F(UTM, SeriesPieces)
{
    // Latitudes under 1e-10 radians in size give exactly zero, where the true arc would be about
    // 0.3 mm. The value 1e-10 itself is already computed.
    EXPECT_EQ(Arco_Meridiano(5e-11, 0), 0);
    EXPECT_EQ(Arco_Meridiano(-5e-11, 0), 0);
    EXPECT_GT(Arco_Meridiano(1e-10, 0), 0);
    // The WGS 84 quarter meridian is 10,001,965.729 m.
    EXPECT_NEAR(Arco_Meridiano(kPi / 2, 0), 10001965.729, 0.01);

    const TDatum& w = *Lista_Datums->GetDatum(0);
    double n = 0;
    // The radius in the prime vertical runs from a at the equator to a*a/b at the pole, which
    // checks both ends of the formula.
    ASSERT_TRUE(Radio_Primer_Vertical(0, n, 0));
    EXPECT_EQ(n, 6378137);
    ASSERT_TRUE(Radio_Primer_Vertical(kPi / 2, n, 0));
    EXPECT_NEAR(n, w.a * w.a / w.b, 1e-6);

    // The footpoint latitude inverts the meridian arc.
    for (int datum : {0, ed50, osgb})
        for (double grados = -84; grados <= 84; grados += 6) {
            const double phi = grados * kPi / 180;
            // An error of 3e-10 radians is about 2 mm on the ground.
            EXPECT_NEAR(Latitud_Pie(Mu_Arco(Arco_Meridiano(phi, datum), datum), datum), phi, 3e-10) << grados;
        }
}

TEST_F(UTM, TransverseMercatorRoundTrip)
{
    // The fields are longitude and latitude of origin, false northing, false easting and scale,
    // with the northing before the easting.
    const TParamTM bng = {-2, 49, -100000, 400000, 0.9996012717};
    for (double lat = -80; lat <= 84; lat += 8)
        for (double dl = -3.5; dl <= 3.5; dl += 0.5) {
            const TPuntoGrados g = Grados(-2 + dl, lat);
            vector2D xy;
            ASSERT_TRUE(Grados_a_TM(g, xy, osgb, bng));
            // The inverse writes only the position, so the altitude placed here must come back
            // unchanged.
            TPuntoGrados back = Grados(0, 0, 321);
            ASSERT_TRUE(TM_a_Grados(xy, back, osgb, bng));
            EXPECT_LT(Metros(back, g), 0.002) << lat << " " << dl;
            EXPECT_EQ(back.altitud, 321);
        }
    vector2D origen;
    // At the origin the projection itself contributes nothing, leaving just the false easting and
    // northing.
    ASSERT_TRUE(Grados_a_TM(Grados(-2, 49), origen, osgb, bng));
    EXPECT_NEAR(origen.x, 400000, 1e-9);
    EXPECT_NEAR(origen.y, -100000, 1e-9);

    vector2D sin_tocar(1, 2);
    EXPECT_FALSE(Grados_a_TM(Grados(kNaN, 49), sin_tocar, osgb, bng));
    EXPECT_FALSE(Grados_a_TM(Grados(0, kInf), sin_tocar, osgb, bng));
    EXPECT_EQ(sin_tocar.x, 1);
    TPuntoGrados g = Grados(1, 2);
    EXPECT_FALSE(TM_a_Grados(vector2D(kNaN, 0), g, osgb, bng));
    EXPECT_FALSE(TM_a_Grados(vector2D(0, -kInf), g, osgb, bng));
    EXPECT_EQ(g.x, 1);
    EXPECT_EQ(g.y, 2);
}

// The longitude difference to the central meridian is taken the short way round.
TEST_F(UTM, AcrossTheAntimeridian)
{
    const TParamTM zona1 = {-177, 0, 0, 500000, 0.9996};
    vector2D dentro, fuera, otra_vuelta;
    // Longitudes -181, 179 and 3779 are the same meridian, 4 degrees west of -177. They must
    // reduce to the same difference, hence the exact comparisons. A degree at latitude 20 is about
    // 104.6 km, which puts the easting near 81600.
    ASSERT_TRUE(Grados_a_TM(Grados(-181, 20), dentro, 0, zona1));
    ASSERT_TRUE(Grados_a_TM(Grados(179, 20), fuera, 0, zona1));
    ASSERT_TRUE(Grados_a_TM(Grados(179 + 3600, 20), otra_vuelta, 0, zona1));
    EXPECT_EQ(fuera.x, dentro.x);
    EXPECT_EQ(fuera.y, dentro.y);
    EXPECT_EQ(otra_vuelta.x, dentro.x);
    EXPECT_EQ(otra_vuelta.y, dentro.y);
    EXPECT_NEAR(dentro.x, 500000 - 4 * 104600, 2000);

    // Cambia_Zona takes no datum argument, so the current datum is set to match the 0 passed to
    // Grados_a_UTM.
    Actual(0);
    DString error;
    TPuntoUTM u;
    ASSERT_TRUE(Grados_a_UTM(Grados(179.5, 10), u, 0, 0, error, nullptr));
    ASSERT_EQ(u.zona.huso, 60);
    const TPuntoUTM inicio = u;
    // The point is 2.5 degrees east of zone 60's meridian and 3.5 degrees west of zone 1's, so its
    // new easting is about 500000 - 3.5 * 109600 = 116400.
    ASSERT_TRUE(TPuntoUTM::Cambia_Zona(u, TZonaUTM(1, 'P'), error)) << error.c_str();
    EXPECT_EQ(u.zona.huso, 1);
    EXPECT_EQ(u.zona.banda, 'P');
    EXPECT_LT(u.x, 500000);
    EXPECT_GT(u.x, 100000);
    ASSERT_TRUE(TPuntoUTM::Cambia_Zona(u, TZonaUTM(60, 'P'), error)) << error.c_str();
    EXPECT_NEAR(u.x, inicio.x, 0.001);
    EXPECT_NEAR(u.y, inicio.y, 0.001);
}

TEST_F(UTM, ChangeOfZone)
{
    Actual(ed50);
    DString error;
    TPuntoUTM u;
    ASSERT_TRUE(Grados_a_UTM(Grados(-0.5, 42.3, 55), u, -1, -1, error, nullptr));
    ASSERT_EQ(u.zona.huso, 30);
    const TPuntoUTM inicio = u;
    ASSERT_TRUE(TPuntoUTM::Cambia_Zona(u, TZonaUTM(31, 'T'), error)) << error.c_str();
    EXPECT_EQ(u.zona.huso, 31);
    // Longitude -0.5 is 3.5 degrees west of zone 31's meridian, roughly 288 km at this latitude.
    EXPECT_LT(u.x, 500000 - 250000);
    ASSERT_TRUE(TPuntoUTM::Cambia_Zona(u, TZonaUTM(30, 'T'), error)) << error.c_str();
    EXPECT_NEAR(u.x, inicio.x, 0.002);
    EXPECT_NEAR(u.y, inicio.y, 0.002);
    EXPECT_EQ(u.altitud, 55);

    // The same zone number: nothing changes, whatever the band.
    const TPuntoUTM antes = u;
    ASSERT_TRUE(TPuntoUTM::Cambia_Zona(u, TZonaUTM(30, 'M'), error));
    EXPECT_EQ(u.x, antes.x);
    EXPECT_EQ(u.y, antes.y);
    EXPECT_EQ(u.zona.banda, antes.zona.banda);

    // Into a southern band: the false northing follows the band given.
    ASSERT_TRUE(TPuntoUTM::Cambia_Zona(u, TZonaUTM(31, 'M'), error));
    // The refused band change above left u equal to antes, so both conversions start from the same
    // point and may differ only by the false northing.
    TPuntoUTM norte = antes;
    ASSERT_TRUE(TPuntoUTM::Cambia_Zona(norte, TZonaUTM(31, 'T'), error));
    EXPECT_NEAR(u.y, norte.y + 10000000, 1e-6);

    TPuntoUTM malo = Utm(500000, 9886786, 30, 'T');
    // The source point is checked before it is moved, and the caller receives the same message
    // that UTM_a_Grados gives for this northing.
    EXPECT_FALSE(TPuntoUTM::Cambia_Zona(malo, TZonaUTM(31, 'T'), error));
    EXPECT_STREQ(error.c_str(), "utm.y superior a 9886785");
    TPuntoUTM v = antes;
    EXPECT_FALSE(TPuntoUTM::Cambia_Zona(v, TZonaUTM(0, 'T'), error));
    EXPECT_STREQ(error.c_str(), "utm zone out of range");
}

TEST_F(UTM, DatumArguments)
{
    DString error;
    const TPuntoGrados g = Grados(-3.7, 40.4, 650);

    // A shift on the way in equals the shift followed by the conversion.
    TPuntoUTM con_cambio, directo;
    ASSERT_TRUE(Grados_a_UTM(g, con_cambio, ed50, 0, error, nullptr)) << error.c_str();
    // Transforma_Grados_Datum shifts its argument in place, so it works on a copy and g stays
    // usable as the reference.
    TPuntoGrados w = g;
    ASSERT_TRUE(Transforma_Grados_Datum(w, ed50, 0, error));
    ASSERT_TRUE(Grados_a_UTM(w, directo, 0, 0, error, nullptr));
    EXPECT_EQ(con_cambio.x, directo.x);
    EXPECT_EQ(con_cambio.y, directo.y);

    // And on the way out.
    TPuntoGrados salida, esperado;
    ASSERT_TRUE(UTM_a_Grados(directo, salida, 0, ed50, error)) << error.c_str();
    ASSERT_TRUE(UTM_a_Grados(directo, esperado, 0, 0, error));
    ASSERT_TRUE(Transforma_Grados_Datum(esperado, 0, ed50, error));
    EXPECT_EQ(salida.x, esperado.x);
    EXPECT_EQ(salida.y, esperado.y);
    EXPECT_LT(Metros(salida, g), 0.01);
    EXPECT_EQ(salida.altitud, 650);

    // The UTM coordinates come on the ellipsoid of the target datum.
    TPuntoUTM sobre_ed50, sobre_wgs;
    ASSERT_TRUE(Grados_a_UTM(g, sobre_ed50, ed50, ed50, error, nullptr));
    ASSERT_TRUE(Grados_a_UTM(g, sobre_wgs, 0, 0, error, nullptr));
    // Neither call shifts the datum, so the same degrees are projected on two ellipsoids and the
    // gap in northing comes from their different size and shape.
    EXPECT_GT(std::fabs(sobre_ed50.y - sobre_wgs.y), 10);

    // Any negative value is the current datum; -1 and -2 are the same datum.
    Actual(ed50);
    TPuntoUTM actual;
    // The two numbers differ but name the same datum, so no shift may be applied between them.
    ASSERT_TRUE(Grados_a_UTM(g, actual, -1, -2, error, nullptr));
    EXPECT_EQ(actual.x, sobre_ed50.x);
    EXPECT_EQ(actual.y, sobre_ed50.y);
    ASSERT_TRUE(Grados_a_UTM(g, actual, ed50, -1, error, nullptr));
    EXPECT_EQ(actual.y, sobre_ed50.y);
    TPuntoGrados vuelta;
    ASSERT_TRUE(UTM_a_Grados(sobre_ed50, vuelta, -2, ed50, error));
    EXPECT_LT(Metros(vuelta, g), 1e-3);

    // A setting naming no datum is the reference datum.
    Actual(9999);
    ASSERT_TRUE(Grados_a_UTM(g, actual, -1, 0, error, nullptr));
    EXPECT_EQ(actual.y, sobre_wgs.y);
    // The conversion also writes the setting back as 0, so the invalid number does not remain in
    // the configuration.
    EXPECT_EQ(Config->Coordenadas.Datum, 0);
}

}  // namespace

/*
 * Checks the position types against fixed values: degrees with a float altitude, UTM points with a
 * zone, and the TPuntoProy that holds either and tells them apart by tipo. The plain tests cover
 * defaults, validity limits, clamping and copying between the forms. The fixture tests depend on
 * the current datum, which Actual() sets and which -1 or -2 then stands for, and they also write
 * points to a file and read them back in the same order. The last tests insert positions into a
 * VectorQ, both as separate elements and as one block.
 */
#include "geodesy/TPuntoCoord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "DatumActualFixture.h"
#include "base/TFicheroOLM.h"
#include "geodesy/TDatum.h"
#include "geodesy/UTM.h"
#include "support/Puntos.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a tipo 0 point, altitude left at its default. Tests that need another projection
// overwrite tipo afterwards.
TPuntoProy Proy_Utm(double x, double y, int huso, char banda)
{
    TPuntoProy p;
    p.tipo = 0;
    p.x = x;
    p.y = y;
    p.zona = TZonaUTM(huso, banda);
    return p;
}

TEST(TPuntoCoord, DefinedAndValidPositions)
{
    // Longitude 200 is what marks a new point as having no position; its latitude of 0 would be an
    // ordinary value.
    const TPuntoCoord nuevo;
    EXPECT_EQ(nuevo.longitud, 200);
    EXPECT_EQ(nuevo.latitud, 0);
    EXPECT_EQ(nuevo.altitud, 0);
    EXPECT_FALSE(nuevo.Definido());
    EXPECT_FALSE(nuevo.Valido());

    struct Caso {
        double lon, lat;
        bool definido, valido;
    };
    // Two limits are at work. Definido needs a longitude within 190 and a latitude within 100,
    // both exclusive, so -189.9 passes and 190 fails. Valido is narrower, 182 and 92 inclusive,
    // and also refuses points closer than 0.000001 to zero on both axes: 0.0000009 fails, 0.000001
    // passes. NaN fails both.
    const Caso casos[] = {
        {0, 0, true, false},           {181.9, 91.9, true, true},     {182.5, 0, true, false},
        {182, 92, true, true},         {0.0000009, 0, true, false},   {0.000001, 0, true, true},
        {-189.9, -99.9, true, false},  {190, 0, false, false},        {0, -100, false, false},
        {kNaN, 10, false, false},      {10, kNaN, false, false},
    };
    for (const Caso& c : casos) {
        const TPuntoCoord p = Coord(c.lon, c.lat);
        EXPECT_EQ(p.Definido(), c.definido) << c.lon << " " << c.lat;
        EXPECT_EQ(p.Valido(), c.valido) << c.lon << " " << c.lat;
        EXPECT_EQ(Grados(c.lon, c.lat).Valido(), c.valido) << c.lon << " " << c.lat;
    }
}

TEST(TPuntoCoord, CopiesEqualityAndDistance)
{
    TPuntoCoord p;
    // The altitude narrows from double to float here, so A_Grados below gives back
    // double(1234.56789f) and not the original number.
    p.Set_Grados(Grados(2.5, 41.25, 1234.56789));
    EXPECT_EQ(p.longitud, 2.5);
    EXPECT_EQ(p.latitud, 41.25);
    EXPECT_EQ(p.altitud, 1234.56789f);

    TPuntoGrados g;
    EXPECT_TRUE(p.A_Grados(g));
    EXPECT_EQ(g.x, 2.5);
    EXPECT_EQ(g.y, 41.25);
    EXPECT_EQ(g.altitud, double(1234.56789f));

    // Set_XY and Set_Float replace longitude and latitude only; the altitude from Set_Grados has
    // to survive both.
    p.Set_XY(vector2D(-3, 7));
    EXPECT_EQ(p.altitud, 1234.56789f);
    vector2D v;
    p.A_XY(v);
    EXPECT_EQ(v.x, -3);
    EXPECT_EQ(v.y, 7);
    p.Set_Float(0.1f, -0.2f);
    EXPECT_EQ(p.longitud, double(0.1f));
    EXPECT_EQ(p.latitud, double(-0.2f));
    EXPECT_EQ(p.altitud, 1234.56789f);

    // Equality allows about a millionth of a degree on each axis and ignores altitude: a
    // difference of 0.0000009 is equal, 0.0000011 is not. With a tolerance, a == b and b == c do
    // not imply a == c.
    EXPECT_TRUE(Coord(10, 20) == Coord(10.0000009, 19.9999991));
    EXPECT_FALSE(Coord(10, 20) == Coord(10.0000011, 20));
    EXPECT_FALSE(Coord(10, 20) == Coord(10, 20.0000011));
    EXPECT_TRUE(Coord(10, 20, 0) == Coord(10, 20, 500));

    // The horizontal distance is the second argument, not worked out from the points, which share
    // one position here. Heights 103 and 100 differ by 3, and with 4 across the result is sqrt(9 +
    // 16) = 5.
    EXPECT_DOUBLE_EQ(Coord(0, 0, 103).Distancia_3D(Coord(0, 0, 100), 4), 5);
    EXPECT_DOUBLE_EQ(Coord(0, 0, -20).Distancia_3D(Coord(0, 0, 100), 0), 120);
}

TEST(TPuntoCoord, TextHasNoBlankBeforeY)
{
    DString s("p");
    // The number of decimals belongs to the string and must be set before the point is written to
    // it.
    s.SetPrecision_Floats(3);
    s << Coord(2.5, -41.125);
    EXPECT_STREQ(s.c_str(), "p x=2.500y=-41.125");
}

TEST(TZonaUTM, TextAndParsing)
{
    EXPECT_STREQ(TZonaUTM(5, 'Q').Texto().c_str(), "05Q");
    EXPECT_STREQ(TZonaUTM(31, 'T').Texto().c_str(), "31T");
    EXPECT_TRUE(TZonaUTM().Texto().IsEmpty());

    struct Caso {
        const char* texto;
        int huso;
        char banda;
    };
    // The first two characters give the zone and the third the band, upper-cased; without a third
    // the band is T. That is why "5S" yields 5 and T, and "60CZ" stops at C. Fewer than two
    // characters leave the zone at its earlier 7X.
    const Caso casos[] = {
        {"31u", 31, 'U'}, {"05Q", 5, 'Q'}, {"31", 31, 'T'}, {"3", 7, 'X'}, {"", 7, 'X'}, {nullptr, 7, 'X'},
        {"5S", 5, 'T'},   {"60CZ", 60, 'C'},
    };
    for (const Caso& c : casos) {
        TZonaUTM z(7, 'X');
        z.Set(c.texto);
        EXPECT_EQ(z.huso, c.huso) << (c.texto ? c.texto : "null");
        EXPECT_EQ(z.banda, c.banda) << (c.texto ? c.texto : "null");
    }

    // The hemisphere comes from the letter alone: A to M south, N to Z north. Mismo_Huso compares
    // just the number, so 31M and 31N match across the equator.
    for (char b = 'A'; b <= 'Z'; ++b) EXPECT_EQ(TZonaUTM(31, b).Es_Sur(), b <= 'M') << b;
    EXPECT_TRUE(TZonaUTM(31, 'M').Mismo_Huso(TZonaUTM(31, 'N')));
    EXPECT_FALSE(TZonaUTM(31, 'N').Mismo_Huso(TZonaUTM(30, 'N')));
}

TEST(TPuntoUTM, NewPointAndFalseNorthing)
{
    const TPuntoUTM nuevo;
    EXPECT_EQ(nuevo.altitud, -9999);
    EXPECT_EQ(nuevo.zona.huso, 0);
    EXPECT_EQ(nuevo.zona.banda, 0);

    TPuntoUTM u;
    u.y = 9000000;
    u.zona = TZonaUTM(31, 'M');
    // Takes 10000000 off a southern northing, 9000000 becoming -1000000, and switches the band to
    // T. The northern band makes the second call a no-op; without that switch the offset would
    // come off twice.
    u.Quita_Falso_Norte();
    EXPECT_EQ(u.y, -1000000);
    EXPECT_EQ(u.zona.banda, 'T');
    u.Quita_Falso_Norte();
    EXPECT_EQ(u.y, -1000000);
}

TEST(TPuntoProy, ConstructionAndValidity)
{
    const TPuntoProy nuevo;
    EXPECT_EQ(nuevo.tipo, 1);
    EXPECT_EQ(nuevo.x, 200);
    EXPECT_EQ(nuevo.y, 0);
    EXPECT_EQ(nuevo.altitud, 0);
    EXPECT_EQ(nuevo.zona.huso, 0);
    EXPECT_EQ(nuevo.zona.banda, 0);
    EXPECT_FALSE(nuevo.Valido());

    const TPuntoProy de_coord(Coord(2, 41, 12.5f));
    EXPECT_EQ(de_coord.tipo, 1);
    EXPECT_EQ(de_coord.x, 2);
    EXPECT_EQ(de_coord.y, 41);
    EXPECT_EQ(de_coord.altitud, 12.5f);
    EXPECT_TRUE(de_coord.Valido());

    TPuntoUTM u;
    u.x = 431000;
    u.y = 4581000;
    u.zona = TZonaUTM(31, 'T');
    u.altitud = 7;
    TPuntoProy p;
    // Each setter also sets tipo: 0 from UTM, 1 from degrees or a TPuntoCoord. The degree setters
    // leave the zone alone, so a tipo 1 point can carry a stale 31T and its zone means nothing.
    p.Set_UTM(u);
    EXPECT_EQ(p.tipo, 0);
    EXPECT_EQ(p.zona.huso, 31);
    EXPECT_EQ(p.zona.banda, 'T');
    EXPECT_EQ(p.altitud, 7);
    p.Set_Grados(Grados(1, 2, 3));
    EXPECT_EQ(p.tipo, 1);
    EXPECT_EQ(p.zona.huso, 31);  // untouched
    EXPECT_EQ(p.altitud, 3);
    p.Set_Coord(Coord(4, 5, 6));
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.zona.banda, 'T');

    // A projected point counts as unset when both coordinates are almost zero: 0.0005 and -0.0005
    // fail, while 0.002 or 0.01 on one axis is enough.
    EXPECT_TRUE(Proy_Utm(0.002, 0, 31, 'N').Valido());
    EXPECT_FALSE(Proy_Utm(0.0005, -0.0005, 31, 'N').Valido());
    TPuntoProy proyectado = Proy_Utm(0, 0.01, 0, 0);
    proyectado.tipo = 17;
    EXPECT_TRUE(proyectado.Valido());
}

// The UTM northing is judged by its distance from the false northing of its band.
TEST(TPuntoProy, LimitsOfY)
{
    struct Caso {
        double y;
        char banda;
        double esperado;
    };
    // The limit is 9886785 from the false northing, 0 for northern bands and 10000000 for southern
    // ones; beyond it y lands at a distance of 9886784. For band C, 113214.5 lies 9886785.5 away,
    // so it becomes 10000000 - 9886784 = 113216. The same 9886785.5 is clamped in band N but kept
    // in band M, where it is just 113214.5 from the equator.
    const Caso casos[] = {
        {9886785.5, 'N', 9886784},   {9886785, 'N', 9886785},     {-9886785.5, 'T', -9886784},
        {9886785.5, 'M', 9886785.5}, {10000000, 'M', 10000000},   {113214.5, 'C', 113216},
        {19886785.5, 'M', 19886784}, {-5e12, 'A', 113216},        {5e12, 'Z', 9886784},
    };
    for (const Caso& c : casos) {
        TPuntoProy p = Proy_Utm(500000, c.y, 31, c.banda);
        p.Limita_Y();
        EXPECT_EQ(p.y, c.esperado) << c.y << " " << c.banda;
    }
    TPuntoProy g(Coord(10, 95));
    g.Limita_Y();
    EXPECT_EQ(g.y, 90);
    g.y = -95;
    g.Limita_Y();
    EXPECT_EQ(g.y, -90);
    // A tipo that is neither degrees nor UTM has no range to clamp to, so even 5e12 stays.
    TPuntoProy otro = Proy_Utm(0, 5e12, 0, 0);
    otro.tipo = 17;
    otro.Limita_Y();
    EXPECT_EQ(otro.y, 5e12);
}

TEST(TPuntoProy, LimitsOfX)
{
    struct Caso {
        int huso;
        int huso_esperado;
        double x_esperado;
    };
    // The zone is what gets limited, to 1..60. When it has to move, x is replaced as well: 250000
    // at the low end, 750000 at the high end. In a good zone x stays as it is, even 123.
    const Caso casos[] = {{-3, 1, 250000}, {0, 1, 250000}, {1, 1, 123}, {60, 60, 123}, {61, 60, 750000}};
    for (const Caso& c : casos) {
        TPuntoProy p = Proy_Utm(123, 0, c.huso, 'N');
        p.Limita_X();
        EXPECT_EQ(p.zona.huso, c.huso_esperado) << c.huso;
        EXPECT_EQ(p.x, c.x_esperado) << c.huso;
    }
    TPuntoProy g(Coord(190, 0));
    g.Limita_X();
    EXPECT_EQ(g.x, 180);
    g.x = -181;
    g.Limita_X();
    EXPECT_EQ(g.x, -180);
}

// Both tests on this fixture change the current datum through Actual().
class TPuntoCoordDatum : public DatumActualFixture {};

TEST_F(TPuntoCoordDatum, ChangesDatumBelowThePoles)
{
    // Close to the pole the change is skipped: 89.95 comes back exactly, while 89.85 is
    // transformed.
    TPuntoCoord cerca = Coord(10, 89.95, 100);
    cerca.Cambia_Datum(ed50, 0);
    EXPECT_EQ(cerca.longitud, 10);
    EXPECT_EQ(cerca.latitud, 89.95);

    TPuntoCoord p = Coord(10, 89.85, 100);
    p.Cambia_Datum(ed50, 0);
    // The same change made directly gives the expected value, compared exactly. The EXPECT_NE on
    // latitude rules out both sides agreeing because nothing moved.
    TPuntoGrados g = Grados(10, 89.85, 100);
    DString error;
    ASSERT_TRUE(Transforma_Grados_Datum(g, ed50, 0, error)) << error.c_str();
    EXPECT_EQ(p.longitud, g.x);
    EXPECT_EQ(p.latitud, g.y);
    EXPECT_NE(p.latitud, 89.85);

    // -1 and -2 both stand for the current datum: the same datum, so nothing moves.
    Actual(ed50);
    TPuntoCoord q = Coord(2, 41, 5);
    q.Cambia_Datum(-1, -2);
    q.Cambia_Datum(-2, ed50);
    EXPECT_EQ(q.longitud, 2);
    EXPECT_EQ(q.latitud, 41);
    // Going from the current datum to 0 does move the point, which proves that -1 was resolved to
    // ed50 and not simply ignored above.
    q.Cambia_Datum(-1, 0);
    EXPECT_NE(q.latitud, 41);

    // A setting that names no datum is the reference datum, not a container error.
    Actual(5000);
    // With 5000 as the setting, -1 resolves to datum 0, so the change is from 0 to 0. The setting
    // itself then reads 0 too.
    TPuntoCoord r = Coord(2, 41, 5);
    r.Cambia_Datum(-1, 0);
    EXPECT_EQ(r.latitud, 41);
    EXPECT_EQ(Config->Coordenadas.Datum, 0);

    // A point with one NaN coordinate is left whole; the good latitude must not be altered.
    TPuntoCoord nan = Coord(kNaN, 41);
    nan.Cambia_Datum(ed50, 0);
    EXPECT_TRUE(std::isnan(nan.longitud));
    EXPECT_EQ(nan.latitud, 41);
}

// The binary forms: a TPuntoGrados is three doubles, a TPuntoUTM two doubles, a float and two
// bytes, all little-endian; a TPuntoCoord goes through either.
TEST_F(TPuntoCoordDatum, BinaryFormsRoundTrip)
{
    const TPuntoGrados g = Grados(-3.70379, 40.41678, 657.25);
    TPuntoUTM u;
    u.x = 440298.25;
    u.y = 4474257.5;
    u.altitud = 657.25f;
    u.zona = TZonaUTM(30, 'T');
    {
        // The writer lives in its own block and is closed with a check, so the bytes are in the
        // file before Read looks at them.
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\p.bin", kFichEscribe | kFichBinario));
        EXPECT_TRUE(g.Guarda(f));
        EXPECT_TRUE(u.Guarda(f));
        ASSERT_TRUE(f.Cierra());
    }
    const std::string bytes = Read("root/p.bin");
    // 24 is three doubles; 22 is 8 + 8 + 4 + 1 + 1, with no padding. The UTM record starts at 24,
    // so its altitude is at 24 + 16 = 40, the zone at 44 and the band at 45.
    ASSERT_EQ(bytes.size(), 24u + 22u);
    double d[3];
    std::memcpy(d, bytes.data(), 24);
    EXPECT_EQ(d[0], g.x);
    EXPECT_EQ(d[1], g.y);
    EXPECT_EQ(d[2], g.altitud);
    float alt;
    std::memcpy(&alt, bytes.data() + 40, 4);
    EXPECT_EQ(alt, 657.25f);
    EXPECT_EQ(bytes[44], 30);
    EXPECT_EQ(bytes[45], 'T');

    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\p.bin", kFichLee | kFichBinario));
    TPuntoGrados g2;
    TPuntoUTM u2;
    ASSERT_TRUE(g2.Lee(f));
    ASSERT_TRUE(u2.Lee(f));
    EXPECT_EQ(g2.x, g.x);
    EXPECT_EQ(g2.y, g.y);
    EXPECT_EQ(g2.altitud, g.altitud);
    EXPECT_EQ(u2.x, u.x);
    EXPECT_EQ(u2.y, u.y);
    EXPECT_EQ(u2.altitud, u.altitud);
    EXPECT_EQ(u2.zona.huso, 30);
    EXPECT_EQ(u2.zona.banda, 'T');
    // Past the end: nothing read, the points unchanged.
    EXPECT_FALSE(g2.Lee(f));
    EXPECT_FALSE(u2.Lee(f));
    EXPECT_EQ(g2.x, g.x);
    EXPECT_EQ(u2.zona.huso, 30);
    f.Cierra();

    // A truncated record is a failed read.
    Write("root/corto.bin", bytes.substr(0, 24 + 21));
    TFicheroOLM c;
    ASSERT_TRUE(c.Abre("\\corto.bin", kFichLee | kFichBinario));
    TPuntoUTM u3;
    // Reading into a temporary moves the file past the first 24 bytes, so that u3 starts at its
    // own record.
    EXPECT_TRUE(TPuntoGrados().Lee(c));
    EXPECT_FALSE(u3.Lee(c));
    // The altitude bytes were in the file, yet the default remains: Lee stores nothing until the
    // full record has arrived.
    EXPECT_EQ(u3.altitud, -9999);
    c.Cierra();

    // A stored position written in its UTM form on the current datum and read back.
    Actual(ed50);
    const TPuntoCoord p = Coord(-3.70379, 40.41678, 657.25f);
    TPuntoGrados pg;
    p.A_Grados(pg);
    TPuntoUTM pu;
    DString error;
    ASSERT_TRUE(Grados_a_UTM(pg, pu, -1, -1, error, nullptr)) << error.c_str();
    {
        TFicheroOLM w;
        ASSERT_TRUE(w.Abre("\\c.bin", kFichEscribe | kFichBinario));
        // Records carry no type mark, so the reads below must follow this order: UTM first, then
        // degrees.
        EXPECT_TRUE(pu.Guarda(w));
        EXPECT_TRUE(pg.Guarda(w));
        ASSERT_TRUE(w.Cierra());
    }
    TFicheroOLM r;
    ASSERT_TRUE(r.Abre("\\c.bin", kFichLee | kFichBinario));
    TPuntoUTM leido_u;
    TPuntoGrados leido_g, de_utm;
    ASSERT_TRUE(leido_u.Lee(r));
    ASSERT_TRUE(leido_g.Lee(r));
    ASSERT_TRUE(UTM_a_Grados(leido_u, de_utm, -1, -1, error)) << error.c_str();
    TPuntoCoord p1, p2;
    p1.Set_Grados(de_utm);
    p2.Set_Grados(leido_g);
    // The UTM path goes through the projection and its inverse, hence a tolerance of about a
    // millimetre. The degree path must be exact.
    EXPECT_NEAR(p1.longitud, p.longitud, 1e-8);
    EXPECT_NEAR(p1.latitud, p.latitud, 1e-8);
    EXPECT_EQ(p1.altitud, p.altitud);
    EXPECT_EQ(p2.longitud, p.longitud);
    EXPECT_EQ(p2.latitud, p.latitud);
    EXPECT_EQ(p2.altitud, p.altitud);
}

TEST(CoordinateVector, InsertGrowsAndShifts)
{
    VectorQ<TPuntoCoord> v;
    // Inserting past the end grows the vector to index + 1 and leaves slots 0 to 4 empty. The
    // return value is the index used.
    EXPECT_EQ(v.Insert(new TPuntoCoord(Coord(5, 5)), 5), 5);
    EXPECT_EQ(v.Num(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(v.Existe(i)) << i;
    // An empty slot takes the point without growing; an occupied one moves the rest up.
    EXPECT_EQ(v.Insert(new TPuntoCoord(Coord(2, 2)), 2), 2);
    EXPECT_EQ(v.Num(), 6);
    EXPECT_EQ(v.Insert(new TPuntoCoord(Coord(3, 3)), 2), 2);
    EXPECT_EQ(v.Num(), 7);
    EXPECT_EQ(v[2].longitud, 3);
    EXPECT_EQ(v[3].longitud, 2);
    EXPECT_EQ(v[6].longitud, 5);
    // An index of -1 appends, here at 7.
    EXPECT_EQ(v.Insert(new TPuntoCoord(Coord(9, 9)), -1), 7);
    EXPECT_EQ(v[7].longitud, 9);
    EXPECT_GE(v.Capacity(), 1000);

    bool lanzado = false;
    try {
        // A null element throws a C string before anything changes, so the count stays at 8.
        v.Insert(nullptr, 0);
    } catch (const char*) {
        lanzado = true;
    }
    EXPECT_TRUE(lanzado);
    EXPECT_EQ(v.Num(), 8);
}

TEST(CoordinateVector, InsertUnpacksABlock)
{
    VectorQ<TPuntoCoord> v(true);
    v.Dimensiona(4, true);
    for (int i = 0; i < 3; ++i) v.Anyade() = Coord(i, -i, float(i));
    ASSERT_TRUE(v.Es_Bloque());
    // A block holds its elements together, so inserting in the middle first splits it into
    // separate ones. Longitudes 0, 1, 2 become 0, 10, 1, 2, and the altitude check shows that
    // whole points were carried over.
    EXPECT_EQ(v.Insert(new TPuntoCoord(Coord(10, 10)), 1), 1);
    EXPECT_FALSE(v.Es_Bloque());
    ASSERT_EQ(v.Num(), 4);
    const double lon[] = {0, 10, 1, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].longitud, lon[i]) << i;
    EXPECT_EQ(v[3].altitud, 2);

    VectorQ<TPuntoCoord> vacio(true);
    // Unpacking an empty block changes the mode and adds no elements.
    vacio.Unpack();
    EXPECT_FALSE(vacio.Es_Bloque());
    EXPECT_EQ(vacio.Num(), 0);
}

}  // namespace

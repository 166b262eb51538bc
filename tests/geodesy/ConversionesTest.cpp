// Conversions between latitude/longitude, UTM and listed projections; the binary and field forms
// of a stored position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ListaPruebaFixture.h"
#include "base/TFicheroOLM.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/UTM.h"
#include "support/Puntos.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The identifier of the test grid in the fixture's list, and one no projection has.
constexpr int kTipoAusente = 77;

TPuntoProy Proy(int tipo, double x, double y, float alt = 0)
{
    TPuntoProy p;
    p.tipo = static_cast<int8_t>(tipo);
    p.x = x;
    p.y = y;
    p.altitud = alt;
    return p;
}

void Iguales(const TPuntoProy& a, const TPuntoProy& b)
{
    EXPECT_EQ(a.tipo, b.tipo);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.altitud, b.altitud);
    EXPECT_EQ(a.zona.huso, b.zona.huso);
    EXPECT_EQ(a.zona.banda, b.zona.banda);
}

class Conversiones : public ListaPruebaFixture {};

// The field form: southern northings carry a second 10,000,000; the zone text gives the band.
TEST_F(Conversiones, FieldFormRoundTrip)
{
    const TPuntoCoord sur = Coord(-70.25, -36, 12);
    DString zona;
    double x = 0, y = 0;
    ASSERT_TRUE(sur.Get_Sistema(0, zona, x, y));
    EXPECT_STREQ(zona.c_str(), "19H");
    TPuntoUTM u;
    ASSERT_TRUE(sur.A_UTM(u, -1));
    EXPECT_GT(y, 10000000);
    EXPECT_EQ(y, u.y + 10000000);
    EXPECT_EQ(x, u.x);

    TPuntoCoord leido;
    ASSERT_TRUE(leido.Set_Sistema(0, zona.c_str(), x, y));
    EXPECT_NEAR(leido.longitud, sur.longitud, 1e-9);
    EXPECT_NEAR(leido.latitud, sur.latitud, 1e-9);
    EXPECT_EQ(leido.altitud, -9999);

    // Latitude/longitude: "A", longitude, latitude; reading sets altitude 0.
    ASSERT_TRUE(sur.Get_Sistema(1, zona, x, y));
    EXPECT_STREQ(zona.c_str(), "A");
    EXPECT_EQ(x, -70.25);
    EXPECT_EQ(y, -36);
    ASSERT_TRUE(leido.Set_Sistema(1, "A", 3.5, 45.25));
    EXPECT_EQ(leido.longitud, 3.5);
    EXPECT_EQ(leido.latitud, 45.25);
    EXPECT_EQ(leido.altitud, 0);

    // Other systems: false, the position unchanged.
    EXPECT_FALSE(sur.Get_Sistema(kTipoPrueba, zona, x, y));
    EXPECT_FALSE(leido.Set_Sistema(kTipoPrueba, "A", 1, 2));
    EXPECT_EQ(leido.longitud, 3.5);
}

// Two characters give band 'T'; a third is the band, upper-cased ('h' is southern).
TEST_F(Conversiones, FieldFormZoneText)
{
    TPuntoCoord p;
    ASSERT_TRUE(p.Set_Sistema(0, "31", 500000, 4649776));
    EXPECT_NEAR(p.longitud, 3, 1e-9);
    EXPECT_NEAR(p.latitud, 42, 0.01);
    TPuntoUTM u;
    ASSERT_TRUE(p.A_UTM(u, -1));
    EXPECT_EQ(u.zona.huso, 31);
    EXPECT_EQ(u.zona.banda, 'T');

    ASSERT_TRUE(p.Set_Sistema(0, "31h", 500000, 16013000));
    ASSERT_TRUE(p.A_UTM(u, -1));
    EXPECT_EQ(u.zona.huso, 31);
    EXPECT_EQ(u.zona.banda, 'H');
    EXPECT_NEAR(u.y, 6013000, 1e-4);
    EXPECT_LT(p.latitud, -35);
}

// A UTM point that does not convert leaves no position (altitude the point's), and the field
// form reports it.
TEST_F(Conversiones, FailedUtmLeavesNoPosition)
{
    struct Caso {
        const char* zona;
        double x, y;
    };
    const Caso casos[] = {
        {"xx", 500000, 4649776},     // zone 0
        {"99", 500000, 4649776},     // zone beyond 60
        {"31", 500000, 9886786},     // northing beyond the domain
        {"31", 40000001, 4649776},   // easting beyond the domain
        {"31", kNaN, 4649776},
        {"", 500000, 4649776},       // no zone text
        {nullptr, 500000, 4649776},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.zona ? c.zona : "(null)");
        TPuntoCoord p = Coord(3, 42, 5);
        EXPECT_FALSE(p.Set_Sistema(0, c.zona, c.x, c.y));
        EXPECT_EQ(p.longitud, 200);
        EXPECT_EQ(p.latitud, 0);
        EXPECT_EQ(p.altitud, -9999);
        EXPECT_FALSE(p.Definido());
    }
    TPuntoUTM u;
    u.x = 500000;
    u.y = 4649776;
    u.zona = TZonaUTM(0, 'T');
    u.altitud = 321;
    TPuntoCoord p = Coord(3, 42);
    p.Set_UTM(u);
    EXPECT_EQ(p.longitud, 200);
    EXPECT_EQ(p.latitud, 0);
    EXPECT_EQ(p.altitud, 321);

    // A position that is not held has no UTM form.
    TPuntoUTM sin = u;
    EXPECT_FALSE(TPuntoCoord().A_UTM(sin, -1));
    EXPECT_FALSE(Coord(kNaN, 10).A_UTM(sin, -1));
    EXPECT_FALSE(Coord(10, 95).A_UTM(sin, -1));
    EXPECT_EQ(sin.x, u.x);
    EXPECT_EQ(sin.zona.huso, 0);
    DString zona = "keep";
    double x = 1, y = 2;
    EXPECT_FALSE(TPuntoCoord().Get_Sistema(0, zona, x, y));
    EXPECT_STREQ(zona.c_str(), "keep");
}

// A_UTM uses the ellipsoid of the datum asked for and no shift; altitude the position's.
TEST_F(Conversiones, UtmOnTheDatumAsked)
{
    const TPuntoCoord p = Coord(-3.70379, 40.41678, 657.25f);
    TPuntoGrados g;
    p.A_Grados(g);
    TPuntoUTM ref, u;
    DString error;
    ASSERT_TRUE(Grados_a_UTM(g, ref, ed50, ed50, error, nullptr));
    ASSERT_TRUE(p.A_UTM(u, ed50));
    EXPECT_EQ(u.x, ref.x);
    EXPECT_EQ(u.y, ref.y);
    EXPECT_EQ(u.zona.huso, 30);
    EXPECT_EQ(u.zona.banda, 'T');
    EXPECT_EQ(u.altitud, 657.25f);
    Actual(ed50);
    TPuntoUTM actual;
    ASSERT_TRUE(p.A_UTM(actual));
    EXPECT_EQ(actual.x, ref.x);
    ASSERT_TRUE(p.A_UTM(u, 0));
    EXPECT_NE(u.x, ref.x);

    // Set_UTM reads on the current datum.
    TPuntoCoord q;
    q.Set_UTM(ref);
    EXPECT_NEAR(q.longitud, p.longitud, 1e-9);
    EXPECT_NEAR(q.latitud, p.latitud, 1e-9);
}

// UTM -> latitude/longitude -> UTM keeps easting and northing to a millimetre, on any datum.
TEST_F(Conversiones, CambiaTipoUtmRoundTrip)
{
    Actual(ed50);
    const TPuntoProy casos[] = {Proy(0, 440298.25, 4474257.5, 657), Proy(0, 166021.44, 1000.0),
                                Proy(0, 700000, 9000000.5), Proy(0, 500000, 9999000)};
    const TZonaUTM zonas[] = {{30, 'T'}, {31, 'N'}, {58, 'L'}, {1, 'M'}};
    for (int k = 0; k < 4; ++k) {
        TPuntoProy p = casos[k];
        p.zona = zonas[k];
        const TPuntoProy antes = p;
        ASSERT_TRUE(p.Cambia_Tipo(1, true, -1));
        EXPECT_EQ(p.tipo, 1);
        EXPECT_EQ(p.altitud, antes.altitud);
        ASSERT_TRUE(p.Cambia_Tipo(0, true, -1));
        EXPECT_EQ(p.tipo, 0);
        EXPECT_NEAR(p.x, antes.x, 0.001);
        EXPECT_NEAR(p.y, antes.y, 0.001);
        EXPECT_EQ(p.zona.huso, antes.zona.huso);
        EXPECT_EQ(p.altitud, antes.altitud);
    }
    // Without convert only the type changes; the same type is no change.
    TPuntoProy p = Proy(1, 3, 42);
    ASSERT_TRUE(p.Cambia_Tipo(0, false, -1));
    EXPECT_EQ(p.tipo, 0);
    EXPECT_EQ(p.x, 3);
    ASSERT_TRUE(p.Cambia_Tipo(0, true, -1));
    EXPECT_EQ(p.x, 3);
}

// Through a listed projection both ways, with the datum handed on.
TEST_F(Conversiones, ListedProjection)
{
    TPuntoProy p = Proy(1, 3.5, 45.25, 80);
    ASSERT_TRUE(p.Cambia_Tipo(kTipoPrueba, true, ed50));
    EXPECT_EQ(prueba->ultimo_datum, ed50);
    EXPECT_EQ(p.tipo, kTipoPrueba);
    EXPECT_DOUBLE_EQ(p.x, 1500);
    EXPECT_DOUBLE_EQ(p.y, 45250);
    EXPECT_EQ(p.altitud, 80);

    TPuntoGrados g;
    ASSERT_TRUE(p.A_Grados(g, 0));
    EXPECT_EQ(prueba->ultimo_datum, 0);
    EXPECT_DOUBLE_EQ(g.x, 3.5);
    EXPECT_DOUBLE_EQ(g.y, 45.25);
    EXPECT_EQ(g.altitud, 80);

    TPuntoUTM u;
    ASSERT_TRUE(p.A_UTM(u, 0));
    EXPECT_EQ(u.zona.huso, 31);
    TPuntoCoord c;
    EXPECT_TRUE(p.A_Coord(&c, 0));
    EXPECT_DOUBLE_EQ(c.longitud, 3.5);
    EXPECT_DOUBLE_EQ(c.latitud, 45.25);
    EXPECT_EQ(c.altitud, 80);

    // Projected -> UTM directly, and UTM -> projected.
    TPuntoProy q = p;
    ASSERT_TRUE(q.Cambia_Tipo(0, true, 0));
    EXPECT_EQ(q.x, u.x);
    EXPECT_EQ(q.y, u.y);
    ASSERT_TRUE(q.Cambia_Tipo(kTipoPrueba, true, 0));
    EXPECT_NEAR(q.x, 1500, 1e-4);
    EXPECT_NEAR(q.y, 45250, 1e-4);
}

// An identifier no projection has, or a projection that fails, is a failure that changes
// nothing; A_UTM and A_Coord of such a point fail too.
TEST_F(Conversiones, FailuresLeaveThePoint)
{
    const TPuntoProy origen = Proy(1, 3.5, 45.25, 80);
    TPuntoProy p = origen;
    EXPECT_FALSE(p.Cambia_Tipo(kTipoAusente, true, -1));
    Iguales(p, origen);
    EXPECT_FALSE(p.Cambia_Tipo(300, false, -1));  // no TPuntoProy type can hold it
    Iguales(p, origen);

    prueba->fallar = true;
    EXPECT_FALSE(p.Cambia_Tipo(kTipoPrueba, true, -1));
    Iguales(p, origen);

    const TPuntoProy proyectado = Proy(kTipoPrueba, 1500, 45250, 80);
    TPuntoUTM u;
    u.x = 7;
    EXPECT_FALSE(proyectado.A_UTM(u, -1));
    EXPECT_EQ(u.x, 7);
    EXPECT_EQ(u.zona.huso, 0);
    TPuntoGrados g;
    g.x = 9;
    EXPECT_FALSE(proyectado.A_Grados(g, -1));
    EXPECT_EQ(g.x, 9);
    TPuntoCoord c = Coord(1, 2);
    EXPECT_FALSE(proyectado.A_Coord(&c, -1));
    EXPECT_EQ(c.longitud, 200);
    EXPECT_EQ(c.latitud, 0);
    EXPECT_EQ(c.altitud, 80);
    EXPECT_EQ(proyectado.A_Coord(c, -1).longitud, 200);
    TPuntoProy q = proyectado;
    EXPECT_FALSE(q.Cambia_Tipo(1, true, -1));
    Iguales(q, proyectado);
    EXPECT_FALSE(Proy(kTipoAusente, 1, 2).A_Grados(g, -1));

    // A UTM point that fails its domain check.
    TPuntoProy mala = Proy(0, 500000, 9886786);
    mala.zona = TZonaUTM(31, 'T');
    const TPuntoProy antes = mala;
    EXPECT_FALSE(mala.Cambia_Tipo(1, true, -1));
    Iguales(mala, antes);
    EXPECT_FALSE(mala.Cambia_Tipo(kTipoPrueba, true, -1));
    Iguales(mala, antes);
}

// Re-zoning: a UTM point into a neighbouring zone, as a TPuntoUTM and as a TPuntoProy.
TEST_F(Conversiones, SetZona)
{
    TPuntoCoord c = Coord(5.9, 42);
    TPuntoUTM u;
    ASSERT_TRUE(c.A_UTM(u, -1));
    ASSERT_EQ(u.zona.huso, 31);
    TPuntoUTM v = u;
    v.Set_Zona(TZonaUTM(32, 'T'));
    EXPECT_EQ(v.zona.huso, 32);
    EXPECT_LT(v.x, 500000);
    TPuntoCoord back;
    back.Set_UTM(v);
    EXPECT_NEAR(back.longitud, 5.9, 1e-8);
    EXPECT_NEAR(back.latitud, 42, 1e-8);
    // The same number: nothing, the band too is kept.
    TPuntoUTM w = u;
    w.Set_Zona(TZonaUTM(31, 'X'));
    EXPECT_EQ(w.zona.banda, 'T');
    EXPECT_EQ(w.x, u.x);
    // A zone that cannot be: the point as it was.
    TPuntoUTM z = u;
    z.Set_Zona(TZonaUTM(61, 'T'));
    EXPECT_EQ(z.zona.huso, 31);
    EXPECT_EQ(z.x, u.x);

    TPuntoProy p(c);
    p.Set_Zona(TZonaUTM(32, 'T'), false);
    EXPECT_EQ(p.tipo, 1);
    EXPECT_EQ(p.zona.huso, 32);
    EXPECT_EQ(p.x, 5.9);
    p.Set_Zona(TZonaUTM(32, 'T'), true);
    EXPECT_EQ(p.tipo, 0);
    EXPECT_EQ(p.zona.huso, 32);
    EXPECT_EQ(p.x, v.x);
    EXPECT_EQ(p.y, v.y);
}

// A datum change keeps the system; beyond 89.9 degrees, or when a step fails, nothing changes.
TEST_F(Conversiones, CambiaDatum)
{
    TPuntoGrados g;
    TPuntoCoord c = Coord(-3.70379, 40.41678, 0);
    TPuntoCoord esperado = c;
    esperado.Cambia_Datum(0, ed50);

    TPuntoProy p(c);
    p.Cambia_Datum(0, ed50);
    EXPECT_EQ(p.tipo, 1);
    EXPECT_EQ(p.x, esperado.longitud);
    EXPECT_EQ(p.y, esperado.latitud);

    TPuntoProy u(c);
    ASSERT_TRUE(u.Cambia_Tipo(0, true, 0));
    u.Cambia_Datum(0, ed50);
    EXPECT_EQ(u.tipo, 0);
    ASSERT_TRUE(u.A_Grados(g, ed50));
    EXPECT_NEAR(g.x, esperado.longitud, 1e-9);
    EXPECT_NEAR(g.y, esperado.latitud, 1e-9);

    TPuntoProy t(c);
    ASSERT_TRUE(t.Cambia_Tipo(kTipoPrueba, true, 0));
    t.Cambia_Datum(0, ed50);
    EXPECT_EQ(t.tipo, kTipoPrueba);
    EXPECT_NEAR(t.x, (esperado.longitud - 2) * 1000, 1e-6);

    // -1 is the current datum: equal to the other, nothing happens.
    Actual(ed50);
    TPuntoProy same(c);
    same.Cambia_Datum(-1, ed50);
    EXPECT_EQ(same.x, c.longitud);

    TPuntoProy polo = Proy(1, 10, 89.95);
    polo.Cambia_Datum(0, ed50);
    EXPECT_EQ(polo.y, 89.95);
    TPuntoProy ausente = Proy(kTipoAusente, 10, 20);
    ausente.Cambia_Datum(0, ed50);
    EXPECT_EQ(ausente.x, 10);
    EXPECT_EQ(ausente.tipo, kTipoAusente);
}

// The binary form of a stored position: degrees or UTM on the current datum.
TEST_F(Conversiones, BinaryForms)
{
    Actual(ed50);
    const TPuntoCoord p = Coord(-70.25, -36, 657.25f);
    {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\c.bin", kFichEscribe | kFichBinario));
        EXPECT_TRUE(p.Guarda(f, true));
        EXPECT_TRUE(p.Guarda(f, false));
        // No position: written as the empty UTM point, which reads back as no position.
        EXPECT_FALSE(TPuntoCoord().Guarda(f, false));
        ASSERT_TRUE(f.Cierra());
    }
    EXPECT_EQ(Read("root/c.bin").size(), 24u + 22u + 22u);
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\c.bin", kFichLee | kFichBinario));
    TPuntoCoord a, b, c = Coord(1, 2);
    ASSERT_TRUE(a.Lee(f, true));
    EXPECT_EQ(a.longitud, p.longitud);
    EXPECT_EQ(a.latitud, p.latitud);
    EXPECT_EQ(a.altitud, p.altitud);
    ASSERT_TRUE(b.Lee(f, false));
    EXPECT_NEAR(b.longitud, p.longitud, 1e-9);
    EXPECT_NEAR(b.latitud, p.latitud, 1e-9);
    EXPECT_EQ(b.altitud, p.altitud);
    ASSERT_TRUE(c.Lee(f, false));
    EXPECT_FALSE(c.Definido());
    // Past the end: false, unchanged.
    EXPECT_FALSE(a.Lee(f, false));
    EXPECT_EQ(a.longitud, p.longitud);
    f.Cierra();
}

}  // namespace

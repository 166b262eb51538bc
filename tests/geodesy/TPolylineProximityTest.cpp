// The nearest-point search record: its starting values and the working radii Prepara derives, in
// degrees or in the projected units of a metric projection.
#include <gtest/gtest.h>

#include "geodesy/TPolylineProximity.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TProyeccionVirtual.h"

namespace {

constexpr double kGrado = 8.814735309704973e-06;

// Builds a projection and returns its registry index. The index outlives the local p because the
// registry keeps clones of what it registers.
uint16_t Indice(int type, bool metres)
{
    TProyeccion p;
    EXPECT_TRUE(p.Set_Tipo(type));
    if (type == kProyUTM) p.Set_Zona(TZonaUTM(31, 'T'));
    // The metres option has to be set before Get_Indice, since it takes part in choosing the
    // entry.
    p.Set_Metros(metres);
    return p.Get_Indice();
}

}  // namespace

TEST(TPolylineProximity, StartsWithNothingFound)
{
    const TPolylineProximity r;
    EXPECT_EQ(r.proyeccion, 0);
    EXPECT_EQ(r.flags, 0u);
    EXPECT_EQ(r.radio, -1.0);
    EXPECT_EQ(r.radio_grados, -1.0);
    EXPECT_EQ(r.radio2, 0.0);
    EXPECT_EQ(r.marca_vertice, -1);
    EXPECT_EQ(r.vertice, -1);
    EXPECT_EQ(r.segmento, -1);
    EXPECT_EQ(r.indice_c, -1);
    EXPECT_EQ(r.indice_d, -1);
    EXPECT_FALSE(r.posicion.Definido());
    EXPECT_EQ(r.distancia, 0.0);
}

TEST(TPolylineProximity, PreparaKeepsMetresOnlyForAMetricProjection)
{
    ASSERT_NE(Registro_Proyecciones, nullptr);
    struct Caso {
        const char* what;
        uint16_t projection;
        double radius;
        double expected;
    };
    const uint16_t utm = Indice(kProyUTM, false);
    const uint16_t grados = Indice(kProyLatLon, false);
    const uint16_t metros = Indice(kProyLatLon, true);
    // Index 0 is what the record uses for no projection, so a zero here would turn the UTM cases
    // into the first two.
    ASSERT_NE(utm, 0);
    ASSERT_NE(metros, grados);
    const Caso casos[] = {
        {"no projection, unset radius", 0, -1, 10 * kGrado},
        {"no projection", 0, 50, 50 * kGrado},
        {"degrees projection", grados, 50, 50 * kGrado},
        {"UTM, unset radius", utm, -1, 10},
        {"UTM", utm, 50, 50},
        {"latitude/longitude in metres", metros, 25, 25},
    };
    for (const Caso& c : casos) {
        TPolylineProximity r;
        r.proyeccion = c.projection;
        r.radio = c.radius;
        // Prepara rewrites radio in place and replaces a negative one by 10. For UTM with -1 that
        // gives radio 10, radio2 100 and radio_grados 10 * kGrado, the last in degrees whatever
        // the projection.
        r.Prepara();
        EXPECT_DOUBLE_EQ(r.radio, c.expected) << c.what;
        EXPECT_DOUBLE_EQ(r.radio_grados, (c.radius < 0 ? 10 : c.radius) * kGrado) << c.what;
        EXPECT_DOUBLE_EQ(r.radio2, c.expected * c.expected) << c.what;
    }
}

// The queries of the polyline: the nearest vertex or segment (in degrees and in a projection),
// the position at a fraction of the length and at a distance with its smoothed bearing, and the
// end bearings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geodesy/DatumActualFixture.h"
#include "geodesy/ProyeccionPrueba.h"
#include "geodesy/TPolylineProximity.h"
#include "geodesy/TProyeccion.h"
#include "support/Puntos.h"
#include "tracks/PolilineaAzar.h"
#include "tracks/TPolilineaCoords.h"

using namespace polilinea_azar;

namespace {

constexpr double kGrado = 8.814735309704973e-06;  // one metre in degrees, as the search takes it
constexpr float k2Pi = 6.2831855f;

// A search record in degrees (no projection).
TPolylineProximity Busqueda(uint32_t flags, double radius, uint16_t projection = 0)
{
    TPolylineProximity r;
    r.flags = flags;
    r.radio = radius;
    r.proyeccion = projection;
    return r;
}

// The registry index of UTM zone 31 north.
uint16_t UTM31()
{
    TProyeccion p;
    p.Set_Tipo(kProyUTM);
    p.Set_Zona(TZonaUTM(31, 'T'));
    return p.Get_Indice();
}

class Consultas : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        Actual(0);
    }
};

}  // namespace

TEST_F(Consultas, VertexSearchInDegrees)
{
    auto l = Linea({{2.0, 41.0, 5}, {2.5, 41.0, 6}, {3.0, 41.0, 7}});
    // Radius -1: 10 m as degrees; a vertex 5 m away is found, its mark its index.
    TPolylineProximity r = Busqueda(TPolylineProximity::kVertices | TPolylineProximity::kPosicion, -1);
    ASSERT_TRUE(l->Busca_Punto_Cercano(Coord(2.5 + 5 * kGrado, 41.0), r));
    EXPECT_DOUBLE_EQ(r.radio, 10 * kGrado);
    EXPECT_DOUBLE_EQ(r.radio2, 100 * kGrado * kGrado);
    EXPECT_EQ(r.vertice, 1);
    EXPECT_EQ(r.marca_vertice, 1);
    EXPECT_EQ(r.segmento, -1);
    EXPECT_EQ(r.posicion.longitud, 2.5);
    EXPECT_EQ(r.posicion.altitud, 6);

    // Vertex 0 is marked -1.
    r = Busqueda(TPolylineProximity::kVertices, -1);
    ASSERT_TRUE(l->Busca_Punto_Cercano(Coord(2.0, 41.0), r));
    EXPECT_EQ(r.vertice, 0);
    EXPECT_EQ(r.marca_vertice, -1);

    // Every vertex beyond the radius: false, nothing found, the position untouched.
    r = Busqueda(TPolylineProximity::kVertices | TPolylineProximity::kPosicion, -1);
    r.posicion = Coord(9, 9);
    EXPECT_FALSE(l->Busca_Punto_Cercano(Coord(2.5 + 20 * kGrado, 41.0), r));
    EXPECT_EQ(r.vertice, -1);
    EXPECT_EQ(r.segmento, -1);
    EXPECT_EQ(r.posicion.longitud, 9);

    // Two vertices at the same distance: the earlier one.
    r = Busqueda(TPolylineProximity::kVertices, 100000);
    ASSERT_TRUE(l->Busca_Punto_Cercano(Coord(2.25, 41.0), r));
    EXPECT_EQ(r.vertice, 0);
}

TEST_F(Consultas, SegmentSearchInDegrees)
{
    auto l = Linea({{2.0, 41.0, 10}, {3.0, 41.0, 20}, {3.0, 42.0, 40}});
    const uint32_t segmentos = TPolylineProximity::kSegmentos | TPolylineProximity::kDistancia;

    // On the interior of segment 1 at distance 0: that segment, no vertex, the foot with the mean
    // altitude, and the distance along through the cumulative distance of its first point.
    TPolylineProximity r = Busqueda(segmentos, 1);
    ASSERT_TRUE(l->Busca_Punto_Cercano(Coord(3.0, 41.5), r));
    EXPECT_EQ(r.segmento, 1);
    EXPECT_EQ(r.vertice, -1);
    EXPECT_EQ(r.marca_vertice, -1);
    EXPECT_DOUBLE_EQ(r.posicion.longitud, 3.0);
    EXPECT_DOUBLE_EQ(r.posicion.latitud, 41.5);
    EXPECT_EQ(r.posicion.altitud, 30);
    const double hasta_1 = l->puntos[0].Distancia(l->puntos[1], 1);
    EXPECT_NEAR(r.distancia, hasta_1 + l->puntos[1].Distancia(r.posicion, 1), 1e-6 * r.distancia);

    // Off the segment, within the radius: the perpendicular foot.
    r = Busqueda(segmentos, 2000);
    ASSERT_TRUE(l->Busca_Punto_Cercano(Coord(2.5, 41.01), r));
    EXPECT_EQ(r.segmento, 0);
    EXPECT_NEAR(r.posicion.longitud, 2.5, 1e-12);
    EXPECT_NEAR(r.posicion.latitud, 41.0, 1e-12);
    EXPECT_EQ(r.posicion.altitud, 15);

    // A foot outside every segment finds none.
    r = Busqueda(TPolylineProximity::kSegmentos, 50000);
    EXPECT_FALSE(l->Busca_Punto_Cercano(Coord(1.9, 40.9), r));
    EXPECT_EQ(r.segmento, -1);

    // Flags 17: a vertex within the radius stops the segments, even when one is nearer.
    const vector2D q(2.9, 41.0001);
    r = Busqueda(TPolylineProximity::kVertices | TPolylineProximity::kSegmentosSinVertice, 20000);
    ASSERT_TRUE(l->Busca_Punto_Cercano(Coord(q.x, q.y), r));
    EXPECT_EQ(r.vertice, 1);
    EXPECT_EQ(r.segmento, -1);
    // With no vertex near, flag 16 searches the segments.
    r = Busqueda(TPolylineProximity::kVertices | TPolylineProximity::kSegmentosSinVertice, 1000);
    ASSERT_TRUE(l->Busca_Punto_Cercano(Coord(q.x, q.y), r));
    EXPECT_EQ(r.segmento, 0);
    // Flags 3: the nearer segment wins over the vertex.
    r = Busqueda(TPolylineProximity::kVertices | TPolylineProximity::kSegmentos, 20000);
    ASSERT_TRUE(l->Busca_Punto_Cercano(Coord(q.x, q.y), r));
    EXPECT_EQ(r.segmento, 0);
    EXPECT_EQ(r.vertice, -1);
}

TEST_F(Consultas, SearchInAProjection)
{
    ASSERT_NE(Registro_Proyecciones, nullptr);
    const uint16_t utm = UTM31();
    ASSERT_NE(utm, 0);
    auto l = Linea({{2.0, 41.0, 100}, {2.01, 41.0, 200}, {2.01, 41.01, 300}});
    TProyeccionStock p(utm);
    vector2D a, b;
    ASSERT_TRUE(p.Coord_a_Proy2D(l->puntos[0], a, -1));
    ASSERT_TRUE(p.Coord_a_Proy2D(l->puntos[1], b, -1));

    // 10 m to the side of segment 0's midpoint: a radius of 5 m misses it, one of 50 m finds it.
    const vector2D mitad((a.x + b.x) / 2, (a.y + b.y) / 2);
    const vector2D lado(-(b.y - a.y), b.x - a.x);
    const vector2D q(mitad.x + lado.x / lado.Length() * 10, mitad.y + lado.y / lado.Length() * 10);
    TPuntoCoord consulta;
    ASSERT_TRUE(p.Proy2D_a_Coord(q, consulta, -1));
    const uint32_t flags = TPolylineProximity::kVertices | TPolylineProximity::kSegmentos | TPolylineProximity::kDistancia;
    TPolylineProximity r = Busqueda(flags, 5, utm);
    EXPECT_FALSE(l->Busca_Punto_Cercano(consulta, r));
    EXPECT_EQ(r.radio, 5);
    r = Busqueda(flags, 50, utm);
    ASSERT_TRUE(l->Busca_Punto_Cercano(consulta, r));
    EXPECT_EQ(r.segmento, 0);
    // The foot goes back through the projection, with the mean altitude.
    vector2D pie;
    ASSERT_TRUE(p.Coord_a_Proy2D(r.posicion, pie, -1));
    EXPECT_NEAR(pie.x, mitad.x, 0.01);
    EXPECT_NEAR(pie.y, mitad.y, 0.01);
    EXPECT_FLOAT_EQ(r.posicion.altitud, 150);
    EXPECT_NEAR(r.distancia, l->puntos[0].Distancia(l->puntos[1], 1) / 2, 0.05);
}

TEST_F(Consultas, SearchFailsWhenTheQueryDoesNotProject)
{
    ASSERT_NE(Registro_Proyecciones, nullptr);
    auto l = Linea({{2.0, 41.0, 0}, {2.01, 41.0, 0}});
    const TPuntoCoord nan = Coord(std::nan(""), 41.0);
    for (uint16_t projection : {uint16_t(0), UTM31()}) {
        TPolylineProximity r = Busqueda(TPolylineProximity::kVertices | TPolylineProximity::kSegmentos, 1e9, projection);
        EXPECT_FALSE(l->Busca_Punto_Cercano(nan, r)) << projection;
        EXPECT_EQ(r.vertice, -1);
        EXPECT_EQ(r.segmento, -1);
    }

    // A projection that throws: false, nothing escapes.
    TProyeccionPrueba lanza(kProyTransversalMercator, "Lanza");
    lanza.lanzar = true;
    lanza.meridiano = 123.456;
    const uint16_t i = Registro_Proyecciones->Busca_o_Anyade(&lanza, nullptr);
    ASSERT_NE(i, 0);
    TPolylineProximity r = Busqueda(TPolylineProximity::kVertices, 1e9, i);
    EXPECT_FALSE(l->Busca_Punto_Cercano(Coord(2.0, 41.0), r));

    // A projection identifier outside the registry is a container error, caught.
    r = Busqueda(TPolylineProximity::kVertices, 1e9, static_cast<uint16_t>(Registro_Proyecciones->Num()));
    EXPECT_FALSE(l->Busca_Punto_Cercano(Coord(2.0, 41.0), r));
}

TEST_F(Consultas, PuntoXYAndXYZ)
{
    auto l = Linea({{2.0, 41.0, 7.5f}, {2.5, 41.5, -3}});
    vector3D v;
    EXPECT_EQ(l->Punto_XYZ(1, v, false), -3);
    EXPECT_EQ(v.x, 2.5);
    EXPECT_EQ(v.y, 41.5);
    const uint16_t utm = UTM31();
    ASSERT_TRUE(l->Proyecta(utm, false));
    vector2D xy, ref;
    l->Punto_XY(0, xy, true);
    ASSERT_TRUE(TProyeccionStock(utm).Coord_a_Proy2D(l->puntos[0], ref, -1));
    EXPECT_DOUBLE_EQ(xy.x, ref.x);
    EXPECT_DOUBLE_EQ(xy.y, ref.y);
}

TEST_F(Consultas, PuntoEnFraccion)
{
    auto l = Linea({{2.0, 41.0, 50}, {2.1, 41.2, 80}});
    TPuntoCoord out;
    ASSERT_TRUE(l->Punto_En_Fraccion(0.5f, 0, out));
    EXPECT_NEAR(out.longitud, 2.05, 1e-6);
    EXPECT_NEAR(out.latitud, 41.1, 1e-6);
    EXPECT_EQ(out.altitud, 0);
    ASSERT_TRUE(l->Punto_En_Fraccion(0, 0, out));
    EXPECT_EQ(out.longitud, 2.0);
    EXPECT_EQ(out.altitud, 50);
    // Beyond the end the last segment goes on.
    ASSERT_TRUE(l->Punto_En_Fraccion(1.5f, 0, out));
    EXPECT_NEAR(out.longitud, 2.15, 1e-6);
    EXPECT_NEAR(out.latitud, 41.3, 1e-6);

    // A segment shorter than 0.1 m gives its end point.
    auto corta = Linea({{2.0, 41.0, 1}, {2.0, 41.0 + 0.05 / 111195.0, 2}});
    ASSERT_TRUE(corta->Punto_En_Fraccion(0.5f, 0, out));
    EXPECT_EQ(out.altitud, 2);

    // Three points: the fraction lands on the segment that holds it.
    auto tres = Linea({{2.0, 41.0, 0}, {2.0, 41.1, 0}, {2.0, 41.4, 0}});
    ASSERT_TRUE(tres->Punto_En_Fraccion(0.5f, 0, out));
    EXPECT_NEAR(out.latitud, 41.2, 1e-5);

    // No points, or a fraction that is not a number: false.
    TPolilineaCoords vacia;
    EXPECT_FALSE(vacia.Punto_En_Fraccion(0.5f, 0, out));
    out = Coord(9, 9);
    EXPECT_FALSE(l->Punto_En_Fraccion(std::nanf(""), 0, out));
    EXPECT_FALSE(l->Punto_En_Fraccion(INFINITY, 0, out));
    EXPECT_EQ(out.longitud, 9);
}

TEST_F(Consultas, PuntoEnDistanciaAtTheEndsAndOutside)
{
    // North along the meridian, 0.01 degrees.
    auto l = Linea({{10.0, 0.0, 0}, {10.0, 0.01, 100}});
    const TPuntoCoord oeste = Coord(9.99, 0.0);  // before: due west of point 0, heading east
    const TPuntoCoord nada;                       // not a position
    TPuntoCoord out;
    float rumbo = -5;
    const float largo = static_cast<float>(l->puntos[0].Distancia(l->puntos[1], 1));
    EXPECT_FALSE(l->Punto_En_Distancia(largo + 1, out, rumbo, oeste, nada));
    EXPECT_FALSE(l->Punto_En_Distancia(-1, out, rumbo, oeste, nada));
    EXPECT_FALSE(l->Punto_En_Distancia(std::nanf(""), out, rumbo, oeste, nada));
    EXPECT_EQ(rumbo, -5);

    // At 0: point 0, the bearing half-way between the way in (east) and the segment (north).
    ASSERT_TRUE(l->Punto_En_Distancia(0, out, rumbo, oeste, nada));
    EXPECT_EQ(out.longitud, 10.0);
    EXPECT_NEAR(out.latitud, 0.0, 1e-12);
    EXPECT_NEAR(rumbo, M_PI / 4, 1e-5);
    // Without a position before, the segment's own bearing.
    ASSERT_TRUE(l->Punto_En_Distancia(0, out, rumbo, nada, nada));
    EXPECT_NEAR(rumbo, 0, 1e-5);
    // A position before closer than 5 m does not steer.
    ASSERT_TRUE(l->Punto_En_Distancia(0, out, rumbo, Coord(10.0 - 3 / 111320.0, 0.0), nada));
    EXPECT_NEAR(rumbo, 0, 1e-5);
    // Three quarters along: altitude interpolated; after (east of point 1) pulls by a quarter.
    ASSERT_TRUE(l->Punto_En_Distancia(largo * 0.75f, out, rumbo, nada, Coord(10.01, 0.01)));
    EXPECT_NEAR(out.latitud, 0.0075, 1e-7);
    EXPECT_NEAR(out.altitud, 75, 1e-3);
    EXPECT_NEAR(rumbo, 0.25 * M_PI / 2, 1e-3);
}

TEST_F(Consultas, PuntoEnDistanciaTurnsAtAVertex)
{
    // North to point 1, then east along the equator: bearings 0 and pi/2.
    auto l = Linea({{10.0, -0.01, 0}, {10.0, 0.0, 0}, {10.01, 0.0, 0}});
    const TPuntoCoord nada;
    TPuntoCoord out;
    float rumbo = 0;
    l->Calcula_Distancias(0);
    const float vertice = static_cast<float>(l->Distancia_Entre(0, 1));
    ASSERT_TRUE(l->Punto_En_Distancia(vertice - 0.05f, out, rumbo, nada, nada));
    EXPECT_NEAR(rumbo, M_PI / 4, 2e-4);
    ASSERT_TRUE(l->Punto_En_Distancia(vertice + 0.05f, out, rumbo, nada, nada));
    EXPECT_NEAR(rumbo, M_PI / 4, 2e-4);
    // Half-way along each segment, its own bearing.
    ASSERT_TRUE(l->Punto_En_Distancia(vertice / 2, out, rumbo, nada, nada));
    EXPECT_NEAR(rumbo, 0, 1e-5);
    const float total = static_cast<float>(l->Distancia_Entre(0, 2));
    ASSERT_TRUE(l->Punto_En_Distancia((vertice + total) / 2, out, rumbo, nada, nada));
    EXPECT_NEAR(rumbo, M_PI / 2, 1e-5);
}

TEST_F(Consultas, PuntoEnDistanciaAcrossNorth)
{
    // Bearings of about 6.2 and then 0.1 radians: the blend crosses north without a jump.
    const double s = 0.01;
    auto derecha = Linea({{10.0, 0.0, 0}, {10.0 - s * std::sin(0.083), s * std::cos(0.083), 0},
                          {10.0 - s * std::sin(0.083) + s * std::sin(0.1), s * std::cos(0.083) + s * std::cos(0.1), 0}});
    const TPuntoCoord nada;
    TPuntoCoord out;
    float rumbo = 0;
    derecha->Calcula_Distancias(0);
    const float v = static_cast<float>(derecha->Distancia_Entre(0, 1));
    const float b1 = derecha->puntos[0].Rumbo(derecha->puntos[1], 0);
    const float b2 = derecha->puntos[1].Rumbo(derecha->puntos[2], 0);
    ASSERT_NEAR(b1, 6.2, 0.01);
    ASSERT_NEAR(b2, 0.1, 0.01);
    // Just before the vertex the mean of b1 and b2 + 2 pi lies above 2 pi, and is reduced.
    ASSERT_TRUE(derecha->Punto_En_Distancia(v - 0.1f, out, rumbo, nada, nada));
    EXPECT_NEAR(rumbo, (b1 + b2 + k2Pi) / 2 - k2Pi, 1e-3);
    EXPECT_GE(rumbo, 0);
    // Three quarters along segment 0 the blend stays just below 2 pi.
    ASSERT_TRUE(derecha->Punto_En_Distancia(v * 0.75f, out, rumbo, nada, nada));
    EXPECT_NEAR(rumbo, 0.75f * b1 + 0.25f * (b2 + k2Pi), 1e-3);
    EXPECT_LE(rumbo, k2Pi);

    // The other way round (0.02 then 6.18): just after the vertex the blend falls below 0 and
    // stays negative.
    auto izquierda = Linea({{10.0, 0.0, 0}, {10.0 + s * std::sin(0.02), s * std::cos(0.02), 0},
                            {10.0 + s * std::sin(0.02) - s * std::sin(0.1), s * std::cos(0.02) + s * std::cos(0.1), 0}});
    izquierda->Calcula_Distancias(0);
    const float w = static_cast<float>(izquierda->Distancia_Entre(0, 1));
    const float c1 = izquierda->puntos[0].Rumbo(izquierda->puntos[1], 0);
    const float c2 = izquierda->puntos[1].Rumbo(izquierda->puntos[2], 0);
    ASSERT_TRUE(izquierda->Punto_En_Distancia(w + 0.1f, out, rumbo, nada, nada));
    EXPECT_LT(rumbo, 0);
    EXPECT_NEAR(rumbo, (c1 + c2 - k2Pi) / 2, 1e-3);
}

TEST_F(Consultas, RumboExtremo)
{
    // 1 km north, then three points within the last 20 m heading east.
    const double m = 1 / 111320.0;  // about a metre of longitude at the equator, in degrees
    auto l = Linea({{10.0, -0.01, 0}, {10.0, 0.0, 0}, {10.0 + 8 * m, 0.0, 0}, {10.0 + 16 * m, 0.0, 0},
                    {10.0 + 24 * m, 0.0, 0}});
    // Going back from the end, the first point at least 20 m away is point 1: due east.
    EXPECT_NEAR(l->Rumbo_Extremo(true, -1), M_PI / 2, 1e-6);
    // A stretch of 30 m reaches point 0.
    const double atras = l->puntos[0].Rumbo(l->puntos[4], 0);
    EXPECT_NEAR(l->Rumbo_Extremo(true, 30), atras, 1e-6);
    // At the start, 20 m north reaches point 1 (north, 2 pi or 0).
    const double inicio = l->Rumbo_Extremo(false, -1);
    EXPECT_LT(std::fmin(std::fabs(inicio), std::fabs(2 * M_PI - inicio)), 1e-5) << inicio;
    // A stretch beyond the whole line measures between the ends.
    EXPECT_NEAR(l->Rumbo_Extremo(false, 1e6), l->puntos[0].Rumbo(l->puntos[4], 0), 1e-6);

    // Shorter than 0.5 m, or fewer than two points: 0.
    auto corta = Linea({{10.0, 0.0, 0}, {10.0 + 0.4 * m, 0.0, 0}});
    EXPECT_EQ(corta->Rumbo_Extremo(true, -1), 0);
    EXPECT_EQ(corta->Rumbo_Extremo(false, -1), 0);
    auto uno = Linea({{10.0, 0.0, 0}});
    EXPECT_EQ(uno->Rumbo_Extremo(true, -1), 0);
}

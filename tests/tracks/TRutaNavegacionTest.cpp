// A route followed by the moving map: its leg lengths and distances, the location of a position
// on straight legs and on leg geometries, the position along a leg geometry, the manoeuvre and
// arrival queries, and routes that are empty, single, degenerate or hold undefined points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/TConfig.h"
#include "data/Baliza.h"
#include "data/BalizasFixture.h"
#include "geodesy/TPolylineProximity.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TRuta.h"

namespace {

// Metres per degree of the great circle (distance mode 1) on the equator.
constexpr double kMetrosGrado = 111194.92664455874;

class TRutaNavegacionTest : public BalizasFixture {
protected:
    void SetUp() override
    {
        BalizasFixture::SetUp();
        Config->Rutas.Algoritmo_Rutas = 1;
        Config->Rutas.Radio_Default_Balizas_Ruta = 400.0;
    }
    // A position x metres east of (0, 0) on the equator and y metres north.
    static TPuntoCoord En(double x, double y = 0)
    {
        TPuntoCoord p;
        p.longitud = x / kMetrosGrado;
        p.latitud = y / kMetrosGrado;
        return p;
    }
    // Appends a route point x metres east on the equator.
    static TBaliza* Punto(TRuta& r, double x, double y = 0)
    {
        auto* b = new TBaliza(&r);
        b->posicion = En(x, y);
        r.Anyade_Baliza(b);
        return b;
    }
    // Gives point i of r a straight leg geometry to point i + 1 through a vertex y metres off
    // the middle.
    static void Geometria(TRuta& r, int i, double y)
    {
        TBaliza& a = r.Balizas()[i];
        TBaliza& b = r.Balizas()[i + 1];
        auto* g = new TPolilineaCoords(&a);
        TPuntoCoord medio;
        medio.longitud = (a.posicion.longitud + b.posicion.longitud) / 2;
        medio.latitud = y / kMetrosGrado;
        g->puntos.Anyade() = a.posicion;
        g->puntos.Anyade() = medio;
        g->puntos.Anyade() = b.posicion;
        g->Calcula_Longitud();
        g->Calcula_Extremos();
        a.extra = g;
    }
    TRuta ruta{nullptr};
};

TEST_F(TRutaNavegacionTest, DistancesAlongStraightLegsAndLongerGeometries)
{
    Punto(ruta, 0);
    Punto(ruta, 1000);
    Punto(ruta, 1000);  // a zero-length leg
    Punto(ruta, 3000);
    EXPECT_NEAR(ruta.Distance_Between_Waypoints(0, 3), 3000, 1e-4);
    EXPECT_NEAR(ruta.Distance_Between_Waypoints(-5, 99), 3000, 1e-4);  // clipped to the route
    EXPECT_NEAR(ruta.Distance_To_Waypoint(2), 1000, 1e-4);
    EXPECT_NEAR(ruta.Distance_To_End(1), 2000, 1e-4);
    EXPECT_NEAR(ruta.Longitud_Tramo(1), 0, 1e-9);
    EXPECT_EQ(ruta.Longitud_Tramo(3), 0);   // no leg after the last point
    EXPECT_EQ(ruta.Longitud_Tramo(-1), 0);
    EXPECT_EQ(ruta.Distance_Between_Waypoints(2, 1), 0);
    // A geometry bending 300 m off the leg is longer than the leg: it counts.
    Geometria(ruta, 0, 300);
    const double curva = 2 * std::hypot(500.0, 300.0);
    EXPECT_NEAR(ruta.Distance_To_Waypoint(1), curva, 0.5);
    EXPECT_TRUE(ruta.Has_Leg_Geometry());
    EXPECT_TRUE(ruta.Leg_Has_Geometry(0));
    EXPECT_FALSE(ruta.Leg_Has_Geometry(1));
    EXPECT_FALSE(ruta.Leg_Has_Geometry(9));
}

TEST_F(TRutaNavegacionTest, EmptySingleAndUndefinedPointRoutes)
{
    TLocalizacionRuta loc;
    EXPECT_FALSE(ruta.Localiza_En_Ruta(En(0), loc));  // no point
    EXPECT_EQ(loc.posicion_tramo, -1);
    EXPECT_EQ(ruta.Distance_To_End(0), 0);
    EXPECT_EQ(ruta.Maniobra(0), 0);
    Punto(ruta, 0);
    EXPECT_TRUE(ruta.Localiza_En_Ruta(En(100), loc));  // one point: reached, nothing after it
    EXPECT_NEAR(loc.posicion_tramo, 0.001, 1e-12);
    EXPECT_EQ(ruta.Distance_To_End(0), 0);
    // A NaN point adds no distance and locates nothing near it.
    TBaliza* nan = Punto(ruta, 0);
    nan->posicion.longitud = std::numeric_limits<double>::quiet_NaN();
    Punto(ruta, 2000);
    EXPECT_TRUE(std::isfinite(ruta.Distance_To_End(0)));
    TLocalizacionRuta lejos;
    lejos.posicion_tramo = std::numeric_limits<double>::quiet_NaN();
    ruta.Localiza_En_Ruta(En(5000), lejos);
    EXPECT_EQ(lejos.posicion_tramo, -1);  // a NaN leg position counts as not started
    // A leg position past the end changes nothing and locates nothing.
    TLocalizacionRuta pasado;
    pasado.posicion_tramo = 50;
    pasado.distancia = 7;
    EXPECT_FALSE(ruta.Localiza_En_Ruta(En(1000), pasado));
    EXPECT_EQ(pasado.posicion_tramo, 50);
    EXPECT_EQ(pasado.distancia, 7);
    // An undefined position locates nothing.
    TLocalizacionRuta sin;
    EXPECT_FALSE(ruta.Localiza_En_Ruta(TPuntoCoord(), sin));
}

TEST_F(TRutaNavegacionTest, StartWithinTheArrivalRadiusOnly)
{
    Punto(ruta, 0);
    Punto(ruta, 5000);
    TLocalizacionRuta loc;
    EXPECT_FALSE(ruta.Localiza_En_Ruta(En(0, -1000), loc));  // 1000 m away
    EXPECT_EQ(loc.posicion_tramo, -1);
    EXPECT_EQ(loc.distancia, -1);
    EXPECT_TRUE(ruta.Localiza_En_Ruta(En(0, -300), loc));  // 300 m away, the default 400 m radius
    EXPECT_GE(loc.posicion_tramo, 0);
    // A point's own radius 0 means the default one.
    ruta.Balizas()[0].radio = 0;
    TLocalizacionRuta otra;
    EXPECT_TRUE(ruta.Localiza_En_Ruta(En(0, -399), otra));
}

TEST_F(TRutaNavegacionTest, ProgressWithinAStraightLegAndPassingItsEnd)
{
    Punto(ruta, 0);
    Punto(ruta, 1000);
    Punto(ruta, 3000);
    TLocalizacionRuta loc;
    loc.posicion_tramo = 1;
    loc.distancia = 1000;
    // 500 m before the end of the 2000 m leg 1, outside the radius.
    EXPECT_FALSE(ruta.Localiza_En_Ruta(En(2500), loc));
    EXPECT_NEAR(loc.posicion_tramo, 1.7501, 1e-9);
    EXPECT_NEAR(loc.distancia, 1000 + 1500, 1e-4);
    EXPECT_FALSE(loc.cerca_ruta);  // straight legs give no projection

    // Algorithm 1: 100 m before point 1 (inside the radius, gate not crossed) is not a pass;
    // 50 m beyond its gate is.
    TLocalizacionRuta a;
    a.posicion_tramo = 0.5;
    a.distancia = 500;
    EXPECT_FALSE(ruta.Localiza_En_Ruta(En(900, 30), a));
    EXPECT_LT(a.posicion_tramo, 1);
    EXPECT_TRUE(ruta.Localiza_En_Ruta(En(1050, 40), a));
    EXPECT_GE(a.posicion_tramo, 1);
    EXPECT_LT(a.posicion_tramo, 2);
    // Past point 1 the progress is measured on leg 1 from the position: 50 m into it.
    EXPECT_NEAR(a.distancia, 1050, 1.0);
    // Algorithm 0: inside the radius is a pass at once.
    Config->Rutas.Algoritmo_Rutas = 0;
    TLocalizacionRuta b;
    b.posicion_tramo = 0.5;
    b.distancia = 500;
    EXPECT_TRUE(ruta.Localiza_En_Ruta(En(900, 30), b));
    EXPECT_NEAR(b.posicion_tramo, 1.001, 1e-12);
}

TEST_F(TRutaNavegacionTest, LegGeometryGivesTheProjection)
{
    Punto(ruta, 0);
    Punto(ruta, 2000);
    Punto(ruta, 4000);
    Geometria(ruta, 0, 0);
    Geometria(ruta, 1, 0);
    TLocalizacionRuta loc;
    ruta.Localiza_En_Ruta(En(1500, 15), loc);
    EXPECT_TRUE(loc.cerca_ruta);
    EXPECT_NEAR(loc.posicion_tramo, 0.5, 1e-12);
    EXPECT_NEAR(loc.distancia, 1500, 1.0);
    EXPECT_NEAR(loc.proyeccion.longitud, En(1500).longitud, 1e-7);
    EXPECT_NEAR(loc.proyeccion.latitud, 0, 1e-7);
    // Onto leg 1: a pass.
    EXPECT_TRUE(ruta.Localiza_En_Ruta(En(2600, -5), loc));
    EXPECT_NEAR(loc.posicion_tramo, 1.5, 1e-12);
    EXPECT_NEAR(loc.distancia, 2600, 1.0);
    // The position 300 m further along leg 1 and the bearing there (east).
    TPuntoCoord p;
    double rumbo = -1;
    ASSERT_TRUE(ruta.Road_Query(loc.posicion_tramo, loc.distancia + 300, p, rumbo));
    EXPECT_NEAR(p.longitud, En(2900).longitud, 1e-4);
    EXPECT_NEAR(rumbo, 3.141592653589793 / 2, 1e-3);
    // Past the geometry, a non-finite distance or leg, or a leg without geometry: none.
    EXPECT_FALSE(ruta.Road_Query(1.5, 9000, p, rumbo));
    EXPECT_FALSE(ruta.Road_Query(1.5, std::nan(""), p, rumbo));
    EXPECT_FALSE(ruta.Road_Query(std::nan(""), 100, p, rumbo));
    EXPECT_FALSE(ruta.Road_Query(2.0, 4000, p, rumbo));
    EXPECT_FALSE(ruta.Road_Query(-1, 100, p, rumbo));
}

TEST_F(TRutaNavegacionTest, QueriesAndEmptyingWithAStart)
{
    Punto(ruta, 0)->maniobra = 401;
    Punto(ruta, 1000)->maniobra = 201;
    EXPECT_EQ(ruta.Maniobra(1), 201);
    EXPECT_EQ(ruta.Maniobra(2), 0);
    EXPECT_EQ(ruta.Maniobra(-1), 0);
    EXPECT_TRUE(ruta.Road_Flag());          // a route gives no arrival alarm at its passed points
    EXPECT_FALSE(ruta.Has_Road_Data());     // no on-road legs yet
    double fin = 0, siguiente = 0;
    EXPECT_FALSE(ruta.Road_Time_After(0, 500, fin, siguiente));
    TBaliza copia(nullptr);
    copia.Asigna(ruta.Balizas()[1]);
    EXPECT_EQ(copia.maniobra, 201);
    ruta.Vacia_Con_Inicio(En(10, 20), 1.5f);
    EXPECT_EQ(ruta.Num_Balizas(), 0);
    EXPECT_NEAR(ruta.start_position.latitud, En(10, 20).latitud, 1e-12);
    EXPECT_FLOAT_EQ(ruta.start_course, 1.5f);
}

TEST_F(TRutaNavegacionTest, GateOfARoutePoint)
{
    TPuntoUTM o;
    vector2D d;
    Punto(ruta, 0);
    EXPECT_FALSE(ruta.Route_Gate(0, o, d));  // one point
    Punto(ruta, 1000);
    Punto(ruta, 1000, 1000);  // a left turn at point 1
    ASSERT_TRUE(ruta.Route_Gate(0, o, d));
    EXPECT_NEAR(d.y / std::hypot(d.x, d.y), 1, 1e-3);  // across the eastward first leg
    ASSERT_TRUE(ruta.Route_Gate(1, o, d));
    // Turning left the gate runs across the incoming leg.
    EXPECT_NEAR(d.y / std::hypot(d.x, d.y), -1, 1e-3);
    // Turning right it takes the sum of the two unit legs.
    ruta.Balizas()[2].posicion = En(1000, -1000);
    ASSERT_TRUE(ruta.Route_Gate(1, o, d));
    EXPECT_NEAR(d.x / std::hypot(d.x, d.y), std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(d.y / std::hypot(d.x, d.y), std::sqrt(0.5), 1e-3);
    EXPECT_FALSE(ruta.Route_Gate(3, o, d));
}

}  // namespace

TEST_F(TRutaNavegacionTest, TimedLegsWithAGeometryGiveThePositionAtAMoment)
{
    TEstadoEnTiempo e;
    EXPECT_TRUE(ruta.Start_Time().is_NULL());
    EXPECT_FALSE(ruta.State_At_Time(TTempsUTC(2024, 1, 1, 0, 0, 0), e));
    Punto(ruta, 0)->fecha = TTempsUTC(2024, 1, 1, 12, 0, 0);
    Punto(ruta, 1000)->fecha = TTempsUTC(2024, 1, 1, 12, 1, 40);  // 100 s
    Punto(ruta, 2000)->fecha = TTempsUTC(2024, 1, 1, 12, 1, 40);  // a leg of no time
    EXPECT_TRUE(ruta.Start_Time() == TTempsUTC(2024, 1, 1, 12, 0, 0));
    EXPECT_TRUE(ruta.End_Time() == TTempsUTC(2024, 1, 1, 12, 1, 40));
    const TTempsUTC a_los_25(2024, 1, 1, 12, 0, 25);
    EXPECT_FALSE(ruta.State_At_Time(a_los_25, e)) << "a straight leg gives no position";
    Geometria(ruta, 0, 0);
    ASSERT_TRUE(ruta.State_At_Time(a_los_25, e));
    EXPECT_TRUE(e.encontrado);
    EXPECT_NEAR(e.posicion.longitud * kMetrosGrado, 250, 0.5);
    EXPECT_NEAR(e.velocidad, 10, 1e-3);
    Geometria(ruta, 1, 0);
    ASSERT_TRUE(ruta.State_At_Time(TTempsUTC(2024, 1, 1, 12, 1, 40), e));
    EXPECT_NEAR(e.posicion.longitud * kMetrosGrado, 1000, 0.5) << "the end of the timed leg, not the leg of no time";
    EXPECT_FALSE(ruta.State_At_Time(TTempsUTC(2024, 1, 1, 12, 5, 0), e)) << "after the last point";
    EXPECT_FALSE(ruta.Fin_Replay_Sin_Repeticion());
}

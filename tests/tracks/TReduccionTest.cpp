// The point reduction of a track and the conversion of a track into a route.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/BalizasFixture.h"
#include "data/Contenedor.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TReduccion.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

using ReduccionTest = BalizasFixture;  // the datum table and WGS 84 current

constexpr double kMetrosGrado = 111194.92664455874;

// Appends a point x metres east and y north of (3, 41), on the central meridian of its UTM zone,, s seconds after 2012-04-04 12:00 UTC
// (no time for a negative s).
TPuntVol& Punto(TVolGPS& t, double x, double y, double s = -1)
{
    TPuntVol& p = t.puntos.Anyade();
    p.posicion.latitud = 41.0 + y / kMetrosGrado;
    p.posicion.longitud = 3.0 + x / (kMetrosGrado * std::cos(41.0 * 3.14159265358979 / 180.0));
    if (s >= 0) p.tiempo = TTempsUTC(2012, 4, 4, 12, 0, 0) + TDifTemps(s);
    return p;
}

// The original indexes of the points left, from their x in tens of metres.
std::string Indices(const TVolGPS& t, double paso)
{
    TPuntoCoord origen;
    origen.longitud = 3.0;
    origen.latitud = 41.0;
    std::string s;
    for (int i = 0; i < t.Num_Points(); ++i) {
        const double d = t.puntos[i].posicion.Distancia(origen, 1);
        s += std::to_string(static_cast<int>(d / paso + 0.5)) + " ";
    }
    return s;
}

TEST_F(ReduccionTest, AStraightEvenTrackLosesEveryOtherPointFromTheEndAQuarterAPass)
{
    // Along the meridian the legs have one grid direction: every turn is 0.
    TVolGPS t(nullptr);
    for (int i = 0; i < 9; ++i) Punto(t, 0, 10.0 * i);
    // 9 points to 7: the first pass may remove min(9 / 4, 2) = 2, the flattest from the end
    // of the list, skipping neighbours of a marked one.
    ASSERT_TRUE(TReduccion(t).Reduce(7));
    EXPECT_EQ(Indices(t, 10.0), "0 1 2 3 4 6 8 ");
    EXPECT_TRUE(t.Modificado());
    // Down to 3: cycles go on until the target.
    ASSERT_TRUE(TReduccion(t).Reduce(3));
    EXPECT_EQ(t.Num_Points(), 3);
    EXPECT_EQ(Indices(t, 10.0).substr(0, 2), "0 ");
    EXPECT_EQ(Indices(t, 10.0).substr(Indices(t, 10.0).size() - 2), "8 ");
}

TEST_F(ReduccionTest, TheSharpestTurnsStay)
{
    // A zigzag with one sharp corner at point 5 among gentle bends.
    TVolGPS t(nullptr);
    const double y[] = {0, 1, 0, 1, 0, 80, 0, 1, 0, 1, 0, 1};
    for (int i = 0; i < 12; ++i) Punto(t, 10.0 * i, y[i]);
    ASSERT_TRUE(TReduccion(t).Reduce(4));
    EXPECT_EQ(t.Num_Points(), 4);
    bool esquina = false;
    for (int i = 0; i < t.Num_Points(); ++i) esquina |= t.puntos[i].posicion.latitud > 41.0 + 70 / kMetrosGrado;
    EXPECT_TRUE(esquina);
}

TEST_F(ReduccionTest, RefusalsRepeatsAndProtectedPoints)
{
    // More points than the track has, or a target below 3: false, the track unchanged.
    TVolGPS t(nullptr);
    for (int i = 0; i < 5; ++i) Punto(t, 10.0 * i, 0);
    for (int target : {6, 2, 0, -1}) {
        EXPECT_FALSE(TReduccion(t).Reduce(target)) << target;
        EXPECT_EQ(t.Num_Points(), 5);
    }
    EXPECT_FALSE(t.Modificado());

    // A point 0.1 m after the one before goes first, unless it carries segment data.
    TVolGPS r(nullptr);
    for (int i = 0; i < 6; ++i) Punto(r, 10.0 * i, 0);
    Punto(r, 50.1, 0);
    Punto(r, 60.0, 0);
    Punto(r, 60.1, 0).tramo = new TDatosTramoTrack(0xFF);
    ASSERT_TRUE(TReduccion(r).Reduce(8));
    EXPECT_EQ(r.Num_Points(), 8);
    EXPECT_NE(r.puntos[7].tramo, nullptr);

    // 10 points, 6 with attachments or segment data, to 5: protection is lifted.
    TVolGPS p(nullptr);
    for (int i = 0; i < 10; ++i) {
        TPuntVol& q = Punto(p, 10.0 * i, 0);
        if (i >= 2 && i < 8) q.tramo = new TDatosTramoTrack(0xFF);
    }
    ASSERT_TRUE(TReduccion(p).Reduce(5));
    EXPECT_EQ(p.Num_Points(), 5);
    // With fewer of them than the target they stay.
    TVolGPS q(nullptr);
    for (int i = 0; i < 10; ++i) {
        TPuntVol& x = Punto(q, 10.0 * i, 0);
        if (i == 3 || i == 6) x.tramo = new TDatosTramoTrack(0xFF);
    }
    ASSERT_TRUE(TReduccion(q).Reduce(5));
    int con_datos = 0;
    for (int i = 0; i < q.Num_Points(); ++i) con_datos += q.puntos[i].tramo != nullptr;
    EXPECT_EQ(con_datos, 2);
}

// The route points' names joined by blanks.
std::string Nombres(const TRuta& r)
{
    std::string s;
    for (int i = 0; i < r.Num_Balizas(); ++i) s += (i ? " " : "") + std::string(r[i].nombre_baliza.c_str());
    return s;
}

TEST_F(ReduccionTest, TrackToRouteNamesTheReducedPointsBetweenStartAndEnd)
{
    // No times: the copy timed at 100 m/s picks the points; the track keeps its own.
    TVolGPS t(nullptr);
    for (int i = 0; i < 20; ++i) Punto(t, 100.0 * i, (i % 2) * 30.0);
    TRuta ruta(nullptr);
    Track_To_Route(t, ruta, 5, 6, nullptr);
    EXPECT_EQ(t.Num_Points(), 20);
    EXPECT_TRUE(t.puntos[0].tiempo.is_NULL());
    ASSERT_GE(ruta.Num_Balizas(), 3);
    EXPECT_STREQ(ruta[0].nombre_baliza.c_str(), "Start");
    EXPECT_STREQ(ruta[ruta.Num_Balizas() - 1].nombre_baliza.c_str(), "End");
    EXPECT_EQ(Nombres(ruta), "Start 1 2 3 4 End");
    EXPECT_DOUBLE_EQ(ruta[ruta.Num_Balizas() - 1].posicion.longitud, t.puntos[19].posicion.longitud);
    // Mode 5 keeps straight legs.
    for (int i = 0; i < ruta.Num_Balizas(); ++i) EXPECT_EQ(ruta[i].extra, nullptr) << i;

    // Another mode keeps the track's geometry as the legs; the route's former points go.
    Track_To_Route(t, ruta, 0, 6, nullptr);
    EXPECT_EQ(Nombres(ruta), "Start 1 2 3 4 End");
    int vertices = 0;
    for (int i = 0; i < ruta.Num_Balizas(); ++i)
        if (auto* g = dynamic_cast<TPolilineaCoords*>(ruta[i].extra)) vertices += g->puntos.Num() - 1;
    EXPECT_EQ(vertices, 19);
    EXPECT_EQ(ruta[ruta.Num_Balizas() - 1].extra, nullptr);
}

TEST_F(ReduccionTest, AnAttachedNoteNamesItsRoutePoint)
{
    TVolGPS t(nullptr);
    for (int i = 0; i < 10; ++i) Punto(t, 100.0 * i, 0, 10.0 * i);
    TPuntVol& nota = t.puntos[4];
    nota.contenedor = new TContenedor(nullptr);
    nota.contenedor->Anyade_Fichero("\\My Documents\\bridge.wav", "Old bridge", 3);
    TRuta ruta(nullptr);
    // Without a wanted count only the note, the start and the end make route points.
    Track_To_Route(t, ruta, 5, 0, nullptr);
    EXPECT_EQ(Nombres(ruta), "Start Old bridge End");
    ASSERT_NE(ruta[1].contenedor, nullptr);
    ASSERT_EQ(ruta[1].contenedor->ficheros.Num(), 1);
    EXPECT_STREQ(ruta[1].contenedor->ficheros[0].descripcion.c_str(), "Old bridge");
    // An empty track gives an empty route.
    TVolGPS vacio(nullptr);
    Track_To_Route(vacio, ruta, 5, 5, nullptr);
    EXPECT_EQ(ruta.Num_Balizas(), 0);
}

}  // namespace

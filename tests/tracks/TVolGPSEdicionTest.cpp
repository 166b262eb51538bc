// The whole-track edits: copying a range, times at a constant speed, trimming the ground points,
// the points a receiver got wrong, the cut per local date with the date names, and the speeds
// over a window of points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/Vector.h"
#include "data/BalizasFixture.h"
#include "tracks/TVolGPS.h"

namespace {

using VolEdicionTest = BalizasFixture;  // the datum table and WGS 84 current

// Metres per degree of latitude on the sphere of the distances.
constexpr double kMetrosGrado = 111194.92664455874;

// Appends a point metres north of (2, 41) at altitude and seconds after 2010-06-01 10:00 UTC.
TPuntVol& Punto(TVolGPS& t, double metros, float altitud, double segundos)
{
    TPuntVol& p = t.puntos.Anyade();
    p.posicion.longitud = 2.0;
    p.posicion.latitud = 41.0 + metros / kMetrosGrado;
    p.Set_Altitudes(altitud);
    p.tiempo = TTempsUTC(2010, 6, 1, 10, 0, 0) + TDifTemps(segundos);
    return p;
}

// The point's time in seconds after the first point's.
double Segundos(const TVolGPS& t, int i)
{
    return (t.puntos[i].tiempo - t.puntos[0].tiempo).seconds;
}

TEST_F(VolEdicionTest, CopyRangeClampsTheRangeAndTakesNameColourAndDescription)
{
    TVolGPS origen(nullptr);
    for (int i = 0; i < 6; ++i) Punto(origen, 100.0 * i, 10, i);
    origen.Set_Nombre(Doc("o.trk"));
    origen.color_linea = 0x123456;
    origen.descripcion = "desc";
    origen.puntos[2].tramo = new TDatosTramoTrack(0xFF);
    origen.Recalculate(1, false);
    struct Caso {
        int first, last, desde, cuenta;
    };
    for (const Caso& c : {Caso{1, 3, 1, 3}, Caso{-5, 2, 0, 3}, Caso{4, 99, 4, 2}, Caso{9, 99, 5, 1}, Caso{0, 16777215, 0, 6}}) {
        SCOPED_TRACE(c.first);
        TVolGPS t(nullptr);
        Punto(t, 5, 5, 0);
        t.Copy_Range(origen, c.first, c.last);
        ASSERT_EQ(t.Num_Points(), c.cuenta);
        EXPECT_DOUBLE_EQ(t.puntos[0].posicion.latitud, origen.puntos[c.desde].posicion.latitud);
        EXPECT_STREQ(t.Get_Nombre().c_str(), origen.Get_Nombre().c_str());
        EXPECT_EQ(t.color_linea, 0x123456);
        EXPECT_STREQ(t.descripcion.c_str(), "desc");
    }
    // A range that ends before it starts takes no point.
    TVolGPS al_reves(nullptr);
    al_reves.Copy_Range(origen, 4, 1);
    EXPECT_EQ(al_reves.Num_Points(), 0);
    // The segment data is the copy's own, and the distances are its own.
    TVolGPS t(nullptr);
    t.Copy_Range(origen, 2, 5);
    ASSERT_NE(t.puntos[0].tramo, nullptr);
    EXPECT_NE(t.puntos[0].tramo, origen.puntos[2].tramo);
    EXPECT_NEAR(t.Distance_2D(), 300.0, 0.5);
    // An empty source leaves no point.
    TVolGPS vacio(nullptr);
    t.Copy_Range(vacio, 0, 10);
    EXPECT_EQ(t.Num_Points(), 0);
}

TEST_F(VolEdicionTest, TimesAtASpeedStepByDistanceOverSpeed)
{
    TVolGPS t(nullptr);
    for (int i = 0; i < 4; ++i) Punto(t, 100.0 * i, 0, 0);
    const TTempsUTC inicio(2020, 1, 2, 3, 4, 5);
    t.Set_Times_At_Speed(inicio, 10.0);
    EXPECT_TRUE(t.puntos[0].tiempo == inicio);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(Segundos(t, i), 10.0 * i, 0.01) << i;
    // Too slow, or not a number: nothing changes.
    for (double v : {0.0, 0.00009, -1.0, double(NAN)}) {
        t.Set_Times_At_Speed(TTempsUTC(2000, 1, 1, 0, 0, 0), v);
        EXPECT_TRUE(t.puntos[0].tiempo == inicio) << v;
    }
}

// A flight: points 0-9 standing within 1 m and 5 m of altitude, then 30 points climbing away
// at 20 m/s, then 10 points standing where it lands.
void Vuelo(TVolGPS& t)
{
    double s = 0;
    for (int i = 0; i < 10; ++i) Punto(t, (i % 3) * 0.5, 100.0f + (i % 2) * 5.0f, s++);
    for (int i = 1; i <= 30; ++i) Punto(t, 20.0 * i, 100.0f + 3.0f * i, s++);
    for (int i = 0; i < 10; ++i) Punto(t, 600.0 + (i % 2) * 0.5, 190.0f, s++);
    t.Recalculate(1, false);
}

TEST_F(VolEdicionTest, TrimGroundPointsCutsTheStandingPointsAroundAFlight)
{
    TVolGPS t(nullptr);
    Vuelo(t);
    EXPECT_TRUE(t.Can_Trim_Ground());
    EXPECT_EQ(t.Num_Points(), 50);
    EXPECT_FALSE(t.Trim_Ground_Points(false));
    // Kept: from point 8, the last whose neighbours stand still, to the last point of the
    // flight; the standing points after landing are cut.
    ASSERT_EQ(t.Num_Points(), 50 - 8 - 10);
    EXPECT_NEAR(t.puntos[0].posicion.latitud, 41.0 + 1.0 / kMetrosGrado, 1e-9);
    EXPECT_NEAR(t.puntos[t.Num_Points() - 1].posicion.latitud, 41.0 + 600.0 / kMetrosGrado, 1e-9);
    EXPECT_FLOAT_EQ(t.puntos[t.Num_Points() - 1].Best_Altitude(), 190.0f);

    // A track standing still throughout, and one of 3 points, keep everything.
    TVolGPS quieto(nullptr);
    for (int i = 0; i < 20; ++i) Punto(quieto, i % 2, 50, i);
    EXPECT_FALSE(quieto.Can_Trim_Ground());
    quieto.Trim_Ground_Points(false);
    EXPECT_EQ(quieto.Num_Points(), 20);
    TVolGPS corto(nullptr);
    for (int i = 0; i < 3; ++i) Punto(corto, 1000.0 * i, 50, i);
    EXPECT_FALSE(corto.Trim_Ground_Points(false));
    EXPECT_EQ(corto.Num_Points(), 3);
}

TEST_F(VolEdicionTest, ErrorPointsByDateSpeedAndJump)
{
    // A point of 1980 among points of 2010 is wrong; in a track of 1980 alone it is not.
    TVolGPS fechas(nullptr);
    for (int i = 0; i < 4; ++i) Punto(fechas, 10.0 * i, 0, 10.0 * i);
    fechas.puntos[2].tiempo = TTempsUTC(1980, 5, 5, 10, 0, 0);
    VectorInt errores;
    fechas.Find_Error_Points(errores);
    ASSERT_EQ(errores.Num(), 1);
    EXPECT_EQ(errores[0], 2);
    TVolGPS antiguo(nullptr);
    for (int i = 0; i < 4; ++i) Punto(antiguo, 10.0 * i, 0, 10.0 * i).tiempo = TTempsUTC(1980, 5, 5, 10, 0, 10.0f * i);
    antiguo.Find_Error_Points(errores);
    EXPECT_EQ(errores.Num(), 0);

    // A first point 1 km before the next, 1 s earlier; a point 600 km off the line between two
    // of it (both jumps over 500 km); a point reached and left at 500 m/s.
    TVolGPS saltos(nullptr);
    Punto(saltos, -1000, 0, -1);
    for (int i = 0; i < 10; ++i) Punto(saltos, 10.0 * i, 20000, 10.0 * i);
    saltos.puntos[4].posicion.latitud += 600000.0 / kMetrosGrado;
    saltos.puntos[8].posicion.latitud += 5000.0 / kMetrosGrado;
    saltos.Find_Error_Points(errores);
    std::string lista;
    for (int k = 0; k < errores.Num(); ++k) lista += std::to_string(errores[k]) + " ";
    EXPECT_EQ(lista, "0 4 8 ");
    saltos.Delete_Error_Points();
    ASSERT_EQ(saltos.Num_Points(), 8);
    // Altitudes above 10 km become -1.
    EXPECT_FLOAT_EQ(saltos.puntos[0].altitud_gps, -1.0f);
    EXPECT_FLOAT_EQ(saltos.puntos[0].altitud_baro, -1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(saltos.puntos[0].posicion.altitud), -1.0f);
    saltos.Find_Error_Points(errores);
    EXPECT_EQ(errores.Num(), 0);
    // An empty track has none.
    TVolGPS vacio(nullptr);
    vacio.Find_Error_Points(errores);
    EXPECT_EQ(errores.Num(), 0);
}

TEST_F(VolEdicionTest, WindowSpeeds)
{
    TVolGPS t(nullptr);
    Punto(t, 0, 100, 0);
    Punto(t, 10, 110, 1);
    Punto(t, 30, 130, 2);
    t.Recalculate(1, false);
    EXPECT_NEAR(t.Ground_Speed_Window(1, 1), 15.0, 0.01);
    EXPECT_NEAR(t.Ground_Speed_Window(0, 5), 15.0, 0.01);  // clamped to the track
    EXPECT_NEAR(t.Vertical_Speed_Window(1, 1), 15.0, 0.01);
    // h past the last point: the point itself is the later end.
    EXPECT_NEAR(t.Vertical_Speed_Window(2, 1), 20.0, 0.01);
    EXPECT_EQ(t.Vertical_Speed_Window(0, 1), 0.0);  // no point before
    t.puntos[1].vario = 3.5f;
    EXPECT_FLOAT_EQ(static_cast<float>(t.Vertical_Speed_At(1)), 3.5f);
    EXPECT_EQ(t.Vertical_Speed_At(7), 0.0);
    // Two points of the same time, and a jump faster than 1000 m/s, give 0.
    TVolGPS mismo(nullptr);
    Punto(mismo, 0, 0, 5);
    Punto(mismo, 50, 0, 5);
    mismo.Recalculate(1, false);
    EXPECT_EQ(mismo.Ground_Speed_Window(0, 1), 0.0);
    TVolGPS salto(nullptr);
    Punto(salto, 0, 0, 0);
    Punto(salto, 2000, 0, 1);
    salto.Recalculate(1, false);
    EXPECT_EQ(salto.Ground_Speed_Window(0, 1), 0.0);
    EXPECT_EQ(TVolGPS(nullptr).Ground_Speed_Window(0, 1), 0.0);
}

// The time zone bias of a test, restored afterwards.
class ZonaHoraria {
public:
    explicit ZonaHoraria(double segundos) : antes(TimeZone_Bias) { TimeZone_Bias = TDifTemps(segundos); }
    ~ZonaHoraria() { TimeZone_Bias = antes; }

private:
    TDifTemps antes;
};

TEST_F(VolEdicionTest, SplitByLocalDayAndDateNames)
{
    // UTC plus two hours: 21:30 UTC is already the next local day.
    ZonaHoraria zona(-7200);
    TVolGPS t(nullptr);
    t.color_linea = 0xABCDEF;
    for (int i = 0; i < 6; ++i) {
        TPuntVol& p = Punto(t, 10.0 * i, 0, 0);
        p.tiempo = TTempsUTC(2024, 3, 10, 20, 0, 0) + TDifTemps(1800.0 * i);  // 20:00 to 22:30 UTC
    }
    t.Recalculate(1, false);
    EXPECT_TRUE(t.Spans_Days());
    VectorP<TVolGPS> dias(0, 10, true);
    ASSERT_TRUE(t.Split_By_Day(dias));
    ASSERT_EQ(dias.Num(), 2);
    EXPECT_EQ(dias[0].Num_Points(), 4);  // up to 21:30 UTC, 23:30 local
    EXPECT_EQ(dias[1].Num_Points(), 2);
    EXPECT_EQ(dias[1].color_linea, 0xABCDEF);
    EXPECT_EQ(t.Num_Points(), 6);
    DString nombre;
    ASSERT_TRUE(dias[0].Date_Name(0, nombre));
    EXPECT_STREQ(nombre.c_str(), "2024-03-10");
    ASSERT_TRUE(dias[1].Date_Name(1, nombre));
    EXPECT_STREQ(nombre.c_str(), "2024-03-11-1");
    ASSERT_TRUE(dias[1].Date_Name(99, nombre));
    EXPECT_STREQ(nombre.c_str(), "2024-03-11-99");
    for (int c : {-1, 100}) EXPECT_FALSE(dias[1].Date_Name(c, nombre)) << c;
    EXPECT_STREQ(nombre.c_str(), "2024-03-11-99");

    // One local day: no cut; a track without times has no date name.
    EXPECT_FALSE(dias[0].Spans_Days());
    VectorP<TVolGPS> uno(0, 10, true);
    EXPECT_FALSE(dias[0].Split_By_Day(uno));
    EXPECT_EQ(uno.Num(), 0);
    TVolGPS sin(nullptr);
    sin.puntos.Anyade();
    EXPECT_FALSE(sin.Date_Name(0, nombre));
}

}  // namespace

namespace {

TEST_F(VolEdicionTest, TimesAreInvalidWhenMostPointsPrecede1990)
{
    TVolGPS t(nullptr);
    for (int i = 0; i < 5; ++i) Punto(t, 10.0 * i, 0, i);
    EXPECT_FALSE(t.Times_Invalid());
    EXPECT_NEAR(t.Duration(), 4.0, 1e-6);
    t.puntos[0].tiempo = TTempsUTC(1980, 1, 1, 0, 0, 0);
    t.puntos[1].tiempo = TTempsUTC();
    EXPECT_FALSE(t.Times_Invalid());  // 2 of 5
    t.puntos[2].tiempo = TTempsUTC(1989, 12, 31, 23, 59, 59);
    EXPECT_TRUE(t.Times_Invalid());  // 3 of 5
    EXPECT_EQ(TVolGPS(nullptr).Duration(), 0.0);
}

}  // namespace

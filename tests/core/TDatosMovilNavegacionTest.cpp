// A mobile navigating: following a route or a target, its leg position, distances, bearing and
// times (checked against geod across the antimeridian), the arrival at the route's end, the
// approach alarm near the route, voice prompts without an alarm file, "Home", skipping route
// points, the animation step between fixes, and the fleet letting a deleted route go.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "core/FlotaFixture.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/Baliza.h"
#include "data/Contenedor.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TRuta.h"
#include "tracks/TVecRutas.h"

namespace {

constexpr int64_t kT0 = 1700000000;
constexpr double kPi = 3.14159265358979323846;
// Metres per degree of the great circle (distance mode 1) on the equator.
constexpr double kMetrosGrado = 111194.92664455874;

class NavegacionTest : public FlotaFixture {
protected:
    void SetUp() override
    {
        FlotaFixture::SetUp();
        Config->Vistas.Volumen_Mute = true;  // the lists are logged, nothing is played
        Config->Rutas.Algoritmo_Rutas = 1;
        Config->Rutas.Radio_Default_Balizas_Ruta = 400.0;
        Config->TiempoReal.Waypoint_Alarm = false;
        Config->TiempoReal.OffRoadOnRoadMode = 1;
        movil = std::make_unique<TDatosMovilMovingMap>(&documento, flota.get());
    }
    void TearDown() override
    {
        movil.reset();
        FlotaFixture::TearDown();
    }
    // A fix at (lon, lat) t seconds after kT0.
    static TDatosGPSActual Fix(double lon, double lat, double t)
    {
        TDatosGPSActual r = Registro("", lon, lat, kT0);
        r.Hora.Set_Seconds(static_cast<double>(kT0) + t);
        return r;
    }
    // A fix x metres east of (0, 0) and y north, t seconds after kT0.
    static TDatosGPSActual FixEn(double x, double y, double t) { return Fix(x / kMetrosGrado, y / kMetrosGrado, t); }
    // Appends a route point at (lon, lat).
    static TBaliza* Punto(TRuta& r, double lon, double lat, const char* name = "")
    {
        auto* b = new TBaliza(&r);
        b->posicion.longitud = lon;
        b->posicion.latitud = lat;
        b->nombre_baliza = name;
        r.Anyade_Baliza(b);
        return b;
    }
    static TBaliza* PuntoEn(TRuta& r, double x, const char* name = "") { return Punto(r, x / kMetrosGrado, 0, name); }
    // Straight leg geometries along every leg of r.
    static void Geometrias(TRuta& r)
    {
        for (int i = 0; i + 1 < r.Num_Balizas(); ++i) {
            TBaliza& a = r.Balizas()[i];
            auto* g = new TPolilineaCoords(&a);
            g->puntos.Anyade() = a.posicion;
            g->puntos.Anyade() = r.Balizas()[i + 1].posicion;
            g->Calcula_Longitud();
            g->Calcula_Extremos();
            a.extra = g;
        }
    }
    // Gives b just the proximity alerts at the distances (main flag on the first, the farthest
    // first) and, when given, an alarm file of kind 3.
    static void Avisos(TBaliza& b, std::initializer_list<double> distances, const char* alarm)
    {
        if (!b.contenedor) b.contenedor = new TContenedor(&b);
        b.contenedor->avisos.Vacia(true);
        uint8_t codigo = 1;
        for (double d : distances) {
            auto* a = new TAvisoProximidad();
            a->Set(d, codigo);
            codigo = 0;
            b.contenedor->avisos.Inserta_En(a);
        }
        if (alarm) b.contenedor->Anyade_Fichero(alarm, "", 3);
    }
    // Sound lists handed to the sound thread so far.
    int Listas() { return registro.Cuenta("Ejecuta_WAVs"); }

    RegistroPrueba registro;
    std::unique_ptr<TDatosMovilMovingMap> movil;
    TRuta ruta{nullptr};
};

TEST_F(NavegacionTest, DistancesAndBearingAcrossTheAntimeridianAgreeWithGeod)
{
    Punto(ruta, 179.9, 10.0);
    Punto(ruta, -179.9, 10.02);
    Punto(ruta, -179.7, 10.05);
    movil->Set_Ruta(&ruta, 1);
    EXPECT_EQ(movil->posicion_tramo, 0);
    ASSERT_TRUE(movil->Anyade(0, Fix(179.95, 10.005, 0)));
    ASSERT_TRUE(movil->Anyade(0, Fix(179.97, 10.006, 20)));
    // geod -I +a=6371000 +b=6371000 (distance mode 1): position to point 1 14320.029 m, point 1
    // to point 2 22151.380 m; geod -I +ellps=WGS84 (bearing mode 0): azimuth 83.787956 degrees.
    EXPECT_NEAR(movil->distancia_siguiente, 14320.029, 1e-3);
    EXPECT_NEAR(movil->distancia_destino, 14320.029 + 22151.380, 1e-3);
    EXPECT_NEAR(movil->rumbo_siguiente * 180 / kPi, 83.787956, 0.002);
    EXPECT_EQ(movil->destino, &ruta.Balizas()[1]);
    EXPECT_GT(movil->posicion_tramo, 0);
    EXPECT_LT(movil->posicion_tramo, 1);
    EXPECT_NE(movil->tick_navegacion, 0u);
    // Straight legs give no projection: the mobile counts as off the route at every update.
    EXPECT_EQ(movil->cuenta_fuera_ruta, 1);
    // Too few trail points for a progress speed: no times.
    EXPECT_EQ(movil->tiempo_siguiente, -1);
    EXPECT_EQ(movil->tiempo_destino, -1);
}

TEST_F(NavegacionTest, PassingTheLastPointArrivesOnceThenEndsNavigation)
{
    PuntoEn(ruta, 0);
    TBaliza* fin = PuntoEn(ruta, 1000, "Fin");
    fin->contenedor = new TContenedor(fin);
    fin->contenedor->Anyade_Fichero("\\Sounds\\llegada.wav", "", 3);
    movil->Set_Ruta(&ruta, 1);
    ASSERT_TRUE(movil->Anyade(0, FixEn(500, 0, 0)));
    ASSERT_TRUE(movil->Anyade(0, FixEn(550, 0, 10)));
    EXPECT_EQ(registro.Cuenta("llegada.wav"), 0);
    EXPECT_TRUE(movil->Navegando_Tramo_Valido());
    ASSERT_TRUE(movil->Anyade(0, FixEn(995, 0, 20)));
    EXPECT_EQ(registro.Cuenta("llegada.wav"), 1);
    EXPECT_EQ(movil->ruta, nullptr);
    EXPECT_EQ(movil->destino, nullptr);
    EXPECT_FALSE(movil->Navegando());
    for (double v : {movil->distancia_siguiente, movil->distancia_destino, movil->tiempo_siguiente,
                     movil->tiempo_destino, movil->rumbo_siguiente})
        EXPECT_EQ(v, -1);
    ASSERT_TRUE(movil->Anyade(0, FixEn(1100, 0, 30)));
    EXPECT_EQ(registro.Cuenta("llegada.wav"), 1);
}

TEST_F(NavegacionTest, ApproachAlarmOnlyWithin20MetresOfTheRoute)
{
    PuntoEn(ruta, 0);
    TBaliza* giro = PuntoEn(ruta, 2000, "Giro");
    PuntoEn(ruta, 4000);
    Geometrias(ruta);
    Avisos(*giro, {300, 60}, "\\Sounds\\aviso.wav");
    movil->Set_Ruta(&ruta, 1);
    ASSERT_TRUE(movil->Anyade(0, FixEn(1600, 25, 0)));
    ASSERT_TRUE(movil->Anyade(0, FixEn(1700, 25, 10)));  // 25 m off: no alarm
    EXPECT_NEAR(movil->distancia_fuera_ruta, 25, 0.1);
    EXPECT_EQ(movil->destino, &movil->punto_proyectado);
    EXPECT_EQ(movil->punto_proyectado.nombre_baliza, DString("Giro"));
    EXPECT_NEAR(movil->distancia_siguiente, 300 + 25, 0.5);
    EXPECT_EQ(movil->cuenta_fuera_ruta, 0);  // within the 50 m of a recalculation
    EXPECT_EQ(Listas(), 0);
    ASSERT_TRUE(movil->Anyade(0, FixEn(1702, 3, 11)));  // 3 m off, 301 m to go
    EXPECT_EQ(Listas(), 1);
    EXPECT_EQ(registro.Cuenta("aviso.wav"), 1);
    EXPECT_EQ(registro.Cuenta("300.wav"), 1);  // the distance announcement of the alert
    // Farther than the recalculation distance: the off-route count grows.
    ASSERT_TRUE(movil->Anyade(0, FixEn(1800, 80, 21)));
    EXPECT_EQ(movil->cuenta_fuera_ruta, 1);
    EXPECT_EQ(Listas(), 1);
    // The along-route distance to next shrank at the last two updates.
    EXPECT_EQ(movil->indice_anillo, 2);
    EXPECT_EQ(movil->anillo_direccion[0], 0);
    EXPECT_EQ(movil->anillo_direccion[1], 0);
    // Asked again for the next point: 80 m from the route is too far; 5 m is near enough.
    movil->Aviso_Siguiente_Waypoint(false);
    EXPECT_EQ(Listas(), 1);
    Avisos(*giro, {200}, nullptr);
    ASSERT_TRUE(movil->Anyade(0, FixEn(1805, 5, 22)));  // an approach alarm at once
    EXPECT_EQ(Listas(), 2);
    movil->Aviso_Siguiente_Waypoint(true);  // arrived: no alerts are consulted
    EXPECT_EQ(Listas(), 3);
    EXPECT_EQ(registro.Cuenta("aviso.wav"), 3);
}

TEST_F(NavegacionTest, VoicePromptsGoToTheSoundThreadWithoutAnAlarmFile)
{
    TBaliza destino(nullptr);
    destino.maniobra = 201;
    Avisos(destino, {300, 60}, nullptr);
    movil->Aviso_Waypoint(&destino, false, 302);
    EXPECT_EQ(Listas(), 1);
    EXPECT_EQ(registro.Cuenta("TurnRight"), 1);
    EXPECT_EQ(registro.Cuenta("after.wav"), 1);
    // Without attachments an approach gives nothing; nor does a manoeuvre-less arrival without
    // an alarm file or the alarm setting.
    TBaliza sin(nullptr);
    movil->Aviso_Waypoint(&sin, false, 100);
    movil->Aviso_Waypoint(&sin, true, 0);
    EXPECT_EQ(Listas(), 1);
    Config->TiempoReal.Waypoint_Alarm = true;
    Config->TiempoReal.Nombre_Fitx_Alarma = "\\Sounds\\alarma.wav";
    movil->Aviso_Waypoint(&sin, true, 0);
    EXPECT_EQ(registro.Cuenta("alarma.wav"), 1);
}

TEST_F(NavegacionTest, ManoeuvrePromptAloneAndNoneAlongARouteWithoutRoadData)
{
    TBaliza a(nullptr);
    a.maniobra = 201;
    Avisos(a, {60}, nullptr);
    VectorP<TStringNomFitx> lista(0, 10, true);
    ASSERT_TRUE(movil->Sonidos_Aviso(&a, false, 61, lista));
    ASSERT_EQ(lista.Num(), 1);
    EXPECT_NE(std::string(lista[0].c_str()).find("TurnRight"), std::string::npos);
    // Along a route without on-road data the manoeuvres do not count.
    PuntoEn(ruta, 0)->maniobra = 201;
    movil->Set_Ruta(&ruta, 0);
    VectorP<TStringNomFitx> otra(0, 10, true);
    EXPECT_FALSE(movil->Sonidos_Aviso(&ruta.Balizas()[0], true, 0, otra));
    EXPECT_EQ(otra.Num(), 0);
}

TEST_F(NavegacionTest, TimesFollowTheProgressSpeedAndAreUnknownAtRest)
{
    TBaliza objetivo(nullptr);
    objetivo.posicion.longitud = 2000 / kMetrosGrado;
    objetivo.posicion.latitud = 1 / kMetrosGrado;  // (0, 0) is no position for a receiver
    movil->Set_Destino(&objetivo);
    for (int t = 0; t < 5; ++t) movil->Anyade(0, FixEn(0, 1, t));
    EXPECT_NEAR(movil->distancia_siguiente, 2000, 0.01);
    EXPECT_EQ(movil->tiempo_siguiente, -1);
    EXPECT_EQ(movil->tiempo_destino, -1);
    EXPECT_NEAR(movil->Ultimo_Punto()->distancia_ruta, -2000, 0.01);
    for (int t = 5; t < 9; ++t) ASSERT_TRUE(movil->Anyade(0, FixEn((t - 4) * 10.0, 1, t)));
    EXPECT_NEAR(movil->distancia_siguiente, 1960, 0.01);
    EXPECT_NEAR(movil->tiempo_siguiente, 196, 0.1);
    EXPECT_NEAR(movil->tiempo_destino, 196, 0.1);  // a single target: the destination is the target
    EXPECT_NEAR(movil->rumbo_siguiente, kPi / 2, 1e-3);
    TPuntoCoord p;
    ASSERT_TRUE(movil->Posicion_Destino(p));
    EXPECT_EQ(p.longitud, objetivo.posicion.longitud);
}

TEST_F(NavegacionTest, FollowingAndTargetRules)
{
    PuntoEn(ruta, 0);
    TBaliza* medio = PuntoEn(ruta, 1000);
    TBaliza* fin = PuntoEn(ruta, 2000);
    EXPECT_FALSE(movil->Navegando());
    TPuntoCoord p;
    EXPECT_FALSE(movil->Posicion_Destino(p));
    EXPECT_FALSE(p.Definido());
    movil->Set_Ruta(&ruta, 2);
    EXPECT_EQ(movil->posicion_tramo, 1);
    EXPECT_TRUE(movil->Navegando_Tramo_Valido());
    EXPECT_FALSE(movil->Antes_Del_Final());  // 1 is not below 3 - 2
    movil->Set_Ruta(&ruta, 0);               // the route already followed: ignored
    EXPECT_EQ(movil->posicion_tramo, 1);
    ASSERT_TRUE(movil->Posicion_Destino(p));
    EXPECT_EQ(p.longitud, fin->posicion.longitud);
    movil->Set_Destino(medio);  // a point of the route: the leg before it
    EXPECT_EQ(movil->posicion_tramo, 0);
    EXPECT_TRUE(movil->Antes_Del_Final());
    EXPECT_EQ(movil->destino_previo, medio);
    TBaliza fuera(nullptr);
    movil->Set_Destino(&fuera);  // not in the route: the route is dropped
    EXPECT_EQ(movil->ruta, nullptr);
    EXPECT_EQ(movil->destino, &fuera);
    EXPECT_TRUE(movil->Navegando());
    EXPECT_FALSE(movil->Navegando_Tramo_Valido());
    movil->Set_Ruta(&ruta, 1);
    movil->Set_Ruta(nullptr, 0);  // stops, target cleared
    EXPECT_EQ(movil->destino, nullptr);
    EXPECT_EQ(movil->destino_previo, nullptr);
    // The mobile's own recorded track is never followed as a route.
    TVolGPS* track = documento.Busca_o_Crea_Track(Doc("propio.trk"));
    movil->Inicia(0, track);
    movil->Set_Ruta(reinterpret_cast<TRuta*>(track), 1);
    EXPECT_EQ(movil->ruta, nullptr);
}

TEST_F(NavegacionTest, SkippingRoutePointsStaysWithinTheRoute)
{
    for (int i = 0; i < 5; ++i) PuntoEn(ruta, 1000.0 * i);
    ASSERT_TRUE(movil->Anyade(0, FixEn(0, -2000, 0)));
    ASSERT_TRUE(movil->Anyade(0, FixEn(0, -1990, 10)));
    movil->Set_Ruta(&ruta, 3);
    movil->Salta_Waypoints(-5);  // from leg position 2
    EXPECT_EQ(movil->posicion_tramo, -1);
    movil->Salta_Waypoints(INT_MIN);
    EXPECT_EQ(movil->posicion_tramo, -1);
    movil->Salta_Waypoints(2);
    EXPECT_GE(movil->posicion_tramo, 1);
    EXPECT_LT(movil->posicion_tramo, 2);
    EXPECT_TRUE(movil->Navegando());
    movil->Salta_Waypoints(INT_MAX);  // past the end: navigation ends
    EXPECT_EQ(movil->ruta, nullptr);
    EXPECT_EQ(movil->posicion_tramo, 0);
    movil->Salta_Waypoints(3);  // no route: nothing
    EXPECT_EQ(movil->posicion_tramo, 0);
    // A start index far outside the route is not a leg position of its own.
    movil->Set_Ruta(&ruta, INT_MIN);
    EXPECT_EQ(movil->posicion_tramo, -1);
}

TEST_F(NavegacionTest, HomeBecomesTheTarget)
{
    ASSERT_TRUE(movil->Anyade(0, FixEn(100, 0, 0)));
    ASSERT_TRUE(movil->Anyade(0, FixEn(200, 0, 10)));
    PuntoEn(ruta, 0);
    PuntoEn(ruta, 1000);
    movil->Set_Ruta(&ruta, 1);
    movil->Marca_Casa();
    ASSERT_NE(movil->casa, nullptr);
    EXPECT_EQ(movil->casa->nombre_baliza, DString("Home"));
    EXPECT_EQ(movil->casa->simbolo, DString("Residence 2"));
    EXPECT_EQ(movil->casa->GetPadre(), movil.get());
    EXPECT_EQ(movil->ruta, nullptr);
    EXPECT_EQ(movil->destino, movil->casa);
    EXPECT_NEAR(movil->distancia_siguiente, 0, 0.01);
    TBaliza* casa = movil->casa;
    ASSERT_TRUE(movil->Anyade(0, FixEn(300, 0, 20)));
    movil->Marca_Casa();  // the same waypoint moves
    EXPECT_EQ(movil->casa, casa);
    EXPECT_NEAR(casa->posicion.longitud, 300 / kMetrosGrado, 1e-9);
}

TEST_F(NavegacionTest, AnimationAdvancesAlongTheRouteWithinItsWindow)
{
    PuntoEn(ruta, 0);
    PuntoEn(ruta, 2000);
    PuntoEn(ruta, 4000);
    Geometrias(ruta);
    Config->TiempoReal.Use_GPS_bearing = false;
    reloj.SetTickCount(5000);
    movil->Set_Ruta(&ruta, 1);
    ASSERT_TRUE(movil->Anyade(0, FixEn(1000, 2, 0)));
    ASSERT_TRUE(movil->Anyade(0, FixEn(1100, 2, 10)));  // 10 m/s
    ASSERT_NEAR(movil->velocidad, 10, 0.1);
    const double distancia = movil->distancia_en_ruta;
    reloj.Advance(1000);
    ASSERT_TRUE(movil->Avanza_En_Ruta(1));
    EXPECT_NEAR(movil->punto_proyectado.posicion.longitud, (distancia + 10) / kMetrosGrado, 0.2 / kMetrosGrado);
    EXPECT_NEAR(movil->rumbo, kPi / 2, 1e-3);
    EXPECT_FALSE(movil->Avanza_En_Ruta(3));  // no such mode
    Config->TiempoReal.OffRoadOnRoadMode = 0;
    EXPECT_FALSE(movil->Avanza_En_Ruta(1));
    Config->TiempoReal.OffRoadOnRoadMode = 1;
    reloj.Advance(1501);  // 2,501 ms after the update
    EXPECT_FALSE(movil->Avanza_En_Ruta(1));
}

}  // namespace

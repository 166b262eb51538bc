// The viewer's navigation: goto a waypoint, a geocode, home or a position; road, straight and
// direct gotos; the re-route round trip on the routing thread; the place requests of other
// programs, the simulator's stored geocodes and the route options.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "VisorFixture.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TGeoCode.h"
#include "data/TListaGeoCodes.h"
#include "gps/TDatosGPSActual.h"
#include "maps/TCjtoCharts.h"
#include "tracks/TRuta.h"
#include "tracks/TVecRutas.h"
#include "vector/TRouteRequest.h"
#include "vector/TThreadRouting.h"

namespace {

// Seconds shared by the fake clock, which SetUp sets to this value times 1000, and by Fix, which
// adds its own offset. The type is 64 bits wide because the product, 1.7e12, does not fit in 32.
constexpr int64_t kT0 = 1700000000;

// Longitude comes first, then latitude. Swapped arguments would still compile and often give a
// valid but wrong place.
TPuntoCoord P(double lon, double lat)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    return p;
}

// A road calculator standing for the road network: a route of three points through the
// midpoint, or a failure.
class CalculadorCarretera : public TCalculadorRuta {
public:
    // Copies the inputs of the request into the members before looking at fallar, so a failed
    // search is counted and recorded too. On success it appends start, middle and destination to
    // p.ruta in travelling order.
    bool Calcula_Ruta(TRouteRequest& p) override
    {
        ++llamadas;
        rumbo = p.rumbo;
        // Only the sum is kept, so the test that expects 200 checks both distances together and
        // cannot tell how they are split.
        distancias = p.distancia_inicio + p.distancia_destino;
        cuenta = p.cuenta;
        if (fallar) {
            p.error = "No route found";
            return false;
        }
        // The 0.001 degrees push the middle point off the straight line. From 2.17 to 2.2 the
        // longitude is 2.185 + 0.001 = 2.186, so a road route differs from a straight one in shape
        // as well as in its number of points.
        TPuntoCoord medio = P((p.inicio.longitud + p.destino.longitud) / 2 + 0.001,
                                    (p.inicio.latitud + p.destino.latitud) / 2);
        for (TPuntoCoord* q : {&p.inicio, &medio, &p.destino}) {
            // Each point is created with the route as its parent and handed to that route; the
            // calculator keeps no pointer to it.
            auto* b = new TBaliza(p.ruta);
            b->posicion = *q;
            p.ruta->Anyade_Baliza(b);
        }
        return true;
    }
    // Atomic because a re-route runs Calcula_Ruta on the routing thread while the test thread
    // reads the count. The plain members below are checked only after a goto, which has finished
    // its search when it returns.
    std::atomic<int> llamadas{0};
    std::atomic<float> rumbo{0};
    double distancias = 0;
    int cuenta = 0;
    bool fallar = false;
};

class VisorNav : public VisorPrueba {
public:
    using VisorPrueba::VisorPrueba;
    void Activa_Moving_Map() override { ++arranques; }
    // Handles routes here and leaves other kinds of element to the base class. The mobiles let go
    // of the route before the list drops it, so that none still points to it afterwards.
    bool Cierra_Elemento(TElementoGPS* e) override
    {
        if (e->Tipo_Obj() == TOG_RUTA) {
            Documento()->flota.Reset_Moviles_Id(e);
            auto& rutas = Documento()->rutas.elementos;
            // Elimina takes an index, so the route is first looked up by its address. The cast
            // relies on the type test above.
            rutas.Elimina(rutas.Busca(static_cast<TRuta*>(e)));
            return true;
        }
        return VisorPrueba::Cierra_Elemento(e);
    }
    // Records the mode instead of showing anything and answers false. The simulator test reads the
    // list to see that the properties were asked for exactly once.
    bool Muestra_Propiedades(TElementoGPS*, int modo) override
    {
        propiedades.push_back(modo);
        return false;
    }
    int arranques = 0;
    std::vector<int> propiedades;
};

class TVisorNavegacionTest : public VisorFixture {
protected:
    void SetUp() override
    {
        VisorFixture::SetUp();
        reloj.SetUnixMilliseconds(kT0 * 1000);
        reloj.SetTickCount(100000);
        // The fixture's viewer is destroyed before the new one is built on the same dc and doc, so
        // two viewers never share them.
        visor.reset();
        nav = new VisorNav(dc.get(), doc.get());
        // The smart pointer owns the viewer; nav is a second, typed pointer to the same object for
        // the members that only VisorNav has.
        visor.reset(nav);
        dc->Centra(P(2.17, 41.38), 0.01);
        // Tests start in on-road mode but with no calculator registered. A test that wants road
        // routes calls Con_Calculador, and one that wants off-road mode sets this to 0.
        Config->TiempoReal.OffRoadOnRoadMode = 1;
    }
    void TearDown() override
    {
        // The routing thread goes first, while calc is still alive, because a search in progress
        // would be using it.
        doc->hilo_routing.reset();
        // calc is a member of this fixture, so the charts must forget its address before the
        // fixture is destroyed.
        doc->Charts().Set_Calculador_Ruta(nullptr);
        VisorFixture::TearDown();
    }
    // A fix of the own mobile, speed in m/s and course in degrees.
    void Fix(double lon, double lat, double t, float speed = 0, float course = -1)
    {
        TDatosGPSActual r;
        r.Posicion = P(lon, lat);
        r.Posicion.altitud = 10;
        r.Fix = true;
        r.Estado = 1;
        r.Velocidad = speed;
        r.Rumbo = course;
        // t is in seconds after kT0. A test that sends several fixes raises t each time so that
        // they arrive in time order.
        r.Hora.Set_Seconds(static_cast<double>(kT0) + t);
        visor->Nuevo_Punto_Moving_Map(0, false, r, true);
    }
    TDatosMovilMovingMap* Movil() { return doc->flota.Movil_Select(); }
    // A waypoint of the user list at the position.
    TBaliza* Baliza_Usuario(double lon, double lat, const char* nombre)
    {
        TBalizas* lista = doc->Get_Balizas_Usuario();
        // The list takes the new waypoint. The returned pointer is for comparing and for passing
        // to a goto, and callers must not delete it.
        auto* b = new TBaliza(lista);
        b->posicion = P(lon, lat);
        b->nombre_baliza = nombre;
        lista->Anyade_Baliza(b);
        return b;
    }
    // Registers the member by address without handing it over; TearDown takes it out again.
    void Con_Calculador() { doc->Charts().Set_Calculador_Ruta(&calc); }

    CalculadorCarretera calc;
    VisorNav* nav = nullptr;
};

TEST_F(TVisorNavegacionTest, UndefinedTargetsAreRefused)
{
    Fix(2.17, 41.38, 0);
    // No position is ever set, which is what makes this waypoint an undefined target.
    TBaliza sin_posicion(nullptr);
    visor->Moving_Map_Goto_Waypoint(&sin_posicion, nullptr);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0], "Wrong Coordinates!");
    // estilos runs in parallel with preguntas, so index 0 is the style of the message checked just
    // above.
    EXPECT_EQ(estilos[0], 16);
    EXPECT_FALSE(Movil()->Navegando());

    // A geocode with no position does not locate.
    preguntas.clear();
    TGeoCode g;
    g.label = "nowhere";
    // Unlike the waypoint goto, this one also reports the refusal in its return value.
    EXPECT_FALSE(visor->Moving_Map_Goto_Geocode(g));
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0], "Error: Cannot calculate coordinates of this geocode");
    EXPECT_FALSE(Movil()->Navegando());

    // Home without a home position.
    preguntas.clear();
    EXPECT_FALSE(visor->Goto_Home());
    EXPECT_EQ(preguntas.size(), 1u);
    TGeoCode home;
    // Reading the home fails in the same state in which going there was refused.
    EXPECT_FALSE(visor->Lee_Home(home));
}

// A goto of a geocode, off the road and on it, keeps the whole address in the history: the
// history's own waypoint is not added again as a bare copy of its name and position.
TEST_F(TVisorNavegacionTest, AGotoOfAGeocodeKeepsItsAddressInTheHistory)
{
    Fix(2.17, 41.38, 0);
    // The first pass goes off-road without a calculator, the second on-road with one. The history
    // is not emptied in between.
    for (const int carretera : {0, 1}) {
        SCOPED_TRACE(carretera);
        Config->TiempoReal.OffRoadOnRoadMode = carretera;
        if (carretera) Con_Calculador();
        TGeoCode g;
        g.label = "Museu";
        g.extra = "Museu del Mar";
        g.street = "Carrer Nou";
        g.city = "Girona";
        // The pass number also moves the target, from longitude 2.2 to 2.21, so the second goto is
        // a new place and not a repeat of the first.
        g.posicion = P(2.2 + carretera * 0.01, 41.4);
        ASSERT_TRUE(visor->Moving_Map_Goto_Geocode(g));
        EXPECT_TRUE(Movil()->Navegando());
        TListaGeoCodes* h = doc->flota.GetListaBalizasHistorics();
        ASSERT_GE(h->lista.Num(), 1);
        EXPECT_STREQ(h->lista[0].street.c_str(), "Carrer Nou");
        EXPECT_STREQ(h->lista[0].city.c_str(), "Girona");
        EXPECT_STREQ(h->lista[0].extra.c_str(), "Museu del Mar");
        // One entry after the first pass and two after the second. A bare copy added next to the
        // full address would make the count larger.
        EXPECT_EQ(h->lista.Num(), carretera + 1);
        // Ends the navigation so that Navegando in the second pass can only be true because of the
        // second goto.
        visor->Cancela_Navegacion();
    }
}

TEST_F(TVisorNavegacionTest, OffRoadRoutePointsAndMissingRoadMapsGoDirect)
{
    Fix(2.17, 41.38, 0);
    TBaliza* w = Baliza_Usuario(2.2, 41.4, "Target");
    // Off-road mode.
    Config->TiempoReal.OffRoadOnRoadMode = 0;
    // The calculator is registered although it must not be used: zero calls then show that the
    // mode kept the goto off the road, not the lack of a road map.
    Con_Calculador();
    visor->Moving_Map_Goto_Waypoint(w, nullptr);
    // The document's own waypoint becomes the destination itself, not a copy, so the pointers are
    // equal.
    EXPECT_EQ(Movil()->destino, w);
    EXPECT_EQ(Movil()->ruta, nullptr);
    EXPECT_EQ(calc.llamadas.load(), 0);
    EXPECT_EQ(doc->rutas.elementos.Num(), 0);

    // On-road, a point of a route.
    Config->TiempoReal.OffRoadOnRoadMode = 1;
    auto* ruta = new TRuta(&doc->rutas);
    // The point has the route as its parent and the route is put into the document, which makes
    // this a goto to a route point. The calculator is still registered and the count must stay at
    // zero.
    auto* punto = new TBaliza(ruta);
    punto->posicion = P(2.3, 41.5);
    ruta->Anyade_Baliza(punto);
    doc->rutas.Anyade(ruta);
    visor->Moving_Map_Goto_Waypoint(punto, nullptr);
    EXPECT_EQ(Movil()->destino, punto);
    EXPECT_EQ(calc.llamadas.load(), 0);

    // On-road without a routing map: a waypoint that is none of the document's goes to the
    // history and the fleet's destination waypoint becomes the target.
    doc->Charts().Set_Calculador_Ruta(nullptr);
    TBaliza suelta(nullptr);
    suelta.posicion = P(2.25, 41.45);
    suelta.nombre_baliza = "Loose";
    visor->Moving_Map_Goto_Waypoint(&suelta, nullptr);
    ASSERT_NE(Movil()->destino, nullptr);
    // suelta lives on the stack of this test and is gone before TearDown runs, so the mobile must
    // hold the fleet's waypoint and never this address.
    EXPECT_NE(Movil()->destino, &suelta);
    EXPECT_DOUBLE_EQ(Movil()->destino->posicion.longitud, 2.25);
    EXPECT_STREQ(doc->flota.GetListaBalizasHistorics()->lista[0].label.c_str(), "Loose");
    // Covers all three gotos: going direct is a normal result and shows no message, not even when
    // the road map is absent.
    EXPECT_TRUE(preguntas.empty());
}

TEST_F(TVisorNavegacionTest, RoadRouteCarriesKindWidthColourAndTheCourseRule)
{
    Con_Calculador();
    // Slow and fast movement with the course expected in the request. At 0.5 m/s it must be -1, no
    // course. The -2 is only a mark in this table, meaning that the request must carry the course
    // the mobile holds at that moment.
    const struct {
        float velocidad;
        float rumbo_esperado;
    } casos[] = {{0.5f, -1.0f}, {10.0f, -2.0f}};
    // Runs on through both cases, giving fixes at 1, 2, 3 and 4 seconds, so time does not jump
    // back between them.
    double t = 0;
    for (const auto& c : casos) {
        Fix(2.17, 41.38, t += 1, c.velocidad, 90);
        Fix(2.171, 41.38, t += 1, c.velocidad, 90);
        TBaliza* w = Baliza_Usuario(2.2, 41.4, "Target");
        visor->Moving_Map_Goto_Waypoint(w, nullptr);
        TRuta* r = doc->rutas.Ruta_Navegacion();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(Movil()->ruta, r);
        EXPECT_EQ(r->Num_Balizas(), 3);
        EXPECT_EQ(r->tipo_ruta, 5);
        EXPECT_FLOAT_EQ(r->ancho_linea, 8.0f);
        EXPECT_EQ(r->colour, 0xff00cc);
        EXPECT_STREQ(r->Get_Nombre().c_str(), "NavigationRoute.rte");
        EXPECT_EQ(calc.cuenta, 20);
        EXPECT_DOUBLE_EQ(calc.distancias, 200.0);
        // The comparison with -1.5 separates the mark -2 from a real expectation of -1 without
        // testing floats for equality.
        if (c.rumbo_esperado < -1.5f)
            EXPECT_NEAR(calc.rumbo.load(), Movil()->rumbo, 1e-6);
        else
            EXPECT_FLOAT_EQ(calc.rumbo.load(), -1.0f);
    }
    // One navigation route at a time.
    EXPECT_EQ(doc->rutas.elementos.Num(), 1);
    // Cancelling removes the route from the document as well as the goal from the mobile, so the
    // list is empty again.
    visor->Cancela_Navegacion();
    EXPECT_EQ(doc->rutas.elementos.Num(), 0);
    EXPECT_FALSE(Movil()->Navegando());
}

TEST_F(TVisorNavegacionTest, AFailedRoadSearchIsShownAndEndsInAStraightRoute)
{
    Con_Calculador();
    calc.fallar = true;
    Fix(2.17, 41.38, 0);
    visor->Moving_Map_Goto_Waypoint(Baliza_Usuario(2.2, 41.4, "Target"), nullptr);
    // Exactly one message, with the text that the calculator left in the request.
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0], "No route found");
    EXPECT_EQ(estilos[0], 4112);
    TRuta* r = doc->rutas.Ruta_Navegacion();
    ASSERT_NE(r, nullptr);
    // Two points instead of three tell the straight route from a road route. Point 1 is the
    // target, and the type is the same 5 that a road route gets.
    ASSERT_EQ(r->Num_Balizas(), 2);
    EXPECT_DOUBLE_EQ((*r)[1].posicion.longitud, 2.2);
    EXPECT_EQ(r->tipo_ruta, 5);
}

TEST_F(TVisorNavegacionTest, OffRouteReRoutesOnTheThreadAfterTheWaitAndTakesTheRoute)
{
    Con_Calculador();
    // The wait in seconds. The test tries 3, which is below it, and then 5, which is above it.
    Config->TiempoReal.Time_To_Recalc_OnRoad = 4;
    Fix(2.17, 41.38, 0);
    visor->Moving_Map_Goto_Waypoint(Baliza_Usuario(2.2, 41.4, "Target"), nullptr);
    TRuta* r = doc->rutas.Ruta_Navegacion();
    ASSERT_NE(r, nullptr);
    // The first search has already run when the goto returns; only the later re-route goes through
    // the thread.
    ASSERT_EQ(calc.llamadas.load(), 1);
    TDatosMovilMovingMap* m = Movil();
    EXPECT_EQ(m->fuera_ruta, 1);

    // The time off the route is set backwards from the current time, so the test need not sleep
    // through the wait.
    TTempsUTC ahora;
    ahora.Set_Ahora();
    // Off the route for 3 s: too soon.
    m->cuenta_fuera_ruta = 2;
    m->tiempo_fuera_ruta.Set_Seconds(ahora.Get_Seconds() - 3);
    visor->Progreso_Navegacion(-1);
    EXPECT_EQ(calc.llamadas.load(), 1);
    // Too early means that nothing is used up: the counter keeps its value and a later step can
    // still start the request.
    EXPECT_EQ(m->cuenta_fuera_ruta, 2);
    // Off for 5 s: a request from the current position; the counters are cleared.
    m->tiempo_fuera_ruta.Set_Seconds(ahora.Get_Seconds() - 5);
    visor->Progreso_Navegacion(-1);
    EXPECT_EQ(m->cuenta_fuera_ruta, 0);
    ASSERT_NE(doc->hilo_routing, nullptr);
    // Polls for about four seconds at least, 2000 times 2 ms, and then gives up, so a stuck thread
    // fails the next assertion instead of hanging the test.
    for (int i = 0; i < 2000 && !doc->hilo_routing->Hay_Resultado(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(doc->hilo_routing->Hay_Resultado());
    // Read only after the result has arrived, because the routing thread raises the count during
    // the search.
    EXPECT_EQ(calc.llamadas.load(), 2);
    // The next step takes it: the same route object, new points, still followed.
    visor->Progreso_Navegacion(-1);
    // The step consumes the result, so it cannot be applied a second time.
    EXPECT_FALSE(doc->hilo_routing->Hay_Resultado());
    EXPECT_EQ(Movil()->ruta, r);
    // Three points and not six: the new points replace the old ones instead of being appended to
    // them.
    EXPECT_EQ(r->Num_Balizas(), 3);
    EXPECT_EQ(r->colour, 0xff00cc);
    EXPECT_FLOAT_EQ(r->ancho_linea, 8.0f);
    EXPECT_EQ(Movil()->fuera_ruta, 1);
}

TEST_F(TVisorNavegacionTest, CancelDuringAReRouteDropsTheResult)
{
    Con_Calculador();
    Fix(2.17, 41.38, 0);
    visor->Moving_Map_Goto_Waypoint(Baliza_Usuario(2.2, 41.4, "Target"), nullptr);
    TDatosMovilMovingMap* m = Movil();
    TTempsUTC ahora;
    ahora.Set_Ahora();
    m->cuenta_fuera_ruta = 1;
    m->tiempo_fuera_ruta.Set_Seconds(ahora.Get_Seconds() - 10);
    visor->Progreso_Navegacion(-1);
    // There is no wait before this call, so the search may still be running or may already be
    // done. Either way its result must be lost.
    visor->Cancela_Navegacion();
    EXPECT_EQ(doc->rutas.elementos.Num(), 0);
    EXPECT_FALSE(doc->hilo_routing->Hay_Resultado());
    // A result that outlived the cancel would be taken by this step and would bring the route
    // back.
    visor->Progreso_Navegacion(-1);
    EXPECT_EQ(Movil()->ruta, nullptr);
}

TEST_F(TVisorNavegacionTest, PlaceRequestSeventeenTakesOnlyWholeNumbersInRange)
{
    Fix(2.17, 41.38, 0);
    // The fields are longitude, latitude, two more fields and the name. The refused texts cover
    // missing fields, letters in place of or after a number, a longitude above 180, a latitude
    // below -90, and empty fields. 1e400 is beyond the range of a double, and nan compares false
    // with every limit, so a test for "outside the range" alone would let it pass.
    const struct {
        const char* texto;
        bool navega;
    } casos[] = {
        {"2.25,41.45,a,b,Office", true}, {"2.25,41.45", false},       {"abc,41.45,a,b,N", false},
        {"2.25x,41.45,a,b,N", false},    {"2.25,41.45z,a,b,N", false}, {"200,41.45,a,b,N", false},
        {"2.25,-95,a,b,N", false},       {"nan,41.45,a,b,N", false},   {"1e400,41.45,a,b,N", false},
        {",,,,", false},                 {"", false},
    };
    for (const auto& c : casos) {
        // Without these two calls the target of the first, valid case would remain and the refused
        // cases would appear to navigate.
        visor->Cancela_Navegacion();
        doc->flota.Fija_Objetivo(nullptr);
        // The answer is true for refused texts as well, so only Navegando shows whether the place
        // was taken.
        EXPECT_TRUE(visor->Peticion_Lugar(17, c.texto)) << c.texto;
        EXPECT_EQ(Movil()->Navegando(), c.navega) << c.texto;
        if (c.navega) {
            EXPECT_DOUBLE_EQ(Movil()->destino->posicion.latitud, 41.45);
        }
    }
    // Malformed requests are dropped silently; no message is shown for them.
    EXPECT_TRUE(preguntas.empty());
    // Geocode requests need a routing map.
    EXPECT_FALSE(visor->Peticion_Lugar(19, "city=Lleida"));
    EXPECT_FALSE(visor->Peticion_Lugar(20, "city=Lleida"));
    // An unknown request number is also answered with true, in contrast to the geocode requests
    // above.
    EXPECT_TRUE(visor->Peticion_Lugar(99, "anything"));
}

TEST_F(TVisorNavegacionTest, SimulatorGeocodesReadBackAndGarbageIsRefused)
{
    TGeoCode a;
    TGeoCode b;
    for (const char* basura : {"", "garbage", "1|2|3", "||||||||||||", "x|y|z|w|v|u|t|s|r|q|p|o|n|"}) {
        Config->Rutas.Simulator_Starts = basura;
        Config->Rutas.Simulator_Ends = basura;
        EXPECT_FALSE(visor->Lee_Geocodes_Simulacion(a, b)) << basura;
    }
    Con_Calculador();
    a.label = "A";
    a.posicion = P(2.1, 41.3);
    b.label = "B";
    b.posicion = P(2.2, 41.4);
    // The settings still hold the last bad text at this point, so the successful read further down
    // proves that this call stored both ends.
    EXPECT_TRUE(visor->Calcula_Ruta_Simulacion(a, b));
    EXPECT_EQ(doc->rutas.elementos.Num(), 1);
    EXPECT_EQ(visor->tipo_dialogo, 22);
    // VisorNav recorded a single call with mode -1. It answered false, and the calculated route
    // stayed in the document all the same.
    EXPECT_EQ(nav->propiedades, std::vector<int>{-1});
    TGeoCode la;
    TGeoCode lb;
    ASSERT_TRUE(visor->Lee_Geocodes_Simulacion(la, lb));
    EXPECT_STREQ(la.label.c_str(), "A");
    // Compared with a tolerance because the position has been through the stored text.
    EXPECT_NEAR(lb.posicion.latitud, 41.4, 1e-6);
    // Either end without a position.
    TGeoCode sin;
    EXPECT_FALSE(visor->Calcula_Ruta_Simulacion(a, sin));
    EXPECT_EQ(preguntas.back(), "Could not locate the point");
}

TEST_F(TVisorNavegacionTest, HomeIsSetAnnouncedAndNavigated)
{
    Fix(2.17, 41.38, 0);
    TGeoCode casa;
    casa.label = "Home";
    casa.posicion = P(2.3, 41.5);
    // With true as the second argument the new home is announced, which gives the one message
    // counted below.
    visor->Fija_Home(casa, true);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_NE(preguntas[0].find("\r\n"), std::string::npos);
    TGeoCode leida;
    ASSERT_TRUE(visor->Lee_Home(leida));
    EXPECT_DOUBLE_EQ(leida.posicion.longitud, 2.3);
    // The same call that was refused without a home now succeeds and makes the stored position the
    // destination.
    EXPECT_TRUE(visor->Goto_Home());
    ASSERT_NE(Movil()->destino, nullptr);
    EXPECT_DOUBLE_EQ(Movil()->destino->posicion.longitud, 2.3);
}

TEST_F(TVisorNavegacionTest, OnRoadSwitchAndRouteOptions)
{
    // The starting value is read instead of assumed, so the test holds for either mode.
    const int antes = Config->TiempoReal.OffRoadOnRoadMode.GetValor();
    visor->Conmuta_OnRoad();
    EXPECT_NE(Config->TiempoReal.OffRoadOnRoadMode.GetValor(), antes);
    visor->Conmuta_OnRoad();
    EXPECT_EQ(Config->TiempoReal.OffRoadOnRoadMode.GetValor(), antes);
    // One refresh of the checks for each of the two switches.
    EXPECT_EQ(nav->checks, 2);

    // The parameters of vehicle 2 derived from 23: bits 8, 32 and 64 clear, 1 and 2 set.
    constexpr int kCoche = (23 & ~(8 | 32 | 64)) | 3;
    // A command, then the algorithm, vehicle and parameters expected after it. 23 is 16 + 4 + 2 +
    // 1, so clearing 8, 32 and 64 and setting 1 and 2 changes nothing, and kCoche is 23 again.
    const struct {
        int comanda;
        int algoritmo;
        int vehiculo;
        int params;
    } casos[] = {
        // From the defaults (algorithm 1, vehicle 2, parameters 23).
        {2501, 0, 2, kCoche}, {2502, 1, 2, kCoche},
        {2503, 1, 2, (23 ^ 1) & ~(8 | 32 | 64)}, {2506, 1, 0, (23 & ~(64 | 3)) | 8 | 32},
        {2507, 1, 3, (23 & ~(8 | 32)) | 64 | 3}, {2510, 1, 1, 23 & ~(8 | 32 | 64 | 3)},
        {2511, 1, 2, kCoche}, {2999, 1, 2, kCoche},
    };
    for (const auto& c : casos) {
        // The command writes into the shared settings, so all three are put back before each case;
        // otherwise one case would start from the result of the one before.
        Config->Rutas.Algorithm_Shortest_Route = 1;
        Config->Rutas.Params_Shortest_Route = 23;
        Config->TiempoReal.Vehicle_Type = 2;
        visor->Cambia_Opciones_Ruta(c.comanda);
        EXPECT_EQ(Config->Rutas.Algorithm_Shortest_Route.GetValor(), c.algoritmo) << c.comanda;
        EXPECT_EQ(Config->TiempoReal.Vehicle_Type.GetValor(), c.vehiculo) << c.comanda;
        EXPECT_EQ(Config->Rutas.Params_Shortest_Route.GetValor(), c.params) << c.comanda;
    }
}

TEST_F(TVisorNavegacionTest, PointOfInterestSearchesAnswerWithoutVectorMaps)
{
    // Without a mobile or a geocode position every centre falls back to the view's centre.
    TGeoCode g;
    TElementoGPS otro(TOG_BALIZAS, nullptr);
    for (int modo : {0, 1, 2, 7}) {
        // Fresh lists in every pass, so the zero counts belong to this mode alone.
        VectorP<TElementoGPS> elementos;
        Vector<TGeoCode> geocodes;
        // Finding nothing still counts as an answer: the call returns true and the caller has to
        // look at the two lists. The element is passed only for mode 2.
        EXPECT_TRUE(visor->Busca_POIs(0, modo == 2 ? &otro : nullptr, modo, g, elementos, geocodes)) << modo;
        EXPECT_EQ(elementos.Num(), 0);
        EXPECT_EQ(geocodes.Num(), 0);
    }
}

}  // namespace

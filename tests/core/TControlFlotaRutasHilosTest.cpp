// Deleting a route the fleet's mobile follows: the fleet lets the route (and targets among its
// points) go before the route is deleted, while a real-time thread keeps feeding the mobile and
// so keeps reading the route. Run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FlotaFixture.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/Baliza.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TRuta.h"
#include "tracks/TVecRutas.h"
#include "tracks/TVolGPS.h"

namespace {

using TControlFlotaRutasHilos = FlotaFixture;

constexpr double kMetrosGrado = 111194.92664455874;
constexpr int kRutas = 60;

// A route of three points 1 km apart east of (0.01, 0.01), each leg with its geometry.
TRuta* Nueva_Ruta()
{
    auto* r = new TRuta(nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* b = new TBaliza(r);
        b->posicion.longitud = 0.01 + 1000.0 * i / kMetrosGrado;
        b->posicion.latitud = 0.01;
        r->Anyade_Baliza(b);
    }
    for (int i = 0; i < 2; ++i) {
        TBaliza& a = r->Balizas()[i];
        auto* g = new TPolilineaCoords(&a);
        g->puntos.Anyade() = a.posicion;
        g->puntos.Anyade() = r->Balizas()[i + 1].posicion;
        g->Calcula_Longitud();
        g->Calcula_Extremos();
        a.extra = g;
    }
    return r;
}

TEST_F(TControlFlotaRutasHilos, RoutesDeletedWhileTheMobileFollowsThem)
{
    documento.rutas.antes_de_borrar = [this](TElementoGPS* e) { flota->Reset_Moviles_Id(e); };
    flota->Crea_Propio();
    std::atomic<bool> parar{false};
    std::thread hilo([&] {
        for (int k = 0; !parar; ++k) {
            const double x = 0.01 + (k % 2000) * 1.0 / kMetrosGrado;
            flota->Recibe_Datos(0, Registro("", x, 0.01 + 2 / kMetrosGrado, 1700000000 + k));
        }
    });
    for (int i = 0; i < kRutas; ++i) {
        TRuta* r = Nueva_Ruta();
        documento.rutas.Anyade(r);
        flota->Consulta_Movil(r, 1, false);
        if (i % 2) {
            TLock l(&flota->Lock_Flota(), true);
            flota->Movil(0)->Set_Destino(&r->Balizas()[2]);  // a target among the points
        }
        std::this_thread::yield();
        documento.rutas.Borra_Ruta(documento.rutas.elementos.Busca(r));
        TLock l(&flota->Lock_Flota(), true);
        EXPECT_EQ(flota->Movil(0)->ruta, nullptr);
        EXPECT_EQ(flota->Movil(0)->destino, nullptr);
    }
    parar = true;
    hilo.join();
    EXPECT_EQ(documento.rutas.elementos.Num(), 0);
    EXPECT_TRUE(flota->Movil(0)->Tiene_Punto());
}

TEST_F(TControlFlotaRutasHilos, TheDocumentsFleetForgetsAPointTargetOfADeletedRoute)
{
    // The document wires its own fleet into its route list.
    documento.flota.Crea_Propio();
    TDatosMovilMovingMap* m = documento.flota.Movil(0);
    TRuta* r = Nueva_Ruta();
    documento.rutas.Anyade(r);
    m->Set_Destino(&r->Balizas()[1]);  // a target among the points, the route not followed
    m->destino_previo = &r->Balizas()[0];
    documento.rutas.Borra_Ruta(0);
    EXPECT_EQ(m->destino, nullptr);
    EXPECT_EQ(m->destino_previo, nullptr);
    TRuta* otra = Nueva_Ruta();
    documento.rutas.Anyade(otra);
    documento.flota.Consulta_Movil(otra, 2, true);
    EXPECT_EQ(m->ruta, otra);
    EXPECT_EQ(m->posicion_tramo, 1);
    EXPECT_EQ(m->fuera_ruta, 1);
    TVolGPS track(nullptr);
    documento.flota.Consulta_Movil(&track, 0, false);  // not a route: ignored
    EXPECT_EQ(m->ruta, otra);
    documento.rutas.Borra_Ruta(0);
    EXPECT_EQ(m->ruta, nullptr);
    documento.rutas.Borra_Ruta(5);  // outside the list: nothing
}

}  // namespace

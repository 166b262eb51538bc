/*
 * Runs one route calculation at a time on a worker thread that starts with the first accepted
 * request. Pide_Ruta stores the inputs, sets ocupado and signals evento; Run wakes, and
 * Calcula_Ruta_Thread fills ruta_nueva, sets resultado and clears ocupado last. Recoge_Ruta then
 * exchanges the new points into the caller's route. ocupado is the handover flag: while it is set
 * the worker owns ruta_nueva and reads the inputs, so the caller must not touch them.
 */
#include "vector/TThreadRouting.h"

#include <cstdio>

#include "base/RegistraComun.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"
#include "tracks/TRuta.h"
#include "vector/TRouteRequest.h"

namespace {

// The bounded waits at stop and destruction: 100 steps of 100 ms.
constexpr int kEsperas = 100;
constexpr uint32_t kPasoEspera = 100;

}  // namespace

TThreadRouting::TThreadRouting(TCalculadorRuta& calculador) : TThreadOLM("TThreadRouting"), calculador(calculador) {}

TThreadRouting::~TThreadRouting()
{
    if (iniciado.load()) {
        // parar must be set before the event: a thread woken first would see it false and go back
        // to an endless wait.
        parar = true;
        monitor.Cancelar();
        evento.Set();
        for (int i = 0; i < kEsperas && !finalizado.load(); ++i) plat::Sleep(kPasoEspera);
    }
    // A calculation that never stopped keeps its route.
    if (finalizado.load() || !ocupado.load()) delete ruta_nueva;
}

bool TThreadRouting::Pide_Ruta(TRuta* r, const TPuntoCoord& posicion, double curso)
{
    // An uncollected result also blocks a request, because accepting one deletes ruta_nueva and
    // the finished points with it.
    if (ocupado.load() || resultado.load() || r == nullptr || r->Num_Balizas() < 2) {
        ++saltos;
        if (saltos >= kPrimerSaltoRegistrado && saltos % kCadaSaltoRegistrado == 0) {
            DString linea("skip ThreadRouting ");
            char puntero[32];
            snprintf(puntero, sizeof puntero, "%p", static_cast<void*>(r));
            linea << ocupado.load() << "," << puntero << "," << resultado.load() << ","
                  << (r ? r->Num_Balizas() : 0);
            RegistraComun(linea.c_str(), true);
        }
        saltado = true;
        return false;
    }
    saltado = false;
    ruta = r;
    inicio = posicion;
    rumbo = curso;
    fin = (*r)[r->Num_Balizas() - 1].posicion;
    delete ruta_nueva;
    ruta_nueva = new TRuta(nullptr);
    // Colour and line width are copied now so that the route still has them after the exchange in
    // Recoge_Ruta.
    ruta_nueva->colour = r->colour;
    ruta_nueva->ancho_linea = r->ancho_linea;
    monitor.Start(0);
    saltos = 0;
    ocupado = true;  // busy from acceptance on, so a stop before the thread wakes still waits for it
    if (!iniciado.load()) {
        // A failed start undoes the acceptance and leaves iniciado false, so a later request tries
        // to start the thread again.
        if (!Start()) {
            RegistraComun("TThreadRouting: the thread could not start", true);
            delete ruta_nueva;
            ruta_nueva = nullptr;
            ruta = nullptr;
            ocupado = false;
            return false;
        }
        iniciado = true;
    }
    evento.Set();
    return true;
}

TRuta* TThreadRouting::Recoge_Ruta()
{
    if (ocupado.load() || !resultado.load()) return nullptr;
    resultado = false;
    TRuta* r = ruta;
    if (r != nullptr && ruta_nueva != nullptr) r->Intercambia(*ruta_nueva);
    delete ruta_nueva;
    ruta_nueva = nullptr;
    ruta = nullptr;
    return r;
}

void TThreadRouting::Para_Ruta()
{
    if (!iniciado.load()) return;
    if (ocupado.load()) {
        monitor.Cancelar();
        evento.Set();
        Espera_Libre();
    }
    if (ocupado.load()) return;  // the calculation did not stop: it still owns the new route
    resultado = false;
    ruta = nullptr;
    delete ruta_nueva;
    ruta_nueva = nullptr;
}

void TThreadRouting::Espera_Libre()
{
    for (int i = 0; i < kEsperas && ocupado.load(); ++i) plat::Sleep(kPasoEspera);
}

int TThreadRouting::Run()
{
    try {
        while (!parar.load()) {
            evento.Wait(plat::kWaitInfinite);
            if (parar.load()) break;
            Calcula_Ruta_Thread();
        }
    } catch (...) {
        RegistraComun("catch(...) en TThreadRouting::Run", true);
    }
    // Reached after a caught exception too, so the destructor does not wait out its 10 s for a
    // thread that has left the loop.
    finalizado = true;
    return 0;
}

void TThreadRouting::Calcula_Ruta_Thread()
{
    // Para_Ruta signals evento as well, so a wake may find no route to fill.
    if (ruta_nueva == nullptr) {
        ocupado = false;
        return;
    }
    ocupado = true;
    resultado = false;
    saltado = false;
    error.Deletea();
    TRouteRequest peticion;
    peticion.inicio = inicio;
    peticion.rumbo = static_cast<float>(rumbo);
    peticion.destino = fin;
    peticion.monitor = &monitor;
    peticion.ruta = ruta_nueva;
    // The stop is tested after the calculation, so a cancelled one counts as failed even if the
    // calculator returned true.
    const bool ok = calculador.Calcula_Ruta(peticion) && !monitor.HayStop();
    error = peticion.error;
    if (ok) {
        resultado = true;
    } else {
        delete ruta_nueva;
        ruta_nueva = nullptr;
    }
    // Cleared last: a caller that sees the thread idle then also sees the final resultado, error
    // and ruta_nueva.
    ocupado = false;
}

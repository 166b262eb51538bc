// The routing thread (TThreadRouting): recalculates the navigation route from the current
// position while the user drives, without blocking the user interface. It holds one request at
// a time, computes into a route of its own through a route calculator (the map set), and hands
// the result over when the viewer collects it; requests that arrive while it is busy are dropped
// and counted.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "base/TMonitorProc.h"
#include "base/TThreadOLM.h"
#include "geodesy/TPuntoCoord.h"

class TCalculadorRuta;
class TRuta;

class TThreadRouting : public TThreadOLM {
public:
    // From the 20th consecutive dropped request on, every 10th is logged.
    static constexpr int32_t kPrimerSaltoRegistrado = 20;
    static constexpr int32_t kCadaSaltoRegistrado = 10;

    // Named "TThreadRouting", over the calculator (not owned; it outlives the thread); idle, not
    // started.
    explicit TThreadRouting(TCalculadorRuta& calculador);
    // Stops a running calculation and waits for the thread, at most 10 s.
    ~TThreadRouting() override;

    // Asks for route to be recalculated from posicion (course rumbo, radians; negative unknown) to
    // its last point. Dropped (counted, logged as above) while busy, while a result waits, or when
    // route is null or has fewer than 2 points; true when accepted.
    bool Pide_Ruta(TRuta* ruta, const TPuntoCoord& posicion, double rumbo);
    // The finished route: the requested route with the new points (its width and colour kept),
    // once; null when none is ready.
    TRuta* Recoge_Ruta();
    // Stops a running calculation and forgets it (waits at most 10 s).
    void Para_Ruta();

    // A request was accepted and its calculation has not ended.
    bool Ocupado() const { return ocupado.load(); }
    // A finished route waits to be collected.
    bool Hay_Resultado() const { return !ocupado.load() && resultado.load(); }
    // The route of the accepted request (null after a stop or a collection).
    const TRuta* Ruta_Pedida() const { return ruta; }
    // The last request was dropped.
    bool Saltado() const { return saltado.load(); }
    // Dropped requests since the last accepted one.
    int32_t Saltos() const { return saltos; }
    // Why the last calculation failed (read while not busy).
    const DString& Error() const { return error; }

    int Run() override;

private:
    // One calculation into ruta_nueva.
    void Calcula_Ruta_Thread();
    // Waits while busy in steps of 100 ms, at most 100 of them.
    void Espera_Libre();

    TCalculadorRuta& calculador;
    std::atomic<bool> iniciado{false};
    std::atomic<bool> parar{false};
    std::atomic<bool> finalizado{false};
    std::atomic<bool> ocupado{false};
    std::atomic<bool> resultado{false};
    std::atomic<bool> saltado{false};
    // Written by the caller's thread while idle; the thread reads them, and owns ruta_nueva,
    // while busy.
    TRuta* ruta = nullptr;        // the route to recalculate (not owned; only the caller reads it)
    TRuta* ruta_nueva = nullptr;  // the route being computed (owned until handed over)
    TPuntoCoord inicio;           // current position
    TPuntoCoord fin;              // the route's last point
    double rumbo = -1.0;          // course at the start
    TEvent evento;                // wakes the thread
    DString error;
    int32_t saltos = 0;
    TMonitorProc monitor;
};

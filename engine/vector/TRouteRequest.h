// A request for a road route (TRouteRequest): where it starts and ends, the course at the start,
// how far from the road network either end may lie, the route to fill and how the search reports.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "geodesy/TPuntoCoord.h"

class TMonitorProc;
class TRuta;

struct TRouteRequest {
    // The course value of an unknown start course.
    static constexpr float kRumboDesconocido = -1.0f;

    TPuntoCoord inicio;                       // start position
    float rumbo = kRumboDesconocido;          // start course, radians from north; -1 unknown
    TPuntoCoord destino;                      // destination position
    double distancia_inicio = 100.0;          // farthest the start may lie from a road, m
    double distancia_destino = 100.0;         // farthest the destination may lie from a road, m
    TRuta* ruta = nullptr;                    // the route to fill (not owned)
    int32_t cuenta = 20;                      // the count of the search
    TMonitorProc* monitor = nullptr;          // progress and stop of the search, or null
    DString error;                            // why the search failed
};

// What computes road routes: the map set, or a calculator that tests install in it.
class TCalculadorRuta {
public:
    // Fills request.ruta with a road route; false with the reason in request.error.
    virtual bool Calcula_Ruta(TRouteRequest& peticion) = 0;

protected:
    ~TCalculadorRuta() = default;
};

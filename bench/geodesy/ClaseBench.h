// One projection class timed both ways on a million points of its area: the points, their
// projections and the forward and inverse loops, with the counter "per_conversion" giving the
// time of one conversion.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/Azar.h"
#include "DatumsEnviados.h"
#include "geodesy/TProyeccionVirtual.h"

constexpr int kPuntos = 1000000;

// One class with its datum and the points of its area, both ways.
struct Clase {
    std::unique_ptr<TProyeccionVirtual> proy;
    int datum;
    std::vector<TPuntoGrados> grados;
    std::vector<vector3D> proyectados;
};

// kPuntos points in the box (with alturas, heights 0 to 20 km) from a fixed sequence, and their
// projections; a point the class refuses ends the program.
inline Clase Prepara(TProyeccionVirtual* p, int datum, double lon1, double lon2, double lat1, double lat2,
                     bool alturas)
{
    Carga_Datums_Enviados();
    Clase c{std::unique_ptr<TProyeccionVirtual>(p), datum, std::vector<TPuntoGrados>(kPuntos),
            std::vector<vector3D>(kPuntos)};
    Azar azar(0x2545F4914F6CDD1Du);
    for (int i = 0; i < kPuntos; ++i) {
        c.grados[i].x = lon1 + (lon2 - lon1) * azar();
        c.grados[i].y = lat1 + (lat2 - lat1) * azar();
        if (alturas) c.grados[i].altitud = 20000 * azar();
        if (!c.proy->Grados_a_Proy(c.grados[i], c.proyectados[i], datum)) {
            std::fprintf(stderr, "%s fails at %.9f %.9f\n", c.proy->Nombre(), c.grados[i].x, c.grados[i].y);
            std::exit(1);
        }
    }
    return c;
}

// Sets the items processed and the "per_conversion" counter of a run over kPuntos points.
inline void Por_Conversion(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kPuntos);
    state.counters["per_conversion"] =
        benchmark::Counter(kPuntos, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times the forward conversion of the class's points.
inline void Directa(benchmark::State& state, const Clase& c)
{
    vector3D v;
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoGrados& g : c.grados) {
            c.proy->Grados_a_Proy(g, v, c.datum);
            suma += v.x + v.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    Por_Conversion(state);
}

// Times the inverse conversion of the class's projected points.
inline void Inversa(benchmark::State& state, const Clase& c)
{
    TPuntoGrados g;
    for (auto _ : state) {
        double suma = 0;
        for (const vector3D& v : c.proyectados) {
            c.proy->Proy_a_Grados(v, g, c.datum);
            suma += g.x + g.y;
        }
        benchmark::DoNotOptimize(suma);
    }
    Por_Conversion(state);
}

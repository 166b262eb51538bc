// The Mercator, Transverse Mercator, British and Irish grid classes, 1,000,000 forward and
// 1,000,000 inverse conversions each on points of their area, on their own datum (WGS 84 for
// Mercator, European 1950 for the Transverse Mercator of zone 31's parameters, the preferred
// datums of the grids). The counter "per_conversion" is the time of one conversion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "DatumsEnviados.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionMercator.h"
#include "geodesy/TProyeccionTransversalMercator.h"

namespace {

constexpr int kPuntos = 1000000;

// One class with its datum and the points of its area, both ways.
struct Clase {
    std::unique_ptr<TProyeccionVirtual> proy;
    int datum;
    std::vector<TPuntoGrados> grados;
    std::vector<vector3D> proyectados;
};

// kPuntos points in the box from a fixed sequence, and their projections.
Clase Prepara(TProyeccionVirtual* p, int datum, double lon1, double lon2, double lat1, double lat2)
{
    Carga_Datums_Enviados();
    Clase c{std::unique_ptr<TProyeccionVirtual>(p), datum, std::vector<TPuntoGrados>(kPuntos),
            std::vector<vector3D>(kPuntos)};
    uint64_t s = 0x2545F4914F6CDD1Du;
    auto azar = [&s] {
        s = s * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < kPuntos; ++i) {
        c.grados[i].x = lon1 + (lon2 - lon1) * azar();
        c.grados[i].y = lat1 + (lat2 - lat1) * azar();
        if (!c.proy->Grados_a_Proy(c.grados[i], c.proyectados[i], datum)) {
            std::fprintf(stderr, "%s fails at %.9f %.9f\n", c.proy->Nombre(), c.grados[i].x, c.grados[i].y);
            std::exit(1);
        }
    }
    return c;
}

const Clase& Mercator()
{
    static const Clase c = Prepara(new TProyeccionMercator, 0, -180, 180, -85, 85);
    return c;
}

const Clase& TM()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        return Prepara(new TProyeccionTransversalMercator, Lista_Datums->Busca_Nombre("European 1950"), 0, 6, -80, 84);
    }();
    return c;
}

const Clase& BNG()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        auto* p = new TProyeccion_TM_BNG;
        return Prepara(p, p->datum_preferido, -8, 3, 49, 61);
    }();
    return c;
}

const Clase& Irish()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        auto* p = new TProyeccion_TM_Irish;
        return Prepara(p, p->datum_preferido, -10.7, -5.3, 51.3, 55.5);
    }();
    return c;
}

void Por_Conversion(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kPuntos);
    state.counters["per_conversion"] =
        benchmark::Counter(kPuntos, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Directa(benchmark::State& state, const Clase& c)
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

void Inversa(benchmark::State& state, const Clase& c)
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

void BM_Mercator_Directa(benchmark::State& state) { Directa(state, Mercator()); }
void BM_Mercator_Inversa(benchmark::State& state) { Inversa(state, Mercator()); }
void BM_TM_Directa(benchmark::State& state) { Directa(state, TM()); }
void BM_TM_Inversa(benchmark::State& state) { Inversa(state, TM()); }
void BM_BNG_Directa(benchmark::State& state) { Directa(state, BNG()); }
void BM_BNG_Inversa(benchmark::State& state) { Inversa(state, BNG()); }
void BM_Irish_Directa(benchmark::State& state) { Directa(state, Irish()); }
void BM_Irish_Inversa(benchmark::State& state) { Inversa(state, Irish()); }

BENCHMARK(BM_Mercator_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mercator_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TM_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TM_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BNG_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BNG_Inversa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Irish_Directa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Irish_Inversa)->Unit(benchmark::kMillisecond);

}  // namespace

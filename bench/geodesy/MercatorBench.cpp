// The Mercator, Transverse Mercator, British and Irish grid classes, 1,000,000 forward and
// 1,000,000 inverse conversions each on points of their area, on their own datum (WGS 84 for
// Mercator, European 1950 for the Transverse Mercator of zone 31's parameters, the preferred
// datums of the grids). The counter "per_conversion" is the time of one conversion.
#include <benchmark/benchmark.h>

#include "ClaseBench.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionMercator.h"
#include "geodesy/TProyeccionTransversalMercator.h"

namespace {

const Clase& Mercator()
{
    static const Clase c = Prepara(new TProyeccionMercator, 0, -180, 180, -85, 85, false);
    return c;
}

const Clase& TM()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        return Prepara(new TProyeccionTransversalMercator, Lista_Datums->Busca_Nombre("European 1950"), 0, 6, -80, 84,
                       false);
    }();
    return c;
}

const Clase& BNG()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        auto* p = new TProyeccion_TM_BNG;
        return Prepara(p, p->datum_preferido, -8, 3, 49, 61, false);
    }();
    return c;
}

const Clase& Irish()
{
    static const Clase c = [] {
        Carga_Datums_Enviados();
        auto* p = new TProyeccion_TM_Irish;
        return Prepara(p, p->datum_preferido, -10.7, -5.3, 51.3, 55.5, false);
    }();
    return c;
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

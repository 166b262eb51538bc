#include <benchmark/benchmark.h>

#include "base/Vector.h"

namespace {

// The shape of a track point: altitude, longitude, latitude.
struct Punto {
    double alt = 0, lon = 0, lat = 0;
};

constexpr int kPuntos = 1000000;

void Llena(VectorQ<Punto>& q)
{
    for (int i = 0; i < kPuntos; ++i) {
        Punto& p = q.Anyade();
        p.lon = i * 1e-6;
        p.lat = 40.0 + i * 1e-6;
    }
}

// One block sized first, then filled element by element.
void BM_VectorQ_Dimensiona_Bloque(benchmark::State& state)
{
    for (auto _ : state) {
        VectorQ<Punto> q;
        q.Dimensiona(kPuntos, true);
        Llena(q);
        benchmark::DoNotOptimize(&q[kPuntos - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK(BM_VectorQ_Dimensiona_Bloque)->Unit(benchmark::kMillisecond);

// One allocation per point, the slots growing as they fill.
void BM_VectorQ_Anyade(benchmark::State& state)
{
    for (auto _ : state) {
        VectorQ<Punto> q;
        Llena(q);
        benchmark::DoNotOptimize(&q[kPuntos - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kPuntos);
}
BENCHMARK(BM_VectorQ_Anyade)->Unit(benchmark::kMillisecond);

}  // namespace

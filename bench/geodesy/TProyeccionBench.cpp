// The projection instance: 100,000 Get_Indice calls on instances not yet registered, over the
// engine's registry holding 100 entries (the three pre-filled ones and 97 Transverse Mercator
// grids of different central meridians, the instances cycling through them), and 100,000
// Coord_a_Proy calls on a Transverse Mercator with no transformation and with an active one
// (feet and an offset). The counter "per_call" is the time of one call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/Azar.h"
#include "DatumsEnviados.h"
#include "base/TUnidades.h"
#include "geodesy/TProyeccion.h"

namespace {

constexpr int kLlamadas = 100000;
constexpr int kEntradas = 100;

void Por_Llamada(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kLlamadas);
    state.counters["per_call"] =
        benchmark::Counter(kLlamadas, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One instance per registered grid, each with its own central meridian.
std::vector<std::unique_ptr<TProyeccion>>& Instancias()
{
    static std::vector<std::unique_ptr<TProyeccion>> v = [] {
        std::vector<std::unique_ptr<TProyeccion>> r;
        for (int i = Registro_Proyecciones->Num(); i < kEntradas; ++i) {
            auto p = std::make_unique<TProyeccion>();
            p->Set_TM(-48.5 + i);
            if (p->Get_Indice() != i) {
                std::fprintf(stderr, "grid %d registered as %d\n", i, p->Get_Indice());
                std::exit(1);
            }
            r.push_back(std::move(p));
        }
        return r;
    }();
    return v;
}

void BM_Get_Indice_Nuevas(benchmark::State& state)
{
    std::vector<std::unique_ptr<TProyeccion>>& v = Instancias();
    for (auto _ : state) {
        uint32_t suma = 0;
        for (int i = 0; i < kLlamadas; ++i) {
            TProyeccion& p = *v[i % v.size()];
            p.indice = 0;  // as a new instance: not registered yet
            suma += p.Get_Indice();
        }
        benchmark::DoNotOptimize(suma);
    }
    Por_Llamada(state);
}

// kLlamadas positions around the grid's meridian.
const std::vector<TPuntoCoord>& Posiciones()
{
    static const std::vector<TPuntoCoord> v = [] {
        std::vector<TPuntoCoord> r(kLlamadas);
        Azar azar(0x2545F4914F6CDD1Du);
        for (TPuntoCoord& p : r) {
            p.longitud = -6 + 6 * azar();
            p.latitud = 36 + 8 * azar();
            p.altitud = static_cast<float>(1000 * azar());
        }
        return r;
    }();
    return v;
}

void Coord_a_Proy(benchmark::State& state, bool activa)
{
    Carga_Datums_Enviados();
    TProyeccion p;
    p.Set_TM(-3);
    if (activa) {
        p.ajuste.unidad = UNI_PIE;
        p.ajuste.offset = vector3D(1000, 2000, 0);
        p.ajuste.escala = 2;
        p.ajuste.Calcula_Activo();
    }
    const std::vector<TPuntoCoord>& v = Posiciones();
    vector3D out;
    for (auto _ : state) {
        double suma = 0;
        for (const TPuntoCoord& c : v) {
            p.Coord_a_Proy(c, out, 0);
            suma += out.x + out.y + out.z;
        }
        benchmark::DoNotOptimize(suma);
    }
    Por_Llamada(state);
}

void BM_Coord_a_Proy_Sin_Ajuste(benchmark::State& state) { Coord_a_Proy(state, false); }
void BM_Coord_a_Proy_Con_Ajuste(benchmark::State& state) { Coord_a_Proy(state, true); }

BENCHMARK(BM_Get_Indice_Nuevas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coord_a_Proy_Sin_Ajuste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coord_a_Proy_Con_Ajuste)->Unit(benchmark::kMillisecond);

}  // namespace

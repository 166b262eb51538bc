// Formatting the moving map's field list, as each data panel does on every paint, beside
// snprintf("%.*f %s") of the same numbers, decimals and unit names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "data/TCampos.h"
#include "data/TElementoGPS.h"
#include "data/TValCampo.h"

namespace {

// Times the field formatter against a plain snprintf on identical input. Casos() pairs each field
// of the moving map's list with its own number, and both benchmarks build that list before their
// timed loop. Each reports one item per field formatted, so the two rates compare directly.
struct TCaso {
    TEnumCampo campo;
    double numero;
};

std::vector<TCaso> Casos()
{
    TCampos c;
    c.Set_Campos_Disponibles_MovingMap();
    std::vector<TCaso> casos;
    // The numbers differ by field: the third one, i = 2, gets 12.345 + 74.2 = 86.545.
    for (int i = 0; i < c.Num(); ++i) casos.push_back({c[i].campo, 12.345 + i * 37.1});
    return casos;
}

void BM_PreparaStringCampo(benchmark::State& state)
{
    const std::vector<TCaso> casos = Casos();
    TValCampo v;
    for (auto _ : state) {
        for (const TCaso& c : casos) {
            v.SetDouble(c.numero);
            // v is reused for every field, so its unit is reset to start each call alike.
            v.unidad = UNI_NINGUNA;
            TElementoGPS::Prepara_String_Campo(c.campo, v, false, true);
            benchmark::DoNotOptimize(v.texto.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(casos.size()));
}
BENCHMARK(BM_PreparaStringCampo);

void BM_SnprintfCampo(benchmark::State& state)
{
    const std::vector<TCaso> casos = Casos();
    std::vector<const char*> unidades;
    // Unit names are looked up here so that the loop times formatting alone.
    for (const TCaso& c : casos) unidades.push_back(Nombre_Unidad_Campo(c.campo));
    char texto[64];
    for (auto _ : state) {
        for (size_t i = 0; i < casos.size(); ++i) {
            std::snprintf(texto, sizeof texto, "%.*f %s", 1, casos[i].numero, unidades[i]);
            benchmark::DoNotOptimize(texto);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(casos.size()));
}
BENCHMARK(BM_SnprintfCampo);

}  // namespace

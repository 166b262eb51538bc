// Symbol lookups by name in a cache of 300 pictures with the archive index built, beside a
// std::unordered_map of the same upper-case names; and the proximity-alert step over 2,000
// containers.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/TStringNomFitx.h"
#include "data/Contenedor.h"
#include "data/IconCache.h"
#include "platform/files/Mounts.h"

namespace {

// Two lookup benchmarks share one scene that is built on first use and kept until the program
// exits. Its constructor loads every symbol through the cache and stores the returned pointers in
// a plain map, so both benchmarks ask for the same names in the same order and find each one
// already loaded. The alert benchmark uses none of this and builds its own containers.
constexpr int kSimbolos = 300;
constexpr int kBusquedas = 10000;

std::string Nombre(int i)
{
    return "Symbol " + std::to_string(i);
}

// A program folder holding one archive of 300 symbols, and a cache holding all of them.
struct TEscena {
    TEscena()
    {
        char templ[] = "/tmp/orvex-bench-XXXXXX";
        top = mkdtemp(templ);
        std::filesystem::create_directories(top + "/symbols");
        std::filesystem::create_directories(top + "/temp");
        plat::SetMounts({{u"\\OrvexSkyrel", top, "", false}, {u"\\", top, "", false}});
        TStringNomFitx::DeleteGlobals();
        std::string cmd = "python3 " ORVEX_SOURCE_DIR "/tools/gen_symbols.py --members " + top + "/symbols/garmin.zip";
        // The quotes keep a name with a space, such as Symbol 7.bmp, as one shell argument.
        for (int i = 0; i < kSimbolos; ++i) cmd += " '" + Nombre(i) + ".bmp'";
        if (std::system(cmd.c_str()) != 0) std::abort();
        for (int i = 0; i < kSimbolos; ++i) {
            // Loading each symbol here keeps first-time loads out of the timed loops; a missing
            // one aborts the run, so no benchmark measures failed lookups.
            TDibIGyMask* d = cache.Carga_Icono(Nombre(i).c_str());
            if (!d) std::abort();
            std::string upper = Nombre(i);
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            mapa[upper] = d;
        }
    }
    ~TEscena()
    {
        plat::ResetMounts();
        std::filesystem::remove_all(top);
    }
    std::string top;
    TIconCache cache;
    // Keyed by upper-case name, such as SYMBOL 7. The pointers come from the cache and are not
    // deleted through this map.
    std::unordered_map<std::string, TDibIGyMask*> mapa;
};

TEscena& Escena()
{
    static TEscena e;
    return e;
}

void BM_Carga_Icono(benchmark::State& state)
{
    TEscena& e = Escena();
    std::vector<std::string> nombres;
    // 7919 leaves 119 modulo 300, which shares no factor with 300, so the order runs 0, 119, 238,
    // 57 and visits all 300 symbols before repeating.
    for (int k = 0; k < kBusquedas; ++k) nombres.push_back(Nombre((k * 7919) % kSimbolos));
    for (auto _ : state)
        for (const std::string& n : nombres) benchmark::DoNotOptimize(e.cache.Carga_Icono(n.c_str()));
    state.SetItemsProcessed(state.iterations() * kBusquedas);
}
BENCHMARK(BM_Carga_Icono)->Unit(benchmark::kMillisecond);

void BM_UnorderedMap(benchmark::State& state)
{
    TEscena& e = Escena();
    std::vector<std::string> nombres;
    for (int k = 0; k < kBusquedas; ++k) nombres.push_back(Nombre((k * 7919) % kSimbolos));
    for (auto _ : state)
        for (const std::string& n : nombres) {
            // The upper-case copy is made inside the timed loop, so its cost counts as part of
            // each map lookup.
            std::string upper = n;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            benchmark::DoNotOptimize(e.mapa.find(upper));
        }
    state.SetItemsProcessed(state.iterations() * kBusquedas);
}
BENCHMARK(BM_UnorderedMap)->Unit(benchmark::kMillisecond);

void BM_Calcula_Avisos(benchmark::State& state)
{
    std::vector<TContenedor*> contenedores;
    for (int i = 0; i < 2000; ++i) contenedores.push_back(new TContenedor(nullptr));
    for (auto _ : state) {
        state.PauseTiming();
        for (TContenedor* c : contenedores) {
            // The alerts are rebuilt with the clock stopped, so every iteration starts from the
            // same four new ones.
            c->avisos.Vacia(true);
            for (double d : {1000.0, 500.0, 200.0, 50.0}) {
                auto* a = new TAvisoProximidad;
                a->Set(d, 1);
                c->avisos.Inserta_En(a);
            }
        }
        state.ResumeTiming();
        // Steps from 1200 down to 0 inclusive give 13 distances, the 13 in the item count; the 50
        // threshold is passed only on the last step, from 100 to 0.
        for (double resto = 1200; resto >= 0; resto -= 100)
            for (TContenedor* c : contenedores) {
                // A fresh copy for each call keeps the loop's own distance unchanged whatever the
                // call does with its argument.
                double r = resto;
                uint8_t code = 0;
                benchmark::DoNotOptimize(c->Calcula_Avisos(r, code, 20));
            }
    }
    for (TContenedor* c : contenedores) delete c;
    state.SetItemsProcessed(state.iterations() * 2000 * 13);
}
BENCHMARK(BM_Calcula_Avisos)->Unit(benchmark::kMillisecond);

}  // namespace

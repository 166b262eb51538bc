// The address search on a generated index of 50,000 cities and 1,000,000 streets (the largest
// city holding 100,000): the first search with the city table load, one- and three-letter city
// queries, two-letter street queries in the largest city, a house-number search and a repeated
// street query (cache hit); beside them, as the floor, a plain memmem scan of the same names.
// The index is written once by tools/write_address_index.py into $TMPDIR (about a minute).
#include <benchmark/benchmark.h>
#include <string.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"
#include "platform/files/Mounts.h"
#include "vector/TBuscadorCalles.h"
#include "vector/TFicheroThreaded.h"

namespace {

constexpr int kCiudades = 50000;
constexpr int kCalles = 1000000;
// The trailer the tool writes before the index.
constexpr int kDelante = 5;

struct TEscena {
    TEscena()
    {
        const char* tmp = std::getenv("TMPDIR");
        carpeta = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvex-address-index";
        std::filesystem::create_directories(carpeta);
        const std::string indice = carpeta + "/index.bin", nombres = carpeta + "/names.txt";
        if (!std::filesystem::exists(indice) || !std::filesystem::exists(nombres)) {
            const std::string cmd = "python3 " ORVEX_SOURCE_DIR "/tools/write_address_index.py " + indice + " --big " +
                                    std::to_string(kCiudades) + " " + std::to_string(kCalles) + " --names " + nombres;
            if (std::system(cmd.c_str()) != 0) std::abort();
        }
        plat::SetMounts({{u"\\", carpeta, "", false}});
        std::ifstream in(nombres, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string todo = s.str();
        const size_t corte = todo.find("\n--\n");
        ciudades = todo.substr(0, corte + 1);
        calles = todo.substr(corte + 4);
    }
    ~TEscena() { plat::ResetMounts(); }

    // A fresh index over the file, read where the tool put it.
    bool Abre(TFicheroThreaded& f, TBuscadorCalles& index) const
    {
        if (!f.Abre(TStringNomFitx("\\index.bin"), kFichLee | kFichBinario)) return false;
        f.Posicionate(kDelante);
        return index.Lee(f);
    }

    std::string carpeta;
    std::string ciudades;  // one city name per line
    std::string calles;    // the largest city's street names, one per line
};

const TEscena& Escena()
{
    static TEscena e;
    return e;
}

// The search's own answer of one query, results dropped.
bool Busca(TBuscadorCalles& index, TGeoCode q, int flags)
{
    VectorP<TGeoCode> r(0, 20, true);
    DString next;
    return index.Busca(q, r, flags, 20, next);
}

TGeoCode Ciudad(const char* text)
{
    TGeoCode q;
    q.city = text;
    return q;
}

TGeoCode Calle(const char* text, int number = -1)
{
    TGeoCode q;
    q.city_index = kCiudades;
    q.street = text;
    q.streetnum = number;
    return q;
}

void Memoria(benchmark::State& state, const TBuscadorCalles& index)
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["Memoria_bytes"] = index.Memoria();
    state.counters["peak_RSS_MB"] = double(uso.ru_maxrss) / 1024;
}

void BM_FirstSearch(benchmark::State& state)
{
    const TEscena& e = Escena();
    for (auto _ : state) {
        TFicheroThreaded f;
        TBuscadorCalles index(nullptr, 1252);
        if (!e.Abre(f, index)) state.SkipWithError("index not read");
        benchmark::DoNotOptimize(Busca(index, Ciudad("b"), 0));
    }
}
BENCHMARK(BM_FirstSearch)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state, TGeoCode q, int flags)
{
    const TEscena& e = Escena();
    TFicheroThreaded f;
    TBuscadorCalles index(nullptr, 1252);
    if (!e.Abre(f, index)) state.SkipWithError("index not read");
    Busca(index, Ciudad("a"), 0);
    for (auto _ : state) benchmark::DoNotOptimize(Busca(index, q, flags));
    Memoria(state, index);
}
BENCHMARK_CAPTURE(BM_Search, City1Letter, Ciudad("b"), 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, City3Letters, Ciudad("bac"), 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, Street2LettersLargestCity, Calle("MA"), 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, HouseNumber, Calle("BA", 15), kBuscaNumero)->Unit(benchmark::kMillisecond);

// The same street query again and again: the group stays cached between them, unlike above
// where the largest city's groups pass through the one-group cache on every query.
void BM_RepeatedStreetCacheHit(benchmark::State& state)
{
    const TEscena& e = Escena();
    TFicheroThreaded f;
    TBuscadorCalles index(nullptr, 1252);
    if (!e.Abre(f, index)) state.SkipWithError("index not read");
    TGeoCode q = Calle("MA");
    q.city_index = 2;
    for (auto _ : state) benchmark::DoNotOptimize(Busca(index, q, 0));
    Memoria(state, index);
}
BENCHMARK(BM_RepeatedStreetCacheHit)->Unit(benchmark::kMillisecond);

// The floor: memmem over the names, line by line, case-sensitive, no folding.
void BM_ScanFloor(benchmark::State& state, bool streets, const char* query)
{
    const std::string& texto = streets ? Escena().calles : Escena().ciudades;
    const size_t n = strlen(query);
    for (auto _ : state) {
        int hallados = 0;
        const char* p = texto.data();
        const char* fin = p + texto.size();
        while (p < fin) {
            const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(fin - p)));
            if (!nl) nl = fin;
            if (memmem(p, size_t(nl - p), query, n)) ++hallados;
            p = nl + 1;
        }
        benchmark::DoNotOptimize(hallados);
    }
}
BENCHMARK_CAPTURE(BM_ScanFloor, Cities1Letter, false, "B")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanFloor, Cities3Letters, false, "Bac")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanFloor, Streets2Letters, true, "MA")->Unit(benchmark::kMillisecond);

}  // namespace

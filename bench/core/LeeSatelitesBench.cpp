// The satellite view's reading (TMapaSatelites::Lee_Satelites) over the GSV and GSA sentences
// of gpsd's plain-NMEA captures, as the satellites page feeds it: each GSA with the GSV cycle
// before it. Beside it gpsd's own decoder, gpsdecode, reads the same bytes in the same run; the
// counters give sentences per second of both and our rate over gpsdecode's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/DString.h"
#include "bench/core/Gpsdecode.h"
#include "core/TMapaSatelites.h"

namespace {

constexpr int kRepeticiones = 400;

std::string Carpeta()
{
    const char* dir = std::getenv("ORVEX_TESTDATA_DIR");
    return std::string(dir && *dir ? dir : ORVEX_TESTDATA_DIR) + "/gpsd";
}

// The GSV and GSA lines of every capture whose lines (comments aside) are all NMEA text.
std::vector<std::string> Lineas()
{
    std::vector<std::string> out;
    std::error_code ec;
    std::vector<std::filesystem::path> ficheros;
    for (const auto& e : std::filesystem::directory_iterator(Carpeta(), ec))
        if (e.path().extension() == ".log") ficheros.push_back(e.path());
    std::sort(ficheros.begin(), ficheros.end());
    for (const auto& f : ficheros) {
        std::ifstream in(f, std::ios::binary);
        std::vector<std::string> propias;
        bool texto = true;
        for (std::string l; texto && std::getline(in, l);) {
            while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
            if (l.empty() || l[0] == '#') continue;
            texto = l[0] == '$' && l.find('\0') == std::string::npos;
            if (l.rfind("$GPGSV", 0) == 0 || l.rfind("$GPGSA", 0) == 0) propias.push_back(l);
        }
        if (texto) out.insert(out.end(), propias.begin(), propias.end());
    }
    return out;
}

// The texts handed to Lee_Satelites: each GSA after the GSV lines since the one before.
std::vector<DString> Bloques(const std::vector<std::string>& lineas)
{
    std::vector<DString> out;
    std::string gsv;
    for (const std::string& l : lineas) {
        if (l.rfind("$GPGSV", 0) == 0) {
            gsv += l + "\r\n";
            continue;
        }
        out.emplace_back((gsv + l + "\r\n").c_str());
        gsv.clear();
    }
    if (!gsv.empty()) out.emplace_back(gsv.c_str());
    return out;
}

void BM_Lee_Satelites_vs_gpsdecode(benchmark::State& state)
{
    const std::vector<std::string> lineas = Lineas();
    if (lineas.empty()) {
        state.SkipWithError("the gpsd captures are missing");
        return;
    }
    const std::vector<DString> bloques = Bloques(lineas);
    const std::string fichero = "/tmp/orvex_bench_satelites_" + std::to_string(::getpid()) + ".log";
    {
        std::ofstream out(fichero, std::ios::binary);
        for (int r = 0; r < kRepeticiones; ++r)
            for (const std::string& l : lineas) out << l << "\r\n";
    }
    TMapaSatelites mapa;
    double nuestro = 0, suyo = 0;
    bool con_gpsdecode = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < kRepeticiones; ++r)
            for (const DString& b : bloques) mapa.Lee_Satelites(b, true, true, 0);
        nuestro += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(mapa.Num_Satelites());
        state.PauseTiming();
        const double g = Gpsdecode(fichero);
        if (g < 0) con_gpsdecode = false;
        suyo += g;
        state.ResumeTiming();
    }
    std::remove(fichero.c_str());
    const double n = double(state.iterations()) * kRepeticiones * double(lineas.size());
    state.counters["sentences_per_s"] = n / nuestro;
    if (con_gpsdecode) {
        state.counters["gpsdecode_sentences_per_s"] = n / suyo;
        state.counters["ratio"] = suyo / nuestro;  // above 1: faster than gpsdecode
    }
}
BENCHMARK(BM_Lee_Satelites_vs_gpsdecode)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

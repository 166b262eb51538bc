// The token file's binary side: small scattered reads on a large file with and without the read
// cache, and a large monitored write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/TMonitorProc.h"
#include "base/TFicheroOLM.h"

namespace {

constexpr int64_t kTamanyoLectura = 200LL << 20;
constexpr int kLecturas = 100000;
constexpr int32_t kBytesLectura = 16;
constexpr int32_t kTamanyoEscritura = 100 << 20;

// A host file in /tmp and its engine name (the root mount is the host's "/"); removed at exit.
class FicheroTemporal {
public:
    explicit FicheroTemporal(const char* base)
    {
        const std::string nombre = std::string(base) + "_" + std::to_string(getpid()) + ".bin";
        host = "/tmp/" + nombre;
        motor = "\\tmp\\" + nombre;
    }
    FicheroTemporal(const FicheroTemporal&) = delete;
    FicheroTemporal& operator=(const FicheroTemporal&) = delete;
    ~FicheroTemporal() { std::remove(host.c_str()); }
    std::string host;
    std::string motor;
};

// Fills a host file with n pseudo-random bytes; false when it cannot be written.
bool Llena(const std::string& host, int64_t n)
{
    FILE* out = std::fopen(host.c_str(), "wb");
    if (!out) return false;
    std::vector<unsigned char> bloque(1 << 20);
    std::mt19937 rng(1);
    for (unsigned char& c : bloque) c = static_cast<unsigned char>(rng());
    bool ok = true;
    for (int64_t escritos = 0; ok && escritos < n; escritos += int64_t(bloque.size()))
        ok = std::fwrite(bloque.data(), 1, bloque.size(), out) == bloque.size();
    return std::fclose(out) == 0 && ok;
}

// The 200 MB file, written on first use; false beside it when that failed.
const FicheroTemporal& Fichero_Lectura(bool& ok)
{
    static const FicheroTemporal f("orvex_bench_read");
    static const bool escrito = Llena(f.host, kTamanyoLectura);
    ok = escrito;
    return f;
}

// Positions of the reads: range(1) 0 spreads them over the whole file; 1 keeps runs of 100
// within 64 KiB of a random spot, as tiled rasters and map cells are read.
std::vector<int64_t> Posiciones(bool cercanas)
{
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<int64_t> todo(0, kTamanyoLectura - 65536 - kBytesLectura);
    std::uniform_int_distribution<int64_t> cerca(0, 65536);
    std::vector<int64_t> pos(kLecturas);
    int64_t base = todo(rng);
    for (int i = 0; i < kLecturas; ++i) {
        if (!cercanas) {
            pos[size_t(i)] = todo(rng);
            continue;
        }
        if (i % 100 == 0) base = todo(rng);
        pos[size_t(i)] = base + cerca(rng);
    }
    return pos;
}

// range(0): the open flags (1041 handle, 5137 handle with the cache, 17 stream).
void BM_LecturasDispersas(benchmark::State& state)
{
    bool escrito = false;
    const FicheroTemporal& fichero = Fichero_Lectura(escrito);
    const std::vector<int64_t> pos = Posiciones(state.range(1) != 0);
    TFicheroOLM f;
    if (!escrito || !f.Abre(fichero.motor.c_str(), int(state.range(0)))) {
        state.SkipWithError("cannot open the test file");
        return;
    }
    char buffer[kBytesLectura];
    for (auto _ : state) {
        for (int64_t p : pos) {
            if (!f.LeeBytesPos(p, buffer, kBytesLectura)) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLecturas);
    state.SetBytesProcessed(state.iterations() * kLecturas * kBytesLectura);
}
BENCHMARK(BM_LecturasDispersas)
        ->ArgNames({"flags", "near"})
        ->ArgsProduct({{17, 1041, 5137}, {0, 1}})
        ->Unit(benchmark::kMillisecond);

// range(0): the open flags (18 stream, 1042 handle); pieces of 32,000 bytes with a monitor.
void BM_GuardaBytesMonitorizado(benchmark::State& state)
{
    const FicheroTemporal fichero("orvex_bench_write");
    const std::vector<char> datos(size_t(kTamanyoEscritura), 'w');
    for (auto _ : state) {
        TFicheroOLM f;
        TMonitorProc monitor;
        if (!f.Abre(fichero.motor.c_str(), int(state.range(0))) ||
            !f.GuardaBytes(datos.data(), kTamanyoEscritura, &monitor, -1) || !f.Cierra())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kTamanyoEscritura));
}
BENCHMARK(BM_GuardaBytesMonitorizado)->ArgName("flags")->Arg(18)->Arg(1042)->Unit(benchmark::kMillisecond);

}  // namespace

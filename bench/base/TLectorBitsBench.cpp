// The bit-stream reader in the loop of a cell decoder: 100 million mixed-width fields through
// LeeBits, LeeNumeroCorto and LeeDelta, against the same loop over a reader that never checks
// the end of its buffer: the plain algorithm (one shift and mask per field, a second word at a
// word boundary), and the loads of TLectorBits without its bound. The ratio to the latter is the
// cost of the bound.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/TLectorBits.h"

namespace {

constexpr int64_t kCampos = 100 * 1000 * 1000;
// Fields in one record of the decoder loop below.
constexpr int kCamposRegistro = 8;
// Records in the buffer, read again and again: about 1.5 MB.
constexpr int kRegistros = 100000;

// The reader without a bound, kept here for the comparison.
struct LectorSinLimite {
    const uint8_t* palabra;
    uint32_t posicion;

    void Inicia(const void* data, size_t)
    {
        palabra = static_cast<const uint8_t*>(data);
        posicion = 0;
    }
    uint32_t Palabra() const
    {
        uint32_t w;
        std::memcpy(&w, palabra, 4);
        return w;
    }
    uint32_t Lee(uint32_t n)
    {
        if (posicion + n <= 32) {
            const uint32_t r = static_cast<uint32_t>(uint64_t(Palabra()) >> posicion) & kMascaraBits[n];
            posicion += n;
            if (posicion == 32) {
                palabra += 4;
                posicion = 0;
            }
            return r;
        }
        const uint32_t bajos = 32 - posicion;
        const uint32_t r = Palabra() >> posicion;
        palabra += 4;
        posicion = n - bajos;
        return r | ((Palabra() & kMascaraBits[posicion]) << bajos);
    }
};

// The loads of TLectorBits (both words a field can touch at once) without its bound.
struct LectorSinLimite64 {
    const uint8_t* palabra;
    uint32_t posicion;

    void Inicia(const void* data, size_t)
    {
        palabra = static_cast<const uint8_t*>(data);
        posicion = 0;
    }
    uint32_t Lee(uint32_t n)
    {
        uint64_t w;
        std::memcpy(&w, palabra, 8);
        const uint32_t r = static_cast<uint32_t>(w >> posicion) & kMascaraBits[n];
        const uint32_t p = posicion + n;
        palabra += (p >> 5) << 2;
        posicion = p & 31;
        return r;
    }
};

template <class Lector>
uint32_t LeeBits(Lector& l, int n, bool signo)
{
    uint32_t r = n == 0 ? 0 : l.Lee(static_cast<uint32_t>(n));
    if (signo && n > 0 && ((r >> (n - 1)) & 1)) r |= kMascaraSigno[n];
    return r;
}
template <class Lector>
int LeeNumeroCorto(Lector& l)
{
    const uint32_t p = LeeBits(l, 4, false);
    return p < 8 ? static_cast<int>(p) : static_cast<int>(LeeBits(l, static_cast<int>(p), false));
}
template <class Lector>
int LeeDelta(Lector& l, int anterior)
{
    const uint32_t previo = static_cast<uint32_t>(anterior);
    switch (LeeBits(l, 2, false)) {
        case 0: return static_cast<int>(previo + 1);
        case 1: return static_cast<int>(previo - 1);
        case 2: return static_cast<int>(previo + LeeBits(l, 12, true));
        default: return static_cast<int>(LeeBits(l, 24, false));
    }
}

class EscritorBits {
public:
    void Pon(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i, ++bits) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((v >> i) & 1) bytes.back() |= static_cast<uint8_t>(1u << (bits % 8));
        }
    }
    std::vector<uint8_t> bytes;
    size_t bits = 0;
};

// The buffer of kRegistros records, each of the fields the decoder loop reads.
const std::vector<uint8_t>& Celdas()
{
    static const std::vector<uint8_t> celdas = [] {
        std::mt19937 rng(7);
        EscritorBits w;
        for (int i = 0; i < kRegistros; ++i) {
            w.Pon(rng(), 5);
            w.Pon(rng(), 13);
            const uint32_t p = rng() % 16;
            w.Pon(p, 4);
            if (p >= 8) w.Pon(rng(), static_cast<int>(p));
            for (int k = 0; k < 2; ++k) {
                const uint32_t c = rng() % 4;
                w.Pon(c, 2);
                if (c == 2) w.Pon(rng(), 12);
                if (c == 3) w.Pon(rng(), 24);
            }
            w.Pon(rng(), 27);
            w.Pon(rng(), 1);
            w.Pon(rng(), 32);
        }
        w.bytes.resize((w.bytes.size() + 3) / 4 * 4 + 8, 0);
        return w.bytes;
    }();
    return celdas;
}

template <class Lector>
void Decodifica(benchmark::State& state)
{
    const std::vector<uint8_t>& celdas = Celdas();
    int64_t suma = 0;
    for (auto _ : state) {
        Lector l;
        for (int64_t hechos = 0; hechos < kCampos; hechos += int64_t(kRegistros) * kCamposRegistro) {
            l.Inicia(celdas.data(), celdas.size());
            int previo = 0;
            for (int i = 0; i < kRegistros; ++i) {
                suma += LeeBits(l, 5, false);
                suma += static_cast<int32_t>(LeeBits(l, 13, true));
                suma += LeeNumeroCorto(l);
                previo = LeeDelta(l, previo);
                suma += previo;
                previo = LeeDelta(l, previo);
                suma += previo;
                suma += LeeBits(l, 27, false);
                suma += LeeBits(l, 1, false);
                suma += LeeBits(l, 32, false);
            }
        }
        benchmark::DoNotOptimize(suma);
    }
    state.counters["time_per_field"] = benchmark::Counter(
            double(state.iterations()) * double(kCampos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LectorBits(benchmark::State& state) { Decodifica<TLectorBits>(state); }
void BM_LectorSinLimite(benchmark::State& state) { Decodifica<LectorSinLimite>(state); }
void BM_LectorSinLimite64(benchmark::State& state) { Decodifica<LectorSinLimite64>(state); }

}  // namespace

BENCHMARK(BM_LectorBits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LectorSinLimite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LectorSinLimite64)->Unit(benchmark::kMillisecond);

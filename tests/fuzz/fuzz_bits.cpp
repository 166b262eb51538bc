// The bit-stream reader over an exact-size heap copy of the data, so that a load past the end
// shows. The first byte k (up to 63) is the number of operation bytes that follow; they run in
// turn until the reader has passed the end (4,000 at most), each read checked against a plain
// reference reader of the same stream (bit i is bit i % 8 of byte i / 8).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/TLectorBits.h"

namespace {

constexpr int kMaxOperaciones = 4000;

// The reference: bits read one at a time, 0 past the end.
struct Referencia {
    const uint8_t* datos;
    uint64_t bits;
    uint64_t pos = 0;
    bool fuera = false;

    uint32_t Lee(int n)
    {
        if (n < 0 || n > 32) {
            fuera = true;
            return 0;
        }
        uint32_t r = 0;
        for (int i = 0; i < n; ++i) {
            const uint64_t b = pos + static_cast<uint64_t>(i);
            if (b < bits && ((datos[b / 8] >> (b % 8)) & 1)) r |= 1u << i;
        }
        if (pos + static_cast<uint64_t>(n) > bits) {
            fuera = true;
            pos = bits;
        } else {
            pos += static_cast<uint64_t>(n);
        }
        return r;
    }
};

[[noreturn]] void Difiere(const char* what, uint32_t got, uint32_t want)
{
    std::fprintf(stderr, "%s: read %u, the reference %u\n", what, got, want);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t k = data[0] & 63;
    if (size < 1 + k) return 0;
    const uint8_t* operaciones = data + 1;
    const size_t bytes = size - 1 - k;
    std::unique_ptr<uint8_t[]> copia(new uint8_t[bytes]);
    if (bytes) std::memcpy(copia.get(), data + 1 + k, bytes);

    TLectorBits lector(copia.get(), bytes);
    Referencia ref{copia.get(), static_cast<uint64_t>(bytes) * 8};
    int anterior = 0;
    for (int n = 0; k > 0 && n < kMaxOperaciones && !(lector.Fuera_De_Buffer() && n >= static_cast<int>(k)); ++n) {
        const uint8_t op = operaciones[static_cast<size_t>(n) % k];
        switch (op & 3) {
        case 0:
        case 1: {
            // Widths 0 to 32, and now and then one outside.
            const int w = op >> 2;
            const int ancho = w <= 32 ? w : (w & 1) ? w : -w;
            const bool signo = op & 1;
            uint32_t want = ref.Lee(ancho);
            if (signo && ancho >= 1 && ancho <= 32 && ((want >> (ancho - 1)) & 1)) want |= kMascaraSigno[ancho];
            const uint32_t got = LeeBits(lector, ancho, signo);
            if (got != want) Difiere("LeeBits", got, want);
            break;
        }
        case 2: {
            uint32_t want = ref.Lee(4);
            if (want >= 8) want = ref.Lee(static_cast<int>(want));
            const uint32_t got = static_cast<uint32_t>(LeeNumeroCorto(lector));
            if (got != want) Difiere("LeeNumeroCorto", got, want);
            break;
        }
        default: {
            const uint32_t previo = static_cast<uint32_t>(anterior);
            uint32_t want;
            switch (ref.Lee(2)) {
            case 0: want = previo + 1; break;
            case 1: want = previo - 1; break;
            case 2: {
                uint32_t d = ref.Lee(12);
                if (d & 0x800) d |= 0xFFFFF000u;
                want = previo + d;
                break;
            }
            default: want = ref.Lee(24); break;
            }
            const uint32_t got = static_cast<uint32_t>(LeeDelta(lector, anterior));
            if (got != want) Difiere("LeeDelta", got, want);
            anterior = static_cast<int>(got);
            break;
        }
        }
        if (lector.Fuera_De_Buffer() != ref.fuera) Difiere("Fuera_De_Buffer", lector.Fuera_De_Buffer(), ref.fuera);
    }
    return 0;
}

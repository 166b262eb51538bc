// The bit-stream reader of the compact map formats: fields of 0 to 32 bits packed from the least
// significant bit of 32-bit little-endian words upwards, a field that does not fit in the rest of
// a word taking its high bits from the low end of the next one. The reader holds the end of its
// buffer: bits past it read as 0 and raise a flag, and no byte past it is ever loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The low n bits set, for n = 0 to 32.
inline constexpr uint32_t kMascaraBits[33] = {
    0x00000000, 0x00000001, 0x00000003, 0x00000007, 0x0000000F, 0x0000001F,
    0x0000003F, 0x0000007F, 0x000000FF, 0x000001FF, 0x000003FF, 0x000007FF,
    0x00000FFF, 0x00001FFF, 0x00003FFF, 0x00007FFF, 0x0000FFFF, 0x0001FFFF,
    0x0003FFFF, 0x0007FFFF, 0x000FFFFF, 0x001FFFFF, 0x003FFFFF, 0x007FFFFF,
    0x00FFFFFF, 0x01FFFFFF, 0x03FFFFFF, 0x07FFFFFF, 0x0FFFFFFF, 0x1FFFFFFF,
    0x3FFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF,
};

// Bits n - 1 to 31 set, for n = 1 to 32 (the sign extension of an n-bit field); 0 for n = 0.
inline constexpr uint32_t kMascaraSigno[33] = {
    0x00000000, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFC, 0xFFFFFFF8, 0xFFFFFFF0,
    0xFFFFFFE0, 0xFFFFFFC0, 0xFFFFFF80, 0xFFFFFF00, 0xFFFFFE00, 0xFFFFFC00,
    0xFFFFF800, 0xFFFFF000, 0xFFFFE000, 0xFFFFC000, 0xFFFF8000, 0xFFFF0000,
    0xFFFE0000, 0xFFFC0000, 0xFFF80000, 0xFFF00000, 0xFFE00000, 0xFFC00000,
    0xFF800000, 0xFF000000, 0xFE000000, 0xFC000000, 0xF8000000, 0xF0000000,
    0xE0000000, 0xC0000000, 0x80000000,
};

// A reader over a buffer in memory; a plain value that decoders keep on their stack.
class TLectorBits {
public:
    // Reads nothing: every read gives 0 and raises the flag.
    TLectorBits() : palabra(nullptr), posicion(0), fin(nullptr), fuera(false) {}
    // Reads the bytes bytes at data from their first bit.
    TLectorBits(const void* data, size_t bytes) { Inicia(data, bytes); }

    // Starts again at the first bit of the bytes bytes at data, the flag cleared.
    void Inicia(const void* data, size_t bytes)
    {
        palabra = static_cast<const uint8_t*>(data);
        posicion = 0;
        fin = palabra + bytes;
        fuera = false;
    }
    // True once a read asked for bits past the end or for a width outside 0 to 32.
    bool Fuera_De_Buffer() const { return fuera; }

    const uint8_t* palabra;  // the word that holds the next unread bit
    uint32_t posicion;       // bits of that word already read, 0 to 31
    const uint8_t* fin;      // the end of the buffer
    bool fuera;              // a read went past the end or had a bad width
};

namespace lector_bits_detalle {

// The 8 bytes at p as a little-endian value.
inline uint64_t Carga64(const uint8_t* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
}

// A read near or past the end of the buffer, or of a bad width: only the bytes before the end
// are loaded; the bits missing read as 0 and raise the flag, after which the reader stays at
// the end.
inline uint32_t Lee_Borde(TLectorBits& l, int n)
{
    if (n < 0 || n > 32) {
        l.fuera = true;
        return 0;
    }
    if (n == 0) return 0;
    const ptrdiff_t quedan = l.fin > l.palabra ? l.fin - l.palabra : 0;
    const size_t bytes = quedan < 8 ? static_cast<size_t>(quedan) : 8;
    uint8_t copia[8] = {};
    if (bytes != 0) std::memcpy(copia, l.palabra, bytes);
    const uint32_t r = static_cast<uint32_t>(Carga64(copia) >> l.posicion) & kMascaraBits[n];
    const uint32_t p = l.posicion + static_cast<uint32_t>(n);
    if (p > bytes * 8) {
        l.fuera = true;
        l.palabra = l.fin;
        l.posicion = 0;
    } else {
        l.palabra += (p >> 5) << 2;
        l.posicion = p & 31;
    }
    return r;
}

}  // namespace lector_bits_detalle

// The next n bits (0 to 32); with signo, bit n - 1 of the field is extended to the bits above it.
inline uint32_t LeeBits(TLectorBits& l, int n, bool signo)
{
    const uint32_t ancho = static_cast<uint32_t>(n);
    uint32_t r;
    if (ancho <= 32 && l.fin - l.palabra >= 8) {
        // Both words a field can touch lie in the buffer.
        r = static_cast<uint32_t>(lector_bits_detalle::Carga64(l.palabra) >> l.posicion) & kMascaraBits[ancho];
        const uint32_t p = l.posicion + ancho;
        l.palabra += (p >> 5) << 2;
        l.posicion = p & 31;
    } else {
        r = lector_bits_detalle::Lee_Borde(l, n);
    }
    if (signo && ancho - 1 < 32 && ((r >> (ancho - 1)) & 1)) r |= kMascaraSigno[ancho];
    return r;
}

// A 4-bit prefix p: 0 to 7 is the value; 8 to 15 says that the value follows in p bits.
inline int LeeNumeroCorto(TLectorBits& l)
{
    const uint32_t p = LeeBits(l, 4, false);
    return p < 8 ? static_cast<int>(p) : static_cast<int>(LeeBits(l, static_cast<int>(p), false));
}

// A 2-bit code: 0 the previous value + 1, 1 the previous value - 1, 2 the previous value plus the
// signed 12-bit difference that follows, 3 the unsigned 24-bit value that follows.
inline int LeeDelta(TLectorBits& l, int anterior)
{
    const uint32_t previo = static_cast<uint32_t>(anterior);
    switch (LeeBits(l, 2, false)) {
        case 0: return static_cast<int>(previo + 1);
        case 1: return static_cast<int>(previo - 1);
        case 2: return static_cast<int>(previo + LeeBits(l, 12, true));
        default: return static_cast<int>(LeeBits(l, 24, false));
    }
}

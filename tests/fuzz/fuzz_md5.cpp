// MD5 fed in pieces against the digest of the whole: the first byte seeds the lengths of the
// pieces (0 to 127 bytes each), the rest is the data.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/MD5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    uint32_t semilla = data[0] * 2654435761u + 1;
    const uint8_t* p = data + 1;
    const uint32_t n = static_cast<uint32_t>(size - 1);
    MD5_CTX ctx;
    MD5Init(&ctx);
    for (uint32_t hecho = 0; hecho < n;) {
        semilla = semilla * 1103515245u + 12345u;
        uint32_t pieza = (semilla >> 16) % 128;
        if (pieza > n - hecho) pieza = n - hecho;
        MD5Update(&ctx, p + hecho, pieza);
        hecho += pieza;
    }
    uint8_t piezas[16];
    uint8_t entero[16];
    MD5Final(piezas, &ctx);
    MD5Digest(p, static_cast<int32_t>(n), entero);
    if (std::memcmp(piezas, entero, sizeof piezas) != 0) __builtin_trap();
    return 0;
}

// The texture font reader (TDatosFuenteGL::Lee) over an exact-size heap copy of the input, which
// is a whole font file. An accepted file is checked against its own header: the glyph table
// holds last - first + 1 finite glyphs of sizes 0..1, and the texture lies inside the bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "graphics/TFuenteGL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> copia(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copia.get(), data, size);
    TDatosFuenteGL d;
    const char* error = nullptr;
    if (!d.Lee(copia.get(), size, error)) {
        if (error == nullptr) std::abort();
        return 0;
    }
    if (d.ancho < 1 || d.ancho > 1024 || d.alto < 1 || d.alto > 1024) std::abort();
    if (d.primero < 0 || d.primero > d.ultimo || d.ultimo > 255) std::abort();
    if (d.glifos.size() != size_t(d.ultimo - d.primero + 1)) std::abort();
    for (const TGlifoGL& g : d.glifos)
        if (!std::isfinite(g.tx1) || !std::isfinite(g.ty2) || g.dx < 0 || g.dx > 1 || g.dy < 0 || g.dy > 1)
            std::abort();
    const size_t tex = size_t(d.ancho) * size_t(d.alto) * 2;
    if (d.texels < copia.get() || d.texels + tex > copia.get() + size) std::abort();
    // Every texel is readable.
    unsigned suma = 0;
    for (size_t i = 0; i < tex; ++i) suma += d.texels[i];
    return suma == 0xFFFFFFFFu ? 1 : 0;
}

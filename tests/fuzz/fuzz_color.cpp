// Colour texts of skins and settings ("RRGGBB", "AARRGGBB", "#" and blanks): the bytes as one
// text. The colour keeps its top byte 0 and the alpha stays within a byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/TColoresIG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string texto(reinterpret_cast<const char*>(data), size);
    TColorIG c;
    int alpha = -1;
    c.DecodeFromString(texto.c_str(), &alpha);
    if ((c.color >> 24) != 0) __builtin_trap();
    if (alpha < -1 || alpha > 255) __builtin_trap();
    return 0;
}

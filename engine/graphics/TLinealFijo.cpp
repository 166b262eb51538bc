/*
 * Fits a line through two pairs of values once in Define, so that Aplica maps each later value
 * with integer arithmetic alone.
 */
#include "graphics/TLinealFijo.h"

#include <cmath>

namespace {

// (a * factor) >> bits without overflowing the product.
int64_t Escala(int64_t a, int64_t factor, int bits)
{
    return static_cast<int64_t>((static_cast<__int128>(a) * factor) >> bits);
}

}  // namespace

void TLinealFijo::Define(int a1, int a2, int b1, int b2)
{
    bits = 20;
    factor = 0;
    offset = 0;
    const double db = double(b1) - double(b2), da = double(a1) - double(a2);
    if (std::fabs(db * da) < 1e-5) return;
    factor = static_cast<int64_t>(db / da * 1048576.0);
    // Taking 10 to 0 and 20 to 5 gives factor 524288 and offset 0 - 5 = -5.
    offset = static_cast<int32_t>(b1 - Escala(a1, factor, bits));
}

int32_t TLinealFijo::Aplica(int a) const { return static_cast<int32_t>(Escala(a, factor, bits) + offset); }

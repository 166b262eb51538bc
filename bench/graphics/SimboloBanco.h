// The masked symbol the graphics benchmarks draw: 32 x 32 pixels of 32 bits, transparent outside
// a disc of radius 15.
#pragma once

#include <cstdint>

#include "graphics/DibIGyMask.h"

inline void Simbolo(TDibIGyMask& m)
{
    m.imagen.Crea(32, -32, 32, 0, nullptr);
    uint8_t* p = static_cast<uint8_t*>(m.imagen.GetBits());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x, p += 4) {
            const bool dentro = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 225;
            p[0] = uint8_t(x * 8), p[1] = uint8_t(y * 8), p[2] = 200, p[3] = dentro ? 255 : 0;
        }
}

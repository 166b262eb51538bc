// TSizeIG: a size in device pixels, and the power-of-two test of texture sizes.
#pragma once

#include <cstdint>

struct TSizeIG {
    // 0 by 0.
    constexpr TSizeIG() : cx(0), cy(0) {}
    constexpr TSizeIG(int cx_, int cy_) : cx(cx_), cy(cy_) {}
    bool operator==(const TSizeIG& o) const { return cx == o.cx && cy == o.cy; }

    int32_t cx;
    int32_t cy;
};

// n when v is 2 to the power n, else 0 (also for 0 and negative values).
int Log2_Exacto(int v);

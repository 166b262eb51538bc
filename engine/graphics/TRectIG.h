// Integer device rectangle in the platform rectangle's field order.
#pragma once

#include <cstdint>

// Rectangle of four signed 32-bit edges: left, top, right, bottom.
struct TRectIG {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    constexpr TRectIG(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
};

// Integer device point.
#pragma once

#include <cstdint>

// A point of two signed 32-bit pixel coordinates.
struct TPointIG {
    int32_t x;
    int32_t y;

    // (0, 0).
    constexpr TPointIG() : x(0), y(0) {}
    constexpr TPointIG(int x_, int y_) : x(x_), y(y_) {}
};

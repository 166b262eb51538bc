// Integer device point.
#pragma once

#include <cstdint>

// A point of two signed 32-bit device coordinates.
struct TPointIG {
    int32_t x;
    int32_t y;

    // The origin (0, 0).
    constexpr TPointIG() : x(0), y(0) {}
    // The point (px, py).
    constexpr TPointIG(int px, int py) : x(px), y(py) {}
};

// TPointIG: an integer point in device pixels, with the distances the painters compare.
#pragma once

#include <climits>
#include <cstdint>

#include "base/vector2D.h"

struct TPointIG {
    // (0, 0).
    constexpr TPointIG() : x(0), y(0) {}
    constexpr TPointIG(int x_, int y_) : x(x_), y(y_) {}

    // Each coordinate of v truncated toward zero (kept within the 32-bit range).
    static TPointIG TPointIG_vector2D(const vector2D& v);

    TPointIG operator+(const TPointIG& o) const { return TPointIG(x + o.x, y + o.y); }
    TPointIG operator-(const TPointIG& o) const { return TPointIG(x - o.x, y - o.y); }
    TPointIG& operator+=(const TPointIG& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Each coordinate multiplied by f and truncated toward zero (kept within the 32-bit range).
    TPointIG& operator*=(double f);
    bool operator==(const TPointIG& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TPointIG& o) const { return !(*this == o); }
    // The length sqrt(x*x + y*y).
    double Modulo() const;

    int32_t x;
    int32_t y;
};

// Truncates d toward zero into the 32-bit range (NaN gives 0).
int32_t Trunca_Int32(double d);
// A 64-bit integer held in the 32-bit range.
inline int32_t Satura_Int32(int64_t v)
{
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}

// dx*dx + dy*dy of two points, in 64-bit integers (exact for differences below 2^31).
int64_t Distancia2_PointIG(const TPointIG& a, const TPointIG& b);
// Squared distance of (x1, y1) and (x2, y2): differences in float, squares summed in double.
double Distancia2_Float(float x1, float y1, float x2, float y2);

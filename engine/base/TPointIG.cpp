/*
 * Converts and measures pixel points; conversions from double go through Trunca_Int32, so
 * out-of-range results clamp instead of overflowing.
 */
#include "base/TPointIG.h"

#include <cmath>
#include <limits>

int32_t Trunca_Int32(double d)
{
    // Only NaN differs from itself; it would fail both range tests and reach an undefined cast.
    if (!(d == d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

TPointIG TPointIG::TPointIG_vector2D(const vector2D& v) { return TPointIG(Trunca_Int32(v.x), Trunca_Int32(v.y)); }

TPointIG& TPointIG::operator*=(double f)
{
    x = Trunca_Int32(x * f);
    y = Trunca_Int32(y * f);
    return *this;
}

double TPointIG::Modulo() const
{
    const double dx = x, dy = y;
    return std::sqrt(dx * dx + dy * dy);
}

int64_t Distancia2_PointIG(const TPointIG& a, const TPointIG& b)
{
    // Widened before subtracting: 1500000000 minus -1500000000 needs more than 32 bits.
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

double Distancia2_Float(float x1, float y1, float x2, float y2)
{
    const float dx = x1 - x2, dy = y1 - y2;
    return double(dx) * dx + double(dy) * dy;
}

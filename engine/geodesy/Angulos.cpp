#include "geodesy/Angulos.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPiMedios = 1.5707963267948966;
constexpr double kDosPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

}  // namespace

double AngleCompl_PI2(double a) { return kPiMedios - a; }

double AngleNorm_2PI(double a)
{
    if (!std::isfinite(a)) return std::numeric_limits<double>::quiet_NaN();
    if (a >= 0 && a <= kDosPi) return a;
    // The remainder is exact and keeps the sign of a: one turn at most is left to add, and an
    // angle within one turn of the range comes out as a single step would give it.
    const double r = std::fmod(a, kDosPi);
    return r < 0 ? r + kDosPi : r + 0.0;
}

double AngleDiff_PI(double a, double b)
{
    const double d = a - b;
    if (!std::isfinite(d)) return std::numeric_limits<double>::quiet_NaN();
    if (d >= -kPi && d <= kPi) return d;
    // The remainder within one turn, then one step of 2pi into the range.
    const double r = std::fmod(d, kDosPi);
    if (r > kPi) return r - kDosPi;
    if (r < -kPi) return r + kDosPi;
    return r;
}

#include "geodesy/Angulos.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPiMedios = 1.5707963267948966;
constexpr double kDosPi = 6.283185307179586;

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

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geodesy/Angulos.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDosPi = 6.283185307179586;

// The reduction by whole steps, which the remainder must reproduce within one turn of the range.
double Por_Pasos(double a)
{
    while (a > kDosPi) a -= kDosPi;
    while (a < 0) a += kDosPi;
    return a;
}

TEST(Angulos, AngleCompl_PI2TurnsAnAngleIntoABearing)
{
    EXPECT_DOUBLE_EQ(AngleCompl_PI2(0), kPi / 2);        // along +x: east
    EXPECT_DOUBLE_EQ(AngleCompl_PI2(kPi / 2), 0);        // along +y: north
    EXPECT_DOUBLE_EQ(AngleCompl_PI2(kPi), -kPi / 2);     // along -x: west, before normalising
    EXPECT_DOUBLE_EQ(AngleCompl_PI2(AngleCompl_PI2(1.25)), 1.25);
}

TEST(Angulos, AngleNorm_2PIBringsAnglesIntoOneTurn)
{
    struct Caso {
        double a, esperado;
    };
    const Caso casos[] = {
        {0, 0},
        {kDosPi, kDosPi},  // the upper end stays
        {kPi, kPi},
        {-kPi / 2, 3 * kPi / 2},
        {5 * kPi / 2, kPi / 2},
        {-kDosPi, 0},
        {-1e-20, kDosPi},  // a step would round to 2pi as well
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(AngleNorm_2PI(c.a), c.esperado) << c.a;
    // Within one turn of the range the result is the one the steps give, to the bit.
    for (double a = -kDosPi + 0.001; a < 2 * kDosPi; a += 0.0137) EXPECT_EQ(AngleNorm_2PI(a), Por_Pasos(a)) << a;
}

TEST(Angulos, AngleNorm_2PIOfHugeAndNonFiniteAngles)
{
    // Far outside the range: no stepping, the result lies in the range and is the exact remainder.
    for (double a : {1e300, -1e300, 1e17 + 0.5, -123456789.25}) {
        const double r = AngleNorm_2PI(a);
        EXPECT_GE(r, 0) << a;
        EXPECT_LE(r, kDosPi) << a;
        const double resto = std::fmod(a, kDosPi);
        EXPECT_EQ(r, resto < 0 ? resto + kDosPi : resto) << a;
    }
    EXPECT_TRUE(std::isnan(AngleNorm_2PI(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(AngleNorm_2PI(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(AngleNorm_2PI(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace

TEST(Angulos, AngleDiff_PIBringsDifferencesIntoHalfATurnEachWay)
{
    const double pi = 3.141592653589793;
    const struct {
        double a, b, expected;
    } casos[] = {
        {0.5, 0.2, 0.3},           // already in range
        {0.1, 2 * pi - 0.1, 0.2},  // across north
        {2 * pi - 0.1, 0.1, -0.2},
        {pi, 0, pi},               // the bounds stay
        {-pi, 0, -pi},
        {7 * pi + 0.25, 0, -pi + 0.25},  // several turns
        {-9 * pi - 0.25, 0, pi - 0.25},
    };
    for (const auto& c : casos) EXPECT_NEAR(AngleDiff_PI(c.a, c.b), c.expected, 1e-12) << c.a << " " << c.b;
    EXPECT_TRUE(std::isnan(AngleDiff_PI(std::numeric_limits<double>::infinity(), 0)));
    EXPECT_TRUE(std::isnan(AngleDiff_PI(0, std::nan(""))));
    const double enorme = AngleDiff_PI(1e300, 0);
    EXPECT_TRUE(enorme >= -pi && enorme <= pi) << enorme;
}

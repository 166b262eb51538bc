/*
 * Does the vector arithmetic that is not inline, plus rounding, line fitting, angle reduction and
 * two plane predicates. Lengths are compared with small tolerances before anything is divided by
 * them; operator/ itself leaves a zero divisor to its caller. PointSegmentDistance asks
 * AngleAtVertex whether a point lies between the segment's ends.
 */
#include "base/vector2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

vector2D vector2D::operator/(double s) const
{
    const double k = 1.0 / s;
    return vector2D(x * k, y * k);
}

double vector2D::Length() const
{
    return std::sqrt(x * x + y * y);
}

bool vector2D::Normalize()
{
    const double len = Length();
    if (len < 1e-9) return false;
    x /= len;
    y /= len;
    return true;
}

double vector2D::Angle() const
{
    return std::atan2(y, x);
}

void vector2D::Set_Polar(double r, double a)
{
    x = r * std::cos(a);
    y = r * std::sin(a);
}

void vector2D::Get_Polar(double& r, double& a) const
{
    if (std::fabs(x) < 1e-5 && std::fabs(y) < 1e-5) {
        r = 0;
        a = 0;
        return;
    }
    r = Length();
    a = std::atan2(y, x);
}

vector3D vector3D::operator/(double s) const
{
    const double k = 1.0 / s;
    return vector3D(x * k, y * k, z * k);
}

vector3D vector3D::Cross(const vector3D& a, const vector3D& b)
{
    return vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double vector3D::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

bool vector3D::Normalize()
{
    const double len = Length();
    if (len < 1e-9) return false;
    x /= len;
    y /= len;
    z /= len;
    return true;
}

vector3D vector3D::Perpendicular() const
{
    if (std::fabs(x) > 1e-6 || std::fabs(y) > 1e-5) return vector3D(y, -x, 0);
    // Here x and y are close to 0, so (y, -x, 0) would nearly vanish; (0, 0, 2) gives (2, 0, 0)
    // instead.
    if (std::fabs(z) > 1e-5) return vector3D(z, 0, -x);
    return vector3D(0, 0, 0);
}

double RoundNearest(double x)
{
    const double lo = std::floor(x);
    const double hi = std::ceil(x);
    return (x - lo <= hi - x) ? lo : hi;
}

void LineThroughPoints(TSlopeIntercept& result, double x1, double x2, double y1, double y2)
{
    // Only a vertical pair has no such line; a horizontal one has slope 0.
    const double scale = std::max({1.0, std::fabs(x1), std::fabs(x2)});
    // The tolerance grows with the coordinates: for x values near 1000000, a difference up to
    // about 0.001 counts as vertical.
    if (std::fabs(x1 - x2) <= 1e-9 * scale) {
        result.slope = 0;
        result.intercept = 0;
        return;
    }
    result.slope = (y1 - y2) / (x1 - x2);
    result.intercept = y1 - result.slope * x1;
}

double Dot4(const double a[4], const double b[4])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

void NormalizeAngle(double& a)
{
    if (!std::isfinite(a)) {
        a = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // An angle of 10 is 3.717 after the remainder and -2.566 after one step.
    const double pi = 3.14159265358979323846;
    const double twoPi = 2 * pi;
    // The remainder is exact and leaves angles inside -2pi..2pi untouched, so at most one
    // step below is left and values already in range come out unchanged.
    a = std::fmod(a, twoPi);
    while (a > pi) a -= twoPi;
    while (a < -pi) a += twoPi;
}

int AngleAtVertex(const vector2D& a, const vector2D& b, const vector2D& c)
{
    const vector2D d1 = a - b;
    const vector2D d2 = c - b;
    double zero = 1e-10;
    double eps = 1e-5;
    // Short spans in small coordinates (degrees) need finer tolerances.
    if (vector2D::Distancia2(a, c) < 1 && std::fabs(a.y) < 100) {
        zero = 1e-18;
        eps = 1e-12;
    }
    if (std::fabs(d1.x) + std::fabs(d1.y) < zero || std::fabs(d2.x) + std::fabs(d2.y) < zero) return 2;
    // The sign of the dot product tells the kind of angle; with b at (0, 0), a at (-1, 0) and c at
    // (2, 0) it is -2, so the answer is 1.
    const double k = vector2D::Dot(d1, d2);
    if (k < -eps) return 1;
    if (k >= eps) return 0;
    return 2;
}

double PointSegmentDistance(const vector2D& p, const vector2D& s1, const vector2D& s2, vector2D* foot)
{
    const vector2D d = s2 - p;
    const vector2D e = s2 - s1;
    const double lenD = d.Length();
    const double lenE = e.Length();
    if (lenE < 1e-5) {
        if (foot) *foot = s1;
        return lenD;
    }
    if (lenD < 1e-5) {
        if (foot) *foot = s2;
        return 0;
    }
    const vector2D u = d / lenD;
    const vector2D w = e / lenE;
    const double c = std::fabs(vector2D::Cross(u, w));
    if (c < 1e-6) {
        // p lies on the segment's line.
        if (AngleAtVertex(s1, p, s2) != 1) return -1;
        if (foot) *foot = p;
        return 0;
    }
    // With s1 (0, 0), s2 (10, 0) and p (4, 3), h is 3 and s is 6: the distances of the foot from p
    // and from s2.
    const double h = c * lenD;
    const double t = lenD * lenD - h * h;
    // Rounding can bring t just below 0, where the square root would be NaN.
    const double s = t > 0 ? std::sqrt(t) : 0;
    const vector2D plus = s2 + w * s;
    const vector2D minus = s2 - w * s;
    // The foot may lie on either side of s2, so the candidate nearer to p is taken: (4, 0) over
    // (16, 0) in the example.
    const vector2D f = vector2D::Distancia2(plus, p) < vector2D::Distancia2(minus, p) ? plus : minus;
    // The foot is stored even when it lies outside the segment and -1 is returned; the on-line
    // case above leaves it untouched then.
    if (foot) *foot = f;
    return AngleAtVertex(s1, f, s2) == 1 ? h : -1;
}

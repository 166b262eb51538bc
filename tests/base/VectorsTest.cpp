/*
 * Checks the plane and space geometry of base/vector2D.h and base/TLine2D.h, from rounding and
 * angles to lines, segments and planes. Many tests walk a local table of inputs and expected
 * results and print the input on failure, so the failing row can be told. Results that must come
 * back untouched or exact are compared with EXPECT_EQ, and those that pass through roots,
 * divisions or trigonometry get a tolerance. Output arguments often start with values no correct
 * result would have, which shows whether a function wrote to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/TLine2D.h"
#include "base/vector2D.h"

namespace {

const double kPi = 3.14159265358979323846;

TEST(VectorsTest, RoundNearestTakesTheFloorAtAnExactHalf)
{
    struct Case { double in, out; };
    // An exact half goes towards minus infinity, so 2.5 gives 2 but -2.5 gives -3.
    const Case cases[] = {
        {2.5, 2}, {2.6, 3}, {-2.5, -3}, {4, 4}, {-2.6, -3}, {0.5, 0}, {-0.5, -1}, {2.4999, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundNearest(c.in), c.out) << c.in;
}

TEST(VectorsTest, NormalizeAngleKeepsBothEndsAndInRangeValuesExactly)
{
    // The range is closed at both ends. Exact equality is required because adding and subtracting
    // a turn could change the last bits of a value that was already inside.
    const double inside[] = {kPi, -kPi, 0.5, -3.0, kPi - 1e-15, 0.0};
    for (double a : inside) {
        double v = a;
        NormalizeAngle(v);
        EXPECT_EQ(v, a);
    }
    struct Case { double in, out; };
    // Whole turns are removed: 7π/2 - 4π = -π/2, and -21π/2 + 10π = -π/2.
    const Case cases[] = {
        {3 * kPi / 2, -kPi / 2}, {-3 * kPi / 2, kPi / 2}, {2 * kPi, 0}, {7 * kPi / 2, -kPi / 2},
        {-21 * kPi / 2, -kPi / 2},
    };
    for (const Case& c : cases) {
        double v = c.in;
        NormalizeAngle(v);
        EXPECT_NEAR(v, c.out, 1e-12) << c.in;
    }
}

TEST(VectorsTest, NormalizeAngleOfHugeOrNonFiniteValuesEnds)
{
    // Near 1e300 neighbouring doubles lie much further apart than a turn, so subtracting 2π
    // changes nothing and a loop doing so would never end. Only the range is checked, as such a
    // value has no meaningful angle.
    for (double a : {1e300, -1e300, 1e18, -123456789.0}) {
        double v = a;
        NormalizeAngle(v);
        EXPECT_TRUE(v >= -kPi && v <= kPi) << a << " -> " << v;
    }
    // No angle exists for these, and the result is NaN for all three; isnan is needed because NaN
    // is unequal even to itself.
    for (double a : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        double v = a;
        NormalizeAngle(v);
        EXPECT_TRUE(std::isnan(v)) << a;
    }
}

TEST(VectorsTest, NormalizeRefusesAlmostZeroVectors)
{
    // A refused vector keeps its components, so a caller that ignores the result still has the old
    // values.
    vector2D tiny(1e-10, 0);
    EXPECT_FALSE(tiny.Normalize());
    EXPECT_EQ(tiny.x, 1e-10);
    EXPECT_EQ(tiny.y, 0);
    vector2D v(3, 4);
    EXPECT_TRUE(v.Normalize());
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);

    vector3D tiny3(0, 1e-10, 0);
    EXPECT_FALSE(tiny3.Normalize());
    EXPECT_EQ(tiny3.y, 1e-10);
    vector3D v3(0, 3, 4);
    EXPECT_TRUE(v3.Normalize());
    EXPECT_DOUBLE_EQ(v3.Length(), 1);
    EXPECT_DOUBLE_EQ(v3.z, 0.8);
}

TEST(VectorsTest, ArithmeticAndProducts)
{
    const vector2D a(1, 2), b(3, -4);
    EXPECT_EQ(vector2D::Cross(a, b), 1 * -4 - 2 * 3);
    EXPECT_EQ(vector2D::Dot(a, b), 3 - 8);
    // Distancia2 is the squared distance, 2² + 6² = 40, with no root taken.
    EXPECT_EQ(vector2D::Distancia2(a, b), 4 + 36);
    EXPECT_DOUBLE_EQ(vector2D::Distance(a, b), std::sqrt(40.0));
    // Perpendicular turns (x, y) into (y, -x), a quarter turn clockwise.
    const vector2D p = a.Perpendicular();
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, -1);
    // Works out as (1, -0.5) - (-2, -4) = (3, 3.5).
    const vector2D q = (a + b) / 4 - vector2D::Negate(a) * 2;
    EXPECT_DOUBLE_EQ(q.x, 1 + 2);
    EXPECT_DOUBLE_EQ(q.y, -0.5 + 4);
    const vector2D f = vector2D::FromFloats(0.1f, -2.5f);
    // The float nearest 0.1 differs from the double 0.1, so the expected value is widened in the
    // same way.
    EXPECT_EQ(f.x, static_cast<double>(0.1f));
    EXPECT_EQ(f.y, -2.5);

    const vector3D x(1, 0, 0), y(0, 1, 0);
    const vector3D z = vector3D::Cross(x, y);
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    EXPECT_EQ(z.z, 1);
    // The components are 2·6 - 3·5, 3·4 - 1·6 and 1·5 - 2·4.
    const vector3D c = vector3D::Cross(vector3D(1, 2, 3), vector3D(4, 5, 6));
    EXPECT_EQ(c.x, -3);
    EXPECT_EQ(c.y, 6);
    EXPECT_EQ(c.z, -3);
    EXPECT_EQ(vector3D::Dot(vector3D(1, 2, 3), vector3D(4, 5, 6)), 32);
    EXPECT_DOUBLE_EQ(vector3D::Distance(vector3D(1, 2, 3), vector3D(1, 5, 7)), 5);

    const double d1[4] = {1, 2, 3, 4}, d2[4] = {5, 6, 7, 8};
    EXPECT_EQ(Dot4(d1, d2), 70);
}

TEST(VectorsTest, PolarForm)
{
    // Starting at -1 shows that both outputs are set to 0 for a vector of almost no length, not
    // left alone.
    double r = -1, a = -1;
    vector2D(1e-6, -1e-6).Get_Polar(r, a);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(a, 0);
    vector2D(0, 2).Get_Polar(r, a);
    EXPECT_DOUBLE_EQ(r, 2);
    EXPECT_DOUBLE_EQ(a, kPi / 2);
    // The negative x axis gives +π, not -π.
    vector2D(-1, 0).Get_Polar(r, a);
    EXPECT_DOUBLE_EQ(a, kPi);

    vector2D v;
    v.Set_Polar(2, 3 * kPi / 4);
    EXPECT_NEAR(v.x, -std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(v.y, std::sqrt(2.0), 1e-15);
    EXPECT_DOUBLE_EQ(v.Angle(), 3 * kPi / 4);
}

TEST(VectorsTest, LineThroughPointsRejectsOnlyVerticalPairs)
{
    struct Case { double x1, y1, x2, y2, slope, intercept; };
    // The first row has slope (5 - 1) / (2 - 0) = 2 and meets x = 0 at 1. The vertical test is
    // relative to the size of x: a gap of 1e-4 is negligible beside 1e6, while 1e-3 next to 0 is
    // not.
    const Case cases[] = {
        {0, 1, 2, 5, 2, 1},
        {0, 1, 2, 1, 0, 1},                      // horizontal: y = 1
        {1, 0, 1, 5, 0, 0},                      // vertical
        {1e6, 0, 1e6 + 1e-4, 5, 0, 0},           // vertical within the relative tolerance
        {0, 0, 1e-3, 1e-3, 1, 0},                // a short pair still has its line
        {-2, 3, 2, -1, -1, 1},
    };
    for (const Case& c : cases) {
        TSlopeIntercept line{-7, -7};
        // Both x values come before both y values, unlike the order in the table. For a vertical
        // pair the -7 start values are overwritten with zeros.
        LineThroughPoints(line, c.x1, c.x2, c.y1, c.y2);
        EXPECT_DOUBLE_EQ(line.slope, c.slope) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(line.intercept, c.intercept) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(VectorsTest, AngleAtVertex)
{
    struct Case { vector2D a, b, c; int kind; };
    // The vertex is b. A straight continuation gives 1, a right angle gives 2 and the 45 degree
    // corner gives 0; a side of no length also gives 2.
    const Case cases[] = {
        {{0, 0}, {1, 0}, {2, 0}, 1},
        {{0, 0}, {1, 0}, {1, 5}, 2},
        {{0, 0}, {1, 0}, {0, 1}, 0},
        {{0, 0}, {0, 0}, {2, 0}, 2},
        {{0, 0}, {2, 0}, {2, 0}, 2},
        // Degree-sized spans take the fine tolerance; the same span far from the equator not.
        {{0, 0}, {0.001, 0}, {0.002, 0}, 1},
        {{0, 100}, {0.001, 100}, {0.002, 100}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AngleAtVertex(c.a, c.b, c.c), c.kind) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
}

TEST(VectorsTest, PointSegmentDistance)
{
    const vector2D s1(0, 0), s2(2, 0);
    // A foot that still holds these values was never written.
    const vector2D untouched(-99, -99);
    struct Case { vector2D p; double distance; vector2D foot; };
    // A distance of -1 means that the foot is not on the segment. For this purpose the first end
    // is outside and the second inside: (0, 0) gives -1 and (2, 0) gives 0.
    const Case cases[] = {
        {{1, 1}, 1, {1, 0}},
        {{3, 1}, -1, {3, 0}},      // perpendicular beyond the second end; the foot is stored
        {{1, 0}, 0, {1, 0}},
        {{2, 0}, 0, {2, 0}},       // on the second end
        {{0, 0}, -1, untouched},   // on the first end
        {{-1, 0}, -1, untouched},  // on the line, outside
        {{1, -3}, 3, {1, 0}},
        {{0, 1}, -1, {0, 0}},      // perpendicular on the first end
    };
    for (const Case& c : cases) {
        vector2D foot = untouched;
        const double d = PointSegmentDistance(c.p, s1, s2, &foot);
        EXPECT_NEAR(d, c.distance, 1e-12) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(foot.x, c.foot.x, 1e-12) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(foot.y, c.foot.y, 1e-12) << c.p.x << "," << c.p.y;
        // The foot is optional, and passing null must not change the distance.
        EXPECT_NEAR(PointSegmentDistance(c.p, s1, s2, nullptr), c.distance, 1e-12);
    }
    // A segment that is a point: the distance to it, the foot on it.
    vector2D foot;
    EXPECT_DOUBLE_EQ(PointSegmentDistance(vector2D(3, 4), s1, s1, &foot), 5);
    EXPECT_EQ(foot.x, 0);
    EXPECT_EQ(foot.y, 0);
}

TEST(VectorsTest, Line2DSideAndDistance)
{
    const TLine2D line(vector2D(0, 0), vector2D(1, 0));
    EXPECT_TRUE(line.IsLeft(vector2D(0.5, 1)));
    EXPECT_FALSE(line.IsLeft(vector2D(0.5, -1)));
    // A point on the line itself is not on its left.
    EXPECT_FALSE(line.IsLeft(vector2D(0.5, 0)));

    const TLine2D slanted(vector2D(1, 1), vector2D(3, 3));
    EXPECT_EQ(slanted.direction.x, 2);
    EXPECT_EQ(slanted.direction.y, 2);
    vector2D foot;
    // The nearest point of y = x to (1, 3) is (2, 2), one unit away in each axis.
    EXPECT_NEAR(slanted.Distance(vector2D(1, 3), &foot), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(foot.x, 2, 1e-12);
    EXPECT_NEAR(foot.y, 2, 1e-12);
}

TEST(VectorsTest, Perpendicular3D)
{
    struct Case { vector3D in, out; };
    // The usual result is (y, -x, 0). When x and y are both nearly zero that would be nearly null,
    // so (z, 0, -x) is taken instead: 1e-7 counts as zero here, 1e-4 does not.
    const Case cases[] = {
        {{1, 2, 3}, {2, -1, 0}},
        {{0, 1e-4, 7}, {1e-4, 0, 0}},
        {{0, 0, 2}, {2, 0, 0}},
        {{1e-7, 0, 2}, {2, 0, -1e-7}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const vector3D p = c.in.Perpendicular();
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
        EXPECT_EQ(p.z, c.out.z);
    }
}

TEST(VectorsTest, PlaneEquationAndLineIntersection)
{
    const TPlane3D ground(vector3D(0, 0, 5), vector3D(0, 0, 2));
    vector3D m;
    double k = 0;
    ground.Equation(m, k);
    // The equation is m·q + k = 0 with a unit m, so the normal of length 2 becomes 1 and k is
    // minus the height, -5.
    EXPECT_EQ(m.z, 1);
    EXPECT_EQ(k, -5);

    const TPlane3D z0(vector3D(0, 0, 0), vector3D(0, 0, 2));
    vector3D x;
    // The two points define an endless line: the crossing at z = 0 lies outside the stretch from z
    // = 1 to z = 3.
    ASSERT_TRUE(z0.IntersectLine(vector3D(1, 1, 1), vector3D(1, 1, 3), x));
    EXPECT_NEAR(x.x, 1, 1e-12);
    EXPECT_NEAR(x.y, 1, 1e-12);
    EXPECT_NEAR(x.z, 0, 1e-12);

    const TPlane3D oblique(vector3D(1, 2, 3), vector3D(1, 1, 1));
    // The plane is x + y + z = 6, since 1 + 2 + 3 = 6, and the diagonal meets it at (2, 2, 2).
    ASSERT_TRUE(oblique.IntersectLine(vector3D(0, 0, 0), vector3D(1, 1, 1), x));
    EXPECT_NEAR(x.x, 2, 1e-12);
    EXPECT_NEAR(x.y, 2, 1e-12);
    EXPECT_NEAR(x.z, 2, 1e-12);

    // Parallel, a line with no direction, a plane with no normal: no point, x untouched.
    const vector3D before(7, 8, 9);
    x = before;
    EXPECT_FALSE(z0.IntersectLine(vector3D(0, 0, 1), vector3D(4, 3, 1), x));
    EXPECT_FALSE(z0.IntersectLine(vector3D(1, 1, 1), vector3D(1, 1, 1), x));
    EXPECT_FALSE(TPlane3D(vector3D(0, 0, 0), vector3D(0, 0, 0)).IntersectLine(vector3D(1, 1, 1), vector3D(1, 1, 3), x));
    EXPECT_EQ(x.x, before.x);
    EXPECT_EQ(x.y, before.y);
    EXPECT_EQ(x.z, before.z);
}

TEST(VectorsTest, Recta3D)
{
    const TRecta3D kept(vector3D(1, 2, 3), vector3D(0, 0, 2));
    EXPECT_EQ(kept.direction.z, 2);  // not normalised
    const TRecta3D through = TRecta3D::FromPoints(vector3D(1, 2, 3), vector3D(2, 4, 6));
    EXPECT_EQ(through.point.x, 1);
    EXPECT_EQ(through.direction.x, 1);
    EXPECT_EQ(through.direction.y, 2);
    EXPECT_EQ(through.direction.z, 3);

    // Both planes hold the line and have unit normals.
    vector3D m1, m2;
    double k1 = 0, k2 = 0;
    // Two points of the line satisfying a plane's equation put the whole line in that plane. As
    // the normals are also perpendicular, the planes differ and meet in just this line.
    through.TwoPlanes(m1, k1, m2, k2);
    for (const vector3D& q : {through.point, through.point + through.direction * 5}) {
        EXPECT_NEAR(vector3D::Dot(m1, q) + k1, 0, 1e-12);
        EXPECT_NEAR(vector3D::Dot(m2, q) + k2, 0, 1e-12);
    }
    EXPECT_NEAR(m1.Length(), 1, 1e-15);
    EXPECT_NEAR(m2.Length(), 1, 1e-15);
    EXPECT_NEAR(vector3D::Dot(m1, m2), 0, 1e-15);

    // Along the x axis only y and z count, √(3² + 4²) = 5; the direction's length of 3 must not
    // scale the result.
    EXPECT_NEAR(TRecta3D(vector3D(0, 0, 0), vector3D(3, 0, 0)).Distance(vector3D(5, 3, 4)), 5, 1e-12);
    EXPECT_NEAR(TRecta3D(vector3D(1, 1, 0), vector3D(0, 0, 1)).Distance(vector3D(4, 5, -9)), 5, 1e-12);
    EXPECT_NEAR(through.Distance(vector3D(3, 6, 9)), 0, 1e-12);
    // Without a direction the line is its point.
    EXPECT_DOUBLE_EQ(TRecta3D(vector3D(1, 1, 1), vector3D(0, 0, 0)).Distance(vector3D(1, 4, 5)), 5);
}

}  // namespace

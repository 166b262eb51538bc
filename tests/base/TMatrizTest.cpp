/*
 * Tests the fixed 3x3 and 4x4 transform matrices and TMatriz3RodAdv, which maps one rectangle onto
 * another with a turn. The matrices act on column vectors, so a translation sits in the last
 * column and a product applies its right operand first. Make3 and Make4 fill the inputs row by row
 * and ExpectMatrix compares the elements. The tolerance is zero where the result must be exact and
 * small where sines, inverses or single precision bring rounding. Failing calls are also checked
 * for leaving their output or object as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "base/TMatriz.h"
#include "base/TRectIG.h"

namespace {

const double kPi = 3.14159265358979323846;

// M may be any type with an m[r][c] member, which lets the rectangle mapping use the same check.
// With the default tolerance of 0, EXPECT_NEAR demands equal values.
template <int N, class M>
void ExpectMatrix(const M& got, const double (&want)[N][N], double tolerance = 0)
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) EXPECT_NEAR(got.m[r][c], want[r][c], tolerance) << "[" << r << "][" << c << "]";
}

const double kId3[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const double kId4[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

TMatriz3 Make3(const double (&v)[3][3])
{
    TMatriz3 out;
    for (int r = 0; r < 3; ++r) out.SetRow(r, vector3D(v[r][0], v[r][1], v[r][2]));
    return out;
}

TMatriz4 Make4(const double (&v)[4][4])
{
    TMatriz4 out;
    for (int r = 0; r < 4; ++r) out.SetRow(r, v[r]);
    return out;
}

TEST(TMatrizTest, ConstructedAndResetToIdentity)
{
    TMatriz3 a;
    ExpectMatrix<3>(a, kId3);
    a.SetRow(1, vector2D(4, 5), 6);
    EXPECT_EQ(a.m[1][0], 4);
    EXPECT_EQ(a.m[1][2], 6);
    a.SetIdentity();
    ExpectMatrix<3>(a, kId3);

    TMatriz4 b;
    ExpectMatrix<4>(b, kId4);
    b = TMatriz4::Scaling(3);
    // Scaling leaves the bottom-right element at 1, so a point keeps its fourth coordinate of 1
    // and the scale is not cancelled by it.
    EXPECT_EQ(b.m[3][3], 1);
    b.SetIdentity();
    ExpectMatrix<4>(b, kId4);
    EXPECT_EQ(TMatriz3::Scaling(3).m[2][2], 1);
}

TEST(TMatrizTest, BadRowIndexIsAnError)
{
    TMatriz3 a;
    EXPECT_THROW(a.SetRow(3, vector3D(1, 1, 1)), const char*);
    EXPECT_THROW(a.SetRow(-1, vector2D(1, 1), 1), const char*);
    TMatriz4 b;
    const double row[4] = {1, 2, 3, 4};
    EXPECT_THROW(b.SetRow(4, row), const char*);
    // The rejected rows must not have been written, not even in part, so both matrices are still
    // the identity.
    ExpectMatrix<3>(a, kId3);
    ExpectMatrix<4>(b, kId4);
}

TEST(TMatrizTest, PointTransformsUseTheAffinePartWithoutDivision)
{
    TMatriz3 a = Make3({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // The bottom row is left out: x is 1 - 2 + 3 = 2 and is not divided by 7 - 8 + 9 = 8.
    const vector2D p = a * vector2D(1, -1);
    EXPECT_EQ(p.x, 1 - 2 + 3);
    EXPECT_EQ(p.y, 4 - 5 + 6);
    // Transform3 multiplies the last column by the given third coordinate, 2, where the plane
    // product above takes it as 1, and it uses all nine elements.
    const vector3D q = a.Transform3(vector3D(1, -1, 2));
    EXPECT_EQ(q.x, 1 - 2 + 6);
    EXPECT_EQ(q.y, 4 - 5 + 12);
    EXPECT_EQ(q.z, 7 - 8 + 18);

    TMatriz4 b = Make4({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    const vector3D r = b * vector3D(1, 0, -1);
    EXPECT_EQ(r.x, 1 - 3 + 4);
    EXPECT_EQ(r.y, 5 - 7 + 8);
    EXPECT_EQ(r.z, 9 - 11 + 12);
    double h[4] = {1, 0, -1, 2};
    // The rows must all work from the original input: h[0] turns from 1 into 6, and the second row
    // would go wrong if it read the 6.
    b.Transform4(h, h);  // in place
    EXPECT_EQ(h[0], 1 - 3 + 8);
    EXPECT_EQ(h[1], 5 - 7 + 16);
    EXPECT_EQ(h[2], 9 - 11 + 24);
    EXPECT_EQ(h[3], 13 - 15 + 32);
}

TEST(TMatrizTest, ProductsApplyTheRightOperandFirst)
{
    // The point (1, 0) is moved to (2, 0) and then turned to (0, 2). In the other order it is
    // turned to (0, 1) and then moved to (1, 1).
    const TMatriz3 moveThenTurn = TMatriz3::Rotation(kPi / 2).Multiply(TMatriz3::Translation(vector2D(1, 0)));
    const TMatriz3 turnThenMove = TMatriz3::Translation(vector2D(1, 0)).Multiply(TMatriz3::Rotation(kPi / 2));
    const vector2D a = moveThenTurn * vector2D(1, 0);
    const vector2D b = turnThenMove * vector2D(1, 0);
    EXPECT_NEAR(a.x, 0, 1e-15);
    EXPECT_NEAR(a.y, 2, 1e-15);
    EXPECT_NEAR(b.x, 1, 1e-15);
    EXPECT_NEAR(b.y, 1, 1e-15);

    // Scaling comes first, so z is 1 * 2 + 5 = 7; the opposite order would give (1 + 5) * 2 = 12.
    const TMatriz4 m4 = TMatriz4::Translation(vector3D(0, 0, 5)).Multiply(TMatriz4::Scaling(2));
    const vector3D c = m4 * vector3D(1, 1, 1);
    EXPECT_EQ(c.x, 2);
    EXPECT_EQ(c.z, 7);
}

TEST(TMatrizTest, MultiplyAssignByItselfSquares)
{
    TMatriz3 a = Make3({{1, 2, 0}, {3, 4, 0}, {0, 0, 1}});
    // Both operands are the object being assigned, so the product has to be complete before any
    // element is replaced. The first element is 1*1 + 2*3 = 7.
    a *= a;
    ExpectMatrix<3>(a, {{7, 10, 0}, {15, 22, 0}, {0, 0, 1}});

    TMatriz4 b = Make4({{1, 2, 0, 1}, {3, 4, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}});
    b *= b;
    ExpectMatrix<4>(b, {{7, 10, 0, 2}, {15, 22, 0, 3}, {0, 0, 4, 0}, {0, 0, 0, 1}});

    ExpectMatrix<3>(Make3({{1, 2, 0}, {3, 4, 0}, {0, 0, 1}}).MultiplyScalar(-2),
                    {{-2, -4, 0}, {-6, -8, 0}, {0, 0, -2}});
    // MultiplyScalar multiplies the bottom-right element too, whereas Scaling keeps it at 1.
    EXPECT_EQ(TMatriz4().MultiplyScalar(0.5).m[3][3], 0.5);
}

TEST(TMatrizTest, Invert3)
{
    // The determinant is 55, far above the threshold. Multiplying from both sides proves a true
    // inverse, and the last check shows that the source is unchanged.
    const double regular[3][3] = {{2, -1, 3}, {0.5, 4, -2}, {1, 1, 7}};
    TMatriz3 m = Make3(regular), inv;
    ASSERT_TRUE(m.Invert(inv));
    ExpectMatrix<3>(inv.Multiply(m), kId3, 1e-14);
    ExpectMatrix<3>(m.Multiply(inv), kId3, 1e-14);
    ExpectMatrix<3>(m, regular);

    // Singular ones leave the output alone; the threshold is an absolute 1e-12.
    const double singular[][3][3] = {
        {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}},
        {{1, 2, 3}, {1, 2, 3}, {4, 5, 7}},
        {{5e-13, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    // The output starts with a known regular matrix, so any write by a failing inversion would
    // show. The cases are a zero row, two equal rows and a value just under the threshold.
    for (const auto& s : singular) {
        TMatriz3 out = Make3(regular);
        EXPECT_FALSE(Make3(s).Invert(out));
        ExpectMatrix<3>(out, regular);
    }
    // The small values 5e-12 and 2e-12 lie just above the threshold, so both matrices invert: 1 /
    // 5e-12 is 2e11.
    ASSERT_TRUE(Make3({{1, 0, 0}, {0, 5e-12, 0}, {0, 0, 1}}).Invert(inv));
    EXPECT_DOUBLE_EQ(inv.m[1][1], 2e11);
    ASSERT_TRUE(Make3({{2e-12, 0, 0}, {0, 1, 0}, {0, 0, 1}}).Invert(inv));
    EXPECT_DOUBLE_EQ(inv.m[0][0], 5e11);
}

TEST(TMatrizTest, Invert4)
{
    const double regular[4][4] = {{2, -1, 3, 1}, {0.5, 4, -2, 0}, {1, 1, 7, -3}, {0.25, 0, 1, 2}};
    TMatriz4 m = Make4(regular), inv;
    ASSERT_TRUE(m.Invert(inv));
    ExpectMatrix<4>(inv.Multiply(m), kId4, 1e-14);
    ExpectMatrix<4>(m.Multiply(inv), kId4, 1e-14);
    ExpectMatrix<4>(m, regular);

    // The matrix turns first and moves second; the inverse must undo both, including the
    // translation column.
    const TMatriz4 move = TMatriz4::Translation(vector3D(1, 2, 3)).Multiply(TMatriz4::RotationAxis(0, 0.3));
    ASSERT_TRUE(move.Invert(inv));
    const vector3D back = inv * (move * vector3D(4, 5, 6));
    EXPECT_NEAR(back.x, 4, 1e-14);
    EXPECT_NEAR(back.y, 5, 1e-14);
    EXPECT_NEAR(back.z, 6, 1e-14);

    // Below 1e-11 is singular for the 4x4 inverse.
    const double singular[][4][4] = {
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 0, 0}, {1, 0, 0, 1}},
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 0, 2, 1}, {5, 6, 7, 8}},
        {{5e-12, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
    };
    // The third matrix holds 5e-12, which the 3x3 inverse would still accept, so this case tells
    // the two thresholds apart.
    for (const auto& s : singular) {
        TMatriz4 out = Make4(regular);
        EXPECT_FALSE(Make4(s).Invert(out));
        ExpectMatrix<4>(out, regular);
    }
    ASSERT_TRUE(Make4({{1, 0, 0, 0}, {0, 2e-11, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}).Invert(inv));
    EXPECT_DOUBLE_EQ(inv.m[1][1], 5e10);
}

TEST(TMatrizTest, RotationAboutCoordinateAxes)
{
    const double a = 0.4, c = std::cos(a), s = std::sin(a);
    ExpectMatrix<4>(TMatriz4::RotationAxis(0, a), {{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}, {0, 0, 0, 1}});
    ExpectMatrix<4>(TMatriz4::RotationAxis(1, a), {{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}});
    const double z[4][4] = {{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Axis numbers 5 and -1 raise no error and give the same rotation as axis 2.
    for (int axis : {2, 5, -1}) ExpectMatrix<4>(TMatriz4::RotationAxis(axis, a), z);

    // The axis rotation agrees with the general one, axis 1 turning the other way round.
    ExpectMatrix<4>(TMatriz4::Rotation(vector3D(1, 0, 0), a), {{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}, {0, 0, 0, 1}}, 1e-16);
    ExpectMatrix<4>(TMatriz4::Rotation(vector3D(0, 0, 1), a), z, 1e-16);
    ExpectMatrix<4>(TMatriz4::Rotation(vector3D(0, 1, 0), -a), {{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}, 1e-16);
}

TEST(TMatrizTest, RotationAboutAnAxisKeepsTheAxis)
{
    vector3D u(1, 2, 2);
    u.Normalize();
    const TMatriz4 r = TMatriz4::Rotation(u, 1.1);
    const vector3D onAxis = r * (u * 3);
    EXPECT_NEAR(onAxis.x, u.x * 3, 1e-15);
    EXPECT_NEAR(onAxis.y, u.y * 3, 1e-15);
    EXPECT_NEAR(onAxis.z, u.z * 3, 1e-15);
    const vector3D w = r * vector3D(2, -1, 0);  // at right angles to u
    // The start vector (2, -1, 0) has length sqrt(5). The turn must keep it at right angles to the
    // axis, keep its length, and put it 1.1 radians from where it was, hence the dot product 5 *
    // cos(1.1).
    EXPECT_NEAR(vector3D::Dot(w, u), 0, 1e-15);
    EXPECT_NEAR(w.Length(), std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(vector3D::Dot(w, vector3D(2, -1, 0)), 5 * std::cos(1.1), 1e-14);
}

TEST(TMatrizTest, RotationAboutALine)
{
    // The line is parallel to z through x = 1. The point (2, 0, 5) lies one unit from it along x,
    // and a quarter turn puts it one unit away along y, at (1, 1, 5).
    const TMatriz4 r = TMatriz4::RotationLine(vector3D(1, 0, 0), vector3D(1, 0, 2), kPi / 2);
    const vector3D q = r * vector3D(2, 0, 5);
    EXPECT_NEAR(q.x, 1, 1e-15);
    EXPECT_NEAR(q.y, 1, 1e-15);
    EXPECT_NEAR(q.z, 5, 1e-15);

    // Coincident points: the zero axis leaves cos a on the diagonal and the matching shift.
    const double a = 0.7, c = std::cos(a);
    // The shift is the point minus its scaled self, p * (1 - c), which gives 2 * (1 - c) for y.
    const TMatriz4 d = TMatriz4::RotationLine(vector3D(1, 2, 3), vector3D(1, 2, 3), a);
    ExpectMatrix<4>(d, {{c, 0, 0, 1 - c}, {0, c, 0, 2 * (1 - c)}, {0, 0, c, 3 * (1 - c)}, {0, 0, 0, 1}}, 1e-15);
}

TEST(TMatrizTest, FloatsForOpenGLAreColumnMajor)
{
    float f[16];
    TMatriz4::Translation(vector3D(1, 2, 3)).GetFloatsGL(f);
    EXPECT_EQ(f[12], 1.0f);
    EXPECT_EQ(f[13], 2.0f);
    EXPECT_EQ(f[14], 3.0f);
    EXPECT_EQ(f[15], 1.0f);
    EXPECT_EQ(f[3], 0.0f);

    const TMatriz4 m = Make4({{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 0.1}});
    m.GetFloatsGL(f);
    // Element (r, c) goes to position c * 4 + r, so row 0, column 3 lands in f[12]. The 0.1 has no
    // exact binary form and shows the narrowing to float.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(f[c * 4 + r], static_cast<float>(m.m[r][c]));
}

TEST(TMatrizTest, PlanePartOfA4x4Matrix)
{
    const TMatriz4 m = Make4({{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}});
    TMatriz3 plane;
    // Row 2 and column 2, which belong to z, are dropped; the translation column and the bottom
    // row stay.
    m.GetMatriz3(plane);
    ExpectMatrix<3>(plane, {{0, 1, 3}, {4, 5, 7}, {12, 13, 15}});

    TMatriz4 back = m;
    // The nine values go back to the same places, and the z row and column keep what they held.
    back.SetFromMatriz3(Make3({{-1, -2, -3}, {-4, -5, -6}, {-7, -8, -9}}));
    ExpectMatrix<4>(back, {{-1, -2, 2, -3}, {-4, -5, 6, -6}, {8, 9, 10, 11}, {-7, -8, 14, -9}});
}

TEST(TMatrizTest, RodAdvMapsSourceOntoDestination)
{
    // Narrower than a pixel, or the same rectangle unturned: the identity, exactly.
    ExpectMatrix<3>(TMatriz3RodAdv(TRectIG(0, 0, 200, 100), TRectIG(5, 5, 5, 50), 0.5f), kId3);
    // The second rectangle is the source and its width divides the scale. Widths of 5 - 5 = 0
    // above and 5 - 9 = -4 here give the identity, even though a turn of 0.5 is asked for.
    ExpectMatrix<3>(TMatriz3RodAdv(TRectIG(0, 0, 200, 100), TRectIG(9, 5, 5, 50), 0.5f), kId3);
    ExpectMatrix<3>(TMatriz3RodAdv(TRectIG(-7, 3, 120, 81), TRectIG(-7, 3, 120, 81), 0.0f), kId3);

    // Twice as wide, a quarter turn, centres (60, 45) and (100, 50).
    const TMatriz3RodAdv turned(TRectIG(0, 0, 200, 100), TRectIG(10, 20, 110, 70), static_cast<float>(kPi / 2));
    // The point lies 50 to the right of the source centre. Doubled and turned, that becomes 100
    // along y from (100, 50), hence (100, 150). The angle is passed as a float, so the tolerance
    // is wide.
    const vector2D p = turned * vector2D(110, 45);
    EXPECT_NEAR(p.x, 100, 1e-5);
    EXPECT_NEAR(p.y, 150, 1e-5);
    const vector2D centre = turned * vector2D(60, 45);
    EXPECT_NEAR(centre.x, 100, 1e-5);
    EXPECT_NEAR(centre.y, 50, 1e-5);

    // Centres truncate towards zero; the scale is a single-precision quotient.
    const TMatriz3RodAdv shifted(TRectIG(-3, -5, 0, 0), TRectIG(0, 0, 3, 5), 0.0f);
    // The source centre (1.5, 2.5) becomes (1, 2) and the target centre (-1.5, -2.5) becomes (-1,
    // -2), a shift of (-2, -4). Rounding down would give (-3, -5).
    ExpectMatrix<3>(shifted, {{1, 0, -2}, {0, 1, -4}, {0, 0, 1}});
    const TMatriz3RodAdv third(TRectIG(0, 0, 1, 0), TRectIG(0, 0, 3, 0), 0.0f);
    // Both heights are zero, so the widths alone set the scale on both axes. A quotient computed
    // in double would differ from the widened float.
    EXPECT_EQ(third.m[0][0], static_cast<double>(1.0f / 3.0f));
    EXPECT_EQ(third.m[1][1], static_cast<double>(1.0f / 3.0f));

    // Extreme edges neither overflow nor lose the centre.
    const TMatriz3RodAdv wide(TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX), TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0.0f);
    // With a 32-bit int the width INT_MAX - INT_MIN is 4294967295, more than an int can hold.
    ExpectMatrix<3>(wide, kId3);

    TMatriz3RodAdv copy(TRectIG(0, 0, 1, 1), TRectIG(0, 0, 1, 1), 0.0f);
    copy = turned;
    ExpectMatrix<3>(copy, turned.m);
}

}  // namespace

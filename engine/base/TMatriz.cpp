/*
 * Builds, combines, inverts and applies transforms of the plane and of space. The factory methods
 * start from the identity that the default constructor gives and fill in just the elements that
 * differ, and Multiply chains them with the rightmost factor acting first. TMatriz3RodAdv and
 * RotationLine are such chains: move a centre to the origin, transform, move back. Products and
 * inverses are completed in a local matrix before they are stored, so a result may replace its own
 * operand.
 */
#include "base/TMatriz.h"

#include <cmath>
#include <cstdint>

#include "base/TRectIG.h"

void TMatriz3::SetIdentity()
{
    *this = TMatriz3();
}

void TMatriz3::SetRow(int r, const vector3D& v)
{
    // The thrown value is a string literal, so a handler has to catch const char*.
    if (r < 0 || r > 2) throw "Error en TMatriz3::SetRow";
    m[r][0] = v.x;
    m[r][1] = v.y;
    m[r][2] = v.z;
}

void TMatriz3::SetRow(int r, const vector2D& v, double d)
{
    if (r < 0 || r > 2) throw "Error en TMatriz3::SetRow";
    m[r][0] = v.x;
    m[r][1] = v.y;
    m[r][2] = d;
}

vector2D TMatriz3::operator*(const vector2D& p) const
{
    return vector2D(m[0][0] * p.x + m[0][1] * p.y + m[0][2],
                    m[1][0] * p.x + m[1][1] * p.y + m[1][2]);
}

vector3D TMatriz3::Transform3(const vector3D& p) const
{
    // Unlike operator*, this uses column 2 as the factor of z and not as a translation, which is
    // what a plain 3x3 linear system needs.
    return vector3D(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
                    m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                    m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z);
}

TMatriz3 TMatriz3::Multiply(const TMatriz3& b) const
{
    TMatriz3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.m[r][c] = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c];
    return out;
}

TMatriz3& TMatriz3::operator*=(const TMatriz3& b)
{
    *this = Multiply(b);
    return *this;
}

TMatriz3 TMatriz3::MultiplyScalar(double s) const
{
    TMatriz3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out.m[r][c] = m[r][c] * s;
    return out;
}

// Divides the adjugate by the determinant; each element of inv is a cofactor of the transposed
// position. The elements of this matrix are read before out is written, so out may be this matrix.
bool TMatriz3::Invert(TMatriz3& out) const
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) +
                       m[0][1] * (m[1][2] * m[2][0] - m[1][0] * m[2][2]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // The test is negated so that a NaN determinant fails too. The bound is absolute:
    // Scaling(1e-7) has determinant 1e-14 and is refused.
    if (!(std::fabs(det) >= 1e-12)) return false;
    const double k = 1.0 / det;
    TMatriz3 inv;
    inv.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    inv.m[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    inv.m[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    inv.m[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    inv.m[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    inv.m[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    inv.m[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    inv.m[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    inv.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    out = inv.MultiplyScalar(k);
    return true;
}

TMatriz3 TMatriz3::Translation(const vector2D& v)
{
    TMatriz3 out;
    out.m[0][2] = v.x;
    out.m[1][2] = v.y;
    return out;
}

// The angle is in radians; a quarter turn takes (1, 0) to (0, 1).
TMatriz3 TMatriz3::Rotation(double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    TMatriz3 out;
    out.m[0][0] = c;
    out.m[0][1] = -s;
    out.m[1][0] = s;
    out.m[1][1] = c;
    return out;
}

TMatriz3 TMatriz3::Scaling(double s)
{
    TMatriz3 out;
    out.m[0][0] = s;
    out.m[1][1] = s;
    return out;
}

void TMatriz4::SetIdentity()
{
    *this = TMatriz4();
}

void TMatriz4::SetRow(int r, const double v[4])
{
    if (r < 0 || r > 3) throw "Error en TMatriz4::SetRow";
    for (int c = 0; c < 4; ++c) m[r][c] = v[c];
}

void TMatriz4::Transform4(const double in[4], double out[4]) const
{
    // The results wait in t because writing out[0] directly would change in[0] for the remaining
    // rows when both are the same array.
    double t[4];
    for (int r = 0; r < 4; ++r) t[r] = Dot4(m[r], in);
    for (int r = 0; r < 4; ++r) out[r] = t[r];
}

vector3D TMatriz4::operator*(const vector3D& p) const
{
    return vector3D(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                    m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                    m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]);
}

TMatriz4 TMatriz4::Multiply(const TMatriz4& b) const
{
    TMatriz4 out;
    for (int c = 0; c < 4; ++c) {
        const double column[4] = {b.m[0][c], b.m[1][c], b.m[2][c], b.m[3][c]};
        for (int r = 0; r < 4; ++r) out.m[r][c] = Dot4(m[r], column);
    }
    return out;
}

TMatriz4& TMatriz4::operator*=(const TMatriz4& b)
{
    *this = Multiply(b);
    return *this;
}

TMatriz4 TMatriz4::MultiplyScalar(double s) const
{
    TMatriz4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = m[r][c] * s;
    return out;
}

bool TMatriz4::Invert(TMatriz4& out) const
{
    // Expansion by pairs of rows: the c values are 2x2 minors of rows 2 and 3, the s values those
    // of rows 0 and 1. Suffixes 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23, so s4
    // uses columns 1 and 3. Each minor serves several cofactors, which saves computing sixteen 3x3
    // determinants.
    const double(&a)[4][4] = m;
    // 2x2 minors of rows 2 and 3, then of rows 0 and 1.
    const double c0 = a[2][0] * a[3][1] - a[2][1] * a[3][0];
    const double c1 = a[2][0] * a[3][2] - a[2][2] * a[3][0];
    const double c2 = a[2][0] * a[3][3] - a[2][3] * a[3][0];
    const double c3 = a[2][1] * a[3][2] - a[2][2] * a[3][1];
    const double c4 = a[2][1] * a[3][3] - a[2][3] * a[3][1];
    const double c5 = a[2][2] * a[3][3] - a[2][3] * a[3][2];
    const double s0 = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    const double s1 = a[0][0] * a[1][2] - a[0][2] * a[1][0];
    const double s2 = a[0][0] * a[1][3] - a[0][3] * a[1][0];
    const double s3 = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    const double s4 = a[0][1] * a[1][3] - a[0][3] * a[1][1];
    const double s5 = a[0][2] * a[1][3] - a[0][3] * a[1][2];

    // The adjugate: element [i][j] is the cofactor of element [j][i].
    TMatriz4 adj;
    // Columns 0 and 1 of the adjugate combine the c minors with rows 1 and 0 of a; columns 2 and 3
    // combine the s minors with rows 3 and 2. The signs alternate like a chessboard.
    adj.m[0][0] = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
    adj.m[1][0] = -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1;
    adj.m[2][0] = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
    adj.m[3][0] = -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0;
    adj.m[0][1] = -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3;
    adj.m[1][1] = a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1;
    adj.m[2][1] = -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0;
    adj.m[3][1] = a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0;
    adj.m[0][2] = a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3;
    adj.m[1][2] = -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1;
    adj.m[2][2] = a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0;
    adj.m[3][2] = -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0;
    adj.m[0][3] = -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3;
    adj.m[1][3] = a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1;
    adj.m[2][3] = -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0;
    adj.m[3][3] = a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0;

    // Row 0 of the matrix times column 0 of its adjugate is the determinant, so no separate
    // expansion is needed.
    const double cofactors0[4] = {adj.m[0][0], adj.m[1][0], adj.m[2][0], adj.m[3][0]};
    const double det = Dot4(a[0], cofactors0);
    // NaN fails here as well. The bound is absolute: Scaling(1e-4) has determinant 1e-12 and is
    // refused, while Scaling(1e-3) with 1e-9 passes.
    if (!(std::fabs(det) >= 1e-11)) return false;
    out = adj.MultiplyScalar(1.0 / det);
    return true;
}

void TMatriz4::GetFloatsGL(float out[16]) const
{
    // Column-major order puts the translation m[0][3], m[1][3], m[2][3] into out[12], out[13] and
    // out[14].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[c * 4 + r] = static_cast<float>(m[r][c]);
}

// Rows and columns of a 4x4 matrix that hold the plane transform.
static const int kPlaneIndex[3] = {0, 1, 3};

void TMatriz4::GetMatriz3(TMatriz3& out) const
{
    // Index 2 maps to 3, so the space translation m[0][3] becomes the plane translation
    // out.m[0][2]; whatever involves z is dropped.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out.m[r][c] = m[kPlaneIndex[r]][kPlaneIndex[c]];
}

void TMatriz4::SetFromMatriz3(const TMatriz3& b)
{
    // The inverse mapping of GetMatriz3. The z row and column are not touched, so on a fresh
    // identity z passes through unchanged.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[kPlaneIndex[r]][kPlaneIndex[c]] = b.m[r][c];
}

TMatriz4 TMatriz4::Translation(const vector3D& v)
{
    TMatriz4 out;
    out.m[0][3] = v.x;
    out.m[1][3] = v.y;
    out.m[2][3] = v.z;
    return out;
}

// A positive angle in radians turns axis i towards axis j: y towards z for axis 0, x towards z for
// axis 1, and x towards y otherwise.
TMatriz4 TMatriz4::RotationAxis(int axis, double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The plane that turns: -s goes to [i][j], +s to [j][i].
    int i = 0;
    int j = 1;
    if (axis == 0) {
        i = 1;
        j = 2;
    } else if (axis == 1) {
        i = 0;
        j = 2;
    }
    TMatriz4 out;
    out.m[i][i] = c;
    out.m[j][j] = c;
    out.m[i][j] = -s;
    out.m[j][i] = s;
    return out;
}

// The axis-angle formula: c on the diagonal, s times the cross-product matrix of u, and (1 - c)
// times the products of its components. It yields a rotation only for a u of length 1. With u =
// (0, 0, 1) it reduces to the plane rotation in x and y with 1 at [2][2].
TMatriz4 TMatriz4::Rotation(const vector3D& u, double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double t = 1 - c;
    const double x = u.x;
    const double y = u.y;
    const double z = u.z;
    TMatriz4 out;
    out.m[0][0] = t * x * x + c;
    out.m[0][1] = t * x * y - z * s;
    out.m[0][2] = t * x * z + y * s;
    out.m[1][0] = t * x * y + z * s;
    out.m[1][1] = t * y * y + c;
    out.m[1][2] = t * y * z - x * s;
    out.m[2][0] = t * x * z - y * s;
    out.m[2][1] = t * y * z + x * s;
    out.m[2][2] = t * z * z + c;
    return out;
}

TMatriz4 TMatriz4::RotationLine(const vector3D& p1, const vector3D& p2, double a)
{
    vector3D u = p2 - p1;
    u.Normalize();  // a line too short to have a direction keeps its (near) zero axis
    // Read from the right: p1 moves to the origin, the turn happens there, and p1 moves back, so
    // points on the line stay where they are.
    return Translation(p1).Multiply(Rotation(u, a)).Multiply(Translation(vector3D::Negate(p1)));
}

TMatriz4 TMatriz4::Scaling(double s)
{
    TMatriz4 out;
    out.m[0][0] = s;
    out.m[1][1] = s;
    out.m[2][2] = s;
    return out;
}

// Scales by the ratio of widths alone; the heights affect only the centres. With angle 0, a source
// of 0..100 and a destination of 0..200 on both axes, s is 2 and the point (100, 50) goes to (100,
// 100) + 2 * (50, 0) = (200, 100).
TMatriz3RodAdv::TMatriz3RodAdv(const TRectIG& destination, const TRectIG& source, float angle)
{
    // Edge differences and sums in 64 bits: no pair of 32-bit edges can overflow them.
    const float wS = static_cast<float>(int64_t{source.right} - source.left);
    // Leaves the identity made by the base constructor and avoids dividing by a zero or negative
    // width.
    if (wS < 1.0f) return;
    // The centres are whole pixels: the integer division drops a half, so edges 0 and 101 give 50.
    const vector2D cD(static_cast<double>((int64_t{destination.left} + destination.right) / 2),
                      static_cast<double>((int64_t{destination.top} + destination.bottom) / 2));
    const vector2D cS(static_cast<double>((int64_t{source.left} + source.right) / 2),
                      static_cast<double>((int64_t{source.top} + source.bottom) / 2));
    const float s = static_cast<float>(int64_t{destination.right} - destination.left) / wS;
    const TMatriz3 turn = Scaling(s).Multiply(Rotation(angle));
    // The base operator is named explicitly because the assignment this class gets implicitly
    // hides it and does not accept a TMatriz3.
    TMatriz3::operator=(Translation(cD).Multiply(turn).Multiply(Translation(vector2D::Negate(cS))));
}

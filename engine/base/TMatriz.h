// Fixed-size transform matrices: TMatriz3 for homogeneous plane transforms, TMatriz4 for
// homogeneous space transforms, and TMatriz3RodAdv mapping one rectangle onto another.
// Row-major; points are column vectors (p' = M p), so A.Multiply(B) applies B first.
#pragma once

#include "base/vector2D.h"

struct TRectIG;

// 3x3 matrix of doubles, m[row][column]; the translation lies in column 2.
class TMatriz3 {
public:
    double m[3][3];

    // The identity.
    constexpr TMatriz3() : m{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

    void SetIdentity();
    // Row r (0..2) = (v.x, v.y, v.z); throws the error text for another r.
    void SetRow(int r, const vector3D& v);
    // Row r (0..2) = (v.x, v.y, d); throws the error text for another r.
    void SetRow(int r, const vector2D& v, double d);

    // The affine part applied to a plane point; row 2 is ignored.
    vector2D operator*(const vector2D& p) const;
    // The full product with (x, y, z), no division.
    vector3D Transform3(const vector3D& p) const;

    // this * b.
    TMatriz3 Multiply(const TMatriz3& b) const;
    // this = this * b; b may be this matrix.
    TMatriz3& operator*=(const TMatriz3& b);
    // Every element times s.
    TMatriz3 MultiplyScalar(double s) const;
    // out = the inverse; false, out unchanged, when |determinant| < 1e-12.
    bool Invert(TMatriz3& out) const;

    // Identity with the translation (v.x, v.y).
    static TMatriz3 Translation(const vector2D& v);
    // Rotation by a, turning the x axis towards the y axis.
    static TMatriz3 Rotation(double a);
    // Uniform scale of x and y by s.
    static TMatriz3 Scaling(double s);
};

// 4x4 matrix of doubles, m[row][column]; the translation lies in column 3.
class TMatriz4 {
public:
    double m[4][4];

    // The identity.
    constexpr TMatriz4() : m{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

    void SetIdentity();
    // Row r (0..3) = the four values of v; throws the error text for another r.
    void SetRow(int r, const double v[4]);

    // out[i] = row i dotted with in (x, y, z, w); in and out may be the same array.
    void Transform4(const double in[4], double out[4]) const;
    // The affine part applied to a space point; row 3 is ignored.
    vector3D operator*(const vector3D& p) const;

    // this * b.
    TMatriz4 Multiply(const TMatriz4& b) const;
    // this = this * b; b may be this matrix.
    TMatriz4& operator*=(const TMatriz4& b);
    // Every element times s.
    TMatriz4 MultiplyScalar(double s) const;
    // out = the inverse; false, out unchanged, when |determinant| < 1e-11.
    bool Invert(TMatriz4& out) const;

    // The sixteen elements as floats in column-major order (OpenGL).
    void GetFloatsGL(float out[16]) const;
    // out = rows and columns 0, 1 and 3 of this matrix (the plane z = 0).
    void GetMatriz3(TMatriz3& out) const;
    // Writes b into rows and columns 0, 1 and 3; row 2 and column 2 keep their values.
    void SetFromMatriz3(const TMatriz3& b);

    // Identity with the translation (v.x, v.y, v.z).
    static TMatriz4 Translation(const vector3D& v);
    // Rotation by a about coordinate axis 0 (x), 1 (y), or z for any other value.
    static TMatriz4 RotationAxis(int axis, double a);
    // Rotation by a about the unit axis u through the origin (u is not normalised).
    static TMatriz4 Rotation(const vector3D& u, double a);
    // Rotation by a about the line from p1 to p2.
    static TMatriz4 RotationLine(const vector3D& p1, const vector3D& p2, double a);
    // Uniform scale of x, y and z by s.
    static TMatriz4 Scaling(double s);
};

// The plane transform mapping a source rectangle onto a destination rectangle, scaled by the
// width ratio and turned by an angle about the centres.
class TMatriz3RodAdv : public TMatriz3 {
public:
    // A source point q goes to cD + s R(angle) (q - cS); the identity when the source is
    // narrower than one pixel.
    TMatriz3RodAdv(const TRectIG& destination, const TRectIG& source, float angle);
};

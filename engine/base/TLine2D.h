// Segments, lines and planes: TLine2D in the plane, TRecta3D and TPlane3D in space.
#pragma once

#include "base/vector2D.h"

// Plane segment from origin to origin + direction.
class TLine2D {
public:
    vector2D origin;
    vector2D direction;

    // The segment from a to b.
    TLine2D(const vector2D& a, const vector2D& b) : origin(a), direction(b - a) {}

    // True when p lies strictly counter-clockwise of the direction (left when y points up).
    bool IsLeft(const vector2D& p) const;
    // PointSegmentDistance from p to the segment; -1 when the perpendicular misses it.
    double Distance(const vector2D& p, vector2D* foot) const;
};

// Space line through point along direction.
class TRecta3D {
public:
    vector3D point;
    vector3D direction;

    // Copies both vectors unchanged; the direction is not normalised.
    TRecta3D(const vector3D& p, const vector3D& d) : point(p), direction(d) {}
    // The line through a with direction b - a.
    static TRecta3D FromPoints(const vector3D& a, const vector3D& b) { return TRecta3D(a, b - a); }

    // Two planes m1 x + k1 = 0 and m2 x + k2 = 0 (unit normals) whose intersection is the line.
    void TwoPlanes(vector3D& m1, double& k1, vector3D& m2, double& k2) const;
    // Distance from p to the infinite line; |p - point| when the direction is zero.
    double Distance(const vector3D& p) const;
};

// Plane through point with the given normal (any length).
class TPlane3D {
public:
    vector3D point;
    vector3D normal;

    TPlane3D(const vector3D& p, const vector3D& n) : point(p), normal(n) {}

    // m = the unit normal, k = -(point . m): the plane's points x satisfy m . x + k = 0.
    void Equation(vector3D& m, double& k) const;
    // x = where the line through q1 and q2 meets the plane; false, x unchanged, when the
    // line is parallel to the plane or does not exist.
    bool IntersectLine(const vector3D& q1, const vector3D& q2, vector3D& x) const;
};

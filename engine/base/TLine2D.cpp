/*
 * Answers side, distance and intersection questions. A space line is turned into two planes at
 * right angles, so meeting it with a third plane is a 3x3 linear system. The distance to a line
 * reuses this by cutting the line with the plane across it through the point.
 */
#include "base/TLine2D.h"

#include "base/TMatriz.h"

bool TLine2D::IsLeft(const vector2D& p) const
{
    // Using origin - p reverses the sign, hence the negative bound; a point on the line itself is
    // not left.
    return vector2D::Cross(direction, origin - p) < -1e-9;
}

double TLine2D::Distance(const vector2D& p, vector2D* foot) const
{
    return PointSegmentDistance(p, origin, origin + direction, foot);
}

void TRecta3D::TwoPlanes(vector3D& m1, double& k1, vector3D& m2, double& k2) const
{
    vector3D u = direction.Perpendicular();
    vector3D w = vector3D::Cross(u, direction);
    u.Normalize();
    w.Normalize();
    const vector3D minusPoint = vector3D::Negate(point);
    m1 = u;
    k1 = vector3D::Dot(minusPoint, u);
    m2 = w;
    k2 = vector3D::Dot(minusPoint, w);
}

double TRecta3D::Distance(const vector3D& p) const
{
    const TPlane3D across(p, direction);
    // Without a direction there is no foot; the point itself stands for the line.
    vector3D foot = point;
    across.IntersectLine(point, point + direction, foot);
    return vector3D::Distance(foot, p);
}

void TPlane3D::Equation(vector3D& m, double& k) const
{
    m = normal;
    m.Normalize();
    k = -vector3D::Dot(point, m);
}

bool TPlane3D::IntersectLine(const vector3D& q1, const vector3D& q2, vector3D& x) const
{
    vector3D m0, m1, m2;
    double k0, k1, k2;
    Equation(m0, k0);
    TRecta3D::FromPoints(q1, q2).TwoPlanes(m1, k1, m2, k2);
    TMatriz3 system;
    system.SetRow(0, m0);
    system.SetRow(1, m1);
    system.SetRow(2, m2);
    TMatriz3 inverse;
    // The rows are unit normals, so the determinant depends on the angle between line and plane,
    // not on lengths.
    if (!system.Invert(inverse)) return false;
    x = inverse.Transform3(vector3D(-k0, -k1, -k2));
    return true;
}

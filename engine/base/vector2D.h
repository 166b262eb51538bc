// Plane and space vectors, the value types of all geometric computation, with the small numeric
// helpers and plane predicates built on them. Angles are radians, counter-clockwise from +x.
#pragma once

// Plane vector of two doubles; a polymorphic value type that coordinate types derive from.
class vector2D {
public:
    double x;
    double y;

    constexpr vector2D() : x(0), y(0) {}
    constexpr vector2D(double x_, double y_) : x(x_), y(y_) {}
    vector2D(const vector2D&) = default;
    vector2D& operator=(const vector2D&) = default;
    // The one virtual slot: does nothing.
    virtual ~vector2D() = default;

    // Widens a pair of single-precision values.
    static vector2D FromFloats(float fx, float fy) { return vector2D(fx, fy); }

    vector2D operator+(const vector2D& b) const { return vector2D(x + b.x, y + b.y); }
    vector2D operator-(const vector2D& b) const { return vector2D(x - b.x, y - b.y); }
    vector2D operator*(double s) const { return vector2D(x * s, y * s); }
    // Multiplies by 1/s, the inverse computed once.
    vector2D operator/(double s) const;

    static vector2D Negate(const vector2D& a) { return vector2D(-a.x, -a.y); }
    static double Dot(const vector2D& a, const vector2D& b) { return a.x * b.x + a.y * b.y; }
    // The scalar a.x*b.y - a.y*b.x.
    static double Cross(const vector2D& a, const vector2D& b) { return a.x * b.y - a.y * b.x; }
    static double Distance(const vector2D& a, const vector2D& b) { return (a - b).Length(); }
    static double Distancia2(const vector2D& a, const vector2D& b) { return (a - b).Length2(); }

    double Length() const;
    double Length2() const { return x * x + y * y; }
    // Makes the vector unit length; false, the vector unchanged, when shorter than 1e-9.
    bool Normalize();
    // (y, -x).
    vector2D Perpendicular() const { return vector2D(y, -x); }

    // atan2(y, x).
    double Angle() const;
    // x = r cos a, y = r sin a.
    void Set_Polar(double r, double a);
    // r = length and a = atan2(y, x); both 0 when |x| and |y| are below 1e-5.
    void Get_Polar(double& r, double& a) const;
};

// Space vector of three doubles; same conventions as vector2D.
class vector3D {
public:
    double x;
    double y;
    double z;

    constexpr vector3D() : x(0), y(0), z(0) {}
    constexpr vector3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    vector3D(const vector3D&) = default;
    vector3D& operator=(const vector3D&) = default;
    // The one virtual slot: does nothing.
    virtual ~vector3D() = default;

    vector3D operator+(const vector3D& b) const { return vector3D(x + b.x, y + b.y, z + b.z); }
    vector3D operator-(const vector3D& b) const { return vector3D(x - b.x, y - b.y, z - b.z); }
    vector3D operator*(double s) const { return vector3D(x * s, y * s, z * s); }
    // Multiplies by 1/s, the inverse computed once.
    vector3D operator/(double s) const;

    static vector3D Negate(const vector3D& a) { return vector3D(-a.x, -a.y, -a.z); }
    static double Dot(const vector3D& a, const vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static vector3D Cross(const vector3D& a, const vector3D& b);
    static double Distance(const vector3D& a, const vector3D& b) { return (a - b).Length(); }

    double Length() const;
    double Length2() const { return x * x + y * y + z * z; }
    // Makes the vector unit length; false, the vector unchanged, when shorter than 1e-9.
    bool Normalize();
    // A vector at right angles: (y, -x, 0), else (z, 0, -x), else zero for a (near) zero vector.
    vector3D Perpendicular() const;
};

// Slope and intercept of y = slope * x + intercept.
struct TSlopeIntercept {
    double slope;
    double intercept;
};

// The nearer of floor(x) and ceil(x); floor(x) at an exact half.
double RoundNearest(double x);
// The line through (x1, y1) and (x2, y2); slope and intercept 0 for a vertical pair.
void LineThroughPoints(TSlopeIntercept& result, double x1, double x2, double y1, double y2);
// Sum of the four products a[i] * b[i].
double Dot4(const double a[4], const double b[4]);
// Brings a into -pi..pi, both ends kept; a non-finite angle becomes NaN.
void NormalizeAngle(double& a);
// The angle at b between a and c: 1 obtuse (b between a and c on a line), 0 acute,
// 2 right within tolerance or a or c on b.
int AngleAtVertex(const vector2D& a, const vector2D& b, const vector2D& c);
// Distance from p to the segment s1-s2, its foot stored through foot when not null;
// -1 when the perpendicular does not fall inside the segment.
double PointSegmentDistance(const vector2D& p, const vector2D& s1, const vector2D& s2, vector2D* foot);

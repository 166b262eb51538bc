#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "base/Fit_Transform.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A matrix no fit produces, to see that a failing fit leaves out alone.
TMatriz3 Marca()
{
    TMatriz3 m;
    m.SetRow(0, vector3D(7, 7, 7));
    m.SetRow(1, vector3D(7, 7, 7));
    return m;
}

void ExpectMarca(const TMatriz3& m)
{
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(m.m[r][c], 7) << r << "," << c;
}

// Rows 0 and 1 of m against (a0, a1, a2) and (b0, b1, b2), row 2 exactly (0, 0, 1).
void ExpectRows(const TMatriz3& m, const double (&want)[2][3], double tolerance = 1e-9)
{
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], want[r][c], tolerance) << r << "," << c;
    EXPECT_EQ(m.m[2][0], 0);
    EXPECT_EQ(m.m[2][1], 0);
    EXPECT_EQ(m.m[2][2], 1);
}

TEST(FitTransformTest, TwoPairs)
{
    struct Caso {
        vector2D src[2];
        vector2D dst[2];
        bool no_rotation;
        double want[2][3];
    };
    const Caso casos[] = {
        // A rotation by 90 degrees with scale 2.
        {{{0, 0}, {1, 0}}, {{10, 10}, {10, 12}}, false, {{0, -2, 10}, {2, 0, 10}}},
        // The source pair is axis-aligned, so the similarity serves.
        {{{0, 0}, {1, 0}}, {{10, 10}, {10, 12}}, true, {{0, -2, 10}, {2, 0, 10}}},
        // A scale per axis.
        {{{0, 0}, {2, 3}}, {{0, 0}, {4, 9}}, true, {{2, 0, 0}, {0, 3, 0}}},
        // The same pairs without the flag: the similarity through both points.
        {{{0, 0}, {2, 3}}, {{0, 0}, {4, 9}}, false, {{35.0 / 13, -6.0 / 13, 0}, {6.0 / 13, 35.0 / 13, 0}}},
        // Target pair axis-aligned: similarity although the flag is set.
        {{{1, 1}, {3, 2}}, {{0, 0}, {5, 0}}, true, {{2, 1, -3}, {-1, 2, -1}}},
    };
    for (const Caso& c : casos) {
        TMatriz3 out = Marca();
        ASSERT_TRUE(Fit_Transform(2, c.src, c.dst, c.no_rotation, out));
        ExpectRows(out, c.want);
        TMatriz3 directo = Marca();
        ASSERT_TRUE(c.no_rotation ? Fit2_AxisScale(c.src, c.dst, directo) : Fit2_Similarity(c.src, c.dst, directo));
        ExpectRows(directo, c.want);
    }
}

TEST(FitTransformTest, ThreePairs)
{
    // A proper triangle: each source goes exactly onto its target.
    const vector2D src[3] = {{0, 0}, {10, 0}, {0, 5}};
    const vector2D dst[3] = {{100, 200}, {130, 190}, {95, 240}};
    TMatriz3 out = Marca();
    ASSERT_TRUE(Fit_Transform(3, src, dst, false, out));
    ExpectRows(out, {{3, -1, 100}, {-1, 8, 200}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR((out * src[i]).x, dst[i].x, 1e-9);
        EXPECT_NEAR((out * src[i]).y, dst[i].y, 1e-9);
    }

    // Collinear sources: the two-point fit of the first two pairs, with or without the flag.
    const vector2D linea[3] = {{0, 0}, {2, 3}, {4, 6}};
    const vector2D destino[3] = {{0, 0}, {4, 9}, {50, -20}};
    TMatriz3 tres = Marca();
    EXPECT_FALSE(Fit3_Affine(linea, destino, tres));
    ExpectMarca(tres);
    ASSERT_TRUE(Fit_Transform(3, linea, destino, true, tres));
    ExpectRows(tres, {{2, 0, 0}, {0, 3, 0}});
    ASSERT_TRUE(Fit_Transform(3, linea, destino, false, tres));
    ExpectRows(tres, {{35.0 / 13, -6.0 / 13, 0}, {6.0 / 13, 35.0 / 13, 0}});

    // The triangle test looks at the raw points: a triangle of 1e-10 units is too small.
    const vector2D diminuto[3] = {{0, 0}, {1e-10, 0}, {0, 1e-10}};
    EXPECT_FALSE(Fit3_Affine(diminuto, dst, tres));
    EXPECT_FALSE(Fit3_Affine(src, diminuto, tres));
}

TEST(FitTransformTest, LeastSquaresOfAnExactMap)
{
    const double want[2][3] = {{1.5, -0.25, 30}, {0.5, 2, -7}};
    std::vector<vector2D> src = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 7}};
    std::vector<vector2D> dst;
    for (const vector2D& p : src)
        dst.emplace_back(want[0][0] * p.x + want[0][1] * p.y + want[0][2], want[1][0] * p.x + want[1][1] * p.y + want[1][2]);
    for (int n : {4, 5}) {
        TMatriz3 out = Marca();
        ASSERT_TRUE(Fit_Transform(n, src.data(), dst.data(), false, out)) << n;
        ExpectRows(out, want);
    }
    TMatriz3 out = Marca();
    EXPECT_FALSE(Fit_Transform(1, src.data(), dst.data(), false, out));
    EXPECT_FALSE(FitN_LeastSquares(src.data(), dst.data(), out, 1));
    // Collinear sources leave the affine map undetermined, however many there are.
    const vector2D linea[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_FALSE(Fit_Transform(4, linea, dst.data(), false, out));
    for (int n : {30, 100, 1000}) {
        std::vector<vector2D> recta;
        std::vector<vector2D> pixeles;
        for (int i = 0; i < n; ++i) {
            const double r = 1000 * std::sin(1.7 * i) + 37 * i;
            recta.emplace_back(500000 + 0.8 * r, 5000000 + 0.6 * r);
            pixeles.emplace_back(3.0 * i + std::sin(i), 7.0 * i - std::cos(2.0 * i));
        }
        EXPECT_FALSE(Fit_Transform(n, recta.data(), pixeles.data(), false, out)) << n;
    }
    ExpectMarca(out);
}

TEST(FitTransformTest, DegenerateAndBadInputLeaveOutUnchanged)
{
    const vector2D src[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    const vector2D dst[4] = {{1, 1}, {21, 1}, {1, 21}, {21, 21}};
    const vector2D uno[4] = {{3, 4}, {3, 4}, {3, 4}, {3, 4}};
    const vector2D nan_tercero[3] = {{1, 1}, {21, 1}, {kNaN, 21}};
    const vector2D inf_primero[2] = {{kInf, 1}, {21, 1}};
    const vector2D grande[2] = {{-1e300, 0}, {1e300, 0}};
    struct Caso {
        int n;
        const vector2D* src;
        const vector2D* dst;
    };
    const Caso casos[] = {
        {0, src, dst},        {-1, src, dst},          {2, nullptr, dst},   {3, src, nullptr},
        {2, uno, dst},        {2, src, uno},           {4, uno, dst},       {4, src, uno},
        {3, src, nan_tercero}, {3, nan_tercero, dst},  {2, inf_primero, dst}, {2, src, inf_primero},
        {2, grande, dst},
    };
    for (bool no_rotation : {false, true})
        for (const Caso& c : casos) {
            TMatriz3 out = Marca();
            EXPECT_FALSE(Fit_Transform(c.n, c.src, c.dst, no_rotation, out)) << c.n << " " << (&c - casos);
            ExpectMarca(out);
        }

    TMatriz3 out = Marca();
    EXPECT_FALSE(Fit2_Similarity(uno, dst, out));
    EXPECT_FALSE(Fit2_AxisScale(src, uno, out));
    EXPECT_FALSE(Fit2_Similarity(nullptr, dst, out));
    EXPECT_FALSE(Fit3_Affine(src, nullptr, out));
    EXPECT_FALSE(Fit3_Affine(nan_tercero, dst, out));
    EXPECT_FALSE(FitN_LeastSquares(src, dst, out, 0));
    ExpectMarca(out);
}

TEST(FitTransformTest, TriangleAndAxisTests)
{
    struct Triangulo {
        vector2D p[3];
        bool good;
    };
    const double a = 0.0015;  // the angle at b, just over the sine limit of 0.001
    const Triangulo triangulos[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, true},
        {{{0, 0}, {1, 0}, {2, 0}}, false},                                // collinear
        {{{0, 0}, {1, 0}, {1 - std::cos(a), std::sin(a)}}, true},         // angle a at b
        {{{0, 0}, {1, 0}, {1 + std::cos(a), std::sin(a)}}, true},         // angle pi - a at b
        {{{0, 0}, {1, 0}, {1 - std::cos(0.0005), std::sin(0.0005)}}, false},
        {{{0, 0}, {1, 0}, {1 + std::cos(0.0005), std::sin(0.0005)}}, false},
        {{{0, 0}, {0.0005, 0}, {0, 1}}, false},                           // a-b too short
        {{{0, 0}, {1, 1}, {1.0005, 1}}, false},                           // b-c too short
        {{{0, 0}, {5e-10, 0}, {0, 5e-10}}, false},                        // too small
        {{{3, 3}, {3, 3}, {3, 3}}, false},
    };
    for (const Triangulo& t : triangulos) EXPECT_EQ(IsGoodTriangle(t.p), t.good) << (&t - triangulos);

    struct Par {
        vector2D p[2];
        bool aligned;
    };
    const Par pares[] = {
        {{{0, 0}, {1, 0}}, true},      {{{0, 0}, {0, -3}}, true},   {{{0, 0}, {1, 1}}, false},
        {{{0, 0}, {1, 0.005}}, true},  {{{0, 0}, {1, 0.02}}, false}, {{{2, 2}, {2, 2}}, true},
        {{{0, 0}, {5e-10, 5e-10}}, true},
    };
    for (const Par& p : pares) EXPECT_EQ(IsNearlyAxisAligned(p.p), p.aligned) << (&p - pares);
}

// Uniform values from a fixed seed, the same on every machine.
class Azar {
public:
    explicit Azar(uint64_t seed) : g(seed) {}
    double operator()(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(g() >> 11) * 0x1p-53; }

private:
    std::mt19937_64 g;
};

struct Afin {
    double m[2][3];
    vector2D operator()(const vector2D& p) const
    {
        return vector2D(m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]);
    }
};

// A random affine map (rotation, shear, unequal scales, maybe a flip) that takes the square of
// side `lado` about `centro` onto a square of side `lado_destino` about `centro_destino`.
Afin MapaAlAzar(Azar& azar, vector2D centro, double lado, vector2D centro_destino, double lado_destino)
{
    const double k = lado_destino / lado;
    const double giro = azar(-3.14159, 3.14159);
    const double sx = k * azar(0.6, 1.4);
    const double sy = k * azar(0.6, 1.4) * (azar(0, 1) < 0.5 ? -1 : 1);
    const double corte = azar(-0.3, 0.3);
    const double c = std::cos(giro);
    const double s = std::sin(giro);
    Afin a;
    a.m[0][0] = c * sx;
    a.m[0][1] = c * sx * corte - s * sy;
    a.m[1][0] = s * sx;
    a.m[1][1] = s * sx * corte + c * sy;
    a.m[0][2] = centro_destino.x - (a.m[0][0] * centro.x + a.m[0][1] * centro.y);
    a.m[1][2] = centro_destino.y - (a.m[1][0] * centro.x + a.m[1][1] * centro.y);
    return a;
}

// Control points in degrees or UTM metres mapped to a 4,000-pixel image and back: the fitted
// map from 3 and from 6 exact pairs agrees with the true map over the whole area.
TEST(FitTransformTest, RandomAffineMapsOnDegreesAndGridValues)
{
    struct Zona {
        vector2D centro;
        double lado;
    };
    const Zona zonas[] = {
        {{-3.7038, 40.4168}, 0.001}, {{-3.7038, 40.4168}, 0.01}, {{2.3522, 48.8566}, 0.1},
        {{2.3522, 48.8566}, 1},      {{-122.4, 47.6}, 10},        {{500000, 5000000}, 100},
        {{312345, 5001234}, 1000},   {{687654, 4998765}, 10000},  {{500000, 5000000}, 100000},
    };
    const vector2D imagen(2000, 2000);
    const double lado_imagen = 4000;
    Azar azar(20240611);
    double peor = 0;
    for (const Zona& z : zonas)
        for (bool hacia_imagen : {true, false})
            for (int n : {3, 6})
                for (int prueba = 0; prueba < 20; ++prueba) {
                    const Afin directo = MapaAlAzar(azar, z.centro, z.lado, imagen, lado_imagen);
                    const Afin inverso = MapaAlAzar(azar, imagen, lado_imagen, z.centro, z.lado);
                    const Afin& verdad = hacia_imagen ? directo : inverso;
                    const vector2D centro = hacia_imagen ? z.centro : imagen;
                    const double lado = hacia_imagen ? z.lado : lado_imagen;
                    const double tolerancia = 1e-9 * (hacia_imagen ? lado_imagen : z.lado);

                    // Control points spread over the area as a calibration has them: one
                    // in each cell of a 3 x 1 or 3 x 2 grid, placed at random within it.
                    std::vector<vector2D> src;
                    std::vector<vector2D> dst;
                    for (int i = 0; i < n; ++i) {
                        const double u = (i % 3 + azar(0.1, 0.9)) / 3 - 0.5;
                        const double v = n == 3 ? (i == 1 ? azar(0.2, 0.5) : azar(-0.5, -0.2))
                                                : (i / 3 + azar(0.1, 0.9)) / 2 - 0.5;
                        src.emplace_back(centro.x + u * lado, centro.y + v * lado);
                        dst.push_back(verdad(src.back()));
                    }
                    TMatriz3 out;
                    ASSERT_TRUE(Fit_Transform(n, src.data(), dst.data(), false, out));
                    for (double u : {-0.5, 0.0, 0.5})
                        for (double v : {-0.5, 0.0, 0.5}) {
                            const vector2D p(centro.x + u * lado, centro.y + v * lado);
                            const double error = vector2D::Distance(out * p, verdad(p));
                            peor = std::fmax(peor, error / tolerancia);
                            ASSERT_LE(error, tolerancia) << z.centro.x << " " << z.lado << " n=" << n
                                                         << (hacia_imagen ? " to image" : " from image");
                        }
                }
    RecordProperty("worst_error_over_tolerance", std::to_string(peor));
}

// With noisy targets the least-squares residuals are orthogonal to 1, x and y: the normal
// equations hold, also for sources in degrees.
TEST(FitTransformTest, LeastSquaresResidualsAreOrthogonal)
{
    Azar azar(7);
    const vector2D centro(2.3522, 48.8566);
    for (double lado : {0.001, 0.1, 5.0}) {
        const Afin verdad = MapaAlAzar(azar, centro, lado, vector2D(2000, 2000), 4000);
        const int n = 25;
        std::vector<vector2D> src;
        std::vector<vector2D> dst;
        for (int i = 0; i < n; ++i) {
            src.emplace_back(centro.x + azar(-0.5, 0.5) * lado, centro.y + azar(-0.5, 0.5) * lado);
            dst.push_back(verdad(src.back()) + vector2D(azar(-3, 3), azar(-3, 3)));
        }
        TMatriz3 out;
        ASSERT_TRUE(Fit_Transform(n, src.data(), dst.data(), false, out));
        double suma[2][3] = {};
        double magnitud = 0;
        for (int i = 0; i < n; ++i) {
            const vector2D r = out * src[i] - dst[i];
            const double base[3] = {(src[i].x - centro.x) / lado, (src[i].y - centro.y) / lado, 1};
            for (int k = 0; k < 3; ++k) {
                suma[0][k] += r.x * base[k];
                suma[1][k] += r.y * base[k];
            }
            magnitud += r.Length();
        }
        ASSERT_GT(magnitud, n * 0.5);
        // A pixel at 1e8 pixels from the image, where the raw degrees put it, is held to
        // 1.5e-8: the sums are zero to 1e-6 pixel per point.
        for (int a = 0; a < 2; ++a)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(suma[a][k], 0, 1e-6 * n) << lado << " " << a << k;
    }
}

}  // namespace

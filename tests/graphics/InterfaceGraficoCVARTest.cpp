#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "graphics/AyudasTransformada.h"
#include "graphics/InterfaceGraficoCVAR.h"

namespace {

// The transform with a settable scale.
class Transformada : public TInterfaceGraficoCVAR {
public:
    double escala = 1;
    double Escala() override { return escala; }
};

TEST(A_Entero, RoundsTruncatesSaturatesAndMarksNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        double v;
        bool redondea;
        int esperado;
    } casos[] = {
        {2.4, true, 2},        {2.6, true, 3},        {-2.6, true, -2},        {-0.4, true, 0},
        {10.9, false, 10},     {-3.7, false, -3},     {12.9, false, 12},       {2147483646.6, true, INT_MAX},
        {1e300, true, INT_MAX}, {-1e300, true, INT_MIN}, {inf, false, INT_MAX}, {-inf, false, INT_MIN},
        {nan, true, kCvarCentinela}, {nan, false, kCvarCentinela}, {-2147483648.0, false, INT_MIN},
    };
    for (const Caso& c : casos) EXPECT_EQ(A_Entero(c.v, c.redondea), c.esperado) << c.v << " " << c.redondea;
}

TEST(TInterfaceGraficoCVAR, ConstructedAsIdentityModeZeroAndNoFlags)
{
    Transformada t;
    EXPECT_EQ(t.modo, 0);
    EXPECT_FALSE(t.m2_entera_valida || t.m4_entera_valida || t.frame_perspectiva || t.alturas_por_m4 || t.panning);
    EXPECT_EQ(t.profundidad_entera_valida, 0);
    EXPECT_EQ(t.fila_horizonte, 0);
    EXPECT_EQ(t.pila_m2.Num() + t.pila_m4.Num() + t.pila_profundidad.Num(), 0);
    EXPECT_EQ(t.Angulo_Rotacion(), 0.0f);
}

// Slot 4 on the identity: half a pixel added, then truncation toward zero.
TEST(TInterfaceGraficoCVAR, Slot4RoundsByTruncatingAfterAddingHalf)
{
    Transformada t;
    struct Caso {
        double x, y;
        int px, py;
    } casos[] = {{2.4, 2.6, 2, 3}, {-2.6, 0, -2, 0}, {-0.5, 0.49, 0, 0}, {1e12, -1e12, INT_MAX, INT_MIN}};
    for (const Caso& c : casos) {
        TPointIG p;
        EXPECT_TRUE(t.cvar(vector2D(c.x, c.y), p));
        EXPECT_EQ(p.x, c.px) << c.x;
        EXPECT_EQ(p.y, c.py) << c.y;
    }
}

// In mode 2 slot 2 truncates through M4 while slots 4, 6 and 7 round through M2.
TEST(TInterfaceGraficoCVAR, Mode2Slot2TruncatesWhileOtherSlotsRound)
{
    Transformada t;
    t.modo = 2;
    Pon_M2(t, TMatriz3::Translation(vector2D(10.9, 0)));
    t.m4 = TMatriz4::Translation(vector3D(10.9, 0, 0));
    TPointIG p;
    EXPECT_TRUE(t.cvar(vector3D(0, 0, 5), p));
    EXPECT_EQ(p.x, 10);
    EXPECT_TRUE(t.cvar(vector2D(0, 0), p));
    EXPECT_EQ(p.x, 11);
    EXPECT_TRUE(t.cvar(0.0f, 0.0f, p));
    EXPECT_EQ(p.x, 11);
    EXPECT_TRUE(t.cvar(TPointIG(0, 0), p, 4000));
    EXPECT_EQ(p.x, 11);
    vector2D d;
    EXPECT_TRUE(t.cvar(vector3D(0, 0, 5), d));
    EXPECT_DOUBLE_EQ(d.x, 10.9);
}

// A point behind the viewer converts to false with the output written.
TEST(TInterfaceGraficoCVAR, BehindTheViewerIsFalseWithOutputWritten)
{
    Transformada t;
    t.modo = 1;
    Pon_M2(t, Matriz(1, 0, 0, 0, 1, 0, 0, 0, -2));
    vector2D d;
    EXPECT_FALSE(t.cvar(vector2D(4, 6), d));
    EXPECT_DOUBLE_EQ(d.x, -2);
    EXPECT_DOUBLE_EQ(d.y, -3);
    TPointIG p;
    EXPECT_FALSE(t.cvar(vector2D(4, 6), p));
    EXPECT_EQ(p.x, -1);  // -2 + 0.5 truncated
    EXPECT_TRUE(t.cvar(4.0f, 6.0f, d));  // slot 5 always true
    t.modo = 2;
    t.m4.m[3][3] = -1;
    EXPECT_FALSE(t.cvar(vector3D(4, 6, 0), d));
    EXPECT_DOUBLE_EQ(d.x, -4);
}

// Non-finite world points give false and the sentinel, on every world-to-device path.
TEST(TInterfaceGraficoCVAR, NonFiniteWorldPointsGiveTheSentinel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int modo = 0; modo < 3; ++modo) {
        Transformada t;
        t.modo = modo;
        TPointIG p(1, 1);
        vector2D d;
        vector3D h;
        EXPECT_FALSE(t.cvar(vector2D(nan, 0), p));
        EXPECT_EQ(p.x, kCvarCentinela);
        EXPECT_EQ(p.y, kCvarCentinela);
        EXPECT_FALSE(t.cvar(vector3D(0, std::numeric_limits<double>::infinity(), 0), d));
        EXPECT_EQ(d.x, kCvarCentinela);
        EXPECT_FALSE(t.cvar(vector3D(nan, 0, 0), p));
        EXPECT_FALSE(t.cvar(std::numeric_limits<float>::quiet_NaN(), 0.0f, p));
        EXPECT_EQ(p.y, kCvarCentinela);
        EXPECT_FALSE(t.cvar_Homogeneo(vector3D(nan, 0, 0), h));
        EXPECT_EQ(h.z, 1);
    }
}

// Slot 7 in mode 1: the integer path (which truncates the quotient) only strictly inside
// 3 < x, y < limit; the double path rounds. X = x / 2.
TEST(TInterfaceGraficoCVAR, Slot7Mode1TakesTheIntegerPathOnlyInsideItsGuard)
{
    Transformada t;
    t.modo = 1;
    Pon_M2(t, Matriz(0.5, 0, 0, 0, 0.5, 0));
    t.Calcula_Matriz_Entera();
    ASSERT_TRUE(t.m2_entera_valida);
    struct Caso {
        int x, y, limit, px, py;
    } casos[] = {
        {5, 5, 100, 2, 2},     // integer: 2.5 truncated
        {3, 5, 100, 2, 3},     // x = 3: doubles, 1.5 and 2.5 rounded
        {4, 5, 100, 2, 2},     // x = 4: integer path
        {5, 100, 100, 3, 50},  // y = limit: doubles
        {5, 101, 100, 3, 51},  // y above the limit
        {5, 3, 100, 3, 2},     // y = 3
    };
    for (const Caso& c : casos) {
        TPointIG p;
        EXPECT_TRUE(t.cvar(TPointIG(c.x, c.y), p, c.limit));
        EXPECT_EQ(p.x, c.px) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.py) << c.x << "," << c.y;
    }
}

TEST(TInterfaceGraficoCVAR, Slot7ZeroDivisorIsFalseWithNumeratorsStored)
{
    // Set by hand: rounding by adding 0.5 moves negative integers off by one.
    Transformada t;
    t.modo = 1;
    const int32_t m[9] = {1, 0, 0, 0, 1, 0, 1, 0, -10};
    std::copy(m, m + 9, t.m2_entera);
    t.shift_m2 = 0;
    t.m2_entera_valida = true;
    TPointIG p;
    EXPECT_FALSE(t.cvar(TPointIG(10, 7), p, 1000));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 7);
    EXPECT_TRUE(t.cvar(TPointIG(20, 7), p, 1000));
    EXPECT_EQ(p.x, 2);
    EXPECT_FALSE(t.cvar(TPointIG(5, 7), p, 1000));  // D < 0
    EXPECT_EQ(p.x, -1);
}

// Mode 0's integer path shifts arithmetically (floor) and computes in 64 bits, so inputs whose
// 32-bit sums would overflow still convert right.
TEST(TInterfaceGraficoCVAR, Slot7Mode0IntegerPathFloorsAndDoesNotOverflow)
{
    Transformada t;
    Pon_M2(t, Matriz(0.5, 0, 0, 0, 1, -0.25));
    t.Calcula_Matriz_Entera();
    ASSERT_TRUE(t.m2_entera_valida);
    EXPECT_EQ(t.shift_m2, 18);  // 4080 x 2^18 is the last product of m11 = 1 within 2^30
    struct Caso {
        int x, y, px, py;
    } casos[] = {
        {3, 2, 1, 1},                       // 1.5 floored; 1.75 floored
        {-3, 0, -2, -1},                    // -1.5 floored
        {2000000001, 2000000000, 1000000000, 1999999999},
        {INT_MIN, INT_MAX, -1073741824, INT_MAX - 1},
    };
    for (const Caso& c : casos) {
        TPointIG p;
        EXPECT_TRUE(t.cvar(TPointIG(c.x, c.y), p, 0));
        EXPECT_EQ(p.x, c.px) << c.x;
        EXPECT_EQ(p.y, c.py) << c.y;
    }
}

// The integer and double paths agree within one pixel over the range the painters use.
TEST(TInterfaceGraficoCVAR, IntegerPathsFollowTheDoublePathsWithinAPixel)
{
    Transformada t;
    t.modo = 1;
    Pon_M2(t, Matriz(0.31, -0.12, 40.5, 0.07, 0.29, -12.25, 0.001, 0.0005, 1));
    t.Calcula_Matriz_Entera();
    ASSERT_TRUE(t.m2_entera_valida);
    Transformada doble;
    doble.modo = 1;
    Pon_M2(doble, t.m2);
    for (int x = 4; x < 4080; x += 97)
        for (int y = 4; y < 4080; y += 89) {
            TPointIG a, b;
            EXPECT_TRUE(t.cvar(TPointIG(x, y), a, 4080));
            EXPECT_TRUE(doble.cvar(TPointIG(x, y), b, 4080));
            EXPECT_LE(std::abs(a.x - b.x), 1);
            EXPECT_LE(std::abs(a.y - b.y), 1);
        }
}

TEST(TInterfaceGraficoCVAR, FixedPointSearchRejectsOverflowingCoefficients)
{
    struct Caso {
        double m00;
        bool valida;
        int shift;
    } casos[] = {{300, false, 0}, {0.01, true, 22}, {1, true, 18}, {0.5, true, 19}, {std::nan(""), false, 0}};
    for (const Caso& c : casos) {
        Transformada t;
        t.m2.m[0][0] = c.m00;  // a uniform scale
        t.m2.m[1][1] = std::isnan(c.m00) ? 1 : c.m00;
        t.Calcula_Matriz_Entera();
        EXPECT_EQ(t.m2_entera_valida, c.valida) << c.m00;
        if (c.valida) {
            EXPECT_EQ(t.shift_m2, c.shift) << c.m00;
            EXPECT_EQ(t.m2_entera[0], A_Entero(c.m00 * std::ldexp(1.0, c.shift), true));
        }
        EXPECT_FALSE(t.m4_entera_valida);  // mode 0: no spatial search
        EXPECT_EQ(t.profundidad_entera_valida, 0);
    }
    Transformada t;
    t.m2.m[0][2] = 10000;  // a translation above 2^30 at every shift
    t.Calcula_Matriz_Entera();
    EXPECT_FALSE(t.m2_entera_valida);
}

TEST(TInterfaceGraficoCVAR, Mode2FixedPointSpatialMatrixAndDepthRow)
{
    Transformada t;
    t.modo = 2;
    t.m4.m[0][2] = 0.5;   // X = x + z / 2
    t.m4.m[3][2] = 1.0 / 64;  // W = 1 + z / 64
    t.m_profundidad.m[2][0] = 0.3;
    t.m_profundidad.m[2][3] = -2.7;
    t.Calcula_Matriz_Entera();
    ASSERT_TRUE(t.m4_entera_valida);
    EXPECT_EQ(t.shift_m4, 18);  // 4080 x (1 + 0) x 2^18 stays below 2^30
    EXPECT_EQ(t.profundidad_entera_valida, 1);
    EXPECT_EQ(t.profundidad_entera[0], 76);   // 76.8 truncated
    EXPECT_EQ(t.profundidad_entera[3], -691);  // -691.2 truncated
    TPointIG p;
    EXPECT_TRUE(t.cvar_Puntos(TPointIG(100, 50), 100, p, 4000));
    EXPECT_EQ(p.x, 58);  // 150 / 2.5625 truncated
    EXPECT_EQ(p.y, 19);  // 19.5 truncated
    EXPECT_TRUE(t.cvar_Puntos(TPointIG(3, 50), 100, p, 4000));  // doubles: 20.68 rounded
    EXPECT_EQ(p.x, 21);
    EXPECT_FALSE(t.cvar_Puntos(TPointIG(100, 50), -128, p, 4000));  // W < 0
    EXPECT_TRUE(t.cvar_Puntos(TPointIG(100, 50), 0, p, 4000));  // z = 0: slot 7
    EXPECT_EQ(p.x, 100);
    EXPECT_FALSE(t.cvar_Puntos(TPointIG(100, 50), -64, p, 4000));  // W = 0
    EXPECT_EQ(p.x, 68 << 18);  // the numerator X = x + z / 2 at shift 18, stored
    EXPECT_EQ(p.y, 50 << 18);
}

// cvar_Homogeneo gives undivided (X, Y, W) by mode.
TEST(TInterfaceGraficoCVAR, HomogeneousCoordinatesByMode)
{
    Transformada t;
    Pon_M2(t, Matriz(2, 0, 1, 0, 2, 0, 0, 0, 2));
    t.m4 = TMatriz4::Scaling(3);
    vector3D h;
    EXPECT_TRUE(t.cvar_Homogeneo(vector3D(1, 1, 7), h));
    EXPECT_EQ(h.x, 3);
    EXPECT_EQ(h.z, 1);  // mode 0: W = 1
    t.modo = 1;
    EXPECT_TRUE(t.cvar_Homogeneo(vector3D(1, 1, 7), h));
    EXPECT_EQ(h.z, 2);
    t.modo = 2;
    EXPECT_TRUE(t.cvar_Homogeneo(vector3D(1, 1, 0.5), h));  // |z| < 1: M2
    EXPECT_EQ(h.x, 3);
    EXPECT_TRUE(t.cvar_Homogeneo(vector3D(1, 1, 7), h));
    EXPECT_EQ(h.x, 3);
    EXPECT_EQ(h.y, 3);
    EXPECT_EQ(h.z, 1);  // M4's W
}

TEST(TInterfaceGraficoCVAR, PushComposesInTheAskedOrderAndPopRestoresExactly)
{
    Transformada t;
    Pon_M2(t, Matriz(2, 0, 0.1, 0, 2, 0.3));
    const TMatriz3 m0 = t.m2, i0 = t.m2_inv;
    const TMatriz3 tr = TMatriz3::Translation(vector2D(5, 0));
    vector2D d;
    EXPECT_TRUE(t.Push_Matriz2D(tr, false, true));  // M2 x m: translate first
    t.cvar(vector2D(1, 0), d);
    EXPECT_DOUBLE_EQ(d.x, 12.1);
    t.cvar_inv(vector2D(12.1, 0.3), d);
    EXPECT_NEAR(d.x, 1, 1e-12);
    EXPECT_TRUE(t.Push_Matriz2D(tr, true, true));  // m x M2: translate last
    t.cvar(vector2D(1, 0), d);
    EXPECT_DOUBLE_EQ(d.x, 17.1);
    EXPECT_TRUE(t.Push_Matriz2D(tr, true, false));  // m alone
    t.cvar(vector2D(1, 0), d);
    EXPECT_DOUBLE_EQ(d.x, 6);
    EXPECT_EQ(t.pila_m2.Num(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(t.Pop_Matriz2D());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(t.m2.m[r][c], m0.m[r][c]);
            EXPECT_EQ(t.m2_inv.m[r][c], i0.m[r][c]);
        }
    EXPECT_ANY_THROW(t.Pop_Matriz2D());
}

TEST(TInterfaceGraficoCVAR, SingularMatrixKeepsThePreviousInverse)
{
    Transformada t;
    Pon_M2(t, Matriz(2, 0, 0, 0, 4, 0));
    const TMatriz3 inv = t.m2_inv;
    EXPECT_FALSE(t.Push_Matriz2D(Matriz(0, 0, 0, 0, 0, 0, 0, 0, 0), true, false));
    EXPECT_EQ(t.m2_inv.m[0][0], inv.m[0][0]);
    EXPECT_EQ(t.m2_inv.m[1][1], inv.m[1][1]);
    EXPECT_TRUE(t.Pop_Matriz2D());
    EXPECT_EQ(t.m2.m[0][0], 2);
    // The spatial stack likewise.
    const TMatriz4 inv4 = t.m4_inv;
    EXPECT_FALSE(t.Push_Matriz3D(Matriz(0, 0, 0, 0, 0, 0, 0, 0, 0), true, false));
    EXPECT_EQ(t.m4_inv.m[0][0], inv4.m[0][0]);
}

TEST(TInterfaceGraficoCVAR, SpatialStackMovesBothMatricesAndIgnoresAnEmptyPop)
{
    Transformada t;
    t.Pop_Matriz3D();  // fresh: nothing happens
    EXPECT_EQ(t.m4.m[0][0], 1);
    t.m_profundidad.m[2][3] = 7;
    const TMatriz3 e = Matriz(2, 0, 3, 0, 2, 4);
    EXPECT_TRUE(t.Push_Matriz3D(e, false, true));
    // Embedded as (m00, m01, 0, m02), (m10, m11, 0, m12), (0, 0, 1, 0), (m20, m21, 0, m22).
    EXPECT_EQ(t.m4.m[0][3], 3);
    EXPECT_EQ(t.m4.m[2][2], 1);
    EXPECT_EQ(t.m4.m[0][2], 0);
    EXPECT_EQ(t.m_profundidad.m[2][3], 7);  // row 2 of the embedding is (0, 0, 1, 0)
    EXPECT_EQ(t.m_profundidad.m[0][0], 2);
    EXPECT_DOUBLE_EQ(t.m4_inv.m[0][0], 0.5);
    EXPECT_EQ(t.pila_m4.Num(), 1);
    EXPECT_EQ(t.pila_profundidad.Num(), 1);
    t.Pop_Matriz3D();
    EXPECT_EQ(t.m4.m[0][0], 1);
    EXPECT_EQ(t.m_profundidad.m[0][0], 1);
    EXPECT_EQ(t.m4_inv.m[0][0], 1);
    EXPECT_EQ(t.pila_m4.Num() + t.pila_profundidad.Num(), 0);
}

// Device to world: through M2i outside a perspective frame, through the ground ray inside.
TEST(TInterfaceGraficoCVAR, DeviceToWorldByModeAndFrame)
{
    Transformada t;
    Pon_M2(t, Matriz(2, 0, 10, 0, 2, 20));
    vector2D w;
    vector3D w3;
    EXPECT_TRUE(t.cvar_inv(TPointIG(14, 26), w));
    EXPECT_DOUBLE_EQ(w.x, 2);
    EXPECT_DOUBLE_EQ(w.y, 3);
    EXPECT_TRUE(t.cvar_inv(TPointIG(14, 26), w3));
    EXPECT_DOUBLE_EQ(w3.z, 0);
    t.modo = 1;
    EXPECT_TRUE(t.cvar_inv(TPointIG(14, 26), w3));
    EXPECT_DOUBLE_EQ(w3.x, 2);
    EXPECT_DOUBLE_EQ(w3.z, 1);

    // Inside a frame: M4i maps (x, y, d) to (x + d, y, 2 - 2d): the ray meets z = 0 at d = 1.
    t.frame_perspectiva = true;
    t.m4_inv.SetIdentity();
    t.m4_inv.m[0][2] = 1;
    t.m4_inv.m[2][2] = -2;
    t.m4_inv.m[2][3] = 2;
    EXPECT_TRUE(t.cvar_inv(vector2D(3, 4), w));
    EXPECT_DOUBLE_EQ(w.x, 4);
    EXPECT_DOUBLE_EQ(w.y, 4);
    EXPECT_TRUE(t.cvar_inv(TPointIG(3, 4), w));  // mode 1: the same ray
    EXPECT_DOUBLE_EQ(w.x, 4);
    t.modo = 0;
    EXPECT_TRUE(t.cvar_inv(TPointIG(3, 4), w));  // mode 0: M4i (x, y, 0, 1), undivided
    EXPECT_DOUBLE_EQ(w.x, 3);

    // A ray parallel to the ground: M4i maps (x, y, d) to (d, y, x): height x at both depths.
    t.m4_inv.SetIdentity();
    t.m4_inv.m[0][0] = 0;
    t.m4_inv.m[0][2] = 1;
    t.m4_inv.m[2][2] = 0;
    t.m4_inv.m[2][0] = 1;
    w = vector2D(-1, -1);
    EXPECT_FALSE(t.cvar_inv(vector2D(5, 2), w));
    EXPECT_EQ(w.x, -1);
    EXPECT_EQ(w.y, -1);
    // W = 0 at one depth: no ray, output unchanged.
    t.m4_inv.SetIdentity();
    t.m4_inv.m[3][2] = -1;
    EXPECT_FALSE(t.cvar_inv(vector2D(5, 2), w));
    EXPECT_EQ(w.x, -1);
}

TEST(TInterfaceGraficoCVAR, BaseScalesFollowEscala)
{
    Transformada t;
    int shift = 99;
    t.escala = 0.25;
    EXPECT_EQ(t.Escala_Punto(10), 0.25);
    EXPECT_EQ(t.Escala_Punto3D(1, 2, 3, 10), 0.25);
    EXPECT_EQ(t.Unidades_Por_Pixel(1, 2, 3, 10, shift), 4);
    t.escala = 3;
    EXPECT_EQ(t.Unidades_Por_Pixel(1, 2, 3, 10, shift), 0);  // 0.33 truncated
    t.escala = 0;
    EXPECT_EQ(t.Unidades_Por_Pixel(1, 2, 3, 10, shift), INT_MAX);  // saturated
    EXPECT_EQ(shift, 99);
}

}  // namespace

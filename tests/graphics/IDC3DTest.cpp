// Projection and clipping of the perspective view: segments with an end behind the viewer,
// hidden points of projected polylines, wide lines at the view's scale, and the cursor's tick.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LienzoRaster.h"
#include "graphics/IDCvar.h"
#include "graphics/TAdvRenderizer.h"
#include "platform/clock/ClockFake.h"

namespace {

// A 320 x 240 view whose scale grows by a tenth of a pixel per world unit each row.
class Vista3D : public IDCvar {
public:
    Vista3D() {}
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = 320;
        h = 240;
        return true;
    }
    double Escala() override { return 1.0; }
    double Escala_Punto(int fila) override { return fila / 10.0; }
    void Renderizador(TAdvRenderizer* r) { renderizador = r; }
    int Contador() const { return contador_tick; }
    void Pon_Contador(int c) { contador_tick = c; }
    double Segundos() const { return reloj_tick.Elapsed().seconds; }
    TPointIG Actual() const { return punto_actual; }
};

TEST(IDC3D, CutOntoARow)
{
    const struct {
        TPointIG p, q;
        int y;
        TPointIG result;
    } casos[] = {
        {{5, 9}, {5, 1}, 20, {5, 20}},             // vertical
        {{3, 7}, {9, 7}, 20, {3, 7}},              // horizontal: unchanged
        {{30, 150}, {100, 50}, 240, {-33, 240}},   // along the line
        {{2147483000, 1}, {0, 0}, 1000000, {INT32_MAX, 1000000}},  // saturated
    };
    for (const auto& c : casos) {
        TPointIG p = c.p;
        IDC::Recorta_Punto_Y(p, c.q, c.y);
        EXPECT_EQ(p, c.result) << c.p.x << "," << c.p.y;
    }
}

TEST(IDC3D, SegmentProjection)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        int modo;
        vector3D a, b;
        bool visible;
        TPointIG pa, pb;
    } casos[] = {
        {"plane mode truncates", 0, {10.7, -3.2, 5}, {-1.5, 2.5, -7}, true, {10, -3}, {-1, 2}},
        {"both in front", 1, {20, 40, 2}, {9, 3, 3}, true, {10, 20}, {3, 1}},
        // Hidden end (30, 150) mirrored, cut at the bottom edge on the line through both ends.
        {"w 2 and -1", 1, {200, 100, 2}, {-30, -150, -1}, true, {100, 50}, {-33, 240}},
        {"hidden end first", 2, {-30, -150, -1}, {200, 100, 2}, true, {-33, 240}, {100, 50}},
        {"both w 0", 1, {1, 2, 0}, {3, 4, 0}, false, {}, {}},
        {"both behind", 1, {1, 2, -1}, {3, 4, -2}, false, {}, {}},
        {"hidden end with w 0 and no direction", 1, {0, 0, 0}, {5, 5, 1}, false, {}, {}},
        {"not a number", 0, {nan, 0, 1}, {0, 0, 1}, false, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Vista3D v;
        v.modo = c.modo;
        TPointIG pa(7, 7), pb(7, 7);
        ASSERT_EQ(v.Proyecta_Segmento3D(c.a, c.b, pa, pb), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(pa, c.pa);
        EXPECT_EQ(pb, c.pb);
    }
}

TEST(IDC3D, EndsAtInfinityFollowTheLine)
{
    // A hidden end with w = 0, or w so small that it projects beyond 2^20 pixels, is taken 2^20
    // pixels out along the projected line before the cut: no division by 0, no overflow.
    Vista3D v;
    v.modo = 1;
    for (const double w : {0.0, -1e-300, -1e-9}) {
        SCOPED_TRACE(w);
        TPointIG pa, pb;
        ASSERT_TRUE(v.Proyecta_Segmento3D(vector3D(100, 50, 1), vector3D(10, 30, w), pa, pb));
        EXPECT_EQ(pa, TPointIG(100, 50));
        EXPECT_EQ(pb.y, 240);
        // On the line from (100, 50) with direction (10, 30): x = 163.3 at row 240.
        EXPECT_NEAR(pb.x, 100 + 10 * 190 / 30.0, 1.0);
    }
}

// The point buffer as "x,y" texts.
std::vector<std::string> Buffer(Vista3D& v, int n)
{
    std::vector<std::string> s;
    const TPointIG* p = v.SetBufferPoints(n);
    for (int i = 0; i < n; ++i) s.push_back(std::to_string(p[i].x) + "," + std::to_string(p[i].y));
    return s;
}

void Carga(Vista3D& v, const std::vector<TPointIG>& pts, const std::vector<char>& flags)
{
    TPointIG* p = v.SetBufferPoints(int(pts.size()));
    char* f = v.SetBufferAuxW(int(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) {
        p[i] = pts[i];
        f[i] = flags[i];
    }
}

TEST(IDC3D, HiddenPointsOfPolylines)
{
    Vista3D v;
    // Closed: vertex 1 between two visible vertices gains a second cut point; vertex 4, the
    // second such vertex, becomes the midpoint of its two cuts.
    Carga(v, {{0, 0}, {50, 300}, {100, 0}, {100, 100}, {60, 400}, {0, 100}}, {1, 0, 1, 1, 0, 1});
    int n = 6;
    v.Recorta_Puntos_Ocultos(n, 200, true);
    ASSERT_EQ(n, 7);
    // Cuts: towards (0, 0) at x = 33, towards (100, 0) at 66; for vertex 4 towards (100, 100)
    // at 86 and towards (0, 100) at 20, midpoint 53.
    const std::vector<std::string> cerrado = {"0,0", "33,200", "66,200", "100,0", "100,100", "53,200", "0,100"};
    EXPECT_EQ(Buffer(v, 7), cerrado);

    // Open: the first point goes towards the next, the last towards the previous; a lone
    // hidden point only takes the limit row; a horizontal segment leaves its point.
    Carga(v, {{0, 300}, {10, 100}, {30, 300}, {50, 300}}, {0, 1, 0, 0});
    n = 4;
    v.Recorta_Puntos_Ocultos(n, 200, false);
    EXPECT_EQ(n, 4);
    const std::vector<std::string> abierto = {"5,200", "10,100", "20,200", "50,200"};
    EXPECT_EQ(Buffer(v, 4), abierto);
    Carga(v, {{0, 300}, {40, 300}, {80, 100}}, {0, 1, 1});
    n = 3;
    v.Recorta_Puntos_Ocultos(n, 200, false);
    EXPECT_EQ(Buffer(v, 3)[0], "0,300");
}

TEST(IDC3D, InsertionKeepsItsFlagWhenTheFlagsAreShort)
{
    // Points with room to spare, flags for exactly the 13 points: the inserted point's flag
    // needs the byte buffer to grow, and the flags stay.
    Vista3D v;
    v.SetBufferPoints(40);
    v.SetBufferAuxW(3);  // 13 bytes
    std::vector<TPointIG> pts;
    std::vector<char> flags;
    for (int i = 0; i < 13; ++i) {
        pts.emplace_back(i * 10, i == 1 ? 300 : 0);
        flags.push_back(i == 1 ? 0 : 1);
    }
    Carga(v, pts, flags);
    int n = 13;
    v.Recorta_Puntos_Ocultos(n, 200, true);
    ASSERT_EQ(n, 14);
    const char* g = v.SetBufferAuxW(14);
    EXPECT_EQ(std::string(g, 4), std::string("\1\0\0\1", 4));
    EXPECT_EQ(g[13], 1);
    EXPECT_EQ(Buffer(v, 4)[2], "13,200");
}

TEST(IDC3D, WideLinesFollowTheScaleOfTheirRow)
{
    LienzoRaster lienzo(40, 80);
    Vista3D v;
    v.Renderizador(&lienzo.r);
    const TPointIG p[2] = {TPointIG(20, 5), TPointIG(20, 75)};
    v.PolylineTrapz3D(p, 2, 2.0, 3);  // widths max(1, 3) = 3 at row 5, 15 at row 75
    v.PolylineTrapz3D(p, 1, 2.0, 3);
    v.PolylineTrapz3D(p, 2, std::nan(""), 3);
    auto ancho = [&](int y) {
        int k = 0;
        for (int x = 0; x < 40; ++x) k += lienzo.At(x, y) != 0;
        return k;
    };
    EXPECT_GE(ancho(8), 2);
    EXPECT_LE(ancho(8), 5);
    EXPECT_GE(ancho(72), 13);
    EXPECT_LE(ancho(72), 16);
    v.Renderizador(nullptr);
}

TEST(IDC3D, WorldMovesAndTheTick)
{
    Vista3D v;
    v.MoveTo_cvar(3.4, 4.6);
    EXPECT_EQ(v.Actual(), TPointIG(3, 5));
    v.MoveTo_cvar(std::nan(""), 1);
    EXPECT_EQ(v.Actual(), TPointIG(3, 5));

    plat::ClockFake reloj;
    reloj.SetTickCount(1000);
    v.Pon_Contador(7);
    v.Reinicia_Tick();
    EXPECT_EQ(v.Contador(), 0);
    reloj.SetTickCount(1500);
    EXPECT_DOUBLE_EQ(v.Segundos(), 0.5);
}

}  // namespace

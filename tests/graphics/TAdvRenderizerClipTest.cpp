// The rasteriser under bad input: the clip rectangle holds for every primitive, wide coordinates
// neither overflow nor write outside the bitmap, and a failed scratch buffer draws nothing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <vector>

#include "LienzoRaster.h"

namespace {

// Draws with awkward clips, coordinates and counts and checks which pixels changed. The clip test
// copies the canvas, sets the clip, draws, and lets FueraIntacto compare canvas and copy. Other
// tests use shapes whose exact pixels or pixel counts can be worked out by hand. The random test
// draws into a buffer of its own with marker rows above and below the bitmap, so that writes past
// the bitmap show up too, and takes its points from Coordenada.
constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;

// Every pixel of c outside the clip rectangle r equals the same pixel of antes.
::testing::AssertionResult FueraIntacto(const LienzoRaster& c, const std::vector<uint16_t>& antes, const TRectIG& r)
{
    // The columns run to the stride and not to w, so the padding column of an odd width is
    // compared as well.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.r.stride; ++x) {
            const bool dentro = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            const size_t i = static_cast<size_t>(y * c.r.stride + x);
            if (!dentro && c.px[i] != antes[i])
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") changed";
        }
    return ::testing::AssertionSuccess();
}

TEST(TAdvRenderizerClip, EverySpanKeepsToTheClipRectangle)
{
    const TPointIG estrella[] = {{2, 2}, {40, 6}, {20, 12}, {38, 36}, {4, 30}};
    const TPointIG pts[] = {{0, 3}, {39, 33}, {3, 38}};
    const int32_t anchos[] = {2, 14, 6};
    const std::function<void(TAdvRenderizer&)> dibujos[] = {
        [&](TAdvRenderizer& r) { r.Polygon(estrella, 5, kBlanco, false); },
        [&](TAdvRenderizer& r) { r.PolygonAA(estrella, 5, kBlanco); },
        [&](TAdvRenderizer& r) { r.PolygonColumns(estrella, 5, kBlanco, true); },
        [&](TAdvRenderizer& r) { r.AlphaBlend_Polygon(estrella, 5, 200); },
        [](TAdvRenderizer& r) { r.CircleSolidAA({20, 20}, 15); },
        [](TAdvRenderizer& r) { r.CircleSolid({20, 20}, 15); },
        [](TAdvRenderizer& r) { r.Circle({20, 18}, 6); },
        [](TAdvRenderizer& r) {
            r.SetPenWidth(11);
            r.SetPenStyle(1238);
            r.Line({0, 5}, {39, 30});
        },
        [](TAdvRenderizer& r) {
            r.SetPenWidth(11);
            r.SetPenStyle(1236);
            r.Line({0, 30}, {39, 6});
            r.Line({2, 20}, {38, 20});
            r.Line({20, 1}, {20, 39});
        },
        [](TAdvRenderizer& r) {
            r.SetPenWidth(30);
            r.SetPenStyle(1237);
            r.LineThickAA({0, 30}, {39, 6});
        },
        [&](TAdvRenderizer& r) { r.PolylineTrapz(pts, anchos, 3); },
        [&](TAdvRenderizer& r) { r.PolylineTrapzAA(pts, anchos, 3); },
        [](TAdvRenderizer& r) { r.LineTrapezoid({5, 0}, 3, {30, 39}, 16); },
        [](TAdvRenderizer& r) {
            r.brush_style = 4;
            r.Rectangle(TRectIG(-5, -5, 50, 50));
            r.Rectangle_Arrodonit(TRectIG(0, 0, 40, 40), 16);
        },
        [](TAdvRenderizer& r) { r.Rectangle_Arrodonit_Vacio(TRectIG(10, 12, 30, 23), 8); },
        [](TAdvRenderizer& r) { r.RectangleA(TRectIG(0, 0, 40, 40), 100); },
        [](TAdvRenderizer& r) {
            r.SetPenStyle(1);
            r.LineThin({-3, 0}, {45, 37}, kBlanco);
            r.LineAA({0, 39}, {39, 2}, kBlanco);
        },
    };
    // 13 × 13 pixels well inside the canvas, which leaves room on all four sides for a span that
    // runs too far.
    const TRectIG clip(13, 11, 26, 24);
    int i = 0;
    for (const auto& dibuja : dibujos) {
        // The odd width 41 gives a stride of 42, and the new canvas keeps one drawing's pen and
        // brush settings from the next.
        LienzoRaster c(41, 40);
        const std::vector<uint16_t> antes = c.px;
        c.r.SelectClipRect(clip);
        dibuja(c.r);
        EXPECT_TRUE(FueraIntacto(c, antes, clip)) << "drawing " << i;
        // Guards the check above, which a primitive that paints nothing would also pass.
        EXPECT_GT(c.Puestos(), 0) << "drawing " << i;
        ++i;
    }
}

// A pen of width 5 on x = -5 reaches columns -7 to -3, all left of the bitmap. Were x not clipped,
// the flat index would land in the row above: (-3, 5) gives 5 × 16 - 3 = 77, which is column 13 of
// row 4, and Puestos would count it.
TEST(TAdvRenderizerClip, ThickLinesJustLeftOfTheBitmapPaintNothing)
{
    LienzoRaster c(16, 16);
    c.r.SetPenWidth(5);
    c.r.Line({-5, 2}, {-5, 12});
    c.r.Line({-6, 5}, {-3, 5});
    EXPECT_EQ(c.Puestos(), 0);
}

TEST(TAdvRenderizerClip, WideCoordinatesDoNotOverflow)
{
    // A square whose corners lie at the ends of the int range covers the bitmap.
    const TPointIG grande[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
    // The four fills get the same square; its side, kMax - kMin = 2^32 - 1, does not fit in 32
    // bits. The expected count is the whole bitmap, 8 × 6 = 48 pixels.
    for (int modo = 0; modo < 4; ++modo) {
        LienzoRaster c(8, 6);
        if (modo == 0)
            c.r.Polygon(grande, 4, kBlanco, false);
        else if (modo == 1)
            c.r.PolygonAA(grande, 4, kBlanco);
        else if (modo == 2)
            c.r.PolygonColumns(grande, 4, kBlanco, false);
        else
            c.r.AlphaBlend_Polygon(grande, 4, 255);
        EXPECT_EQ(c.Puestos(), 48) << modo;
    }
    // Its lower half: the diagonal edge's slope and intersections need 64 bits.
    LienzoRaster t(8, 6);
    const TPointIG mitad[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}};
    t.r.Polygon(mitad, 3, kBlanco, false);
    EXPECT_EQ(t.Fila(0), "0 1 2 3 4 5 6 7");
    // The diagonal is the line x = y and the filled part lies to its right, so row 5 starts at
    // column 5.
    EXPECT_EQ(t.Fila(5), "5 6 7");
    // A thin and a thick line across the whole int range, through the bitmap.
    LienzoRaster d(8, 8);
    d.r.LineThin({kMin, kMin}, {kMax, kMax}, kBlanco);
    // The clipped right end (7, 7) is excluded as any right end.
    for (int k = 0; k < 7; ++k)
        EXPECT_NE(d.At(k, k), 0) << k;
    // With the seven diagonal pixels found above, this count proves that nothing else was set.
    EXPECT_EQ(d.Puestos(), 7);
    LienzoRaster e(8, 8);
    e.r.SetPenWidth(3);
    e.r.Line({kMin, 4}, {kMax, 4});
    // Width 3 about y = 4 gives one row on either side of the centre.
    EXPECT_EQ(e.Columna(5), "3 4 5");
    LienzoRaster f(8, 8);
    f.r.SetPenWidth(3);
    f.r.LineThickAA({kMin + 1, kMin}, {kMax, kMax - 1});
    f.r.LineTrapezoidAA({kMin, 4}, 2, {kMax, 4}, 2);
    // More than the 8 pixels that one thin line across the bitmap would set; the exact antialiased
    // picture is left open.
    EXPECT_GT(f.Puestos(), 8);
    // A disc of radius 3000 whose rim crosses the bitmap: r² × 256 is beyond 32 bits.
    LienzoRaster g(8, 8);
    // The rim lies at x = -2995 + 3000 = 5. The antialiased disc sits half a pixel to the left and
    // ends at column 4, while the plain disc below includes column 5.
    g.r.CircleSolidAA({-2995, 3}, 3000);
    EXPECT_EQ(g.Fila(3), "0 1 2 3 4");
    LienzoRaster h(8, 8);
    h.r.CircleSolid({-2995, 3}, 3000);
    EXPECT_EQ(h.Fila(3), "0 1 2 3 4 5");
}

// The counts passed are far larger than the three points of tri, so the calls must return false
// without walking the array. Polygon and PolygonColumns have to refuse at half of kMaxEnteros
// already. The last fill shows that the same rasteriser still works after the refusals.
TEST(TAdvRenderizerClip, FailedScratchBufferDrawsNothing)
{
    LienzoRaster c(8, 8);
    const TPointIG tri[] = {{0, 0}, {7, 0}, {0, 7}};
    const int32_t n = static_cast<int32_t>(TAdvRenderizer::kMaxEnteros / 2);
    // The count is refused before the points are read.
    EXPECT_FALSE(c.r.Polygon(tri, n, kBlanco, false));
    EXPECT_FALSE(c.r.PolygonColumns(tri, n, kBlanco, true));
    EXPECT_FALSE(c.r.AlphaBlend_Polygon(tri, static_cast<int32_t>(TAdvRenderizer::kMaxEnteros), 100));
    EXPECT_EQ(c.Puestos(), 0);
    EXPECT_TRUE(c.r.Polygon(tri, 3, kBlanco, false));
    EXPECT_GT(c.Puestos(), 0);
}

// A coordinate near the bitmap, a few thousand pixels away or anywhere in the int range.
int32_t Coordenada(std::mt19937& g, int lado)
{
    switch (g() % 4) {
    case 0:
    case 1:
        // Half of the draws: for lado = 61 the range is -20 to 80, so shapes often cross the
        // border of the bitmap.
        return static_cast<int32_t>(g() % static_cast<uint32_t>(lado + 40)) - 20;
    case 2:
        return static_cast<int32_t>(g() % 10001u) - 5000;
    default:
        // The full 32 bits taken as signed, so about half of these values are negative.
        return static_cast<int32_t>(g());
    }
}

// Each turn sets a random clip, pen and brush, copies the buffer, runs one primitive and compares
// the whole buffer with the copy. The seed is fixed, so the turn number in a failure message leads
// back to the same call.
TEST(TAdvRenderizerClip, RandomPrimitivesLeaveTheCanariesAndTheOutsideAlone)
{
    constexpr int W = 61, H = 47, B = 4;  // odd width: the stride has a padding column
    constexpr uint16_t kCanario = 0xA5C3;
    constexpr int S = W + 1;
    std::vector<uint16_t> mem(static_cast<size_t>((H + 2 * B) * S), kCanario);
    // Neighbouring pixels get different values, so a stray write rarely matches what was there.
    // The padding column, x = 61, keeps the canary value.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            mem[static_cast<size_t>((y + B) * S + x)] = static_cast<uint16_t>(x * 37 + y * 91);
    TAdvRenderizer r;
    // The bitmap begins B rows into the buffer, which leaves four canary rows above it and four
    // below.
    r.Inicializa(W, H, TAdvRenderizer::kFormato565, mem.data() + B * S);
    // The index arithmetic of this test relies on S, so going on with another stride would be
    // pointless.
    ASSERT_EQ(r.stride, S);
    std::mt19937 g(20261227);
    const auto coord = [&](int lado) { return Coordenada(g, lado); };
    const auto punto = [&]() { return TPointIG(coord(W), coord(H)); };
    const int32_t estilos[] = {0, 1, 2, 3, 4, 5, 1235, 1236, 1237, 1238, 1500, -1};
    for (int vuelta = 0; vuelta < 6000; ++vuelta) {
        // Clip rectangles inside, across, empty, inverted or beyond the bitmap.
        TRectIG clip(coord(W), coord(H), coord(W), coord(H));
        // One turn in three starts the clip inside the bitmap and lets right and bottom pass its
        // border by up to 4. It can still come out empty or inverted.
        if (g() % 3 == 0)
            clip = TRectIG(static_cast<int>(g() % W), static_cast<int>(g() % H), static_cast<int>(g() % (W + 5)),
                           static_cast<int>(g() % (H + 5)));
        r.SelectClipRect(clip);
        // Read back after SelectClipRect, because the comparison goes by the rectangle the
        // rasteriser holds and not by the one requested.
        const TRectIG efectivo(r.clip_left, r.clip_top, r.clip_right, r.clip_bottom);
        // From -5 to 200, so zero and negative widths occur.
        r.SetPenWidth(static_cast<int32_t>(g() % 206) - 5);
        r.SetPenStyle(estilos[g() % 12]);
        r.SetPenColor(TColorIG(static_cast<int>(g() & 0xFFFFFF)));
        r.SetBrushColor(TColorIG(static_cast<int>(g() & 0xFFFFFF)));
        r.brush_style = static_cast<uint8_t>(g() % 8);
        r.SetBrushOrg(punto());
        // Taken anew each turn, since the drawings pile up in mem and a turn must answer for its
        // own changes alone.
        const std::vector<uint16_t> antes = mem;
        TPointIG pts[8];
        int32_t anchos[8];
        // From -1 to 7: negative, zero and too small counts are tried, and the 8 entries of pts
        // and anchos are enough for the largest.
        const int32_t n = static_cast<int32_t>(g() % 9) - 1;
        for (int k = 0; k < 8; ++k) {
            pts[k] = punto();
            anchos[k] = static_cast<int32_t>(g() % 206) - 5;
        }
        // One turn in four takes a radius of up to 100000, the others one from -10 to 69.
        const int32_t radio = g() % 4 == 0 ? static_cast<int32_t>(g() % 100001) : static_cast<int32_t>(g() % 80) - 10;
        const int32_t alpha = static_cast<int32_t>(g() % 256);
        const TRectIG rect(coord(W), coord(H), coord(W), coord(H));
        // Must match the switch: 0 to 23 have their own case and 24 falls to the default. A new
        // case needs a larger modulus, or it is not reached.
        const int op = static_cast<int>(g() % 25);
        switch (op) {
        case 0: r.HLine(coord(W), coord(W), coord(H), 0x1234, g() % 2 == 0, estilos[g() % 12]); break;
        case 1: r.VLine(coord(W), coord(H), coord(H), 0x1234, estilos[g() % 12]); break;
        case 2: r.HLineAlphaColor(coord(W), coord(W), coord(H), 0x1234, alpha); break;
        case 3:
            r.SetPixel(punto(), 0x4321);
            r.SetPixelAlpha(punto(), 0x4321, alpha);
            break;
        case 4: r.FillRect(rect, 0x5555); break;
        case 5: r.RectangleA(rect, alpha); break;
        case 6: r.Polygon(pts, n, 0x7777, g() % 2 == 0); break;
        case 7: r.PolygonAA(pts, n, 0x7777); break;
        case 8: r.PolygonColumns(pts, n, 0x7777, g() % 2 == 0); break;
        case 9: r.AlphaBlend_Polygon(pts, n, alpha); break;
        case 10: r.CircleSolid(pts[0], radio); break;
        case 11: r.CircleSolidAA(pts[0], radio); break;
        case 12: r.Circle(pts[0], radio); break;
        case 13: r.Rectangle_Arrodonit(rect, 2 * radio); break;
        case 14: r.Rectangle_Arrodonit_Vacio(rect, 2 * radio); break;
        case 15: r.LineThin(pts[0], pts[1], 0x3333); break;
        case 16: r.LineAA(pts[0], pts[1], 0x3333); break;
        case 17: r.Line(pts[0], pts[1]); break;
        case 18: r.LineThickAA(pts[0], pts[1]); break;
        case 19: r.Polyline(pts, n); break;
        case 20: r.PolylineAA(pts, n); break;
        case 21: r.LineAlpha(pts[0], coord(W), alpha); break;
        case 22: r.LineTrapezoid(pts[0], anchos[0], pts[1], anchos[1]); break;
        case 23: r.PolylineTrapz(pts, anchos, n); break;
        default: r.PolylineTrapzAA(pts, anchos, n); break;
        }
        for (int y = 0; y < H + 2 * B; ++y)
            for (int x = 0; x < S; ++x) {
                // Turns the buffer row into a bitmap row; canary rows come out below 0 or from 47
                // up, and a write there is reported with that number.
                const int by = y - B;
                const bool dentro = by >= efectivo.top && by < efectivo.bottom && x >= efectivo.left &&
                                    x < efectivo.right;
                const size_t i = static_cast<size_t>(y * S + x);
                if (!dentro && mem[i] != antes[i])
                    FAIL() << "operation " << op << " at turn " << vuelta << " wrote (" << x << ", " << by << ")";
            }
    }
    // Clear writes the whole bitmap and its padding column, never the rows around it.
    r.Clear(TColorIG(0x00FF00));
    // Looks at the rows just above and just below the bitmap and at its first row, where x = 61 is
    // the padding column and must have the new colour too.
    for (int x = 0; x < S; ++x) {
        EXPECT_EQ(mem[static_cast<size_t>((B - 1) * S + x)], kCanario);
        EXPECT_EQ(mem[static_cast<size_t>((B + H) * S + x)], kCanario);
        EXPECT_EQ(mem[static_cast<size_t>(B * S + x)], 0x07E0);
    }
}

}  // namespace

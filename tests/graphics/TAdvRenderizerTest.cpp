// The rasteriser object: state, spans, pixels, colour arithmetic, clearing and rectangles.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <random>

#include "LienzoRaster.h"
#include "graphics/Color565.h"
#include "graphics/TAdvRenderizer.h"
#include "platform/gdi/TablasTrazo.h"

namespace {

// Layout is checked at compile time: the asserts compare neighbouring offsets, so moving one of
// these fields stops the build instead of failing at run time. The rest reads a renderer that has
// been constructed but not bound to a bitmap.
TEST(TAdvRenderizer, FieldsInTheirOrderAndConstructorDefaults)
{
    static_assert(offsetof(TAdvRenderizer, buffer_enteros) < offsetof(TAdvRenderizer, capacidad_enteros));
    static_assert(offsetof(TAdvRenderizer, capacidad_enteros) < offsetof(TAdvRenderizer, ancho));
    static_assert(offsetof(TAdvRenderizer, clip_bottom) < offsetof(TAdvRenderizer, stride));
    static_assert(offsetof(TAdvRenderizer, formato) < offsetof(TAdvRenderizer, pen_color));
    static_assert(offsetof(TAdvRenderizer, dash_phase) < offsetof(TAdvRenderizer, brush_color));
    static_assert(offsetof(TAdvRenderizer, join_style) < offsetof(TAdvRenderizer, brush_org_x));
    static_assert(offsetof(TAdvRenderizer, outer_half_width) < offsetof(TAdvRenderizer, pen_style));
    static_assert(offsetof(TAdvRenderizer, halftone) < offsetof(TAdvRenderizer, pixels));
    TAdvRenderizer r;
    EXPECT_EQ(r.buffer_enteros, nullptr);
    EXPECT_EQ(r.capacidad_enteros, 0);
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_EQ(r.ancho, 0);
    EXPECT_EQ(r.alto, 0);
    EXPECT_EQ(r.clip_right, 0);
    EXPECT_EQ(r.clip_bottom, 0);
    EXPECT_EQ(r.pen_color, 0);
    // Both forms of the brush colour start as white, one packed to 16 bits and one as a 24-bit
    // word, so they agree before the first SetBrushColor.
    EXPECT_EQ(r.brush_color, 0xFFFF);
    EXPECT_EQ(r.brush_color_ig, 0x00FFFFFFu);
    EXPECT_EQ(r.brush_style, 1);
    EXPECT_EQ(r.cap_style, 2);
    EXPECT_EQ(r.join_style, 2);
    EXPECT_EQ(r.pen_width, 1);
    EXPECT_EQ(r.pen_style, 0);
    EXPECT_EQ(r.dash_bits, 0xFF);
    EXPECT_EQ(r.dash_mask, 7);
    EXPECT_EQ(r.halftone, 0);
    // Unbound: nothing is drawn and nothing crashes.
    const TPointIG tri[] = {{0, 0}, {10, 0}, {0, 10}};
    r.Clear(TColorIG(0x123456));
    r.Rectangle(TRectIG(-5, -5, 5, 5));
    r.Polygon(tri, 3, 0xFFFF, true);
    r.SetPenWidth(9);
    r.Line({0, 0}, {10, 5});
    r.CircleSolidAA({1, 1}, 3);
    // Without pixels to read, GetPixel answers colour 0 rather than touching the null pointer.
    EXPECT_EQ(r.GetPixel({0, 0}).color, 0u);
}

TEST(TAdvRenderizer, BindingStrideAndClear)
{
    // Rows are padded to an even number of 16-bit pixels: width 5 gives stride 6, while width 4
    // below needs no padding. Index pixels with the stride, not with the width.
    LienzoRaster c(5, 3, 0x1234);
    EXPECT_EQ(c.r.stride, 6);
    EXPECT_EQ(c.r.clip_right, 5);
    EXPECT_EQ(c.r.clip_bottom, 3);
    // Clear writes the padding column too and ignores the clip rectangle.
    c.r.SelectClipRect(TRectIG(1, 1, 2, 2));
    // The two colours take different routes: a byte fill can only produce words whose two bytes
    // are equal, which 0xF800 is not and 0xFFFF is.
    c.r.Clear(TColorIG(0x0000FF));  // pure red: 0xF800, not a byte fill
    for (uint16_t v : c.px)
        EXPECT_EQ(v, 0xF800);
    c.r.Clear(TColorIG(0xFFFFFF));  // byte fill
    for (uint16_t v : c.px)
        EXPECT_EQ(v, 0xFFFF);
    LienzoRaster par(4, 2);
    EXPECT_EQ(par.r.stride, 4);
}

TEST(TAdvRenderizer, StateSetters)
{
    TAdvRenderizer r;
    r.SetPenColor(TColorIG(0xFFFFFF));
    EXPECT_EQ(r.pen_color, 0xFFFF);
    // The same word is not packed again.
    r.pen_color = 7;
    // The setter compares its argument with the last colour it was given, not with pen_color. A
    // value written straight into pen_color therefore survives until a different colour is set.
    r.SetPenColor(TColorIG(0xFFFFFF));
    EXPECT_EQ(r.pen_color, 7);
    r.SetBrushColor(TColorIG(0x0000FF));
    EXPECT_EQ(r.brush_color, 0xF800);
    // The half widths are w / 2 up and (w - 1) / 2 down, so an even pen leans one row upwards: 4
    // gives 2 + 1 plus the centre row. Negative widths are not clamped, and division truncates
    // towards zero: -5 gives -2 and -3.
    r.SetPenWidth(4);
    EXPECT_EQ(r.half_width_up, 2);
    EXPECT_EQ(r.half_width_down, 1);
    EXPECT_EQ(r.outer_half_width, 2);
    r.SetPenWidth(-5);
    EXPECT_EQ(r.half_width_up, -2);
    EXPECT_EQ(r.half_width_down, -3);

    struct Estilo {
        int ancho, estilo, borde, arriba, abajo, exterior;
    };
    // Each row holds width and style, then the expected border, upper half, lower half and outer
    // half. For 1236 and 1237 the halves are the outer half less the border: 16 gives 8 - 2 = 6,
    // and 14 gives 7 - 6 = 1. For 1235 and 1238 both halves stay equal to the outer one. Style 2
    // has no border and keeps the plain halves.
    const Estilo estilos[] = {
        {10, 1235, 1, 5, 5, 5}, {10, 1236, 1, 4, 4, 5}, {16, 1236, 2, 6, 6, 8},
        {2, 1237, 1, 0, 0, 1},  {7, 1238, 3, 3, 3, 3},  {14, 1237, 6, 1, 1, 7},
        {9, 2, 0, 4, 4, 4},
    };
    for (const Estilo& e : estilos) {
        TAdvRenderizer q;
        q.SetPenWidth(e.ancho);
        q.SetPenStyle(e.estilo);
        EXPECT_EQ(q.border_width, e.borde) << e.ancho << " " << e.estilo;
        EXPECT_EQ(q.half_width_up, e.arriba) << e.ancho << " " << e.estilo;
        EXPECT_EQ(q.half_width_down, e.abajo) << e.ancho << " " << e.estilo;
        EXPECT_EQ(q.outer_half_width, e.exterior) << e.ancho << " " << e.estilo;
    }
    // In the first two calls the border is an eighth of the width rounded down: 15 gives 1 and 24
    // gives 3. With 1238 it is half the width, 2 giving 1 here and 7 giving 3 in the table.
    EXPECT_EQ(TAdvRenderizer::Ancho_Borde(15, 0), 1);
    EXPECT_EQ(TAdvRenderizer::Ancho_Borde(24, 1235), 3);
    EXPECT_EQ(TAdvRenderizer::Ancho_Borde(2, 1238), 1);

    LienzoRaster c(10, 8);
    // The clip is cut to the bitmap when it is selected: -4 becomes 0 and 40 becomes 10. Ending
    // the region brings back the full height.
    c.r.SelectClipRect(TRectIG(-4, 2, 40, 6));
    EXPECT_EQ(c.r.clip_left, 0);
    EXPECT_EQ(c.r.clip_top, 2);
    EXPECT_EQ(c.r.clip_right, 10);
    EXPECT_EQ(c.r.clip_bottom, 6);
    c.r.Fin_SelectClipRgn();
    EXPECT_EQ(c.r.clip_top, 0);
    EXPECT_EQ(c.r.clip_bottom, 8);
}

TEST(TAdvRenderizer, ScratchBufferGrowsByTenAndNeverShrinks)
{
    TAdvRenderizer r;
    int64_t* a = r.Buffer_Enteros(5);
    ASSERT_NE(a, nullptr);
    // Growth reserves ten more than was asked, 5 + 10 here and 16 + 10 below, so slightly larger
    // requests reuse the same block.
    EXPECT_EQ(r.capacidad_enteros, 15);
    EXPECT_EQ(r.Buffer_Enteros(15), a);
    EXPECT_EQ(r.Buffer_Enteros(3), a);
    // Growing may move the block, so only non-null is checked and the old pointer is not used
    // again.
    ASSERT_NE(r.Buffer_Enteros(16), nullptr);
    EXPECT_EQ(r.capacidad_enteros, 26);
    // A request beyond the limit fails like an allocation and leaves no buffer.
    EXPECT_EQ(r.Buffer_Enteros(TAdvRenderizer::kMaxEnteros), nullptr);
    // The capacity must fall to 0 together with the pointer; a stale 26 would make a later small
    // request look already satisfied. Libera must then also cope with having no buffer.
    EXPECT_EQ(r.capacidad_enteros, 0);
    r.Libera();
    EXPECT_EQ(r.buffer_enteros, nullptr);
}

// One case of the span and rectangle table: what is drawn on a fresh 12 × 10 canvas, and the
// columns then set in one row.
struct CasoSpan {
    const char* nombre;
    // Receives the bare renderer, so a case can set its pen, brush or clip before drawing.
    std::function<void(TAdvRenderizer&)> dibuja;
    int fila;
    // Set columns in ascending order separated by spaces, as Fila returns them; an empty string
    // means the row is untouched.
    const char* columnas;
};

TEST(TAdvRenderizer, SpansAndRectangles)
{
    // HLine leaves out its second end whichever way it runs: 2 to 5 would stop at 4, and 5 to 2
    // sets 5, 4 and 3. Equal ends therefore draw nothing.
    const CasoSpan casos[] = {
        {"equal ends", [](TAdvRenderizer& r) { r.HLine(4, 4, 1, kBlanco, false, 0); }, 1, ""},
        {"reversed span", [](TAdvRenderizer& r) { r.HLine(5, 2, 1, kBlanco, false, 0); }, 1, "3 4 5"},
        {"left of the bitmap", [](TAdvRenderizer& r) { r.HLine(-3, 2, 1, kBlanco, false, 0); }, 1, "0 1"},
        {"right end", [](TAdvRenderizer& r) { r.HLine(9, 40, 1, kBlanco, true, 0); }, 1, "9 10 11"},
        {"row outside", [](TAdvRenderizer& r) { r.HLine(0, 12, 10, kBlanco, true, 0); }, 9, ""},
        {"alpha span reversed",
         [](TAdvRenderizer& r) { r.HLineAlphaColor(5, 2, 1, kBlanco, 200); }, 1, "1 2 3 4 5"},
        {"alpha span", [](TAdvRenderizer& r) { r.HLineAlphaColor(2, 5, 1, kBlanco, 200); }, 1, "2 3 4"},
        {"alpha span, equal ends", [](TAdvRenderizer& r) { r.HLineAlphaColor(5, 5, 1, kBlanco, 200); }, 1, ""},
        {"null pen span", [](TAdvRenderizer& r) { r.HLine(0, 12, 1, kBlanco, false, 5); }, 1, ""},
        {"dotted span starts at the second pixel",
         [](TAdvRenderizer& r) {
             r.SetPenStyle(2);
             r.HLine(0, 10, 1, kBlanco, false, 2);
         },
         1, "1 3 5 7 9"},
        {"dash phase persists across spans",
         [](TAdvRenderizer& r) {
             r.SetPenStyle(2);
             r.HLine(0, 3, 0, kBlanco, false, 2);
             // The first span used phases 0 to 2, so this one starts at phase 3. The dots fall on
             // odd phases, here 3 and 5, which are columns 0 and 2; restarting at phase 0 would
             // give 1 and 3.
             r.HLine(0, 4, 1, kBlanco, false, 2);
         },
         1, "0 2"},
        {"dash-dot pattern",
         [](TAdvRenderizer& r) {
             r.SetPenStyle(3);
             // The pattern repeats every 8 pixels: columns 1, 3, 4 and 5, then 9 and 11, with 12
             // and 13 beyond the span.
             r.HLine(0, 12, 1, kBlanco, false, 3);
         },
         1, "1 3 4 5 9 11"},
        {"vertical span", [](TAdvRenderizer& r) { r.VLine(3, 7, 2, kBlanco, 0); }, 5, "3"},
        {"vertical span end excluded", [](TAdvRenderizer& r) { r.VLine(3, 2, 7, kBlanco, 0); }, 7, ""},
        {"hollow brush", [](TAdvRenderizer& r) {
             r.brush_style = 0;
             r.Rectangle(TRectIG(0, 0, 12, 10));
         }, 3, ""},
        {"rectangle right of the clip",
         [](TAdvRenderizer& r) {
             r.SelectClipRect(TRectIG(0, 0, 6, 10));
             // The left edge equals the clip's exclusive right edge, the tightest miss. The opaque
             // and the alpha fill share the canvas, so the row stays empty only if both reject the
             // rectangle.
             r.Rectangle(TRectIG(6, 0, 12, 10));
             r.RectangleA(TRectIG(6, 0, 12, 10), 200);
         },
         3, ""},
        {"rectangle below the clip",
         [](TAdvRenderizer& r) {
             r.SelectClipRect(TRectIG(0, 0, 12, 4));
             r.Rectangle(TRectIG(0, 5, 12, 10));
             r.RectangleA(TRectIG(0, 5, 12, 10), 200);
         },
         6, ""},
        {"reversed rectangle", [](TAdvRenderizer& r) { r.Rectangle(TRectIG(7, 0, 3, 10)); }, 3, "4 5 6 7"},
        {"alpha rectangle to the last column",
         [](TAdvRenderizer& r) { r.RectangleA(TRectIG(-5, -5, 50, 50), 255); }, 9,
         "0 1 2 3 4 5 6 7 8 9 10 11"},
        {"horizontal hatch on the brush origin's rows",
         [](TAdvRenderizer& r) {
             r.brush_style = 5;
             // The hatch repeats every 8 rows from the origin, so with origin row 1 the line falls
             // on rows 1 and 9; the next case checks that row 8 stays empty.
             r.SetBrushOrg({0, 1});
             r.Rectangle(TRectIG(0, 0, 12, 10));
         },
         9, "0 1 2 3 4 5 6 7 8 9 10 11"},
        {"horizontal hatch off the rows",
         [](TAdvRenderizer& r) {
             r.brush_style = 5;
             r.SetBrushOrg({0, 1});
             r.Rectangle(TRectIG(0, 0, 12, 10));
         },
         8, ""},
    };
    for (const CasoSpan& caso : casos) {
        // A fresh canvas for each case keeps clip, pen style and dash phase from leaking into the
        // next one.
        LienzoRaster c(12, 10);
        caso.dibuja(c.r);
        EXPECT_EQ(c.Fila(caso.fila), caso.columnas) << caso.nombre;
    }
}

TEST(TAdvRenderizer, FullRectanglesPaintEveryPixel)
{
    // -1 is not an alpha: it selects the opaque Rectangle, and 255 goes through RectangleA.
    for (int alpha : {-1, 255}) {
        LienzoRaster c(7, 5);
        if (alpha < 0)
            c.r.Rectangle(TRectIG(0, 0, 7, 5));
        else
            c.r.RectangleA(TRectIG(0, 0, 7, 5), alpha);
        EXPECT_EQ(c.Puestos(), 35) << alpha;
        // With width 7 the stride is 8, so word 7 is the padding of row 0. Unlike Clear,
        // rectangles must leave it alone.
        EXPECT_EQ(c.px[7], 0) << "padding column";
    }
}

TEST(TAdvRenderizer, HatchIsMirroredAboutTheBrushOrigin)
{
    LienzoRaster c(12, 6);
    c.r.brush_style = 2;
    c.r.SetBrushOrg({3, 2});
    c.r.Rectangle(TRectIG(0, 0, 12, 6));
    // The pattern is looked up by distance from the origin, not by signed offset: a pixel is set
    // where |x - 3| + |y - 2| is a multiple of 8. Row 2 has columns 3 and 11, and rows 1 and 3
    // both have column 10 (7 + 1). A signed lookup would give one straight diagonal instead of
    // this arrow.
    EXPECT_EQ(c.Dibujo(), Picture({
                              ".........#..",
                              "..........#.",
                              "...#.......#",
                              "..........#.",
                              ".........#..",
                              "........#...",
                          }));
}

TEST(TAdvRenderizer, PixelsInsideTheClipIncludingItsFirstRowAndColumn)
{
    LienzoRaster c(6, 4);
    c.r.SetPixel({0, 0}, kBlanco);
    c.r.SetPixel({5, 3}, kBlanco);
    c.r.SetPixel({6, 0}, kBlanco);
    c.r.SetPixel({-1, 2}, kBlanco);
    EXPECT_EQ(c.Dibujo(), Picture({"#.....", "......", "......", ".....#"}));
    // The clip holds columns 2 and 3 and rows 1 and 2; left and top are inside, right and bottom
    // outside.
    c.r.SelectClipRect(TRectIG(2, 1, 4, 3));
    c.r.SetPixel({2, 1}, kBlanco);
    c.r.SetPixelAlpha({3, 2}, kBlanco, 255);
    c.r.SetPixel({4, 2}, kBlanco);
    c.r.SetPixel({1, 1}, kBlanco);
    EXPECT_NE(c.At(2, 1), 0);
    EXPECT_NE(c.At(3, 2), 0);
    EXPECT_EQ(c.At(4, 2), 0);
    EXPECT_EQ(c.At(1, 1), 0);
    // Channels are widened by shifting alone, so white reads back as 31 << 3 = 0xF8 and 63 << 2 =
    // 0xFC, not as 0xFF.
    EXPECT_EQ(c.r.GetPixel({2, 1}).color, 0xF8FCF8u);
    // This pixel was set before the clip was narrowed, so the 0 comes from the clip test and not
    // from a black pixel.
    EXPECT_EQ(c.r.GetPixel({0, 0}).color, 0u) << "outside the clip";
}

TEST(Color565, Blends)
{
    // Red at alpha 255 over black keeps one step less than full red on the premultiplied path.
    LienzoRaster c(4, 4);
    c.r.SetPixelAlpha({1, 1}, 0xF800, 255);
    // (31 × 255) >> 8 = 30.
    EXPECT_EQ(c.At(1, 1) >> 11, 30);
    // Blend565 is exact at both ends: alpha 255 returns the source and alpha 0 the destination,
    // with no step lost to the shift.
    EXPECT_EQ(Blend565(0xF800, 0x001F, 255), 0xF800);
    EXPECT_EQ(Blend565(0xF800, 0x001F, 0), 0x001F);
    // (31·100 + 0) >> 8 = 12, (0 + 31·155) >> 8 = 18.
    EXPECT_EQ(Blend565(0xF800, 0x001F, 100), (12 << 11) | 18);
    // At alpha 255 the premultiplied source, the second argument, replaces nothing: it is the
    // first argument that must come back whole.
    EXPECT_EQ(BlendPremul565(0x1234, 0xFFFF, 255), 0x1234);
    // Source plus the scaled destination, summed without saturation.
    EXPECT_EQ(BlendPremul565(0xFFFF, 0x0801, 128), Suma565(1 + 15, 0 + 31, 1 + 15));
    const TPremul565 medio = Premultiply565(0xFFFF, 128);
    EXPECT_EQ(medio.r, 15);
    EXPECT_EQ(medio.g, 31);
    const TPremul565 p = Premultiply565(0xFFFF, 100);
    EXPECT_EQ(p.r, 12);
    EXPECT_EQ(p.g, 24);
    // The last argument is the weight of the destination, 256 minus the alpha used to premultiply:
    // 128 with 128, and 156 with 100. Each product is rounded down on its own, so white over white
    // gives 15 + 15 = 30, not 31.
    EXPECT_EQ(BlendConst565(0xFFFF, medio, 128), Suma565(30, 62, 30));
    EXPECT_EQ(BlendConst565(0xFFFF, p, 156), Suma565(12 + 18, 24 + 38, 12 + 18));
    // Alpha 128 over a pixel: each channel half the colour plus half the old pixel.
    c.r.HLineAlphaColor(0, 1, 2, 0xFFFF, 128);
    EXPECT_EQ(c.At(0, 2), Suma565(15, 31, 15));
}

// The integer square root as the Newton iteration on 4n from (4n >> 1) + 1.
int64_t RaizNewton(int64_t n)
{
    // Working on 4n gives twice the root, whose lowest bit tells whether to round up. 128 bits are
    // needed because 4n can pass 64.
    const unsigned __int128 m = static_cast<unsigned __int128>(n) * 4;
    // Zero has to leave early: the guess would fall from 1 to 0 and the next step would divide by
    // it.
    if (m == 0)
        return 0;
    // The start is never below the root, so the guesses only fall, and the first one that does not
    // fall ends the loop.
    unsigned __int128 g = (m >> 1) + 1;
    for (;;) {
        const unsigned __int128 g2 = (g + m / g) >> 1;
        if (g2 >= g)
            break;
        g = g2;
    }
    // Halves the doubled root, rounding up when it is odd: n = 7 gives 28, root 5, result 3; n = 6
    // gives 24, root 4, result 2.
    return static_cast<int64_t>((g >> 1) + (g & 1));
}

TEST(TAdvRenderizer, RaizEnteraRoundsToNearest)
{
    EXPECT_EQ(TAdvRenderizer::Raiz_Entera(2), 1);
    EXPECT_EQ(TAdvRenderizer::Raiz_Entera(3), 2);
    EXPECT_EQ(TAdvRenderizer::Raiz_Entera(6), 2);
    EXPECT_EQ(TAdvRenderizer::Raiz_Entera(7), 3);
    EXPECT_EQ(TAdvRenderizer::Raiz_Entera(0), 0);
    EXPECT_EQ(TAdvRenderizer::Raiz_Entera(-9), 0);
    // Beyond 2^29, where 4n no longer fits 32 bits.
    EXPECT_EQ(TAdvRenderizer::Raiz_Entera(int64_t{1} << 40), int64_t{1} << 20);
    std::mt19937_64 g(7);
    for (int i = 0; i < 20000; ++i) {
        // Drawing the bit length first spreads the samples over all magnitudes; a plain random
        // number would nearly always be huge. The shift is at least 2, so n is never negative.
        const int bits = 1 + static_cast<int>(g() % 62);
        const int64_t n = static_cast<int64_t>(g() >> (64 - bits));
        ASSERT_EQ(TAdvRenderizer::Raiz_Entera(n), RaizNewton(n)) << n;
        const int64_t s = static_cast<int64_t>(g() % 3037000499u);
        // These are the values where the result changes. (s + ½)² is s² + s + ¼, so s² + s still
        // rounds to s and s² + s + 1 to s + 1. The limit on s keeps the sums within 64 bits.
        for (int64_t v : {s * s - 1, s * s, s * s + s, s * s + s + 1})
            ASSERT_EQ(TAdvRenderizer::Raiz_Entera(v), RaizNewton(v)) << v;
    }
    // The largest argument the lines pass: 2 × (2^32)^2.
    const __int128 grande = static_cast<__int128>(1) << 65;
    EXPECT_EQ(TAdvRenderizer::Raiz_Entera(grande), 6074001000);  // √2^65 = 6074000999.95
}

TEST(TablasTrazo, DashAndHatchTables)
{
    EXPECT_EQ(kTablaGuiones[1].bits, 0xEE);
    EXPECT_EQ(kTablaGuiones[3].bits, 0x3A);
    EXPECT_EQ(kTablaGuiones[5].bits, 0x00);
    // Mask 7 wraps the dash phase at 8 pixels, one step for each bit of the pattern.
    for (const TGuionTrazo& g : kTablaGuiones)
        EXPECT_EQ(g.mascara, 7);
    EXPECT_EQ(kTablaTramas[4][2], 0xBB);
    EXPECT_EQ(kTablaTramas[7][0], 0x00);
    EXPECT_EQ(kTablaTramas[7][1], 0xFE);
}

}  // namespace

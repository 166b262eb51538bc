// Polygon fills of the rasteriser: rows, columns, antialiased edges and alpha.
#include <gtest/gtest.h>

#include <functional>

#include "LienzoRaster.h"

namespace {

// One case of the polygon table: what is drawn on a fresh 24 × 12 canvas, the expected result
// and how many pixels it sets.
struct CasoPoligono {
    const char* nombre;
    std::function<bool(TAdvRenderizer&)> dibuja;
    // What the call returns, which is not whether pixels were set: a hollow brush or alpha 0 gives
    // true with nothing drawn.
    bool resultado;
    // Compared with the count over the whole canvas, so a stray pixel outside the shape fails the
    // case too.
    int puestos;
};

const TPointIG kRect[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
// Starts four rows above the canvas and also reaches left of column 0.
const TPointIG kAlto[] = {{2, -4}, {8, 3}, {-2, 6}};
// Two points give an edge and its way back over the same pixels, a shape without area.
const TPointIG kDos[] = {{0, 0}, {3, 6}};

TEST(TAdvRenderizerPolygon, Cases)
{
    // A full rectangle counts 11 · 6 = 66, as its right column and last row belong to it. An empty
    // or negative count is refused with false, and so are two points in PolygonAA, whereas Polygon
    // accepts even a single point and draws nothing.
    const CasoPoligono casos[] = {
        // Columns 0..10 and rows 0..5: the last row of the fill keeps its closing edges.
        {"rectangle", [](TAdvRenderizer& r) { return r.Polygon(kRect, 4, kBlanco, false); }, true, 66},
        {"no points", [](TAdvRenderizer& r) { return r.Polygon(kRect, 0, kBlanco, false); }, false, 0},
        {"negative count", [](TAdvRenderizer& r) { return r.Polygon(kRect, -3, kBlanco, false); }, false, 0},
        {"hollow brush, rows",
         [](TAdvRenderizer& r) {
             // The row fill heeds the brush style: nothing is drawn, but the result is still true.
             r.brush_style = 0;
             return r.Polygon(kRect, 4, kBlanco, false);
         },
         true, 0},
        {"hollow brush, columns",
         [](TAdvRenderizer& r) {
             // The column fill doesn't go by the brush style, so the same setting leaves all 66
             // pixels in place.
             r.brush_style = 0;
             return r.PolygonColumns(kRect, 4, kBlanco, false);
         },
         true, 66},
        {"antialiased two points", [](TAdvRenderizer& r) { return r.PolygonAA(kDos, 2, kBlanco); }, false, 0},
        {"two points, one pixel a row", [](TAdvRenderizer& r) { return r.Polygon(kDos, 2, kBlanco, false); },
         true, 7},
        {"one point", [](TAdvRenderizer& r) { return r.Polygon(kDos, 1, kBlanco, false); }, true, 0},
        {"alpha 0", [](TAdvRenderizer& r) { return r.AlphaBlend_Polygon(kRect, 4, 0); }, true, 0},
        {"alpha, no points", [](TAdvRenderizer& r) { return r.AlphaBlend_Polygon(kRect, 0, 100); }, false, 0},
        {"columns, no points", [](TAdvRenderizer& r) { return r.PolygonColumns(kRect, 0, kBlanco, true); },
         false, 0},
    };
    for (const CasoPoligono& caso : casos) {
        // The hollow brush of one case must not reach the next, hence a new canvas each time.
        LienzoRaster c(24, 12);
        // The drawing happens inside this check, so it has to stay ahead of the pixel count.
        EXPECT_EQ(caso.dibuja(c.r), caso.resultado) << caso.nombre;
        EXPECT_EQ(c.Puestos(), caso.puestos) << caso.nombre;
    }
}

// Left and right crossing coincide on each row, and the span still keeps one pixel. The column is
// y / 2 cut down: row 5 gives 2.5 and sets column 2, and the last row 6 sets column 3.
TEST(TAdvRenderizerPolygon, TwoPointsDrawOnePixelPerRow)
{
    LienzoRaster c(6, 8);
    c.r.Polygon(kDos, 2, kBlanco, false);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "#.....",
                              "#.....",
                              ".#....",
                              ".#....",
                              "..#...",
                              "..#...",
                              "...#..",
                              "......",
                          }));
}

// The edges have to be carried forward over the four rows above the canvas. On row 0 they are then
// at 2 − 4 · 4 / 10 = 0.4 and 2 + 4 · 6 / 7 ≈ 5.4, which sets columns 0 to 5.
TEST(TAdvRenderizerPolygon, StartsAtRowZeroWhenAbove)
{
    LienzoRaster c(10, 8);
    c.r.Polygon(kAlto, 3, kBlanco, false);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "######....",
                              "#######...",
                              "########..",
                              "#########.",
                              "#####.....",
                              "##........",
                              "..........",
                              "..........",
                          }));
}

// Edges that end on a row are kept only on the polygon's last row, here 9. Keeping them on row 5
// because the bitmap ends there would count the bend twice, giving crossings 2, 2 and 6, and the
// pairs would no longer match.
TEST(TAdvRenderizerPolygon, ClosingRuleOnlyOnThePolygonsOwnLastRow)
{
    // The left side bends at (2, 5), on the bitmap's last row, and goes on below it.
    const TPointIG abajo[] = {{1, 0}, {6, 0}, {6, 9}, {1, 9}, {2, 5}};
    LienzoRaster c(8, 6);
    c.r.Polygon(abajo, 5, kBlanco, false);
    EXPECT_EQ(c.Fila(5), "2 3 4 5 6");
    LienzoRaster a(8, 6);
    // The alpha fill leaves out the right end of a span, so column 6 is missing here although the
    // plain fill sets it.
    a.r.AlphaBlend_Polygon(abajo, 5, 255);
    EXPECT_EQ(a.Fila(5), "2 3 4 5");
    // The same shape by columns, turned: the bend on the last column.
    const TPointIG derecha[] = {{0, 1}, {0, 6}, {9, 6}, {9, 1}, {5, 2}};
    LienzoRaster k(6, 8);
    k.r.PolygonColumns(derecha, 5, kBlanco, false);
    EXPECT_EQ(k.Columna(5), "2 3 4 5 6");
}

TEST(TAdvRenderizerPolygon, AntialiasedSpanEnds)
{
    // Row 1 crosses the sides at 10.25 and 20.75.
    const TPointIG trapecio[] = {{10, 0}, {21, 0}, {20, 4}, {11, 4}};
    LienzoRaster c(24, 6);
    c.r.PolygonAA(trapecio, 4, kBlanco);
    // Pixel 10 is covered from 10.25 on, three quarters of it: 255 − 64 = 191. The background
    // keeps the rest, 256 − 191 = 65.
    EXPECT_EQ(c.At(10, 1), BlendConst565(0, Premultiply565(kBlanco, 191), 65));
    // Pixel 20 is covered up to 20.75, also three quarters, but counted from its left side as 0.75
    // · 256 = 192, which leaves 64. The two ends thus differ by one step.
    EXPECT_EQ(c.At(20, 1), BlendConst565(0, Premultiply565(kBlanco, 192), 64));
    for (int x = 11; x <= 19; ++x)
        EXPECT_EQ(c.At(x, 1), kBlanco) << x;
    EXPECT_EQ(c.At(9, 1), 0);
    EXPECT_EQ(c.At(21, 1), 0);
}

// A concave outline: below the notch at (8, 12) a row has four crossings, which must be sorted and
// paired into two separate spans.
TEST(TAdvRenderizerPolygon, AntialiasedStar)
{
    const TPointIG estrella[] = {{8, 0}, {10, 6}, {16, 7}, {11, 10}, {13, 16}, {8, 12}, {3, 16}, {5, 10}, {0, 7}, {6, 6}};
    LienzoRaster c(17, 17);
    c.r.PolygonAA(estrella, 10, kBlanco);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "........#........",
                              ".......##........",
                              ".......##........",
                              ".......##........",
                              "......2##2.......",
                              "......5##5.......",
                              "......8###.......",
                              "8###############.",
                              ".2############2..",
                              "...5########6....",
                              ".....8#####......",
                              "....2######2.....",
                              "....5###8##5.....",
                              "....###..###.....",
                              "...###....###....",
                              "...##......##....",
                              "...#........##...",
                          }));
}

// Spans run down the columns here. In column 6 the sides are at 1 + 12 / 11 ≈ 2.1 and 6 − 30 / 11
// ≈ 3.3 plus the edge's slant, and rows 2 to 4 are set.
TEST(TAdvRenderizerPolygon, ColumnFill)
{
    const TPointIG cuña[] = {{0, 1}, {11, 3}, {0, 6}};
    LienzoRaster c(12, 8);
    c.r.PolygonColumns(cuña, 3, kBlanco, false);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "............",
                              "######......",
                              "############",
                              "############",
                              "########....",
                              "####........",
                              "#...........",
                              "............",
                          }));
}

TEST(TAdvRenderizerPolygon, AlphaFillHalvesEachChannel)
{
    const TPointIG tri[] = {{1, 0}, {9, 0}, {1, 8}};
    // A background other than black lets its own share of the blend show, and any changed pixel
    // can be told from it.
    LienzoRaster c(10, 10, 0x0841);  // 1, 2, 1
    // AlphaBlend_Polygon takes no colour and uses the brush's, so this has to come before the
    // call.
    c.r.SetBrushColor(TColorIG(0xFFFFFF));
    EXPECT_TRUE(c.r.AlphaBlend_Polygon(tri, 3, 128));
    // Source and background are halved and cut down separately, then added: red is 31 / 2 → 15
    // plus 1 / 2 → 0. Adding first would give 32 / 2 = 16.
    EXPECT_EQ(c.At(2, 2), Suma565(15 + 0, 31 + 1, 15 + 0));
    EXPECT_EQ(c.At(0, 2), 0x0841);
    // Row 0 is x = 1 .. 8.
    int cambiados = 0;
    for (int x = 0; x < 10; ++x)
        cambiados += c.At(x, 0) != 0x0841;
    // The side reaches x = 9, but the right end of an alpha span is left out, so eight pixels
    // change and not nine.
    EXPECT_EQ(cambiados, 8);
}

}  // namespace

// Lines of the rasteriser: clipping, one-pixel, antialiased and thick lines, casing styles,
// polylines and the alpha line.
#include <gtest/gtest.h>

#include <functional>

#include "LienzoRaster.h"

namespace {

// One case of the line table: what is drawn on a fresh 16 × 16 canvas, the row (or, with
// columna set, the column) looked at and the positions then set in it.
struct CasoLinea {
    // Streamed into the failure message, which would otherwise show only the two lists of
    // positions.
    const char* nombre;
    // Receives the renderer of a new canvas, so a case sets just the pen state or clip it needs
    // before it draws.
    std::function<void(TAdvRenderizer&)> dibuja;
    bool columna;
    int indice;
    // Positions in ascending order, one space apart; an empty text means that nothing may be set
    // in that row or column.
    const char* puestos;
};

TEST(TAdvRenderizerLine, Cases)
{
    // For horizontal lines the end left out is the second point, not the larger x: from 0 to 10
    // the columns are 0 to 9, while from 10 back to 0 they are 10 down to 1. Two such lines laid
    // end to end therefore don't set their shared pixel twice.
    const CasoLinea casos[] = {
        {"horizontal, right end excluded", [](TAdvRenderizer& r) { r.LineThin({0, 5}, {10, 5}, kBlanco); },
         false, 5, "0 1 2 3 4 5 6 7 8 9"},
        {"horizontal reversed", [](TAdvRenderizer& r) { r.LineThin({10, 5}, {0, 5}, kBlanco); }, false, 5,
         "1 2 3 4 5 6 7 8 9 10"},
        {"dotted vertical",
         [](TAdvRenderizer& r) {
             // Of rows 0 to 9 the dotted pen sets the odd ones, so the pattern begins with a gap
             // and the start point (3, 0) stays empty.
             r.SetPenStyle(2);
             r.LineThin({3, 0}, {3, 10}, kBlanco);
         },
         true, 3, "1 3 5 7 9"},
        {"null pen",
         [](TAdvRenderizer& r) {
             // Both the vertical and the sloped line must heed the null pen. The sloped one would
             // cross column 3 near row 4 (2 + 3 · 5 / 9 ≈ 3.7), so a pixel from either would show
             // in the column looked at.
             r.SetPenStyle(5);
             r.LineThin({3, 0}, {3, 10}, kBlanco);
             r.LineThin({0, 2}, {9, 7}, kBlanco);
         },
         true, 3, ""},
        {"zero length with a null pen",
         [](TAdvRenderizer& r) {
             r.SetPenStyle(5);
             // A line whose ends coincide sets its one pixel even with style 5, which draws
             // nothing in the case before. Testing for the null pen ahead of the zero length would
             // lose this pixel.
             r.LineThin({3, 4}, {3, 4}, kBlanco);
         },
         true, 3, "4"},
        {"cut at the clip rectangle",
         [](TAdvRenderizer& r) {
             // The right edge 12 is exclusive, so clipping moves the far end from 30 to column 11,
             // and LineThin then leaves that column out too.
             r.SelectClipRect(TRectIG(4, 0, 12, 16));
             r.LineThin({-20, 6}, {30, 6}, kBlanco);
         },
         false, 6, "4 5 6 7 8 9 10"},  // the clipped right end is excluded as any right end
        {"both ends on the same outer side",
         [](TAdvRenderizer& r) { r.LineThin({-5, 2}, {-1, 12}, kBlanco); }, true, 0, ""},
        {"thick horizontal of width 4",
         [](TAdvRenderizer& r) {
             // An even width has no middle row: around row 8 the band takes two rows above and one
             // below, from 8 − 2 to 8 + 1.
             r.SetPenWidth(4);
             r.Line({2, 8}, {12, 8});
         },
         true, 5, "6 7 8 9"},
        {"thick vertical of width 4",
         [](TAdvRenderizer& r) {
             // The same split applies sideways: two columns to the left of 8 and one to its right.
             r.SetPenWidth(4);
             r.Line({8, 2}, {8, 12});
         },
         false, 5, "6 7 8 9"},
        {"alpha line from the right", [](TAdvRenderizer& r) { r.LineAlpha({10, 3}, 4, 128); }, false, 3,
         "3 4 5 6 7 8 9 10"},
        {"a road style after a dotted pen is solid",
         [](TAdvRenderizer& r) {
             // The dotted style goes first so that its pattern is in place; style 1236 has to
             // replace it, or every other pixel would be missing as in the dotted case.
             r.SetPenStyle(2);
             r.SetPenStyle(1236);
             r.LineThin({0, 4}, {12, 4}, kBlanco);
             r.LineThin({0, 9}, {12, 6}, kBlanco);
         },
         false, 4, "0 1 2 3 4 5 6 7 8 9 10 11"},
        {"a road style after a dotted pen, through the pen",
         [](TAdvRenderizer& r) {
             // Line takes no colour argument and uses the pen's, so the solid style is reached
             // here by another entry than LineThin. The end row 12 is left out in this way too.
             r.SetPenStyle(2);
             r.SetPenStyle(1236);
             r.Line({2, 0}, {2, 12});
         },
         true, 2, "0 1 2 3 4 5 6 7 8 9 10 11"},
        {"any other style of 1000 or more is solid",
         [](TAdvRenderizer& r) {
             // 1500 is neither of the casing styles 1235 and 1236, yet it must equally undo the
             // style 1 set just before.
             r.SetPenStyle(1);
             r.SetPenStyle(1500);
             r.LineThin({0, 4}, {12, 4}, kBlanco);
         },
         false, 4, "0 1 2 3 4 5 6 7 8 9 10 11"},
    };
    for (const CasoLinea& caso : casos) {
        // A new canvas per case keeps pen style, width, clip and pixels from carrying over into
        // the next one.
        LienzoRaster c(16, 16);
        caso.dibuja(c.r);
        EXPECT_EQ(caso.columna ? c.Columna(caso.indice) : c.Fila(caso.indice), caso.puestos) << caso.nombre;
    }
}

// Flat and steep lines treat their last point differently, and the two pixel counts pin this down
// for the same long side of 10.
TEST(TAdvRenderizerLine, SlopedOnePixelLines)
{
    LienzoRaster c(12, 12);
    c.r.LineThin({0, 0}, {10, 3}, kBlanco);
    // One pixel per column, but one fewer than the 11 columns from 0 to 10: the flat line stops
    // short of its end.
    EXPECT_EQ(c.Puestos(), 10);
    LienzoRaster d(12, 12);
    d.r.LineThin({0, 0}, {3, 10}, kBlanco);
    // One pixel on each of the rows 0 to 10, so the steep line does set its end (3, 10).
    EXPECT_EQ(d.Puestos(), 11);
    // The column is y · 3 / 10 cut down, not rounded: row 3 gives 0.9 and stays in column 0, row 6
    // gives 1.8 and stays in column 1, and row 7 gives 2.1 and moves to column 2.
    EXPECT_EQ(d.Dibujo(), Picture({
                              "#...........",
                              "#...........",
                              "#...........",
                              "#...........",
                              ".#..........",
                              ".#..........",
                              ".#..........",
                              "..#.........",
                              "..#.........",
                              "..#.........",
                              "...#........",
                              "............",
                          }));
}

// The result of ClipLine tells what became of the ends. In these calls 7 means that neither moved,
// 6 that the first moved, 5 that the second moved, and 0 that the line lies wholly outside. The
// margin widens the rectangle before the ends are compared with it.
TEST(TAdvRenderizerLine, ClipLineMarginKeepsNearEnds)
{
    LienzoRaster c(40, 40);
    // The lower right corner is exclusive, so the last row and column inside are 29.
    c.r.SelectClipRect(TRectIG(10, 10, 30, 30));
    TPointIG q1, q2;
    // 5 pixels outside with a margin of 9: unmoved; 20 outside: moved onto the widened edge.
    EXPECT_EQ(c.r.ClipLine({15, 5}, {20, 25}, q1, q2, nullptr, nullptr, 9), 7);
    // The first end is 20 rows above the top edge, more than the margin of 9, so it moves to row
    // 10 − 9 = 1 and the result drops from 7 to 6.
    EXPECT_EQ(c.r.ClipLine({16, -10}, {20, 25}, q1, q2, nullptr, nullptr, 9), 6);
    EXPECT_EQ(q1.y, 1);
    // With no margin the same end moves to the edge itself, row 10.
    EXPECT_EQ(c.r.ClipLine({16, -10}, {20, 25}, q1, q2, nullptr, nullptr, 0), 6);
    EXPECT_EQ(q1.y, 10);
    // Both ends lie left of column 10, so the line is rejected although its rows pass through
    // those of the rectangle.
    EXPECT_EQ(c.r.ClipLine({0, 0}, {5, 39}, q1, q2, nullptr, nullptr, 0), 0);
    // A moved end takes the width interpolated along y.
    int32_t w1 = 4, w2 = 24;
    // The widths go in and out through the pointers: w2 enters as 24 and is overwritten when its
    // end moves. The calls above pass nullptr, as they have no widths to adjust.
    EXPECT_EQ(c.r.ClipLine({20, 20}, {20, 40}, q1, q2, &w1, &w2, 0), 5);
    // The bottom edge 30 is exclusive, so the end at row 40 comes to rest on row 29. The width
    // below is worked out from this moved row, not from the edge value 30.
    EXPECT_EQ(q2.y, 29);
    EXPECT_EQ(w2, 13);  // 4 + (29 − 20) · (24 − 4) / 20
}

// The slope is one half, so the exact row is x / 2: halfway between two rows in odd columns and
// right on a row in even ones. This makes the number of touched pixels easy to tell for each
// column.
TEST(TAdvRenderizerLine, AntialiasedLine)
{
    LienzoRaster c(12, 8);
    c.r.LineAA({0, 0}, {10, 5}, kBlanco);
    // The two ends must hold the exact line colour, not a blend with the background.
    EXPECT_EQ(c.At(0, 0), kBlanco);
    EXPECT_EQ(c.At(10, 5), kBlanco);
    // Two blends per column between the ends; where the fraction is 0 the second has alpha 0.
    for (int x = 1; x <= 9; ++x) {
        // Counts the pixels of this column that differ from the black background, whatever their
        // shade.
        int mezclados = 0;
        for (int y = 0; y < 8; ++y)
            mezclados += c.At(x, y) != 0;
        // Column 3, for example, crosses at 1.5 and sets rows 1 and 2; column 4 crosses at 2 and
        // sets row 2 alone.
        EXPECT_EQ(mezclados, x % 2 == 1 ? 2 : 1) << x;
    }
    // Even columns between the ends read 8 while the ends read #: even a pixel with the whole
    // weight goes through the blend and comes out slightly below the line colour.
    EXPECT_EQ(c.Dibujo(), Picture({
                              "#4..........",
                              ".484........",
                              "...484......",
                              ".....484....",
                              ".......484..",
                              ".........4#.",
                              "............",
                              "............",
                          }));
}

// A steep thick line is filled row by row as a slanted band, and a small triangle at each end
// squares it off across its direction.
TEST(TAdvRenderizerLine, ThickSlopedLineWithEndTriangles)
{
    LienzoRaster c(20, 24);
    c.r.SetPenWidth(7);
    c.r.Line({4, 4}, {13, 19});
    // Rows 5 to 18 hold nine pixels each although the width is 7, because a row cuts the band at a
    // slant: 7 · √(9² + 15²) / 15 ≈ 8.2 across, touching nine columns. The short rows 3, 4, 19 and
    // 20 are the end triangles.
    EXPECT_EQ(c.Dibujo(), Picture({
                              "....................",
                              "....................",
                              "....................",
                              "......##............",
                              "......###...........",
                              "#########...........",
                              ".#########..........",
                              ".#########..........",
                              "..#########.........",
                              "...#########........",
                              "...#########........",
                              "....#########.......",
                              "....#########.......",
                              ".....#########......",
                              "......#########.....",
                              "......#########.....",
                              ".......#########....",
                              ".......#########....",
                              "........#########...",
                              "..........##........",
                              "...........#........",
                              "....................",
                              "....................",
                              "....................",
                          }));
}

TEST(TAdvRenderizerLine, RowsAboveTheBitmapAreSkippedWithoutChangingTheBand)
{
    // The same thick lines, once starting above (or left of) the bitmap, once moved 100 pixels
    // into a larger one: the visible rows agree.
    const int d = 100;
    // The first pass draws the flat line and the second the steep one with x and y exchanged, so
    // both a cut on the left and a cut at the top are covered.
    for (int empinada = 0; empinada < 2; ++empinada)
        for (int inicio = -80; inicio <= -2; ++inicio) {  // within the margin: ends unmoved
            // The small canvas cuts the line off, while on the large one the shifted start is at
            // −80 + 100 = 20 or later and the far end at 170, so both ends of the centre line lie
            // inside the bitmap.
            LienzoRaster a(60, 60), b(200, 200);
            for (LienzoRaster* l : {&a, &b})
                l->r.SetPenWidth(81);
            // Only the coordinate along the line's long side starts outside; the other runs from
            // 10 to 37 in both passes.
            const TPointIG p1 = empinada ? TPointIG(10, inicio) : TPointIG(inicio, 10);
            const TPointIG p2 = empinada ? TPointIG(37, 70) : TPointIG(70, 37);
            a.r.Line(p1, p2);
            // Both ends get the same shift, which keeps the slope, so the band must come out
            // identical pixel for pixel.
            b.r.Line(TPointIG(p1.x + d, p1.y + d), TPointIG(p2.x + d, p2.y + d));
            int puestos = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 60; ++x) {
                    // ASSERT ends the test at the first difference, since one wrong edge step
                    // would otherwise report a whole run of pixels. The message names the pass,
                    // the start and the pixel.
                    ASSERT_EQ(a.At(x, y), b.At(x + d, y + d)) << empinada << " " << inicio << " (" << x << ", " << y << ")";
                    puestos += a.At(x, y) != 0;
                }
            // Two empty canvases would agree as well; this makes sure that a good part of the band
            // is really in view.
            EXPECT_GT(puestos, 500);
        }
}

// The line runs from right to left and is flatter than it is high, so the band is built from
// upright strips: each column from 3 to 20 holds seven pixels. Both ends are cut straight down,
// without the end triangles of the steep line.
TEST(TAdvRenderizerLine, ShallowThickLine)
{
    LienzoRaster c(24, 14);
    c.r.SetPenWidth(6);
    c.r.Line({20, 3}, {3, 10});
    EXPECT_EQ(c.Dibujo(), Picture({
                              "....................#...",
                              "..................###...",
                              "................#####...",
                              ".............########...",
                              "...........##########...",
                              "........#############...",
                              "......###############...",
                              "...#################....",
                              "...###############......",
                              "...#############........",
                              "...##########...........",
                              "...########.............",
                              "...#####................",
                              "...###..................",
                          }));
}

// With a border of one pixel the casing takes two passes over the same line: style 1235 lays down
// the two edges and style 1236 fills between them. The border pass must come first, because its
// strips reach into the area that the fill then covers.
TEST(TAdvRenderizerLine, CasingWithABorderOfOne)
{
    // Border pass in white, fill pass in grey, both of width 10.
    LienzoRaster c(24, 26);
    c.r.SetPenWidth(10);
    c.r.SetPenStyle(1235);
    // Derived by the renderer once width and style are set; it decides how the border is drawn, as
    // strips here and as a filled shape when it is 2.
    EXPECT_EQ(c.r.border_width, 1);
    c.r.Line({6, 3}, {16, 22});
    // A second canvas with the border pass alone, since the fill drawn later on the first one
    // hides the inner pixels of the strips.
    LienzoRaster solo(24, 26);
    solo.r.SetPenWidth(10);
    solo.r.SetPenStyle(1235);
    solo.r.Line({6, 3}, {16, 22});
    // The border pass leaves the middle untouched: two strips of two pixels on each row.
    EXPECT_EQ(solo.Fila(12), "4 5 15 16");
    c.r.SetPenColor(TColorIG(0x808080));
    c.r.SetPenStyle(1236);
    // On row 12 the fill covers columns 5 to 15. It takes over the inner pixel of each strip, 5
    // and 15, and leaves 4 and 16 white as the visible border of one pixel.
    c.r.Line({6, 3}, {16, 22});
    EXPECT_EQ(c.Dibujo(), Picture({
                              "........................",
                              "........................",
                              "........................",
                              "..........4#............",
                              "..........44#...........",
                              ".#44444444444#..........",
                              ".#44444444444#..........",
                              "..#44444444444#.........",
                              "..#44444444444#.........",
                              "...#44444444444#........",
                              "...#44444444444#........",
                              "....#44444444444#.......",
                              "....#44444444444#.......",
                              ".....#44444444444#......",
                              ".....#44444444444#......",
                              "......#44444444444#.....",
                              "......#44444444444#.....",
                              ".......#44444444444#....",
                              ".......#44444444444#....",
                              "........#44444444444#...",
                              "........#44444444444#...",
                              ".........#444...........",
                              "..........#44...........",
                              "...........#4...........",
                              "........................",
                              "........................",
                          }));
    // Horizontal and vertical lines of the border style fill the whole band.
    LienzoRaster h(24, 16);
    // This band is symmetric, unlike that of a plain pen of even width: 8 − 5 to 8 + 5 makes 11
    // rows for a width of 10.
    h.r.SetPenWidth(10);
    h.r.SetPenStyle(1235);
    h.r.Line({2, 8}, {20, 8});
    // Style 1235 reaches width >> 1 on both sides of the centre row.
    EXPECT_EQ(h.Columna(10), "3 4 5 6 7 8 9 10 11 12 13");
}

// With a border of two the border pass no longer leaves its middle open: it fills one solid shape
// whose ends are square to the line.
TEST(TAdvRenderizerLine, CasingWithAWideBorderIsAQuadrilateral)
{
    LienzoRaster c(30, 30);
    c.r.SetPenWidth(16);
    c.r.SetPenStyle(1235);
    // Width 16 gives a border of 2, where width 10 gave 1, and this leads to the other way of
    // drawing.
    EXPECT_EQ(c.r.border_width, 2);
    c.r.Line({6, 6}, {24, 20});
    EXPECT_EQ(c.Dibujo(), Picture({
                              "...........#..................",
                              "..........###.................",
                              ".........#####................",
                              "........#######...............",
                              ".......##########.............",
                              "......############............",
                              "......#############...........",
                              ".....###############..........",
                              "....##################........",
                              "...####################.......",
                              "..######################......",
                              ".#########################....",
                              ".##########################...",
                              "..##########################..",
                              "...###########################",
                              "....#########################.",
                              "......######################..",
                              ".......####################...",
                              "........##################....",
                              ".........################.....",
                              "...........##############.....",
                              "............############......",
                              ".............##########.......",
                              "...............#######........",
                              "................#####.........",
                              ".................###..........",
                              "..................##..........",
                              "..............................",
                              "..............................",
                              "..............................",
                          }));
    // Without the fill brush, nothing: the quadrilateral goes through the brush style.
    LienzoRaster hueco(30, 30);
    // Set before Line is called, as the brush is consulted while drawing. The strips of the narrow
    // border are drawn with the pen, but this shape depends on the brush too.
    hueco.r.brush_style = 0;
    hueco.r.SetPenWidth(16);
    hueco.r.SetPenStyle(1235);
    hueco.r.Line({6, 6}, {24, 20});
    EXPECT_EQ(hueco.Puestos(), 0);
}

// Widths 7 and 5 lie on either side of the limit: above 5 a disc is put on the points to round
// joints and ends, and at 5 the segments stand alone.
TEST(TAdvRenderizerLine, PolylineDiscsAboveWidthFive)
{
    // A right angle at (20, 6) leaves an open square at its upper right, which neither segment
    // covers.
    const TPointIG pts[] = {{6, 6}, {20, 6}, {20, 20}};
    LienzoRaster c7(28, 28), c5(28, 28);
    c7.r.SetPenWidth(7);
    c7.r.Polyline(pts, 3);
    c5.r.SetPenWidth(5);
    c5.r.Polyline(pts, 3);
    // The outer corner of the joint is covered by the disc of radius 3 only.
    EXPECT_NE(c7.At(22, 4), 0);
    // (22, 4) is 2 right of and 2 above the joint, √8 ≈ 2.8 away: within radius 3, but beyond the
    // end of both plain segments.
    EXPECT_EQ(c5.At(22, 4), 0);
    // The end discs reach before the first point.
    EXPECT_NE(c7.At(3, 6), 0);
    // The first segment starts at column 6, so three columns further left only a disc can set a
    // pixel.
    EXPECT_EQ(c5.At(3, 6), 0);
    // The brush is restored.
    EXPECT_EQ(c7.r.brush_style, 1);
    // The discs are filled with the brush, so Polyline borrows it for them. A caller that fills a
    // shape afterwards must find its own style and colour again.
    EXPECT_EQ(c7.r.brush_color, kBlanco);
    EXPECT_EQ(c7.Dibujo(), Picture({
                              "............................",
                              "............................",
                              "............................",
                              "......###############.......",
                              "....###################.....",
                              "...#####################....",
                              "...#####################....",
                              "...#####################....",
                              "....####################....",
                              "......##################....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              ".................#######....",
                              "..................#####.....",
                              "....................#.......",
                              "............................",
                              "............................",
                              "............................",
                              "............................",
                          }));
    // No points: nothing, and no end discs read from outside the list.
    LienzoRaster v(8, 8);
    v.r.SetPenWidth(7);
    // Width 7 is the one that draws end discs, which need a first and a last point; the count has
    // to be tested before either is read.
    v.r.Polyline(pts, 0);
    v.r.PolylineAA(pts, -1);
    EXPECT_EQ(v.Puestos(), 0);
}

// The first segment runs to the right and the second back to the left, so both directions along x
// are drawn. Digits along the long sides are partly covered pixels, # is the full colour inside,
// and the two bands overlap at the joint (20, 8) without a gap.
TEST(TAdvRenderizerLine, AntialiasedPolyline)
{
    const TPointIG pts[] = {{3, 3}, {20, 8}, {8, 18}};
    LienzoRaster c(24, 22);
    c.r.SetPenWidth(4);
    c.r.PolylineAA(pts, 3);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "........................",
                              "....8631................",
                              "....####742.............",
                              "...########8530.........",
                              "...############641......",
                              "..##57############752#..",
                              "......146#############..",
                              ".........0358####888#...",
                              ".............2478#####..",
                              "...............4#######.",
                              "..............5######...",
                              ".............7#####4....",
                              "...........18#####3.....",
                              "..........2######1......",
                              ".........4#####7........",
                              "........5#####6.........",
                              ".......######4..........",
                              "......######2...........",
                              ".........4#1............",
                              "........................",
                              "........................",
                              "........................",
                          }));
}

}  // namespace

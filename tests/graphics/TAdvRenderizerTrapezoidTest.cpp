// Variable-width lines of the rasteriser.
#include <gtest/gtest.h>

#include <functional>

#include "LienzoRaster.h"

namespace {

// One case of the trapezoid table: a variable-width segment and the ordinary line of one width
// it must come out as, each drawn on a fresh 64 × 64 canvas.
struct CasoDelegado {
    const char* nombre;
    TPointIG p1;
    int32_t w1;
    TPointIG p2;
    int32_t w2;
    int32_t ancho_linea;
};

TEST(TAdvRenderizerTrapezoid, NearlyConstantOrFlatSegmentsAreOrdinaryLines)
{
    // Each row gives one reason to drop the slanted sides: widths one apart, a height of 3 (rows
    // 20 to 23), widths 1 and 2, and a segment that spans 140 rows but keeps only rows 60 to 63 of
    // the canvas. The last one shows that the height is judged after clipping.
    const CasoDelegado casos[] = {
        {"widths 10 and 11", {10, 5}, 10, {40, 50}, 11, 10},
        {"height below 6", {0, 20}, 4, {50, 23}, 12, 4},
        {"both widths below 3", {5, 5}, 1, {30, 60}, 2, 1},
        {"clipped to a short height", {10, 60}, 4, {14, 200}, 12, 4},
    };
    for (const CasoDelegado& caso : casos) {
        LienzoRaster t(64, 64), l(64, 64);
        t.r.LineTrapezoid(caso.p1, caso.w1, caso.p2, caso.w2);
        // Only the plain line is told its width; LineTrapezoid has to arrive at the same one from
        // w1 and w2.
        l.r.SetPenWidth(caso.ancho_linea);
        l.r.Line(caso.p1, caso.p2);
        EXPECT_EQ(t.Dibujo(), l.Dibujo()) << caso.nombre;
        // Two blank canvases would also compare equal, so the case must have put down some pixels.
        EXPECT_GT(t.Puestos(), 0) << caso.nombre;
    }
}

// Half the width goes to each side of column 20, with the right edge exclusive: width 4 covers 20
// - 2 = 18 to 20 + 2 - 1 = 21, and width 12 covers 14 to 25. Both end rows, 4 and 44, are drawn.
TEST(TAdvRenderizerTrapezoid, VerticalSegmentWidensSymmetrically)
{
    LienzoRaster c(40, 48);
    c.r.LineTrapezoid({20, 4}, 4, {20, 44}, 12);
    EXPECT_EQ(c.Fila(4), "18 19 20 21");
    EXPECT_EQ(c.Fila(44), "14 15 16 17 18 19 20 21 22 23 24 25");
    // Each side moves one pixel about every ten rows.
    EXPECT_EQ(c.Fila(14), "17 18 19 20 21 22");
    // Halfway down, the width is 4 + 8 * 20 / 40 = 8, which gives columns 16 to 23.
    EXPECT_EQ(c.Fila(24), "16 17 18 19 20 21 22 23");
    EXPECT_EQ(c.r.pen_width, 4) << "the smaller width of the clipped ends";
}

// The left side starts at 30 - 2 = 28 and ends at 34 - 6 = 28, so it has no horizontal travel,
// while the right side goes from 32 to 40.
TEST(TAdvRenderizerTrapezoid, SideWithoutTravelStaysOnItsColumn)
{
    LienzoRaster c(64, 104);
    c.r.LineTrapezoid({30, 1}, 4, {34, 101}, 12);
    // Row 101 belongs to the end point and is included. The space in the prefix means that column
    // 28 comes first and at least one more pixel follows it.
    for (int y = 1; y <= 101; ++y)
        ASSERT_EQ(c.Fila(y).substr(0, 3), "28 ") << y;
    EXPECT_EQ(c.At(27, 50), 0);
}

TEST(TAdvRenderizerTrapezoid, ShallowTrapezoid)
{
    // The segment goes 33 columns across and only 10 rows down, so its width is measured
    // vertically and the ends are cut along columns 3 and 36. Halves are whole pixels: width 3
    // gives rows 3 and 4 at column 3, width 9 gives rows 14 - 4 = 10 to 17 at column 36, with the
    // lower edge exclusive.
    LienzoRaster c(40, 20);
    c.r.LineTrapezoid({3, 4}, 3, {36, 14}, 9);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "........................................",
                              "........................................",
                              "........................................",
                              "...#####................................",
                              "...##########...........................",
                              "......############......................",
                              ".........#############..................",
                              "...........################.............",
                              "..............##################........",
                              "................####################....",
                              "...................##################...",
                              ".....................################...",
                              "........................#############...",
                              "..........................###########...",
                              ".............................########...",
                              "...............................######...",
                              "..................................###...",
                              "....................................#...",
                              "........................................",
                              "........................................",
                          }));
}

TEST(TAdvRenderizerTrapezoid, WideBorderIsAFilledQuadrilateral)
{
    LienzoRaster c(32, 32);
    c.r.SetPenStyle(1238);
    // Here the ends are cut square to the segment. On a diagonal, half of width 6 is about 2
    // pixels each way, which puts the first corners at (6, 2) and (2, 6); half of width 12 is
    // about 4, which puts the others near (30, 22) and (22, 30).
    c.r.LineTrapezoid({4, 4}, 6, {26, 26}, 12);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "................................",
                              "................................",
                              "......#.........................",
                              ".....###........................",
                              "....#####.......................",
                              "...#######......................",
                              "..#########.....................",
                              "..##########....................",
                              "...###########..................",
                              "....###########.................",
                              ".....###########................",
                              "......###########...............",
                              "......############..............",
                              ".......#############............",
                              "........#############...........",
                              ".........#############..........",
                              "..........#############.........",
                              "...........#############........",
                              "...........###############......",
                              "............###############.....",
                              ".............###############....",
                              "..............###############...",
                              "...............################.",
                              "................##############..",
                              "................#############...",
                              ".................###########....",
                              "..................#########.....",
                              "...................#######......",
                              "....................#####.......",
                              ".....................###........",
                              ".....................##.........",
                              "................................",
                          }));
    EXPECT_EQ(c.r.brush_style, 1);
}

TEST(TAdvRenderizerTrapezoid, AntialiasedTrapezoid)
{
    LienzoRaster c(32, 24);
    // Digits occur in this picture and in neither of the other two, so a change in edge shading
    // fails the comparison even when the outline stays the same.
    c.r.LineTrapezoidAA({3, 3}, 2, {28, 18}, 10);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "................................",
                              "................................",
                              "................................",
                              "...###..........................",
                              ".....###........................",
                              "......####......................",
                              ".......####3....................",
                              ".........####40.................",
                              "..........#####52...............",
                              "...........2#####62.............",
                              "............07#####74...........",
                              "..............5#######40........",
                              "...............3########62......",
                              "................18########62....",
                              "..................6#########8##.",
                              "...................4###########.",
                              "....................2#########..",
                              ".....................07######...",
                              ".......................5####....",
                              "........................3##4....",
                              ".........................1#.....",
                              "................................",
                              "................................",
                              "................................",
                          }));
}

// The horizontal segment stops at column 30 and the vertical one starts at row 8, so pixel (32, 6)
// lies outside both. It is about 2.8 pixels from the corner (30, 8), within the disc's radius of 6
// / 2 = 3.
TEST(TAdvRenderizerTrapezoid, PolylineDiscsAndLastWidth)
{
    const TPointIG pts[] = {{8, 8}, {30, 8}, {30, 30}};
    const int32_t anchos[] = {3, 6, 3};
    LienzoRaster c(40, 40);
    c.r.PolylineTrapz(pts, anchos, 3);
    EXPECT_EQ(c.r.pen_width, 3);
    // Only the middle point has a disc (radius 3): it covers the outer corner.
    EXPECT_NE(c.At(32, 6), 0);
    EXPECT_EQ(c.At(6, 8), 0);
    EXPECT_EQ(c.r.brush_style, 1);
    EXPECT_EQ(c.r.brush_color, kBlanco);
    // A fresh canvas, so that pixels of the first polyline cannot satisfy the check on the
    // antialiased one.
    LienzoRaster aa(40, 40);
    aa.r.PolylineTrapzAA(pts, anchos, 3);
    EXPECT_NE(aa.At(32, 6), 0);
    EXPECT_EQ(aa.r.pen_width, 3);
    // No points: nothing is read or drawn.
    LienzoRaster v(8, 8);
    // With a count of 0 the last index, count - 1, would already be outside the arrays, so the
    // count has to be tested before an element is used.
    v.r.PolylineTrapz(pts, anchos, 0);
    v.r.PolylineTrapzAA(pts, anchos, -2);
    EXPECT_EQ(v.Puestos(), 0);
}

}  // namespace

// Circles, discs and rounded rectangles of the rasteriser.
#include <gtest/gtest.h>

#include <functional>

#include "LienzoRaster.h"

namespace {

// One case of the circle table: what is drawn on a fresh 16 × 16 canvas and how many pixels it
// sets.
struct CasoCirculo {
    const char* nombre;
    // Receives the rasteriser of the fresh canvas and may change its pen, brush or clip before
    // drawing.
    std::function<void(TAdvRenderizer&)> dibuja;
    // Compared with Puestos, where a faint rim pixel counts as much as a white one.
    int puestos;
};

TEST(TAdvRenderizerCircle, Cases)
{
    const CasoCirculo casos[] = {
        {"disc of radius 0", [](TAdvRenderizer& r) { r.CircleSolid({5, 5}, 0); }, 1},
        {"hollow disc",
         [](TAdvRenderizer& r) {
             r.brush_style = 0;
             r.CircleSolid({5, 5}, 4);
         },
         0},
        {"negative radius", [](TAdvRenderizer& r) { r.CircleSolid({5, 5}, -3); }, 0},
        {"outline of radius 0", [](TAdvRenderizer& r) { r.Circle({5, 5}, 0); }, 1},
        {"dotted outline of radius 0: the first step fails the dash test",
         [](TAdvRenderizer& r) {
             r.SetPenStyle(2);
             r.Circle({5, 5}, 0);
         },
         0},
        {"negative outline", [](TAdvRenderizer& r) { r.Circle({5, 5}, -1); }, 0},
        {"centre beyond the radius, small clip",
         [](TAdvRenderizer& r) {
             // The shapes stop short of the clip: the first disc ends at x = -9 + 8 = -1, the
             // second begins at y = 30 - 13 = 17 and the circle at x = 40 - 20 = 20.
             r.SelectClipRect(TRectIG(0, 0, 4, 4));
             r.CircleSolid({-9, 5}, 8);
             r.CircleSolidAA({5, 30}, 13);
             r.Circle({40, 5}, 20);
         },
         0},
        {"antialiased disc of radius 0: two rim pixels", [](TAdvRenderizer& r) { r.CircleSolidAA({5, 5}, 0); }, 2},
    };
    for (const CasoCirculo& caso : casos) {
        // A new canvas for each case, so that a clip or pen style set by one does not reach the
        // next.
        LienzoRaster c(16, 16);
        caso.dibuja(c.r);
        EXPECT_EQ(c.Puestos(), caso.puestos) << caso.nombre;
    }
}

// Radius 5 about (6, 6) covers rows and columns 1 to 11, that is 2 × 5 + 1 pixels, symmetric about
// the centre pixel. The outermost rows hold a single pixel.
TEST(TAdvRenderizerCircle, Disc)
{
    LienzoRaster c(13, 13);
    c.r.CircleSolid({6, 6}, 5);
    EXPECT_EQ(c.Dibujo(), Picture({
                              ".............",
                              "......#......",
                              "...#######...",
                              "..#########..",
                              ".###########.",
                              ".###########.",
                              ".###########.",
                              ".###########.",
                              ".###########.",
                              "..#########..",
                              "...#######...",
                              "......#......",
                              ".............",
                          }));
}

// Row 6 is 2 × 4 = 8 pixels wide, columns 2 to 9, so its middle falls between columns 5 and 6,
// while the rows 2 to 10 stay symmetric about row 6. The digits are rim coverage as Dibujo writes
// it: a 3 stands for a green value of 21 to 27 out of 63, a 7 for 49 to 55.
TEST(TAdvRenderizerCircle, AntialiasedDiscSitsHalfAPixelLeft)
{
    LienzoRaster c(12, 12);
    c.r.CircleSolidAA({6, 6}, 4);
    EXPECT_EQ(c.Fila(6), "2 3 4 5 6 7 8 9");
    EXPECT_EQ(c.Dibujo(), Picture({
                              "............",
                              "............",
                              "....3883....",
                              "...7####7...",
                              "..3######3..",
                              "..7######7..",
                              "..########..",
                              "..7######7..",
                              "..3######3..",
                              "...7####7...",
                              "....3883....",
                              "............",
                          }));
}

// The dashes are mirrored in all eight octants instead of running on round the circle. The gaps
// therefore fall on the axis points, such as (7, 1) and (1, 7), and on the diagonals.
TEST(TAdvRenderizerCircle, DashedOutline)
{
    LienzoRaster c(15, 15);
    c.r.SetPenStyle(1);
    c.r.Circle({7, 7}, 6);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "...............",
                              ".....##.##.....",
                              "....#.....#....",
                              "...............",
                              "..#.........#..",
                              ".#...........#.",
                              ".#...........#.",
                              "...............",
                              ".#...........#.",
                              ".#...........#.",
                              "..#.........#..",
                              "...............",
                              "....#.....#....",
                              ".....##.##.....",
                              "...............",
                          }));
}

// The right and bottom edges are excluded, so the shape covers columns 1 to 14 and rows 1 to 10.
// The corners are not mirror images: row 1 spans columns 4 to 10, which is 3 in from the left side
// and 4 in from the right.
TEST(TAdvRenderizerCircle, RoundedRectangles)
{
    LienzoRaster c(16, 12);
    c.r.Rectangle_Arrodonit(TRectIG(1, 1, 15, 11), 6);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "................",
                              "....#######.....",
                              "..###########...",
                              ".#############..",
                              ".##############.",
                              ".##############.",
                              ".##############.",
                              ".##############.",
                              ".#############..",
                              "..###########...",
                              "....#######.....",
                              "................",
                          }));
    // A second canvas, since the filled shape would hide the outline. The dotted sides lie on
    // columns 1 and 14 and rows 1 and 10, the same bounds as the filled form.
    LienzoRaster v(16, 12);
    v.r.SetPenStyle(2);
    v.r.Rectangle_Arrodonit_Vacio(TRectIG(1, 1, 15, 11), 6);
    EXPECT_EQ(v.Dibujo(), Picture({
                              "................",
                              "...#.#.#.#..#...",
                              "................",
                              ".#............#.",
                              ".#............#.",
                              "................",
                              ".#............#.",
                              "................",
                              ".#............#.",
                              "................",
                              "...#.#.#.#..#...",
                              "................",
                          }));
}

// Without rounding the corners stay square: columns 2 to 7 by rows 1 to 5, the half-open extent of
// the rectangle.
TEST(TAdvRenderizerCircle, RoundedRectangleOfDiameterZero)
{
    LienzoRaster c(10, 8);
    c.r.Rectangle_Arrodonit(TRectIG(2, 1, 8, 6), 0);
    EXPECT_EQ(c.Dibujo(), Picture({
                              "..........",
                              "..######..",
                              "..######..",
                              "..######..",
                              "..######..",
                              "..######..",
                              "..........",
                              "..........",
                          }));
}

}  // namespace

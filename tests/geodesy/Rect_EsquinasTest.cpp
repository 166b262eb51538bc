/*
 * Runs the four corner functions of a rectangle through a table of function pointers, with the
 * swap flag off and on: the flag exchanges bottom and top and leaves x alone.
 */
#include "geodesy/Rect_Esquinas.h"

#include "base/TRectIGd.h"

#include <gtest/gtest.h>

namespace {

TEST(Rect_Esquinas, EachCornerWithAndWithoutSwap)
{
    TRectIGd r;
    // Four different values, so a corner function that reads the wrong side cannot pass by
    // coincidence.
    r.left = 1;
    r.right = 2;
    r.bottom = 3;
    r.top = 4;
    struct Caso {
        const char* nombre;
        vector2D (*esquina)(const TRectIGd&, bool);
        bool swap;
        double x, y;
    };
    const Caso casos[] = {
        {"X1Y1", Rect_Esquina_X1Y1, false, 1, 3}, {"X1Y1 swapped", Rect_Esquina_X1Y1, true, 1, 4},
        {"X2Y1", Rect_Esquina_X2Y1, false, 2, 3}, {"X2Y1 swapped", Rect_Esquina_X2Y1, true, 2, 4},
        {"X2Y2", Rect_Esquina_X2Y2, false, 2, 4}, {"X2Y2 swapped", Rect_Esquina_X2Y2, true, 2, 3},
        {"X1Y2", Rect_Esquina_X1Y2, false, 1, 4}, {"X1Y2 swapped", Rect_Esquina_X1Y2, true, 1, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const vector2D v = c.esquina(r, c.swap);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
    }
}

}  // namespace

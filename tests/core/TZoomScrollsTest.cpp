/*
 * Checks how a zoomed view's extent and client rectangles become scroll-bar positions and page
 * sizes. A recording subclass overrides the two setters, so Update_Scrollbars reports through them
 * and the test reads the values back. Both rectangles must be assigned before the call, since each
 * result is derived from them.
 */
#include "core/TZoomScrolls.h"

#include <gtest/gtest.h>

namespace {

// A controller that records the scroll bars it is given.
struct Barras : TZoomScrolls {
    void Set_Scroll_H(double p, double g) override
    {
        ++veces;
        h = p;
        hp = g;
        // Copied here because the flag is back to 0 once Update_Scrollbars returns; the test
        // expects 1 during the call.
        durante = actualizando_scrolls;
    }
    void Set_Scroll_V(double p, double g) override
    {
        v = p;
        vp = g;
    }
    int veces = 0;
    // Minus one is no expected result, so a setter that was never called shows up.
    double h = -1, hp = -1, v = -1, vp = -1;
    int durante = 0;
};

TEST(TZoomScrolls, StartsWithoutAPressAndInTheNoneMode)
{
    TZoomScrolls z;
    EXPECT_EQ(z.punto_pulsado.x, TZoomScrolls::kSinPulsacion);
    EXPECT_EQ(z.modo_base, TZoomScrolls::kModoNinguno);
    EXPECT_EQ(z.modo_actual, TZoomScrolls::kModoNinguno);
    EXPECT_EQ(z.dc_goma, nullptr);
    EXPECT_EQ(z.rect_extension.bottom, 0);
}

TEST(TZoomScrolls, ScrollBarsPlaceTheClientWithinTheExtent)
{
    // A position is the client's offset over the room left to scroll: 250 / (1000 - 240) is 250 /
    // 760, and the page is 240 / 1000, or 0.24.
    struct Caso {
        TRectIG extension, cliente;
        double h, hp, v, vp;
    } casos[] = {
        {{0, 0, 1000, 500}, {250, 100, 490, 420}, 250.0 / 760, 0.24, 100.0 / 180, 0.64},
        {{-300, -50, 700, 450}, {0, 0, 240, 320}, 300.0 / 760, 0.24, 50.0 / 180, 0.64},
        // The client beyond the extent's end, or before its start: clamped.
        {{0, 0, 1000, 500}, {900, -30, 1140, 290}, 1, 0.24, 0, 0.64},
        // An extent no larger than the client: position 0.
        {{10, 10, 100, 100}, {0, 0, 240, 320}, 0, 240.0 / 90, 0, 320.0 / 90},
    };
    for (const Caso& c : casos) {
        Barras b;
        b.rect_extension = c.extension;
        b.rect_cliente = c.cliente;
        b.Update_Scrollbars();
        EXPECT_NEAR(b.h, c.h, 1e-12);
        EXPECT_NEAR(b.hp, c.hp, 1e-12);
        EXPECT_NEAR(b.v, c.v, 1e-12);
        EXPECT_NEAR(b.vp, c.vp, 1e-12);
        EXPECT_EQ(b.durante, 1);
        EXPECT_EQ(b.actualizando_scrolls, 0);
    }
    // No extent height (or width): nothing is set.
    Barras b;
    b.rect_extension = TRectIG(0, 0, 100, 0);
    b.rect_cliente = TRectIG(0, 0, 240, 320);
    b.Update_Scrollbars();
    b.rect_extension = TRectIG(0, 0, 0, 100);
    b.Update_Scrollbars();
    EXPECT_EQ(b.veces, 0);
}

}  // namespace

#include "ui/app/TGadgetCompas.h"

#include <cmath>
#include <limits>

#include "GadgetsFixture.h"

namespace {

using GadgetCompasTest = GadgetsFixture;

TEST(GadgetCompasCinta, ShiftFollowsTheHeading)
{
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Caso {
        double rumbo;
        int desplazamiento;
    } casos[] = {
        // The constant 0.15915494 lies just below 1 / (2 pi): half a tape truncates one pixel short.
        {0, 0}, {M_PI, -49}, {M_PI / 2, -24}, {-M_PI / 2, 24}, {3 * M_PI / 2, 24}, {-3 * M_PI / 2, -24},
        {nan, 0}, {inf, 0}, {-inf, 0},
    };
    for (const Caso& c : casos) EXPECT_EQ(TGadgetCompas::Desplazamiento_Cinta(c.rumbo, 100), c.desplazamiento) << c.rumbo;
    // Many turns still keep the tape within one width, so that its copy covers the window.
    for (const double r : {1e30, -1e30, 1000.0})
        EXPECT_LT(std::abs(TGadgetCompas::Desplazamiento_Cinta(r, 100)), 100) << r;
}

TEST_P(GadgetCompasTest, DialOnlyWhenTallerThanFortyTimesScale)
{
    Imagen("commonCompas", 20, 20, 0x0000FF);      // the dial, blue
    Imagen("commonCompas2", 30, 10, 0xFF0000);     // the tape, red
    struct Caso {
        int alto;
        bool dial;
    } casos[] = {{40, false}, {41, true}};
    for (const Caso& c : casos) {
        // 40 x scale high uses the tape, one pixel more the dial.
        const int32_t w = 60 * S(), h = 40 * S() + c.alto - 40;
        auto* g = Anyade(new TGadgetCompas(&App()), w, h);
        visor.Pon(47, 0);
        LienzoPrueba lienzo(false, w, h + 2);
        g->Paint(lienzo.dc, 0, 0);
        const TRectIG todo(0, 0, w, h);
        EXPECT_EQ(GadgetsFixture::Cuenta(lienzo, todo, kAzulLeido) > 0, c.dial) << c.alto;
        EXPECT_EQ(GadgetsFixture::Cuenta(lienzo, todo, kRojoLeido) > 0, !c.dial) << c.alto;
    }
}

TEST_P(GadgetCompasTest, TapeAtHeadingPiCoversTheWindowTwice)
{
    Imagen("commonCompas2", 30, 10, 0xFF0000);
    const int32_t w = 30 * S();
    auto* g = Anyade(new TGadgetCompas(&App()), w, 20 * S());
    visor.Pon(47, M_PI);
    LienzoPrueba lienzo(false, w, 20 * S());
    g->Paint(lienzo.dc, 0, 0);
    // Shifted left by half a tape and drawn again one tape to the right: no gap in the top rows.
    for (int x = 0; x < w; ++x) EXPECT_EQ(lienzo.Pixel(x, 2), kRojoLeido) << x;
    EXPECT_EQ(lienzo.Pixel(w / 2, 15 * S()), kBlancoLeido);   // below the tape
}

INSTANTIATE_TEST_SUITE_P(Escalas, GadgetCompasTest, ::testing::Values(1, 2));

}  // namespace

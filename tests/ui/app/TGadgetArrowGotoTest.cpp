/*
 * Paints the arrow gadget on an in-memory canvas and judges it by its pixels, at screen scales 1
 * and 2. Each test adds a gadget of a chosen size, puts an angle in degrees into field 313, paints
 * once and reads the canvas back. One test compares how much was drawn in opposite halves; the
 * other supplies pictures and samples single points.
 */
#include "ui/app/TGadgetArrowGoto.h"

#include <limits>

#include "GadgetsFixture.h"

namespace {

using GadgetArrowGotoTest = GadgetsFixture;

// The dark pixels of the four halves of the canvas: top, bottom, left, right.
struct Mitades {
    int arriba, abajo, izquierda, derecha;
};

TEST_P(GadgetArrowGotoTest, VectorArrowPointsToTheDestination)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        double grados;
        bool dibuja;
        int eje;  // 0 up, 1 right
    } casos[] = {
        {0, true, 0}, {90, true, 1}, {360, true, 0}, {-999, false, 0},
        {std::nan(""), false, 0}, {inf, false, 0}, {-inf, false, 0},
    };
    const int32_t lado = 48 * S();
    for (const Caso& c : casos) {
        auto* g = Anyade(new TGadgetArrowGoto(&App()), lado, lado);
        EXPECT_EQ(g->padding.left, S());
        visor.Pon(313, c.grados);
        LienzoPrueba lienzo(false, lado, lado);
        g->Paint(lienzo.dc, 0, 0);
        const int m = lado / 2;
        // Each half holds lado * lado / 2 pixels, 1152 at scale 1, so taking away the white ones
        // leaves those drawn. Top and bottom together cover the whole canvas, which is why their
        // sum alone proves that nothing was painted.
        const Mitades h{lado * lado / 2 - GadgetsFixture::Cuenta(lienzo, TRectIG(0, 0, lado, m), kBlancoLeido),
                        lado * lado / 2 - GadgetsFixture::Cuenta(lienzo, TRectIG(0, m, lado, lado), kBlancoLeido),
                        lado * lado / 2 - GadgetsFixture::Cuenta(lienzo, TRectIG(0, 0, m, lado), kBlancoLeido),
                        lado * lado / 2 - GadgetsFixture::Cuenta(lienzo, TRectIG(m, 0, lado, lado), kBlancoLeido)};
        if (!c.dibuja) {
            EXPECT_EQ(h.arriba + h.abajo, 0) << c.grados;
        } else if (c.eje == 0) {
            EXPECT_GT(h.arriba, h.abajo) << c.grados;   // the head is at the top
        } else {
            EXPECT_GT(h.derecha, h.izquierda) << c.grados;
        }
    }
}

TEST_P(GadgetArrowGotoTest, PictureIsDrawnInTheCentredSquare)
{
    Imagen("commonArrowGoto", 10, 10, 0x0000FF);
    Imagen("commonArrowGotoNight", 10, 10, 0xFF0000);
    for (const int modo : {0, 1}) {
        engine.screenMode = modo;
        auto* g = Anyade(new TGadgetArrowGoto(&App()), 60 * S(), 20 * S());
        visor.Pon(313, 0);
        LienzoPrueba lienzo(false, 60 * S(), 20 * S());
        g->Paint(lienzo.dc, 0, 0);
        // The square's side is the height, 20, so (60 - 20) / 2 = 20 is left on either side, times
        // the scale. The padding is read after Paint.
        EXPECT_EQ(g->padding.left, 20 * S());
        EXPECT_EQ(g->padding.right, 20 * S());
        const uint32_t color = modo == 0 ? kAzulLeido : kRojoLeido;
        EXPECT_EQ(lienzo.Pixel(30 * S(), 10 * S()), color) << modo;
        EXPECT_EQ(lienzo.Pixel(5 * S(), 10 * S()), kBlancoLeido) << modo;   // outside the square
        EXPECT_EQ(lienzo.Pixel(55 * S(), 10 * S()), kBlancoLeido) << modo;
    }
}

INSTANTIATE_TEST_SUITE_P(Escalas, GadgetArrowGotoTest, ::testing::Values(1, 2));

}  // namespace

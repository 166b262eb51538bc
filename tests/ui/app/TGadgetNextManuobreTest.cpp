/*
 * Checks a gadget that draws the picture held in viewer field 314 and, off road, an arrow turned
 * by field 313. Mode 1 gives the picture the main place, while mode 0 moves it to a corner and
 * adds the arrow. The fields are set before Paint, and the result is read from the canvas and from
 * the gadget's manoeuvre pointer.
 */
#include "ui/app/TGadgetNextManuobre.h"

#include "GadgetsFixture.h"
#include "graphics/DibIGyMask.h"

namespace {

class GadgetNextManuobreTest : public GadgetsFixture {
protected:
    // Field 314's picture: 16 by 16, blue.
    void Maniobra()
    {
        Imagen_De(picto.imagen, 16, 16, 0x0000FF, 0x0000FF);
        // The blue picture has no magenta in it, so the mask made from this colour hides none of
        // it. The colour has to be set before the mask is generated.
        picto.color_transparente = TColorIG(255, 0, 255);
        ASSERT_TRUE(picto.Genera_Mascara());
        visor.campos[314] = TValCampo(0, "", &picto);
    }
    // The field holds this object's address, and the gadget's manoeuvre ends up pointing here too,
    // so it has to outlive the paints.
    TDibIGyMask picto;
};

TEST_P(GadgetNextManuobreTest, SizesAndTheArrowFollowTheGadget)
{
    auto* g = Anyade(new TGadgetNextManuobre(&App()), 80, 60);
    EXPECT_EQ(g->minimumWidth, 52 * S());
    EXPECT_EQ(g->minimumHeight, 52 * S());
    EXPECT_EQ(g->padding.top, S());
    EXPECT_EQ(g->arrow.parent, g);
    // The arrow takes the gadget's left of 5 and not 0, so its bounds are in the same coordinates
    // as the gadget's own.
    g->SetBounds(5, 6, 70, 50);
    EXPECT_EQ(g->arrow.left, 5);
    EXPECT_EQ(g->arrow.width, 70);
    EXPECT_EQ(g->arrow.height, 50);
}

TEST_P(GadgetNextManuobreTest, OnRoadThePictureOffRoadTheThirdAndTheArrow)
{
    Maniobra();
    const int32_t w = 90 * S(), h = 60 * S();
    // With S() at 1 the gadget is 90 by 60. The picture is looked for at (45, 15) on road and at
    // (86, 4), near the top right corner, off road.
    struct Caso {
        int modo;
        bool centro_azul, tercio_azul, flecha;
    } casos[] = {{1, true, false, false}, {0, false, true, true}};
    for (const Caso& c : casos) {
        config->TiempoReal.OffRoadOnRoadMode = c.modo;
        auto* g = Anyade(new TGadgetNextManuobre(&App()), w, h);
        visor.Pon(313, 180);   // the arrow points down
        LienzoPrueba lienzo(false, w, h);
        g->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(g->manoeuvre, &picto);
        EXPECT_EQ(lienzo.Pixel(w / 2, h / 4) == kAzulLeido, c.centro_azul) << c.modo;
        EXPECT_EQ(lienzo.Pixel(w - 4 * S(), 4 * S()) == kAzulLeido, c.tercio_azul) << c.modo;
        // The arrow is drawn in the foreground colour, black; the picture is blue.
        EXPECT_EQ(GadgetsFixture::Cuenta(lienzo, TRectIG(0, 0, w, h), kNegroLeido) > 0, c.flecha) << c.modo;
    }
    // Without a picture nothing is drawn on road.
    config->TiempoReal.OffRoadOnRoadMode = 1;
    visor.campos.erase(314);
    auto* g = Anyade(new TGadgetNextManuobre(&App()), w, h);
    LienzoPrueba lienzo(false, w, h);
    g->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(g->manoeuvre, nullptr);
    EXPECT_EQ(lienzo.Distintos(TRectIG(0, 0, w, h), kBlancoLeido), 0);
}

INSTANTIATE_TEST_SUITE_P(Escalas, GadgetNextManuobreTest, ::testing::Values(1, 2));

}  // namespace

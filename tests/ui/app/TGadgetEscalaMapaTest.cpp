/*
 * Paints the map-scale gadget on a canvas, counts the pixels that are no longer white, and checks
 * its preferred sizes against label, padding and border. Each test runs with the parameters 1 and
 * 2.
 */
#include "ui/app/TGadgetEscalaMapa.h"

#include "GadgetsFixture.h"

namespace {

using GadgetEscalaMapaTest = GadgetsFixture;

TEST_P(GadgetEscalaMapaTest, UnknownScalePaintsNothingNotEvenTheBackground)
{
    auto* g = Anyade(new TGadgetEscalaMapa(&App()), 120 * S(), 20 * S());
    // The red makes the check strict: a Paint that filled the background before finding no scale
    // would leave pixels that are not white.
    g->backgrounds[TPDAUIEngineElement::kNormal].Parse("#FF0000", &page.resources);
    // A viewer without a view has no scale; so has a missing viewer.
    for (const bool con_visor : {true, false}) {
        App().engine.visor = con_visor ? &visor : nullptr;
        LienzoPrueba lienzo(false, 120 * S(), 20 * S());
        g->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Distintos(TRectIG(0, 0, 120 * S(), 20 * S()), kBlancoLeido), 0) << con_visor;
    }
    // The loop's last pass leaves the viewer null, so it is put back before the bounds cases.
    App().engine.visor = &visor;
    // Bounds of size 0 or negative neither.
    for (const int32_t lado : {0, -10}) {
        g->SetBounds(0, 0, lado, lado);
        LienzoPrueba lienzo(false, 20, 20);
        g->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Distintos(TRectIG(0, 0, 20, 20), kBlancoLeido), 0) << lado;
    }
}

TEST_P(GadgetEscalaMapaTest, PreferredSizesMeasureTheLabelOrAnA)
{
    auto* g = Anyade(new TGadgetEscalaMapa(&App()), 10, 10);
    g->font.size = 12;
    g->padding.left = g->padding.right = 3;
    g->padding.top = g->padding.bottom = 2;
    g->borders[TPDAUIEngineElement::kNormal].width = 1;
    // Height is the font's 12 plus padding 2 + 2 and border 1 + 1, so 18 even for an empty label;
    // width is 0 + 6 + 2 = 8, or 40 + 6 + 2 = 48 with the text.
    struct Caso {
        const char* etiqueta;
        int alto, ancho;
    } casos[] = {{"", 12 + 4 + 2, 0 + 6 + 2}, {"500 m", 12 + 4 + 2, 40 + 6 + 2}};
    for (const Caso& c : casos) {
        g->label = c.etiqueta;
        EXPECT_EQ(g->GetPreferredHeight(0), c.alto) << c.etiqueta;
        EXPECT_EQ(g->GetPreferredWidth(0), c.ancho) << c.etiqueta;
        EXPECT_EQ(engine.lastMaxWidth, 1024);
    }
    // The minimum lifts the height from 18 to 30, and the maximum cuts the width from 48 to 20.
    g->minimumHeight = 30;
    g->maximumWidth = 20;
    g->label = "500 m";
    EXPECT_EQ(g->GetPreferredHeight(0), 30);
    EXPECT_EQ(g->GetPreferredWidth(0), 20);
}

INSTANTIATE_TEST_SUITE_P(Escalas, GadgetEscalaMapaTest, ::testing::Values(1, 2));

}  // namespace

/*
 * Checks what the gadget hands to its element when it paints, using an element that draws nothing
 * and records each request as a line of text. Paint asks for the current value and PaintItem for
 * one entry of the list, and the recorded lines are compared in order with the expected ones. A
 * gadget with no element is then painted too.
 */
#include "ui/app/TGadgetElementoGPSAutoPintable.h"

#include <string>
#include <vector>

#include "GadgetsFixture.h"
#include "data/TElementoGPS.h"

namespace {

// An element that paints its values of a field by recording them: the field, the value's
// number (-1 for the current value), the background colour and the rectangle's width.
class ElementoPintor : public TElementoGPS {
public:
    ElementoPintor() : TElementoGPS(TOG_BALIZA, nullptr) {}
    bool HayPintaPropiedad(TEnumCampo) override { return true; }
    bool PintaPropiedad(IDC&, TRectIG& r, TColorIG& fondo, TEnumCampo campo, TValCampo* valor) override
    {
        // A null value is recorded as -1. Only the rectangle's width is kept, so its position is
        // not compared.
        pintados.push_back(std::to_string(campo) + " " + (valor ? std::to_string(int(valor->numero)) : "-1") + " " +
                           std::to_string(fondo.color) + " " + std::to_string(r.right - r.left));
        return true;
    }
    std::vector<std::string> pintados;
};

using GadgetAutoPintableTest = GadgetsFixture;

TEST_P(GadgetAutoPintableTest, TheElementPaintsTheValueAndTheItems)
{
    ElementoPintor elemento;
    auto* g = new TGadgetElementoGPSAutoPintable(&App(), &elemento, 77);
    g->padding.left = g->padding.right = g->padding.top = g->padding.bottom = 0;
    Anyade(g, 100, 20);
    EXPECT_TRUE(g->list->ownerDrawn);
    g->borders[TPDAUIEngineElement::kNormal].width = 0;
    g->backgrounds[TPDAUIEngineElement::kNormal].colour = TColorIG(0x111111);
    g->backgrounds[TPDAUIEngineElement::kPressed].colour = TColorIG(0x222222);
    // The values are numbered 10, 11 and 12, so a recorded number tells which index was used: item
    // 1 gives 11.
    for (int i = 0; i < 3; ++i) g->values.Inserta_En(new TValCampo(10 + i, "", nullptr));
    LienzoPrueba lienzo(false, 120, 40);
    g->Paint(lienzo.dc, 0, 0);
    g->PaintItem(lienzo.dc, 0, 0, 50, 10, 1, false);
    g->PaintItem(lienzo.dc, 0, 0, 50, 10, 2, true);
    g->PaintItem(lienzo.dc, 0, 0, 50, 10, 3, false);    // past the list: nothing
    g->PaintItem(lienzo.dc, 0, 0, 50, 10, -1, false);
    // With paddings and border at zero, the current value gets 80 of the 100 pixels of width,
    // while an item gets its full 50. The last argument of PaintItem chooses the background: true
    // takes the pressed colour, as for item 2. Items 3 and -1 add no line.
    const std::vector<std::string> esperado{"77 -1 " + std::to_string(0x111111) + " 80",
                                            "77 11 " + std::to_string(0x111111) + " 50",
                                            "77 12 " + std::to_string(0x222222) + " 50"};
    EXPECT_EQ(elemento.pintados, esperado);

    // Without an element the combo box alone is painted.
    auto* solo = Anyade(new TGadgetElementoGPSAutoPintable(&App(), nullptr, 77), 100, 20);
    solo->Paint(lienzo.dc, 0, 0);
    solo->PaintItem(lienzo.dc, 0, 0, 50, 10, 0, false);
    EXPECT_EQ(elemento.pintados.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Escalas, GadgetAutoPintableTest, ::testing::Values(1, 2));

}  // namespace

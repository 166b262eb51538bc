#include "ui/framework/TPDAUIEngineElementRadioButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetPrueba.h"
#include "graphics/IDCPrueba.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementSeparator.h"
#include "ui/framework/TPDAUIEngineShortcut.h"

namespace {

using Radio = TPDAUIEngineElementRadioButton;
using Lines = std::vector<std::string>;

class RadioButtonTest : public WidgetPrueba {
protected:
    // A box on the page holding the XML of its children.
    TPDAUIEngineElementBox* Caja(const std::string& xml)
    {
        return Carga<TPDAUIEngineElementBox>("<box layout=\"Vertical\">" + xml + "</box>");
    }
    Radio* R(TPDAUIEngineElementBox* b, int i) { return dynamic_cast<Radio*>(&b->children[i]); }
};

// Checking one radio button unchecks the others of its box only, leaves labels and buttons alone,
// and raises the command with its sound also when it was checked already.
TEST_F(RadioButtonTest, CheckingKeepsOnePerBox)
{
    auto* a = Caja("<radiobutton checked=\"true\" onCommand=\"a\" /><label label=\"x\" /><button label=\"b\" />"
                   "<radiobutton checked=\"true\" onCommand=\"b\" />");
    auto* otra = Caja("<radiobutton checked=\"true\" onCommand=\"c\" />");
    bool handled = false;
    R(a, 3)->OnMouseUp(999, -5, 7, handled);
    EXPECT_FALSE(R(a, 0)->checked);
    EXPECT_TRUE(R(a, 3)->checked);
    EXPECT_TRUE(R(otra, 0)->checked);
    EXPECT_EQ(std::string(a->children[1].tag.c_str()), "label");
    R(a, 3)->OnMouseUp(1, 1, 0, handled);
    EXPECT_EQ(page.comandos, (Lines{"b", "b"}));
    EXPECT_EQ(Sonidos(), (Lines{"PlaySound click.wav", "PlaySound click.wav"}));

    // Keys: Enter, Space and VK_PANE1 check an unchecked button; on a checked one they go on.
    handled = false;
    R(a, 3)->OnKeyDown(13, handled);
    EXPECT_EQ(page.comandos.size(), 2u);
    for (int32_t key : {13, 32, int32_t(VK_PANE1)}) {
        handled = false;
        R(a, 0)->OnKeyDown(key, handled);
        EXPECT_TRUE(handled);
        EXPECT_TRUE(R(a, 0)->checked);
        EXPECT_FALSE(R(a, 3)->checked);
        R(a, 3)->checked = true;
        R(a, 0)->checked = false;
    }
    EXPECT_EQ(page.comandos.size(), 5u);

    // A disabled button leaves the pen to the element; one outside a box changes no flag.
    R(a, 0)->enabled = false;
    R(a, 0)->OnMouseUp(1, 1, 0, handled);
    EXPECT_FALSE(R(a, 0)->checked);
    Radio suelto;
    suelto.Check();
    EXPECT_FALSE(suelto.checked);
}

// A thousand siblings: one check leaves only that one checked.
TEST_F(RadioButtonTest, AThousandSiblings)
{
    std::string xml;
    for (int i = 0; i < 1000; ++i) xml += "<radiobutton checked=\"true\" />";
    auto* b = Caja(xml);
    R(b, 617)->Check();
    int marcados = 0;
    for (int i = 0; i < 1000; ++i) marcados += R(b, i)->checked;
    EXPECT_EQ(marcados, 1);
    EXPECT_TRUE(R(b, 617)->checked);
}

// Without radio images the mark is circles: an outline, and a dot when checked whose radius is
// D / 2 - 3, none for a content below 10 pixels; align End puts the mark at the right edge.
TEST_F(RadioButtonTest, CirclesWithoutImages)
{
    struct Caso {
        int alto;
        bool checked;
        bool punto;
    };
    const Caso casos[] = {{20, true, true}, {20, false, false}, {9, true, false}};
    for (const Caso& c : casos) {
        Radio* r = Carga<Radio>("<radiobutton padding=\"0\" foreground=\"#FF0000\" />");
        r->checked = c.checked;
        r->SetBounds(0, 0, 60, c.alto);
        LienzoPrueba lienzo(false, 80, 40);
        r->Paint(lienzo.dc, 0, 0);
        const int D = c.alto, cx = D / 2, cy = D / 2;
        EXPECT_NE(lienzo.Pixel(cx, cy - D / 2), 0xF8FCF8u) << c.alto;  // the outline's top
        EXPECT_EQ(lienzo.Pixel(cx, cy) != 0xF8FCF8u, c.punto) << c.alto << c.checked;
    }
    Radio* fin = Carga<Radio>("<radiobutton padding=\"0\" align=\"End\" checked=\"true\" />");
    fin->SetBounds(0, 0, 60, 20);
    LienzoPrueba lienzo(false, 80, 40);
    fin->Paint(lienzo.dc, 0, 0);
    EXPECT_NE(lienzo.Pixel(50, 10), 0xF8FCF8u);   // the dot around the centre 60 - 10
    EXPECT_EQ(lienzo.Pixel(10, 10), 0xF8FCF8u);
    EXPECT_NE(lienzo.Pixel(60, 10), 0xF8FCF8u);   // the outline touches the right edge
}

// A separator of height 5 without padding draws its line at top + 2 and the negative at top + 3.
TEST(SeparatorTest, TheEngravedLine)
{
    TPDAUIEngineElementSeparator s;
    EXPECT_EQ(s.minimumHeight, 5);
    s.foregrounds[TPDAUIEngineElement::kNormal] = TColorIG(0x0000FF);  // red, 0x00BBGGRR
    s.SetBounds(0, 0, 40, 5);
    LienzoPrueba lienzo(false, 60, 20);
    s.Paint(lienzo.dc, 4, 6);
    EXPECT_EQ(lienzo.Pixel(10, 8), 0x0000F8u);
    EXPECT_EQ(lienzo.Pixel(10, 9), 0xF8FC00u);    // the negative: cyan
    EXPECT_EQ(lienzo.Pixel(10, 7), 0xF8FCF8u);
    EXPECT_EQ(lienzo.Pixel(10, 10), 0xF8FCF8u);
}

}  // namespace

#include "ui/framework/TPDAUIEngineElementComboBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImagenesPrueba.h"
#include "WidgetPrueba.h"
#include "graphics/IDCPrueba.h"

namespace {

using namespace imagenes_prueba;
using Combo = TPDAUIEngineElementComboBox;
using Lines = std::vector<std::string>;

constexpr int32_t kIntro = 13, kEscape = 27, kFin = 0x23, kInicio = 0x24;

// A combo box that paints its items itself and notes each call.
class ComboPropio : public Combo {
public:
    std::vector<std::string> pintados;
    void PaintItem(IDC&, int32_t l, int32_t t, int32_t r, int32_t b, int32_t i, bool sel) override
    {
        pintados.push_back(std::to_string(i) + (sel ? "* " : " ") + std::to_string(l) + "," + std::to_string(t) + "," +
                           std::to_string(r) + "," + std::to_string(b));
    }
};

class ComboBoxTest : public WidgetPrueba {
protected:
    void SetUp() override
    {
        page.layout = TPDAUIEngineElementBox::kAbsolute;
        Pon_Imagen(page.resources, "commonScrollDown", 4, 4, kRojo);
        Pon_Imagen(page.resources, "commonScrollDownPressed", 4, 4, kVerde);
    }
    // A combo box of the attributes with n items "item0".., 100 by 20 at (10, y); the font's
    // size is the row height under the recording engine.
    template <class T = Combo>
    T* Hecho(const std::string& atributos, int n, int y = 10)
    {
        T* c = Carga<T>("<combobox id=\"c\" onCommand=\"picked\" " + atributos + " />");
        for (int i = 0; i < n; ++i) c->list->AddItem().text = ("item" + std::to_string(i)).c_str();
        c->SetBounds(10, y, 100, 20);
        return c;
    }
    static bool Abierta(const Combo* c) { return c->list->IsPopup(); }
};

TEST_F(ComboBoxTest, FactoryDefaultsAndTheDressedList)
{
    std::unique_ptr<TPDAUIEngineElement> e(engine.CreateElement("combobox"));
    auto* c = dynamic_cast<Combo*>(e.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isFocusable);
    EXPECT_EQ(c->borders[Combo::kNormal].style, TPDAUIEngineBorder::kSolid);
    EXPECT_EQ(c->borders[Combo::kNormal].colour.color, TColorIG(255, 0, 0).color);
    EXPECT_EQ(c->padding.left, 2);
    EXPECT_STREQ(c->list->onCommand.c_str(), "selectedIndexChanged");

    Combo* d = Hecho("value=\"a,b\" selectedindex=\"2\" beforeShowListCommand=\"ask\" fontSize=\"20\" "
                     "foreground=\"#112233\" foregroundFocus=\"#445566\" background=\"#ABCDEF\"",
                     3);
    EXPECT_STREQ(d->value.c_str(), "a,b");  // no mode variants
    EXPECT_EQ(d->GetSelectedIndex(), 2);
    EXPECT_STREQ(d->beforeShowListCommand.c_str(), "ask");
    EXPECT_STREQ(d->list->id.c_str(), "c__listbox");
    EXPECT_EQ(d->list->foregroundItem.color, d->foregrounds[Combo::kNormal].color);
    EXPECT_EQ(d->list->foregroundItemFocus.color, d->foregrounds[Combo::kFocus].color);
    EXPECT_EQ(d->list->backgroundItem.colour.color, d->backgrounds[Combo::kNormal].colour.color);
    EXPECT_EQ(d->list->font.size, 20);
    EXPECT_EQ(d->list->padding.top, d->padding.top);
    EXPECT_NE(d->arrowImage, nullptr);
    EXPECT_EQ(d->FindElementByNumber(d->list->number), d->list.get());
    EXPECT_EQ(d->GetPreferredHeight(0), 20 + 2 + 4);
}

// The owner's answer to beforeShowListCommand decides; without one the list always opens.
TEST_F(ComboBoxTest, BeforeShowListCommandMustBeAnswered)
{
    Combo* c = Hecho("beforeShowListCommand=\"ask\"", 3);
    c->ShowList();
    EXPECT_FALSE(Abierta(c));
    EXPECT_EQ(page.comandos, Lines{"ask"});
    page.respuesta = 1;
    c->ShowList();
    EXPECT_TRUE(Abierta(c));
    EXPECT_EQ(page.focusedElement, c->list.get());
    page.HideAllPopups();
    c->beforeShowListCommand = "";
    page.respuesta = 0;
    c->OnMouseDown(5, 5, 0);
    EXPECT_TRUE(Abierta(c));
    EXPECT_TRUE(c->pressed);
}

// Where the list drops: rows of 20, a 1-pixel border and 2 of padding; the screen is 320 high.
TEST_F(ComboBoxTest, TheListFitsAboveTheScreensBottom)
{
    struct Caso {
        int items, fuente, y;          // the combo box from y to y + 20
        int arriba, alto;
    };
    const Caso casos[] = {
        {10, 20, 80, 101, 206},   // fits whole below
        {10, 20, 180, 201, 106},  // five rows fit
        {10, 20, 260, 235, 86},   // 40 left: four rows at the bottom
        {2, 20, 290, 275, 46},    // fewer than four items: all of them
        {0, 20, 200, 221, 6},     // empty: borders and padding
        {3, 20, 400, 255, 66},    // the screen lower than the combo box
        {10, 0, 310, 311, 10},    // rows of no height count as 1
    };
    for (const Caso& k : casos) {
        Combo* c = Hecho("fontSize=\"" + std::to_string(k.fuente) + "\"", k.items, k.y);
        c->ShowList();
        ASSERT_TRUE(Abierta(c)) << k.y;
        EXPECT_EQ(c->list->left, 10);
        EXPECT_EQ(c->list->width, 100);
        EXPECT_EQ(c->list->top, k.arriba) << k.items << " items at " << k.y;
        EXPECT_EQ(c->list->height, k.alto) << k.items << " items at " << k.y;
        page.HideAllPopups();
    }
}

TEST_F(ComboBoxTest, PickingRaisesOnCommandOnceAndKeepsTheValue)
{
    Combo* c = Hecho("fontSize=\"20\" value=\"old\"", 5);
    c->ShowList();
    bool handled = false;
    c->list->OnMouseDown(20, 30, 0);  // the second row
    c->list->OnMouseUp(20, 30, 0, handled);
    EXPECT_FALSE(Abierta(c));
    EXPECT_EQ(page.comandos, Lines{"picked"});
    EXPECT_EQ(c->GetSelectedIndex(), 1);
    EXPECT_STREQ(c->value.c_str(), "old");
    EXPECT_EQ(page.focusedElement, c);
    c->SetSelectedIndex(c->GetSelectedIndex());
    EXPECT_STREQ(c->value.c_str(), "item1");
}

// Home, End and the valid indexes show their item; others are ignored; Escape closes the list
// and keeps the focus.
TEST_F(ComboBoxTest, KeysAndSelectedIndexes)
{
    Combo* c = Hecho("", 3);
    bool handled = false;
    c->OnKeyDown(kFin, handled);
    EXPECT_TRUE(handled);
    EXPECT_STREQ(c->value.c_str(), "item2");
    c->OnKeyDown(kInicio, handled);
    EXPECT_STREQ(c->value.c_str(), "item0");
    struct Caso {
        int32_t indice;
        int esperado;
        const char* valor;
    };
    const Caso casos[] = {{-1, -1, ""}, {1, 1, "item1"}, {-7, 1, "item1"}, {3, 1, "item1"}, {99, 1, "item1"}};
    for (const Caso& k : casos) {
        c->SetSelectedIndex(k.indice);
        EXPECT_EQ(c->GetSelectedIndex(), k.esperado) << k.indice;
        EXPECT_STREQ(c->value.c_str(), k.valor) << k.indice;
    }
    // Enter opens on its release; Escape closes on its release.
    c->OnKeyDown(kIntro, handled);
    EXPECT_TRUE(c->pressed);
    c->OnKeyUp(kIntro, handled);
    EXPECT_TRUE(Abierta(c));
    c->OnKeyDown(kEscape, handled);
    c->OnKeyUp(kEscape, handled);
    EXPECT_FALSE(Abierta(c));
    EXPECT_EQ(page.focusedElement, c);
    EXPECT_FALSE(c->pressed);
    // Escape with the list closed goes on.
    handled = false;
    c->OnKeyUp(kEscape, handled);
    EXPECT_FALSE(handled);

    // selectedindex "-7" and "99" name no item; the record keeps what was read.
    for (const char* texto : {"-7", "99"}) {
        Combo* d = Hecho(std::string("selectedindex=\"") + texto + "\"", 3);
        EXPECT_EQ(d->GetSelectedIndex(), -1) << texto;
        EXPECT_EQ(d->list->selectedIndex, atoi(texto));
    }
}

// An owner-drawn list asks its combo box for each visible item's contents.
TEST_F(ComboBoxTest, AnOwnerDrawnListCallsPaintItem)
{
    auto* c = Hecho<ComboPropio>("fontSize=\"20\"", 3);
    c->list->ownerDrawn = true;
    c->SetSelectedIndex(1);
    c->ShowList();
    LienzoPrueba lienzo(false, 240, 320);
    c->list->Paint(lienzo.dc, 0, 0);
    // Content from (10 + 1 + 2, 31 + 1 + 2), rows of 20.
    EXPECT_EQ(c->pintados, (Lines{"0 13,34,107,54", "1* 13,54,107,74", "2 13,74,107,94"}));
}

// The arrow square at the right inside the border: the arrow while closed, the pressed arrow
// while open; none on a disabled combo box.
TEST_F(ComboBoxTest, PaintDrawsTheArrowSquare)
{
    Combo* c = Hecho("background=\"#FFFFFF\"", 3);
    const auto pixel = [&](int x, int y) {
        LienzoPrueba lienzo(false, 120, 40);
        c->Paint(lienzo.dc, 0, 0);
        return lienzo.Pixel(x, y);
    };
    // The square from x 110 - 1 - 18 to 109, y 11 to 29.
    EXPECT_EQ(pixel(100, 20), En565(kRojo));
    EXPECT_EQ(pixel(92, 12), En565(kRojo));
    EXPECT_EQ(pixel(89, 20), En565(kBlanco));
    EXPECT_EQ(pixel(109, 20), En565(kRojo));  // the red border
    c->ShowList();
    EXPECT_EQ(pixel(100, 20), En565(kVerde));
    page.HideAllPopups();
    c->enabled = false;
    EXPECT_NE(pixel(100, 20), En565(kRojo));
}

}  // namespace

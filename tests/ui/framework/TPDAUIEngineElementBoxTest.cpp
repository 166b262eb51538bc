#include "ui/framework/TPDAUIEngineElementBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "RecordingEngine.h"
#include "base/TFicheroOLMdatos.h"
#include "graphics/IDCPrueba.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

// An empty box that asks for w by h: a leaf of the layouts below.
std::string Hoja(int w, int h, const std::string& extra = "")
{
    return "<box minimumWidth=\"" + std::to_string(w) + "\" minimumHeight=\"" + std::to_string(h) + "\" " + extra +
           " />";
}

// The bounds of every child, "x,y,w,h" each, separated by blanks.
std::string Rects(const TPDAUIEngineElementBox& b)
{
    std::string s;
    for (int i = 0; i < b.children.Num(); ++i) {
        const TPDAUIEngineElement& c = b.children[i];
        if (!s.empty()) s += " ";
        s += std::to_string(c.left) + "," + std::to_string(c.top) + "," + std::to_string(c.width) + "," +
             std::to_string(c.height);
    }
    return s;
}

// A box that keeps the commands reaching it.
class CajaQueAnota : public TPDAUIEngineElementBox {
public:
    std::vector<std::string> commands;
    void OnCommand(TPDAUIEngineCommand& c) override { commands.push_back(c.name.c_str()); }
};

// An engine, a page of it, and boxes loaded from page XML.
class BoxTest : public ::testing::Test {
protected:
    // The box of the XML text, loaded on the page without parent.
    std::unique_ptr<TPDAUIEngineElementBox> Caja(const std::string& xml, TPDAUIEngineElement* parent = nullptr)
    {
        TPDAUIEngineXml node;
        EXPECT_TRUE(node.Parse(xml.c_str())) << xml;
        auto b = std::make_unique<TPDAUIEngineElementBox>();
        b->Load(&engine, &page, parent, &node, nullptr);
        return b;
    }
    // The same box laid out at (0, 0) with that size.
    std::unique_ptr<TPDAUIEngineElementBox> Colocada(const std::string& xml, int w, int h)
    {
        auto b = Caja(xml);
        b->SetBounds(0, 0, w, h);
        return b;
    }
    // The compiled record of the box.
    static std::string Compilado(TPDAUIEngineElementBox& b)
    {
        TFicheroOLMdatos f(kFichEscribe | kFichBinario, 256);
        b.SaveCompiled(f);
        int32_t n = 0;
        char* p = f.Cierra_Retornando_Ptr(n);
        std::string s(p, size_t(n));
        delete[] p;
        return s;
    }
    // A box read from compiled bytes as a parent box reads a child: marker and tag first.
    std::unique_ptr<TPDAUIEngineElementBox> DeCompilado(const std::string& bytes, TFicheroOLMdatos& f)
    {
        f.Set_Datos_Lectura(bytes.data(), int32_t(bytes.size()), false);
        char marca = 0;
        DString etiqueta;
        f >> marca >> etiqueta;
        auto b = std::make_unique<TPDAUIEngineElementBox>();
        b->Load(&engine, &page, nullptr, nullptr, &f);
        return b;
    }

    RecordingEngine engine;
    TPDAUIEngineElementPage page{&engine};
};

TEST_F(BoxTest, ConstructionAndFactory)
{
    TPDAUIEngineElementBox b;
    EXPECT_EQ(std::string(b.tag.c_str()), "box");
    EXPECT_EQ(b.layout, TPDAUIEngineElementBox::kVertical);
    EXPECT_EQ(b.columns, 4);
    EXPECT_EQ(b.rows, 4);
    EXPECT_EQ(b.align, TPDAUIEngineElement::kStretch);
    EXPECT_EQ(b.pack, TPDAUIEngineElement::kStretch);
    EXPECT_EQ(b.backgrounds[TPDAUIEngineElement::kNormal].kind, TPDAUIEngineBackground::kNone);
    EXPECT_EQ(b.children.Capacity(), 10);

    std::unique_ptr<TPDAUIEngineElement> caja(engine.CreateElement("box"));
    std::unique_ptr<TPDAUIEngineElement> oculta(engine.CreateElement("autohidebox"));
    ASSERT_NE(dynamic_cast<TPDAUIEngineElementBox*>(caja.get()), nullptr);
    ASSERT_NE(dynamic_cast<TPDAUIEngineElementAutoHideBox*>(oculta.get()), nullptr);
    EXPECT_FALSE(oculta->visible);
    EXPECT_EQ(oculta->timerTimeout, 1000);

    TPDAUIEngineElementVScrollBar barra;
    EXPECT_EQ(barra.minimumWidth, 16);
    EXPECT_EQ(barra.timerTimeout, 100);
    EXPECT_EQ(barra.step, 17);
    EXPECT_FALSE(barra.isFocusable);
}

// The layout edge cases and the modes, each as a box of leaves laid out at a size.
TEST_F(BoxTest, LayoutModesPlaceTheChildren)
{
    const std::string h20 = Hoja(10, 20);
    const std::string c30 = Hoja(30, 30);
    const struct Caso {
        const char* nombre;
        std::string xml;
        int w, h;
        const char* rects;
    } casos[] = {
        {"flex 1 and 3 share the 60 pixels left, 15 a weight",
         "<box>" + Hoja(10, 20, "flex=\"1\"") + Hoja(10, 20, "flex=\"3\"") + "</box>", 100, 100,
         "0,0,100,35 0,35,100,65"},
        {"pack Center without flex moves the column down by half the room",
         "<box pack=\"Center\">" + h20 + h20 + "</box>", 100, 100, "0,30,100,20 0,50,100,20"},
        {"pack End moves it down by all of it", "<box pack=\"End\">" + h20 + h20 + "</box>", 100, 100,
         "0,60,100,20 0,80,100,20"},
        {"too little room shrinks the flex child", "<box>" + h20 + Hoja(10, 20, "flex=\"1\"") + "</box>", 100, 30,
         "0,0,100,20 0,20,100,10"},
        {"the flex remainder is not given out",
         "<box>" + Hoja(10, 20, "flex=\"1\"") + Hoja(10, 20, "flex=\"6\"") + "</box>", 100, 100,
         "0,0,100,28 0,28,100,68"},
        {"align End: the left margin counts, the right one does not",
         "<box align=\"End\">" + Hoja(30, 10, "marginLeft=\"5\" marginRight=\"7\"") + "</box>", 100, 100,
         "75,0,30,10"},
        {"align Center and Start", "<box align=\"Center\">" + Hoja(30, 10) + "</box>", 100, 100, "35,0,30,10"},
        {"border, padding, inner padding and margins",
         "<box border=\"Solid 2 #000000\" padding=\"3\" paddingInner=\"4\">" + Hoja(10, 10, "margin=\"1\"") +
             Hoja(10, 10) + "</box>",
         100, 100, "6,6,88,10 5,21,90,10"},
        {"Horizontal with flex; later children move right",
         "<box layout=\"Horizontal\">" + Hoja(10, 5, "flex=\"1\"") + Hoja(20, 5) + "</box>", 100, 50,
         "0,0,80,50 80,0,20,50"},
        {"Horizontal align End keeps children at the bottom",
         "<box layout=\"Horizontal\" align=\"End\" pack=\"End\">" + Hoja(10, 5) + "</box>", 100, 50, "90,45,10,5"},
        {"VerticalInverted shows the file's last child first",
         "<box layout=\"VerticalInverted\">" + Hoja(1, 10) + Hoja(1, 20) + Hoja(1, 30) + "</box>", 50, 60,
         "0,0,50,30 0,30,50,20 0,50,50,10"},
        {"Flow: three 30-wide children to a 100-wide row",
         "<box layout=\"Flow\">" + c30 + c30 + c30 + c30 + c30 + "</box>", 100, 100,
         "0,0,30,30 30,0,30,30 60,0,30,30 0,30,30,30 30,30,30,30"},
        {"Flow keeps the tallest row height for every later row",
         "<box layout=\"Flow\">" + Hoja(30, 40) + Hoja(30, 20) + Hoja(30, 20) + Hoja(30, 20) + Hoja(30, 20) +
             Hoja(30, 20) + Hoja(30, 20) + "</box>",
         100, 200, "0,0,30,40 30,0,30,20 60,0,30,20 0,40,30,20 30,40,30,20 60,40,30,20 0,80,30,20"},
        {"Flow pack End moves each row right by the room it leaves",
         "<box layout=\"Flow\" pack=\"End\">" + c30 + c30 + c30 + c30 + "</box>", 100, 100,
         "10,0,30,30 40,0,30,30 70,0,30,30 70,30,30,30"},
        {"Absolute keeps the children's own bounds",
         "<box layout=\"Absolute\"><box left=\"5\" top=\"6\" width=\"7\" height=\"8\" /></box>", 100, 100,
         "5,6,7,8"},
        {"Stack fills the box less margins",
         "<box layout=\"Stack\" padding=\"2\">" + Hoja(1, 1, "marginLeft=\"3\"") + Hoja(1, 1) + "</box>", 100, 50,
         "5,2,93,46 2,2,96,46"},
        {"Table cells of 2 by 2, the fifth child below the box",
         "<box layout=\"Table\" layoutColumns=\"2\" layoutRows=\"2\" paddingInner=\"10\">" + h20 + h20 + h20 + h20 +
             h20 + "</box>",
         110, 110, "0,0,50,50 60,0,50,50 0,60,50,50 60,60,50,50 0,120,50,50"},
        {"Table with no rows or columns counts one of each",
         "<box layout=\"Table\" layoutColumns=\"0\" layoutRows=\"-3\">" + h20 + h20 + "</box>", 100, 80,
         "0,0,100,80 0,80,100,80"},
        {"Auto with 3 children: the last runs on to the end of its row",
         "<box layout=\"Auto\">" + h20 + h20 + h20 + "</box>", 100, 100, "0,0,50,50 50,0,50,50 0,50,100,50"},
        {"Auto with 1 child fills the box", "<box layout=\"Auto\">" + h20 + "</box>", 100, 100, "0,0,100,100"},
        {"CardVertical: flex children take the width, pack End moves the others right",
         "<box layout=\"CardVertical\" pack=\"End\">" + Hoja(30, 5) + Hoja(30, 5, "flex=\"1\"") + "</box>", 100, 50,
         "70,0,30,50 0,0,100,50"},
        {"CardHorizontal: flex children take the height",
         "<box layout=\"CardHorizontal\">" + Hoja(30, 5) + Hoja(30, 5, "flex=\"1\"") + "</box>", 100, 50,
         "0,0,100,5 0,0,100,50"},
        {"invisible children are not placed",
         "<box>" + Hoja(10, 20, "visible=\"false\" left=\"3\"") + h20 + "</box>", 100, 100, "3,0,0,0 0,0,100,20"},
    };
    for (const Caso& c : casos) {
        auto b = Colocada(c.xml, c.w, c.h);
        EXPECT_EQ(Rects(*b), c.rects) << c.nombre;
    }
}

// A child box that flex grows lays its own children out at its new height; a popup of the page
// keeps its place in a column while the children above it grow.
TEST_F(BoxTest, FlexGrowsChildBoxesAndLeavesPopups)
{
    auto b = Caja("<box><box flex=\"1\" pack=\"End\" id=\"crece\">" + Hoja(10, 10, "id=\"hoja\"") + "</box>" +
                  Hoja(10, 10, "id=\"popup\"") + Hoja(10, 10, "id=\"abajo\"") + "</box>");
    page.popups.Inserta_En(b->FindElement("popup"));
    b->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(Rects(*b), "0,0,100,80 0,10,100,10 0,90,100,10");
    EXPECT_EQ(b->FindElement("hoja")->top, 70);
    page.popups.Vacia(false);

    auto h = Caja("<box layout=\"Horizontal\">" + Hoja(10, 10, "flex=\"1\"") + Hoja(10, 10, "id=\"popup\"") +
                  "</box>");
    page.popups.Inserta_En(h->FindElement("popup"));
    h->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(Rects(*h), "0,0,90,100 90,0,10,100");  // in a row popups move all the same
    page.popups.Vacia(false);
}

TEST_F(BoxTest, LayoutIgnoresWhereTheBoxStands)
{
    const std::string c30 = Hoja(30, 30);
    auto b = Caja("<box layout=\"Flow\">" + c30 + c30 + c30 + c30 + "</box>");
    b->SetBounds(500, 700, 100, 100);
    EXPECT_EQ(Rects(*b), "0,0,30,30 30,0,30,30 60,0,30,30 0,30,30,30");
    b->SetBounds(10, 10, -5, 40);
    EXPECT_EQ(b->width, 0);
    EXPECT_EQ(b->height, 0);
}

TEST_F(BoxTest, PreferredSizes)
{
    const std::string c30 = Hoja(30, 30);
    const struct Caso {
        const char* nombre;
        std::string xml;
        bool alto;  // preferred height for the size, else width
        int size, esperado;
    } casos[] = {
        {"Vertical counts the inner padding after every child",
         "<box paddingInner=\"4\" paddingTop=\"2\" paddingBottom=\"3\" border=\"Solid 1 #000000\">" + Hoja(5, 10) +
             Hoja(5, 10) + "</box>",
         true, 100, 10 + 10 + 4 + 4 + 2 + 3 + 2},
        {"Vertical width is the widest child", "<box>" + Hoja(5, 10, "marginLeft=\"2\"") + Hoja(9, 10) + "</box>",
         false, 100, 9},
        {"Horizontal height is the tallest child", "<box layout=\"Horizontal\">" + Hoja(5, 10) + Hoja(5, 12) + "</box>",
         true, 100, 12},
        {"Horizontal width sums children and inner padding",
         "<box layout=\"Horizontal\" paddingInner=\"1\">" + Hoja(5, 10) + Hoja(6, 12) + "</box>", false, 100, 13},
        {"Flow at width 100: five 30-wide children take two rows",
         "<box layout=\"Flow\">" + c30 + c30 + c30 + c30 + c30 + "</box>", true, 100, 60},
        {"CardVertical follows the card", "<box layout=\"CardVertical\" layoutCardIndex=\"1\">" + Hoja(5, 10) +
                                              Hoja(7, 20) + "</box>",
         true, 100, 20},
        {"CardVertical with an invisible card", "<box layout=\"CardVertical\">" + Hoja(5, 10, "visible=\"false\"") +
                                                    "</box>",
         true, 100, 0},
        {"CardVertical with a card beyond the children", "<box layout=\"CardVertical\" layoutCardIndex=\"9\">" +
                                                             Hoja(5, 10) + "</box>",
         false, 100, 0},
        {"Table measures nothing", "<box layout=\"Table\">" + Hoja(5, 10) + "</box>", true, 100, 0},
        {"the maximum wins over the minimum", "<box minimumHeight=\"50\" maximumHeight=\"40\" />", true, 100, 40},
        {"the minimum holds", "<box minimumWidth=\"50\">" + Hoja(5, 5) + "</box>", false, 100, 50},
    };
    for (const Caso& c : casos) {
        auto b = Caja(c.xml);
        EXPECT_EQ(c.alto ? b->GetPreferredHeight(c.size) : b->GetPreferredWidth(c.size), c.esperado) << c.nombre;
    }
}

TEST_F(BoxTest, VerticalScrollShowsItsBarOnlyWhenTheContentDoesNotFit)
{
    const std::string hijos = Hoja(10, 40) + Hoja(10, 40) + Hoja(10, 40);
    struct Caso {
        const char* nombre;
        std::string atributos;
        int alto;
        bool barra;
        const char* rects;
    } casos[] = {
        {"fits", "", 120, false, "0,0,100,40 0,40,100,40 0,80,100,40"},
        {"does not fit: the children narrow by the bar", "", 100, true, "0,0,84,40 0,40,84,40 0,80,84,40"},
        {"floating bar: the children keep their width", "showVerticalScrollBarFloating=\"true\"", 100, true,
         "0,0,100,40 0,40,100,40 0,80,100,40"},
    };
    for (const Caso& c : casos) {
        auto b = Caja("<box layout=\"VerticalScroll\" " + c.atributos + ">" + hijos + "</box>");
        ASSERT_NE(b->scrollBar, nullptr);
        b->scrollBar->position = 7;
        b->SetBounds(0, 0, 100, c.alto);
        const TPDAUIEngineElementVScrollBar& s = *b->scrollBar;
        EXPECT_EQ(s.visible, c.barra) << c.nombre;
        EXPECT_EQ(Rects(*b), c.rects) << c.nombre;
        if (!c.barra) continue;
        EXPECT_EQ(s.position, 0) << c.nombre;
        EXPECT_EQ(s.total, 120) << c.nombre;
        EXPECT_EQ(s.pageSize, 100) << c.nombre;
        EXPECT_EQ(s.step, 10) << c.nombre;
        EXPECT_EQ(s.left, 84) << c.nombre;
        EXPECT_EQ(s.height, 100) << c.nombre;
    }
}

TEST_F(BoxTest, ScrollBarAttributes)
{
    auto b = Caja("<box layout=\"VerticalScroll\" scrollTrackVisible=\"false\" scrollTimeout=\"4\" "
                  "smothScroll=\"false\" scrollmode=\"default\">" +
                  Hoja(5, 5) + "</box>");
    const TPDAUIEngineElementVScrollBar& s = *b->scrollBar;
    EXPECT_FALSE(s.trackVisible);
    EXPECT_EQ(s.timerTimeout, 100);
    EXPECT_TRUE(s.repeat);
    EXPECT_FALSE(s.smooth);
    EXPECT_EQ(s.scrollMode, TPDAUIEngineElementVScrollBar::kDefault);
    EXPECT_EQ(s.effectiveMode, TPDAUIEngineElementVScrollBar::kDefault);
    EXPECT_EQ(s.parent, b.get());

    // "auto" follows the engine's large buttons; the simple bar of a one-child box is focusable.
    auto a = Caja("<box layout=\"VerticalScroll\">" + Hoja(5, 500) + "</box>");
    EXPECT_EQ(a->scrollBar->effectiveMode, TPDAUIEngineElementVScrollBar::kSimple);
    a->SetBounds(0, 0, 50, 50);
    EXPECT_TRUE(a->scrollBar->isFocusable);
    auto dos = Caja("<box layout=\"VerticalScroll\">" + Hoja(5, 500) + Hoja(5, 5) + "</box>");
    dos->SetBounds(0, 0, 50, 50);
    EXPECT_FALSE(dos->scrollBar->isFocusable);
}

// The wheel goes to the scroll bar, which moves two steps in its "default" style only, and the
// children's absolute rectangles follow the position while the bar stays in place.
TEST_F(BoxTest, WheelAndAbsoluteRectanglesFollowTheScrolling)
{
    for (const char* modo : {"default", "simple"}) {
        auto b = Caja(std::string("<box layout=\"VerticalScroll\" top=\"7\" scrollmode=\"") + modo + "\">" +
                      Hoja(10, 80, "id=\"a\"") + Hoja(10, 80, "id=\"b\"") + "</box>");
        b->SetBounds(0, 7, 100, 100);
        TPDAUIEngineElementVScrollBar& s = *b->scrollBar;
        b->OnMouseWheel(5, 5, 120);
        b->OnMouseWheel(5, 5, 120);
        const bool mueve = std::string(modo) == "default";
        EXPECT_EQ(s.position, mueve ? 40 : 0) << modo;
        b->OnMouseWheel(5, 5, -1);
        EXPECT_EQ(s.position, mueve ? 20 : 0) << modo;
        for (int i = 0; i < 10; ++i) b->OnMouseWheel(5, 5, 1);
        EXPECT_EQ(s.position, mueve ? s.Range() : 0) << modo;

        s.position = 30;
        TRectIG r;
        b->FindElement("b")->GetAbsoluteRect(r);
        EXPECT_EQ(r.top, 7 + 80 - 30) << modo;
        s.GetAbsoluteRect(r);
        EXPECT_EQ(r.top, 7) << modo;
    }
}

TEST_F(BoxTest, HitTests)
{
    const struct Caso {
        const char* nombre;
        std::string xml;
        int x, y;
        const char* id;  // "" for none
    } casos[] = {
        {"empty area of a Vertical box without background", "<box id=\"b\">" + Hoja(10, 10, "id=\"c\"") + "</box>", 5,
         50, ""},
        {"the same with a background", "<box id=\"b\" background=\"#FF0000\">" + Hoja(10, 10) + "</box>", 5, 50, "b"},
        {"a child", "<box id=\"b\">" + Hoja(10, 10, "id=\"c\" background=\"#FF0000\"") + "</box>", 5, 5, "c"},
        {"outside the box", "<box id=\"b\" background=\"#FF0000\" />", 5, 150, ""},
        {"empty area of a Stack box", "<box id=\"b\" layout=\"Stack\" background=\"#FF0000\" />", 5, 5, ""},
        {"Stack: the last child lies on top",
         "<box layout=\"Stack\">" + Hoja(1, 1, "id=\"c1\" background=\"#FF0000\"") +
             Hoja(1, 1, "id=\"c2\" background=\"#FF0000\"") + "</box>",
         5, 5, "c2"},
        {"Stack: an invisible child is passed over",
         "<box layout=\"Stack\">" + Hoja(1, 1, "id=\"c1\" background=\"#FF0000\"") +
             Hoja(1, 1, "id=\"c2\" background=\"#FF0000\" visible=\"false\"") + "</box>",
         5, 5, "c1"},
        {"a child that is not clickable", "<box>" + Hoja(10, 10, "id=\"c\" isClickable=\"false\" background=\"#FF0000\"") +
                                             "</box>",
         5, 5, ""},
    };
    for (const Caso& c : casos) {
        auto b = Colocada(c.xml, 100, 100);
        TPDAUIEngineElement* e = b->HitTest(c.x, c.y);
        EXPECT_EQ(e ? std::string(e->id.c_str()) : std::string(), c.id) << c.nombre;
    }
}

// A box scrolled by 40 pixels paints a child at y 50 10 pixels below its top, clipped to its
// inside, and a tap there finds the child.
TEST_F(BoxTest, ScrolledBoxPaintsAndHitsItsChildrenMovedUp)
{
    auto b = Caja("<box layout=\"VerticalScroll\" showVerticalScrollBarFloating=\"true\" paddingInner=\"5\">" +
                  Hoja(10, 45, "background=\"#0000FF\"") + Hoja(10, 50, "id=\"roja\" background=\"#FF0000\"") +
                  Hoja(10, 50, "background=\"#00FF00\"") + "</box>");
    b->SetBounds(4, 4, 40, 30);
    ASSERT_TRUE(b->scrollBar->visible);
    ASSERT_EQ(b->children[1].top, 50);
    b->scrollBar->position = 40;
    TPDAUIEngineElement* e = b->HitTest(4 + 5, 4 + 10);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->id.c_str()), "roja");
    EXPECT_EQ(b->HitTest(4 + 5, 4 + 7), b.get());  // the gap between children: the box

    LienzoPrueba lienzo(false, 64, 64);
    b->Paint(lienzo.dc, 0, 0);
    const uint32_t azul = 0xF80000, rojo = 0x0000F8, blanco = 0xF8FCF8;
    EXPECT_EQ(lienzo.Pixel(10, 4 + 2), azul);     // the first child's last rows
    EXPECT_EQ(lienzo.Pixel(10, 4 + 7), blanco);   // the inner padding
    EXPECT_EQ(lienzo.Pixel(10, 4 + 10), rojo);    // the child at y 50
    EXPECT_EQ(lienzo.Pixel(10, 4 + 29), rojo);
    EXPECT_EQ(lienzo.Pixel(10, 3), blanco);       // clipped above the box
    EXPECT_EQ(lienzo.Pixel(10, 4 + 31), blanco);  // and below it
    // The clip ends with the box.
    TPDAUIEngineBackground fondo;
    fondo.Parse("#FF0000", nullptr);
    fondo.Paint(lienzo.dc, TRectIG(50, 50, 60, 60));
    EXPECT_EQ(lienzo.Pixel(55, 55), rojo);
}

// Clips of nested scrolling boxes: the inner one paints within the overlap and gives the outer
// clip back; padding wider than a box leaves nothing to paint into.
TEST_F(BoxTest, NestedScrollingBoxesClipToTheOverlap)
{
    const std::string flotante = " showVerticalScrollBarFloating=\"true\" ";
    auto b = Caja("<box layout=\"VerticalScroll\"" + flotante + "><box layout=\"VerticalScroll\"" + flotante +
                  "marginLeft=\"10\" paddingTop=\"5\" minimumHeight=\"50\">" +
                  Hoja(10, 60, "background=\"#FF0000\"") + "</box>" + Hoja(10, 60, "background=\"#0000FF\"") +
                  "</box>");
    b->SetBounds(0, 0, 40, 40);
    LienzoPrueba lienzo(false, 64, 64);
    b->Paint(lienzo.dc, 0, 0);
    const uint32_t rojo = 0x0000F8, blanco = 0xF8FCF8;
    EXPECT_EQ(lienzo.Pixel(15, 2), blanco);   // the inner box's top padding
    EXPECT_EQ(lienzo.Pixel(15, 10), rojo);
    EXPECT_EQ(lienzo.Pixel(15, 39), rojo);
    EXPECT_EQ(lienzo.Pixel(15, 41), blanco);  // the outer box's clip holds for the inner child
    EXPECT_EQ(lienzo.Pixel(5, 10), blanco);   // left of the inner box
    EXPECT_EQ(lienzo.Pixel(30, 45), blanco);

    auto ancho = Caja("<box layout=\"VerticalScroll\" paddingLeft=\"30\" paddingRight=\"30\">" +
                      Hoja(10, 60, "background=\"#0000FF\"") + "</box>");
    ancho->SetBounds(0, 0, 40, 40);
    LienzoPrueba otro(false, 64, 64);
    ancho->Paint(otro.dc, 0, 0);
    EXPECT_EQ(otro.Distintos(TRectIG(0, 0, 64, 64), blanco), 0);
}

TEST_F(BoxTest, PaintsTheStateStyleThenTheChildrenAtTheirOffsets)
{
    auto b = Caja("<box background=\"#00FF00\" backgroundPressed=\"#0000FF\" border=\"Solid 1 #FF0000\">" +
                  Hoja(10, 5, "background=\"#0000FF\" marginLeft=\"4\" marginTop=\"4\"") + "</box>");
    b->SetBounds(2, 3, 30, 20);
    const uint32_t rojo = 0x0000F8, verde = 0x00FC00, azul = 0xF80000;
    {
        LienzoPrueba lienzo(false, 64, 64);
        b->Paint(lienzo.dc, 10, 10);
        EXPECT_EQ(lienzo.Pixel(12, 13), rojo);          // the border
        EXPECT_EQ(lienzo.Pixel(13, 14), verde);         // the background inside it
        EXPECT_EQ(lienzo.Pixel(12 + 5, 13 + 5), azul);  // the child, border 1 and margin 4 in
    }
    {
        // Pressed: the pressed background over the whole rectangle, the border on it.
        b->pressed = true;
        LienzoPrueba lienzo(false, 64, 64);
        b->Paint(lienzo.dc, 10, 10);
        EXPECT_EQ(lienzo.Pixel(12, 13), rojo);
        EXPECT_EQ(lienzo.Pixel(13, 14), azul);
    }
}

TEST_F(BoxTest, FindingChildren)
{
    auto b = Caja("<box id=\"raiz\"><box id=\"a\"><box id=\"b\" visible=\"false\"><box id=\"hondo\" /></box></box>"
                  "<box id=\"raiz\" /></box>");
    EXPECT_EQ(b->FindElement("raiz"), b.get());
    TPDAUIEngineElement* hondo = b->FindElement("hondo");
    ASSERT_NE(hondo, nullptr);
    EXPECT_EQ(std::string(hondo->id.c_str()), "hondo");
    EXPECT_EQ(b->FindElement("nada"), nullptr);
    EXPECT_EQ(b->FindElementByNumber(hondo->number), hondo);

    VectorP<TPDAUIEngineElement> todos, visibles;
    b->CollectElements(todos, false);
    b->CollectElements(visibles, true);
    ASSERT_EQ(todos.Num(), 4);
    EXPECT_EQ(std::string(todos[0].id.c_str()), "a");
    EXPECT_EQ(std::string(todos[1].id.c_str()), "b");
    EXPECT_EQ(std::string(todos[2].id.c_str()), "hondo");
    EXPECT_EQ(visibles.Num(), 2);

    auto* a = dynamic_cast<TPDAUIEngineElementBox*>(b->FindElement("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b->IndexOfElement(a), 0);
    EXPECT_EQ(b->IndexOfElement(hondo), -1);
    b->DeleteElement(hondo);  // not a child of b: nothing happens
    EXPECT_NE(b->FindElement("hondo"), nullptr);
    page.focusedElement = a;
    b->DeleteElement(a);
    EXPECT_EQ(page.focusedElement, nullptr);
    EXPECT_EQ(b->children.Num(), 1);
    b->DeleteAllElements();
    EXPECT_EQ(b->children.Num(), 0);
}

TEST_F(BoxTest, InsertingAndCopying)
{
    auto b = Caja("<box layout=\"HorizontalInverted\">" + Hoja(1, 1, "id=\"x\"") + Hoja(1, 1, "id=\"y\"") + "</box>");
    ASSERT_EQ(b->children.Num(), 2);
    EXPECT_EQ(std::string(b->children[0].id.c_str()), "y");
    b->InsertElement(new TPDAUIEngineElementBox, 99, nullptr, nullptr);
    EXPECT_EQ(b->children.Num(), 3);
    EXPECT_EQ(b->children[2].parent, b.get());
    EXPECT_GT(b->children[2].number, 1000);

    // A copy shows the same children in the same order, each a new element.
    std::unique_ptr<TPDAUIEngineElement> copia(b->Clone());
    auto* c = dynamic_cast<TPDAUIEngineElementBox*>(copia.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->layout, TPDAUIEngineElementBox::kHorizontalInverted);
    ASSERT_EQ(c->children.Num(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(c->children[i].id.c_str()), std::string(b->children[i].id.c_str()));
        EXPECT_NE(&c->children[i], &b->children[i]);
        EXPECT_EQ(c->children[i].parent, c);
    }
}

TEST_F(BoxTest, EnterAndSpacePressABoxWithACommand)
{
    CajaQueAnota arriba;
    auto b = Caja("<box onCommand=\"ir\" />", &arriba);
    bool handled = false;
    b->OnKeyDown(13, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(b->pressed);
    handled = false;
    b->OnKeyUp(32, handled);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(b->pressed);
    EXPECT_EQ(arriba.commands, std::vector<std::string>{"ir"});

    // Other keys, and a box without a command, hand the key on.
    auto sin = Caja("<box />", &arriba);
    handled = false;
    sin->OnKeyDown(13, handled);
    b->OnKeyDown(40, handled);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(sin->pressed);
}

TEST_F(BoxTest, AutoHideBoxHidesWhenItsTimerFires)
{
    TPDAUIEngineElementAutoHideBox b;
    b.Load(&engine, &page, nullptr, nullptr, nullptr);
    b.visible = true;
    b.StartTimer(b.timerTimeout);
    EXPECT_EQ(engine.Calls("SetTimer"), std::vector<std::string>{"SetTimer " + std::to_string(b.number) + " 1000"});
    b.OnTimer();
    EXPECT_FALSE(b.visible);
    EXPECT_FALSE(b.timerRunning);
    EXPECT_EQ(engine.Calls("KillTimer").size(), 1u);
    EXPECT_EQ(engine.Calls("InvalidateElement").size(), 1u);
}

TEST_F(BoxTest, EnsureVisibleScrollsTheBoxesAbove)
{
    auto b = Caja("<box layout=\"VerticalScroll\" id=\"s\" paddingTop=\"5\">" + Hoja(10, 40, "id=\"c0\"") +
                  Hoja(10, 40, "id=\"c1\"") + Hoja(10, 40, "id=\"c2\"") + Hoja(10, 40, "id=\"c3\"") + "</box>");
    b->SetBounds(0, 0, 100, 100);
    TPDAUIEngineElementVScrollBar& s = *b->scrollBar;
    ASSERT_TRUE(s.visible);
    ASSERT_EQ(s.pageSize, 95);
    ASSERT_EQ(s.total, 160);

    // Below the visible band: the position brings its bottom to the band's bottom, and a repaint.
    b->FindElement("c2")->EnsureVisible();
    EXPECT_EQ(s.position, 85 + 40 - 95 - 5);
    EXPECT_EQ(engine.Calls("InvalidateElement"), std::vector<std::string>{"InvalidateElement s"});
    // Above it: its top less the top padding.
    b->FindElement("c0")->EnsureVisible();
    EXPECT_EQ(s.position, 0);
    b->FindElement("c3")->EnsureVisible();
    EXPECT_EQ(s.position, 125 + 40 - 95 - 5);
    EXPECT_EQ(s.position, s.Range());
    b->FindElement("c1")->EnsureVisible();
    EXPECT_EQ(s.position, 45 - 5);
    // Inside it: nothing moves.
    b->FindElement("c1")->EnsureVisible();
    EXPECT_EQ(s.position, 40);
    EXPECT_EQ(engine.Calls("InvalidateElement").size(), 2u);
}

// A box whose content fits has no bar to scroll it back with, so it is never scrolled: whatever
// position its hidden bar holds, the layout, EnsureVisible, painting, hit tests and absolute
// rectangles all take position 0, and a box that grows until its content fits returns to 0.
TEST_F(BoxTest, AHiddenBarMeansPositionZero)
{
    const std::string xml = "<box layout=\"VerticalScroll\" id=\"s\">" +
                            Hoja(10, 40, "id=\"c0\" background=\"#FF0000\"") +
                            Hoja(10, 40, "id=\"c1\" background=\"#0000FF\"") +
                            Hoja(10, 40, "id=\"c2\" background=\"#00FF00\"") + "</box>";
    // Scrolled while it did not fit, then laid out taller: the bar goes and the position with it.
    auto b = Colocada(xml, 100, 100);
    TPDAUIEngineElementVScrollBar& s = *b->scrollBar;
    ASSERT_TRUE(s.visible);
    b->FindElement("c2")->EnsureVisible();
    ASSERT_EQ(s.position, 20);
    b->SetBounds(0, 0, 100, 120);
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(s.position, 0);

    // EnsureVisible leaves a box without bar alone, whatever its bar's stale page size says.
    s.pageSize = 50;
    s.total = 150;
    b->FindElement("c2")->EnsureVisible();
    EXPECT_EQ(s.position, 0);
    EXPECT_EQ(engine.Calls("InvalidateElement").size(), 1u);  // the first call only

    // A position left in the hidden bar moves nothing.
    s.position = 30;
    const struct Caso {
        int y;
        const char* id;
    } casos[] = {{5, "c0"}, {45, "c1"}, {85, "c2"}, {119, "c2"}};
    for (const Caso& c : casos) {
        TPDAUIEngineElement* e = b->HitTest(50, c.y);
        EXPECT_EQ(e ? std::string(e->id.c_str()) : std::string(), c.id) << c.y;
    }
    TRectIG r;
    b->FindElement("c1")->GetAbsoluteRect(r);
    EXPECT_EQ(r.top, 40);
    LienzoPrueba lienzo(false, 100, 120);
    b->Paint(lienzo.dc, 0, 0);
    const uint32_t rojo = 0x0000F8, azul = 0xF80000, verde = 0x00FC00;
    EXPECT_EQ(lienzo.Pixel(50, 0), rojo);
    EXPECT_EQ(lienzo.Pixel(50, 39), rojo);
    EXPECT_EQ(lienzo.Pixel(50, 40), azul);
    EXPECT_EQ(lienzo.Pixel(50, 119), verde);
}

// A scrolling box whose content fits hides its bar: focusing its last child moves nothing, where
// the bar's idle page and total once scrolled the content away.
TEST_F(BoxTest, EnsureVisibleLeavesABoxWhoseContentFits)
{
    auto b = Caja("<box layout=\"VerticalScroll\" id=\"s\">" + Hoja(10, 40, "id=\"c0\"") + Hoja(10, 40, "id=\"c1\"") +
                  "</box>");
    b->SetBounds(0, 0, 100, 100);
    ASSERT_FALSE(b->scrollBar->visible);
    b->FindElement("c1")->EnsureVisible();
    EXPECT_EQ(b->scrollBar->position, 0);
    EXPECT_TRUE(engine.Calls("InvalidateElement").empty());
}

TEST_F(BoxTest, CompiledFormRoundTrips)
{
    auto b = Caja("<box id=\"inv\" layout=\"VerticalInverted\">" + Hoja(10, 10, "id=\"uno\"") +
                  Hoja(10, 20, "id=\"dos\"") + Hoja(10, 30, "id=\"tres\"") +
                  "<box layout=\"VerticalScroll\" scrollTimeout=\"2\" smothScroll=\"false\" scrollmode=\"simple\">" +
                  Hoja(5, 5, "id=\"hondo\"") + "</box></box>");
    b->SetBounds(0, 0, 100, 100);
    const std::string rects = Rects(*b);
    const std::string bytes = Compilado(*b);

    TFicheroOLMdatos f(kFichLee | kFichBinario, 0);
    auto c = DeCompilado(bytes, f);
    EXPECT_EQ(c->layout, TPDAUIEngineElementBox::kVertical);  // stored plain, children in display order
    ASSERT_EQ(c->children.Num(), 4);
    EXPECT_EQ(std::string(c->children[1].id.c_str()), "tres");
    c->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(Rects(*c), rects);
    auto* s = dynamic_cast<TPDAUIEngineElementBox*>(&c->children[0]);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->scrollBar, nullptr);
    EXPECT_EQ(s->scrollBar->timerTimeout, 50);
    EXPECT_FALSE(s->scrollBar->smooth);
    EXPECT_TRUE(s->scrollBar->repeat);
    EXPECT_EQ(s->scrollBar->scrollMode, TPDAUIEngineElementVScrollBar::kSimple);
    EXPECT_NE(c->FindElement("hondo"), nullptr);
    EXPECT_EQ(f.LenQueda(), 0);
    EXPECT_EQ(Compilado(*c), bytes);
}

// Damaged compiled boxes: nothing is made for a child count the bytes cannot hold, an unknown tag
// ends the reading with what was read, and every cut is read without harm.
TEST_F(BoxTest, DamagedCompiledBoxes)
{
    auto b = Caja("<box id=\"b\">" + Hoja(10, 10, "id=\"uno\"") + "<box id=\"dos\">" + Hoja(1, 1) + "</box>" +
                  Hoja(10, 10, "id=\"tres\"") + "</box>");
    const std::string bytes = Compilado(*b);
    const std::string marca("*\3\0box", 6);  // a child record's marker and tag
    const size_t cuenta = bytes.find(marca, 1) - 4;  // the child count lies before the first child

    {
        // A count of a million children after three children's bytes.
        std::string mal = bytes;
        const int32_t n = 1000000;
        mal.replace(cuenta, 4, std::string(reinterpret_cast<const char*>(&n), 4));
        TFicheroOLMdatos f(kFichLee | kFichBinario, 0);
        const int32_t antes = engine.elementCounter;
        auto c = DeCompilado(mal, f);
        EXPECT_EQ(c->children.Num(), 0);
        EXPECT_EQ(engine.elementCounter, antes + 1);  // the box itself only
        char fin = 'x';
        f >> fin;
        EXPECT_EQ(fin, 0);  // nothing more is read after the damage
    }
    for (const int32_t n : {-1, INT32_MIN}) {
        std::string mal = bytes;
        mal.replace(cuenta, 4, std::string(reinterpret_cast<const char*>(&n), 4));
        TFicheroOLMdatos f(kFichLee | kFichBinario, 0);
        EXPECT_EQ(DeCompilado(mal, f)->children.Num(), 0) << n;
    }
    {
        // The third child's tag unknown: the first two stay.
        std::string mal = bytes;
        const size_t tres = mal.rfind(marca);
        ASSERT_NE(tres, std::string::npos);
        mal[tres + 3] = 'q';
        TFicheroOLMdatos f(kFichLee | kFichBinario, 0);
        auto c = DeCompilado(mal, f);
        ASSERT_EQ(c->children.Num(), 2);
        EXPECT_EQ(std::string(c->children[1].id.c_str()), "dos");
        EXPECT_EQ(f.LenQueda(), 0);
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        TFicheroOLMdatos f(kFichLee | kFichBinario, 0);
        auto c = DeCompilado(bytes.substr(0, cut), f);
        EXPECT_LE(c->children.Num(), 3) << cut;
        c->SetBounds(0, 0, 50, 50);
    }
}

TEST_F(BoxTest, XmlChildrenOfUnknownTagsAreSkipped)
{
    auto b = Caja("<box layout=\"Nonsense\"><textfield id=\"l\" /><box id=\"k\" /><gadget /></box>");
    EXPECT_EQ(b->layout, TPDAUIEngineElementBox::kVertical);
    ASSERT_EQ(b->children.Num(), 1);
    EXPECT_EQ(std::string(b->children[0].id.c_str()), "k");
    auto t = Caja("<box layout=\" Table \" layoutRows=\"3\" layoutColumns=\"5\" layoutCardIndex=\"2\" />");
    EXPECT_EQ(t->layout, TPDAUIEngineElementBox::kTable);
    EXPECT_EQ(t->rows, 3);
    EXPECT_EQ(t->columns, 5);
    EXPECT_EQ(t->cardIndex, 0);  // read for the card modes only
}

// Outside values in every mode: no overflow, no crash, no negative size.
TEST_F(BoxTest, LayoutOfBadValues)
{
    const struct Caso {
        const char* nombre;
        std::string atributos, hijos;
        int w, h;
    } casos[] = {
        {"flex sum above 2^31", "",
         Hoja(5, 5, "flex=\"2000000000\"") + Hoja(5, 5, "flex=\"2000000000\"") + Hoja(5, 5, "flex=\"-2000000000\""),
         100, 100},
        {"flex weights that cancel out", "", Hoja(5, 5, "flex=\"1\"") + Hoja(5, 5, "flex=\"-1\""), 100, 100},
        {"margins larger than the box", "paddingInner=\"2000000000\"",
         Hoja(5, 5, "margin=\"2000000000\"") + Hoja(5, 5, "marginLeft=\"-2000000000\""), 100, 100},
        {"huge paddings and borders", "padding=\"2147483647\" border=\"Solid 200 #000000\"", Hoja(5, 5) + Hoja(5, 5),
         100, 100},
        {"huge sizes", "", Hoja(2147483647, 2147483647) + Hoja(2147483647, 5), 2147483647, 2147483647},
        {"negative sizes", "layoutRows=\"-2147483648\" layoutColumns=\"-1\"",
         Hoja(-5, -5, "maximumWidth=\"-9\"") + Hoja(5, 5), -100, 100},
        {"children at the limits", "",
         "<box left=\"2147483647\" top=\"-2147483648\" width=\"2147483647\" height=\"9\" />", 100, 100},
    };
    for (const char* modo : TPDAUIEngineElementBox::kLayoutNames) {
        for (const Caso& c : casos) {
            auto b = Colocada(std::string("<box layout=\"") + modo + "\" " + c.atributos + ">" + c.hijos + "</box>",
                              c.w, c.h);
            b->GetPreferredHeight(c.w);
            b->GetPreferredWidth(c.h);
            b->HitTest(5, 5);
            LienzoPrueba lienzo(false, 16, 16);
            b->Paint(lienzo.dc, 0, 0);
            for (int i = 0; i < b->children.Num(); ++i) {
                EXPECT_GE(b->children[i].width, 0) << c.nombre << " " << modo;
                EXPECT_GE(b->children[i].height, 0) << c.nombre << " " << modo;
            }
        }
    }
}

TEST_F(BoxTest, ManyChildrenAndDeepNesting)
{
    std::string muchos = "<box layout=\"Flow\">";
    for (int i = 0; i < 10000; ++i) muchos += Hoja(7, 9);
    auto b = Colocada(muchos + "</box>", 240, 320);
    ASSERT_EQ(b->children.Num(), 10000);
    EXPECT_EQ(b->children[9999].top, 9999 / 34 * 9);
    b->layout = TPDAUIEngineElementBox::kTable;
    b->Relayout();
    EXPECT_EQ(b->children[9999].top, 9999 / 4 * 80);

    std::string hondo;
    for (int i = 0; i < 50; ++i) hondo += "<box padding=\"1\" id=\"n" + std::to_string(i) + "\">";
    hondo += Hoja(3, 3, "id=\"hoja\"");
    for (int i = 0; i < 50; ++i) hondo += "</box>";
    const auto t0 = std::chrono::steady_clock::now();
    auto d = Colocada(hondo, 240, 320);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_EQ(d->GetPreferredHeight(240), 3 * 50 + 3);  // top, bottom and the inner padding after the child
    TRectIG r;
    d->FindElement("hoja")->GetAbsoluteRect(r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 50);
}

}  // namespace

namespace {

// An element that notes when it is freed.
class Contado : public TPDAUIEngineElement {
public:
    explicit Contado(int& vivos) : vivos(vivos) { ++vivos; }
    ~Contado() override { --vivos; }
    int& vivos;
};

}  // namespace

// Children a box deletes while a dispatch runs leave the box at once but live until the
// outermost dispatch ends, so that a handler whose command deleted its own element returns
// through live memory; outside a dispatch they are freed at once.
TEST(BoxDeletion, ChildrenDeletedDuringADispatchLiveUntilItEnds)
{
    int vivos = 0;
    TPDAUIEngineElementBox box;
    auto* a = new Contado(vivos);
    auto* b = new Contado(vivos);
    box.children.Inserta_En(a);
    box.children.Inserta_En(b);
    {
        const TPDAUIEngineElementBox::Despacho fuera;
        {
            const TPDAUIEngineElementBox::Despacho dentro;
            box.DeleteElement(a);
            box.DeleteAllElements();
            EXPECT_EQ(box.children.Num(), 0);
        }
        EXPECT_EQ(vivos, 2) << "an inner dispatch frees nothing";
        a->label = "still";  // the handler's own element, after its command
        b->label = "alive";
    }
    EXPECT_EQ(vivos, 0);
    box.children.Inserta_En(new Contado(vivos));
    box.DeleteAllElements();
    EXPECT_EQ(vivos, 0);
}

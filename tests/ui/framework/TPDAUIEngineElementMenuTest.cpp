#include "ui/framework/TPDAUIEngineElementMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetPrueba.h"
#include "graphics/IDCPrueba.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

using Item = TPDAUIEngineElementMenuItem;
using Menu = TPDAUIEngineElementMenu;
using ToolBar = TPDAUIEngineElementToolBar;
using Lines = std::vector<std::string>;

constexpr uint32_t kNegro = 0x000000;

class MenuTest : public WidgetPrueba {
protected:
    MenuTest() { page.SetBounds(0, 0, 240, 320); }
    // A tool bar on the page from its XML, laid out across the page's top.
    ToolBar* Barra(const std::string& xml)
    {
        ToolBar* t = Carga<ToolBar>(xml);
        t->SetBounds(0, 0, 240, 22);
        return t;
    }
    Item* I(const char* id) { return dynamic_cast<Item*>(page.FindElement(id)); }
    // A tap on the element: pen down and up.
    void Toca(TPDAUIEngineElement* e)
    {
        e->OnMouseDown(1, 1, 0);
        bool handled = false;
        e->OnMouseUp(1, 1, 0, handled);
    }
    // The ids of the page's popups, the topmost last.
    Lines Popups()
    {
        Lines out;
        for (int i = 0; i < page.popups.Num(); ++i) out.push_back(page.popups[i].id.c_str());
        return out;
    }
};

const char* const kBarra =
    "<toolbar id=\"tb\"><menuitem id=\"file\" label=\"File\" checked=\"false\"><menu id=\"mf\">"
    "<menuitem id=\"open\" label=\"Open\" onCommand=\"open\" checked=\"false\" />"
    "<menuitem id=\"recent\" label=\"Recent\" checked=\"false\"><menu id=\"mr\">"
    "<menuitem id=\"one\" label=\"One\" onCommand=\"one\" /></menu></menuitem>"
    "<separator id=\"sep\" /><menuitem id=\"quit\" label=\"Quit\" onCommand=\"quit\" enabled=\"false\" />"
    "</menu></menuitem></toolbar>";

// A tool bar item opens its drop-down below itself; a sub-menu item opens its menu to the right
// and the whole chain is shown again with the new menu on top; an item without children hides
// every popup and raises its command without sound.
TEST_F(MenuTest, ItemsOpenTheirChainsAndRaiseTheirCommands)
{
    Barra(kBarra);
    EXPECT_TRUE(I("file")->toolbarItem);
    EXPECT_EQ(I("file")->align, TPDAUIEngineElement::kCenter);
    EXPECT_FALSE(I("open")->toolbarItem);
    EXPECT_EQ(I("open")->padding.left, 22);
    Toca(I("file"));
    EXPECT_EQ(Popups(), (Lines{"mf"}));
    TRectIG r, m;
    I("file")->GetAbsoluteRect(r);
    page.FindElement("mf")->GetAbsoluteRect(m);
    EXPECT_EQ(m.left, r.left);                 // R.left - 2, moved right by 2
    EXPECT_EQ(m.top, r.top + 2 + r.Height() - 3);  // below the item
    EXPECT_EQ(page.focusedElement, I("open"));  // its first focusable entry
    EXPECT_EQ(Sonidos(), (Lines{"PlaySound click.wav"}));

    Toca(I("recent"));
    EXPECT_EQ(Popups(), (Lines{"mf", "mr"}));
    TRectIG ri, mr;
    I("recent")->GetAbsoluteRect(ri);
    page.FindElement("mr")->GetAbsoluteRect(mr);
    EXPECT_EQ(mr.left, ri.right - 2);
    EXPECT_EQ(mr.top, ri.top + 2);

    Toca(I("one"));
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(page.comandos, (Lines{"one"}));
    EXPECT_EQ(Sonidos().size(), 3u);           // the pen-downs' sounds only
    // A disabled item does nothing, though the element would raise its command.
    Toca(I("quit"));
    EXPECT_EQ(page.comandos, (Lines{"one"}));
}

// Keys: Up and Down move among the focusable siblings and are consumed at the ends; Enter acts as
// a tap; Escape hides the popup menu.
TEST_F(MenuTest, KeysMoveTheFocusAndCloseThePopup)
{
    Barra(kBarra);
    Toca(I("file"));
    bool handled = false;
    I("open")->OnKeyDown(0x26, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(page.focusedElement, I("open"));
    handled = false;
    I("open")->OnKeyDown(0x28, handled);
    EXPECT_EQ(page.focusedElement, I("recent"));
    handled = false;
    I("recent")->OnKeyDown(0x28, handled);  // the separator and the disabled item are skipped
    EXPECT_TRUE(handled);
    EXPECT_EQ(page.focusedElement, I("recent"));
    for (int32_t key : {0x25, 0x27, 9}) {
        handled = false;
        I("recent")->OnKeyDown(key, handled);
        EXPECT_TRUE(handled) << key;
    }
    handled = false;
    I("recent")->OnKeyDown(13, handled);
    EXPECT_EQ(Popups(), (Lines{"mf", "mr"}));
    handled = false;
    I("one")->OnKeyDown(27, handled);
    EXPECT_TRUE(handled);
    handled = false;
    I("one")->OnKeyUp(27, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Popups(), (Lines{"mf"}));
    handled = false;
    page.FindElement("mf")->OnKeyUp(27, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(page.comandos.empty());  // no "cancel" reached the page
}

// Sub-menus wider or taller than the room stay inside the page; fifty nested levels open as one
// chain; an item whose first child is no menu shows that child.
TEST_F(MenuTest, SubMenusStayInsideThePage)
{
    std::string muchos;
    for (int i = 0; i < 60; ++i) muchos += "<menuitem label=\"An entry long enough to be wide\" />";
    Barra("<toolbar><menuitem id=\"a\" label=\"A\" checked=\"false\"><menu id=\"ma\">"
          "<menuitem id=\"b\" label=\"Wide\"><menu id=\"mb\">" + muchos + "</menu></menuitem></menu></menuitem>"
          "<menuitem id=\"c\" label=\"C\"><label id=\"lc\" label=\"plain\" /></menuitem></toolbar>");
    Toca(I("a"));
    Toca(I("b"));
    TRectIG mb;
    page.FindElement("mb")->GetAbsoluteRect(mb);
    EXPECT_EQ(mb.top, 0);
    EXPECT_LE(mb.bottom, 320);
    EXPECT_GE(mb.left, 0);
    EXPECT_LE(mb.right, 240);
    Toca(I("c"));
    EXPECT_EQ(Popups(), (Lines{"lc"}));

    std::string anidado = "<toolbar><menuitem id=\"n0\" label=\"0\">";
    for (int i = 1; i <= 50; ++i) anidado += "<menu><menuitem id=\"n" + std::to_string(i) + "\" label=\"Level\">";
    anidado += "<menu><menuitem label=\"end\" /></menu>";
    for (int i = 1; i <= 50; ++i) anidado += "</menuitem></menu>";
    anidado += "</menuitem></toolbar>";
    Barra(anidado);
    for (int i = 0; i <= 50; ++i) Toca(I(("n" + std::to_string(i)).c_str()));
    EXPECT_EQ(page.popups.Num(), 51);
    for (int i = 0; i < page.popups.Num(); ++i) {
        TRectIG r;
        page.popups[i].GetAbsoluteRect(r);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, 240);
    }
    LienzoPrueba lienzo(false, 240, 320);
    for (int i = 0; i < page.popups.Num(); ++i) page.popups[i].Paint(lienzo.dc, 0, 0);
}

// The arrow label "AAA" points down near the top, up lower on the screen and left near its right
// edge; a long label is cut to end in "...", one of 3 characters never.
TEST_F(MenuTest, TheArrowAndTheShortenedLabel)
{
    Item* flecha = Barra("<toolbar><menuitem id=\"f\" label=\"AAA\" checked=\"false\" /></toolbar>")->children.Num() ? I("f") : nullptr;
    ASSERT_NE(flecha, nullptr);
    flecha->SetBounds(0, 0, 30, 20);
    struct Caso {
        int x, y;
        int dentro_x, dentro_y, fuera_x, fuera_y;
    };
    // The box of 8 by 4 at (2, 3) from the origin.
    const Caso casos[] = {{0, 0, 6, 4, 3, 6}, {0, 60, 6, 66, 3, 64}, {201, 0, 209, 5, 204, 2}};
    for (const Caso& c : casos) {
        LienzoPrueba lienzo(false, 240, 100);
        flecha->Paint(lienzo.dc, c.x, c.y);
        EXPECT_EQ(lienzo.Pixel(c.dentro_x, c.dentro_y), kNegro) << c.x << "," << c.y;
        EXPECT_NE(lienzo.Pixel(c.fuera_x, c.fuera_y), kNegro) << c.x << "," << c.y;
    }
    Item* texto = Carga<Item>("<menuitem />");
    LienzoPrueba lienzo(false, 8, 8);
    const TRectIG cien(0, 0, 100, 20);
    struct Corte {
        std::string label;
        bool cortado;
    };
    const Corte cortes[] = {{"", false}, {"abc", false}, {"Short", false},
                            {"A menu label of thirty chars!!", true}, {std::string(10000, 'w'), true}};
    for (const Corte& c : cortes) {
        texto->label = c.label.c_str();
        const std::string visto = texto->ShownLabel(lienzo.dc, cien, 0).c_str();
        EXPECT_EQ(visto != c.label, c.cortado) << c.label.size();
        if (c.cortado) {
            EXPECT_EQ(visto.substr(visto.size() - 3), "...");
            EXPECT_EQ(visto.substr(0, visto.size() - 3), c.label.substr(0, visto.size() - 3));
        }
    }
    texto->label = "abc";
    EXPECT_EQ(std::string(texto->ShownLabel(lienzo.dc, TRectIG(0, 0, 2, 20), 0).c_str()), "abc");
    texto->label = "abcdef";
    EXPECT_EQ(std::string(texto->ShownLabel(lienzo.dc, TRectIG(0, 0, 2, 20), 0).c_str()), "...");
}

}  // namespace

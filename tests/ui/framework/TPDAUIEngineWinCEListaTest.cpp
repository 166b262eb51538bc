// The list box and the scrolling boxes of the second sample page, opened from the default skin
// with its sheet on the window engine, painted by WM_PAINT and probed in the client surface by
// day and by night.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MotorVentanaPrueba.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"

namespace fs = std::filesystem;

namespace {

using Lista = TPDAUIEngineElementListBox;
using Barra = TPDAUIEngineElementVScrollBar;

uint16_t De(uint32_t rgb) { return Palabra(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

// The second sample page, opened by name as an application page.
class PaginaMuestra2 : public TPDAUIEngineElementPage {
public:
    using TPDAUIEngineElementPage::TPDAUIEngineElementPage;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent, TPDAUIEngineXml* node,
              TFicheroOLM* stream) override
    {
        if (node || stream) TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
        else OpenPage(e, this, nullptr, "pageSample2");
    }
    void OnCommand(TPDAUIEngineCommand& c) override { commands.push_back(c.name.c_str()); }
    std::vector<std::string> commands;  // the commands that reached the page
};

class WinCESkinLista : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        fs::copy(ORVEX_SOURCE_DIR "/data/symbols/skins", Host("root/skins"), fs::copy_options::recursive);
    }
    plat::ClockFake reloj;
};

// The colours of the skin's pictures (tools/draw_skin_images.py) and of the sheet's list rules.
struct Colores {
    int modo;
    uint32_t cara, pulgar, fila, filaFoco, bordeFoco;
};

TEST_F(WinCESkinLista, TheListAndTheScrollingBoxesPaintByDayAndByNight)
{
    const Colores casos[] = {{0, 0xF2F2F2, 0x7890B0, 0xFFFFFF, 0x3060C0, 0x3060C0},
                             {1, 0x303030, 0x704030, 0x000000, 0x204080, 0x6080C0}};
    for (const Colores& c : casos) {
        MotorVentanaPrueba m(1);
        m.skinsFolder = "\\skins";
        DString nombre("default");
        ASSERT_TRUE(m.SetSkin(nombre, c.modo));
        m.Send(plat::WM_SIZE);
        PaginaMuestra2 p(&m);
        m.pageStack.Inserta_En(&p);
        p.Load(&m, nullptr, nullptr, nullptr, nullptr);
        auto* lista = dynamic_cast<Lista*>(p.FindElement("list"));
        ASSERT_NE(lista, nullptr);
        // The owner fills the list: eight places with an icon, a distance and a check box.
        TDibIG* icono = p.resources.GetImage(c.modo ? "sampleIconNight.bmp" : "sampleIcon.bmp");
        ASSERT_NE(icono, nullptr);
        for (int i = 0; i < 8; ++i) {
            Lista::ListBoxItem& item = lista->AddItem();
            item.text = ("Place " + std::to_string(i)).c_str();
            item.description = (std::to_string(i * 3) + " km").c_str();
            item.image = icono;
            item.checked = i % 2 == 1;
        }
        lista->selectedIndex = 1;
        p.Relayout();
        ASSERT_TRUE(lista->scrollBar.visible) << "the list is taller than its view";
        m.Send(plat::WM_PAINT);
        const plat::HWND w = m.mainWindow;

        TRectIG r;
        lista->GetAbsoluteRect(r);
        const int b = lista->borders[Lista::kNormal].width, fila = lista->Row();
        const int cl = r.left + b + lista->padding.left, ct = r.top + b + lista->padding.top;
        const int derecha = r.left + lista->scrollBar.left - 3;
        EXPECT_EQ(Pixel(w, cl + 3, ct + 3), De(c.cara)) << "item 0's check box, " << c.modo;
        EXPECT_EQ(Pixel(w, cl + 16 + 4, ct + 4), De(c.cara)) << "item 0's icon";
        EXPECT_EQ(Pixel(w, derecha, ct + 3), De(c.fila)) << "item 0's row";
        EXPECT_EQ(Pixel(w, derecha, ct + fila - 1), De(c.bordeFoco)) << "the selected row's border";
        EXPECT_EQ(Pixel(w, derecha, ct + fila + 3), De(c.fila)) << "the selected row without the focus";
        // The list's own bar: "auto" on this engine takes the large buttons beside the strip.
        const Barra& barra = lista->scrollBar;
        ASSERT_EQ(barra.effectiveMode, Barra::kSimpleUpDown);
        const int bx = r.left + barra.left, by = r.top + barra.top;
        EXPECT_EQ(Pixel(w, bx + 4, by + 4), De(c.pulgar)) << "the position strip";
        EXPECT_EQ(Pixel(w, bx + 18, by + 2), De(c.cara)) << "the upper half";
        EXPECT_EQ(Pixel(w, bx + 18, by + barra.height - 3), De(c.cara)) << "the lower half";

        // With the focus the selected row takes its focus background.
        p.SetFocus(lista);
        plat::InvalidateRect(w, nullptr, false);
        m.Send(plat::WM_PAINT);
        EXPECT_EQ(Pixel(w, derecha, ct + fila + 3), De(c.filaFoco)) << "the selected row with the focus";

        // The scrolling boxes: buttons and thumb of "default", the thumb of "simple", the strip
        // and the halves of "simpleupdown".
        struct Sonda {
            const char* id;
            int x, y;
            bool fromBottom;
            uint32_t colour;
        };
        const Sonda sondas[] = {
            {"scrollDefault", 2, 2, false, c.cara},    {"scrollDefault", 2, 3, true, c.cara},
            {"scrollDefault", 4, 16 + 2, false, c.pulgar}, {"scrollSimple", 4, 2, false, c.pulgar},
            {"scrollUpDown", 4, 4, false, c.pulgar},    {"scrollUpDown", 18, 2, false, c.cara},
        };
        for (const Sonda& s : sondas) {
            auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p.FindElement(s.id));
            ASSERT_NE(caja, nullptr) << s.id;
            ASSERT_NE(caja->scrollBar, nullptr) << s.id;
            ASSERT_TRUE(caja->scrollBar->visible) << s.id;
            TRectIG cr;
            caja->GetAbsoluteRect(cr);
            const int x = cr.left + caja->scrollBar->left + s.x;
            const int y = s.fromBottom ? cr.top + caja->scrollBar->top + caja->scrollBar->height - s.y
                                       : cr.top + caja->scrollBar->top + s.y;
            EXPECT_EQ(Pixel(w, x, y), De(s.colour)) << s.id << " " << s.x << "," << s.y << " mode " << c.modo;
        }
        m.pageStack.Vacia(false);
    }
}

// Through the window: a pen held on the "default" box's down button scrolls a step at once and a
// step on each tick of the fake clock until the pen is lifted; a tap on a list item selects it
// and lifting the pen chooses it.
TEST_F(WinCESkinLista, ThePenScrollsAndChoosesThroughTheWindow)
{
    MotorVentanaPrueba m(1);
    m.skinsFolder = "\\skins";
    DString nombre("default");
    ASSERT_TRUE(m.SetSkin(nombre, 0));
    m.Send(plat::WM_SIZE);
    PaginaMuestra2 p(&m);
    m.pageStack.Inserta_En(&p);
    p.Load(&m, nullptr, nullptr, nullptr, nullptr);
    auto* lista = dynamic_cast<Lista*>(p.FindElement("list"));
    ASSERT_NE(lista, nullptr);
    for (int i = 0; i < 8; ++i) lista->AddItem().text = ("Place " + std::to_string(i)).c_str();
    p.Relayout();

    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p.FindElement("scrollDefault"));
    ASSERT_NE(caja, nullptr);
    Barra& barra = *caja->scrollBar;
    ASSERT_TRUE(barra.repeat);
    TRectIG r;
    barra.GetAbsoluteRect(r);
    const int x = r.left + 4, y = r.bottom - 4;
    m.Pen(plat::WM_LBUTTONDOWN, x, y);
    EXPECT_TRUE(barra.downPressed);
    const int32_t paso = barra.step;
    EXPECT_EQ(barra.position, paso);
    plat::MSG msg;
    for (int tick = 2; tick <= 3; ++tick) {
        reloj.Advance(uint32_t(barra.timerTimeout));
        ASSERT_TRUE(plat::PeekMessageW(&msg, nullptr, plat::WM_TIMER, plat::WM_TIMER, plat::PM_REMOVE));
        plat::DispatchMessageW(&msg);
        EXPECT_EQ(barra.position, std::min(tick * paso, barra.Range())) << tick;
    }
    m.Pen(plat::WM_LBUTTONUP, x, y);
    EXPECT_FALSE(barra.downPressed);
    reloj.Advance(1000);
    EXPECT_FALSE(plat::PeekMessageW(&msg, nullptr, plat::WM_TIMER, plat::WM_TIMER, plat::PM_REMOVE));

    lista->GetAbsoluteRect(r);
    const int fila = lista->Row(), ly = r.top + 1 + fila + fila / 2;
    m.Pen(plat::WM_LBUTTONDOWN, r.left + 10, ly);
    EXPECT_EQ(lista->selectedIndex, 1);
    m.Pen(plat::WM_LBUTTONUP, r.left + 10, ly);
    EXPECT_EQ(p.commands, (std::vector<std::string>{"select", "pick"}));
    m.pageStack.Vacia(false);
}

}  // namespace

// The text boxes, the combo box and the keyboard box of the default skin's sample pages, opened
// through OpenPage with the skin's sheet on the window engine at 240 x 320, driven by window
// messages, painted by WM_PAINT and probed in the window's client surface, by day and by night,
// with the caret blinking on the fake clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "MotorVentanaPrueba.h"
#include "PaginaPrueba.h"
#include "base/TFicheroOLMdatos.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "support/RunCommand.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementKeyboardBox.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace fs = std::filesystem;

namespace {

uint16_t Rgb(uint32_t c) { return Palabra(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)); }

class EditorsPaint : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        fs::copy(ORVEX_SOURCE_DIR "/data/symbols/skins", Host("root/skins"), fs::copy_options::recursive);
    }
    void TearDown() override
    {
        if (m) m->pageStack.Vacia(false);
        p.reset();
        m.reset();
        MountFixture::TearDown();
    }
    // The engine on the default skin in the mode, with the page open, laid out and painted.
    void Abre(int modo, const char* nombre)
    {
        if (m) m->pageStack.Vacia(false);
        p.reset();
        m = std::make_unique<MotorVentanaPrueba>(1);
        m->skinsFolder = "\\skins";
        DString skin("default");
        ASSERT_TRUE(m->SetSkin(skin, modo));
        m->Send(plat::WM_SIZE);
        p = std::make_unique<PaginaPrueba>(m.get(), nombre);
        m->pageStack.Inserta_En(p.get());
        p->Load(m.get(), nullptr, nullptr, nullptr, nullptr);
        p->Relayout();
        Pinta();
    }
    void Pinta()
    {
        plat::InvalidateRect(m->mainWindow, nullptr, false);
        m->Send(plat::WM_PAINT);
    }
    // The posted messages due by now (the window timers among them), then a paint.
    void Tic(uint32_t ms)
    {
        reloj.Advance(ms);
        plat::MSG msg;
        while (plat::PeekMessageW(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&msg);
        Pinta();
    }
    TRectIG Donde(const char* id)
    {
        TPDAUIEngineElement* e = p->FindElement(id);
        EXPECT_NE(e, nullptr) << id;
        TRectIG r;
        if (e) e->GetAbsoluteRect(r);
        return r;
    }
    void Toca(const TRectIG& r, int dx)
    {
        m->Pen(plat::WM_LBUTTONDOWN, r.left + dx, r.top + r.Height() / 2);
        m->Pen(plat::WM_LBUTTONUP, r.left + dx, r.top + r.Height() / 2);
    }
    uint16_t En(int x, int y) { return Pixel(m->mainWindow, x, y); }
    int Cuenta(const TRectIG& r, uint16_t c)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += En(x, y) == c;
        return n;
    }
    plat::ClockFake reloj;
    std::unique_ptr<MotorVentanaPrueba> m;
    std::unique_ptr<PaginaPrueba> p;
};

// Focused, the digits-only box shows its text selected (a tap would place the caret instead); End
// shows the caret after the text, which blinks every 350 ms; typed letters are dropped, digits go
// in.
TEST_F(EditorsPaint, TheTextBoxesSelectionAndCaret)
{
    const uint16_t seleccion = Rgb(0x1071C6);
    for (int modo : {0, 1}) {
        Abre(modo, "pageSample3");
        const uint16_t tinta = Rgb(modo ? 0xE0E0E0 : 0x000000), fondo = Rgb(modo ? 0x181818 : 0xFFFFF0);
        auto* t = static_cast<TPDAUIEngineElementTextBox*>(p->FindElement("txtDigits"));
        const TRectIG r = Donde("txtDigits");
        ASSERT_GT(r.Width(), 40) << modo;
        ASSERT_LE(r.bottom, 320);
        EXPECT_EQ(Cuenta(r, seleccion), 0);
        p->SetFocus(t);
        Pinta();
        EXPECT_EQ(t->anchor, 0);
        int32_t w = 0, h = 0;
        m->MeasureText(t->font, "1234", 10000, w, h);
        EXPECT_GT(Cuenta(TRectIG(r.left + 3, r.top + 3, r.left + 2 + w, r.bottom - 3), seleccion), w) << modo;

        m->Send(plat::WM_KEYDOWN, 0x23);
        m->Send(plat::WM_KEYUP, 0x23);
        Pinta();
        EXPECT_EQ(Cuenta(r, seleccion), 0) << modo;
        const int x = r.left + 2 + w;  // border 1 and padding 1 before the text
        const int y = r.top + r.Height() / 2;
        EXPECT_EQ(En(x, y), tinta) << modo;
        Tic(350);
        EXPECT_FALSE(t->caretShown);
        EXPECT_EQ(En(x, y), fondo) << modo;
        Tic(350);
        EXPECT_TRUE(t->caretShown);
        EXPECT_EQ(En(x, y), tinta);

        m->Send(plat::WM_CHAR, 'a');
        m->Send(plat::WM_CHAR, '5');
        EXPECT_STREQ(t->text.c_str(), "12345");
        EXPECT_EQ(p->comandos.back(), "digits");
    }
}

// The WM_CHAR bytes of "ÑÇ¡¿€" reach the append-only box as Python's cp1252 bytes, at its end.
TEST_F(EditorsPaint, TypedWindows1252BytesGoToTheEnd)
{
    Abre(0, "pageSample3");
    auto* t = static_cast<TPDAUIEngineElementTextBox*>(p->FindElement("txtAppend"));
    Toca(Donde("txtAppend"), 2);
    ASSERT_EQ(p->focusedElement, t);
    for (unsigned char b : std::string("\xD1\xC7\xA1\xBF\x80")) m->Send(plat::WM_CHAR, b);
    const std::string python =
        RunCommand("/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(\"\\u00d1\\u00c7\\u00a1\\u00bf\\u20ac\""
                   ".encode(\"cp1252\"))'");
    EXPECT_EQ(std::string(t->text.c_str()), "Log:" + python);
}

// The combo box: its border, its value, and the arrow square at its right, whose picture changes
// while the list is open below it.
TEST_F(EditorsPaint, TheComboBoxsArrowSquareAndList)
{
    for (int modo : {0, 1}) {
        Abre(modo, "pageSample3");
        auto* c = static_cast<TPDAUIEngineElementComboBox*>(p->FindElement("cmbUnits"));
        c->list->AddItem().text = "Kilometres";
        c->list->AddItem().text = "Miles";
        const TRectIG r = Donde("cmbUnits");
        ASSERT_GT(r.Height(), 10);
        const uint16_t borde = Rgb(modo ? 0xC04040 : 0xFF0000), fondo = Rgb(modo ? 0x101010 : 0xFFFFFF);
        EXPECT_EQ(En(r.left, r.top + r.Height() / 2), borde) << modo;
        const int s = r.Height() - 2;
        const TRectIG cuadro(r.right - 1 - s, r.top + 1, r.right - 1, r.bottom - 1);
        const TRectIG texto(r.left + 3, r.top + 3, r.left + r.Width() / 2, r.bottom - 3);
        EXPECT_GT(r.Width() * r.Height() - Cuenta(texto, fondo), 0);
        EXPECT_LT(Cuenta(cuadro, fondo), s * s / 2) << modo;  // the arrow picture fills it
        std::vector<uint16_t> cerrado;
        for (int y = cuadro.top; y < cuadro.bottom; ++y)
            for (int x = cuadro.left; x < cuadro.right; ++x) cerrado.push_back(En(x, y));

        Toca(r, 5);
        Pinta();
        ASSERT_TRUE(c->list->IsPopup()) << modo;
        EXPECT_EQ(c->list->top, r.bottom + 1);
        std::vector<uint16_t> abierto;
        for (int y = cuadro.top; y < cuadro.bottom; ++y)
            for (int x = cuadro.left; x < cuadro.right; ++x) abierto.push_back(En(x, y));
        EXPECT_NE(abierto, cerrado) << modo;
        // The second row picked: onCommand, the list closed, the value set by the owner only.
        const int fila = c->list->Row(), y = c->list->top + 3 + fila + fila / 2;
        m->Pen(plat::WM_LBUTTONDOWN, c->list->left + 10, y);
        m->Pen(plat::WM_LBUTTONUP, c->list->left + 10, y);
        EXPECT_FALSE(c->list->IsPopup());
        EXPECT_EQ(p->comandos.back(), "unitPicked");
        EXPECT_EQ(c->GetSelectedIndex(), 1);
        EXPECT_STREQ(c->value.c_str(), "Kilometres");
    }
}

// The keyboard page: its keys framed by the keyboard's border on its ground, a tap on "A"
// reaching the page, and the switch key going through the six views.
TEST_F(EditorsPaint, TheKeyboardPage)
{
    for (int modo : {0, 1}) {
        Abre(modo, "pageSample4");
        auto* k = static_cast<TPDAUIEngineElementKeyboardBox*>(p->FindElement("keyboard"));
        ASSERT_NE(k, nullptr);
        const TRectIG r = Donde("keyboard");
        EXPECT_GE(r.Height(), 220) << modo;
        const uint16_t suelo = Rgb(modo ? 0x303030 : 0xD8D8D8), borde = Rgb(modo ? 0x606060 : 0x808080);
        TRectIG a;
        k->keysBox->children[0].GetAbsoluteRect(a);
        ASSERT_GT(a.Width(), 10) << modo;
        EXPECT_EQ(En(a.left, a.top + a.Height() / 2), borde) << modo;
        EXPECT_EQ(En(a.left + 2, a.top + 2), suelo) << modo;
        const int tinta = a.Width() * a.Height() - Cuenta(a, suelo) - Cuenta(a, borde);
        EXPECT_GT(tinta, 5) << modo;  // the letter
        Toca(a, a.Width() / 2);
        EXPECT_EQ(p->comandos.back(), "A");
        TRectIG cambio;
        k->changeViewKey->GetAbsoluteRect(cambio);
        for (const char* etiqueta : {"ACE", "123", "%$/", "1<?", "ABC", "QWT"}) {
            Toca(cambio, cambio.Width() / 2);
            EXPECT_STREQ(k->changeViewKey->label.c_str(), etiqueta) << modo;
        }
        Pinta();
        EXPECT_EQ(k->view, 0);
    }
}

// The keyboard page writes its record, and opens from it to the same record: the keys are built
// once. (The page test compares the third page's records.)
TEST_F(EditorsPaint, TheKeyboardPageOpensCompiled)
{
    const auto compilado = [&] {
        TFicheroOLMdatos f(kFichEscribe | kFichBinario, 1000);
        f.Set_Long_Str_Bin(2);
        p->SaveCompiled(f);
        return std::string(f.cPtr() - f.PosActual(), size_t(f.Len()));
    };
    Abre(0, "pageSample4");
    const std::string xml = compilado();
    std::ofstream(Host("root/skins/default/pageSample4.rpage"), std::ios::binary) << xml;
    Abre(0, "pageSample4");
    EXPECT_EQ(compilado(), xml);
    auto* k = static_cast<TPDAUIEngineElementKeyboardBox*>(p->FindElement("keyboard"));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->children.Num(), 2);
    EXPECT_EQ(k->keysBox->children.Num(), 27);
}

}  // namespace

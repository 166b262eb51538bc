// The widgets of the default skin's sample pages, opened through OpenPage with the skin's sheet on
// the window engine at 240 x 320, painted by WM_PAINT and probed in the window's client surface,
// by day and by night.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MotorVentanaPrueba.h"
#include "PaginaPrueba.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"

namespace fs = std::filesystem;

namespace {

// The colours of a probe by day and by night.
struct Colores {
    uint16_t dia, noche;
    uint16_t De(int modo) const { return modo & 1 ? noche : dia; }
};

Colores C(uint32_t dia, uint32_t noche)
{
    return {Palabra(uint8_t(dia >> 16), uint8_t(dia >> 8), uint8_t(dia)),
            Palabra(uint8_t(noche >> 16), uint8_t(noche >> 8), uint8_t(noche))};
}

class SkinPaint : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        fs::copy(ORVEX_SOURCE_DIR "/data/symbols/skins", Host("root/skins"), fs::copy_options::recursive);
    }
    // The engine on the default skin in the mode, with the page open, laid out and painted.
    void Abre(int modo, const char* nombre)
    {
        Cierra();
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
    void TearDown() override
    {
        Cierra();
        MountFixture::TearDown();
    }
    // The page goes before its engine.
    void Cierra()
    {
        if (m) m->pageStack.Vacia(false);
        p.reset();
        m.reset();
    }
    void Pinta()
    {
        plat::InvalidateRect(m->mainWindow, nullptr, false);
        m->Send(plat::WM_PAINT);
    }
    // The element's rectangle on the screen.
    TRectIG Donde(const char* id)
    {
        TPDAUIEngineElement* e = p->FindElement(id);
        EXPECT_NE(e, nullptr) << id;
        TRectIG r;
        if (e) e->GetAbsoluteRect(r);
        return r;
    }
    uint16_t En(int x, int y) { return Pixel(m->mainWindow, x, y); }
    // The pixels of r that are not c.
    int Distintos(const TRectIG& r, uint16_t c)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += En(x, y) != c;
        return n;
    }
    plat::ClockFake reloj;
    std::unique_ptr<MotorVentanaPrueba> m;
    std::unique_ptr<PaginaPrueba> p;
};

// Buttons show their border over the bar, labels their text in their place, check boxes their
// square image and, once tapped, their check mark.
TEST_F(SkinPaint, TheFirstSamplePagesLabelsButtonsAndCheckBoxes)
{
    const Colores barra = C(0xD8D8D8, 0x303030), borde = C(0x808080, 0x606060), pagina = C(0xFFFFFF, 0x000000);
    const Colores arista = C(0x404040, 0x8C8C8C), cara = C(0xF2F2F2, 0x303030), marca = C(0x1A7F2E, 0xC04020);
    for (int modo : {0, 1}) {
        Abre(modo, "pageSample");
        // Buttons: the border on their rectangle, no background of their own.
        for (const char* id : {"btnOk", "btnCancel", "cell1", "cell6"}) {
            const TRectIG r = Donde(id);
            EXPECT_EQ(En(r.left, r.top + r.Height() / 2), borde.De(modo)) << id << " " << modo;
            EXPECT_EQ(En(r.right - 1, r.top + 2), borde.De(modo)) << id;
        }
        const TRectIG ok = Donde("btnOk");
        EXPECT_EQ(En(ok.left + 3, ok.top + 3), barra.De(modo));
        EXPECT_GT(Distintos(TRectIG(ok.left + 2, ok.top + 2, ok.right - 2, ok.bottom - 2), barra.De(modo)), 10);
        // Labels: the text in its place (value labels at the end, names centred).
        const TRectIG titulo = Donde("title");
        EXPECT_GT(Distintos(titulo, barra.De(modo)), 50) << modo;
        const TRectIG valor = Donde("value1");
        EXPECT_GT(Distintos(TRectIG(valor.right - valor.Width() / 3, valor.top, valor.right, valor.bottom), pagina.De(modo)), 10);
        EXPECT_EQ(Distintos(TRectIG(valor.left, valor.top, valor.left + valor.Width() / 3, valor.bottom), pagina.De(modo)), 0);
        const TRectIG nombre = Donde("name1");
        EXPECT_EQ(Distintos(TRectIG(nombre.left, nombre.top, nombre.left + 10, nombre.bottom), pagina.De(modo)), 0);
        EXPECT_GT(Distintos(nombre, pagina.De(modo)), 10);
        // Check boxes: the common check box image in the square, 12 pixels at the font's size.
        auto* chk = static_cast<TPDAUIEngineElementCheckBox*>(p->FindElement("chkA"));
        const TRectIG r = Donde("chkA");
        const int B = chk->borders[TPDAUIEngineElement::kNormal].width;
        const int l = r.left + B + chk->padding.left + 1;
        const int t = r.top + B + chk->padding.top + (r.Height() - 2 * B - chk->padding.top - chk->padding.bottom) / 2 - 6;
        EXPECT_EQ(En(l, t), arista.De(modo)) << modo;
        EXPECT_EQ(En(l + 11, t + 11), arista.De(modo));
        EXPECT_EQ(En(l + 5, t + 5), cara.De(modo));
        EXPECT_FALSE(chk->checked);
        m->Pen(plat::WM_LBUTTONDOWN, r.left + 20, r.top + 10);
        m->Pen(plat::WM_LBUTTONUP, r.left + 20, r.top + 10);
        EXPECT_TRUE(chk->checked);
        Pinta();
        EXPECT_EQ(Donde("chkA"), r);  // the focus scrolled nothing: the content fits
        // The check image over the square grown by 2: the tick's corner at its (6, 11).
        EXPECT_EQ(En(l - 2 + 6, t - 2 + 11), marca.De(modo)) << modo;
        EXPECT_EQ(En(l + 5, t + 1), cara.De(modo));
    }
}

// The icon stretched in its box, the strip's frames going round on the timer, the read-out on its
// colour and the canvas's background and border.
TEST_F(SkinPaint, TheSecondSamplePagesImagesReadOutAndCanvas)
{
    const Colores borde = C(0x808080, 0x606060), marca = C(0x1A7F2E, 0xC04020);
    const Colores lectura = C(0xFFFFE0, 0x202010), tinta = C(0x000080, 0xE0E000);
    const Colores lienzo = C(0xE8F0FF, 0x101828), marco = C(0x4060A0, 0x6080C0);
    for (int modo : {0, 1}) {
        Abre(modo, "pageSample2");
        const auto cuenta = [&](const TRectIG& r, uint16_t c) { return r.Width() * r.Height() - Distintos(r, c); };
        const TRectIG icono = Donde("icon");
        EXPECT_EQ(icono.Width(), 44);
        EXPECT_EQ(En(icono.left, icono.top + 20), borde.De(modo)) << modo;
        EXPECT_GT(cuenta(icono, marca.De(modo)), 100) << modo;  // the arrow

        // The strip: frame 0's dot at the top, frame 1's at the right, back to 0 after frame 4.
        auto* tira = static_cast<TPDAUIEngineElementImageAnimatedBox*>(p->FindElement("strip"));
        TRectIG d = Donde("strip");
        d.Inflate(-3, -3);
        const TRectIG arriba(d.left, d.top, d.right, d.top + d.Height() / 4);
        const TRectIG derecha(d.left + d.Width() * 2 / 3, d.top + d.Height() / 4, d.right, d.top + d.Height() * 3 / 4);
        EXPECT_TRUE(tira->timerRunning);
        EXPECT_EQ(tira->frame, 0);
        EXPECT_GT(cuenta(arriba, marca.De(modo)), 10) << modo;
        EXPECT_EQ(cuenta(derecha, marca.De(modo)), 0);
        const auto tic = [&] {
            reloj.Advance(50);
            plat::MSG msg;
            while (plat::PeekMessageW(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&msg);
        };
        tic();
        EXPECT_EQ(tira->frame, 1);
        EXPECT_EQ(cuenta(arriba, marca.De(modo)), 0) << modo;
        EXPECT_GT(cuenta(derecha, marca.De(modo)), 10);
        for (int i = 0; i < 4; ++i) tic();
        EXPECT_EQ(tira->frame, 0);
        EXPECT_GT(cuenta(arriba, marca.De(modo)), 10);

        const TRectIG r = Donde("readout");
        EXPECT_EQ(En(r.left, r.top + 5), borde.De(modo));
        EXPECT_EQ(En(r.left + 2, r.top + 2), lectura.De(modo)) << modo;
        EXPECT_GT(cuenta(r, tinta.De(modo)), 50) << modo;
        const TRectIG c = Donde("canvas");
        EXPECT_EQ(c.Height(), 40);
        EXPECT_EQ(En(c.left, c.top + 10), marco.De(modo));
        EXPECT_EQ(En(c.left + 10, c.top + 10), lienzo.De(modo)) << modo;
    }
}

}  // namespace

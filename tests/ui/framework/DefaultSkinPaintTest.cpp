// The widgets of the default skin's sample pages, opened through OpenPage with the skin's sheet on
// the window engine at 240 x 320, painted by WM_PAINT and probed in the window's client surface,
// by day and by night.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MotorVentanaPrueba.h"
#include "PaginaPrueba.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"
#include "ui/framework/TPDAUIEngineElementSliderLabel.h"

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

// The third page: the tool bar's drop-down with its sub-menu arrow and check mark, the radio
// marks, the separator's lines, the thumb and both fills, and on the fake clock the cards' slide
// and the ticker's run.
TEST_F(SkinPaint, TheThirdSamplePagesMenusMarksLinesAndBars)
{
    const Colores marca = C(0x1A7F2E, 0xC04020), cara = C(0xF2F2F2, 0x303030), pulgar = C(0x7890B0, 0x704030);
    const Colores tinta = C(0x000000, 0xE0E0E0), linea = C(0x808080, 0xA0A0A0), hundida = C(0x7F7F7F, 0x5F5F5F);
    const Colores pagina = C(0xFFFFFF, 0x000000), menu = C(0xFFFFFF, 0x202020);
    const auto cuenta = [&](const TRectIG& r, uint16_t c) { return r.Width() * r.Height() - Distintos(r, c); };
    const auto tic = [&](int ms) {
        reloj.Advance(ms);
        plat::MSG msg;
        while (plat::PeekMessageW(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&msg);
        Pinta();
    };
    for (int modo : {0, 1}) {
        Abre(modo, "pageSample3");
        // The drop-down of File opens below it, its Recent entry with the arrow at the right.
        const TRectIG file = Donde("mnuFile");
        m->Pen(plat::WM_LBUTTONDOWN, file.left + 5, file.top + 5);
        m->Pen(plat::WM_LBUTTONUP, file.left + 5, file.top + 5);
        Pinta();
        ASSERT_EQ(p->popups.Num(), 1) << modo;
        const TRectIG desplegable = Donde("menuFile");
        EXPECT_GE(desplegable.top, file.bottom - 3);
        EXPECT_EQ(En(desplegable.left + desplegable.Width() / 2, desplegable.bottom - 2), menu.De(modo)) << modo;
        const TRectIG reciente = Donde("mnuRecent");
        EXPECT_GT(cuenta(TRectIG(reciente.right - 8, reciente.top, reciente.right - 1, reciente.bottom), tinta.De(modo)), 8)
            << modo;
        EXPECT_EQ(cuenta(TRectIG(reciente.left, reciente.top, reciente.left + reciente.Height(), reciente.bottom),
                         marca.De(modo)), 0);  // no check mark: not checked
        // The View drop-down: Night is checked and shows the common check image at its left.
        const TRectIG vista = Donde("mnuView");
        m->Pen(plat::WM_LBUTTONDOWN, vista.left + 5, vista.top + 5);
        m->Pen(plat::WM_LBUTTONUP, vista.left + 5, vista.top + 5);
        Pinta();
        ASSERT_EQ(p->popups.Num(), 1);
        const TRectIG noche = Donde("mnuNight");
        EXPECT_GT(cuenta(TRectIG(noche.left, noche.top, noche.left + noche.Height(), noche.bottom), marca.De(modo)), 5)
            << modo;
        m->Send(plat::WM_KEYDOWN, 27);
        m->Send(plat::WM_KEYUP, 27);
        Pinta();
        EXPECT_EQ(p->popups.Num(), 0) << modo;

        // Radio marks: the checked image's dot in km, the face in mi.
        for (const char* id : {"radioKm", "radioMi"}) {
            const TRectIG r = Donde(id);
            TPDAUIEngineElement* e = p->FindElement(id);
            const int B = e->borders[TPDAUIEngineElement::kNormal].width;
            const int D = r.Height() - 2 * B - e->padding.top - e->padding.bottom;
            const int cx = r.left + B + e->padding.left + D / 2, cy = r.top + r.Height() / 2;
            EXPECT_EQ(En(cx, cy), (id[5] == 'K' ? marca : cara).De(modo)) << id << " " << modo;
        }
        // The separator: its line at the middle and the negative below it.
        const TRectIG sep = Donde("separator");
        const int Y = sep.top + sep.Height() / 2;
        EXPECT_EQ(En(sep.left + 10, Y), linea.De(modo)) << modo;
        EXPECT_EQ(En(sep.left + 10, Y + 1), hundida.De(modo)) << modo;
        EXPECT_EQ(En(sep.left + 10, Y - 1), pagina.De(modo));
        // The thumb halfway along the track.
        const TRectIG pista = Donde("track");
        const int l = pista.left + (pista.Width() - 8) * 50 / 100;
        EXPECT_EQ(En(l + 3, pista.top + 8), pulgar.De(modo)) << modo;
        EXPECT_EQ(cuenta(TRectIG(pista.left, pista.top, l - 1, pista.bottom), pulgar.De(modo)), 0);
        // The fills: 60 % across, 40 % up.
        const TRectIG barra = Donde("progress");
        const TRectIG c(barra.left + 2, barra.top + 2, barra.right - 2, barra.bottom - 2);
        const int F = c.Width() * 60 / 100;
        EXPECT_EQ(En(c.left + 2, c.top + c.Height() / 2), marca.De(modo)) << modo;
        EXPECT_EQ(En(c.left + F - 1, c.top + c.Height() / 2), marca.De(modo));
        EXPECT_EQ(En(c.left + F + 1, c.top + c.Height() / 2), pagina.De(modo));
        const TRectIG sube = Donde("progressUp");
        const TRectIG cu(sube.left + 2, sube.top + 2, sube.right - 2, sube.bottom - 2);
        const int FU = cu.Height() * 40 / 100;
        EXPECT_EQ(En(cu.left + 4, cu.bottom - FU / 2), marca.De(modo)) << modo;
        EXPECT_NE(En(cu.left + 4, cu.bottom - FU - 2), marca.De(modo));

        // The cards slide in from the right and rest after their distance at 100 pixels a second.
        auto* cartas = static_cast<TPDAUIEngineElementSliderBox*>(p->FindElement("cards"));
        cartas->previousCard = -1;
        cartas->ShowNextCard();
        EXPECT_EQ(cartas->cardIndex, 1);
        tic(500);
        EXPECT_TRUE(cartas->timerRunning);
        EXPECT_EQ(cartas->previousCard, 0);
        tic(3000);
        EXPECT_FALSE(cartas->timerRunning) << modo;
        EXPECT_EQ(cartas->previousCard, -1);
        // The ticker runs at 50 pixels a second, forth or back.
        auto* cinta = static_cast<TPDAUIEngineElementSliderLabel*>(p->FindElement("ticker"));
        EXPECT_TRUE(cinta->timerRunning);
        const int32_t antes = cinta->offset;
        tic(200);
        EXPECT_EQ(std::abs(cinta->offset - antes), 10) << modo;
    }
}

}  // namespace

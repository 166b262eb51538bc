#include "graphics/IDC_ZedazuDEV.h"

#include <gtest/gtest.h>

#include "base/TPantallaEnergia.h"
#include "graphics/IDCPrueba.h"
#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"
#include "platform/power/DisplayPowerFake.h"
#include "platform/window/Window.h"

namespace {

// The calls of the repaint callback.
struct Llamadas {
    int veces = 0;
    bool at_once = false;
    static void Recibe(void* contexto, bool ya)
    {
        auto* l = static_cast<Llamadas*>(contexto);
        ++l->veces;
        l->at_once = ya;
    }
};

// Counts the window's paints.
void Cuenta(plat::HWND, void* contexto) { ++*static_cast<int*>(contexto); }

// The display power object as a test leaves it: asked afresh, on.
struct Pantalla {
    Pantalla() { Reinicia(); }
    ~Pantalla() { Reinicia(); }
    static void Reinicia()
    {
        Energia_Pantalla.consultado = false;
        Energia_Pantalla.no_soportado = false;
        Energia_Pantalla.pantalla_apagada = false;
    }
};

// A view window with a paint counter.
struct Ventana {
    Ventana() : hwnd(plat::CreateHeadlessWindow(200, 150)) { plat::SetPaintHandler(hwnd, Cuenta, &pintados); }
    ~Ventana() { plat::DestroyWindow(hwnd); }
    plat::HWND hwnd;
    int pintados = 0;
};

TEST(IDC_ZedazuDEV, BeforeTheWindowNothingReachesThePlatform)
{
    Pantalla pantalla;
    IDC_ZedazuDEV dc;
    int w = 0, h = 0;
    EXPECT_FALSE(dc.Obten_Tamany_View(w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 100);
    TOpcionesRepintado ya;
    ya.at_once = 1;
    dc.Invalida(nullptr);
    dc.Invalida(&ya);
    dc.Envia_Mensaje(0x401, 5);
    EXPECT_EQ(dc.Ventana(), nullptr);
}

TEST(IDC_ZedazuDEV, BoundToTheWindow)
{
    Pantalla pantalla;
    Ventana v;
    IDC_ZedazuDEV dc;
    dc.Set_hWnd(v.hwnd, 77);
    EXPECT_EQ(dc.modo_base, TZoomScrolls::kModoPan);
    EXPECT_NE(dc.Obten_hdc(), nullptr);
    int w = 0, h = 0;
    EXPECT_TRUE(dc.Obten_Tamany_View(w, h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    EXPECT_EQ(dc.GetClientRect().bottom, 150);

    // Posted with lParam 0.
    dc.Envia_Mensaje(0x401, 5);
    plat::MSG m;
    ASSERT_TRUE(plat::PeekMessageW(&m, v.hwnd, 0, 0, plat::PM_REMOVE));
    EXPECT_EQ(m.message, 0x401u);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_EQ(m.lParam, 0);

    // Deferred: the window is only invalidated; at once it is painted before the call returns.
    dc.Invalida(nullptr);
    EXPECT_TRUE(plat::PaintPending(v.hwnd));
    EXPECT_EQ(v.pintados, 0);
    TOpcionesRepintado ya;
    ya.at_once = 1;
    dc.Invalida_Zona(nullptr, &ya);
    EXPECT_EQ(v.pintados, 1);
    EXPECT_FALSE(plat::PaintPending(v.hwnd));
    // The controller's repaint hook, and a pan, are deferred requests.
    dc.Rect_Zoom_Cambiado(TRectIG(0, 0, 5, 5), false);
    EXPECT_TRUE(plat::PaintPending(v.hwnd));
    plat::UpdateWindow(v.hwnd);
    dc.Desplaza(vector2D(3, 0));
    EXPECT_TRUE(plat::PaintPending(v.hwnd));
    EXPECT_EQ(v.pintados, 2);

    // Skip set: nothing, with or without a callback.
    plat::UpdateWindow(v.hwnd);
    TOpcionesRepintado no;
    no.no_repaint = 1;
    no.at_once = 1;
    dc.Invalida(&no);
    EXPECT_FALSE(plat::PaintPending(v.hwnd));
    Llamadas l;
    dc.Set_Callback_Invalida(&Llamadas::Recibe, &l);
    dc.Invalida(&no);
    EXPECT_EQ(l.veces, 0);

    // With a callback the window is never touched.
    dc.Invalida(nullptr);
    EXPECT_EQ(l.veces, 1);
    EXPECT_FALSE(l.at_once);
    dc.Invalida(&ya);
    EXPECT_EQ(l.veces, 2);
    EXPECT_TRUE(l.at_once);
    EXPECT_FALSE(plat::PaintPending(v.hwnd));
    EXPECT_EQ(v.pintados, 3);
}

TEST(IDC_ZedazuDEV, NothingIsAskedWhileTheDisplayIsOff)
{
    Pantalla pantalla;
    plat::DisplayPowerFake fake;
    Ventana v;
    IDC_ZedazuDEV dc;
    dc.Set_hWnd(v.hwnd, 0);
    Llamadas l;
    dc.Set_Callback_Invalida(&Llamadas::Recibe, &l);
    // Not switched off by the engine: the display is not asked.
    dc.Invalida(nullptr);
    EXPECT_EQ(l.veces, 1);
    EXPECT_EQ(fake.Queries(), 0);

    fake.SetOn(false);
    Energia_Pantalla.pantalla_apagada = true;
    dc.Invalida(nullptr);
    dc.Set_Callback_Invalida(nullptr, nullptr);
    dc.Invalida(nullptr);
    EXPECT_EQ(l.veces, 1);
    EXPECT_FALSE(plat::PaintPending(v.hwnd));
    EXPECT_EQ(fake.Queries(), 2);

    fake.SetOn(true);
    dc.Invalida(nullptr);
    EXPECT_TRUE(plat::PaintPending(v.hwnd));
}

TEST(IDC_ZedazuDEV, ScaleIsTheZoomTimesTheDisplayFactor)
{
    IDC_ZedazuDEV dc;
    dc.escala_zoom = 2.5f;
    dc.factor_pantalla = 1.5f;
    EXPECT_DOUBLE_EQ(dc.Escala(), 3.75);
}

// The status box is the lowest third of the rectangle: rows 20 to 30 of (0, 0, 90, 30), light
// cyan, or light red with a status text.
TEST(IDC_ZedazuDEV, StatusBoxPaints)
{
    for (const char* estado : {"", "x"}) {
        SCOPED_TRACE(estado);
        PintaImagen p(90, 40);
        IDC_ZedazuDEV::Pinta_Caja_Estado(p.dc, TRectIG(0, 0, 90, 30), "ok", estado);
        EXPECT_EQ(plat::GetPixel(p.hdc, 85, 19), p.img.fondo);
        EXPECT_EQ(plat::GetPixel(p.hdc, 85, 30), p.img.fondo);
        for (int y : {20, 25, 29}) {
            const plat::COLORREF c = plat::GetPixel(p.hdc, 85, y);
            if (estado[0] == '\0') {
                EXPECT_LT(plat::GetRValue(c), 8) << y;
                EXPECT_GT(plat::GetGValue(c), 240) << y;
                EXPECT_GT(plat::GetBValue(c), 240) << y;
            } else {
                EXPECT_GT(plat::GetRValue(c), 240) << y;
                EXPECT_LT(plat::GetGValue(c), 8) << y;
                EXPECT_LT(plat::GetBValue(c), 8) << y;
            }
        }
        // The message is drawn in black inside the box, from its left edge.
        const auto suma = [](plat::COLORREF c) { return plat::GetRValue(c) + plat::GetGValue(c) + plat::GetBValue(c); };
        const int caja = suma(plat::GetPixel(p.hdc, 85, 25));
        int oscuros = 0;
        for (int y = 20; y < 30; ++y)
            for (int x = 0; x < 40; ++x) oscuros += suma(plat::GetPixel(p.hdc, x, y)) < caja / 2;
        EXPECT_GT(oscuros, 5);
        EXPECT_EQ(p.img.Distintos(plat::RECT{0, 0, 90, 20}), 0);
    }
}

}  // namespace

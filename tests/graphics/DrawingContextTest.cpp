/*
 * Checks the drawing context and its images against real pixels, using headless windows and memory
 * bitmaps. Painting is a stack: each begin call makes another device current and the matching end
 * call brings the previous one back, while a double-buffered paint draws into a back buffer that
 * reaches the window only at its end. The tests read windows as 565 words and bitmaps through GDI,
 * so they catch both wrong drawing and wrong copying. Error counts, resource counts, the OpenGL
 * mode and the screen resolution are shared by the whole process, so tests reset them, restore
 * them or compare with starting values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "IDCPrueba.h"
#include "base/RecordingLog.h"
#include "base/DString.h"
#include "graphics/DibIG.h"
#include "graphics/IDCdir.h"
#include "graphics/TAdvRenderizer.h"
#include "base/TContadoresIG.h"
#include "base/TFontIG.h"
#include "graphics/TMetafileIG.h"
#include "graphics/TPenIG.h"
#include "platform/gdi/Gdi.h"

namespace {

// A headless window of the given client size, destroyed with the fixture.
struct Ventana {
    // Owns the window. The tests declare it before the context that paints on it, so the window
    // outlives the context.
    Ventana(int w, int h) : hwnd(plat::CreateHeadlessWindow(w, h)) {}
    ~Ventana() { plat::DestroyWindow(hwnd); }
    // The 565 word at (x, y) of the client area.
    uint16_t Pixel(int x, int y) const
    {
        plat::WindowSurface s;
        if (!plat::GetWindowSurface(hwnd, &s)) return 0;
        // Rows are strideBytes apart, which may be more than 2 * width, so the offset is worked
        // out in bytes before the cast to a 16-bit word.
        return *reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(s.pixels) + y * s.strideBytes + 2 * x);
    }
    plat::HWND hwnd;
};

// Fills r of the current device with colour.
void Rellena(IDC& dc, const plat::RECT& r, plat::COLORREF colour)
{
    // A COLORREF holds blue in its high byte and red in its low one: 0x0000FF is red and reads
    // back as 0xF800, 0xFF0000 is blue and reads back as 0x001F.
    plat::HBRUSH b = plat::CreateSolidBrush(colour);
    plat::FillRect(dc.Obten_hdc(), &r, b);
    plat::DeleteObject(b);
}

TEST(DrawingContextTest, PaintingLevelsNest)
{
    ImagenPrueba a(8, 8), b(8, 8);
    IDCPrueba dc;
    plat::HDC inicial = plat::GetDC(nullptr);
    // This device is the base under the stack: it is current while no paint is open and does not
    // count as a level.
    dc.Set_hDC(inicial);
    EXPECT_FALSE(dc.UsandoPilaPaint());
    dc.BeginPaint(a.imagen.RetornaHDC());
    dc.BeginPaint(b.imagen);
    EXPECT_EQ(dc.Obten_hdc(), b.imagen.RetornaHDC());
    EXPECT_EQ(dc.Profundidad(), 2);
    dc.EndPaint();
    EXPECT_EQ(dc.Obten_hdc(), a.imagen.RetornaHDC());
    dc.EndPaint();
    EXPECT_EQ(dc.Obten_hdc(), inicial);
    EXPECT_FALSE(dc.UsandoPilaPaint());
    // One EndPaint too many raises the container's index error.
    EXPECT_ANY_THROW(dc.EndPaint());
    plat::ReleaseDC(nullptr, inicial);
}

TEST(DrawingContextTest, ViewSizeAndVisiblePoints)
{
    IDCPrueba sin_vista;
    const TRectIG r = sin_vista.GetClientRect();
    EXPECT_EQ(r, TRectIG(0, 0, 0, 0));

    IDCPrueba dc(50, 40);
    EXPECT_EQ(dc.GetClientRect(), TRectIG(0, 0, 50, 40));
    struct Caso {
        TPointIG p;
        double margen;
        bool visible;
    };
    // A point is visible from -margen to size + margen, both ends included. With a width of 50, x
    // = 55 passes with margin 5 but not with 4, and (50, 40) passes with 0.
    const Caso casos[] = {
        {TPointIG(-5, 10), 4, false}, {TPointIG(-5, 10), 5, true},  {TPointIG(10, -5), 4.9, false},
        {TPointIG(55, 10), 5, true},  {TPointIG(55, 10), 4, false}, {TPointIG(10, 45), 4, false},
        {TPointIG(50, 40), 0, true},
    };
    for (const Caso& c : casos) {
        TPointIG p = c.p;
        EXPECT_EQ(dc.Punto_Visible(p, c.margen), c.visible) << p.x << "," << p.y << " " << c.margen;
    }
}

TEST(DrawingContextTest, ScratchBuffersGrowWithSlack)
{
    IDCPrueba dc;
    // A request beyond the capacity allocates 10 more than asked: 5 gives 15, 12 still fits, and
    // 16 gives 26. Growing may move the buffer, so a pointer from an earlier call must not be kept
    // across it.
    TPointIG* p = dc.SetBufferPoints(5);
    EXPECT_EQ(dc.GetBufferPointsMax(), 15);
    EXPECT_EQ(p[14], TPointIG(0, 0));
    EXPECT_EQ(dc.SetBufferPoints(12), p);
    EXPECT_EQ(dc.GetBufferPointsMax(), 15);
    dc.SetBufferPoints(16);
    EXPECT_EQ(dc.GetBufferPointsMax(), 26);
    // A negative count is taken like 0 and returns the present buffer.
    EXPECT_EQ(dc.SetBufferPoints(-3), dc.SetBufferPoints(0));

    char* c = dc.SetBufferAuxW(3);
    // The other two buffers have the same slack of 10: 3 makes room for 13 and 1 for 11, so these
    // calls fill the capacity exactly and keep the pointer.
    EXPECT_EQ(dc.SetBufferAuxW(13), c);
    vector3D* v = dc.SetBufferPointsW(1);
    EXPECT_EQ(dc.SetBufferPointsW(11), v);
    dc.Cerrar();
    EXPECT_EQ(dc.GetBufferPointsMax(), 0);
}

TEST(DrawingContextTest, ResourceCountsText)
{
    IDCPrueba dc;
    // The counters are static and other tests may have left objects alive, so the expected text is
    // built from these starting values.
    const int fonts = TContadoresIG::fonts, pens = TContadoresIG::pens, brushes = TContadoresIG::brushes;
    TFontIG f;
    f.Create("Arial", 12, 1, false, 1.0);
    TPenIG p;
    p.Set(TColorIG(0), 1, 0);
    p.Crea();
    DString s;
    IDC::GetIDCResourcesS(s);
    const std::string esperado = "(" + std::to_string(fonts + 1) + "+0+" + std::to_string(pens + 1) + "+" +
                                 std::to_string(brushes);
    EXPECT_EQ(std::string(s.c_str()), esperado);
    f.Delete();
    p.Delete();
    EXPECT_EQ(TContadoresIG::fonts, fonts);
    EXPECT_EQ(TContadoresIG::pens, pens);
}

TEST(DrawingContextTest, DeviceCapabilities)
{
    IDCPrueba dc;
    plat::HDC pantalla = plat::GetDC(nullptr);
    dc.Set_hDC(pantalla);
    EXPECT_FALSE(dc.IsPrinter());
    // 0.03937... is 1 / 25.4, so 96 dots per inch give about 3.78 pixels per millimetre.
    EXPECT_NEAR(dc.Get_PPMM(), 96 * 0.03937007874015748, 1e-12);
    plat::SetLogPixels(100, 201);
    // (100 + 201) / 2 is 150.5, cut to 150 before the conversion.
    EXPECT_NEAR(dc.Get_PPMM(), 150 * 0.03937007874015748, 1e-12);  // the integer mean
    // The resolution belongs to the platform, not to dc, so it is put back for the tests that
    // follow.
    plat::SetLogPixels(96, 96);
    dc.Set_Factor(3);
    EXPECT_EQ(dc.Get_Factor(), 3);
    dc.Cerrar();
    EXPECT_EQ(dc.Get_Factor(), 1);
    plat::ReleaseDC(nullptr, pantalla);
}

TEST(DrawingContextTest, DoubleBufferedPaintKeepsItsBackBuffer)
{
    Ventana v(60, 40);
    IDCPrueba dc(60, 40);
    dc.Set_hDC_WIN(v.hwnd);
    plat::HDC ventana = dc.Obten_hdc();

    dc.BeginPaintDBuffer(ventana, v.hwnd, 1);
    ASSERT_NE(dc.Back_Buffer(), nullptr);
    // A copy of the handles, kept to tell later whether the next paint reuses the same bitmap.
    const TBitmapIG bb = dc.Back_Buffer()->bitmap;
    EXPECT_EQ(dc.Obten_hdc(), bb.hdc);
    // One level is the window and the other the back buffer; EndPaintDBuffer takes both off.
    EXPECT_EQ(dc.Profundidad(), 2);
    EXPECT_EQ(dc.Back_Buffer()->rect, TRectIG(0, 0, 60, 40));
    // A 16-bit top-down RGB565 DIB section.
    plat::DIBSECTION ds;
    ASSERT_EQ(plat::GetObjectW(bb.hbmp, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biBitCount, 16);
    EXPECT_EQ(ds.dsBmih.biHeight, -40);
    EXPECT_EQ(ds.dsBmih.biCompression, plat::BI_BITFIELDS);
    EXPECT_EQ(ds.dsBitfields[0], 0xF800u);
    EXPECT_EQ(ds.dsBitfields[1], 0x07E0u);
    EXPECT_EQ(ds.dsBitfields[2], 0x001Fu);
    EXPECT_NE(bb.bits, nullptr);

    Rellena(dc, plat::RECT{0, 0, 60, 40}, 0x0000FF);
    Rellena(dc, plat::RECT{10, 5, 20, 15}, 0x00FF00);
    EXPECT_EQ(v.Pixel(12, 7), 0);  // nothing on the window before the copy
    dc.EndPaintDBuffer();
    EXPECT_EQ(dc.Obten_hdc(), ventana);
    EXPECT_FALSE(dc.UsandoPilaPaint());
    // (12, 7) lies in the green rectangle and the two corners in the red around it, so the whole
    // frame was copied.
    EXPECT_EQ(v.Pixel(12, 7), 0x07E0);
    EXPECT_EQ(v.Pixel(0, 0), 0xF800);
    EXPECT_EQ(v.Pixel(59, 39), 0xF800);

    // The same view size keeps the bitmap; another size makes a new one.
    dc.BeginPaintDBuffer(ventana, v.hwnd, 1);
    EXPECT_EQ(dc.Back_Buffer()->bitmap.hbmp, bb.hbmp);
    EXPECT_EQ(dc.Back_Buffer()->bitmap.bits, bb.bits);
    dc.EndPaintDBuffer();
    // The bitmap is compared with the view's size at the next begin, so the change takes effect
    // there.
    dc.Tamanyo(30, 20);
    dc.BeginPaintDBuffer(ventana, v.hwnd, 1);
    EXPECT_EQ(dc.Back_Buffer()->bitmap.width, 30);
    EXPECT_EQ(dc.Back_Buffer()->bitmap.height, -20);
    // Only the area asked for is copied.
    Rellena(dc, plat::RECT{0, 0, 30, 20}, 0xFF0000);
    TRectIG area(0, 0, 10, 10);
    dc.EndPaintDBuffer(&area);
    EXPECT_EQ(v.Pixel(5, 5), 0x001F);
    // Outside the 10x10 area the window still shows the red of the earlier frames, although the
    // back buffer is blue there.
    EXPECT_EQ(v.Pixel(25, 5), 0xF800);
}

TEST(DrawingContextTest, OpenGLModesRecordTheSurfaceKindAndPaintAsModeOne)
{
    Ventana v(20, 20);
    IDCPrueba dc(20, 20);
    dc.Set_hDC_WIN(v.hwnd);
    EXPECT_EQ(IDC::GetOpenGL_Mode(), 2);
    // Pairs of mode asked for and mode recorded. The last rows record 2, so the static mode ends
    // as it began.
    const int kinds[][2] = {{3, 1}, {4, 3}, {2, 2}, {1, 2}, {0, 2}};
    for (const auto& k : kinds) {
        dc.BeginPaintDBuffer(dc.Obten_hdc(), v.hwnd, k[0]);
        EXPECT_EQ(IDC::GetOpenGL_Mode(), k[1]) << "mode " << k[0];
        EXPECT_TRUE(dc.AdvRenderizer_Enabled()) << "the back buffer's rasteriser";
        Rellena(dc, plat::RECT{0, 0, 20, 20}, 0x0000FF);
        dc.EndPaintDBuffer();
        EXPECT_EQ(v.Pixel(3, 3), 0xF800);
        // Blackens the window directly, so that the red seen on the next turn must come from that
        // turn's own copy.
        Rellena(dc, plat::RECT{0, 0, 20, 20}, 0);
    }
}

TEST(DrawingContextTest, FailedCopyDrawsTheDiagonalAndIsLoggedNinetyNineTimes)
{
    RecordingLog log;
    IDCPrueba::Errores_Swap() = 0;
    ImagenPrueba destino(12, 12);
    IDCPrueba dc;
    dc.BeginPaint(destino.imagen);
    dc.SetPen(TColorIG(0), 1, 0);

    // An image whose device context is gone.
    TImagenIG muerta;
    muerta.bitmap.hdc = plat::CreateCompatibleDC(nullptr);
    // The image keeps its non-null handle to a deleted device, so the copy is tried and fails,
    // unlike that of the empty image below.
    plat::DeleteDC(muerta.bitmap.hdc);
    EXPECT_FALSE(dc.Repon_Imagen(muerta, TRectIG(0, 0, 10, 10)));
    for (int i = 0; i < 10; ++i) EXPECT_NE(plat::GetPixel(destino.imagen.RetornaHDC(), i, i), destino.fondo) << i;
    EXPECT_EQ(plat::GetPixel(destino.imagen.RetornaHDC(), 10, 10), destino.fondo);  // end point excluded
    EXPECT_EQ(destino.Distintos(plat::RECT{0, 0, 12, 12}), 10);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "Error in win32 BltBlt buffer swap");
    EXPECT_FALSE(log.entries[0].with_time);

    // With the first call this makes 100 failures. Every one raises the count, but logging stops
    // after the 99th.
    for (int i = 1; i < 100; ++i) dc.Repon_Imagen(muerta, TRectIG(0, 0, 10, 10));
    EXPECT_EQ(IDCPrueba::Errores_Swap(), 100);
    EXPECT_EQ(log.entries.size(), 99u);  // the hundredth is counted, not logged
    // The device is already deleted, so its handle is cleared before muerta is destroyed.
    muerta.bitmap.hdc = nullptr;

    // No memory device: nothing is drawn or counted.
    TImagenIG vacia;
    EXPECT_FALSE(dc.Repon_Imagen(vacia));
    EXPECT_EQ(IDCPrueba::Errores_Swap(), 100);
    dc.EndPaint();
}

TEST(DrawingContextTest, ZeroSizeViewTakesTheFailedCopyPath)
{
    RecordingLog log;
    IDCPrueba::Errores_Swap() = 0;
    Ventana v(20, 20);
    IDCPrueba dc;  // reports no size
    dc.Set_hDC_WIN(v.hwnd);
    // No bitmap can be made for a 0x0 view, yet the paint levels are opened as usual. The end call
    // still has to take them off, and its failed copy is counted and logged once.
    dc.BeginPaintDBuffer(dc.Obten_hdc(), v.hwnd, 1);
    Rellena(dc, plat::RECT{0, 0, 20, 20}, 0xFFFFFF);  // goes nowhere
    dc.EndPaintDBuffer();
    EXPECT_FALSE(dc.UsandoPilaPaint());
    EXPECT_EQ(IDCPrueba::Errores_Swap(), 1);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(v.Pixel(0, 0), 0);
}

TEST(DrawingContextTest, SavedScreenAreaAndCopyToAnotherContext)
{
    ImagenPrueba fuente(20, 20, 0x0000FF);
    IDCPrueba dc;
    dc.BeginPaint(fuente.imagen);
    TImagenIG guardada;
    dc.Grava_Imangen(guardada, TRectIG(15, 12, 5, 2));  // normalised
    EXPECT_EQ(guardada.rect, TRectIG(5, 2, 15, 12));
    EXPECT_TRUE(guardada.Existe());
    EXPECT_EQ(guardada.bitmap.bits, nullptr);  // device-compatible: no pixel pointer
    Rellena(dc, plat::RECT{0, 0, 20, 20}, 0x00FF00);
    // Without a rectangle the image goes back to where it was taken from, its own rect.
    EXPECT_TRUE(dc.Repon_Imagen(guardada));
    // (5, 2) and (14, 11) are the first and last pixels of the restored area and must be alike;
    // (4, 2), just outside, keeps the later fill.
    EXPECT_EQ(plat::GetPixel(fuente.imagen.RetornaHDC(), 5, 2), plat::GetPixel(fuente.imagen.RetornaHDC(), 14, 11));
    EXPECT_NE(plat::GetPixel(fuente.imagen.RetornaHDC(), 5, 2), plat::GetPixel(fuente.imagen.RetornaHDC(), 4, 2));
    dc.EndPaint();

    // A back buffer painted here and copied into another context.
    ImagenPrueba destino(20, 20);
    IDCPrueba otro;
    otro.BeginPaint(destino.imagen);
    IDCPrueba dib;
    TRectIG area(0, 0, 4, 4);
    EXPECT_FALSE(dib.EndPaintDib(otro, area));  // no back buffer
    ASSERT_TRUE(dib.BeginPaintDib(TRectIG(0, 0, 4, 4), nullptr, -1, 0));
    Rellena(dib, plat::RECT{0, 0, 4, 4}, 0);
    // Ending the paint into another context also gives up the back buffer, so each EndPaintDib
    // needs a BeginPaintDib of its own. The 4x4 black area changes 16 pixels.
    EXPECT_TRUE(dib.EndPaintDib(otro, area));
    EXPECT_EQ(dib.Back_Buffer(), nullptr);
    EXPECT_EQ(destino.Distintos(plat::RECT{0, 0, 20, 20}), 16);
    otro.EndPaint();

    // A back buffer made into an image.
    TDibIG imagen;
    EXPECT_FALSE(dib.EndPaintDib(imagen, false));  // no back buffer
    ASSERT_TRUE(dib.BeginPaintDib(TRectIG(0, 0, 5, 3), nullptr, -1, 0));
    Rellena(dib, plat::RECT{0, 0, 5, 3}, 0x0000FF);
    // Right and bottom are excluded, so this fills the single pixel (1, 1).
    Rellena(dib, plat::RECT{1, 1, 2, 2}, 0x00FF00);
    EXPECT_TRUE(dib.EndPaintDib(imagen, false));
    EXPECT_EQ(dib.Back_Buffer(), nullptr);
    EXPECT_FALSE(dib.UsandoPilaPaint());
    EXPECT_EQ(imagen.Width(), 5);
    EXPECT_EQ(std::abs(imagen.Height()), 3);
    EXPECT_EQ(imagen.GetPixel(0, 0).color, 0x0000F8u);  // 565 keeps the top bits
    EXPECT_EQ(imagen.GetPixel(1, 1).color, 0x00FC00u);
}

TEST(DrawingContextTest, ClipRectangleAndOverlay)
{
    ImagenPrueba img(20, 20);
    IDCPrueba dc;
    dc.BeginPaint(img.imagen);
    // The clip is 4 wide and 5 high, so filling the whole image changes 20 pixels.
    dc.SelectClipRect(TRectIG(2, 3, 6, 8));
    plat::RECT caja;
    plat::GetClipBox(dc.Obten_hdc(), &caja);
    EXPECT_EQ(TRectIG(caja), TRectIG(2, 3, 6, 8));
    Rellena(dc, plat::RECT{0, 0, 20, 20}, 0);
    dc.Fin_SelectClipRgn();
    plat::GetClipBox(dc.Obten_hdc(), &caja);
    EXPECT_EQ(TRectIG(caja), TRectIG(0, 0, 20, 20));
    EXPECT_EQ(img.Distintos(plat::RECT{0, 0, 20, 20}), 4 * 5);

    // The overlay draws with the not-XOR pen, then the copy pen again.
    TMetafileIG m{img.imagen.RetornaHDC()};
    // The overlay adds a level on the same device. With the not-XOR pen, drawing the same line
    // twice restores what was under it, which is why Fin_Over1 must bring the copy pen back for
    // normal drawing.
    dc.Init_Over1(m);
    EXPECT_EQ(dc.Profundidad(), 2);
    EXPECT_EQ(plat::GetROP2(dc.Obten_hdc()), plat::R2_NOTXORPEN);
    dc.Fin_Over1(m);
    EXPECT_EQ(plat::GetROP2(img.imagen.RetornaHDC()), plat::R2_COPYPEN);
    EXPECT_EQ(dc.Profundidad(), 1);
    // The level is pushed even with a null device, so Fin_Over1 is still needed to get the earlier
    // device back.
    dc.Init_Over1();  // an overlay without device
    EXPECT_EQ(dc.Obten_hdc(), nullptr);
    dc.Fin_Over1();
    EXPECT_EQ(dc.Obten_hdc(), img.imagen.RetornaHDC());
    dc.Deletea_Over1();
    dc.EndPaint();
}

TEST(DrawingContextTest, SwapExchangesDevicesBackBuffersAndFactors)
{
    ImagenPrueba a(4, 4), b(4, 4);
    IDCPrueba x(4, 4), y;
    x.Set_hDC(a.imagen.RetornaHDC());
    y.Set_hDC(b.imagen.RetornaHDC());
    x.Set_Factor(2);
    ASSERT_TRUE(x.BeginPaintDib(TRectIG(0, 0, 4, 4), nullptr, -1, 0));
    TImagenIG* bb = x.Back_Buffer();
    // Closes the level but leaves the back buffer with x, so that Swap has one to hand over.
    x.EndPaint();
    // Selects a pen, so that the -1 expected after the swap shows that the cached style was reset.
    x.SetPen(TColorIG(0), 1, 0);
    x.Swap(y, false);
    EXPECT_EQ(x.Obten_hdc(), b.imagen.RetornaHDC());
    EXPECT_EQ(y.Obten_hdc(), a.imagen.RetornaHDC());
    EXPECT_EQ(y.Back_Buffer(), bb);
    EXPECT_EQ(x.Back_Buffer(), nullptr);
    EXPECT_EQ(y.Get_Factor(), 2);
    EXPECT_EQ(x.Get_Factor(), 1);
    EXPECT_EQ(x.Estilo_Cache(), -1);  // restored before the exchange
}

TEST(DirectContextTest, FlipsTheVerticalAxis)
{
    IDCdir dc;
    TPointIG p;
    // y becomes 100 - 20.2 = 79.8, cut to 79, and x is cut to 10. The inverse gives 100 - 79 = 21,
    // so the fractions do not survive the round trip.
    EXPECT_TRUE(dc.cvar(vector2D(10.7, 20.2), p));
    EXPECT_EQ(p, TPointIG(10, 79));
    vector2D w;
    EXPECT_TRUE(dc.cvar_inv(TPointIG(10, 79), w));
    EXPECT_EQ(w.x, 10.0);
    EXPECT_EQ(w.y, 21.0);
    // 100 - 100.5 is -0.5, which truncation turns into 0, where rounding down would give -1.
    dc.cvar(vector2D(-0.5, 100.5), p);
    EXPECT_EQ(p, TPointIG(0, 0));  // both truncated toward zero
    vector2D d;
    EXPECT_TRUE(dc.cvar(vector2D(10.7, 20.2), d));
    EXPECT_EQ(d.x, 10.0);
    EXPECT_EQ(d.y, 79.0);
    EXPECT_EQ(dc.GetClientRect(), TRectIG(0, 0, 100, 100));

    plat::HDC pantalla = plat::GetDC(nullptr);
    IDCdir ligado(pantalla);
    EXPECT_EQ(ligado.Obten_hdc(), pantalla);
    int ancho = 0, alto = 0;
    EXPECT_TRUE(ligado.Obten_Tamany_View(ancho, alto));
    EXPECT_EQ(ancho, 100);
    EXPECT_EQ(alto, 100);
    plat::ReleaseDC(nullptr, pantalla);
}

}  // namespace

namespace {

TEST(DrawingContextTest, BackBufferRasteriserTakesClipAndHalftone)
{
    Ventana v(30, 20);
    IDCPrueba dc(30, 20);
    dc.Set_hDC_WIN(v.hwnd);
    EXPECT_EQ(dc.SetHalftoneMode(true), 0) << "no rasteriser outside a paint";
    dc.BeginPaintDBuffer(dc.Obten_hdc(), v.hwnd, 1);
    ASSERT_TRUE(dc.AdvRenderizer_Enabled());
    TAdvRenderizer* r = dc.Back_Buffer()->renderizador;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ancho, 30);
    EXPECT_EQ(r->alto, 20);
    // The rasteriser writes straight into the back buffer's memory, so its drawing and GDI's share
    // the same pixels.
    EXPECT_EQ(r->pixels, dc.Back_Buffer()->bitmap.bits);
    EXPECT_EQ(dc.SetHalftoneMode(true), 1);
    EXPECT_EQ(r->halftone, 1);
    r->Clear(TColorIG(0xFF0000));
    dc.SelectClipRect(TRectIG(2, 3, 10, 12));
    EXPECT_EQ(r->clip_left, 2);
    EXPECT_EQ(r->clip_bottom, 12);
    // FillRect takes a 565 word while Clear takes a TColorIG: red 0xF800 goes over blue 0xFF0000,
    // but only inside the clip. That is why (1, 5), just left of it, stays blue.
    r->FillRect(TRectIG(0, 0, 30, 20), 0xF800);
    dc.EndPaintDBuffer();
    // The rasteriser's pixels are the back buffer's, copied to the window.
    EXPECT_EQ(v.Pixel(5, 5), 0xF800);
    EXPECT_EQ(v.Pixel(20, 15), 0x001F);
    EXPECT_EQ(v.Pixel(1, 5), 0x001F);
    // The paint's end detaches the rasteriser; the image keeps it, and the next paint binds it
    // to the whole bitmap again with its drawing state kept.
    EXPECT_FALSE(dc.AdvRenderizer_Enabled());
    EXPECT_EQ(dc.SetHalftoneMode(false), 0);
    dc.BeginPaintDBuffer(dc.Obten_hdc(), v.hwnd, 1);
    EXPECT_EQ(dc.Back_Buffer()->renderizador, r);
    EXPECT_EQ(r->clip_left, 0);
    EXPECT_EQ(r->clip_bottom, 20);
    EXPECT_EQ(r->halftone, 1);
    dc.EndPaintDBuffer();
}

TEST(DrawingContextTest, ClientRectOfAViewWithoutSizeIsTheRasterisers)
{
    IDCPrueba dc;
    TImagenIG img;
    // The negative height means top-down rows; the client rectangle reports it as a positive 320.
    ASSERT_TRUE(img.CreaCompatibleSiCambia(240, -320, 16, 0));
    dc.BeginPaint(img);
    const TRectIG r = dc.GetClientRect();
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    dc.EndPaint();
    EXPECT_EQ(dc.GetClientRect().right, 0);
    IDCPrueba con_vista(50, 40);
    con_vista.BeginPaint(img);
    EXPECT_EQ(con_vista.GetClientRect().right, 50) << "a view with a size reports it";
    con_vista.EndPaint();
}

TEST(ImagenIGTest, DibSectionsOfEachDepth)
{
    struct Caso {
        int w, h, bits;
        bool ok;
        int profundidad;   // of the bitmap made
        int bytes_fila;    // of the stored rows
    };
    // Stored rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and are
    // stored in 12, and 9 pixels of 1 bit take 2 and are stored in 4.
    const Caso casos[] = {
        {10, -4, 16, true, 16, 20}, {10, 4, 16, true, 16, 20}, {3, -2, 24, true, 24, 12},
        {3, 2, 32, true, 32, 12},   {5, 5, 8, true, 8, 8},     {9, 1, 1, true, 1, 4},
        {7, -3, 0, true, 16, 16},   // below 1: the screen's depth
        {0, 4, 16, false, 0, 0},    {4, 0, 16, false, 0, 0},   {4, 4, 12, false, 0, 0},
    };
    for (const Caso& c : casos) {
        TImagenIG img;
        EXPECT_EQ(img.CreaCompatible(c.w, c.h, c.bits), c.ok) << c.w << "x" << c.h << "x" << c.bits;
        EXPECT_EQ(img.bitmap.width, c.w);
        EXPECT_EQ(img.bitmap.height, c.h);
        EXPECT_TRUE(img.Existe());  // the memory device stays even when the bitmap fails
        if (!c.ok) {
            EXPECT_EQ(img.bitmap.hbmp, nullptr);
            EXPECT_EQ(img.bitmap.bits, nullptr);
            continue;
        }
        plat::BITMAP bm;
        ASSERT_GT(plat::GetObjectW(img.bitmap.hbmp, sizeof bm, &bm), 0);
        EXPECT_EQ(bm.bmBitsPixel, c.profundidad);
        EXPECT_EQ(bm.bmWidthBytes, c.bytes_fila);
        EXPECT_NE(img.bitmap.bits, nullptr);
        // The bitmap stays selected into the image's device, so drawing on that device lands in
        // it.
        EXPECT_EQ(plat::GetCurrentObject(img.RetornaHDC(), plat::OBJ_BITMAP), img.bitmap.hbmp);
    }
}

TEST(ImagenIGTest, ReusedWhileTheSizeStays)
{
    TImagenIG img;
    ASSERT_TRUE(img.CreaCompatibleSiCambia(8, -6, 16, 0));
    const plat::HBITMAP primero = img.bitmap.hbmp;
    ASSERT_NE(img.renderizador, nullptr);
    EXPECT_EQ(img.renderizador->ancho, 8);
    EXPECT_EQ(img.renderizador->alto, 6);
    EXPECT_EQ(img.renderizador->pixels, img.bitmap.bits);
    // With the size unchanged the 16-bit bitmap is kept even though 24 is asked for, but the
    // rasteriser follows the depth asked for and is dropped.
    EXPECT_TRUE(img.CreaCompatibleSiCambia(8, -6, 24, 0));  // the depth is not compared
    EXPECT_EQ(img.bitmap.hbmp, primero);
    EXPECT_EQ(img.renderizador, nullptr) << "a depth other than 16 keeps no rasteriser";
    EXPECT_TRUE(img.CreaCompatibleSiCambia(8, 6, 16, 0));  // another row order is another size
    EXPECT_NE(img.bitmap.hbmp, nullptr);
    plat::DIBSECTION ds;
    plat::GetObjectW(img.bitmap.hbmp, sizeof ds, &ds);
    EXPECT_EQ(ds.dsBmih.biHeight, 6);
    // A failed request does not leave the former pixels in place, so the old bits pointer must not
    // be used after it.
    EXPECT_FALSE(img.CreaCompatibleSiCambia(0, 6, 16, 0));
    EXPECT_EQ(img.bitmap.bits, nullptr);
}

}  // namespace

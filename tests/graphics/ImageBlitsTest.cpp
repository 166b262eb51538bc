#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/TMatriz.h"
#include "graphics/DibIG.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDC.h"
#include "graphics/IDCPrueba.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiRecordFake.h"

namespace {

using Copia = plat::DrawnCall::Kind;

// Counts the copies a recorder heard, of one kind or (Total) of the three.
struct Copias {
    int Count(Copia k) const { return int(r.Of(k).size()); }
    int Total() const { return Count(Copia::BitBlt) + Count(Copia::StretchBlt) + Count(Copia::TransparentImage); }
    void Clear() { r.calls.clear(); }
    plat::GdiRecordFake r;
};

using Destino = LienzoPrueba;

// A picture of w x h at depth (negative height: top-down) whose stored row y, column x has a
// colour of its own.
void Llena(TDibIG& d, int w, int h, int depth)
{
    ASSERT_TRUE(d.Crea(w, h, depth, 0, nullptr));
    for (int y = 0; y < std::abs(h); ++y)
        for (int x = 0; x < w; ++x) d.SetPixel(x, y, TColorIG(uint8_t(x * 8), uint8_t(y * 2), uint8_t(255 - x)), -1);
}

// Which path each blit takes, by image and target.
TEST(ImageBlits, PathsByImageAndTarget)
{
    Copias copias;
    const TRectIG dst(0, 0, 32, 32), src(0, 0, 16, 16);
    const TColorIG magenta(255, 0, 255);
    {
        Destino t(true);
        TDibIG d565, d24, d32, d555;
        Llena(d565, 16, 16, 16);
        Llena(d24, 16, 16, 24);
        Llena(d32, 16, 16, 32);
        Llena(d555, 16, 16, 16);
        d555.GetInfo_noconst()->biCompression = plat::BI_RGB;  // read as 555 words
        copias.Clear();
        EXPECT_TRUE(t.dc.StretchDIBits(dst, src, d555, int(plat::SRCCOPY)));
        EXPECT_EQ(copias.Count(Copia::StretchBlt), 1);  // 555 is not the rasteriser's
        copias.Clear();
        EXPECT_TRUE(t.dc.StretchDIBits(dst, src, d565, int(plat::SRCCOPY)));
        EXPECT_EQ(copias.Total(), 0);  // the rasteriser drew
        EXPECT_TRUE(t.dc.StretchDIBits(dst, src, d24, int(plat::SRCCOPY)));
        EXPECT_EQ(copias.Count(Copia::StretchBlt), 1);
        // A 24-bit image with a transparent colour goes to the platform; a 32-bit one is made
        // 16 bits with alpha once and drawn by the rasteriser.
        copias.Clear();
        EXPECT_TRUE(t.dc.StretchDIBits_Transparent(dst, src, d24, &magenta));
        EXPECT_EQ(copias.Count(Copia::TransparentImage), 1);
        EXPECT_TRUE(t.dc.StretchDIBits_Transparent(dst, src, d24, nullptr));
        EXPECT_EQ(copias.Count(Copia::StretchBlt), 1);
        copias.Clear();
        EXPECT_TRUE(t.dc.StretchDIBits_Transparent(dst, src, d32, &magenta));
        EXPECT_EQ(d32.Bits_Per_Pixel(), 16);
        ASSERT_NE(d32.alpha, nullptr);
        const uint8_t* plano = d32.alpha;
        EXPECT_TRUE(t.dc.StretchDIBits_Transparent(dst, src, d32, nullptr));
        EXPECT_EQ(d32.alpha, plano);  // not converted again
        EXPECT_EQ(copias.Total(), 0);
        // The record: flags 0 a plain copy, 1 with a 16-bit image the transparent stretch.
        TAdvStetchDIBitsData datos;
        EXPECT_TRUE(t.dc.StretchDIBits_Adv(dst, src, d24, &datos));
        EXPECT_EQ(copias.Count(Copia::StretchBlt), 1);
        datos.flags = TAdvStetchDIBitsData::kColorTransparente;
        datos.transparente = magenta;
        EXPECT_TRUE(t.dc.StretchDIBits_Adv(dst, src, d565, &datos));
        EXPECT_EQ(copias.Count(Copia::TransparentImage), 1);
        // A transform: the image made 565 in place and mapped by the rasteriser.
        copias.Clear();
        const TMatriz3RodAdv m(TRectIG(8, 8, 40, 40), src, 0.3f);
        datos.flags = 33;
        datos.matriz = &m;
        EXPECT_TRUE(t.dc.StretchDIBits_Adv(dst, src, d24, &datos));
        EXPECT_EQ(d24.Bits_Per_Pixel(), 16);
        EXPECT_EQ(copias.Total(), 0);
    }
    {
        Destino t(false);  // no rasteriser: every image goes to the platform
        TDibIG d565, d32;
        Llena(d565, 16, 16, 16);
        Llena(d32, 16, 16, 32);
        copias.Clear();
        EXPECT_TRUE(t.dc.StretchDIBits(dst, src, d565, int(plat::SRCCOPY)));
        EXPECT_TRUE(t.dc.StretchDIBits_Transparent(dst, src, d32, &magenta));
        EXPECT_EQ(d32.Bits_Per_Pixel(), 32);
        EXPECT_EQ(copias.Count(Copia::StretchBlt), 1);
        EXPECT_EQ(copias.Count(Copia::TransparentImage), 1);
    }
}

// Both paths draw the same pixels inside the destination of a 1:1 copy. (The rasteriser samples
// pixel corners and fills its destination box inclusively, the platform samples pixel centres
// inside the rectangle, so scaled copies and the far edges differ.)
// Source rows count stored rows: of a bottom-up image of 100 rows, source rows 10 to 30 are the
// platform's picture rows 70 to 90, drawn in picture order.
TEST(ImageBlits, BothPathsDrawTheSameRows)
{
    TDibIG arriba, abajo;
    Llena(arriba, 40, -100, 16);
    Llena(abajo, 40, 100, 16);
    for (const TRectIG& dst : {TRectIG(0, 0, 40, 20), TRectIG(3, 5, 43, 25)}) {
        SCOPED_TRACE(dst.right);
        Destino r(true), p(false);
        ASSERT_TRUE(r.dc.StretchDIBits(dst, TRectIG(0, 0, 40, 20), arriba, int(plat::SRCCOPY)));
        ASSERT_TRUE(p.dc.StretchDIBits(dst, TRectIG(0, 0, 40, 20), arriba, int(plat::SRCCOPY)));
        for (int y = dst.top; y < dst.bottom; ++y)
            for (int x = dst.left; x < dst.right; ++x) ASSERT_EQ(r.Pixel(x, y), p.Pixel(x, y)) << x << "," << y;
    }
    Destino p(false);
    ASSERT_TRUE(p.dc.StretchDIBits(TRectIG(0, 0, 40, 20), TRectIG(0, 10, 40, 30), abajo, int(plat::SRCCOPY)));
    Destino q(false);
    TDibIG fila;  // the same colours through a top-down copy, to read them as the target stores them
    Llena(fila, 40, -100, 16);
    ASSERT_TRUE(q.dc.StretchDIBits(TRectIG(0, 0, 40, 64), TRectIG(0, 0, 40, 64), fila, int(plat::SRCCOPY)));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(p.Pixel(7, i), q.Pixel(7, 29 - i)) << i;
}

// Same-size copies from any source rectangle, of top-down and bottom-up images of 16 and 24
// bits, on the rasteriser and the platform paths: the destination shows the source rectangle
// (clipped to the image, its pixels moved with it), in picture order for a bottom-up image
// (the stored rows of the rectangle, the last of them on top, as the platform's picture rows
// give them); nothing above or left of the destination changes, and at most one column and row
// past its right and bottom edges.
TEST(ImageBlits, SameSizeCopiesFromAnySourceOnBothPaths)
{
    struct Caso {
        const char* name;
        int w, h;      // the image
        TRectIG src;   // in stored rows
        TRectIG dst;
        int cw, ch;    // the target
    };
    const Caso casos[] = {
        {"source at the origin", 9, 7, TRectIG(0, 0, 4, 4), TRectIG(3, 3, 7, 7), 13, 12},
        {"source at (2, 1)", 9, 7, TRectIG(2, 1, 6, 5), TRectIG(3, 3, 7, 7), 13, 12},
        {"source ending at the last column and row", 9, 7, TRectIG(5, 3, 9, 7), TRectIG(3, 3, 7, 7), 13, 12},
        {"the last pixel alone", 9, 7, TRectIG(8, 6, 9, 7), TRectIG(3, 3, 4, 4), 13, 12},
        {"source past the right and bottom", 9, 7, TRectIG(6, 4, 10, 8), TRectIG(3, 3, 7, 7), 13, 12},
        {"source past the left and top", 9, 7, TRectIG(-2, -1, 2, 3), TRectIG(3, 3, 7, 7), 13, 12},
        {"first 20 rows of a tall image", 4, 100, TRectIG(0, 0, 4, 20), TRectIG(0, 0, 4, 20), 8, 24},
        {"rows 10 to 30 of a tall image", 4, 100, TRectIG(0, 10, 4, 30), TRectIG(2, 1, 6, 21), 8, 24},
    };
    for (const Caso& c : casos) {
        for (int depth : {16, 24}) {
            for (bool abajo_arriba : {false, true}) {
                TDibIG imagen, referencia;
                Llena(imagen, c.w, abajo_arriba ? c.h : -c.h, depth);
                Llena(referencia, c.w, -c.h, depth);
                // The image's stored pixels as the target stores them.
                Destino ref(false, c.w, c.h);
                ASSERT_TRUE(ref.dc.StretchDIBits(TRectIG(0, 0, c.w, c.h), TRectIG(0, 0, c.w, c.h), referencia,
                                                 int(plat::SRCCOPY)));
                // The rectangles clipped to the image, the destination moved with the source.
                const int l = std::max(c.src.left, 0), t = std::max(c.src.top, 0);
                const int r = std::min(c.src.right, c.w), b = std::min(c.src.bottom, c.h);
                const int dl = c.dst.left + l - c.src.left, dt = c.dst.top + t - c.src.top;
                const int dr = dl + r - l, db = dt + b - t;
                for (bool rasterizador : {true, false}) {
                    SCOPED_TRACE(testing::Message() << c.name << ", " << depth << " bits, "
                                                    << (abajo_arriba ? "bottom-up" : "top-down")
                                                    << (rasterizador ? ", rasteriser" : ", platform"));
                    Destino t_(rasterizador, c.cw, c.ch);
                    const uint32_t fondo = t_.Pixel(0, 0);
                    ASSERT_TRUE(t_.dc.StretchDIBits(c.dst, c.src, imagen, int(plat::SRCCOPY)));
                    int malos = 0, fuera = 0;
                    for (int y = 0; y < c.ch; ++y) {
                        for (int x = 0; x < c.cw; ++x) {
                            const uint32_t p = t_.Pixel(x, y);
                            if (x >= dl && x < dr && y >= dt && y < db) {
                                const int sy = abajo_arriba ? b - 1 - (y - dt) : t + (y - dt);
                                malos += p != ref.Pixel(l + x - dl, sy);
                            } else if (!((x == dr && y >= dt && y <= db) || (y == db && x >= dl && x <= dr))) {
                                fuera += p != fondo;
                            }
                        }
                    }
                    EXPECT_EQ(malos, 0);
                    EXPECT_EQ(fuera, 0);
                }
            }
        }
    }
}

// A bottom-up image draws as the top-down image of the same picture, whose source rectangle is
// the mirrored one, through every rasteriser path: plain, with an alpha plane, and through a
// transform (which maps a bottom-up picture upright too).
TEST(ImageBlits, BottomUpDrawsAsTheTopDownPictureOnTheRasteriser)
{
    const int w = 12, h = 30;
    TDibIG abajo, arriba;
    ASSERT_TRUE(abajo.Crea(w, h, 16, 0, nullptr));
    ASSERT_TRUE(arriba.Crea(w, -h, 16, 0, nullptr));
    abajo.CreaAlphaBuffer();
    arriba.CreaAlphaBuffer();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColorIG c(uint8_t(x * 20), uint8_t(y * 8), uint8_t(200 - y * 4));
            const int a = (x + y) % 3 == 0 ? 255 : (x * y) % 2 ? 0 : 100;  // clear, opaque, half
            abajo.SetPixel(x, y, c, a);
            arriba.SetPixel(x, h - 1 - y, c, a);  // stored row y of the one is picture row y of the other
        }
    const TRectIG src(2, 3, 10, 21), espejo(2, h - 21, 10, h - 3);
    const TMatriz3RodAdv giro(TRectIG(10, 12, 26, 48), src, 0.4f);
    const TMatriz3RodAdv giro_espejo(TRectIG(10, 12, 26, 48), espejo, 0.4f);
    struct Caso {
        const char* name;
        std::function<bool(IDC&, TDibIG&, bool)> draw;
    } casos[] = {
        {"plain, same size", [&](IDC& dc, TDibIG& d, bool b) { return dc.StretchDIBits(TRectIG(5, 4, 13, 22), b ? src : espejo, d, int(plat::SRCCOPY)); }},
        {"plain, scaled", [&](IDC& dc, TDibIG& d, bool b) { return dc.StretchDIBits(TRectIG(5, 4, 29, 58), b ? src : espejo, d, int(plat::SRCCOPY)); }},
        {"alpha plane", [&](IDC& dc, TDibIG& d, bool b) { return dc.StretchDIBits_Transparent(TRectIG(5, 4, 21, 40), b ? src : espejo, d, nullptr); }},
        {"transform", [&](IDC& dc, TDibIG& d, bool b) {
             TAdvStetchDIBitsData datos;
             datos.flags = 32;
             datos.matriz = b ? &giro : &giro_espejo;
             return dc.StretchDIBits_Adv(TRectIG(10, 12, 26, 48), b ? src : espejo, d, &datos);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        Destino de_abajo(true), de_arriba(true);
        ASSERT_TRUE(c.draw(de_abajo.dc, abajo, true));
        ASSERT_TRUE(c.draw(de_arriba.dc, arriba, false));
        EXPECT_EQ(de_abajo.Pixeles(), de_arriba.Pixeles());
        EXPECT_NE(de_abajo.Pixeles(), Destino(true).Pixeles());  // something was drawn
    }
}

// A masked symbol leaves the ground where its colour was, blended through its alpha plane on
// the rasteriser, by its transparent colour on the platform.
TEST(ImageBlits, MaskedSymbol)
{
    TDibIGyMask m;
    Llena(m.imagen, 8, -8, 24);
    m.imagen.SetPixel(7, 7, TColorIG(255, 0, 255), -1);
    m.imagen.SetPixel(2, 3, TColorIG(255, 0, 255), -1);
    m.imagen.SetPixel(4, 4, TColorIG(0, 0, 0), -1);  // black stays
    m.Prepara_Transparencia();
    for (bool rasterizador : {true, false}) {
        SCOPED_TRACE(rasterizador);
        Destino t(rasterizador);
        const uint32_t fondo = t.Pixel(0, 0);
        ASSERT_TRUE(t.dc.StretchDIBits_Mask(TRectIG(10, 10, 18, 18), TRectIG(0, 0, 8, 8), m));
        EXPECT_EQ(t.Pixel(12, 13), fondo);
        EXPECT_EQ(t.Pixel(17, 17), fondo);
        EXPECT_NE(t.Pixel(11, 11), fondo);
        EXPECT_EQ(t.Pixel(14, 14), 0u);
    }
}

// Source rectangles are clipped to the image; empty ones and images without pixels give false.
TEST(ImageBlits, ClippingAndEmptyInput)
{
    Destino t(true);
    TDibIG d;
    Llena(d, 16, -16, 16);
    EXPECT_TRUE(t.dc.StretchDIBits(TRectIG(0, 0, 32, 32), TRectIG(-16, 0, 16, 16), d, int(plat::SRCCOPY)));
    EXPECT_EQ(t.Pixel(5, 5), t.Pixel(40, 40));  // the left half stood for pixels outside the image
    EXPECT_NE(t.Pixel(20, 5), t.Pixel(40, 40));
    TDibIG vacia;
    const TColorIG c(1, 2, 3);
    EXPECT_FALSE(t.dc.StretchDIBits(TRectIG(0, 0, 8, 8), TRectIG(0, 0, 8, 8), vacia, int(plat::SRCCOPY)));
    EXPECT_FALSE(t.dc.StretchDIBits_Transparent(TRectIG(0, 0, 8, 8), TRectIG(0, 0, 8, 8), vacia, &c));
    EXPECT_FALSE(t.dc.StretchDIBits(TRectIG(0, 0, 8, 8), TRectIG(4, 4, 4, 9), d, int(plat::SRCCOPY)));
    EXPECT_FALSE(t.dc.StretchDIBits(TRectIG(0, 0, 0, 8), TRectIG(0, 0, 8, 8), d, int(plat::SRCCOPY)));
    EXPECT_FALSE(t.dc.StretchDIBits(TRectIG(0, 0, 8, 8), TRectIG(20, 20, 30, 30), d, int(plat::SRCCOPY)));
    TAdvStetchDIBitsData datos;
    EXPECT_FALSE(t.dc.StretchDIBits_Adv(TRectIG(0, 0, 8, 8), TRectIG(0, 0, 8, 8), vacia, &datos));
}

}  // namespace

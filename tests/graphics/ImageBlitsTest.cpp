#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

/*
 * Checks how background and border style texts are read and what they paint. Parsing tests run a
 * text through Parse and compare the fields it leaves; painting tests draw on a small canvas that
 * starts white and read single pixels back. The painting tests run once for each way of drawing
 * into the back buffer. The scale comes from the skin settings that a local AjustesSkinPrueba puts
 * in place, so that object has to exist before a text is parsed or painted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "AjustesSkinPrueba.h"
#include "graphics/DibIG.h"
#include "graphics/IDCPrueba.h"
#include "ui/framework/TPDAUIEngineBackground.h"
#include "ui/framework/TPDAUIEngineBorder.h"

namespace {

// A colour as the 16-bit back buffer gives it back.
uint32_t En565(uint32_t bgr) { return bgr & 0xF8FCF8; }

// White with its low bits already cut, so it can be compared with a canvas pixel directly; running
// it through En565 again changes nothing.
constexpr uint32_t kBlanco = 0xF8FCF8;
// Blue is the high byte and red the low one, so the text "#FF0000" becomes 0x0000FF. These need
// En565 before a comparison: kRojo comes back as 0x0000F8.
constexpr uint32_t kRojo = 0x0000FF;
constexpr uint32_t kVerde = 0x00FF00;
constexpr uint32_t kAzul = 0xFF0000;

// A 24-bit top-down image of w by h whose pixel (x, y) is colour(x, y).
template <class F>
void Pinta_Imagen(TDibIG& dib, int w, int h, F colour)
{
    // The negative height puts y = 0 at the top row. A failed ASSERT_TRUE leaves only this helper;
    // the calling test goes on.
    ASSERT_TRUE(dib.Crea(w, -h, 24, 0, nullptr));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dib.SetPixel(x, y, TColorIG(static_cast<int>(colour(x, y))), -1);
}

// Paints a background of that kind and image into r of the canvas.
void Pinta_Fondo(LienzoPrueba& lienzo, int32_t kind, TDibIG& dib, const TRectIG& r)
{
    // The fields are filled by hand, without Parse, so no image is looked up by name. The caller's
    // image must live until Paint returns.
    TPDAUIEngineBackground b;
    b.kind = kind;
    b.image = &dib;
    b.Paint(lienzo.dc, r);
}

// The painting paths of the back buffer: the software rasteriser and the platform's drawing.
class StyleValuesPaint : public ::testing::TestWithParam<bool> {};

// Blanks and tabs at the ends are dropped, then the first character decides: # is a colour, ! a
// tiled image, and other text except None a stretched image. Eight hex digits begin with the
// alpha, so #80FF0000 is red at 0x80. Bad or short digits still give a solid colour: #GG0000 reads
// as 0 and #12 as 0x000012.
TEST(TPDAUIEngineBackground, ParsesTheTexts)
{
    AjustesSkinPrueba skin;
    struct Caso {
        const char* texto;
        int32_t kind;
        uint32_t colour;
        int32_t alpha;
        const char* image;
    };
    const Caso casos[] = {
        {"#FF0000", TPDAUIEngineBackground::kSolid, 0x0000FF, 255, ""},
        {" #FF0000 ", TPDAUIEngineBackground::kSolid, 0x0000FF, 255, ""},
        {"#80FF0000", TPDAUIEngineBackground::kSolid, 0x0000FF, 0x80, ""},
        {"#GG0000", TPDAUIEngineBackground::kSolid, 0x000000, 255, ""},
        {"#12", TPDAUIEngineBackground::kSolid, 0x000012, 255, ""},
        {"!tile", TPDAUIEngineBackground::kTiled, 0xFFFFFF, 255, "tile"},
        {"btn.bmp", TPDAUIEngineBackground::kStretched, 0xFFFFFF, 255, "btn.bmp"},
        {"\tbtn ", TPDAUIEngineBackground::kStretched, 0xFFFFFF, 255, "btn"},
        {"None", TPDAUIEngineBackground::kNone, 0xFFFFFF, 255, ""},
        {"", TPDAUIEngineBackground::kNone, 0xFFFFFF, 255, ""},
    };
    for (const Caso& c : casos) {
        TPDAUIEngineBackground b;
        b.Parse(c.texto, nullptr);
        EXPECT_EQ(b.kind, c.kind) << c.texto;
        EXPECT_EQ(b.colour.color, c.colour) << c.texto;
        EXPECT_EQ(b.alpha, c.alpha) << c.texto;
        EXPECT_STREQ(b.imageName.c_str(), c.image) << c.texto;
        EXPECT_EQ(b.image, nullptr);
    }
    // Empty leaves the background as it is; "None" changes the kind alone.
    TPDAUIEngineBackground b;
    b.Parse("#80112233", nullptr);
    b.Parse("", nullptr);
    EXPECT_EQ(b.kind, TPDAUIEngineBackground::kSolid);
    b.Parse("None", nullptr);
    EXPECT_EQ(b.kind, TPDAUIEngineBackground::kNone);
    EXPECT_EQ(b.colour.color, 0x332211u);
    EXPECT_EQ(b.alpha, 0x80);
}

// A fourth word is tried both as second colour and as radius: the 6 of Round gives 0x000006 and,
// at scale 2, radius 12. Without it the second colour is the first inverted, 0x0000FF giving
// 0xFFFF00. An unknown style becomes solid, a huge width stops at INT32_MAX, and "Solid 2",
// lacking a colour, changes nothing.
TEST(TPDAUIEngineBorder, ParsesTheTexts)
{
    AjustesSkinPrueba skin(2);
    struct Caso {
        const char* texto;
        int32_t style, width;
        uint32_t colour, second;
        int32_t radius;
    };
    const TPDAUIEngineBorder defecto;
    const Caso casos[] = {
        {"Solid 1 #FF0000", TPDAUIEngineBorder::kSolid, 2, 0x0000FF, 0xFFFF00, 4},
        {" Groove 4  #000000 #FFFFFF\t", TPDAUIEngineBorder::kGroove, 8, 0x000000, 0xFFFFFF, 4},
        {"Wavy 2 #000000", TPDAUIEngineBorder::kSolid, 4, 0x000000, 0xFFFFFF, 4},
        {"Round 2 #00FF00 6", TPDAUIEngineBorder::kRound, 4, 0x00FF00, 0x000006, 12},
        {"Outset 1 #000000 #00FF00 extra", TPDAUIEngineBorder::kOutset, 2, 0x000000, 0x00FF00, 4},
        {"RightBottom 99999999999 #0000FF", TPDAUIEngineBorder::kRightBottom, INT32_MAX, 0xFF0000, 0x00FFFF, 4},
        {"Solid 2", defecto.style, defecto.width, defecto.colour.color, defecto.secondColour.color, 4},
        {"", defecto.style, defecto.width, defecto.colour.color, defecto.secondColour.color, 4},
    };
    for (const Caso& c : casos) {
        TPDAUIEngineBorder b;
        b.Parse(c.texto);
        EXPECT_EQ(b.style, c.style) << c.texto;
        EXPECT_EQ(b.width, c.width) << c.texto;
        EXPECT_EQ(b.colour.color, c.colour) << c.texto;
        EXPECT_EQ(b.secondColour.color, c.second) << c.texto;
        EXPECT_EQ(b.radius, c.radius) << c.texto;
    }
    TPDAUIEngineBorder b;
    // The border has a single alpha, and the second colour's 0x40 ends up in it. None is accepted
    // as a lone word and leaves the width at 3 x 2 = 6.
    b.Parse("Top 3 #80102030 #40405060");
    EXPECT_EQ(b.alpha, 0x40);
    b.Parse("None");
    EXPECT_EQ(b.style, TPDAUIEngineBorder::kNone);
    EXPECT_EQ(b.width, 6);
    // A style's number is also its index in kStyleNames, so the two must change together.
    for (int s = 0; s < TPDAUIEngineBorder::kNumStyles; ++s) {
        TPDAUIEngineBorder n;
        n.Parse((std::string(TPDAUIEngineBorder::kStyleNames[s]) + " 1 #000000").c_str());
        EXPECT_EQ(n.style, s) << TPDAUIEngineBorder::kStyleNames[s];
    }
}

TEST(TPDAUIEngineBorder, DeflateRectByWidthAndStyle)
{
    // The inset for widths 0 to 8: half the width rounded up as far as 5, then 4 at 6, and 0 at 7
    // and 8. The field is set directly, so no scale enters.
    const int esperado[] = {0, 1, 1, 2, 2, 3, 4, 0, 0};
    for (int w = 0; w <= 8; ++w) {
        TPDAUIEngineBorder b;
        b.style = TPDAUIEngineBorder::kSolid;
        b.width = w;
        TRectIG r(10, 20, 100, 200);
        b.DeflateRect(r);
        const int t = esperado[w];
        EXPECT_EQ(r, TRectIG(10 + t, 20 + t, 100 - t, 200 - t)) << w;
    }
    struct Caso {
        int32_t style;
        TRectIG r;
    };
    // Width 6 gives an inset of 4 as above, so kTop moves the top from 20 to 24 and nothing else,
    // while kRightBottom moves all four edges.
    const Caso lados[] = {
        {TPDAUIEngineBorder::kTop, TRectIG(10, 24, 100, 200)},
        {TPDAUIEngineBorder::kBottom, TRectIG(10, 20, 100, 196)},
        {TPDAUIEngineBorder::kLeft, TRectIG(14, 20, 100, 200)},
        {TPDAUIEngineBorder::kRight, TRectIG(10, 20, 96, 200)},
        {TPDAUIEngineBorder::kRightBottom, TRectIG(14, 24, 96, 196)},
    };
    for (const Caso& c : lados) {
        TPDAUIEngineBorder b;
        b.style = c.style;
        b.width = 6;
        TRectIG r(10, 20, 100, 200);
        b.DeflateRect(r);
        EXPECT_EQ(r, c.r) << c.style;
    }
}

TEST_P(StyleValuesPaint, BordersByPixelProbes)
{
    AjustesSkinPrueba skin;
    const TRectIG r(2, 2, 18, 18);
    struct Sonda {
        int x, y;
        uint32_t colour;
    };
    struct Caso {
        const char* texto;
        std::vector<Sonda> sondas;
    };
    // Many probes sit on both sides of a line, to catch one that is a pixel off or too thick.
    // Solid has its right line at 17, but Right and the combined side styles draw at 18. Groove 4
    // splits its width: 2 and 3 in the first colour, 4 and 5 in the second. Outset shows greys at
    // its probes, not the red of its text.
    const Caso casos[] = {
        // The right and bottom edges lie one pixel inside r.
        {"Solid 1 #FF0000", {{2, 10, kRojo}, {17, 10, kRojo}, {18, 10, kBlanco}, {10, 17, kRojo}, {10, 18, kBlanco},
                             {10, 2, kRojo}, {3, 10, kBlanco}, {16, 10, kBlanco}}},
        {"Groove 4 #0000FF #00FF00", {{2, 10, kAzul}, {3, 10, kAzul}, {4, 10, kVerde}, {5, 10, kVerde}, {6, 10, kBlanco},
                                      {14, 10, kVerde}, {16, 10, kAzul}}},
        {"Wavy 2 #FF0000", {{2, 10, kRojo}, {3, 10, kRojo}, {4, 10, kBlanco}}},
        {"Outset 1 #FF0000", {{2, 10, 0xBBBBBB}, {10, 2, 0xBBBBBB}, {17, 10, 0x000000}, {10, 17, 0x000000},
                              {3, 10, 0xFFFFFF}, {10, 3, 0xFFFFFF}, {16, 10, 0x7E7E7E}, {10, 16, 0x7E7E7E},
                              {10, 10, kBlanco}}},
        {"Top 2 #FF0000", {{10, 2, kRojo}, {10, 3, kRojo}, {10, 4, kBlanco}, {2, 10, kBlanco}}},
        {"Bottom 1 #FF0000", {{10, 18, kRojo}, {10, 17, kBlanco}}},
        {"Left 2 #FF0000", {{2, 10, kRojo}, {3, 10, kRojo}, {4, 10, kBlanco}}},
        {"Right 1 #FF0000", {{18, 10, kRojo}, {17, 10, kBlanco}}},
        {"LeftRightBottom 1 #FF0000", {{2, 10, kRojo}, {18, 10, kRojo}, {10, 18, kRojo}, {10, 2, kBlanco}}},
        {"RightBottom 1 #FF0000", {{18, 10, kRojo}, {10, 18, kRojo}, {2, 10, kBlanco}}},
        {"Dotted 1 #FF0000", {{2, 10, kRojo}, {10, 10, kBlanco}}},
        {"Round 1 #FF0000 4", {{10, 2, kRojo}, {2, 10, kRojo}, {10, 10, kBlanco}}},
    };
    for (const Caso& c : casos) {
        LienzoPrueba lienzo(GetParam(), 24, 24);
        TPDAUIEngineBorder b;
        b.Parse(c.texto);
        b.Paint(lienzo.dc, r);
        for (const Sonda& s : c.sondas)
            EXPECT_EQ(lienzo.Pixel(s.x, s.y), En565(s.colour)) << c.texto << " at " << s.x << "," << s.y;
    }
    // Nothing for style none or a width below 1.
    for (const char* texto : {"Solid 0 #FF0000", "None 3 #FF0000"}) {
        LienzoPrueba lienzo(GetParam(), 24, 24);
        TPDAUIEngineBorder b;
        b.Parse(texto);
        b.Paint(lienzo.dc, r);
        EXPECT_EQ(lienzo.Distintos(TRectIG(0, 0, 24, 24), kBlanco), 0) << texto;
    }
}

TEST_P(StyleValuesPaint, SolidAndStretchedBackgrounds)
{
    AjustesSkinPrueba skin;
    const TRectIG r(2, 2, 18, 18);
    {
        LienzoPrueba lienzo(GetParam(), 24, 24);
        TPDAUIEngineBackground b;
        b.Parse("#FF0000", nullptr);
        b.Paint(lienzo.dc, r);
        EXPECT_EQ(lienzo.Distintos(r, En565(kRojo)), 0);
        EXPECT_EQ(lienzo.Pixel(18, 10), kBlanco);
        EXPECT_EQ(lienzo.Pixel(10, 18), kBlanco);
    }
    if (GetParam()) {
        // Blending needs the rasteriser, which the window's back buffer has.
        LienzoPrueba lienzo(true, 24, 24);
        TPDAUIEngineBackground b;
        b.Parse("#80FF0000", nullptr);
        b.Paint(lienzo.dc, r);
        // Half-covering red over white leaves green and blue near 127; the margin of 0x10 takes up
        // the rounding to 16-bit colour.
        const uint32_t p = lienzo.Pixel(10, 10);
        EXPECT_GE(p & 0xFF, 0xE0u) << std::hex << p;  // the red stays, green and blue halve
        EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x80, 0x10) << std::hex << p;
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x80, 0x10) << std::hex << p;
    }
    {
        // A 2 x 2 image, its top-right pixel the transparent colour, stretched over 16 x 16.
        TDibIG dib;
        // Each source pixel covers 8 x 8 canvas pixels, with seams at 10. The probes at 4 and 14
        // keep clear of them, so rounding in the stretch doesn't matter.
        Pinta_Imagen(dib, 2, 2, [](int x, int y) { return x == 1 && y == 0 ? 0xFF00FFu : y == 0 ? kRojo : kAzul; });
        LienzoPrueba lienzo(GetParam(), 24, 24);
        Pinta_Fondo(lienzo, TPDAUIEngineBackground::kStretched, dib, r);
        EXPECT_EQ(lienzo.Pixel(4, 4), En565(kRojo));
        EXPECT_EQ(lienzo.Pixel(14, 4), kBlanco);
        EXPECT_EQ(lienzo.Pixel(4, 14), En565(kAzul));
        EXPECT_EQ(lienzo.Pixel(14, 14), En565(kAzul));
    }
}

TEST_P(StyleValuesPaint, TiledBackgrounds)
{
    {
        // Larger than the image on both axes: the unscaled image from the top-left corner, clipped.
        AjustesSkinPrueba skin(2);
        TDibIG dib;
        // Canvas x shows image column (x - 1) % 4, so x = 8 gives column 3, blue, and x = 13
        // column 0, red. A tile drawn at scale 2 would still be red at x = 3.
        Pinta_Imagen(dib, 4, 4, [](int x, int) { return x < 2 ? kRojo : kAzul; });
        LienzoPrueba lienzo(GetParam(), 24, 24);
        Pinta_Fondo(lienzo, TPDAUIEngineBackground::kTiled, dib, TRectIG(1, 1, 15, 11));
        const struct {
            int x, y;
            uint32_t c;
        } sondas[] = {{1, 1, kRojo},  {2, 1, kRojo},  {3, 1, kAzul}, {5, 4, kRojo},  {8, 8, kAzul},
                      {13, 10, kRojo}, {14, 10, kRojo}, {15, 5, kBlanco}, {5, 11, kBlanco}, {0, 0, kBlanco}};
        for (const auto& s : sondas) EXPECT_EQ(lienzo.Pixel(s.x, s.y), En565(s.c)) << s.x << "," << s.y;
    }
    {
        // Scale 2, a 10 x 10 image in 16 x 40: tiles 20 high, each the image's left 8 columns and
        // all 10 rows stretched to 16 x 20.
        AjustesSkinPrueba skin(2);
        TDibIG dib;
        // Columns 8 and 9 are a marker: 16 canvas pixels at scale 2 use 8 columns, so no blue may
        // show. Rows 0 to 4 fill 10 canvas rows, hence the colour change at y % 20 = 10.
        Pinta_Imagen(dib, 10, 10, [](int x, int y) { return x >= 8 ? kAzul : y < 5 ? kRojo : kVerde; });
        LienzoPrueba lienzo(GetParam(), 20, 44);
        Pinta_Fondo(lienzo, TPDAUIEngineBackground::kTiled, dib, TRectIG(0, 0, 16, 40));
        for (int y = 0; y < 40; ++y) {
            const uint32_t c = y % 20 < 10 ? kRojo : kVerde;
            EXPECT_EQ(lienzo.Pixel(0, y), En565(c)) << y;
            EXPECT_EQ(lienzo.Pixel(15, y), En565(c)) << y;
        }
        EXPECT_EQ(lienzo.Distintos(TRectIG(16, 0, 20, 44), kBlanco), 0);
        EXPECT_EQ(lienzo.Distintos(TRectIG(0, 40, 20, 44), kBlanco), 0);
    }
    {
        // Smaller than the image at scale: the image's top-left part at scale 2, cut at r.
        AjustesSkinPrueba skin(2);
        TDibIG dib;
        // At scale 2 the three red columns end at x = 6; an unscaled image would turn blue at 3.
        Pinta_Imagen(dib, 10, 10, [](int x, int) { return x < 3 ? kRojo : kAzul; });
        LienzoPrueba lienzo(GetParam(), 24, 24);
        Pinta_Fondo(lienzo, TPDAUIEngineBackground::kTiled, dib, TRectIG(0, 0, 10, 8));
        EXPECT_EQ(lienzo.Pixel(5, 3), En565(kRojo));
        EXPECT_EQ(lienzo.Pixel(6, 3), En565(kAzul));
        EXPECT_EQ(lienzo.Pixel(10, 3), kBlanco);
    }
    {
        // An image without pixels draws nothing (and its tiles would never advance).
        AjustesSkinPrueba skin;
        TDibIG vacia;
        LienzoPrueba lienzo(GetParam(), 24, 24);
        for (int32_t kind : {TPDAUIEngineBackground::kTiled, TPDAUIEngineBackground::kStretched}) {
            Pinta_Fondo(lienzo, kind, vacia, TRectIG(0, 0, 24, 24));
        }
        EXPECT_EQ(lienzo.Distintos(TRectIG(0, 0, 24, 24), kBlanco), 0);
    }
}

// Each test of the suite runs for both values, and the function supplies a readable name suffix in
// place of an index; GoogleTest needs these suffixes to be unique.
INSTANTIATE_TEST_SUITE_P(BackBuffer, StyleValuesPaint, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Rasteriser" : "Platform"; });

}  // namespace

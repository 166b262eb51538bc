/*
 * Checks the pixel arithmetic of TDibIG's depth conversions, and the colour tables behind them, on
 * images of one to six pixels. The cases build an image from known values, convert it and compare
 * stored bytes, words, alpha-plane entries or colours with fixed results. The mask cases also look
 * through a platform device context, because the image and the platform bitmap each have a colour
 * table and the two must agree. In the alpha plane of a 16-bit image 0 is opaque and 255
 * transparent, the reverse of the fourth byte at depth 32.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/DibIG.h"
#include "platform/gdi/Gdi.h"

namespace {

// The stored bytes of pixel (x, y) at depths of 8 and more.
uint8_t* Bytes(const TDibIG& d, int x, int y)
{
    // Rows are counted as they lie in memory from GetBits(), without allowing for bottom-up
    // images; the callers use only row 0 of images one row high.
    return static_cast<uint8_t*>(d.GetBits()) + size_t(d.LineSizeBytes()) * y + size_t(x) * d.Bits_Per_Pixel() / 8;
}
unsigned Word(const TDibIG& d, int x, int y) { return d.GetPixelIndex(x, y); }
// The plane holds one byte for each 16-bit word of a row, padding included: with rows rounded up
// to four bytes, three pixels take 8 bytes, so plane rows are 4 apart.
uint8_t Plane(const TDibIG& d, int x, int y) { return d.alpha[x + TDibIG::ScanBytes(d.Width(), 16) / 2 * y]; }

// A top-down image of one pixel per entry of bgra at depth 24 or 32.
void Pixels(TDibIG& d, int depth, const std::vector<std::array<int, 4>>& bgra)
{
    ASSERT_TRUE(d.Crea(int(bgra.size()), -1, depth, 0, nullptr));
    for (size_t i = 0; i < bgra.size(); ++i)
        for (int c = 0; c < depth / 8; ++c) Bytes(d, int(i), 0)[c] = uint8_t(bgra[i][size_t(c)]);
}

// A 16-bit image of words with an alpha plane of bytes.
void Premultiplied(TDibIG& d, const std::vector<unsigned>& words, const std::vector<uint8_t>& plane)
{
    ASSERT_TRUE(d.Crea(int(words.size()), -1, 16, 565, nullptr));
    // The plane has to exist before d.alpha is written. Words go in unconverted, so a caller can
    // also store a 555 pattern and name that layout in the conversion.
    d.CreaAlphaBuffer();
    for (size_t i = 0; i < words.size(); ++i) {
        d.SetPixelIndex(int(i), 0, words[i]);
        d.alpha[i] = plane[i];
    }
}

std::string Bgra(const TDibIG& d, int x)
{
    std::string s;
    for (int c = 0; c < d.Bits_Per_Pixel() / 8; ++c) s += (c ? "," : "") + std::to_string(Bytes(d, x, 0)[c]);
    return s;
}

struct Caso {
    const char* name;
    std::function<void(TDibIG&)> setup;  // the image before
    std::function<void(TDibIG&)> convert;
    int depth;                           // depth after
    std::function<std::string(const TDibIG&)> result;
    const char* expected;
};

TEST(TDibIGConvert, TableOfPixelCases)
{
    const TColorIG blanco(255, 255, 255);
    // Blue 7, green 128, red 255 becomes 31 << 11 | 32 << 5 | 0 = 0xFC00 in 565 and 31 << 10 | 16
    // << 5 | 0 = 0x7E00 in 555. Back at 24 bits the lost low bits stay 0, so white gives 31 * 8 =
    // 248 and 63 * 4 = 252. An alpha argument of 0x1C8 keeps only its low byte, 200.
    const Caso casos[] = {
        {"24 to 565", [](TDibIG& d) { Pixels(d, 24, {{7, 128, 255, 0}}); }, [](TDibIG& d) { d.ConvertDIB_24_16(-1); },
         16, [](const TDibIG& d) { return std::to_string(Word(d, 0, 0)); }, "64512"},  // 0xFC00
        {"24 to 555", [](TDibIG& d) { Pixels(d, 24, {{7, 128, 255, 0}}); }, [](TDibIG& d) { d.ConvertDIB_24_16(555); },
         16, [](const TDibIG& d) { return std::to_string(Word(d, 0, 0)); }, "32256"},  // 0x7E00
        {"32 to 16 drops alpha", [](TDibIG& d) { Pixels(d, 32, {{7, 128, 255, 9}}); },
         [](TDibIG& d) { d.ConvertDIB_32_16(565, nullptr); }, 16,
         [](const TDibIG& d) { return std::to_string(Word(d, 0, 0)); }, "64512"},
        {"565 white to 24 keeps low bits 0", [](TDibIG& d) { Premultiplied(d, {0xFFFF}, {0}); },
         [](TDibIG& d) { d.ConvertDIB_16_24(565); }, 24, [](const TDibIG& d) { return Bgra(d, 0); }, "248,252,248"},
        {"555 to 24", [](TDibIG& d) { Premultiplied(d, {0x7E00}, {0}); }, [](TDibIG& d) { d.ConvertDIB_16_24(555); }, 24,
         [](const TDibIG& d) { return Bgra(d, 0); }, "0,128,248"},
        {"24 to 32 puts alpha", [](TDibIG& d) { Pixels(d, 24, {{1, 2, 3, 0}}); }, [](TDibIG& d) { d.ConvertDIB_24_32(0x1C8); },
         32, [](const TDibIG& d) { return Bgra(d, 0); }, "1,2,3,200"},
        {"32 to 24 over white, alpha 0 gives 254", [](TDibIG& d) { Pixels(d, 32, {{0, 0, 0, 0}}); },
         [&](TDibIG& d) { d.ConvertDIB_32_24(&blanco); }, 24, [](const TDibIG& d) { return Bgra(d, 0); }, "254,254,254"},
        {"32 to 24 without background", [](TDibIG& d) { Pixels(d, 32, {{10, 20, 30, 0}}); },
         [](TDibIG& d) { d.ConvertDIB_32_24(nullptr); }, 24, [](const TDibIG& d) { return Bgra(d, 0); }, "10,20,30"},
        {"16xAlpha premultiplies", [](TDibIG& d) { Pixels(d, 32, {{200, 100, 50, 128}, {1, 2, 3, 255}}); },
         [](TDibIG& d) { d.ConvertDIB_16xAlpha(false); }, 16,
         [](const TDibIG& d) {
             // At alpha 128, blue 200, green 100 and red 50 drop to about 100, 50 and 25; in 565
             // that is 12, 12 and 3, so 3 << 11 | 12 << 5 | 12 = 6540. The plane gets 255 - 128 =
             // 127, and 0 for the opaque second pixel.
             return std::to_string(Word(d, 0, 0)) + " " + std::to_string(Plane(d, 0, 0)) + " " +
                    std::to_string(Plane(d, 1, 0));
         },
         "6540 127 0"},  // 0x198C
        {"16_32 fully transparent keeps the colour", [](TDibIG& d) { Premultiplied(d, {0xFFFF}, {255}); },
         [](TDibIG& d) { d.ConvertDIB_16_32(0); }, 32, [](const TDibIG& d) { return Bgra(d, 0); }, "248,252,248,0"},
        {"16_32 undoes the premultiplication", [](TDibIG& d) { Premultiplied(d, {0x198C}, {127}); },
         [](TDibIG& d) { d.ConvertDIB_16_32(0); }, 32, [](const TDibIG& d) { return Bgra(d, 0); }, "192,96,48,128"},
        // A colour above its alpha saturates instead of wrapping (496 would store 240).
        {"16_32 colour above alpha saturates", [](TDibIG& d) { Premultiplied(d, {0xFFFF}, {127}); },
         [](TDibIG& d) { d.ConvertDIB_16_32(0); }, 32, [](const TDibIG& d) { return Bgra(d, 0); }, "255,255,255,128"},
        {"16_32 without a plane does nothing", [](TDibIG& d) { ASSERT_TRUE(d.Crea(1, -1, 16, 565, nullptr)); },
         [](TDibIG& d) { d.ConvertDIB_Bits(32, 565); }, 16, [](const TDibIG& d) { return std::to_string(Word(d, 0, 0)); },
         "0"},
        {"key colour transparent", [](TDibIG& d) { Pixels(d, 24, {{255, 0, 255, 0}, {255, 0, 254, 0}}); },
         [](TDibIG& d) { EXPECT_TRUE(d.ConvertDIB_16xAlpha_conColTransp(TColorIG(255, 0, 255), 255)); }, 16,
         [](const TDibIG& d) {
             // The two pixels differ only in red, 255 against 254, and both shorten to 31 in five
             // bits. The key therefore has to be compared before the reduction; the second pixel
             // stays opaque.
             return std::to_string(Word(d, 0, 0)) + " " + std::to_string(Plane(d, 0, 0)) + " " +
                    std::to_string(Plane(d, 1, 0));
         },
         "0 255 0"},
        {"red and blue exchanged", [](TDibIG& d) { Pixels(d, 24, {{1, 2, 3, 0}}); }, [](TDibIG& d) { d.Invierte_Rojo_Azul(); },
         24, [](const TDibIG& d) { return Bgra(d, 0); }, "3,2,1"},
        {"wrong depth untouched", [](TDibIG& d) { Pixels(d, 24, {{1, 2, 3, 0}}); }, [](TDibIG& d) { d.ConvertDIB_32_24(nullptr); },
         24, [](const TDibIG& d) { return Bgra(d, 0); }, "1,2,3"},
        {"1 bit to 24 through the table",
         [](TDibIG& d) {
             const int t[2] = {0x0000FF, 0x00FF00};  // blue | green << 8 | red << 16
             ASSERT_TRUE(d.Crea(2, -1, 1, 2, t));
             d.SetPixelIndex(1, 0, 1);
         },
         [](TDibIG& d) { d.ConvertDIB_Bits(24, 565); }, 24, [](const TDibIG& d) { return Bgra(d, 0) + " " + Bgra(d, 1); },
         "255,0,0 0,255,0"},
        {"1 bit to 32 does nothing", [](TDibIG& d) { ASSERT_TRUE(d.Crea(2, -1, 1, 2, nullptr)); },
         [](TDibIG& d) { d.ConvertDIB_Bits(32, 565); }, 1, [](const TDibIG& d) { return std::to_string(d.Width()); }, "2"},
        {"8 bit to 16", [](TDibIG& d) { ASSERT_TRUE(d.Crea(1, -1, 8, 0, nullptr)); d.SetPixelIndex(0, 0, 255); },
         [](TDibIG& d) { d.ConvertDIB_Bits(16, 555); }, 16, [](const TDibIG& d) { return std::to_string(Word(d, 0, 0)); },
         "65535"},
        {"index beyond the table reads black",
         [](TDibIG& d) {
             // Both entries are white, so a black result can only come from index 9 lying past
             // them.
             const int t[2] = {0xFFFFFF, 0xFFFFFF};
             ASSERT_TRUE(d.Crea(1, -1, 4, 2, t));
             d.SetPixelIndex(0, 0, 9);
         },
         [](TDibIG& d) { d.ConvertDIB_Bits(24, 565); }, 24, [](const TDibIG& d) { return Bgra(d, 0); }, "0,0,0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        TDibIG d;
        c.setup(d);
        c.convert(d);
        // Stops at a wrong depth, since the result readers take the pixel apart by its depth.
        ASSERT_EQ(d.Bits_Per_Pixel(), c.depth);
        EXPECT_EQ(c.result(d), c.expected);
    }
}

TEST(TDibIGConvert, RowOrderAndRowsPaddingKept)
{
    // Three pixels a row: 9 bytes at 24 bits, 6 at 16 (both padded); bottom-up stays bottom-up.
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, 2, 24, 0, nullptr));
    // These colours survive 565 unchanged: red 0, 8, 16 and blue 248 are multiples of 8, green 0
    // and 4 multiples of 4. The final comparison can thus demand equality.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) d.SetPixel(x, y, TColorIG(8 * x, 4 * y, 248), -1);
    d.ConvertDIB_Bits(16, 565);
    ASSERT_EQ(d.Height(), 2);
    ASSERT_EQ(d.Bits_Per_Pixel(), 16);
    EXPECT_EQ(d.GetPixelFormat(), 565);
    d.ConvertDIB_Bits(32, 565);  // no plane: nothing
    d.ConvertDIB_Bits(24, 565);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(d.GetPixel(x, y).color, TColorIG(8 * x, 4 * y, 248).color) << x << "," << y;
}

TEST(TDibIGConvert, CopiesLeaveTheSourceAlone)
{
    TDibIG src, grey, copy;
    ASSERT_TRUE(src.Crea(2, -1, 32, 0, nullptr));
    // Blue 10, green 20, red 30, alpha 128: the grey is the mean, 60 / 3 = 20 = 0x14, and alpha is
    // carried over. The literal contains zero bytes, hence a copy by length.
    std::memcpy(Bytes(src, 0, 0), "\x0A\x14\x1E\x80\x00\x00\x00\xFF", 8);
    src.ConvertDIB_Grises(grey);
    ASSERT_EQ(grey.Bits_Per_Pixel(), 32);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes(grey, 0, 0)), 4), std::string("\x14\x14\x14\x80", 4));
    src.ConvertDIB_Bits(16, copy);
    EXPECT_EQ(src.Bits_Per_Pixel(), 32);
    EXPECT_EQ(copy.Bits_Per_Pixel(), 16);

    TDibIG rgb, grey8;
    Pixels(rgb, 24, {{30, 60, 90, 0}});
    rgb.ConvertDIB_Grises(grey8);
    ASSERT_EQ(grey8.Bits_Per_Pixel(), 8);
    EXPECT_EQ(grey8.GetPixelIndex(0, 0), 60u);
    EXPECT_EQ(grey8.GetPixel(0, 0).color, TColorIG(60, 60, 60).color);

    TDibIG prem, grey16;
    // Red 31 expands to 248, and its mean with two zeros is 82; stored again in 565 that becomes
    // 10 and 20, which read back as 80. The plane value 77 is copied, not applied to the grey.
    Premultiplied(prem, {0xF800}, {77});
    prem.ConvertDIB_Grises(grey16);
    ASSERT_EQ(grey16.Bits_Per_Pixel(), 16);
    EXPECT_EQ(grey16.GetPixel(0, 0).color, TColorIG(80, 80, 80).color);
    ASSERT_NE(grey16.alpha, nullptr);
    EXPECT_EQ(grey16.alpha[0], 77);
}

// The platform's colour of pixel (x, y), as blits see it.
plat::COLORREF Platform(TDibIG& d, int x, int y) { return plat::GetPixel(d.Get_memDC(nullptr), x, y); }

TEST(TDibIGConvert, MaskMarksTheKeyAndBlackensTheSource)
{
    TDibIG src, mask;
    Pixels(src, 24, {{255, 0, 255, 0}, {1, 2, 3, 0}});
    // The source changes too: a pixel of the key colour gets index 1, white, in the mask and turns
    // black in src, while the other gets 0 and keeps its colour.
    mask.Crea_Mascara(src, TColorIG(255, 0, 255));
    ASSERT_EQ(mask.Bits_Per_Pixel(), 1);
    EXPECT_EQ(mask.Height(), -1);
    EXPECT_EQ(mask.GetPixelIndex(0, 0), 1u);
    EXPECT_EQ(mask.GetPixelIndex(1, 0), 0u);
    EXPECT_EQ(mask.GetPixel(0, 0).color, 0xFFFFFFu);
    EXPECT_EQ(src.GetPixel(0, 0).color, 0u);
    EXPECT_EQ(src.GetPixel(1, 0).color, TColorIG(3, 2, 1).color);
}

TEST(TDibIGConvert, MaskGivesTheSourceTableBlackOnBothSides)
{
    // A full 1-bit table (white, red): its last entry becomes black, in the image and in the
    // platform bitmap that blits read.
    TDibIG full, mask;
    // One bit can address only two entries, so there is no room to append black and the last entry
    // is overwritten. Pixel 1 turns black for that reason alone: the green key is not in the table
    // and the mask stays 0.
    const int t[2] = {0xFFFFFF, 0x0000FF};
    ASSERT_TRUE(full.Crea(2, -1, 1, 2, t));
    full.SetPixelIndex(1, 0, 1);
    mask.Crea_Mascara(full, TColorIG(0, 255, 0));
    EXPECT_EQ(mask.GetPixelIndex(0, 0) + mask.GetPixelIndex(1, 0), 0u);
    EXPECT_EQ(full.long_paleta, 2);
    EXPECT_EQ(full.GetPixel(1, 0).color, 0u);
    EXPECT_EQ(Platform(full, 1, 0), 0u);
    EXPECT_EQ(Platform(full, 0, 0), 0xFFFFFFu);

    // A short 4-bit table grows by a black entry; index 3 now names it on both sides.
    TDibIG part;
    const int t3[3] = {0xFFFFFF, 0x00FF00, 0x0000FF};
    ASSERT_TRUE(part.Crea(2, -1, 4, 3, t3));
    part.SetPixelIndex(0, 0, 3);
    part.SetPixelIndex(1, 0, 1);
    EXPECT_EQ(Platform(part, 0, 0), 0u);  // beyond the platform table
    // Index 1 is the green key. Black is appended as entry 3, the key pixel moves to that index,
    // and the header's biClrUsed has to follow the new length.
    mask.Crea_Mascara(part, TColorIG(0, 255, 0));
    EXPECT_EQ(part.long_paleta, 4);
    EXPECT_EQ(part.GetInfo()->biClrUsed, 4u);
    EXPECT_EQ(part.GetPixel(1, 0).color, 0u);  // the key pixel turned black
    EXPECT_EQ(part.GetPixelIndex(1, 0), 3u);
    EXPECT_EQ(Platform(part, 1, 0), 0u);
    EXPECT_EQ(mask.GetPixelIndex(1, 0), 1u);

    // A table that holds black stays as it is.
    TDibIG grey;
    ASSERT_TRUE(grey.Crea(1, -1, 8, 0, nullptr));
    mask.Crea_Mascara(grey, TColorIG(1, 1, 1));
    EXPECT_EQ(grey.long_paleta, 256);
}

TEST(TDibIGConvert, PlatformColourTableCall)
{
    TDibIG d;
    const int t[2] = {0, 0};
    ASSERT_TRUE(d.Crea(1, -1, 1, 1, t));
    plat::HDC dc = d.Get_memDC(nullptr);
    const plat::RGBQUAD q[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    EXPECT_EQ(plat::SetDIBColorTable(dc, 0, 3, q), 2u);  // 2^1 entries at most
    d.SetPixelIndex(0, 0, 1);
    // An RGBQUAD runs blue, green, red and a COLORREF is 0x00BBGGRR, so {4, 5, 6} reads as
    // 0x040506. The context was fetched before the table changed and must show the new entry.
    EXPECT_EQ(plat::GetPixel(dc, 0, 0), 0x040506u);
    // The call returns 0 when the start index 2 is past the last entry, 1, when the array is null,
    // and when the image is 24-bit and so has no table.
    EXPECT_EQ(plat::SetDIBColorTable(dc, 2, 1, q), 0u);
    EXPECT_EQ(plat::SetDIBColorTable(dc, 0, 1, nullptr), 0u);
    TDibIG deep;
    ASSERT_TRUE(deep.Crea(1, -1, 24, 0, nullptr));
    EXPECT_EQ(plat::SetDIBColorTable(deep.Get_memDC(nullptr), 0, 1, q), 0u);
}

}  // namespace

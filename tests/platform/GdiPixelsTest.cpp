#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/GdiFixture.h"
#include "platform/gdi/Gdi.h"

namespace {

using namespace plat;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;

// One text row per pixel row: each colour of `names` as its letter, '?' for any other.
std::string Letters(const Canvas& c, const std::map<COLORREF, char>& names)
{
    std::string out;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            auto it = names.find(c.At(x, y));
            out += it == names.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}

// Fills a canvas with a fixed pattern of colours, so that raster operations have something to act on.
void Pattern(Canvas& c)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) SetPixel(c.dc, x, y, RGB(uint8_t(x * 37 + y * 11), uint8_t(x * y * 5), uint8_t(y * 53)));
}

std::vector<COLORREF> Pixels(const Canvas& c)
{
    std::vector<COLORREF> out;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) out.push_back(c.At(x, y));
    return out;
}

// Writes truncate at 16 bits and read back with the low bits clear; deeper layouts keep the
// colour; palettes take the first equal entry, else the nearest by |dR| + |dG| + |dB|.
TEST(GdiPixelsTest, StoredColoursByLayout)
{
    const struct {
        int bpp;
        uint32_t compression;
        uint32_t masks[3];
        COLORREF in, out;
    } cases[] = {
        {16, BI_BITFIELDS, {0xF800, 0x07E0, 0x1F}, 0xFFFFFF, 0xF8FCF8},
        {16, BI_BITFIELDS, {0xF800, 0x07E0, 0x1F}, 0x070307, 0x000000},
        {16, BI_BITFIELDS, {0xF800, 0x07E0, 0x1F}, 0x0C0804, 0x080800},
        {16, BI_RGB, {}, 0xFFFFFF, 0xF8F8F8},
        {16, BI_RGB, {}, 0x0C0804, 0x080800},
        {24, BI_RGB, {}, 0x123456, 0x123456},
        {32, BI_RGB, {}, 0xABCDEF, 0xABCDEF},
    };
    for (const auto& k : cases) {
        DibInfo info = MakeDibInfo(2, 2, k.bpp);
        info.header.biCompression = k.compression;
        std::memcpy(info.colours, k.masks, sizeof k.masks);
        void* bits = nullptr;
        HBITMAP b = CreateDIBSection(nullptr, AsInfo(info), DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b);
        EXPECT_EQ(SetPixel(dc, 1, 1, k.in), k.out) << k.bpp << " " << std::hex << k.in;
        EXPECT_EQ(GetPixel(dc, 1, 1), k.out);
        SelectObject(dc, old);
        DeleteObject(b);
        DeleteDC(dc);
    }

    Canvas pal(4, 1, 8, false, {0x000000, 0x0000FF, 0x0000FF, 0x808080, 0x101010, 0x303030});
    const uint8_t* index = static_cast<const uint8_t*>(pal.bits);
    SetPixel(pal.dc, 0, 0, 0x0000FF);
    SetPixel(pal.dc, 1, 0, 0x0000F0);
    SetPixel(pal.dc, 2, 0, 0x707070);
    SetPixel(pal.dc, 3, 0, 0x202020);
    EXPECT_EQ(index[0], 1);  // first of the equal entries
    EXPECT_EQ(index[1], 1);  // nearest
    EXPECT_EQ(index[2], 3);
    EXPECT_EQ(index[3], 4);  // equally near to 4 and 5: the first
    EXPECT_EQ(pal.At(3, 0), 0x101010u);

    // A 1-bit image with four entries names only the first two.
    Canvas mono(9, 1, 1, false, {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00});
    EXPECT_EQ(SetPixel(mono.dc, 0, 0, 0x0000FF), 0u);
    EXPECT_EQ(SetPixel(mono.dc, 8, 0, 0xF0F0F0), kWhite);
    SetPixel(mono.dc, 1, 0, kWhite);
    EXPECT_EQ(static_cast<const uint8_t*>(mono.bits)[0], 0x40);
    EXPECT_EQ(static_cast<const uint8_t*>(mono.bits)[1], 0x80);

    // Four bits: the left pixel in the high nibble.
    Canvas nib(2, 1, 4, false, {0, kWhite, kRed});
    SetPixel(nib.dc, 1, 0, kRed);
    EXPECT_EQ(static_cast<const uint8_t*>(nib.bits)[0], 0x02);
}

// Outside the surface or the clip, SetPixel and GetPixel answer CLR_INVALID and change nothing.
TEST(GdiPixelsTest, PixelsOutsideAndClipped)
{
    Canvas c(8, 6);
    for (POINT p : {POINT{-1, 0}, POINT{8, 0}, POINT{0, -1}, POINT{0, 6}, POINT{INT_MIN, INT_MAX}}) {
        EXPECT_EQ(SetPixel(c.dc, p.x, p.y, kWhite), CLR_INVALID);
        EXPECT_EQ(GetPixel(c.dc, p.x, p.y), CLR_INVALID);
    }
    HRGN clip = CreateRectRgn(2, 1, 6, 4);
    SelectClipRgn(c.dc, clip);
    DeleteObject(clip);
    EXPECT_EQ(SetPixel(c.dc, 1, 1, kWhite), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc, 2, 1, kWhite), RGB(0xF8, 0xFC, 0xF8));
    EXPECT_EQ(GetPixel(c.dc, 6, 3), CLR_INVALID);

    // Every primitive stays inside the clip.
    ScopedPen pen(c.dc, PS_SOLID, 1, kWhite);
    SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Rectangle(c.dc, -10, -10, 20, 20);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 8, 6);
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(c.Picture(0, 0, 8, 6),
              "........\n"
              "..####..\n"
              "..####..\n"
              "..####..\n"
              "........\n"
              "........\n");
}

// One-pixel lines: one pixel per step of the major axis, the last point left out, in any direction.
TEST(GdiPixelsTest, ThinLinesLeaveOutTheirEnd)
{
    Canvas c(10, 5);
    ScopedPen pen(c.dc, PS_SOLID, 0, kWhite);
    const POINT lines[][2] = {{{1, 1}, {6, 1}}, {{0, 0}, {4, 4}}, {{8, 0}, {9, 4}}, {{7, 4}, {3, 4}}};
    for (const auto& l : lines) Polyline(c.dc, l, 2);
    EXPECT_EQ(c.Picture(0, 0, 10, 5),
              "#.......#.\n"
              ".#####..#.\n"
              "..#......#\n"
              "...#.....#\n"
              "....####..\n");
    const POINT one[1] = {{1, 1}};
    EXPECT_FALSE(Polyline(c.dc, one, 1));
    EXPECT_FALSE(Polyline(c.dc, nullptr, 2));
    const POINT dot[2] = {{5, 3}, {5, 3}};
    EXPECT_TRUE(Polyline(c.dc, dot, 2));
    EXPECT_EQ(c.At(5, 3), 0u);
}

// Dashed styles repeat their bits every 8 pixels from the first point, across the joints.
TEST(GdiPixelsTest, DashedStyles)
{
    const struct {
        int style;
        const char* row;
    } cases[] = {
        {PS_SOLID, "################"},
        {PS_DASH, ".###.###.###.###"},
        {PS_DOT, ".#.#.#.#.#.#.#.#"},
        {PS_DASHDOT, ".#.###...#.###.."},
        {PS_DASHDOTDOT, ".#.#.###.#.#.###"},
        {PS_NULL, "................"},
    };
    for (const auto& k : cases) {
        Canvas c(16, 2);
        ScopedPen pen(c.dc, k.style, 1, kWhite);
        const POINT joined[3] = {{0, 0}, {5, 0}, {16, 0}};
        Polyline(c.dc, joined, 3);
        EXPECT_EQ(c.Picture(0, 0, 16, 1), std::string(k.row) + "\n") << k.style;
        // Wide pens of any style are solid.
        ScopedPen wide(c.dc, k.style, 2, kWhite);
        const POINT row[2] = {{0, 1}, {15, 1}};
        Polyline(c.dc, row, 2);
        EXPECT_EQ(c.At(4, 1) != 0, k.style != PS_NULL) << k.style;
    }
}

// Wide pens: straight lines exactly the width across, round caps and joins, each pixel once.
TEST(GdiPixelsTest, WidePens)
{
    for (int width = 2; width <= 7; ++width) {
        Canvas c(40, 40);
        ScopedPen pen(c.dc, PS_SOLID, width, kWhite);
        const POINT across[2] = {{10, 10}, {30, 10}};
        Polyline(c.dc, across, 2);
        const POINT down[2] = {{20, 20}, {20, 35}};
        Polyline(c.dc, down, 2);
        int rows = 0, columns = 0;
        for (int y = 0; y < 16; ++y) rows += c.At(20, y) != 0;
        for (int x = 0; x < 40; ++x) columns += c.At(x, 28) != 0;
        EXPECT_EQ(rows, width);
        EXPECT_EQ(columns, width);
    }

    Canvas c(10, 10);
    ScopedPen pen(c.dc, PS_SOLID, 5, kWhite);
    const POINT dot[2] = {{5, 5}, {5, 5}};
    Polyline(c.dc, dot, 2);
    EXPECT_EQ(c.Picture(0, 2, 10, 9),
              "..........\n"
              "....###...\n"
              "...#####..\n"
              "...#####..\n"
              "...#####..\n"
              "....###...\n"
              "..........\n");
}

// Not-XOR-pen applied twice gives the surface back, for every primitive and pen.
TEST(GdiPixelsTest, NotXorTwiceRestores)
{
    Canvas c(24, 20);
    Pattern(c);
    const std::vector<COLORREF> before = Pixels(c);
    SetROP2(c.dc, R2_NOTXORPEN);
    HBRUSH brush = CreateSolidBrush(RGB(10, 200, 90));
    SelectObject(c.dc, brush);
    const POINT star[5] = {{12, 0}, {19, 19}, {0, 7}, {23, 7}, {4, 19}};
    const POINT zigzag[4] = {{1, 1}, {20, 4}, {3, 15}, {22, 18}};
    for (int width : {1, 4}) {
        ScopedPen pen(c.dc, PS_DASH, width, kRed);
        for (int pass = 0; pass < 2; ++pass) {
            Polyline(c.dc, zigzag, 4);
            Polygon(c.dc, star, 5);
            Rectangle(c.dc, 2, 3, 17, 12);
            RoundRect(c.dc, 5, 5, 22, 19, 8, 6);
            if (pass == 0) {
                EXPECT_NE(Pixels(c), before);
            }
        }
        EXPECT_EQ(Pixels(c), before) << width;
    }
    SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(brush);

    // FillRect copies whatever the raster operation.
    const RECT r{0, 0, 3, 3};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(c.At(1, 1), RGB(0xF8, 0xFC, 0xF8));
}

// Polygons fill the pixels whose centres lie inside, even-odd, right and bottom edges out; then
// the outline is drawn closed.
TEST(GdiPixelsTest, PolygonFill)
{
    Canvas c(8, 6, 24);
    SelectObject(c.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
    SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const POINT square[4] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    Polygon(c.dc, square, 4);
    EXPECT_EQ(c.Picture(0, 0, 8, 6),
              "........\n"
              ".####...\n"
              ".####...\n"
              ".####...\n"
              "........\n"
              "........\n");
    ScopedPen pen(c.dc, PS_SOLID, 1, kRed);
    const POINT square2[4] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    Polygon(c.dc, square2, 4);
    EXPECT_EQ(Letters(c, {{0, '.'}, {kWhite, 'w'}, {kRed, 'r'}}),
              "........\n"
              ".rrrrr..\n"
              ".rwwwr..\n"
              ".rwwwr..\n"
              ".rrrrr..\n"
              "........\n");

    // A pentagram: the tips are filled, the inner pentagon is not.
    Canvas s(21, 21);
    SelectObject(s.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
    const POINT star[5] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    Polygon(s.dc, star, 5);
    EXPECT_EQ(s.At(10, 11), 0u);
    EXPECT_NE(s.At(10, 3), 0u);
    EXPECT_NE(s.At(3, 8), 0u);
    EXPECT_NE(s.At(15, 18), 0u);
}

// Rectangles cover [left, right) x [top, bottom) with the outline on its border; the null pen
// leaves the fill one pixel short on the right and bottom; round corners cut the corners.
TEST(GdiPixelsTest, RectanglesAreExclusive)
{
    Canvas c(7, 6, 32);
    ScopedPen pen(c.dc, PS_SOLID, 1, kRed);
    SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Rectangle(c.dc, 5, 4, 1, 1);
    EXPECT_EQ(Letters(c, {{0, '.'}, {kWhite, 'w'}, {kRed, 'r'}}),
              ".......\n"
              ".rrrr..\n"
              ".rwwr..\n"
              ".rrrr..\n"
              ".......\n"
              ".......\n");

    Canvas n(12, 8, 24);
    SelectObject(n.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
    Rectangle(n.dc, 1, 1, 5, 4);
    EXPECT_EQ(n.Picture(0, 0, 12, 5),
              "............\n"
              ".###........\n"
              ".###........\n"
              "............\n"
              "............\n");
    n.Clear(0);
    RoundRect(n.dc, 0, 0, 10, 8, 4, 4);
    EXPECT_EQ(n.Picture(0, 0, 12, 8),
              "..#####.....\n"
              ".#######....\n"
              "#########...\n"
              "#########...\n"
              "#########...\n"
              ".#######....\n"
              "..#####.....\n"
              "............\n");
    n.Clear(0);
    SelectObject(n.dc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    ScopedPen outline(n.dc, PS_SOLID, 1, kWhite);
    RoundRect(n.dc, 0, 0, 10, 8, 4, 4);
    EXPECT_EQ(n.Picture(0, 0, 12, 8),
              "..######....\n"
              ".#......#...\n"
              "#........#..\n"
              "#........#..\n"
              "#........#..\n"
              "#........#..\n"
              ".#......#...\n"
              "..######....\n");
}

// Coordinates at the ends of the 32-bit range draw what falls inside, quickly and exactly.
TEST(GdiPixelsTest, CoordinatesNearTheLimits)
{
    Canvas c(16, 8);
    ScopedPen pen(c.dc, PS_SOLID, 1, kWhite);
    const POINT row[2] = {{INT_MIN, 3}, {INT_MAX, 3}};
    Polyline(c.dc, row, 2);
    const POINT diagonal[2] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    Polyline(c.dc, diagonal, 2);
    for (int x = 0; x < 16; ++x) EXPECT_NE(c.At(x, 3), 0u) << x;
    for (int i = 0; i < 8; ++i) EXPECT_NE(c.At(i, i), 0u) << i;
    EXPECT_EQ(c.Count(), 16 + 7);

    c.Clear(0);
    {
        ScopedPen wide(c.dc, PS_SOLID, 3, kWhite);
        Polyline(c.dc, row, 2);
    }
    EXPECT_EQ(c.Count(), 48);
    {
        ScopedPen huge(c.dc, PS_SOLID, INT_MAX, kWhite);
        const POINT far[2] = {{-1000000000, 0}, {-999999999, 5}};
        Polyline(c.dc, far, 2);
    }
    EXPECT_EQ(c.Count(), 16 * 8);

    c.Clear(0);
    SelectObject(c.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
    const POINT upper[3] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}};
    Polygon(c.dc, upper, 3);
    EXPECT_NE(c.At(5, 2), 0u);
    EXPECT_EQ(c.At(2, 5), 0u);
    c.Clear(0);
    Rectangle(c.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(c.Count(), 16 * 8);
    c.Clear(0);
    RoundRect(c.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN);
    const RECT far{INT_MAX - 2, INT_MAX - 2, INT_MAX, INT_MAX};
    EXPECT_EQ(c.Count(), 16 * 8);
    c.Clear(0);
    FillRect(c.dc, &far, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(c.Count(), 0);
}

// Copies between depths convert each pixel's colour, take the source pixel under each target
// pixel's centre, keep picture rows whatever the storage order and leave out the key colour.
TEST(GdiPixelsTest, CopiesAcrossDepths)
{
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    for (int bpp : {4, 8, 16, 24, 32}) {
        for (bool bottomUp : {false, true}) {
            Canvas src(2, 2, bpp, bottomUp, std::vector<COLORREF>(colours, colours + 4));
            for (int i = 0; i < 4; ++i) SetPixel(src.dc, i % 2, i / 2, colours[i]);
            Canvas dst(6, 4, 24, !bottomUp);
            EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, SRCCOPY));
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(dst.At(1 + i % 2, 1 + i / 2), src.At(i % 2, i / 2)) << bpp << " " << i;
            EXPECT_EQ(dst.At(0, 0), 0u);
            EXPECT_EQ(dst.At(3, 1), 0u);

            // Twice the size: blocks of 2 x 2.
            EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
            EXPECT_EQ(dst.At(1, 1), src.At(0, 0));
            EXPECT_EQ(dst.At(2, 1), src.At(1, 0));
            EXPECT_EQ(dst.At(3, 3), src.At(1, 1));
        }
    }

    // Half the size takes the pixels under the centres: columns and rows 1 and 3.
    Canvas big(4, 4, 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(big.dc, x, y, RGB(uint8_t(x * 60), uint8_t(y * 60), 7));
    Canvas small(2, 2, 24);
    EXPECT_TRUE(StretchBlt(small.dc, 0, 0, 2, 2, big.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(small.At(0, 0), RGB(60, 60, 7));
    EXPECT_EQ(small.At(1, 1), RGB(180, 180, 7));

    // Into a palette, the nearest entries.
    Canvas pal(4, 4, 8, false, {0x000000, 0x0000FF, 0xFFFFFF});
    EXPECT_TRUE(BitBlt(pal.dc, 0, 0, 4, 4, big.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(pal.At(0, 0), 0u);
    EXPECT_EQ(pal.At(3, 3), 0x0000FFu);  // |75| + |180| + |7| beats white's 398

    // Refused: other raster operations and empty sizes; parts outside the source are left alone.
    EXPECT_FALSE(BitBlt(small.dc, 0, 0, 2, 2, big.dc, 0, 0, 0x00EE0086));
    EXPECT_FALSE(BitBlt(small.dc, 0, 0, 0, 2, big.dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(StretchBlt(small.dc, 0, 0, 2, 2, big.dc, 0, 0, 0, 4, SRCCOPY));
    small.Clear(0);
    EXPECT_TRUE(BitBlt(small.dc, 0, 0, 2, 2, big.dc, 3, 3, SRCCOPY));
    EXPECT_EQ(small.At(0, 0), RGB(180, 180, 7));
    EXPECT_EQ(small.At(1, 1), 0u);
    EXPECT_TRUE(BitBlt(small.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, big.dc, 0, 0, SRCCOPY));
}

// A copy onto an overlapping area of the same bitmap moves the picture whole.
TEST(GdiPixelsTest, OverlappingCopyWithinOneBitmap)
{
    for (int bpp : {4, 16}) {
        Canvas c(6, 6, bpp, false, {0, 0xFFFFFF});
        SetPixel(c.dc, 0, 0, 0xFFFFFF);
        SetPixel(c.dc, 2, 3, 0xFFFFFF);
        EXPECT_TRUE(BitBlt(c.dc, 0, 1, 6, 5, c.dc, 0, 0, SRCCOPY));  // down one row
        EXPECT_TRUE(BitBlt(c.dc, 1, 0, 5, 6, c.dc, 0, 0, SRCCOPY));  // right one column
        EXPECT_EQ(c.Picture(0, 0, 6, 6),
                  "##....\n"
                  "##....\n"
                  "......\n"
                  "......\n"
                  "...#..\n"
                  "......\n")
            << bpp;
    }
}

// TransparentImage leaves out the key: exactly at 24 bits, as packed at 16 bits.
TEST(GdiPixelsTest, TransparentKey)
{
    for (int bpp : {16, 24}) {
        Canvas src(3, 1, bpp);
        SetPixel(src.dc, 0, 0, 0x0000FF);
        SetPixel(src.dc, 1, 0, 0x0000F9);
        SetPixel(src.dc, 2, 0, 0x00FF00);
        Canvas dst(3, 1, 24);
        dst.Clear(kWhite);
        EXPECT_TRUE(TransparentImage(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, 0x0000FF));
        EXPECT_EQ(dst.At(0, 0), kWhite) << bpp;
        EXPECT_EQ(dst.At(1, 0), bpp == 16 ? kWhite : 0x0000F9u) << bpp;
        EXPECT_NE(dst.At(2, 0), kWhite);
    }
}

// At 8 bits and below the key is compared with each pixel's table colour, so two entries of the
// key colour both stay out.
TEST(GdiPixelsTest, TransparentKeyInPalettes)
{
    for (int bpp : {1, 4, 8}) {
        const std::vector<COLORREF> tabla = bpp == 1 ? std::vector<COLORREF>{0xFF00FF, 0x00FF00}
                                                     : std::vector<COLORREF>{0x00FF00, 0xFF00FF, 0xFF00FF, 0x000000};
        Canvas src(3, 1, bpp, false, tabla);
        SetPixel(src.dc, 0, 0, 0xFF00FF);
        SetPixel(src.dc, 1, 0, 0x00FF00);
        SetPixel(src.dc, 2, 0, 0xFF00FF);
        Canvas dst(3, 1, 24);
        dst.Clear(kWhite);
        EXPECT_TRUE(TransparentImage(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, 0xFF00FF));
        EXPECT_EQ(dst.At(0, 0), kWhite) << bpp;
        EXPECT_EQ(dst.At(1, 0), 0x00FF00u) << bpp;
        EXPECT_EQ(dst.At(2, 0), kWhite) << bpp;
    }
}

}  // namespace

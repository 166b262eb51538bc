/*
 * Pins down the handle, state and layout rules of the GDI layer through its return values, last
 * error codes and stored pixel bytes. The tests work on a Canvas from the fixture, on screen and
 * memory DCs, or on a headless window, and mix valid calls with refused ones to check that a
 * refusal leaves the state alone. Objects are deselected, or their DC deleted, before they are
 * deleted, because a selected object is busy. Screen size and resolution are shared beyond a
 * single DC, so the test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/GdiFixture.h"
#include "platform/error/LastError.h"
#include "platform/gdi/Gdi.h"

namespace {

using namespace plat;

// SelectObject hands back what it replaced, refuses dead and wrong-kind handles, and an object
// cannot be deleted while a DC holds it; stock objects survive DeleteObject.
TEST(GdiObjectsTest, SelectionAndDeletionRules)
{
    Canvas c(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN first = SelectObject(c.dc, pen);
    // A new DC starts with the stock black pen, so the first selection hands that back.
    EXPECT_EQ(first, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    // Putting the old pen back frees the new one, and only then does DeleteObject accept it.
    EXPECT_EQ(SelectObject(c.dc, first), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));

    // The dead pen and other wrong handles leave the selection as it was.
    SetLastError(0);
    // The last error was cleared just before, so the code read next must come from this call and
    // not from the failed delete above.
    EXPECT_EQ(SelectObject(c.dc, pen), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(SelectObject(c.dc, static_cast<HGDIOBJ>(region)), nullptr);
    EXPECT_EQ(SelectObject(c.dc, static_cast<HGDIOBJ>(c.dc)), nullptr);
    // The cast gives the region a pen's static type, so the refusal has to come from a check of
    // the handle's real kind at run time.
    EXPECT_EQ(SelectObject(c.dc, reinterpret_cast<HPEN>(region)), nullptr);
    EXPECT_EQ(SelectObject(nullptr, GetStockObject(WHITE_PEN)), nullptr);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(region));

    // Stock objects stay usable after a delete.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    // DeleteObject answers TRUE for a stock object but leaves it alive, so the same handle can
    // still be selected.
    EXPECT_NE(SelectObject(c.dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), nullptr);
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
    EXPECT_EQ(GetStockObject(99), nullptr);

    // A bitmap lives in one memory DC at a time and never in a window's.
    HDC other = CreateCompatibleDC(c.dc);
    // c.bitmap is still selected into c.dc, which is why a second memory DC may not take it.
    EXPECT_EQ(SelectObject(other, c.bitmap), nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP loose = CreateCompatibleBitmap(screen, 2, 2);
    EXPECT_EQ(SelectObject(screen, loose), nullptr);
    HBITMAP stockMono = SelectObject(other, loose);
    EXPECT_NE(stockMono, nullptr);
    EXPECT_FALSE(DeleteObject(loose));
    // The DC is deleted with the bitmap still selected. That ends the selection, so the delete
    // that failed a line earlier now succeeds.
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(loose));
    // A memory DC is not released but deleted: ReleaseDC answers 0 and c.dc stays alive, as the
    // last check of this test confirms.
    EXPECT_EQ(ReleaseDC(nullptr, c.dc), 0);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    EXPECT_EQ(GetObjectType(c.dc), OBJ_MEMDC);
}

// A new DC's state, the previous values the setters answer, and the values they refuse.
TEST(GdiObjectsTest, DcStateDefaultsAndSetters)
{
    Canvas c(8, 6);
    EXPECT_EQ(GetTextColor(c.dc), 0u);
    EXPECT_EQ(GetBkColor(c.dc), 0xFFFFFFu);
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetTextAlign(c.dc), TA_LEFT | TA_TOP);
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    // The parentheses around the RECT are needed because the preprocessor would otherwise split
    // the macro arguments at the commas inside the braces.
    EXPECT_EQ(box, (RECT{0, 0, 8, 6}));

    EXPECT_EQ(SetTextColor(c.dc, 0x123456), 0u);
    EXPECT_EQ(SetTextColor(c.dc, 0), 0x123456u);
    EXPECT_EQ(SetBkColor(c.dc, 0x0000FF), 0xFFFFFFu);
    EXPECT_EQ(SetBkMode(c.dc, TRANSPARENT), OPAQUE);
    // An unknown mode answers 0 and changes nothing, so TRANSPARENT from the call before is still
    // in force.
    EXPECT_EQ(SetBkMode(c.dc, 7), 0);
    EXPECT_EQ(GetBkMode(c.dc), TRANSPARENT);
    EXPECT_EQ(SetTextAlign(c.dc, TA_CENTER | TA_BASELINE), TA_LEFT | TA_TOP);
    EXPECT_EQ(GetTextAlign(c.dc), TA_CENTER | TA_BASELINE);
    EXPECT_EQ(SetROP2(c.dc, R2_NOTXORPEN), R2_COPYPEN);
    EXPECT_EQ(SetROP2(c.dc, 17), 0);
    EXPECT_EQ(GetROP2(c.dc), R2_NOTXORPEN);
    POINT origin{-1, -1};
    // The -1 seeds show that the previous origin is really written out. The second call restores
    // (0, 0) and reports the 4 set here.
    EXPECT_TRUE(SetBrushOrgEx(c.dc, 3, 4, &origin));
    EXPECT_EQ(origin.x, 0);
    EXPECT_TRUE(SetBrushOrgEx(c.dc, 0, 0, &origin));
    EXPECT_EQ(origin.y, 4);

    // The corners are given in reverse order and come back sorted, as the clip box 2, 1, 6, 5.
    HRGN clip = CreateRectRgn(6, 5, 2, 1);
    EXPECT_EQ(SelectClipRgn(c.dc, clip), SIMPLEREGION);
    EXPECT_TRUE(DeleteObject(clip));  // the DC keeps a copy
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 1, 6, 5}));
    HRGN outside = CreateRectRgn(20, 20, 30, 30);
    // The region lies wholly off the 8 x 6 surface, so nothing is left to draw on and the result
    // is NULLREGION. Selecting a null region afterwards brings back the full surface.
    EXPECT_EQ(SelectClipRgn(c.dc, outside), NULLREGION);
    EXPECT_TRUE(DeleteObject(outside));
    EXPECT_EQ(SelectClipRgn(c.dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 8, 6}));

    HDC dead = CreateCompatibleDC(nullptr);
    DeleteDC(dead);
    // Each setter has its own failure value: CLR_INVALID for colours, since 0 is a valid previous
    // colour, and 0 for modes.
    EXPECT_EQ(SetTextColor(dead, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(dead, OPAQUE), 0);
    EXPECT_FALSE(DeleteDC(dead));
}

// Device capabilities of the screen, of memory DCs by their bitmap, and the system colours.
TEST(GdiObjectsTest, DeviceCapsAndSystemColours)
{
    HDC screen = GetWindowDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 240);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 320);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    // A DC that is already open sees the new resolution at once, unlike the screen size below,
    // which reaches only DCs obtained after the change.
    SetLogPixels(192, 120);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
    SetLogPixels(96, 96);
    SetScreenSize(480, 640);
    HDC big = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(big, HORZRES), 480);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 240);
    SetScreenSize(240, 320);
    ReleaseDC(nullptr, big);

    HDC memory = CreateCompatibleDC(screen);
    // The memory DC is compatible with a 16-bit screen but still reports 1 bit, because it holds
    // its one-bit starting bitmap until another is selected.
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1);
    EXPECT_EQ(GetDeviceCaps(memory, TECHNOLOGY), DT_RASDISPLAY);
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        Canvas c(3, 3, bpp, false, bpp <= 8 ? std::vector<COLORREF>{0, 0xFFFFFF} : std::vector<COLORREF>{});
        EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), bpp);
    }
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    // Colours are laid out as 0x00BBGGRR, so 0x800000 is a dark blue. Each index must give the
    // same answer with and without the flag.
    const struct {
        int index;
        COLORREF colour;
    } colours[] = {{15, 0xC0C0C0}, {13, 0x800000}, {14, 0xFFFFFF}, {7, 0}};
    for (const auto& c : colours) {
        EXPECT_EQ(GetSysColor(c.index | SYS_COLOR_INDEX_FLAG), c.colour) << c.index;
        EXPECT_EQ(GetSysColor(c.index), c.colour) << c.index;
    }
    // An unknown index answers 0, which is also the black of index 7, so the result alone cannot
    // signal an error.
    EXPECT_EQ(GetSysColor(5000), 0u);
}

// The layouts CreateDIBSection makes, what GetObjectW tells of them, and the headers it refuses.
TEST(GdiObjectsTest, DibSectionLayouts)
{
    // Strides round up to whole 4-byte units: 9 pixels at 1 bit need 2 bytes and take 4, at 4 bits
    // they need 5 and take 8, and 3 pixels at 24 bits need 9 and take 12. A 4-bit header may claim
    // 256 colours, more than its pixels can index.
    const struct {
        int width, height, bpp;
        uint32_t compression;
        uint32_t masks[3];
        uint32_t colours;
        int stride;
    } good[] = {
        {9, 3, 1, BI_RGB, {}, 2, 4},          {9, -3, 4, BI_RGB, {}, 16, 8},
        {5, 2, 8, BI_RGB, {}, 0, 8},          {3, 2, 4, BI_RGB, {}, 256, 4},
        {3, 2, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x1F}, 0, 8},
        {3, 2, 16, BI_BITFIELDS, {0x7C00, 0x03E0, 0x1F}, 0, 8},
        {3, 2, 16, BI_RGB, {}, 0, 8},         {3, -2, 24, BI_RGB, {}, 0, 12},
        {3, 2, 32, BI_RGB, {}, 0, 12},        {3, 2, 32, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}, 0, 12},
    };
    for (const auto& g : good) {
        DibInfo info = MakeDibInfo(g.width, g.height, g.bpp);
        info.header.biCompression = g.compression;
        // The channel masks sit directly after the header, where the colour table would otherwise
        // start.
        std::memcpy(info.colours, g.masks, sizeof g.masks);
        info.header.biClrUsed = g.colours;
        void* bits = reinterpret_cast<void*>(1);
        HBITMAP b = CreateDIBSection(nullptr, AsInfo(info), DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(b, nullptr) << g.bpp << " bits, " << g.width;
        ASSERT_NE(bits, nullptr);
        DIBSECTION ds{};
        EXPECT_EQ(GetObjectW(b, sizeof ds, &ds), int(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmWidth, g.width);
        // bmHeight is the plain row count, while biHeight keeps its sign and with it the row
        // order: -3 gives 3 here and -3 below.
        EXPECT_EQ(ds.dsBm.bmHeight, std::abs(g.height));
        EXPECT_EQ(ds.dsBm.bmWidthBytes, g.stride);
        EXPECT_EQ(ds.dsBm.bmBitsPixel, g.bpp);
        EXPECT_EQ(ds.dsBm.bmBits, bits);
        EXPECT_EQ(ds.dsBmih.biHeight, g.height);
        EXPECT_EQ(ds.dsBmih.biSizeImage, uint32_t(g.stride * std::abs(g.height)));
        if (g.bpp == 16 && g.compression == BI_BITFIELDS) {
            EXPECT_EQ(ds.dsBitfields[0], g.masks[0]);
        }
        BITMAP bm{};
        EXPECT_EQ(GetObjectW(b, sizeof bm, &bm), int(sizeof bm));
        // A null buffer asks for the size needed, which for a DIB section is the full DIBSECTION,
        // even though a BITMAP-sized buffer is also accepted.
        EXPECT_EQ(GetObjectW(b, 0, nullptr), int(sizeof ds));
        EXPECT_TRUE(DeleteObject(b));
    }

    // The last three rows probe size arithmetic. 8193 x 8193 at 32 bits needs 268500996 bytes,
    // just over 256 MiB; the largest int as width overflows a 32-bit bit count; and the smallest
    // int as height has no positive counterpart. That height is written as a subtraction because
    // 2147483648 does not fit an int.
    const struct {
        int width, height, bpp;
        uint32_t compression, colours, usage;
        uint32_t masks[3];
    } bad[] = {
        {0, 4, 16, BI_BITFIELDS, 0, DIB_RGB_COLORS, {0xF800, 0x07E0, 0x1F}},
        {-3, 4, 16, BI_BITFIELDS, 0, DIB_RGB_COLORS, {0xF800, 0x07E0, 0x1F}},
        {4, 0, 16, BI_BITFIELDS, 0, DIB_RGB_COLORS, {0xF800, 0x07E0, 0x1F}},
        {4, 4, 2, BI_RGB, 0, DIB_RGB_COLORS, {}},
        {4, 4, 15, BI_RGB, 0, DIB_RGB_COLORS, {}},
        {4, 4, 48, BI_RGB, 0, DIB_RGB_COLORS, {}},
        {4, 4, 8, 1, 0, DIB_RGB_COLORS, {}},
        {4, 4, 8, BI_RGB, 257, DIB_RGB_COLORS, {}},
        {4, 4, 8, BI_RGB, 0, DIB_PAL_COLORS, {}},
        {4, 4, 16, BI_BITFIELDS, 0, DIB_RGB_COLORS, {0xF000, 0x0FF0, 0xF}},
        {4, 4, 24, BI_BITFIELDS, 0, DIB_RGB_COLORS, {0xFF0000, 0xFF00, 0xFF}},
        {8193, -8193, 32, BI_RGB, 0, DIB_RGB_COLORS, {}},
        {2147483647, 1, 32, BI_RGB, 0, DIB_RGB_COLORS, {}},
        {1, -2147483647 - 1, 8, BI_RGB, 0, DIB_RGB_COLORS, {}},
    };
    for (const auto& b : bad) {
        DibInfo info = MakeDibInfo(b.width, b.height, b.bpp);
        info.header.biCompression = b.compression;
        info.header.biClrUsed = b.colours;
        std::memcpy(info.colours, b.masks, sizeof b.masks);
        // Starting from a non-null value shows that a failed call clears the pointer rather than
        // leaving it untouched.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, AsInfo(info), b.usage, &bits, nullptr, 0), nullptr)
            << b.width << " x " << b.height << " at " << b.bpp;
        EXPECT_EQ(bits, nullptr);
    }
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    DibInfo small = MakeDibInfo(4, 4, 16);
    // A header size below that of BITMAPINFOHEADER is refused, though the other fields are valid.
    small.header.biSize = 12;
    EXPECT_EQ(CreateDIBSection(nullptr, AsInfo(small), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

// Primitives address picture rows: row 0 is the last stored row of a bottom-up bitmap.
TEST(GdiObjectsTest, BothRowOrders)
{
    for (bool bottomUp : {false, true}) {
        Canvas c(4, 3, 24, bottomUp);
        SetPixel(c.dc, 1, 0, RGB(10, 20, 30));
        const uint8_t* bits = static_cast<const uint8_t*>(c.bits);
        // Four pixels of 3 bytes make a 12-byte row, so picture row 0 starts at byte 24 when
        // bottom-up and at 0 otherwise. Pixel 1 starts at byte 3 and is stored blue, green, red:
        // 30, 20, 10.
        const uint8_t* row = bits + (bottomUp ? 2 : 0) * 12;
        EXPECT_EQ(row[3], 30) << bottomUp;
        EXPECT_EQ(row[4], 20);
        EXPECT_EQ(row[5], 10);
        const RECT top{0, 0, 4, 1};
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        FillRect(c.dc, &top, white);
        EXPECT_EQ(row[0], 255);
        // The row at the opposite end of the bitmap must stay black, which shows that the fill
        // touched picture row 0 alone.
        EXPECT_EQ(bits[(bottomUp ? 0 : 2) * 12], 0);
    }
}

// Compatible bitmaps take the DC's depth and hide their pixels; a compatible DC starts 1 x 1.
TEST(GdiObjectsTest, CompatibleBitmaps)
{
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(screen, 10, 7);
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    EXPECT_EQ(GetObjectW(b, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 16);
    EXPECT_EQ(bm.bmHeight, 7);
    EXPECT_EQ(bm.bmBits, nullptr);
    DIBSECTION ds{};
    // Even with room for a DIBSECTION, only the BITMAP part is returned, and this tells a
    // compatible bitmap from a DIB section. A buffer too small for a BITMAP gets 0.
    EXPECT_EQ(GetObjectW(b, sizeof ds, &ds), int(sizeof bm));
    EXPECT_EQ(GetObjectW(b, 3, &bm), 0);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 7), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 7, -1), nullptr);

    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 1);
    // This has to come before b is selected: the new bitmap takes its depth from the one the DC
    // holds at that moment, here still the one-bit starting bitmap.
    HBITMAP mono = CreateCompatibleBitmap(memory, 4, 4);
    EXPECT_EQ(GetObjectW(mono, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(memory, b);
    // SetPixel answers the colour as stored. In 565 white keeps 5, 6 and 5 bits, and the lost low
    // bits read back as zero, giving F8, FC, F8.
    EXPECT_EQ(SetPixel(memory, 9, 6, RGB(255, 255, 255)), RGB(0xF8, 0xFC, 0xF8));
    EXPECT_EQ(GetPixel(memory, 10, 6), CLR_INVALID);
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteObject(mono));
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    LOGPEN lp{};
    // A width of 0 is stored as 1, and the top byte of the colour is dropped.
    HPEN pen = CreatePen(PS_DOT, 0, 0xFF030405u);
    EXPECT_EQ(GetObjectW(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, uint32_t(PS_DOT));
    EXPECT_EQ(lp.lopnWidth.x, 1);
    EXPECT_EQ(lp.lopnColor, 0x030405u);
    DeleteObject(pen);
    EXPECT_EQ(CreatePen(6, 1, 0), nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -13;
    HFONT font = CreateFontIndirectW(&lf);
    LOGFONTW back{};
    EXPECT_EQ(GetObjectW(font, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lfHeight, -13);
    DeleteObject(font);
}

// A headless window's DCs draw into the surface it shows; resizing keeps them drawing.
TEST(GdiObjectsTest, HeadlessWindowSurface)
{
    HWND window = CreateHeadlessWindow(20, 10);
    ASSERT_NE(window, nullptr);
    RECT client{};
    EXPECT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client, (RECT{0, 0, 20, 10}));
    HDC dc = GetDC(window);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    SetPixel(dc, 3, 2, RGB(255, 0, 0));
    WindowSurface surface{};
    ASSERT_TRUE(GetWindowSurface(window, &surface));
    EXPECT_EQ(surface.width, 20);
    EXPECT_EQ(surface.strideBytes, 40);
    // The stride of 40 bytes is 20 pixels of 16 bits, so (3, 2) is element 43, and full red is
    // 0xF800.
    EXPECT_EQ(surface.pixels[2 * 20 + 3], 0xF800);

    // The DC obtained before the resize stays in use, but the surface description is fetched
    // again, since its size and stride belong to the old surface.
    EXPECT_TRUE(SetClientSize(window, 6, 4));
    SetPixel(dc, 5, 3, RGB(0, 0, 255));
    ASSERT_TRUE(GetWindowSurface(window, &surface));
    EXPECT_EQ(surface.height, 4);
    EXPECT_EQ(surface.pixels[3 * (surface.strideBytes / 2) + 5], 0x001F);
    // The client area is now 6 wide, so x = 6 is just outside, although it was valid before the
    // resize.
    EXPECT_EQ(GetPixel(dc, 6, 0), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_TRUE(DestroyWindow(window));
    // Once destroyed, the window handle is dead: a second destroy, a size query and a DC request
    // all fail.
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(GetClientRect(window, &client));
    EXPECT_EQ(GetDC(window), nullptr);
    EXPECT_EQ(CreateHeadlessWindow(-1, 4), nullptr);
}

}  // namespace

// A memory DC over a DIB section for the drawing tests, and pictures of its pixels as text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

// A header with room for a full colour table.
struct DibInfo {
    plat::BITMAPINFOHEADER header;
    plat::RGBQUAD colours[256];
};

// The header of a DIB section: 16 bits are 565 bit fields, deeper ones plain.
inline DibInfo MakeDibInfo(int width, int height, int bpp, const std::vector<plat::COLORREF>& palette = {})
{
    DibInfo info;
    std::memset(&info, 0, sizeof info);
    info.header.biSize = sizeof(plat::BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = uint16_t(bpp);
    info.header.biCompression = bpp == 16 ? plat::BI_BITFIELDS : plat::BI_RGB;
    if (bpp == 16) {
        const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(info.colours, masks, sizeof masks);
    }
    if (bpp > 8) return info;
    info.header.biClrUsed = uint32_t(palette.size());
    for (size_t i = 0; i < palette.size(); ++i)
        info.colours[i] = plat::RGBQUAD{plat::GetBValue(palette[i]), plat::GetGValue(palette[i]),
                                        plat::GetRValue(palette[i]), 0};
    return info;
}

inline const plat::BITMAPINFO* AsInfo(const DibInfo& info) { return reinterpret_cast<const plat::BITMAPINFO*>(&info); }

// A memory DC with a width x height DIB section selected; top-down unless bottomUp.
class Canvas {
public:
    Canvas(int width, int height, int bpp = 16, bool bottomUp = false, const std::vector<plat::COLORREF>& palette = {})
        : w(width), h(height)
    {
        const DibInfo info = MakeDibInfo(width, bottomUp ? height : -height, bpp, palette);
        dc = plat::CreateCompatibleDC(nullptr);
        bitmap = plat::CreateDIBSection(dc, AsInfo(info), plat::DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_NE(bitmap, nullptr);
        old = plat::SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        plat::SelectObject(dc, old);
        plat::DeleteObject(bitmap);
        plat::DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Fills the whole surface with a colour.
    void Clear(plat::COLORREF colour)
    {
        plat::HBRUSH brush = plat::CreateSolidBrush(colour);
        const plat::RECT all{0, 0, w, h};
        plat::FillRect(dc, &all, brush);
        plat::DeleteObject(brush);
    }
    // The colour at (x, y).
    plat::COLORREF At(int x, int y) const { return plat::GetPixel(dc, x, y); }
    // One text row per pixel row of [x0, x1) x [y0, y1): '.' for the colour `ground`, '#' else.
    std::string Picture(int x0, int y0, int x1, int y1, plat::COLORREF ground = 0) const
    {
        std::string out;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) out += At(x, y) == ground ? '.' : '#';
            out += '\n';
        }
        return out;
    }
    // Pixels that are not `ground`.
    int Count(plat::COLORREF ground = 0) const
    {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += At(x, y) != ground;
        return n;
    }
    // The smallest rectangle holding every pixel that is `colour` (all zero when none is).
    plat::RECT BoundsOf(plat::COLORREF colour) const
    {
        plat::RECT r{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x, y) == colour) {
                    r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
                }
        if (r.left >= r.right) r = plat::RECT{0, 0, 0, 0};
        return r;
    }

    int w, h;
    plat::HDC dc = nullptr;
    plat::HBITMAP bitmap = nullptr;
    plat::HGDIOBJ old = nullptr;
    void* bits = nullptr;
};

// Selects a new pen into a DC for one scope and deletes it afterwards.
class ScopedPen {
public:
    ScopedPen(plat::HDC hdc, int style, int width, plat::COLORREF colour) : dc(hdc)
    {
        pen = plat::CreatePen(style, width, colour);
        old = plat::SelectObject(dc, pen);
    }
    ~ScopedPen()
    {
        plat::SelectObject(dc, old);
        plat::DeleteObject(pen);
    }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    plat::HDC dc;
    plat::HPEN pen;
    plat::HPEN old;
};

namespace plat {

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& o, const RECT& r)
{
    return o << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

}  // namespace plat

// Inside the drawing service: the memory surfaces, the object and DC tables and the span writers
// that the memory backend and the FreeType text backend share. Not for callers of Gdi.h.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace plat::gdi {

// Storage layouts of a surface.
enum class Format : uint8_t { Indexed, Rgb565, Rgb555, Bgr24, Bgrx32 };

// The 565 stored value of a colour, its channels truncated.
constexpr uint32_t Encode565(COLORREF c)
{
    return (uint32_t(GetRValue(c)) >> 3) << 11 | (uint32_t(GetGValue(c)) >> 2) << 5 | uint32_t(GetBValue(c)) >> 3;
}
// The colour of a 565 stored value, the low bits of each channel zero.
constexpr COLORREF Decode565(uint32_t v)
{
    return RGB(uint8_t((v >> 8) & 0xF8), uint8_t((v >> 3) & 0xFC), uint8_t((v & 31) << 3));
}

// Pixels in memory, addressed by picture row (0 the top) whatever the storage order.
struct Surface {
    int width = 0;                  // pixels per row
    int height = 0;                 // rows
    int bpp = 16;                   // bits per pixel
    Format format = Format::Rgb565; // layout of a pixel
    bool topDown = true;            // the first stored row is the top one
    int64_t stride = 0;             // bytes per stored row, a multiple of 4
    std::unique_ptr<uint8_t[]> store;   // stride * height bytes
    std::vector<COLORREF> palette;  // colour table of an indexed surface
    int reachable = 0;              // palette entries a pixel can name: min(size, 2^bpp)

    // Allocates a zeroed store for width x height at the set depth; false when out of memory.
    bool Allocate(int w, int h);
    // Start of picture row y (0 <= y < height).
    uint8_t* Row(int y) const { return store.get() + (topDown ? y : height - 1 - y) * stride; }
    // The stored value of a colour: truncated at 16 bits, the nearest entry in a palette.
    uint32_t Encode(COLORREF colour) const;
    // The colour of a stored value.
    COLORREF Decode(uint32_t raw) const;
    // The stored value of pixel (x, y), inside the surface.
    uint32_t Read(int x, int y) const;
    // Stores a value at pixel (x, y), inside the surface.
    void Write(int x, int y, uint32_t raw);
    // The bits of a stored value.
    uint32_t Mask() const { return bpp >= 24 ? 0xFFFFFFu : (1u << bpp) - 1u; }
};

inline uint32_t Surface::Read(int x, int y) const
{
    const uint8_t* row = Row(y);
    switch (bpp) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    case 8: return row[x];
    case 16: return uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
    case 24: return uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
    default:
        return uint32_t(row[4 * x]) | uint32_t(row[4 * x + 1]) << 8 | uint32_t(row[4 * x + 2]) << 16;
    }
}

inline void Surface::Write(int x, int y, uint32_t v)
{
    uint8_t* row = Row(y);
    switch (bpp) {
    case 1: {
        const uint8_t bit = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = uint8_t((row[x >> 3] & ~bit) | ((v & 1) ? bit : 0));
        break;
    }
    case 4: {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = uint8_t((row[x >> 1] & ~(15 << shift)) | (v & 15) << shift);
        break;
    }
    case 8: row[x] = uint8_t(v); break;
    case 16:
        row[2 * x] = uint8_t(v);
        row[2 * x + 1] = uint8_t(v >> 8);
        break;
    case 24:
        row[3 * x] = uint8_t(v);
        row[3 * x + 1] = uint8_t(v >> 8);
        row[3 * x + 2] = uint8_t(v >> 16);
        break;
    default:
        row[4 * x] = uint8_t(v);
        row[4 * x + 1] = uint8_t(v >> 8);
        row[4 * x + 2] = uint8_t(v >> 16);
        row[4 * x + 3] = 0;
        break;
    }
}

// A rectangle of pixels with 64-bit edges, right and bottom exclusive.
struct Box {
    int64_t left, top, right, bottom;
    // True when it holds no pixel.
    bool Empty() const { return left >= right || top >= bottom; }
};

// Where and how a primitive writes: surface, clip box (within the surface) and raster operation.
struct Target {
    Surface* surface;  // the DC's surface
    Box clip;          // what drawing may reach
    int rop;           // R2_* (1..16)
};

// The raster operation rop of a pen value p over a stored value d, within mask.
inline uint32_t ApplyRop(int rop, uint32_t p, uint32_t d, uint32_t mask)
{
    const uint32_t t = uint32_t(rop - 1);
    uint32_t r = 0;
    if (t & 8) r |= p & d;
    if (t & 4) r |= p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 1) r |= ~p & ~d;
    return r & mask;
}

// Writes raw over columns [x0, x1) of row y through the raster operation; clips to the target.
void Span(const Target& t, int64_t y, int64_t x0, int64_t x1, uint32_t raw);
// Writes raw at (x, y) through the raster operation when inside the clip.
inline void Plot(const Target& t, int64_t x, int64_t y, uint32_t raw)
{
    if (x < t.clip.left || x >= t.clip.right || y < t.clip.top || y >= t.clip.bottom) return;
    Surface& s = *t.surface;
    const int xi = int(x), yi = int(y);
    s.Write(xi, yi, t.rop == R2_COPYPEN ? raw : ApplyRop(t.rop, raw, s.Read(xi, yi), s.Mask()));
}

// Kinds of handles; the low four bits of every handle value.
enum class Kind : uint8_t { Pen = 1, Brush, Font, Bitmap, Region, Dc, Window };

// What the text backend keeps for a font once resolved.
struct TextFace;

// A drawing object.
struct Object {
    Kind kind = Kind::Pen;
    bool stock = false;          // never deleted
    int selections = 0;          // DCs it is selected into
    int penStyle = PS_SOLID;     // pen
    int penWidth = 1;            // pen
    uint32_t brushStyle = BS_SOLID;  // brush
    COLORREF colour = 0;         // pen or brush
    LOGFONTW font{};             // font description
    bool faceResolved = false;   // font: the text backend looked its face up
    std::shared_ptr<TextFace> face;  // font: null when no font file serves it
    std::shared_ptr<Surface> surface;  // bitmap pixels
    bool dib = false;            // bitmap: a DIB section, its pixels reachable
    BITMAPINFOHEADER header{};   // DIB section: the header as made
    uint32_t masks[3] = {0, 0, 0};  // DIB section: red, green, blue masks at 16 and 32 bits
    uintptr_t selectedDc = 0;    // bitmap: the memory DC holding it
    RECT region{};               // region rectangle
};

// A device context.
struct Dc {
    bool memory = false;             // from CreateCompatibleDC
    std::shared_ptr<Surface> surface;  // where drawing goes
    uintptr_t pen = 0, brush = 0, font = 0, bitmap = 0;  // selected objects
    COLORREF textColour = 0;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    uint32_t align = TA_LEFT | TA_TOP;
    int rop = R2_COPYPEN;
    bool clipped = false;            // a clip rectangle is selected
    RECT clip{};                     // the clip rectangle
    POINT brushOrg{0, 0};
    POINT current{0, 0};             // current point of LineTo
};

// A headless window.
struct WindowRecord {
    std::shared_ptr<Surface> surface;  // its client area
};

// The service's tables; every member is used with mutex held.
struct State {
    std::mutex mutex;
    std::unordered_map<uintptr_t, Object> objects;
    std::unordered_map<uintptr_t, Dc> dcs;
    std::unordered_map<uintptr_t, WindowRecord> windows;
    uint64_t serial = 0;
    std::shared_ptr<Surface> screen;
    int logPixelsX = 96, logPixelsY = 96;
    uintptr_t stockObjects[18] = {};
    uintptr_t stockBitmap = 0;
};

// The tables, made on first use (stock objects and the screen included).
State& TheState();
// A new handle value of a kind.
uintptr_t NewId(State& s, Kind kind);
// The object of a handle when alive and of the kind; null otherwise (last error set).
Object* FindObject(State& s, const void* handle, Kind kind);
// The DC of a handle when alive; null otherwise (last error set).
Dc* FindDc(State& s, HDC hdc);
// The target of a DC: its surface, clip and raster operation.
Target TargetOf(Dc& dc);
// The clip box of a DC within its surface.
Box ClipOf(const Dc& dc);
// The selected object of a DC slot (a DC always holds one of each kind).
Object& Selected(State& s, uintptr_t id);

// Runs body(state, dc) on a live DC under the lock and answers its result; fallback otherwise.
template <class T, class F>
T WithDc(HDC hdc, T fallback, F body)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* dc = FindDc(s, hdc);
    return dc ? body(s, *dc) : fallback;
}

}  // namespace plat::gdi

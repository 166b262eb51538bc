// The memory backend of the drawing service: surfaces, objects, DCs, windows and DC state.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/error/LastError.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiMemory.h"
#include "platform/messages/Messages.h"
#include "platform/window/WindowQueue.h"

namespace plat {

namespace gdi {

namespace {

// The largest pixel store a bitmap may have.
constexpr int64_t kMaxSurfaceBytes = int64_t(256) << 20;
// The screen's size until set.
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

// Bytes per row, rounded up to a multiple of four. Five pixels at 16 bits are 80 bits: (80 + 31) /
// 32 = 3 words, so 12 bytes, two of them padding. The width is taken as 64-bit so that the product
// with bpp does not overflow int.
int64_t StrideOf(int64_t width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// A surface in the format that Surface has by default, zero filled. Null when the store can't be
// allocated; callers decide whether that is an error or means keeping what they had.
std::shared_ptr<Surface> NewSurface565(int w, int h)
{
    auto surface = std::make_shared<Surface>();
    if (!surface->Allocate(w, h)) return nullptr;
    return surface;
}

// Stock objects live in the same table as the others. The mark makes DeleteObject report success
// without removing them, and lets SelectObject put the stock bitmap into several DCs at once.
uintptr_t AddStock(State& s, Object o)
{
    o.stock = true;
    // The id is made before the move, because it needs the kind of o.
    const uintptr_t id = NewId(s, o.kind);
    s.objects.emplace(id, std::move(o));
    return id;
}

// A stock pen or brush of a colour and a style.
uintptr_t StockTool(State& s, Kind kind, COLORREF colour, int style)
{
    Object o;
    o.kind = kind;
    o.colour = colour;
    // One style argument serves both kinds: it goes to the pen's field or the brush's, and the
    // other field keeps its default.
    if (kind == Kind::Pen) o.penStyle = style;
    else o.brushStyle = uint32_t(style);
    return AddStock(s, std::move(o));
}

uintptr_t StockBrush(State& s, COLORREF colour, uint32_t style) { return StockTool(s, Kind::Brush, colour, int(style)); }

uintptr_t StockPen(State& s, COLORREF colour, int style) { return StockTool(s, Kind::Pen, colour, style); }

uintptr_t StockFont(State& s, int32_t height)
{
    Object o;
    o.kind = Kind::Font;
    o.font.lfHeight = height;
    o.font.lfWeight = FW_NORMAL;
    o.font.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Tahoma";
    // sizeof face counts the terminating zero, so the copied name is ended without a further step.
    std::memcpy(o.font.lfFaceName, face, sizeof face);
    return AddStock(s, std::move(o));
}

// Builds the state once for TheState. The ids stored in stockObjects stay valid for good, since
// DeleteObject leaves stock objects in place; NewDc depends on that for its default pen, brush and
// font.
State* MakeState()
{
    State* s = new State;
    s->screen = NewSurface565(kScreenWidth, kScreenHeight);
    s->stockObjects[WHITE_BRUSH] = StockBrush(*s, 0xFFFFFF, BS_SOLID);
    s->stockObjects[LTGRAY_BRUSH] = StockBrush(*s, 0xC0C0C0, BS_SOLID);
    s->stockObjects[GRAY_BRUSH] = StockBrush(*s, 0x808080, BS_SOLID);
    s->stockObjects[DKGRAY_BRUSH] = StockBrush(*s, 0x404040, BS_SOLID);
    s->stockObjects[BLACK_BRUSH] = StockBrush(*s, 0x000000, BS_SOLID);
    s->stockObjects[NULL_BRUSH] = StockBrush(*s, 0, BS_NULL);
    s->stockObjects[WHITE_PEN] = StockPen(*s, 0xFFFFFF, PS_SOLID);
    s->stockObjects[BLACK_PEN] = StockPen(*s, 0x000000, PS_SOLID);
    s->stockObjects[NULL_PEN] = StockPen(*s, 0, PS_NULL);
    s->stockObjects[SYSTEM_FONT] = StockFont(*s, -12);
    s->stockObjects[DEFAULT_GUI_FONT] = StockFont(*s, -11);
    Object mono;
    mono.kind = Kind::Bitmap;
    mono.surface = std::make_shared<Surface>();
    // Depth, format and palette have to be set before Allocate, which derives the stride and the
    // reachable entries from them: here 4 bytes a row and min(2, 1 << 1) = 2 entries.
    mono.surface->bpp = 1;
    mono.surface->format = Format::Indexed;
    mono.surface->palette = {0x000000, 0xFFFFFF};
    mono.surface->Allocate(1, 1);
    // The bitmap a memory DC holds until another is selected. It stands in stockBitmap and not in
    // stockObjects, so GetStockObject does not hand it out.
    s->stockBitmap = AddStock(*s, std::move(mono));
    return s;
}

// NewId puts the kind in the low four bits of a handle, so it can be read without the table or the
// lock. It does not show that the object still exists.
Kind KindOf(const void* handle) { return Kind(reinterpret_cast<uintptr_t>(handle) & 15); }

template <class H>
H HandleOf(uintptr_t id)
{
    return reinterpret_cast<H>(id);
}

// The reverse of HandleOf. Handles are table keys in pointer form and must not be dereferenced.
uintptr_t IdOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

// Nearest palette entry by |dR| + |dG| + |dB|, the first of equals.
uint32_t NearestEntry(const Surface& s, COLORREF c)
{
    int best = 0;
    // Above any real distance, which is at most 3 * 255 = 765, so the first entry examined becomes
    // the best so far.
    int bestDistance = 1 << 30;
    // Entries past reachable are skipped, since a pixel of this depth could not hold their index.
    // With no reachable entry the result is 0.
    for (int i = 0; i < s.reachable; ++i) {
        const COLORREF e = s.palette[size_t(i)];
        const int d = std::abs(int(GetRValue(e)) - GetRValue(c)) + std::abs(int(GetGValue(e)) - GetGValue(c)) +
                      std::abs(int(GetBValue(e)) - GetBValue(c));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            // An exact match can't be beaten, and stopping here keeps the first of several equal
            // entries.
            if (d == 0) break;
        }
    }
    return uint32_t(best);
}

// Adds one selection of id to a DC slot, taking one from the object it replaces.
void Reselect(State& s, uintptr_t& slot, uintptr_t id)
{
    // An empty slot is 0 and holds no count. Passing id 0 therefore only releases, which is how
    // DropDc uses it.
    if (slot) {
        auto old = s.objects.find(slot);
        if (old != s.objects.end()) --old->second.selections;
    }
    slot = id;
    // Reselecting the same id takes one and adds one, so its count stays as it was. The id must be
    // in the table, as at() throws otherwise.
    if (id) ++s.objects.at(id).selections;
}

// Removes a DC, releasing what it has selected.
void DropDc(State& s, uintptr_t id)
{
    // The DC must exist; callers look it up first under the same lock. The reference is used up to
    // the erase, which ends it.
    Dc& dc = s.dcs.at(id);
    Reselect(s, dc.pen, 0);
    Reselect(s, dc.brush, 0);
    Reselect(s, dc.font, 0);
    if (dc.bitmap) {
        Object& b = s.objects.at(dc.bitmap);
        // Ownership is given up before the slot is cleared, because the slot is what leads to the
        // bitmap. Without this SelectObject would go on refusing the bitmap to other DCs. The
        // stock bitmap has no owner, so the test fails for it.
        if (b.selectedDc == id) b.selectedDc = 0;
        Reselect(s, dc.bitmap, 0);
    }
    s.dcs.erase(id);
}

// Creates a DC with the default pen, brush and font selected. The caller holds the lock. For a
// memory DC the surface argument is replaced by that of the stock bitmap, so CreateCompatibleDC
// may pass null.
HDC NewDc(State& s, std::shared_ptr<Surface> surface, bool memory)
{
    Dc dc;
    dc.memory = memory;
    dc.surface = std::move(surface);
    const uintptr_t id = NewId(s, Kind::Dc);
    // The record goes into the table first and the selections are made on the stored one, so that
    // the counts belong to slots that DropDc will later release.
    Dc& made = s.dcs.emplace(id, std::move(dc)).first->second;
    Reselect(s, made.pen, s.stockObjects[BLACK_PEN]);
    Reselect(s, made.brush, s.stockObjects[WHITE_BRUSH]);
    Reselect(s, made.font, s.stockObjects[SYSTEM_FONT]);
    if (memory) {
        Reselect(s, made.bitmap, s.stockBitmap);
        // The surface must match the bitmap slot. SelectObject keeps the two together in the same
        // way when the bitmap changes.
        made.surface = s.objects.at(s.stockBitmap).surface;
    }
    return HandleOf<HDC>(id);
}

// The record of a handle in a table; null with the last error set when it is not there.
template <class Table>
typename Table::mapped_type* Lookup(Table& table, const void* handle)
{
    auto it = table.find(IdOf(handle));
    if (it == table.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

// The caller must hold the lock for as long as it uses the record, since DestroyWindow can erase
// it.
WindowRecord* FindWindow(State& s, HWND window) { return Lookup(s.windows, window); }

// Runs body(state, window) on a live window under the lock; false otherwise.
template <class F>
bool WithWindow(HWND window, F body)
{
    State& s = TheState();
    // The lock is held while body runs, and std::mutex can't be taken twice by one thread, so body
    // must not call a function here that locks.
    std::lock_guard<std::mutex> lock(s.mutex);
    WindowRecord* w = FindWindow(s, window);
    return w && body(s, *w);
}

// A client area the surface limit allows; sets the last error when not.
bool ClientSizeOk(int width, int height)
{
    // Two bytes a pixel, computed in 64 bits: 16384 by 8192 gives exactly 256 MiB and still
    // passes. Zero is allowed on either side, so a window may have an empty client area.
    if (width >= 0 && height >= 0 && int64_t(width) * height * 2 <= kMaxSurfaceBytes) return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// A bitmap object around a surface.
HBITMAP AddBitmap(State& s, std::shared_ptr<Surface> surface, bool dib)
{
    Object o;
    o.kind = Kind::Bitmap;
    o.surface = std::move(surface);
    o.dib = dib;
    const uintptr_t id = NewId(s, Kind::Bitmap);
    // The object shares the surface with whoever else holds it, so a DC drawing on it and the
    // bitmap see the same pixels.
    s.objects.emplace(id, std::move(o));
    return HandleOf<HBITMAP>(id);
}

// Reads the layout a DIB header asks for into surface; false when it is not one offered.
bool LayoutOf(const BITMAPINFO& info, uint32_t usage, Surface& surface, uint32_t masks[3])
{
    // The checks run before any size is computed. A negative height passes, as it asks for a
    // top-down bitmap. On failure surface may be partly filled, so the caller must discard it.
    const BITMAPINFOHEADER& h = info.bmiHeader;
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1 ||
        usage != DIB_RGB_COLORS)
        return false;
    uint32_t given[3] = {0, 0, 0};
    // With BI_BITFIELDS the three masks, red, green and blue, stand where the colour table would
    // be.
    if (h.biCompression == BI_BITFIELDS) std::memcpy(given, info.bmiColors, sizeof given);
    else if (h.biCompression != BI_RGB) return false;
    surface.bpp = h.biBitCount;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8: {
        if (h.biCompression != BI_RGB) return false;
        // A count of zero means the full table for the depth: 4 bits give 16 entries. A count
        // above the depth's range is kept up to 256, and Allocate then limits what pixels can
        // reach.
        const uint32_t entries = h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount;
        if (entries > 256) return false;
        surface.format = Format::Indexed;
        surface.palette.resize(entries);
        for (uint32_t i = 0; i < entries; ++i) {
            const RGBQUAD& q = info.bmiColors[i];
            // RGBQUAD stores blue first while COLORREF has red in the low byte, so the channels
            // are moved one by one and not copied as a block.
            surface.palette[i] = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
        return true;
    }
    case 16:
        // Plain BI_RGB at 16 bits means 5-5-5. The 5-6-5 layout has to be asked for through its
        // masks.
        if (h.biCompression == BI_RGB || (given[0] == 0x7C00 && given[1] == 0x03E0 && given[2] == 0x001F)) {
            surface.format = Format::Rgb555;
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
            return true;
        }
        if (given[0] == 0xF800 && given[1] == 0x07E0 && given[2] == 0x001F) {
            surface.format = Format::Rgb565;
            masks[0] = 0xF800, masks[1] = 0x07E0, masks[2] = 0x001F;
            return true;
        }
        return false;
    case 24:
        // The masks stay as the caller set them, which is zero in CreateDIBSection.
        if (h.biCompression != BI_RGB) return false;
        surface.format = Format::Bgr24;
        return true;
    case 32:
        // One byte order is offered at 32 bits, so explicit masks are accepted when they name that
        // order and refused otherwise.
        if (h.biCompression == BI_BITFIELDS &&
            !(given[0] == 0xFF0000 && given[1] == 0x00FF00 && given[2] == 0x0000FF))
            return false;
        surface.format = Format::Bgrx32;
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
        return true;
    default:
        return false;
    }
}

// Colours of the system: the classic grey scheme.
constexpr COLORREF kSysColors[] = {
    0xC0C0C0,  //  0 scroll bar
    0x808000,  //  1 desktop
    0x800000,  //  2 active caption
    0x808080,  //  3 inactive caption
    0xC0C0C0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x000000,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0xFFFFFF,  //  9 caption text
    0xC0C0C0,  // 10 active border
    0xC0C0C0,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x800000,  // 13 highlight
    0xFFFFFF,  // 14 highlighted text
    0xC0C0C0,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC0C0C0,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x000000,  // 21 3D dark shadow
    0xC0C0C0,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
    0xC0C0C0,  // 25 static
    0x000000,  // 26 static text
};

}  // namespace

// Sizes the surface and gives it a zeroed store. Format, bpp and, for indexed formats, the palette
// must be set first. The size fields change even when the allocation fails, so a failed surface is
// to be dropped.
bool Surface::Allocate(int w, int h)
{
    width = w;
    height = h;
    stride = StrideOf(w, bpp);
    // The smaller of the palette's size and what the depth can index: 200 entries at 4 bits leave
    // 16 reachable. Other formats have no palette and get 0.
    reachable = format == Format::Indexed ? std::min(int(palette.size()), 1 << bpp) : 0;
    const int64_t bytes = stride * h;
    // At least one byte is asked for, so an empty surface still has a non-null store and null
    // means failure alone. The trailing parentheses zero the memory.
    store.reset(new (std::nothrow) uint8_t[size_t(bytes ? bytes : 1)]());
    return store != nullptr;
}

// Turns a colour into the raw pixel value of this format. COLORREF has red in the low byte and the
// raw formats have blue there: 0x0000FF, pure red, becomes 0x7C00 in 5-5-5 and 0xFF0000 at 24 or
// 32 bits.
uint32_t Surface::Encode(COLORREF c) const
{
    const uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    switch (format) {
    case Format::Rgb565: return Encode565(c);
    case Format::Rgb555: return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case Format::Bgr24:
    case Format::Bgrx32: return b | g << 8 | r << 16;
    case Format::Indexed: return NearestEntry(*this, c);
    }
    return 0;
}

// The reverse of Encode, though not exact for reduced formats: in 5-5-5 a channel of 255 is stored
// as 31 and comes back as 31 << 3 = 248.
COLORREF Surface::Decode(uint32_t v) const
{
    switch (format) {
    case Format::Rgb565: return Decode565(v);
    case Format::Rgb555:
        return RGB(uint8_t(((v >> 10) & 31) << 3), uint8_t(((v >> 5) & 31) << 3), uint8_t((v & 31) << 3));
    case Format::Bgr24:
    case Format::Bgrx32: return RGB(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    // An index past the palette reads as black. That can occur when the colour table is shorter
    // than the depth allows.
    case Format::Indexed: return v < palette.size() ? palette[v] : 0;
    }
    return 0;
}

// Fills the pixels from x0 up to but not including x1 on row y, combining them by the target's
// raster operation. raw is already in the surface's format. The clip box is what keeps writes
// inside the store, so a target should get its box from ClipOf.
void Span(const Target& t, int64_t y, int64_t x0, int64_t x1, uint32_t raw)
{
    if (y < t.clip.top || y >= t.clip.bottom) return;
    x0 = std::max(x0, t.clip.left);
    x1 = std::min(x1, t.clip.right);
    if (x0 >= x1) return;
    Surface& s = *t.surface;
    // Plain copying at 16 bits needs no read of the old pixel, so the row is filled directly.
    // Other depths and operations go pixel by pixel below.
    if (t.rop == R2_COPYPEN && s.bpp == 16) {
        uint8_t* row = s.Row(int(y));
        uint16_t* p = reinterpret_cast<uint16_t*>(row) + x0;
        std::fill(p, p + (x1 - x0), uint16_t(raw));
        return;
    }
    // Raster operations may invert bits; the mask is passed so that the result can be held to the
    // bits a pixel has.
    const uint32_t mask = s.Mask();
    for (int64_t x = x0; x < x1; ++x) {
        const int xi = int(x), yi = int(y);
        s.Write(xi, yi, t.rop == R2_COPYPEN ? raw : ApplyRop(t.rop, raw, s.Read(xi, yi), mask));
    }
}

State& TheState()
{
    // Initialised once, even when several threads arrive together, as the language guarantees for
    // a local static. The state is held by pointer and not destroyed at exit, so late callers
    // still find it. Access to its contents needs the mutex.
    static State* state = MakeState();
    return *state;
}

// Serial above, kind in the low four bits: serial 5 and kind 3 give 0x53. The serial rises with
// each id across all tables, so handles of deleted objects are not given out again and a stale one
// fails its lookup. Kind values must stay below 16.
uintptr_t NewId(State& s, Kind kind) { return uintptr_t(++s.serial) << 4 | uintptr_t(kind); }

// Checks the kind of the stored record as well as its presence, with the same last error for both
// failures.
Object* FindObject(State& s, const void* handle, Kind kind)
{
    Object* o = Lookup(s.objects, handle);
    if (o && o->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return o;
}

Dc* FindDc(State& s, HDC hdc) { return Lookup(s.dcs, hdc); }

// The drawable area of a DC, in surface pixels with right and bottom excluded. On a 240 by 320
// surface a clip of 200, 10, 300, 50 gives 200, 10, 240, 50. The surface's size is read at each
// call, so a resized window is followed.
Box ClipOf(const Dc& dc)
{
    Box b{0, 0, dc.surface->width, dc.surface->height};
    if (dc.clipped) {
        b.left = std::max<int64_t>(b.left, dc.clip.left);
        b.top = std::max<int64_t>(b.top, dc.clip.top);
        b.right = std::min<int64_t>(b.right, dc.clip.right);
        b.bottom = std::min<int64_t>(b.bottom, dc.clip.bottom);
    }
    // Disjoint areas would leave edges that cross; one empty form spares callers from handling
    // those.
    if (b.Empty()) b = Box{0, 0, 0, 0};
    return b;
}

// The target holds a bare pointer to the surface, so it must not outlive the DC's hold on it.
Target TargetOf(Dc& dc) { return Target{dc.surface.get(), ClipOf(dc), dc.rop}; }

Object& Selected(State& s, uintptr_t id) { return s.objects.at(id); }

}  // namespace gdi

using namespace gdi;

// ---- Screen and headless windows.

void SetScreenSize(int width, int height)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (width < 0 || height < 0) return;
    // The new screen replaces the old one if it could be allocated. DCs made earlier share the old
    // surface and keep drawing on that, not on the new one.
    if (auto screen = NewSurface565(width, height)) s.screen = std::move(screen);
}

void SetLogPixels(int perInchX, int perInchY)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.logPixelsX = perInchX;
    s.logPixelsY = perInchY;
}

HWND CreateHeadlessWindow(int clientWidth, int clientHeight)
{
    HWND window = nullptr;
    {
        State& s = TheState();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Size and memory are checked before an id is made, so a refused call leaves the table
        // unchanged.
        if (!ClientSizeOk(clientWidth, clientHeight)) return nullptr;
        WindowRecord w;
        w.surface = NewSurface565(clientWidth, clientHeight);
        if (!w.surface) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        const uintptr_t id = NewId(s, Kind::Window);
        s.windows.emplace(id, std::move(w));
        window = HandleOf<HWND>(id);
    }
    // Its messages go to the queue of the thread creating it.
    AttachWindowQueue(window);
    return window;
}

bool DestroyWindow(HWND window)
{
    // The window layer ends what it keeps of the window first (its procedure hears WM_DESTROY).
    if (WithWindow(window, [](State&, WindowRecord&) { return true; })) window::BeforeDestroy(window);
    // The window is looked up again, because the lock was free in between and the window's
    // procedure may have destroyed it already. DCs still open on it share its surface, so erasing
    // the record does not take the pixels from them.
    if (!WithWindow(window, [&](State& s, WindowRecord&) { return s.windows.erase(IdOf(window)) == 1; }))
        return false;
    DetachWindowQueue(window);
    return true;
}

bool GetClientRect(HWND window, RECT* out)
{
    // Origin at 0, 0, so right and bottom equal the width and height. A null out gives false
    // without setting the last error.
    return WithWindow(window, [&](State&, WindowRecord& w) {
        if (out) *out = RECT{0, 0, w.surface->width, w.surface->height};
        return out != nullptr;
    });
}

bool SetClientSize(HWND window, int clientWidth, int clientHeight)
{
    return WithWindow(window, [&](State&, WindowRecord& w) {
        if (!ClientSizeOk(clientWidth, clientHeight)) return false;
        // Resized in place, so that DCs of the window keep drawing on it.
        Surface resized;
        // The new store is allocated in a separate surface first, so a failure leaves the window
        // as it was.
        if (!resized.Allocate(clientWidth, clientHeight)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        *w.surface = std::move(resized);
        return true;
    });
}

bool GetWindowSurface(HWND window, WindowSurface* out)
{
    // Gives direct access to the pixels. The stride is in bytes, not pixels. The pointer is to the
    // current store, which SetClientSize replaces, so it has to be fetched again after a resize.
    return WithWindow(window, [&](State&, WindowRecord& w) {
        if (!out) return false;
        const Surface& surface = *w.surface;
        *out = WindowSurface{reinterpret_cast<const uint16_t*>(surface.store.get()), surface.width, surface.height,
                             int(surface.stride)};
        return true;
    });
}

// ---- Device contexts.

HDC GetDC(HWND window)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A null window means the whole screen. Each call makes a DC of its own with default settings,
    // which ReleaseDC or DeleteDC must end.
    if (!window) return NewDc(s, s.screen, false);
    WindowRecord* w = FindWindow(s, window);
    return w ? NewDc(s, w->surface, false) : nullptr;
}

HDC GetWindowDC(HWND window) { return GetDC(window); }

int ReleaseDC(HWND, HDC hdc)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* dc = FindDc(s, hdc);
    // Memory DCs are refused and have to go through DeleteDC. The window argument plays no part.
    if (!dc || dc->memory) return 0;
    DropDc(s, IdOf(hdc));
    return 1;
}

HDC CreateCompatibleDC(HDC hdc)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The given DC is only checked to exist; nothing is taken from it. The new one starts on the 1
    // by 1 stock bitmap, so a bitmap must be selected before it is of use for drawing.
    if (hdc && !FindDc(s, hdc)) return nullptr;
    return NewDc(s, nullptr, true);
}

bool DeleteDC(HDC hdc)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!FindDc(s, hdc)) return false;
    DropDc(s, IdOf(hdc));
    return true;
}

int GetDeviceCaps(HDC hdc, int index)
{
    // Size and depth come from the DC's current surface. A new memory DC thus reports 1 by 1 at 1
    // bit until a bitmap is selected.
    return WithDc(hdc, 0, [&](State& s, Dc& dc) {
        switch (index) {
        case TECHNOLOGY: return DT_RASDISPLAY;
        case HORZRES: return dc.surface->width;
        case VERTRES: return dc.surface->height;
        case BITSPIXEL: return dc.surface->bpp;
        case PLANES: return 1;
        case LOGPIXELSX: return s.logPixelsX;
        case LOGPIXELSY: return s.logPixelsY;
        default: return 0;
        }
    });
}

COLORREF GetSysColor(int index)
{
    // Callers may pass the index with the system colour flag added; it is removed before the range
    // check. An unknown index gives 0, which can't be told from black.
    index &= ~SYS_COLOR_INDEX_FLAG;
    if (index < 0 || index >= int(sizeof kSysColors / sizeof kSysColors[0])) return 0;
    return kSysColors[index];
}

// ---- Objects.

HPEN CreatePen(int style, int width, COLORREF colour)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The range test covers the styles numbered from PS_SOLID to PS_NULL.
    if (style < PS_SOLID || style > PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Object o;
    o.kind = Kind::Pen;
    o.penStyle = style;
    // Zero and negative widths become one pixel.
    o.penWidth = std::max(width, 1);
    // The top byte of a COLORREF is not part of the colour and is dropped, so that later
    // comparisons and conversions see the three channels alone.
    o.colour = colour & 0xFFFFFF;
    const uintptr_t id = NewId(s, Kind::Pen);
    s.objects.emplace(id, std::move(o));
    return HandleOf<HPEN>(id);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* description)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Solid and null are the two styles offered; others, such as hatches and patterns, are
    // refused.
    if (!description || (description->lbStyle != BS_SOLID && description->lbStyle != BS_NULL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Object o;
    o.kind = Kind::Brush;
    o.brushStyle = description->lbStyle;
    o.colour = description->lbColor & 0xFFFFFF;
    const uintptr_t id = NewId(s, Kind::Brush);
    s.objects.emplace(id, std::move(o));
    return HandleOf<HBRUSH>(id);
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    const LOGBRUSH solid{BS_SOLID, colour, 0};
    // No lock is taken here, because CreateBrushIndirect takes it and the mutex can't be taken
    // twice.
    return CreateBrushIndirect(&solid);
}

HFONT CreateFontIndirectW(const LOGFONTW* description)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!description) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Object o;
    o.kind = Kind::Font;
    o.font = *description;
    // The caller's name may fill the whole array, so its last character is forced to zero to keep
    // the string ended.
    o.font.lfFaceName[kLfFaceSize - 1] = 0;
    const uintptr_t id = NewId(s, Kind::Font);
    s.objects.emplace(id, std::move(o));
    return HandleOf<HFONT>(id);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Object o;
    o.kind = Kind::Region;
    // Edges are put in order: 50, 40, 10, 20 is stored as 10, 20, 50, 40. ClipOf can then rely on
    // left not being above right.
    o.region = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    const uintptr_t id = NewId(s, Kind::Region);
    s.objects.emplace(id, std::move(o));
    return HandleOf<HRGN>(id);
}

HRGN CreateRectRgnIndirect(const RECT* r)
{
    if (!r) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Without a DC the screen is the model. With one it is the DC's present surface, so a new
    // memory DC, still on its stock bitmap, yields a 1-bit bitmap.
    const Surface* like = s.screen.get();
    if (hdc) {
        Dc* dc = FindDc(s, hdc);
        if (!dc) return nullptr;
        like = dc->surface.get();
    }
    // Both sides must be positive here, unlike a window's client area. The padded stride is used,
    // so the limit applies to the bytes really stored.
    if (width <= 0 || height <= 0 || StrideOf(width, like->bpp) * height > kMaxSurfaceBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto surface = std::make_shared<Surface>();
    // The format is copied before Allocate, which needs it for the stride. The palette is a copy,
    // so changing one bitmap's colours does not affect the other.
    surface->bpp = like->bpp;
    surface->format = like->format;
    surface->palette = like->palette;
    if (!surface->Allocate(width, height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return AddBitmap(s, std::move(surface), false);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, uint32_t usage, void** bits, void*, uint32_t)
{
    // Cleared first, so that each failure below leaves the caller with null and not an old
    // pointer.
    if (bits) *bits = nullptr;
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto surface = std::make_shared<Surface>();
    uint32_t masks[3] = {0, 0, 0};
    if (!info || !LayoutOf(*info, usage, *surface, masks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The height is widened before the sign is changed, since the lowest 32-bit value has no
    // positive counterpart in int.
    const int64_t rows = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
    // A 24-bit bitmap 10 wide and -4 high has 240 bits a row, padded to 32 bytes, and 4 rows: 128
    // bytes.
    const int64_t bytes = StrideOf(h.biWidth, h.biBitCount) * rows;
    if (bytes > kMaxSurfaceBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    surface->topDown = h.biHeight < 0;
    if (!surface->Allocate(h.biWidth, int(rows))) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The surface pointer is copied, not moved, because its store is still needed below for bits.
    HBITMAP made = AddBitmap(s, surface, true);
    Object& o = s.objects.at(IdOf(made));
    // The caller's header is kept, with the sign of its height, for GetObjectW to return. The
    // image size is replaced by the computed one, whatever the caller gave.
    o.header = h;
    o.header.biSizeImage = uint32_t(bytes);
    std::memcpy(o.masks, masks, sizeof masks);
    // The caller writes straight into the store that drawing uses. The pointer is good as long as
    // the bitmap's surface lives; the caller must not free it.
    if (bits) *bits = surface->store.get();
    return made;
}

uint32_t SetDIBColorTable(HDC hdc, uint32_t start, uint32_t count, const RGBQUAD* colours)
{
    return WithDc(hdc, uint32_t(0), [&](State& s, Dc& dc) -> uint32_t {
        Object& bitmap = Selected(s, dc.bitmap);
        Surface& surface = *bitmap.surface;
        const uint32_t limit = 1u << surface.bpp;
        if (!bitmap.dib || surface.format != Format::Indexed || colours == nullptr || start >= limit) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Entries beyond the depth are cut off: at 4 bits, start 14 and count 5 set entries 14 and
        // 15 and return 2.
        const uint32_t n = std::min(count, limit - start);
        // A table shorter than needed grows, with any gap before start filled with black, and the
        // stored header is kept in step.
        if (surface.palette.size() < start + n) {
            surface.palette.resize(start + n, 0);
            bitmap.header.biClrUsed = uint32_t(surface.palette.size());
        }
        for (uint32_t i = 0; i < n; ++i)
            surface.palette[start + i] = RGB(colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue);
        // Renewed after growth, or NearestEntry would not consider the added entries. The pixels
        // keep their indices and so take on the new colours.
        surface.reachable = std::min(int(surface.palette.size()), int(limit));
        return n;
    });
}

HGDIOBJ GetStockObject(int number)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Numbers inside the range with no object behind them hold 0 and give null too.
    if (number < 0 || number >= int(sizeof s.stockObjects / sizeof s.stockObjects[0]) || !s.stockObjects[number])
        return nullptr;
    return HandleOf<HGDIOBJ>(s.stockObjects[number]);
}

uint32_t GetObjectType(HGDIOBJ object)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    const uintptr_t id = IdOf(object);
    // DCs have their own table, so it is searched first; ids are unique across the tables, so a
    // handle can't match in both.
    if (auto dc = s.dcs.find(id); dc != s.dcs.end()) return dc->second.memory ? OBJ_MEMDC : OBJ_DC;
    auto it = s.objects.find(id);
    if (it == s.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (it->second.kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    default: return 0;
    }
}

int GetObjectW(HGDIOBJ object, int size, void* out)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.objects.find(IdOf(object));
    if (it == s.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const Object& o = it->second;
    // The description is built whole, then as much as asked for (and as the kind has) copied out.
    union {
        LOGPEN pen;
        LOGBRUSH brush;
        LOGFONTW font;
        DIBSECTION dib;
    } d;
    // Cleared whole, so fields and padding that are not set below reach the caller as zero.
    std::memset(&d, 0, sizeof d);
    int full = 0;
    switch (o.kind) {
    case Kind::Pen:
        d.pen = LOGPEN{uint32_t(o.penStyle), POINT{o.penWidth, 0}, o.colour};
        full = sizeof(LOGPEN);
        break;
    case Kind::Brush:
        d.brush = LOGBRUSH{o.brushStyle, o.colour, 0};
        full = sizeof(LOGBRUSH);
        break;
    case Kind::Font:
        d.font = o.font;
        full = sizeof(LOGFONTW);
        break;
    case Kind::Bitmap: {
        const Surface& sf = *o.surface;
        d.dib.dsBm = BITMAP{0, sf.width, sf.height, int32_t(sf.stride), 1, uint16_t(sf.bpp),
                            o.dib ? sf.store.get() : nullptr};
        full = sizeof(BITMAP);
        // A DIB gives the long form when the buffer has room or when just the size is asked for. A
        // buffer that fits BITMAP but not DIBSECTION gets the short form, which is the first part
        // of the long one.
        if (o.dib && (!out || size >= int(sizeof(DIBSECTION)))) {
            d.dib.dsBmih = o.header;
            std::memcpy(d.dib.dsBitfields, o.masks, sizeof o.masks);
            full = sizeof(DIBSECTION);
        }
        break;
    }
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!out) return full;
    // For bitmaps the test is against the short form, since full has already been fitted to the
    // buffer above.
    if (size < (o.kind == Kind::Bitmap ? int(sizeof(BITMAP)) : full)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(out, &d, size_t(full));
    return full;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* dc = FindDc(s, hdc);
    if (!dc) return nullptr;
    const uintptr_t id = IdOf(object);
    auto it = s.objects.find(id);
    if (it == s.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Object& o = it->second;
    uintptr_t* slot = nullptr;
    switch (o.kind) {
    case Kind::Pen: slot = &dc->pen; break;
    case Kind::Brush: slot = &dc->brush; break;
    case Kind::Font: slot = &dc->font; break;
    case Kind::Bitmap:
        // A bitmap can be selected into memory DCs alone, and into one at a time. Selecting it
        // again into the DC that holds it is allowed.
        if (!dc->memory || (o.selectedDc && o.selectedDc != IdOf(hdc))) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        slot = &dc->bitmap;
        break;
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const uintptr_t previous = *slot;
    if (o.kind == Kind::Bitmap) {
        // A memory DC has a bitmap from NewDc onwards, so previous is a valid id here.
        Object& old = s.objects.at(previous);
        // The old owner is cleared before the new one is set. In the other order, reselecting the
        // same bitmap would erase the ownership just recorded.
        if (old.selectedDc == IdOf(hdc)) old.selectedDc = 0;
        if (!o.stock) o.selectedDc = IdOf(hdc);
        dc->surface = o.surface;
    }
    // Last, because it overwrites the slot from which previous was read.
    Reselect(s, *slot, id);
    return HandleOf<HGDIOBJ>(previous);
}

namespace {

// SelectObject for one kind of handle: null when the handle is of another kind.
template <class H>
H SelectOfKind(HDC hdc, H object, Kind kind)
{
    // Read from the handle's bits, so a wrong kind is refused before the DC's selection can
    // change. Without it a brush passed as a pen would replace the brush.
    if (KindOf(object) != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The cast to HGDIOBJ picks the general overload; with the typed handle the call would come
    // back here without end.
    return static_cast<H>(SelectObject(hdc, static_cast<HGDIOBJ>(object)));
}

}  // namespace

HPEN SelectObject(HDC hdc, HPEN pen) { return SelectOfKind(hdc, pen, Kind::Pen); }

HBRUSH SelectObject(HDC hdc, HBRUSH brush) { return SelectOfKind(hdc, brush, Kind::Brush); }

HFONT SelectObject(HDC hdc, HFONT font) { return SelectOfKind(hdc, font, Kind::Font); }

HBITMAP SelectObject(HDC hdc, HBITMAP bitmap) { return SelectOfKind(hdc, bitmap, Kind::Bitmap); }

HGDIOBJ GetCurrentObject(HDC hdc, uint32_t kind)
{
    return WithDc(hdc, HGDIOBJ(nullptr), [&](State&, Dc& dc) {
        switch (kind) {
        case OBJ_PEN: return HandleOf<HGDIOBJ>(dc.pen);
        case OBJ_BRUSH: return HandleOf<HGDIOBJ>(dc.brush);
        case OBJ_FONT: return HandleOf<HGDIOBJ>(dc.font);
        case OBJ_BITMAP: return HandleOf<HGDIOBJ>(dc.bitmap);
        // Regions can't be asked for: SelectClipRgn copies the rectangle and keeps no handle.
        default: SetLastError(ERROR_INVALID_PARAMETER); return HGDIOBJ(nullptr);
        }
    });
}

bool DeleteObject(HGDIOBJ object)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.objects.find(IdOf(object));
    if (it == s.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Success is reported though nothing is removed, so callers may delete stock objects like
    // their own.
    if (it->second.stock) return true;
    // An object still selected in some DC stays, since the slots refer to it by id and Reselect
    // and Selected expect to find it. Select another object first, then delete.
    if (it->second.selections > 0) {
        SetLastError(ERROR_BUSY);
        return false;
    }
    s.objects.erase(it);
    return true;
}

// ---- DC state.

namespace {

template <class T>
T Exchange(T& field, T value)
{
    // Copied before the write, as field is a reference to the DC's own value.
    const T old = field;
    field = value;
    return old;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    // The top byte is dropped, so a stored colour can't be equal to CLR_INVALID, the value that
    // reports failure.
    return WithDc(hdc, CLR_INVALID, [&](State&, Dc& dc) { return Exchange(dc.textColour, c & 0xFFFFFF); });
}

COLORREF GetTextColor(HDC hdc) { return WithDc(hdc, CLR_INVALID, [](State&, Dc& dc) { return dc.textColour; }); }

COLORREF SetBkColor(HDC hdc, COLORREF c)
{
    return WithDc(hdc, CLR_INVALID, [&](State&, Dc& dc) { return Exchange(dc.bkColour, c & 0xFFFFFF); });
}

COLORREF GetBkColor(HDC hdc) { return WithDc(hdc, CLR_INVALID, [](State&, Dc& dc) { return dc.bkColour; }); }

int SetBkMode(HDC hdc, int mode)
{
    return WithDc(hdc, 0, [&](State&, Dc& dc) {
        if (mode != TRANSPARENT && mode != OPAQUE) {
            SetLastError(ERROR_INVALID_PARAMETER);
            // Zero is neither of the two modes, so it marks a refused call, and the mode stays
            // unchanged.
            return 0;
        }
        return Exchange(dc.bkMode, mode);
    });
}

int GetBkMode(HDC hdc) { return WithDc(hdc, 0, [](State&, Dc& dc) { return dc.bkMode; }); }

uint32_t SetTextAlign(HDC hdc, uint32_t flags)
{
    // The two constants together cover the horizontal and vertical alignment bits. Others are
    // dropped, such as TA_UPDATECP: flags 0x19 are stored as 0x18.
    return WithDc(hdc, uint32_t(0), [&](State&, Dc& dc) { return Exchange(dc.align, flags & (TA_CENTER | TA_BASELINE)); });
}

uint32_t GetTextAlign(HDC hdc) { return WithDc(hdc, uint32_t(0), [](State&, Dc& dc) { return dc.align; }); }

int SetROP2(HDC hdc, int rop)
{
    return WithDc(hdc, 0, [&](State&, Dc& dc) {
        // The operations are numbered without gaps from R2_BLACK to R2_WHITE, so a range test is
        // enough. Zero lies outside and reports failure.
        if (rop < R2_BLACK || rop > R2_WHITE) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return Exchange(dc.rop, rop);
    });
}

int GetROP2(HDC hdc) { return WithDc(hdc, 0, [](State&, Dc& dc) { return dc.rop; }); }

bool SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return WithDc(hdc, false, [&](State&, Dc& dc) {
        // The old origin is handed out before it is overwritten; previous may be null.
        if (previous) *previous = dc.brushOrg;
        dc.brushOrg = POINT{x, y};
        return true;
    });
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    return WithDc(hdc, RGN_ERROR, [&](State& s, Dc& dc) {
        // No region means no clipping beyond the surface's own edges.
        if (!region) {
            dc.clipped = false;
            return SIMPLEREGION;
        }
        const Object* r = FindObject(s, region, Kind::Region);
        if (!r) return RGN_ERROR;
        dc.clipped = true;
        // The rectangle is copied, so the region is not counted as selected and may be changed or
        // deleted afterwards without effect on the DC.
        dc.clip = r->region;
        // A clip wholly outside the surface is still kept, and drawing then has no effect; the
        // result tells the caller so.
        return ClipOf(dc).Empty() ? NULLREGION : SIMPLEREGION;
    });
}

int GetClipBox(HDC hdc, RECT* out)
{
    return WithDc(hdc, RGN_ERROR, [&](State&, Dc& dc) {
        if (!out) return RGN_ERROR;
        // The box is already cut to the surface, so it may be smaller than the region selected.
        // When nothing is left it is all zeros.
        const Box b = ClipOf(dc);
        *out = RECT{int32_t(b.left), int32_t(b.top), int32_t(b.right), int32_t(b.bottom)};
        return b.Empty() ? NULLREGION : SIMPLEREGION;
    });
}

}  // namespace plat

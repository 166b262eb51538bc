// The memory backend's primitives: pixels, lines, polygons, rectangles and copies between DCs.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/error/LastError.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObserver.h"
#include "platform/gdi/GdiMemory.h"
#include "platform/gdi/TablasTrazo.h"

namespace plat {

using namespace gdi;

namespace {

// A pen as the primitives use it.
struct PenUse {
    bool visible;   // not the null pen
    int width;      // pixels
    uint8_t dash;   // dash bits of a thin pen
    uint32_t raw;   // stored value of its colour
};

PenUse PenOf(State& s, Dc& dc)
{
    const Object& pen = Selected(s, dc.pen);
    return PenUse{pen.penStyle != PS_NULL, pen.penWidth, kTablaGuiones[pen.penStyle].bits, dc.surface->Encode(pen.colour)};
}

// The brush as the primitives use it: false for the hollow brush.
bool BrushOf(State& s, Dc& dc, uint32_t& raw)
{
    const Object& brush = Selected(s, dc.brush);
    raw = dc.surface->Encode(brush.colour);
    return brush.brushStyle != BS_NULL;
}

// A one-pixel line from a to b, b not drawn: one pixel per step of the major axis, the minor axis
// rounded; pixel i passes when bit (phase + i) mod 8 of dash is set. Only the steps that can fall
// inside the clip are visited, so any 32-bit end points are cheap.
void ThinSegment(const Target& t, int64_t ax, int64_t ay, int64_t bx, int64_t by, uint32_t raw, uint8_t dash,
                 uint32_t phase)
{
    const int64_t dx = bx - ax, dy = by - ay;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Major and minor axes: m along the major one, n along the minor one.
    const int64_t m0 = xMajor ? ax : ay, n0 = xMajor ? ay : ax;
    const int64_t dm = xMajor ? dx : dy, dn = xMajor ? dy : dx;
    const int64_t steps = std::llabs(dm), rise = std::llabs(dn);
    if (steps == 0) return;
    const int64_t sm = dm > 0 ? 1 : -1, sn = dn >= 0 ? 1 : -1;
    // Steps whose major coordinate lies inside the clip.
    const int64_t lo = xMajor ? t.clip.left : t.clip.top, hi = (xMajor ? t.clip.right : t.clip.bottom) - 1;
    int64_t first = sm > 0 ? lo - m0 : m0 - hi, last = sm > 0 ? hi - m0 : m0 - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps - 1);
    if (first > last) return;
    // Minor offset of step i: floor((2 i rise + steps) / (2 steps)), kept as quotient and remainder.
    const __int128 start = __int128(2) * first * rise + steps;
    int64_t q = int64_t(start / (2 * steps)), r = int64_t(start % (2 * steps));
    for (int64_t i = first; i <= last; ++i) {
        if ((dash >> ((phase + uint64_t(i)) & 7)) & 1) {
            const int64_t m = m0 + sm * i, n = n0 + sn * q;
            Plot(t, xMajor ? m : n, xMajor ? n : m, raw);
        }
        r += 2 * rise;
        if (r >= 2 * steps) {
            r -= 2 * steps;
            ++q;
        }
    }
}

// The points within a radius of a segment, cut row by row.
class Capsule {
public:
    Capsule(double x0, double y0, double x1, double y1, double radius)
        : ax(x0), ay(y0), bx(x1), by(y1), r(radius), length(std::hypot(x1 - x0, y1 - y0))
    {
        if (length > 0) ux = (x1 - x0) / length, uy = (y1 - y0) / length;
    }

    // Its reach [lo, hi] along x at height y; false when it does not reach that height.
    bool Row(double y, double& lo, double& hi) const
    {
        bool any = false;
        auto take = [&](double a, double z) {
            lo = any ? std::min(lo, a) : a;
            hi = any ? std::max(hi, z) : z;
            any = true;
        };
        for (int end = 0; end < 2; ++end) {
            const double cx = end ? bx : ax, cy = end ? by : ay;
            const double h = r * r - (y - cy) * (y - cy);
            if (h >= 0) take(cx - std::sqrt(h), cx + std::sqrt(h));
        }
        if (length > 0) {
            // The body: offsets X from a with |-uy X + ux Y| <= r and 0 <= ux X + uy Y <= length.
            const double Y = y - ay;
            double from = -1e300, to = 1e300;
            if (!Between(-uy, ux * Y, -r, r, from, to) || !Between(ux, uy * Y, 0, length, from, to)) return any;
            if (from <= to) take(ax + from, ax + to);
        }
        return any;
    }

private:
    // Narrows [from, to] to the X with lo <= k X + c <= hi; false when no X qualifies.
    static bool Between(double k, double c, double lo, double hi, double& from, double& to)
    {
        if (k == 0) return c >= lo && c <= hi;
        double a = (lo - c) / k, z = (hi - c) / k;
        if (a > z) std::swap(a, z);
        from = std::max(from, a);
        to = std::min(to, z);
        return true;
    }

    double ax, ay, bx, by, r, length;
    double ux = 0, uy = 0;
};

// A wide solid pen along the points: every pixel whose sample point lies within width / 2 of a
// segment, each pixel once (round caps and joins). Even widths sample half a pixel off, so that
// straight lines are exactly width pixels across.
void WideLine(const Target& t, const POINT* p, int count, int width, uint32_t raw)
{
    const double radius = width / 2.0, offset = (width % 2) ? 0.0 : 0.5;
    const int64_t reach = width / 2 + 1;
    int64_t top = p[0].y, bottom = p[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<int64_t>(top, p[i].y);
        bottom = std::max<int64_t>(bottom, p[i].y);
    }
    const int64_t y0 = std::max(top - reach, t.clip.top), y1 = std::min(bottom + reach + 1, t.clip.bottom);
    if (y0 >= y1) return;
    // Each segment adds its reach to the rows it crosses; then each row's reaches are joined.
    // The rows' lists are kept from call to call (calls are serialised), so that they keep their room.
    static std::vector<std::vector<std::pair<int64_t, int64_t>>> rows;
    if (rows.size() < size_t(y1 - y0)) rows.resize(size_t(y1 - y0));
    for (size_t k = 0; k < size_t(y1 - y0); ++k) rows[k].clear();
    for (int i = 0; i + 1 < count; ++i) {
        const POINT& a = p[i];
        const POINT& b = p[i + 1];
        if (std::min<int64_t>(a.x, b.x) - reach >= t.clip.right || std::max<int64_t>(a.x, b.x) + reach < t.clip.left)
            continue;
        const int64_t from = std::max(std::min<int64_t>(a.y, b.y) - reach, y0);
        const int64_t to = std::min(std::max<int64_t>(a.y, b.y) + reach + 1, y1);
        const Capsule capsule(a.x, a.y, b.x, b.y, radius);
        for (int64_t y = from; y < to; ++y) {
            double lo = 0, hi = 0;
            if (!capsule.Row(double(y) + offset, lo, hi)) continue;
            const int64_t l = int64_t(std::ceil(lo - offset)), r = int64_t(std::floor(hi - offset));
            if (l <= r) rows[size_t(y - y0)].emplace_back(l, r + 1);
        }
    }
    for (int64_t y = y0; y < y1; ++y) {
        auto& spans = rows[size_t(y - y0)];
        std::sort(spans.begin(), spans.end());
        for (size_t i = 0; i < spans.size();) {
            int64_t l = spans[i].first, r = spans[i].second;
            for (++i; i < spans.size() && spans[i].first <= r; ++i) r = std::max(r, spans[i].second);
            Span(t, y, l, r, raw);
        }
    }
}

// The points joined in the pen; the dash phase runs on over the joints.
void Stroke(const Target& t, const PenUse& pen, const POINT* p, int count)
{
    if (!pen.visible) return;
    if (pen.width > 1) {
        WideLine(t, p, count, pen.width, pen.raw);
        return;
    }
    uint32_t phase = 0;
    for (int i = 0; i + 1 < count; ++i) {
        ThinSegment(t, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, pen.raw, pen.dash, phase);
        phase += uint32_t(std::max(std::llabs(int64_t(p[i + 1].x) - p[i].x), std::llabs(int64_t(p[i + 1].y) - p[i].y)));
    }
}

// Columns [a, b) of row y whose centres lie inside the polygon, even-odd.
void FillPolygon(const Target& t, const POINT* p, int count, uint32_t raw)
{
    int64_t top = p[0].y, bottom = p[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<int64_t>(top, p[i].y);
        bottom = std::max<int64_t>(bottom, p[i].y);
    }
    const int64_t y0 = std::max(top, t.clip.top), y1 = std::min(bottom, t.clip.bottom);
    std::vector<double> xs;
    for (int64_t y = y0; y < y1; ++y) {
        const double c = double(y) + 0.5;
        xs.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& a = p[i];
            const POINT& b = p[(i + 1) % count];
            if (a.y == b.y) continue;
            const double ya = a.y, yb = b.y;
            if (c < std::min(ya, yb) || c >= std::max(ya, yb)) continue;
            xs.push_back(a.x + (c - ya) * (double(b.x) - a.x) / (yb - ya));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            Span(t, y, int64_t(std::ceil(xs[i] - 0.5)), int64_t(std::ceil(xs[i + 1] - 0.5)), raw);
    }
}

// Row y's columns of the rounded box [l, r] x [tp, b] (pixel centres, inclusive) with corner
// radii rx, ry: [a, z), empty when a >= z.
void RoundedRow(int64_t l, int64_t tp, int64_t r, int64_t b, double rx, double ry, int64_t y, int64_t& a,
                int64_t& z)
{
    a = 0, z = 0;
    if (l > r || tp > b || y < tp || y > b) return;
    rx = std::min(rx, (r - l) / 2.0);
    ry = std::min(ry, (b - tp) / 2.0);
    double dy = 0;
    if (y < tp + ry) dy = tp + ry - y;
    else if (y > b - ry) dy = y - (b - ry);
    double inset = 0;
    if (ry > 0 && dy > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
    a = int64_t(std::ceil(l + inset - 1e-9));
    z = int64_t(std::floor(r - inset + 1e-9)) + 1;
}

// The observer of the primitives, or null.
std::atomic<DrawObserver*> observer{nullptr};

// Tells the observer, if any, of a primitive on dc with the DC's pen and brush.
void Observe(State& s, const Dc& dc, HDC hdc, DrawnCall::Kind kind, const POINT* p, int n, COLORREF colour)
{
    DrawObserver* o = observer.load();
    if (o == nullptr) return;
    const Object& pen = Selected(s, dc.pen);
    const Object& brush = Selected(s, dc.brush);
    DrawnCall c{kind, hdc, std::vector<POINT>(p, p + n), colour, pen.colour, pen.penWidth, pen.penStyle,
                brush.colour, brush.brushStyle};
    o->Drawn(c);
}

// A rectangle with corner ellipses of width ew and height eh over [left, right) x [top, bottom):
// a ring of the pen's width in the pen, the inside in the brush; the null pen fills one pixel
// less on the right and bottom.
bool DrawBox(HDC hdc, int left, int top, int right, int bottom, int ew, int eh)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* dc = FindDc(s, hdc);
    if (!dc) return false;
    const POINT corners[3] = {{left, top}, {right, bottom}, {ew, eh}};
    Observe(s, *dc, hdc, ew == 0 && eh == 0 ? DrawnCall::Kind::Rectangle : DrawnCall::Kind::RoundRect, corners,
            ew == 0 && eh == 0 ? 2 : 3, 0);
    const Target t = TargetOf(*dc);
    const PenUse pen = PenOf(s, *dc);
    uint32_t brushRaw = 0;
    const bool filled = BrushOf(s, *dc, brushRaw);
    int64_t l = std::min(left, right), r = int64_t(std::max(left, right)) - 1;
    int64_t tp = std::min(top, bottom), b = int64_t(std::max(top, bottom)) - 1;
    const double rx = std::fabs(double(ew)) / 2.0, ry = std::fabs(double(eh)) / 2.0;
    const int64_t ring = pen.visible ? pen.width : 0;
    if (!pen.visible) --r, --b;
    for (int64_t y = std::max(tp, t.clip.top); y <= std::min(b, t.clip.bottom - 1); ++y) {
        int64_t oa, oz, ia, iz;
        RoundedRow(l, tp, r, b, rx, ry, y, oa, oz);
        RoundedRow(l + ring, tp + ring, r - ring, b - ring, std::max(0.0, rx - ring), std::max(0.0, ry - ring), y,
                   ia, iz);
        if (ia >= iz) {
            if (pen.visible) Span(t, y, oa, oz, pen.raw);
            continue;
        }
        if (pen.visible) {
            Span(t, y, oa, ia, pen.raw);
            Span(t, y, iz, oz, pen.raw);
        }
        if (filled) Span(t, y, ia, iz, brushRaw);
    }
    return true;
}

// Copies src's [sx, sx + sw) x [sy, sy + sh) onto dst's [x, x + w) x [y, y + h), nearest source
// pixel centre; with a key, source pixels equal to it are left out.
bool Copy(DrawnCall::Kind kind, HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
          const COLORREF* key)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* to = FindDc(s, dst);
    Dc* from = FindDc(s, src);
    if (!to || !from) return false;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const POINT corners[2] = {{x, y}, {x + w, y + h}};
    Observe(s, *to, dst, kind, corners, 2, key ? *key : 0);
    Surface& d = *to->surface;
    // A copy within one surface reads from a snapshot, so that overlapping areas copy whole.
    Surface snapshot;
    if (from->surface == to->surface) {
        snapshot.bpp = d.bpp;
        snapshot.format = d.format;
        snapshot.topDown = d.topDown;
        snapshot.palette = d.palette;
        if (!snapshot.Allocate(d.width, d.height)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        std::memcpy(snapshot.store.get(), d.store.get(), size_t(d.stride * d.height));
    }
    const Surface& sf = from->surface == to->surface ? snapshot : *from->surface;
    const Box clip = ClipOf(*to);
    const int64_t i0 = std::max<int64_t>(0, clip.left - x), i1 = std::min<int64_t>(w, clip.right - x);
    const int64_t j0 = std::max<int64_t>(0, clip.top - y), j1 = std::min<int64_t>(h, clip.bottom - y);
    const bool sameLayout = d.format == sf.format && d.bpp == sf.bpp && d.palette == sf.palette;
    uint32_t keyRaw = 0;
    if (key) keyRaw = sf.format == Format::Indexed ? *key : sf.Encode(*key);
    auto isKey = [&](uint32_t v) { return sf.format == Format::Indexed ? sf.Decode(v) == keyRaw : v == keyRaw; };
    // Encoding into a palette searches it; runs of one source value are encoded once.
    uint32_t lastSource = 0, lastEncoded = sameLayout ? 0 : d.Encode(sf.Decode(0));
    for (int64_t j = j0; j < j1; ++j) {
        const int64_t srow = sy + (j * 2 + 1) * sh / (2 * int64_t(h));
        if (srow < 0 || srow >= sf.height) continue;
        const int dy = int(y + j);
        if (!key && sameLayout && sw == w && sf.bpp >= 8) {
            const int64_t a = std::max<int64_t>(i0, -int64_t(sx)), z = std::min<int64_t>(i1, sf.width - int64_t(sx));
            if (a < z) {
                const int bytes = sf.bpp / 8;
                std::memmove(d.Row(dy) + (x + a) * bytes, sf.Row(int(srow)) + (sx + a) * bytes, size_t((z - a) * bytes));
            }
            continue;
        }
        for (int64_t i = i0; i < i1; ++i) {
            const int64_t scol = sx + (i * 2 + 1) * sw / (2 * int64_t(w));
            if (scol < 0 || scol >= sf.width) continue;
            const uint32_t v = sf.Read(int(scol), int(srow));
            if (key && isKey(v)) continue;
            if (!sameLayout && v != lastSource) {
                lastSource = v;
                lastEncoded = d.Encode(sf.Decode(v));
            }
            d.Write(int(x + i), dy, sameLayout ? v : lastEncoded);
        }
    }
    return true;
}

}  // namespace

namespace {

// True when (x, y) lies inside the DC's surface and clip.
bool InClip(const Dc& dc, int x, int y)
{
    const Box clip = ClipOf(dc);
    return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}

// Polylines and polygons need two points at least.
bool PointsOk(const POINT* points, int count)
{
    if (points && count >= 2) return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

}  // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    return WithDc(hdc, CLR_INVALID, [&](State& s, Dc& dc) {
        const POINT p{x, y};
        Observe(s, dc, hdc, DrawnCall::Kind::SetPixel, &p, 1, colour);
        if (!InClip(dc, x, y)) return CLR_INVALID;
        const uint32_t raw = dc.surface->Encode(colour & 0xFFFFFF);
        dc.surface->Write(x, y, raw);
        return dc.surface->Decode(raw);
    });
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    return WithDc(hdc, CLR_INVALID, [&](State&, Dc& dc) {
        return InClip(dc, x, y) ? dc.surface->Decode(dc.surface->Read(x, y)) : CLR_INVALID;
    });
}

bool MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    return WithDc(hdc, false, [&](State&, Dc& dc) {
        if (previous) *previous = dc.current;
        dc.current = POINT{x, y};
        return true;
    });
}

bool LineTo(HDC hdc, int x, int y)
{
    POINT line[2];
    {
        State& s = TheState();
        std::lock_guard<std::mutex> lock(s.mutex);
        Dc* dc = FindDc(s, hdc);
        if (!dc) return false;
        line[0] = dc->current;
        line[1] = dc->current = POINT{x, y};
    }
    return Polyline(hdc, line, 2);
}


bool Polyline(HDC hdc, const POINT* points, int count)
{
    return WithDc(hdc, false, [&](State& s, Dc& dc) {
        if (!PointsOk(points, count)) return false;
        Observe(s, dc, hdc, DrawnCall::Kind::Polyline, points, count, 0);
        Stroke(TargetOf(dc), PenOf(s, dc), points, count);
        return true;
    });
}

bool Polygon(HDC hdc, const POINT* points, int count)
{
    return WithDc(hdc, false, [&](State& s, Dc& dc) {
        if (!PointsOk(points, count)) return false;
        Observe(s, dc, hdc, DrawnCall::Kind::Polygon, points, count, 0);
        const Target t = TargetOf(dc);
        uint32_t brushRaw = 0;
        if (BrushOf(s, dc, brushRaw)) FillPolygon(t, points, count, brushRaw);
        std::vector<POINT> closed(points, points + count);
        closed.push_back(points[0]);
        Stroke(t, PenOf(s, dc), closed.data(), int(closed.size()));
        return true;
    });
}

DrawObserver* InstallDrawObserver(DrawObserver* o) { return observer.exchange(o); }

bool Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return DrawBox(hdc, left, top, right, bottom, 0, 0);
}

bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    return DrawBox(hdc, left, top, right, bottom, width, height);
}

int FillRect(HDC hdc, const RECT* r, HBRUSH brush)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* dc = FindDc(s, hdc);
    Object* b = FindObject(s, brush, Kind::Brush);
    if (!dc || !b || !r) return 0;
    const POINT corners[2] = {{r->left, r->top}, {r->right, r->bottom}};
    Observe(s, *dc, hdc, DrawnCall::Kind::FillRect, corners, 2, b->colour);
    if (b->brushStyle == BS_NULL) return 1;
    Target t = TargetOf(*dc);
    t.rop = R2_COPYPEN;
    const uint32_t raw = dc->surface->Encode(b->colour);
    for (int64_t y = std::max<int64_t>(r->top, t.clip.top); y < std::min<int64_t>(r->bottom, t.clip.bottom); ++y)
        Span(t, y, r->left, r->right, raw);
    return 1;
}

bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, uint32_t rop)
{
    if (rop != SRCCOPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return Copy(DrawnCall::Kind::BitBlt, dst, x, y, width, height, src, sx, sy, width, height, nullptr);
}

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, uint32_t rop)
{
    if (rop != SRCCOPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return Copy(DrawnCall::Kind::StretchBlt, dst, x, y, w, h, src, sx, sy, sw, sh, nullptr);
}

bool TransparentImage(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, COLORREF key)
{
    key &= 0xFFFFFF;
    return Copy(DrawnCall::Kind::TransparentImage, dst, x, y, w, h, src, sx, sy, sw, sh, &key);
}

}  // namespace plat

// The rasteriser object: binding, drawing state, clip rectangle, spans, pixels, clearing and
// rectangle fills.
#include "graphics/TAdvRenderizer.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/gdi/TablasTrazo.h"

namespace {

// Fills n pixels from p with one colour: two pixels per 32-bit store once p is 32-bit aligned,
// four stores per pass.
void LlenaSolido(uint16_t* p, int64_t n, uint16_t color)
{
    if (n <= 0)
        return;
    // A 16-bit pointer is at least 2-byte aligned, so bit 1 alone tells whether one single pixel
    // must go first.
    if ((reinterpret_cast<uintptr_t>(p) & 2) != 0) {
        *p++ = color;
        --n;
    }
    const uint32_t doble = color | (static_cast<uint32_t>(color) << 16);
    for (; n >= 8; n -= 8, p += 8) {
        std::memcpy(p, &doble, 4);
        std::memcpy(p + 2, &doble, 4);
        std::memcpy(p + 4, &doble, 4);
        std::memcpy(p + 6, &doble, 4);
    }
    // From an aligned start, 13 pixels take one pass of eight, two pairs here and one last single
    // pixel.
    for (; n >= 2; n -= 2, p += 2)
        std::memcpy(p, &doble, 4);
    if (n != 0)
        *p = color;
}

// The pixels a .. b of the span from e1 to e2 with e2 excluded (e2 + 1 .. e1 when reversed),
// within lo .. hi − 1.
inline void Tramo(int64_t e1, int64_t e2, int64_t lo, int64_t hi, int64_t& a, int64_t& b)
{
    // The start is drawn and the end is not, in either direction: 2 to 5 gives 2 .. 4, and 5 to 2
    // gives 3 .. 5. Equal ends give a > b, which callers treat as empty.
    a = e2 < e1 ? e2 + 1 : e1;
    b = e2 < e1 ? e1 : e2 - 1;
    a = a < lo ? lo : a;
    b = b >= hi ? hi - 1 : b;
}

// |v| mod 8 of a wide difference.
inline int32_t Modulo8(int64_t v)
{
    // Taking the magnitude makes distances of 3 and -3 equal, so a hatch is mirrored about the
    // brush origin.
    return static_cast<int32_t>((v < 0 ? -v : v) & 7);
}

// floor(sqrt(m)) of an unsigned value: a close estimate in doubles, then corrected.
template <class U>
U RaizEntera(U m)
{
    U s = static_cast<U>(std::sqrt(static_cast<double>(m)));
    while (s > 0 && s * s > m)
        --s;
    while ((s + 1) * (s + 1) <= m)
        ++s;
    return s;
}

}  // namespace

TAdvRenderizer::TAdvRenderizer()
    : buffer_enteros(nullptr), capacidad_enteros(0), ancho(0), alto(0), clip_left(0), clip_top(0),
      clip_right(0), clip_bottom(0), stride(0), formato(0), pen_color(0), pen_color_ig(0),
      dash_mask(7), dash_bits(0xFF), dash_phase(0), brush_color(0xFFFF), brush_color_ig(0x00FFFFFF),
      brush_style(1), cap_style(2), join_style(2), brush_org_x(0), brush_org_y(0), pen_width(1),
      half_width_up(0), half_width_down(0), border_width(0), outer_half_width(0), pen_style(0),
      halftone(0), pixels(nullptr)
{
    // Loads the dash table entry of style 0 over the initial mask and bits; it reads pen_width,
    // which the list above has already set.
    SetPenStyle(0);
}

TAdvRenderizer::~TAdvRenderizer()
{
    Libera();
}

// Binds the caller's pixels without taking ownership; they must hold stride x h entries. Pen and
// brush state is kept.
void TAdvRenderizer::Inicializa(int32_t w, int32_t h, int32_t format, uint16_t* pixeles)
{
    ancho = w;
    alto = h;
    formato = format;
    pixels = pixeles;
    clip_left = 0;
    clip_top = 0;
    clip_right = w;
    clip_bottom = h;
    // Rows are padded to an even number of 16-bit pixels, so each takes whole 32-bit words: a
    // width of 5 gives a stride of 6.
    stride = (w % 2 == 0) ? w : w + 1;
}

void TAdvRenderizer::Libera()
{
    delete[] buffer_enteros;
    buffer_enteros = nullptr;
    capacidad_enteros = 0;
}

// Hands out one scratch buffer that is reused while it is large enough. A larger request frees it
// first, so earlier pointers and contents are lost. Returns null when the size is out of range or
// the allocation fails, so callers must check.
int64_t* TAdvRenderizer::Buffer_Enteros(int64_t n)
{
    if (buffer_enteros != nullptr && n > capacidad_enteros)
        Libera();
    if (buffer_enteros != nullptr)
        return buffer_enteros;
    if (n < 0 || n + 10 > kMaxEnteros)
        return nullptr;
    // The ten spare entries let slightly larger requests reuse the block: after asking for 100, a
    // request for 110 still fits.
    buffer_enteros = new (std::nothrow) int64_t[n + 10];
    if (buffer_enteros != nullptr)
        capacidad_enteros = static_cast<int32_t>(n + 10);
    return buffer_enteros;
}

void TAdvRenderizer::SetPenColor(TColorIG c)
{
    // The 565 value is converted only on a change, so both colour fields must always be changed
    // together.
    if (c.color == pen_color_ig)
        return;
    pen_color_ig = c.color;
    pen_color = c.Col16bits_565();
}

void TAdvRenderizer::SetPenWidth(int32_t w)
{
    if (w == pen_width)
        return;
    pen_width = w;
    // The halves plus the centre line add up to the width: 5 gives 2 and 2, 4 gives 2 and 1. The
    // border width is not updated here, so SetPenStyle has to follow a width change for the
    // bordered styles.
    half_width_up = w / 2;
    half_width_down = (w - 1) / 2;
    outer_half_width = w / 2;
}

int32_t TAdvRenderizer::Ancho_Borde(int32_t w, int32_t estilo)
{
    // The product is widened to 64 bits before the division. A width of 14 gives a border of 6
    // here, and 1 with the other styles.
    if (estilo == 1237 || estilo == 1238)
        return w < 3 ? 1 : static_cast<int32_t>(3 * int64_t{w} / 7);
    return w < 16 ? 1 : w / 8;
}

void TAdvRenderizer::SetPenStyle(int32_t style)
{
    pen_style = style;
    // Computed first because the bordered styles below subtract it; the dash styles then reset it
    // to zero.
    border_width = Ancho_Borde(pen_width, style);
    if (style >= 0 && style < kNumEstilosGuion) {
        dash_bits = kTablaGuiones[style].bits;
        dash_mask = kTablaGuiones[style].mascara;
        dash_phase = 0;
        border_width = 0;
        return;
    }
    // Every other style draws its one-pixel spans solid; mask and phase stay.
    dash_bits = 0xFF;
    const int32_t h = pen_width >> 1;
    if (style == 1235 || style == 1238) {
        half_width_up = half_width_down = outer_half_width = h;
    } else if (style == 1236 || style == 1237) {
        // The inner half width leaves room for the border: style 1236 at width 32 has a border of
        // 4, inner halves of 12 and an outer half of 16.
        half_width_up = half_width_down = h - border_width;
        outer_half_width = h;
    }
}

void TAdvRenderizer::SetBrushColor(TColorIG c)
{
    if (c.color == brush_color_ig)
        return;
    brush_color_ig = c.color;
    brush_color = c.Col16bits_565();
}

// Lets brush fills paint solid in the pen colour for the lifetime of this object, whose destructor
// puts the saved brush back. The renderer must outlive it.
TAdvRenderizer::BrochaDePluma::BrochaDePluma(TAdvRenderizer& r)
    : r_(r), color_(r.brush_color), color_ig_(r.brush_color_ig), estilo_(r.brush_style)
{
    r.brush_color = r.pen_color;
    r.brush_color_ig = r.pen_color_ig;
    r.brush_style = 1;
}

TAdvRenderizer::BrochaDePluma::~BrochaDePluma()
{
    r_.brush_color = color_;
    r_.brush_color_ig = color_ig_;
    r_.brush_style = estilo_;
}

void TAdvRenderizer::SetBrushOrg(TPointIG p)
{
    brush_org_x = p.x;
    brush_org_y = p.y;
}

// Replaces the previous clip instead of intersecting with it. Limiting it to the bitmap is what
// keeps the drawing methods inside the pixel memory.
void TAdvRenderizer::SelectClipRect(const TRectIG& r)
{
    clip_left = r.left > 0 ? r.left : 0;
    clip_top = r.top > 0 ? r.top : 0;
    clip_right = r.right < ancho ? r.right : ancho;
    clip_bottom = r.bottom < alto ? r.bottom : alto;
}

void TAdvRenderizer::Fin_SelectClipRgn()
{
    clip_left = 0;
    clip_top = 0;
    clip_right = ancho;
    clip_bottom = alto;
}

void TAdvRenderizer::HLine(int64_t x1, int64_t x2, int64_t y, uint16_t color, bool brush,
                           int32_t estilo_pen)
{
    // 1 solid, 2 dashed, 3 hatched.
    int modo;
    if (brush) {
        if (brush_style == 0)
            return;
        // Styles at or beyond the end of the hatch table are drawn solid, which also keeps the
        // table index below its size.
        modo = (brush_style == 1 || brush_style >= kNumEstilosTrama) ? 1 : 3;
    } else {
        if (estilo_pen == 5)
            return;
        modo = estilo_pen == 0 ? 1 : 2;
    }
    if (y < ClipT() || y >= ClipB())
        return;
    int64_t a, b;
    Tramo(x1, x2, ClipL(), ClipR(), a, b);
    if (a > b)
        return;
    uint16_t* fila = pixels + y * stride;
    if (modo == 1) {
        LlenaSolido(fila + a, b - a + 1, color);
    } else if (modo == 2) {
        // Dash is asked once for each pixel left after clipping, from left to right even when the
        // span was given reversed.
        for (int64_t x = a; x <= b; ++x)
            if (Dash())
                fila[x] = color;
    } else {
        // The row picks a pattern byte and the column a bit of it; a set bit leaves the pixel as
        // it was, so the background shows through.
        const uint8_t byte = kTablaTramas[brush_style][Modulo8(brush_org_y - y)];
        for (int64_t x = a; x <= b; ++x)
            if (((byte >> Modulo8(brush_org_x - x)) & 1) == 0)
                fila[x] = color;
    }
}

void TAdvRenderizer::VLine(int64_t x, int64_t y1, int64_t y2, uint16_t color, int32_t estilo_pen)
{
    if (estilo_pen == 5 || x < ClipL() || x >= ClipR())
        return;
    int64_t a, b;
    // A span outside the clip comes back with a > b and the loops do not run.
    Tramo(y1, y2, ClipT(), ClipB(), a, b);
    uint16_t* p = pixels + x;
    if (estilo_pen == 0) {
        for (int64_t y = a; y <= b; ++y)
            p[y * stride] = color;
    } else {
        for (int64_t y = a; y <= b; ++y)
            if (Dash())
                p[y * stride] = color;
    }
}

void TAdvRenderizer::HLineAlpha(int64_t x1, int64_t x2, int64_t y, const TPremul565& p, int32_t peso)
{
    if (y < ClipT() || y >= ClipB() || x1 == x2)
        return;
    int64_t a, b;
    if (x1 < x2) {
        a = x1;
        b = x2 - 1;
    } else {
        a = x2 - 1;
        b = x1;
    }
    if (a < ClipL())
        a = ClipL();
    if (b >= ClipR())
        b = ClipR() - 1;
    uint16_t* fila = pixels + y * stride;
    for (int64_t x = a; x <= b; ++x)
        fila[x] = BlendConst565(fila[x], p, peso);
}

void TAdvRenderizer::HLineAlphaColor(int64_t x1, int64_t x2, int64_t y, uint16_t color, int32_t alpha)
{
    // The new colour is premultiplied once for the whole span; the weights add up to 256, so an
    // alpha of 64 leaves 192 for the existing pixel.
    HLineAlpha(x1, x2, y, Premultiply565(color, alpha), 256 - alpha);
}

void TAdvRenderizer::SetPixel(TPointIG p, uint16_t color)
{
    PonPixel(p.x, p.y, color);
}

void TAdvRenderizer::SetPixelAlpha(TPointIG p, uint16_t color, int32_t alpha)
{
    PonPixelAlpha(p.x, p.y, color, alpha);
}

TColorIG TAdvRenderizer::GetPixel(TPointIG p) const
{
    // The clip rectangle limits reading too: a point outside it gives a default colour, not the
    // stored pixel.
    if (!EnClip(p.x, p.y))
        return TColorIG();
    TColorIG c;
    c.Lee16bits_565(pixels[int64_t{p.y} * stride + p.x]);
    return c;
}

int64_t TAdvRenderizer::Raiz_Entera(__int128 n)
{
    // Newton's method on 4n from above ends at floor(sqrt(4n)) whatever its start, so the root is
    // found directly; halving it rounds the root of n to the nearest integer.
    if (n <= 0)
        return 0;
    // n must stay below 2^126 for 4n to fit in 128 bits.
    const unsigned __int128 m = static_cast<unsigned __int128>(n) * 4;
    uint64_t g;
    // Below 2^62 the squares tested in RaizEntera fit in 64 bits, which avoids the slower 128-bit
    // arithmetic.
    if (m >> 62 == 0)
        g = RaizEntera<uint64_t>(static_cast<uint64_t>(m));
    else
        g = static_cast<uint64_t>(RaizEntera<unsigned __int128>(m));
    // For n = 3, 4n is 12 and g is 3, giving 2; for n = 2, g is 2, giving 1.
    return static_cast<int64_t>((g >> 1) + (g & 1));
}

// Ignores the clip rectangle and also fills the padding column of odd widths.
void TAdvRenderizer::Clear(TColorIG c)
{
    if (pixels == nullptr || stride <= 0 || alto <= 0)
        return;
    const uint16_t color = c.Col16bits_565();
    const int64_t n = int64_t{stride} * alto;
    // A colour with two equal bytes, such as 0x0000 or 0xFFFF, can be set bytewise.
    if ((color >> 8) == (color & 0xFF))
        std::memset(pixels, color & 0xFF, static_cast<size_t>(n) * 2);
    else
        LlenaSolido(pixels, n, color);
}

namespace {

// min (max (v, lo), hi): hi wins when the limits are inverted.
inline int32_t Entre(int32_t v, int32_t lo, int32_t hi)
{
    const int32_t m = v > lo ? v : lo;
    return m < hi ? m : hi;
}

}  // namespace

void TAdvRenderizer::Rectangle(const TRectIG& r)
{
    FillRect(r, brush_color);
}

void TAdvRenderizer::FillRect(const TRectIG& r, uint16_t color)
{
    // Right and bottom are excluded: with a clip of 0 to 100, a rectangle from 90 to 150 fills
    // columns 90 to 99. One wholly to the side collapses to equal edges and draws nothing.
    const int32_t left = Entre(r.left, clip_left, clip_right), right = Entre(r.right, clip_left, clip_right);
    const int32_t top = Entre(r.top, clip_top, clip_bottom), bottom = Entre(r.bottom, clip_top, clip_bottom);
    // Going through HLine as a brush span makes the brush style count, so a hatched brush leaves
    // gaps and style 0 draws nothing.
    for (int32_t y = top; y < bottom; ++y)
        HLine(left, right, y, color, true, 0);
}

void TAdvRenderizer::RectangleA(const TRectIG& r, int32_t alpha)
{
    const int32_t left = Entre(r.left, clip_left, clip_right), right = Entre(r.right, clip_left, clip_right);
    const int32_t top = Entre(r.top, clip_top, clip_bottom), bottom = Entre(r.bottom, clip_top, clip_bottom);
    if (top > bottom)
        return;
    // The blend uses the brush colour but not the brush style, so the area is covered without a
    // hatch.
    const TPremul565 p = Premultiply565(brush_color, alpha);
    for (int32_t y = top; y < bottom; ++y)
        HLineAlpha(left, right, y, p, 256 - alpha);
}

// TAdvRenderizer: the software rasteriser that draws straight into the pixels of a 16-bit RGB565
// bitmap (one word per pixel, row 0 first, rows stride words apart). It adds what the device
// drawing lacks: alpha blending, antialiased edges, variable-width lines and two-colour road
// styles with a border (casing).
//
// Coordinates may lie anywhere in the int range: every primitive draws the part inside the clip
// rectangle or nothing (Clear alone ignores the clip) and never writes outside the bitmap.
#pragma once

#include <climits>
#include <cstdint>

#include "base/TColoresIG.h"
#include "base/TMatriz.h"
#include "base/TPointIG.h"
#include "base/TRectIG.h"
#include "graphics/Color565.h"

// The arithmetic of the rasteriser relies on >> of a negative value being an arithmetic shift.
static_assert((-7 >> 1) == -4, "arithmetic right shift");

class TAdvRenderizer {
public:
    // The pixel format this rasteriser draws.
    static constexpr int32_t kFormato565 = 565;
    // Most entries the scratch buffer may hold; a larger request fails as an allocation would.
    static constexpr int64_t kMaxEnteros = int64_t{1} << 26;

    // Unbound (no pixels, empty bitmap and clip); black solid pen of width 1, white solid brush.
    TAdvRenderizer();
    // Frees the scratch buffer; the pixel memory is the caller's.
    ~TAdvRenderizer();
    TAdvRenderizer(const TAdvRenderizer&) = delete;
    TAdvRenderizer& operator=(const TAdvRenderizer&) = delete;

    // Binds to a bitmap of w × h pixels at pixeles; clip = the whole bitmap, stride = w rounded
    // up to even.
    void Inicializa(int32_t w, int32_t h, int32_t format, uint16_t* pixeles);
    // Frees the scratch buffer.
    void Libera();
    // A scratch buffer of at least n entries (content not kept), or null when it cannot be had.
    int64_t* Buffer_Enteros(int64_t n);

    // Pen colour, packed unless equal to the last word given.
    void SetPenColor(TColorIG c);
    // Pen width and the half widths that follow from it.
    void SetPenWidth(int32_t w);
    // Pen style: 0..5 as GDI, 1235..1238 casing styles, other values ≥ 1000 plain lines.
    void SetPenStyle(int32_t style);
    // Brush colour, packed unless equal to the last word given.
    void SetBrushColor(TColorIG c);
    // The anchor of the hatch patterns.
    void SetBrushOrg(TPointIG p);
    // Clip rectangle r limited to the bitmap (no test for emptiness).
    void SelectClipRect(const TRectIG& r);
    // Clip rectangle = the whole bitmap.
    void Fin_SelectClipRgn();

    // Horizontal span x1 .. x2 − 1 (x2 + 1 .. x1 when reversed) of row y. In brush mode the brush
    // style applies, else the pen style (0 solid, 5 nothing, any other dashed).
    void HLine(int64_t x1, int64_t x2, int64_t y, uint16_t color, bool brush, int32_t estilo_pen);
    // Vertical span y1 .. y2 − 1 (y2 + 1 .. y1 when reversed) of column x; style 0 solid, 5
    // nothing, any other dashed.
    void VLine(int64_t x, int64_t y1, int64_t y2, uint16_t color, int32_t estilo_pen);
    // Blended span x1 .. x2 − 1 (x2 − 1 .. x1 when reversed): each pixel BlendConst565 (pixel,
    // p, peso). Equal ends draw nothing.
    void HLineAlpha(int64_t x1, int64_t x2, int64_t y, const TPremul565& p, int32_t peso);
    // Blended span of a colour at alpha 0..255.
    void HLineAlphaColor(int64_t x1, int64_t x2, int64_t y, uint16_t color, int32_t alpha);
    // Stores a packed colour at p when p lies in the clip rectangle.
    void SetPixel(TPointIG p, uint16_t color);
    // Blends a packed colour at alpha 0..255 into p when p lies in the clip rectangle.
    void SetPixelAlpha(TPointIG p, uint16_t color, int32_t alpha);
    // The colour at p, or black outside the clip rectangle.
    TColorIG GetPixel(TPointIG p) const;
    // The square root of n rounded to the nearest integer; 0 for n ≤ 0.
    static int64_t Raiz_Entera(__int128 n);

    // Fills all stride × height pixels with the colour, ignoring the clip rectangle.
    void Clear(TColorIG c);
    // FillRect with the brush colour.
    void Rectangle(const TRectIG& r);
    // Fills r ∩ clip row by row through the brush style.
    void FillRect(const TRectIG& r, uint16_t color);
    // Blends the brush colour at alpha over r ∩ clip.
    void RectangleA(const TRectIG& r, int32_t alpha);

    // Scan-line fill of a polygon (even-odd), through the brush style; false only for n < 1 or
    // when the scratch buffer cannot be had.
    bool Polygon(const TPointIG* puntos, int32_t n, uint16_t color, bool antialias);
    // Antialiased row fill; false and nothing drawn for n < 3.
    bool PolygonAA(const TPointIG* puntos, int32_t n, uint16_t color);
    // Column fill, always solid; false only for n < 1 or without scratch buffer.
    bool PolygonColumns(const TPointIG* puntos, int32_t n, uint16_t color, bool antialias);
    // Fill with the brush colour blended at alpha; false only for n < 1 or without scratch buffer.
    bool AlphaBlend_Polygon(const TPointIG* puntos, int32_t n, int32_t alpha);

    // Filled disc of radius r in the brush colour and style.
    void CircleSolid(TPointIG centro, int32_t r);
    // Filled disc with an antialiased rim in the brush colour.
    void CircleSolidAA(TPointIG centro, int32_t r);
    // Dashed circle outline in the pen colour.
    void Circle(TPointIG centro, int32_t r);
    // Rectangle with corner arcs of diameter d, filled with the brush.
    void Rectangle_Arrodonit(const TRectIG& rect, int32_t d);
    // Outline of a rounded rectangle with the pen.
    void Rectangle_Arrodonit_Vacio(const TRectIG& rect, int32_t d);

    // Clips p1–p2 to the clip rectangle widened by margen (when positive): bit 2 visible, bit 0
    // p1 unmoved, bit 1 p2 unmoved; 0 when nothing is visible. With widths, a moved end gets the
    // width interpolated along y.
    int32_t ClipLine(TPointIG p1, TPointIG p2, TPointIG& q1, TPointIG& q2, int32_t* w1, int32_t* w2,
                     int32_t margen) const;
    // One-pixel line with the dash pattern.
    void LineThin(TPointIG p1, TPointIG p2, uint16_t color);
    // Antialiased one-pixel line.
    void LineAA(TPointIG p1, TPointIG p2, uint16_t color);
    // Line with the current pen: width, style, casing.
    void Line(TPointIG p1, TPointIG p2);
    // Antialiased line with the current pen.
    void LineThickAA(TPointIG p1, TPointIG p2);
    // Open polyline with disc joins and ends above width 5.
    void Polyline(const TPointIG* puntos, int32_t n);
    // Antialiased open polyline.
    void PolylineAA(const TPointIG* puntos, int32_t n);
    // Horizontal span from p1 to x2 in the pen colour blended at alpha.
    void LineAlpha(TPointIG p1, int32_t x2, int32_t alpha);

    // Line whose width goes from w1 at p1 to w2 at p2.
    void LineTrapezoid(TPointIG p1, int32_t w1, TPointIG p2, int32_t w2);
    // Antialiased variable-width line.
    void LineTrapezoidAA(TPointIG p1, int32_t w1, TPointIG p2, int32_t w2);
    // Polyline with one width per point.
    void PolylineTrapz(const TPointIG* puntos, const int32_t* anchos, int32_t n);
    // Antialiased polyline with one width per point.
    void PolylineTrapzAA(const TPointIG* puntos, const int32_t* anchos, int32_t n);

    // Image stretching and texture mapping. Sources are 16-bit 565 images bound to a rasteriser;
    // an alpha plane (optional) holds one transparency byte per source pixel (255 clear, 0
    // opaque) with the source's stride, the colours premultiplied by the opacity.
    // Copies source rectangle src of source onto destination rectangle dst, scaled; false when
    // nothing can be drawn.
    bool StretchDIBits(const TRectIG& dst, const TRectIG& src, const TAdvRenderizer& source, const uint8_t* plano);
    // Maps source rectangle src through the forward matrix m (source to destination, homogeneous);
    // mode 0 the whole rectangle, 1 left of its diagonal, 2 right of it; alpha 0..255 (255
    // opaque). False when m cannot be inverted or no corner lies in front of the viewer. The
    // destination rectangle is not used.
    bool StretchMatrix(const TRectIG& dst, const TRectIG& src, const TAdvRenderizer& source, const TMatriz3& m,
                       const uint8_t* plano, int32_t modo, int32_t alpha);
    // Fills the inclusive destination box from src through the inverse matrix inv (destination
    // to source); esquinas are the four transformed corners (X, Y, W) of the widened source
    // rectangle, or null. False when the clipped box is empty, inv is not finite or src lies
    // wholly beyond the source bitmap.
    bool TextureFill(const TRectIG& caja, const TRectIG& src, const TAdvRenderizer& source, const TMatriz3& inv,
                     const uint8_t* plano, int32_t modo, const vector3D* esquinas, int32_t alpha);
    // The bilinear 565 value of source at (x, y) with s fraction bits; rows are 2^k pixels apart.
    static uint16_t BilinearSample(const TAdvRenderizer& source, int64_t x, int64_t y, int32_t s, int32_t k);

    // The casing border of a pen of width ancho and style estilo.
    static int32_t Ancho_Borde(int32_t ancho, int32_t estilo);
    // |v|.
    static int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

    // Fields, in their fixed order.
    int64_t* buffer_enteros;    // scratch buffer of the polygon fills (owned)
    int32_t capacidad_enteros;  // its capacity in entries
    int32_t ancho;              // bitmap width in pixels
    int32_t alto;               // bitmap height in pixels
    int32_t clip_left;          // clip rectangle, half-open: left ≤ x < right, top ≤ y < bottom
    int32_t clip_top;
    int32_t clip_right;
    int32_t clip_bottom;
    int32_t stride;             // pixels per row: the width rounded up to even
    int32_t formato;            // pixel format, 565
    uint16_t pen_color;         // packed pen colour
    uint32_t pen_color_ig;      // the colour word it was packed from
    uint8_t dash_mask;          // dash pattern of the pen
    uint8_t dash_bits;
    uint8_t dash_phase;         // advances once per pixel tested, across operations
    uint16_t brush_color;       // packed brush colour
    uint32_t brush_color_ig;    // the colour word it was packed from
    uint8_t brush_style;        // 0..7, see the hatch table
    uint8_t cap_style;          // 2: round
    uint8_t join_style;         // 2: round
    int32_t brush_org_x;        // anchor of the hatch patterns
    int32_t brush_org_y;
    int32_t pen_width;          // pen width in pixels
    int32_t half_width_up;      // reach of a thick line above / left of its centre pixel
    int32_t half_width_down;    // reach below / right of it
    int32_t border_width;       // casing border of styles 1235..1238, else 0
    int32_t outer_half_width;   // half width of sloped thick lines
    int32_t pen_style;          // 0..5, 1235..1238 or another value ≥ 1000
    uint8_t halftone;           // bilinear filtering allowed when images are stretched here
    uint16_t* pixels;           // the first pixel (not owned)

private:
    // While it lives, the brush is the pen colour, solid; the brush before comes back after.
    class BrochaDePluma {
    public:
        explicit BrochaDePluma(TAdvRenderizer& r);
        ~BrochaDePluma();
        BrochaDePluma(const BrochaDePluma&) = delete;
        BrochaDePluma& operator=(const BrochaDePluma&) = delete;

    private:
        TAdvRenderizer& r_;
        uint16_t color_;
        uint32_t color_ig_;
        uint8_t estilo_;
    };

    // Clip rectangle ∩ bitmap: the clip rectangle itself, since binding and SelectClipRect keep
    // its left and top at 0 or more and its right and bottom within the bitmap (a clip beyond
    // the bitmap is empty either way).
    int32_t ClipL() const { return clip_left; }
    int32_t ClipT() const { return clip_top; }
    int32_t ClipR() const { return clip_right; }
    int32_t ClipB() const { return clip_bottom; }
    // One dash test: whether the pixel is drawn; the phase advances.
    bool Dash()
    {
        const bool on = ((dash_bits >> (dash_mask & dash_phase)) & 1) != 0;
        ++dash_phase;
        return on;
    }
    // Whether (x, y) lies in the clip rectangle.
    bool EnClip(int64_t x, int64_t y) const
    {
        return x >= ClipL() && x < ClipR() && y >= ClipT() && y < ClipB();
    }
    // Pixel setters on wide coordinates, checked against the clip rectangle.
    void PonPixel(int64_t x, int64_t y, uint16_t color)
    {
        if (EnClip(x, y))
            pixels[y * stride + x] = color;
    }
    void PonPixelAlpha(int64_t x, int64_t y, uint16_t color, int32_t alpha)
    {
        // Alpha 0 keeps the pixel exactly (weight 256).
        if (alpha == 0 || !EnClip(x, y))
            return;
        uint16_t& pixel = pixels[y * stride + x];
        pixel = BlendConst565(pixel, Premultiply565(color, alpha), 256 - alpha);
    }
    // The scan-line fill by rows, or by columns, with or without antialiasing.
    template <bool Columnas>
    bool RellenaEje(const TPointIG* puntos, int32_t n, uint16_t color, bool antialias);
    // The midpoint circle of radius r: calls paso (x, y, new_row) for every step.
    template <class Paso>
    static void CirculoPuntoMedio(int64_t r, Paso paso);
    // The four corners of the band p1–p2 whose widths are wa at p1 and wb at p2; false for a
    // zero-length band.
    static bool Cuadrilatero(TPointIG p1, TPointIG p2, int64_t wa, int64_t wb, TPointIG esquinas[4]);
    // Parts of Line: horizontal and vertical thick lines, end triangles, sloped bodies.
    void ThickHLine(int64_t x1, int64_t x2, int64_t y);
    void ThickVLine(int64_t x, int64_t y1, int64_t y2);
    void EdgeFill(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t kx, int64_t ky);
    void LineaGruesa(TPointIG p1, TPointIG p2);
    // Polyline or PolylineAA.
    void Polilinea(const TPointIG* puntos, int32_t n, bool antialias);
    // Polyline with widths, plain or antialiased.
    void PolilineaTrapz(const TPointIG* puntos, const int32_t* anchos, int32_t n, bool antialias);
    // Sets the width of a variable-width line and re-applies the pen style.
    void PonAnchoTrapecio(int32_t w);
    // Fills a band with the pen colour through a solid brush, by columns or rows.
    void RellenaBanda(const TPointIG esquinas[4], bool antialias, bool columnas);
    // The steep and shallow bodies of LineTrapezoid between clipped ends q1 (width w1) and q2.
    void TrapecioEmpinado(TPointIG q1, int32_t w1, TPointIG q2, int32_t w2);
    void TrapecioTendido(TPointIG q1, int32_t w1, TPointIG q2, int32_t w2);
};

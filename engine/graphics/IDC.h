// IDC: the one drawing surface of the engine. It wraps a platform device context and, during a
// double-buffered paint, a 16-bit memory image (the back buffer) that the software rasteriser
// draws into; it caches the pens, brushes and fonts it selects, keeps the boxes of the labels
// drawn in a painting level, and hands painters scratch buffers.
#pragma once

#include <cstdint>

#include "base/TColoresIG.h"
#include "base/TPointIG.h"
#include "base/TRectIG.h"
#include "base/TSizeIG.h"
#include "base/TTemps.h"
#include "base/Vector.h"
#include "base/vector2D.h"
#include "graphics/TImagenIG.h"
#include "platform/gdi/GdiTypes.h"

class DString;
class IDCOpenGL;
class TAdvRenderizer;
class TBrushIG;
class TDibIG;
class TFontIG;
class TPenIG;
class TDibIG;
class TDibIGyMask;
class TMatriz3RodAdv;
struct TMetafileIG;
struct TRegionIG;

// The overlay record: the device context the overlay draws on, and a second word.
struct TOver1IG {
    plat::HDC hdc;
    uint32_t reservado;
};

// The parameters of StretchDIBits_Adv.
struct TAdvStetchDIBitsData {
    // Flag bits.
    static constexpr uint32_t kColorTransparente = 1;  // transparente is given
    static constexpr uint32_t kAlpha = 2;              // alpha is used
    static constexpr uint32_t kTransformacion = 32;    // callers set it with a transform
    uint32_t flags = 0;
    TColorIG transparente;                 // the colour not drawn
    int32_t reservado = 0;
    int32_t alpha = 255;                   // 0 to 255 with kAlpha
    const TMatriz3RodAdv* matriz = nullptr;  // maps the source rectangle onto the destination, or null
    int32_t modo = 0;                      // 0 the whole mapped rectangle, 1 left of its diagonal, 2 right
};

class IDC {
public:
    // Unbound: factor 1, no devices, no objects, cached colours -1, no back buffer.
    IDC();
    IDC(const IDC&) = delete;
    IDC& operator=(const IDC&) = delete;
    // Cerrar.
    virtual ~IDC();

    // Width and height of the view this context paints; false when it has none.
    virtual bool Obten_Tamany_View(int& width, int& height) const = 0;
    // (0, 0, view width, view height); for a view without a size, the attached rasteriser's
    // size, or (0, 0, 0, 0) without one.
    virtual TRectIG GetClientRect() const;

    // ---- Life cycle and binding ----
    // Frees the overlay, the back buffer and the scratch buffers, gives the device back its pen,
    // brush and font, releases a window's device context, and resets every field as the
    // constructor does.
    void Cerrar();
    // The current and the bound device context become hdc.
    void Set_hDC(plat::HDC hdc);
    // Remembers the window and makes its device context current and bound.
    void Set_hDC_WIN(plat::HWND window);
    // The current device context.
    plat::HDC Obten_hdc() const { return hdc; }
    // True when the current device is a raster printer.
    bool IsPrinter() const;
    // Pixels per millimetre: the integer mean of the horizontal and vertical pixels per inch
    // times 1/25.4.
    double Get_PPMM() const;
    // Makes the OpenGL driver's queued drawing finish while it is active.
    void Flush();
    // Appends "(" fonts "+0+" pens "+" brushes alive to out.
    static void GetIDCResourcesS(DString& out);
    // Size factor handed to the fonts this context selects; 1 by default.
    void Set_Factor(int f) { factor = f; }
    int Get_Factor() const { return factor; }

    // ---- Painting levels ----
    // Restores pen, brush and font, empties the labels, saves the current device and makes
    // hdc current. Rasteriser and OpenGL state stay.
    void BeginPaint(plat::HDC hdc);
    // BeginPaint on the image's memory device, then attaches the image's rasteriser.
    void BeginPaint(TImagenIG& image);
    // Detaches the rasteriser, restores pen, brush and font, empties the labels and makes the
    // saved device current again; an empty device stack raises the container's index error.
    void EndPaint();
    // True while painting levels are open.
    bool UsandoPilaPaint() const { return pila_dc.Num() > 0; }
    // Restores pen, brush and font and empties the labels.
    void RestoreAll();
    // Restores both contexts, then exchanges OpenGL driver and flags, current device, back
    // buffer, rasteriser and size factor.
    void Swap(IDC& other, bool);
    // BeginPaint on the metafile's device context.
    void Graba_en_Metafile(TMetafileIG& m);
    // EndPaint.
    void Fin_Grabacion_Metafile(TMetafileIG& m);

    // ---- Double buffer ----
    // Opens a painting level on hdc and another on the back buffer (16 bits, top-down, the size
    // of GetClientRect, kept while the view keeps its size); modes 2 to 4 ask for OpenGL, the
    // others (1 by default) draw with the rasteriser or the platform.
    void BeginPaintDBuffer(plat::HDC hdc, plat::HWND window, int mode = 1);
    // Closes both levels and copies the back buffer onto the window device, at area when given,
    // else at the back buffer's rectangle.
    void EndPaintDBuffer(TRectIG* area = nullptr);
    // Makes the back buffer (bits: -1 means 16) the size of area and opens a painting level on it.
    bool BeginPaintDib(const TRectIG& area, plat::HWND window, int bits, int);
    // Ends the painting level and makes image from the back buffer, which is destroyed with its
    // rasteriser; false without a back buffer, else what making the image answers.
    bool EndPaintDib(TDibIG& image, bool flag);
    // Ends the painting level, copies the back buffer into target at area and destroys it.
    bool EndPaintDib(IDC& target, TRectIG& area);
    // Copies image onto the current device at area's top-left corner, area's size; a failed copy
    // draws the area's diagonal with the current pen, is counted and logged (99 times at most).
    bool Repon_Imagen(const TImagenIG& image, const TRectIG& area);
    // Repon_Imagen at the image's own rectangle.
    bool Repon_Imagen(const TImagenIG& image) { return Repon_Imagen(image, image.rect); }
    // Saves the screen area into image (made compatible with the current device).
    void Grava_Imangen(TImagenIG& image, const TRectIG& area);
    // False when p lies more than margin outside the view.
    bool Punto_Visible(TPointIG& p, double margin) const;

    // ---- OpenGL ----
    // The OpenGL surface kind: 1 window, 2 pixmap on the back buffer, 3 off-screen buffer.
    static int GetOpenGL_Mode() { return modo_opengl; }
    // The OpenGL driver while it is attached and drawing; null otherwise.
    IDCOpenGL* Driver_OpenGL() const { return OpenGL_Activo() ? opengl : nullptr; }
    // True when OpenGL is drawing or a rasteriser is attached: own clipping and alpha available.
    bool AdvRenderizer_Enabled() const;
    bool FastCliping() const { return AdvRenderizer_Enabled(); }
    // With a rasteriser attached, allows or forbids bilinear filtering of images stretched into it
    // and answers 1; without one answers 0.
    int SetHalftoneMode(bool on);

    // ---- Clipping ----
    // Restricts drawing to r (rasteriser and device).
    void SelectClipRect(const TRectIG& r);
    // Selects region as the device's clip region.
    void SelectClipRgn(TRegionIG& region);
    // Ends the rasteriser's restriction and removes the device's clip region.
    void Fin_SelectClipRgn();

    // ---- Overlay layer ----
    // A new overlay record; a painting level on its (null) device with the not-XOR pen.
    void Init_Over1();
    // A painting level on the metafile's device with the not-XOR pen.
    void Init_Over1(TMetafileIG& m);
    // Copy pen again, then EndPaint.
    void Fin_Over1();
    void Fin_Over1(TMetafileIG& m);
    // Frees the overlay record.
    void Borra_Over1();
    void Deletea_Over1();

    // ---- Scratch buffers (the caller fills and uses them at once) ----
    // At least n points (capacity n + 10 when made, zeroed).
    TPointIG* SetBufferPoints(int n);
    // At least n bytes (capacity n + 10 when made).
    char* SetBufferAuxW(int n);
    // At least n space points (capacity n + 10 when made).
    vector3D* SetBufferPointsW(int n);
    // Capacity of the point buffer.
    int GetBufferPointsMax() const { return cap_points; }

    // ---- Pens, brushes, fonts and colours ----
    // A pen of colour, width and platform style 0-5, or an engine compound style (6 and above)
    // drawn as a solid pen; a request equal to the cached one creates nothing. With a rasteriser
    // attached it gets colour, width and style (6..999 become 0), whatever the cache.
    void SetPen(const TColorIG& colour, int width, int style, int = 0);
    // Selects the description's platform pen (made on first use), not owned; with a rasteriser
    // attached, the rasteriser takes its colour, width and style instead.
    void SetPen(TPenIG& pen, int = 0);
    // Gives the device its own pen back and deletes the pen this context made.
    void RestorePen();
    // A solid brush of colour; the cached colour creates nothing. With a rasteriser attached,
    // its brush becomes colour, solid.
    void SetBrush(const TColorIG& colour, int = 0);
    // SetBrush(colour); the style is not used.
    void SetHatchBrush(const TColorIG& colour, int style);
    // Selects the description's platform brush (made on first use), not owned; a style other
    // than solid makes the background transparent. With a rasteriser attached, the rasteriser
    // takes its colour and fill code instead and the device keeps its brush.
    void SetBrush(TBrushIG& brush, int = 0);
    // The anchor of the rasteriser's hatch patterns (the device is not told).
    void SetBrushOrg(const TPointIG& origin);
    // Gives the device its own brush back and deletes the brush this context made.
    void RestoreBrush();
    // A platform font made from lf and owned by this context.
    void SetFont(const plat::LOGFONTW& lf, bool = false);
    // The font prepared for this context's size factor, selected, not owned.
    void SetFont(TFontIG& font);
    // A font of face (null: "Arial"; "MS Shell Dlg" under code page 932), height and weight.
    void SetFont(const char* face, int height, int, int, int, int weight, bool, bool, double);
    // Stock font 1, 2 or 3 (made on first use); other numbers do nothing.
    void SetFontStock(int number);
    // Gives the device its own font back and deletes the font this context made.
    void RestoreFont();
    // The device's text colour.
    void SetTextColor(const TColorIG& colour);
    // The device's background colour.
    void SetBkColor(const TColorIG& colour);
    // The device's background mode; returns the previous one.
    int SetBkMode(int mode);
    // The device's text alignment; returns the previous flags.
    int SetTextAlign(int flags);

    // ---- Image blits ----
    // Source rectangles count stored rows (as the rasteriser reads them) and are clipped to the
    // image, the destination following; empty rectangles and images without pixels draw
    // nothing and give false. On a rasteriser, 565 images are stretched by it (blending an
    // alpha plane); otherwise the platform copies them, a bottom-up image's rows mirrored.
    // A plain copy of the destination's size from src of the image's device; nothing when it
    // has none. The int is not used.
    void BitBlt(const TRectIG& dst, const TImagenIG& image, const TPointIG& src, int);
    // The platform's stretch from the image's device with rop; true when it succeeded.
    bool StretchBlt(const TRectIG& dst, const TRectIG& src, TImagenIG& image, int rop);
    // src of the image onto dst.
    bool StretchDIBits(const TRectIG& dst, const TRectIG& src, const TDibIG& image, int rop);
    // The same leaving out the transparent colour (none: a plain copy). On a rasteriser a 32-bit
    // image is first turned, in place, into 16 bits with alpha, and one with an alpha plane is
    // blended by it, the colour not used.
    bool StretchDIBits_Transparent(const TRectIG& dst, const TRectIG& src, TDibIG& image, const TColorIG* transparent);
    // StretchDIBits_Transparent with the picture and its transparent colour.
    bool StretchDIBits_Mask(const TRectIG& dst, const TRectIG& src, TDibIGyMask& picture);
    // The stretch the record asks for: none or flags 0 a plain copy; flags 1 alone (an image
    // not of 32 bits) the transparent one; a transform on a rasteriser the mapped image (the
    // image made 565 in place first), with the record's mode and alpha; else a plain copy.
    bool StretchDIBits_Adv(const TRectIG& dst, const TRectIG& src, TDibIG& image, TAdvStetchDIBitsData* data);

    // ---- Text and labels ----
    // Draws text at (x, y) unless its box meets a label drawn earlier in this painting level.
    void TextOut(int x, int y, const char* text, int codepage = 0);
    void TextOut(const TPointIG& p, const char* text, int codepage = 0) { TextOut(p.x, p.y, text, codepage); }
    // The device's DrawTextW; with the calculate flag (0x400) r receives the computed box.
    void DrawTextW(const char* text, int, TRectIG& r, int format, int codepage = 0);
    // Size of the first n characters of text (n < 0: all of it) in the selected font.
    TSizeIG GetTextExtent(const char* text, int n = -1);
    // Size of text from the Arial tables of 14 and 28 pixels, at size, wrapped at max_width
    // when above 0.
    TSizeIG GetTextExtentFast(const char* text, int size, int max_width, int scale);
    // Forgets the labels of this painting level.
    void ClearLabels() { etiquetas.Vacia(true); }

    // ---- Drawing operations ----
    // Each operation draws through one back end: the OpenGL driver while it is active, else the
    // rasteriser of the image painted into, else the device; the exceptions are named.
    // Stores the colour at p: on the rasteriser (no OpenGL path) inside its clip rectangle.
    void SetPixel(const TPointIG& p, const TColorIG& colour);
    void SetPixel(int x, int y, const TColorIG& colour) { SetPixel(TPointIG(x, y), colour); }
    // The colour at p; on the rasteriser black outside its clip rectangle.
    TColorIG GetPixel(const TPointIG& p);
    // Sets the current point (a vector2D truncated toward zero).
    void MoveTo(const TPointIG& p) { punto_actual = p; }
    void MoveTo(int x, int y) { MoveTo(TPointIG(x, y)); }
    void MoveTo(const vector2D& p);
    // A line from the current point to p, which becomes the current point.
    void LineTo(const TPointIG& p);
    void LineTo(int x, int y) { LineTo(TPointIG(x, y)); }
    void LineTo(const vector2D& p);
    // A line from a to b: the rasteriser first, else the device or the driver; the rasteriser's
    // point form moves the current point to b.
    void Line(const TPointIG& a, const TPointIG& b);
    void Line(int x1, int y1, int x2, int y2);
    // Both points truncated toward zero.
    void Line(const vector2D& a, const vector2D& b);
    // Sets the current point in doubles.
    void MoveTo16(const vector2D& p) { punto_actual_d = p; }
    void MoveTo16(const TPointIG& p) { punto_actual_d = vector2D(p.x, p.y); }
    void MoveTo16(int x, int y) { punto_actual_d = vector2D(x, y); }
    // Line from the current point in doubles to p, which becomes it.
    void LineTo16(const vector2D& p);
    void LineTo16(const TPointIG& p) { LineTo16(vector2D(p.x, p.y)); }
    void LineTo16(int x, int y) { LineTo16(vector2D(x, y)); }
    // On the rasteriser, a run of the pen colour blended at alpha from (x1, y1) to column x2 of
    // row y1; y2 is not used; nothing without a rasteriser.
    void LineAlpha(int x1, int y1, int x2, int y2, int alpha);
    // A polyline of n points: per-point colours (each segment in its end point's colour on the
    // device, the first colour on the rasteriser), the width of the compound styles, smoothing.
    void Polyline(const TPointIG* points, int n, const TColorIG* colours = nullptr, int width = 1, bool smooth = false);
    // Polyline(points, n).
    void Polyline16(const TPointIG* points, int n) { Polyline(points, n); }
    // k polylines of counts[i] consecutive points; stops at a negative count.
    void PolyPolyline(const TPointIG* points, const int* counts, int k);
    // A line whose width goes from wa at a to wb at b.
    void LineTrapezoid(const TPointIG& a, int wa, const TPointIG& b, int wb, bool smooth);
    // A polyline with one width per point.
    void PolylineTrapz(const TPointIG* points, const int* widths, int n, bool smooth);
    // A filled polygon; smooth blends the rasteriser's edges.
    void Polygon(const TPointIG* points, int n, bool smooth = false);
    // k polygons of counts[i] consecutive points: the first in the brush, the others in white
    // (holes on a white ground); the brush comes back after. Stops at a negative count.
    void PolyPolygon(const TPointIG* points, const int* counts, int k);
    // On the rasteriser, the polygon in the brush colour at alpha & 248; else nothing.
    void AlphaBlend_Polygon_i(const TPointIG* points, int n, int alpha);
    // A filled rectangle (on the device outlined with the pen).
    void Rectangle(const TRectIG& r);
    void Rectangle(const TPointIG& a, const TPointIG& b) { Rectangle(TRectIG(a, b)); }
    // The brush colour at alpha over r (driver or rasteriser); else nothing.
    void RectangleA(const TRectIG& r, int alpha);
    // The outline of r through MoveTo and LineTo; the current point ends at (left, top).
    void Rectangle_Vacio(const TRectIG& r);
    // A filled rectangle with rounded corners (no OpenGL path).
    void Rectangle_Arrodonit(const TRectIG& r, int radius);
    // The outline of a rounded rectangle.
    void Rectangle_Arrodonit_Vacio(const TRectIG& r, int radius);
    // A circle outline of radius (truncated on the rasteriser; a ring of points elsewhere).
    void Circle(int x, int y, double radius) { Circle(TPointIG(x, y), radius); }
    void Circle(const TPointIG& centre, double radius);
    // A filled circle; nothing for radius <= 1.
    void CircleSolid(const TPointIG& centre, double radius);
    // A cross of two lines of size either side of p.
    void Cruz(const TPointIG& p, int size);
    // Clears with the colour (the driver clears the next frame with it).
    void Clear(const TColorIG& colour);
    // Fills the client rectangle with the colour through Rectangle.
    void Borra_Fondo(const TColorIG& colour);
    // Fills the client rectangle within the region (the rasteriser is not clipped by it).
    void Pinta_Region(TRegionIG& region);
    // An arrow head at to (the shaft drawn unless centred); angle is half the head's opening.
    void Flecha(const TPointIG& from, const TPointIG& to, int size, int, bool filled, bool centred = false, int tail = -1,
                double angle = 0.25);
    // Arrow heads at both ends.
    void DobleFlecha(const TPointIG& a, const TPointIG& b, int size, int, bool filled);
    // A dimension line offset from p1-p2 with extension lines and text at its middle.
    void CotaLineal(const TPointIG& p1, const TPointIG& p2, int size, int, bool filled, const char* text, int offset,
                    bool side);
    // Draws nothing.
    void CotaCircular(TPointIG&, double, double, double, const char*) {}

    // ---- Hidden points of the perspective view ----
    // Moves p along the line through p and q onto row y (x saturated); a horizontal line leaves
    // p as it is.
    static void Recorta_Punto_Y(TPointIG& p, const TPointIG& q, int y);
    // Moves the n points of the point buffer whose flag (the byte buffer) is 0 onto row y
    // towards their visible neighbours; a closed polygon may gain one point, so n may grow.
    void Recorta_Puntos_Ocultos(int& n, int y, bool closed);
    // The counter of the moving-map cursor to 0 and its start to the current tick count.
    void Reinicia_Tick();

    // The character set written into every font the engine builds.
    static const int charset_idc;
    // Character sizes of Arial at 14 and 28 pixels (times the scale of the first measurement),
    // by byte code; entry 0's width holds the measured height, 0 until measured.
    static TSizeIG defaultFontCharSizesArial14px[256];
    static TSizeIG defaultFontCharSizesArial28px[256];

protected:
    // Every field to its initial value.
    void InitNULL();
    // With an off-screen OpenGL surface (kind 3), has the driver copy its buffer into the back
    // buffer's bitmap.
    void SwapOpenGL_To_Rasterizer();
    // The OpenGL surface kind of the mode; no driver is made.
    void Crea_OpenGl_Driver(int mode, plat::HWND window);
    // Appends a copy of r to the labels, unless it meets one of them.
    bool InsertLabel(TRectIG& r);
    // The ring of a circle of radius r round centre into the point buffer; its point count.
    int SetBufferPointsCircle(const TPointIG& centre, int r);
    // While a driver is attached and active.
    bool OpenGL_Activo() const { return opengl != nullptr && opengl_activo != 0; }

    // Size factor handed to fonts.
    int32_t factor;
    // Boxes of the texts drawn in this painting level.
    Vector<TRectIG> etiquetas;
    // The overlay record, or null.
    TOver1IG* over1;
    // Start of the next LineTo16.
    vector2D punto_actual_d;
    // Compound style (6 and above) of the last colour pen, else 0.
    int32_t estilo_pen_ext;
    // Device contexts saved by BeginPaint.
    Vector<plat::HDC> pila_dc;
    // Start of the next LineTo.
    TPointIG punto_actual;
    // The colour pen and solid brush selected, -1 when none.
    int32_t color_brush;
    int32_t color_pen;
    int32_t estilo_pen;
    int32_t ancho_pen;
    // Where output goes.
    plat::HDC hdc;
    // The device given by Set_hDC or got by Set_hDC_WIN.
    plat::HDC hdc_bound;
    // The window of Set_hDC_WIN.
    plat::HWND hwnd;
    // What the device had selected before this context's own objects.
    plat::HGDIOBJ pen_previo;
    plat::HGDIOBJ brush_previo;
    plat::HGDIOBJ font_previo;
    // Handles of the descriptions last selected.
    plat::HPEN pen_sel;
    plat::HBRUSH brush_sel;
    plat::HFONT font_sel;
    // Objects this context made; it deletes only these.
    plat::HPEN pen_propio;
    plat::HBRUSH brush_propio;
    plat::HFONT font_propio;
    // The OpenGL driver, owned.
    IDCOpenGL* opengl;
    // While set, operations draw through the driver.
    uint8_t opengl_activo;
    // Second OpenGL flag, read by the moving-map context.
    uint8_t opengl_flag2;
    // The back buffer, owned.
    TImagenIG* back_buffer;
    // Scratch buffers, owned, and their capacities.
    TPointIG* buffer_points;
    char* buffer_aux;
    vector3D* buffer_points3d;
    int32_t cap_points;
    int32_t cap_aux;
    int32_t cap_points3d;
    // The rasteriser of the image painted into, not owned.
    TAdvRenderizer* renderizador;
    // Counter of the moving-map cursor, and the tick it started at.
    int32_t contador_tick;
    TTickTimer reloj_tick;

private:
    // One polyline on the back end: nothing for n < 1; colours gives the rasteriser its pen.
    void PolylineDIR(const TPointIG* points, int n, const TColorIG* colours, bool smooth);
    // The marks of compound style estilo along the polyline, in colour at width marca.
    void Decora_Polilinea(const TPointIG* points, int n, int estilo, int width, const TColorIG& colour, int marca);

protected:
    // The OpenGL surface kind; 2 at load.
    static int modo_opengl;
    // Failed back-buffer copies.
    static int num_errores_swap;
};

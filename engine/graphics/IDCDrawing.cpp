// The geometric operations of the drawing context: pixels, lines, polylines with the engine's
// compound road and rail styles, polygons, rectangles, circles, arrows and dimension lines. Each
// call goes to one back end: the OpenGL driver while active, the rasteriser of the 16-bit image
// painted into, or the platform device.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/IDC.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/InterfaceGraficoCVAR.h"
#include "graphics/TAdvRenderizer.h"
#include "graphics/TRegionIG.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// GL's code of a triangle fan.
constexpr int kTriangleFan = 6;
// Compound pen styles.
constexpr int kDoble = 6, kDobleGruesa = 7, kDobleAlterna = 8, kRail = 9, kDobleRail = 10, kMuro = 11;
// Since this value is above kDoble it passes the compound test in Polyline, where it is handled
// before the other styles.
constexpr int kBandaBrocha = 1234;
// A segment asking for more marks than this gets none.
constexpr int kMaxMarcas = 100;
// Text alignment of the dimension text: bottom and centre.
constexpr int kAlineaCota = 14;

// The vector2D overloads of MoveTo, LineTo and Line test this before converting to integers, so a
// NaN or infinite coordinate draws nothing.
bool Finito(const vector2D& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A sum or product of coordinates held in the int range.
int Suma(int64_t v) { return Satura_Int32(v); }

// Lifts screen points onto the plane z = 0 for the OpenGL calls. A negative n gives an empty
// vector instead of a huge size.
std::vector<vector3D> Puntos3D(const TPointIG* p, int n)
{
    std::vector<vector3D> v(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) v[size_t(i)] = vector3D(p[i].x, p[i].y, 0);
    return v;
}

std::vector<plat::POINT> Puntos(const TPointIG* p, int n)
{
    std::vector<plat::POINT> v(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) v[size_t(i)] = plat::POINT{p[i].x, p[i].y};
    return v;
}

// The smallest x and the smallest y of the points.
TPointIG Origen(const TPointIG* p, int n)
{
    // The result is a corner of the bounding box and need not be one of the points: (5,9) and
    // (8,2) give (5,2). With no points it is a default TPointIG.
    TPointIG o = n > 0 ? p[0] : TPointIG();
    for (int i = 1; i < n; ++i) {
        o.x = std::min(o.x, p[i].x);
        o.y = std::min(o.y, p[i].y);
    }
    return o;
}

// Clamps before narrowing, because DrawArraysShort takes 16-bit coordinates: 40000 becomes 32767
// rather than wrapping to a negative value on the opposite side.
int16_t Corto(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// The rasteriser's pen and brush colour words of the context's cached -1 stay as given.
TColorIG Color(int32_t word) { return TColorIG(static_cast<int>(word)); }

}  // namespace

// ---- Pixels ----

void IDC::SetPixel(const TPointIG& p, const TColorIG& colour)
{
    if (renderizador)
        renderizador->SetPixel(p, colour.Col16bits_565());
    else
        plat::SetPixel(hdc, p.x, p.y, colour.color);
}

TColorIG IDC::GetPixel(const TPointIG& p)
{
    if (renderizador) return renderizador->GetPixel(p);
    return TColorIG(static_cast<int>(plat::GetPixel(hdc, p.x, p.y)));
}

// ---- Current point and lines ----

void IDC::MoveTo(const vector2D& p)
{
    if (Finito(p)) MoveTo(TPointIG::TPointIG_vector2D(p));
}

void IDC::LineTo(const TPointIG& p)
{
    if (OpenGL_Activo()) {
        opengl->Line3D(vector3D(punto_actual.x, punto_actual.y, 0), vector3D(p.x, p.y, 0));
    } else if (renderizador) {
        renderizador->Line(punto_actual, p);
    } else {
        // The device gets the segment from the new point back to the current one, so the stroke
        // starts at p.
        const TPointIG linea[2] = {p, punto_actual};
        PolylineDIR(linea, 2, nullptr, false);
    }
    // Moved only after drawing, since each branch above still needs the old point as the start of
    // the segment.
    punto_actual = p;
}

void IDC::LineTo(const vector2D& p)
{
    if (Finito(p)) LineTo(TPointIG::TPointIG_vector2D(p));
}

void IDC::Line(const TPointIG& a, const TPointIG& b)
{
    if (renderizador) {
        renderizador->Line(a, b);
        punto_actual = b;
        return;
    }
    const TPointIG linea[2] = {a, b};
    PolylineDIR(linea, 2, nullptr, false);
}

// Leaves punto_actual where it was on every back end. The vector2D overload and Cruz come through
// here, so they do not move the current point either.
void IDC::Line(int x1, int y1, int x2, int y2)
{
    if (renderizador) {
        renderizador->Line(TPointIG(x1, y1), TPointIG(x2, y2));
        return;
    }
    const TPointIG linea[2] = {TPointIG(x1, y1), TPointIG(x2, y2)};
    PolylineDIR(linea, 2, nullptr, false);
}

void IDC::Line(const vector2D& a, const vector2D& b)
{
    if (!Finito(a) || !Finito(b)) return;
    const TPointIG p = TPointIG::TPointIG_vector2D(a), q = TPointIG::TPointIG_vector2D(b);
    Line(p.x, p.y, q.x, q.y);
}

// Chains segments from punto_actual_d, a second current point kept in doubles. LineTo neither
// reads nor moves it, so the two chains are independent.
void IDC::LineTo16(const vector2D& p)
{
    Line(punto_actual_d, p);
    punto_actual_d = p;
}

void IDC::LineAlpha(int x1, int y1, int x2, int /*y2*/, int alpha)
{
    // Only the start point and the end x are passed on, so y2 has no effect. Without a rasteriser
    // nothing is drawn.
    if (renderizador) renderizador->LineAlpha(TPointIG(x1, y1), x2, alpha);
}

// ---- Polylines ----

void IDC::PolylineDIR(const TPointIG* points, int n, const TColorIG* colours, bool smooth)
{
    // The plain stroke under Line, LineTo and Polyline: it uses the pen as it stands and knows
    // nothing of compound styles. It must not call Polyline, which calls it back for every layer
    // it paints.
    if (points == nullptr || n < 1) return;
    if (OpenGL_Activo()) {
        const std::vector<vector3D> v = Puntos3D(points, n);
        opengl->Polyline3D(v.data(), n);
    } else if (renderizador) {
        // The rasteriser draws the whole polyline in the first colour, and that pen colour stays
        // set afterwards.
        if (colours) renderizador->SetPenColor(colours[0]);
        if (smooth)
            renderizador->PolylineAA(points, n);
        else
            renderizador->Polyline(points, n);
    } else {
        const std::vector<plat::POINT> v = Puntos(points, n);
        plat::Polyline(hdc, v.data(), n);
    }
}

// Compound styles are built in layers: a base stroke, then for some styles a narrower stroke in
// the brush colour or marks along the line. The layers call SetPen with style 0, so the style is
// kept in s and written back before returning, and the next polyline takes the same branch.
void IDC::Polyline(const TPointIG* points, int n, const TColorIG* colours, int width, bool smooth)
{
    if (points == nullptr || n < 2) return;
    const int s = estilo_pen_ext;
    if (s >= kDoble) {
        const TColorIG pluma = Color(color_pen), brocha = Color(color_brush);
        if (s == kBandaBrocha) {
            // The brush colour serves as pen here. The band is width - 4 from width 8 upwards and
            // half the width below that: 20 gives 16, while 6 gives 3.
            SetPen(brocha, std::max(width / 2, width - 4), 0);
            PolylineDIR(points, n, nullptr, smooth);
            estilo_pen_ext = s;
            return;
        }
        if (s == kRail || s == kMuro) {
            color_pen = -1;  // a new pen is made
            SetPen(pluma, width / 3, 0);
            PolylineDIR(points, n, nullptr, smooth);
            Decora_Polilinea(points, n, s, width, pluma, width / 4);
            estilo_pen_ext = s;
            return;
        }
        // Below width 3 there is no room for an interior, so these styles fall through to the
        // ordinary drawing at the end.
        if ((s == kDoble || s == kDobleGruesa || s == kDobleAlterna || s == kDobleRail) && width >= 3) {
            PolylineDIR(points, n, nullptr, smooth);
            // The inner stroke covers the middle of the first one and leaves its edges as rims. At
            // width 10 the interior is 7 for kDoble, 2 for kDobleGruesa and 5 for the other two.
            const int interior = s == kDoble ? std::max(width / 2, width - 3) : s == kDobleGruesa ? width / 4 : width / 2;
            SetPen(brocha, interior, 0);
            PolylineDIR(points, n, nullptr, smooth);
            if (s == kDobleAlterna) Decora_Polilinea(points, n, s, width, pluma, int(width * 0.6666666666666666));
            if (s == kDobleRail) Decora_Polilinea(points, n, s, width, pluma, width / 4);
            estilo_pen_ext = s;
            return;
        }
    }
    // Without a rasteriser each segment gets its own pen: colours[i] paints the segment that ends
    // at points[i], so colours needs n entries and the first is not used.
    if (colours && renderizador == nullptr) {
        MoveTo(points[0]);
        for (int i = 1; i < n; ++i) {
            SetPen(colours[i], width, 0);
            LineTo(points[i]);
        }
        return;
    }
    // The width argument plays no part on this path; the line is as wide as the pen already set.
    PolylineDIR(points, n, colours, smooth);
}

// Walks each segment in equal steps and draws marks through Line, which does not enter Polyline,
// so the compound style cannot start again from here. With width 10, a segment from (0,0) to
// (100,0) has paso 20 and five steps, at x = 0, 20, 40, 60 and 80; the end point gets no mark.
void IDC::Decora_Polilinea(const TPointIG* p, int n, int estilo, int width, const TColorIG& colour, int marca)
{
    const double paso = std::max(width, 20);
    for (int i = 1; i < n; ++i) {
        const vector2D d(double(p[i].x) - p[i - 1].x, double(p[i].y) - p[i - 1].y);
        // One axis alone must exceed the step, so a diagonal of (15,15) is skipped at paso 20
        // although its length is about 21. It also ensures len > paso, so the count below is at
        // least 1 and the divisions are valid.
        if (!(std::fabs(d.x) > paso || std::fabs(d.y) > paso)) continue;
        const double len = std::sqrt(d.x * d.x + d.y * d.y);
        const double cuenta_d = std::trunc(len / paso);
        // A segment that would need too many marks gets none; the next segments get theirs.
        if (cuenta_d > kMaxMarcas) continue;
        // Converted only after the limit test, so the value lies between 1 and 100 and the cast
        // cannot overflow.
        const int cuenta = int(cuenta_d);
        const vector2D avance(d.x / cuenta, d.y / cuenta);
        // Perpendicular to the segment and width long. For the segment from (0,0) to (100,0) at
        // width 10 it is (0,-10), so a rail tie spans y = -10 to 10, twice the width, while kMuro
        // draws just the half towards pos - t.
        const vector2D t(d.y * width / len, -d.x * width / len);
        vector2D pos(p[i - 1].x, p[i - 1].y), prev = pos;
        SetPen(colour, marca, 0);
        bool alterna = false;
        for (int k = 0; k < cuenta; ++k) {
            if (estilo == kDobleAlterna) {
                // Every second step is drawn: with five steps of 20, the dashes run from 0 to 20
                // and from 40 to 60.
                if (alterna) Line(prev, pos);
            } else if (estilo == kRail || estilo == kDobleRail) {
                Line(pos + t, pos - t);
            } else if (estilo == kMuro) {
                Line(pos, pos - t);
            }
            prev = pos;
            pos = pos + avance;
            alterna = !alterna;
        }
    }
}

void IDC::PolyPolyline(const TPointIG* points, const int* counts, int k)
{
    if (points == nullptr || counts == nullptr) return;
    // All the polylines lie end to end in points, so the pointer advances by each count, even for
    // one too short to draw. A negative count ends the list.
    for (int i = 0; i < k && counts[i] >= 0; ++i) {
        Polyline(points, counts[i]);
        points += counts[i];
    }
}

// The rasteriser draws a true trapezoid. Elsewhere it is approximated by three strokes from a: the
// axis and two sides that fan out to the edges of the far end.
void IDC::LineTrapezoid(const TPointIG& a, int wa, const TPointIG& b, int wb, bool smooth)
{
    if (renderizador) {
        if (smooth)
            renderizador->LineTrapezoidAA(a, wa, b, wb);
        else
            renderizador->LineTrapezoid(a, wa, b, wb);
        return;
    }
    const TPointIG eje[2] = {a, b};
    Polyline(eje, 2, nullptr, wa, false);
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    // With both ends equal there is no direction for the sides, so the axis stroke is all that is
    // drawn.
    if (dx == 0 && dy == 0) return;
    const double angulo = std::atan2(dy, dx) + kPi / 2;
    // Half the difference in widths, by integer division and in 64 bits so the subtraction cannot
    // overflow. Widths 4 and 10 give 3, so for a line from (0,0) to (100,0) the sides end at
    // (100,3) and (100,-3). A narrowing line gives a negative value, which merely swaps the sides.
    const double mitad = (int64_t(wb) - wa) / 2;
    const vector2D u(mitad * std::cos(angulo), mitad * std::sin(angulo));
    const TPointIG lado1[2] = {a, TPointIG::TPointIG_vector2D(vector2D(b.x + u.x, b.y + u.y))};
    const TPointIG lado2[2] = {a, TPointIG::TPointIG_vector2D(vector2D(b.x - u.x, b.y - u.y))};
    Polyline(lado1, 2, nullptr, wa, true);
    Polyline(lado2, 2, nullptr, wa, true);
}

void IDC::PolylineTrapz(const TPointIG* points, const int* widths, int n, bool smooth)
{
    if (points == nullptr || widths == nullptr || n < 1) return;
    if (renderizador) {
        if (smooth)
            renderizador->PolylineTrapzAA(points, widths, n);
        else
            renderizador->PolylineTrapz(points, widths, n);
        return;
    }
    // Each segment takes the widths of its own two ends, so widths needs one entry per point and
    // neighbouring segments agree at their joint.
    for (int i = 1; i < n; ++i) LineTrapezoid(points[i - 1], widths[i - 1], points[i], widths[i], smooth);
}

// ---- Areas ----

void IDC::Polygon(const TPointIG* points, int n, bool smooth)
{
    if (points == nullptr || n < 1) return;
    if (OpenGL_Activo()) {
        const std::vector<vector3D> v = Puntos3D(points, n);
        opengl->Fan3D(v.data(), n);
    } else if (renderizador) {
        // Ties the brush origin to the corner of the shape's bounding box, so a pattern is placed
        // relative to the polygon.
        renderizador->SetBrushOrg(Origen(points, n));
        if (smooth)
            renderizador->PolygonAA(points, n, renderizador->brush_color);
        else
            renderizador->Polygon(points, n, renderizador->brush_color, false);
    } else {
        const std::vector<plat::POINT> v = Puntos(points, n);
        plat::Polygon(hdc, v.data(), n);
    }
}

void IDC::PolyPolygon(const TPointIG* points, const int* counts, int k)
{
    if (points == nullptr || counts == nullptr) return;
    // The brush state is saved in both forms, the context's cached word and the rasteriser's own
    // colour and style, because the loop below changes it.
    const int32_t brocha = color_brush;
    const uint8_t estilo_raster = renderizador ? renderizador->brush_style : 0;
    const uint32_t color_raster = renderizador ? renderizador->brush_color_ig : 0;
    bool pintado = false;
    for (int i = 0; i < k && counts[i] >= 0; ++i) {
        Polygon(points, counts[i], false);
        points += counts[i];
        // Only the first polygon uses the caller's brush; the following ones are filled in white,
        // so rings lying inside the first look like holes. The white is set after the last polygon
        // too, hence the restoring below.
        SetBrush(TColoresIG::F_White());
        pintado = true;
    }
    if (!pintado) return;
    // Later fills keep the caller's brush.
    if (brocha == -1)
        RestoreBrush();
    else
        SetBrush(Color(brocha));
    // Written back after either branch, so the cached word is the caller's again, including the
    // value -1.
    color_brush = brocha;
    if (renderizador) {
        renderizador->SetBrushColor(TColorIG(static_cast<int>(color_raster)));
        renderizador->brush_style = estilo_raster;
    }
}

void IDC::AlphaBlend_Polygon_i(const TPointIG* points, int n, int alpha)
{
    if (renderizador == nullptr || points == nullptr || n < 1) return;
    renderizador->SetBrushOrg(Origen(points, n));
    // The mask drops the low three bits, rounding alpha down to a multiple of 8: 255 becomes 248
    // and 7 becomes 0.
    renderizador->AlphaBlend_Polygon(points, n, alpha & 248);
}

void IDC::Rectangle(const TRectIG& r)
{
    if (OpenGL_Activo()) {
        // The corners go round the rectangle in order, as a fan requires: its two triangles share
        // the diagonal from the first corner to the third.
        const int16_t quad[8] = {Corto(r.left), Corto(r.top), Corto(r.right), Corto(r.top),
                                 Corto(r.right), Corto(r.bottom), Corto(r.left), Corto(r.bottom)};
        opengl->DrawArraysShort(quad, 4, kTriangleFan);
    } else if (renderizador) {
        renderizador->Rectangle(r);
    } else {
        plat::Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    }
}

void IDC::RectangleA(const TRectIG& r, int alpha)
{
    if (OpenGL_Activo()) {
        opengl->SetBlend(true);
        // The low 24 bits come from the cached brush and alpha goes in the top byte: brush
        // 0x112233 with alpha 128 gives 0x80112233. Alpha is expected in 0 to 255, since higher
        // bits are shifted out.
        opengl->SetColor(TColorIG(static_cast<int>((uint32_t(color_brush) & 0xFFFFFFu) | uint32_t(alpha) << 24)));
        const int16_t quad[8] = {Corto(r.left), Corto(r.top), Corto(r.right), Corto(r.top),
                                 Corto(r.right), Corto(r.bottom), Corto(r.left), Corto(r.bottom)};
        opengl->DrawArraysShort(quad, 4, kTriangleFan);
        opengl->SetBlend(false);
    } else if (renderizador) {
        renderizador->RectangleA(r, alpha);
    }
}

// Drawn with LineTo, so compound styles do not apply, and the current point ends at the top left
// corner.
void IDC::Rectangle_Vacio(const TRectIG& r)
{
    MoveTo(r.left, r.top);
    LineTo(r.right, r.top);
    LineTo(r.right, r.bottom);
    LineTo(r.left, r.bottom);
    LineTo(r.left, r.top);
}

void IDC::Rectangle_Arrodonit(const TRectIG& r, int radius)
{
    if (renderizador)
        renderizador->Rectangle_Arrodonit(r, radius);
    else
        plat::RoundRect(hdc, r.left, r.top, r.right, r.bottom, radius, radius);
}

void IDC::Rectangle_Arrodonit_Vacio(const TRectIG& r, int radius)
{
    if (OpenGL_Activo()) Rectangle_Vacio(r);
    if (renderizador) {
        renderizador->Rectangle_Arrodonit_Vacio(r, radius);
        return;
    }
    // The hollow stock brush keeps RoundRect from painting the interior. The earlier brush is
    // selected again afterwards, and a stock object needs no deleting.
    const plat::HGDIOBJ antes = plat::SelectObject(hdc, plat::GetStockObject(plat::HOLLOW_BRUSH));
    plat::RoundRect(hdc, r.left, r.top, r.right, r.bottom, radius, radius);
    if (antes) plat::SelectObject(hdc, antes);
}

// Fills the shared point buffer with a polygon whose sides grow in number with the radius, and
// returns the number of points. The first point is repeated at the end to close the outline: r =
// 10 gives 16 sides and 17 points. The next use of the buffer overwrites them, so callers draw at
// once.
int IDC::SetBufferPointsCircle(const TPointIG& centre, int r)
{
    const int d = r <= 15 ? 16 : r <= 300 ? 32 : r <= 600 ? 128 : 256;
    TPointIG* p = SetBufferPoints(d + 1);
    for (int k = 0; k <= d; ++k) {
        const double a = 2 * kPi * k / d;
        // Offsets are truncated towards the centre, then added in 64 bits and saturated, so a
        // circle near the int limits does not wrap round.
        p[k] = TPointIG(Suma(int64_t(centre.x) + int64_t(std::trunc(r * std::cos(a)))),
                        Suma(int64_t(centre.y) + int64_t(std::trunc(r * std::sin(a)))));
    }
    return d + 1;
}

void IDC::Circle(const TPointIG& centre, double radius)
{
    if (!std::isfinite(radius)) return;
    const int r = A_Entero(radius, false);
    if (renderizador) {
        renderizador->Circle(centre, r);
        return;
    }
    const int n = SetBufferPointsCircle(centre, r);
    Polyline(buffer_points, n, nullptr, 1, false);
}

void IDC::CircleSolid(const TPointIG& centre, double radius)
{
    if (!std::isfinite(radius) || radius <= 1.0) return;
    const int r = A_Entero(radius, false);
    if (renderizador) {
        renderizador->CircleSolid(centre, r);
        return;
    }
    const int n = SetBufferPointsCircle(centre, r);
    Polygon(buffer_points, n, false);
}

void IDC::Cruz(const TPointIG& p, int size)
{
    Line(Suma(int64_t(p.x) - size), p.y, Suma(int64_t(p.x) + size), p.y);
    Line(p.x, Suma(int64_t(p.y) - size), p.x, Suma(int64_t(p.y) + size));
}

void IDC::Clear(const TColorIG& colour)
{
    if (OpenGL_Activo()) {
        opengl->SetClearColor(colour);
    } else if (renderizador) {
        renderizador->Clear(colour);
    } else {
        Borra_Fondo(colour);
    }
}

void IDC::Borra_Fondo(const TColorIG& colour)
{
    // Pen and brush get the same colour so that the rectangle's border does not show. Both stay
    // set on return.
    SetBrush(colour);
    SetPen(colour, 1, 0);
    Rectangle(GetClientRect());
}

void IDC::Pinta_Region(TRegionIG& region)
{
    // The region is filled by clipping to it and painting the whole client area with the current
    // brush. The clip has to be ended afterwards, or later drawing would stay confined to the
    // region.
    SelectClipRgn(region);
    Rectangle(GetClientRect());
    Fin_SelectClipRgn();
}

// ---- Annotations ----

void IDC::Flecha(const TPointIG& from, const TPointIG& to, int size, int, bool filled, bool centred, int tail,
                 double angle)
{
    if (!std::isfinite(angle)) return;
    if (!centred) Line(from, to);
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    // Two equal points give no direction, so no head is drawn.
    if (dx == 0 && dy == 0) return;
    const double a = std::atan2(dy, dx), c = std::cos(a), s = std::sin(a);
    TPointIG tip = to;
    if (centred) {
        // Places the head midway. From (0,0) to (100,0) with size 10, off is 45, so the tip is at
        // x = 55 and the head reaches back towards 45.
        const double off = (std::sqrt(dx * dx + dy * dy) - size) * 0.5;
        tip = TPointIG::TPointIG_vector2D(vector2D(to.x - off * c, to.y - off * s));
        if (tail > 0) {
            // The tail is measured from the tip and includes the head: size 10 and tail 20 give
            // 30, limited to off so that it does not run past the start of a long enough arrow.
            const double atras = std::min(double(size) + tail, off);
            Line(tip, TPointIG::TPointIG_vector2D(vector2D(tip.x - atras * c, tip.y - atras * s)));
        }
    }
    // Each barb is size long and turned by angle, in radians, to one side of the shaft, so the
    // full opening is twice the angle.
    const TPointIG h1 = TPointIG::TPointIG_vector2D(vector2D(tip.x - size * std::cos(a + angle), tip.y - size * std::sin(a + angle)));
    const TPointIG h2 = TPointIG::TPointIG_vector2D(vector2D(tip.x - size * std::cos(a - angle), tip.y - size * std::sin(a - angle)));
    if (filled) {
        const TPointIG cabeza[3] = {tip, h1, h2};
        Polygon(cabeza, 3, false);
        return;
    }
    MoveTo(tip);
    LineTo(h1);
    MoveTo(tip);
    LineTo(h2);
}

void IDC::DobleFlecha(const TPointIG& a, const TPointIG& b, int size, int, bool filled)
{
    // Each call draws the shaft and the head at its second point, so the shaft is stroked twice,
    // once in each direction.
    Flecha(a, b, size, 0, filled, false, -1, 0.25);
    Flecha(b, a, size, 0, filled, false, -1, 0.25);
}

void IDC::CotaLineal(const TPointIG& p1, const TPointIG& p2, int size, int, bool filled, const char* text, int offset,
                     bool side)
{
    // The normal to the measured line, (dy, -dx). From (0,0) to (100,0) with offset 20 it scales
    // to (0,-20), above the line when y grows downwards; side = false turns it to the other side.
    const double nx0 = double(p2.y) - p1.y, ny0 = -(double(p2.x) - p1.x);
    const double len = std::sqrt(nx0 * nx0 + ny0 * ny0);
    // The coordinates are integers, so this stops only coincident points, which would otherwise
    // divide by zero below.
    if (len <= 0.1) return;
    TPointIG n = TPointIG::TPointIG_vector2D(vector2D(nx0 * offset / len, ny0 * offset / len));
    if (!side) n = TPointIG(-n.x, -n.y);
    const TPointIG a(Suma(int64_t(p1.x) + n.x), Suma(int64_t(p1.y) + n.y));
    const TPointIG b(Suma(int64_t(p2.x) + n.x), Suma(int64_t(p2.y) + n.y));
    DobleFlecha(a, b, size, 0, filled);
    // Extension lines join the measured points to the ends of the shifted dimension line.
    Line(p1, a);
    Line(p2, b);
    const TPointIG m = TPointIG::TPointIG_vector2D(vector2D((double(a.x) + b.x) * 0.5, (double(a.y) + b.y) * 0.5));
    // The alignment is the caller's again after the text.
    const int antes = SetTextAlign(kAlineaCota);
    TextOut(m.x, m.y, text, 0);
    SetTextAlign(antes);
}

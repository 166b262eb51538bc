/*
 * Turns pen strokes, zoom requests and page steps into changes of the scroll offset and the extent
 * rectangle, and into calls of virtual operations that act on the view. A stroke runs through
 * Pulsa, Mueve and Suelta, linked by the press points and modo_actual. Zoom_Factor with a point
 * builds a rectangle and hands it to Zoom_Rect, while pans, scrolls and page steps share
 * Mueve_Extension and Desplaza. The scroll bars are derived from rect_extension and rect_cliente,
 * so both must be current before Update_Scrollbars runs.
 */
#include "graphics/TZoomScrolls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/TColoresIG.h"
#include "graphics/IDC.h"

namespace {

// The largest screen coordinate a zoom rectangle may have: its sides, grown to any aspect, stay
// well inside 32 bits.
constexpr double kLimitePixel = double(1 << 28);

// Position and page ratio of one axis: the client span [c0, c1) within the extent [e0, e1).
void Eje(int e0, int e1, int c0, int c1, double& posicion, double& pagina)
{
    // Subtracting in double cannot overflow, however far apart the edges are. e1 must lie above
    // e0, because the extent is a divisor. An extent of -100 to 300 with a client of 0 to 200
    // gives page 200 / 400 = 0.5 and position -100 * (-1 / 200) = 0.5.
    const double extension = double(e1) - e0;
    const double cliente = double(c1) - c0;
    pagina = cliente / extension;
    posicion = extension > cliente ? (double(e0) - c0) * (-1.0 / (extension - cliente)) : 0.0;
    // The client may reach past the extent: with e0 = 50 and c0 = 0 the raw position is negative
    // and becomes 0.
    posicion = std::clamp(posicion, 0.0, 1.0);
}

// The width and the height of r without overflow.
int64_t Ancho(const TRectIG& r) { return int64_t(r.right) - r.left; }
int64_t Alto(const TRectIG& r) { return int64_t(r.bottom) - r.top; }

// A whole pixel count from a double, rounded half away from zero, held in 32 bits.
int32_t Pixeles(double v) { return Trunca_Int32(std::round(v)); }

// Each edge of r lies within kLimitePixel.
bool Rect_Acotado(const TRectIG& r)
{
    const int32_t m = int32_t(kLimitePixel);
    // Widening to 64 bits comes before abs because the magnitude of INT32_MIN does not fit in 32
    // bits.
    return std::abs(int64_t(r.left)) <= m && std::abs(int64_t(r.right)) <= m && std::abs(int64_t(r.top)) <= m &&
           std::abs(int64_t(r.bottom)) <= m;
}

}  // namespace

// With both modes at kModoNinguno, Pulsa records no press until modo_base is set.
TZoomScrolls::TZoomScrolls()
    : rect_extension(0, 0, 0, 0),
      rect_cliente(0, 0, 0, 0),
      rect_seleccion(0, 0, 0, 0),
      rect_zoom(0, 0, 0, 0),
      pen_pulsado(0),
      dc_goma(nullptr),
      modo_base(kModoNinguno),
      modo_actual(kModoNinguno),
      goma(0),
      punto_pulsado(kSinPulsacion, 0),
      pulsado_x(kSinPulsacionEntera),
      pulsado_y(0),
      actualizando_scrolls(0)
{
}

// ---- Gestures ----

TRectIG TZoomScrolls::Rect_Desde_Pulsacion(const TPointIG& p) const
{
    return TRectIG(TPointIG(pulsado_x, pulsado_y), p);
}

void TZoomScrolls::Mueve_Extension(const vector2D& d)
{
    desplazamiento = desplazamiento - d;
    // The steps are 64-bit so that the sums below cannot wrap before they are saturated. All four
    // edges take the same step, which keeps the extent's size unless an edge saturates.
    const int64_t dx = Pixeles(d.x), dy = Pixeles(d.y);
    rect_extension = TRectIG(Satura_Int32(rect_extension.left + dx), Satura_Int32(rect_extension.top + dy),
                             Satura_Int32(rect_extension.right + dx), Satura_Int32(rect_extension.bottom + dy));
}

void TZoomScrolls::Pulsa(const TPointIG& p)
{
    // The base mode decides which press point is stored. A press in pan mode does not set
    // pulsado_x, so a Mueve that then asks for kModoRectZoom finds no rectangle press and returns
    // false.
    modo_actual = modo_base;
    switch (modo_base) {
    case kModoPan:
    case kModoGira:
    case kModoInclina:
    case kModoGiraInclina:
    case kModoSigue:
        punto_pulsado = vector2D(p.x, p.y);
        punto_ultimo = punto_pulsado;
        break;
    case kModoSeleccion:
        rect_seleccion = TRectIG(p.x, p.y, p.x, p.y);
        [[fallthrough]];
    case kModoRectZoom:
        pulsado_x = p.x;
        pulsado_y = p.y;
        break;
    default:
        break;
    }
}

bool TZoomScrolls::Mueve(const TPointIG& p, bool pulsado, int32_t modo)
{
    pen_pulsado = pulsado ? 1 : 0;
    // This is stored even when the move returns false, and Suelta later ends the stroke in
    // whichever mode the last move left here.
    modo_actual = modo == kModoNinguno ? modo_base : modo;
    const bool hay_pulsacion = punto_pulsado.x != kSinPulsacion;
    const vector2D punto(p.x, p.y);
    const vector2D d = punto - punto_ultimo;
    switch (modo_actual) {
    case kModoPan:
        if (!hay_pulsacion) return false;
        // The extent moves before Update_Scrollbars, which reads it. punto_ultimo advances with
        // each move, so d is only the step since the last one and not the whole drag.
        Mueve_Extension(d);
        punto_ultimo = punto;
        Desplaza(d);
        Update_Scrollbars();
        return true;
    case kModoGira:
        if (!hay_pulsacion) return false;
        Gira_Arrastre(d);
        punto_ultimo = punto;
        return true;
    case kModoInclina:
        if (!hay_pulsacion) return false;
        Inclina_Arrastre(vector2D(0, d.y));
        punto_ultimo = punto;
        return true;
    case kModoGiraInclina:
        if (!hay_pulsacion) return false;
        Gira_Arrastre(d);
        Inclina_Arrastre(d);
        punto_ultimo = punto;
        Update_Scrollbars();
        return true;
    case kModoSigue:
        punto_ultimo = punto;
        Update_Scrollbars();
        return true;
    case kModoRectZoom:
        // The overlay context is required here even when goma is 0, whereas Suelta can zoom
        // without one.
        if (dc_goma == nullptr || !Hay_Pulsacion_Rect()) return false;
        rect_zoom = Rect_Desde_Pulsacion(p);
        if (goma) {
            dc_goma->Init_Over1();
            dc_goma->SetPen(TColoresIG::F_Black(), 1, 0);
            dc_goma->Rectangle_Vacio(rect_zoom);
            dc_goma->Fin_Over1();
        }
        Rect_Zoom_Cambiado(rect_zoom, Ancho(rect_zoom) >= kLadoMinimoZoom && Alto(rect_zoom) >= kLadoMinimoZoom);
        return true;
    case kModoSeleccion:
        if (!Hay_Pulsacion_Rect()) return false;
        rect_seleccion = Rect_Desde_Pulsacion(p);
        Rect_Seleccion_Cambiado(rect_seleccion);
        return true;
    default:
        return false;
    }
}

bool TZoomScrolls::Suelta(const TPointIG& p, int tolerancia)
{
    pen_pulsado = 0;
    const vector2D punto(p.x, p.y);
    bool consumido = false;
    switch (modo_actual) {
    case kModoPan: {
        if (punto_pulsado.x == kSinPulsacion) break;
        const vector2D d = punto - punto_ultimo;
        const vector2D total = punto - punto_pulsado;
        if (d.x != 0 || d.y != 0) {
            desplazamiento = desplazamiento - d;
            Update_Scrollbars();
        }
        // The whole distance from the press counts, not the last step, and the comparison is
        // strict: with a tolerance of 5, a drag of 5 pixels is not consumed and one of 6 is.
        consumido = std::abs(int64_t(Pixeles(total.x))) > tolerancia ||
                    std::abs(int64_t(Pixeles(total.y))) > tolerancia;
        Fin_Arrastre(consumido);
        break;
    }
    case kModoRectZoom:
        if (!Hay_Pulsacion_Rect()) break;
        if (goma && dc_goma != nullptr) dc_goma->Borra_Over1();
        consumido = Zoom_Rect(Rect_Desde_Pulsacion(p), true, true);
        Fin_Rect_Zoom(consumido);
        break;
    case kModoSeleccion:
        if (!Hay_Pulsacion_Rect()) break;
        if (goma && dc_goma != nullptr) dc_goma->Borra_Over1();
        rect_seleccion = Rect_Desde_Pulsacion(p);
        Fin_Rect_Seleccion(rect_seleccion, p);
        break;
    default:
        break;
    }
    // The stroke is over: the next one starts from its own press.
    punto_pulsado.x = kSinPulsacion;
    // Both sentinels are cleared whatever the mode was, since modo_actual may differ from the mode
    // in which Pulsa stored the press.
    pulsado_x = kSinPulsacionEntera;
    return consumido;
}

bool TZoomScrolls::Zoom_Rect_En_Curso() const
{
    // Pulsa does not set pen_pulsado; Mueve does, from its pulsado argument, and Suelta clears it.
    return pen_pulsado && modo_actual == kModoRectZoom && Hay_Pulsacion_Rect();
}

// ---- Zoom ----

bool TZoomScrolls::Zoom_Rect(const TRectIG& r, bool minimo, bool notifica)
{
    // The client rectangle is refreshed first because the checks, the aspect and the scale factor
    // below depend on it.
    Actualiza_Rect_Vista();
    const int64_t ancho_cliente = Ancho(rect_cliente), alto_cliente = Alto(rect_cliente);
    if (ancho_cliente < 1 || alto_cliente < 1 || !Rect_Acotado(r)) return false;
    TRectIG z = r;
    z.Normalize();
    if (minimo && (Ancho(z) < kLadoMinimoZoom || Alto(z) < kLadoMinimoZoom)) return false;
    z.Crece_Copiando_Aspecto(rect_cliente);
    if (Ancho(z) <= 1) return false;
    vector2D mundo;
    // The centre is converted while the old scale still holds, since Zoom changes the mapping. It
    // is also the last check, so a refusal comes before any notification or change to centro.
    if (!Dispositivo_a_Mundo(z.Centro(), mundo) || !std::isfinite(mundo.x) || !std::isfinite(mundo.y)) return false;
    if (notifica) {
        Solicita_Repintado();
        Antes_Zoom_Rect(z);
    }
    centro = mundo;
    // A client 800 pixels wide and a grown rectangle 200 wide multiply the scale by 4. Coloca then
    // brings the saved world point to the centre, with -1 leaving that new scale alone.
    Zoom(double(ancho_cliente) / double(Ancho(z)), nullptr);
    Coloca(vector3D(mundo.x, mundo.y, 0), nullptr, -1.0, nullptr);
    return true;
}

bool TZoomScrolls::Zoom_Factor(double f, const TPointIG* p, bool repinta)
{
    // The test of 1 / f rejects values so small that their reciprocal overflows, and the negated
    // comparison rejects zero and negatives.
    if (!std::isfinite(f) || !(f > 0) || !std::isfinite(1 / f)) return false;
    if (p == nullptr) {
        if (repinta) Solicita_Repintado();
        Zoom(1 / f, nullptr);
        return true;
    }
    Actualiza_Rect_Vista();
    const double cx = (double(rect_cliente.left) + rect_cliente.right) / 2;
    const double cy = (double(rect_cliente.top) + rect_cliente.bottom) / 2;
    // The rectangle's centre is placed so that p keeps its relative position. For a client from 0
    // to 1000, p at 200 and f = 0.8, the centre is 200 + 300 * 0.8 = 440 and the edges are 40 and
    // 840: p lies a fifth of the way across both, and Zoom_Rect scales by 1000 / 800 = 1.25.
    const double mx = p->x + (cx - p->x) * f, my = p->y + (cy - p->y) * f;
    const double ax = Ancho(rect_cliente) * f / 2, ay = Alto(rect_cliente) * f / 2;
    const double bordes[4] = {mx - ax, my - ay, mx + ax, my + ay};
    // Checked before the conversion to pixels; the negated form also refuses NaN, which a huge f
    // can produce.
    for (double b : bordes)
        if (!(std::fabs(b) <= kLimitePixel)) return false;
    const TRectIG r(Pixeles(bordes[0]), Pixeles(bordes[1]), Pixeles(bordes[2]), Pixeles(bordes[3]));
    return Zoom_Rect(r, true, repinta);
}

// ---- Scrolling ----

void TZoomScrolls::Scroll(const vector2D& d)
{
    Mueve_Extension(d);
    Desplaza(d);
    Update_Scrollbars();
}

void TZoomScrolls::Pagina(const vector2D& d)
{
    // A zero step returns before Fin_Arrastre, so it asks for no repaint.
    if (d.x == 0 && d.y == 0) return;
    Mueve_Extension(d);
    Desplaza(d);
    Fin_Arrastre(true);
    Update_Scrollbars();
}

namespace {

// The page step of a fraction of a client side, in whole pixels.
double Paso_Pagina(double fraccion, int64_t lado)
{
    if (!std::isfinite(fraccion) || fraccion < 0) fraccion = TZoomScrolls::kFraccionPagina;
    // A quarter of a 600 pixel side gives a step of 150.
    return double(Trunca_Int32(fraccion * double(lado)));
}

}  // namespace

// A page up shows what lies above: the map moves down, as under a pen dragged downwards.
void TZoomScrolls::Pagina_Arriba(double fraccion)
{
    Actualiza_Rect_Vista();
    Pagina(vector2D(0, Paso_Pagina(fraccion, Alto(rect_cliente))));
}

void TZoomScrolls::Pagina_Abajo(double fraccion)
{
    Actualiza_Rect_Vista();
    Pagina(vector2D(0, -Paso_Pagina(fraccion, Alto(rect_cliente))));
}

void TZoomScrolls::Pagina_Izquierda(double fraccion)
{
    Actualiza_Rect_Vista();
    Pagina(vector2D(Paso_Pagina(fraccion, Ancho(rect_cliente)), 0));
}

void TZoomScrolls::Pagina_Derecha(double fraccion)
{
    Actualiza_Rect_Vista();
    Pagina(vector2D(-Paso_Pagina(fraccion, Ancho(rect_cliente)), 0));
}

void TZoomScrolls::Recentra()
{
    vector2D pantalla;
    if (!Mundo_a_Dispositivo(centro, pantalla) || !std::isfinite(pantalla.x) || !std::isfinite(pantalla.y)) return;
    const vector2D medio((double(rect_cliente.left) + rect_cliente.right) / 2,
                         (double(rect_cliente.top) + rect_cliente.bottom) / 2);
    // If the centre's screen point is at x = 430 and the client's centre at 400, the offset drops
    // by 30. Only the offset changes; the view and the scroll bars are not touched.
    desplazamiento = desplazamiento - (pantalla - medio);
}

// ---- Scroll bars ----

void TZoomScrolls::Reset_Scrollbars(int flags)
{
    // The flag is up during the setter calls so that code they trigger can tell an update is under
    // way. It is a plain 0 or 1, not a nesting count.
    actualizando_scrolls = 1;
    if (flags & kScrollH) {
        desplazamiento.x = 0;
        Set_Scroll_H(0, 1);
    }
    if (flags & kScrollV) {
        desplazamiento.y = 0;
        Set_Scroll_V(0, 1);
    }
    actualizando_scrolls = 0;
}

void TZoomScrolls::Update_Scrollbars(int /*flags*/)
{
    // An empty or inverted extent leaves the bars as they were and keeps Eje from dividing by
    // zero.
    if (Alto(rect_extension) <= 0 || Ancho(rect_extension) <= 0) return;
    double ph, pgh, pv, pgv;
    Eje(rect_extension.left, rect_extension.right, rect_cliente.left, rect_cliente.right, ph, pgh);
    Eje(rect_extension.top, rect_extension.bottom, rect_cliente.top, rect_cliente.bottom, pv, pgv);
    actualizando_scrolls = 1;
    Set_Scroll_H(ph, pgh);
    Set_Scroll_V(pv, pgv);
    actualizando_scrolls = 0;
}

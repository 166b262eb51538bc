// TZoomScrolls: the zoom and scroll controller that a drawing context of the map carries. It keeps
// the view's client and extent rectangles, the world point at the centre and the stroke's press
// and last points, and turns gestures into calls of its virtual operations, which the drawing
// context implements on its own view.
#pragma once

#include <climits>
#include <cstdint>

#include "base/TPointIG.h"
#include "base/TRectIG.h"
#include "base/vector2D.h"
#include "graphics/TOpcionesRepintado.h"

class IDC;

class TZoomScrolls {
public:
    // Gesture modes (base mode and current mode).
    enum Modo : int32_t {
        kModoRectZoom = 0,   // the stroke spans a zoom rectangle
        kModoPan = 1,        // the map follows the pen
        kModoNinguno = 2,    // none; as an argument of a move: the base mode
        kModoSeleccion = 3,  // the stroke spans a selection rectangle
        kModoGira = 5,       // horizontal movement turns the 3D view
        kModoInclina = 6,    // vertical movement tilts the 3D view
        kModoGiraInclina = 7,  // both
        kModoSigue = 8,      // the last point is tracked, nothing moves
    };
    // The press point's x while there is no press.
    static constexpr double kSinPulsacion = -10000.0;
    // The integer press point's x while no rectangle stroke has a press.
    static constexpr int32_t kSinPulsacionEntera = INT32_MIN;
    // The smallest side of a zoom rectangle that zooms, in pixels.
    static constexpr int kLadoMinimoZoom = 20;
    // The factors of one zoom-in and one zoom-out step.
    static constexpr double kFactorZoomIn = 0.8;
    static constexpr double kFactorZoomOut = 1.25;
    // The fraction of the view that a page step takes when none is given.
    static constexpr double kFraccionPagina = 0.25;
    // Reset_Scrollbars flags.
    static constexpr int kScrollH = 1;
    static constexpr int kScrollV = 2;

    // Empty rectangles, no press, modes 2, no rubber band.
    TZoomScrolls();
    virtual ~TZoomScrolls() = default;

    // ---- The operations the drawing context implements, in slot order; nothing here ----
    // Slot 0: a repaint request.
    virtual void Solicita_Repintado() {}
    // Slot 1: the zoom rectangle changed; grande when both sides exceed 19 pixels.
    virtual void Rect_Zoom_Cambiado(const TRectIG& /*r*/, bool /*grande*/) {}
    // Slot 2: the zoom rectangle ended, zoomed or not.
    virtual void Fin_Rect_Zoom(bool /*zoomed*/) {}
    // Slot 3: scroll the view by a device displacement.
    virtual void Desplaza(const vector2D& /*d*/) {}
    // Slot 4: turn the view by a drag.
    virtual void Gira_Arrastre(const vector2D& /*d*/) {}
    // Slot 5: tilt the view by a drag.
    virtual void Inclina_Arrastre(const vector2D& /*d*/) {}
    // Slot 6: a pan ended, with a repaint when asked.
    virtual void Fin_Arrastre(bool /*repinta*/) {}
    // Slot 7: refresh the client rectangle and the world point at its centre.
    virtual void Actualiza_Rect_Vista() {}
    // Slot 8: refresh the device rectangle of the extent.
    virtual void Calcula_Rect_Extension() {}
    // Slot 9: the selection rectangle changed.
    virtual void Rect_Seleccion_Cambiado(const TRectIG& /*r*/) {}
    // Slot 10: the selection rectangle ended at a point.
    virtual void Fin_Rect_Seleccion(const TRectIG& /*r*/, const TPointIG& /*p*/) {}
    // Slot 11: multiply the scale by a factor, with repaint options (null: a deferred repaint).
    virtual void Zoom(double /*factor*/, const TOpcionesRepintado* /*opciones*/) {}
    // Slot 12: the horizontal scroll bar's position and page ratio (0 to 1).
    virtual void Set_Scroll_H(double /*posicion*/, double /*pagina*/) {}
    // Slot 13: the vertical scroll bar's.
    virtual void Set_Scroll_V(double /*posicion*/, double /*pagina*/) {}
    // Slot 14: a screen point to world coordinates; false when it has none.
    virtual bool Dispositivo_a_Mundo(const TPointIG& /*p*/, vector2D& /*out*/) { return false; }
    // Slot 15: a world point to device coordinates; false when it has none.
    virtual bool Mundo_a_Dispositivo(const vector2D& /*w*/, vector2D& /*out*/) { return false; }
    // Slot 16: a world point to a pixel; false when it has none.
    virtual bool Mundo_a_Pixel(const vector2D& /*w*/, TPointIG& /*out*/) { return false; }
    // Slot 17: before a zoom to a rectangle.
    virtual void Antes_Zoom_Rect(const TRectIG& /*r*/) {}
    // Slot 18: shows world point w at pixel p (null: the centre) with scale s (-1: unchanged).
    virtual void Coloca(const vector3D& /*w*/, const TPointIG* /*p*/, double /*s*/,
                        const TOpcionesRepintado* /*opciones*/) {}

    // ---- Gestures ----
    // The pen goes down at p. Pan, turn, tilt and follow strokes take p as their press and last
    // point; rectangle strokes keep p in whole pixels (a selection rectangle collapses onto it).
    // The stroke takes the base mode.
    void Pulsa(const TPointIG& p);
    // The pen moves to p, held or not, in modo (kModoNinguno: the base mode), which becomes the
    // stroke's mode. A pan moves the view and the extent with the pen; a turn or a tilt turns or
    // tilts the view by the movement; a rectangle stroke spans its rectangle from the press to
    // p. Without a press nothing moves. True when something happened.
    bool Mueve(const TPointIG& p, bool pulsado, int32_t modo);
    // The pen goes up at p. A pan ends (consumed when it went more than tolerancia pixels from
    // its press in x or in y); a zoom rectangle zooms (consumed when it did); a selection
    // rectangle is handed on. True when the stroke was consumed, so it is no tap.
    bool Suelta(const TPointIG& p, int tolerancia);
    // Shows r (any corner order) across the client rectangle: r grows to the client's aspect and
    // its centre comes to the client's centre, the scale multiplied by client width / r's width.
    // With minimo both sides must be at least kLadoMinimoZoom pixels; r must be wider than 1
    // pixel, the client at least 1 x 1 and r's centre must have a world point. notifica: a
    // repaint request and Antes_Zoom_Rect first. False, nothing changed, otherwise.
    bool Zoom_Rect(const TRectIG& r, bool minimo, bool notifica);
    // Zooms by f (below 1 closer): without a point the scale is multiplied by 1 / f (after a
    // repaint request when repinta); with one, the world point under *p stays where it is (a zoom
    // to the rectangle f times the client's size, minimum required). False, nothing changed, when
    // f is not a positive finite number or the rectangle does not zoom.
    bool Zoom_Factor(double f, const TPointIG* p, bool repinta);
    // One zoom step closer (kFactorZoomIn) or farther (kFactorZoomOut) keeping p in place.
    bool Zoom_In(const TPointIG& p) { return Zoom_Factor(kFactorZoomIn, &p, true); }
    bool Zoom_Out(const TPointIG& p) { return Zoom_Factor(kFactorZoomOut, &p, true); }
    // Scrolls by d pixels as a pan would: the view follows d, the extent moves by d, the scroll
    // offset goes the other way and the scroll bars follow.
    void Scroll(const vector2D& d);
    // Page steps: the fraction (kFraccionPagina when negative or not a finite number) of the
    // client's height (up, down) or width (left, right), in whole pixels; a step of 0 pixels
    // does nothing.
    void Pagina_Arriba(double fraccion);
    void Pagina_Abajo(double fraccion);
    void Pagina_Izquierda(double fraccion);
    void Pagina_Derecha(double fraccion);
    // The scroll offset takes away how far the centre's screen point lies from the client's
    // centre; nothing when the centre has no screen point.
    void Recentra();
    // Puts the flagged scroll bars (kScrollH, kScrollV) at their start, page 1, their offsets 0.
    void Reset_Scrollbars(int flags);
    // Recomputes the scroll bars from the client and extent rectangles, when the extent is higher
    // than 0: per axis the page ratio client / extent size and the position of the client within
    // the extent, 0 to 1 (0 when the extent is no larger); the flag is not read.
    void Update_Scrollbars(int flags = 0);
    // A zoom rectangle is being dragged (mode 0, pen held, pressed): rect_zoom is its rectangle.
    bool Zoom_Rect_En_Curso() const;

    TRectIG rect_extension;       // the whole scrollable area, screen coordinates
    vector2D centro;              // world point kept at the centre of the client rectangle
    TRectIG rect_cliente;         // the view's client rectangle
    TRectIG rect_seleccion;       // selection rectangle of mode 3
    TRectIG rect_zoom;            // zoom rectangle of mode 0
    uint8_t pen_pulsado;          // the pen is held
    IDC* dc_goma;                 // where the rubber band is drawn, not owned; null: none
    vector2D desplazamiento;      // scroll offset
    int32_t modo_base;            // gesture mode of a move that asks for the base mode
    int32_t modo_actual;          // gesture mode of the stroke
    uint8_t goma;                 // draw the zoom rectangle in the overlay while it is dragged
    vector2D punto_pulsado;       // press point; x = kSinPulsacion: none
    vector2D punto_ultimo;        // last point of the stroke
    int32_t pulsado_x;            // press point of rectangle strokes; kSinPulsacionEntera: none
    int32_t pulsado_y;
    uint8_t actualizando_scrolls;  // set while the scroll bars are being set

private:
    // A rectangle stroke has a press.
    bool Hay_Pulsacion_Rect() const { return pulsado_x != kSinPulsacionEntera; }
    // The rectangle from the integer press point to p.
    TRectIG Rect_Desde_Pulsacion(const TPointIG& p) const;
    // The scroll offset goes against d and the extent moves by d, rounded (held in 32 bits).
    void Mueve_Extension(const vector2D& d);
    // A page step of d pixels: the view scrolls and the pan ends; nothing for a step of 0.
    void Pagina(const vector2D& d);
};

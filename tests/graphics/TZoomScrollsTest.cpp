/*
 * Checks how TZoomScrolls turns pen strokes, page steps and zoom requests into view changes and
 * scroll bar positions. Small fakes override its virtual hooks and record what the controller
 * calls, in order. A stroke runs Pulsa, then Mueve, then Suelta, and the press point, the mode in
 * force, the offset and the extent rectangle carry state from one call to the next. The plain fake
 * view answers the coordinate hooks with a linear mapping, so expected values can be worked out by
 * hand. The last group repeats the main gestures on a real Velantis map view, where positions go
 * through its own projection.
 */
#include "graphics/TZoomScrolls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/AyudasVelantis.h"

namespace {

// A controller that records the scroll bars it is given.
struct Barras : TZoomScrolls {
    // p is the position from 0 to 1 and g the client's share of the extent, which may exceed 1.
    void Set_Scroll_H(double p, double g) override
    {
        ++veces;
        h = p;
        hp = g;
        // The flag is sampled inside the callback because it is expected to be 1 only while the
        // bars are being set and 0 again once Update_Scrollbars returns.
        durante = actualizando_scrolls;
    }
    void Set_Scroll_V(double p, double g) override
    {
        v = p;
        vp = g;
    }
    int veces = 0;
    // No position or page size can be -1, so a bar that was never set shows up in the comparisons.
    double h = -1, hp = -1, v = -1, vp = -1;
    int durante = 0;
};

TEST(TZoomScrolls, StartsWithoutAPressAndInTheNoneMode)
{
    TZoomScrolls z;
    // The x of the press point doubles as the "no press" marker, so tests of an ended stroke look
    // at x alone.
    EXPECT_EQ(z.punto_pulsado.x, TZoomScrolls::kSinPulsacion);
    EXPECT_EQ(z.modo_base, TZoomScrolls::kModoNinguno);
    EXPECT_EQ(z.modo_actual, TZoomScrolls::kModoNinguno);
    EXPECT_EQ(z.dc_goma, nullptr);
    // A zero extent height matters: with it Update_Scrollbars sets no bar, so a new controller
    // leaves the bars alone until it is given an extent.
    EXPECT_EQ(z.rect_extension.bottom, 0);
}

// Position is the client's distance from the extent's start divided by the room left to scroll. In
// the first row that is 250 / (1000 - 240) across and 100 / (500 - 320) down, while the page sizes
// are 240 / 1000 and 320 / 500. The third row would give 900 / 760, which is held at 1, and -30 /
// 180, held at 0. The page size is not clamped: a 90 pixel extent under a 240 pixel client gives
// 240 / 90.
TEST(TZoomScrolls, ScrollBarsPlaceTheClientWithinTheExtent)
{
    struct Caso {
        TRectIG extension, cliente;
        double h, hp, v, vp;
    } casos[] = {
        {{0, 0, 1000, 500}, {250, 100, 490, 420}, 250.0 / 760, 0.24, 100.0 / 180, 0.64},
        {{-300, -50, 700, 450}, {0, 0, 240, 320}, 300.0 / 760, 0.24, 50.0 / 180, 0.64},
        // The client beyond the extent's end, or before its start: clamped.
        {{0, 0, 1000, 500}, {900, -30, 1140, 290}, 1, 0.24, 0, 0.64},
        // An extent no larger than the client: position 0.
        {{10, 10, 100, 100}, {0, 0, 240, 320}, 0, 240.0 / 90, 0, 320.0 / 90},
    };
    for (const Caso& c : casos) {
        Barras b;
        b.rect_extension = c.extension;
        b.rect_cliente = c.cliente;
        b.Update_Scrollbars();
        EXPECT_NEAR(b.h, c.h, 1e-12);
        EXPECT_NEAR(b.hp, c.hp, 1e-12);
        EXPECT_NEAR(b.v, c.v, 1e-12);
        EXPECT_NEAR(b.vp, c.vp, 1e-12);
        EXPECT_EQ(b.durante, 1);
        EXPECT_EQ(b.actualizando_scrolls, 0);
    }
    // No extent height (or width): nothing is set.
    Barras b;
    // One empty dimension is enough to stop the other bar too: here the width of 100 is usable,
    // yet Set_Scroll_H must not be called.
    b.rect_extension = TRectIG(0, 0, 100, 0);
    b.rect_cliente = TRectIG(0, 0, 240, 320);
    b.Update_Scrollbars();
    b.rect_extension = TRectIG(0, 0, 0, 100);
    b.Update_Scrollbars();
    EXPECT_EQ(b.veces, 0);
}

}  // namespace

namespace {

// A controller over a plain view of its own: world = objetivo + (screen - client centre) / escala,
// recording every operation the gestures call.
struct Gestos : TZoomScrolls {
    // A new controller starts in the none mode, so the fake picks the pan as its base; tests of
    // other gestures replace it before pressing.
    Gestos() { modo_base = kModoPan; }

    // World y grows downwards like screen y, with no flip. With the default client the centre is
    // (400, 240), so pixel (100, 100) at scale 2 is 1000 - 150 = 850 across and 2000 - 70 = 1930
    // down.
    vector2D Mundo(const vector2D& s) const
    {
        const vector2D c((cliente.left + cliente.right) / 2.0, (cliente.top + cliente.bottom) / 2.0);
        return objetivo + (s - c) * (1 / escala);
    }
    void Solicita_Repintado() override { log.push_back("repinta"); }
    void Rect_Zoom_Cambiado(const TRectIG& r, bool grande) override
    {
        log.push_back("rect_zoom");
        ultimo_rect = r;
        rect_grande = grande;
    }
    void Fin_Rect_Zoom(bool zoomed) override { log.push_back(zoomed ? "fin_zoom(1)" : "fin_zoom(0)"); }
    // The target moves against the drag, so the picture follows the pen: 50 pixels to the right at
    // scale 2 take 25 from objetivo.x.
    void Desplaza(const vector2D& d) override
    {
        log.push_back("desplaza");
        desplazado = desplazado + d;
        objetivo = objetivo - d * (1 / escala);
    }
    void Gira_Arrastre(const vector2D& d) override
    {
        log.push_back("gira");
        girado = girado + d;
    }
    void Inclina_Arrastre(const vector2D& d) override
    {
        log.push_back("inclina");
        inclinado = inclinado + d;
    }
    void Fin_Arrastre(bool r) override { log.push_back(r ? "fin_arrastre(1)" : "fin_arrastre(0)"); }
    // The controller cannot see this fake's cliente; this hook is how it gets the current client
    // area, so tests that change cliente need not set rect_cliente as well.
    void Actualiza_Rect_Vista() override { rect_cliente = cliente; }
    void Rect_Seleccion_Cambiado(const TRectIG& r) override
    {
        log.push_back("rect_sel");
        ultimo_rect = r;
    }
    void Fin_Rect_Seleccion(const TRectIG& r, const TPointIG&) override
    {
        log.push_back("fin_sel");
        ultimo_rect = r;
    }
    // f multiplies the scale, the inverse of Zoom_Factor's argument: Zoom_Factor(0.5) has to
    // arrive here as 2.
    void Zoom(double f, const TOpcionesRepintado*) override
    {
        log.push_back("zoom");
        escala *= f;
    }
    void Set_Scroll_H(double p, double g) override
    {
        log.push_back("scroll_h");
        barra_h = vector2D(p, g);
    }
    void Set_Scroll_V(double p, double g) override
    {
        log.push_back("scroll_v");
        barra_v = vector2D(p, g);
    }
    bool Dispositivo_a_Mundo(const TPointIG& p, vector2D& out) override
    {
        out = Mundo(vector2D(p.x, p.y));
        return true;
    }
    // The exact inverse of Mundo; the two must change together, or the fixed point checks would
    // measure the fake's own error.
    bool Mundo_a_Dispositivo(const vector2D& w, vector2D& out) override
    {
        const vector2D c((cliente.left + cliente.right) / 2.0, (cliente.top + cliente.bottom) / 2.0);
        out = c + (w - objetivo) * escala;
        return true;
    }
    void Antes_Zoom_Rect(const TRectIG&) override { log.push_back("antes_zoom"); }
    // The controller is expected to pass only a world point, with no pixel and a scale of -1,
    // since Zoom has already set the scale by then. These checks run on every call, whichever test
    // causes it.
    void Coloca(const vector3D& w, const TPointIG* p, double s, const TOpcionesRepintado*) override
    {
        log.push_back("coloca");
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(s, -1.0);
        objetivo = vector2D(w.x, w.y);
    }

    // The names logged, joined by blanks.
    std::string Log() const
    {
        std::string s;
        for (const std::string& l : log) s += (s.empty() ? "" : " ") + l;
        return s;
    }
    // Entries are compared whole, so asking for "zoom" does not match "rect_zoom" or
    // "fin_zoom(1)".
    bool Llamo(const char* nombre) const { return std::find(log.begin(), log.end(), nombre) != log.end(); }

    TRectIG cliente{0, 0, 800, 480};
    double escala = 2;
    vector2D objetivo{1000, 2000};
    std::vector<std::string> log;
    TRectIG ultimo_rect{0, 0, 0, 0};
    bool rect_grande = false;
    // The bars start at -1 so that a position of 0 can only come from a real call.
    vector2D desplazado, girado, inclinado, barra_h{-1, -1}, barra_v{-1, -1};
};

// A stroke from a to b through the given mode, with a move to b first when moved.
bool Trazo(Gestos& g, TPointIG a, TPointIG b, int tolerancia, bool moved = true)
{
    g.Pulsa(a);
    // Passing the none mode to Mueve leaves the base mode in force; another mode there replaces it
    // for that move.
    if (moved) g.Mueve(b, true, TZoomScrolls::kModoNinguno);
    return g.Suelta(b, tolerancia);
}

// The tolerance is inclusive and applies to each axis apart: (8, -8) is still a tap at tolerance 8
// although it is over 11 pixels long, and (9, 0) is a pan. The result must not depend on whether a
// move came before the release.
TEST(TZoomScrollsGestos, APanIsConsumedOnlyBeyondTheTapTolerance)
{
    struct Caso {
        int dx, dy, tolerancia;
        bool consumido;
    } casos[] = {
        {0, 0, 0, false}, {1, 0, 0, true},  {0, -1, 0, true},  {8, 0, 8, false}, {8, -8, 8, false},
        {9, 0, 8, true},  {0, -9, 8, true}, {-9, 3, 8, true},  {3, 3, 8, false},
    };
    for (const Caso& c : casos) {
        for (bool moved : {true, false}) {
            Gestos g;
            const bool r = Trazo(g, {100, 100}, {100 + c.dx, 100 + c.dy}, c.tolerancia, moved);
            EXPECT_EQ(r, c.consumido) << c.dx << "," << c.dy << " tol " << c.tolerancia << " moved " << moved;
            // The end of the drag is announced for a tap too, with the flag telling whether the
            // stroke counted as a pan.
            EXPECT_TRUE(g.Llamo(c.consumido ? "fin_arrastre(1)" : "fin_arrastre(0)"));
            EXPECT_EQ(g.punto_pulsado.x, TZoomScrolls::kSinPulsacion);
            EXPECT_EQ(g.pen_pulsado, 0);
        }
    }
}

TEST(TZoomScrollsGestos, APanMovesTheViewTheExtentAndTheOffsetWithThePen)
{
    Gestos g;
    g.rect_extension = TRectIG(-400, -240, 1200, 720);
    g.rect_cliente = g.cliente;
    g.Pulsa({100, 100});
    EXPECT_TRUE(g.Mueve({130, 90}, true, TZoomScrolls::kModoNinguno));
    EXPECT_EQ(g.pen_pulsado, 1);
    EXPECT_TRUE(g.Mueve({150, 95}, true, TZoomScrolls::kModoPan));
    // Each move passes on only the stretch since the previous one: (30, -10) and then (20, 5) add
    // up to (50, -5). The offset takes the opposite sign, while the extent rectangle shifts with
    // the picture.
    EXPECT_EQ(g.desplazado.x, 50);
    EXPECT_EQ(g.desplazado.y, -5);
    EXPECT_EQ(g.desplazamiento.x, -50);
    EXPECT_EQ(g.desplazamiento.y, 5);
    EXPECT_EQ(g.rect_extension, TRectIG(-350, -245, 1250, 715));
    EXPECT_EQ(g.Log(), "desplaza scroll_h scroll_v desplaza scroll_h scroll_v");
    // The world point under the pen stays under it.
    EXPECT_NEAR(g.Mundo(vector2D(150, 95)).x, g.Mundo(vector2D(100, 100)).x + 25, 1e-9);
    // The last stretch at pen-up counts in the offset, not in the view.
    g.log.clear();
    // The release adds its last 10 pixels to the offset, from -50 to -60, and updates the bars,
    // but no further Desplaza is made.
    EXPECT_TRUE(g.Suelta({160, 95}, 0));
    EXPECT_EQ(g.desplazado.x, 50);
    EXPECT_EQ(g.desplazamiento.x, -60);
    EXPECT_EQ(g.Log(), "scroll_h scroll_v fin_arrastre(1)");
}

TEST(TZoomScrollsGestos, WithoutAPressMovesAndReleasesDoNothing)
{
    // Before any press, and after a stroke ended: a stroke whose press another handler took.
    for (int modo : {TZoomScrolls::kModoPan, TZoomScrolls::kModoRectZoom, TZoomScrolls::kModoSeleccion,
                     TZoomScrolls::kModoGira, TZoomScrolls::kModoInclina, TZoomScrolls::kModoGiraInclina}) {
        for (bool despues : {false, true}) {
            Gestos g;
            g.modo_base = modo;
            g.dc_goma = reinterpret_cast<IDC*>(&g);  // never drawn into: no rubber band
            if (despues) Trazo(g, {10, 10}, {300, 300}, 0);
            // Log and scale are taken after the optional stroke, because in the rectangle mode
            // that 290 x 290 stroke really zooms; only what the stray move and release do is to be
            // judged.
            g.log.clear();
            const double escala = g.escala;
            EXPECT_FALSE(g.Mueve({200, 200}, true, TZoomScrolls::kModoNinguno)) << modo;
            EXPECT_FALSE(g.Suelta({250, 250}, 0)) << modo;
            EXPECT_EQ(g.Log(), "") << modo << " " << despues;
            EXPECT_EQ(g.escala, escala);
        }
    }
}

// A mode given to Mueve wins over the base mode. From (100, 100) to (130, 80) the stretch is (30,
// -20): turning is checked by its x and tilting by its y. The follow mode calls neither hook and
// just updates the bars.
TEST(TZoomScrollsGestos, TurnTiltAndFollowStrokes)
{
    struct Caso {
        int base, modo;
        const char* log;
        double gx, iy;
    } casos[] = {
        {TZoomScrolls::kModoGira, TZoomScrolls::kModoNinguno, "gira", 30, 0},
        {TZoomScrolls::kModoInclina, TZoomScrolls::kModoNinguno, "inclina", 0, -20},
        {TZoomScrolls::kModoPan, TZoomScrolls::kModoGiraInclina, "gira inclina scroll_h scroll_v", 30, -20},
        {TZoomScrolls::kModoPan, TZoomScrolls::kModoSigue, "scroll_h scroll_v", 0, 0},
    };
    for (const Caso& c : casos) {
        Gestos g;
        g.modo_base = c.base;
        g.rect_extension = TRectIG(0, 0, 1600, 960);
        g.rect_cliente = g.cliente;
        g.Pulsa({100, 100});
        EXPECT_TRUE(g.Mueve({130, 80}, true, c.modo));
        EXPECT_EQ(g.Log(), c.log) << c.modo;
        EXPECT_EQ(g.girado.x, c.gx);
        EXPECT_EQ(g.inclinado.y, c.iy);
        EXPECT_EQ(g.punto_ultimo.x, 130);
        EXPECT_EQ(g.punto_ultimo.y, 80);
        // Not a pan: the pen-up consumes nothing and the view does not move.
        EXPECT_FALSE(g.Suelta({130, 80}, 0));
        EXPECT_EQ(g.desplazado.x, 0);
    }
}

// Both sides must reach 20 pixels, so 19 x 40 fails as much as 40 x 19. The same limit sets the
// flag given to Rect_Zoom_Cambiado during the drag, so what is shown while dragging agrees with
// what the release does.
TEST(TZoomScrollsGestos, AZoomRectangleZoomsFromTwentyPixelsOn)
{
    struct Caso {
        TPointIG a, b;
        bool zoom;
    } casos[] = {
        {{100, 100}, {119, 140}, false},  // 19 x 40
        {{100, 100}, {140, 119}, false},  // 40 x 19
        {{100, 100}, {120, 120}, true},   // 20 x 20
        {{300, 200}, {100, 100}, true},   // dragged up and left
        {{100, 100}, {100, 100}, false},  // a tap
    };
    for (const Caso& c : casos) {
        Gestos g;
        g.modo_base = TZoomScrolls::kModoRectZoom;
        g.dc_goma = reinterpret_cast<IDC*>(&g);  // tracked, no rubber band drawn
        g.Pulsa(c.a);
        EXPECT_TRUE(g.Mueve(c.b, true, TZoomScrolls::kModoNinguno));
        EXPECT_TRUE(g.Zoom_Rect_En_Curso());
        EXPECT_EQ(g.ultimo_rect, TRectIG(c.a, c.b));
        EXPECT_EQ(g.rect_grande, c.zoom);
        const TRectIG r(c.a, c.b);
        // The world point at the middle is taken before the release, since the zoom changes the
        // mapping it is computed with.
        const vector2D medio = g.Mundo(vector2D((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        EXPECT_EQ(g.Suelta(c.b, 0), c.zoom);
        EXPECT_FALSE(g.Zoom_Rect_En_Curso());
        EXPECT_TRUE(g.Llamo(c.zoom ? "fin_zoom(1)" : "fin_zoom(0)"));
        EXPECT_EQ(g.Llamo("zoom"), c.zoom);
        if (!c.zoom) continue;
        // The rectangle grows to the client's aspect (5:3) and fills the client.
        const double ancho = std::max(double(r.right - r.left), (r.bottom - r.top) * 800.0 / 480);
        // For the 20 x 20 stroke the height decides: 20 * 800 / 480 is 33.3 pixels wide, so the
        // scale becomes about 48. At that size one pixel matters, as 34 wide would give 47.1,
        // hence a relative tolerance.
        EXPECT_NEAR(g.escala, 2 * 800 / ancho, 2 * 800 / ancho * 0.03);
        EXPECT_NEAR(g.objetivo.x, medio.x, 0.5);
        EXPECT_NEAR(g.objetivo.y, medio.y, 0.5);
        // The controller keeps in centro the same world point that it hands to Coloca.
        EXPECT_EQ(g.centro.x, g.objetivo.x);
    }
}

// The rectangle is kept in order even when dragged left: a press at x 50 and a move to x 10 give
// left 10 and right 50. The final rectangle uses the release point, not the last move.
TEST(TZoomScrollsGestos, ASelectionRectangleIsHandedOnAndConsumesNothing)
{
    Gestos g;
    g.modo_base = TZoomScrolls::kModoSeleccion;
    g.Pulsa({50, 60});
    EXPECT_EQ(g.rect_seleccion, TRectIG(50, 60, 50, 60));
    EXPECT_TRUE(g.Mueve({10, 90}, true, TZoomScrolls::kModoNinguno));
    EXPECT_EQ(g.ultimo_rect, TRectIG(10, 60, 50, 90));
    EXPECT_FALSE(g.Suelta({20, 100}, 0));
    EXPECT_EQ(g.ultimo_rect, TRectIG(20, 60, 50, 100));
    EXPECT_EQ(g.Log(), "rect_sel fin_sel");
}

// The second argument of Zoom_Rect turns the minimum size on and the third asks for the notices.
// The full int range is refused: its width, 2^32 - 1, does not fit in an int, whereas 65534 does.
TEST(TZoomScrollsGestos, ZoomToARectangleRefusesWhatCannotBeShown)
{
    struct Caso {
        TRectIG cliente, r;
        bool minimo;
        bool zoom;
    } casos[] = {
        {{0, 0, 800, 480}, {10, 10, 11, 11}, false, true},       // 1 pixel, grown to the aspect
        {{0, 0, 800, 480}, {10, 10, 10, 10}, false, false},      // nothing at all
        {{0, 0, 800, 480}, {10, 10, 11, 11}, true, false},       // below the minimum
        {{0, 0, 0, 0}, {10, 10, 200, 200}, false, false},        // no client area
        {{0, 0, 800, 0}, {10, 10, 200, 200}, false, false},      // a client with no height
        {{0, 0, 1, 1}, {0, 0, 2, 2}, false, true},               // a one-pixel client
        {{0, 0, 800, 480}, {-32767, -32767, 32767, 32767}, true, true},
        {{0, 0, 800, 480}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false, false},
    };
    for (const Caso& c : casos) {
        Gestos g;
        g.cliente = c.cliente;
        const double escala = g.escala;
        EXPECT_EQ(g.Zoom_Rect(c.r, c.minimo, true), c.zoom) << c.r.left << "," << c.r.right;
        if (c.zoom) {
            EXPECT_EQ(g.Log(), "repinta antes_zoom zoom coloca");
            EXPECT_TRUE(std::isfinite(g.escala));
        } else {
            // A refusal has to come before the first hook, so that no repaint or before-zoom
            // notice goes out for a zoom that never happens.
            EXPECT_EQ(g.Log(), "");
            EXPECT_EQ(g.escala, escala);
        }
    }
    // Without notice: no repaint, no before-zoom.
    Gestos g;
    EXPECT_TRUE(g.Zoom_Rect({0, 0, 400, 240}, true, false));
    EXPECT_EQ(g.Log(), "zoom coloca");
    // 400 x 240 already has the client's 5:3 shape and is half its size, so the scale doubles from
    // 2 to 4.
    EXPECT_DOUBLE_EQ(g.escala, 4);
}

TEST(TZoomScrollsGestos, ZoomByAFactorKeepsTheFixedPointAndRefusesBadFactors)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A factor so large that the rectangle leaves any screen is refused with a point.
    for (double f : {0.0, -1.0, -0.8, nan, inf, 1e-320, 1e300}) {
        for (bool con_punto : {false, true}) {
            if (f == 1e300 && !con_punto) continue;  // a far zoom-out, which the view bounds
            Gestos g;
            const TPointIG p(100, 100);
            EXPECT_FALSE(g.Zoom_Factor(f, con_punto ? &p : nullptr, true)) << f;
            EXPECT_EQ(g.Log(), "") << f;
            EXPECT_EQ(g.escala, 2);
        }
    }
    // Without a point: the scale by 1 / f, the repaint first when asked.
    Gestos g;
    EXPECT_TRUE(g.Zoom_Factor(0.5, nullptr, true));
    EXPECT_EQ(g.Log(), "repinta zoom");
    EXPECT_DOUBLE_EQ(g.escala, 4);
    g.log.clear();
    // Back from 4 to 2, and without the notice flag no repaint is requested.
    EXPECT_TRUE(g.Zoom_Factor(2, nullptr, false));
    EXPECT_EQ(g.Log(), "zoom");

    // With a point, on and off the view: the world point under it stays within a pixel.
    struct Caso {
        TPointIG p;
        bool in;
    } casos[] = {{{100, 100}, true}, {{400, 240}, true}, {{799, 0}, false}, {{32767, -32767}, true},
                 {{-32767, 32767}, false}};
    for (const Caso& c : casos) {
        Gestos v;
        const vector2D antes = v.Mundo(vector2D(c.p.x, c.p.y));
        EXPECT_TRUE(c.in ? v.Zoom_In(c.p) : v.Zoom_Out(c.p));
        // One step in is 1.25 and one step out 0.8. Zooming in at (100, 100) keeps world x 850
        // under it, so the target moves from 1000 to 850 + 300 / 2.5 = 970.
        EXPECT_NEAR(v.escala, c.in ? 2.5 : 1.6, 0.01);
        vector2D pantalla;
        v.Mundo_a_Dispositivo(antes, pantalla);
        EXPECT_NEAR(pantalla.x, c.p.x, 1.0) << c.p.x;
        EXPECT_NEAR(pantalla.y, c.p.y, 1.0) << c.p.y;
    }
}

// A negative or NaN fraction stands for a quarter of the view: 480 / 4 = 120 and 800 / 4 = 200.
// Steps are whole pixels, so 0.333 of 481, or 160.17, moves 160. Up and left move the picture by
// positive amounts, down and right by negative ones.
TEST(TZoomScrollsGestos, PageStepsTakeAFractionOfTheView)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        void (TZoomScrolls::*paso)(double);
        double fraccion;
        TRectIG cliente;
        double dx, dy;
    } casos[] = {
        {&TZoomScrolls::Pagina_Arriba, 0.5, {0, 0, 800, 480}, 0, 240},
        {&TZoomScrolls::Pagina_Abajo, -1, {0, 0, 800, 480}, 0, -120},
        {&TZoomScrolls::Pagina_Izquierda, 0.1, {0, 0, 800, 480}, 80, 0},
        {&TZoomScrolls::Pagina_Derecha, nan, {0, 0, 800, 480}, -200, 0},
        {&TZoomScrolls::Pagina_Abajo, 0.333, {0, 0, 800, 481}, 0, -160},
        {&TZoomScrolls::Pagina_Arriba, 0, {0, 0, 800, 480}, 0, 0},
        {&TZoomScrolls::Pagina_Derecha, 0.25, {0, 0, 0, 0}, 0, 0},
    };
    for (const Caso& c : casos) {
        Gestos g;
        g.cliente = c.cliente;
        g.rect_extension = TRectIG(0, 0, 1600, 960);
        (g.*c.paso)(c.fraccion);
        EXPECT_EQ(g.desplazado.x, c.dx);
        EXPECT_EQ(g.desplazado.y, c.dy);
        EXPECT_EQ(g.desplazamiento.x, -c.dx);
        EXPECT_EQ(g.rect_extension.left, int(c.dx));
        EXPECT_EQ(g.rect_extension.top, int(c.dy));
        // A step of zero, from a zero fraction or an empty client, must end before any hook: no
        // drag end and no bar update.
        const bool paso = c.dx != 0 || c.dy != 0;
        EXPECT_EQ(g.Log(), paso ? "desplaza fin_arrastre(1) scroll_h scroll_v" : "");
    }
}

// The centre kept in centro now shows at (450, 220), which is (50, -20) from the client's centre
// at (400, 240). Subtracting that drift from the offset (5, 5) gives (-45, 25).
TEST(TZoomScrollsGestos, RecentringTakesTheCentresDriftOutOfTheOffset)
{
    Gestos g;
    g.rect_cliente = g.cliente;
    g.centro = g.Mundo(vector2D(450, 220));
    g.desplazamiento = vector2D(5, 5);
    g.Recentra();
    EXPECT_NEAR(g.desplazamiento.x, -45, 1e-9);
    EXPECT_NEAR(g.desplazamiento.y, 25, 1e-9);
}

// Bit 1 selects the horizontal bar and bit 2 the vertical one. The offset is cleared only on the
// chosen axis, so with flags 1 the y of 9 stays.
TEST(TZoomScrollsGestos, ResettingScrollBarsPutsTheFlaggedOnesAtTheirStart)
{
    struct Caso {
        int flags;
        const char* log;
        double ox, oy;
    } casos[] = {{0, "", 7, 9}, {1, "scroll_h", 0, 9}, {2, "scroll_v", 7, 0}, {3, "scroll_h scroll_v", 0, 0}};
    for (const Caso& c : casos) {
        Gestos g;
        g.desplazamiento = vector2D(7, 9);
        g.Reset_Scrollbars(c.flags);
        EXPECT_EQ(g.Log(), c.log);
        EXPECT_EQ(g.desplazamiento.x, c.ox);
        EXPECT_EQ(g.desplazamiento.y, c.oy);
        if (c.flags & 1) {
            // A reset bar gets a page size of 1, as if the whole extent were in view.
            EXPECT_EQ(g.barra_h.y, 1);
        }
        if (c.flags & 2) {
            EXPECT_EQ(g.barra_v.x, 0);
        }
        EXPECT_EQ(g.actualizando_scrolls, 0);
    }
}

}  // namespace

namespace {

// The gestures over the real map context: a UTM view of 240 x 320 pixels at 2 px/m.
class GestosVista : public ::testing::Test {
protected:
    void SetUp() override
    {
        v.Centra(Posicion(3.0, 41.0), 2.0);
        v.modo_base = TZoomScrolls::kModoPan;
    }
    // The position under a pixel.
    TPuntoCoord Bajo(const TPointIG& p)
    {
        TPuntoCoord c;
        // The fatal ASSERT macros of gtest need a function that returns void, so a failed
        // conversion is only recorded here and the caller carries on with c as it stands.
        EXPECT_TRUE(v.cvar_inv_Punto(p, c));
        return c;
    }
    // The pixel of a position, as doubles.
    vector2D Pixel(const TPuntoCoord& c)
    {
        vector2D d;
        EXPECT_TRUE(v.cvar(c, d));
        return d;
    }

    // Members are built in the order they are declared, so the settings exist before the view and
    // outlive it.
    AjustesVista ajustes;
    Velantis v;
};

TEST_F(GestosVista, ZoomStepsKeepThePositionUnderTheStylus)
{
    for (TPointIG p : {TPointIG(30, 40), TPointIG(120, 160), TPointIG(239, 319)}) {
        for (bool in : {true, false}) {
            // The view is placed afresh for each step, so that one zoom does not build on the last
            // and every ratio is measured from scale 2.
            v.Centra(Posicion(3.0, 41.0), 2.0);
            const TPuntoCoord antes = Bajo(p);
            const double escala = v.Escala();
            ASSERT_TRUE(in ? v.Zoom_In(p) : v.Zoom_Out(p));
            EXPECT_NEAR(v.Escala() / escala, in ? 1.25 : 0.8, 0.02);
            const vector2D d = Pixel(antes);
            EXPECT_NEAR(d.x, p.x, 1.5) << p.x << " in " << in;
            EXPECT_NEAR(d.y, p.y, 1.5) << p.y << " in " << in;
        }
    }
}

TEST_F(GestosVista, AZoomRectangleStrokeFillsTheView)
{
    v.modo_base = TZoomScrolls::kModoRectZoom;
    v.dc_goma = &v;
    const TPointIG a(40, 100), b(100, 180);  // 60 x 80, the view's 3:4 already
    // (70, 140) is the middle of the stroke; its position must be read before the zoom, then be
    // found at the view's centre, (120, 160).
    const TPuntoCoord medio = Bajo(TPointIG(70, 140));
    v.Pulsa(a);
    v.Mueve(b, true, TZoomScrolls::kModoNinguno);
    ASSERT_TRUE(v.Suelta(b, 0));
    // The 60 pixel wide rectangle fills the 240 pixel view, four times larger, so the scale goes
    // from 2 to 8.
    EXPECT_NEAR(v.Escala(), 2.0 * 240 / 60, 0.01);
    const vector2D d = Pixel(medio);
    EXPECT_NEAR(d.x, 120, 1.0);
    EXPECT_NEAR(d.y, 160, 1.0);
}

TEST_F(GestosVista, APageUpShowsAQuarterOfTheViewFurtherNorth)
{
    const TPuntoCoord antes = Bajo(TPointIG(120, 160));
    // The -1 asks for the default quarter, 320 / 4 = 80 pixels, which takes the old centre from y
    // 160 to 240.
    v.Pagina_Arriba(-1);
    // What was at the centre is now 80 pixels lower down.
    const vector2D d = Pixel(antes);
    EXPECT_NEAR(d.x, 120, 0.5);
    EXPECT_NEAR(d.y, 240, 0.5);
    // This step starts from the view the first one left: half of 240 is 120 pixels, which brings
    // the same position from x 120 to the left edge.
    v.Pagina_Derecha(0.5);
    EXPECT_NEAR(Pixel(antes).x, 0, 0.5);
}

}  // namespace

// Variable-width lines of the rasteriser: trapezoids and polylines with one width per point.
#include "graphics/TAdvRenderizer.h"

#include <climits>
#include <utility>

namespace {

// One side of a trapezoid: it travels from v0 to v1 over adu major steps by the accumulator
// rule, or stays where it is without travel.
struct Borde {
    // paso is the number of 256ths of a major step between moves of v, and acc is what remains
    // before the next one.
    int64_t v, paso, acc, dir;
    bool mueve;
    // Equal ends skip the division and never move. Ends 4 apart over 10 major steps give paso 640:
    // v stays at v0 for steps 0 to 2, is 1 on at step 3, 2 on at 5, 3 on at 8 and reaches v1 at
    // 10.
    Borde(int64_t v0, int64_t v1, int64_t adu)
        : v(v0), paso(v1 != v0 ? 256 * adu / TAdvRenderizer::Abs(v1 - v0) : 0), acc(paso), dir(v1 < v0 ? -1 : 1),
          mueve(v1 != v0)
    {
    }
    // Call before drawing each row or column and take 256 from acc after it; v moves by at most
    // one per call.
    void Avanza()
    {
        if (mueve && acc <= 0) {
            acc += paso;
            v += dir;
        }
    }
};

}  // namespace

// Leaves the pen at width w; callers read half_width_down, half_width_up or border_width straight
// afterwards, so these calls cannot be reordered.
void TAdvRenderizer::PonAnchoTrapecio(int32_t w)
{
    SetPenWidth(w);
    SetPenStyle(pen_style);
}

// The band takes the pen's colour through the polygon filler, so the brush is made solid (fill
// code 1) for the call and then restored.
void TAdvRenderizer::RellenaBanda(const TPointIG esquinas[4], bool antialias, bool columnas)
{
    const uint8_t estilo = brush_style;
    brush_style = 1;
    if (columnas)
        PolygonColumns(esquinas, 4, pen_color, antialias);
    else
        Polygon(esquinas, 4, pen_color, antialias);
    brush_style = estilo;
}

void TAdvRenderizer::LineTrapezoid(TPointIG p1, int32_t w1, TPointIG p2, int32_t w2)
{
    PonAnchoTrapecio(w1);
    const int64_t wa = 2 * int64_t{half_width_down};
    const int32_t borde = border_width;
    PonAnchoTrapecio(w2);
    const int64_t wb = 2 * int64_t{half_width_down};
    if (borde > 1) {
        TPointIG esquinas[4];
        if (Cuadrilatero(p1, p2, wa, wb, esquinas))
            RellenaBanda(esquinas, false, false);
        return;
    }
    const int32_t menor = w1 < w2 ? w1 : w2, mayor = w1 < w2 ? w2 : w1;
    // Under 6 rows of height, under 2 of difference in width, or both widths below 3: a plain line
    // at the smaller width replaces the taper.
    if (Abs(int64_t{p2.y} - p1.y) < 6 || Abs(int64_t{w1} - w2) < 2 || mayor < 3) {
        PonAnchoTrapecio(menor);
        Line(p1, p2);
        return;
    }
    TPointIG q1, q2;
    int32_t c1 = w1, c2 = w2;
    // c1 and c2 enter as the full widths and serve from here on as those at q1 and q2, so the
    // tests are repeated.
    if (ClipLine(p1, p2, q1, q2, &c1, &c2, 0) == 0)
        return;
    PonAnchoTrapecio(c1 < c2 ? c1 : c2);
    if (Abs(int64_t{q2.y} - q1.y) < 6 || Abs(int64_t{c1} - c2) < 2) {
        Line(p1, p2);
        return;
    }
    // Along the major axis u, across it v: rows for a steep segment, columns for a shallow one.
    const bool empinada = Abs(int64_t{q2.x} - q1.x) <= Abs(int64_t{q2.y} - q1.y);
    const auto U = [empinada](TPointIG p) -> int64_t { return empinada ? p.y : p.x; };
    const auto V = [empinada](TPointIG p) -> int64_t { return empinada ? p.x : p.y; };
    if (U(q1) > U(q2)) {
        std::swap(q1, q2);
        std::swap(c1, c2);
    }
    // adu is at least 6 after the height test, as a shallow segment is longer still in x, so medio
    // can divide by it.
    const int64_t adu = U(q2) - U(q1), adv = Abs(V(q2) - V(q1));
    const bool interior = pen_style == 1236 || pen_style == 1237;
    // Half of the band's extent across the major axis at an end of width w.
    const auto medio = [&](int64_t w) {
        // A band w wide at right angles to the segment spans more along v. With adu 40, adv 30 and
        // w 8, t is 6, s is 10 and the half is 5.
        const int64_t t = adv * w / adu;
        const int64_t s = Raiz_Entera(static_cast<__int128>(t) * t + static_cast<__int128>(w) * w);
        int64_t m = s >> 1;
        if (interior)
            m -= Ancho_Borde(s > INT32_MAX ? INT32_MAX : static_cast<int32_t>(s), pen_style);
        return m;
    };
    const int64_t m1 = medio(c1), m2 = medio(c2);
    Borde bajo(V(q1) - m1, V(q2) - m2, adu), alto_(V(q1) + m1, V(q2) + m2, adu);
    for (int64_t u = U(q1); u <= U(q2); ++u) {
        bajo.Avanza();
        alto_.Avanza();
        if (empinada)
            HLine(bajo.v, alto_.v, u, pen_color, true, 0);
        else
            VLine(u, bajo.v, alto_.v, pen_color, 0);
        bajo.acc -= 256;
        alto_.acc -= 256;
    }
}

void TAdvRenderizer::LineTrapezoidAA(TPointIG p1, int32_t w1, TPointIG p2, int32_t w2)
{
    PonAnchoTrapecio(w1);
    const int64_t wa = 2 * int64_t{half_width_down};
    PonAnchoTrapecio(w2);
    const int64_t wb = 2 * int64_t{half_width_down};
    TPointIG esquinas[4];
    if (Cuadrilatero(p1, p2, wa, wb, esquinas))
        RellenaBanda(esquinas, true, Abs(int64_t{p2.x} - p1.x) > Abs(int64_t{p2.y} - p1.y));
}

void TAdvRenderizer::PolilineaTrapz(const TPointIG* puntos, const int32_t* anchos, int32_t n, bool antialias)
{
    if (n < 1)
        return;
    const BrochaDePluma brocha(*this);
    for (int32_t i = 0; i < n; ++i) {
        // Set again for each point, because drawing the previous segment can leave another width
        // in the pen.
        PonAnchoTrapecio(anchos[i]);
        // Discs cover the joints between segments. A lone point is drawn as its disc, or not at
        // all at width 3 or less.
        if (anchos[i] > 3) {
            if (antialias)
                CircleSolidAA(puntos[i], half_width_up);
            else
                CircleSolid(puntos[i], half_width_up);
        }
        if (i == 0)
            continue;
        if (antialias)
            LineTrapezoidAA(puntos[i - 1], anchos[i - 1], puntos[i], anchos[i]);
        else
            LineTrapezoid(puntos[i - 1], anchos[i - 1], puntos[i], anchos[i]);
    }
}

void TAdvRenderizer::PolylineTrapz(const TPointIG* puntos, const int32_t* anchos, int32_t n)
{
    PolilineaTrapz(puntos, anchos, n, false);
}

void TAdvRenderizer::PolylineTrapzAA(const TPointIG* puntos, const int32_t* anchos, int32_t n)
{
    PolilineaTrapz(puntos, anchos, n, true);
}

// Lines of the rasteriser: clipping, one-pixel, antialiased and thick lines, casing styles,
// polylines and the horizontal alpha line.
#include "graphics/TAdvRenderizer.h"

#include <climits>
#include <utility>

namespace {

// A half-open rectangle of wide edges: the clip rectangle, perhaps widened.
struct RectClip {
    // Left and top are inclusive, right and bottom exclusive; 64 bits leave room for the margin
    // that ClipLine adds.
    int64_t L, T, R, B;
    bool Dentro(const TPointIG& p) const { return L <= p.x && p.x < R && T <= p.y && p.y < B; }
};

// Moves p onto the rectangle along the segment from the fixed end a; when wa ≥ 1 the width wp at
// p becomes the width interpolated along y from wa at a.
void ClipExtremo(const RectClip& r, TPointIG a, TPointIG& p, int32_t wa, int32_t& wp)
{
    // Width as a line over y: k per row, c0 at row 0. On a horizontal segment k stays 0, so the
    // moved end takes the width wa.
    double k = 0, c0 = wa;
    if (wa > 0 && p.y != a.y) {
        k = (double(wp) - wa) / (double(p.y) - a.y);
        c0 = wa - a.y * k;
    }
    const double derecha = double(r.R - 1), abajo = double(r.B - 1);
    if (p.x != a.x) {
        const double m = (double(p.y) - a.y) / (double(p.x) - a.x);
        const double c = a.y - a.x * m;
        if (p.x > r.R - 1) {
            p.x = Satura_Int32(r.R - 1);
            p.y = Trunca_Int32(derecha * m + c);
        } else if (p.x < r.L) {
            p.x = Satura_Int32(r.L);
            p.y = Trunca_Int32(double(r.L) * m + c);
        }
        // Tests the y just recomputed, so an end beyond a corner is corrected twice. In a 100 ×
        // 100 clip, from a = (0, 0) to p = (200, 300), m = 1.5: p becomes (99, 148), then (66,
        // 99). The division never meets m = 0, because ClipLine has already rejected horizontal
        // segments on a row outside.
        if (p.y > r.B - 1) {
            p.y = Satura_Int32(r.B - 1);
            p.x = Trunca_Int32((abajo - c) / m);
        } else if (p.y < r.T) {
            p.y = Satura_Int32(r.T);
            p.x = Trunca_Int32((double(r.T) - c) / m);
        }
    } else if (p.y > r.B - 1) {
        p.y = Satura_Int32(r.B - 1);
    } else if (p.y < r.T) {
        p.y = Satura_Int32(r.T);
    }
    // Uses the final y, after both corrections. In the same example widths 2 and 8 give k = 0.02
    // and 3.98 at row 99, truncated to 3.
    if (wa >= 1)
        wp = Trunca_Int32(p.y * k + c0);
}

// Rounds a quarter-pixel value to pixels: (v >> 2) + ((v >> 1) AND 1).
inline int64_t Round4(int64_t v)
{
    // Halves go up: 6 quarters (1.5) give 2, 5 quarters (1.25) give 1.
    return (v >> 2) + ((v >> 1) & 1);
}

// a·b / c truncating, exact whatever the size of a and b.
inline int64_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    constexpr int64_t k = int64_t{1} << 31;
    if (a > -k && a < k && b > -k && b < k)
        return a * b / c;
    return static_cast<int64_t>(static_cast<__int128>(a) * b / c);
}

// Walks the accumulator rule of the stepped lines over the major positions m0 .. m1: the
// accumulator starts at paso (≥ 256) and loses 256 per position; where it is 0 or less first, it
// gains paso and the minor coordinate moves by dir. dibuja (m, minor) is called for the positions
// in lo .. hi − 1; those before lo are skipped in closed form (after i positions the minor
// coordinate has moved 256·i / paso times).
template <class F>
void Recorre(int64_t m0, int64_t m1, int64_t minor, int64_t dir, int64_t paso, int64_t lo, int64_t hi,
             F dibuja)
{
    int64_t acc = paso, m = m0;
    if (lo > m) {
        if (lo > m1)
            return;
        // Counts the minor moves made before lo; the k − 1 leaves a move due at lo itself to the
        // loop. With paso = 512 and lo four positions on, n = 1 and acc = 0, so the loop makes the
        // second move at once.
        const int64_t k = lo - m, n = 256 * (k - 1) / paso;
        minor += n * dir;
        acc = paso * (1 + n) - 256 * k;
        m = lo;
    }
    const int64_t fin = m1 < hi - 1 ? m1 : hi - 1;
    for (; m <= fin; ++m) {
        // A single gain is enough: acc is at least −255 here and paso at least 256, so it turns
        // positive again. The minor coordinate therefore moves at most one pixel per position, and
        // the line has no gaps.
        if (acc <= 0) {
            acc += paso;
            minor += dir;
        }
        dibuja(m, minor);
        acc -= 256;
    }
}

}  // namespace

int32_t TAdvRenderizer::ClipLine(TPointIG p1, TPointIG p2, TPointIG& q1, TPointIG& q2, int32_t* w1,
                                 int32_t* w2, int32_t margen) const
{
    q1 = p1;
    q2 = p2;
    RectClip r{ClipL(), ClipT(), ClipR(), ClipB()};
    if (margen > 0) {
        r.L -= margen;
        r.T -= margen;
        r.R += margen;
        r.B += margen;
    }
    const bool dentro1 = r.Dentro(p1), dentro2 = r.Dentro(p2);
    if (dentro1 && dentro2)
        return 7;
    // Both ends beyond the same side: the segment cannot cross the rectangle.
    if (!dentro1 && !dentro2 &&
        ((p1.x < r.L && p2.x < r.L) || (p1.y < r.T && p2.y < r.T) || (p1.x >= r.R && p2.x >= r.R) ||
         (p1.y >= r.B && p2.y >= r.B)))
        return 0;
    // Without widths these zeros stand in, and ClipExtremo leaves a width alone when the fixed
    // end's width is below 1.
    int32_t sin1 = 0, sin2 = 0;
    int32_t& a1 = w1 != nullptr ? *w1 : sin1;
    int32_t& a2 = w2 != nullptr ? *w2 : sin2;
    // The second end is clipped against the unmoved first, then the first against the moved
    // second. The width a2 has moved along with q2, so the second interpolation still has a
    // matching point and width.
    if (!dentro2)
        ClipExtremo(r, q1, q2, a1, a2);
    if (!dentro1)
        ClipExtremo(r, q2, q1, a2, a1);
    // A line can pass outside a corner without both ends being beyond one side. From (−50, 20) to
    // (20, −50) with the clip starting at (0, 0), the ends settle at (−30, 0), outside, so nothing
    // is visible.
    if (!dentro1 && !dentro2 && (!r.Dentro(q1) || !r.Dentro(q2)))
        return 0;
    // LineaGruesa reads bits 0 and 1 to put a sloped end only where the segment really ends, not
    // where it was cut.
    return 4 | (dentro1 ? 1 : 0) | (dentro2 ? 2 : 0);
}

void TAdvRenderizer::LineThin(TPointIG p1, TPointIG p2, uint16_t color)
{
    TPointIG q1, q2;
    if (ClipLine(p1, p2, q1, q2, nullptr, nullptr, 0) == 0)
        return;
    // The conversions of the clipping may leave an end one pixel outside: hold both inside.
    const auto dentro = [this](TPointIG& q) {
        q.x = q.x < ClipL() ? ClipL() : (q.x > ClipR() - 1 ? ClipR() - 1 : q.x);
        q.y = q.y < ClipT() ? ClipT() : (q.y > ClipB() - 1 ? ClipB() - 1 : q.y);
    };
    dentro(q1);
    dentro(q2);
    int64_t dx = int64_t{q2.x} - q1.x, dy = int64_t{q2.y} - q1.y;
    // A line reduced to one pixel is drawn without a dash test.
    if (dx == 0 && dy == 0) {
        PonPixel(q1.x, q1.y, color);
    } else if (dx == 0) {
        VLine(q1.x, q1.y, q2.y, color, pen_style);
    } else if (dy == 0) {
        HLine(q1.x, q2.x, q1.y, color, false, pen_style);
    } else if (Abs(dx) < Abs(dy)) {
        if (dy < 0) {
            std::swap(q1, q2);
            dx = -dx;
            dy = -dy;
        }
        // Both end rows are drawn here, whereas the shallow case below leaves out the right end.
        // From (0, 0) to (4, 10), paso = 640 and x over the rows runs 0 0 0 1 1 2 2 2 3 3 4.
        Recorre(q1.y, q2.y, q1.x, dx < 0 ? -1 : 1, 256 * dy / Abs(dx), q1.y, int64_t{q2.y} + 1,
                [&](int64_t y, int64_t x) {
                    // Dash comes before the pixel test so that the phase advances at every
                    // position walked.
                    if (Dash())
                        PonPixel(x, y, color);
                });
    } else {
        if (dx < 0) {
            std::swap(q1, q2);
            dx = -dx;
            dy = -dy;
        }
        Recorre(q1.x, int64_t{q2.x} - 1, q1.y, dy < 0 ? -1 : 1, 256 * dx / Abs(dy), q1.x, q2.x,
                [&](int64_t x, int64_t y) {
                    if (Dash())
                        PonPixel(x, y, color);
                });
    }
}

void TAdvRenderizer::LineAA(TPointIG p1, TPointIG p2, uint16_t color)
{
    TPointIG q1, q2;
    if (ClipLine(p1, p2, q1, q2, nullptr, nullptr, 0) == 0)
        return;
    const int64_t adx = Abs(int64_t{q2.x} - q1.x), ady = Abs(int64_t{q2.y} - q1.y);
    // Horizontal, vertical and diagonal lines pass through whole pixels and have nothing to blend.
    // LineThin clips for itself, hence the original ends.
    if (adx == 0 || ady == 0 || adx == ady) {
        LineThin(p1, p2, color);
        return;
    }
    const int64_t dirx = q1.x > q2.x ? -1 : 1, diry = q1.y > q2.y ? -1 : 1;
    PonPixel(q1.x, q1.y, color);
    if (ady > adx) {
        // Slope in 16 fraction bits. The two ends are stored at full colour, so the loop covers
        // only the rows between them.
        const int64_t pendiente = (adx << 16) / ady;
        int64_t X = int64_t{q1.x} * 65536, y = q1.y;
        for (int64_t i = 0; i < ady - 1; ++i) {
            X += pendiente * dirx;
            y += diry;
            // The fraction splits the colour over two neighbours whose alphas add up to 255: a
            // quarter of a pixel gives f = 64, so 191 on the left and 64 on the right. The
            // arithmetic shift rounds down, which keeps f non-negative left of column 0 too.
            const int32_t f = static_cast<int32_t>((X >> 8) & 255);
            PonPixelAlpha(X >> 16, y, color, 255 - f);
            PonPixelAlpha((X >> 16) + 1, y, color, f);
        }
    } else {
        const int64_t pendiente = (ady << 16) / adx;
        int64_t Y = int64_t{q1.y} * 65536, x = q1.x;
        for (int64_t i = 0; i < adx - 1; ++i) {
            Y += pendiente * diry;
            x += dirx;
            const int32_t f = static_cast<int32_t>((Y >> 8) & 255);
            PonPixelAlpha(x, Y >> 16, color, 255 - f);
            PonPixelAlpha(x, (Y >> 16) + 1, color, f);
        }
    }
    PonPixel(q2.x, q2.y, color);
}

bool TAdvRenderizer::Cuadrilatero(TPointIG p1, TPointIG p2, int64_t wa, int64_t wb, TPointIG esquinas[4])
{
    const int64_t dx = int64_t{p2.x} - p1.x, dy = int64_t{p2.y} - p1.y;
    const int64_t len = Raiz_Entera(static_cast<__int128>(dx) * dx + static_cast<__int128>(dy) * dy);
    if (len == 0)
        return false;
    // d·w / len rounded to the nearest integer (halves away from zero), in 64 bits while the
    // product fits.
    const auto redondea = [len](int64_t d, int64_t w) {
        constexpr int64_t k = int64_t{1} << 31;
        if (d > -k && d < k && w > -k && w < k)
            return (d > 0 ? d * w + len / 2 : d * w - len / 2) / len;
        const __int128 num = static_cast<__int128>(d) * w;
        return static_cast<int64_t>((d > 0 ? num + len / 2 : num - len / 2) / len);
    };
    // Half the width, turned at right angles to the line. From (0, 0) to (30, 40) with width 10,
    // len = 50 and the offsets are 8 >> 1 = 4 and 6 >> 1 = 3, giving (−4, 3), (4, −3), (34, 37),
    // (26, 43).
    const int64_t aa = redondea(dy, wa) >> 1, ba = redondea(dx, wa) >> 1;
    const int64_t ab = redondea(dy, wb) >> 1, bb = redondea(dx, wb) >> 1;
    // The corners go round the band without crossing; 0–3 and 1–2 are the long sides, an order
    // LineThickAA relies on.
    esquinas[0] = TPointIG(Satura_Int32(p1.x - aa), Satura_Int32(p1.y + ba));
    esquinas[1] = TPointIG(Satura_Int32(p1.x + aa), Satura_Int32(p1.y - ba));
    esquinas[2] = TPointIG(Satura_Int32(p2.x + ab), Satura_Int32(p2.y - bb));
    esquinas[3] = TPointIG(Satura_Int32(p2.x - ab), Satura_Int32(p2.y + bb));
    return true;
}

void TAdvRenderizer::Line(TPointIG p1, TPointIG p2)
{
    if (pen_width == 1) {
        LineThin(p1, p2, pen_color);
        return;
    }
    if (border_width > 1) {
        if (2 * int64_t{half_width_up} < 2) {
            LineThin(p1, p2, pen_color);
            return;
        }
        TPointIG esquinas[4];
        if (Cuadrilatero(p1, p2, 2 * int64_t{half_width_up}, 2 * int64_t{half_width_up}, esquinas))
            Polygon(esquinas, 4, pen_color, false);
        return;
    }
    // The thick parts draw through HLine in brush mode, so the caller's hatch would show in the
    // line. It is swapped and restored here because LineaGruesa returns from several places.
    const uint8_t estilo = brush_style;
    brush_style = 1;
    LineaGruesa(p1, p2);
    brush_style = estilo;
}

void TAdvRenderizer::ThickHLine(int64_t x1, int64_t x2, int64_t y)
{
    // A span reaching left of the bitmap is left to the span's own clamping: raising its start to
    // 0 would turn a span lying wholly left of the bitmap into one over column 0.
    if (x2 >= ancho)
        x2 = int64_t{ancho} - 1;
    // Limiting the rows to the clip first keeps a huge pen from looping over rows that draw
    // nothing.
    int64_t desde = y - half_width_up, hasta = y + half_width_down;
    desde = desde < ClipT() ? ClipT() : desde;
    hasta = hasta > ClipB() - 1 ? ClipB() - 1 : hasta;
    for (int64_t fila = desde; fila <= hasta; ++fila)
        HLine(x1, x2, fila, pen_color, true, 0);
}

void TAdvRenderizer::ThickVLine(int64_t x, int64_t y1, int64_t y2)
{
    if (y2 < y1)
        std::swap(y1, y2);
    // Both columns are inclusive, hence xr + 1 in the span below; unlike VLine, the rows also
    // include y2.
    int64_t xl = x - half_width_up, xr = x + half_width_down;
    xl = xl < 0 ? 0 : xl;
    xr = xr > ancho - 1 ? ancho - 1 : xr;
    // A band wholly outside the bitmap draws nothing (it would otherwise reverse into column 0).
    if (xl > xr)
        return;
    y1 = y1 < ClipT() ? ClipT() : y1;
    y2 = y2 > ClipB() - 1 ? ClipB() - 1 : y2;
    for (int64_t fila = y1; fila <= y2; ++fila)
        HLine(xl, xr + 1, fila, pen_color, true, 0);
}

// Fills between the edge p–q and the column kx when the edge is steep, or the row ky when it is
// shallow. The edge pixel is included and the k side left out, whichever side k lies on. An edge
// along an axis encloses nothing.
void TAdvRenderizer::EdgeFill(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t kx, int64_t ky)
{
    if (px == qx || py == qy)
        return;
    int64_t dx = qx - px, dy = qy - py;
    if (Abs(dx) < Abs(dy)) {
        if (dy < 0) {
            std::swap(px, qx);
            std::swap(py, qy);
            dx = -dx;
            dy = -dy;
        }
        Recorre(py, qy, px, dx < 0 ? -1 : 1, 256 * dy / Abs(dx), 0, alto,
                [&](int64_t y, int64_t x) { HLine(x, kx, y, pen_color, true, 0); });
    } else {
        if (dx < 0) {
            std::swap(px, qx);
            std::swap(py, qy);
            dx = -dx;
            dy = -dy;
        }
        Recorre(px, qx, py, dy < 0 ? -1 : 1, 256 * dx / Abs(dy), 0, ancho,
                [&](int64_t x, int64_t y) { VLine(x, y, ky, pen_color, 0); });
    }
}

void TAdvRenderizer::LineaGruesa(TPointIG p1, TPointIG p2)
{
    TPointIG q1, q2;
    // The margin of one pen width keeps a line whose centre runs just outside the clip but whose
    // body reaches into it.
    const int32_t clip = ClipLine(p1, p2, q1, q2, nullptr, nullptr, pen_width);
    if (clip == 0)
        return;
    int64_t dx = int64_t{q2.x} - q1.x, dy = int64_t{q2.y} - q1.y;
    if (dx == 0 && dy == 0)
        return;
    bool cap1 = (clip & 1) != 0, cap2 = (clip & 2) != 0;
    if (dy == 0) {
        ThickHLine(q1.x, q2.x, q1.y);
        return;
    }
    if (dx == 0) {
        ThickVLine(q1.x, q1.y, q2.y);
        return;
    }
    const bool dos_tiras = pen_style == 1235 || pen_style == 1238;
    const bool interior = pen_style == 1236 || pen_style == 1237;
    const int64_t h = outer_half_width, borde = border_width;
    const bool empinada = Abs(dx) < Abs(dy);
    // d: the minor extent, D: the major one.
    const int64_t D = empinada ? Abs(dy) : Abs(dx);
    const int64_t d = empinada ? Abs(dx) : (Abs(dx) == Abs(dy) ? Abs(dy) - 1 : Abs(dy));
    // Works in quarter pixels. t is the half width times the slope, and ancho_medio the half
    // extent measured along the minor axis, which grows with the slope. With h = 4, d = 30 and D =
    // 40: t = 12, the root is 20, so ancho_medio = 5 and rt = 3.
    const int64_t t = MulDiv(4 * h, d, D);
    const int64_t ancho_medio = Round4(Raiz_Entera(static_cast<__int128>(t) * t + static_cast<__int128>(16 * h) * h));
    const int64_t rt = Round4(t);
    const int64_t inner = interior ? ancho_medio - borde : ancho_medio;
    // The ends in order along the major axis (top to bottom, or left to right).
    if (empinada ? dy < 0 : dx < 0) {
        // The cap flags must travel with their ends, or a cut end would get the triangle.
        std::swap(q1, q2);
        std::swap(cap1, cap2);
        dx = -dx;
        dy = -dy;
    }
    const int64_t xa = q1.x, ya = q1.y, xb = q2.x, yb = q2.y;
    // Along the major axis u and across it v; the minor direction decides the sign of the caps.
    const int64_t ua = empinada ? ya : xa, va = empinada ? xa : ya;
    const int64_t ub = empinada ? yb : xb, vb = empinada ? xb : yb;
    const bool negativo = empinada ? dx < 0 : dy < 0;
    int64_t primero = ua, ultimo = ub;
    if (rt > 1) {
        const int64_t b = negativo ? -borde : borde, hs = negativo ? -ancho_medio : ancho_medio;
        // c is how far the squared end reaches along the major axis, e the drift of the centre
        // line over that distance, h2 the corner's offset across. The example above gives c = 2, e
        // = 1, h2 = 3. The sign in hs carries over to e and h2.
        const int64_t c = h * rt / ancho_medio, e = rt * rt / hs, h2 = h * h / hs;
        const int64_t bi = interior ? b : 0;
        // The triangles as (u, v) points, drawn with the axes of the line.
        const auto triangulo = [&](int64_t pu, int64_t pv, int64_t qu, int64_t qv, int64_t ku, int64_t kv) {
            if (empinada)
                EdgeFill(pv, pu, qv, qu, kv, ku);
            else
                EdgeFill(pu, pv, qu, qv, ku, kv);
        };
        // The triangle spans ua − c .. ua + c, and the body then starts at ua + c. The other end
        // is the same shape turned half round.
        if (cap1) {
            const int64_t pv = va + e + hs - bi, qv = va + h2 - bi;
            triangulo(ua + c, pv, ua - c, qv, ua + c, qv);
            primero = ua + c;
        }
        if (cap2) {
            const int64_t pv = vb - e - hs + bi, qv = vb - h2 + bi;
            triangulo(ub + c, qv, ub - c, pv, ub - c, qv);
            ultimo = ub - c;
        }
    }
    const int64_t paso = 256 * D / (empinada ? Abs(dx) : Abs(dy));
    const int64_t dir = negativo ? -1 : 1;
    if (primero < 0)
        primero = 0;
    if (empinada) {
        // The walk begins at ua even when drawing begins later, so that the centre has already
        // drifted to its right place at primero.
        Recorre(ua, ultimo, va, dir, paso, primero, alto, [&](int64_t y, int64_t x) {
            const int64_t xl = x - inner, xr = x + inner;
            // Each strip is borde + 1 pixels wide: with inner = 5 and borde = 2, x − 5 .. x − 3
            // and x + 3 .. x + 5.
            if (dos_tiras) {
                HLine(xl, xl + borde + 1, y, pen_color, true, 0);
                HLine(xr - borde, xr + 1, y, pen_color, true, 0);
            } else {
                HLine(xl, xr + 1, y, pen_color, true, 0);
            }
        });
    } else {
        Recorre(ua, ultimo, va, dir, paso, primero, ancho, [&](int64_t x, int64_t yc) {
            if (dos_tiras) {
                VLine(x, yc - inner, yc - inner + borde + 1, pen_color, 0);
                VLine(x, yc + inner - borde, yc + inner + 1, pen_color, 0);
            } else {
                VLine(x, yc - inner, yc + inner + 1, pen_color, 0);
            }
        });
    }
}

void TAdvRenderizer::LineThickAA(TPointIG p1, TPointIG p2)
{
    if (pen_width == 1 || 2 * int64_t{half_width_up} < 2) {
        LineAA(p1, p2, pen_color);
        return;
    }
    const int64_t w = 2 * int64_t{half_width_up};
    TPointIG esquinas[4];
    if (!Cuadrilatero(p1, p2, w, w, esquinas))
        return;
    // At this width the two border strips are just the long sides of the band, drawn as
    // antialiased one-pixel lines.
    if ((pen_style == 1235 || pen_style == 1238) && border_width == 1 && pen_width == 3) {
        LineAA(esquinas[0], esquinas[3], pen_color);
        LineAA(esquinas[1], esquinas[2], pen_color);
    } else if (Abs(int64_t{p2.x} - p1.x) > Abs(int64_t{p2.y} - p1.y)) {
        // Mostly horizontal bands are filled by columns and the others by rows, so the blended
        // span ends fall on the long sides.
        PolygonColumns(esquinas, 4, pen_color, true);
    } else {
        Polygon(esquinas, 4, pen_color, true);
    }
}

void TAdvRenderizer::Polilinea(const TPointIG* puntos, int32_t n, bool antialias)
{
    if (n < 1)
        return;
    // The discs take the brush colour, so the pen colour is lent to the brush for the whole call
    // and given back when this goes out of scope.
    const BrochaDePluma brocha(*this);
    const int32_t r = half_width_up;
    const bool discos = pen_width > 5;
    const auto disco = [&](TPointIG p) {
        if (antialias)
            CircleSolidAA(p, r);
        else
            CircleSolid(p, r);
    };
    // A single point gets its disc here, as the loop below draws no segment for it.
    if (discos && cap_style == 2) {
        disco(puntos[0]);
        disco(puntos[n - 1]);
    }
    for (int32_t i = 1; i < n; ++i) {
        // Joins go on inner points only, even if the first and last points coincide.
        if (discos && join_style == 2 && i < n - 1)
            disco(puntos[i]);
        // Segments run backwards, from point i to i − 1. Axis-aligned thin lines leave out their
        // far end, and that pixel is the start of the segment drawn before.
        if (antialias)
            LineThickAA(puntos[i], puntos[i - 1]);
        else
            Line(puntos[i], puntos[i - 1]);
    }
}

void TAdvRenderizer::Polyline(const TPointIG* puntos, int32_t n)
{
    Polilinea(puntos, n, false);
}

void TAdvRenderizer::PolylineAA(const TPointIG* puntos, int32_t n)
{
    Polilinea(puntos, n, true);
}

void TAdvRenderizer::LineAlpha(TPointIG p1, int32_t x2, int32_t alpha)
{
    // Only the pen colour matters here, not its width or style; the span excludes x2 when it runs
    // rightwards.
    HLineAlphaColor(p1.x, x2, p1.y, pen_color, alpha);
}

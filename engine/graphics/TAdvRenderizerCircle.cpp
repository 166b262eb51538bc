// Circles, discs and rounded rectangles of the rasteriser.
#include "graphics/TAdvRenderizer.h"

#include <climits>

// Draws discs, circle outlines and rounded rectangles by walking one eighth of a circle, from x =
// 0 until x passes y, and mirroring each step into the other eighths. The filled shapes turn steps
// into HLine spans in the brush colour, the outlines into single pixels in the pen colour behind a
// dash test. Coordinates stay in 64 bits up to the setters, which do the clipping, so a shape may
// hang over the bitmap edge.
template <class Paso>
void TAdvRenderizer::CirculoPuntoMedio(int64_t r, Paso paso)
{
    // d is the midpoint test; e = 2x + 3 and s = 2(x − y) + 5 are its two increments, kept current
    // by addition. With r = 3 the steps are (0, 3), (1, 3), (2, 2); a negative r gives none.
    int64_t x = 0, y = r, d = 1 - r, e = 3, s = 5 - 2 * r;
    bool fila_nueva = true;
    while (x <= y) {
        paso(x, y, fila_nueva);
        fila_nueva = false;
        if (d < 0) {
            d += e;
            s += 2;
        } else {
            d += s;
            s += 4;
            --y;
            fila_nueva = true;
        }
        ++x;
        e += 2;
    }
}

namespace {

// Whether a circle of radius r about (cx, cy) can reach the bitmap.
inline bool Visible(int64_t cx, int64_t cy, int64_t r, int64_t ancho, int64_t alto)
{
    // Inclusive bounds against the bitmap, not the clip rectangle: a coarse test that spares the
    // walk for a circle far outside.
    return -r <= cx && cx <= ancho + r && -r <= cy && cy <= alto + r;
}

}  // namespace

void TAdvRenderizer::CircleSolid(TPointIG centro, int32_t r)
{
    const int64_t cx = centro.x, cy = centro.y;
    if (!Visible(cx, cy, r, ancho, alto))
        return;
    CirculoPuntoMedio(r, [&](int64_t x, int64_t y, bool fila_nueva) {
        // Rows cy ± y are drawn once, with the x of the step that first reaches them.
        if (fila_nueva) {
            HLine(cx - x, cx + x + 1, cy + y, brush_color, true, 0);
            HLine(cx - x, cx + x + 1, cy - y, brush_color, true, 0);
        }
        // At x = y these rows have already been drawn as cy ± y, and at x = 0 both are the row cy,
        // drawn once.
        if (x != y) {
            if (x == 0) {
                HLine(cx - y, cx + y + 1, cy, brush_color, true, 0);
            } else {
                HLine(cx - y, cx + y + 1, cy - x, brush_color, true, 0);
                HLine(cx - y, cx + y + 1, cy + x, brush_color, true, 0);
            }
        }
    });
}

void TAdvRenderizer::CircleSolidAA(TPointIG centro, int32_t r)
{
    const int64_t cx = centro.x, cy = centro.y, r2 = int64_t{r} * r;
    if (!Visible(cx, cy, r, ancho, alto))
        return;
    const uint16_t c = brush_color;
    int64_t yi = r;
    for (int64_t x = 0; x <= yi; ++x) {
        // The factor 256 puts four fraction bits into the root. With r = 5 and x = 1, s = 78: yi =
        // 4 and the fraction 14/16 becomes a = 224 for the pixel outside, b = 31 inside. As yi
        // never exceeds r, the next x cannot make the radicand negative.
        const int64_t s = Raiz_Entera(static_cast<__int128>(r2 - x * x) * 256);
        yi = s >> 4;
        const int32_t a = static_cast<int32_t>((s & 15) << 4), b = 255 - a;
        PonPixelAlpha(cx + x - 1, cy + yi + 1, c, a);
        PonPixelAlpha(cx + x - 1, cy + yi, c, b);
        PonPixelAlpha(cx - x, cy + yi + 1, c, a);
        PonPixelAlpha(cx - x, cy + yi, c, b);
        PonPixelAlpha(cx + x - 1, cy - yi - 1, c, a);
        PonPixelAlpha(cx + x - 1, cy - yi, c, b);
        PonPixelAlpha(cx - x, cy - yi - 1, c, a);
        PonPixelAlpha(cx - x, cy - yi, c, b);
        PonPixelAlpha(cx + yi, cy + x, c, a);
        PonPixelAlpha(cx + yi - 1, cy + x, c, b);
        PonPixelAlpha(cx - yi - 1, cy + x, c, a);
        PonPixelAlpha(cx - yi, cy + x, c, b);
        PonPixelAlpha(cx + yi, cy - x, c, a);
        PonPixelAlpha(cx + yi - 1, cy - x, c, b);
        PonPixelAlpha(cx - yi - 1, cy - x, c, a);
        PonPixelAlpha(cx - yi, cy - x, c, b);
        // Spans cover cx − x .. cx + x − 1, an even width, which is why the right-hand rim pixels
        // above sit one column further in than the left-hand ones.
        HLine(cx - x, cx + x, cy + yi, c, true, 0);
        HLine(cx - x, cx + x, cy - yi, c, true, 0);
        HLine(cx - yi, cx + yi, cy + x, c, true, 0);
        HLine(cx - yi, cx + yi, cy - x, c, true, 0);
    }
}

void TAdvRenderizer::Circle(TPointIG centro, int32_t r)
{
    const int64_t cx = centro.x, cy = centro.y;
    if (r < 0 || !Visible(cx, cy, r, ancho, alto))
        return;
    int64_t x = 0, y = r, d = int64_t{r} - 1;
    while (x <= y) {
        // One dash test serves all eight mirrored pixels, so the pattern advances per step and
        // looks the same in every eighth.
        if (Dash()) {
            PonPixel(cx + x, cy + y, pen_color);
            PonPixel(cx - x, cy + y, pen_color);
            PonPixel(cx + x, cy - y, pen_color);
            PonPixel(cx - x, cy - y, pen_color);
            PonPixel(cx + y, cy + x, pen_color);
            PonPixel(cx - y, cy + x, pen_color);
            PonPixel(cx + y, cy - x, pen_color);
            PonPixel(cx - y, cy - x, pen_color);
        }
        ++x;
        if (d > 0) {
            d -= 2 * x + 1;
        } else {
            --y;
            d += 2 * (y - x) + 1;
        }
    }
}

void TAdvRenderizer::Rectangle_Arrodonit(const TRectIG& rect, int32_t d)
{
    // The arc centres are (L, T) at the top left and (R − 1, B − 1) at the bottom right, since
    // right and bottom are exclusive.
    const int64_t r = d / 2;
    const int64_t L = rect.left + r, T = rect.top + r, R = rect.right - r, B = rect.bottom - r;
    CirculoPuntoMedio(r, [&](int64_t x, int64_t y, bool fila_nueva) {
        if (fila_nueva) {
            HLine(L - x, R + x - 1, T - y, brush_color, true, 0);
            HLine(L - x, R + x - 1, B + y - 1, brush_color, true, 0);
        }
        if (x != y) {
            const int64_t arriba = x == 0 ? T : T - x, abajo = x == 0 ? B - 1 : B + x - 1;
            HLine(L - y, R + y - 1, arriba, brush_color, true, 0);
            HLine(L - y, R + y - 1, abajo, brush_color, true, 0);
        }
    });
    // The arcs supply the rows above T and below B − 1; this fills the straight middle.
    FillRect(TRectIG(rect.left, Satura_Int32(T), rect.right, Satura_Int32(B)), brush_color);
}

void TAdvRenderizer::Rectangle_Arrodonit_Vacio(const TRectIG& rect, int32_t d)
{
    const int64_t r = d / 2;
    const int64_t L = rect.left + r, T = rect.top + r, R = rect.right - r, B = rect.bottom - r;
    // The sides stop at R − 2 and B − 2; the x = 0 step of the arcs sets the pixels at R − 1 and B
    // − 1.
    HLine(L, R - 1, int64_t{rect.bottom} - 1, pen_color, false, pen_style);
    VLine(int64_t{rect.right} - 1, T, B - 1, pen_color, pen_style);
    HLine(L, R - 1, rect.top, pen_color, false, pen_style);
    VLine(rect.left, T, B - 1, pen_color, pen_style);
    const int64_t q = r * r;
    const auto dist = [q](int64_t a, int64_t b) {
        const int64_t v = a * a + b * b - q;
        return v < 0 ? -v : v;
    };
    for (int64_t x = 0, y = r; x <= y;) {
        if (Dash()) {
            PonPixel(R - 1 + x, B - 1 + y, pen_color);
            PonPixel(L - x, B - 1 + y, pen_color);
            PonPixel(R - 1 + x, T - y, pen_color);
            PonPixel(L - x, T - y, pen_color);
            PonPixel(R - 1 + y, B - 1 + x, pen_color);
            PonPixel(L - y, B - 1 + x, pen_color);
            PonPixel(R - 1 + y, T - x, pen_color);
            PonPixel(L - y, T - x, pen_color);
        }
        ++x;
        // Takes the lower y only when it lies strictly nearer the circle; a tie keeps y. With r =
        // 3 and x = 2 the errors are 1 for y = 2 and 4 for y = 3, so y drops.
        if (dist(y - 1, x) < dist(y, x))
            --y;
    }
}

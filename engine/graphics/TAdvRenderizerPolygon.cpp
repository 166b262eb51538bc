// Scan-line polygon fills of the rasteriser: rows, columns, antialiased edges and alpha.
#include "graphics/TAdvRenderizer.h"

#include <algorithm>

namespace {

// Inserts v into the ascending list l of n entries.
inline void Inserta(int64_t* l, int32_t& n, int64_t v)
{
    int32_t j = n++;
    for (; j > 0 && l[j - 1] > v; --j)
        l[j] = l[j - 1];
    l[j] = v;
}

// v limited to lo .. hi.
inline int64_t Limita(int64_t v, int64_t lo, int64_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The ends of edge i of a polygon: from point i − 1 to point i, edge 0 from the last point.
inline const TPointIG& Origen(const TPointIG* puntos, int32_t n, int32_t i)
{
    return puntos[i == 0 ? n - 1 : i - 1];
}

// Intersections beyond this many pixels outside the bitmap are held at it: the visible spans, and
// whether an antialiased span is long enough to blend its ends, stay as they were.
constexpr int64_t kMargenCorte = 4;

}  // namespace

template <bool Columnas>
bool TAdvRenderizer::RellenaEje(const TPointIG* puntos, int32_t n, uint16_t color, bool antialias)
{
    if (n < 1)
        return false;
    // The intersections of the current line, then for each edge its first and last line, its
    // start across the scan in 22.10, its slope, the edges in order of first line and the
    // edges crossing the current line.
    int64_t* buf = Buffer_Enteros(7 * int64_t{n});
    if (buf == nullptr)
        return false;
    int64_t* cortes = buf;
    int64_t* primera = buf + n;
    int64_t* ultima_linea = buf + 2 * int64_t{n};
    int64_t* base = buf + 3 * int64_t{n};
    int64_t* pendiente = buf + 4 * int64_t{n};
    int64_t* orden = buf + 5 * int64_t{n};
    int64_t* activas = buf + 6 * int64_t{n};
    // s runs along the scan (y of the row fill, x of the column fill), c across it.
    const auto S = [](const TPointIG& p) -> int64_t { return Columnas ? p.x : p.y; };
    const auto C = [](const TPointIG& p) -> int64_t { return Columnas ? p.y : p.x; };
    const int64_t extension = Columnas ? ancho : alto;
    const int64_t cruce = Columnas ? alto : ancho;
    int64_t smin = S(puntos[0]), smax = smin;
    for (int32_t i = 1; i < n; ++i) {
        const int64_t s = S(puntos[i]);
        smin = s < smin ? s : smin;
        smax = s > smax ? s : smax;
    }
    // The last line of the fill also takes the edges that end on it, closing the polygon's
    // bottom; when the polygon reaches beyond the bitmap its last line is not in the bitmap.
    const bool cierra = smax <= extension - 1;
    if (smin < 0)
        smin = 0;
    if (smax > extension - 1)
        smax = extension - 1;
    if (smin > smax)
        return true;

    // Each edge's slope in 22.10 fixed point, computed once for the whole fill; horizontal
    // edges (along the scan) take no part.
    int64_t m = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TPointIG& a = Origen(puntos, n, i);
        const TPointIG& b = puntos[i];
        if (S(a) == S(b))
            continue;
        const TPointIG& t = S(a) < S(b) ? a : b;
        const TPointIG& u = S(a) < S(b) ? b : a;
        primera[m] = S(t);
        ultima_linea[m] = S(u);
        base[m] = C(t) * 1024;
        pendiente[m] = (C(u) - C(t)) * 1024 / (S(u) - S(t));
        orden[m] = m;
        ++m;
    }
    std::sort(orden, orden + m, [primera](int64_t a, int64_t b) { return primera[a] < primera[b]; });

    // Only the scan lines inside the clip rectangle can draw; the last line of the fill stays
    // the last of the bitmap.
    const int64_t s0 = Columnas ? ClipL() : ClipT(), s1 = Columnas ? ClipR() : ClipB();
    const int64_t desde = smin > s0 ? smin : s0, hasta = smax < s1 - 1 ? smax : s1 - 1;
    const int64_t lo = -kMargenCorte * 1024, hi = (cruce + kMargenCorte) * 1024;
    int64_t siguiente = 0, num_activas = 0;
    for (int64_t s = desde; s <= hasta; ++s) {
        const bool ultima = cierra && s == smax;
        // An edge crosses line s when its first line ≤ s < its last, or on the last line of the
        // fill also when first < s ≤ last.
        while (siguiente < m && primera[orden[siguiente]] <= s)
            activas[num_activas++] = orden[siguiente++];
        int32_t k = 0;
        for (int64_t j = 0; j < num_activas;) {
            const int64_t e = activas[j];
            if (ultima_linea[e] < s) {
                activas[j] = activas[--num_activas];
                continue;
            }
            if (s < ultima_linea[e] || (ultima && primera[e] < s))
                Inserta(cortes, k, Limita(pendiente[e] * (s - primera[e]) + base[e], lo, hi));
            ++j;
        }
        for (int32_t j = 0; j + 1 < k; j += 2) {
            int64_t cl = cortes[j] >> 10, cr = cortes[j + 1] >> 10;
            if (antialias && cr - cl > 2) {
                const int32_t f = static_cast<int32_t>((cortes[j] >> 2) & 255);
                const int32_t g = static_cast<int32_t>((cortes[j + 1] >> 2) & 255);
                if (Columnas) {
                    PonPixelAlpha(s, cl, color, 255 - f);
                    PonPixelAlpha(s, cl + 1, color, f);
                    PonPixelAlpha(s, cr, color, g);
                    PonPixelAlpha(s, cr - 1, color, 255 - g);
                } else {
                    PonPixelAlpha(cl, s, color, 255 - f);
                    PonPixelAlpha(cl + 1, s, color, f);
                    PonPixelAlpha(cr, s, color, g);
                    PonPixelAlpha(cr - 1, s, color, 255 - g);
                }
                ++cl;
                --cr;
            }
            if (Columnas)
                VLine(s, cl, cr + 1, color, 0);
            else
                HLine(cl, cr + 1, s, color, true, 0);
        }
    }
    return true;
}

bool TAdvRenderizer::Polygon(const TPointIG* puntos, int32_t n, uint16_t color, bool antialias)
{
    return RellenaEje<false>(puntos, n, color, antialias);
}

bool TAdvRenderizer::PolygonAA(const TPointIG* puntos, int32_t n, uint16_t color)
{
    if (n < 3)
        return false;
    return RellenaEje<false>(puntos, n, color, true);
}

bool TAdvRenderizer::PolygonColumns(const TPointIG* puntos, int32_t n, uint16_t color, bool antialias)
{
    return RellenaEje<true>(puntos, n, color, antialias);
}

bool TAdvRenderizer::AlphaBlend_Polygon(const TPointIG* puntos, int32_t n, int32_t alpha)
{
    if (n < 1)
        return false;
    int64_t* cortes = Buffer_Enteros(n);
    if (cortes == nullptr)
        return false;
    int64_t ymin = puntos[0].y, ymax = ymin;
    for (int32_t i = 1; i < n; ++i) {
        ymin = puntos[i].y < ymin ? puntos[i].y : ymin;
        ymax = puntos[i].y > ymax ? puntos[i].y : ymax;
    }
    const bool cierra = ymax <= alto - 1;
    if (ymin < 0)
        ymin = 0;
    if (ymax > alto - 1)
        ymax = alto - 1;
    const TPremul565 p = Premultiply565(brush_color, alpha);
    const int64_t desde = ymin > ClipT() ? ymin : ClipT(), hasta = ymax < ClipB() - 1 ? ymax : ClipB() - 1;
    for (int64_t y = desde; y <= hasta; ++y) {
        const bool ultima = cierra && y == ymax;
        int32_t k = 0;
        for (int32_t i = 0; i < n; ++i) {
            const TPointIG& a = Origen(puntos, n, i);
            const TPointIG& b = puntos[i];
            if (a.y == b.y)
                continue;
            const TPointIG& t = a.y < b.y ? a : b;
            const TPointIG& u = a.y < b.y ? b : a;
            if ((t.y <= y && y < u.y) || (ultima && t.y < y && y <= u.y)) {
                const int64_t dy = int64_t{u.y} - t.y, dx = int64_t{u.x} - t.x, fy = y - t.y;
                int64_t q;
                if (dx > -(int64_t{1} << 30) && dx < (int64_t{1} << 30) && dy < (int64_t{1} << 30))
                    q = (dy + 4 * dx * fy) / dy;
                else
                    q = static_cast<int64_t>((dy + 4 * static_cast<__int128>(dx) * fy) / dy);
                Inserta(cortes, k, Limita(t.x + (q >> 2), -kMargenCorte, ancho + kMargenCorte));
            }
        }
        for (int32_t j = 0; j + 1 < k; j += 2)
            HLineAlpha(cortes[j], cortes[j + 1], y, p, 256 - alpha);
    }
    return true;
}

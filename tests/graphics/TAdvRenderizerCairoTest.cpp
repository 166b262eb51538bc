// The polygon fills against cairo on an RGB565 surface: random polygons, self-intersecting ones
// included, filled even-odd; every pixel that differs lies near an edge.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "LienzoRaster.h"

namespace {

// Draws the same random polygons with the rasteriser and with cairo and measures how far from an
// edge the two pictures disagree. PeorDiferencia fills both canvases, compares them pixel by pixel
// and asks DistanciaSegmento how far a differing pixel lies from the outline. The tests at the end
// put a limit on the worst distance, without and with antialiasing.
constexpr int kW = 800, kH = 480;

// Distance from (px, py) to the segment a–b.
double DistanciaSegmento(double px, double py, const TPointIG& a, const TPointIG& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // Projects the point on the line, 0 at a and 1 at b; the clamp then keeps it on the segment.
    // For a = (0, 0), b = (10, 0) and the point (13, 4), t is 1.3, clamped to 1, and the distance
    // is 5. Two equal points would divide by zero, so t is 0 there.
    double t = l2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// The largest distance from a pixel centre where the two fills differ to the polygon's edges,
// over 200 random polygons of 3 to 40 points.
double PeorDiferencia(bool antialias)
{
    std::mt19937 g(1565);
    std::vector<uint16_t> ref(static_cast<size_t>(kW * kH));
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(ref.data()),
                                                             CAIRO_FORMAT_RGB16_565, kW, kH, kW * 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    double peor = 0;
    for (int i = 0; i < 200; ++i) {
        const int n = 3 + static_cast<int>(g() % 38);
        const int lado = 20 + static_cast<int>(g() % 281);
        const int x0 = static_cast<int>(g() % (kW + 100)) - 100, y0 = static_cast<int>(g() % (kH + 100)) - 100;
        std::vector<TPointIG> pts;
        for (int k = 0; k < n; ++k)
            pts.emplace_back(x0 + static_cast<int>(g() % lado), y0 + static_cast<int>(g() % lado));
        LienzoRaster c(kW, kH);
        if (antialias)
            c.r.PolygonAA(pts.data(), n, kBlanco);
        else
            c.r.Polygon(pts.data(), n, kBlanco, false);
        std::fill(ref.begin(), ref.end(), 0);
        // ref was cleared behind cairo's back, so cairo must be told; the flush after the fill
        // makes the pixels ready to read.
        cairo_surface_mark_dirty(s);
        cairo_new_path(cr);
        for (const TPointIG& p : pts)
            cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_surface_flush(s);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (c.At(x, y) == ref[static_cast<size_t>(y * kW + x)])
                    continue;
                double d = 1e9;
                // The nearest edge counts, including the closing one from the last point to the
                // first.
                for (int k = 0; k < n; ++k)
                    d = std::min(d, DistanciaSegmento(x + 0.5, y + 0.5, pts[static_cast<size_t>(k)],
                                                      pts[static_cast<size_t>((k + 1) % n)]));
                peor = std::max(peor, d);
            }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return peor;
}

TEST(TAdvRenderizerCairo, AliasedFillDiffersOnlyNearEdges)
{
    EXPECT_LE(PeorDiferencia(false), 1.5);
}

TEST(TAdvRenderizerCairo, AntialiasedFillDiffersOnlyNearEdges)
{
    EXPECT_LE(PeorDiferencia(true), 2.0);
}

}  // namespace

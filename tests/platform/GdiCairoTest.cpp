// Polygon fills checked against cairo filling the same paths without antialiasing, even-odd, on
// a 565 surface: the two may disagree only on pixels the boundary passes through.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/GdiFixture.h"
#include "platform/gdi/Gdi.h"

namespace {

using namespace plat;

// Both renderings are kSize x kSize and share the row-major index y * kSize + x, so the shapes'
// vertices, which run from 2 to 62, have to stay inside this square.
constexpr int kSize = 64;

// Filled pixels as cairo fills the polygon.
std::vector<bool> CairoFill(const std::vector<POINT>& points)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // Pending drawing must be flushed before the pixels are read directly through the data
    // pointer.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<bool> filled(kSize * kSize);
    // The stride counts bytes, so the row offset is added before the cast to 16-bit pixels. Black
    // is 0 and white 0xFFFF.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            filled[size_t(y * kSize + x)] = reinterpret_cast<const uint16_t*>(data + y * stride)[x] != 0;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return filled;
}

// Filled pixels as Polygon fills it with the null pen.
std::vector<bool> OwnFill(const std::vector<POINT>& points)
{
    Canvas c(kSize, kSize);
    // A visible pen would also paint the outline, and those extra pixels would count as fill.
    SelectObject(c.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
    Polygon(c.dc, points.data(), int(points.size()));
    std::vector<bool> filled(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) filled[size_t(y * kSize + x)] = c.At(x, y) != 0;
    return filled;
}

// Distance from (px, py) to the nearest edge of the closed polygon.
double DistanceToBoundary(const std::vector<POINT>& p, double px, double py)
{
    double best = 1e300;
    for (size_t i = 0; i < p.size(); ++i) {
        const double ax = p[i].x, ay = p[i].y;
        const double bx = p[(i + 1) % p.size()].x, by = p[(i + 1) % p.size()].y;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        // t is the projection onto the edge, clamped to its ends. For the edge (60, 57) to (60, 6)
        // and the point (60.5, 30.5), t is 1351.5 / 2601, about 0.52, and the distance 0.5. A
        // zero-length edge takes t = 0 and measures to its point.
        double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
        t = std::fmax(0, std::fmin(1, t));
        best = std::fmin(best, std::hypot(px - (ax + t * dx), py - (ay + t * dy)));
    }
    return best;
}

TEST(GdiCairoTest, PolygonsDifferOnlyOnTheBoundary)
{
    // The star's centre and the inner loop of "ringed" are holes under even-odd. That shape walks
    // the bridge (4, 4) to (17, 16) once each way, so the bridge cancels out.
    const struct {
        const char* name;
        std::vector<POINT> points;
    } shapes[] = {
        {"convex", {{5, 20}, {30, 3}, {58, 11}, {61, 40}, {33, 60}, {8, 49}}},
        {"concave", {{4, 4}, {60, 9}, {22, 30}, {57, 58}, {3, 50}, {15, 29}}},
        {"self-intersecting", {{32, 2}, {51, 61}, {2, 23}, {62, 23}, {13, 61}}},
        {"bow tie", {{3, 3}, {60, 57}, {60, 6}, {4, 59}}},
        {"ringed", {{4, 4}, {60, 5}, {59, 60}, {3, 58}, {4, 4}, {17, 16}, {20, 45}, {47, 44}, {44, 19}, {17, 16}}},
    };
    for (const auto& shape : shapes) {
        const std::vector<bool> theirs = CairoFill(shape.points), ours = OwnFill(shape.points);
        int filled = 0, differing = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const size_t i = size_t(y * kSize + x);
                filled += theirs[i];
                if (theirs[i] == ours[i]) continue;
                ++differing;
                EXPECT_LE(DistanceToBoundary(shape.points, x + 0.5, y + 0.5), 1.0)
                    << shape.name << " at " << x << ", " << y;
            }
        }
        // The floor on filled stops two empty pictures from passing as equal. With 501 filled
        // pixels, at most 24 may differ.
        EXPECT_GT(filled, 500) << shape.name;
        EXPECT_LT(differing, filled / 20) << shape.name;
    }
}

}  // namespace

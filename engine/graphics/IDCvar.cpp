/*
 * Converts world points to device pixels with the derived context's Valor_a_Pixel and hands them
 * to virtual hooks, which by default end in the IDC drawing calls. The perspective frame calls are
 * defaults that do nothing.
 */
#include "graphics/IDCvar.h"

bool IDCvar::Inicia_Frame_3D(float /*escala*/) { return false; }

void IDCvar::Acaba_Frame_3D() {}

std::vector<TPointIG> IDCvector2D::Pixels(const vector2D* pts, int n)
{
    std::vector<TPointIG> pixels;
    if (n < 1 || pts == nullptr) return pixels;
    pixels.resize(size_t(n) + 1);
    for (int i = 0; i < n; ++i) Valor_a_Pixel(pts[i], pixels[size_t(i)]);
    // The buffer holds one entry more than the points, but the callers still pass n as the count.
    pixels[size_t(n)] = pixels[size_t(n) - 1];
    return pixels;
}

void IDCvector2D::Polyline(const vector2D* pts, int n, const TColorIG* colours, int arg)
{
    const std::vector<TPointIG> pixels = Pixels(pts, n);
    if (!pixels.empty()) Polyline_Pixels(pixels.data(), n, colours, arg);
}

void IDCvector2D::Polygon(const vector2D* pts, int n)
{
    const std::vector<TPointIG> pixels = Pixels(pts, n);
    if (!pixels.empty()) Polygon_Pixels(pixels.data(), n);
}

void IDCvector2D::Polyline_Pixels(const TPointIG* pixels, int n, const TColorIG* colours, int arg)
{
    IDC::Polyline(pixels, n, colours, arg, false);
}

void IDCvector2D::Polygon_Pixels(const TPointIG* pixels, int n) { IDC::Polygon(pixels, n, false); }

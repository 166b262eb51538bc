// The operations that the integer and the double rectangle share, over any rectangle type with
// left, right, top and bottom fields of the coordinate type T.
#pragma once

#include <algorithm>

namespace rect_comun {

// Grows by dx on the left and right and by dy on the top and bottom.
template <class R, class T>
void Inflate(R& r, T dx, T dy)
{
    r.left -= dx;
    r.right += dx;
    r.top -= dy;
    r.bottom += dy;
}

// Grows to hold (x, y), edges inclusive.
template <class R, class T>
void Incluye(R& r, T x, T y)
{
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, x);
    r.top = std::min(r.top, y);
    r.bottom = std::max(r.bottom, y);
}

// out = the overlap of a and b; true when not empty (a shared border counts). When the
// horizontal test already fails, out's top and bottom are not written.
template <class R>
bool Interseccion(const R& a, const R& b, R& out)
{
    out.left = std::max(a.left, b.left);
    out.right = std::min(a.right, b.right);
    if (out.left > out.right) return false;
    out.top = std::max(a.top, b.top);
    out.bottom = std::min(a.bottom, b.bottom);
    return out.top <= out.bottom;
}

}  // namespace rect_comun

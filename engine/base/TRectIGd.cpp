/*
 * Keeps boxes in doubles, grows and intersects them through the same rect_comun code as the
 * integer rectangle, and rounds them to device edges at the end. Two vertical orientations pass
 * through here, and a box must be grown and converted with the operations of its own orientation.
 */
#include "base/TRectIGd.h"

#include <algorithm>

#include "base/RectComun.h"
#include "base/TRectIG.h"

TRectIGd TRectIGd::TRectIGd_Puntos(const vector2D& a, const vector2D& b)
{
    TRectIGd r;
    r.left = std::min(a.x, b.x);
    r.right = std::max(a.x, b.x);
    r.top = std::min(a.y, b.y);
    r.bottom = std::max(a.y, b.y);
    return r;
}

void TRectIGd::Inflate(double dx, double dy) { rect_comun::Inflate(*this, dx, dy); }

void TRectIGd::Crece_Incluyendo(double x, double y) { rect_comun::Incluye(*this, x, y); }

void TRectIGd::Crece_Incluyendo_Rect(const TRectIGd& r)
{
    Crece_Incluyendo(r.left, r.bottom);
    Crece_Incluyendo(r.right, r.top);
}

void TRectIGd::Crece_Incluyendo_Invertido(const vector2D& p)
{
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
}

void TRectIGd::A_RectIG_Invertido(TRectIG& out) const
{
    out.left = Trunca_Int32(RoundNearest(left));
    out.right = Trunca_Int32(RoundNearest(right));
    // The vertical edges cross over: with bottom 2.2 and top 7.8, out gets top 2 and bottom 8,
    // which is ordered for the device.
    out.top = Trunca_Int32(RoundNearest(bottom));
    out.bottom = Trunca_Int32(RoundNearest(top));
}

bool TRectIGd::Contains(const vector2D& p) const
{
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

bool TRectIGd::Contiene_Estricto(float x, float y) const
{
    // The floats widen to double exactly, so the comparison itself adds no rounding.
    return left < x && x < right && top < y && y < bottom;
}

bool TRectIGd::Interseccion(const TRectIGd& a, const TRectIGd& b, TRectIGd& out)
{
    return rect_comun::Interseccion(a, b, out);
}

TRectIGd RectIGd_De_Esquinas(const vector2D corners[4])
{
    TRectIGd r;
    // The constructor's zeros must be replaced first, or the box would always include the origin.
    r.left = r.right = corners[0].x;
    r.top = r.bottom = corners[0].y;
    for (int i = 1; i < 4; ++i) r.Crece_Incluyendo(corners[i].x, corners[i].y);
    return r;
}

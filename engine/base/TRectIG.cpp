/*
 * Builds integer boxes from points, sizes or double rectangles, moves and grows them, and tests
 * points and other boxes against them. Growing by a margin or to a point goes through rect_comun,
 * which the double rectangle uses too. The containment tests rely on ordered edges; the two-point
 * constructor orders them itself, while boxes built edge by edge or from a size may need Normalize
 * first.
 */
#include "base/TRectIG.h"

#include <algorithm>

#include "base/TRectIGd.h"

TRectIG::TRectIG(const TPointIG& a, const TPointIG& b)
    : left(std::min(a.x, b.x)), top(std::min(a.y, b.y)), right(std::max(a.x, b.x)), bottom(std::max(a.y, b.y))
{
}

TRectIG::TRectIG(const TPointIG& p, const TSizeIG& s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}

TRectIG::TRectIG(const TRectIGd& r)
    : left(Trunca_Int32(r.left + 0.5)), top(Trunca_Int32(r.top + 0.5)), right(Trunca_Int32(r.right + 0.5)),
      bottom(Trunca_Int32(r.bottom + 0.5))
{
}

void TRectIG::Inflate(int dx, int dy) { rect_comun::Inflate(*this, dx, dy); }

void TRectIG::Desplaza(int dx, int dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void TRectIG::Normalize()
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

void TRectIG::FlipaY(int h)
{
    // The old top is kept because the next line overwrites it. With h = 100, edges 10 and 30
    // become 70 and 90, so the order of top and bottom survives.
    const int32_t t = top;
    top = h - bottom;
    bottom = h - t;
}

double TRectIG::Aspect() const
{
    if (right == left) return 10000.0;
    return double(Height()) / double(Width());
}

void TRectIG::Crece_Copiando_Aspecto(const TRectIG& model)
{
    const double a = model.Aspect();
    const double b = Aspect();
    // A model of 200 by 100 gives a = 0.5. For a box of 100 by 100, b is 1 and d = (100 / 0.5 -
    // 100) / 2 = 50, so it becomes 200 wide. A box without height is not widened.
    if (a < b && Height() > 0) {
        const double d = (Height() / a - Width()) / 2;
        left = Trunca_Int32(left - d);
        right = Trunca_Int32(right + d);
    } else if (a > b) {
        const double d = (Width() * a - Height()) / 2;
        top = Trunca_Int32(top - d);
        bottom = Trunca_Int32(bottom + d);
    }
}

void TRectIG::Crece_Incluyendo(const TPointIG& p) { rect_comun::Incluye(*this, p.x, p.y); }

void TRectIG::Crece_Incluyendo(const TRectIG& r)
{
    // Two opposite corners are enough, as the other two share their coordinates.
    Crece_Incluyendo(r.TopLeft());
    Crece_Incluyendo(r.BottomRight());
}

bool TRectIG::Contains(const TPointIG& p) const { return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom; }

bool TRectIG::Contains(const TRectIG& r) const
{
    return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
}

bool TRectIG::Touches(const TRectIG& r) const
{
    // Each test looks at both edges of r, so a reversed r is judged correctly too; this rectangle
    // must be ordered.
    if (r.left < left && r.right < left) return false;
    if (r.left > right && r.right > right) return false;
    if (r.top < top && r.bottom < top) return false;
    if (r.top > bottom && r.bottom > bottom) return false;
    return true;
}

TRectIG RectCuadradoInscrito(const TRectIG& r)
{
    const TPointIG c = r.Centro();
    // The half side truncates: a box of 10 by 7 gives 3, hence a square of side 6.
    const int medio = std::min(r.Width(), r.Height()) / 2;
    return TRectIG(c.x - medio, c.y - medio, c.x + medio, c.y + medio);
}

void Esquinas_RectIG(const TRectIG& r, vector2D corners[4])
{
    corners[0] = vector2D(r.left, r.top);
    corners[1] = vector2D(r.right, r.top);
    corners[2] = vector2D(r.right, r.bottom);
    corners[3] = vector2D(r.left, r.bottom);
}

TRectIG RectIG_De_Esquinas(const vector2D corners[4])
{
    const auto punto = [](const vector2D& v) {
        return TPointIG(Trunca_Int32(RoundNearest(v.x)), Trunca_Int32(RoundNearest(v.y)));
    };
    const TPointIG p0 = punto(corners[0]);
    // Starts as a box of no size on the first corner, so that no other point, such as the origin,
    // is drawn in.
    TRectIG r(p0.x, p0.y, p0.x, p0.y);
    for (int i = 1; i < 4; ++i) r.Crece_Incluyendo(punto(corners[i]));
    return r;
}

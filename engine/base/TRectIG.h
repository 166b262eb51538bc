// Integer device rectangle in the platform rectangle's field order.
#pragma once

#include <cstdint>

#include "base/RectComun.h"
#include "base/TPointIG.h"
#include "base/TSizeIG.h"
#include "platform/gdi/GdiTypes.h"

struct TRectIGd;

// Rectangle of four signed 32-bit edges: left, top, right, bottom. In device space top <= bottom
// once normalised; the tests below take all four edges as inside.
struct TRectIG {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    // The four edges unset.
    TRectIG() = default;
    constexpr TRectIG(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // The box of two corners: the smaller x and y are left and top.
    TRectIG(const TPointIG& a, const TPointIG& b);
    // From p, s.cx wide and s.cy high.
    TRectIG(const TPointIG& p, const TSizeIG& s);
    // Each edge of r plus 0.5, truncated toward zero.
    explicit TRectIG(const TRectIGd& r);
    // A platform rectangle, field by field.
    TRectIG(const plat::RECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}

    TRectIG(const TRectIG&) = default;
    TRectIG& operator=(const TRectIG& r) = default;
    // Copies a platform rectangle.
    TRectIG& operator=(const plat::RECT& r) { return *this = TRectIG(r); }
    // The platform rectangle of the same edges.
    operator plat::RECT() const { return plat::RECT{left, top, right, bottom}; }
    bool operator==(const TRectIG& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

    // Corners and edge midpoints; halves truncate toward zero.
    TPointIG TopLeft() const { return TPointIG(left, top); }
    TPointIG TopRight() const { return TPointIG(right, top); }
    TPointIG BottomRight() const { return TPointIG(right, bottom); }
    TPointIG BottomLeft() const { return TPointIG(left, bottom); }
    TPointIG CenterLeft() const { return TPointIG(left, Medio(top, bottom)); }
    TPointIG CenterRight() const { return TPointIG(right, Medio(top, bottom)); }
    TPointIG CenterTop() const { return TPointIG(Medio(left, right), top); }
    TPointIG CenterBottom() const { return TPointIG(Medio(left, right), bottom); }
    TPointIG Centro() const { return TPointIG(Medio(left, right), Medio(top, bottom)); }

    // right - left and bottom - top; negative for a reversed rectangle.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    // Grows by dx on the left and right and by dy on the top and bottom.
    void Inflate(int dx, int dy);
    // Moves all four edges.
    void Desplaza(int dx, int dy);
    void Desplaza(const TPointIG& d) { Desplaza(d.x, d.y); }
    void Offset(int dx, int dy) { Desplaza(dx, dy); }
    TRectIG& operator+=(const TSizeIG& s)
    {
        Desplaza(s.cx, s.cy);
        return *this;
    }
    // Exchanges reversed edges so that left <= right and top <= bottom.
    void Normalize();
    // Mirrors the rectangle in an image of height h: top = h - bottom, bottom = h - top.
    void FlipaY(int h);
    // Height / width; 10000.0 when the width is 0.
    double Aspect() const;
    // Grows the width or the height, equally on both sides, to the aspect of model.
    void Crece_Copiando_Aspecto(const TRectIG& model);
    // Grows to hold p, edges inclusive.
    void Crece_Incluyendo(const TPointIG& p);
    // Grows to hold both corners of r.
    void Crece_Incluyendo(const TRectIG& r);
    // p lies inside or on the border.
    bool Contains(const TPointIG& p) const;
    // r lies inside or on the border.
    bool Contains(const TRectIG& r) const;
    // False only when r lies wholly to one side; shared borders touch.
    bool Touches(const TRectIG& r) const;

    // out = the overlap of a and b; true when it is not empty (a shared border counts). When the
    // horizontal test already fails, out's top and bottom are not written.
    static bool Interseccion(const TRectIG& a, const TRectIG& b, TRectIG& out)
    {
        return rect_comun::Interseccion(a, b, out);
    }

private:
    // (a + b) / 2 without overflow.
    static int32_t Medio(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t(a) + b) / 2); }
};

// The centred square of side min(width, height).
TRectIG RectCuadradoInscrito(const TRectIG& r);
// The corners (left, top), (right, top), (right, bottom), (left, bottom).
void Esquinas_RectIG(const TRectIG& r, vector2D corners[4]);
// The box of four corners, each coordinate rounded to the nearest integer, halves down.
TRectIG RectIG_De_Esquinas(const vector2D corners[4]);

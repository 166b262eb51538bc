// Rectangle of doubles: world or projected bounds, and device bounds before rounding.
#pragma once

#include "base/vector2D.h"

struct TRectIG;

// Four doubles in this order: left, right, bottom, top. Most uses take it in the device
// orientation, where top is the smaller vertical value; the _Invertido operations take it the
// other way.
struct TRectIGd {
    double left;
    double right;
    double bottom;
    double top;

    // All four 0.
    constexpr TRectIGd() : left(0), right(0), bottom(0), top(0) {}
    // The box of two points: left/right the smaller/larger x, top/bottom the smaller/larger y.
    static TRectIGd TRectIGd_Puntos(const vector2D& a, const vector2D& b);

    // Grows by dx on the left and right and by dy on the top and bottom.
    void Inflate(double dx, double dy);
    // Grows to hold (x, y).
    void Crece_Incluyendo(double x, double y);
    // Grows to hold the corners (r.left, r.bottom) and (r.right, r.top).
    void Crece_Incluyendo_Rect(const TRectIGd& r);
    // Grows to hold p with the vertical axis up: bottom the smaller y, top the larger.
    void Crece_Incluyendo_Invertido(const vector2D& p);
    // out's left, right, top and bottom are left, right, bottom and top, each rounded to the
    // nearest integer, halves down.
    void A_RectIG_Invertido(TRectIG& out) const;

    // Exchanges left and right when left is greater, and top and bottom when top is greater,
    // so that afterwards left <= right and top <= bottom.
    void Normalize()
    {
        if (left > right) {
            const double t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            const double t = top;
            top = bottom;
            bottom = t;
        }
    }

    // p lies inside or on the border.
    bool Contains(const vector2D& p) const;
    // (x, y) lies strictly inside.
    bool Contiene_Estricto(float x, float y) const;
    // out = the overlap of a and b; true when not empty (a shared border counts). When the
    // horizontal test already fails, out's top and bottom are not written.
    static bool Interseccion(const TRectIGd& a, const TRectIGd& b, TRectIGd& out);
};

// The box of four corners in doubles.
TRectIGd RectIGd_De_Esquinas(const vector2D corners[4]);

/*
 * Picks single corners; called in the order X1Y1, X2Y1, X2Y2, X1Y2 they go round the rectangle,
 * with swap or without it.
 */
#include "geodesy/Rect_Esquinas.h"

#include "base/TRectIGd.h"

vector2D Rect_Esquina_X1Y1(const TRectIGd& r, bool swap) { return vector2D(r.left, swap ? r.top : r.bottom); }

vector2D Rect_Esquina_X2Y1(const TRectIGd& r, bool swap) { return vector2D(r.right, swap ? r.top : r.bottom); }

vector2D Rect_Esquina_X2Y2(const TRectIGd& r, bool swap) { return vector2D(r.right, swap ? r.bottom : r.top); }

vector2D Rect_Esquina_X1Y2(const TRectIGd& r, bool swap) { return vector2D(r.left, swap ? r.bottom : r.top); }

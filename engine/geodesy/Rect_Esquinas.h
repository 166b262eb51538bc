// The corners of a double rectangle held as left, right, bottom, top (x1, x2, y1, y2). With the
// swap flag set, bottom and top change roles.
#pragma once

#include "base/vector2D.h"

struct TRectIGd;

// (left, bottom); (left, top) with swap.
vector2D Rect_Esquina_X1Y1(const TRectIGd& r, bool swap);
// (right, bottom); (right, top) with swap.
vector2D Rect_Esquina_X2Y1(const TRectIGd& r, bool swap);
// (right, top); (right, bottom) with swap.
vector2D Rect_Esquina_X2Y2(const TRectIGd& r, bool swap);
// (left, top); (left, bottom) with swap.
vector2D Rect_Esquina_X1Y2(const TRectIGd& r, bool swap);

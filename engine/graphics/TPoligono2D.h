// TPoligono2D: a polygon of plane points in doubles.
#pragma once

#include "base/Vector.h"
#include "base/vector2D.h"

// The points, owned by the polygon; room for 1000 and growing by 1000.
class TPoligono2D : public Vector<vector2D> {
public:
    TPoligono2D() : Vector<vector2D>(1000, 1000) {}
};

// IDCOpenGL: the OpenGL ES driver a drawing context may own for 3D frames. The engine makes no
// driver yet: the drawing context records the surface kind asked for and paints through the
// rasteriser or the platform. These are the driver's drawing calls that the context's own
// operations make while a driver is active.
#pragma once

#include <cstdint>

#include "base/vector2D.h"
#include "graphics/TColoresIG.h"

class IDCOpenGL {
public:
    virtual ~IDCOpenGL() = default;
    // One line segment from a to b.
    virtual void Line3D(const vector3D& a, const vector3D& b) = 0;
    // One line strip through n points.
    virtual void Polyline3D(const vector3D* points, int n) = 0;
    // One triangle fan over n points in the current colour.
    virtual void Fan3D(const vector3D* points, int n) = 0;
    // n vertices of (x, y) 16-bit pairs drawn as primitive mode (GL's codes; 6 a triangle fan).
    virtual void DrawArraysShort(const int16_t* vertices, int n, int mode) = 0;
    // Blending of source alpha over the destination on or off.
    virtual void SetBlend(bool on) = 0;
    // The current colour, alpha in the top byte.
    virtual void SetColor(const TColorIG& colour) = 0;
    // The colour the next frame is cleared with.
    virtual void SetClearColor(const TColorIG& colour) = 0;
};

// IDCOpenGL: the OpenGL ES driver a drawing context may own for 3D frames, and TNieblaIG, its fog
// record. These are the parts of the driver that the engine calls: the fields and frame
// operations the moving-map context uses each perspective frame, and the drawing calls the
// context's own operations make while the driver is active; the OpenGL ES back end implements
// them. The drawing context records the surface kind asked for and paints through the rasteriser
// or the platform while no driver is attached.
#pragma once

#include <cstdint>

#include "base/TMatriz.h"
#include "graphics/TColoresIG.h"
#include "platform/gdi/GdiTypes.h"

// Distance fog of the perspective view.
struct TNieblaIG {
    // Fog modes.
    enum Modo : int32_t { kExponencial = 0, kExponencial2 = 1, kLineal = 2 };

    int32_t modo = kLineal;                   // how the fog grows with the distance
    TColorIG color = TColoresIG::F_Gray();    // the colour far objects fade into
    double densidad = 0.35;                   // density of the exponential modes
    double inicio = 1.0;                      // distance where the linear fog starts
    double fin = 5.0;                         // distance where it is complete
};

class IDCOpenGL {
public:
    virtual ~IDCOpenGL() = default;

    // Pushes the model-view matrix.
    virtual void PushMatrix() = 0;
    // Pushes the model-view matrix, then multiplies m onto it.
    virtual void PushMatrix(const TMatriz4& m) = 0;
    // Pops the model-view matrix.
    virtual void PopMatrix() = 0;
    // Loads the model and projection matrices (multiply: onto the current ones; with_perspective:
    // the driver's own frustum of its field of view, near and far planes as well).
    virtual void SetMatrices(const TMatriz4& model, const TMatriz4& projection, bool multiply,
                             bool with_perspective) = 0;
    // Switches the fog on with the record, or off.
    virtual void SetFog(bool on, const TNieblaIG& fog) = 0;
    // Waits until the queued drawing is done.
    virtual void Finish() = 0;
    // Back to the 2D pixel projection of the client rectangle (y_up: y grows upwards).
    virtual void Set2D(bool y_up) = 0;
    // Switches the depth test.
    virtual void SetDepthTest(bool on) = 0;
    // Copies the off-screen buffer into a bitmap; 0 on success, else the EGL error.
    virtual int CopyToBitmap(plat::HBITMAP bitmap) = 0;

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

    bool perspectiva = false;  // the frame shows the 3D view
    double fov = 60.0;         // vertical field of view, degrees
    double cerca = 0.01;       // near plane
    double lejos = 1000.0;     // far plane
};

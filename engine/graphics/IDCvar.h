// IDCvar: the drawing context joined with the world-to-device transform, the base of every
// context that draws in world units; IDCvector2D, its small base for contexts that draw
// polylines and polygons of world points through their own conversions (the profile graphs).
#pragma once

#include <vector>

#include "base/vector2D.h"
#include "graphics/IDC.h"
#include "graphics/InterfaceGraficoCVAR.h"

class IDCvar : public IDC, public TInterfaceGraficoCVAR {
public:
    // The drawing context, then the transform.
    IDCvar() = default;
    // The transform, then the drawing context.
    ~IDCvar() override = default;

    // Begins a perspective frame with the view's parameter; false here (no perspective view).
    virtual bool Inicia_Frame_3D(float parametro);
    // Ends a perspective frame; nothing here.
    virtual void Acaba_Frame_3D();

    // Projects the homogeneous segment a-b (x, y, w) to pa-pb: in the plane modes the truncated
    // (x, y); in perspective divided by w, an end behind the viewer cut onto the client
    // rectangle's bottom edge. False when nothing is visible.
    bool Proyecta_Segmento3D(const vector3D& a, const vector3D& b, TPointIG& pa, TPointIG& pb);
    // A projected polyline as trapezoids: each point's width is width world units at the scale
    // of its row, at least minimum pixels.
    void PolylineTrapz3D(const TPointIG* points, int n, double width, int minimum);
    // MoveTo and LineTo of the device point of a world point; nothing when it does not convert.
    void MoveTo_cvar(double x, double y);
    void LineTo_cvar(double x, double y);
};

class IDCvector2D : public IDCvar {
public:
    // World point to device point in sub-pixels.
    virtual bool Valor_a_Dispositivo(const vector2D& valor, vector2D& out) = 0;
    // World point to device pixel.
    virtual bool Valor_a_Pixel(const vector2D& valor, TPointIG& out) = 0;
    // Device pixel to world point.
    virtual bool Pixel_a_Valor(const TPointIG& pixel, vector2D& out) = 0;

    // Draws n world points as a polyline (colours and arg go with them); nothing for n < 1.
    void Polyline(const vector2D* pts, int n, const TColorIG* colours, int arg);
    // Draws n world points as a polygon; nothing for n < 1.
    void Polygon(const vector2D* pts, int n);

protected:
    // Hands the n converted pixels (entry n repeats entry n - 1) to the drawing context's
    // polyline, arg as its width.
    virtual void Polyline_Pixels(const TPointIG* pixels, int n, const TColorIG* colours, int arg);
    // The same for the context's polygon (not smoothed).
    virtual void Polygon_Pixels(const TPointIG* pixels, int n);

private:
    // The n + 1 pixels of n world points, the last one repeated; empty for n < 1.
    std::vector<TPointIG> Pixels(const vector2D* pts, int n);
};

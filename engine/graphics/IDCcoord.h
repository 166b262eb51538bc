// IDCcoord: the drawing context that knows the map projection. A geographic position is
// projected to world coordinates (projected x, y, the altitude as z) and then converted to pixels
// by the transform, and back. It keeps the visible part of the map as a ground quadrilateral with
// its world and geographic bounds, and the per-point scale of the perspective view.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/TRectIGd.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDCvar.h"
#include "graphics/TOpcionesRepintado.h"

class TAltServer;

class IDCcoord : public IDCvar {
public:
    // Most projections kept after they were replaced.
    static constexpr int kMaxProyeccionesPrevias = 10;

    // No projection, no relief source, zero areas, a visible distance of 1000 m.
    IDCcoord();
    // The projections go when nothing else holds them.
    ~IDCcoord() override;

    using TInterfaceGraficoCVAR::cvar;
    using TInterfaceGraficoCVAR::cvar_inv;

    // ---- Slots added to the drawing context's table; empty here ----
    // Asks for a repaint with options (null: a deferred repaint).
    virtual void Invalida(const TOpcionesRepintado* opciones);
    // Asks for a repaint of a zone with options.
    virtual void Invalida_Zona(const TRectIG* zona, const TOpcionesRepintado* opciones);
    // Posts a window message with a parameter.
    virtual void Envia_Mensaje(uint32_t mensaje, uintptr_t parametro);

    // ---- Per-point scale (transform slots 13 to 15) ----
    // Plane affine: the reference scale when above 0.0001, else Escala; other modes reference +
    // slope x row.
    double Escala_Punto(int fila) override;
    // Spatial mode: focal length over the point's depth, within 1e-6..3; else Escala_Punto.
    double Escala_Punto3D(int x, int y, int z, int fila) override;
    // World units per pixel with 8 fraction bits (shift := 8); on the fixed-point depth path at
    // least 1, and 0 for a depth of 0.
    int Unidades_Por_Pixel(int x, int y, int z, int fila, int& shift) override;

    // ---- Projection ----
    // The projection when one is set and not empty, else null; valid while this context keeps
    // it (for one paint). A holder that keeps it longer takes Proyeccion_Compartida.
    TProyeccion* Proyeccion() const;
    // The same, shared with its holder.
    std::shared_ptr<TProyeccion> Proyeccion_Compartida() const;
    // The registry index of the projection; 0 without one.
    uint16_t Id_Proyeccion() const;
    // Nothing when p equals the current projection; else a copy of p in metres becomes current
    // and the current one goes to the previous ones (the oldest of 10 dropped).
    void Set_Proyeccion(const TProyeccion* p);
    // Drops the current projection.
    void Libera_Proyeccion();
    // Number of previous projections kept.
    int Num_Proyecciones_Previas() const { return static_cast<int>(proyecciones_previas.size()); }

    // ---- Conversions ----
    // World coordinates of a set position; false without a projection object.
    bool Proyecta(const TPuntoCoord& c, vector3D& w) const;
    // Position to device point; on failure (-10000, -10000).
    bool cvar(const TPuntoCoord& c, vector2D& d);
    // Point of any coordinate system to device point; on failure (-10000, -10000).
    bool cvar_Grados(const TPuntoProy& p, vector2D& d);
    // Position to pixel, truncated toward zero; p unchanged on failure.
    bool cvar_Punto(const TPuntoCoord& c, TPointIG& p);
    // Undivided device coordinates (X, Y, W) for clipping by the caller; on failure
    // (-10000, -10000, 1).
    bool cvar3D(const TPuntoCoord& c, vector3D& h);
    // Device point to position (Valido); on failure the position of UTM (0, 0) zone 0 with no
    // altitude, and false.
    bool cvar_inv(const vector2D& d, TPuntoCoord& c);
    // The same from a pixel.
    bool cvar_inv_Punto(const TPointIG& p, TPuntoCoord& c);
    // The pixel rectangle spanned by a coordinate rectangle's corners; false for an invalid one
    // or on any exception.
    bool cvar_Rect(const TRectCoord& r, TRectIG& out);
    // Whether a coordinate rectangle may show in the view.
    bool Rect_Visible(const TRectCoord& r);
    // World units per pixel; 0 when Escala is below 1e-5.
    double Escala_Inversa();

    // ---- Visible area ----
    // The ground quadrilateral of the client area, its bounds, and the distance limit; false
    // without a projection or when no row of the view reaches the ground.
    bool Calcula_Rect_Visible();
    // Cuts the adjusted sides to 20 x the eye's height above altitude (at least 100 m), sets the
    // visible distance and the adjusted bounds (outside the plane affine mode).
    void Limita_Rect_Visible(float altitude);
    // Moves the adjusted quadrilateral onto the relief between low and high metres; false
    // without a projection.
    bool Ajusta_Rect_Visible(int low, int high);

    TAltServer* fuente_relieve;          // the viewer's altitude interface, not owned
    vector3D ojo;                        // camera position, world coordinates
    float alt_terreno;                   // terrain altitude below the eye, metres
    float dist_camara;                   // eye to the viewed point, metres
    float dist_visible;                  // far clipping distance, metres
    TColorIG color_niebla;               // distance fog of the perspective view
    vector2D quad[4];                    // ground quadrilateral: far-left, far-right, near-right, near-left
    vector2D quad_ajustado[4];           // after the distance limit and the relief
    TRectIGd rect_mundo;                 // world bounds of quad
    TRectIGd rect_mundo_ajustado;        // world bounds of quad_ajustado
    TRectCoordf rect_geo;                // geographic bounds of quad
    TRectCoordf rect_geo_ajustado;       // geographic bounds of quad_ajustado
    double escala_ref;                   // pixels per metre at the reference row
    double escala_pendiente;             // its change per screen row
    float focal;                         // focal length in pixels (negative)
    float focal_inv;                     // 1 / focal
    int32_t focal_inv_entera;            // 65536 x focal_inv, truncated

private:
    // d := the device point of w when proyectado, else the sentinel; proyectado.
    bool A_Dispositivo(bool proyectado, const vector3D& w, vector2D& d);
    // The world and geographic bounds of quad_ajustado.
    void Calcula_Limites_Ajustados();

    std::shared_ptr<TProyeccion> proyeccion;                     // the current projection
    std::vector<std::shared_ptr<TProyeccion>> proyecciones_previas;  // replaced ones, oldest first
};

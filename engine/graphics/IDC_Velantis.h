// IDC_Velantis: the drawing context of the map view. A coordinate context with a camera: it
// owns the point looked at, the camera distance, the rotation, the tilt and the zoom scale, and
// turns them into the transform's matrices for the plane view (mode 0), the tilted plane (mode
// 1) and the spatial view with relief (mode 2). It is also the view's zoom and scroll controller:
// pans, turns, tilts, zooms and placements act on those parameters and recompute the view.
#pragma once

#include <cstdint>

#include "base/TMatriz.h"
#include "base/TRectIG.h"
#include "base/TTemps.h"
#include "base/vector2D.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDCcoord.h"
#include "graphics/TOpcionesRepintado.h"
#include "graphics/TZoomScrolls.h"

class TVisor_Velantis_Comun;

// The viewport matrix of a client rectangle taken to start at 0: with cx, cy its integer centre,
// rows (cx, 0, 0, cx), (0, -cy, 0, cy), (0, 0, cx, 0), (0, 0, 0, 1); without the z scale the third
// row is (0, 0, 1, 0), without the y flip the second (0, cy, 0, cy).
TMatriz4 Matriz_Viewport(const TRectIG& r, bool escala_z, bool invierte_y);

// The perspective (frustum) matrix of a client rectangle with a vertical field of view fov
// (degrees), near and far planes; with a focus pixel it is premultiplied by the translation that
// moves the vanishing point onto that pixel, with the depth offset desplaz_z. False, out
// unchanged, when near is below 1e-6.
bool Matriz_Perspectiva(TMatriz4& out, const TRectIG& r, double fov, double cerca, double lejos,
                        const TPointIG* foco = nullptr, double desplaz_z = 0);

class IDC_Velantis : public IDCcoord, public TZoomScrolls {
public:
    // View-change flag values of Actualiza_Vista.
    static constexpr uint32_t kVistaMovida = 1;     // moved (stored with 2)
    static constexpr uint32_t kVistaMovida2 = 2;    // moved
    static constexpr uint32_t kVistaGirada = 4;     // turned or tilted
    // The tilt limit of a drag, 1.57 as a float.
    static constexpr double kInclinacionMax = 1.5700000524520874;

    // The coordinate context, the controller, then the fields with their start values; camera
    // distance 300, mode 0.
    IDC_Velantis();
    ~IDC_Velantis() override;

    using IDCcoord::cvar;
    using IDCcoord::cvar_inv;

    // ---- Drawing-context slots ----
    // The fixed view rectangle's width and height; always true.
    bool Obten_Tamany_View(int& width, int& height) const override;
    // The fixed view rectangle when its flag is set, else the drawing context's own.
    TRectIG GetClientRect() const override;
    // Begins a perspective frame through the OpenGL driver; false without one.
    bool Inicia_Frame_3D(float parametro) override;
    // Ends a perspective frame through the OpenGL driver.
    void Acaba_Frame_3D() override;
    // Shows the position c at the centre of the client rectangle with scale s.
    virtual void Centra(const TPuntoCoord& c, double s);
    // The scale reported to painters.
    virtual void Set_Escala(double s) { escala_reportada = s; }

    // ---- Transform slots ----
    // The reported scale.
    double Escala() override { return escala_reportada; }
    // In a perspective frame through the driver and the spatial matrix, else the plane matrix
    // (and in mode 2 the spatial matrix too).
    bool Push_Matriz2D(const TMatriz3& m, bool before, bool compose) override;
    // Undoes Push_Matriz2D.
    bool Pop_Matriz2D() override;
    // The rotation.
    float Angulo_Rotacion() override { return rotacion; }

    // ---- Controller slots ----
    // Pans by a device displacement in pixels.
    void Desplaza(const vector2D& d) override;
    // Turns by the horizontal drag, 0.01 radians per pixel.
    void Gira_Arrastre(const vector2D& d) override;
    // Tilts by the vertical drag, 0.01 radians per pixel, outside mode 0.
    void Inclina_Arrastre(const vector2D& d) override;
    // Ends a drag.
    void Fin_Arrastre(bool repinta) override;
    // The view rectangle and the world point at its centre.
    void Actualiza_Rect_Vista() override;
    // The device rectangle of the data extent.
    void Calcula_Rect_Extension() override;
    // Multiplies the zoom scale; a factor that is not a positive finite number does nothing.
    void Zoom(double factor, const TOpcionesRepintado* opciones) override;
    // Pixel to world through the transform.
    bool Dispositivo_a_Mundo(const TPointIG& p, vector2D& out) override;
    // World to device through the transform.
    bool Mundo_a_Dispositivo(const vector2D& w, vector2D& out) override;
    // World to pixel through the transform.
    bool Mundo_a_Pixel(const vector2D& w, TPointIG& out) override;
    // Shows world point w at pixel p (null: the centre) with scale s (s <= 0: unchanged).
    void Coloca(const vector3D& w, const TPointIG* p, double s, const TOpcionesRepintado* opciones) override;

    // ---- View geometry ----
    // Recomputes every matrix from the view parameters; false, nothing changed, when the drawing
    // context's own client rectangle is narrower or lower than 1 pixel.
    bool Calcula_Vista3D();
    // Places the eye from the target, the distance, the tilt and the rotation.
    void Calcula_Camara();
    // The zoom scale from the camera distance.
    void Calcula_Escala();
    // The camera distance from the zoom scale; at least 10 m.
    void Calcula_Distancia();
    // The per-row scale and the focal length.
    void Calcula_Escala_Puntos();
    // Sets the rotation.
    void SetEstado(float a) { rotacion = a; }
    // Adds d to the rotation; the new rotation.
    float Suma_Rotacion(float d) { return rotacion += d; }

    // ---- Navigation ----
    // Projects c and shows it at pixel p with scale s; nothing without a projection or when c
    // does not project.
    void Centra_En_Punto(const TPuntoCoord& c, const TPointIG& p, double s, const TOpcionesRepintado* opciones);
    // Shows a coordinate rectangle whole (with a 10 % margin when asked).
    void Ajusta_A_Rectangulo(const TRectCoord& r, bool margen);
    // The position at the view's centre and the current Escala; false without a projection.
    bool Centro(TPuntoCoord& c, double& s);
    // Places the camera at eye looking at target; nothing without a projection or when either
    // does not project.
    void Situa_Camara(int modo_vista, const TPuntoCoord& ojo_pos, const TPuntoCoord& objetivo_pos, float rot,
                      float incl);
    // Back to the plane view.
    void Aplana_Vista();
    // Records a user move of the view: flags ORed (1 stored as 3), deadline now + the recentring
    // time.
    void Actualiza_Vista(uint32_t f);

    // ---- Fields, in order ----
    uint32_t flags_vista;          // view-change flags of Actualiza_Vista; the viewer clears them
    TTempsUTC limite_recentrado;   // until when a user move is remembered
    float escala_zoom;             // pixels per metre, linked to the camera distance
    float factor_pantalla;         // display factor, set by the viewer
    float rotacion;                // map rotation, radians, 0 north up
    float rotacion_efectiva;       // the rotation the last view computation took
    double inclinacion;            // tilt, 0 straight down to 1.57
    uint8_t mapa_cambiado;         // the view moved since the viewer last cleared it
    uint8_t guarda_desplazamiento;  // pans store their pixel offset instead of mapa_cambiado
    uint8_t limita_escala;         // Zoom keeps the scale within 1e-5..5000
    int32_t desplazamiento_x;      // pan offset in pixels
    int32_t desplazamiento_y;
    TRectCoord extension_datos;    // the rectangle of all loaded data, set by the viewer
    bool usa_rect_fijo;            // GetClientRect answers rect_fijo
    TRectIG rect_fijo;             // view rectangle of off-screen renderers
    double escala_reportada;       // what Escala answers
    bool frame_activo;             // a perspective frame is active
    vector3D objetivo;             // world point looked at (x, y projected, z altitude)
    int32_t foco_x;                // pixel the target shows at
    int32_t foco_y;
    double normalizador;           // 1 / W of the target
    int32_t marca_horizonte;       // horizon row of the last set-up, -100 without a horizon
    float cerca;                   // near plane distance
    float lejos;                   // far plane distance
    float parametro_frame;         // the parameter of the last Inicia_Frame_3D
    // The frame the map viewer paints, read by the map painters.
    TVisor_Velantis_Comun* visor;  // the viewer painting into this context; not owned, null before
    uint8_t pintado_rapido;        // lower the detail for this frame
    uint8_t lento;                 // an earlier frame was slow: lower the detail
    uint8_t clip_activo;           // rect_clip holds the clip of the frames
    TRectIG rect_actualizar;       // the part of the view to repaint
    TRectIG rect_clip;             // the clip rectangle of the frames
    uint8_t dibujado_opengl;       // the frame is drawn by OpenGL

private:
    // The integer centre of a rectangle.
    static TPointIG Centro_Rect(const TRectIG& r);
};

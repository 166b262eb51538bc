/*
 * Keeps a camera over a map, described by a target, a rotation, a tilt and a distance, and derives
 * from it the matrices that convert between world and device. escala_zoom and dist_camara express
 * the same quantity, so a change to one is followed by recomputing the other. Calcula_Camara then
 * places the eye, and Calcula_Vista3D builds the matrices from it; that order matters. Dragging,
 * zooming and navigation all end in this chain. Between Inicia_Frame_3D and Acaba_Frame_3D the
 * same camera is handed to OpenGL, and matrix pushes act on its stack too.
 */
#include "graphics/IDC_Velantis.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/TConfig.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TAltServer.h"
#include "platform/log/PlatformLog.h"

namespace {

// Half a degree in radians: tan(F x this) is the tangent of half the field of view F.
constexpr double kMedioGrado = 0.008726646259971648;

// The field of view setting in degrees; outside 1..170 (a division by zero at 0, an inverted
// view from 180 on) 60, logged once.
double Campo_Vision()
{
    const double f = Config != nullptr ? double(Config->View3D.Fov_Perspective_Angle) : 60.0;
    // Written as a range test that must succeed, so a NaN setting also falls through to 60.
    if (f >= 1 && f <= 170) return f;
    static std::atomic<bool> avisado{false};
    if (!avisado.exchange(true)) plat::LogLine("3D/Fov_Perspective_Angle out of 1..170 degrees: 60 used");
    return 60.0;
}

// The vertical exaggeration; 1 for a value of 0 or below.
double Proporcion_Z()
{
    const double z = Config != nullptr ? double(Config->View3D.Z_Proportion) : 1.0;
    return z > 0 ? z : 1.0;
}

bool Usa_Niebla() { return Config == nullptr || bool(Config->View3D.Use_3D_Fog); }

int Tiempo_Recentrado() { return Config != nullptr ? int(Config->TiempoReal.Time_To_Recenter) : 10; }

// Tangent of half the field of view truncated to whole degrees, as the scale and distance use it.
double Tangente_Escala() { return std::tan(std::trunc(Campo_Vision()) * kMedioGrado); }

// The camera matrix: z scaled by the exaggeration, the tilt about x, the rotation about z, the eye
// at the origin.
TMatriz4 Matriz_Camara(double tilt, double rot, const vector3D& ojo)
{
    TMatriz4 s;
    s.m[2][2] = Proporcion_Z();
    TMatriz4 rz;
    rz.SetFromMatriz3(TMatriz3::Rotation(-rot));
    // The product acts from right to left: a point is first taken relative to the eye, then
    // rotated, then tilted, and its z is scaled last.
    return s.Multiply(TMatriz4::RotationAxis(0, -tilt))
        .Multiply(rz)
        .Multiply(TMatriz4::Translation(vector3D(-ojo.x, -ojo.y, -ojo.z)));
}

}  // namespace

// Maps normalised coordinates from -1 to 1 onto pixels. The half size doubles as the centre, so r
// must start at 0, 0: for 800 x 600, x = 1 gives 400 + 400 = 800, and with invierte_y y = 1 gives
// -300 + 300 = 0, the top row.
TMatriz4 Matriz_Viewport(const TRectIG& r, bool escala_z, bool invierte_y)
{
    const double cx = (r.left + r.right) / 2;
    const double cy = (r.top + r.bottom) / 2;
    TMatriz4 v;
    v.m[0][0] = cx;
    v.m[0][3] = cx;
    v.m[1][1] = invierte_y ? -cy : cy;
    v.m[1][3] = cy;
    v.m[2][2] = escala_z ? cx : 1;
    return v;
}

// Builds an OpenGL-style frustum from a vertical field of view; out is untouched when it returns
// false. The caller must pass lejos different from cerca and, with foco, a rectangle that is not
// empty. For 60 degrees and 800 x 600, p.m[1][1] is 1 / tan 30 = 1.732 and p.m[0][0] is 1.732 /
// 1.333 = 1.299.
bool Matriz_Perspectiva(TMatriz4& out, const TRectIG& r, double fov, double cerca, double lejos,
                        const TPointIG* foco, double desplaz_z)
{
    if (cerca < 1e-6) return false;
    const double aspecto = r.bottom > 1 ? double(r.right) / r.bottom : 1.0;
    const double t = std::tan(fov * kMedioGrado) * cerca;
    const double arriba = t, abajo = -t, derecha = t * aspecto, izquierda = -t * aspecto;
    TMatriz4 p;
    p.m[0][0] = 2 * cerca / (derecha - izquierda);
    p.m[1][1] = 2 * cerca / (arriba - abajo);
    p.m[0][2] = (derecha + izquierda) / (derecha - izquierda);
    p.m[1][2] = (arriba + abajo) / (arriba - abajo);
    p.m[2][2] = -(lejos + cerca) / (lejos - cerca);
    p.m[2][3] = -2 * lejos * cerca / (lejos - cerca);
    // The fourth component becomes -z, so points in front of the eye get a positive divisor.
    p.m[3][2] = -1;
    p.m[3][3] = 0;
    if (foco != nullptr) {
        // Applied after the projection, the translation moves the image centre to foco: at 800 x
        // 600 a foco x of 600 gives 2 * 200 / 800 = 0.5, which the viewport turns into 400 + 0.5 *
        // 400 = 600. The y difference is reversed because rows grow downwards.
        const vector3D d(2.0 * (foco->x - (r.left + r.right) / 2) / (r.right - r.left),
                         2.0 * ((r.top + r.bottom) / 2 - foco->y) / (r.bottom - r.top), desplaz_z);
        p = TMatriz4::Translation(d).Multiply(p);
    }
    out = p;
    return true;
}

// Starts in mode 0, so the first Calcula_Camara replaces the initial tilt of 0.87 radians with 0
// unless another mode is set before.
IDC_Velantis::IDC_Velantis()
    : flags_vista(0),
      escala_zoom(1.0f),
      factor_pantalla(1.0f),
      rotacion(0),
      rotacion_efectiva(0),
      inclinacion(0.87),
      mapa_cambiado(1),
      guarda_desplazamiento(0),
      limita_escala(1),
      desplazamiento_x(0),
      desplazamiento_y(0),
      usa_rect_fijo(false),
      rect_fijo(0, 0, 0, 0),
      escala_reportada(1.0),
      frame_activo(false),
      foco_x(0),
      foco_y(0),
      normalizador(1.0),
      marca_horizonte(-100),
      cerca(1.0f),
      lejos(1000.0f),
      parametro_frame(0),
      visor(nullptr),
      pintado_rapido(0),
      lento(0),
      clip_activo(0),
      rect_actualizar(0, 0, 0, 0),
      rect_clip(0, 0, 0, 0),
      dibujado_opengl(0)
{
    dist_camara = 300;
    alt_terreno = 0;
    modo = 0;
}

IDC_Velantis::~IDC_Velantis() = default;

TPointIG IDC_Velantis::Centro_Rect(const TRectIG& r) { return TPointIG((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// ---- Drawing-context slots ----

bool IDC_Velantis::Obten_Tamany_View(int& width, int& height) const
{
    width = rect_fijo.right - rect_fijo.left;
    height = rect_fijo.bottom - rect_fijo.top;
    return true;
}

TRectIG IDC_Velantis::GetClientRect() const { return usa_rect_fijo ? rect_fijo : IDC::GetClientRect(); }

// ---- View geometry ----

void IDC_Velantis::Calcula_Escala()
{
    const TRectIG r = GetClientRect();
    const int h = (r.bottom - r.top) / 2;
    const double t = Tangente_Escala();
    // Pixels per world unit at the target: 600 rows, 60 degrees and a distance of 300 give 300 /
    // (0.577 * 300) = 1.73. A distance near zero keeps the old scale.
    if (static_cast<float>(t * dist_camara) > 1e-6f) escala_zoom = static_cast<float>(h / (t * dist_camara));
}

void IDC_Velantis::Calcula_Distancia()
{
    if (escala_zoom < 1e-8f) return;
    const TRectIG r = GetClientRect();
    const int h = (r.bottom - r.top) / 2;
    dist_camara = static_cast<float>((h / double(escala_zoom)) / Tangente_Escala());
    // The eye comes no closer than 10 units, and the scale is brought back to match: with 600 rows
    // and 60 degrees, a scale of 100 ends at 300 / (0.577 * 10), about 52.
    if (dist_camara < 10) {
        dist_camara = 10;
        Calcula_Escala();
    }
}

void IDC_Velantis::Calcula_Camara()
{
    // The eye is placed for the rotation and the tilt that the matrices take.
    rotacion_efectiva = rotacion;
    if (modo == 0) inclinacion = 0;
    const double r = rotacion_efectiva, t = inclinacion, d = dist_camara;
    // The eye lies d * sin(t) behind the target and d * cos(t) above it: with rotation 0, tilt
    // 0.87 and distance 300, about 229 towards lower y and 193 up.
    ojo = vector3D(objetivo.x - std::sin(-r) * d * std::sin(t), objetivo.y - std::cos(-r) * d * std::sin(t),
                   objetivo.z + d * std::cos(t));
    if (modo != 2) {
        alt_terreno = 0;
        return;
    }
    if (fuente_relieve != nullptr && fuente_relieve->Hay_Relieve()) {
        vector3D p(ojo.x, ojo.y, 0);
        if (fuente_relieve->Altura_En_Coords(p, Id_Proyeccion())) alt_terreno = static_cast<float>(p.z);
    }
    // The eye stays at least 5 units above the ground; dist_camara is not adjusted for this lift.
    if (ojo.z < alt_terreno + 5.0) ojo.z = alt_terreno + 5.0;
}

bool IDC_Velantis::Calcula_Vista3D()
{
    m2_entera_valida = false;
    // The base rectangle is taken even when usa_rect_fijo is set, as Inicia_Frame_3D also does, so
    // both build their matrices for the same area.
    const TRectIG r = IDC::GetClientRect();
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return false;
    if (modo == 0) inclinacion = 0;
    if (modo != 2) {
        objetivo.z = 0;
        alt_terreno = 0;
    }
    rotacion_efectiva = rotacion;

    const TMatriz4 v = Matriz_Viewport(r, true, true);
    const TMatriz4 k = Matriz_Camara(inclinacion, rotacion_efectiva, ojo);
    camara = m_profundidad = k;

    float d = dist_camara;
    if (modo == 2 && alt_terreno < d) d = alt_terreno;
    // The near plane lies at 2 percent of the distance, 6 for 300, and never nearer than 0.5,
    // since a tiny value would waste depth precision.
    cerca = std::max(static_cast<float>(0.02 * d), 0.5f);
    lejos = dist_visible;

    TMatriz4 p;
    const TPointIG foco(foco_x, foco_y);
    Matriz_Perspectiva(p, r, static_cast<float>(Campo_Vision()), cerca, lejos, &foco, 0);
    proy_camara = p.Multiply(k);
    m4 = v.Multiply(proy_camara);

    const double t[4] = {objetivo.x, objetivo.y, objetivo.z, 1};
    double h[4];
    proy_camara.Transform4(t, h);
    if (h[3] > 1e-8) {
        // A homogeneous matrix gives the same points at any non-zero scale; this factor makes the
        // divisor 1 at the target. It must be applied before m4 is inverted and m2 extracted, so
        // that they agree with it.
        normalizador = 1 / h[3];
        m4 = m4.MultiplyScalar(normalizador);
    }

    m4.Invert(m4_inv);
    m4.GetMatriz3(m2);
    // In the vertical view the divisor is the same over the whole ground plane, so scaling it to 1
    // makes m2 affine.
    if (modo == 0 && m2.m[2][2] > 1e-8) m2 = m2.MultiplyScalar(1 / m2.m[2][2]);
    m2.Invert(m2_inv);

    fila_horizonte = 0;
    if (modo != 0 && inclinacion > 0.1) {
        const double dist = std::max(1000.0 * dist_camara, 10000.0);
        const double a = rotacion_efectiva;
        // A ground point far ahead of the camera stands in for the horizon: 1000 times the
        // distance, 300000 for 300. The result has to be divided by its third component.
        const vector3D suelo = m2.Transform3(
            vector3D(objetivo.x - std::sin(a) * dist, objetivo.y + std::cos(a) * dist, 1));
        marca_horizonte = Satura_Int32(int64_t(A_Entero(suelo.y / suelo.z, false)) + 10);
        fila_horizonte = std::max(marca_horizonte, 0);
    } else {
        // Below the -10 limit that Inicia_Frame_3D tests, so a view without a horizon gets no fog.
        marca_horizonte = -100;
    }

    // Has to come last, as it converts pixels back to coordinates and starts at fila_horizonte.
    Calcula_Escala_Puntos();
    return true;
}

void IDC_Velantis::Calcula_Escala_Puntos()
{
    const TRectIG r = GetClientRect();
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    if (modo != 0) {
        focal = static_cast<float>(-(r.bottom - r.top) / (2 * std::tan(Campo_Vision() * M_PI / 180 / 2)));
        focal_inv = 1 / focal;
        focal_inv_entera = A_Entero(65536.0 * focal_inv, false);
    }
    const int y0 = modo != 0 ? fila_horizonte : 0;
    const vector2D d[4] = {vector2D(cx, 2 * cy), vector2D(cx + 100, 2 * cy), vector2D(cx, y0), vector2D(cx + 100, y0)};
    TPuntoCoord c[4];
    bool todos = true;
    for (int i = 0; i < 4; ++i) todos = IDCcoord::cvar_inv(d[i], c[i]) && todos;
    // If a conversion fails or a length is close to zero, both ends keep escala_zoom and the slope
    // comes out as 0.
    double lejana = escala_zoom, cercana = escala_zoom;
    if (todos) {
        const double dl = c[2].Distancia(c[3], 1), dc = c[0].Distancia(c[1], 1);
        if (dl > 1e-6 && dc > 1e-6) {
            lejana = 100 / dl;
            cercana = 100 / dc;
        }
    }
    // Without ground rows below the horizon there is no slope to take.
    const int filas = r.bottom - y0;
    if (filas < 1) {
        escala_pendiente = 0;
        escala_ref = escala_zoom;
        return;
    }
    escala_pendiente = (cercana - lejana) / filas;
    // The scale at row y is then escala_ref + escala_pendiente * y. With 1 at row 100 and 3.5 at
    // row 600 the slope is 0.005 and the reference 0.5, and row 600 gives 0.5 + 3 = 3.5 again.
    escala_ref = lejana - escala_pendiente * y0;
}

// ---- Perspective frames ----

bool IDC_Velantis::Inicia_Frame_3D(float parametro)
{
    // An open frame with the same parameter is reused; a different one closes it first, popping
    // the matrix it pushed so that the stack stays balanced.
    if (opengl != nullptr && frame_activo) {
        if (parametro == parametro_frame) return true;
        opengl->PopMatrix();
        frame_activo = false;
    }
    parametro_frame = parametro;
    if (opengl == nullptr || frame_activo) return false;
    frame_activo = true;

    const TRectIG r = IDC::GetClientRect();
    TMatriz4 p;
    if (modo != 0) {
        opengl->fov = Campo_Vision();
        opengl->cerca = cerca;
        opengl->lejos = lejos;
        const TPointIG foco(foco_x, foco_y);
        // parametro becomes the depth offset: it shifts normalised depth and leaves screen
        // positions alone.
        Matriz_Perspectiva(p, r, opengl->fov, cerca, lejos, &foco, parametro);
    }
    if (opengl_flag2) {
        TMatriz4 flip;
        flip.m[1][1] = -1;
        p = flip.Multiply(p);
    }
    opengl->PushMatrix();
    opengl->perspectiva = modo != 0;
    opengl->SetMatrices(camara, p, false, false);
    frame_perspectiva = true;

    TNieblaIG niebla;
    niebla.color = color_niebla;
    niebla.inicio = lejos - 0.5 * lejos;
    niebla.fin = lejos;
    opengl->SetFog(Usa_Niebla() && marca_horizonte > -10, niebla);

    // With opengl_flag2 the projection is already flipped, so the viewport does not invert y again
    // and m4 maps to the same rows either way.
    m4 = Matriz_Viewport(r, true, !opengl_flag2).Multiply(p).Multiply(camara);
    m4.Invert(m4_inv);
    // A pixmap surface first takes what the rasteriser drew, as the device shares one surface.
    if (!opengl_activo && modo_opengl == 2) opengl->LoadPixmap();
    opengl_activo = 1;
    return true;
}

void IDC_Velantis::Acaba_Frame_3D()
{
    if (opengl == nullptr || !frame_activo) return;
    opengl->PopMatrix();
    opengl->Finish();
    frame_perspectiva = false;
    const int tipo = GetOpenGL_Mode();
    // Mode 1 keeps OpenGL active and returns to flat drawing without a depth test; any other mode
    // makes it inactive, and mode 3 also swaps to the rasteriser.
    if (tipo != 1) opengl_activo = 0;
    if (tipo == 3) SwapOpenGL_To_Rasterizer();
    if (tipo == 1) {
        opengl->Set2D(false);
        opengl->SetDepthTest(false);
    }
    frame_activo = false;
}

bool IDC_Velantis::Push_Matriz2D(const TMatriz3& m, bool before, bool compose)
{
    // Pop_Matriz2D tests the same conditions, so neither the mode nor the frame state may change
    // between a push and its pop.
    if (opengl == nullptr || !frame_perspectiva) {
        const bool r = TInterfaceGraficoCVAR::Push_Matriz2D(m, before, compose);
        if (modo == 2) TInterfaceGraficoCVAR::Push_Matriz3D(m, before, compose);
        return r;
    }
    TMatriz4 e;
    e.SetFromMatriz3(m);
    opengl->PushMatrix(e);
    // The base stacks both matrices and composes the depth matrix; the spatial one is always
    // composed with m acting first.
    const TMatriz4 antes = m4;
    TInterfaceGraficoCVAR::Push_Matriz3D(m, before, compose);
    m4 = antes.Multiply(e);
    return m4.Invert(m4_inv);
}

bool IDC_Velantis::Pop_Matriz2D()
{
    if (opengl == nullptr || !frame_perspectiva) {
        const bool r = TInterfaceGraficoCVAR::Pop_Matriz2D();
        if (modo == 2) TInterfaceGraficoCVAR::Pop_Matriz3D();
        return r;
    }
    TInterfaceGraficoCVAR::Pop_Matriz3D();
    opengl->PopMatrix();
    return m4.Invert(m4_inv);
}

// ---- Controller slots ----

void IDC_Velantis::Desplaza(const vector2D& d)
{
    const double s = escala_zoom, r = rotacion_efectiva;
    // The drag is turned from pixels into world units, with y reversed, then rotated, and the
    // target moves against it so that the map follows the pointer. At scale 2 and rotation 0, a
    // drag of (10, 20) moves the target by (-5, +10).
    const double wx = d.x / s, wy = -d.y / s;
    objetivo.x -= std::cos(r) * wx - std::sin(r) * wy;
    objetivo.y -= std::sin(r) * wx + std::cos(r) * wy;
    Calcula_Camara();
    if (modo == 2 && std::fabs(objetivo.z - alt_terreno) > 10) {
        const double h1 = ojo.z - alt_terreno, h2 = ojo.z - objetivo.z;
        if (h1 > 1 && h2 > 1) {
            // Slides the target along the line of sight to ground height: with the eye at 200, the
            // ground at 50 and the target at 100, f is 150 / 100 = 1.5 and the new height 200 -
            // 150 = 50. The distance grows by f too, so the eye stays put.
            const double f = h1 / h2;
            objetivo = vector3D(ojo.x + (objetivo.x - ojo.x) * f, ojo.y + (objetivo.y - ojo.y) * f,
                                ojo.z + (objetivo.z - ojo.z) * f);
            dist_camara = static_cast<float>(dist_camara * f);
            Calcula_Escala();
            Calcula_Camara();
        }
    }
    Calcula_Vista3D();
    panning = true;
    if (!guarda_desplazamiento) {
        mapa_cambiado = 1;
    } else {
        desplazamiento_x = A_Entero(punto_ultimo.x - punto_pulsado.x, false);
        desplazamiento_y = A_Entero(punto_ultimo.y - punto_pulsado.y, false);
    }
    Invalida(nullptr);
    if (std::abs(A_Entero(d.x, false)) > 5 || std::abs(A_Entero(d.y, false)) > 5) Actualiza_Vista(kVistaMovida);
}

void IDC_Velantis::Gira_Arrastre(const vector2D& d)
{
    rotacion = static_cast<float>(rotacion + d.x * 0.01);
    Calcula_Camara();
    // A factor of 1 keeps the scale and serves to rebuild distance, eye and matrices and to
    // repaint.
    Zoom(1.0, nullptr);
    Actualiza_Vista(kVistaGirada);
}

void IDC_Velantis::Inclina_Arrastre(const vector2D& d)
{
    if (modo == 0) return;
    inclinacion += d.y * 0.01;
    if (inclinacion > kInclinacionMax) inclinacion = kInclinacionMax;
    if (inclinacion < 0) inclinacion = 0;
    Calcula_Camara();
    Zoom(1.0, nullptr);
    Actualiza_Vista(kVistaGirada);
}

void IDC_Velantis::Fin_Arrastre(bool repinta)
{
    panning = false;
    desplazamiento_x = desplazamiento_y = 0;
    mapa_cambiado = 1;
    if (repinta) Invalida(nullptr);
    const int dx = A_Entero(punto_ultimo.x - punto_pulsado.x, false);
    const int dy = A_Entero(punto_ultimo.y - punto_pulsado.y, false);
    if (std::abs(dx) > 20 || std::abs(dy) > 20) Actualiza_Vista(kVistaMovida);
}

void IDC_Velantis::Actualiza_Rect_Vista()
{
    rect_cliente = usa_rect_fijo ? rect_fijo : GetClientRect();
    Dispositivo_a_Mundo(Centro_Rect(rect_cliente), centro);
}

void IDC_Velantis::Calcula_Rect_Extension()
{
    if (!extension_datos.valido) return;
    TPuntoCoord esquinas[4];
    extension_datos.Esquinas(esquinas);
    TPointIG p[4];
    for (int i = 0; i < 4; ++i)
        if (!cvar_Punto(esquinas[i], p[i])) p[i] = TPointIG(0, 0);
    TRectIG r(p[0].x, p[0].y, p[0].x, p[0].y);
    for (int i = 1; i < 4; ++i) {
        r.left = std::min(r.left, p[i].x);
        r.top = std::min(r.top, p[i].y);
        r.right = std::max(r.right, p[i].x);
        r.bottom = std::max(r.bottom, p[i].y);
    }
    rect_extension = r;
}

void IDC_Velantis::Zoom(double factor, const TOpcionesRepintado* opciones)
{
    if (!std::isfinite(factor) || factor <= 0) return;
    escala_zoom = static_cast<float>(escala_zoom * factor);
    // Calcula_Distancia may lower the scale further, which is why Set_Escala is called only at the
    // end.
    if (limita_escala) escala_zoom = std::clamp(escala_zoom, 1e-5f, 5000.0f);
    Calcula_Distancia();
    Calcula_Camara();
    Calcula_Vista3D();
    mapa_cambiado = 1;
    Invalida(opciones);
    Set_Escala(escala_zoom);
}

bool IDC_Velantis::Dispositivo_a_Mundo(const TPointIG& p, vector2D& out)
{
    return cvar_inv(vector2D(p.x, p.y), out);
}

bool IDC_Velantis::Mundo_a_Dispositivo(const vector2D& w, vector2D& out) { return cvar(w, out); }

bool IDC_Velantis::Mundo_a_Pixel(const vector2D& w, TPointIG& out) { return cvar(w, out); }

void IDC_Velantis::Coloca(const vector3D& w, const TPointIG* p, double s, const TOpcionesRepintado* opciones)
{
    objetivo = w;
    if (s > 0) {
        const double e = Escala();
        if (e == 0) return;
        // Zoom takes a ratio: going from scale 2 to 4 passes 2.
        Zoom(s / e, nullptr);
    }
    if (modo != 2) objetivo.z = 0;
    Calcula_Distancia();
    Calcula_Camara();
    const TPointIG foco = p != nullptr ? *p : Centro_Rect(GetClientRect());
    // The focus must be set before Calcula_Vista3D, which centres the projection on it.
    foco_x = foco.x;
    foco_y = foco.y;
    Calcula_Vista3D();
    Calcula_Rect_Extension();
    Update_Scrollbars(0);
    Invalida(opciones);
    Set_Escala(escala_zoom);
}

// ---- Navigation ----

void IDC_Velantis::Centra(const TPuntoCoord& c, double s) { Centra_En_Punto(c, Centro_Rect(GetClientRect()), s, nullptr); }

void IDC_Velantis::Centra_En_Punto(const TPuntoCoord& c, const TPointIG& p, double s,
                                   const TOpcionesRepintado* opciones)
{
    vector3D w;
    if (!Proyecta(c, w)) return;
    Coloca(w, &p, s, opciones);
}

void IDC_Velantis::Ajusta_A_Rectangulo(const TRectCoord& r, bool margen)
{
    TPuntoCoord c;
    if (!r.Centro(c)) return;
    const double ancho = r.Ancho(), alto = r.Alto();
    Actualiza_Rect_Vista();
    const double w = std::max(rect_cliente.right - rect_cliente.left, 1);
    const double h = std::max(rect_cliente.bottom - rect_cliente.top, 1);
    double s;
    // The negated tests also catch NaN. A side under 1 unit is ignored and the other decides; if
    // both are, the view stays as it is.
    if (!(ancho >= 1)) {
        if (!(alto >= 1)) return;
        s = h / alto;
    } else if (!(alto >= 1)) {
        s = w / ancho;
    } else {
        // The smaller ratio makes both sides fit: 4000 x 1000 units in 800 x 600 pixels gives
        // min(0.2, 0.6) = 0.2, or 0.18 with the margin.
        s = std::min(w / ancho, h / alto);
    }
    if (margen) s *= 0.9;
    Centra(c, s);
    Invalida(nullptr);
}

bool IDC_Velantis::Centro(TPuntoCoord& c, double& s)
{
    const TProyeccion* p = Proyeccion();
    if (p == nullptr) {
        s = 0;
        return false;
    }
    s = Escala();
    Actualiza_Rect_Vista();
    return p->Proy2D_a_Coord(centro, c, -1);
}

void IDC_Velantis::Situa_Camara(int modo_vista, const TPuntoCoord& ojo_pos, const TPuntoCoord& objetivo_pos,
                                float rot, float incl)
{
    vector3D o, t;
    // Both points are projected before any state changes, so a failure leaves the camera
    // untouched.
    if (!Proyecta(ojo_pos, o) || !Proyecta(objetivo_pos, t)) return;
    modo = modo_vista;
    rotacion = rot;
    inclinacion = incl;
    ojo = o;
    objetivo = t;
    // Calcula_Camara places the eye again from target, distance, rotation and tilt, so it lands on
    // ojo_pos only if rot and incl agree with the two points.
    dist_camara = static_cast<float>(std::sqrt((o.x - t.x) * (o.x - t.x) + (o.y - t.y) * (o.y - t.y) +
                                               (o.z - t.z) * (o.z - t.z)));
    Calcula_Escala();
    Calcula_Camara();
    Calcula_Vista3D();
    Calcula_Rect_Extension();
    Update_Scrollbars(0);
    Invalida(nullptr);
}

// Lowers target and eye by the same amount, which keeps their distance; the matrices are not
// rebuilt here.
void IDC_Velantis::Aplana_Vista()
{
    modo = 0;
    const float a = static_cast<float>(objetivo.z);
    if (a > 0) {
        objetivo.z -= a;
        ojo.z -= a;
    }
}

void IDC_Velantis::Actualiza_Vista(uint32_t f)
{
    // Flags accumulate over calls, and a move sets two of them. Each call also restarts the
    // recentring deadline, where a negative setting counts as 100000.
    flags_vista |= f == kVistaMovida ? (kVistaMovida | kVistaMovida2) : f;
    const int segundos = Tiempo_Recentrado();
    limite_recentrado.Set_Ahora();
    limite_recentrado = limite_recentrado + TDifTemps(segundos < 0 ? 100000.0 : double(segundos));
}

/*
 * Converts geographic positions to pixels in two steps, the projection to world coordinates and
 * then the inherited transform, and back in reverse order. The conversions share one current
 * projection and fail without it. Calcula_Rect_Visible uses the inverse conversion to turn the
 * client area into a ground quadrilateral; Ajusta_Rect_Visible derives the relief-adjusted corners
 * from that result, so it has to run afterwards.
 */
#include "graphics/IDCcoord.h"

#include <algorithm>
#include <cmath>

#include "base/TLine2D.h"

namespace {

// The device value of a failed conversion.
constexpr double kSinPunto = kCvarCentinela;

// A world point of finite coordinates.
bool Finito(const vector3D& w) { return std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z); }

// The geographic bounds of world bounds through the projection; empty when it cannot say.
void Limites_Geograficos(const TProyeccion* p, const TRectIGd& mundo, TRectCoordf& out)
{
    TRectCoord r;
    if (p == nullptr || !p->RectProy_a_RectCoord(mundo, r)) r.Vacia();
    out.Set(r);
}

}  // namespace

IDCcoord::IDCcoord()
    : fuente_relieve(nullptr),
      alt_terreno(0),
      dist_camara(0),
      dist_visible(1000),
      escala_ref(0),
      escala_pendiente(0),
      focal(0),
      focal_inv(0),
      focal_inv_entera(0)
{
}

IDCcoord::~IDCcoord() = default;

void IDCcoord::Invalida(const TOpcionesRepintado* /*opciones*/) {}

void IDCcoord::Invalida_Zona(const TRectIG* /*zona*/, const TOpcionesRepintado* /*opciones*/) {}

void IDCcoord::Envia_Mensaje(uint32_t /*mensaje*/, uintptr_t /*parametro*/) {}

// ---- Per-point scale ----

double IDCcoord::Escala_Punto(int fila)
{
    if (modo == 0) return escala_ref > 0.0001 ? escala_ref : Escala();
    return escala_ref + escala_pendiente * fila;
}

double IDCcoord::Escala_Punto3D(int x, int y, int z, int fila)
{
    if (modo != 2) return Escala_Punto(fila);
    const double* r = m_profundidad.m[2];
    const float d = static_cast<float>(r[0] * x + r[1] * y + r[2] * z + r[3]);
    if (std::fabs(d) < 1e-7f) return 1e-6;
    // focal is negative, so a point in front of the eye has a negative depth and a positive scale:
    // focal -800 at depth -1600 gives 0.5. A negative quotient means a point behind the eye, which
    // gets the smallest scale.
    const float s = focal / d;
    if (s < 0) return 1e-6;
    if (s > 3) return 3;
    return s;
}

int IDCcoord::Unidades_Por_Pixel(int x, int y, int z, int fila, int& shift)
{
    shift = 8;
    // A scale of 0.5 pixels per unit gives 512, which is 2 units with 8 fraction bits.
    if (modo != 2) return A_Entero(256 / Escala_Punto(fila), false);
    if (profundidad_entera_valida == 0) return A_Entero(256 / Escala_Punto3D(x, y, z, fila), false);
    const int32_t* q = profundidad_entera;
    const int64_t d = int64_t(q[0]) * x + int64_t(q[1]) * y + int64_t(q[2]) * z + q[3];
    if (d == 0) return 0;
    // d x F stays within 2^63: |d| < 2^34 and |F| < 2^31 for any 32-bit inputs.
    return std::max(Satura_Int32((d * focal_inv_entera) >> 16), 1);
}

// ---- Projection ----

TProyeccion* IDCcoord::Proyeccion() const { return proyeccion && !proyeccion->Vacia() ? proyeccion.get() : nullptr; }

std::shared_ptr<TProyeccion> IDCcoord::Proyeccion_Compartida() const
{
    return Proyeccion() ? proyeccion : std::shared_ptr<TProyeccion>();
}

uint16_t IDCcoord::Id_Proyeccion() const
{
    TProyeccion* p = Proyeccion();
    return p ? p->Get_Indice() : 0;
}

void IDCcoord::Set_Proyeccion(const TProyeccion* p)
{
    if (p == nullptr || (proyeccion && TProyeccion::Igual(*proyeccion, *p))) return;
    auto nueva = std::make_shared<TProyeccion>();
    nueva->Copia(p);
    nueva->Set_Metros(true);
    // The replaced object moves to the list, so a plain pointer obtained from Proyeccion outlives
    // the change until ten newer replacements push it out. Libera_Proyeccion does not keep its
    // object this way.
    if (proyeccion) {
        if (proyecciones_previas.size() >= size_t(kMaxProyeccionesPrevias))
            proyecciones_previas.erase(proyecciones_previas.begin());
        proyecciones_previas.push_back(proyeccion);
    }
    proyeccion = nueva;
}

void IDCcoord::Libera_Proyeccion() { proyeccion.reset(); }

// ---- Conversions ----

bool IDCcoord::Proyecta(const TPuntoCoord& c, vector3D& w) const
{
    return proyeccion && c.Definido() && proyeccion->Coord_a_Proy(c, w, -1) && Finito(w);
}

bool IDCcoord::A_Dispositivo(bool proyectado, const vector3D& w, vector2D& d)
{
    if (!proyectado) {
        d = vector2D(kSinPunto, kSinPunto);
        return false;
    }
    cvar(w, d);
    return true;
}

bool IDCcoord::cvar(const TPuntoCoord& c, vector2D& d)
{
    vector3D w;
    // w is passed by reference, so A_Dispositivo sees the projected values whichever argument is
    // evaluated first, and it does not read w when Proyecta fails.
    return A_Dispositivo(Proyecta(c, w), w, d);
}

bool IDCcoord::cvar_Grados(const TPuntoProy& p, vector2D& d)
{
    vector3D w;
    return A_Dispositivo(p.Valido() && proyeccion && proyeccion->PuntoProy_a_Proy(p, w, -1) && Finito(w), w, d);
}

bool IDCcoord::cvar_Punto(const TPuntoCoord& c, TPointIG& p)
{
    vector2D d;
    if (!cvar(c, d)) return false;
    p.x = A_Entero(d.x, false);
    p.y = A_Entero(d.y, false);
    return true;
}

bool IDCcoord::cvar3D(const TPuntoCoord& c, vector3D& h)
{
    vector3D w;
    if (!Proyecta(c, w)) {
        h = vector3D(kSinPunto, kSinPunto, 1);
        return false;
    }
    cvar_Homogeneo(w, h);
    return true;
}

bool IDCcoord::cvar_inv(const vector2D& d, TPuntoCoord& c)
{
    vector2D w;
    if (cvar_inv(d, w) && proyeccion && proyeccion->Proy2D_a_Coord(w, c, -1)) return c.Valido();
    c.Set_UTM(TPuntoUTM());  // (0, 0), zone 0, no altitude
    return false;
}

bool IDCcoord::cvar_inv_Punto(const TPointIG& p, TPuntoCoord& c) { return cvar_inv(vector2D(p.x, p.y), c); }

bool IDCcoord::cvar_Rect(const TRectCoord& r, TRectIG& out)
{
    if (!r.valido) return false;
    try {
        TPuntoCoord a, b;
        r.p1.A_Coord(a, -1);
        r.p2.A_Coord(b, -1);
        TPointIG pa, pb;
        cvar_Punto(a, pa);
        cvar_Punto(b, pb);
        out = TRectIG(std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::max(pa.x, pb.x), std::max(pa.y, pb.y));
        return true;
    } catch (...) {
        return false;
    }
}

bool IDCcoord::Rect_Visible(const TRectCoord& r)
{
    if (!r.valido) return false;
    TPuntoCoord esquinas[4];
    r.Esquinas(esquinas);
    if (opengl != nullptr) return true;
    TPointIG p[4];
    bool alguna = false;
    // The conversion stands before the || on purpose: with the operands swapped, the first success
    // would skip the remaining corners, and the edge tests below need all four pixels.
    for (int i = 0; i < 4; ++i) alguna = cvar_Punto(esquinas[i], p[i]) || alguna;
    if (modo != 0) return alguna;
    const TRectIG c = GetClientRect();
    bool derecha = true, izquierda = true, arriba = true, abajo = true;
    for (const TPointIG& q : p) {
        derecha = derecha && q.x >= c.right;
        izquierda = izquierda && q.x <= c.left;
        arriba = arriba && q.y <= c.top;
        abajo = abajo && q.y >= c.bottom;
    }
    // A rectangle is rejected only when all four corners lie beyond the same edge. One that
    // surrounds the view has every corner outside but still counts as visible, and so may one that
    // merely passes near a corner of the view.
    return !(derecha || izquierda || arriba || abajo);
}

double IDCcoord::Escala_Inversa()
{
    const double e = Escala();
    return e < 1e-5 ? 0 : 1 / e;
}

// ---- Visible area ----

void IDCcoord::Calcula_Limites_Ajustados()
{
    rect_mundo_ajustado = RectIGd_De_Esquinas(quad_ajustado);
    Limites_Geograficos(Proyeccion(), rect_mundo_ajustado, rect_geo_ajustado);
}

bool IDCcoord::Calcula_Rect_Visible()
{
    if (Proyeccion() == nullptr) return false;
    const TRectIG c = GetClientRect();
    int fila = modo == 0 ? c.top : fila_horizonte;
    if (fila > c.bottom) fila = c.bottom - 10;
    // Rows near the horizon may not meet the ground, so the search moves down 10 rows at a time
    // until both edges do. If row 95 fails and 105 succeeds, the far corners come from row 105.
    while (!cvar_inv(TPointIG(c.left, fila), quad[0]) || !cvar_inv(TPointIG(c.right, fila), quad[1])) {
        fila += 10;
        if (fila >= c.bottom) return false;
    }
    if (!cvar_inv(TPointIG(c.right, c.bottom), quad[2]) || !cvar_inv(TPointIG(c.left, c.bottom), quad[3])) return false;
    rect_mundo = RectIGd_De_Esquinas(quad);
    Limites_Geograficos(Proyeccion(), rect_mundo, rect_geo);
    // The adjusted set starts as a copy because Limita_Rect_Visible returns at once in mode 0 and
    // would otherwise leave the previous values there.
    std::copy(quad, quad + 4, quad_ajustado);
    rect_mundo_ajustado = rect_mundo;
    rect_geo_ajustado = rect_geo;
    Limita_Rect_Visible(0);
    return true;
}

void IDCcoord::Limita_Rect_Visible(float altitude)
{
    if (modo == 0) return;
    // Only the left side is measured, but both sides are then set to the limit. With the eye at 50
    // m over altitude 0, h is raised to 100 and limite is 2000, so a side of 5000 becomes 2000.
    float largo = static_cast<float>(vector2D::Distance(quad_ajustado[0], quad_ajustado[3]));
    const float h = std::max(static_cast<float>(ojo.z) - altitude, 100.0f);
    const float limite = 20 * h;
    if (largo > limite) {
        for (int lado = 0; lado < 2; ++lado) {  // far-left from near-left, far-right from near-right
            vector2D& lejos = quad_ajustado[lado];
            const vector2D& cerca = quad_ajustado[3 - lado];
            vector2D u = lejos - cerca;
            if (u.Normalize()) lejos = cerca + u * limite;
        }
        largo = limite;
    }
    // The far distance stays at least twice the camera distance, so the viewed point is inside it:
    // largo 2000, h 100 and dist_camara 1500 give 3000.
    dist_visible = std::max(largo, 2 * std::max(h, dist_camara));
    Calcula_Limites_Ajustados();
}

bool IDCcoord::Ajusta_Rect_Visible(int low, int high)
{
    if (Proyeccion() == nullptr) return false;
    // Near corners use a height halfway between the terrain under the eye and high when high is
    // above it: 200 and 800 give 500.
    const int cerca = static_cast<float>(high) > alt_terreno ? A_Entero((alt_terreno + high) / 2.0, false) : high;
    for (int i = 0; i < 4; ++i) {
        const double z = i < 2 ? low : cerca;
        const TPlane3D plano(vector3D(0, 0, z), vector3D(0, 0, 1));
        vector3D x;
        // The ray runs from the eye through the original ground corner in quad, not the adjusted
        // one, so repeated calls with new heights do not add up.
        if (plano.IntersectLine(ojo, vector3D(quad[i].x, quad[i].y, 0), x))
            quad_ajustado[i] = vector2D(x.x, x.y);
        else
            quad_ajustado[i] = quad[i];  // a ray along the plane keeps the ground corner
    }
    // The limit has to be applied again because the loop has overwritten the corners cut earlier.
    // The lower of the two altitudes gives the greater eye height and so the longer limit.
    Limita_Rect_Visible(std::min(alt_terreno, static_cast<float>(low)));
    return true;
}

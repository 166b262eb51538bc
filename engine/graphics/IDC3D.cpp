// Projection and clipping of the perspective map view: points behind the viewer (w <= 0) would
// project mirrored, so segments and polylines are cut onto a limit line near the bottom of the
// view, where the ground in front of the viewer meets the screen edge; wide lines follow the
// view's scale row by row.
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/IDC.h"
#include "graphics/IDCvar.h"
#include "graphics/InterfaceGraficoCVAR.h"

namespace {

// A hidden end projecting farther than this (or at infinity, w = 0) is put this far from the
// visible end instead, on the same line, so that its cut stays exact.
constexpr double kLejos = 1 << 20;

}  // namespace

void IDC::Recorta_Punto_Y(TPointIG& p, const TPointIG& q, int y)
{
    if (p.x == q.x) {
        p = TPointIG(q.x, y);
        return;
    }
    if (p.y == q.y) return;
    const double k = (double(p.x) - q.x) / (double(p.y) - q.y);
    const double x0 = q.x - q.y * k;
    p = TPointIG(A_Entero(y * k + x0, false), y);
}

void IDC::Recorta_Puntos_Ocultos(int& n, int y, bool closed)
{
    if (buffer_points == nullptr || buffer_aux == nullptr || n < 1 || n > cap_points || n > cap_aux) return;
    bool insercion = closed && cap_points > n;
    // The flags keep pace with the points, so the inserted point has its flag.
    if (insercion && cap_aux <= n) {
        const std::vector<char> flags(buffer_aux, buffer_aux + n);
        std::memcpy(SetBufferAuxW(n + 1), flags.data(), flags.size());
    }
    TPointIG* p = buffer_points;
    char* f = buffer_aux;
    for (int i = 0; i < n; ++i) {
        if (f[i] != 0) continue;
        const int prev = i > 0 ? i - 1 : (closed ? n - 1 : -1);
        const int next = i < n - 1 ? i + 1 : (closed ? 0 : -1);
        const bool con_prev = prev >= 0 && prev != i && f[prev] != 0;
        const bool con_next = next >= 0 && next != i && f[next] != 0;
        if (con_prev && con_next && closed) {
            TPointIG c1 = p[i], c2 = p[i];
            Recorta_Punto_Y(c1, p[prev], y);
            Recorta_Punto_Y(c2, p[next], y);
            if (insercion) {
                std::memmove(p + i + 2, p + i + 1, sizeof(TPointIG) * size_t(n - i - 1));
                std::memmove(f + i + 2, f + i + 1, size_t(n - i - 1));
                p[i] = c1;
                p[i + 1] = c2;
                f[i + 1] = 0;
                ++n;
                insercion = false;
                ++i;  // the inserted point is done
            } else {
                p[i] = TPointIG(int((int64_t(c1.x) + c2.x) >> 1), int((int64_t(c1.y) + c2.y) >> 1));
            }
        } else if (con_prev) {
            Recorta_Punto_Y(p[i], p[prev], y);
        } else if (con_next) {
            Recorta_Punto_Y(p[i], p[next], y);
        } else {
            p[i].y = y;
        }
    }
}

void IDC::Reinicia_Tick()
{
    contador_tick = 0;
    reloj_tick.Reset();
}

bool IDCvar::Proyecta_Segmento3D(const vector3D& a, const vector3D& b, TPointIG& pa, TPointIG& pb)
{
    for (const vector3D* v : {&a, &b})
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return false;
    if (modo == 0) {
        pa = TPointIG(A_Entero(a.x, false), A_Entero(a.y, false));
        pb = TPointIG(A_Entero(b.x, false), A_Entero(b.y, false));
        return true;
    }
    // Signs first: nothing in front, nothing to divide.
    if (!(a.z > 0) && !(b.z > 0)) return false;
    if (a.z > 0 && b.z > 0) {
        pa = TPointIG(A_Entero(a.x / a.z, false), A_Entero(a.y / a.z, false));
        pb = TPointIG(A_Entero(b.x / b.z, false), A_Entero(b.y / b.z, false));
        return true;
    }
    const bool a_oculto = !(a.z > 0);
    const vector3D& h = a_oculto ? a : b;  // behind the viewer
    const vector3D& v = a_oculto ? b : a;  // in front
    const vector2D vp(v.x / v.z, v.y / v.z);
    vector2D hp;
    const bool lejos = h.z == 0 || std::fabs(h.x / h.z) > kLejos || std::fabs(h.y / h.z) > kLejos;
    if (lejos) {
        // The projected line leaves towards the hidden side along this direction.
        vector2D d(h.x * v.z - v.x * h.z, h.y * v.z - v.y * h.z);
        const double len = std::sqrt(d.x * d.x + d.y * d.y);
        if (!(len > 0) || !std::isfinite(len)) return false;
        hp = vector2D(vp.x + d.x * kLejos / len, vp.y + d.y * kLejos / len);
    } else {
        hp = vector2D(h.x / h.z, h.y / h.z);
    }
    TPointIG ph(A_Entero(hp.x, false), A_Entero(hp.y, false));
    const TPointIG pv(A_Entero(vp.x, false), A_Entero(vp.y, false));
    Recorta_Punto_Y(ph, pv, GetClientRect().bottom);
    pa = a_oculto ? ph : pv;
    pb = a_oculto ? pv : ph;
    return true;
}

void IDCvar::PolylineTrapz3D(const TPointIG* points, int n, double width, int minimum)
{
    if (points == nullptr || n < 2 || !std::isfinite(width)) return;
    std::vector<int> anchos(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) anchos[size_t(i)] = std::max(A_Entero(Escala_Punto(points[i].y) * width, false), minimum);
    PolylineTrapz(points, anchos.data(), n, false);
}

void IDCvar::MoveTo_cvar(double x, double y)
{
    TPointIG p;
    if (cvar(vector2D(x, y), p)) MoveTo(p);
}

void IDCvar::LineTo_cvar(double x, double y)
{
    TPointIG p;
    if (cvar(vector2D(x, y), p)) LineTo(p);
}

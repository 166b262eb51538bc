// Drawing a polyline on a coordinate drawing context: lines, closed outlines, areas with holes,
// quadrilaterals and single labelled points, in the normal, selected and highlighted states, with
// thinning of dense lines and the perspective view's hidden-point clipping, wide lines and
// OpenGL strip. Every device point goes into the context's shared buffers.
#include <algorithm>
#include <cmath>

#include "graphics/DibIGyMask.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/IDCcoord.h"
#include "tracks/TPolilineaCoords.h"
#include "vector/TCapaPolilineas.h"

namespace {

// Line strip of the OpenGL primitives.
constexpr int kLineStrip = 3;
// Above this many points a line is thinned to at most about this many, and has no parts.
constexpr int kMaxPuntosPintados = 3000;
// Above this many device points the wide 3D line goes down to a minimum width of 1.
constexpr int kMaxPuntosTrapecios = 15000;
// Text alignment left and baseline, background modes.
constexpr int kAlineaIzquierdaBase = 24;
constexpr int kFondoTransparente = 1;
constexpr int kFondoOpaco = 2;
// The stock font of the labels.
constexpr int kFuenteEtiqueta = 2;
// The word of an unset colour.
constexpr uint32_t kSinColor = 0xFFFFFFFFu;
// The inner colour that makes the double line drawn in its first colour.
constexpr uint32_t kBlanco = 0x00FFFFFFu;

// The attributes a drawing uses, merged from the polyline's block and a style.
struct TEfectivos {
    TColorIG color{-1};
    TColorIG color2{-1};
    int alpha = -1;
    int relleno = -1;
    float ancho = -1.0f;
    int ancho_min = -1;
    int estilo_pen = -1;
};

// The merge rules both painters share: colours, minimum width and pen style.
void Combina_Comunes(TEfectivos& e, const TAtributosPolilinea& s)
{
    if (TAtributosPolilinea::Color_Definido(s.color) && !TAtributosPolilinea::Color_Definido(e.color)) e.color = s.color;
    if (TAtributosPolilinea::Color_Definido(s.color2) && !TAtributosPolilinea::Color_Definido(e.color2))
        e.color2 = s.color2;
    if (s.ancho_min >= 1 && e.ancho_min <= 0) e.ancho_min = s.ancho_min;
    if (s.estilo_pen >= 1 && e.estilo_pen <= 0) e.estilo_pen = s.estilo_pen;
}

// The block's values, or every value unset without one.
TEfectivos Propios(const TAtributosPolilinea* a)
{
    TEfectivos e;
    if (a == nullptr) return e;
    e.color = a->color;
    e.color2 = a->color2;
    e.alpha = a->alpha;
    e.relleno = a->estilo_relleno;
    e.ancho = a->ancho;
    e.ancho_min = a->ancho_min;
    e.estilo_pen = a->estilo_pen;
    return e;
}

// The width in pixels: the scaled width, at least the minimum width.
int Ancho_Pixeles(double scale, double width, int minimum) { return std::max(A_Entero(scale * width, false), minimum); }

// A device point from doubles, truncated toward zero.
TPointIG Trunca(const vector2D& d) { return TPointIG(A_Entero(d.x, false), A_Entero(d.y, false)); }

}  // namespace

void TPolilineaCoords::Pinta_Elemento(IDCcoord& dc, int flags, int64_t time, TParamsSubTDib*)
{
    const int mode = (flags & 1) ? 1 : (flags & 2) ? 2 : 0;
    Pinta(dc, mode, time, nullptr, true);
}

bool TPolilineaCoords::Es_Visible(IDCcoord& dc) const
{
    if (atributos == nullptr || !(atributos->escala_max > 0)) return true;
    const double scale = dc.Escala();
    return !(scale < 1e-8 || 1 / scale > atributos->escala_max);
}

void TPolilineaCoords::Pinta(IDCcoord& dc, int mode, int64_t, const TAtributosPolilinea* style, bool check)
{
    if (style == nullptr && capa != nullptr) style = &capa->estilo;
    const int n = puntos.Num();
    if (n == 0 || !(flags & kFlagVisible)) return;
    if (check) {
        if (mode == 0 && !Es_Visible(dc)) return;
        if (!Proyecta(dc.Id_Proyeccion(), false)) return;
    } else if (puntos_proy.Num() != n) {
        return;
    }

    TEfectivos e = Propios(atributos);
    if (style != nullptr) {
        Combina_Comunes(e, *style);
        if (style->ancho > 0 && e.ancho <= 0) e.ancho = style->ancho;
        if (!(e.relleno > 0) && style->estilo_relleno >= 0) e.relleno = style->estilo_relleno;
    }
    if (e.color.color == kSinColor) e.color = TColorIG(0);
    if (e.color2.color == kSinColor) e.color2 = TColorIG(0);
    if (e.estilo_pen < 0) e.estilo_pen = 0;
    if (e.ancho_min < 0) e.ancho_min = 1;

    IDCOpenGL* gl = dc.Driver_OpenGL();
    if (gl != nullptr && dc.modo == 2) {
        dc.SetPen(e.color, e.ancho_min, e.estilo_pen);
        float* v = reinterpret_cast<float*>(dc.SetBufferAuxW(int(sizeof(float)) * 3 * n));
        for (int i = 0; i < n; ++i) {
            v[3 * i] = static_cast<float>(puntos_proy[i].x);
            v[3 * i + 1] = static_cast<float>(puntos_proy[i].y);
            v[3 * i + 2] = puntos[i].altitud;
        }
        gl->DrawArrays(v, n, kLineStrip);
        return;
    }

    const TAtributosPolilinea* propio = atributos;
    if (n == 1) {
        // A single located point: its icon, its name, or a cross.
        TPointIG p;
        dc.cvar(puntos_proy[0], p);
        const TPointIG p0 = p;
        dc.SetPen(TColoresIG::F_Black(), 1, 0);
        TDibIGyMask* icono = propio != nullptr && propio->icono != nullptr ? propio->icono
                             : style != nullptr                            ? style->icono
                                                                           : nullptr;
        if (icono != nullptr) {
            const int w = icono->Width();
            const int h = icono->Height();
            const int k = dc.Get_Factor();
            const TRectIG destino(p.x - (k * w) / 2, p.y - (k * h) / 2, p.x - (k * w) / 2 + k * w,
                                  p.y - (k * h) / 2 + k * h);
            dc.StretchDIBits_Mask(destino, TRectIG(0, 0, w, h), *icono);
            p.x += w / 2;
        }
        const bool etiqueta = !(capa != nullptr && mode == 0 && !capa->mostrar_nombre);
        bool cruz = true;
        if (!nombre.IsEmpty() && etiqueta) {
            cruz = false;
            bool texto = true;
            if (fuente != nullptr) {
                const int size = A_Entero(fuente->tamanyo * dc.Escala() * 1.6, false);
                if (size <= 7)
                    texto = false;
                else
                    dc.SetFont(fuente->nombre, size, 0, 0, 0, 0, false, false, fuente->angulo);
            } else {
                dc.SetFontStock(kFuenteEtiqueta);
            }
            if (texto) {
                dc.SetTextColor(e.color);
                dc.SetTextAlign(kAlineaIzquierdaBase);
                if (mode == 1 || mode == 2) {
                    dc.SetBkMode(kFondoOpaco);
                    dc.SetBkColor(TColoresIG::F_Yellow());
                } else {
                    dc.SetBkMode(kFondoTransparente);
                }
                dc.TextOut(p, nombre.c_str());
            }
        }
        if (cruz && icono == nullptr) {
            dc.Cruz(p, 10);
            dc.SetBrush(TColoresIG::F_Black(), 0);
            dc.Rectangle(TRectIG(p.x - 2, p.y - 2, p.x + 3, p.y + 3));
        }
        if (mode == 2) dc.SetPen(TColoresIG::F_LtRed(), 1, 0);
        if (mode == 1) dc.SetPen(TColoresIG::F_LtRed(), 2, 0);
        if (mode == 1 || mode == 2) dc.Circle(p0, 5.0);
        return;
    }

    if (tipo == TPL_AREA || tipo == TPL_CUADRILATEROS) {
        if (mode == 1 || mode == 2) e.relleno = 1;
        if (e.relleno != 1) {
            Pinta_Area(dc, style, mode);
            if (mode == 0) return;
        }
    }
    if (mode == 1 && e.ancho_min >= 1) e.ancho_min += 2;
    if (mode == 2) {
        e.ancho_min = 1;
        e.color = e.color.Negative2();
        e.color2 = e.color2.Negative2();
    }

    // Thinning: about one point every two pixels, and at most about kMaxPuntosPintados points.
    const bool partes_validas = partes != nullptr && partes->Cabe_En(n);
    int s = 1;
    const double scale = dc.Escala();
    if (n >= 2 && longitud > 0) {
        const double a = static_cast<float>(longitud / float(n)) * scale;
        if (a > 1e-6) s = std::max(A_Entero(2.0 / a, false), 1);
    }
    if (n < kMaxPuntosPintados && partes != nullptr) {
        if (partes_validas) s = 1;
    } else {
        s = std::max(s, n / kMaxPuntosPintados);
        if (mode == 1) s = 1;
    }

    TPointIG* pts = dc.SetBufferPoints(n + 1);
    char* marcas = dc.SetBufferAuxW(n + 1);
    int k = 0;
    for (int i = 0; i < n - 1; i += s) {
        marcas[k] = dc.cvar(vector3D(puntos_proy[i].x, puntos_proy[i].y, puntos[i].altitud), pts[k]) ? 1 : 0;
        ++k;
    }
    marcas[k] = dc.cvar(vector3D(puntos_proy[n - 1].x, puntos_proy[n - 1].y, puntos[n - 1].altitud), pts[k]) ? 1 : 0;
    ++k;
    if (tipo == TPL_CONTORNO || tipo == TPL_AREA) {
        marcas[k] = dc.cvar(puntos_proy[0], pts[k]) ? 1 : 0;
        ++k;
    }
    if (dc.modo != 0) dc.Recorta_Puntos_Ocultos(k, 2 * dc.GetClientRect().bottom, false);

    const int w = Ancho_Pixeles(scale, e.ancho, e.ancho_min);
    if (w < 3 && e.estilo_pen >= 6) {
        if (e.estilo_pen == 6 && e.color2.color != kBlanco) e.color = e.color2;
        e.estilo_pen = 0;
    }
    dc.SetPen(e.color, w, e.estilo_pen);
    if (e.estilo_pen >= 6) dc.SetBrush(e.color2, 0);
    const bool con_partes = partes_validas && n < kMaxPuntosPintados;
    if (dc.modo != 0 && e.ancho > 0.5) {
        dc.PolylineTrapz3D(pts, k, e.ancho, k > kMaxPuntosTrapecios ? 1 : e.ancho_min);
        return;
    }
    if (w < 1) return;
    if (con_partes)
        dc.PolyPolyline(pts, partes->tamanyos, partes->num);
    else
        dc.Polyline(pts, k, nullptr, w, false);
}

void TPolilineaCoords::Pinta_Area(IDCcoord& dc, const TAtributosPolilinea* style, int mode)
{
    if (puntos.Num() < 3) return;
    TEfectivos e = Propios(atributos);
    int ancho = atributos != nullptr ? A_Entero(atributos->ancho, false) : -1;
    if (style != nullptr) {
        if (style->alpha >= 0 && (e.alpha < 1 || e.alpha >= 255)) e.alpha = style->alpha;
        Combina_Comunes(e, *style);
        if (style->estilo_relleno >= 0) e.relleno = style->estilo_relleno;
        if (style->ancho > 0 && ancho <= 0) ancho = A_Entero(style->ancho, false);
    }
    if (e.color2.color == kSinColor) e.color2 = TColorIG(int(kBlanco));
    if (e.relleno < 0) e.relleno = 0;
    // As for lines: an unset pen style is solid and an unset minimum width 1, so that the
    // outline's pen can be made.
    if (e.estilo_pen < 0) e.estilo_pen = 0;
    if (e.ancho_min < 0) e.ancho_min = 1;

    const int np = puntos_proy.Num();
    if (tipo == TPL_CUADRILATEROS) {
        dc.SetPen(e.color, 1, 0);
        dc.SetHatchBrush(e.color2, e.relleno);
        TPointIG* q = dc.SetBufferPoints(4);
        for (int i = 0; i + 4 <= np; i += 4) {
            for (int j = 0; j < 4; ++j) {
                vector2D d;
                dc.cvar(puntos_proy[i + j], d);
                q[j] = Trunca(d);
            }
            dc.Polygon(q, 4, false);
        }
        return;
    }
    if (tipo != TPL_AREA) return;

    const bool con_partes = partes != nullptr && partes->Cabe_En(np);
    TPointIG* pts = dc.SetBufferPoints(np + 1);
    int k = 0;
    for (int i = 0; i < np; ++i) {
        vector2D d;
        dc.cvar(puntos_proy[i], d);
        const TPointIG p = Trunca(d);
        if (!con_partes && k > 0 && pts[k - 1] == p) continue;
        pts[k++] = p;
    }
    if (k == 0) return;
    pts[k] = pts[0];
    const int w = Ancho_Pixeles(dc.Escala(), ancho, e.ancho_min);
    if (e.relleno >= 1 && k > 1) {
        dc.SetPen(e.color, w, e.estilo_pen);
        dc.Polyline(pts, k + 1, nullptr, 1, false);
        return;
    }
    if (mode == 1) e.color2.MultiplicaPor(0.75);
    dc.SetPen(e.color, w, e.estilo_pen);
    dc.SetHatchBrush(e.color2, e.relleno);
    if (k > 1) Rellena_Area(dc, pts, k, e.alpha, con_partes ? partes : nullptr, e.color, e.ancho_min, e.estilo_pen);
}

void Rellena_Area(IDC& dc, const TPointIG* points, int n, int alpha, const TPartesPolilinea* parts,
                  const TColorIG& colour, int width, int pen_style)
{
    const bool con_partes = parts != nullptr && parts->Cabe_En(n);
    if (static_cast<unsigned>(alpha) > 254u) {
        if (con_partes)
            dc.PolyPolygon(points, parts->tamanyos, parts->num);
        else
            dc.Polygon(points, n, false);
        return;
    }
    if (con_partes) {
        dc.SetPen(colour, width, pen_style);
        dc.PolyPolyline(points, parts->tamanyos, parts->num);
        return;
    }
    dc.AlphaBlend_Polygon_i(points, n, alpha);
    dc.SetPen(colour, width, pen_style);
    dc.Polyline(points, n, nullptr, 1, false);
}

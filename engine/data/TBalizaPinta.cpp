// How a waypoint and a whole waypoint file appear on the map: symbol, upright flag in the 3D view
// or cross, label box, proximity circle, selection rings and highlight dot; zoom limits, culling
// and label thinning for big files.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "base/TFontIG.h"
#include "base/TTemps.h"
#include "data/TBalizas.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/IDCcoord.h"

namespace {

// Symbol pictures larger than this on a side are drawn at this size unless the clamp is 0.
constexpr int kLadoSimbolo = 16;
// At or below this altitude a waypoint has none.
constexpr double kSinAltitudTexto = -9998;

// The fallback font for a waypoint without its own: the settings' waypoint font, or a
// default-built one kept for the life of the process, so the pointer stays valid after the return.
TFontIG* Fuente_Defecto()
{
    static TFontIG sin_ajustes;
    return Config ? &Config->Balizas.Fuente.f2() : &sin_ajustes;
}

}  // namespace

// The scale is in pixels per metre, so 100 / scale is the ground length of 100 pixels. With
// limite_zoom 500, a scale of 0.2 gives 500 and the waypoint shows, while 0.1 gives 1000 and it is
// hidden. No limit, the show-all setting or a scale too small to divide by all leave it visible.
bool TBaliza::Visible_Escala(double scale) const
{
    if (!(limite_zoom > 0)) return true;
    if (Config && Config->Mostrar_Todas_Balizas) return true;
    if (!(scale > 1e-7)) return true;
    return 100.0 / scale <= limite_zoom;
}

void TBaliza::Pinta(IDCcoord& dc, bool names, bool texts, int flags_pinta, bool detail)
{
    const double escala = dc.Escala();
    if (!Visible_Escala(escala)) return;
    // The zone radius in pixels widens the visibility test, so a waypoint just outside the view is
    // still drawn when its circle reaches in.
    const double r = Radio_Proximidad() * escala;
    TPointIG p;
    if (!dc.cvar_Punto(posicion, p)) return;
    if (!dc.Punto_Visible(p, r) && dc.Get_Factor() <= 2) return;
    // Converting a NaN or an oversized double to int is undefined in C++, so such a radius becomes
    // 0, which also suppresses the circle.
    const int circulo = std::isfinite(r) && std::fabs(r) < 2e9 ? static_cast<int>(r) : 0;
    Pinta_Simbolo_Texto(dc, p, circulo, names, texts, flags_pinta, detail);
}

void TBaliza::Pinta_Elemento(IDCcoord& dc, int mode, int64_t, TParamsSubTDib*)
{
    // The mode goes on as the drawing flags: bit 1 asks for the selection rings and bit 2 for the
    // highlight dot.
    Pinta(dc, true, true, mode, true);
}

void TBaliza::Pinta_Simbolo_Texto(IDCcoord& dc, const TPointIG& point, int circle, bool names, bool texts,
                                  int flags_pinta, bool detail)
{
    const int f = dc.Get_Factor();
    // The dot comes before the detail test, so a highlighted waypoint stands out even when it is
    // otherwise a single pixel, and the symbol is then drawn over it.
    if (flags_pinta & 2) {
        dc.SetBrush(TColoresIG::F_LtRed());
        dc.SetPen(TColoresIG::F_LtRed(), 1, 0);
        dc.CircleSolid(point, 5.0);
    }
    // Without detail the waypoint is one black pixel, and the label, rings and circle are skipped.
    if (!detail) {
        dc.SetPixel(point, TColorIG(0));
        return;
    }
    dc.SetPen(TColorIG(color_texto), 1, 0);
    bool dibujado = false;
    if ((estilo & kVerSimbolo) && !simbolo.IsEmpty()) {
        if (dc.Driver_OpenGL() && dc.modo == 2) dibujado = Pinta_Simbolo_3D(dc);
        else dibujado = Pinta_Simbolo(dc, point);
    }
    int posicion_texto = pos_texto;
    // The cross stands in for a symbol that is unset or could not be drawn, so a waypoint whose
    // style asks for a symbol always leaves a mark.
    if (!dibujado && (estilo & kVerSimbolo)) {
        dc.Cruz(point, 3 * f);
        dibujado = true;
    }
    // With no mark at the point there is nothing to keep clear of, so position 5 centres the label
    // on it.
    if (!dibujado) posicion_texto = 5;

    if (names || texts) {
        dc.SetFont(fuente ? *fuente : *Fuente_Defecto());
        DString texto;
        int lineas = 1;
        int ancho = 0;
        if ((estilo & kVerNombre) && names) {
            texto = nombre_baliza;
            ancho = dc.GetTextExtent(texto.c_str()).cx;
        }
        // Altitude shares the first line with the name, two spaces apart, so the width is measured
        // again over the joined text.
        if ((estilo & kVerAltitud) && posicion.altitud > kSinAltitudTexto) {
            if (!texto.IsEmpty()) texto << "  ";
            DString altura;
            Texto_Altura(altura);
            texto << altura;
            ancho = std::max(ancho, dc.GetTextExtent(texto.c_str()).cx);
        }
        // The comment opens the second line when something precedes it, and the link opens one
        // more. Name, comment and link give three lines, and the box is as wide as the widest of
        // them.
        if (!comentario.IsEmpty() && texts && (estilo & kVerComentario)) {
            if (!texto.IsEmpty()) {
                texto << "\r\n";
                lineas = 2;
            }
            texto << comentario;
            ancho = std::max(ancho, dc.GetTextExtent(comentario.c_str()).cx);
        }
        if (!link.IsEmpty() && (estilo & kVerLink)) {
            if (!texto.IsEmpty()) {
                texto << "\r\n";
                ++lineas;
            }
            texto << link;
            ancho = std::max(ancho, dc.GetTextExtent(link.c_str()).cx);
        }
        if (!texto.IsEmpty()) {
            const int alto = dc.GetTextExtent(texto.c_str()).cy * lineas;
            TRectIG caja;
            Rect_Etiqueta(posicion_texto, caja, point, ancho, alto, 9 * f);
            dc.SetTextColor(TColorIG(color_texto));
            if (!texto_transparente) {
                dc.SetBkMode(plat::OPAQUE);
                dc.SetBkColor(TColorIG(color_fondo));
            } else {
                dc.SetBkMode(plat::TRANSPARENT);
            }
            dc.DrawTextW(texto.c_str(), -1, caja, 0);
        }
    }
    // Radii 10 and 14 use the restored pen, 12 and 16 a white one, so the rings alternate and
    // stand out on light and dark maps alike.
    if (flags_pinta & 1) {
        dc.RestorePen();
        dc.Circle(point, 10.0 * f);
        dc.Circle(point, 14.0 * f);
        dc.SetPen(TColoresIG::F_White(), 1, 0);
        dc.Circle(point, 12.0 * f);
        dc.Circle(point, 16.0 * f);
    }
    const bool circulos = Config ? static_cast<bool>(Config->Balizas.Draw_Circle) : true;
    // The circle argument only decides whether a zone is worth drawing; Pinta_Circulo works out
    // the radius again in metres.
    if (circle > 1 && circulos && (estilo & kZonaProximidad)) Pinta_Circulo(dc);
}

// Returns false when there is no picture to draw, which makes the caller fall back to the cross.
bool TBaliza::Pinta_Simbolo(IDCcoord& dc, const TPointIG& point)
{
    if (simbolo.IsEmpty() || !Carga_Icono()) return false;
    int w = icono->Width();
    int h = icono->Height();
    if ((w > kLadoSimbolo || h > kLadoSimbolo) && limite_simbolo != 0) {
        w = kLadoSimbolo;
        h = kLadoSimbolo;
    }
    const double escala = dc.Get_Factor() * (Config ? static_cast<double>(Config->Balizas.Wpt_Icon_Scale) : 1.0);
    w = static_cast<int>(w * escala);
    h = static_cast<int>(h * escala);
    // Adding the whole width to the left edge keeps odd sizes exact: for x 100 and width 17 the
    // box runs from 92 to 109, not to 108.
    const TRectIG destino(point.x - w / 2, point.y - h / 2, point.x - w / 2 + w, point.y - h / 2 + h);
    // The white box has to go down before the picture, which is then copied over it through its
    // mask.
    if (icono->de_navegacion) {
        dc.SetBrush(TColoresIG::F_White());
        dc.SetPen(TColoresIG::F_White(), 1, 0);
        dc.Rectangle(destino);
    }
    const TRectIG origen(0, 0, icono->Width(), icono->Height());
    dc.StretchDIBits_Mask(destino, origen, *icono);
    return true;
}

// The flag is placed by its projected coordinates, not by a screen point. As in the flat version,
// false sends the caller to the cross.
bool TBaliza::Pinta_Simbolo_3D(IDCcoord& dc)
{
    IDCOpenGL* gl = dc.Driver_OpenGL();
    if (!gl || simbolo.IsEmpty() || !Carga_Icono()) return false;
    TProyeccion* proyeccion = dc.Proyeccion();
    vector3D w;
    if (!proyeccion || !proyeccion->Coord_a_Proy(posicion, w, -1)) return false;
    TPointIG p;
    dc.cvar_Punto(posicion, p);
    const double escala = dc.Escala_Punto3D(static_cast<int>(w.x), static_cast<int>(w.y), static_cast<int>(w.z), p.y);
    gl->DrawFlag(w, escala, dc.Angulo_Rotacion(), icono->imagen);
    return true;
}

void TBaliza::Pinta_Circulo(IDCcoord& dc)
{
    double metros = radio;
    // A radius under one metre counts as unset. Only a waypoint with attachments then takes the
    // default, so others stop at the size test below.
    if (metros < 1.0 && contenedor) metros = Config ? static_cast<double>(Config->Rutas.Radio_Default_Balizas_Ruta) : 400.0;
    const double pixeles = metros * dc.Escala();
    if (!(pixeles > 4.0)) return;
    const int color = Config ? Config->Balizas.Circle_Color.GetValor() : 0xFF0000;
    const int grosor = Config ? Config->Balizas.Circle_Thinkness.GetValor() : 1;
    dc.SetPen(TColorIG(static_cast<uint32_t>(color)), grosor, 0);
    // One segment for every two pixels of radius, between 8 and 2500: 100 pixels give 50 segments,
    // while 10 pixels would give 5 and are raised to 8.
    const int n = static_cast<int>(std::clamp(std::floor(pixeles / 2), 8.0, 2500.0));
    TPuntoUTM centro;
    if (!posicion.A_UTM(centro)) return;
    TPointIG* puntos = dc.SetBufferPoints(n + 1);
    // The points are laid out in UTM metres and converted one by one, so the outline follows the
    // map's projection instead of being a plain screen circle.
    for (int i = 0; i <= n; ++i) {
        const double a = i * 2 * M_PI / n;
        TPuntoUTM u = centro;
        u.x += metros * std::cos(a);
        u.y += metros * std::sin(a);
        TPuntoCoord c;
        c.Set_UTM(u);
        dc.cvar_Punto(c, puntos[i]);
    }
    // Copying the first point over the last closes the outline exactly, whatever rounding the sine
    // and cosine left.
    puntos[n] = puntos[0];
    dc.Polyline(puntos, n + 1);
}

// Position 0 defers to the setting; 1 is above, 2 below, 3 left, 5 centred and other values right.
// For position 1 at (100, 100) with a 40 by 12 box and gap 9, the offsets are -20 and -21, so the
// box runs from (80, 79) to (120, 91).
void TBaliza::Rect_Etiqueta(int mode, TRectIG& rect, const TPointIG& point, int w, int h, int gap)
{
    if (mode == 0) mode = Config ? Config->Balizas.TextPos.GetValor() : 0;
    int dx, dy;
    switch (mode) {
    case 1: dx = -w / 2; dy = -(h + gap); break;
    case 2: dx = -w / 2; dy = gap; break;
    case 3: dx = -(w + gap); dy = -h / 2; break;
    case 5: dx = -w / 2; dy = -h / 2; break;
    default: dx = gap; dy = -h / 2; break;
    }
    rect = TRectIG(point.x + dx, point.y + dy, point.x + dx + w, point.y + dy + h);
}

void TBalizas::Pinta_Todas(IDCcoord& dc, bool fast, bool named_only)
{
    if (!(flags & kFlagVisible)) return;
    const int n = balizas.Num();
    const bool rapido = dc.panning;
    // These limits count the whole file, before any culling. While panning, over 500 waypoints
    // draw nothing and over 100 lose their labels; a fast drawing gives up above 20.
    if (rapido && n > 500) return;
    bool etiquetas = !fast;
    if (rapido && n > 100) etiquetas = false;
    if (fast && n > 20) return;
    TTickTimer reloj;
    // The waypoints in view with their points, in file order, held apart from the context's point
    // buffer, which drawing a waypoint (its proximity circle) takes.
    struct TEnVista {
        int indice;
        TPointIG punto;
    };
    // Two passes are needed because labels and detail depend on how many waypoints are in view,
    // which is known only after the first.
    std::vector<TEnVista> en_vista;
    en_vista.reserve(static_cast<size_t>(n));
    const TRectIG cliente = dc.GetClientRect();
    const TRectCoordf vista = dc.rect_geo_ajustado;
    const bool con_vista = vista.Valido();
    for (int i = 0; i < n; ++i) {
        if (!balizas.Existe(i)) continue;
        TBaliza& b = balizas[i];
        // The view first: most of a big file lies outside it, and the position is what it reads.
        if (con_vista && !vista.Contiene(b.posicion, 0)) continue;
        if (!(b.Get_Flags() & kFlagVisible)) continue;
        TPointIG q;
        if (!dc.cvar_Punto(b.posicion, q)) continue;
        const double escala = dc.Escala_Punto(q.y);
        if (!b.Visible_Escala(escala)) continue;
        const double rr = b.Radio_Proximidad() * escala;
        const int r = std::isfinite(rr) && std::fabs(rr) < 2e9 ? static_cast<int>(rr) : 0;
        // A zone under 3 pixels is ignored and the point itself must be inside; otherwise the
        // square around the zone need only touch the window.
        const bool visible = r < 3 ? cliente.Contains(q) : TRectIG(q.x - r, q.y - r, q.x + r, q.y + r).Touches(cliente);
        if (visible) en_vista.push_back({i, q});
    }
    const int visibles = static_cast<int>(en_vista.size());
    // More than 10 waypoints in view drop every label, and more than 5000 reduce each one to a
    // pixel.
    if (visibles > 10) etiquetas = false;
    const bool detalle = visibles <= 5000;
    for (const TEnVista& v : en_vista) {
        // A point 9,999 pixels or more above the view is not drawn, even when its zone reaches in.
        if (v.punto.y <= -9999 || !balizas.Existe(v.indice)) continue;
        TBaliza& b = balizas[v.indice];
        if (named_only && b.simbolo.IsEmpty() && b.nombre_baliza.IsEmpty()) continue;
        // The circle is allowed by the radius in pixels, as for a single waypoint.
        const double rr = b.Radio_Proximidad() * dc.Escala_Punto(v.punto.y);
        const int r = std::isfinite(rr) && std::fabs(rr) < 2e9 ? static_cast<int>(rr) : 0;
        b.Pinta_Simbolo_Texto(dc, v.punto, r, etiquetas, etiquetas, 0, detalle);
    }
    reloj.Elapsed();
}

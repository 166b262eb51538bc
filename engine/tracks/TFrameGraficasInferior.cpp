/*
 * Paints a strip with the altitude profile of one track or route as a filled shape. Each repaint
 * asks a function shared by all frames, the elector, which element of the document to show, then
 * paints the background and the outline over it. The outline is made in two steps: the element is
 * reduced to pairs of distance and altitude, and these are scaled to pixels. The two derived
 * frames differ in the background colour and in the kind of element they ask for.
 */
#include "tracks/TFrameGraficasInferior.h"

#include <algorithm>
#include <cmath>

#include "data/Baliza.h"
#include "data/TThreadBlockElem.h"
#include "graphics/IDC.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// An altitude the profile takes: finite and above the missing marks (-999, -9000, -9999).
bool Altitud_Util(double altitud) { return std::isfinite(altitud) && altitud > TPuntVol::kAltitudMinima; }

}  // namespace

std::atomic<TFrameGraficasInferior::TElector> TFrameGraficasInferior::elector{nullptr};

void TFrameGraficasInferior::Set_Elector(TElector e) { elector = e; }

TFrameGraficasInferior::TFrameGraficasInferior(TColorIG background) : fondo(background) {}

TFrameGraficasInferior::~TFrameGraficasInferior() = default;

void TFrameGraficasInferior::Actualiza() {}

void TFrameGraficasInferior::Init(TDatos_Velantis* document) { documento = document; }

int TFrameGraficasInferior::AlturaIdeal() { return 60; }

bool TFrameGraficasInferior::Elige_Elemento(bool ruta)
{
    // Read once into a local, so that the null test and the call use the same function even if
    // another one is set meanwhile. Without a document or an elector the element becomes null and
    // the strip shows only its background.
    const TElector e = elector;
    TTrackRutaBase* nuevo = documento != nullptr && e != nullptr ? e(documento, ruta) : nullptr;
    const bool cambia = nuevo != elemento;
    elemento = nuevo;
    return cambia;
}

void TFrameGraficasInferior::Repinta(IDC& dc, const TRectIG& rect, bool)
{
    frame_rect = rect;
    local_rect = TRectIG(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    const bool cambia = Recalcula_Ruta_Grafica();
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    dc.SetPen(fondo, 1, 0);
    dc.SetBrush(fondo);
    dc.Rectangle(rect);
    const int n = Num_Puntos(elemento);
    // Building the outline walks all the points of the element, so it is kept between paints
    // together with the point count and the rectangle it was made for.
    if (cambia || n != puntos_contorno || !(rect == rect_contorno)) {
        contorno = Contorno_Perfil(Puntos_Perfil(elemento), rect);
        puntos_contorno = n;
        rect_contorno = rect;
    }
    if (contorno.empty()) return;
    dc.SetPen(kColorPerfil, 1, 0);
    dc.SetBrush(kColorPerfil);
    dc.Polygon(contorno.data(), int(contorno.size()));
}

int TFrameGraficasInferior::Num_Puntos(TTrackRutaBase* element)
{
    // A null element fails both casts and counts as 0 points.
    if (auto* track = dynamic_cast<TVolGPS*>(element)) return track->Num_Points();
    if (auto* ruta = dynamic_cast<TRuta*>(element)) return ruta->route_points_owner->Num_Balizas();
    return 0;
}

std::vector<TPuntoPerfil> TFrameGraficasInferior::Puntos_Perfil(TTrackRutaBase* element)
{
    std::vector<TPuntoPerfil> puntos;
    if (auto* track = dynamic_cast<TVolGPS*>(element)) {
        TThreadBlockElem guarda(track, false);
        const int n = track->Num_Points();
        const TPuntVol* anterior = nullptr;
        double distancia = 0;
        for (int i = 0; i < n; ++i) {
            if (!track->puntos.Existe(i) || !track->puntos[i].Is_Valid()) continue;
            const TPuntVol& p = track->puntos[i];
            if (anterior) {
                const double d = p.posicion.Distancia(anterior->posicion, 1);
                if (std::isfinite(d)) distancia += d;
            }
            // Moves on before the altitude is tested, so a point without a usable altitude still
            // adds its distance. With three points 100 apart and no altitude in the middle one,
            // the profile gets distances 0 and 200.
            anterior = &p;
            const double altitud = p.Best_Altitude();
            if (Altitud_Util(altitud)) puntos.push_back({distancia, altitud});
        }
    } else if (auto* ruta = dynamic_cast<TRuta*>(element)) {
        TThreadBlockElem guarda(ruta, false);
        const VectorP<TBaliza>& balizas = ruta->route_points_owner->Balizas();
        double distancia = 0;
        for (int i = 0; i < balizas.Num(); ++i) {
            // Added before the checks, so a route point that is left out of the profile still
            // counts for the distance of those after it.
            if (i > 0) distancia += ruta->Distance_Between_Waypoints(i - 1, i);
            if (!balizas.Existe(i) || !balizas[i].posicion.Valido()) continue;
            if (Altitud_Util(balizas[i].posicion.altitud)) puntos.push_back({distancia, balizas[i].posicion.altitud});
        }
    }
    return puntos;
}

std::vector<TPointIG> TFrameGraficasInferior::Contorno_Perfil(const std::vector<TPuntoPerfil>& puntos, const TRectIG& r)
{
    std::vector<TPointIG> contorno;
    const double ancho = double(r.right) - r.left, alto = double(r.bottom) - r.top;
    if (puntos.size() < 2 || ancho < 1 || alto < 1) return contorno;
    const double inicio = puntos.front().distancia, longitud = puntos.back().distancia - inicio;
    // Written as a negated comparison so that a NaN length is refused too; a zero length would
    // divide by zero below.
    if (!(longitud > 0) || !std::isfinite(longitud)) return contorno;
    double minimo = puntos.front().altitud, maximo = minimo;
    for (const TPuntoPerfil& p : puntos) {
        minimo = std::min(minimo, p.altitud);
        maximo = std::max(maximo, p.altitud);
    }
    // A flat profile fills the lower half; otherwise the lowest point touches the bottom and the
    // highest the top.
    const double rango = maximo - minimo;
    for (const TPuntoPerfil& p : puntos) {
        const double fx = (p.distancia - inicio) / longitud;
        const double fy = rango > 0 && std::isfinite(rango) ? (p.altitud - minimo) / rango : 0.5;
        // In a rectangle 101 wide and 61 high at the origin, a point halfway along, at 200 between
        // extremes of 100 and 300, gets fx and fy of 0.5 and lands at x 50, y 30. The -1 terms
        // keep the last column and row inside the rectangle.
        const TPointIG v(int32_t(r.left + std::lround(std::clamp(fx, 0.0, 1.0) * (ancho - 1))),
                         int32_t(r.bottom - 1 - std::lround(std::clamp(fy, 0.0, 1.0) * (alto - 1))));
        // A long track has many points per pixel column; they merge into one vertex with the
        // highest altitude, which is the smallest y. Comparing with the last vertex is enough
        // because the distances never decrease.
        if (!contorno.empty() && contorno.back().x == v.x) {
            contorno.back().y = std::min(contorno.back().y, v.y);
        } else {
            contorno.push_back(v);
        }
    }
    // The corners are taken before anything is appended, since back() changes with the first push.
    // Going right and then left along the bottom closes the shape without crossing itself.
    const int32_t izquierda = contorno.front().x, derecha = contorno.back().x;
    contorno.push_back(TPointIG(derecha, r.bottom - 1));
    contorno.push_back(TPointIG(izquierda, r.bottom - 1));
    return contorno;
}

TFrameGraficasInferior_Track::TFrameGraficasInferior_Track() : TFrameGraficasInferior(TColoresIG::F_Yellow()) {}

bool TFrameGraficasInferior_Track::Recalcula_Ruta_Grafica() { return Elige_Elemento(false); }

TFrameGraficasInferior_Ruta::TFrameGraficasInferior_Ruta() : TFrameGraficasInferior(TColoresIG::F_White()) {}

void TFrameGraficasInferior_Ruta::Actualiza() { Recalcula_Ruta_Grafica(); }

bool TFrameGraficasInferior_Ruta::Recalcula_Ruta_Grafica() { return Elige_Elemento(true); }

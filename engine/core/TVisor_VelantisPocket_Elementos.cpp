// The handheld viewer's hit test and the removal of elements from the document.
#include "core/TVisor_VelantisPocket.h"

#include <cmath>
#include <cstdlib>

#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "data/TBalizas.h"
#include "data/TThreadBlockElem.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "maps/TRelieves.h"
#include "platform/clock/Clock.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// How near the stylus must come to a mobile, a route point or a line, and to a track point
// (strictly nearer), in pixels.
constexpr double kRadioElementos = 10;
// How near it must come to a point of interest, in pixels.
constexpr double kRadioPoi = 4;

// The distance in pixels from p to the segment a-b.
double Distancia_Segmento(const TPointIG& p, const TPointIG& a, const TPointIG& b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double px = double(p.x) - a.x, py = double(p.y) - a.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? (px * dx + py * dy) / l2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(px - t * dx, py - t * dy);
}

// The distance in pixels between two points.
double Distancia_Pixeles(const TPointIG& a, const TPointIG& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// What a search over points found: the element, its sub-index and the distance in pixels.
struct TCandidato {
    TElementoGPS* elemento = nullptr;
    int64_t sub = -1;
    double distancia = 0;

    // Takes e at sub when it lies within radio and nearer than what was found.
    void Propone(TElementoGPS* e, int64_t s, double d, double radio)
    {
        if (!(d <= radio) || (elemento != nullptr && !(d < distancia))) return;
        elemento = e;
        sub = s;
        distancia = d;
    }
};

// The nearest point of the shown routes within the radius; with segmentos, when no point is
// that near, the nearest line between two points (sub-index -1 - segment number).
TCandidato Punto_Ruta_Cercano(TVecRutas& rutas, IDCcoord& dc, const TPointIG& p, bool segmentos)
{
    TCandidato puntos, lineas;
    for (int r = 0; r < rutas.elementos.Num(); ++r) {
        if (!rutas.elementos.Existe(r)) continue;
        TRuta& ruta = rutas.elementos[r];
        if (!(ruta.Get_Flags() & TElementoGPS::kFlagVisible)) continue;
        TThreadBlockElem guarda(&ruta, false);
        TPointIG anterior;
        bool hay_anterior = false;
        for (int i = 0; i < ruta.Num_Balizas(); ++i) {
            TPointIG q;
            if (!dc.cvar_Punto(ruta[i].posicion, q)) {
                hay_anterior = false;
                continue;
            }
            puntos.Propone(&ruta, i, Distancia_Pixeles(p, q), kRadioElementos);
            if (segmentos && hay_anterior)
                lineas.Propone(&ruta, -1 - int64_t(i - 1), Distancia_Segmento(p, anterior, q), kRadioElementos);
            anterior = q;
            hay_anterior = true;
        }
    }
    return puntos.elemento != nullptr ? puntos : lineas;
}

// The nearest point of the shown tracks strictly within the radius.
TCandidato Punto_Track_Cercano(TVecVuelos& vuelos, IDCcoord& dc, const TPointIG& p)
{
    TCandidato c;
    for (int t = 0; t < vuelos.elementos.Num(); ++t) {
        if (!vuelos.elementos.Existe(t)) continue;
        TVolGPS& track = vuelos.elementos[t];
        if (!(track.Get_Flags() & TElementoGPS::kFlagVisible)) continue;
        TThreadBlockElem guarda(&track, false);
        for (int i = 0; i < track.Num_Points(); ++i) {
            TPointIG q;
            if (!dc.cvar_Punto(track.puntos[i].posicion, q)) continue;
            const double d = Distancia_Pixeles(p, q);
            if (d < kRadioElementos) c.Propone(&track, i, d, kRadioElementos);
        }
    }
    return c;
}

// The first shown waypoint list whose nearest waypoint lies within radio pixels (horizontal plus
// vertical) gives that waypoint; null when none.
TBaliza* Baliza_En_Listas(TVecBalizas& listas, const TPuntoCoord& posicion, IDCcoord& dc, const TPointIG& p,
                          double radio)
{
    for (int l = 0; l < listas.elementos.Num(); ++l) {
        if (!listas.elementos.Existe(l)) continue;
        TBalizas& lista = listas.elementos[l];
        if (!(lista.Get_Flags() & TElementoGPS::kFlagVisible)) continue;
        double mejor = -1;
        const int i = Baliza_Mas_Cercana_Pixel(lista, posicion, mejor, p, dc);
        if (i >= 0 && mejor <= radio) return &lista[i];
    }
    return nullptr;
}

// The milliseconds of the monotonic clock.
int64_t Ahora_Ms() { return plat::CurrentClock().MonotonicMilliseconds(); }

// e is the element held or one of its ancestors.
bool Contiene(const TElementoGPS* e, const TElementoGPS* held)
{
    for (const TElementoGPS* x = held; x != nullptr; x = x->GetPadre())
        if (x == e) return true;
    return false;
}

// Deletes the element from an owning list, searching from the last entry back; whether found.
template <class T>
bool Elimina_De(VectorP<T>& lista, const TElementoGPS* e)
{
    for (int i = lista.Num() - 1; i >= 0; --i)
        if (lista.Existe(i) && static_cast<const TElementoGPS*>(&lista[i]) == e) {
            lista.Elimina(i);
            return true;
        }
    return false;
}

// The hit test's search: route points first in the route-priority state, then (unless only maps
// are asked for) waypoints, mobiles, routes, tracks and points of interest, then the map and the
// relief under the point.
TElementoGPS* Busca_En_Punto(TVisor_VelantisPocket& v, const TPointIG& punto, int64_t& sub_indice, bool sin_elementos)
{
    if (v.datos == nullptr) return nullptr;
    TPuntoCoord posicion;
    if (!v.dc_vista.cvar_inv_Punto(punto, posicion) || !posicion.Valido()) return nullptr;

    if (v.estado == kEstadoPrioridadRuta) {
        const TCandidato c = Punto_Ruta_Cercano(v.datos->rutas, v.dc_vista, punto, false);
        if (c.elemento != nullptr) {
            if (c.sub != v.sub_hover) v.elemento_hover = nullptr;
            sub_indice = c.sub;
            return c.elemento;
        }
    }

    if (!sin_elementos) {
        if (TBaliza* b = Baliza_En_Listas(v.datos->balizas, posicion, v.dc_vista, punto, v.datos->radio_pick)) return b;
        const int movil = v.datos->flota.Localiza(v.dc_vista, int(kRadioElementos), punto);
        if (movil >= 0) {
            if (TDatosMovilMovingMap* m = v.datos->flota.Movil(movil)) return m;
        }
        if (v.estado != kEstadoPrioridadRuta) {
            const TCandidato c = Punto_Ruta_Cercano(v.datos->rutas, v.dc_vista, punto, true);
            if (c.elemento != nullptr) {
                sub_indice = c.sub;
                return c.elemento;
            }
        }
        const TCandidato t = Punto_Track_Cercano(v.datos->vuelos, v.dc_vista, punto);
        if (t.elemento != nullptr) {
            sub_indice = t.sub;
            return t.elemento;
        }
        if (TBaliza* b = Baliza_En_Listas(v.datos->balizas_poi, posicion, v.dc_vista, punto, kRadioPoi)) return b;
    }

    if (TMapa* mapa = v.datos->Charts().Busca_Mapa_Punto(posicion)) {
        if (mapa->Es_Vectorial()) {
            int objeto = -1;
            if (mapa->Localiza_SubObjeto(punto, v.dc_vista, objeto)) sub_indice = objeto;
        }
        return mapa;
    }

    TRelieves& relieves = v.datos->Relieves();
    for (int i = 0; i < relieves.Num_Dems(); ++i)
        if (TRelieve* r = relieves.Get_Dem(i); r != nullptr && r->Contains(posicion)) return r;
    return nullptr;
}

}  // namespace

TElementoGPS* TVisor_VelantisPocket::Elemento_En_Punto(const TPointIG& punto, int64_t& sub_indice, bool sin_elementos)
{
    const int64_t inicio = Ahora_Ms();
    sub_indice = -1;
    TElementoGPS* tocado = Busca_En_Punto(*this, punto, sub_indice, sin_elementos);
    duracion_busqueda = double(Ahora_Ms() - inicio) * 0.001;
    return tocado;
}

bool TVisor_VelantisPocket::Cierra_Elemento(TElementoGPS* elemento)
{
    if (elemento == nullptr || datos == nullptr) return false;
    // Nothing the viewer holds may outlive the element: neither it nor what lies inside it.
    if (Contiene(elemento, elemento_hover)) {
        elemento_hover = nullptr;
        sub_hover = -1;
    }
    if (Contiene(elemento, elemento_select)) {
        elemento_select = nullptr;
        sub_select = -1;
    }
    if (Contiene(elemento, elemento_drag)) {
        elemento_drag = nullptr;
        sub_drag = -1;
    }
    datos->flota.Reset_Moviles_Id(elemento);

    bool hallado = false;
    const TTipoObjetoGPS tipo = elemento->Tipo_Obj();
    if (tipo == TOG_TRACK) hallado = Elimina_De(datos->vuelos.elementos, elemento);
    if (tipo == TOG_BALIZA) {
        for (TVecBalizas* listas : {&datos->balizas, &datos->balizas_poi}) {
            for (int l = listas->elementos.Num() - 1; l >= 0 && !hallado; --l) {
                if (!listas->elementos.Existe(l)) continue;
                TBalizas& lista = listas->elementos[l];
                if (Elimina_De(lista.Balizas(), elemento)) {
                    lista.TeModifique();
                    hallado = true;
                }
            }
            if (hallado) break;
        }
    }
    if (!hallado && tipo == TOG_BALIZA) {
        for (int r = datos->rutas.elementos.Num() - 1; r >= 0 && !hallado; --r) {
            if (!datos->rutas.elementos.Existe(r)) continue;
            TRuta& ruta = datos->rutas.elementos[r];
            const int i = ruta.Indice_Baliza(static_cast<const TBaliza*>(elemento));
            if (i < 0) continue;
            {
                TThreadBlockElem guarda(&ruta, true);
                ruta.Balizas().Elimina(i);
            }
            ruta.TeModifique();
            if (elemento_select == &ruta && sub_select >= i) --sub_select;
            hallado = true;
        }
    }
    if (!hallado) {
        switch (tipo) {
        case TOG_BALIZAS:
            hallado = Elimina_De(datos->balizas.elementos, elemento) || Elimina_De(datos->balizas_poi.elementos, elemento);
            break;
        case TOG_RUTA: {
            const int i = datos->rutas.elementos.Busca(static_cast<TRuta*>(elemento));
            hallado = i >= 0;
            datos->rutas.Borra_Ruta(i);
            break;
        }
        case TOG_RELIEVE: {
            auto* relieve = static_cast<TRelieve*>(elemento);
            hallado = datos->Relieves().Quita_Relieve(relieve);
            if (hallado) {
                datos->Charts().Actualiza_Orden();
                delete relieve;
            }
            break;
        }
        case TOG_MAPA: {
            auto* mapa = static_cast<TMapa*>(elemento);
            hallado = datos->Charts().Mapas().Busca(mapa) >= 0 && datos->Charts().Quita_Mapa(mapa);
            if (hallado) bloqueo_edicion = 0;
            break;
        }
        default:
            break;
        }
    }
    if (hallado) Pide_Repintado(OpcionesVisor);
    return hallado;
}

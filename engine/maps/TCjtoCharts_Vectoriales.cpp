// The map set's vector maps: what they offer, the address search and the points of interest.
#include "maps/TCjtoCharts.h"
#include "vector/TCapaPolilineas.h"
#include "vector/TMapaVectorialBase.h"

namespace {

// The vector map of a map when it covers the position (its own rectangle or the map's), or null.
TMapaVectorialBase* Vectorial_En(const TMapa& map, const TPuntoCoord& position)
{
    TMapaVectorialBase* v = map.Mapa_Vectorial();
    if (v == nullptr) return nullptr;
    return v->Cubre(position) || map.Contains(position) ? v : nullptr;
}

// Whether a query asks for streets (else for cities), as the street index reads it.
bool Pide_Calles(const TGeoCode& query)
{
    return !query.street.IsEmpty() || !query.street_short.IsEmpty();
}

// Deletes the candidates of results from index from on: the search made them, whether or not
// the list owns its elements.
void Borra_Desde(VectorP<TGeoCode>& results, int from)
{
    while (results.Num() > from) {
        TGeoCode* g = &results[results.Num() - 1];
        results.RemoveAt(results.Num() - 1);
        delete g;
    }
}

}  // namespace

bool TCjtoCharts::Hay_Mapa_Vectorial() const
{
    for (int i = 0; i < mapas.Num(); ++i)
        if (mapas[i].Es_Vectorial()) return true;
    return false;
}

bool TCjtoCharts::Hay_Vectorial_Activo() const
{
    for (int i = 0; i < mapas.Num(); ++i)
        if (mapas[i].Es_Vectorial() && mapas[i].Marcado()) return true;
    return false;
}

bool TCjtoCharts::HayMapasGeocodes() const
{
    for (int i = 0; i < mapas.Num(); ++i) {
        const TMapaVectorialBase* v = mapas[i].Mapa_Vectorial();
        if (v != nullptr && v->Tiene_Indice_Calles()) return true;
    }
    return false;
}

TMapa* TCjtoCharts::Get_Mapa_Routing() const
{
    for (int i = 0; i < orden.Num(); ++i) {
        const TMapaVectorialBase* v = orden[i].Mapa_Vectorial();
        if (v != nullptr && v->Tiene_Red() > 0) return &orden[i];
    }
    return nullptr;
}

TMapa* TCjtoCharts::Get_Mapa_Geocodes() const
{
    for (int i = 0; i < orden.Num(); ++i) {
        const TMapaVectorialBase* v = orden[i].Mapa_Vectorial();
        if (v != nullptr && v->Tiene_Indice_Calles()) return &orden[i];
    }
    return nullptr;
}

bool TCjtoCharts::Hay_Routing(int kind) const
{
    if (kind == 0) return calculador_ruta != nullptr || Get_Mapa_Routing() != nullptr;
    if (kind == 2) return HayMapasGeocodes();
    return false;
}

bool TCjtoCharts::Busca_Direccion(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum, DString& next)
{
    next = "";
    // A street query goes first to the map whose cities were offered: its city entries are the
    // ones the query's city_index names.
    TMapa* primero = nullptr;
    if (Pide_Calles(query) && mapa_direcciones != nullptr && orden.Busca(mapa_direcciones) >= 0 &&
        mapa_direcciones->Mapa_Vectorial() != nullptr)
        primero = mapa_direcciones;
    for (int i = -1; i < orden.Num(); ++i) {
        TMapa* map = i < 0 ? primero : &orden[i];
        if (map == nullptr || (i >= 0 && map == primero)) continue;
        TMapaVectorialBase* v = map->Mapa_Vectorial();
        if (v == nullptr || !v->Tiene_Indice_Calles()) continue;
        const int antes = results.Num();
        DString siguientes;
        if (!v->Busca_Calle(query, results, flags, maximum, siguientes)) {
            // A map that finds nothing leaves no candidates behind.
            Borra_Desde(results, antes);
            continue;
        }
        // At most maximum candidates, the index's first ones (the exact names lead).
        if (maximum >= 0) Borra_Desde(results, antes + maximum);
        next = siguientes;
        if (!Pide_Calles(query)) mapa_direcciones = map;
        return true;
    }
    return false;
}

void TCjtoCharts::Cierra_Busqueda_Calles()
{
    mapa_direcciones = nullptr;
    for (int i = 0; i < mapas.Num(); ++i)
        if (TMapaVectorialBase* v = mapas[i].Mapa_Vectorial()) v->Cierra_Busqueda_Calles();
}

std::u16string TCjtoCharts::Teclado_Direcciones() const
{
    const TMapa* map = Get_Mapa_Geocodes();
    return map != nullptr ? map->Mapa_Vectorial()->Teclado_Calles() : std::u16string();
}

void TCjtoCharts::Vectoriales_En_Punto(const TElementoGPS& capa, const TPuntoCoord& posicion,
                                       Vector<TGeoCode>& geocodes, VectorP<TElementoGPS>& elementos,
                                       TMonitorProc* monitor) const
{
    if (capa.Tipo_Obj() != TOG_CAPA_POLILINEAS) return;
    const int32_t tipo = static_cast<const TCapaPolilineas&>(capa).tipo;
    for (int i = 0; i < orden.Num(); ++i)
        if (TMapaVectorialBase* v = Vectorial_En(orden[i], posicion))
            v->Busca_Tipo_En_Punto(posicion, tipo, geocodes, elementos, monitor);
}

void TCjtoCharts::Busca_En_Vectoriales(const TPuntoCoord& posicion, VectorP<TElementoGPS>& elementos) const
{
    for (int i = 0; i < orden.Num(); ++i)
        if (const TMapaVectorialBase* v = Vectorial_En(orden[i], posicion)) v->Lista_POIs(elementos);
    TElementoGPS::Ordena_Por_Nombre(elementos);
}

/*
 * Keeps a layer tree, a rectangle and an optional street index, and answers queries from them.
 * Layer lookups go through the recursive helpers below, which walk the tree depth first from the
 * top layers. Address queries are handed to the street index, and without one they report nothing
 * found. Reading a file and searching around a point are left to derived classes, since the
 * versions here fail or do nothing.
 */
#include "vector/TMapaVectorialBase.h"

#include "base/TStringNomFitx.h"
#include "vector/TBuscadorCalles.h"

namespace {

// Appends the layers of list and their sub-layers, each before its sub-layers, whose parent
// layer is named "POIs"; parent is the layer that owns list (null at the top).
void Recoge_POIs(const VectorP<TCapaPolilineas>& list, const TCapaPolilineas* parent, VectorP<TElementoGPS>& out)
{
    // Only the direct parent counts: with POIs > Food > Pizza, Food is collected and Pizza is not.
    // Top layers have no parent layer, so they are never collected.
    const bool bajo_pois = parent != nullptr && parent->Get_Nombre() == kNombreCapaPOIs;
    for (int i = 0; i < list.Num(); ++i) {
        TCapaPolilineas& capa = list[i];
        if (bajo_pois) out.Inserta_En(&capa);
        Recoge_POIs(capa.subcapas, &capa, out);
    }
}

TCapaPolilineas* Busca_Tipo(const VectorP<TCapaPolilineas>& list, int32_t type)
{
    for (int i = 0; i < list.Num(); ++i) {
        if (list[i].tipo == type) return &list[i];
        // The sub-layers are searched before the next sibling, so when a type occurs twice the
        // first in tree order wins.
        if (TCapaPolilineas* c = Busca_Tipo(list[i].subcapas, type)) return c;
    }
    return nullptr;
}

bool Contiene_Capa(const VectorP<TCapaPolilineas>& list, const TElementoGPS& element)
{
    // Layers are matched by address, so an equal copy of a layer is not found.
    for (int i = 0; i < list.Num(); ++i)
        if (&list[i] == &element || Contiene_Capa(list[i].subcapas, element)) return true;
    return false;
}

}  // namespace

TMapaVectorialBase::TMapaVectorialBase(TElementoGPS* parent)
    : TElementoGPS(TOG_MAPA_VECTORIAL, parent), capas(0, 10, true)
{
}

TMapaVectorialBase::~TMapaVectorialBase()
{
    capas.Vacia(true);
    delete indice_calles;
}

void TMapaVectorialBase::Set_Indice_Calles(TBuscadorCalles* index)
{
    // Setting the index already held must do nothing, or the delete below would leave the map with
    // a dangling pointer.
    if (index == indice_calles) return;
    delete indice_calles;
    indice_calles = index;
}

bool TMapaVectorialBase::Cubre(const TPuntoCoord& position) const
{
    return rectangulo.Contiene(position);
}

TCapaPolilineas* TMapaVectorialBase::Anyade_Capa(TCapaPolilineas* parent, const DString& name, int32_t type)
{
    // The cast gives both branches one pointer type; a top layer has the map itself as its parent.
    auto* capa = new TCapaPolilineas(parent != nullptr ? static_cast<TElementoGPS*>(parent) : this);
    capa->Set_Nombre(TStringNomFitx(name.c_str()));
    capa->tipo = type;
    (parent != nullptr ? parent->subcapas : capas).Inserta_En(capa);
    return capa;
}

TCapaPolilineas* TMapaVectorialBase::Busca_Capa_Tipo(int32_t type) const
{
    return Busca_Tipo(capas, type);
}

void TMapaVectorialBase::Lista_POIs(VectorP<TElementoGPS>& list) const
{
    Recoge_POIs(capas, nullptr, list);
    // The sort covers the whole list, including entries the caller had already put there.
    TElementoGPS::Ordena_Por_Nombre(list);
}

bool TMapaVectorialBase::Lee_Mapa_Vectorial(const TStringNomFitx& name, DString& error, TMonitorProc*, bool)
{
    error = "Format not supported: ";
    error << name.nom_fitx_ext();
    return false;
}

bool TMapaVectorialBase::Lee_Capas_Fichero(const TStringNomFitx&)
{
    return false;
}

bool TMapaVectorialBase::Busca_Calle(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum,
                                     DString& next)
{
    // Without an index, results and next are left as the caller passed them.
    return indice_calles != nullptr && indice_calles->Busca(query, results, flags, maximum, next);
}

void TMapaVectorialBase::Cierra_Busqueda_Calles()
{
    if (indice_calles != nullptr) indice_calles->Libera_Cache();
}

bool TMapaVectorialBase::Tiene_Indice_Calles() const
{
    // An index without entries counts as none here, though Busca_Calle would still ask it.
    return indice_calles != nullptr && indice_calles->Num_Registros() > 0;
}

std::u16string TMapaVectorialBase::Teclado_Calles() const
{
    return indice_calles != nullptr ? indice_calles->Teclado() : std::u16string();
}

void TMapaVectorialBase::Busca_Tipo_En_Punto(const TPuntoCoord&, int32_t, Vector<TGeoCode>&, VectorP<TElementoGPS>&,
                                             TMonitorProc*)
{
}

bool TMapaVectorialBase::Incre_Extremos(TRectCoord& rect)
{
    return rect.Incluye_Rect(rectangulo);
}

void TMapaVectorialBase::ObtenHijos(VectorP<TElementoGPS>& list)
{
    for (int i = 0; i < capas.Num(); ++i) list.Inserta_En(&capas[i]);
}

int TMapaVectorialBase::TieneHijos() const
{
    return capas.Num();
}

bool TMapaVectorialBase::Busca_Elemento_GPS(const TElementoGPS& element) const
{
    return Contiene_Capa(capas, element);
}

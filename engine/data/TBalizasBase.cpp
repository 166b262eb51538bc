// The shared waypoint list.
#include "data/TBalizasBase.h"

#include <algorithm>

TBalizasBase::TBalizasBase(TTipoObjetoGPS type, TElementoGPS* parent)
    : TElementoGPS(type, parent), leido_gpx(0), balizas(20, 10, true)
{
    flags |= kFlagVisible;
}

TBalizasBase::~TBalizasBase() = default;

int TBalizasBase::Anyade_Baliza(TBaliza* waypoint, int position, bool mark_modified)
{
    const int slot = balizas.Inserta_En(waypoint, position);
    waypoint->SetPadre(this);
    if (mark_modified) TeModifique();
    return slot;
}

int TBalizasBase::Busca_Por_Nombre(const char* name) const
{
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i) && balizas[i].nombre_baliza.Strcmpi(name) == 0) return i;
    return -1;
}

bool TBalizasBase::Busca_Baliza_Nombre(const TBaliza& waypoint) const
{
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i) && balizas[i].nombre_baliza == waypoint.nombre_baliza) return true;
    return false;
}

int TBalizasBase::Indice_Baliza(const TBaliza* waypoint) const
{
    return waypoint ? balizas.Busca(waypoint) : -1;
}

int TBalizasBase::Busca_Mas_Cercana(const TPuntoCoord& position) const
{
    int mejor = -1;
    double distancia = 0;
    for (int i = 0; i < balizas.Num(); ++i) {
        if (!balizas.Existe(i)) continue;
        const double d = position.Distancia(balizas[i].posicion, 1);
        if (mejor < 0 || d < distancia) {
            mejor = i;
            distancia = d;
        }
    }
    return mejor;
}

bool TBalizasBase::Graba_GPX(TItemXML& parent, const char* element_name, DString& error) const
{
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i) && !balizas[i].Graba_GPX(parent, element_name, error)) return false;
    return true;
}

void TBalizasBase::Anyade_Copias(const VectorP<TBaliza>& list)
{
    for (int i = 0; i < list.Num(); ++i) {
        if (!list.Existe(i)) continue;
        auto* copia = new TBaliza(nullptr);
        copia->Asigna(list[i]);
        Anyade_Baliza(copia, -1, true);
    }
}

void TBalizasBase::Intercambia_Lista(TBalizasBase& other)
{
    balizas.Intercambia_Todo(other.balizas);
}

void TBalizasBase::Recalcula_Extremos()
{
    extremos.Vacia();
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i)) balizas[i].Incre_Extremos(extremos);
}

void TBalizasBase::Extremos_WGS84(double& lon_min, double& lat_min, double& lon_max, double& lat_max) const
{
    TRectCoord rect;
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i)) balizas[i].Incre_Extremos(rect);
    double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
    if (rect.valido) rect.Get_Grados(lon1, lat1, lon2, lat2);
    lon_min = std::min(lon1, lon2);
    lon_max = std::max(lon1, lon2);
    lat_min = std::min(lat1, lat2);
    lat_max = std::max(lat1, lat2);
}

void TBalizasBase::Vacia()
{
    balizas.Vacia(true);
    TElementoGPS::Vacia();
}

void TBalizasBase::Cambia_Datums_Todo(int from, int to)
{
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i)) balizas[i].Cambia_Datums_Todo(from, to);
}

bool TBalizasBase::Incre_Extremos(TRectCoord& rect)
{
    if (balizas.Num() == 0) {
        if (!extremos.valido) return false;
        rect.Incluye_Rect(extremos);
        return true;
    }
    bool alguno = false;
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i) && balizas[i].Incre_Extremos(rect)) alguno = true;
    return alguno;
}

void TBalizasBase::ObtenHijos(VectorP<TElementoGPS>& list)
{
    for (int i = 0; i < balizas.Num(); ++i)
        if (balizas.Existe(i)) list.Inserta_En(&balizas[i]);
}

int TBalizasBase::TieneHijos() const
{
    return balizas.Num();
}

bool TBalizasBase::Saca_Hijo(TElementoGPS& child)
{
    for (int i = 0; i < balizas.Num(); ++i) {
        if (balizas.Existe(i) && static_cast<TElementoGPS*>(&balizas[i]) == &child) {
            balizas.RemoveAt(i - balizas.First_Index());
            return true;
        }
    }
    return false;
}

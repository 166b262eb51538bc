// The map index. Its entries come from the catalogue file and the folder scan; the searches walk
// whatever entries it holds.
#include "maps/TIndiceMapas.h"

#include <cmath>

TIndiceMapas::TIndiceMapas() : mapas(300, 300, true) {}

TIndiceMapas::~TIndiceMapas() = default;

int TIndiceMapas::Busca_Mejor_Mapa(const TPuntoCoord& position, int mode, int kind_mask, bool, double scale) const
{
    int mejor = -1;
    double mejor_valor = 0.0;
    for (int i = 0; i < mapas.Num(); ++i) {
        TMapa& m = mapas[i];
        if ((m.Tipo_Bits() & kind_mask) == 0 || m.Get_Tipo_Origen() != 0 || !m.Contains(position)) continue;
        const double s = m.Get_Pixeles_Metro();
        double valor;
        bool toma;
        switch (mode) {
        case 1:  // the most detailed
            valor = s;
            toma = s > mejor_valor;
            break;
        case 2:  // the nearest to the reference
            valor = std::fabs(scale - s);
            toma = mejor < 0 || valor < mejor_valor;
            break;
        case 3:  // the most detailed of those more detailed than the reference
            valor = s - scale - 0.0001;
            toma = valor > 0 && (mejor < 0 || valor > mejor_valor);
            break;
        case 4:  // the nearest of those less detailed than the reference
            valor = scale - s - 0.0001;
            toma = valor > 0 && (mejor < 0 || valor < mejor_valor);
            break;
        default:
            return -1;
        }
        if (toma) {
            mejor = i;
            mejor_valor = valor;
        }
    }
    return mejor;
}

void TIndiceMapas::Lista_Mapas_Punto(const TPuntoCoord& position, VectorP<TMapa>& list, bool, bool any_position) const
{
    for (int i = 0; i < mapas.Num(); ++i)
        if (any_position || mapas[i].Contains(position)) list.Inserta_En(&mapas[i]);
}

TMapa* TIndiceMapas::Busca_Mapa_Indice(const TStringNomFitx& name) const
{
    for (int i = 0; i < mapas.Num(); ++i)
        if (mapas[i].Get_Nombre() == name) return &mapas[i];
    return nullptr;
}

void TIndiceMapas::Quita(int i)
{
    mapas.Elimina(i);
}

bool TIndiceMapas::Es_Del_Indice(const TElementoGPS* element) const
{
    for (int i = 0; i < mapas.Num(); ++i)
        if (static_cast<const TElementoGPS*>(&mapas[i]) == element) return true;
    return false;
}

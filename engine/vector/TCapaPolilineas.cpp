/*
 * Sets a new layer's default line style and lists its direct sub-layers, without descending into
 * theirs.
 */
#include "vector/TCapaPolilineas.h"

TCapaPolilineas::TCapaPolilineas(TElementoGPS* parent) : TElementoGPS(TOG_CAPA_POLILINEAS, parent), mostrar_nombre(1)
{
    estilo.estilo_pen = 0;
    estilo.ancho_min = 1;
    estilo.ancho = 0;
}

TCapaPolilineas::~TCapaPolilineas() = default;

void TCapaPolilineas::ObtenHijos(VectorP<TElementoGPS>& list)
{
    // These pointers stay owned by subcapas, so list must not delete them.
    for (int i = 0; i < subcapas.Num(); ++i) list.Inserta_En(&subcapas[i]);
}

int TCapaPolilineas::TieneHijos() const
{
    return subcapas.Num();
}

// The datum record behind a projection's datum argument, looked up without the container error
// of TListaDatums::GetDatum, for conversions that answer false instead of throwing.
#pragma once

#include "geodesy/TDatum.h"

// The datum a datum argument stands for (any negative value: the current datum, resolved now by
// Resuelve_Datum); null when there is no table or it holds no datum of that number.
inline const TDatum* Datum_Proyeccion(int datum)
{
    if (Lista_Datums == nullptr) return nullptr;
    const int d = Resuelve_Datum(datum);
    return Lista_Datums->datums.Existe(d) ? &Lista_Datums->datums[d] : nullptr;
}

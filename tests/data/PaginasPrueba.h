// The calls a property-page test makes of an element: its fields, a field's value, a change.
#pragma once

#include <vector>

#include "base/DString.h"
#include "data/TCampos.h"
#include "data/TElementoGPS.h"
#include "data/TValCampo.h"

namespace paginas {

// The fields the element lists, in order.
inline std::vector<TEnumCampo> Campos(TElementoGPS& e)
{
    TCampos c;
    e.Obten_Campos_Props(c);
    std::vector<TEnumCampo> r;
    for (int i = 0; i < c.Num(); ++i) r.push_back(c[i].campo);
    return r;
}

// The value of a field; ok (when given) takes the answer.
inline TValCampo Lee(TElementoGPS& e, TEnumCampo campo, bool* ok = nullptr)
{
    TValCampo v;
    const bool r = e.Retorna_Val_Campo_Global(campo, v, false, true);
    if (ok) *ok = r;
    return v;
}

// Changes a field to the text and number.
inline bool Pon(TElementoGPS& e, TEnumCampo campo, const char* texto, double numero = 0)
{
    TValCampo v;
    v.texto = texto;
    v.numero = numero;
    DString error;
    return e.Modifica_Campo_Global2(campo, v, error);
}

}  // namespace paginas

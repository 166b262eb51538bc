// The handheld viewer's hit test and the removal of elements from the document.
#include "core/TVisor_VelantisPocket.h"

TElementoGPS* TVisor_VelantisPocket::Elemento_En_Punto(const TPointIG& punto, int64_t& sub_indice, bool sin_elementos)
{
    return TVisor_Velantis_Comun::Elemento_En_Punto(punto, sub_indice, sin_elementos);
}

bool TVisor_VelantisPocket::Cierra_Elemento(TElementoGPS* /*elemento*/) { return false; }

/*
 * Finds the chosen address by trying the sender against each location page class in turn;
 * dynamic_cast gives null for a null sender too, so that also ends in null.
 */
#include "ui/app/DireccionElegida.h"

#include "ui/app/TPageChooseLocation.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TPageMenuChooseWithMap.h"
#include "ui/app/TPageMenuHistoric.h"
#include "ui/app/TPageMenuMyDestinations.h"
#include "ui/app/TPageMenuPOIS.h"

const TGeoCode* Direccion_Elegida(TPDAUIEngineElement* sender)
{
    // The result points at the page's own member, so it must not outlive the page.
    if (auto* p = dynamic_cast<TPageMenuAddress*>(sender)) return &p->direccion;
    if (auto* p = dynamic_cast<TPageMenuChooseWithMap*>(sender)) return &p->direccion;
    if (auto* p = dynamic_cast<TPageChooseLocation*>(sender)) return &p->direccion;
    if (auto* p = dynamic_cast<TPageMenuPOIS*>(sender)) return &p->direccion;
    if (auto* p = dynamic_cast<TPageMenuHistoric*>(sender)) return &p->elegido;
    if (auto* p = dynamic_cast<TPageMenuMyDestinations*>(sender)) return &p->elegido;
    return nullptr;
}

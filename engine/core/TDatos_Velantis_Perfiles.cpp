/*
 * Picks one route or track: the selected fleet mobile's own if it has one, else the document's
 * first, else null.
 */
#include "core/TDatos_Velantis.h"

#include "base/TThreadOLM.h"
#include "core/TDatosMovilMovingMap.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

TTrackRutaBase* TDatos_Velantis::Elemento_Perfil(bool ruta)
{
    {
        TLock l(&flota.Lock_Flota(), true);
        if (TDatosMovilMovingMap* m = flota.Movil_Select()) {
            if (ruta && m->ruta != nullptr) return m->ruta;
            if (!ruta && m->track != nullptr) return m->track;
        }
    }
    if (ruta) return rutas.elementos.Num() > 0 && rutas.elementos.Existe(0) ? &rutas.elementos[0] : nullptr;
    // The fleet lock's block has ended, so this call never holds both locks at once.
    TLock l(&cs_vuelos, true);
    return vuelos.elementos.Num() > 0 && vuelos.elementos.Existe(0) ? &vuelos.elementos[0] : nullptr;
}

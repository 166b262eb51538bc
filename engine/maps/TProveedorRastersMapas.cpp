/*
 * Answers whether a plug-in reads a file by asking the process-wide plug-in list, and gives empty
 * answers for the readers themselves.
 */
#include "maps/TProveedorRastersMapas.h"

#include "graphics/TVisorGrandesBitmaps.h"
#include "maps/TListaMapasPlugIn.h"

TProveedorRastersMapas* Proveedor_Rasters_Mapas = nullptr;

TVisorGrandesBitmaps* TProveedorRastersMapas::Nuevo_Visor_Velantis() { return nullptr; }

void TProveedorRastersMapas::Celdas_Visor_Velantis(TVisorGrandesBitmaps*, int& ancho, int& alto)
{
    ancho = 0;
    alto = 0;
}

void TProveedorRastersMapas::Limpia_Flag_Velantis(TVisorGrandesBitmaps*) {}

TVisorGrandesBitmaps* TProveedorRastersMapas::Nuevo_Visor_Cache(TVisorGrandesBitmaps* fuente, const TParamsCacheRaster&)
{
    // The source is consumed even though no cache is made, so the caller must not use or delete it
    // afterwards.
    delete fuente;
    return nullptr;
}

TVisorGrandesBitmaps* TProveedorRastersMapas::Nuevo_Visor_PlugIn() { return nullptr; }

bool TProveedorRastersMapas::Cache_PlugIn(TVisorGrandesBitmaps*, TParamsCacheRaster&) { return false; }

bool TProveedorRastersMapas::Hay_PlugIn(const char* nombre)
{
    // Without a plug-in list the answer is false; otherwise the first family that accepts the name
    // ends the search.
    if (Lista_PlugIns == nullptr) return false;
    for (int kind : TFormatMapaPlugIn::kFamilias)
        if (Lista_PlugIns->Puede_Leer(kind, nombre)) return true;
    return false;
}

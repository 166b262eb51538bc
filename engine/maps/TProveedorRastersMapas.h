// The raster maps' provider of the image object: the plug-in host answers which files a plug-in
// reads; the readers themselves (the engine's tiled format, the cell cache over a reader, the
// plug-in raster reader) are made here once they exist, and until then each maker answers null,
// so that the image read fails with its text instead of reading nothing.
#pragma once

#include "graphics/TProveedorRasters.h"

class TProveedorRastersMapas final : public TProveedorRasters {
public:
    // Null: the tiled format's reader is not part of the engine yet.
    TVisorGrandesBitmaps* Nuevo_Visor_Velantis() override;
    // 0 x 0: no tiled reader is ever made.
    void Celdas_Visor_Velantis(TVisorGrandesBitmaps* visor, int& ancho, int& alto) override;
    // Nothing: no tiled reader is ever made.
    void Limpia_Flag_Velantis(TVisorGrandesBitmaps* visor) override;
    // Null (fuente deleted, as the cache would own it): the cell cache reader is not built yet.
    TVisorGrandesBitmaps* Nuevo_Visor_Cache(TVisorGrandesBitmaps* fuente, const TParamsCacheRaster& params) override;
    // Null: the plug-in raster reader is not built yet.
    TVisorGrandesBitmaps* Nuevo_Visor_PlugIn() override;
    // False: no plug-in reader is ever made, so none asks for caching.
    bool Cache_PlugIn(TVisorGrandesBitmaps* visor, TParamsCacheRaster& params) override;
    // Whether a loaded plug-in of the process-wide list declares the file's extension, of any kind.
    bool Hay_PlugIn(const char* nombre) override;
};

// The provider the load table installs; null before and after.
extern TProveedorRastersMapas* Proveedor_Rasters_Mapas;

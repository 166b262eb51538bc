// What the image object asks of the raster maps: the engine's tiled raster reader, the cell cache
// that wraps a reader, the plug-in raster reader and the plug-in lookup. The raster maps install
// their provider; until one is installed the tiled and plug-in formats cannot be read.
#pragma once

class TVisorGrandesBitmaps;

// How a cell cache cuts and keeps a source.
struct TParamsCacheRaster {
    bool cachea = true;       // keep the cells read
    int ancho_celda = 128;    // cell size in pixels
    int alto_celda = 128;
    double calidad = 0.75;    // quality of the cells kept
    bool flags[3] = {true, false, false};
    int paleta = 0;           // palette value
};

class TProveedorRasters {
public:
    virtual ~TProveedorRasters() = default;
    // A new, closed reader of the engine's tiled raster format (RMAP, RDEM, RMAPF).
    virtual TVisorGrandesBitmaps* Nuevo_Visor_Velantis() = 0;
    // The cell width and height of a tiled reader made above.
    virtual void Celdas_Visor_Velantis(TVisorGrandesBitmaps* visor, int& ancho, int& alto) = 0;
    // Clears the flag a tiled reader's constructor sets, before it is wrapped in a cache.
    virtual void Limpia_Flag_Velantis(TVisorGrandesBitmaps* visor) = 0;
    // A reader that caches the cells of fuente, which it then owns.
    virtual TVisorGrandesBitmaps* Nuevo_Visor_Cache(TVisorGrandesBitmaps* fuente, const TParamsCacheRaster& params) = 0;
    // A new, closed reader served by a plug-in.
    virtual TVisorGrandesBitmaps* Nuevo_Visor_PlugIn() = 0;
    // For an opened plug-in reader: false when its plug-in asks for no caching, else true with
    // the plug-in's caching settings.
    virtual bool Cache_PlugIn(TVisorGrandesBitmaps* visor, TParamsCacheRaster& params) = 0;
    // True when a loaded plug-in declared the file's extension, of any kind.
    virtual bool Hay_PlugIn(const char* nombre) = 0;
};

// The installed provider, or null.
TProveedorRasters* Proveedor_Rasters();
// Installs a provider (null: none); returns the one installed before.
TProveedorRasters* Instala_Proveedor_Rasters(TProveedorRasters* proveedor);

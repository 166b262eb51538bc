// The PNG reader plug-in on the bytes of a file, in the form of PlugInImagenFuzz.h: its rasters
// are 24 or 32 bits deep.
#include "PlugInImagenFuzz.h"
#include "plugins/png/OrvexPlugIn_PNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::PlugInImagen p{OrvexPlugIn_Abre_Raster, OrvexPlugIn_Abre_Zona, OrvexPlugIn_Cierra_Raster,
                                      "in.png", "PNG: ", {24, 32}};
    return fuzz::Prueba_PlugIn(p, data, size);
}

// The JPEG reader plug-in on the bytes of a file, in the form of PlugInImagenFuzz.h: its rasters
// are 8 bits deep with a grey palette, or 24.
#include "PlugInImagenFuzz.h"
#include "plugins/jpeg/OrvexPlugIn_JPEG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::PlugInImagen p{OrvexPlugIn_Abre_Raster, OrvexPlugIn_Abre_Zona, OrvexPlugIn_Cierra_Raster,
                                      "in.jpg", "JPEG: ", {8, 24}};
    return fuzz::Prueba_PlugIn(p, data, size);
}

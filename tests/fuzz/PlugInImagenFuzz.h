// The run of an image reader plug-in over one input, shared by its fuzz targets. The first byte
// chooses the zone read after the whole image: bits 0-1 its left and top edges as quarters of the
// image, bits 2-3 its right and bottom edges past the image's last pixel (0 to 3 pixels), bit 4 a
// zone of twice the asked size, bits 5-7 the output size (1 to 8 times 16 pixels a side). The rest
// is the file. An open raster has the size and a depth it may say; every zone answers 0, 1 or 2,
// a 0 with the plug-in's text prefix, and a 1 an image no larger than asked whose every row was
// written inside the buffer it was given (exactly its rows, so that a write past them is seen).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "maps/TPlugInPeticion.h"

namespace fuzz {

// A plug-in's raster entry points, its error prefix and the depths its rasters may have.
struct PlugInImagen {
    bool (*abre_raster)(const char*, TPlugInRaster*, TPlugInTexto*);
    int (*abre_zona)(TPlugInRaster*, int, int, int, int, int*, int*, TPlugInZona*, TPlugInTexto*,
                     TMonitorProcessPlugIn*);
    void (*cierra_raster)(TPlugInRaster*);
    const char* extension;  // the file's name in the work folder
    const char* prefijo;    // every error text begins with it
    int bits[2];            // the depths allowed
};

inline std::vector<uint8_t>& Imagen_Zona()
{
    static std::vector<uint8_t> imagen;
    return imagen;
}

inline bool Crea_Zona(TPlugInZona* z)
{
    const int64_t w = z->ancho, h = z->alto < 0 ? -int64_t(z->alto) : z->alto;
    if (w < 1 || h < 1 || (z->bits != 8 && z->bits != 24 && z->bits != 32)) std::abort();
    if (z->bits == 8 && (z->paleta == nullptr || z->formato != 256)) std::abort();
    z->bytes_fila = int32_t((w * (z->bits / 8) + 3) / 4 * 4);
    Imagen_Zona().assign(size_t(z->bytes_fila) * size_t(h), 0);
    z->pixeles = Imagen_Zona().data();
    return true;
}

inline void Copia_Texto(TPlugInTexto* r, const char* texto) { *r->destino = texto; }

inline void Zona_PlugIn(const PlugInImagen& p, TPlugInRaster& raster, int l, int r, int t, int b, int w, int h)
{
    TPlugInZona z;
    std::memset(&z, 0, sizeof z);
    z.tamanyo = sizeof z;
    z.crea = Crea_Zona;
    z.escala = -1.0f;
    DString error;
    TPlugInTexto receptor{Copia_Texto, &error};
    int ancho = w, alto = h;
    const int res = p.abre_zona(&raster, l, r, t, b, &ancho, &alto, &z, &receptor, nullptr);
    if (res == 0 && std::strncmp(error.c_str(), p.prefijo, std::strlen(p.prefijo)) != 0) std::abort();
    if (res == 1 && (ancho < 1 || alto < 1 || ancho > w || alto > h || z.ancho != ancho || z.alto != -alto))
        std::abort();
    if (res != 0 && res != 1 && res != 2) std::abort();
}

inline int Prueba_PlugIn(const PlugInImagen& p, const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    Inicia(0);
    const uint8_t o = data[0];
    const TStringNomFitx nombre = Escribe(p.extension, data + 1, size - 1);
    TPlugInRaster raster;
    std::memset(&raster, 0, sizeof raster);
    raster.tamanyo = sizeof raster;
    raster.indice = -1;
    DString error;
    TPlugInTexto receptor{Copia_Texto, &error};
    if (p.abre_raster(nombre.c_str(), &raster, &receptor)) {
        const int w = raster.ancho, h = -raster.alto;
        if (w < 1 || h < 1 || (raster.bits != p.bits[0] && raster.bits != p.bits[1]) || raster.datos == nullptr)
            std::abort();
        const int lado = 16 * (1 + (o >> 5));
        Zona_PlugIn(p, raster, 0, w - 1, 0, h - 1, std::min(w, lado), std::min(h, lado));
        const int l = int(int64_t(w) * (o & 3) / 4), t = int(int64_t(h) * (o & 3) / 4);
        const int extra = (o >> 2) & 3, doble = (o & 16) ? 2 : 1;
        Zona_PlugIn(p, raster, l, w - 1 + extra, t, h - 1 + extra, lado * doble, lado * doble);
        p.cierra_raster(&raster);
        if (raster.datos != nullptr) std::abort();
    } else if (std::strncmp(error.c_str(), p.prefijo, std::strlen(p.prefijo)) != 0) {
        std::abort();
    }
    Vacia();
    return 0;
}

}  // namespace fuzz

// The raster parameters a plug-in hands back when it opens a raster: a text of key=value lines
// (CR LF between them) that says how the plug-in raster reader is to read it (cut into cached
// cells or not, by how many workers, the pixel format of its images, the scales of its levels).
// Unknown keys are ignored; the defaults stand for keys not given.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"

class TParamsRasterPlugIn {
public:
    TParamsRasterPlugIn() = default;
    TParamsRasterPlugIn(const TParamsRasterPlugIn&) = delete;
    TParamsRasterPlugIn& operator=(const TParamsRasterPlugIn&) = delete;

    // Back to the defaults, then every known key of the text applied. A boolean is true when its
    // value read as an integer is not 0; numbers read as far as they go (nothing, or a value
    // that is not finite: 0); a list keeps the items that read as finite numbers, at most 4096.
    // Never fails: a text from a plug-in may be anything.
    void Lee(const char* texto);
    // Every field back to its default.
    void Defecto();

    bool paleta_constante = true;   // constant_palete: accepted, no effect
    bool cachea = false;            // cache_it: cut the raster into cached cells
    int32_t ancho_celda = 0;        // cache_dx: cell width
    int32_t alto_celda = 0;         // cache_dy: cell height
    double calidad = 0.5;           // cache_quality: quality of the cached reader
    bool multithread = false;       // cache_multithread: cells read by worker threads
    int32_t concurrente = 0;        // concurrent: 0 one worker and zone calls one at a time; n up to n
    bool recarga = false;           // reload: accepted, no effect
    std::vector<double> escalas_capas;  // layer_scales: the scales of the levels
    bool barritas = true;           // barritas: progress bars over loading cells
    bool corta_borde = false;       // cutsburder: the source cuts cell borders
    bool cache_disco = false;       // cache_disk: accepted, no effect
    int32_t formato_pixel = 0;      // pixelformat: pixel format of the raster's images
    std::vector<uint32_t> paleta;   // palette: accepted, no effect; empty when none
    int32_t num_colores = 0;        // numcolors: accepted, no effect
};

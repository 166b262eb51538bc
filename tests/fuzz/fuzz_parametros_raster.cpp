// The raster parameters text a plug-in hands back when it opens a raster
// (TParamsRasterPlugIn::Lee). Reading never fails; the same text reads to the same record, a
// second text starts from the defaults, and the lists stay bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "maps/TParamsRasterPlugIn.h"

namespace {

bool Iguales(const TParamsRasterPlugIn& a, const TParamsRasterPlugIn& b)
{
    const bool calidad = a.calidad == b.calidad || (a.calidad != a.calidad && b.calidad != b.calidad);
    return a.paleta_constante == b.paleta_constante && a.cachea == b.cachea && a.ancho_celda == b.ancho_celda &&
           a.alto_celda == b.alto_celda && calidad && a.multithread == b.multithread &&
           a.concurrente == b.concurrente && a.recarga == b.recarga && a.escalas_capas.size() == b.escalas_capas.size() &&
           a.barritas == b.barritas && a.corta_borde == b.corta_borde && a.cache_disco == b.cache_disco &&
           a.formato_pixel == b.formato_pixel && a.paleta == b.paleta && a.num_colores == b.num_colores;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string texto(reinterpret_cast<const char*>(data), size);  // cut at a zero byte as a C text is
    TParamsRasterPlugIn a, b, c;
    a.Lee(texto.c_str());
    b.Lee("cache_it=1\r\nconcurrent=9\r\nlayer_scales=1,2,3\r\npalette=1,2");
    b.Lee(texto.c_str());
    if (!Iguales(a, b)) std::abort();
    if (a.escalas_capas.size() > 4096 || a.paleta.size() > 4096) std::abort();
    c.Lee("");
    TParamsRasterPlugIn defecto;
    if (!Iguales(c, defecto)) std::abort();
    return 0;
}

// What the benchmarks of the image reader plug-ins share: the built module's raster entry
// points, the zone image callback over one buffer, the test image's pixels (smooth ramps with a
// little noise, as a scanned map) and the measured loop of whole-image zones.
#pragma once

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "maps/TPlugInPeticion.h"

namespace bench_plugin {

using FnAbreRaster = bool (*)(const char*, TPlugInRaster*, TPlugInTexto*);
using FnAbreZona = int (*)(TPlugInRaster*, int, int, int, int, int*, int*, TPlugInZona*, TPlugInTexto*,
                           TMonitorProcessPlugIn*);
using FnCierraRaster = void (*)(TPlugInRaster*);

// The image's buffer, made once at the largest size and handed to every zone and reference read.
inline std::vector<uint8_t>& Buffer()
{
    static std::vector<uint8_t> buffer;
    return buffer;
}

inline bool Crea(TPlugInZona* z)
{
    const size_t fila = (size_t(z->ancho) * size_t(z->bits / 8) + 3) / 4 * 4;
    const size_t alto = size_t(z->alto < 0 ? -z->alto : z->alto);
    if (Buffer().size() < fila * alto) Buffer().resize(fila * alto);
    z->pixeles = Buffer().data();
    z->bytes_fila = int32_t(fila);
    return true;
}

// R, G, B of pixel (x, y) of the test image, the noise drawn from semilla.
inline void Pixel_Mapa(uint32_t x, uint32_t y, uint32_t& semilla, uint8_t* px)
{
    semilla = semilla * 1103515245u + 12345u;
    const uint32_t ruido = (semilla >> 16) & 7;
    px[0] = uint8_t((x / 16 + ruido) & 255);
    px[1] = uint8_t((y / 16 + ruido) & 255);
    px[2] = uint8_t(((x ^ y) / 64) & 255);
}

// The raster entry points of a module.
struct Modulo {
    explicit Modulo(const char* ruta)
    {
        void* h = dlopen(ruta, RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) std::abort();
        abre_raster = reinterpret_cast<FnAbreRaster>(dlsym(h, "OrvexPlugIn_Abre_Raster"));
        abre_zona = reinterpret_cast<FnAbreZona>(dlsym(h, "OrvexPlugIn_Abre_Zona"));
        cierra_raster = reinterpret_cast<FnCierraRaster>(dlsym(h, "OrvexPlugIn_Cierra_Raster"));
        if (!abre_raster || !abre_zona || !cierra_raster) std::abort();
    }
    FnAbreRaster abre_raster;
    FnAbreZona abre_zona;
    FnCierraRaster cierra_raster;
};

inline void Ignora(TPlugInTexto*, const char*) {}

// Measures zones of the whole lado x lado image of fichero at salida x salida pixels.
inline void Zonas(benchmark::State& state, const Modulo& m, const std::string& fichero, int lado, int salida)
{
    TPlugInRaster raster;
    std::memset(&raster, 0, sizeof raster);
    raster.tamanyo = sizeof raster;
    TPlugInTexto error{Ignora, nullptr};
    if (!m.abre_raster(fichero.c_str(), &raster, &error)) std::abort();
    for (auto _ : state) {
        TPlugInZona zona;
        std::memset(&zona, 0, sizeof zona);
        zona.tamanyo = sizeof zona;
        zona.crea = Crea;
        int w = salida, h = salida;
        if (m.abre_zona(&raster, 0, lado - 1, 0, lado - 1, &w, &h, &zona, &error, nullptr) != 1) std::abort();
        benchmark::DoNotOptimize(Buffer().data());
    }
    m.cierra_raster(&raster);
}

}  // namespace bench_plugin

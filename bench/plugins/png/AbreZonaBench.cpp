// A zone of a 4,096 x 4,096 RGB PNG through the PNG plug-in (the built module, as the host calls
// it), at full size and at a quarter of each side, beside libpng's own simplified reader
// (png_image_finish_read to B, G, R) of the same file into a buffer of the same layout.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <png.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "maps/TPlugInPeticion.h"

namespace {

constexpr int kLado = 4096;

using FnAbreRaster = bool (*)(const char*, TPlugInRaster*, TPlugInTexto*);
using FnAbreZona = int (*)(TPlugInRaster*, int, int, int, int, int*, int*, TPlugInZona*, TPlugInTexto*,
                           TMonitorProcessPlugIn*);
using FnCierraRaster = void (*)(TPlugInRaster*);

// The image's buffer, made once at the largest size and handed to every zone.
std::vector<uint8_t> buffer;

bool Crea(TPlugInZona* z)
{
    const size_t fila = (size_t(z->ancho) * size_t(z->bits / 8) + 3) / 4 * 4;
    const size_t alto = size_t(z->alto < 0 ? -z->alto : z->alto);
    if (buffer.size() < fila * alto) buffer.resize(fila * alto);
    z->pixeles = buffer.data();
    z->bytes_fila = int32_t(fila);
    return true;
}

// The test image, written once by libpng: smooth ramps with a little noise, as a scanned map.
const std::string& Fichero()
{
    static const std::string path = [] {
        const std::string carpeta = std::filesystem::temp_directory_path().string() + "/orvex-bench-png";
        std::filesystem::create_directories(carpeta);
        const std::string p = carpeta + "/map4096.png";
        std::vector<uint8_t> rgb(size_t(kLado) * kLado * 3);
        uint32_t semilla = 12345;
        for (int y = 0; y < kLado; ++y)
            for (int x = 0; x < kLado; ++x) {
                semilla = semilla * 1103515245u + 12345u;
                uint8_t* px = &rgb[(size_t(y) * kLado + size_t(x)) * 3];
                const int ruido = int((semilla >> 16) & 7);
                px[0] = uint8_t((x / 16 + ruido) & 255);
                px[1] = uint8_t((y / 16 + ruido) & 255);
                px[2] = uint8_t(((x ^ y) / 64) & 255);
            }
        png_image imagen;
        std::memset(&imagen, 0, sizeof imagen);
        imagen.version = PNG_IMAGE_VERSION;
        imagen.width = kLado;
        imagen.height = kLado;
        imagen.format = PNG_FORMAT_RGB;
        if (!png_image_write_to_file(&imagen, p.c_str(), 0, rgb.data(), 0, nullptr)) std::abort();
        return p;
    }();
    return path;
}

struct Modulo {
    Modulo()
    {
        void* h = dlopen(ORVEX_PNG_PLUGIN, RTLD_NOW | RTLD_LOCAL);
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

void Ignora(TPlugInTexto*, const char*) {}

void BM_AbreZona(benchmark::State& state)
{
    static const Modulo m;
    const int salida = int(state.range(0));
    TPlugInRaster raster;
    std::memset(&raster, 0, sizeof raster);
    raster.tamanyo = sizeof raster;
    TPlugInTexto error{Ignora, nullptr};
    if (!m.abre_raster(Fichero().c_str(), &raster, &error)) std::abort();
    for (auto _ : state) {
        TPlugInZona zona;
        std::memset(&zona, 0, sizeof zona);
        zona.tamanyo = sizeof zona;
        zona.crea = Crea;
        int w = salida, h = salida;
        if (m.abre_zona(&raster, 0, kLado - 1, 0, kLado - 1, &w, &h, &zona, &error, nullptr) != 1) std::abort();
        benchmark::DoNotOptimize(buffer.data());
    }
    m.cierra_raster(&raster);
}
BENCHMARK(BM_AbreZona)->Arg(kLado)->Arg(kLado / 4)->Unit(benchmark::kMillisecond);

void BM_LibpngFinishRead(benchmark::State& state)
{
    for (auto _ : state) {
        png_image imagen;
        std::memset(&imagen, 0, sizeof imagen);
        imagen.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&imagen, Fichero().c_str())) std::abort();
        imagen.format = PNG_FORMAT_BGR;
        const size_t fila = (size_t(imagen.width) * 3 + 3) / 4 * 4;
        if (buffer.size() < fila * imagen.height) buffer.resize(fila * imagen.height);
        if (!png_image_finish_read(&imagen, nullptr, buffer.data(), png_int_32(fila), nullptr)) std::abort();
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_LibpngFinishRead)->Unit(benchmark::kMillisecond);

}  // namespace

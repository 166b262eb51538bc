// A zone of a 4,096 x 4,096 colour JPEG through the JPEG plug-in (the built module, as the host
// calls it), at full size and at a quarter of each side, beside libjpeg-turbo's own tjDecompress2
// of the same file (read from disk each time, as the plug-in does) to B, G, R at the same sizes.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The test image, written once by libjpeg-turbo (quality 90, 4:2:0): smooth ramps with a little
// noise, as a scanned map.
const std::string& Fichero()
{
    static const std::string path = [] {
        const std::string carpeta = std::filesystem::temp_directory_path().string() + "/orvex-bench-jpeg";
        std::filesystem::create_directories(carpeta);
        const std::string p = carpeta + "/map4096.jpg";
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
        tjhandle t = tjInitCompress();
        unsigned char* salida = nullptr;
        unsigned long tam = 0;
        if (tjCompress2(t, rgb.data(), kLado, 0, kLado, TJPF_RGB, &salida, &tam, TJSAMP_420, 90, 0) != 0) std::abort();
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(salida), std::streamsize(tam));
        tjFree(salida);
        tjDestroy(t);
        return p;
    }();
    return path;
}

struct Modulo {
    Modulo()
    {
        void* h = dlopen(ORVEX_JPEG_PLUGIN, RTLD_NOW | RTLD_LOCAL);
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

void BM_TjDecompress2(benchmark::State& state)
{
    const int salida = int(state.range(0));
    tjhandle t = tjInitDecompress();
    for (auto _ : state) {
        std::ifstream f(Fichero(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const size_t fila = (size_t(salida) * 3 + 3) / 4 * 4;
        if (buffer.size() < fila * size_t(salida)) buffer.resize(fila * size_t(salida));
        if (tjDecompress2(t, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size(),
                          buffer.data(), salida, int(fila), salida, TJPF_BGR, 0) != 0)
            std::abort();
        benchmark::DoNotOptimize(buffer.data());
    }
    tjDestroy(t);
}
BENCHMARK(BM_TjDecompress2)->Arg(kLado)->Arg(kLado / 4)->Unit(benchmark::kMillisecond);

}  // namespace

// A full-size zone of a 4,096 x 4,096 RGB TIFF through the TIFF plug-in (the built module, as
// the host calls it), uncompressed in strips and LZW in tiles of 256, beside libtiff's own
// TIFFReadRGBAImage of the same file (opened each time, as the plug-in does).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "maps/TPlugInPeticion.h"

namespace {

constexpr uint32_t kLado = 4096;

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

// The test images, written once by libtiff: smooth ramps with a little noise, as a scanned map;
// 0 uncompressed strips of 16 rows, 1 LZW tiles of 256.
const std::string& Fichero(int cual)
{
    static std::string escritos[2];
    if (!escritos[cual].empty()) return escritos[cual];
    const std::string carpeta = std::filesystem::temp_directory_path().string() + "/orvex-bench-tiff";
    std::filesystem::create_directories(carpeta);
    const std::string p = carpeta + (cual == 0 ? "/strips4096.tif" : "/lzw4096.tif");
    TIFF* t = TIFFOpen(p.c_str(), "w");
    if (t == nullptr) std::abort();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kLado);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, kLado);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    const uint32_t bw = cual == 0 ? kLado : 256, bh = cual == 0 ? 16 : 256;
    TIFFSetField(t, TIFFTAG_COMPRESSION, cual == 0 ? COMPRESSION_NONE : COMPRESSION_LZW);
    if (cual == 0) {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, bh);
    } else {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, bw);
        TIFFSetField(t, TIFFTAG_TILELENGTH, bh);
    }
    std::vector<uint8_t> bloque(size_t(bw) * bh * 3);
    uint32_t semilla = 12345;
    for (uint32_t y0 = 0; y0 < kLado; y0 += bh)
        for (uint32_t x0 = 0; x0 < kLado; x0 += bw) {
            for (uint32_t y = 0; y < bh; ++y)
                for (uint32_t x = 0; x < bw; ++x) {
                    semilla = semilla * 1103515245u + 12345u;
                    uint8_t* px = &bloque[(size_t(y) * bw + x) * 3];
                    const uint32_t ruido = (semilla >> 16) & 7, gx = x0 + x, gy = y0 + y;
                    px[0] = uint8_t((gx / 16 + ruido) & 255);
                    px[1] = uint8_t((gy / 16 + ruido) & 255);
                    px[2] = uint8_t(((gx ^ gy) / 64) & 255);
                }
            const bool bien = cual == 0 ? TIFFWriteEncodedStrip(t, TIFFComputeStrip(t, y0, 0), bloque.data(),
                                                                 tmsize_t(bloque.size())) >= 0
                                        : TIFFWriteTile(t, bloque.data(), x0, y0, 0, 0) >= 0;
            if (!bien) std::abort();
        }
    TIFFClose(t);
    escritos[cual] = p;
    return escritos[cual];
}

struct Modulo {
    Modulo()
    {
        void* h = dlopen(ORVEX_TIFF_PLUGIN, RTLD_NOW | RTLD_LOCAL);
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
    TPlugInRaster raster;
    std::memset(&raster, 0, sizeof raster);
    raster.tamanyo = sizeof raster;
    TPlugInTexto error{Ignora, nullptr};
    if (!m.abre_raster(Fichero(int(state.range(0))).c_str(), &raster, &error)) std::abort();
    for (auto _ : state) {
        TPlugInZona zona;
        std::memset(&zona, 0, sizeof zona);
        zona.tamanyo = sizeof zona;
        zona.crea = Crea;
        int w = int(kLado), h = int(kLado);
        if (m.abre_zona(&raster, 0, int(kLado) - 1, 0, int(kLado) - 1, &w, &h, &zona, &error, nullptr) != 1) std::abort();
        benchmark::DoNotOptimize(buffer.data());
    }
    m.cierra_raster(&raster);
}
BENCHMARK(BM_AbreZona)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TIFFReadRGBAImage(benchmark::State& state)
{
    std::vector<uint32_t> rgba(size_t(kLado) * kLado);
    for (auto _ : state) {
        TIFF* t = TIFFOpen(Fichero(int(state.range(0))).c_str(), "r");
        if (t == nullptr || !TIFFReadRGBAImage(t, kLado, kLado, rgba.data(), 0)) std::abort();
        TIFFClose(t);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_TIFFReadRGBAImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

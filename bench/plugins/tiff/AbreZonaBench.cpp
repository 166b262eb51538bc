// A full-size zone of a 4,096 x 4,096 RGB TIFF through the TIFF plug-in (the built module, as
// the host calls it), uncompressed in strips and LZW in tiles of 256, beside libtiff's own
// TIFFReadRGBAImage of the same file (opened each time, as the plug-in does).
#include <tiffio.h>

#include <filesystem>

#include "bench/plugins/PlugInImagenBench.h"

namespace {

using namespace bench_plugin;

constexpr uint32_t kLado = 4096;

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
                for (uint32_t x = 0; x < bw; ++x) Pixel_Mapa(x0 + x, y0 + y, semilla, &bloque[(size_t(y) * bw + x) * 3]);
            const bool bien = cual == 0 ? TIFFWriteEncodedStrip(t, TIFFComputeStrip(t, y0, 0), bloque.data(),
                                                                 tmsize_t(bloque.size())) >= 0
                                        : TIFFWriteTile(t, bloque.data(), x0, y0, 0, 0) >= 0;
            if (!bien) std::abort();
        }
    TIFFClose(t);
    escritos[cual] = p;
    return escritos[cual];
}

void BM_AbreZona(benchmark::State& state)
{
    static const Modulo m(ORVEX_TIFF_PLUGIN);
    Zonas(state, m, Fichero(int(state.range(0))), int(kLado), int(kLado));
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

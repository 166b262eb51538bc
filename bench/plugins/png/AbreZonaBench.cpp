// A zone of a 4,096 x 4,096 RGB PNG through the PNG plug-in (the built module, as the host calls
// it), at full size and at a quarter of each side, beside libpng's own simplified reader
// (png_image_finish_read to B, G, R) of the same file into a buffer of the same layout.
#include <png.h>

#include <filesystem>

#include "bench/plugins/PlugInImagenBench.h"

namespace {

using namespace bench_plugin;

constexpr int kLado = 4096;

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
            for (int x = 0; x < kLado; ++x) Pixel_Mapa(uint32_t(x), uint32_t(y), semilla, &rgb[(size_t(y) * kLado + size_t(x)) * 3]);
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

void BM_AbreZona(benchmark::State& state)
{
    static const Modulo m(ORVEX_PNG_PLUGIN);
    Zonas(state, m, Fichero(), kLado, int(state.range(0)));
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
        if (Buffer().size() < fila * imagen.height) Buffer().resize(fila * imagen.height);
        if (!png_image_finish_read(&imagen, nullptr, Buffer().data(), png_int_32(fila), nullptr)) std::abort();
        benchmark::DoNotOptimize(Buffer().data());
    }
}
BENCHMARK(BM_LibpngFinishRead)->Unit(benchmark::kMillisecond);

}  // namespace

// A zone of a 4,096 x 4,096 colour JPEG through the JPEG plug-in (the built module, as the host
// calls it), at full size and at a quarter of each side, beside libjpeg-turbo's own tjDecompress2
// of the same file (read from disk each time, as the plug-in does) to B, G, R at the same sizes.
#include <turbojpeg.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/plugins/PlugInImagenBench.h"

namespace {

using namespace bench_plugin;

constexpr int kLado = 4096;

// The test image, written once by libjpeg-turbo (quality 90, 4:2:0).
const std::string& Fichero()
{
    static const std::string path = [] {
        const std::string carpeta = std::filesystem::temp_directory_path().string() + "/orvex-bench-jpeg";
        std::filesystem::create_directories(carpeta);
        const std::string p = carpeta + "/map4096.jpg";
        std::vector<uint8_t> rgb(size_t(kLado) * kLado * 3);
        uint32_t semilla = 12345;
        for (int y = 0; y < kLado; ++y)
            for (int x = 0; x < kLado; ++x) Pixel_Mapa(uint32_t(x), uint32_t(y), semilla, &rgb[(size_t(y) * kLado + size_t(x)) * 3]);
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

void BM_AbreZona(benchmark::State& state)
{
    static const Modulo m(ORVEX_JPEG_PLUGIN);
    Zonas(state, m, Fichero(), kLado, int(state.range(0)));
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
        if (Buffer().size() < fila * size_t(salida)) Buffer().resize(fila * size_t(salida));
        if (tjDecompress2(t, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size(),
                          Buffer().data(), salida, int(fila), salida, TJPF_BGR, 0) != 0)
            std::abort();
        benchmark::DoNotOptimize(Buffer().data());
    }
    tjDestroy(t);
}
BENCHMARK(BM_TjDecompress2)->Arg(kLado)->Arg(kLado / 4)->Unit(benchmark::kMillisecond);

}  // namespace

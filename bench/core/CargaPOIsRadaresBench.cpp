// The document's loading of the speed-camera folder (TDatos_Velantis::Carga_POIs_Radares, inline)
// over 1,000 camera lists, each with a ".bmp" and a ".wav" beside it, and beside it in the same
// run one std::filesystem listing of the folder plus std::ifstream reads of the same files. The
// counters give milliseconds per load of both and our time over the plain reads'.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/TConfig.h"
#include "bench/geodesy/DatumsEnviados.h"
#include "core/TDatos_Velantis.h"
#include "platform/files/Mounts.h"

namespace {

constexpr int kListas = 1000;

const char kUnaBaliza[] =
    "G  WGS 84\r\nU  1\r\nW  CAM001 A 41.5000000000\xBAN 2.2500000000\xBA" "E 01-JAN-2020 10:00:00 12.000000 c\r\n";

// The document without a viewer.
class Documento : public TDatos_Velantis {
public:
    void Ajusta_Vista(bool, TElementoGPS*) override {}
    void Pide_Repintado() override {}
    void Pide_Repintado2() override {}
};

// A temporary "\My Documents" holding the camera folder, removed at the end.
class Carpeta {
public:
    Carpeta()
    {
        char plantilla[] = "/tmp/orvex-bench-cams-XXXXXX";
        if (!mkdtemp(plantilla)) std::abort();
        raiz = plantilla;
        camaras = raiz + "/cams";
        std::filesystem::create_directory(camaras);
        for (int i = 0; i < kListas; ++i) {
            const std::string base = camaras + "/cam" + std::to_string(i);
            std::ofstream(base + ".wpt", std::ios::binary) << kUnaBaliza;
            std::ofstream(base + ".bmp", std::ios::binary) << "BM";
            std::ofstream(base + ".wav", std::ios::binary) << "RIFF";
        }
        plat::SetMounts({{u"\\My Documents", raiz, "", false}});
    }
    ~Carpeta()
    {
        plat::ResetMounts();
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }
    std::string raiz, camaras;
};

void BM_CargaPOIsRadares(benchmark::State& state)
{
    Carga_Datums_Enviados();
    Carpeta carpeta;
    TConfig config;
    config.Init();
    TConfig* anterior = Config;
    Config = &config;
    config.Directorios.POIs = "\\My Documents\\none";
    config.Directorios.SpeedCams = "\\My Documents\\cams";

    double nuestro = 0, referencia = 0;
    size_t listas = 0, bytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            Documento doc;
            doc.Carga_POIs_Radares(true);
            listas = size_t(doc.balizas_poi.elementos.Num());
        }
        auto t1 = std::chrono::steady_clock::now();
        bytes = 0;
        for (const auto& e : std::filesystem::directory_iterator(carpeta.camaras)) {
            std::ifstream in(e.path(), std::ios::binary);
            bytes += std::string(std::istreambuf_iterator<char>(in), {}).size();
        }
        auto t2 = std::chrono::steady_clock::now();
        nuestro += std::chrono::duration<double, std::milli>(t1 - t0).count();
        referencia += std::chrono::duration<double, std::milli>(t2 - t1).count();
        benchmark::DoNotOptimize(bytes);
    }
    Config = anterior;
    if (listas != size_t(kListas)) state.SkipWithError("not every camera list loaded");
    const double n = double(state.iterations());
    state.counters["ms_carga"] = nuestro / n;
    state.counters["ms_ifstream"] = referencia / n;
    state.counters["ratio"] = referencia > 0 ? nuestro / referencia : 0;
}
BENCHMARK(BM_CargaPOIsRadares)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

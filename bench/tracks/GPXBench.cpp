// Reading a 50 MB GPX file (200 waypoints, one track of about 460,000 points with ele, time and
// sat, written by tools/gen_big_gpx.py at run time): Lee_GPX_KML, gpsbabel converting it to GPX
// into /dev/null, and the XML reader alone with callbacks that keep nothing, each in a child
// process so that its wall time and peak resident memory (wait4) are its own. Reports seconds,
// MB/s, the peak memory against the file size, and the speed against gpsbabel's.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/TItemXML.h"
#include "base/TParserXML.h"
#include "data/TElementoGPS.h"
#include "platform/files/Mounts.h"
#include "support/DatumsEnviados.h"
#include "tracks/GPX_KML.h"

namespace {

// The generated file in a temporary folder mounted as "\".
class FicheroGrande {
public:
    FicheroGrande()
    {
        char templ[] = "/tmp/orvex-bench-gpx-XXXXXX";
        if (!mkdtemp(templ)) return;
        folder = templ;
        const std::string orden = std::string("/usr/bin/python3 ") + ORVEX_SOURCE_DIR + "/tools/gen_big_gpx.py " + folder +
                                  "/big.gpx";
        if (std::system(orden.c_str()) != 0) return;
        std::error_code ec;
        size = static_cast<int64_t>(std::filesystem::file_size(folder + "/big.gpx", ec));
        if (ec) size = 0;
    }
    ~FicheroGrande()
    {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    int64_t size = 0;
};

const FicheroGrande& Fichero()
{
    static const FicheroGrande f;
    return f;
}

struct Resultado {
    double segundos = 0;
    double pico_MB = 0;
    bool ok = false;
};

// Runs body in a child process (its exit status is body's answer) and measures it.
template <class F>
Resultado En_Hijo(F body)
{
    Resultado r;
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) _exit(body() ? 0 : 1);
    int status = 0;
    rusage uso{};
    if (wait4(pid, &status, 0, &uso) != pid) return r;
    r.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    r.pico_MB = double(uso.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// gpsbabel's time, the reference of the ratios; measured by the first benchmark.
double segundos_gpsbabel = 0;

void Informa(benchmark::State& state, const Resultado& r)
{
    const double mb = double(Fichero().size) / 1e6;
    state.counters["seconds"] = r.segundos;
    state.counters["MB_per_s"] = mb / r.segundos;
    state.counters["peak_MB"] = r.pico_MB;
    state.counters["peak_per_file_size"] = r.pico_MB * 1024.0 * 1024.0 / double(Fichero().size);
    if (segundos_gpsbabel > 0) state.counters["times_faster_than_gpsbabel"] = segundos_gpsbabel / r.segundos;
}

template <class F>
void Mide(benchmark::State& state, F body)
{
    if (Fichero().size == 0) {
        state.SkipWithError("cannot generate the file");
        return;
    }
    DString error;
    if (!Carga_Datums_Enviados(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    plat::SetMounts({{u"\\", Fichero().folder, "", false}});
    Resultado r;
    for (auto _ : state) {
        r = En_Hijo(body);
        if (!r.ok) {
            state.SkipWithError("the child failed");
            return;
        }
        state.SetIterationTime(r.segundos);
    }
    Informa(state, r);
}

void BM_Gpsbabel(benchmark::State& state)
{
    const std::string orden = "gpsbabel -i gpx -f " + Fichero().folder + "/big.gpx -o gpx -F /dev/null";
    Mide(state, [&] { return execl("/bin/sh", "sh", "-c", orden.c_str(), static_cast<char*>(nullptr)) == 0; });
    if (state.counters.count("seconds")) segundos_gpsbabel = state.counters["seconds"];
}

void BM_Lee_GPX_KML(benchmark::State& state)
{
    Mide(state, [] {
        TParserXML parser;
        VectorP<TElementoGPS> lista(0, 10, true);
        DString error;
        return Lee_GPX_KML(parser, "\\big.gpx", lista, error, nullptr) && lista.Num() == 2;
    });
}

intptr_t Elemento(void*, intptr_t, const char* nombre)
{
    return nombre[0] == 'w' || nombre[0] == 't' ? 1 : 0;
}
void Hijo(void*, intptr_t, TItemXML&) {}
void Fin(void*, intptr_t) {}

void BM_TParserXML_Solo(benchmark::State& state)
{
    Mide(state, [] {
        TParserXML parser;
        parser.Func_Elemento = Elemento;
        parser.Func_Hijo = Hijo;
        parser.Func_Fin = Fin;
        TItemXML raiz("gpx");
        DString error;
        return parser.Lee_Fichero("\\big.gpx", raiz, error);
    });
}

}  // namespace

// gpsbabel first: the other two report their speed against it.
BENCHMARK(BM_Gpsbabel)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Lee_GPX_KML)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_TParserXML_Solo)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The XML reader on a large track log: a GPX file of about 50 MB (track points with elevation
// and time, comments and entity references), made once, read through callbacks that keep
// nothing but a sum. Reports MB/s and the growth of the peak resident memory over the read,
// which stays within a few MB whatever the size; xmllint --stream --noout on the same file is
// the reference.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/TParserXML.h"
#include "platform/files/Mounts.h"

namespace {

constexpr int64_t kBytes = 50 * 1000 * 1000;

// A temporary folder mounted as "\" holding "\track.gpx", written piece by piece.
class FicheroGPX {
public:
    FicheroGPX()
    {
        char templ[] = "/tmp/orvex-bench-xml-XXXXXX";
        if (!mkdtemp(templ)) return;
        folder = templ;
        FILE* f = std::fopen((folder + "/track.gpx").c_str(), "wb");
        if (!f) return;
        std::string s =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!-- a track log made for the benchmark -->\n"
            "<gpx version=\"1.1\" creator=\"Bench &amp; Co\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "  <trk>\n    <name>Caf\xC3\xA9 &lt;1&gt;</name>\n    <trkseg>\n";
        for (int64_t i = 0; size + int64_t(s.size()) < kBytes; ++i) {
            char punto[256];
            const int n = std::snprintf(
                    punto, sizeof punto,
                    "      <trkpt lat=\"%.7f\" lon=\"%.7f\">\n        <ele>%.1f</ele>\n"
                    "        <time>2024-05-21T%02d:%02d:%02dZ</time>\n      </trkpt>\n",
                    41.0 + double(i % 100000) * 1e-6, 2.0 + double(i % 77777) * 1e-6, 100.0 + double(i % 1000) * 0.5,
                    int(i / 3600 % 24), int(i / 60 % 60), int(i % 60));
            s.append(punto, size_t(n));
            if (i % 100 == 0)
                s += "      <!-- lap " + std::to_string(i / 100) + " -->\n      <trkpt lat=\"41.5\" lon=\"2.1\">"
                     "<name>P&amp;" + std::to_string(i) + " &#233;&#x20AC;</name></trkpt>\n";
            if (s.size() > 1 << 20) {
                size += int64_t(std::fwrite(s.data(), 1, s.size(), f));
                s.clear();
            }
        }
        s += "    </trkseg>\n  </trk>\n</gpx>\n";
        size += int64_t(std::fwrite(s.data(), 1, s.size(), f));
        if (std::fclose(f) != 0) size = 0;
    }
    ~FicheroGPX()
    {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    std::string folder;
    int64_t size = 0;
};

const FicheroGPX& Fichero()
{
    static const FicheroGPX file;
    return file;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
int64_t Memoria_kB(const char* campo)
{
    std::ifstream in("/proc/self/status");
    std::string linea;
    const std::string clave = std::string(campo) + ":";
    while (std::getline(in, linea))
        if (linea.compare(0, clave.size(), clave) == 0) return std::atoll(linea.c_str() + clave.size());
    return -1;
}

// Restarts the peak resident memory at the current one.
void Reinicia_Pico()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Suma {
    int64_t total = 0;
    int64_t puntos = 0;
};

intptr_t Elemento(void*, intptr_t, const char* nombre) { return std::strcmp(nombre, "trkpt") == 0 ? 1 : 0; }

void Hijo(void* ctx, intptr_t, TItemXML& nodo)
{
    static_cast<Suma*>(ctx)->total += nodo.texto.strlen() + nodo.Num_Hijos();
}

void Fin(void* ctx, intptr_t) { ++static_cast<Suma*>(ctx)->puntos; }

void BM_LeeGPXConCallbacks(benchmark::State& state)
{
    const int64_t size = Fichero().size;
    if (size == 0) {
        state.SkipWithError("cannot write the track");
        return;
    }
    plat::SetMounts({{u"\\", Fichero().folder, "", false}});
    int64_t crecimiento_kB = 0;
    Suma suma;
    for (auto _ : state) {
        const int64_t inicio = Memoria_kB("VmRSS");
        Reinicia_Pico();
        TParserXML parser;
        parser.contexto = &suma;
        parser.Func_Elemento = Elemento;
        parser.Func_Hijo = Hijo;
        parser.Func_Fin = Fin;
        TItemXML raiz("");
        DString error;
        if (!parser.Lee_Fichero("\\track.gpx", raiz, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const int64_t pico = Memoria_kB("VmHWM") - inicio;
        if (pico > crecimiento_kB) crecimiento_kB = pico;
    }
    benchmark::DoNotOptimize(suma.total);
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["points"] = double(suma.puntos) / double(state.iterations());
    state.counters["peak_rss_growth_MB"] = double(crecimiento_kB) / 1024.0;
}

void BM_XmllintStream(benchmark::State& state)
{
    const int64_t size = Fichero().size;
    const std::string orden = "xmllint --stream --noout " + Fichero().folder + "/track.gpx";
    for (auto _ : state) {
        if (std::system(orden.c_str()) != 0) {
            state.SkipWithError("xmllint failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}

}  // namespace

BENCHMARK(BM_LeeGPXConCallbacks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmllintStream)->Unit(benchmark::kMillisecond)->UseRealTime();

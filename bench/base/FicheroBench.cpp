// Text reading through the token file: 20 MB of CR LF lines read by get_linea and word by word
// by operator>>, on the stream path and on the handle path with the read cache.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/TFicheroOLM.h"
#include "platform/files/Mounts.h"

namespace {

constexpr int64_t kBytes = 20 * 1000 * 1000;

// A temporary folder mounted as "\" holding "\text.txt", made once for every case.
class TextFile {
public:
    TextFile()
    {
        char templ[] = "/tmp/orvex-bench-XXXXXX";
        if (!mkdtemp(templ)) return;
        folder = templ;
        plat::SetMounts({{u"\\", folder, "", false}});
        std::string text;
        text.reserve(size_t(kBytes) + 64);
        for (int i = 0; int64_t(text.size()) < kBytes; ++i)
            text += std::to_string(i) + " 56.75 abcdef\t" + std::to_string(i % 97) + " ;note\r\n";
        if (FILE* f = std::fopen((folder + "/text.txt").c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
            size = int64_t(text.size());
        }
    }
    ~TextFile()
    {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    std::string folder;
    int64_t size = 0;
};

const TextFile& Fichero()
{
    static const TextFile file;
    return file;
}

void BM_GetLinea(benchmark::State& state)
{
    const int flags = int(state.range(0));
    const int64_t size = Fichero().size;
    DString line;
    for (auto _ : state) {
        TFicheroOLM f;
        if (!f.Abre("\\text.txt", flags)) {
            state.SkipWithError("cannot open the text");
            return;
        }
        int64_t lines = 0;
        while (!f.eof()) {
            f.get_linea(line);
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_Palabras(benchmark::State& state)
{
    const int flags = int(state.range(0));
    const int64_t size = Fichero().size;
    for (auto _ : state) {
        TFicheroOLM f;
        if (!f.Abre("\\text.txt", flags)) {
            state.SkipWithError("cannot open the text");
            return;
        }
        int32_t n = 0, k = 0;
        double d = 0;
        DString word;
        int64_t sum = 0;
        while (!f.eof()) {
            f >> n >> d >> word >> k;
            sum += n + k;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// 9: text read on the stream path; 4105: text read on the handle path with the read cache.
BENCHMARK(BM_GetLinea)->Arg(9)->Arg(4105)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Palabras)->Arg(9)->Arg(4105)->Unit(benchmark::kMillisecond);

}  // namespace

// A registry key of 100,000 values (the first argument): opening and closing it untouched, and
// opening it, setting one value and closing it (which reads and writes the whole key file).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/files/Mounts.h"
#include "platform/registry/Registry.h"

namespace {

constexpr char16_t kKey[] = u"SOFTWARE\\Velantis\\Bench";

// A temporary program folder holding a key of n values, removed at the end.
class Clave {
public:
    explicit Clave(int n)
    {
        char templ[] = "/tmp/orvex-regbench-XXXXXX";
        top = mkdtemp(templ);
        plat::SetMounts({{u"\\OrvexSkyrel", top, "", false}});
        plat::RegKey key = plat::RegCreateKey(kKey);
        for (int i = 0; i < n; ++i) {
            const std::string name = "Valor" + std::to_string(i);
            plat::RegSetValue(key, std::u16string(name.begin(), name.end()).c_str(), u"texto del valor");
        }
        plat::RegCloseKey(key);
    }
    ~Clave()
    {
        plat::ResetMounts();
        std::filesystem::remove_all(top);
    }
    std::string top;
};

void BM_AbreYCierra(benchmark::State& state)
{
    const Clave clave(int(state.range(0)));
    for (auto _ : state) {
        plat::RegKey key = plat::RegOpenKey(kKey);
        if (!key) state.SkipWithError("the key does not open");
        plat::RegCloseKey(key);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AbreYCierra)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AbreCambiaYCierra(benchmark::State& state)
{
    const Clave clave(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        plat::RegKey key = plat::RegOpenKey(kKey);
        const std::u16string texto = u"cambio " + std::u16string(1, char16_t(u'a' + n++ % 26));
        plat::RegSetValue(key, u"VALOR99", texto.c_str());
        if (!plat::RegCloseKey(key)) state.SkipWithError("the key was not written");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AbreCambiaYCierra)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// The skin reader and the image cache of a page: parsing a 2,000-element page file beside
// libxml2 checking the same text well-formed (what xmllint --noout does), and the image look-ups
// of a page: a cached image, a missing one, and a sweep of 16 cells cut from a strip.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../../tests/support/EscribeBMP.h"
#include "../../../tests/ui/framework/RecordingEngine.h"
#include "platform/files/Mounts.h"
#include "ui/framework/TPDAUIEngineResources.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

constexpr int kElementos = 2000;

// A page of 2,000 labels with a dozen attributes each, indented as page files are.
const std::string& Pagina()
{
    static const std::string texto = [] {
        std::string t = "<?xml version=\"1.0\"?>\n<page id=\"big\" >\n  <box layout=\"vertical\" >\n";
        for (int i = 0; i < kElementos; ++i)
            t += "    <label id=\"l" + std::to_string(i) + "\" left=\"" + std::to_string(i % 200) +
                 "\" width=\"100,120\" height=\"20\" padding=\"2\" border=\"Solid 1 #102030\" foreground=\"#FFFFFF\" "
                 "background=\"#203040\" backgroundPressed=\"#304050\" label=\"Item " + std::to_string(i) +
                 "\" onCommand=\"select\" fontSize=\"12\" />\n";
        return t + "  </box>\n</page>\n";
    }();
    return texto;
}

void BM_Parse_Pagina(benchmark::State& state)
{
    const std::string& t = Pagina();
    for (auto _ : state) {
        TPDAUIEngineXml raiz;
        benchmark::DoNotOptimize(raiz.Parse(t.data(), static_cast<int32_t>(t.size())));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(t.size()));
}
BENCHMARK(BM_Parse_Pagina)->Unit(benchmark::kMillisecond);

void BM_Parse_Pagina_libxml2(benchmark::State& state)
{
    const std::string& t = Pagina();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(t.data(), static_cast<int>(t.size()), "page.xml", nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(t.size()));
}
BENCHMARK(BM_Parse_Pagina_libxml2)->Unit(benchmark::kMillisecond);

// A skin folder with one image and a strip of 16 cells of 16 x 16, mounted as the program folder.
struct Skin {
    Skin()
    {
        char plantilla[] = "/tmp/orvex-bench-skin-XXXXXX";
        carpeta = mkdtemp(plantilla);
        std::filesystem::create_directories(carpeta + "/skins/default");
        Escribe("btn.bmp", EscribeBMP(48, 48, 24, {}, [](int x, int y) { return uint32_t(x * 5) << 16 | uint32_t(y * 5); }));
        Escribe("icons.bmp", EscribeBMP(256, 16, 24, {}, [](int x, int) { return uint32_t(x / 16) * 0x101010u; }));
        plat::SetMounts({{u"\\OrvexSkyrel", carpeta, "", false}, {u"\\", carpeta, "", false}});
        engine.skinsFolder = "\\OrvexSkyrel\\skins";
        engine.skinName = "default";
        engine.defaultSkinName = "default";
        engine.bitmapExtension = "bmp";
    }
    ~Skin()
    {
        plat::ResetMounts();
        std::filesystem::remove_all(carpeta);
    }
    void Escribe(const char* name, const std::string& bytes)
    {
        std::ofstream(carpeta + "/skins/default/" + name, std::ios::binary) << bytes;
    }
    std::string carpeta;
    RecordingEngine engine;
};

void BM_GetImage_Acierto(benchmark::State& state)
{
    Skin skin;
    TPDAUIEngineResources r(&skin.engine);
    r.GetImage("btn");
    for (auto _ : state) benchmark::DoNotOptimize(r.GetImage("btn"));
}
BENCHMARK(BM_GetImage_Acierto);

void BM_GetImage_Fallo(benchmark::State& state)
{
    Skin skin;
    TPDAUIEngineResources r(&skin.engine);
    for (auto _ : state) benchmark::DoNotOptimize(r.GetImage("missing"));
}
BENCHMARK(BM_GetImage_Fallo);

// The 16 cells of a strip cut into an empty cache: one read of the strip, then the cuts.
void BM_GetSubImage_16_Celdas(benchmark::State& state)
{
    Skin skin;
    TPDAUIEngineResources r(&skin.engine);
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i) benchmark::DoNotOptimize(r.GetSubImage("icons", i, 16, 16));
        state.PauseTiming();
        r.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_GetSubImage_16_Celdas);

// The same sweep once every cell is cached.
void BM_GetSubImage_16_Celdas_Cache(benchmark::State& state)
{
    Skin skin;
    TPDAUIEngineResources r(&skin.engine);
    for (int i = 0; i < 16; ++i) r.GetSubImage("icons", i, 16, 16);
    for (auto _ : state)
        for (int i = 0; i < 16; ++i) benchmark::DoNotOptimize(r.GetSubImage("icons", i, 16, 16));
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_GetSubImage_16_Celdas_Cache);

}  // namespace

// Opening the default skin's sample page: from its XML file styled by the skin's sheet, against
// its compiled form (".rpage") written from the same page. Both go through the page's OpenPage
// from a skin folder on disk; the sheet is parsed once, as the skin set-up does, or with every
// opening in the third case.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../../tests/ui/framework/PaginaPrueba.h"
#include "../../../tests/ui/framework/RecordingEngine.h"
#include "base/TFicheroOLM.h"
#include "platform/files/Mounts.h"

namespace {

namespace fs = std::filesystem;

const std::string kDefault = ORVEX_SOURCE_DIR "/data/symbols/skins/default/";

std::string Lee(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A skin folder holding the sample page as XML ("pageSample") and compiled ("pageCompiled"),
// mounted as the program folder.
struct Skin {
    Skin()
    {
        char plantilla[] = "/tmp/orvex-bench-page-XXXXXX";
        carpeta = mkdtemp(plantilla);
        fs::create_directories(carpeta + "/skins/default");
        for (const char* f : {"pageSample.xml", "styles.css"}) fs::copy_file(kDefault + f, carpeta + "/skins/default/" + f);
        plat::SetMounts({{u"\\OrvexSkyrel", carpeta, "", false}, {u"\\", carpeta, "", false}});
        engine.skinsFolder = "\\OrvexSkyrel\\skins";
        engine.skinName = "default";
        engine.defaultSkinName = "default";
        engine.bitmapExtension = "bmp";
        hoja = Lee(kDefault + "styles.css");
        engine.styleSheet.Parse(hoja.c_str());
        PaginaPrueba xml(&engine, "pageSample");
        xml.Load(&engine, &xml, nullptr, nullptr, nullptr);
        TFicheroOLM f;
        f.Abre(TStringNomFitx("\\OrvexSkyrel\\skins\\default\\pageCompiled.rpage"), kFichEscribe | kFichBinario);
        f.Set_Long_Str_Bin(2);
        xml.SaveCompiled(f);
        f.Cierra();
    }
    ~Skin()
    {
        plat::ResetMounts();
        fs::remove_all(carpeta);
    }
    // Opens the page of that name once; the number of its elements.
    int Abre(const char* name)
    {
        PaginaPrueba p(&engine, name);
        p.Load(&engine, &p, nullptr, nullptr, nullptr);
        VectorP<TPDAUIEngineElement> todos(10, 10, false);
        p.CollectElements(todos, false);
        engine.calls.clear();
        return todos.Num();
    }
    std::string carpeta;
    std::string hoja;
    RecordingEngine engine;
};

void BM_Abre_Pagina_Xml(benchmark::State& state)
{
    Skin skin;
    for (auto _ : state) benchmark::DoNotOptimize(skin.Abre("pageSample"));
    state.counters["elements"] = skin.Abre("pageSample");
}
BENCHMARK(BM_Abre_Pagina_Xml)->Unit(benchmark::kMicrosecond);

void BM_Abre_Pagina_Xml_Con_Hoja(benchmark::State& state)
{
    Skin skin;
    for (auto _ : state) {
        skin.engine.styleSheet.Parse(skin.hoja.c_str());
        benchmark::DoNotOptimize(skin.Abre("pageSample"));
    }
}
BENCHMARK(BM_Abre_Pagina_Xml_Con_Hoja)->Unit(benchmark::kMicrosecond);

void BM_Abre_Pagina_Compilada(benchmark::State& state)
{
    Skin skin;
    for (auto _ : state) benchmark::DoNotOptimize(skin.Abre("pageCompiled"));
    state.counters["elements"] = skin.Abre("pageCompiled");
}
BENCHMARK(BM_Abre_Pagina_Compilada)->Unit(benchmark::kMicrosecond);

}  // namespace

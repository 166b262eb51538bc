// The engine's settings: changing assignments over every bound setting, each written to the INI
// text, the registry mirror and (at most every 10 s) gps.ini; the registry writes alone, to give
// their share; the start-up step on a gps.ini that holds every key; and large gps.ini files
// loaded, changed and saved.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/DString.h"
#include "base/CodePage.h"
#include "base/TStringNomFitx.h"
#include "base/TSymbianIniManager.h"
#include "base/TConfig.h"
#include "platform/files/Mounts.h"
#include "platform/registry/Registry.h"

namespace {

// Assignments per benchmark iteration.
constexpr int kAsignaciones = 10000;

// One row of the settings table.
struct Ajuste {
    std::string seccion, clave, tipo;
};

// The bound settings of the table beside the sources.
std::vector<Ajuste> Lee_Tabla()
{
    const std::filesystem::path fuente(__FILE__);
    std::ifstream in(fuente.parent_path().parent_path().parent_path() / "engine/base/tconfig_members.tsv");
    std::vector<Ajuste> ajustes;
    std::string linea;
    std::getline(in, linea);
    while (std::getline(in, linea)) {
        std::vector<std::string> c;
        std::stringstream ss(linea);
        for (std::string celda; std::getline(ss, celda, '\t');) c.push_back(celda);
        if (c.size() != 6 || c[5].find("(in memory only)") != std::string::npos) continue;
        ajustes.push_back({c[1], c[2].substr(1, c[2].size() - 2), c[3]});
    }
    return ajustes;
}

// A text of the setting's type that differs for every n.
std::string Valor(const Ajuste& a, int n)
{
    const std::string s = std::to_string(n);
    if (a.tipo == "int") return s;
    if (a.tipo == "bool") return n % 2 ? "1" : "0";
    if (a.tipo == "real") return s + ".25";
    if (a.tipo == "font") return "\"Tahoma\"" + s + " 400 0 0 0 0 0";
    if (a.tipo == "date-time") return std::to_string(1 + n % 28) + "-JAN-2001 00:00:00";
    if (a.tipo == "time difference") return "00:00:" + s;
    return "v" + s;
}

// Temporary program, documents and root folders for the run.
class Carpetas {
public:
    Carpetas()
    {
        char templ[] = "/tmp/orvex-config-bench-XXXXXX";
        top = mkdtemp(templ);
        for (const char* d : {"data", "docs", "root"}) std::filesystem::create_directory(top + "/" + d);
        plat::SetMounts({{u"\\OrvexSkyrel", top + "/data", "", false},
                         {u"\\My Documents", top + "/docs", "", false},
                         {u"\\", top + "/root", "", false}});
        TStringNomFitx::DeleteGlobals();
    }
    ~Carpetas()
    {
        plat::ResetMounts();
        TStringNomFitx::DeleteGlobals();
        std::filesystem::remove_all(top);
    }
    std::string top;
};

void BM_AsignacionesQueCambian(benchmark::State& state)
{
    const Carpetas carpetas;
    const std::vector<Ajuste> ajustes = Lee_Tabla();
    TConfig config;
    config.Inicializa();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kAsignaciones; ++i, ++n) {
            const Ajuste& a = ajustes[n % ajustes.size()];
            config.SetValorStr(a.seccion.c_str(), a.clave.c_str(), Valor(a, n).c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * kAsignaciones);
}
BENCHMARK(BM_AsignacionesQueCambian)->Unit(benchmark::kMillisecond);

// What the registry mirror costs of the assignments above: the same writes, registry only.
void BM_EscriturasDelRegistro(benchmark::State& state)
{
    const Carpetas carpetas;
    const std::vector<Ajuste> ajustes = Lee_Tabla();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kAsignaciones; ++i, ++n) {
            const Ajuste& a = ajustes[n % ajustes.size()];
            const DUString ruta(("SOFTWARE\\Velantis\\" + a.seccion).c_str(), -1, 0);
            const DUString clave(a.clave.c_str(), -1, 0);
            const DUString valor(Valor(a, n).c_str(), -1, 0);
            plat::RegKey key = plat::RegCreateKey(ruta.c_str());
            plat::RegSetValue(key, clave.c_str(), valor.c_str());
            plat::RegCloseKey(key);
        }
    }
    state.SetItemsProcessed(state.iterations() * kAsignaciones);
}
BENCHMARK(BM_EscriturasDelRegistro)->Unit(benchmark::kMillisecond);

// The INI text's share: the same changes made to the INI manager alone.
void BM_EscriturasDelIni(benchmark::State& state)
{
    const Carpetas carpetas;
    const std::vector<Ajuste> ajustes = Lee_Tabla();
    TSymbianIniManager ini;
    ini.Lee("\\OrvexSkyrel\\gps.ini");
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kAsignaciones; ++i, ++n) {
            const Ajuste& a = ajustes[n % ajustes.size()];
            ini.WritePrivateProfileString(a.seccion.c_str(), a.clave.c_str(), Valor(a, n).c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * kAsignaciones);
}
BENCHMARK(BM_EscriturasDelIni)->Unit(benchmark::kMillisecond);

// Inicializa on a gps.ini with every key; with the argument 1 every setting is then read once.
void BM_Inicializa(benchmark::State& state)
{
    const Carpetas carpetas;
    const std::vector<Ajuste> ajustes = Lee_Tabla();
    std::string ini;
    for (size_t i = 0; i < ajustes.size(); ++i) {
        if (i == 0 || ajustes[i].seccion != ajustes[i - 1].seccion) ini += "[" + ajustes[i].seccion + "]\r\n";
        ini += ajustes[i].clave + "=" + Valor(ajustes[i], int(i) + 2) + "\r\n";
    }
    const std::string fichero = carpetas.top + "/data/gps.ini";
    const bool lee_todo = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(fichero, std::ios::binary) << ini;
        auto config = std::make_unique<TConfig>();
        state.ResumeTiming();
        config->Inicializa();
        if (lee_todo) {
            DString texto;
            for (const Ajuste& a : ajustes) config->GetValorStr(a.seccion.c_str(), a.clave.c_str(), texto);
        }
        state.PauseTiming();
        config.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Inicializa)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A large gps.ini (first argument in MiB) loaded, one setting changed and saved; with the second
// argument 1 the file is one key line holding the whole size.
void BM_IniGrande(benchmark::State& state)
{
    const Carpetas carpetas;
    const size_t bytes = size_t(state.range(0)) << 20;
    std::string ini = "[A]\r\n";
    if (state.range(1) != 0) {
        ini += "v=" + std::string(bytes - ini.size() - 4, 'x') + "\r\n";
    } else {
        for (int n = 0; ini.size() < bytes; ++n) ini += "clave" + std::to_string(n) + "=valor de la clave\r\n";
    }
    const std::string fichero = carpetas.top + "/data/gps.ini";
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(fichero, std::ios::binary) << ini;
        state.ResumeTiming();
        TSymbianIniManager manager;
        manager.Lee("\\OrvexSkyrel\\gps.ini");
        manager.WritePrivateProfileString("A", "nueva", "1");
        if (!manager.Graba()) state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ini.size()));
}
BENCHMARK(BM_IniGrande)->Args({10, 0})->Args({80, 0})->Args({200, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

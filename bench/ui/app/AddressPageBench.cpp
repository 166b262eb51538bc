// One key press on the address page (the search, the list rebuilt, the keys enabled, the page
// painted) with the generated index of 50,000 cities and 1,000,000 streets behind the least
// vector map, beside the street index's own search for the same queries. Each iteration types
// one letter and takes it back: the city queries "BA" and "B", or the street queries "MA" and
// "M" in the largest city. The index is the one bench_vector writes into $TMPDIR (written here
// when missing, about a minute).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../../../tests/ui/framework/MotorVentanaPrueba.h"
#include "base/TStringNomFitx.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "platform/files/Mounts.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TSkyrelApp.h"
#include "vector/TBuscadorCalles.h"
#include "vector/TFicheroThreaded.h"
#include "vector/TMapaVectorialBase.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCiudades = 50000;
constexpr int kCalles = 1000000;
constexpr int kDelante = 5;

class AppBench : public TSkyrelApp {
public:
    AppBench() : TSkyrelApp(nullptr, u"") {}
    void OnQuit() override {}
};

// The skin and the index under a mounted root, the interface engine on a headless window, the
// document whose map set holds the least vector map over the index, and the application.
struct Entorno {
    Entorno()
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string indices = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvex-address-index";
        fs::create_directories(indices);
        const std::string indice = indices + "/index.bin", nombres = indices + "/names.txt";
        if (!fs::exists(indice) || !fs::exists(nombres)) {
            const std::string cmd = "python3 " ORVEX_SOURCE_DIR "/tools/write_address_index.py " + indice + " --big " +
                                    std::to_string(kCiudades) + " " + std::to_string(kCalles) + " --names " + nombres;
            if (std::system(cmd.c_str()) != 0) std::abort();
        }
        char plantilla[] = "/tmp/orvex-bench-address-XXXXXX";
        carpeta = mkdtemp(plantilla);
        fs::create_directories(carpeta + "/skins");
        fs::copy(ORVEX_SOURCE_DIR "/data/symbols/skins/default", carpeta + "/skins/default");
        fs::create_symlink(indice, carpeta + "/index.bin");
        plat::SetMounts({{u"\\", carpeta, "", false}});
        motor = std::make_unique<MotorVentanaPrueba>(1, 0, 480, 640);
        motor->skinsFolder = "\\skins";
        DString nombre("default");
        motor->SetSkin(nombre, 0);
        app.uiEngine = motor.get();
        doc = std::make_unique<TDatos_Velantis_Pocket>(&visor);
        app.engine.datos = doc.get();
        if (!Abre(fichero_mapa, *new_indice())) std::abort();
        auto* mapa = new TMapa(&doc->Charts());
        mapa->Set_Nombre("big.mpvf");
        auto* v = new TMapaVectorialBase();
        v->Set_Indice_Calles(indice_mapa);
        mapa->Set_Mapa_Vectorial(v);
        DString mensaje;
        bool cancelado = false;
        if (!doc->Charts().Anyade_Mapa(mapa, 0, mensaje, cancelado)) std::abort();
    }
    ~Entorno()
    {
        doc->Charts().Vacia();
        app.engine.datos = nullptr;
        app.uiEngine = nullptr;
        motor->pageStack.Vacia(false);
        motor.reset();
        plat::ResetMounts();
        fs::remove_all(carpeta);
    }
    TBuscadorCalles* new_indice()
    {
        indice_mapa = new TBuscadorCalles(nullptr, 1252);
        return indice_mapa;
    }
    static bool Abre(TFicheroThreaded& f, TBuscadorCalles& index)
    {
        if (!f.Abre(TStringNomFitx("\\index.bin"), kFichLee | kFichBinario)) return false;
        f.Posicionate(kDelante);
        return index.Lee(f);
    }
    std::string carpeta;
    std::unique_ptr<MotorVentanaPrueba> motor;
    TVisor_VelantisPocket visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    TFicheroThreaded fichero_mapa;
    TBuscadorCalles* indice_mapa = nullptr;  // the map's
    AppBench app;
};

Entorno& E()
{
    static Entorno* e = new Entorno();
    return *e;
}

// The page at the city step ("B" typed), or at the street step of the largest city (the last
// entry) with "M" typed.
void Prepara(TPageMenuAddress& p, bool calles)
{
    p.Load(E().motor.get(), nullptr, nullptr, nullptr, nullptr);
    E().motor->pageStack.Inserta_En(&p);
    if (calles) {
        TGeoCode ciudad;
        ciudad.city_index = kCiudades;
        p.candidatos.Vacia(true);
        p.candidatos.Inserta_En(new TGeoCode(ciudad));
        p.RaiseCommand("SetSearchTypeStreet0");
        p.KeyPressed("M");
    } else {
        p.KeyPressed("B");
    }
}

void BM_Page_KeyPress(benchmark::State& state, bool calles)
{
    TPageMenuAddress p(&E().app, DString(""), TPageMenuAddress::kModoDevuelve);
    Prepara(p, calles);
    // The index lists only exact names when more match than asked for.
    state.counters["candidates"] = p.candidatos.Num();
    for (auto _ : state) {
        p.KeyPressed("A");
        E().motor->Repaint(1);
        p.KeyPressed("<");
        E().motor->Repaint(1);
    }
    E().motor->pageStack.Remove(&p);
}
BENCHMARK_CAPTURE(BM_Page_KeyPress, City, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page_KeyPress, StreetLargestCity, true)->Unit(benchmark::kMillisecond);

// The peer: the index's search for the same two queries, ten candidates asked.
void BM_Index_Search(benchmark::State& state, bool calles)
{
    TFicheroThreaded f;
    TBuscadorCalles index(nullptr, 1252);
    E();
    if (!Entorno::Abre(f, index)) state.SkipWithError("index not read");
    for (auto _ : state)
        for (const char* texto : {calles ? "MA" : "BA", calles ? "M" : "B"}) {
            TGeoCode q;
            if (calles) {
                q.city_index = kCiudades;
                q.street = texto;
            } else {
                q.city = texto;
            }
            VectorP<TGeoCode> r(0, 10, true);
            DString next;
            benchmark::DoNotOptimize(index.Busca(q, r, 0, 10, next));
        }
}
BENCHMARK_CAPTURE(BM_Index_Search, City, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Index_Search, StreetLargestCity, true)->Unit(benchmark::kMillisecond);

}  // namespace

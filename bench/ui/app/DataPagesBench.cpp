// The two waits of the data pages a user feels: the file picker's fill of a folder of 10,000
// files, beside a plain listing of the same folder sorted with std::sort; and the data tree's
// Expand of an element with 10,000 children, beside filling a plain vector with the same items.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../../tests/ui/framework/MotorVentanaPrueba.h"
#include "base/TStringNomFitx.h"
#include "data/TElementoGPS.h"
#include "platform/files/Mounts.h"
#include "ui/app/TPageArbolDeDatos.h"
#include "ui/app/TPageFileOpen.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntradas = 10000;

class AppBench : public TSkyrelApp {
public:
    AppBench() : TSkyrelApp(nullptr, u"") {}
    void OnQuit() override {}
};

// An element with as many named children as asked.
class Padre : public TElementoGPS {
public:
    explicit Padre(int n) : TElementoGPS(TOG_GENERICO, nullptr)
    {
        Set_Nombre(TStringNomFitx("root"));
        for (int i = 0; i < n; ++i) {
            hijos.push_back(std::make_unique<TElementoGPS>(TOG_GENERICO, this));
            hijos.back()->Set_Nombre(TStringNomFitx(("child" + std::to_string(i)).c_str()));
        }
    }
    void ObtenHijos(VectorP<TElementoGPS>& list) override
    {
        for (auto& h : hijos) list.Inserta_En(h.get());
    }
    std::vector<std::unique_ptr<TElementoGPS>> hijos;
};

// A mounted root with the default skin and a folder of 10,000 files in no order, an interface
// engine on a headless window, and the application over it.
struct Entorno {
    Entorno()
    {
        char plantilla[] = "/tmp/orvex-bench-data-XXXXXX";
        carpeta = mkdtemp(plantilla);
        fs::create_directories(carpeta + "/skins");
        fs::copy(ORVEX_SOURCE_DIR "/data/symbols/skins/default", carpeta + "/skins/default");
        fs::create_directories(carpeta + "/lista");
        for (int i = 0; i < kEntradas; ++i) {
            const int k = (i * 7919) % kEntradas;
            std::ofstream(carpeta + "/lista/f" + std::to_string(k) + (k % 3 ? ".gpx" : ".KML"));
        }
        plat::SetMounts({{u"\\", carpeta, "", false}});
        motor = std::make_unique<MotorVentanaPrueba>(1, 0, 240, 320);
        motor->skinsFolder = "\\skins";
        DString nombre("default");
        motor->SetSkin(nombre, 0);
        app.uiEngine = motor.get();
    }
    ~Entorno()
    {
        app.uiEngine = nullptr;
        motor->pageStack.Vacia(false);
        motor.reset();
        plat::ResetMounts();
        fs::remove_all(carpeta);
    }
    std::string carpeta;
    std::unique_ptr<MotorVentanaPrueba> motor;
    AppBench app;
};

Entorno& E()
{
    static Entorno* e = new Entorno();
    return *e;
}

void BM_Picker_Fill(benchmark::State& state)
{
    TPageFileOpen::TPeticion r;
    r.carpeta = "\\lista";
    r.filtro = "Tracks|*.gpx;*.kml|";
    TPageFileOpen p(&E().app, r);
    p.Load(E().motor.get(), nullptr, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        p.RaiseCommand("load");
        benchmark::DoNotOptimize(p.Nombres().Num());
    }
    state.counters["rows"] = p.Nombres().Num();
}
BENCHMARK(BM_Picker_Fill)->Unit(benchmark::kMillisecond);

// The peer: the same folder listed and sorted by name with std::sort, nothing shown.
void BM_Listing_StdSort(benchmark::State& state)
{
    E();
    for (auto _ : state) {
        std::vector<std::string> nombres;
        TIteradorFitx it(TStringNomFitx("\\lista\\*"));
        while (it.Siguiente()) nombres.emplace_back(it.Actual.nom_fitx_ext().c_str());
        std::sort(nombres.begin(), nombres.end(),
                  [](const std::string& a, const std::string& b) { return Dstrcmpi(a.c_str(), b.c_str()) < 0; });
        benchmark::DoNotOptimize(nombres.data());
    }
}
BENCHMARK(BM_Listing_StdSort)->Unit(benchmark::kMillisecond);

void BM_Tree_Expand(benchmark::State& state)
{
    Padre raiz(kEntradas);
    TPageArbolDeDatos p(&E().app, &raiz);
    p.Load(E().motor.get(), nullptr, nullptr, nullptr, nullptr);
    p.RaiseCommand("load");
    p.Collapse(&raiz);
    for (auto _ : state) {
        p.Expand(&raiz);
        state.PauseTiming();
        p.Collapse(&raiz);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Tree_Expand)->Unit(benchmark::kMillisecond);

// The peer: the same rows' texts and pointers into a plain vector.
void BM_Vector_Fill(benchmark::State& state)
{
    Padre raiz(kEntradas);
    for (auto _ : state) {
        VectorP<TElementoGPS> hijos(10, 10, false);
        raiz.ObtenHijos(hijos);
        std::vector<TPDAUIEngineElementListBox::ListBoxItem> filas;
        for (int i = 0; i < hijos.Num(); ++i) {
            TPDAUIEngineElementListBox::ListBoxItem f;
            DString nombre;
            hijos[i].Nom__Elemento(nombre);
            f.text = nombre;
            f.userData = &hijos[i];
            f.indent = 1;
            filas.push_back(f);
        }
        benchmark::DoNotOptimize(filas.data());
    }
}
BENCHMARK(BM_Vector_Fill)->Unit(benchmark::kMillisecond);

}  // namespace

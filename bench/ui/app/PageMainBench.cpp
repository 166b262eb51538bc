// The main page of the program in process, headless on an 800 x 480 RGB565 buffer: one paint of
// the whole page with every gadget, without and with the quick-repaint flag, beside the viewer's
// bare RepintateI of the same loaded view (the viewer benchmark's map and 200 waypoints) in the
// same run; then one status refresh, one rebuild of the data panels and one menu-state refresh
// of the page. Report the page's
// paints as ratios to the bare one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/TConfig.h"
#include "bench/core/MapaBench.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TBalizas.h"
#include "ui/app/ProgramaEnProceso.h"

namespace {

constexpr int kAncho = 800;
constexpr int kAlto = 480;
constexpr int kBalizas = 200;

// Off road (the toolbar and the off-road gadgets shown) in an 800 x 480 window.
const char kAjustes[] =
    "[Windows]\r\nUISkin_Name=default\r\nWindowsMaximizeMode=1\r\nWindowsForcedWidth=800\r\n"
    "WindowsForcedHeight=480\r\nShow_Warning=0\r\n[TiempoReal]\r\nOffRoadOnRoadMode=0\r\n";

// The program started once for the whole run (its facade may exist once in a process), its main
// page loaded and laid out, and the viewer's view over the loaded map.
struct Escena {
    Escena() : programa(kAjustes, u"", true)
    {
        if (!programa.app->Init()) {
            std::fprintf(stderr, "the program did not start\n");
            std::exit(1);
        }
        programa.Pon_Pagina_Principal();
        pagina = programa.app->mainPage;
        pagina->Relayout();
        TDatos_Velantis_Pocket& doc = *programa.app->engine.datos;
        TVisor_VelantisPocket& visor = *programa.app->engine.visor;
        visor.Mapa_Vacio_Extension(Extension(), nullptr);
        visor.dc_vista.Ajusta_A_Rectangulo(Extension(), false);
        mapa = std::make_unique<MapaBench>(&doc.Relieves());
        Config->Mapa.Dems_as_Maps = true;
        doc.Relieves().Relieves_Mapas().Inserta_En(mapa.get());
        doc.Relieves().Recalcula();
        TBalizas* lista = doc.Get_Balizas_Usuario();
        for (int i = 0; i < kBalizas; ++i) {
            TPuntoCoord p;
            visor.dc_vista.cvar_inv_Punto(TPointIG(20 + (i % 20) * 38, 20 + (i / 20) * 45), p);
            lista->Nueva_Baliza(visor.dc_vista, p, nullptr);
        }
        imagen.CreaCompatibleSiCambia(kAncho, -kAlto, 16, 0);
        pantalla.BeginPaint(imagen);
    }
    ~Escena()
    {
        pantalla.EndPaint();
        TDatos_Velantis_Pocket& doc = *programa.app->engine.datos;
        doc.Relieves().Relieves_Mapas().Vacia(false);
        doc.Relieves().Recalcula();
    }

    static Escena& Una()
    {
        static Escena* e = new Escena();
        return *e;
    }

    Programa programa;
    TPageMain* pagina = nullptr;
    std::unique_ptr<MapaBench> mapa;
    Pantalla pantalla{kAncho, kAlto};
    TImagenIG imagen;
};

void BM_RepintateI_Vista(benchmark::State& state)
{
    Escena& e = Escena::Una();
    for (auto _ : state) e.programa.app->engine.visor->RepintateI(e.pantalla, nullptr, false);
}
BENCHMARK(BM_RepintateI_Vista)->Unit(benchmark::kMillisecond);

// state.range(0): the quick-repaint flag set before each paint.
void BM_Pagina_Principal(benchmark::State& state)
{
    Escena& e = Escena::Una();
    for (auto _ : state) {
        e.programa.app->uiEngine->quickRepaint = state.range(0) != 0;
        e.pagina->Paint(e.pantalla, 0, 0);
    }
}
BENCHMARK(BM_Pagina_Principal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Refresca_Estado(benchmark::State& state)
{
    Escena& e = Escena::Una();
    for (auto _ : state) e.pagina->Refresca_Estado();
}
BENCHMARK(BM_Refresca_Estado)->Unit(benchmark::kMicrosecond);

// One rebuild of the value strip and the data cards from the panel setting (off-road: both cards).
void BM_Carga_Paneles_Datos(benchmark::State& state)
{
    Escena& e = Escena::Una();
    for (auto _ : state) e.pagina->Carga_Paneles_Datos();
}
BENCHMARK(BM_Carga_Paneles_Datos)->Unit(benchmark::kMicrosecond);

void BM_Refresca_Estado_Menus(benchmark::State& state)
{
    Escena& e = Escena::Una();
    for (auto _ : state) e.pagina->Refresca_Estado_Menus();
}
BENCHMARK(BM_Refresca_Estado_Menus)->Unit(benchmark::kMicrosecond);

}  // namespace

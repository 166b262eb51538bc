// The main page of the program in process, headless on an 800 x 480 RGB565 buffer: one paint of
// the whole page with every gadget, without and with the quick-repaint flag, beside the viewer's
// bare RepintateI of the same loaded view (the viewer benchmark's map and 200 waypoints) in the
// same run; then one status refresh, one rebuild of the data panels and one menu-state refresh
// of the page. Report the page's paints as ratios to the bare one. The satellites page over it,
// refreshed with 13 satellites in view and painted, beside cairo drawing the same labels, bars and
// texts into an image of the same size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/TConfig.h"
#include "bench/core/MapaBench.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TBalizas.h"
#include "gps/TDatosGPSActual.h"
#include "ui/app/TPageSatellites.h"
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

// Thirteen satellites in view, eight of them in the fix.
TDatosGPSActual Trece_Satelites()
{
    TDatosGPSActual r;
    std::string gsv;
    for (int i = 1; i <= 13; ++i) {
        if (i % 4 == 1) gsv += "$GPGSV,4," + std::to_string(i / 4 + 1) + ",13";
        gsv += "," + std::to_string(i) + "," + std::to_string(i * 6) + "," + std::to_string(i * 27) + "," +
               std::to_string(i * 3);
        if (i % 4 == 0 || i == 13) gsv += "\r\n";
    }
    r.Texto_Satelites = gsv.c_str();
    r.Texto_GSA = "$GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.8,1.1,1.4\r\n";
    r.Estado = 1;
    r.Fix = true;
    return r;
}

void BM_Pagina_Satelites(benchmark::State& state)
{
    Escena& e = Escena::Una();
    auto* pagina = new TPageSatellites(&*e.programa.app);
    e.programa.app->uiEngine->ShowPage(pagina);
    pagina->Relayout();
    const TDatosGPSActual r = Trece_Satelites();
    for (auto _ : state) {
        pagina->Refresca(r);
        pagina->Paint(e.pantalla, 0, 0);
    }
    e.programa.app->uiEngine->pageStack.Remove(pagina);
    delete pagina;
}
BENCHMARK(BM_Pagina_Satelites)->Unit(benchmark::kMicrosecond);

// cairo: a white page, twelve bars with their numbers, thirteen sky labels on a disc and six
// lines of text.
void BM_Cairo_Satelites(benchmark::State& state)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kAncho, kAlto);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.97, 0.97, 0.94);
        cairo_arc(cr, 400, 150, 120, 0, 6.2832);
        cairo_fill(cr);
        for (int i = 0; i < 13; ++i) {
            char t[16];
            std::snprintf(t, sizeof t, "%02d", i + 1);
            cairo_set_source_rgb(cr, 0, 0.19, 0.5);
            cairo_move_to(cr, 300 + i * 15, 60 + i * 14);
            cairo_show_text(cr, t);
        }
        for (int i = 0; i < 12; ++i) {
            cairo_set_source_rgb(cr, 0.12, 0.38, 0.75);
            cairo_rectangle(cr, 100 + i * 50, 300, 16, 3.0 * i);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, 100 + i * 50, 350);
            cairo_show_text(cr, std::to_string(i + 1).c_str());
        }
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, 20, 380 + i * 16);
            cairo_show_text(cr, "Position 41 23.456 N");
        }
        cairo_surface_flush(s);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_Cairo_Satelites)->Unit(benchmark::kMicrosecond);

}  // namespace

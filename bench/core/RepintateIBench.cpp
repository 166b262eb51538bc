// One frame of the handheld viewer (RepintateI) into an 800 x 480 RGB565 back buffer, headless:
// over an empty map (the view of Mapa_Vacio_Extension), and over a loaded test map (a calibrated
// map element that stretches a 1024 x 1024 16-bit bitmap into the view, plus a user list of 200
// waypoints); one hit test (Elemento_En_Punto) on the loaded view. Beside each frame cairo does
// the least of the same work on an RGB16_565 surface of the same size (a fill; the fill, the
// bitmap scaled into the view with the nearest filter and 200 small discs), as a ratio.
// The counters report whether the frame's 100 ms budget or the 0.5 s and 0.8 s slow switches
// tripped.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/TConfig.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TBalizas.h"
#include "bench/core/MapaBench.h"
#include "bench/geodesy/DatumsEnviados.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kAncho = 800;
constexpr int kAlto = 480;
constexpr int kBalizas = 200;

// The view window: a headless client area of the back buffer's size, destroyed last.
struct Ventana {
    plat::HWND hwnd = plat::CreateHeadlessWindow(kAncho, kAlto);
    ~Ventana() { plat::DestroyWindow(hwnd); }
};

// The viewer and document over the view, painting into an 800 x 480 back buffer.
struct Escena {
    explicit Escena(bool cargada)
    {
        Carga_Datums_Enviados();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        doc = std::make_unique<TDatos_Velantis_Pocket>(&visor);
        doc->visor = &visor;
        visor.Set_Documento(doc.get());
        visor.Set_hWnd_Vista(ventana.hwnd);
        visor.Mapa_Vacio_Extension(Extension(), nullptr);
        visor.dc_vista.Ajusta_A_Rectangulo(Extension(), false);
        if (cargada) {
            mapa = std::make_unique<MapaBench>(&doc->Relieves());
            Config->Mapa.Dems_as_Maps = true;
            doc->Relieves().Relieves_Mapas().Inserta_En(mapa.get());
            doc->Relieves().Recalcula();
            TBalizas* lista = doc->Get_Balizas_Usuario();
            for (int i = 0; i < kBalizas; ++i) {
                TPuntoCoord p;
                visor.dc_vista.cvar_inv_Punto(TPointIG(20 + (i % 20) * 38, 20 + (i / 20) * 45), p);
                lista->Nueva_Baliza(visor.dc_vista, p, nullptr);
            }
        }
        imagen.CreaCompatibleSiCambia(kAncho, -kAlto, 16, 0);
        pantalla.BeginPaint(imagen);
    }
    ~Escena()
    {
        pantalla.EndPaint();
        doc->Relieves().Relieves_Mapas().Vacia(false);
        doc->Relieves().Recalcula();
        Config->Mapa.Dems_as_Maps = false;
        doc.reset();
    }
    void Frame() { visor.RepintateI(pantalla, nullptr, false); }
    // The counters of the switches that must not trip.
    void Informa(benchmark::State& state)
    {
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["slow_paint"] = visor.pintado_lento;
        state.counters["dc_slow"] = visor.dc_vista.lento;
        state.counters["budget_ms"] = visor.ms_pintado;
        // The share of the frame not in the background colour: the map and waypoints were drawn.
        const auto* px = static_cast<const uint16_t*>(imagen.bitmap.bits);
        const uint16_t fondo = TColorIG(static_cast<uint32_t>(int(Config->Colores.Color_Fondo_Mapa_tn))).Col16bits();
        int pintados = 0;
        for (int i = 0; i < kAncho * kAlto; ++i) pintados += px[i] != fondo;
        state.counters["drawn"] = double(pintados) / (kAncho * kAlto);
    }

    Ventana ventana;
    TVisor_VelantisPocket visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    std::unique_ptr<MapaBench> mapa;
    Pantalla pantalla{kAncho, kAlto};
    TImagenIG imagen;
};

void BM_RepintateI_MapaVacio(benchmark::State& state)
{
    Escena e(false);
    for (auto _ : state) e.Frame();
    e.Informa(state);
}
BENCHMARK(BM_RepintateI_MapaVacio)->Unit(benchmark::kMillisecond);

void BM_RepintateI_MapaCargado(benchmark::State& state)
{
    Escena e(true);
    for (auto _ : state) e.Frame();
    e.Informa(state);
}
BENCHMARK(BM_RepintateI_MapaCargado)->Unit(benchmark::kMillisecond);

void BM_Elemento_En_Punto(benchmark::State& state)
{
    Escena e(true);
    e.Frame();
    int64_t sub = 0;
    int encontrados = 0;
    int i = 0;
    for (auto _ : state) {
        // Alternately on a waypoint and between waypoints (on the map).
        const TPointIG p = (i++ & 1) ? TPointIG(20 + 5 * 38, 20 + 3 * 45) : TPointIG(39, 42);
        encontrados += e.visor.Elemento_En_Punto(p, sub, false) != nullptr;
    }
    state.counters["found"] = double(encontrados) / double(state.iterations());
}
BENCHMARK(BM_Elemento_En_Punto)->Unit(benchmark::kMicrosecond);

// ---- The peer: cairo on an RGB16_565 surface of the same size ----

struct Cairo {
    Cairo()
        : destino(cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kAncho, kAlto)),
          mapa(cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kLadoMapa, kLadoMapa)),
          cr(cairo_create(destino))
    {
        cairo_surface_flush(mapa);
        auto* px = reinterpret_cast<uint16_t*>(cairo_image_surface_get_data(mapa));
        const int stride = cairo_image_surface_get_stride(mapa) / 2;
        for (int y = 0; y < kLadoMapa; ++y)
            for (int x = 0; x < kLadoMapa; ++x) px[y * stride + x] = static_cast<uint16_t>((x ^ y) * 37);
        cairo_surface_mark_dirty(mapa);
    }
    ~Cairo()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(mapa);
        cairo_surface_destroy(destino);
    }
    void Fondo()
    {
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.6);
        cairo_paint(cr);
    }
    void Cargado()
    {
        Fondo();
        cairo_save(cr);
        cairo_scale(cr, double(kAncho) / kLadoMapa, double(kAlto) / kLadoMapa);
        cairo_set_source_surface(cr, mapa, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 1, 0, 0);
        for (int i = 0; i < kBalizas; ++i) {
            cairo_arc(cr, 20 + (i % 20) * 38, 20 + (i / 20) * 45, 4, 0, 6.2832);
            cairo_fill(cr);
        }
        cairo_surface_flush(destino);
    }

    cairo_surface_t* destino;
    cairo_surface_t* mapa;
    cairo_t* cr;
};

void BM_Cairo_MapaVacio(benchmark::State& state)
{
    Cairo c;
    for (auto _ : state) {
        c.Fondo();
        cairo_surface_flush(c.destino);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Cairo_MapaVacio)->Unit(benchmark::kMillisecond);

void BM_Cairo_MapaCargado(benchmark::State& state)
{
    Cairo c;
    for (auto _ : state) c.Cargado();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Cairo_MapaCargado)->Unit(benchmark::kMillisecond);

}  // namespace

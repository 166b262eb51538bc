// The mobiles' painting and fields. One frame of TControlFlota::Pinta with 256 remote mobiles
// (their crosses and name labels, one selected) into a 480 x 640 RGB565 buffer, beside cairo
// drawing the same crosses and labels on an RGB16_565 surface of that size (the view one pixel per
// metre of a flat grid); and a data panel of
// eight fields through the mobile's slot 17 beside snprintf of the same eight values. Each
// reports its time and the ratio to its peer, measured in the same run.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/TValCampo.h"
#include "data/MapaMetros.h"
#include "gps/TDatosGPSActual.h"

namespace {

constexpr int kAncho = 480;
constexpr int kAlto = 640;
constexpr int kMoviles = 256;

// The screen point of mobile i: a 16 x 16 grid over the view.
void Punto(int i, double& x, double& y)
{
    x = 15 + (i % 16) * 29.0;
    y = 20 + (i / 16) * 38.0;
}

std::string Nombre(int i) { return "Unit " + std::to_string(i); }

// A fleet of kMoviles remote mobiles, each with one fix now, the first one selected.
struct Flota {
    Flota()
    {
        Config->TiempoReal.Usar_Anillo_Fijo = false;
        TTempsUTC ahora;
        ahora.Set_Ahora();
        for (int i = 0; i < kMoviles; ++i) {
            const DString n(Nombre(i).c_str());
            TDatosMovilMovingMap* m = flota.Movil(flota.Nuevo_Movil(1, n));
            double x, y;
            Punto(i, x, y);
            TDatosGPSActual r;
            r.Nombre_Movil = n;
            r.Posicion.longitud = (x + 0.5 - kAncho / 2) / kMetrosGrado;
            r.Posicion.latitud = (kAlto / 2 - y - 0.5) / kMetrosGrado;
            r.Posicion.altitud = 10;
            r.Fix = true;
            r.Estado = 1;
            r.Hora = ahora;
            m->Inicia(1, nullptr);
            m->Anyade(1, r);
        }
        flota.Selecciona(flota.Movil(0));
    }
    TControlFlota flota{nullptr};
};

// cairo's least of the same frame: per mobile the two crosses and the opaque label.
void Frame_Cairo(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    for (int i = 0; i < kMoviles; ++i) {
        double x, y;
        Punto(i, x, y);
        const auto cruz = [&](double size, double width, double r, double g, double b) {
            cairo_set_source_rgb(cr, r, g, b);
            cairo_set_line_width(cr, width);
            cairo_move_to(cr, x - size, y);
            cairo_line_to(cr, x + size, y);
            cairo_move_to(cr, x, y - size);
            cairo_line_to(cr, x, y + size);
            cairo_stroke(cr);
        };
        cruz(25, 7, 0, 0, 0);
        cruz(20, 3, 1, 1, 1);
        const std::string n = Nombre(i);
        cairo_text_extents_t e;
        cairo_text_extents(cr, n.c_str(), &e);
        if (i == 0)
            cairo_set_source_rgb(cr, 1, 1, 0);
        else
            cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, x, y + 2, e.x_advance, 14);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x, y + 14);
        cairo_show_text(cr, n.c_str());
    }
}

// Seconds of one call of f, the best of several rounds.
template <class F>
double Segundos(F f, int rounds = 5)
{
    double mejor = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        mejor = std::min(mejor, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return mejor;
}

void BM_PintaFlota256(benchmark::State& state)
{
    Flota f;
    Mapa vista(1, kAncho, kAlto);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kAncho, kAlto);
    cairo_t* cr = cairo_create(s);
    const auto motor = [&] {
        vista.Clear(TColoresIG::F_White());
        f.flota.Pinta(vista);
    };
    for (auto _ : state) motor();
    const double t_motor = Segundos(motor), t_cairo = Segundos([&] { Frame_Cairo(cr); });
    state.counters["engine_us"] = t_motor * 1e6;
    state.counters["cairo_us"] = t_cairo * 1e6;
    state.counters["ratio"] = t_motor / t_cairo;
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_PintaFlota256)->Unit(benchmark::kMicrosecond);

// The eight fields of a panel: speed, altitude, bearing, satellites, distance and time to next,
// distance to destination and the point's time.
constexpr TEnumCampo kPanel[] = {21, 41, 22, 90, 300, 302, 301, 608};

void BM_PanelOchoCampos(benchmark::State& state)
{
    Flota f;
    TDatosMovilMovingMap& m = *f.flota.Movil(1);
    m.velocidad = 12.5;
    m.rumbo = 1.2;
    m.distancia_siguiente = 1234.5;
    m.distancia_destino = 98765.4;
    m.tiempo_siguiente = 3723;
    TValCampo v;
    size_t largo = 0;
    const auto motor = [&] {
        for (int k = 0; k < 1000; ++k)
            for (TEnumCampo c : kPanel) {
                m.Retorna_Val_Campo_Global(c, v, false, true);
                largo += v.texto.strlen();
            }
    };
    char buf[8][64];
    const auto peer = [&] {
        for (int k = 0; k < 1000; ++k) {
            std::snprintf(buf[0], 64, "%.1f km/h", m.velocidad * 3.6);
            std::snprintf(buf[1], 64, "%.0f m", static_cast<double>(m.Ultimo_Punto()->Best_Altitude()));
            std::snprintf(buf[2], 64, "%.0f\xba", m.rumbo * 57.29577951308232);
            std::snprintf(buf[3], 64, "%d", static_cast<int>(m.Ultimo_Punto()->satelites));
            std::snprintf(buf[4], 64, "%.2f km", m.distancia_siguiente / 1000);
            std::snprintf(buf[5], 64, "%02d:%02d", static_cast<int>(m.tiempo_siguiente / 3600),
                          static_cast<int>(m.tiempo_siguiente / 60) % 60);
            std::snprintf(buf[6], 64, "%.2f km", m.distancia_destino / 1000);
            std::snprintf(buf[7], 64, "%02d:%02d:%02d", 10, 11, 12);
            largo += buf[k & 7][0];
        }
    };
    for (auto _ : state) motor();
    const double t_motor = Segundos(motor) / 1000, t_peer = Segundos(peer) / 1000;
    benchmark::DoNotOptimize(largo);
    state.counters["panel_us"] = t_motor * 1e6;
    state.counters["snprintf_us"] = t_peer * 1e6;
    state.counters["ratio"] = t_motor / t_peer;
}
BENCHMARK(BM_PanelOchoCampos)->Unit(benchmark::kMillisecond);

}  // namespace

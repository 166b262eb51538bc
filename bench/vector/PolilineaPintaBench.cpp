// Polyline drawing in a map frame: TPolilineaCoords::Pinta (mode 0, projected cache built) of
// 200 lines of 500 points, widths 1 to 12 pixels, into an 800 x 480 565 back buffer, beside cairo
// stroking the same device points and widths on an RGB16_565 surface with CAIRO_ANTIALIAS_NONE.
// Pinta draws its lines aliased; for the antialiased figure the same device points go through
// the context's smoothed polyline, beside cairo with CAIRO_ANTIALIAS_DEFAULT. Items are points.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "geodesy/ProyeccionPrueba.h"
#include "graphics/IDCcoord.h"
#include "tracks/TPolilineaCoords.h"

namespace {

constexpr int kAncho = 800;
constexpr int kAlto = 480;
constexpr int kLineas = 200;
constexpr int kPuntosLinea = 500;
// The flat grid: projected = device = 6 x (longitude, latitude).
constexpr double kEscalaGrid = 6;

// A coordinate context over the frame at one pixel per projected unit, identity transform.
class Vista : public IDCcoord {
public:
    Vista()
    {
        TProyeccion p;
        auto* grid = new TProyeccionPrueba(960);
        grid->escala = kEscalaGrid;
        p.proyeccion = grid;
        p.propia = true;
        Set_Proyeccion(&p);
    }
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = kAncho;
        h = kAlto;
        return true;
    }
    double Escala() override { return 1; }
};

// One line: its device points, width and colour.
struct Linea {
    std::vector<TPointIG> puntos;
    int ancho;
    uint32_t color;
};

// 200 random walks of 500 points, steps of 2 to 9 pixels, kept inside the frame.
const std::vector<Linea>& Lineas()
{
    static const std::vector<Linea> v = [] {
        std::vector<Linea> l;
        uint32_t azar = 127;
        auto siguiente = [&](int n) {
            azar = azar * 1103515245u + 12345u;
            return int((azar >> 8) % uint32_t(n));
        };
        for (int i = 0; i < kLineas; ++i) {
            Linea linea{{}, 1 + i % 12, uint32_t(siguiente(0xFFFFFF))};
            int x = 1 + siguiente(kAncho - 2), y = 1 + siguiente(kAlto - 2);
            for (int k = 0; k < kPuntosLinea; ++k) {
                linea.puntos.push_back(TPointIG(x, y));
                x += siguiente(15) - 7;
                y += siguiente(15) - 7;
                x = x < 1 ? 2 - x : x >= kAncho ? 2 * kAncho - 2 - x : x;
                y = y < 1 ? 2 - y : y >= kAlto ? 2 * kAlto - 2 - y : y;
            }
            l.push_back(std::move(linea));
        }
        return l;
    }();
    return v;
}

// The polylines of the lines, on the grid, each with its colour and minimum width.
std::vector<std::unique_ptr<TPolilineaCoords>> Polilineas()
{
    std::vector<std::unique_ptr<TPolilineaCoords>> v;
    for (const Linea& l : Lineas()) {
        auto p = std::make_unique<TPolilineaCoords>();
        p->puntos.Dimensiona(kPuntosLinea, true);
        for (const TPointIG& d : l.puntos) {
            TPuntoCoord& c = p->puntos.Anyade();
            c.longitud = d.x / kEscalaGrid;
            c.latitud = d.y / kEscalaGrid;
        }
        p->Crea_Atributos();
        p->atributos->color = TColorIG(int(l.color));
        p->atributos->ancho_min = l.ancho;
        v.push_back(std::move(p));
    }
    return v;
}

void BM_Polilinea_Pinta(benchmark::State& state)
{
    Vista dc;
    dc.BeginPaintDib(TRectIG(0, 0, kAncho, kAlto), nullptr, -1, 0);
    auto lineas = Polilineas();
    for (auto _ : state) {
        dc.Clear(TColorIG(255, 255, 255));
        for (auto& p : lineas) p->Pinta(dc, 0, 0, nullptr, true);
    }
    state.SetItemsProcessed(state.iterations() * kLineas * kPuntosLinea);
    dc.EndPaint();
}
BENCHMARK(BM_Polilinea_Pinta)->Unit(benchmark::kMillisecond);

void BM_Polilinea_PolylineAA(benchmark::State& state)
{
    Vista dc;
    dc.BeginPaintDib(TRectIG(0, 0, kAncho, kAlto), nullptr, -1, 0);
    for (auto _ : state) {
        dc.Clear(TColorIG(255, 255, 255));
        for (const Linea& l : Lineas()) {
            dc.SetPen(TColorIG(int(l.color)), l.ancho, 0);
            dc.Polyline(l.puntos.data(), kPuntosLinea, nullptr, l.ancho, true);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLineas * kPuntosLinea);
    dc.EndPaint();
}
BENCHMARK(BM_Polilinea_PolylineAA)->Unit(benchmark::kMillisecond);

// cairo strokes of the same points: argument 1 antialiased (default), 0 none.
void BM_Polilinea_Cairo(benchmark::State& state)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kAncho, kAlto);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, state.range(0) != 0 ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const Linea& l : Lineas()) {
            cairo_set_source_rgb(cr, (l.color & 255) / 255.0, ((l.color >> 8) & 255) / 255.0, (l.color >> 16) / 255.0);
            cairo_set_line_width(cr, l.ancho);
            cairo_move_to(cr, l.puntos[0].x, l.puntos[0].y);
            for (int k = 1; k < kPuntosLinea; ++k) cairo_line_to(cr, l.puntos[size_t(k)].x, l.puntos[size_t(k)].y);
            cairo_stroke(cr);
        }
        cairo_surface_flush(s);
    }
    state.SetItemsProcessed(state.iterations() * kLineas * kPuntosLinea);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_Polilinea_Cairo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The rasteriser beside cairo on the map-like scene (800 × 480 RGB565): clear, filled star
// polygons, road polylines of widths 1-12 with round joins and variable-width polylines, aliased
// and antialiased; and the span writer alone. Run on a Release build, one thread:
//   bench_graphics --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/support/EscenaRaster.h"

namespace {

// Draws one shared scene with two renderers. The scene is generated on the first call to Escena
// and only read afterwards, so both sides get identical shapes. Rasterizador and Cairo each
// allocate a 565 buffer and set up their renderer before the timed loop, then redraw everything
// from the background up in each iteration; thin wrappers fix the antialiasing choice for
// registration at the end. Rasterizer_Spans stands apart, with its own rectangles and view size.
const EscenaRaster& Escena()
{
    static const EscenaRaster e = GeneraEscena();
    return e;
}

void Rasterizador(benchmark::State& state, bool antialias)
{
    const EscenaRaster& e = Escena();
    std::vector<uint16_t> px(static_cast<size_t>(EscenaRaster::kAncho * EscenaRaster::kAlto));
    TAdvRenderizer r;
    r.Inicializa(EscenaRaster::kAncho, EscenaRaster::kAlto, TAdvRenderizer::kFormato565, px.data());
    for (auto _ : state) {
        DibujaEscena(r, e, antialias);
        benchmark::DoNotOptimize(px.data());
        // Makes the compiler assume all memory is read here, so pixel writes that the next pass
        // overwrites are not dropped.
        benchmark::ClobberMemory();
    }
}

void Rasterizer_Aliased(benchmark::State& state)
{
    Rasterizador(state, false);
}
void Rasterizer_Antialiased(benchmark::State& state)
{
    Rasterizador(state, true);
}

// The colour word's components for cairo.
void Fuente(cairo_t* cr, uint32_t color)
{
    // The lowest byte is red: 0x102030 gives red 0x30, green 0x20 and blue 0x10, each divided by
    // 255 for cairo's 0 to 1 range.
    cairo_set_source_rgb(cr, (color & 255) / 255.0, ((color >> 8) & 255) / 255.0, ((color >> 16) & 255) / 255.0);
}

// The quadrilaterals of the variable-width segments, as cairo fills them: the band between
// the two ends, half of each end's width on either side.
struct Cuadro {
    double x[4], y[4];
};

// Keeps one list per entry of e.trapecios, even an empty one, because Cairo looks the lists up by
// the entry's index.
std::vector<std::vector<Cuadro>> Cuadros(const EscenaRaster& e)
{
    std::vector<std::vector<Cuadro>> todos;
    for (const EscenaRaster::Trapecios& t : e.trapecios) {
        std::vector<Cuadro> c;
        for (size_t i = 1; i < t.puntos.size(); ++i) {
            const TPointIG a = t.puntos[i - 1], b = t.puntos[i];
            const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            // A repeated point gives no direction, and dividing by its zero length would put NaN
            // into the corners.
            if (len == 0)
                continue;
            // (nx, ny) is the unit normal. From (0,0) to (10,0) with widths 4 and 8 it is (0,1),
            // ha is 2 and hb is 4, giving (0,2), (0,-2), (10,-4), (10,4).
            const double nx = -dy / len, ny = dx / len, ha = t.anchos[i - 1] / 2.0, hb = t.anchos[i] / 2.0;
            // The corners run round the outline, both sides of a and then b's in reverse, so the
            // path does not cross itself.
            c.push_back({{a.x + nx * ha, a.x - nx * ha, b.x - nx * hb, b.x + nx * hb},
                         {a.y + ny * ha, a.y - ny * ha, b.y - ny * hb, b.y + ny * hb}});
        }
        todos.push_back(std::move(c));
    }
    return todos;
}

void Cairo(benchmark::State& state, cairo_antialias_t antialias)
{
    const EscenaRaster& e = Escena();
    const std::vector<std::vector<Cuadro>> cuadros = Cuadros(e);
    std::vector<uint16_t> px(static_cast<size_t>(EscenaRaster::kAncho * EscenaRaster::kAlto));
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.data()),
                                                             CAIRO_FORMAT_RGB16_565, EscenaRaster::kAncho,
                                                             EscenaRaster::kAlto, EscenaRaster::kAncho * 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, antialias);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (auto _ : state) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        Fuente(cr, e.fondo);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (const EscenaRaster::Poligono& p : e.poligonos) {
            // Each fill or stroke clears the path, and line_to with no current point acts as
            // move_to, so no explicit start is needed.
            for (const TPointIG& q : p.puntos)
                cairo_line_to(cr, q.x, q.y);
            cairo_close_path(cr);
            Fuente(cr, p.color);
            cairo_fill(cr);
        }
        for (const EscenaRaster::Polilinea& l : e.polilineas) {
            for (const TPointIG& q : l.puntos)
                cairo_line_to(cr, q.x, q.y);
            cairo_set_line_width(cr, l.ancho);
            Fuente(cr, l.color);
            cairo_stroke(cr);
        }
        for (size_t i = 0; i < e.trapecios.size(); ++i) {
            const EscenaRaster::Trapecios& t = e.trapecios[i];
            Fuente(cr, t.color);
            for (size_t k = 0; k < t.puntos.size(); ++k)
                if (t.anchos[k] > 3) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, t.puntos[k].x, t.puntos[k].y, t.anchos[k] / 2.0, 0, 2 * M_PI);
                    cairo_fill(cr);
                }
            // Each band is filled on its own; in a single path the even-odd rule would cut out the
            // areas where neighbouring bands overlap.
            for (const Cuadro& c : cuadros[i]) {
                for (int k = 0; k < 4; ++k)
                    cairo_line_to(cr, c.x[k], c.y[k]);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
        cairo_surface_flush(s);
        benchmark::DoNotOptimize(px.data());
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void Cairo_Aliased(benchmark::State& state)
{
    Cairo(state, CAIRO_ANTIALIAS_NONE);
}
void Cairo_Antialiased(benchmark::State& state)
{
    Cairo(state, CAIRO_ANTIALIAS_DEFAULT);
}

// The span writer without a peer: clear plus 1,000 random solid and translucent rectangles on
// 480 × 640.
void Rasterizer_Spans(benchmark::State& state)
{
    constexpr int W = 480, H = 640;
    std::mt19937 g(640480);
    std::vector<TRectIG> rects;
    for (int i = 0; i < 1000; ++i) {
        // Starts up to 20 pixels off the left or top edge and sizes up to 200 let rectangles cross
        // the view's borders.
        const int x = EnRango(g, -20, W), y = EnRango(g, -20, H);
        rects.emplace_back(x, y, x + EnRango(g, 1, 200), y + EnRango(g, 1, 200));
    }
    std::vector<uint16_t> px(static_cast<size_t>(W * H));
    TAdvRenderizer r;
    r.Inicializa(W, H, TAdvRenderizer::kFormato565, px.data());
    for (auto _ : state) {
        r.Clear(TColorIG(0x102030));
        for (size_t i = 0; i < rects.size(); ++i) {
            // Even entries are solid, coloured by the low 16 bits of a product (entry 2 gets
            // 0xF362); odd ones pass their index modulo 256, an odd value from 1 to 255.
            if (i % 2 == 0)
                r.FillRect(rects[i], static_cast<uint16_t>(i * 2654435761u));
            else
                r.RectangleA(rects[i], static_cast<int32_t>(i % 256));
        }
        benchmark::DoNotOptimize(px.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(Rasterizer_Aliased)->Unit(benchmark::kMillisecond);
BENCHMARK(Cairo_Aliased)->Unit(benchmark::kMillisecond);
BENCHMARK(Rasterizer_Antialiased)->Unit(benchmark::kMillisecond);
BENCHMARK(Cairo_Antialiased)->Unit(benchmark::kMillisecond);
BENCHMARK(Rasterizer_Spans)->Unit(benchmark::kMillisecond);

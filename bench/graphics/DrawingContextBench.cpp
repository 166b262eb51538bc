// The drawing context beside cairo: labels into a 565 back buffer (half of them refused as
// overlapping) against cairo_show_text of the labels drawn; without a peer, the table measure
// of skin text and a double-buffered paint of polylines.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/IDC.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kAncho = 800;
constexpr int kAlto = 480;
constexpr int kEtiquetas = 2000;
// Arial 11 is a cell of 11 pixels; Liberation Sans' em is 2048 / (1854 + 434) of its cell.
constexpr double kEmCairo = 11.0 * 2048.0 / (1854.0 + 434.0);

// A context whose view is the benchmark's frame.
class IDCBanco : public IDC {
public:
    IDCBanco(int w, int h) : ancho(w), alto(h) {}
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = ancho;
        h = alto;
        return true;
    }
    // Labels drawn in this painting level.
    int Dibujadas() const { return etiquetas.Num(); }

private:
    int ancho, alto;
};

// One label: its text and top-left corner.
struct Etiqueta {
    std::string texto;
    int x, y;
};

// 2,000 labels on a grid of cells one pixel larger than the widest text: every second label
// lands two pixels off one drawn earlier (picked at random) and is refused.
std::vector<Etiqueta> Etiquetas(IDC& dc)
{
    const TSizeIG celda = dc.GetTextExtent("000");
    const int columnas = kAncho / (celda.cx + 1);
    std::vector<Etiqueta> lista;
    char texto[8];
    uint32_t azar = 12345;
    for (int i = 0; i < kEtiquetas / 2; ++i) {
        std::snprintf(texto, sizeof texto, "%03d", i % 1000);
        lista.push_back({texto, (i % columnas) * (celda.cx + 1), (i / columnas) * (celda.cy + 1)});
        azar = azar * 1103515245u + 12345u;
        const Etiqueta antes = lista[2 * ((azar >> 8) % (i + 1))];
        lista.push_back({texto, antes.x + 2, antes.y + 2});
    }
    return lista;
}

void BM_TextOutLabels(benchmark::State& state)
{
    IDCBanco dc(kAncho, kAlto);
    dc.BeginPaintDib(TRectIG(0, 0, kAncho, kAlto), nullptr, -1, 0);
    dc.SetFont("Arial", 11, 0, 0, 0, 0, false, false, 0.0);
    const std::vector<Etiqueta> lista = Etiquetas(dc);
    for (auto _ : state) {
        dc.ClearLabels();
        for (const Etiqueta& e : lista) dc.TextOut(e.x, e.y, e.texto.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kEtiquetas);
    state.counters["drawn"] = dc.Dibujadas();
    dc.EndPaint();
}
BENCHMARK(BM_TextOutLabels)->Unit(benchmark::kMillisecond);

void BM_CairoShowTextLabels(benchmark::State& state)
{
    IDCBanco dc(kAncho, kAlto);
    dc.BeginPaintDib(TRectIG(0, 0, kAncho, kAlto), nullptr, -1, 0);
    dc.SetFont("Arial", 11, 0, 0, 0, 0, false, false, 0.0);
    // The labels TextOut draws: the first of each pair.
    const std::vector<Etiqueta> lista = Etiquetas(dc);
    std::vector<Etiqueta> dibujadas;
    for (size_t i = 0; i < lista.size(); i += 2) dibujadas.push_back(lista[i]);
    dc.EndPaint();

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kAncho, kAlto);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kEmCairo);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    for (auto _ : state) {
        for (const Etiqueta& e : dibujadas) {
            cairo_move_to(cr, e.x, e.y + fe.ascent);
            cairo_show_text(cr, e.texto.c_str());
        }
        cairo_surface_flush(s);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(dibujadas.size()));
    cairo_font_options_destroy(o);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_CairoShowTextLabels)->Unit(benchmark::kMillisecond);

void BM_GetTextExtentFast(benchmark::State& state)
{
    IDCBanco dc(kAncho, kAlto);
    const char* textos[] = {"Menu", "Distance to destination", "12.5 km", "Next turn\nin 300 m", "OK"};
    dc.GetTextExtentFast("", 14, 0, 1);  // the tables are measured once, outside the timing
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(dc.GetTextExtentFast(textos[i % 5], 11 + i % 20, i % 3 ? 0 : 80, 1));
}
BENCHMARK(BM_GetTextExtentFast)->Unit(benchmark::kMicrosecond);

void BM_DoubleBufferedPolylines(benchmark::State& state)
{
    constexpr int w = 480, h = 640;
    plat::HWND ventana = plat::CreateHeadlessWindow(w, h);
    IDCBanco dc(w, h);
    dc.Set_hDC_WIN(ventana);
    std::vector<plat::POINT> puntos;
    for (int i = 0; i < 20; ++i) puntos.push_back({(i * 37) % w, (i * 71) % h});
    for (auto _ : state) {
        dc.BeginPaintDBuffer(dc.Obten_hdc(), ventana, 1);
        for (int l = 0; l < 100; ++l) {
            dc.SetPen(TColorIG(l * 2, 255 - l, 128), 1 + l % 3, 0);
            for (plat::POINT& p : puntos) p = {(p.x + 7) % w, (p.y + 5) % h};
            plat::Polyline(dc.Obten_hdc(), puntos.data(), static_cast<int>(puntos.size()));
        }
        dc.EndPaintDBuffer();
    }
    dc.Cerrar();
    plat::DestroyWindow(ventana);
}
BENCHMARK(BM_DoubleBufferedPolylines)->Unit(benchmark::kMillisecond);

}  // namespace

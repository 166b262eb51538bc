// Painting a list box of 1,000 items scrolled to its middle, 20 rows of 16 pixels visible at 240
// by 320, into a 16-bit image, beside cairo filling the same 20 rows and drawing their texts into
// an RGB16_565 surface.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

#include "../../../tests/ui/framework/RecordingEngine.h"
#include "graphics/TImagenIG.h"
#include "platform/gdi/Gdi.h"
#include "ui/framework/IDCPantallaUI.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

namespace {

constexpr int kAncho = 240, kAlto = 320, kItems = 1000, kFila = 16, kVisibles = kAlto / kFila;
constexpr int kTamanyo = 14;
// Arial at 14 pixels is a cell of 14; Liberation Sans' em is 2048 / (1854 + 434) of its cell.
constexpr double kEmCairo = kTamanyo * 2048.0 / (1854.0 + 434.0);

std::string Texto(int i) { return "Waypoint " + std::to_string(i); }

void BM_ListBoxPaint(benchmark::State& state)
{
    RecordingEngine engine;
    TPDAUIEngineElementPage page(&engine);
    TPDAUIEngineElementListBox lista;
    lista.Load(&engine, &page, nullptr, nullptr, nullptr);
    lista.font.size = kTamanyo;
    lista.font.CreateFont();
    lista.padding.inner = kFila - kTamanyo;  // the recording engine measures a line as the font's size
    lista.backgroundItem.colour = TColoresIG::F_White();
    for (int i = 0; i < kItems; ++i) lista.AddItem().text = Texto(i).c_str();
    lista.SetBounds(0, 0, kAncho, kAlto);
    lista.selectedIndex = kItems / 2 + 3;
    lista.scrollBar.position = kFila * kItems / 2;

    TImagenIG imagen;
    imagen.CreaCompatible(kAncho, -kAlto, 16);
    IDCPantallaUI dc;
    dc.BeginPaint(imagen);
    lista.Paint(dc, 0, 0);  // the fonts are made once, outside the timing
    for (auto _ : state) {
        lista.Paint(dc, 0, 0);
        benchmark::ClobberMemory();
    }
    dc.EndPaint();
    state.counters["rows"] = kVisibles;
    state.SetItemsProcessed(state.iterations() * kVisibles);
}
BENCHMARK(BM_ListBoxPaint)->Unit(benchmark::kMicrosecond);

// The peer: the same 20 rows filled and their texts drawn by cairo in the same face.
void BM_CairoListRows(benchmark::State& state)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kAncho, kAlto);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kEmCairo);
    std::string textos[kVisibles];
    for (int i = 0; i < kVisibles; ++i) textos[i] = Texto(kItems / 2 + i);
    for (auto _ : state) {
        for (int i = 0; i < kVisibles; ++i) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, 0, i * kFila, kAncho, kTamanyo);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, kFila - kTamanyo, i * kFila + kTamanyo - 3);
            cairo_show_text(cr, textos[i].c_str());
        }
        cairo_surface_flush(s);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVisibles);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_CairoListRows)->Unit(benchmark::kMicrosecond);

}  // namespace

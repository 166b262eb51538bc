// The window engine's measure of a label beside cairo's text extents of the same text in the
// same face: a one-line label (the character tables), and a bold label wrapped at 80 pixels (the
// tables, then the system's word breaking) beside cairo measuring its two lines.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "ui/framework/TPDAUIEngineFont.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

constexpr const char* kLabel = "Distance to destination";
// Arial 12 is a cell of 12 pixels; Liberation Sans' em is 2048 / (1854 + 434) of its cell.
constexpr double kEmCairo = 12.0 * 2048.0 / (1854.0 + 434.0);

// One engine for every run: it owns the program's one window.
TPDAUIEngineWinCE& Motor()
{
    static TPDAUIEngineWinCE motor(nullptr, "OrvexBanco", "Skyrel", 1, false, 1, 240, 320);
    return motor;
}

void BM_MeasureTextLabel(benchmark::State& state)
{
    TPDAUIEngineWinCE& m = Motor();
    TPDAUIEngineFont f;
    f.size = 12;
    f.CreateFont();
    int32_t w = 0, h = 0;
    m.MeasureText(f, kLabel, -1, w, h);  // the character tables are measured once, outside the timing
    for (auto _ : state) {
        m.MeasureText(f, kLabel, -1, w, h);
        benchmark::DoNotOptimize(w);
        benchmark::DoNotOptimize(h);
    }
    state.counters["width"] = w;
}
BENCHMARK(BM_MeasureTextLabel);

// prepared: the element's font was made by drawing it, as for a label painted before; else a
// font is made for each measure.
void Wrapped(benchmark::State& state, bool prepared)
{
    TPDAUIEngineWinCE& m = Motor();
    TPDAUIEngineFont f;
    f.size = 12;
    f.bold = 1;
    f.CreateFont();
    if (prepared) f.font.Prepare(1);
    int32_t w = 0, h = 0;
    m.MeasureText(f, kLabel, 80, w, h);
    for (auto _ : state) {
        m.MeasureText(f, kLabel, 80, w, h);
        benchmark::DoNotOptimize(w);
    }
    state.counters["height"] = h;
}

void BM_MeasureTextWrappedBold(benchmark::State& state) { Wrapped(state, true); }
BENCHMARK(BM_MeasureTextWrappedBold);

void BM_MeasureTextWrappedBoldUnprepared(benchmark::State& state) { Wrapped(state, false); }
BENCHMARK(BM_MeasureTextWrappedBoldUnprepared);

// cairo's extents of the same text: one line, or the two lines of the wrapped label.
void Cairo(benchmark::State& state, bool bold, bool wrapped)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, 240, 320);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kEmCairo);
    cairo_text_extents_t e;
    cairo_text_extents(cr, kLabel, &e);
    for (auto _ : state) {
        if (wrapped) {
            cairo_text_extents(cr, "Distance to", &e);
            benchmark::DoNotOptimize(e);
            cairo_text_extents(cr, "destination", &e);
        } else {
            cairo_text_extents(cr, kLabel, &e);
        }
        benchmark::DoNotOptimize(e);
    }
    state.counters["width"] = e.x_advance;
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void BM_CairoTextExtentsLabel(benchmark::State& state) { Cairo(state, false, false); }
BENCHMARK(BM_CairoTextExtentsLabel);

void BM_CairoTextExtentsWrappedBold(benchmark::State& state) { Cairo(state, true, true); }
BENCHMARK(BM_CairoTextExtentsWrappedBold);

}  // namespace

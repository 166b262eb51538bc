// One paint of a sliding label of 300 characters at 240 pixels wide into a 16-bit image, as it
// repaints every 25 ms (the text measured, cut to end in "..." and drawn), beside cairo drawing
// the same shortened text into an RGB16_565 surface.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

#include "../../../tests/graphics/IDCPrueba.h"
#include "../../../tests/ui/framework/AjustesSkinPrueba.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/TPDAUIEngineElementSliderLabel.h"

namespace {

constexpr int kAncho = 240;
constexpr int kAlto = 24;

// 300 characters of words.
std::string Texto()
{
    std::string s;
    while (s.size() < 300) s += "Next turn keep left towards the ring road ";
    s.resize(300);
    return s;
}

// Arial 12 is a cell of 12 pixels; Liberation Sans' em is 2048 / (1854 + 434) of its cell.
constexpr double kEmCairo = 12.0 * 2048.0 / (1854.0 + 434.0);

// The label at rest, and the text it shows.
struct Cinta {
    Cinta() : lienzo(false, kAncho, kAlto)
    {
        skin.ajustes.fontName = "Arial";
        l.label = Texto().c_str();
        l.font.CreateFont();
        l.SetBounds(0, 0, kAncho, kAlto);
    }
    std::string Mostrado()
    {
        lienzo.dc.SetFont(l.font.font);
        const TRectIG T(l.padding.left, 0, kAncho - l.padding.right, kAlto);
        return TPDAUIEngineElementSliderLabel::Texto_Con_Puntos(l.label, T.Width(), [&](const char* t) {
                   TRectIG r = T;
                   lienzo.dc.DrawTextW(t, -1, r, plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_CALCRECT);
                   return r.Width();
               }).c_str();
    }
    AjustesSkinPrueba skin;
    TPDAUIEngineElementSliderLabel l;
    LienzoPrueba lienzo;
};

void BM_SliderLabelPaint(benchmark::State& state)
{
    Cinta c;
    for (auto _ : state) {
        c.l.Paint(c.lienzo.dc, 0, 0);
        benchmark::ClobberMemory();
    }
    state.counters["shown"] = double(c.Mostrado().size());
}
BENCHMARK(BM_SliderLabelPaint)->Unit(benchmark::kMicrosecond);

// The peer: the shortened text drawn by cairo in the same face.
void BM_CairoSliderLabelText(benchmark::State& state)
{
    const std::string texto = Cinta().Mostrado();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kAncho, kAlto);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kEmCairo);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 0, 16);
        cairo_show_text(cr, texto.c_str());
        cairo_surface_flush(s);
        benchmark::ClobberMemory();
    }
    state.counters["shown"] = double(texto.size());
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_CairoSliderLabelText)->Unit(benchmark::kMicrosecond);

}  // namespace

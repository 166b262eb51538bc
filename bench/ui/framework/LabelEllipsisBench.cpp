// A wordEllipsis label of 2,000 characters painted into a 16-bit image at 240 pixels wide: its
// time and the measures one paint makes (the cut found by halving), beside cairo finding the same
// cut with cairo_text_extents by the same halving and drawing it into an RGB16_565 surface.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

#include "../../../tests/graphics/IDCPrueba.h"
#include "../../../tests/ui/framework/AjustesSkinPrueba.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

constexpr int kAncho = 240;
constexpr int kAlto = 24;

// 2,000 characters of words.
std::string Texto()
{
    std::string s;
    while (s.size() < 2000) s += "Distance to destination ";
    s.resize(2000);
    return s;
}

// Arial 12 is a cell of 12 pixels; Liberation Sans' em is 2048 / (1854 + 434) of its cell.
constexpr double kEmCairo = 12.0 * 2048.0 / (1854.0 + 434.0);

void BM_LabelEllipsisPaint(benchmark::State& state)
{
    AjustesSkinPrueba skin;
    skin.ajustes.fontName = "Arial";
    TPDAUIEngineElementLabel l;
    l.label = Texto().c_str();
    l.wordEllipsis = true;
    l.font.CreateFont();
    l.SetBounds(0, 0, kAncho, kAlto);
    LienzoPrueba lienzo(false, kAncho, kAlto);
    for (auto _ : state) {
        l.Paint(lienzo.dc, 0, 0);
        benchmark::ClobberMemory();
    }
    // The measures of one paint: those of the cut, and the cut's own box.
    int medidas = 0;
    lienzo.dc.SetFont(l.font.font);
    const DString corte = TPDAUIEngineElementLabel::Texto_Con_Puntos(l.label, kAncho - 1, [&](const char* t) {
        ++medidas;
        TRectIG r(0, 0, kAncho - 1, kAlto);
        lienzo.dc.DrawTextW(t, -1, r, plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_CALCRECT);
        return r.Width();
    });
    state.counters["measures"] = medidas + 1;
    // What the one-by-one loop would measure: the text, then one candidate per character cut.
    state.counters["measures_one_by_one"] = 1 + l.label.strlen() - (corte.strlen() - 3);
    state.counters["kept"] = corte.strlen() - 3;
}
BENCHMARK(BM_LabelEllipsisPaint)->Unit(benchmark::kMicrosecond);

void BM_CairoEllipsisCut(benchmark::State& state)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kAncho, kAlto);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kEmCairo);
    const std::string texto = Texto();
    const double disponible = kAncho - 1;
    const auto ancho = [&](const std::string& t) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, t.c_str(), &e);
        return e.x_advance;
    };
    size_t kept = 0;
    for (auto _ : state) {
        std::string corte = texto;
        if (ancho(texto) > disponible) {
            const auto cabe = [&](size_t k) { return ancho(texto.substr(0, k) + "...") <= disponible; };
            size_t si = 1, no = texto.size();
            if (!cabe(1)) no = 2;
            while (no - si > 1) {
                const size_t medio = si + (no - si) / 2;
                if (cabe(medio)) si = medio;
                else no = medio;
            }
            corte = texto.substr(0, si) + "...";
            kept = si;
        }
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 0, 16);
        cairo_show_text(cr, corte.c_str());
        cairo_surface_flush(s);
        benchmark::ClobberMemory();
    }
    state.counters["kept"] = double(kept);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_CairoEllipsisCut)->Unit(benchmark::kMicrosecond);

}  // namespace

// A wordEllipsis label of 2,000 characters painted into a 16-bit image at 240 pixels wide: its
// time and the measures one paint makes (the cut bounded by growing prefixes and found by halving),
// beside cairo finding the same cut with cairo_text_extents and drawing it into an RGB16_565
// surface: by halving over the whole text, and by the label's own search.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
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

// gallop: the cut bounded by growing prefixes first, as the label does.
void Cairo(benchmark::State& state, bool gallop)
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
        const size_t n = texto.size();
        size_t no = n;
        bool cabe_todo = false;
        if (gallop)
            for (size_t k = std::min<size_t>(n, 64);; k = k > n / 2 ? n : 2 * k) {
                if (ancho(texto.substr(0, k)) > disponible) {
                    no = k;
                    break;
                }
                if (k == n) {
                    cabe_todo = true;
                    break;
                }
            }
        else
            cabe_todo = ancho(texto) <= disponible;
        if (!cabe_todo) {
            const auto cabe = [&](size_t k) { return ancho(texto.substr(0, k) + "...") <= disponible; };
            size_t si = 1;
            if (no == 1 || !cabe(1)) no = 2;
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

void BM_CairoEllipsisCut(benchmark::State& state) { Cairo(state, false); }
BENCHMARK(BM_CairoEllipsisCut)->Unit(benchmark::kMicrosecond);

void BM_CairoEllipsisCutPrefixes(benchmark::State& state) { Cairo(state, true); }
BENCHMARK(BM_CairoEllipsisCutPrefixes)->Unit(benchmark::kMicrosecond);

}  // namespace

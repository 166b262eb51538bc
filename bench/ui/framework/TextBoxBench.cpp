// The text box on a line of 1,000 characters, measured by the window engine: one keystroke at the
// end (a character typed, then Backspace), the caret index at the right edge, and the scroll to
// the caret after End, each with the MeasureText calls it makes per run; beside cairo measuring
// the same pieces with cairo_text_extents in the same face.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// Arial 12 is a cell of 12 pixels; Liberation Sans' em is 2048 / (1854 + 434) of its cell.
constexpr double kEmCairo = 12.0 * 2048.0 / (1854.0 + 434.0);
constexpr int kLength = 1000;

// The window engine, counting its measures and keeping the pieces measured while asked to.
class MotorContado : public TPDAUIEngineWinCE {
public:
    MotorContado() : TPDAUIEngineWinCE(nullptr, "OrvexBancoTexto", "Skyrel", 1, false, 1, 240, 320) {}
    void MeasureText(const TPDAUIEngineFont& font, const char* text, int32_t maxWidth, int32_t& w, int32_t& h) override
    {
        ++medidas;
        if (guarda) piezas.emplace_back(text);
        TPDAUIEngineWinCE::MeasureText(font, text, maxWidth, w, h);
    }
    long medidas = 0;
    bool guarda = false;
    std::vector<std::string> piezas;
};

MotorContado& Motor()
{
    static MotorContado motor;
    return motor;
}

// A 1,000-character line of words, in a box 200 pixels wide on a page, the caret at the end.
struct Caja {
    Caja() : page(&Motor())
    {
        box = new TPDAUIEngineElementTextBox;
        page.AddElement(box, nullptr, nullptr);
        std::string t;
        for (int i = 0; t.size() < size_t(kLength); ++i) t += (i % 7 == 6) ? ' ' : char('a' + i % 26);
        t.resize(size_t(kLength));
        box->text = t.c_str();
        box->SetBounds(0, 0, 200, 20);
        box->caret = kLength;
        box->ScrollToCaret();
    }
    TPDAUIEngineElementPage page;
    TPDAUIEngineElementTextBox* box;
};

// The measures per run, as a counter.
void Medidas(benchmark::State& state, long antes, long runs)
{
    state.counters["MeasureText"] = double(Motor().medidas - antes) / double(runs);
}

void BM_TextBoxKeystroke(benchmark::State& state)
{
    Caja c;
    const long antes = Motor().medidas;
    for (auto _ : state) {
        bool handled = false;
        c.box->OnChar('x', handled);
        c.box->OnKeyDown(8, handled);
    }
    state.SetItemsProcessed(2 * int64_t(state.iterations()));
    Medidas(state, antes, 2 * long(state.iterations()));
}
BENCHMARK(BM_TextBoxKeystroke);

void BM_TextBoxCharIndexAtRightEdge(benchmark::State& state)
{
    Caja c;
    const long antes = Motor().medidas;
    for (auto _ : state) benchmark::DoNotOptimize(c.box->CharIndexAtX(c.box->width - 1));
    Medidas(state, antes, long(state.iterations()));
}
BENCHMARK(BM_TextBoxCharIndexAtRightEdge);

void BM_TextBoxScrollToCaretAfterEnd(benchmark::State& state)
{
    Caja c;
    const long antes = Motor().medidas;
    for (auto _ : state) {
        c.box->firstVisible = 0;
        c.box->caret = kLength;
        c.box->ScrollToCaret();
        benchmark::DoNotOptimize(c.box->firstVisible);
    }
    Medidas(state, antes, long(state.iterations()));
}
BENCHMARK(BM_TextBoxScrollToCaretAfterEnd);

// The pieces one run of the operation measures, for cairo to measure the same.
std::vector<std::string> Piezas(int cual)
{
    Caja c;
    Motor().piezas.clear();
    Motor().guarda = true;
    bool handled = false;
    if (cual == 0) {
        c.box->OnChar('x', handled);
        c.box->OnKeyDown(8, handled);
    } else if (cual == 1) {
        c.box->CharIndexAtX(c.box->width - 1);
    } else {
        c.box->firstVisible = 0;
        c.box->ScrollToCaret();
    }
    Motor().guarda = false;
    return Motor().piezas;
}

void Cairo(benchmark::State& state, int cual)
{
    const std::vector<std::string> piezas = Piezas(cual);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, 240, 320);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kEmCairo);
    cairo_text_extents_t e;
    for (auto _ : state)
        for (const std::string& p : piezas) {
            cairo_text_extents(cr, p.c_str(), &e);
            benchmark::DoNotOptimize(e);
        }
    if (cual == 0) state.SetItemsProcessed(2 * int64_t(state.iterations()));
    state.counters["pieces"] = double(piezas.size()) / (cual == 0 ? 2 : 1);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void BM_CairoKeystrokePieces(benchmark::State& state) { Cairo(state, 0); }
BENCHMARK(BM_CairoKeystrokePieces);

void BM_CairoCharIndexPieces(benchmark::State& state) { Cairo(state, 1); }
BENCHMARK(BM_CairoCharIndexPieces);

void BM_CairoScrollToCaretPieces(benchmark::State& state) { Cairo(state, 2); }
BENCHMARK(BM_CairoScrollToCaretPieces);

}  // namespace

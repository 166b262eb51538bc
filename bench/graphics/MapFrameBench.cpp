// A map-like frame: an 800 x 480 565 double-buffered paint of one seeded scene (300 filled
// polygons, 1,500 polylines of widths 1 to 12, 150 labels, a 256 x 256 bitmap blit and 20
// masked 32 x 32 symbols), antialiased (argument 1) and aliased (0), beside cairo drawing the
// same frame on an RGB16_565 surface with CAIRO_ANTIALIAS_DEFAULT and NONE. Text is grey in all
// runs.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/DibIG.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDC.h"
#include "SimboloBanco.h"
#include "platform/gdi/Gdi.h"

namespace {

// Draws one generated scene through our drawing context and through cairo, in the same layer
// order: background, bitmap, polygons, lines, labels, symbols. La_Escena builds the scene on first
// use and hands both benchmarks the same constant object, so they get identical shapes within a
// run. Bitmaps, symbols, windows and surfaces are prepared before the loop, and an iteration is
// one whole frame. A change to what one side draws has to be made on the other too, or the
// comparison loses its meaning.
constexpr int kAncho = 800;
constexpr int kAlto = 480;
constexpr double kEmCairo = 11.0 * 2048.0 / (1854.0 + 434.0);  // Arial 11 as Liberation Sans' em

// Points, colour and line width of one shape.
struct Figura {
    std::vector<TPointIG> puntos;
    uint8_t r, g, b;
    int ancho;
};

// Label points are the top-left corner of the text and symbol points that of the 32 x 32 square.
struct Escena {
    std::vector<Figura> poligonos, lineas;
    std::vector<std::pair<TPointIG, std::string>> etiquetas;
    std::vector<TPointIG> simbolos;
};

const Escena& La_Escena()
{
    static Escena e = [] {
        Escena s;
        uint32_t azar = 2024;
        // Returns 0 to n - 1. The low 8 bits are dropped because in a generator of this kind they
        // repeat after short cycles. Every call advances the shared state, so adding or removing
        // one changes all that is generated after it.
        auto siguiente = [&](int n) {
            azar = azar * 1103515245u + 12345u;
            return int((azar >> 8) % uint32_t(n));
        };
        for (int i = 0; i < 300; ++i) {
            // Braced initialisers are evaluated left to right, so red, green and blue take their
            // numbers in a fixed order.
            Figura f{{}, uint8_t(siguiente(256)), uint8_t(siguiente(256)), uint8_t(siguiente(256)), 1};
            // Gives 3 to 8 vertices, each from 40 before to 39 past the centre on either axis; a
            // shape may cross itself or run off the frame.
            const int cx = siguiente(kAncho), cy = siguiente(kAlto), n = 3 + siguiente(6);
            for (int k = 0; k < n; ++k) f.puntos.push_back(TPointIG(cx + siguiente(80) - 40, cy + siguiente(80) - 40));
            s.poligonos.push_back(f);
        }
        for (int i = 0; i < 1500; ++i) {
            Figura f{{}, uint8_t(siguiente(256)), uint8_t(siguiente(256)), uint8_t(siguiente(256)), 1 + siguiente(12)};
            int x = siguiente(kAncho), y = siguiente(kAlto);
            // The bound is drawn again at each test. It is at least 2 and at most 7, so a line has
            // 2 to 7 points and never just one.
            for (int k = 0; k < 2 + siguiente(6); ++k) {
                f.puntos.push_back(TPointIG(x, y));
                x += siguiente(60) - 30, y += siguiente(60) - 30;
            }
            s.lineas.push_back(f);
        }
        for (int i = 0; i < 150; ++i)
            s.etiquetas.push_back({TPointIG((i % 10) * 80 + 2, (i / 10) * 32 + 4), "Street " + std::to_string(i)});
        for (int i = 0; i < 20; ++i) s.simbolos.push_back(TPointIG(siguiente(kAncho - 32), siguiente(kAlto - 32)));
        return s;
    }();
    return e;
}

class IDCBanco : public IDC {
public:
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = kAncho, h = kAlto;
        return true;
    }
};

void BM_MapFrame_IDC(benchmark::State& state)
{
    const bool suave = state.range(0) != 0;
    const Escena& e = La_Escena();
    plat::HWND ventana = plat::CreateHeadlessWindow(kAncho, kAlto);
    IDCBanco dc;
    dc.Set_hDC_WIN(ventana);
    TDibIG mapa;
    mapa.Crea(256, -256, 16, 0, nullptr);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) mapa.SetPixel(x, y, TColorIG(uint8_t(x), uint8_t(y), 128), -1);
    TDibIGyMask simbolo;
    Simbolo(simbolo);
    for (auto _ : state) {
        // Everything up to EndPaintDBuffer goes into the back buffer, so the time includes handing
        // the finished frame to the window.
        dc.BeginPaintDBuffer(dc.Obten_hdc(), ventana, 1);
        dc.Clear(TColorIG(255, 255, 255));
        dc.StretchDIBits(TRectIG(20, 20, 276, 276), TRectIG(0, 0, 256, 256), mapa, int(plat::SRCCOPY));
        for (const Figura& f : e.poligonos) {
            dc.SetBrush(TColorIG(f.r, f.g, f.b));
            // The pen takes the fill colour, so the outline does not stand out.
            dc.SetPen(TColorIG(f.r, f.g, f.b), 1, 0);
            dc.Polygon(f.puntos.data(), int(f.puntos.size()), suave);
        }
        for (const Figura& f : e.lineas) {
            dc.SetPen(TColorIG(f.r, f.g, f.b), f.ancho, 0);
            dc.Polyline(f.puntos.data(), int(f.puntos.size()), nullptr, f.ancho, suave);
        }
        // Overlapping labels are refused, and each frame puts its labels in the same places, so
        // the record of earlier ones is emptied first.
        dc.ClearLabels();
        dc.SetFont("Arial", 11, 0, 0, 0, 0, false, false, 0.0);
        dc.SetTextColor(TColorIG(96, 96, 96));
        dc.SetBkMode(plat::TRANSPARENT);
        for (const auto& et : e.etiquetas) dc.TextOut(et.first, et.second.c_str());
        for (const TPointIG& p : e.simbolos)
            dc.StretchDIBits_Mask(TRectIG(p.x, p.y, p.x + 32, p.y + 32), TRectIG(0, 0, 32, 32), simbolo);
        dc.EndPaintDBuffer();
    }
    // The context is closed while the window it was given still exists.
    dc.Cerrar();
    plat::DestroyWindow(ventana);
}
BENCHMARK(BM_MapFrame_IDC)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_MapFrame_Cairo(benchmark::State& state)
{
    const bool suave = state.range(0) != 0;
    const Escena& e = La_Escena();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kAncho, kAlto);
    cairo_surface_t* mapa = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, 256, 256);
    {
        uint16_t* p = reinterpret_cast<uint16_t*>(cairo_image_surface_get_data(mapa));
        // The stride is in bytes; halved, it counts 16-bit pixels.
        const int paso = cairo_image_surface_get_stride(mapa) / 2;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) p[y * paso + x] = uint16_t((x >> 3) << 11 | (y >> 2) << 5 | 16);
        cairo_surface_mark_dirty(mapa);
    }
    cairo_surface_t* simbolo = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    {
        uint32_t* p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(simbolo));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                p[y * 32 + x] = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 225 ? 0xFFC80000u | uint32_t(y * 8) << 8 | uint32_t(x * 8) : 0;
        cairo_surface_mark_dirty(simbolo);
    }
    cairo_t* cr = cairo_create(s);
    // This affects shapes only; text antialiasing follows the font options, so it does not change
    // with the argument.
    cairo_set_antialias(cr, suave ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kEmCairo);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Cairo's defaults are mitred joins and butt caps. A round cap extends a line by half its
    // width, 6 pixels at width 12.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // The source offset and the rectangle must agree, or part of the rectangle would fall
        // outside the bitmap and be left unpainted.
        cairo_set_source_surface(cr, mapa, 20, 20);
        cairo_rectangle(cr, 20, 20, 256, 256);
        cairo_fill(cr);
        for (const Figura& f : e.poligonos) {
            cairo_set_source_rgb(cr, f.r / 255.0, f.g / 255.0, f.b / 255.0);
            cairo_move_to(cr, f.puntos[0].x, f.puntos[0].y);
            for (size_t k = 1; k < f.puntos.size(); ++k) cairo_line_to(cr, f.puntos[k].x, f.puntos[k].y);
            cairo_close_path(cr);
            // cairo_fill also clears the path, as cairo_stroke does below, so each shape starts
            // from an empty one.
            cairo_fill(cr);
        }
        for (const Figura& f : e.lineas) {
            cairo_set_source_rgb(cr, f.r / 255.0, f.g / 255.0, f.b / 255.0);
            cairo_set_line_width(cr, f.ancho);
            cairo_move_to(cr, f.puntos[0].x, f.puntos[0].y);
            for (size_t k = 1; k < f.puntos.size(); ++k) cairo_line_to(cr, f.puntos[k].x, f.puntos[k].y);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 96 / 255.0, 96 / 255.0, 96 / 255.0);
        for (const auto& et : e.etiquetas) {
            // Cairo places text by its baseline, so the ascent is added to the label's top edge.
            cairo_move_to(cr, et.first.x, et.first.y + fe.ascent);
            cairo_show_text(cr, et.second.c_str());
        }
        for (const TPointIG& p : e.simbolos) {
            // The default operator blends by alpha, so the transparent corners leave the frame
            // beneath untouched.
            cairo_set_source_surface(cr, simbolo, p.x, p.y);
            cairo_paint(cr);
        }
        cairo_surface_flush(s);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(simbolo);
    cairo_surface_destroy(mapa);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_MapFrame_Cairo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

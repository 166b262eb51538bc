// Raster tiles onto the back buffer: a 256 x 256 RGB565 tile mapped onto 800 x 480 through the
// rasteriser's StretchMatrix at scales 0.5, 1 and 2, rotated by 30 degrees, and as a perspective
// quad, nearest and bilinear, each beside cairo painting the same tile through a surface pattern
// with the same (affine) matrix and filter. cairo has no projective matrix: the perspective
// quad has no peer. Items are destination pixels written by the rasteriser.
//
// Also the depth conversions of 1024 x 1024 images (no peer in cairo).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/DibIG.h"
#include "graphics/TAdvRenderizer.h"

namespace {

constexpr int kW = 800, kH = 480, kT = 256;

// The mappings, by benchmark argument.
TMatriz3 Mapa(int i)
{
    TMatriz3 m;
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    switch (i) {
    case 0: m.m[0][0] = m.m[1][1] = 0.5; m.m[0][2] = 100; m.m[1][2] = 100; break;
    case 1: m.m[0][2] = 200; m.m[1][2] = 100; break;
    case 2: m.m[0][0] = m.m[1][1] = 2; m.m[0][2] = 100; m.m[1][2] = -20; break;
    case 3:
        m.m[0][0] = c, m.m[0][1] = -s, m.m[0][2] = 350;
        m.m[1][0] = s, m.m[1][1] = c, m.m[1][2] = 60;
        break;
    default:
        m.m[0][0] = 1.6, m.m[0][1] = 0.3, m.m[0][2] = 120;
        m.m[1][0] = 0.05, m.m[1][1] = 1.2, m.m[1][2] = 60;
        m.m[2][0] = 0.0008, m.m[2][1] = 0.002;
        break;
    }
    return m;
}
const char* const kNombres[] = {"x0.5", "x1", "x2", "rot30", "perspective"};

struct Escena {
    std::vector<uint16_t> tile = std::vector<uint16_t>(size_t(kT * kT));
    std::vector<uint16_t> back = std::vector<uint16_t>(size_t(kW * kH));
    TAdvRenderizer fuente, destino;
    Escena()
    {
        for (int y = 0; y < kT; ++y)
            for (int x = 0; x < kT; ++x) tile[size_t(y * kT + x)] = uint16_t((x >> 3) << 11 | (y >> 2) << 5 | ((x + y) >> 4));
        fuente.Inicializa(kT, kT, TAdvRenderizer::kFormato565, tile.data());
        destino.Inicializa(kW, kH, TAdvRenderizer::kFormato565, back.data());
    }
};

void BM_StretchMatrix(benchmark::State& state)
{
    Escena e;
    const TMatriz3 m = Mapa(int(state.range(0)));
    e.destino.halftone = state.range(1) != 0;
    for (auto _ : state) {
        e.destino.StretchMatrix(TRectIG(), TRectIG(0, 0, kT, kT), e.fuente, m, nullptr, 0, 255);
        benchmark::DoNotOptimize(e.back.data());
    }
    int64_t escritos = 0;
    std::fill(e.back.begin(), e.back.end(), 0);
    e.destino.StretchMatrix(TRectIG(), TRectIG(0, 0, kT, kT), e.fuente, m, nullptr, 0, 255);
    for (uint16_t v : e.back) escritos += v != 0;
    state.SetItemsProcessed(state.iterations() * escritos);
    state.SetLabel(std::string(kNombres[state.range(0)]) + (state.range(1) ? " bilinear" : " nearest"));
}
BENCHMARK(BM_StretchMatrix)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_StretchMatrix_Cairo(benchmark::State& state)
{
    Escena e;
    const TMatriz3 m = Mapa(int(state.range(0)));
    TMatriz3 inv;
    m.Invert(inv);
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(e.tile.data()),
                                                             CAIRO_FORMAT_RGB16_565, kT, kT, kT * 2);
    cairo_surface_t* d = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(e.back.data()),
                                                             CAIRO_FORMAT_RGB16_565, kW, kH, kW * 2);
    cairo_t* cr = cairo_create(d);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, inv.m[0][0], inv.m[1][0], inv.m[0][1], inv.m[1][1], inv.m[0][2], inv.m[1][2]);
    cairo_pattern_set_matrix(p, &cm);
    cairo_pattern_set_filter(p, state.range(1) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, p);
    for (auto _ : state) {
        cairo_paint(cr);
        cairo_surface_flush(d);
        benchmark::DoNotOptimize(e.back.data());
    }
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    cairo_surface_destroy(d);
    cairo_surface_destroy(s);
    // The same item count as the rasteriser's run, so the rates compare.
    Escena r;
    r.destino.StretchMatrix(TRectIG(), TRectIG(0, 0, kT, kT), r.fuente, m, nullptr, 0, 255);
    int64_t escritos = 0;
    for (uint16_t v : r.back) escritos += v != 0;
    state.SetItemsProcessed(state.iterations() * escritos);
    state.SetLabel(std::string(kNombres[state.range(0)]) + (state.range(1) ? " bilinear" : " nearest"));
}
BENCHMARK(BM_StretchMatrix_Cairo)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

// A 1024 x 1024 image at a depth, every pixel's bytes a pattern.
void Imagen(TDibIG& d, int depth)
{
    d.Crea(1024, -1024, depth, 0, nullptr);
    uint8_t* p = static_cast<uint8_t*>(d.GetBits());
    for (size_t i = 0; i < d.BitsSize(); ++i) p[i] = uint8_t(i * 37 + (i >> 10));
    if (depth == 16) {
        d.CreaAlphaBuffer();
        std::memset(d.alpha, 64, d.BitsSize() / 2);
    }
}

void BM_ConvertDIB(benchmark::State& state)
{
    const int caso = int(state.range(0));
    const int depth = caso == 0 ? 32 : caso == 1 ? 16 : 24;
    TDibIG d;
    for (auto _ : state) {
        state.PauseTiming();
        Imagen(d, depth);
        state.ResumeTiming();
        if (caso == 0) d.ConvertDIB_16xAlpha(false);
        if (caso == 1) d.ConvertDIB_16_32(0);
        if (caso == 2) d.ConvertDIB_24_16(565);
        benchmark::DoNotOptimize(d.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 1024);
    state.SetLabel(caso == 0 ? "16xAlpha" : caso == 1 ? "16_32" : "24_16");
}
BENCHMARK(BM_ConvertDIB)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

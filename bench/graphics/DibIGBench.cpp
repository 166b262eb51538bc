// Image zones: a 512 x 512 copy and a 1024 x 1024 to 480 x 640 resampling (no peer), and the
// 16-bit nearest-pixel stretch of 256 x 256 onto 512 x 512 beside cairo scaling the same RGB565
// surface with CAIRO_FILTER_NEAREST.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "graphics/DibIG.h"

namespace {

// A 16-bit image of a side, filled with a pattern.
void Llena(TDibIG& d, int lado)
{
    // The negative height asks for a top-down image. The pattern differs between neighbours, 31
    // for a step in x and 17 for one in y; at side 1024 it peaks at 1023 * 48 = 49,104, so the
    // mask cuts nothing off.
    d.Crea(lado, -lado, 16, 0, nullptr);
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) d.SetPixelIndex(x, y, unsigned(x * 31 + y * 17) & 0xFFFF);
}

void BM_Copia_Trozo_512(benchmark::State& state)
{
    TDibIG fuente, destino;
    Llena(fuente, 1024);
    // 612 - 100 and 712 - 200 both give 512, well inside the 1024 source; the item count below
    // depends on this size.
    const TRectIG rect(100, 200, 612, 712);
    for (auto _ : state) benchmark::DoNotOptimize(fuente.Copia_Trozo(destino, rect));
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_Copia_Trozo_512)->Unit(benchmark::kMillisecond);

void BM_Genera_SubTdib_dir_1024_a_480x640(benchmark::State& state)
{
    TDibIG fuente, destino;
    Llena(fuente, 1024);
    // The two axes shrink by different factors, 1024 / 480 = 2.13 across and 1024 / 640 = 1.6
    // down. Items are counted in destination pixels.
    TRectIG tam(0, 0, 480, 640), zona(0, 0, 1024, 1024);
    for (auto _ : state) benchmark::DoNotOptimize(fuente.Genera_SubTdib_dir(tam, zona, destino, false, nullptr));
    state.SetItemsProcessed(state.iterations() * 480 * 640);
}
BENCHMARK(BM_Genera_SubTdib_dir_1024_a_480x640)->Unit(benchmark::kMillisecond);

void BM_StretchDIBits_256_a_512(benchmark::State& state)
{
    TDibIG fuente, destino;
    Llena(fuente, 256);
    // Created once outside the loop, so the timing holds the stretch and not the allocation of its
    // target.
    destino.Crea(512, -512, 16, 0, nullptr);
    const TRectIG d(0, 0, 512, 512), s(0, 0, 256, 256);
    for (auto _ : state) benchmark::DoNotOptimize(destino.StretchDIBits(d, s, fuente));
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_StretchDIBits_256_a_512)->Unit(benchmark::kMillisecond);

void BM_StretchDIBits_256_a_512_Cairo(benchmark::State& state)
{
    TDibIG patron;
    Llena(patron, 256);
    cairo_surface_t* fuente = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, 256, 256);
    cairo_surface_t* destino = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, 512, 512);
    cairo_surface_flush(fuente);
    const int paso = cairo_image_surface_get_stride(fuente);
    // Copied row by row because the two images may have different strides; 512 is the 256 pixels
    // of a row at two bytes each.
    for (int y = 0; y < 256; ++y)
        std::memcpy(cairo_image_surface_get_data(fuente) + paso * y,
                    static_cast<const uint8_t*>(patron.GetBits()) + patron.LineSizeBytes() * y, 512);
    cairo_surface_mark_dirty(fuente);
    cairo_t* cr = cairo_create(destino);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The scale must precede cairo_set_source_surface, which fixes the source to the
    // transformation in force at that moment. Set afterwards, the image would be painted at its
    // own size and cover only a quarter of the target.
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, fuente, 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the surface has become
    // the source; without it cairo's default filter would apply and the two benchmarks would do
    // different work.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    for (auto _ : state) {
        cairo_paint(cr);
        cairo_surface_flush(destino);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(destino));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(destino);
    cairo_surface_destroy(fuente);
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_StretchDIBits_256_a_512_Cairo)->Unit(benchmark::kMillisecond);

}  // namespace

// An 800 x 480 copy between two 565 bitmaps: the drawing service's BitBlt beside cairo painting
// one RGB16_565 surface onto another with the source operator.
#include <benchmark/benchmark.h>
#include <cairo.h>


#include "platform/gdi/Gdi.h"

namespace {

// Times one full-frame pixel copy two ways and reports both in bytes a second, so the two figures
// compare directly. Each benchmark fills its source once before the loop, which then repeats only
// the copy and what makes its result count as used. Dib565 owns a DC and its bitmap and exposes
// the raw pixels through bits; Fill writes the test pattern for both sides.
constexpr int kWidth = 800;
constexpr int kHeight = 480;

// A memory DC holding a top-down 565 DIB section of kWidth x kHeight.
struct Dib565 {
    Dib565()
    {
        // BI_BITFIELDS needs the three colour masks straight after the header, so the struct
        // appends them while biSize counts the header alone.
        struct {
            plat::BITMAPINFOHEADER header;
            uint32_t masks[3];
        } info{};
        info.header.biSize = sizeof(plat::BITMAPINFOHEADER);
        info.header.biWidth = kWidth;
        // Negative means top-down: row 0 comes first in memory.
        info.header.biHeight = -kHeight;
        info.header.biPlanes = 1;
        info.header.biBitCount = 16;
        info.header.biCompression = plat::BI_BITFIELDS;
        info.masks[0] = 0xF800, info.masks[1] = 0x07E0, info.masks[2] = 0x001F;
        dc = plat::CreateCompatibleDC(nullptr);
        bitmap = plat::CreateDIBSection(dc, reinterpret_cast<const plat::BITMAPINFO*>(&info), plat::DIB_RGB_COLORS,
                                        &bits, nullptr, 0);
        old = plat::SelectObject(dc, bitmap);
    }
    ~Dib565()
    {
        // The original bitmap goes back first, since a bitmap should not be deleted while selected
        // into a DC.
        plat::SelectObject(dc, old);
        plat::DeleteObject(bitmap);
        plat::DeleteDC(dc);
    }
    plat::HDC dc;
    plat::HBITMAP bitmap;
    plat::HGDIOBJ old;
    void* bits = nullptr;
};

void Fill(uint16_t* pixels, int count)
{
    // The product wraps modulo 2^32 and its top 16 bits become the pixel: i = 1 gives 0x9E3779B1,
    // so 0x9E37.
    for (int i = 0; i < count; ++i) pixels[i] = uint16_t(i * 2654435761u >> 16);
}

void BM_BitBlt565(benchmark::State& state)
{
    Dib565 src, dst;
    // One run covers the whole image because a row is 1,600 bytes, a multiple of four, and so has
    // no padding.
    Fill(static_cast<uint16_t*>(src.bits), kWidth * kHeight);
    for (auto _ : state) {
        plat::BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, plat::SRCCOPY);
        benchmark::DoNotOptimize(dst.bits);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 2);
}
BENCHMARK(BM_BitBlt565);

void BM_CairoPaint565(benchmark::State& state)
{
    cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kWidth, kHeight);
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kWidth, kHeight);
    cairo_surface_flush(src);
    const int stride = cairo_image_surface_get_stride(src);
    // Cairo sets the stride, so each row is filled from its own start, between the flush and the
    // mark_dirty that direct pixel access requires.
    for (int y = 0; y < kHeight; ++y)
        Fill(reinterpret_cast<uint16_t*>(cairo_image_surface_get_data(src) + y * stride), kWidth);
    cairo_surface_mark_dirty(src);
    cairo_t* cr = cairo_create(dst);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    for (auto _ : state) {
        cairo_paint(cr);
        cairo_surface_flush(dst);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 2);
    cairo_destroy(cr);
    cairo_surface_destroy(dst);
    cairo_surface_destroy(src);
}
BENCHMARK(BM_CairoPaint565);

}  // namespace

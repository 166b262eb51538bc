// The OpenGL ES driver on Mesa (llvmpipe): texture uploads beside a bare glTexImage2D, reading a
// frame back as 565 beside RGBA plus conversion, resampling a large image and cutting a large
// concave polygon.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <vector>

#include "graphics/DibIG.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TImagenIG.h"
#include "graphics/TTexturaIG.h"

namespace {

// One pbuffer driver of 480 x 640 for the whole run.
IDCOpenGL& Driver()
{
    // Runs once, on the first call. The benchmarks that use GL call Driver() before their timed
    // loops, so the setup is not measured.
    static IDCOpenGL* d = [] {
        // The 0 keeps a GALLIUM_DRIVER already set in the environment. This has to come before
        // SetDC, since Mesa picks its driver during GL setup.
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
        auto* g = new IDCOpenGL;
        int bits = -1;
        DString error;
        g->SetDC(nullptr, &bits, TColorIG(), TRectIG(0, 0, 480, 640), 1024, error, 3);
        return g;
    }();
    return *d;
}

void BM_CreaTextura565(benchmark::State& state)
{
    IDCOpenGL& d = Driver();
    const int lado = int(state.range(0));
    TDibIG img;
    img.Crea(lado, lado, 16, 0, nullptr);
    img.SetAllPixels(TColorIG(10, 200, 30));
    TTexturaIG t;
    DString error;
    for (auto _ : state) {
        if (!d.CreaTextura(img, nullptr, t, 16, error, false)) state.SkipWithError("upload failed");
        // GL may defer the upload; waiting here keeps its cost inside the iteration that asked for
        // it.
        glFinish();
    }
    t.Release();
}
BENCHMARK(BM_CreaTextura565)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_TexImage2D565(benchmark::State& state)
{
    // Called for its effect: the bare GL calls below need the context it sets up.
    Driver();
    const int lado = int(state.range(0));
    // At two bytes a pixel the smallest row is 512 bytes, a multiple of every unpack alignment GL
    // allows, so px needs no row padding.
    std::vector<uint16_t> px(size_t(lado) * lado, 0x1234);
    GLuint n = 0;
    glGenTextures(1, &n);
    glBindTexture(GL_TEXTURE_2D, n);
    for (auto _ : state) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, lado, lado, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, px.data());
        glFinish();
    }
    glDeleteTextures(1, &n);
}
BENCHMARK(BM_TexImage2D565)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_LeeFrame565(benchmark::State& state)
{
    IDCOpenGL& d = Driver();
    TImagenIG img;
    img.CreaCompatible(480, -640, 16);
    for (auto _ : state) benchmark::DoNotOptimize(d.CopyToBitmap(img.bitmap.hbmp));
}
BENCHMARK(BM_LeeFrame565)->Unit(benchmark::kMicrosecond);

void BM_LeeFrameRGBA(benchmark::State& state)
{
    Driver();
    std::vector<uint8_t> rgba(480 * 640 * 4);
    std::vector<uint16_t> out(480 * 640);
    for (auto _ : state) {
        // Returns with the pixels already in client memory, so no glFinish is needed. Rows of
        // 1,920 bytes carry no padding and arrive bottom row first, an order the conversion keeps.
        glReadPixels(0, 0, 480, 640, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // Drops the low bits of each channel and ignores alpha: 200, 20, 30 becomes 25 << 11 | 5
        // << 5 | 3, which is 0xC8A3.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = uint16_t((rgba[i * 4] >> 3) << 11 | (rgba[i * 4 + 1] >> 2) << 5 | rgba[i * 4 + 2] >> 3);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LeeFrameRGBA)->Unit(benchmark::kMicrosecond);

void BM_Remuestreo2000x1000(benchmark::State& state)
{
    IDCOpenGL& d = Driver();
    TDibIG img;
    img.Crea(2000, -1000, 16, 0, nullptr);
    img.SetAllPixels(TColorIG(200, 20, 30));
    TTexturaIG t;
    DString error;
    for (auto _ : state) {
        d.CreaTextura(img, nullptr, t, 16, error, false);
        glFinish();
    }
    t.Release();
}
BENCHMARK(BM_Remuestreo2000x1000)->Unit(benchmark::kMillisecond);

void BM_CortaPoligono1000(benchmark::State& state)
{
    // A star of 1,000 vertices: every other one pulled in, so half the corners are concave.
    std::vector<int16_t> xy;
    // The angle runs down from 0: vertex 0 is (10000, 0), vertex 1 is (8999, -56) after
    // truncation. The radius must stay within 32,767 to fit int16_t.
    for (int i = 0; i < 1000; ++i) {
        const double a = -2 * M_PI * i / 1000, r = i % 2 ? 9000 : 10000;
        xy.push_back(int16_t(r * std::cos(a)));
        xy.push_back(int16_t(r * std::sin(a)));
    }
    bool concavo = false;
    for (auto _ : state) benchmark::DoNotOptimize(Corta_Poligono(xy.data(), 2, 1000, concavo));
}
BENCHMARK(BM_CortaPoligono1000)->Unit(benchmark::kMicrosecond);

}  // namespace

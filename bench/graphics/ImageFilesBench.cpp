// Image files and masked symbols: a 256-colour 1024 x 1024 GIF decoded beside giflib's
// DGifSlurp; an RBMP with alpha read beside zlib's uncompress of its two streams; a 1024 x 1024
// 24-bit BMP read (MB/s); 32 x 32 masked symbols drawn into an 800 x 480 back buffer, the first
// (converting) draw timed apart.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"
#include "graphics/DecodificadorGIF.h"
#include "graphics/DibIG.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDC.h"
#include "SimboloBanco.h"

namespace {

// Times our readers on files that the benchmarks first write themselves, so no input has to be
// supplied. The GIF and the RBMP are written once per process and each serves both our reader and
// its library peer; the BMP is written again whenever its benchmark function is entered. Motor
// turns a host path into the form our file classes take, while giflib and ifstream get the host
// path unchanged. The symbol benchmarks draw through Contexto into an image in memory.
constexpr int kLado = 1024;
// Host files; the engine reaches "/" as "\".
const std::string kGif = "/tmp/orvex-bench-1024.gif";
const std::string kRbmp = "/tmp/orvex-bench-1024.rbmp";
const std::string kBmp = "/tmp/orvex-bench-1024.bmp";

std::string Motor(const std::string& host)
{
    std::string s = host;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// A 256-colour picture of smooth bands and noise, written with giflib once.
void Escribe_GIF()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, and two benchmarks share this file; the flag keeps it to one write.
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    int error = 0;
    GifFileType* g = EGifOpenFileName(kGif.c_str(), false, &error);
    GifColorType colores[256];
    // The casts keep the low byte, so blue cycles: entry 37 gives 259, stored as 3.
    for (int i = 0; i < 256; ++i) colores[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
    ColorMapObject* mapa = GifMakeMapObject(256, colores);
    EGifPutScreenDesc(g, kLado, kLado, 8, 0, mapa);
    EGifPutImageDesc(g, 0, 0, kLado, kLado, false, nullptr);
    std::vector<GifPixelType> fila(kLado);
    uint32_t azar = 12345;
    for (int y = 0; y < kLado; ++y) {
        for (int x = 0; x < kLado; ++x) {
            azar = azar * 1103515245u + 12345u;
            // Bands 16 pixels wide step by 9 palette entries and the noise adds 0 to 3: x = 32, y
            // = 16 gives 27 to 30. Larger sums wrap at 256.
            fila[size_t(x)] = GifPixelType(((x / 16 + y / 16) * 9 + ((azar >> 16) % 4)) & 255);
        }
        EGifPutLine(g, fila.data(), kLado);
    }
    EGifCloseFile(g, &error);
    // giflib keeps its own copy of the colour map, so this one remains ours to free.
    GifFreeMapObject(mapa);
}

void BM_GIF_Decodificador(benchmark::State& state)
{
    Escribe_GIF();
    // One decoder serves all iterations, while the image is new in each, so its allocation is part
    // of the time.
    auto d = std::make_unique<TDecodificadorGIF>();
    for (auto _ : state) {
        TDibIG img;
        DString error;
        if (!Lee_GIF_Fichero(*d, Motor(kGif).c_str(), &img, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(img.GetBits());
    }
}
BENCHMARK(BM_GIF_Decodificador)->Unit(benchmark::kMillisecond);

void BM_GIF_DGifSlurp(benchmark::State& state)
{
    Escribe_GIF();
    for (auto _ : state) {
        int error = 0;
        GifFileType* g = DGifOpenFileName(kGif.c_str(), &error);
        if (!g || DGifSlurp(g) != GIF_OK) state.SkipWithError("giflib failed");
        benchmark::DoNotOptimize(g->SavedImages[0].RasterBits);
        DGifCloseFile(g, &error);
    }
}
BENCHMARK(BM_GIF_DGifSlurp)->Unit(benchmark::kMillisecond);

// An RBMP with alpha saved once from a 32-bit picture.
void Escribe_RBMP()
{
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    TDibIG d;
    d.Crea(kLado, -kLado, 32, 0, nullptr);
    uint8_t* p = static_cast<uint8_t*>(d.GetBits());
    for (int i = 0; i < kLado * kLado; ++i, p += 4) {
        // With 1024 pixels a row, i >> 10 is the row and i % kLado the column. Pixel 1029 (row 1,
        // column 5) gets the bytes 5, 1, 128 and 1; the fourth, the alpha, climbs from 0 to 255
        // across each row.
        p[0] = uint8_t(i), p[1] = uint8_t(i >> 10), p[2] = uint8_t(i >> 3), p[3] = uint8_t((i % kLado) / 4);
    }
    TFicheroOLM f;
    DString error;
    f.Abre(TStringNomFitx(Motor(kRbmp).c_str()), 18);
    d.Guarda_RBMP(f, error);
    f.Cierra();
}

void BM_RBMP_Lee(benchmark::State& state)
{
    Escribe_RBMP();
    for (auto _ : state) {
        TDibIG d;
        TFicheroOLM f;
        DString error;
        f.Abre(TStringNomFitx(Motor(kRbmp).c_str()), 17);
        if (!d.Lee_RBMP(f, error)) state.SkipWithError("RBMP not read");
        benchmark::DoNotOptimize(d.alpha);
    }
}
BENCHMARK(BM_RBMP_Lee)->Unit(benchmark::kMillisecond);

void BM_RBMP_zlib_uncompress(benchmark::State& state)
{
    Escribe_RBMP();
    // The file is loaded before the loop, so this peer measures decompression alone, whereas
    // BM_RBMP_Lee also opens and reads the file each time.
    std::ifstream in(kRbmp, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads a little-endian 32-bit number byte by byte; the uint8_t casts stop bytes above 127
    // from being sign-extended.
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24; };
    // Each stream is preceded by its unpacked and packed sizes. The first pair is at 42 and 46
    // with its data at 50; the second follows that data. With p = 1000 the second pair is at 1050
    // and 1054, and its data at 1058.
    const uint32_t raw = u32(42), p = u32(46), raw2 = u32(50 + p), q = u32(54 + p);
    std::vector<uint8_t> pixeles(raw), plano(raw2);
    for (auto _ : state) {
        // uncompress takes the buffer size in these variables and overwrites them with the size
        // produced, so they are set afresh each time.
        uLongf n = raw, m = raw2;
        uncompress(pixeles.data(), &n, reinterpret_cast<const Bytef*>(b.data() + 50), p);
        uncompress(plano.data(), &m, reinterpret_cast<const Bytef*>(b.data() + 58 + p), q);
        benchmark::DoNotOptimize(pixeles.data());
    }
}
BENCHMARK(BM_RBMP_zlib_uncompress)->Unit(benchmark::kMillisecond);

void BM_BMP_24_Lee(benchmark::State& state)
{
    {
        // The block closes the file and releases the source image before the timed reads begin.
        TDibIG d;
        d.Crea(kLado, kLado, 24, 0, nullptr);
        d.SetAllPixels(TColorIG(10, 20, 30));
        TFicheroOLM f;
        f.Abre(TStringNomFitx(Motor(kBmp).c_str()), 18);
        d.Save_BMP_FicheroOLM(f, true, nullptr);
        f.Cierra();
    }
    for (auto _ : state) {
        TDibIG d;
        DString error;
        if (!d.ReadFile_BMP(Motor(kBmp).c_str(), error, nullptr)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(d.GetBits());
    }
    // Only pixel bytes are counted, three per pixel, without the file's headers.
    state.SetBytesProcessed(int64_t(state.iterations()) * kLado * kLado * 3);
}
BENCHMARK(BM_BMP_24_Lee)->Unit(benchmark::kMillisecond);

// The context painting into an 800 x 480 565 back buffer with its rasteriser.
class Contexto : public IDC {
public:
    Contexto()
    {
        // The image must exist before BeginPaint receives it. On the way out EndPaint runs in the
        // destructor's body, before the member imagen is destroyed.
        imagen.CreaCompatibleSiCambia(800, -480, 16, 0);
        BeginPaint(imagen);
    }
    ~Contexto() override { EndPaint(); }
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = 800, h = 480;
        return true;
    }
    TImagenIG imagen;
};

void BM_StretchDIBits_Mask_Primero(benchmark::State& state)
{
    Contexto dc;
    for (auto _ : state) {
        state.PauseTiming();
        // A new symbol each time, built off the clock, keeps every timed draw a first draw; one
        // kept outside the loop would be converted only once.
        TDibIGyMask m;
        Simbolo(m);
        state.ResumeTiming();
        dc.StretchDIBits_Mask(TRectIG(100, 100, 132, 132), TRectIG(0, 0, 32, 32), m);
    }
}
BENCHMARK(BM_StretchDIBits_Mask_Primero)->Unit(benchmark::kMicrosecond);

void BM_StretchDIBits_Mask_1000(benchmark::State& state)
{
    Contexto dc;
    TDibIGyMask m;
    Simbolo(m);
    dc.StretchDIBits_Mask(TRectIG(0, 0, 32, 32), TRectIG(0, 0, 32, 32), m);  // converted once
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) {
            // The moduli are 800 - 32 and 480 - 32, so each symbol lies wholly inside the buffer:
            // i = 30 lands at 342, 246. An iteration is 1,000 draws, so its milliseconds read as
            // microseconds per draw.
            const int x = (i * 37) % 768, y = (i * 53) % 448;
            dc.StretchDIBits_Mask(TRectIG(x, y, x + 32, y + 32), TRectIG(0, 0, 32, 32), m);
        }
}
BENCHMARK(BM_StretchDIBits_Mask_1000)->Unit(benchmark::kMillisecond);

}  // namespace

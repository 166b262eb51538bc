// Painting and opening a calibrated map. TMapa::Pinta paints an 800 x 480 565 frame from a
// 3,800 x 3,600 BMP map at 1.5 and 0.75 screen pixels per image pixel and turned 30 degrees,
// halftone off and on; beside it the bare StretchDIBits_Adv of a 565 image of the same pixels
// with a matrix of the same scale and turn, and cairo painting the same pixels on RGB16_565
// (cairo_scale, cairo_rotate, NEAREST or BILINEAR). Opening: TMapa::Lee_y_Abre of that map
// beside fread of the BMP's bytes, and the image object's read of the BMP alone. Items are frames
// or files.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/TConfig.h"
#include "bench/geodesy/DatumsEnviados.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccionVirtual.h"
#include "graphics/DibIG.h"
#include "graphics/DibIGformat.h"
#include "graphics/IDC_Velantis.h"
#include "graphics/TAdvRenderizer.h"
#include "graphics/TImagenIG.h"
#include "maps/TMapa.h"
#include "platform/files/Mounts.h"

namespace {

// Compares three ways to paint the same synthetic picture and three ways to read it from disk.
// Mapa writes the files once, on first use, and Imagen_565 builds the same pixels in memory from
// the same colour formula. BM_Pinta aims its view at the map's middle through coordinates, while
// BM_StretchDIBits_Adv and BM_Cairo put the image centre at the view's centre by matrix. The
// files, the mount and the 565 image are shared between cases and only read; maps, views and
// target buffers belong to each run.
constexpr int kW = 3800, kH = 3600, kVistaW = 800, kVistaH = 480;

// The cases, by benchmark argument: screen pixels per image pixel and turn in degrees.
struct Caso {
    double escala, grados;
    const char* nombre;
};
// The first benchmark argument indexes this table, so a new row also needs its index in the
// ArgsProduct lists below.
constexpr Caso kCasos[] = {{1.5, 0, "x1.5"}, {0.75, 0, "x0.75"}, {1.5, 30, "x1.5 rot30"}};

// The image's colour at a pixel.
uint32_t Color(int x, int y) { return uint32_t((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF)); }

// The map's folder with the BMP and its IMP (1 m per pixel in UTM 32), written once.
struct Mapa {
    std::string carpeta;
    std::string bmp;
    Mapa()
    {
        Carga_Datums_Enviados();
        // The list is a process-wide global: it is created only if there is none, and the
        // destructor leaves it in place.
        if (Lista_Proyecciones == nullptr) {
            Lista_Proyecciones = new TListaProyecciones;
            Lista_Proyecciones->Inicializa();
        }
        // mkdtemp overwrites the X characters in place, so the template has to be a writable
        // array.
        char plantilla[] = "/tmp/orvex-bench-mapa-XXXXXX";
        carpeta = mkdtemp(plantilla);
        // Paths that start with \Bench now resolve to the temporary folder; the opening cases
        // below depend on this mount.
        plat::SetMounts({{u"\\Bench", carpeta, "", false}});
        // BMP rows are padded to a multiple of 4 bytes. 3800 * 3 = 11400 already is one, so no
        // padding is written; another width could need it.
        const int fila = kW * 3;
        // Filling with zeros also sets the header fields not written below, such as the
        // compression field, where 0 means uncompressed.
        std::string b(54 + size_t(fila) * kH, '\0');
        // Copies byte by byte because header offsets such as 2 and 10 are not aligned for a 32-bit
        // store.
        auto pon32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
        b[0] = 'B';
        b[1] = 'M';
        pon32(2, uint32_t(b.size()));
        // The pixels begin after the 14-byte file header and the 40-byte info header.
        pon32(10, 54);
        pon32(14, 40);
        pon32(18, kW);
        // A positive height declares the rows bottom-up, which is why the loop below flips y.
        pon32(22, kH);
        b[26] = 1;
        b[28] = 24;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t c = Color(x, y);
                // The top row goes last in the file: y = 0 starts at 54 + 3599 * 11400 = 41028654.
                const size_t at = 54 + size_t(kH - 1 - y) * fila + size_t(x) * 3;
                // A 24-bit BMP stores blue, green, red.
                b[at] = char(c & 0xFF);
                b[at + 1] = char((c >> 8) & 0xFF);
                b[at + 2] = char(c >> 16);
            }
        bmp = carpeta + "/m.bmp";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything opens it.
        std::ofstream(bmp, std::ios::binary) << b;
        TProyeccion p;
        p.Set_Tipo(kProyUTM);
        p.Set_Zona(TZonaUTM(32, 'T'));
        DString proy;
        // The projection writes its own parameter text, so the IMP does not hard-code that format.
        p.Graba_Parametros(proy);
        std::ofstream(carpeta + "/m.imp", std::ios::binary)
            << "Velantis MAP File\r\n<Header>\r\nVersion=2\r\nProjection=" << proy.c_str()
            << "\r\nCoordinates=0\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=m.bmp\r\nBitmapWidth=" << kW
            << "\r\nBitmapHeight=" << kH << "\r\n</Map>\r\n<Calibration>\r\nP0=0,0,32T,500000,5500000\r\nP1=" << kW
            << ",0,32T," << 500000 + kW << ",5500000\r\nP2=0," << kH << ",32T,500000," << 5500000 - kH
            << "\r\n</Calibration>\r\n";
    }
    // Runs at process exit, as the only instance is static. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~Mapa()
    {
        plat::ResetMounts();
        std::error_code ec;
        std::filesystem::remove_all(carpeta, ec);
    }
};

Mapa& El_Mapa()
{
    static Mapa m;
    return m;
}

// The 800 x 480 view in UTM 32 over a 565 image.
class Vista : public IDC_Velantis {
public:
    Vista()
    {
        usa_rect_fijo = true;
        rect_fijo = TRectIG(0, 0, kVistaW, kVistaH);
        TProyeccion p;
        p.Set_Tipo(kProyUTM);
        p.Set_Zona(TZonaUTM(32, 'T'));
        Set_Proyeccion(&p);
        imagen.CreaCompatibleSiCambia(kVistaW, -kVistaH, 16, 0);
        BeginPaint(imagen);
    }
    // The destructor body runs before members are destroyed, so painting ends while imagen still
    // exists.
    ~Vista() override { EndPaint(); }
    // The pixels painted into.
    const uint16_t* Pixeles() const { return renderizador->pixels; }
    TImagenIG imagen;
};

void BM_Pinta(benchmark::State& state)
{
    // Forces the files and the mount into being before the map is opened.
    Mapa& datos = El_Mapa();
    const Caso& c = kCasos[state.range(0)];
    TMapa mapa(nullptr);
    DString e;
    if (!mapa.Lee_y_Abre(TStringNomFitx("\\Bench\\m.imp"), e, 1)) {
        state.SkipWithError(e.c_str());
        return;
    }
    mapa.Set_Flags(mapa.Get_Flags() | TElementoGPS::kFlagVisible);
    Vista v;
    TPuntoCoord centro;
    TPuntoUTM u;
    // The middle of the calibrated area, 501900 by 5498200, which is then converted to the
    // geographic position that Centra takes.
    u.x = 500000 + kW / 2.0;
    u.y = 5500000 - kH / 2.0;
    u.zona = TZonaUTM(32, 'T');
    TPuntoProy q;
    q.Set_UTM(u);
    q.A_Coord(&centro, -1);
    v.rotacion = float(c.grados * M_PI / 180);
    v.Centra(centro, c.escala);
    for (auto _ : state) {
        // A paint that reports failure becomes a benchmark error instead of a misleadingly fast
        // time.
        if (!mapa.Pinta(v, nullptr, state.range(1) != 0, false)) state.SkipWithError("nothing painted");
        benchmark::DoNotOptimize(v.Pixeles());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(c.nombre) + (state.range(1) ? " halftone" : ""));
    (void)datos;
}
BENCHMARK(BM_Pinta)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The image pixels as a 565 image, made once.
TDibIG& Imagen_565()
{
    // Allocated once and never deleted, so the pixels stay valid for every case until the process
    // ends.
    static TDibIG* d = [] {
        auto* i = new TDibIG;
        i->Crea(kW, -kH, 16, 0, nullptr);
        auto* p = static_cast<uint16_t*>(i->GetBits());
        // Row length in 16-bit pixels, taken from the real buffer size so that any row padding is
        // counted.
        const size_t fila = i->BitsSize() / kH / 2;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t c = Color(x, y);
                // Keeps the top 5, 6 and 5 bits of each channel. Pixel (255,128) has colour
                // 0xFF807F, which gives 31, 32 and 15, packed as 0xFC0F.
                p[size_t(y) * fila + x] = uint16_t(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
            }
        return i;
    }();
    return *d;
}

// The image pixel to screen matrix of a case: the image centre at the view's centre.
TMatriz3 Matriz(const Caso& c)
{
    const double a = c.grados * M_PI / 180;
    TMatriz3 m;
    m.m[0][0] = c.escala * std::cos(a);
    m.m[0][1] = -c.escala * std::sin(a);
    m.m[1][0] = c.escala * std::sin(a);
    m.m[1][1] = c.escala * std::cos(a);
    // Solves for the shift that sends image point (1900,1800) to screen point (400,240). At 1.5
    // without a turn it is 400 - 2850 = -2450 across and 240 - 2700 = -2460 down.
    m.m[0][2] = kVistaW / 2.0 - (m.m[0][0] * kW / 2.0 + m.m[0][1] * kH / 2.0);
    m.m[1][2] = kVistaH / 2.0 - (m.m[1][0] * kW / 2.0 + m.m[1][1] * kH / 2.0);
    return m;
}

void BM_StretchDIBits_Adv(benchmark::State& state)
{
    const Caso& c = kCasos[state.range(0)];
    TDibIG& imagen = Imagen_565();
    Vista v;
    v.SetHalftoneMode(state.range(1) != 0);
    TMatriz3RodAdv matriz(TRectIG(0, 0, kVistaW, kVistaH), TRectIG(0, 0, kW, kH), 0);
    const TMatriz3 m = Matriz(c);
    // Replaces all nine elements, so nothing the constructor derived from the two rectangles
    // remains.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) matriz.m[i][j] = m.m[i][j];
    TAdvStetchDIBitsData datos;
    datos.flags = TAdvStetchDIBitsData::kTransformacion;
    datos.matriz = &matriz;
    // The source rectangle the view shows, as the map asks for it.
    TMatriz3 inv;
    m.Invert(inv);
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    // All four corners are mapped back, because under a turn the extremes come from different
    // corners.
    for (const vector2D& e : {vector2D(0, 0), vector2D(kVistaW, 0), vector2D(kVistaW, kVistaH), vector2D(0, kVistaH)}) {
        const vector2D p = inv * e;
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    // At 1.5 the columns run from 1633.3 to 2166.7, so the rectangle spans 1633 to 2167: the + 1
    // takes in the partly covered last pixel, and the clamps keep it inside the image.
    const TRectIG fuente(std::max(0, int(l)), std::max(0, int(t)), std::min(kW, int(r) + 1), std::min(kH, int(b) + 1));
    for (auto _ : state) {
        v.StretchDIBits_Adv(TRectIG(0, 0, kVistaW, kVistaH), fuente, imagen, &datos);
        benchmark::DoNotOptimize(v.Pixeles());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(c.nombre) + (state.range(1) ? " halftone" : ""));
}
BENCHMARK(BM_StretchDIBits_Adv)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_Cairo(benchmark::State& state)
{
    const Caso& c = kCasos[state.range(0)];
    TDibIG& imagen = Imagen_565();
    std::vector<uint16_t> destino(size_t(kVistaW) * kVistaH);
    // The stride in bytes, as cairo expects, unlike the pixel count used when filling the image.
    const int fila = int(imagen.BitsSize() / kH);
    cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(imagen.GetBits()),
                                                             CAIRO_FORMAT_RGB16_565, kW, kH, fila);
    cairo_surface_t* d = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(destino.data()),
                                                             CAIRO_FORMAT_RGB16_565, kVistaW, kVistaH, kVistaW * 2);
    cairo_t* cr = cairo_create(d);
    // cairo applies the last call to points first: the image centre moves to the origin, is
    // scaled, turned and then moved to the view's centre, matching Matriz.
    cairo_translate(cr, kVistaW / 2.0, kVistaH / 2.0);
    cairo_rotate(cr, c.grados * M_PI / 180);
    cairo_scale(cr, c.escala, c.escala);
    cairo_translate(cr, -kW / 2.0, -kH / 2.0);
    cairo_set_source_surface(cr, s, 0, 0);
    // Must follow cairo_set_source_surface, which installs a new pattern with the default filter.
    cairo_pattern_set_filter(cairo_get_source(cr), state.range(1) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    for (auto _ : state) {
        cairo_paint(cr);
        cairo_surface_flush(d);
        benchmark::DoNotOptimize(destino.data());
    }
    cairo_destroy(cr);
    cairo_surface_destroy(d);
    cairo_surface_destroy(s);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(c.nombre) + (state.range(1) ? " bilinear" : " nearest"));
}
BENCHMARK(BM_Cairo)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_Lee_y_Abre(benchmark::State& state)
{
    El_Mapa();
    for (auto _ : state) {
        // A new map each pass, so its construction and destruction are timed along with the
        // opening.
        TMapa mapa(nullptr);
        DString e;
        if (!mapa.Lee_y_Abre(TStringNomFitx("\\Bench\\m.imp"), e, 1)) state.SkipWithError(e.c_str());
        benchmark::DoNotOptimize(mapa.Imagen());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lee_y_Abre)->Unit(benchmark::kMillisecond);

// The image object's read of the same BMP alone: what of the opening is the image reader's.
void BM_Lee_Imagen(benchmark::State& state)
{
    El_Mapa();
    for (auto _ : state) {
        TDibIGformat imagen;
        DString e;
        if (!imagen.Lee(TStringNomFitx("\\Bench\\m.bmp"), e, nullptr, nullptr)) state.SkipWithError(e.c_str());
        benchmark::DoNotOptimize(imagen.GetBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lee_Imagen)->Unit(benchmark::kMillisecond);

void BM_Fread(benchmark::State& state)
{
    Mapa& datos = El_Mapa();
    // The buffer is sized once outside the loop, so its allocation is not timed, while opening and
    // closing the file are.
    std::vector<char> bytes(size_t(std::filesystem::file_size(datos.bmp)));
    for (auto _ : state) {
        FILE* f = std::fopen(datos.bmp.c_str(), "rb");
        const size_t n = f != nullptr ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
        if (f != nullptr) std::fclose(f);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Fread)->Unit(benchmark::kMillisecond);

}  // namespace

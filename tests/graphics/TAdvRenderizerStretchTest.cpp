// Image stretching and texture mapping of the rasteriser: the cases of the stretch, the triangle
// halves of both paths, the blends, and the affine maps against cairo's surface patterns.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LienzoRaster.h"
#include "graphics/Color565.h"

namespace {

// A source whose pixel (x, y) is distinct for every pixel of a 64 x 64 area.
uint16_t Distinto(int x, int y) { return uint16_t(((x & 63) << 5) | (y & 31) | ((y & 32) << 7) | 0x0800); }

void Rellena(LienzoRaster& c, const std::function<uint16_t(int, int)>& f)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.px[size_t(y * c.r.stride + x)] = f(x, y);
}

// A plane matrix from rows.
TMatriz3 Matriz(std::initializer_list<double> v)
{
    TMatriz3 m;
    auto it = v.begin();
    for (int i = 0; i < 9; ++i) m.m[i / 3][i % 3] = *it++;
    return m;
}

// The pixels set in d, as a bit per pixel.
std::vector<bool> Puestos(const LienzoRaster& d)
{
    std::vector<bool> v(size_t(d.w * d.h));
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) v[size_t(y * d.w + x)] = d.At(x, y) != 0;
    return v;
}

struct Caso {
    const char* name;
    std::function<bool(LienzoRaster& dst, LienzoRaster& src)> draw;
    bool result;
    std::function<void(const LienzoRaster& dst, const LienzoRaster& src)> check;
};

TEST(TAdvRenderizerStretch, TableOfCases)
{
    const Caso casos[] = {
        {"doubling with nearest sampling",
         [](LienzoRaster& d, LienzoRaster& s) {
             return d.r.StretchDIBits(TRectIG(0, 0, 200, 200), TRectIG(0, 0, 100, 100), s.r, nullptr);
         },
         true,
         [](const LienzoRaster& d, const LienzoRaster& s) {
             int malos = 0;
             for (int y = 0; y < 200; ++y)
                 for (int x = 0; x < 200; ++x) malos += d.At(x, y) != s.At(x / 2, y / 2);
             EXPECT_EQ(malos, 0);
         }},
        {"destination from the last clip column draws nothing",
         [](LienzoRaster& d, LienzoRaster& s) {
             return d.r.StretchDIBits(TRectIG(d.w - 1, 0, d.w + 10, 10), TRectIG(0, 0, 10, 10), s.r, nullptr);
         },
         false, [](const LienzoRaster& d, const LienzoRaster&) { EXPECT_EQ(d.Puestos(), 0); }},
        {"source narrower than a pixel",
         [](LienzoRaster& d, LienzoRaster& s) {
             return d.r.StretchDIBits(TRectIG(0, 0, 10, 10), TRectIG(3, 0, 3, 10), s.r, nullptr);
         },
         false, [](const LienzoRaster& d, const LienzoRaster&) { EXPECT_EQ(d.Puestos(), 0); }},
        {"half the source doubled also writes column and row 100",
         [](LienzoRaster& d, LienzoRaster& s) {
             return d.r.StretchDIBits(TRectIG(0, 0, 100, 100), TRectIG(0, 0, 50, 50), s.r, nullptr);
         },
         true,
         [](const LienzoRaster& d, const LienzoRaster& s) {
             EXPECT_EQ(d.At(100, 37), s.At(50, 18));
             EXPECT_EQ(d.At(37, 100), s.At(18, 50));
             EXPECT_EQ(d.At(101, 37), 0);
             EXPECT_EQ(d.At(99, 99), s.At(49, 49));
         }},
        {"shifted source rectangle through the fitted matrix",
         [](LienzoRaster& d, LienzoRaster& s) {
             return d.r.StretchDIBits(TRectIG(10, 20, 30, 40), TRectIG(5, 6, 15, 16), s.r, nullptr);
         },
         true,
         [](const LienzoRaster& d, const LienzoRaster&) {
             // (5, 6) goes to (10, 20) and (15, 16) to (30.5, 40.5): a scale of 2.05.
             for (int y = 20; y < 40; ++y)
                 for (int x = 10; x < 30; ++x) {
                     const uint16_t v = d.At(x, y);
                     const int u = (v >> 5) & 63, w = (v & 31) | ((v >> 7) & 32);
                     ASSERT_LT(std::abs(u - (5 + (x - 10) / 2.05)), 1.0) << x << "," << y;
                     ASSERT_LT(std::abs(w - (6 + (y - 20) / 2.05)), 1.0) << x << "," << y;
                 }
         }},
        {"every corner behind the viewer",
         [](LienzoRaster& d, LienzoRaster& s) {
             return d.r.StretchMatrix(TRectIG(), TRectIG(0, 0, 10, 10), s.r, Matriz({1, 0, 0, 0, 1, 0, 0, 0, -1}), nullptr, 0,
                                      255);
         },
         false, nullptr},
        {"singular matrix",
         [](LienzoRaster& d, LienzoRaster& s) {
             return d.r.StretchMatrix(TRectIG(), TRectIG(0, 0, 10, 10), s.r, Matriz({1, 1, 0, 1, 1, 0, 0, 0, 1}), nullptr, 0, 255);
         },
         false, nullptr},
        {"non-finite inverse",
         [](LienzoRaster& d, LienzoRaster& s) {
             const double nan = std::numeric_limits<double>::quiet_NaN();
             return d.r.TextureFill(TRectIG(0, 0, 10, 10), TRectIG(0, 0, 10, 10), s.r, Matriz({1, 0, nan, 0, 1, 0, 0, 0, 1}),
                                    nullptr, 0, nullptr, 255);
         },
         false, [](const LienzoRaster& d, const LienzoRaster&) { EXPECT_EQ(d.Puestos(), 0); }},
        {"huge finite entries saturate",
         [](LienzoRaster& d, LienzoRaster& s) {
             return d.r.TextureFill(TRectIG(0, 0, 60, 60), TRectIG(0, 0, 64, 64), s.r,
                                    Matriz({1e200, 0, -1e300, 0, 40000, 0, 0, 1e-3, 1e30}), nullptr, 0, nullptr, 255);
         },
         true, nullptr},
        {"huge perspective entries saturate",
         [](LienzoRaster& d, LienzoRaster& s) {
             return d.r.TextureFill(TRectIG(0, 0, 60, 60), TRectIG(0, 0, 64, 64), s.r,
                                    Matriz({1e200, 0, -1e300, 0, 40000, 0, 1e15, 1e-3, 1e30}), nullptr, 0, nullptr, 255);
         },
         true, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        LienzoRaster src(128, 128), dst(240, 200);
        Rellena(src, Distinto);
        EXPECT_EQ(c.draw(dst, src), c.result);
        if (c.check) c.check(dst, src);
    }
}

TEST(TAdvRenderizerStretch, OnePixelSourceWritesOnePixel)
{
    LienzoRaster src(1, 1, 0x1234), dst(4, 4);
    EXPECT_TRUE(dst.r.StretchDIBits(TRectIG(1, 1, 2, 2), TRectIG(0, 0, 1, 1), src.r, nullptr));
    EXPECT_EQ(dst.Puestos(), 1);
    EXPECT_EQ(dst.At(1, 1), 0x1234);
}

TEST(TAdvRenderizerStretch, BilinearOnlyForPowerOfTwoStrides)
{
    // Two columns of a 256- and a 250-pixel-wide source, magnified four times: interpolated
    // values appear only where rows are a power of two apart.
    for (const int ancho : {256, 250}) {
        LienzoRaster src(ancho, 4), dst(64, 16);
        Rellena(src, [](int x, int) { return uint16_t(x == 0 ? 0 : 0xFFFF); });
        dst.r.halftone = 1;
        ASSERT_TRUE(dst.r.StretchDIBits(TRectIG(0, 0, 8, 16), TRectIG(0, 0, 2, 4), src.r, nullptr));
        int mezclas = 0;
        for (int x = 0; x < 8; ++x) mezclas += dst.At(x, 8) != 0 && dst.At(x, 8) != 0xFFFF;
        if (ancho == 256)
            EXPECT_GT(mezclas, 0);
        else
            EXPECT_EQ(mezclas, 0);
    }
}

TEST(TAdvRenderizerStretch, BilinearLastColumnUsesItsOwnPixelBelow)
{
    // At the last column the lower-left sample is the pixel below, not its left neighbour.
    LienzoRaster src(2, 2);
    src.px[1] = 0x0000;  // (1, 0)
    src.px[2] = 0x001F;  // (0, 1): blue, must not be read
    src.px[3] = 0xF800;  // (1, 1)
    EXPECT_EQ(TAdvRenderizer::BilinearSample(src.r, 1 << 8, 128, 8, 1), 0x7800);
    LienzoRaster ancho1(1, 2);
    ancho1.px[0] = 0xF800;
    ancho1.px[2] = 0x0000;
    EXPECT_EQ(TAdvRenderizer::BilinearSample(ancho1.r, 0, 128, 8, 1), 0x7800);
}

// Runs the same mapping through the affine (w constant) or perspective form of a matrix in
// modes 0, 1 and 2 over black canvases.
struct Mitades {
    LienzoRaster todo{60, 60}, izquierda{60, 60}, derecha{60, 60};
    explicit Mitades(const TMatriz3& m, const uint8_t* plano = nullptr)
    {
        LienzoRaster src(16, 16, 0xFFFF);
        EXPECT_TRUE(todo.r.StretchMatrix(TRectIG(), TRectIG(0, 0, 16, 16), src.r, m, plano, 0, 255));
        EXPECT_TRUE(izquierda.r.StretchMatrix(TRectIG(), TRectIG(0, 0, 16, 16), src.r, m, plano, 1, 255));
        EXPECT_TRUE(derecha.r.StretchMatrix(TRectIG(), TRectIG(0, 0, 16, 16), src.r, m, plano, 2, 255));
    }
    // Pixels of mode 0 drawn by neither half, and pixels drawn by both halves.
    void Cuenta(int& ninguna, int& ambas) const
    {
        ninguna = ambas = 0;
        const auto t = Puestos(todo), l = Puestos(izquierda), r = Puestos(derecha);
        for (size_t i = 0; i < t.size(); ++i) {
            ninguna += t[i] && !l[i] && !r[i];
            ambas += l[i] && r[i];
            EXPECT_FALSE((l[i] || r[i]) && !t[i]);
        }
    }
};

TEST(TAdvRenderizerStretch, AffineHalvesShareTheDiagonal)
{
    const Mitades m(Matriz({2, 0.5, 10, 0.3, 2, 8, 0, 0, 1}));
    int ninguna = 0, ambas = 0;
    m.Cuenta(ninguna, ambas);
    EXPECT_EQ(ninguna, 0);
    EXPECT_GT(ambas, 10);
    EXPECT_LT(ambas, 60);
}

TEST(TAdvRenderizerStretch, PerspectiveHalvesCoverOnceFromTheFirstColumn)
{
    // A quad leaning away: the perspective path. Both halves together draw what mode 0 draws,
    // no pixel twice, and the box's first column is written.
    // The image starts left of the canvas, so the box is clipped to column 0, which has samples.
    const Mitades m(Matriz({2, 0.2, -5, 0, 2, 4, 0.004, 0.01, 1}));
    int ninguna = 0, ambas = 0;
    m.Cuenta(ninguna, ambas);
    EXPECT_EQ(ninguna, 0);
    EXPECT_EQ(ambas, 0);
    EXPECT_NE(m.todo.Columna(0), "");
    EXPECT_EQ(m.todo.Columna(0), m.todo.Columna(1));
}

TEST(TAdvRenderizerStretch, BlendsOnBothPaths)
{
    for (const bool perspectiva : {false, true}) {
        SCOPED_TRACE(perspectiva ? "perspective" : "affine");
        const TMatriz3 m = Matriz({1, 0, 0, 0, 1, 0, perspectiva ? 2e-5 : 0, 0, 1});
        LienzoRaster src(4, 2, 0xF800);
        const uint8_t plano[8] = {255, 0, 128, 255, 255, 255, 255, 255};
        src.px[2] = Premultiply565(0xF800, 127).r << 11;
        // The box of a single row is empty: two rows.
        LienzoRaster dst(4, 2, 0x001F);
        ASSERT_TRUE(dst.r.StretchMatrix(TRectIG(), TRectIG(0, 0, 4, 2), src.r, m, plano, 0, 255));
        EXPECT_EQ(dst.At(0, 0), 0x001F);  // transparent
        EXPECT_EQ(dst.At(1, 0), 0xF800);  // opaque
        EXPECT_EQ(dst.At(2, 0), BlendPremul565(0x001F, src.px[2], 128));

        LienzoRaster opaco(2, 2, 0xF800), fondo(2, 2, 0x07E0);
        ASSERT_TRUE(fondo.r.StretchMatrix(TRectIG(), TRectIG(0, 0, 2, 2), opaco.r, m, nullptr, 0, 128));
        // (source x 128 + destination x 127) >> 8 per channel.
        EXPECT_EQ(fondo.At(0, 0), Suma565((31 * 128) >> 8, (63 * 127) >> 8, 0));
    }
}

// ---- Against cairo ----

constexpr int kW = 800, kH = 480, kS = 256;

// A smooth gradient: every channel moves by at most one step over 8 pixels.
uint16_t Gradiente(int x, int y) { return uint16_t((x >> 3) << 11 | (y >> 2) << 5 | ((x + y) >> 4)); }

// The largest channel difference, in steps, where both drew a pixel whose source position lies
// at least 4 pixels inside the image.
int PeorCanal(const TMatriz3& m, bool bilineal)
{
    LienzoRaster src(kS, kS), dst(kW, kH);
    Rellena(src, Gradiente);
    dst.r.halftone = bilineal ? 1 : 0;
    EXPECT_TRUE(dst.r.StretchMatrix(TRectIG(), TRectIG(0, 0, kS, kS), src.r, m, nullptr, 0, 255));

    std::vector<uint16_t> ref(size_t(kW * kH), 0);
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(src.px.data()),
                                                             CAIRO_FORMAT_RGB16_565, kS, kS, kS * 2);
    cairo_surface_t* d = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(ref.data()),
                                                             CAIRO_FORMAT_RGB16_565, kW, kH, kW * 2);
    cairo_t* cr = cairo_create(d);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    TMatriz3 inv;
    EXPECT_TRUE(m.Invert(inv));
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, inv.m[0][0], inv.m[1][0], inv.m[0][1], inv.m[1][1], inv.m[0][2], inv.m[1][2]);
    cairo_pattern_set_matrix(p, &cm);
    cairo_pattern_set_filter(p, bilineal ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    cairo_surface_destroy(d);
    cairo_surface_destroy(s);

    int peor = 0, comparados = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const vector3D q = inv.Transform3(vector3D(x + 0.5, y + 0.5, 1));
            const double u = q.x / q.z, v = q.y / q.z;
            if (u < 4 || v < 4 || u > kS - 4 || v > kS - 4) continue;
            const uint16_t a = dst.At(x, y), b = ref[size_t(y * kW + x)];
            const int dr = std::abs((a >> 11) - (b >> 11)), dg = std::abs(((a >> 5) & 63) - ((b >> 5) & 63)),
                      db = std::abs((a & 31) - (b & 31));
            peor = std::max({peor, dr, dg, db});
            ++comparados;
        }
    EXPECT_GT(comparados, 1000);
    return peor;
}

TEST(TAdvRenderizerStretch, AffineMapsAgreeWithCairo)
{
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const struct {
        const char* name;
        TMatriz3 m;
    } mapas[] = {
        {"x0.5", Matriz({0.5, 0, 30, 0, 0.5, 20, 0, 0, 1})},
        {"x2", Matriz({2, 0, -40, 0, 2, -30, 0, 0, 1})},
        {"rotated 30 degrees", Matriz({c, -s, 300, s, c, 40, 0, 0, 1})},
    };
    for (const auto& mapa : mapas)
        for (const bool bilineal : {false, true}) {
            SCOPED_TRACE(std::string(mapa.name) + (bilineal ? " bilinear" : " nearest"));
            EXPECT_LE(PeorCanal(mapa.m, bilineal), 2);
        }
}

TEST(TAdvRenderizerStretch, PerspectiveMapAgreesWithExactSampling)
{
    // cairo's matrices are affine: the perspective quad is checked against nearest sampling of
    // the exact inverse at each pixel centre, under the same bound.
    const TMatriz3 m = Matriz({1.6, 0.3, 120, 0.05, 1.2, 60, 0.0008, 0.002, 1});
    LienzoRaster src(kS, kS), dst(kW, kH);
    Rellena(src, Gradiente);
    ASSERT_TRUE(dst.r.StretchMatrix(TRectIG(), TRectIG(0, 0, kS, kS), src.r, m, nullptr, 0, 255));
    TMatriz3 inv;
    ASSERT_TRUE(m.Invert(inv));
    int peor = 0, comparados = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const vector3D q = inv.Transform3(vector3D(x + 0.5, y + 0.5, 1));
            const double u = q.x / q.z, v = q.y / q.z;
            if (q.z <= 0 || u < 4 || v < 4 || u > kS - 4 || v > kS - 4) continue;
            const uint16_t a = dst.At(x, y), b = Gradiente(int(u), int(v));
            peor = std::max({peor, std::abs((a >> 11) - (b >> 11)), std::abs(((a >> 5) & 63) - ((b >> 5) & 63)),
                             std::abs((a & 31) - (b & 31))});
            ++comparados;
        }
    EXPECT_GT(comparados, 1000);
    EXPECT_LE(peor, 2);
}

// The rows without rotation are put by spans, repeated rows and row copies; a source lying inside
// the destination bitmap is read pixel by pixel as rows are written. With the source apart from
// the destination and inside it (the destination clipped off its rows), every scale, offset,
// flip and way of putting gives the same pixels.
TEST(TAdvRenderizerStretch, RowsAtAnyScaleMatchPixelByPixelSampling)
{
    constexpr int kS = 64, kW = 180, kH = 220, kArriba = 32;  // the source's words end in row 23
    struct Mapa {
        const char* name;
        double sx, sy, tx, ty;
    };
    const Mapa mapas[] = {
        {"x0.5", 0.5, 0.5, 10, 40},         {"x1 whole pixels", 1, 1, 20, 50},
        {"x1 half pixels", 1, 1, 20.5, 50.5}, {"x2", 2, 2, -7, 30},
        {"x3 by x1.5", 3, 1.5, 3.25, 35.75}, {"x0.7 by x1.3", 0.7, 1.3, 11.1, 41.9},
        {"flipped", -1.5, 1, 150, 45},        {"flipped rows", 1.25, -2, 5, 200},
    };
    enum Modo { kNearest, kBilinear, kPlano, kAlfa };
    std::vector<uint8_t> plano(size_t(kS * kS));
    for (size_t i = 0; i < plano.size(); ++i) plano[i] = uint8_t(i * 37 % 256);
    const auto fuente = [](int x, int y) { return uint16_t((x * 2654435761u + y * 40503u) >> 7); };
    const auto fondo = [](int x, int y) { return uint16_t(x * 311 + y * 97); };
    for (const Mapa& mp : mapas) {
        for (const Modo modo : {kNearest, kBilinear, kPlano, kAlfa}) {
            for (const TRectIG& src : {TRectIG(0, 0, kS, kS), TRectIG(5, 9, 47, 60)}) {
                SCOPED_TRACE(std::string(mp.name) + " mode " + std::to_string(int(modo)) + " source left " +
                             std::to_string(src.left));
                const TMatriz3 m = Matriz({mp.sx, 0, mp.tx, 0, mp.sy, mp.ty, 0, 0, 1});
                LienzoRaster aparte(kW, kH), origen(kS, kS);
                Rellena(origen, fuente);
                Rellena(aparte, fondo);
                // One buffer: the source in its first words, the destination below them.
                LienzoRaster junto(kW, kH);
                Rellena(junto, fondo);
                TAdvRenderizer dentro;
                dentro.Inicializa(kS, kS, TAdvRenderizer::kFormato565, junto.px.data());
                for (int y = 0; y < kS; ++y)
                    for (int x = 0; x < kS; ++x) junto.px[size_t(y * kS + x)] = fuente(x, y);
                for (TAdvRenderizer* d : {&aparte.r, &junto.r}) {
                    d->SelectClipRect(TRectIG(0, kArriba, kW, kH));
                    d->halftone = modo == kBilinear;
                }
                const uint8_t* p = modo == kPlano ? plano.data() : nullptr;
                const int32_t alfa = modo == kAlfa ? 100 : 255;
                ASSERT_EQ(aparte.r.StretchMatrix(TRectIG(), src, origen.r, m, p, 0, alfa),
                          junto.r.StretchMatrix(TRectIG(), src, dentro, m, p, 0, alfa));
                int distintos = 0;
                for (int y = kArriba; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) distintos += aparte.At(x, y) != junto.At(x, y);
                EXPECT_EQ(distintos, 0);
            }
        }
    }
}

// A source rectangle wholly beyond the source bitmap samples nothing, whatever the map.
TEST(TAdvRenderizerStretch, SourceBeyondTheBitmapDrawsNothing)
{
    const double c = std::cos(0.3), s = std::sin(0.3);
    const TMatriz3 mapas[] = {Matriz({1, 0, -300, 0, 1, 0, 0, 0, 1}), Matriz({c, -s, -250, s, c, 10, 0, 0, 1}),
                              Matriz({1, 0, 0, 0, 1, -300, 0, 0, 1}), Matriz({c, -s, 10, s, c, -250, 0, 0, 1})};
    const TRectIG fuera[] = {TRectIG(300, 0, 400, 64), TRectIG(300, 0, 400, 64), TRectIG(0, 300, 64, 400),
                             TRectIG(0, 300, 64, 400)};
    for (int i = 0; i < 4; ++i) {
        LienzoRaster d(120, 120), f(64, 64, 0xFFFF);
        d.r.StretchMatrix(TRectIG(), fuera[i], f.r, mapas[i], nullptr, 0, 255);
        EXPECT_EQ(d.Puestos(), 0) << i;
    }
}

}  // namespace

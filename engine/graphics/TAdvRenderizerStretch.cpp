// Image stretching and texture mapping of the rasteriser: a rectangle of a 16-bit source is
// copied scaled, or through any homogeneous 3x3 transform, into the bitmap. The destination box
// is walked row by row with the inverse matrix in 16.16 fixed point: affine rows step the
// source position by constants, perspective rows divide per pixel. Raster map tiles reach the
// back buffer this way, so the inner loops stay integer.
#include <cmath>

#include "base/Fit_Transform.h"
#include "graphics/InterfaceGraficoCVAR.h"
#include "graphics/TAdvRenderizer.h"

namespace {

// Fixed-point values are held within ±2^62: far beyond any meaningful position, and the row
// sums are formed in 128 bits, so no arithmetic overflows.
constexpr int64_t kLimite = int64_t(1) << 62;
using Ancho = __int128;

// trunc(v) held within ±kLimite; v finite.
int64_t Fijo(double v)
{
    if (v >= double(kLimite)) return kLimite;
    if (v <= -double(kLimite)) return -kLimite;
    return static_cast<int64_t>(v);
}

Ancho Abs128(Ancho v) { return v < 0 ? -v : v; }

// Whether an accumulator starting at inicio and stepping n times by paso stays in 64 bits.
bool Cabe64(Ancho inicio, Ancho paso, int64_t n) { return Abs128(inicio) + Abs128(paso) * (n + 1) < kLimite; }

// What every pixel of a fill reads: the source, its window and the blending.
struct Muestreo {
    const uint16_t* fuente;  // source pixels
    int32_t stride;          // source pixels per row
    int32_t k;               // rows 2^k apart, or 0: multiply by the stride
    const uint8_t* plano;    // transparency per source pixel, or null
    int32_t alpha;           // global alpha, 255 opaque
    int64_t xmin, xmax, ymin, ymax;  // 16.16 sample window of the affine path
    int64_t wl, wr, wt, wb;          // the window in whole pixels

    int64_t Indice(int64_t sx, int64_t sy) const { return (k != 0 ? sy << k : sy * stride) + sx; }
    // The destination pixel after source pixel i is put on it.
    void Pon(uint16_t& pixel, int64_t i) const
    {
        const uint16_t c = fuente[i];
        if (plano != nullptr)
            pixel = BlendPremul565(pixel, c, plano[i]);
        else if (alpha < 255)
            pixel = Blend565(c, pixel, alpha);
        else
            pixel = c;
    }
};

// The unsigned type of an accumulator, for one-comparison window tests.
template <class T>
struct SinSigno;
template <>
struct SinSigno<int64_t> {
    using tipo = uint64_t;
};
template <>
struct SinSigno<Ancho> {
    using tipo = unsigned __int128;
};

// How an affine row puts its samples.
enum class Pone { Copia, Plano, Alfa, Bilineal };

// Pixels xs .. xe of an affine row, the 16.16 source position stepping by (a, d) before each;
// samples outside the window leave the pixel.
template <class T, Pone P>
void FilaAfin(uint16_t* fila, int64_t xs, int64_t xe, T sx, T sy, T a, T d, const Muestreo& m,
              const TAdvRenderizer& source)
{
    using U = typename SinSigno<T>::tipo;
    const T xmin = m.xmin, ymin = m.ymin;
    const U ancho = U(m.xmax - m.xmin), alto = U(m.ymax - m.ymin);
    const uint16_t* fuente = m.fuente;
    const int64_t stride = m.stride;
    for (int64_t x = xs; x <= xe; ++x) {
        sx += a;
        sy += d;
        if (U(sx - xmin) > ancho || U(sy - ymin) > alto) continue;
        const int64_t px = static_cast<int64_t>(sx), py = static_cast<int64_t>(sy);
        if constexpr (P == Pone::Bilineal) {
            fila[x] = TAdvRenderizer::BilinearSample(source, px >> 8, py >> 8, 8, m.k);
        } else {
            const int64_t i = (py >> 16) * stride + (px >> 16);
            if constexpr (P == Pone::Copia)
                fila[x] = fuente[i];
            else if constexpr (P == Pone::Plano)
                fila[x] = BlendPremul565(fila[x], fuente[i], m.plano[i]);
            else
                fila[x] = Blend565(fuente[i], fila[x], m.alpha);
        }
    }
}

// FilaAfin with the way of putting chosen once per row.
template <class T>
void FilaAfinDe(uint16_t* fila, int64_t xs, int64_t xe, T sx, T sy, T a, T d, const Muestreo& m, bool bilineal,
                const TAdvRenderizer& source)
{
    if (bilineal)
        FilaAfin<T, Pone::Bilineal>(fila, xs, xe, sx, sy, a, d, m, source);
    else if (m.plano != nullptr)
        FilaAfin<T, Pone::Plano>(fila, xs, xe, sx, sy, a, d, m, source);
    else if (m.alpha < 255)
        FilaAfin<T, Pone::Alfa>(fila, xs, xe, sx, sy, a, d, m, source);
    else
        FilaAfin<T, Pone::Copia>(fila, xs, xe, sx, sy, a, d, m, source);
}

// Pixels bl .. fin of a perspective row, written only beyond x = limite; the homogeneous source
// position (nx, ny, dn) steps by (m0, m3, m6) before each and is divided per pixel.
template <class T>
void FilaPerspectiva(uint16_t* fila, int64_t bl, int64_t fin, int64_t limite, T nx, T ny, T dn, T m0, T m3, T m6,
                     const Muestreo& m)
{
    for (int64_t x = bl; x <= fin; ++x) {
        nx += m0;
        ny += m3;
        dn += m6;
        if (dn <= 0) continue;
        const T sx = nx / dn, sy = ny / dn;
        if (sx >= m.wl && sx <= m.wr - 1 && sy >= m.wt && sy <= m.wb - 1 && x > limite)
            m.Pon(fila[x], m.Indice(static_cast<int64_t>(sx), static_cast<int64_t>(sy)));
    }
}

}  // namespace

uint16_t TAdvRenderizer::BilinearSample(const TAdvRenderizer& source, int64_t x, int64_t y, int32_t s, int32_t k)
{
    const int64_t x0 = x >> s, y0 = y >> s;
    const uint32_t fx = uint32_t(x - (x0 << s)), fy = uint32_t(y - (y0 << s)), uno = 1u << s;
    // At the last column and row the neighbour is the sample itself.
    const int64_t x1 = x0 + 1 >= source.ancho ? x0 : x0 + 1;
    const int64_t y1 = y0 + 1 >= source.alto ? y0 : y0 + 1;
    const uint16_t* f0 = source.pixels + (y0 << k);
    const uint16_t* f1 = source.pixels + (y1 << k);
    const uint32_t tl = f0[x0], tr = f0[x1], bl = f1[x0], br = f1[x1];
    uint32_t out = 0;
    for (const uint32_t mask : {0x001Fu, 0x07E0u, 0xF800u}) {
        const uint32_t v = (((tl & mask) * (uno - fx) + (tr & mask) * fx) * (uno - fy) +
                            ((bl & mask) * (uno - fx) + (br & mask) * fx) * fy) >> (2 * s);
        out |= v & mask;
    }
    return static_cast<uint16_t>(out);
}

bool TAdvRenderizer::StretchDIBits(const TRectIG& dst, const TRectIG& src, const TAdvRenderizer& source,
                                   const uint8_t* plano)
{
    const float sw = static_cast<float>(int64_t(src.right) - src.left);
    const float sh = static_cast<float>(int64_t(src.bottom) - src.top);
    const int64_t dw = int64_t(dst.right) - dst.left, dh = int64_t(dst.bottom) - dst.top;
    if (sw < 1.0f || sh < 1.0f || dw < 1 || dh < 1) return false;
    // A source at the origin, or one of the destination's size wherever it starts, maps by scale
    // and shift alone onto the destination box: the source's first pixel lands on the
    // destination's first, and nothing above or left of the destination is written.
    const bool misma_medida = double(dw) == sw && double(dh) == sh;
    if ((src.left == 0 && src.top == 0) || misma_medida) {
        const double fx = static_cast<float>(dw) / sw, fy = static_cast<float>(dh) / sh;
        TMatriz3 inv;
        inv.m[0][0] = 1 / fx;
        inv.m[0][2] = src.left - dst.left / fx;
        inv.m[1][1] = 1 / fy;
        inv.m[1][2] = src.top - dst.top / fy;
        return TextureFill(dst, src, source, inv, plano, 0, nullptr, 255);
    }
    const vector2D desde[2] = {vector2D(src.left, src.top), vector2D(src.right, src.bottom)};
    const vector2D hasta[2] = {vector2D(dst.left, dst.top), vector2D(dst.right + 0.5, dst.bottom + 0.5)};
    TMatriz3 m;
    if (!Fit_Transform(2, desde, hasta, true, m)) return false;
    return StretchMatrix(dst, src, source, m, plano, 0, 255);
}

bool TAdvRenderizer::StretchMatrix(const TRectIG& /*dst*/, const TRectIG& src, const TAdvRenderizer& source,
                                   const TMatriz3& m, const uint8_t* plano, int32_t modo, int32_t alpha)
{
    TMatriz3 inv;
    if (!m.Invert(inv)) return false;
    const double l = src.left - 1.0, t = src.top - 1.0, r = src.right + 1.0, b = src.bottom + 1.0;
    const vector3D esquinas[4] = {m.Transform3(vector3D(l, t, 1)), m.Transform3(vector3D(r, t, 1)),
                                  m.Transform3(vector3D(l, b, 1)), m.Transform3(vector3D(r, b, 1))};
    bool alguna = false;
    TRectIG caja(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (const vector3D& e : esquinas) {
        if (!(e.z > 0.000001)) continue;
        const double x = e.x / e.z, y = e.y / e.z;
        alguna = true;
        caja.left = std::min(caja.left, A_Entero(x, false));
        caja.right = std::max(caja.right, A_Entero(x, true));
        caja.top = std::min(caja.top, A_Entero(y, false));
        caja.bottom = std::max(caja.bottom, A_Entero(y, true));
    }
    if (!alguna) return false;
    return TextureFill(caja, src, source, inv, plano, modo, esquinas, alpha);
}

bool TAdvRenderizer::TextureFill(const TRectIG& caja, const TRectIG& src, const TAdvRenderizer& source,
                                 const TMatriz3& inv, const uint8_t* plano, int32_t modo, const vector3D* esquinas,
                                 int32_t alpha)
{
    if (pixels == nullptr || source.pixels == nullptr) return false;
    // The source rectangle within the source bitmap.
    const int64_t sl = std::max<int64_t>(src.left, 0), st = std::max<int64_t>(src.top, 0);
    const int64_t sr = std::min<int64_t>(src.right, source.ancho), sb = std::min<int64_t>(src.bottom, source.alto);
    // The inclusive box within the clip rectangle.
    const int64_t bl = std::max<int64_t>(caja.left, ClipL()), br = std::min<int64_t>(caja.right, int64_t(ClipR()) - 1);
    const int64_t bt = std::max<int64_t>(caja.top, ClipT()), bb = std::min<int64_t>(caja.bottom, int64_t(ClipB()) - 1);
    if (br <= bl || bb <= bt) return false;
    int64_t mf[9];
    for (int i = 0; i < 9; ++i) {
        const double e = inv.m[i / 3][i % 3];
        if (!std::isfinite(e)) return false;
        mf[i] = Fijo(e * 65536);
    }

    Muestreo m;
    m.fuente = source.pixels;
    m.stride = source.stride;
    m.plano = plano;
    m.alpha = alpha;
    // The window grows by one pixel where the source has pixels beyond the rectangle.
    m.wt = st > 0 ? st - 1 : st;
    m.wb = sb < int64_t(source.alto) - 1 ? sb + 1 : sb;
    m.wl = sl > 0 ? sl - 1 : sl;
    m.wr = sr < int64_t(source.ancho) - 1 ? sr + 1 : sr;
    m.xmin = m.wl * 65536;
    m.xmax = m.wr * 65536 - 1;
    m.ymin = m.wt * 65536;
    m.ymax = m.wb * 65536 - 1;
    m.k = 0;
    for (int32_t k = 1; k < 31; ++k)
        if (source.stride == (int32_t(1) << k)) m.k = k;

    // The diagonal through corners 0 and 3, for the triangle halves.
    const bool mitades = esquinas != nullptr && (modo == 1 || modo == 2);
    double x0 = 0, y0 = 0, x3 = 0, y3 = 0;
    if (mitades) {
        x0 = esquinas[0].x / esquinas[0].z;
        y0 = esquinas[0].y / esquinas[0].z;
        x3 = esquinas[3].x / esquinas[3].z;
        y3 = esquinas[3].y / esquinas[3].z;
    }
    auto diagonal = [&](int64_t y) { return (double(y) - y0) * (x3 - x0) / (y3 - y0) + x0; };

    if (mf[6] != 0) {
        for (int64_t y = bt; y <= bb; ++y) {
            int64_t fin = br, limite = bl - 1;
            if (mitades) {
                const double xd = diagonal(y);
                if (modo == 1) fin = A_Entero(std::min(double(br), xd), false);
                // The pixel where the left half ends (the diagonal's) is left to the left half.
                else if (xd == xd) limite = std::max<int64_t>(bl - 1, A_Entero(xd, false));
            }
            if (fin < bl) continue;
            const Ancho nx = Ancho(mf[0]) * (bl - 1) + Ancho(mf[1]) * y + mf[2];
            const Ancho ny = Ancho(mf[3]) * (bl - 1) + Ancho(mf[4]) * y + mf[5];
            const Ancho dn = Ancho(mf[6]) * (bl - 1) + Ancho(mf[7]) * y + mf[8];
            uint16_t* fila = pixels + y * stride;
            const int64_t n = fin - bl + 1;
            if (Cabe64(nx, mf[0], n) && Cabe64(ny, mf[3], n) && Cabe64(dn, mf[6], n))
                FilaPerspectiva<int64_t>(fila, bl, fin, limite, int64_t(nx), int64_t(ny), int64_t(dn), mf[0], mf[3],
                                         mf[6], m);
            else
                FilaPerspectiva<Ancho>(fila, bl, fin, limite, nx, ny, dn, mf[0], mf[3], mf[6], m);
        }
        return true;
    }

    for (int64_t y = bt; y <= bb; ++y) {
        const Ancho w128 = Ancho(mf[7]) * y + mf[8];
        if (w128 <= 0) continue;
        int64_t c[6] = {mf[0], mf[1], mf[2], mf[3], mf[4], mf[5]};
        const bool unidad = w128 == 65536;
        if (!unidad) {
            const double w = double(w128);
            for (int i = 0; i < 6; ++i) c[i] = Fijo(double(mf[i]) * 65536.0 / w);
        }
        const int64_t a = c[0], d = c[3];
        Ancho sx = Ancho(a) * (bl - 1) + Ancho(c[1]) * y + c[2];
        Ancho sy = Ancho(d) * (bl - 1) + Ancho(c[4]) * y + c[5];
        if (unidad) {
            sx += 127;
            sy += 127;
        }
        const bool bilineal = plano == nullptr && m.k != 0 && (a < 0 ? -a : a) < 0x16000 && (d < 0 ? -d : d) < 0x16000 &&
                              halftone != 0 && alpha == 255;
        int64_t xs = bl, xe = br;
        if (mitades) {
            const double xd = diagonal(y);
            if (modo == 1)
                xe = A_Entero(std::min(double(br), xd), false);
            else
                xs = std::min<int64_t>(A_Entero(std::max(double(bl), xd), false), br + 1);
            sx += Ancho(xs - bl) * a;
            sy += Ancho(xs - bl) * d;
        }
        if (xe < xs) continue;
        uint16_t* fila = pixels + y * stride;
        const int64_t n = xe - xs + 1;
        if (Cabe64(sx, a, n) && Cabe64(sy, d, n))
            FilaAfinDe<int64_t>(fila, xs, xe, int64_t(sx), int64_t(sy), a, d, m, bilineal, source);
        else
            FilaAfinDe<Ancho>(fila, xs, xe, sx, sy, a, d, m, bilineal, source);
    }
    return true;
}

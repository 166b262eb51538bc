// Image stretching and texture mapping of the rasteriser: a rectangle of a 16-bit source is
// copied scaled, or through any homogeneous 3x3 transform, into the bitmap. The destination box
// is walked row by row with the inverse matrix in 16.16 fixed point: affine rows step the
// source position by constants, perspective rows divide per pixel. Raster map tiles reach the
// back buffer this way, so the inner loops stay integer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// floor(p / q) and ceil(p / q) for q > 0.
int64_t DivSuelo(int64_t p, int64_t q) { return p >= 0 ? p / q : -((-p + q - 1) / q); }
int64_t DivTecho(int64_t p, int64_t q) { return -DivSuelo(-p, q); }

// A 565 colour spread into three 21/22-bit lanes (blue at bit 0, green at 21, red at 43), so that
// the four weighted neighbours of a bilinear sample sum in one 64-bit word without carries.
uint64_t Carriles(uint32_t c) { return (c & 0x1Fu) | uint64_t(c & 0x7E0u) << 16 | uint64_t(c & 0xF800u) << 32; }

// The 565 colour of lanes weighted by 2^16 in all, each lane rounded down as BilinearSample does.
uint16_t DeCarriles(uint64_t v)
{
    return uint16_t(((v >> 59) & 0x1F) << 11 | ((v >> 37) & 0x3F) << 5 | ((v >> 16) & 0x1F));
}

// Every second pixel of origen into destino's n pixels: a row halved, the common zoom out.
void CadaDos(uint16_t* __restrict destino, const uint16_t* __restrict origen, size_t n)
{
    for (size_t i = 0; i < n; ++i) destino[i] = origen[2 * i];
}

// The rows of an affine fill whose sample row stays the same along the destination row (no
// rotation): the window test becomes one span per row, the source columns of a span are
// computed once and kept while the following rows start and step alike, a row that reads the
// same source row as the one just copied is that row again, an integer step of one pixel is a
// plain row copy, and bilinear rows blend two source rows interpolated once along x. The
// samples, their positions and their rounding are those of FilaAfin.
class FilasRectas {
public:
    FilasRectas(const Muestreo& m, const TAdvRenderizer& source) : m(m), source(source) {}

    // Pixels xs .. xe of row fila, sample n at (sx + a * n, sy) for n = 1 .. xe - xs + 1; sx, sy,
    // a as FilaAfin takes them (in 64 bits), put as modo says.
    void Fila(uint16_t* fila, int64_t xs, int64_t xe, int64_t sx, int64_t sy, int64_t a, Pone modo)
    {
        if (sy < m.ymin || sy > m.ymax) return;
        if (!(tramo.xs == xs && tramo.xe == xe && tramo.sx == sx && tramo.a == a)) tramo = Tramo(xs, xe, sx, a);
        const int64_t k0 = tramo.k0, k1 = tramo.k1;
        if (k1 < k0) return;
        uint16_t* destino = fila + xs + k0 - 1;
        const size_t n = size_t(k1 - k0 + 1);
        const int64_t primera = sx + a * k0;
        const int64_t fy = sy >> 16;
        const uint16_t* origen = m.fuente + fy * m.stride;
        const Clave clave{xs + k0, primera, a, int64_t(n)};
        if (modo == Pone::Bilineal) {
            Bilineal(destino, n, clave, sy);
            return;
        }
        if (modo == Pone::Copia) {
            const bool repetida = anterior != nullptr && clave == clave_anterior && fy == fila_anterior;
            if (repetida)
                std::memcpy(destino, anterior, n * sizeof(uint16_t));
            else if (a == 65536)
                std::memcpy(destino, origen + (primera >> 16), n * sizeof(uint16_t));
            else if (a == 2 * 65536)
                CadaDos(destino, origen + (primera >> 16), n);
            else {
                const int32_t* col = Columnas(clave);
                for (size_t i = 0; i < n; ++i) destino[i] = origen[col[i]];
            }
            anterior = destino;
            clave_anterior = clave;
            fila_anterior = fy;
            return;
        }
        const int32_t* col = Columnas(clave);
        if (modo == Pone::Plano) {
            const uint8_t* plano = m.plano + fy * m.stride;
            for (size_t i = 0; i < n; ++i) destino[i] = BlendPremul565(destino[i], origen[col[i]], plano[col[i]]);
        } else {
            for (size_t i = 0; i < n; ++i) destino[i] = Blend565(origen[col[i]], destino[i], m.alpha);
        }
    }

private:
    // The samples k0 .. k1 of a row's xs .. xe, stepping from sx by a, that fall in the window.
    struct Span {
        int64_t xs = 0, xe = -1, sx = 0, a = 0;
        int64_t k0 = 1, k1 = 0;
    };
    Span Tramo(int64_t xs, int64_t xe, int64_t sx, int64_t a) const
    {
        Span t{xs, xe, sx, a, 1, xe - xs + 1};
        if (a == 0) {
            if (sx < m.xmin || sx > m.xmax) t.k1 = 0;
        } else if (a > 0) {
            t.k0 = std::max(t.k0, DivTecho(m.xmin - sx, a));
            t.k1 = std::min(t.k1, DivSuelo(m.xmax - sx, a));
        } else {
            t.k0 = std::max(t.k0, DivTecho(sx - m.xmax, -a));
            t.k1 = std::min(t.k1, DivSuelo(sx - m.xmin, -a));
        }
        return t;
    }

    // What the source columns of a span depend on: its first pixel, first sample, step and length.
    struct Clave {
        int64_t x, primera, paso, n;
        bool operator==(const Clave& o) const { return x == o.x && primera == o.primera && paso == o.paso && n == o.n; }
    };

    // The source column of every sample of the span.
    const int32_t* Columnas(const Clave& c)
    {
        if (!(c == clave_columnas) || columnas.empty()) {
            columnas.resize(size_t(c.n));
            for (int64_t i = 0; i < c.n; ++i) columnas[size_t(i)] = int32_t((c.primera + c.paso * i) >> 16);
            clave_columnas = c;
        }
        return columnas.data();
    }

    // The span's bilinear samples on source row y: the row's pixels blended along x, in lanes.
    const uint64_t* Horizontal(int64_t y)
    {
        for (int i = 0; i < 2; ++i)
            if (filas_h[i].fila == y) return filas_h[i].lanes.data();
        FilaH& f = filas_h[siguiente_h];
        siguiente_h ^= 1;
        f.fila = y;
        f.lanes.resize(pesos.size());
        const uint16_t* p = source.pixels + (y << m.k);
        for (size_t i = 0; i < pesos.size(); ++i) {
            const Peso& w = pesos[i];
            f.lanes[i] = Carriles(p[w.x0]) * (256 - w.f) + Carriles(p[w.x1]) * w.f;
        }
        return f.lanes.data();
    }

    // BilinearSample over the span, the horizontal weights and rows computed once.
    void Bilineal(uint16_t* destino, size_t n, const Clave& c, int64_t sy)
    {
        const int64_t y0 = sy >> 16, y1 = y0 + 1 >= source.alto ? y0 : y0 + 1;
        const uint32_t fy = uint32_t((sy >> 8) & 0xFF);
        // A whole-pixel position stepping by one pixel copies the row.
        if (c.paso == 65536 && (c.primera & 0xFF00) == 0 && fy == 0) {
            std::memcpy(destino, source.pixels + (y0 << m.k) + (c.primera >> 16), n * sizeof(uint16_t));
            return;
        }
        if (!(c == clave_pesos) || pesos.empty()) {
            pesos.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const int64_t px = c.primera + c.paso * int64_t(i), x0 = px >> 16;
                pesos[i] = Peso{int32_t(x0), int32_t(x0 + 1 >= source.ancho ? x0 : x0 + 1), uint32_t((px >> 8) & 0xFF)};
            }
            clave_pesos = c;
            filas_h[0].fila = filas_h[1].fila = -1;
        }
        const uint64_t* h0 = Horizontal(y0);
        const uint64_t* h1 = Horizontal(y1);
        for (size_t i = 0; i < n; ++i) destino[i] = DeCarriles(h0[i] * (256 - fy) + h1[i] * fy);
    }

    // The horizontal neighbours and weight of one bilinear sample.
    struct Peso {
        int32_t x0, x1;
        uint32_t f;
    };
    // A source row blended along x for the current weights; fila -1 when none.
    struct FilaH {
        int64_t fila = -1;
        std::vector<uint64_t> lanes;
    };

    const Muestreo& m;
    const TAdvRenderizer& source;
    Span tramo;  // the last row's span, kept while rows start and step alike
    std::vector<int32_t> columnas;
    Clave clave_columnas{};
    std::vector<Peso> pesos;
    Clave clave_pesos{};
    FilaH filas_h[2];
    int siguiente_h = 0;
    const uint16_t* anterior = nullptr;  // the span copied last, to repeat it
    Clave clave_anterior{};
    int64_t fila_anterior = -1;
};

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
    // A source rectangle beyond the bitmap leaves no window to sample.
    if (m.xmax < m.xmin || m.ymax < m.ymin) return false;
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

    // Rows of a source apart from this bitmap may be repeated and copied whole; a source within it
    // is read pixel by pixel as the rows are written.
    const auto dir = [](const uint16_t* p) { return reinterpret_cast<uintptr_t>(p); };
    const bool separadas = dir(source.pixels + int64_t(source.stride) * source.alto) <= dir(pixels) ||
                           dir(pixels + int64_t(stride) * alto) <= dir(source.pixels);
    FilasRectas rectas(m, source);
    // The row's affine coefficients at homogeneous weight w128 > 0; whether it is exactly one.
    const auto coeficientes = [&mf](Ancho w128, int64_t (&c)[6]) {
        for (int i = 0; i < 6; ++i) c[i] = mf[i];
        if (w128 == 65536) return true;
        const double w = double(w128);
        for (int i = 0; i < 6; ++i) c[i] = Fijo(double(mf[i]) * 65536.0 / w);
        return false;
    };
    // The first sample position of row y along one axis: (a, b, e) that axis's coefficients.
    const auto inicio = [bl](int64_t a, int64_t b, int64_t e, int64_t y, bool unidad) {
        return Ancho(a) * (bl - 1) + Ancho(b) * y + e + (unidad ? 127 : 0);
    };
    const auto es_bilineal = [&](int64_t a, int64_t d) {
        return plano == nullptr && m.k != 0 && (a < 0 ? -a : a) < 0x16000 && (d < 0 ? -d : d) < 0x16000 &&
               halftone != 0 && alpha == 255;
    };
    const auto pone = [&](bool bilineal) {
        return bilineal ? Pone::Bilineal : plano != nullptr ? Pone::Plano : alpha < 255 ? Pone::Alfa : Pone::Copia;
    };

    // The same weight on every row and no rotation: the rows differ only in where they start,
    // which steps by a constant from row to row.
    int64_t c[6];
    if (mf[7] == 0 && mf[8] > 0 && !mitades && separadas && (coeficientes(mf[8], c), c[3] == 0)) {
        const bool unidad = mf[8] == 65536;
        const int64_t a = c[0], n = br - bl + 1;
        const Pone modo_filas = pone(es_bilineal(a, 0));
        Ancho sx = inicio(a, c[1], c[2], bt, unidad), sy = inicio(0, c[4], c[5], bt, unidad);
        // The starts are linear in y, so they fit in 64 bits on every row when they do on the
        // first and the last.
        const Ancho sx_fin = sx + Ancho(c[1]) * (bb - bt), sy_fin = sy + Ancho(c[4]) * (bb - bt);
        if (Cabe64(sx, a, n) && Cabe64(sx_fin, a, n) && Cabe64(sy, 0, n) && Cabe64(sy_fin, 0, n)) {
            int64_t x = int64_t(sx), yv = int64_t(sy);
            for (int64_t y = bt; y <= bb; ++y, x += c[1], yv += c[4])
                rectas.Fila(pixels + y * stride, bl, br, x, yv, a, modo_filas);
            return true;
        }
        for (int64_t y = bt; y <= bb; ++y, sx += c[1], sy += c[4]) {
            uint16_t* fila = pixels + y * stride;
            if (Cabe64(sx, a, n) && Cabe64(sy, 0, n))
                rectas.Fila(fila, bl, br, int64_t(sx), int64_t(sy), a, modo_filas);
            else
                FilaAfinDe<Ancho>(fila, bl, br, sx, sy, Ancho(a), Ancho(0), m, modo_filas == Pone::Bilineal, source);
        }
        return true;
    }

    for (int64_t y = bt; y <= bb; ++y) {
        const Ancho w128 = Ancho(mf[7]) * y + mf[8];
        if (w128 <= 0) continue;
        const bool unidad = coeficientes(w128, c);
        const int64_t a = c[0], d = c[3];
        Ancho sx = inicio(a, c[1], c[2], y, unidad);
        Ancho sy = inicio(d, c[4], c[5], y, unidad);
        const bool bilineal = es_bilineal(a, d);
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
        if (d == 0 && separadas && Cabe64(sx, a, n) && Cabe64(sy, d, n))
            rectas.Fila(fila, xs, xe, int64_t(sx), int64_t(sy), a, pone(bilineal));
        else if (Cabe64(sx, a, n) && Cabe64(sy, d, n))
            FilaAfinDe<int64_t>(fila, xs, xe, int64_t(sx), int64_t(sy), a, d, m, bilineal, source);
        else
            FilaAfinDe<Ancho>(fila, xs, xe, sx, sy, a, d, m, bilineal, source);
    }
    return true;
}

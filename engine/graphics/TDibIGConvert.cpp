// Depth conversions of TDibIG: between the depths of 1 to 32 bits, into and out of the engine's
// 16-bit-plus-alpha form (565 colours premultiplied by the opacity, an alpha plane holding the
// transparency 255 - alpha), grey copies, the red-blue exchange for texture upload and the
// one-bit masks of the two-pass transparent blits.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/DibIG.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kCabecera = 40;  // bytes of the bitmap information header

// The 16-bit word of an 8-bit R, G, B in a format (555, else 565).
inline uint16_t Palabra(int format, unsigned r, unsigned g, unsigned b)
{
    // Low bits are cut, not rounded: 255, 128, 8 becomes 0x7E01 in 555 and 0xFC01 in 565. Every
    // format value other than 555 means 565.
    if (format == 555) return uint16_t((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
    return uint16_t((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

// Reads a little-endian 16-bit word.
inline unsigned Lee16(const uint8_t* p) { return p[0] | unsigned(p[1]) << 8; }

inline void Pon16(uint8_t* p, unsigned v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

}  // namespace

// Rebuilds the image at another depth, calling fila(new row, old row, width) once per row in
// ascending order. The old pixels and their row size are saved first, because Deletea and Crea
// replace both. A wrong depth or a failed copy leaves the image as it was; if Crea fails, the old
// pixels are already gone. Nothing is returned, so a caller that depends on the result must check
// Bits_Per_Pixel afterwards.
template <class RellenaFila>
void TDibIG::Convierte_En_Sitio(int from, int to, int colours, RellenaFila fila)
{
    if (Es_Vacio(15) || bits == nullptr || Bits_Per_Pixel() != from) return;
    const int w = Width(), h = Height(), filas = AHeight();
    const size_t bytes_viejos = size_t(LineSizeBytes());
    const size_t total = bytes_viejos * size_t(filas);
    std::unique_ptr<uint8_t[]> copia(new (std::nothrow) uint8_t[total]);
    if (!copia) return;
    std::memcpy(copia.get(), bits, total);
    Deletea();
    if (!Crea(w, h, to, colours, nullptr)) return;
    const size_t bytes_nuevos = size_t(LineSizeBytes());
    uint8_t* destino = static_cast<uint8_t*>(bits);
    for (int y = 0; y < filas; ++y) fila(destino + bytes_nuevos * size_t(y), copia.get() + bytes_viejos * size_t(y), w);
}

void TDibIG::ConvertDIB_24_16(int format)
{
    Convierte_En_Sitio(24, 16, format, [format](uint8_t* d, const uint8_t* s, int w) {
        // Pixels are stored blue, green, red, so s[2] is the red.
        for (int x = 0; x < w; ++x, s += 3) Pon16(d + 2 * x, Palabra(format, s[2], s[1], s[0]));
    });
}

void TDibIG::ConvertDIB_32_16(int format, const TColorIG* /*colour*/)
{
    Convierte_En_Sitio(32, 16, format, [format](uint8_t* d, const uint8_t* s, int w) {
        for (int x = 0; x < w; ++x, s += 4) Pon16(d + 2 * x, Palabra(format, s[2], s[1], s[0]));
    });
}

// The low bits freed by widening stay zero: a 565 word of 0xFFFF becomes 248, 252, 248, not full
// white. In 555 the top bit is masked off.
void TDibIG::ConvertDIB_16_24(int format)
{
    Convierte_En_Sitio(16, 24, 0, [format](uint8_t* d, const uint8_t* s, int w) {
        for (int x = 0; x < w; ++x, d += 3) {
            const unsigned v = Lee16(s + 2 * x);
            if (format == 555) {
                d[2] = uint8_t(((v & 0x7FFF) >> 10) << 3);
                d[1] = uint8_t(((v & 0x3FF) >> 5) << 3);
            } else {
                d[2] = uint8_t((v >> 8) & 0xF8);
                d[1] = uint8_t((v >> 3) & 0xFC);
            }
            d[0] = uint8_t((v & 0x1F) << 3);
        }
    });
}

void TDibIG::ConvertDIB_24_32(int alpha_valor)
{
    Convierte_En_Sitio(24, 32, 0, [alpha_valor](uint8_t* d, const uint8_t* s, int w) {
        for (int x = 0; x < w; ++x, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = uint8_t(alpha_valor);
        }
    });
}

// Without a background the alpha byte is simply dropped. With one, each pixel is blended over it,
// taking its colour as not premultiplied. The shift by 8 divides by 256 rather than 255, so opaque
// white comes out as 254.
void TDibIG::ConvertDIB_32_24(const TColorIG* background)
{
    const bool fondo = background != nullptr;
    const unsigned fb = fondo ? unsigned(background->Blue()) : 0, fg = fondo ? unsigned(background->Green()) : 0,
                   fr = fondo ? unsigned(background->Red()) : 0;
    Convierte_En_Sitio(32, 24, 0, [=](uint8_t* d, const uint8_t* s, int w) {
        for (int x = 0; x < w; ++x, s += 4, d += 3) {
            if (!fondo) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                continue;
            }
            const unsigned a = s[3], na = 255 - a;
            d[0] = uint8_t((na * fb + a * s[0]) >> 8);
            d[1] = uint8_t((na * fg + a * s[1]) >> 8);
            d[2] = uint8_t((na * fr + a * s[2]) >> 8);
        }
    });
}

// Needs the alpha plane; a 16-bit image without one is left unchanged. The plane is copied before
// the conversion because Convierte_En_Sitio calls Deletea before any row is read.
void TDibIG::ConvertDIB_16_32(int)
{
    if (alpha == nullptr || bits == nullptr || Bits_Per_Pixel() != 16) return;
    const size_t n = BitsSize() / 2;
    std::unique_ptr<uint8_t[]> plano(new (std::nothrow) uint8_t[n]);
    if (!plano) return;
    std::memcpy(plano.get(), alpha, n);
    // The plane has one byte per 16-bit pixel, row padding included: with rows padded to 4 bytes,
    // a width of 3 takes 8 bytes and the step is 4.
    const size_t paso_plano = size_t(ScanBytes(Width(), 16) / 2);
    int y = 0;
    Convierte_En_Sitio(16, 32, 0, [&](uint8_t* d, const uint8_t* s, int w) {
        // The row callback gets no row number, so y counts the calls and relies on their ascending
        // order.
        const uint8_t* p = plano.get() + paso_plano * size_t(y++);
        for (int x = 0; x < w; ++x, d += 4) {
            const unsigned v = Lee16(s + 2 * x), a = 255u - p[x];
            const unsigned r5 = v >> 11, g6 = (v >> 5) & 0x3F, b5 = v & 0x1F;
            // Undoes the premultiplication: red 200 at alpha 128 was stored as 100, or 12 in five
            // bits, and 12 * 2048 / 128 gives back 192. Alpha 0 cannot be divided by, so its
            // colour is only widened.
            if (a > 0) {
                // A colour above its alpha (data not truly premultiplied) saturates.
                d[2] = uint8_t(std::min((r5 << 11) / a, 255u));
                d[1] = uint8_t(std::min((g6 << 10) / a, 255u));
                d[0] = uint8_t(std::min((b5 << 11) / a, 255u));
            } else {
                d[2] = uint8_t(r5 << 3);
                d[1] = uint8_t(g6 << 2);
                d[0] = uint8_t(b5 << 3);
            }
            d[3] = uint8_t(a);
        }
    });
}

void TDibIG::ConvierteDIB_Pal_24(TDibIG& destination) const
{
    if (info == nullptr || Bits_Per_Pixel() > 8 || &destination == this) return;
    if (!destination.Crea(Width(), Height(), 24, 0, nullptr)) return;
    const int w = Width(), h = AHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) destination.SetPixel(x, y, GetPixel(x, y), -1);
}

void TDibIG::ConvertDIB_Bits(int depth, int format)
{
    const int actual = Bits_Per_Pixel();
    if (info == nullptr || bits == nullptr || actual == depth) return;
    // Palette images go through a temporary 24-bit image, swapped in only once it is filled, so a
    // failed expansion leaves this one intact. A 16-bit result is 565 whatever format says.
    if (actual <= 8) {
        if (depth != 16 && depth != 24) return;
        TDibIG temporal;
        ConvierteDIB_Pal_24(temporal);
        if (temporal.Es_Vacio(15)) return;
        if (depth == 16) temporal.ConvertDIB_24_16(565);
        Swap(temporal);
        return;
    }
    // The key joins both depths, so 24 to 32 is 2432. That case sets alpha to 0 in every pixel;
    // pairs not listed change nothing.
    switch (actual * 100 + depth) {
    case 1624: ConvertDIB_16_24(format); break;
    case 1632: ConvertDIB_16_32(format); break;
    case 2416: ConvertDIB_24_16(format); break;
    case 2432: ConvertDIB_24_32(0); break;
    case 3216: ConvertDIB_32_16(format, nullptr); break;
    case 3224: ConvertDIB_32_24(nullptr); break;
    default: break;
    }
}

void TDibIG::ConvertDIB_Bits(int depth, TDibIG& destination) const
{
    if (&destination == this) return;
    const int actual = Bits_Per_Pixel();
    if (actual == depth) {
        destination.Asigna(*this);
    } else if ((actual == 2 || actual == 4 || actual == 8) && depth == 24) {
        ConvierteDIB_Pal_24(destination);
    } else {
        // The remaining pairs are converted inside the copy, so an unsupported pair leaves
        // destination as a plain copy.
        destination.Asigna(*this);
        destination.ConvertDIB_Bits(depth, -1);
    }
}

// Splits a 32-bit image into premultiplied 565 colours and a plane of transparencies. Red 200 at
// alpha 128 becomes 100 before the cut to five bits, with 127 in the plane. Any earlier plane is
// discarded first.
void TDibIG::ConvertDIB_16xAlpha(bool)
{
    if (Es_Vacio(15) || bits == nullptr || Bits_Per_Pixel() != 32) return;
    delete[] alpha;
    alpha = nullptr;
    const size_t paso_plano = size_t(ScanBytes(Width(), 16) / 2);
    const int w = Width(), h = AHeight();
    std::unique_ptr<uint8_t[]> plano(new (std::nothrow) uint8_t[paso_plano * size_t(h)]);
    if (!plano) return;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = static_cast<uint8_t*>(bits) + size_t(LineSizeBytes()) * size_t(y);
        uint8_t* t = plano.get() + paso_plano * size_t(y);
        for (int x = 0; x < w; ++x, p += 4) {
            const unsigned a = p[3];
            // Opaque pixels are skipped because the shift would darken them, 255 to 254.
            if (a < 255)
                for (int c = 0; c < 3; ++c) p[c] = uint8_t((p[c] * a) >> 8);
            p[3] = 0;
            t[x] = uint8_t(255 - a);
        }
    }
    ConvertDIB_32_16(565, nullptr);
    // The plane is attached only after the conversion, which rebuilds the image, and only if that
    // reached 16 bits; otherwise it is freed here.
    if (Bits_Per_Pixel() == 16) alpha = plano.release();
}

// A 24-bit image first gets alpha 0 everywhere; then each pixel that differs from the key receives
// alpha_valor, and the split turns key pixels into black with transparency 255. An image already
// at 32 bits keeps its alpha bytes, so there a pixel matches the key only if its alpha is 0.
bool TDibIG::ConvertDIB_16xAlpha_conColTransp(TColorIG key, int alpha_valor)
{
    ConvertDIB_24_32(0);
    if (bits == nullptr || Bits_Per_Pixel() != 32) return false;
    // Red goes in the high bits to match the blue, green, red, alpha bytes read as one
    // little-endian word, unlike the layout of TColorIG.
    const uint32_t clave = uint32_t(key.Red()) << 16 | uint32_t(key.Green()) << 8 | uint32_t(key.Blue());
    const uint32_t opaco = uint32_t(alpha_valor) << 24;
    const int w = Width(), h = AHeight();
    for (int y = 0; y < h; ++y) {
        uint8_t* p = static_cast<uint8_t*>(bits) + size_t(LineSizeBytes()) * size_t(y);
        for (int x = 0; x < w; ++x, p += 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            if (v != clave) {
                v |= opaco;
                std::memcpy(p, &v, 4);
            }
        }
    }
    ConvertDIB_16xAlpha(false);
    return true;
}

// The result's form follows the source: 32 bits keeps its alpha, 16 bits with a plane stays 565
// with a copy of that plane, and the rest becomes 8 bits, where the grey level itself is the
// palette index.
void TDibIG::ConvertDIB_Grises(TDibIG& destination) const
{
    if (info == nullptr || bits == nullptr || &destination == this) return;
    const int w = Width(), h = AHeight(), depth = Bits_Per_Pixel();
    if (depth == 32) {
        if (!destination.Crea(w, Height(), 32, 0, nullptr)) return;
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = static_cast<const uint8_t*>(bits) + size_t(LineSizeBytes()) * size_t(y);
            uint8_t* d = static_cast<uint8_t*>(destination.bits) + size_t(destination.LineSizeBytes()) * size_t(y);
            for (int x = 0; x < w; ++x, s += 4, d += 4) {
                const uint8_t g = uint8_t(TColorIG(s[2], s[1], s[0]).MediaGris());
                d[0] = d[1] = d[2] = g;
                d[3] = s[3];
            }
        }
    } else if (depth == 16 && alpha != nullptr) {
        if (!destination.Crea(w, Height(), 16, 565, nullptr)) return;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int g = GetPixel(x, y).MediaGris();
                destination.SetPixel(x, y, TColorIG(g, g, g), -1);
            }
        destination.CreaAlphaBuffer();
        // Both images have the same size and depth, so the two planes match byte for byte.
        if (destination.alpha != nullptr) std::memcpy(destination.alpha, alpha, BitsSize() / 2);
    } else {
        if (!destination.Crea(w, Height(), 8, 256, nullptr)) return;
        destination.Crea_Paleta_Grises();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) destination.SetPixel(x, y, GetPixel(x, y).MediaGris());
    }
}

// Works in place and is its own inverse; a 32-bit pixel keeps its alpha.
void TDibIG::Invierte_Rojo_Azul()
{
    const int depth = Bits_Per_Pixel();
    if (bits == nullptr || (depth != 24 && depth != 32)) return;
    const int b = depth / 8, w = Width(), h = AHeight();
    for (int y = 0; y < h; ++y) {
        uint8_t* p = static_cast<uint8_t*>(bits) + size_t(LineSizeBytes()) * size_t(y);
        for (int x = 0; x < w; ++x, p += b) std::swap(p[0], p[2]);
    }
}

// Makes this image the mask, 1 (white) where source has the key and 0 elsewhere, and blackens
// those pixels in source. ANDing the mask onto a target and then ORing source leaves the target
// unchanged under the key. source is therefore modified, and the key must equal the whole colour
// word.
void TDibIG::Crea_Mascara(TDibIG& source, TColorIG key)
{
    if (&source == this) return;
    // Done before any pixel is read, so that a palette source has a black entry for the key pixels
    // to take.
    source.Verifica_Paleta_Negro();
    Deletea();
    const int tabla[2] = {0x000000, 0xFFFFFF};
    if (source.info == nullptr || !Crea(source.Width(), source.Height(), 1, 2, tabla)) return;
    const int w = source.Width(), h = source.AHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool es_clave = source.GetPixel(x, y).color == key.color;
            SetPixelIndex(x, y, es_clave ? 1 : 0);
            if (es_clave) source.SetPixel(x, y, TColorIG(0, 0, 0), -1);
        }
}

// Ensures the palette has a black entry. A full table gives up its last colour, so pixels with
// that index turn black; a shorter one grows by an entry and existing indices keep their colours.
void TDibIG::Verifica_Paleta_Negro()
{
    if (info == nullptr || paleta == nullptr || long_paleta < 1) return;
    for (int i = 0; i < long_paleta; ++i)
        if (paleta[i].rgbRed == 0 && paleta[i].rgbGreen == 0 && paleta[i].rgbBlue == 0) return;
    if (long_paleta == Colores_Por_Defecto(Bits_Per_Pixel())) {
        paleta[long_paleta - 1] = {0, 0, 0, 0};
    } else {
        const size_t tamanyo = kCabecera + size_t(long_paleta + 1) * sizeof(TRgbQuadIG);
        // Header and table share one block that realloc may move, so info and paleta must be set
        // again from it. On failure the old block is still valid and the table stays as it was.
        uint8_t* nueva = static_cast<uint8_t*>(std::realloc(info_copia, tamanyo));
        if (nueva == nullptr) return;
        info_copia = nueva;
        info = reinterpret_cast<plat::BITMAPINFOHEADER*>(nueva);
        paleta = reinterpret_cast<TRgbQuadIG*>(nueva + kCabecera);
        paleta[long_paleta] = {0, 0, 0, 0};
        ++long_paleta;
        info->biClrUsed = uint32_t(long_paleta);
    }
    // The platform bitmap answers blits and copies: its table must say the same.
    if (hbitmap != nullptr)
        plat::SetDIBColorTable(Get_memDC(nullptr), 0, uint32_t(long_paleta), reinterpret_cast<const plat::RGBQUAD*>(paleta));
}

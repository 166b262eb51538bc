/*
 * Keeps an uncompressed bitmap as a header allocation plus a pixel block, and offers pixel, colour
 * table, copying and scaling operations on it. Crea composes header, masks and table in one
 * allocation, and InfoFromHeader makes a DIB section from it, after which info, mascaras and
 * paleta point into that allocation. Deletea gives everything up and returns the object to its
 * empty state. Pixel access goes through Dentro, Fila and Pixel and counts rows in memory order,
 * so row 0 is the bottom line when the height is positive. Words of 16 bits are read and written
 * as 555 or 565, as GetPixelFormat decides.
 */
#include "graphics/DibIG.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/CodePage.h"
#include "base/RegistraComun.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "graphics/InterfaceGraficoCVAR.h"
#include "graphics/TFiltroDib.h"
#include "graphics/TParamsSubTDib.h"
#include "graphics/TexturasPendientes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/LoadDIBitmap.h"
#include "platform/sound/MessageBeep.h"

namespace {

constexpr int kCabecera = 40;                          // bytes of the bitmap information header
constexpr int kMemoriaTextura = 131072;                // what an image counts for with a texture
// 8192 by 8192 pixels at 32 bits come to exactly this size and are still accepted.
constexpr int64_t kMaxBytesPixels = int64_t(256) << 20;  // largest pixel block an image may have
constexpr uint32_t kBeepSimple = 0xFFFFFFFFu;          // the platform's plain beep

// The table length Crea gives a depth when no count is asked.
int Colores_Crea(int depth)
{
    switch (depth) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

bool Profundidad_Valida(int depth)
{
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// Log line and beep of a failed creation.
bool Error_Crea()
{
    RegistraComun("Error creating TDibIG ", false);
    plat::MessageBeep(kBeepSimple);
    return false;
}

// v & (v - 1) clears the lowest set bit: 64 leaves 0, 96 leaves 64. The value 1 does not count as
// a power here.
bool Potencia_De_Dos(int v) { return v >= 2 && (v & (v - 1)) == 0; }

// ScanBytes in 64 bits.
int64_t Bytes_Fila(int64_t width, int depth) { return ((width * depth + 31) & ~int64_t(31)) / 8; }

// "error in loadImageFile " and the file's extension.
bool Error_Carga(const char* file, DString& error)
{
    const TStringNomFitx nom(file ? file : "");
    error = "error in loadImageFile ";
    error << nom.extension().c_str();
    return false;
}

}  // namespace

TDibIG::TDibIG()
    : alpha(nullptr),
      textura_gl(0),
      serial_contexto(0),
      ancho_guardado(0),
      alto_guardado(0),
      info(nullptr),
      mascaras(nullptr),
      bits(nullptr),
      usage(0),
      hbitmap(nullptr),
      info_copia(nullptr),
      objeto_previo(nullptr),
      mem_dc(nullptr),
      paleta(nullptr),
      long_paleta(0),
      bytes_fila(-1)
{
}

// No result can be returned from here: if creation fails the image is simply empty, which
// Es_Vacio(0) tells.
TDibIG::TDibIG(const TBitmapIG& bitmap, bool a, bool b) : TDibIG() { Crea_de_Bitmap(bitmap, a, b); }

TDibIG::~TDibIG() { Deletea(); }

// ---- Virtual slots ----

int TDibIG::Width() const
{
    // An image with a texture answers with the saved size, even when it has no header.
    if (textura_gl != 0 && ancho_guardado != 0) return ancho_guardado;
    return info ? info->biWidth : 0;
}

int TDibIG::Height() const
{
    if (textura_gl != 0 && alto_guardado != 0) return alto_guardado;
    return info ? info->biHeight : 0;
}

TColorIG TDibIG::GetPixel(int x, int y) const
{
    if (!Dentro(x, y)) return TColorIG();
    const int depth = Bits_Per_Pixel();
    if (depth <= 8) {
        const unsigned i = GetPixelIndex(x, y);
        // An index beyond the table, or an image without one, gives the default colour instead of
        // reading outside it.
        if (paleta == nullptr || i >= unsigned(long_paleta)) return TColorIG();
        return TColorIG(paleta[i].rgbRed, paleta[i].rgbGreen, paleta[i].rgbBlue);
    }
    const uint8_t* p = Pixel(x, y);
    if (depth == 16) {
        const unsigned v = p[0] | unsigned(p[1]) << 8;
        // Channels are moved to the top of their byte and the low bits stay 0, so a white 0x7FFF
        // reads as 248, 248, 248.
        if (GetPixelFormat() == 555) return TColorIG((v >> 7) & 0xF8, (v >> 2) & 0xF8, (v << 3) & 0xF8);
        return TColorIG((v >> 8) & 0xF8, (v >> 3) & 0xFC, (v << 3) & 0xF8);
    }
    // Memory holds blue, green, red in that order.
    if (depth == 24 || depth == 32) return TColorIG(p[2], p[1], p[0]);
    return TColorIG();
}

TColorIG TDibIG::GetPixel_Ex(int x, int y, TParamsSubTDib& /*params*/) const { return GetPixel(x, y); }

void TDibIG::Deletea()
{
    delete[] alpha;
    alpha = nullptr;
    // Both only point into blocks owned elsewhere: the section, info_copia or, after Crea3, the
    // caller's memory, which is never freed here.
    bits = nullptr;
    info = nullptr;
    if (mem_dc != nullptr) {
        // The bitmap has to leave the device context first, because GDI does not delete a bitmap
        // that is still selected.
        plat::SelectObject(mem_dc, objeto_previo);
        plat::DeleteDC(mem_dc);
        mem_dc = nullptr;
        objeto_previo = nullptr;
    }
    if (hbitmap != nullptr) plat::DeleteObject(hbitmap);
    hbitmap = nullptr;
    std::free(info_copia);
    info_copia = nullptr;
    mascaras = nullptr;
    paleta = nullptr;
    long_paleta = 0;
    usage = 0;
    bytes_fila = -1;
    if (textura_gl != 0) {
        // The texture is handed to a queue with the serial of its context instead of being deleted
        // on the spot.
        if (Texturas_Pendientes) Texturas_Pendientes->Anyade(textura_gl, serial_contexto);
        textura_gl = 0;
        ancho_guardado = 0;
        alto_guardado = 0;
    }
    serial_contexto = 0;
}

bool TDibIG::Genera_SubTdib2(TRectIG& /*zona*/, TRectIG& /*destino*/, TParamsSubTDib& /*params*/) { return false; }

bool TDibIG::EsDinamico() const { return false; }

int TDibIG::Bits_Per_Pixel() const { return info ? info->biBitCount : 0; }

int* TDibIG::GetPalete(int& count) const
{
    count = 0;
    if (info == nullptr) return nullptr;
    if (Bits_Per_Pixel() <= 8) {
        const std::vector<int> v = Paleta_Enteros();
        count = static_cast<int>(v.size());
        if (v.empty()) return nullptr;
        // No pointer to the array is kept, so the caller owns it and releases it with delete[].
        int* out = new int[v.size()];
        std::copy(v.begin(), v.end(), out);
        return out;
    }
    if (mascaras == nullptr) return nullptr;
    // For the three channel masks count stays 0, which sets them apart from a colour table.
    int* out = new int[3];
    for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(mascaras[i]);
    return out;
}

void TDibIG::Aplica_Filtro(TFiltroDib* filtro)
{
    if (filtro == nullptr || bits == nullptr || filtro->Bits_Salida(*this) == 0) return;
    TDibIG nueva;
    // The filter writes into a separate image, so a failure leaves this one as it was; after the
    // swap the old pixels go away with nueva.
    if (filtro->Aplica(*this, nueva, 0, 1.0, 0)) Swap(nueva);
}

void TDibIG::ResetFiltro() {}

void TDibIG::SetTransparentColor(const TColorIG& /*colour*/, unsigned char /*mode*/) {}

// ---- Creation ----

bool TDibIG::Crea(int width, int height, int depth, int colours, const int* palette)
{
    // An image that already has this signed size and depth is kept with its pixels and table, and
    // colours and palette are ignored. A caller that needs a new table must call Deletea first.
    if (Width() == width && Height() == height && Bits_Per_Pixel() == depth) return true;
    Deletea();
    // Widened before negation, because the lowest int has no positive counterpart.
    const int64_t alto = height < 0 ? -int64_t(height) : height;
    const bool con_tabla = depth < 9;
    int usados = Colores_Crea(depth);
    // A count matters only to depths with a table; for 16 bits and more it is ignored.
    if (colours > 0 && con_tabla) usados = colours;
    if (width <= 0 || height == 0 || !Profundidad_Valida(depth) || (con_tabla && colours > 256) ||
        Bytes_Fila(width, depth) * alto > kMaxBytesPixels)
        return Error_Crea();

    // Either the three 4-byte masks of a 16-bit image or 4 bytes per table entry follow the
    // header.
    const size_t extra = depth == 16 ? 12 : size_t(usados) * 4;
    uint8_t* copia = static_cast<uint8_t*>(std::calloc(1, kCabecera + extra));
    if (copia == nullptr) return Error_Crea();
    plat::BITMAPINFOHEADER* h = reinterpret_cast<plat::BITMAPINFOHEADER*>(copia);
    h->biSize = kCabecera;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<uint16_t>(depth);
    h->biCompression = depth == 16 ? plat::BI_BITFIELDS : plat::BI_RGB;
    h->biSizeImage = static_cast<uint32_t>(int64_t(ScanBytes(width, depth)) * alto);
    h->biClrUsed = static_cast<uint32_t>(usados);
    if (depth == 16) {
        const uint32_t m[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(copia + kCabecera, m, sizeof m);
    } else if (con_tabla) {
        TRgbQuadIG* t = reinterpret_cast<TRgbQuadIG*>(copia + kCabecera);
        for (int i = 0; i < usados; ++i) {
            // Palette values are 0xRRGGBB, so 0xFF8000 is stored as bytes 00 80 FF 00. Without a
            // palette entry i is the grey i, i, i. The palette must hold at least colours values.
            const uint32_t e = palette && colours >= 1 ? static_cast<uint32_t>(palette[i]) : uint32_t(i * 0x010101);
            t[i] = {uint8_t(e), uint8_t(e >> 8), uint8_t(e >> 16), 0};
        }
    }
    // InfoFromHeader owns the block from here on and frees it if it fails, so there is nothing to
    // release.
    return InfoFromHeader(copia) || Error_Crea();
}

// Builds the block InfoFromHeader expects, header, masks if there are any, then table, with
// another height. The caller receives ownership; null means there was no memory.
uint8_t* TDibIG::Copia_Cabecera(int height) const
{
    const bool con_mascaras = info->biCompression == plat::BI_BITFIELDS && mascaras != nullptr;
    const int entradas = Bits_Per_Pixel() <= 8 && paleta != nullptr ? std::max(long_paleta, 0) : 0;
    // Space for the masks is reserved even when they are not copied.
    uint8_t* copia = static_cast<uint8_t*>(std::calloc(1, kCabecera + 12 + size_t(entradas) * 4));
    if (copia == nullptr) return nullptr;
    plat::BITMAPINFOHEADER* h = reinterpret_cast<plat::BITMAPINFOHEADER*>(copia);
    *h = *info;
    h->biHeight = height;
    h->biClrUsed = uint32_t(entradas);
    if (!con_mascaras && h->biCompression == plat::BI_BITFIELDS) h->biCompression = plat::BI_RGB;
    uint8_t* p = copia + kCabecera;
    if (con_mascaras) {
        std::memcpy(p, mascaras, 12);
        p += 12;
    }
    if (entradas > 0) std::memcpy(p, paleta, size_t(entradas) * 4);
    return copia;
}

// Takes ownership of copia, keeping it as info_copia or freeing it on failure. The object must be
// empty when this is called: the handles are overwritten without releasing earlier ones.
bool TDibIG::InfoFromHeader(uint8_t* copia)
{
    if (copia == nullptr) return false;
    const plat::BITMAPINFOHEADER* h = reinterpret_cast<const plat::BITMAPINFOHEADER*>(copia);
    void* pixels = nullptr;
    plat::HBITMAP hb = plat::CreateDIBSection(nullptr, reinterpret_cast<const plat::BITMAPINFO*>(copia),
                                              plat::DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (hb == nullptr || pixels == nullptr) {
        if (hb) plat::DeleteObject(hb);
        std::free(copia);
        return false;
    }
    const bool con_mascaras = h->biCompression == plat::BI_BITFIELDS;
    hbitmap = hb;
    bits = pixels;
    info_copia = copia;
    info = reinterpret_cast<plat::BITMAPINFOHEADER*>(copia);
    // The table follows the masks; a 16-bit image without table points at its masks.
    paleta = reinterpret_cast<TRgbQuadIG*>(copia + kCabecera + (con_mascaras && h->biClrUsed > 0 ? 12 : 0));
    mascaras = con_mascaras ? reinterpret_cast<uint32_t*>(copia + kCabecera) : nullptr;
    usage = 0;
    // A 16-bit image made by Crea gets length 0, which keeps loops over the table away from the
    // masks that paleta then points at.
    long_paleta = h->biClrUsed != 0 ? int32_t(h->biClrUsed) : Colores_Por_Defecto(h->biBitCount);
    return true;
}

bool TDibIG::Crea_Info2(int width, int height, int depth, int colours, const int* palette, bool /*flag*/)
{
    return Crea(width, height, depth, colours, palette);
}

// Makes the image work on the caller's memory: a normal one is created and bits is then
// redirected. The memory must outlive the image, and writes to pixels land in it. A row_bytes of 0
// or less means rows padded to 4 bytes.
bool TDibIG::Crea3(int width, int height, int depth, int colours, const int* palette, const void* memoria, int row_bytes)
{
    if (!Crea(width, height, depth, colours, palette)) return false;
    // Smallest row that holds the pixels without padding: 5 pixels at 24 bits need 15 bytes.
    const int64_t minima = (int64_t(width) * depth + 7) / 8;
    if (memoria == nullptr || (row_bytes > 0 && row_bytes < minima)) {
        Deletea();
        return false;
    }
    bits = const_cast<void*>(memoria);
    bytes_fila = row_bytes;
    return true;
}

bool TDibIG::Crea_de_Bitmap(const TBitmapIG& bitmap, bool /*a*/, bool /*b*/)
{
    if (bitmap.bits == nullptr) {
        Deletea();
        return true;
    }
    // The 565 goes in as a colour count, which has no effect at 16 bits.
    if (!Crea(bitmap.width, bitmap.height, 16, 565, nullptr)) return false;
    // Copies one solid block, so the source rows must be padded to 4 bytes as well: a width of 3
    // takes 8 bytes per row.
    std::memcpy(bits, bitmap.bits, BitsSize());
    return true;
}

bool TDibIG::Crea_de_hBitmap(plat::HBITMAP /*bitmap*/, bool /*a*/, bool /*b*/)
{
    Deletea();
    return true;
}

bool TDibIG::Crea_Usando_SHLoadImageFile(const char* file, DString& error)
{
    const DUString nombre = Ancho(file);
    plat::HBITMAP hb = plat::SHLoadDIBitmap(nombre.c_str());
    plat::DIBSECTION ds = {};
    uint8_t* cabecera = nullptr;
    // GetObjectW fills a whole DIBSECTION only for a DIB section; other bitmaps give a smaller
    // size and are refused, since their pixels could not be addressed.
    if (hb == nullptr || plat::GetObjectW(hb, sizeof ds, &ds) != int(sizeof ds) || ds.dsBm.bmBits == nullptr ||
        (cabecera = static_cast<uint8_t*>(std::calloc(1, kCabecera))) == nullptr) {
        if (hb) plat::DeleteObject(hb);
        return Error_Carga(file, error);
    }
    // Done only after loading has succeeded, so a failure leaves the earlier image in place.
    Deletea();
    info_copia = cabecera;
    // The loaded section now belongs to this object, and Deletea will delete it.
    hbitmap = hb;
    info = reinterpret_cast<plat::BITMAPINFOHEADER*>(info_copia);
    info->biWidth = ds.dsBm.bmWidth;
    info->biHeight = ds.dsBm.bmHeight;
    info->biPlanes = ds.dsBm.bmPlanes;
    info->biBitCount = ds.dsBm.bmBitsPixel;
    // The section's compression, so that a 565 section reads as 565.
    info->biCompression = ds.dsBmih.biCompression;
    bits = ds.dsBm.bmBits;
    long_paleta = 0;
    return true;
}

// Allocates one byte for each 16-bit word of the pixel block, padding included: 3 by 2 pixels have
// 8-byte rows and get 8 alpha bytes, 4 per row. The bytes have no defined value until written, and
// alpha stays null if memory runs out.
void TDibIG::CreaAlphaBuffer()
{
    delete[] alpha;
    alpha = nullptr;
    const unsigned n = BitsSize() / 2;
    if (n >= 1) alpha = new (std::nothrow) uint8_t[n];
}

// ---- Information ----

int TDibIG::AHeight() const
{
    const int h = Height();
    return h < 0 ? -h : h;
}

// Rows are padded to whole 32-bit words: 5 pixels at 24 bits take 120 bits, rounded up to 128,
// hence 16 bytes.
int TDibIG::ScanBytes(long width, int depth)
{
    return static_cast<int>(Bytes_Fila(width, depth));
}

// The real distance between rows, which Crea3 may have set. Address pixels with this one, not with
// ScanBytes.
int TDibIG::LineSizeBytes() const { return bytes_fila > 0 ? bytes_fila : ScanBytes(Width(), Bits_Per_Pixel()); }

// Always counts padded rows, even if Crea3 gave the memory another row length.
unsigned TDibIG::BitsSize() const { return static_cast<unsigned>(ScanBytes(Width(), Bits_Per_Pixel())) * AHeight(); }

int TDibIG::MemoriaUsada() const
{
    // A flat figure stands for a textured image, whatever its size; otherwise padding is left out
    // and alpha adds one byte per pixel.
    if (textura_gl != 0) return kMemoriaTextura;
    const int64_t area = int64_t(Width()) * AHeight();
    return static_cast<int>((alpha ? area : 0) + area * Bits_Per_Pixel() / 8);
}

int TDibIG::GetPixelFormat() const
{
    // Every depth but 16 answers 888, the indexed ones included.
    if (Bits_Per_Pixel() != 16) return 888;
    // Bit fields name their layout: 555 ones say so in the green mask.
    if (info->biCompression != plat::BI_BITFIELDS) return 555;
    // Bit fields without stored masks, as in an image adopted by Crea_Usando_SHLoadImageFile,
    // count as 565.
    return mascaras != nullptr && mascaras[1] == 0x03E0 ? 555 : 565;
}

bool TDibIG::IsPow2() const
{
    if (textura_gl != 0) return true;
    return Potencia_De_Dos(Width()) && Potencia_De_Dos(AHeight());
}

// With bit 2 set, a texture counts as content. With flags exactly 2, an image whose sides are not
// powers of two counts as empty: 100 by 64 gives true for 2, but false for 0 and 3.
bool TDibIG::Es_Vacio(int flags) const
{
    if (flags & 2) {
        if (textura_gl != 0) return false;
        if (flags == 2 && !IsPow2()) return true;
    }
    return info == nullptr;
}

bool TDibIG::EsSoloGrises() const
{
    if (info == nullptr || Bits_Per_Pixel() > 8) return false;
    // An indexed image without a table passes, as no entry contradicts it.
    for (int i = 0; paleta && i < long_paleta; ++i)
        if (paleta[i].rgbRed != paleta[i].rgbGreen || paleta[i].rgbGreen != paleta[i].rgbBlue) return false;
    return true;
}

// The context is made once and kept until Deletea, so ref matters only on the first call. The
// object keeps ownership and callers must not delete it.
plat::HDC TDibIG::Get_memDC(plat::HDC ref)
{
    if (mem_dc == nullptr) {
        mem_dc = plat::CreateCompatibleDC(ref);
        // The object selected before is remembered because Deletea has to put it back.
        if (mem_dc != nullptr && hbitmap != nullptr) objeto_previo = plat::SelectObject(mem_dc, static_cast<plat::HGDIOBJ>(hbitmap));
    }
    return mem_dc;
}

// ---- Pixels ----

bool TDibIG::Dentro(int x, int y) const { return bits != nullptr && x >= 0 && y >= 0 && x < Width() && y < AHeight(); }

// Does not check y; callers test the range first.
uint8_t* TDibIG::Fila(int y) const { return static_cast<uint8_t*>(bits) + int64_t(LineSizeBytes()) * y; }

uint8_t* TDibIG::Pixel(int x, int y) const
{
    if (!Dentro(x, y)) return nullptr;
    // Below 8 bits the factor is 0 and the result is the start of the row, so those depths use
    // GetPixelIndex and SetPixelIndex.
    return Fila(y) + int64_t(Bits_Per_Pixel() / 8) * x;
}

// Rows of alpha are as long as the padded 16-bit rows: at width 3 pixel (1, 1) has index 1 + 8 / 2
// * 1 = 5.
int TDibIG::Indice_Alpha(int x, int y) const { return x + ScanBytes(Width(), 16) / 2 * y; }

unsigned TDibIG::GetPixelIndex(int x, int y) const
{
    if (!Dentro(x, y)) return 0;
    const uint8_t* fila = Fila(y);
    switch (Bits_Per_Pixel()) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
    case 1: return (fila[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 == 0 ? fila[x / 2] >> 4 : fila[x / 2] & 0x0F;
    case 8: return fila[x];
    // At 16 bits the index is the raw word, low byte first.
    case 16: return fila[2 * x] | unsigned(fila[2 * x + 1]) << 8;
    default: return 0;
    }
}

void TDibIG::SetPixel(int x, int y, int value) { SetPixelIndex(x, y, static_cast<unsigned>(value)); }

void TDibIG::SetPixelIndex(int x, int y, unsigned value)
{
    if (!Dentro(x, y)) return;
    uint8_t* fila = Fila(y);
    switch (Bits_Per_Pixel()) {
    case 1: {
        const uint8_t bit = uint8_t(0x80 >> (x % 8));
        fila[x / 8] = value != 0 ? fila[x / 8] | bit : fila[x / 8] & ~bit;
        break;
    }
    case 4:
        // The other half of the byte belongs to the neighbouring pixel and is kept.
        fila[x / 2] = x % 2 == 0 ? uint8_t((fila[x / 2] & 0x0F) | (value & 0x0F) << 4)
                                 : uint8_t((fila[x / 2] & 0xF0) | (value & 0x0F));
        break;
    case 8: fila[x] = uint8_t(value); break;
    case 16:
        fila[2 * x] = uint8_t(value);
        fila[2 * x + 1] = uint8_t(value >> 8);
        break;
    default: break;
    }
}

// Packs a colour by dropping low bits: 255, 128, 0 becomes 0xFC00 in 565 and 0x7E00 in 555.
uint16_t TDibIG::Palabra16(TColorIG c) const
{
    if (GetPixelFormat() == 555) return uint16_t((c.Red() & 0xF8) << 7 | (c.Green() & 0xF8) << 2 | c.Blue() >> 3);
    return uint16_t((c.Red() & 0xF8) << 8 | (c.Green() & 0xFC) << 3 | c.Blue() >> 3);
}

void TDibIG::SetPixel(int x, int y, TColorIG colour, int alpha_valor)
{
    if (!Dentro(x, y)) return;
    const int depth = Bits_Per_Pixel();
    if (depth <= 8) {
        // An indexed image takes the nearest colour of its table, and alpha_valor is ignored.
        SetPixel(x, y, IndexColorPal(colour, true));
        return;
    }
    uint8_t* p = Pixel(x, y);
    if (depth == 16) {
        const uint16_t w = Palabra16(colour);
        p[0] = uint8_t(w);
        p[1] = uint8_t(w >> 8);
        // A negative alpha_valor leaves the stored alpha alone; it is also ignored when there is
        // no alpha buffer.
        if (alpha != nullptr && alpha_valor >= 0) alpha[Indice_Alpha(x, y)] = uint8_t(alpha_valor);
    } else if (depth == 24 || depth == 32) {
        // The fourth byte of a 32-bit pixel is not touched.
        p[0] = uint8_t(colour.Blue());
        p[1] = uint8_t(colour.Green());
        p[2] = uint8_t(colour.Red());
    }
}

void TDibIG::SetAllPixels(TColorIG colour)
{
    if (bits == nullptr) return;
    const int depth = Bits_Per_Pixel();
    const int w = Width(), h = AHeight();
    if (depth == 16) {
        // Packed once for the whole image; the alpha buffer keeps its values.
        const uint16_t v = Palabra16(colour);
        for (int y = 0; y < h; ++y) {
            uint8_t* f = Fila(y);
            for (int x = 0; x < w; ++x) {
                f[2 * x] = uint8_t(v);
                f[2 * x + 1] = uint8_t(v >> 8);
            }
        }
    } else if (depth == 24 || depth == 32) {
        const int b = depth / 8;
        for (int y = 0; y < h; ++y) {
            uint8_t* f = Fila(y);
            for (int x = 0; x < w; ++x) {
                f[b * x] = uint8_t(colour.Blue());
                f[b * x + 1] = uint8_t(colour.Green());
                f[b * x + 2] = uint8_t(colour.Red());
            }
        }
    } else {
        const int i = std::max(IndexColorPal(colour, true), 0);
        std::memset(bits, i & 0xFF, size_t(LineSizeBytes()) * size_t(h));
    }
}

void TDibIG::SetAllBytes(int value)
{
    const int w = Width(), h = AHeight();
    for (int y = 0; y < h && bits; ++y)
        for (int x = 0; x < w; ++x) SetPixel(x, y, value);
}

void TDibIG::SetBkColorAlpha(TColorIG /*colour*/) {}

// ---- Palette ----

std::vector<int> TDibIG::Paleta_Enteros() const
{
    std::vector<int> v;
    // The unsigned comparison turns a length of -1 into a huge number, so biClrUsed decides then.
    // An image whose header names no count gives an empty list.
    const int n = info ? static_cast<int>(std::min<uint32_t>(info->biClrUsed, uint32_t(long_paleta))) : 0;
    for (int i = 0; paleta && i < n; ++i)
        v.push_back(paleta[i].rgbBlue | paleta[i].rgbGreen << 8 | paleta[i].rgbRed << 16);
    return v;
}

void TDibIG::Copia_Paleta(const TDibIG& source)
{
    if (paleta == nullptr || source.paleta == nullptr) return;
    // Copies as many entries as both tables have; any beyond that keep their colours. Tables of
    // length 0, as 16-bit images have, copy nothing.
    const int n = std::min(long_paleta, source.long_paleta);
    std::memcpy(paleta, source.paleta, sizeof(TRgbQuadIG) * size_t(std::max(n, 0)));
}

void TDibIG::SetColorIndex(int index, const TColorIG& colour)
{
    if (paleta == nullptr || index < 0 || index >= long_paleta) return;
    paleta[index] = {uint8_t(colour.Blue()), uint8_t(colour.Green()), uint8_t(colour.Red()), 0};
}

void TDibIG::Crea_Paleta_Grises()
{
    // Shorter tables are left as they are, since the ramp needs all 256 entries.
    if (paleta == nullptr || long_paleta != 256) return;
    for (int i = 0; i < 256; ++i) paleta[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
}

int TDibIG::IndexColorPal(const TColorIG& colour, bool nearest) const
{
    // Without a table black is 0 and any other colour 1.
    if (paleta == nullptr) return (colour.color & 0xFFFFFF) != 0 ? 1 : 0;
    const int r = colour.Red(), g = colour.Green(), b = colour.Blue();
    for (int i = 0; i < long_paleta; ++i)
        if (paleta[i].rgbRed == r && paleta[i].rgbGreen == g && paleta[i].rgbBlue == b) return i;
    // The 0 returned here cannot be told from a real match at entry 0.
    if (!nearest || long_paleta <= 0) return 0;
    int mejor = 0, distancia = 1 << 30;
    for (int i = 0; i < long_paleta; ++i) {
        // Distance is the sum of the channel differences: grey 100 is 300 from black and 465 from
        // white, so black wins. On a tie the lower index stays.
        const int d = std::abs(paleta[i].rgbRed - r) + std::abs(paleta[i].rgbGreen - g) + std::abs(paleta[i].rgbBlue - b);
        if (d < distancia) {
            distancia = d;
            mejor = i;
        }
    }
    return mejor;
}

// ---- Whole image and zones ----

void TDibIG::Swap(TDibIG& o)
{
    // The header pointers must travel with info_copia and hbitmap, since they point into those
    // blocks. Alpha, the texture with its serial and the saved size are not exchanged and remain
    // with each object.
    std::swap(info, o.info);
    std::swap(mascaras, o.mascaras);
    std::swap(bits, o.bits);
    std::swap(usage, o.usage);
    std::swap(hbitmap, o.hbitmap);
    std::swap(info_copia, o.info_copia);
    std::swap(mem_dc, o.mem_dc);
    std::swap(objeto_previo, o.objeto_previo);
    std::swap(paleta, o.paleta);
    std::swap(long_paleta, o.long_paleta);
    std::swap(bytes_fila, o.bytes_fila);
}

bool TDibIG::Asigna(const TDibIG& source)
{
    if (&source == this) return true;
    if (source.info == nullptr) {  // a copy of an empty image is empty
        Deletea();
        return true;
    }
    // The table is taken as 0xRRGGBB values, the form Crea accepts; other depths pass none.
    const std::vector<int> tabla = source.Bits_Per_Pixel() <= 8 ? source.Paleta_Enteros() : std::vector<int>();
    const int n = static_cast<int>(tabla.size());
    const int depth = source.Bits_Per_Pixel();
    // A table of another length cannot be copied over: the image is made again.
    if (depth <= 8 && info != nullptr && long_paleta != (n > 0 ? n : Colores_Crea(depth))) Deletea();
    if (!Crea(source.Width(), source.Height(), depth, n, n > 0 ? tabla.data() : nullptr)) return false;
    // Crea may have kept an image of equal shape with its old colours, so the table is copied in
    // either case.
    Copia_Paleta(source);
    if (bits != nullptr && source.bits != nullptr) {
        // Row lengths can differ when one image uses memory given to Crea3, so rows are copied one
        // by one up to the shorter length.
        const size_t fila = size_t(std::min(LineSizeBytes(), source.LineSizeBytes()));
        for (int y = 0; y < AHeight(); ++y) std::memcpy(Fila(y), source.Fila(y), fila);
    }
    if (source.alpha != nullptr) {
        CreaAlphaBuffer();
        // Both buffers have the same length, as size and depth are equal by now.
        if (alpha != nullptr) std::memcpy(alpha, source.alpha, BitsSize() / 2);
    } else {
        delete[] alpha;
        alpha = nullptr;
    }
    return true;
}

bool TDibIG::Copia_Trozo(TDibIG& destination, const TRectIG& rect) const
{
    if (bits == nullptr || &destination == this) return false;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return false;
    // A 16-bit source gives a 24-bit copy, its channels widened by GetPixel.
    const int depth = Bits_Per_Pixel() == 16 ? 24 : Bits_Per_Pixel();
    const std::vector<int> tabla = Paleta_Enteros();
    // The sign of the height is kept, so the piece has the same row order as this image.
    if (!destination.Crea(w, Height() < 0 ? -h : h, depth, long_paleta, tabla.empty() ? nullptr : tabla.data()))
        return false;
    destination.Copia_Paleta(*this);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            // Parts of rect outside this image come out as index 0 or the default colour, because
            // both readers check the range.
            if (depth <= 8)
                destination.SetPixel(x - rect.left, y - rect.top, int(GetPixelIndex(x, y)));
            else
                destination.SetPixel(x - rect.left, y - rect.top, GetPixel(x, y), -1);
        }
    return true;
}

bool TDibIG::CopiaBits(TRectIG& zone, TPointIG& from, const TDibIG& source)
{
    if (Bits_Per_Pixel() != source.Bits_Per_Pixel() || bits == nullptr || source.bits == nullptr) return false;
    const int zw = zone.right - zone.left, zh = zone.bottom - zone.top;
    if (zw <= 0 || zh <= 0) return false;
    // Nothing is clipped: a zone that sticks out of either image refuses the whole copy. The sums
    // on the source side use 64 bits so that they cannot overflow.
    if (zone.left < 0 || zone.top < 0 || zone.right > Width() || zone.bottom > AHeight()) return false;
    if (from.x < 0 || from.y < 0 || int64_t(from.x) + zw > source.Width() || int64_t(from.y) + zh > source.AHeight())
        return false;
    const int b = Bits_Per_Pixel() / 8;
    // Rows are copied with memcpy, so the two zones must not overlap in the same memory.
    for (int y = zone.top; y < zone.bottom; ++y)
        std::memcpy(Fila(y) + int64_t(zone.left) * b, source.Fila(from.y + (y - zone.top)) + int64_t(from.x) * b,
                    size_t(zw) * size_t(b));
    return true;
}

bool TDibIG::Genera_SubTdib_dir(TRectIG& size, TRectIG& zone, TDibIG& destination, bool /*flag*/, TMonitorProc* monitor)
{
    if (info == nullptr || bits == nullptr || &destination == this) return false;
    const int zw = zone.right - zone.left, zh = zone.bottom - zone.top;
    if (zw <= 0 || zh <= 0) return false;
    const int sw = size.right - size.left, sh = size.bottom - size.top;
    // The larger of the two ratios decides. A 200 by 100 zone into a 100 by 50 box gives 0.5 and
    // is reduced to 100 by 50; into a 400 by 50 box it gives 2 and is copied unscaled at 200 by
    // 100.
    const double s = std::max(double(sw) / zw, double(sh) / zh);
    const int ow = s > 1.0 ? zw : sw, oh = s > 1.0 ? zh : sh;
    if (ow <= 0 || oh <= 0) return false;
    // Source pixels per output pixel; at 1 the zone is copied as it is.
    const double fx = double(zw) / ow, fy = double(zh) / oh;
    const std::vector<int> tabla = Paleta_Enteros();
    if (!destination.Crea(ow, Height() < 0 ? -oh : oh, Bits_Per_Pixel(), long_paleta, tabla.empty() ? nullptr : tabla.data()))
        return false;
    destination.Copia_Paleta(*this);
    if (monitor) monitor->Set_NumPasos(oh);
    const int depth = Bits_Per_Pixel(), b = depth / 8, w = Width(), h = AHeight();
    for (int r = 0; r < oh; ++r) {
        if (monitor) {
            monitor->SetNpasos(r);
            // Stopping leaves destination created but filled only up to this row.
            if (monitor->HayStop()) return false;
        }
        const int sr = A_Entero(r * fy + zone.top, false);
        // The zone may reach outside the image; rows and columns there are skipped, and
        // destination keeps what it held.
        if (sr < 0 || sr >= h) continue;
        const uint8_t* fuente = Fila(sr);
        uint8_t* destino = destination.Fila(r);
        for (int c = 0; c < ow; ++c) {
            const int sc = A_Entero(c * fx + zone.left, false);
            if (sc < 0 || sc >= w) continue;
            // Pixels smaller than a byte cannot be copied by address, so they go through their
            // index.
            if (depth < 8)
                destination.SetPixel(c, r, int(GetPixelIndex(sc, sr)));
            else
                std::memcpy(destino + int64_t(c) * b, fuente + int64_t(sc) * b, size_t(b));
        }
    }
    return true;
}

bool TDibIG::StretchDIBits(const TRectIG& d, const TRectIG& s, const TDibIG& image)
{
    if (info == nullptr || bits == nullptr || image.info == nullptr || image.bits == nullptr || &image == this)
        return false;
    const int sw = s.right - s.left;
    const int sh = std::abs(s.bottom - s.top);
    if (sw <= 0 || sh <= 0 || s.right > image.Width() || s.bottom > image.AHeight()) return false;
    if (s.left < 0 || s.top < 0 || int64_t(s.top) + sh > image.AHeight()) return false;
    // A reversed destination counts by its size only: drawing still starts at d.left and d.top,
    // without mirroring.
    const int64_t dw = std::abs(int64_t(d.right) - d.left), dh = std::abs(int64_t(d.bottom) - d.top);
    if (dw <= 0 || dh <= 0) return false;
    const double fx = double(sw) / dw, fy = double(sh) / dh;
    // Copied first so that indices transferred unchanged keep their colours.
    Copia_Paleta(image);
    const int depth = Bits_Per_Pixel();
    const bool misma = depth == image.Bits_Per_Pixel();
    // A source with alpha makes this image replace its own alpha buffer on each call.
    if (image.alpha != nullptr && depth == 16 && image.Bits_Per_Pixel() == 16) CreaAlphaBuffer();
    const bool alphas = alpha != nullptr && image.alpha != nullptr;
    // The drawn area is cut to this image on the far side here, and on the near side by starting
    // at 0.
    const int64_t fin_y = std::min<int64_t>(d.top + dh, AHeight()), fin_x = std::min<int64_t>(d.left + dw, Width());
    const int b = depth / 8, ultima_x = image.Width() - 1, ultima_y = image.AHeight() - 1;
    // The source column of each destination column inside this image: from the source left,
    // fx more per destination column, each truncated.
    const int64_t x0 = std::max<int64_t>(d.left, 0);
    std::vector<int> columnas(size_t(std::max<int64_t>(fin_x - x0, 0)));
    double xs = s.left;
    // Steps through clipped columns too, so clipping does not shift the picture: with d.left = -2,
    // source left 0 and fx = 0.5, column 0 reads source column 1. The upper bound catches rounding
    // past the last column.
    for (int64_t x = d.left; x < fin_x; ++x, xs += fx)
        if (x >= x0) columnas[size_t(x - x0)] = std::min(A_Entero(xs, false), ultima_x);
    for (int64_t y = std::max<int64_t>(d.top, 0); y < fin_y; ++y) {
        const int sr = std::min(A_Entero(double(y - d.top) * fy + s.top, false), ultima_y);
        const int yi = int(y);
        uint8_t* destino = Fila(yi);
        const uint8_t* fuente = image.Fila(sr);
        // Whole words are copied only when both rows start at even addresses; foreign memory from
        // Crea3 may not, and then takes the byte path below.
        if (misma && b == 2 && !alphas &&
            (reinterpret_cast<uintptr_t>(destino) | reinterpret_cast<uintptr_t>(fuente)) % 2 == 0) {  // the common case
            uint16_t* d16 = reinterpret_cast<uint16_t*>(destino) + x0;
            const uint16_t* s16 = reinterpret_cast<const uint16_t*>(fuente);
            for (size_t k = 0; k < columnas.size(); ++k) d16[k] = s16[columnas[k]];
            continue;
        }
        for (size_t k = 0; k < columnas.size(); ++k) {
            const int sc = columnas[k];
            const int xi = int(x0 + int64_t(k));
            if (misma && depth >= 8) {
                std::memcpy(destino + int64_t(xi) * b, fuente + int64_t(sc) * b, size_t(b));
                if (alphas) alpha[Indice_Alpha(xi, yi)] = image.alpha[image.Indice_Alpha(sc, sr)];
            } else if (misma) {
                SetPixel(xi, yi, int(image.GetPixelIndex(sc, sr)));
            } else {
                // Different depths go through the colour, and an indexed target takes its nearest
                // entry.
                SetPixel(xi, yi, image.GetPixel(sc, sr), -1);
            }
        }
    }
    return true;
}

// Shifts the pixel block as one run of bytes. A 10 by 10 image at 16 bits has 200 bytes; dx = 1
// and dy = 1 give an offset of 22, so 178 bytes move. Pixels pushed past a row's end enter the
// next row, and the vacated bytes keep their old content.
void TDibIG::Desplaza(int dx, int dy)
{
    if (info == nullptr || bits == nullptr || Bits_Per_Pixel() < 8) return;
    const int64_t offset = int64_t(Bits_Per_Pixel() / 8) * dx + int64_t(LineSizeBytes()) * dy;
    const int64_t total = int64_t(LineSizeBytes()) * AHeight();
    const int64_t n = total - (offset < 0 ? -offset : offset);
    if (n < 0) return;
    uint8_t* p = static_cast<uint8_t*>(bits);
    if (offset > 0)
        std::memmove(p + offset, p, size_t(n));
    else
        std::memmove(p, p - offset, size_t(n));
}

void TDibIG::SetYDirection(bool bottom_up)
{
    if ((Height() > 0) == bottom_up || bits == nullptr) return;
    // The new image takes this header, masks and table, so a 555 or bit-field layout stays.
    TDibIG nueva;
    // If Copia_Cabecera has no memory it returns null, which InfoFromHeader refuses, so this image
    // stays unchanged.
    if (info == nullptr || !nueva.InfoFromHeader(Copia_Cabecera(-Height()))) return;
    const int h = AHeight();
    const size_t fila = size_t(std::min(LineSizeBytes(), nueva.LineSizeBytes()));
    // Reversing the row order along with the sign keeps the picture upright: of 3 rows, row 0 goes
    // to row 2.
    for (int i = 0; i < h; ++i) std::memcpy(nueva.Fila(h - 1 - i), Fila(i), fila);
    // The old section now belongs to nueva and is released when it goes out of scope.
    Swap(nueva);
}

// Used when the header names no count. An unknown depth gives -1, with which loops over the table
// do not run.
int TDibIG::Colores_Por_Defecto(int depth)
{
    switch (depth) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 16:
    case 24:
    case 32: return 0;
    default: return -1;
    }
}

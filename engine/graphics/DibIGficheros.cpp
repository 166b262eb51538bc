// The bitmap files of TDibIG: BMP (40-byte information header or 12-byte core header) and the
// engine's RBMP (565 pixels and an optional alpha plane, each one zlib stream).
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/Archivos.h"
#include "base/TFicheroOLM.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "graphics/DibIG.h"
#include "graphics/LimitesImagen.h"
#include "platform/crt/BytesLE.h"

namespace {

constexpr int kFlagsLecturaBin = 17;     // read | binary tokens
constexpr int kCabeceraFichero = 14;     // "BM", size, two reserved words, pixel offset
constexpr int kCabeceraInfo = 40;
constexpr int kCabeceraCore = 12;
constexpr int kBytesMascaras = 12;
constexpr int kTrozoBMP = 10000;         // bytes per monitored piece of pixels
constexpr uint16_t kTipoBM = 0x4D42;
constexpr char kErrorBMP[] = "Error reading the BMP file.";
constexpr char kFirmaRBMP[] = "Velantis Bitmap file";
constexpr int kLongFirmaRBMP = 20;
constexpr int kCabeceraRBMP = 42;     // signature to packing method; the block sizes follow
constexpr uint16_t kVersionRBMP = 1;
constexpr uint16_t kValor656 = 656;

using plat::le::Pon16;
using plat::le::Pon32;
using plat::le::U16;
using plat::le::U32;

// Bytes between the position and the end of the file or of its window.
int64_t Bytes_Restantes(TFicheroOLM& f)
{
    const int64_t n = f.FileSize64() - f.PosActual64();
    return n > 0 ? n : 0;
}

bool Falla_BMP(DString& error, const char* detalle)
{
    error = kErrorBMP;
    error << detalle;
    return false;
}

// The header fields both BMP readers take from a file.
struct TCabeceraBMP {
    plat::BITMAPINFOHEADER h = {};
    uint32_t offset_pixels = 0;  // from the file header; 0 when unknown
    int tam_cabecera = 0;        // 40 or 12
};

// 0 on success, else the step that failed (1 file header, 2 header size, 3 its size or the rest
// of the header).
int Lee_Cabecera(TFicheroOLM& f, bool con_fichero, TCabeceraBMP& c)
{
    if (con_fichero) {
        uint8_t b[kCabeceraFichero];
        if (!f.LeeTokenBin(b, kCabeceraFichero) || U16(b) != kTipoBM) return 1;
        c.offset_pixels = U32(b + 10);
    }
    uint8_t t[4];
    if (!f.LeeTokenBin(t, 4)) return 2;
    const uint32_t tam = U32(t);
    if (tam != kCabeceraInfo && tam != kCabeceraCore) return 3;
    c.tam_cabecera = int(tam);
    c.h.biSize = kCabeceraInfo;
    if (tam == kCabeceraInfo) {
        uint8_t b[kCabeceraInfo - 4];
        if (!f.LeeTokenBin(b, sizeof b)) return 4;
        c.h.biWidth = int32_t(U32(b));
        c.h.biHeight = int32_t(U32(b + 4));
        c.h.biPlanes = U16(b + 8);
        c.h.biBitCount = U16(b + 10);
        c.h.biCompression = U32(b + 12);
        c.h.biSizeImage = U32(b + 16);
        c.h.biXPelsPerMeter = int32_t(U32(b + 20));
        c.h.biYPelsPerMeter = int32_t(U32(b + 24));
        c.h.biClrUsed = U32(b + 28);
        c.h.biClrImportant = U32(b + 32);
    } else {
        uint8_t b[kCabeceraCore - 4];
        if (!f.LeeTokenBin(b, sizeof b)) return 4;
        c.h.biWidth = U16(b);
        c.h.biHeight = U16(b + 2);
        c.h.biPlanes = U16(b + 4);
        c.h.biBitCount = U16(b + 6);
    }
    return 0;
}

}  // namespace

bool TDibIG::Read_BMP_FicheroOLM(TFicheroOLM& f, bool with_file_header, DString& error, TMonitorProc* monitor)
{
    TCabeceraBMP c;
    const int64_t inicio = f.PosActual64() - (with_file_header ? 0 : kCabeceraFichero);
    switch (Lee_Cabecera(f, with_file_header, c)) {
    case 1: return Falla_BMP(error, " 1");
    case 2: return Falla_BMP(error, " 2");
    case 3: return Falla_BMP(error, " 3");
    case 4: return Falla_BMP(error, " Invalid PM 1.x DIB Header");
    default: break;
    }
    plat::BITMAPINFOHEADER& h = c.h;
    // Sides the image may have: a width of at least 1, a height other than 0, neither above the limit.
    if (h.biWidth < 1 || h.biWidth > kLadoMaxImagen || h.biHeight == 0 || h.biHeight == INT_MIN ||
        std::abs(h.biHeight) > kLadoMaxImagen)
        return Falla_BMP(error, " Invalid PM 1.x DIB Header");
    if (h.biPlanes != 1) return Falla_BMP(error, "Invalid number of planes in DIB");
    if (h.biClrUsed == 0) {
        const int defecto = Colores_Por_Defecto(h.biBitCount);
        if (defecto < 0) return Falla_BMP(error, "Could not read DIB color table");
        h.biClrUsed = uint32_t(defecto);
    }
    if (h.biClrUsed > 256) return Falla_BMP(error, "Could not read DIB color table");
    const bool sin_comprimir = h.biCompression == plat::BI_RGB || h.biCompression == plat::BI_BITFIELDS;
    const int64_t alto = std::abs(h.biHeight);
    if (sin_comprimir) h.biSizeImage = uint32_t(int64_t(ScanBytes(h.biWidth, h.biBitCount)) * alto);
    const bool mascaras_fichero = h.biCompression == plat::BI_BITFIELDS && c.tam_cabecera == kCabeceraInfo;
    const int entrada = c.tam_cabecera == kCabeceraInfo ? 4 : 3;
    const size_t bytes_tabla = size_t(h.biClrUsed) * 4;
    uint8_t* copia = static_cast<uint8_t*>(std::calloc(1, kCabeceraInfo + kBytesMascaras + bytes_tabla));
    if (copia == nullptr) return Falla_BMP(error, "  Error alocating memory for the bitmap.");
    std::unique_ptr<uint8_t, decltype(&std::free)> guarda(copia, &std::free);
    std::memcpy(copia, &h, kCabeceraInfo);
    uint8_t* destino = copia + kCabeceraInfo;
    if (mascaras_fichero) {
        if (!f.LeeTokenBin(destino, kBytesMascaras)) return Falla_BMP(error, "Could not read DIB color table");
        destino += kBytesMascaras;
    }
    const int64_t leidos_tabla = int64_t(h.biClrUsed) * entrada;
    if (leidos_tabla > Bytes_Restantes(f) || !f.LeeTokenBin(destino, int32_t(leidos_tabla)))
        return Falla_BMP(error, "Could not read DIB color table");
    if (entrada == 3)  // core entries widen from the back, so none is overwritten before it moves
        for (int i = int(h.biClrUsed) - 1; i >= 0; --i) {
            destino[4 * i + 3] = 0;
            destino[4 * i + 2] = destino[3 * i + 2];
            destino[4 * i + 1] = destino[3 * i + 1];
            destino[4 * i] = destino[3 * i];
        }
    // Where the pixels start: after what was read, or further on at the file's offset.
    const int64_t leido = f.PosActual64() - inicio;
    const int64_t hueco = c.offset_pixels != 0 && c.offset_pixels > leido ? c.offset_pixels - leido : 0;
    if (sin_comprimir && hueco + int64_t(h.biSizeImage) > Bytes_Restantes(f))
        return Falla_BMP(error, "Could not read DIB bits");
    Deletea();
    if (!InfoFromHeader(guarda.release())) return Falla_BMP(error, "  Error alocating memory for the bitmap.");
    if (hueco > 0) f.Posicionate64(f.PosActual64() + hueco);
    if (!f.LeeTokenBin(bits, int32_t(info->biSizeImage), monitor, kTrozoBMP))
        return Falla_BMP(error, "Could not read DIB bits");
    SetYDirection(false);
    return true;
}

bool TDibIG::ReadFile_BMP(const char* name, DString& error, TMonitorProc* monitor)
{
    TFicheroOLM f;
    if (!f.Abre(TStringNomFitx(name ? name : ""), kFlagsLecturaBin)) {
        error = "Error: File not found: ";
        error << (name ? name : "");
        return false;
    }
    return Read_BMP_FicheroOLM(f, true, error, monitor);
}

bool TDibIG::Lee_Cabecera_File_BMP(const char* name, int& width, int& height, int& bits_pixel)
{
    TFicheroOLM f;
    if (!f.Abre(TStringNomFitx(name ? name : ""), kFlagsLecturaBin)) return false;
    TCabeceraBMP c;
    if (Lee_Cabecera(f, true, c) != 0) return false;
    width = c.h.biWidth;
    height = c.h.biHeight;
    bits_pixel = c.h.biBitCount;
    return true;
}

bool TDibIG::Save_BMP_FicheroOLM(TFicheroOLM& f, bool with_file_header, TMonitorProc* monitor)
{
    if (info == nullptr || bits == nullptr) return false;
    const int64_t h = kCabeceraInfo + 4 * int64_t(info->biClrUsed) +
                      (info->biCompression == plat::BI_BITFIELDS ? kBytesMascaras : 0);
    const uint32_t tam_imagen = BitsSize();
    if (with_file_header) {
        uint8_t b[kCabeceraFichero] = {};
        Pon16(b, kTipoBM);
        Pon32(b + 2, uint32_t(tam_imagen + h + kCabeceraFichero));
        Pon32(b + 10, uint32_t(kCabeceraFichero + h));
        if (!f.PonTokenBin(b, kCabeceraFichero)) return false;
    }
    // The stored header counts the image as it is; a size of 0 in it is not copied.
    plat::BITMAPINFOHEADER cabecera = *info;
    cabecera.biSizeImage = tam_imagen;
    if (!f.PonTokenBin(&cabecera, kCabeceraInfo) || !f.PonTokenBin(info_copia + kCabeceraInfo, int32_t(h - kCabeceraInfo)))
        return false;
    return f.PonTokenBin(bits, int32_t(tam_imagen), monitor, kTrozoBMP);
}

namespace {

// Reads a raw size, a packed size and that many packed bytes, and inflates them into destino,
// which must come out exactly full.
bool Lee_Bloque_RBMP(TFicheroOLM& f, uint8_t* destino, uint32_t capacidad)
{
    uint8_t t[8];
    if (destino == nullptr || !f.LeeTokenBin(t, 8)) return false;
    const int32_t empaquetado = int32_t(U32(t + 4));
    if (empaquetado < 0 || empaquetado > Bytes_Restantes(f)) return false;
    std::unique_ptr<uint8_t[]> datos(new (std::nothrow) uint8_t[size_t(empaquetado) + 1]);
    if (!datos || !f.LeeTokenBin(datos.get(), empaquetado)) return false;
    uint32_t producidos = capacidad;
    return UncompressBuffer(datos.get(), uint32_t(empaquetado), destino, producidos) && producidos == capacidad;
}

// Writes a raw size, the packed size and the packed bytes of n bytes at datos.
bool Escribe_Bloque_RBMP(TFicheroOLM& f, const uint8_t* datos, uint32_t n)
{
    uint32_t empaquetado = 0;
    std::unique_ptr<uint8_t[]> p(CompressBuffer(kMetodoZlib, datos, n, empaquetado));
    if (!p) return false;
    uint8_t t[8];
    Pon32(t, n);
    Pon32(t + 4, empaquetado);
    return f.PonTokenBin(t, 8) && f.PonTokenBin(p.get(), int32_t(empaquetado));
}

}  // namespace

bool TDibIG::Lee_RBMP(TFicheroOLM& f, DString& /*error*/)
{
    uint8_t firma[kLongFirmaRBMP];
    if (!f.LeeTokenBin(firma, kLongFirmaRBMP) || std::memcmp(firma, kFirmaRBMP, kLongFirmaRBMP) != 0) return false;
    uint8_t c[kCabeceraRBMP - kLongFirmaRBMP];
    if (!f.LeeTokenBin(c, sizeof c)) return false;
    const int32_t ancho = int32_t(U32(c + 2)), alto = int32_t(U32(c + 6));
    const uint32_t bits_alpha = U32(c + 14);
    if (ancho < 1 || ancho > kLadoMaxImagen || alto == 0 || alto == INT_MIN || std::abs(alto) > kLadoMaxImagen)
        return false;
    if (!Crea(ancho, alto, 16, 565, nullptr)) return false;
    if (!Lee_Bloque_RBMP(f, static_cast<uint8_t*>(bits), BitsSize())) return false;
    delete[] alpha;
    alpha = nullptr;
    if (bits_alpha == 0) return true;
    CreaAlphaBuffer();
    return Lee_Bloque_RBMP(f, alpha, BitsSize() / 2);
}

bool TDibIG::Guarda_RBMP(TFicheroOLM& f, DString& /*error*/)
{
    if (Bits_Per_Pixel() == 32)
        ConvertDIB_16xAlpha(true);
    else
        ConvertDIB_24_16(565);
    if (info == nullptr || bits == nullptr || Bits_Per_Pixel() != 16) return false;
    uint8_t c[kCabeceraRBMP];
    std::memcpy(c, kFirmaRBMP, kLongFirmaRBMP);
    Pon16(c + 20, kVersionRBMP);
    Pon32(c + 22, uint32_t(Width()));
    Pon32(c + 26, uint32_t(Height()));
    Pon32(c + 30, 16);
    Pon32(c + 34, alpha != nullptr ? 8 : 0);
    Pon16(c + 38, kValor656);
    Pon16(c + 40, kMetodoZlib);
    if (!f.PonTokenBin(c, kCabeceraRBMP) || !Escribe_Bloque_RBMP(f, static_cast<const uint8_t*>(bits), BitsSize()))
        return false;
    return alpha == nullptr || Escribe_Bloque_RBMP(f, alpha, BitsSize() / 2);
}

// The BMP loader over SDL2's reader: the file's header is checked here first, so that sizes and
// missing data are refused before SDL allocates anything; SDL decodes the pixels (every depth,
// bit fields, run-length compression), they are converted to the section's format and copied in
// bottom-up.
#include "platform/gdi/LoadDIBitmap.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/crt/BytesLE.h"
#include "platform/error/LastError.h"
#include "platform/files/Mounts.h"
#include "platform/gdi/Gdi.h"
#include "platform/log/PlatformLog.h"

namespace plat {

namespace {

constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorInvalidData = 13;

// Logs why the load failed, sets the last error and gives null.
HBITMAP Falla(const char* why, uint32_t code)
{
    std::string line = "SHLoadDIBitmap: ";
    line += why ? why : "";
    LogLine(line.c_str());
    SetLastError(code);
    return nullptr;
}

using le::U16;
using le::U32;

// Bytes of a row of width pixels at depth, padded to 4.
uint64_t Fila(uint64_t width, uint64_t depth) { return ((width * depth + 31) & ~uint64_t(31)) / 8; }

// What the header tells: the picture's size and depth and where its pixels lie.
struct Cabecera {
    int64_t ancho = 0;
    int64_t alto = 0;  // absolute
    uint32_t bits = 0;
    uint32_t compresion = 0;
    uint64_t inicio = 0;  // offset of the pixel data
};

// Reads and checks the file and information headers; null text when the file may be decoded.
const char* Lee_Cabecera(SDL_RWops* rw, Cabecera& c)
{
    const Sint64 tam = SDL_RWsize(rw);
    uint8_t h[54] = {};
    if (tam < 26) return "not a BMP file";
    const size_t leidos = SDL_RWread(rw, h, 1, tam < 54 ? size_t(tam) : sizeof h);
    if (leidos < 26 || h[0] != 'B' || h[1] != 'M') return "not a BMP file";
    c.inicio = U32(h + 10);
    const uint32_t tam_info = U32(h + 14);
    if (tam_info == 12) {  // the OS/2 core header: unsigned 16-bit sides
        c.ancho = U16(h + 18);
        c.alto = U16(h + 20);
        c.bits = U16(h + 24);
    } else if (tam_info >= 40 && leidos >= 54) {
        c.ancho = int32_t(U32(h + 18));
        c.alto = int32_t(U32(h + 22));
        if (c.alto < 0) c.alto = -c.alto;
        c.bits = U16(h + 28);
        c.compresion = U32(h + 30);
    } else {
        return "unsupported BMP header";
    }
    if (c.ancho <= 0 || c.alto <= 0) return "empty or negative image size";
    if (c.ancho > kLoadDIBitmapMaxSide || c.alto > kLoadDIBitmapMaxSide) return "image side above 16384 pixels";
    if (c.bits != 1 && c.bits != 4 && c.bits != 8 && c.bits != 16 && c.bits != 24 && c.bits != 32)
        return "unsupported bits per pixel";
    const uint32_t salida = c.bits <= 8 ? 24 : c.bits;
    if (Fila(c.ancho, salida) * c.alto > kLoadDIBitmapMaxBytes) return "image pixels above 256 MiB";
    if (c.compresion == 0 || c.compresion == 3 || c.compresion == 6) {
        if (c.inicio + Fila(c.ancho, c.bits) * c.alto > uint64_t(tam)) return "pixel data missing from the file";
    } else if (c.compresion == 1 || c.compresion == 2) {
        if (c.inicio >= uint64_t(tam)) return "pixel data missing from the file";
    } else {
        return "unsupported BMP compression";
    }
    return nullptr;
}

// Decodes the checked file and copies it into a new section; closes rw.
HBITMAP Carga(SDL_RWops* rw)
{
    if (rw == nullptr) return Falla(SDL_GetError(), kErrorFileNotFound);
    Cabecera c;
    const char* error = Lee_Cabecera(rw, c);
    if (error != nullptr || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(rw);
        return Falla(error ? error : SDL_GetError(), kErrorInvalidData);
    }
    SDL_Surface* leida = SDL_LoadBMP_RW(rw, 1);
    if (leida == nullptr) return Falla(SDL_GetError(), kErrorInvalidData);
    const int profundidad = c.bits <= 8 ? 24 : int(c.bits);
    const uint32_t formato = profundidad == 16   ? SDL_PIXELFORMAT_RGB565
                             : profundidad == 24 ? SDL_PIXELFORMAT_BGR24
                                                 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(leida, formato, 0);
    SDL_FreeSurface(leida);
    if (s == nullptr) return Falla(SDL_GetError(), kErrorInvalidData);

    struct {
        BITMAPINFOHEADER h;
        uint32_t mascaras[3];
    } info = {};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = s->w;
    info.h.biHeight = s->h;  // bottom-up
    info.h.biPlanes = 1;
    info.h.biBitCount = uint16_t(profundidad);
    info.h.biCompression = profundidad == 16 ? BI_BITFIELDS : BI_RGB;
    info.mascaras[0] = 0xF800;
    info.mascaras[1] = 0x07E0;
    info.mascaras[2] = 0x001F;
    void* bits = nullptr;
    HBITMAP hb = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hb == nullptr) {
        SDL_FreeSurface(s);
        return Falla("no memory for the image", GetLastError());
    }
    const size_t fila = size_t(Fila(s->w, profundidad));
    const size_t util = size_t(s->w) * size_t(profundidad / 8);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<uint8_t*>(bits) + fila * size_t(s->h - 1 - y),
                    static_cast<const uint8_t*>(s->pixels) + size_t(s->pitch) * size_t(y), util);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return hb;
}

}  // namespace

HBITMAP SHLoadDIBitmap(const char16_t* name)
{
    HostEntry entrada;
    if (name == nullptr || !ResolvePath(name, Access::Read, entrada) || !entrada.exists || entrada.folder)
        return Falla("file not found", kErrorFileNotFound);
    return Carga(SDL_RWFromFile(entrada.path.c_str(), "rb"));
}

HBITMAP LoadDIBitmapFromMemory(const void* data, size_t size)
{
    if (data == nullptr || size < 26 || size > size_t(INT32_MAX)) return Falla("not a BMP file", kErrorInvalidData);
    return Carga(SDL_RWFromConstMem(data, int(size)));
}

}  // namespace plat

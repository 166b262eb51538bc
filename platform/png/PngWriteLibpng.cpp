/*
 * Writes a 16-bit surface as an RGB PNG, row by row through one reused buffer. WriteSurfacePng
 * owns whatever needs cleaning up (the file, the row buffer, the error text), while Escribe talks
 * to libpng, whose errors leave by longjmp and skip destructors. The picture goes to a ".part"
 * file that takes the final name only after writing and closing have both succeeded.
 */
#include "platform/png/PngWrite.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// Where libpng's error message goes before it jumps back.
struct Fallo {
    // Longer messages are cut to 199 characters and the terminator.
    char texto[200];
};

// libpng requires its error handler not to return, so this copies the text first and then jumps to
// the setjmp in Escribe.
void Error_Png(png_structp png, png_const_charp message)
{
    auto* f = static_cast<Fallo*>(png_get_error_ptr(png));
    std::snprintf(f->texto, sizeof f->texto, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// Warnings are dropped and writing goes on.
void Aviso_Png(png_structp, png_const_charp) {}

// One row of 565 words as RGB bytes, each channel widened by bit replication.
void Fila_RGB(const uint16_t* palabras, int ancho, unsigned char* rgb)
{
    for (int x = 0; x < ancho; ++x) {
        const unsigned v = palabras[x];
        // The top bits are repeated in the low ones: r = 16 gives 128 | 4 = 132, and g = 32 gives
        // 128 | 2 = 130.
        const unsigned r = v >> 11 & 0x1F, g = v >> 5 & 0x3F, b = v & 0x1F;
        rgb[3 * x] = static_cast<unsigned char>(r << 3 | r >> 2);
        rgb[3 * x + 1] = static_cast<unsigned char>(g << 2 | g >> 4);
        rgb[3 * x + 2] = static_cast<unsigned char>(b << 3 | b >> 2);
    }
}

// The libpng part: every local is trivially destructible, as a longjmp past it requires; the
// row buffer belongs to the caller. False with the message in fallo.
bool Escribe(FILE* fichero, const WindowSurface& s, unsigned char* fila, Fallo* fallo)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, fallo, &Error_Png, &Aviso_Png);
    if (png == nullptr) {
        std::snprintf(fallo->texto, sizeof fallo->texto, "libpng could not start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(fallo->texto, sizeof fallo->texto, "libpng could not start");
        return false;
    }
    // Returns 0 on the first pass. An error in any libpng call below comes back here with 1, the
    // message already in fallo, leaving only the two structs to free.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, fichero);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto* base = reinterpret_cast<const unsigned char*>(s.pixels);
    for (int y = 0; y < s.height; ++y) {
        // Rows are found by stride in bytes, which may exceed the pixels' own size: with width 3
        // and stride 8, row 2 starts at byte 16, not 12.
        Fila_RGB(reinterpret_cast<const uint16_t*>(base + size_t(y) * size_t(s.strideBytes)), s.width, fila);
        png_write_row(png, fila);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteSurfacePng(const WindowSurface& surface, const std::string& path, std::string* error)
{
    auto falla = [error](const std::string& texto) {
        if (error) *error = texto;
        return false;
    };
    if (surface.pixels == nullptr || surface.width <= 0 || surface.height <= 0 ||
        surface.strideBytes < surface.width * 2)
        return falla("an empty surface has no picture");
    // Written beside the file and renamed over it once whole, so a failure leaves nothing.
    const std::string temporal = path + ".part";
    FILE* f = std::fopen(temporal.c_str(), "wb");
    if (f == nullptr) return falla(path + ": " + std::strerror(errno));
    std::vector<unsigned char> fila(size_t(surface.width) * 3);
    Fallo fallo{};
    bool ok = Escribe(f, surface, fila.data(), &fallo);
    // Closed whether or not writing worked. Buffered data may reach the disk only now, so a full
    // disk can first show here; an earlier libpng message is kept.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        std::snprintf(fallo.texto, sizeof fallo.texto, "%s", std::strerror(errno));
    }
    // Until this succeeds, a picture already at path is untouched.
    if (ok && std::rename(temporal.c_str(), path.c_str()) != 0) {
        ok = false;
        std::snprintf(fallo.texto, sizeof fallo.texto, "%s", std::strerror(errno));
    }
    if (!ok) {
        std::remove(temporal.c_str());
        return falla(std::string("PNG: ") + fallo.texto);
    }
    return true;
}

bool WriteWindowPng(HWND window, const std::string& path, std::string* error)
{
    WindowSurface s{};
    if (!GetWindowSurface(window, &s)) {
        if (error) *error = "no such window";
        return false;
    }
    return WriteSurfacePng(s, path, error);
}

}  // namespace plat

// Writes the texture font of OpenGL text: codes 32 to 255 of the engine's default code page drawn
// by FreeType with grey antialiasing, each glyph in a cell one advance wide and one 16-pixel line
// high, packed top row first into the smallest power-of-two texture (at most 1024 a side) of
// luminance 255 and alpha the coverage, with the glyph table that addresses the cells.
//   gen_texture_font FONT_FILE OUTPUT_FILE
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/codepage/CodePageConv.h"

namespace {

constexpr int kLinea = 16;     // line height in pixels
constexpr int kPrimero = 32;   // first code
constexpr int kUltimo = 255;   // last code
constexpr int kMaxLado = 1024; // largest texture side

struct Celda {
    int ancho = 0;                  // advance in pixels
    int x = 0, y = 0;               // place in the texture
    std::vector<uint8_t> cobertura; // ancho x kLinea
};

void Entero(std::FILE* f, int32_t v)
{
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void Real(std::FILE* f, float v)
{
    uint32_t u;
    static_assert(sizeof u == sizeof v, "32-bit floats");
    __builtin_memcpy(&u, &v, 4);
    Entero(f, int32_t(u));
}

// Places the cells in rows of width ancho; the height used.
int Coloca(std::vector<Celda>& celdas, int ancho)
{
    int x = 0, y = 0;
    for (Celda& c : celdas) {
        if (c.ancho > ancho) return -1;
        if (x + c.ancho > ancho) {
            x = 0;
            y += kLinea;
        }
        c.x = x;
        c.y = y;
        x += c.ancho;
    }
    return y + kLinea;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_texture_font FONT_FILE OUTPUT_FILE\n");
        return 2;
    }
    FT_Library ft;
    FT_Face face;
    if (FT_Init_FreeType(&ft) || FT_New_Face(ft, argv[1], 0, &face)) {
        std::fprintf(stderr, "gen_texture_font: cannot open the font %s\n", argv[1]);
        return 1;
    }
    // The size whose ascent plus descent is one line.
    const double em = double(face->ascender - face->descender) / face->units_per_EM;
    const FT_F26Dot6 tam = FT_F26Dot6(std::floor(kLinea / em * 64.0));
    FT_Set_Char_Size(face, 0, tam, 72, 72);
    const int base = int(std::lround(double(face->ascender) / face->units_per_EM * tam / 64.0));

    std::vector<Celda> celdas(kUltimo - kPrimero + 1);
    for (int c = kPrimero; c <= kUltimo; ++c) {
        const char byte = char(c);
        char16_t u = 0;
        if (plat::MultiByteToWide(plat::kCodePageAnsi, &byte, 1, &u, 1) != 1) u = 0xFFFD;
        Celda& celda = celdas[size_t(c - kPrimero)];
        if (FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        const FT_GlyphSlot g = face->glyph;
        celda.ancho = int((g->advance.x + 32) >> 6);
        if (celda.ancho < 1) celda.ancho = 1;
        celda.cobertura.assign(size_t(celda.ancho) * kLinea, 0);
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned r = 0; r < bm.rows; ++r) {
            const int y = base - g->bitmap_top + int(r);
            if (y < 0 || y >= kLinea) continue;
            for (unsigned k = 0; k < bm.width; ++k) {
                const int x = g->bitmap_left + int(k);
                if (x < 0 || x >= celda.ancho) continue;
                celda.cobertura[size_t(y) * celda.ancho + x] = bm.buffer[r * unsigned(bm.pitch) + k];
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(ft);

    // The smallest power-of-two texture that holds every cell.
    int mejor_ancho = 0, mejor_alto = 0;
    for (int w = 16; w <= kMaxLado; w *= 2) {
        const int usado = Coloca(celdas, w);
        if (usado < 0) continue;
        int h = 1;
        while (h < usado) h *= 2;
        if (h > kMaxLado) continue;
        if (mejor_ancho == 0 || int64_t(w) * h < int64_t(mejor_ancho) * mejor_alto) {
            mejor_ancho = w;
            mejor_alto = h;
        }
    }
    if (mejor_ancho == 0) {
        std::fprintf(stderr, "gen_texture_font: the glyphs do not fit a %d texture\n", kMaxLado);
        return 1;
    }
    Coloca(celdas, mejor_ancho);
    std::vector<uint8_t> texels(size_t(mejor_ancho) * mejor_alto * 2, 0);
    for (size_t i = 0; i < texels.size(); i += 2) texels[i] = 255;
    for (const Celda& c : celdas)
        for (int y = 0; y < kLinea && !c.cobertura.empty(); ++y)
            for (int x = 0; x < c.ancho; ++x)
                texels[(size_t(c.y + y) * mejor_ancho + size_t(c.x + x)) * 2 + 1] =
                    c.cobertura[size_t(y) * c.ancho + x];

    std::FILE* f = std::fopen(argv[2], "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "gen_texture_font: cannot write %s\n", argv[2]);
        return 1;
    }
    Entero(f, 0);
    Entero(f, mejor_ancho);
    Entero(f, mejor_alto);
    Entero(f, kPrimero);
    Entero(f, kUltimo);
    Entero(f, 0);
    const float w = float(mejor_ancho), h = float(mejor_alto);
    for (const Celda& c : celdas) {
        Real(f, float(c.ancho) / w);
        Real(f, float(kLinea) / h);
        Real(f, float(c.x) / w);
        Real(f, float(c.y) / h);
        Real(f, float(c.x + c.ancho) / w);
        Real(f, float(c.y + kLinea) / h);
    }
    std::fwrite(texels.data(), 1, texels.size(), f);
    const bool ok = std::fclose(f) == 0;
    return ok ? 0 : 1;
}

// BMP files written in memory for the image loaders' tests: any depth, with a colour table, 555
// or 565 words, either row order, and a header whose fields a test may then spoil.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The bytes of a BMP file of width x height at bpp. valor(x, y) gives the stored value of the
// picture's pixel (x, y), y = 0 the top row: a table index, a 16-bit word, or 0xRRGGBB (0xAARRGGBB
// at 32 bits). At 16 bits masks565 writes bit fields 565, else plain 555. top_down stores the
// rows top row first with a negative height.
inline std::string EscribeBMP(int width, int height, int bpp, const std::vector<uint32_t>& tabla,
                              const std::function<uint32_t(int, int)>& valor, bool masks565 = false,
                              bool top_down = false)
{
    const bool bitfields = bpp == 16 && masks565;
    const uint32_t fila = ((uint32_t(width) * bpp + 31) & ~31u) / 8;
    const uint32_t inicio = 14 + 40 + (bitfields ? 12 : 0) + uint32_t(tabla.size()) * 4;
    std::string f(inicio + fila * uint32_t(height), '\0');
    auto pon32 = [&f](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = char(v >> (8 * i));
    };
    auto pon16 = [&f](size_t at, uint32_t v) {
        f[at] = char(v);
        f[at + 1] = char(v >> 8);
    };
    f[0] = 'B';
    f[1] = 'M';
    pon32(2, uint32_t(f.size()));
    pon32(10, inicio);
    pon32(14, 40);
    pon32(18, uint32_t(width));
    pon32(22, uint32_t(top_down ? -height : height));
    pon16(26, 1);
    pon16(28, uint32_t(bpp));
    pon32(30, bitfields ? 3 : 0);
    pon32(34, fila * uint32_t(height));
    pon32(46, uint32_t(tabla.size()));
    size_t at = 54;
    if (bitfields) {
        pon32(54, 0xF800);
        pon32(58, 0x07E0);
        pon32(62, 0x001F);
        at = 66;
    }
    for (uint32_t c : tabla) {
        pon32(at, c & 0xFFFFFF);  // blue, green, red, 0 as the word 0xRRGGBB
        at += 4;
    }
    for (int y = 0; y < height; ++y) {
        const size_t base = inicio + size_t(top_down ? y : height - 1 - y) * fila;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = valor(x, y);
            switch (bpp) {
            case 1: f[base + x / 8] = char(uint8_t(f[base + x / 8]) | (v & 1) << (7 - x % 8)); break;
            case 4: f[base + x / 2] = char(uint8_t(f[base + x / 2]) | (v & 15) << (x % 2 ? 0 : 4)); break;
            case 8: f[base + x] = char(v); break;
            case 16: pon16(base + 2 * size_t(x), v); break;
            case 24:
                f[base + 3 * size_t(x)] = char(v);
                f[base + 3 * size_t(x) + 1] = char(v >> 8);
                f[base + 3 * size_t(x) + 2] = char(v >> 16);
                break;
            case 32: pon32(base + 4 * size_t(x), v); break;
            default: break;
            }
        }
    }
    return f;
}

// RGB565 pixel arithmetic: the blends of the software rasteriser and of the image stretching
// (packing and unpacking a colour word are TColorIG's). Every channel works on its own 5-, 6-
// or 5-bit field; all shifts truncate.
#pragma once

#include <cstdint>

// Three channel values (red 0..31, green 0..63, blue 0..31 scale) already multiplied by an alpha.
struct TPremul565 {
    int32_t r;
    int32_t g;
    int32_t b;
};

// Packs three channel values, each wrapped into the word by plain addition (no saturation).
inline uint16_t Suma565(int32_t r, int32_t g, int32_t b)
{
    return static_cast<uint16_t>((static_cast<uint32_t>(r) << 11) + (static_cast<uint32_t>(g) << 5) +
                                 static_cast<uint32_t>(b));
}

// a over b with alpha 0..255: 255 gives a, 0 gives b, else (a·alpha + b·(255 − alpha)) >> 8.
inline uint16_t Blend565(uint16_t a, uint16_t b, int32_t alpha)
{
    if (alpha == 255)
        return a;
    if (alpha == 0)
        return b;
    const int32_t na = 255 - alpha;
    return Suma565(((a >> 11) * alpha + (b >> 11) * na) >> 8,
                   (((a >> 5) & 63) * alpha + ((b >> 5) & 63) * na) >> 8,
                   ((a & 31) * alpha + (b & 31) * na) >> 8);
}

// A premultiplied source over the destination with transparency t (255 leaves the destination):
// each channel source + ((destination·t) >> 8), packed by addition into 16 bits.
inline uint16_t BlendPremul565(uint16_t destino, uint16_t fuente, int32_t t)
{
    if (t == 255)
        return destino;
    return Suma565((fuente >> 11) + (((destino >> 11) * t) >> 8),
                   ((fuente >> 5) & 63) + ((((destino >> 5) & 63) * t) >> 8),
                   (fuente & 31) + (((destino & 31) * t) >> 8));
}

// The channels of a 565 colour multiplied by alpha: (channel·alpha) >> 8, or channel >> 1 at 128.
inline TPremul565 Premultiply565(uint16_t color, int32_t alpha)
{
    const int32_t r = color >> 11, g = (color >> 5) & 63, b = color & 31;
    if (alpha == 128)
        return {r >> 1, g >> 1, b >> 1};
    return {(r * alpha) >> 8, (g * alpha) >> 8, (b * alpha) >> 8};
}

// Premultiplied channels over the destination kept with weight/256: each channel
// p + ((destination·weight) >> 8), or p + (destination >> 1) at weight 128; packed by addition.
inline uint16_t BlendConst565(uint16_t destino, const TPremul565& p, int32_t peso)
{
    const int32_t r = destino >> 11, g = (destino >> 5) & 63, b = destino & 31;
    if (peso == 128)
        return Suma565(p.r + (r >> 1), p.g + (g >> 1), p.b + (b >> 1));
    return Suma565(p.r + ((r * peso) >> 8), p.g + ((g * peso) >> 8), p.b + ((b * peso) >> 8));
}

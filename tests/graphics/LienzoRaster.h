// A small RGB565 canvas with a rasteriser bound to it, and its ASCII picture for golden tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/TAdvRenderizer.h"

// White, the drawing colour of the goldens.
constexpr uint16_t kBlanco = 0xFFFF;

struct LienzoRaster {
    int w, h;
    std::vector<uint16_t> px;
    TAdvRenderizer r;

    // A w × h canvas of stride w rounded up to even, every pixel fondo.
    LienzoRaster(int ancho, int alto, uint16_t fondo = 0)
        : w(ancho), h(alto), px(static_cast<size_t>((ancho + (ancho & 1)) * alto), fondo)
    {
        r.Inicializa(w, h, TAdvRenderizer::kFormato565, px.data());
        r.SetPenColor(TColorIG(0xFFFFFF));
        r.SetBrushColor(TColorIG(0xFFFFFF));
    }
    // The pixel (x, y).
    uint16_t At(int x, int y) const { return px[static_cast<size_t>(y * r.stride + x)]; }
    // One character per pixel, rows separated by newlines: '.' black, '#' white, else the green
    // channel in tenths ('0'..'9').
    std::string Dibujo() const
    {
        std::string s;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint16_t v = At(x, y);
                s += v == 0 ? '.' : v == 0xFFFF ? '#' : static_cast<char>('0' + ((v >> 5) & 63) * 9 / 63);
            }
            s += '\n';
        }
        return s;
    }
    // The columns set (non-black) in row y, as a text "a b c".
    std::string Fila(int y) const
    {
        std::string s;
        for (int x = 0; x < w; ++x)
            if (At(x, y) != 0)
                s += (s.empty() ? "" : " ") + std::to_string(x);
        return s;
    }
    // The rows set in column x.
    std::string Columna(int x) const
    {
        std::string s;
        for (int y = 0; y < h; ++y)
            if (At(x, y) != 0)
                s += (s.empty() ? "" : " ") + std::to_string(y);
        return s;
    }
    // How many pixels are not black.
    int Puestos() const
    {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += At(x, y) != 0;
        return n;
    }
};

// An ASCII picture from lines written one per string.
inline std::string Picture(std::initializer_list<const char*> filas)
{
    std::string s;
    for (const char* f : filas)
        s += std::string(f) + "\n";
    return s;
}

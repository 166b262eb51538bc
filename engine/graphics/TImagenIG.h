// TImagenIG: a memory image the drawing context paints into (the back buffer) or saves a screen
// area in; TBitmapIG, the record of its platform objects.
#pragma once

#include <cstdint>

#include "base/TRectIG.h"
#include "platform/gdi/GdiTypes.h"

class TAdvRenderizer;

// A memory device context with its bitmap; all null or 0 when empty.
struct TBitmapIG {
    // Memory device context the bitmap is selected into.
    plat::HDC hdc;
    // The bitmap.
    plat::HBITMAP hbmp;
    // Its pixels, or null when they cannot be reached.
    void* bits;
    // Width in pixels.
    int32_t width;
    // Height in pixels; negative for rows stored top-down.
    int32_t height;
};

class TImagenIG {
public:
    // Empty.
    TImagenIG();
    // Every field copied: both images then name the same platform objects, and only one of them
    // may release them.
    TImagenIG(const TImagenIG&) = default;
    TImagenIG& operator=(const TImagenIG&) = default;
    // Deletes the rasteriser, then the device context and the bitmap.
    ~TImagenIG();

    // True when the memory device context exists.
    bool Existe() const { return bitmap.hdc != nullptr; }
    // The memory device context.
    plat::HDC RetornaHDC() const { return bitmap.hdc; }
    // A DIB section of width by height (negative: top-down) at bits per pixel (below 1: the
    // screen's), 565 bit fields at 16 bits, selected into a memory device of the screen.
    bool CreaCompatible(int width, int height, int bits);
    // A device-compatible bitmap of width by height; no pixel pointer, no rasteriser.
    bool CreaCompatible(plat::HDC hdc, int width, int height);
    // Keeps the bitmap when it has this width and height (the depth is not compared), else
    // makes a new DIB section; a 16-bit image with pixels gets a rasteriser on them.
    bool CreaCompatibleSiCambia(int width, int height, int bits, int);

    // The device area the image stands for.
    TRectIG rect;
    // The platform objects.
    TBitmapIG bitmap;
    // The software rasteriser over the pixels, owned; only 16-bit images with pixels have one.
    TAdvRenderizer* renderizador;

private:
    // Deletes the device context and the bitmap.
    void Libera();
};

// The software rasteriser attached to width by height RGB565 pixels, reusing r when given.
TAdvRenderizer* Enlaza_AdvRenderizer(TAdvRenderizer* r, void* pixels, int width, int height);
// Deletes a rasteriser made by Enlaza_AdvRenderizer.
void Borra_AdvRenderizer(TAdvRenderizer* r);

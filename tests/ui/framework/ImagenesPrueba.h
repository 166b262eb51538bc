// Solid images put straight into a page's image cache under skin image names, for the tests of
// the widgets that draw the skin's common images, and the colours they read back on a 16-bit
// canvas.
#pragma once

#include <cstdint>

#include "graphics/DibIGformat.h"
#include "ui/framework/TPDAUIEngineResources.h"

namespace imagenes_prueba {

// Colours as 0x00BBGGRR, and as a 16-bit 565 canvas reads them back.
constexpr uint32_t kRojo = 0x0000FF, kVerde = 0x00FF00, kAzul = 0xFF0000, kAmarillo = 0x00FFFF, kCian = 0xFFFF00,
                   kBlanco = 0xFFFFFF, kNegro = 0, kGris = 0x808080;
constexpr uint32_t En565(uint32_t bgr) { return bgr & 0xF8FCF8; }

// A 24-bit image of w by h in one colour, cached under name in resources; the image.
inline TDibIG* Pon_Imagen(TPDAUIEngineResources& resources, const char* name, int w, int h, uint32_t colour)
{
    auto* dib = new TDibIGformat();
    dib->Crea(w, -h, 24, 0, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dib->SetPixel(x, y, TColorIG(static_cast<int>(colour)), -1);
    resources.resources.Inserta_En(new TPDAUIEngineResource(name, dib));
    return dib;
}

}  // namespace imagenes_prueba

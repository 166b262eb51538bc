// TMapLogo: the logo and credit-text overlay a map file may carry, drawn in the bottom-left
// corner of the view. The map readers fill it.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "graphics/DibIG.h"

class IDC;

class TMapLogo {
public:
    // What the flags draw.
    static constexpr uint32_t kBitmap = 2;  // the bitmap
    static constexpr uint32_t kTexto = 4;   // the text

    // Nothing on screen, the bitmap flag on printers (which draws nothing alone), no text, no
    // bitmap.
    TMapLogo() = default;

    // Draws the bitmap, then the text, from the bottom-left corner of dc's view inwards by a
    // margin of 10 pixels times dc's size factor; the printer flags on a printer, else the
    // screen flags.
    void Paint(IDC& dc);

    uint32_t flags_pantalla = 0;        // kBitmap / kTexto on screen
    uint32_t reservado = 0;             // a second word, 0
    uint32_t flags_impresora = 1;       // the same bits on printers
    int32_t tamanyos[3] = {16, 16, 16}; // sizes the readers fill
    int32_t valor_a = 1;                // a value the readers fill
    int32_t valor_b = 0;                // another
    int32_t escalas[3] = {1, 1, 1};     // scale values the readers fill
    int32_t coords[5] = {0, 0, 0, 0, 0};  // two coordinate pairs and a word the readers fill
    DString texto;                      // the credit text
    void* reservado_ptr = nullptr;      // a pointer-sized word, 0
    TDibIG bitmap;                      // the logo
    bool activo = true;                 // a byte flag, 1
};

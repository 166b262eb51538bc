// The skin's vehicle point settings ("carMapPosition", "carMapPosition3D"): the bytes as one
// text over a view rectangle of the first bytes. The point is (0, 0) or the per-cent point of
// two integers in the settings' range, never an overflowed one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ui/app/TGadgetVisor2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int16_t medidas[4] = {0, 0, 800, 480};
    const size_t n = size < sizeof medidas ? size : sizeof medidas;
    std::memcpy(medidas, data, n);
    const std::string texto(reinterpret_cast<const char*>(data) + n, size - n);
    const TRectIG r(medidas[0], medidas[1], medidas[2], medidas[3]);
    const TPointIG p = TGadgetVisor2D::Punto_Vehiculo(DString(texto.c_str()), r);
    // Per cents within a million of a rectangle of 16-bit sides stay well inside 32 bits.
    const int64_t limite = int64_t(70000) * 10000 + 70000;
    if (p.x > limite || p.x < -limite || p.y > limite || p.y < -limite) __builtin_trap();
    return 0;
}

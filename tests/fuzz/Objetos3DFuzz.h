// What the two 3D object readers' targets share: the pictures a model may name, and the checks
// every reading must pass.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "graphics/TObjeto3D.h"

namespace fuzz {

// Writes the 32 x 32 24-bit pictures models\pic.bmp, models\sub\pic.bmp and outside.bmp.
inline void Escribe_Texturas_3D()
{
    const uint32_t lado = 32, datos = lado * lado * 3;
    std::vector<uint8_t> bmp(54 + datos, 0x40);
    auto pon32 = [&bmp](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    pon32(2, static_cast<uint32_t>(bmp.size()));
    pon32(6, 0);
    pon32(10, 54);
    pon32(14, 40);
    pon32(18, lado);
    pon32(22, lado);
    pon32(26, 1 | (24u << 16));  // planes, bits per pixel
    pon32(30, 0);
    pon32(34, datos);
    pon32(38, 2835);
    pon32(42, 2835);
    pon32(46, 0);
    pon32(50, 0);
    for (const char* n : {"models\\pic.bmp", "models\\sub\\pic.bmp", "outside.bmp"}) Escribe(n, bmp.data(), bmp.size());
}

// Writes the pictures and the model rel of the input's bytes after its option byte; its engine path.
inline TStringNomFitx Escribe_Modelo_3D(const char* rel, const uint8_t* data, size_t size)
{
    Escribe_Texturas_3D();
    return Escribe(rel, data + 1, size - 1);
}

// Aborts unless the reading left the object whole: push depth 0, a message on failure, every
// element owned by the object.
inline void Comprueba_Objeto_3D(const TObjeto3D& objeto, bool ok, const DString& error)
{
    if (objeto.profundidad != 0) std::abort();
    if (!ok && error.IsEmpty()) std::abort();
    for (int i = 0; i < objeto.Num(); ++i) {
        if (objeto[i].owner != &objeto) std::abort();
    }
}

}  // namespace fuzz

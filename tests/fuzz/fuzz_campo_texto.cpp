// The field texts remote mobiles send (TDatosMovilMovingMap::Aplica_Campo_Texto). The first byte
// chooses the mobile: bit 0 a named (remote) mobile, else the own one; the rest is the text (cut
// at its first NUL). Afterwards the cursor file is empty or a bare file name, the picture file is
// empty or inside the program's symbols folder, and nothing is written anywhere.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "core/TDatosMovilMovingMap.h"
#include "tracks/TVolGPS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kIdioma);
    if (size == 0 || size > 20000) return 0;
    const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
    TVolGPS track(nullptr);
    TDatosMovilMovingMap movil(nullptr, nullptr);
    if (data[0] & 1) movil.nombre = "remote";
    movil.Inicia(0, &track);
    movil.Aplica_Campo_Texto(DString(texto.c_str()));
    if (!movil.fichero_cursor.IsEmpty() && !TDatosMovilMovingMap::Nombre_Fichero_Simple(movil.fichero_cursor.c_str()))
        __builtin_trap();
    if (!movil.fichero_imagen.IsEmpty()) {
        const std::string simbolos = std::string(fuzz::Nombre("symbols").c_str()) + "\\";
        const char* f = movil.fichero_imagen.c_str();
        if (std::strncmp(f, simbolos.c_str(), simbolos.size()) != 0 ||
            !TDatosMovilMovingMap::Nombre_Fichero_Simple(f + simbolos.size()))
            __builtin_trap();
    }
    fuzz::Comprueba_Escrito({}, {});
    fuzz::Vacia();
    return 0;
}

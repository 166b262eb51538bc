// File names of other programs' requests and filter texts of the main program's choosers: the
// first 4 bytes are a type index (little-endian, any value), the rest one text, taken both as a
// name with parameters (Separa_Parametros, Es_Programa_O_Libreria) and as a filter
// (Extension_De_Filtro). The split keeps every byte of the name, and an extension from the
// filter never holds "*", "." or "|".
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/Tipos_Fichero.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    int32_t indice = 0;
    std::memcpy(&indice, data, 4);
    const std::string texto(reinterpret_cast<const char*>(data) + 4, size - 4);
    const char* t = texto.c_str();

    TStringNomFitx fichero;
    DString parametros;
    Separa_Parametros(t, fichero, parametros);
    const size_t n = std::strlen(t);
    const size_t partido = size_t(fichero.strlen()) + size_t(parametros.strlen());
    if (partido != n && partido + 2 != n) __builtin_trap();
    Es_Programa_O_Libreria(t);

    const DString ext = Extension_De_Filtro(t, indice);
    if (std::strpbrk(ext.c_str(), "*.|;") != nullptr) __builtin_trap();
    return 0;
}

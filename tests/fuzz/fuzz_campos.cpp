// Field-set texts of the settings ("21,41:3,300,"): the bytes as one text, read into a set. Every
// entry has a field of 0 or more; the set's own text form reads back to the same fields and
// options (an option of 0 or less is not written, so it reads as none); the set then sorts by
// name and flattens without losing an entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "data/TCampos.h"

namespace {

// The option as the text form keeps it.
int32_t Opcion_Escrita(int32_t opcion) { return opcion > 0 ? opcion : -1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kIdioma);
    const std::string texto(reinterpret_cast<const char*>(data), size);
    TCampos campos;
    campos << texto.c_str();
    for (int i = 0; i < campos.Num(); ++i)
        if (campos[i].campo < 0) __builtin_trap();
    DString escrito;
    campos >> escrito;
    TCampos leidos;
    leidos << escrito.c_str();
    if (leidos.Num() != campos.Num()) __builtin_trap();
    for (int i = 0; i < campos.Num(); ++i) {
        if (leidos[i].campo != campos[i].campo) __builtin_trap();
        if (leidos[i].opcion != Opcion_Escrita(campos[i].opcion)) __builtin_trap();
    }
    const int n = leidos.Num();
    leidos.ReordenaAlpha(0, n - 1);
    leidos.Cancela_Forma_Arbol();
    if (leidos.Num() != n) __builtin_trap();
    return 0;
}

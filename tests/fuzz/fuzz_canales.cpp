// The live broadcast's channel list: the input is a reply body read by Lee_Lista_Canales against a
// device time of 1,798,000,000 s. A list that reads holds as many names as ids, none holding a
// line end or the first "|" of its line; a refused one carries its reason.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/ListaCanales.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size > 1000000) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TListaCanales lista;
    DString error;
    if (!Lee_Lista_Canales(DString(bytes.c_str()), 1798000000.0, lista, error)) {
        if (error.IsEmpty()) __builtin_trap();
        return 0;
    }
    if (lista.ids.Num() != lista.nombres.Num()) __builtin_trap();
    for (int i = 0; i < lista.ids.Num(); ++i) {
        if (std::strchr(lista.ids[i].c_str(), '|')) __builtin_trap();
        if (std::strstr(lista.ids[i].c_str(), "\r\n") || std::strstr(lista.nombres[i].c_str(), "\r\n")) __builtin_trap();
    }
    return 0;
}

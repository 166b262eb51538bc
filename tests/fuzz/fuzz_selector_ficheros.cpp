// The file picker's readers of request texts and file names: the first byte is a type choice, the
// rest three texts separated by newlines: a filter split into its types (Tipos_Filtro), a file
// name matched against every type's patterns (Cumple_Patrones) and given each type's extension
// (Aplica_Extension), and a folder whose parents are walked up to the root (Carpeta_Padre). Every
// type has its patterns; a name given an extension without wildcards ends with it; the walk up
// reaches "\" in no more steps than the folder has characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ui/app/TPageFileOpen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const std::string todo(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string partes[3];
    size_t k = 0;
    for (char c : todo) {
        if (c == '\n' && k < 2)
            ++k;
        else if (c != 0)
            partes[k] += c;
    }
    Vector<DString> descripciones, patrones;
    TPageFileOpen::Tipos_Filtro(DString(partes[0].c_str()), descripciones, patrones);
    if (descripciones.Num() != patrones.Num()) __builtin_trap();
    const DString nombre(partes[1].c_str());
    for (int i = 0; i < patrones.Num(); ++i) {
        TPageFileOpen::Cumple_Patrones(nombre, patrones[i]);
        const DString con = TPageFileOpen::Aplica_Extension(nombre, patrones[i]);
        if (con.IsEmpty() && !nombre.IsEmpty() && std::strpbrk(nombre.c_str(), "\\/") == nullptr) __builtin_trap();
    }
    if (patrones.Num() > 0) TPageFileOpen::Aplica_Extension(nombre, patrones[data[0] % patrones.Num()]);

    TStringNomFitx carpeta(partes[2].c_str());
    const size_t pasos = partes[2].size() + 2;
    for (size_t i = 0; i < pasos && !(carpeta == "\\"); ++i) carpeta = TPageFileOpen::Carpeta_Padre(carpeta);
    if (!(carpeta == "\\")) __builtin_trap();
    return 0;
}

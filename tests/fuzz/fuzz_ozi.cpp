// OziExplorer waypoint files: the bytes after a valid first line ("OziExplorer Waypoint File
// Version 1.1" and CR LF) read through the waypoint file's text reader. The file must come out
// marked as OziExplorer's and refuse to be written back as WPT.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "data/TBalizas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums | fuzz::kIdioma);
    if (size > 1000000) return 0;
    std::string texto = "OziExplorer Waypoint File Version 1.1\r\n";
    texto.append(reinterpret_cast<const char*>(data), size);
    const TStringNomFitx nombre =
        fuzz::Escribe("o.wpt", reinterpret_cast<const uint8_t*>(texto.data()), texto.size());
    {
        TBalizas f(nullptr);
        DString error;
        f.Lee(nombre, error, nullptr);
        if (!f.De_Ozi()) __builtin_trap();
        DString e;
        if (f.GravateComo(fuzz::Nombre("w.wpt"), e, nullptr)) __builtin_trap();
    }
    fuzz::Vacia();
    return 0;
}

// The own waypoint text format: the first byte's bit 0 asks for the header-only read, the rest is
// the file (a leading "OziExplorer" line takes it to the OziExplorer reader, which has a target
// of its own). A file read in full is written again by Guarda_WPT and must read back to the same
// number of waypoints.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "data/TBalizas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums | fuzz::kIdioma);
    if (size < 1 || size > 1000000) return 0;
    const bool cabecera = data[0] & 1;
    const TStringNomFitx nombre = fuzz::Escribe("f.wpt", data + 1, size - 1);
    {
        TBalizas f(nullptr);
        DString error;
        f.LeeEx(nombre, error, nullptr, cabecera, nullptr);
        if (!cabecera && !f.De_Ozi() && f.Num_Balizas() > 0) {
            DString e;
            const TStringNomFitx copia = fuzz::Nombre("g.wpt");
            if (!f.Guarda_WPT(copia, e, nullptr)) __builtin_trap();
            TBalizas g(nullptr);
            g.Lee(copia, e, nullptr);
            if (g.Num_Balizas() != f.Num_Balizas()) __builtin_trap();
        }
    }
    fuzz::Vacia();
    return 0;
}

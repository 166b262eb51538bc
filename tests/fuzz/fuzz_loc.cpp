// LOC files: the bytes as the XML file read by the waypoint file's LOC reader. Every waypoint
// taken has a position that a position can hold.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "data/TBalizas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums | fuzz::kIdioma);
    if (size > 1000000) return 0;
    const TStringNomFitx nombre = fuzz::Escribe("c.loc", data, size);
    {
        TBalizas f(nullptr);
        DString error;
        f.Lee(nombre, error, nullptr);
        for (int i = 0; i < f.Num_Balizas(); ++i)
            if (!std::isfinite(f[i].posicion.latitud) || std::fabs(f[i].posicion.latitud) > 90.5) __builtin_trap();
    }
    fuzz::Vacia();
    return 0;
}

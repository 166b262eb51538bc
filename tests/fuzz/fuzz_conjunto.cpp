// File sets (CJT): the bytes are the file. A set that reads is saved again (its names dropped or
// kept by what exists) and the saved set reads back with the same lists and view.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/TConjuntoFicheros.h"

namespace {

bool Mismas(const VectorP<TStringNomFitx>& a, const VectorP<TStringNomFitx>& b)
{
    if (a.Num() != b.Num()) return false;
    for (int i = 0; i < a.Num(); ++i)
        if (a[i].Strcmp(b[i]) != 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kIdioma | fuzz::kDatums);
    const TStringNomFitx nombre = fuzz::Escribe("set.cjt", data, size);
    {
        TConjuntoFicheros c;
        DString error;
        if (c.Lee(nombre, error)) {
            const TStringNomFitx copia = fuzz::Nombre("copy.prf");
            if (!c.Guarda(copia, error)) __builtin_trap();
            TConjuntoFicheros r;
            if (!r.Lee(copia, error)) __builtin_trap();
            // The saved names resolve beside the copy as they now would beside the original.
            c.fichero_conjunto = copia;
            c.Resuelve_Relativos();
            if (!Mismas(c.tracks, r.tracks) || !Mismas(c.balizas, r.balizas) || !Mismas(c.relieves, r.relieves) ||
                !Mismas(c.rutas, r.rutas) || r.mapas.Num() != c.mapas.Num())
                __builtin_trap();
            if (r.estado_vista != c.estado_vista || (c.modo_3d != 0) != (r.modo_3d != 0)) __builtin_trap();
        }
    }
    fuzz::Vacia();
    return 0;
}

// The colour-scale file ipsometric_colors.dat: the bytes are the file. A scale that reads is
// written again by Guarda and must read back to the same stops; its colours are then asked of
// values across its range, in double precision and through the integer tables.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "maps/TColorVariableParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size > 1000000) return 0;
    const TStringNomFitx nombre = fuzz::Escribe("ipsometric_colors.dat", data, size);
    {
        TColorVariableHipsometrico h;
        DString error;
        if (h.Lee(nombre, error)) {
            const TStringNomFitx copia = fuzz::Nombre("copia.dat");
            if (!h.Guarda(copia)) __builtin_trap();
            TColorVariableHipsometrico g;
            if (!g.Lee(copia, error) || g.Num_Stops() != h.Num_Stops()) __builtin_trap();
            for (int i = 0; i < h.Num_Stops(); ++i)
                if (g.Stop(i).Clave() != h.Stop(i).Clave()) __builtin_trap();
            for (int i = 0; i < h.Num_Stops(); ++i) {
                const double k = h.Stop(i).Clave();
                h.Get_Color(k);
                h.Get_Color(k + 0.5);
                h.Get_Color_Int(int(k));
                h.Get_Color_Int(int(k) + 1);
            }
            h.Set_Rango(h.Minimo(), h.Maximo());
            h.Get_Color(h.Minimo());
        } else if (error.IsEmpty() || h.Num_Stops() != 0) {
            __builtin_trap();
        }
        h.Inicializa();
    }
    fuzz::Vacia();
    return 0;
}

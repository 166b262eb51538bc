// The address lists (.gwpt): the bytes are the file. Every entry that reads is written again and
// its line reads back to the same line; the list is sorted and saved, and the saved file reads
// back to as many entries.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/TListaGeoCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kIdioma);
    const TStringNomFitx nombre = fuzz::Escribe("list.gwpt", data, size);
    {
        TListaGeoCodes lista;
        DString error;
        if (lista.Lee(nombre, error, nullptr)) {
            for (int i = 0; i < lista.lista.Num(); ++i) {
                DString linea, otra;
                lista.lista[i].Guarda_Str_wptg(linea);
                TGeoCode g;
                if (!g.Lee_Str_wptg(linea.c_str())) __builtin_trap();
                g.Guarda_Str_wptg(otra);
                if (linea != otra) __builtin_trap();
                lista.lista[i].A_StrTot(linea, true);
            }
            lista.SortBy(0);
            const TStringNomFitx copia = fuzz::Nombre("copy.gwpt");
            if (!lista.GravateComo(copia, error, nullptr)) __builtin_trap();
            TListaGeoCodes leida;
            if (!leida.Lee(copia, error, nullptr) || leida.lista.Num() != lista.lista.Num()) __builtin_trap();
        }
    }
    fuzz::Vacia();
    return 0;
}

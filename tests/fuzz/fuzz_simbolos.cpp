// Symbol archives through the icon cache: the input is a zip archive put in the program's symbols
// folder as garmin.zip; a fresh cache indexes it, looks up every member by name and a few names
// of the symbol table, loads the whole archive from memory and lists it for the symbol chooser.
// Every picture handed out must be one the cache holds.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/Archivos.h"
#include "base/Vector.h"
#include "data/IconCache.h"
#include "data/TValCampo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size > 4000000) return 0;
    fuzz::Crea_Carpeta("temp");
    const TStringNomFitx archivo = fuzz::Escribe("symbols\\garmin.zip", data, size);
    {
        TIconCache cache;
        Vector<DString> nombres(0, 100);
        ZipListFiles(archivo, nombres);
        for (int i = 0; i < nombres.Num() && i < 20; ++i) cache.Carga_Icono(nombres[i].c_str());
        for (const char* n : {"Waypoint", "Flag", "\\OrvexSkyrel\\symbols\\garmin.zip\\Waypoint.bmp"}) cache.Carga_Icono(n);
        const int antes = cache.Num_Entradas();
        cache.Lee_Zip_Simbolos("garmin");
        if (antes == 0 && cache.Num_Entradas() > nombres.Num()) __builtin_trap();
        VectorP<TValCampo> lista(0, 10, true);
        if (cache.Lista_Iconos_Balizas(lista, true) != lista.Num()) __builtin_trap();
    }
    fuzz::Vacia();
    return 0;
}

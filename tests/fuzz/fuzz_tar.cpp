// Tar archives, plain or gzip-compressed: the input is the archive, extracted with Extrae_Tgz into
// a destination folder; nothing may be written outside it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/Archivos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size > 4000000) return 0;
    const TStringNomFitx archivo = fuzz::Escribe("in.tgz", data, size);
    Extrae_Tgz(archivo, fuzz::Crea_Carpeta("dest"));
    fuzz::Comprueba_Escrito({"data/in.tgz", "data/velantis_log.txt"}, {"data/dest"});
    fuzz::Vacia();
    return 0;
}

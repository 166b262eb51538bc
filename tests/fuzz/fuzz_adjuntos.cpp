// Attachment lines and records: the first byte chooses the reader (0 Lee_Linea, 1 Lee_Linea_a,
// 2 Lee_IGC_L, 3 Lee_Campos over the rest split at commas); the rest is the text (up to its first
// zero byte). Every entry read writes a line that reads back to the same line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "data/Contenedor.h"

namespace {

class Dueno : public TElementoGPS {
public:
    Dueno() : TElementoGPS(TOG_BALIZA, nullptr) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzz::Inicia(0);
    const std::string texto(reinterpret_cast<const char*>(data + 1), size - 1);
    Dueno dueno;
    TContenedor c(&dueno);
    switch (data[0] % 4) {
    case 0: c.Lee_Linea(texto.c_str()); break;
    case 1: c.Lee_Linea_a(texto.c_str()); break;
    case 2: c.Lee_IGC_L(texto.c_str()); break;
    default: {
        Vector<DString> campos(0, 30);
        DString(texto.c_str()).Separa_En_Palabras(",", campos, 40, true);
        c.Lee_Campos(campos);
    }
    }
    // An OziExplorer field keeps its blanks, which the line reader trims: such a line is
    // checked from its second reading on.
    const bool de_linea = data[0] % 4 != 3;
    for (int i = 0; i < c.ficheros.Num(); ++i) {
        DString linea, otra;
        c.ficheros[i].Texto_Linea(linea);
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            TContenedor d(&dueno);
            d.Lee_Linea(linea.c_str());
            d.ficheros[0].Texto_Linea(otra);
            if ((de_linea || vuelta > 0) && std::strcmp(linea.c_str(), otra.c_str()) != 0) __builtin_trap();
            linea = otra;
        }
    }
    fuzz::Vacia();
    return 0;
}

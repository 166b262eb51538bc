// The fleet's command interpreter: the bytes (up to a NUL) are one command text, asked of a fleet
// of three mobiles, two of them remote with "," and line ends in their names. The answer to "2"
// is a count, to "3" the error text or exactly five fields, to "8" a state code, and to anything
// else the unknown-command text followed by the command.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/TControlFlota.h"

namespace {

TControlFlota& Flota()
{
    static TControlFlota* flota = [] {
        auto* f = new TControlFlota(nullptr);
        for (const char* nombre : {"", "a,b", "c\r\nd"}) {
            TDatosGPSActual r;
            r.Nombre_Movil = nombre;
            r.Posicion.longitud = 2.5;
            r.Posicion.latitud = -41.25;
            r.Fix = true;
            f->Recibe_Datos(0, r);
        }
        return f;
    }();
    return *flota;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    const std::string texto(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    DString result;
    Flota().Ejecuta_Comando(DString(texto.c_str()), result);
    const std::string r = result.c_str();
    const std::string orden = texto.substr(0, texto.find(','));
    if (orden == "2") {
        if (r != "3") __builtin_trap();
    } else if (orden == "3") {
        size_t comas = 0;
        for (char c : r) comas += c == ',';
        if (r != kErrorNoMovil && (comas != 4 || r.find_first_of("\r\n") != std::string::npos)) __builtin_trap();
    } else if (orden == "8") {
        if (r.size() != 1 || r[0] < '0' || r[0] > '6') __builtin_trap();
    } else if (r != kErrorComando + texto) {
        __builtin_trap();
    }
    return 0;
}

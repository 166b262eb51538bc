// The request reader of other programs' requests (Lee_Peticion_API): the input is the bytes of
// one queue message or packet file, as sent. A request that passes has a letter of the table,
// a parameter within the 200 bytes read without a line feed or zero byte, and an I names a
// command; the function code of an F reads or is -1.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "core/PeticionAPI.h"
#include "core/TColasAPI.h"

namespace {

void Exige(bool ok)
{
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPeticionAPI peticion;
    DString motivo;
    if (!Lee_Peticion_API(reinterpret_cast<const char*>(data), size, peticion, motivo)) {
        Exige(!motivo.IsEmpty());
        return 0;
    }
    Exige(peticion.letra != 0 && std::strchr(kLetrasAPI, peticion.letra) != nullptr);
    const size_t n = static_cast<size_t>(peticion.parametro.strlen());
    Exige(n + 2 <= TColasAPI::kMaxPeticion);
    Exige(std::memchr(peticion.parametro.c_str(), '\n', n) == nullptr);
    if (peticion.letra == 'F') Exige(Codigo_Funcion_API(peticion.parametro) >= -1);
    return 0;
}
